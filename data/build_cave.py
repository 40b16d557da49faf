#!/usr/bin/env python3
"""Writes grudat31.dat, the shipped cave, from the readable source below.

    python3 data/build_cave.py            # writes data/grudat31.dat
    python3 data/build_cave.py OUT        # writes OUT

The texts and words are written here in ordinary Spanish, in UTF-8; the
generator upper-cases them, wraps the texts into lines of at most 72
columns and writes the file in code page 850, the game's one-byte character
set (accents, Ñ, ¿ and ¡ included).  A "|" in a text forces a new line.
Every word whose first five letters hold an accent or Ñ is also written in
plain letters (PUÑAL and PUNAL), since players often type without accents.
The committed grudat31.dat must be exactly what this script writes.
"""

import sys
import textwrap
import unicodedata
from pathlib import Path

WIDTH = 72

# ---------------------------------------------------------------------------
# Motion numbers.  The engine gives some of them a role of their own: 1
# matches every motion (used only at forced-motion locations), 8 is going
# back, 57 looking, 67 listening (messages 57/58), 21 the motion after an
# attack on a dwarf, 49 and 50 the barrier's word, and the failure replies
# group 29/30/43-46 (message 9), 7/36/37/68 (10), 11/19 (11), 17 (80) and 48
# (42).
# ---------------------------------------------------------------------------
ANY = 1
M = {
    "N": 2, "S": 3, "E": 4, "O": 5,
    "CASA": 7, "BACK": 8, "EN": 11, "GATEAR": 12, "CRUZAR": 13,
    "CUERDA": 15, "TREPAR": 17, "TOBOGAN": 18, "SA": 19, "ATTACK": 21,
    "AR": 29, "AB": 30, "CUEVA": 36, "RIO": 37,
    "NE": 43, "SE": 44, "SO": 45, "NO": 46, "SALTAR": 48,
    "BARRIER_OUT": 49, "BARRIER_IN": 50, "MIRAR": 57, "ESCUCHAR": 67,
    "LAGO": 68,
}

# Motion words.  Only the first five letters count; the generator stores
# those (and their plain spelling), and cueva-check makes sure no two words
# share them.  The English directions are there for players who reach for
# them first; NO stays the Spanish north-west.
MOTION_WORDS = [
    ("N", ["NORTE", "N", "NORTH"]),
    ("S", ["SUR", "S", "SOUTH"]),
    ("E", ["ESTE", "E", "EAST"]),
    ("O", ["OESTE", "O", "WEST", "W"]),
    ("NE", ["NORESTE", "NE"]),
    ("SE", ["SURESTE", "SE"]),
    ("SO", ["SUROESTE", "SO", "SW"]),
    ("NO", ["NOROESTE", "NO", "NW"]),
    ("AR", ["ARRIBA", "AR", "SUBIR", "SUBE", "SUBO", "UP"]),
    ("AB", ["ABAJO", "AB", "BAJAR", "BAJA", "BAJO", "DESCENDER", "DOWN"]),
    ("EN", ["ENTRAR", "DENTRO", "ADENTRO", "ENTER", "PASAR", "IN"]),
    ("SA", ["SALIR", "SAL", "FUERA", "AFUERA", "OUT"]),
    ("BACK", ["VOLVER", "VUELVE", "ATRÁS", "REGRESAR", "HUIR", "HUYE",
              "ESCAPAR"]),
    ("MIRAR", ["MIRAR", "MIRA", "M", "EXAMINAR", "OBSERVAR", "DESCRIBIR",
               "VER"]),
    ("ESCUCHAR", ["ESCUCHAR", "OÍR", "OYE"]),
    ("CASA", ["CASA"]),
    ("CUEVA", ["CUEVA"]),
    ("RIO", ["RÍO", "ARROYO", "STREAM"]),
    ("LAGO", ["LAGO"]),
    ("TREPAR", ["TREPAR", "ESCALAR"]),
    ("SALTAR", ["SALTAR", "BRINCAR"]),
    ("GATEAR", ["GATEAR", "GATERA", "ARRASTRARSE"]),
    ("CRUZAR", ["CRUZAR", "VADEAR", "NADAR"]),
    ("CUERDA", ["CUERDA", "COLUMPIARSE", "BALANCEARSE"]),
    ("TOBOGAN", ["TOBOGÁN"]),
]

# ---------------------------------------------------------------------------
# Objects.  The engine's roles: 1 opener, 2 light source, 3 barrier (seen at
# 8), 4 holder, 5 scarer, 6 and 9 hidden while 10 is carried, 7 critter, 8
# the barrier seen at 9, 10 heavy, 11 guard, 12 switch, 13-16 the four at
# 27-30, 18 dummy, 19 edible, 20 drinkable, 21 the dwarves' weapon.
# Texts: "s0" state 0, "s1" state 1, "both" one text for both states.
# ---------------------------------------------------------------------------
OBJECTS = {
    1: dict(words=["MANIVELA", "MANUBRIO"],
            both="Hay una manivela de hierro, pesada, con el puño de madera "
                 "gastado de tanto darle vueltas."),
    2: dict(words=["CANDIL", "LÁMPARA", "LUZ", "FAROL"],
            s0="Hay un candil de aceite, apagado.",
            s1="Hay un candil de aceite encendido."),
    # PUERTA is not a word of the gate: the texts speak of other doors,
    # which a player would open in vain.
    3: dict(words=["COMPUERTA", "TABLONES"],
            s0="La compuerta está bajada y cierra la boca de la cueva.",
            s1="La compuerta está subida: por debajo se puede pasar."),
    4: dict(words=["CAJA", "CAJÓN"],
            both="Hay una caja de madera con agujeros en la tapa, de las que "
                 "usan los huroneros para llevar al hurón."),
    5: dict(words=["CEPO", "TRAMPA"],
            both="Hay un cepo de hierro, viejo y oxidado, con los dientes "
                 "todavía afilados."),
    6: dict(words=["MAPA", "DIBUJO", "GRABADO", "LOSAS"],
            both="En las losas del suelo hay grabado un mapa: un lago, un muro "
                 "con una rueda en medio, y una flecha que sale del fondo del "
                 "lago y sube hasta la cima de un monte."),
    7: dict(words=["HURÓN", "BICHO"],
            both="Un hurón blanco de ojos colorados te mira, muy curioso, "
                 "moviendo el hocico."),
    # Seen from 9, where the word COMPUERTA names nothing (object 3 is at
    # 8): the texts tell the player to say ABRIR or CERRAR alone.
    8: dict(words=[],
            s0="Por dentro, la compuerta está bajada y entre sus tablones se "
               "cuela la luz del día. Con la manivela en la mano, basta con "
               "decir ABRIR para subirla desde aquí.",
            s1="La compuerta está subida y por debajo se ve el cauce seco, "
               "blanco de sol. Con la manivela en la mano, basta con decir "
               "CERRAR para bajarla desde aquí."),
    9: dict(words=["HUELLAS", "PISADAS", "POLVO"],
            both="En el polvo del suelo hay huellas de pies descalzos, "
                 "pequeñas como las de un niño, que van y vienen en todas "
                 "direcciones."),
    10: dict(words=["COFRE", "ARCÓN", "MONEDAS"],
             both="Hay un cofre de roble con herrajes, lleno hasta arriba de "
                  "monedas antiguas. Pesa como un demonio."),
    11: dict(words=["RATAS", "RATA"],
             s0="Un hervidero de ratas grises te cierra el paso, chillando "
                "y enseñándote los dientes.",
             s1="En las paredes se ven los agujeros por donde huyeron las "
                "ratas. No queda ni una."),
    # Its texts invite GIRAR, the verb that sets it; nothing invites ABRIR.
    12: dict(words=["RUEDA", "TIMÓN", "VOLANTE"],
             s0="En medio de la cámara hay una gran rueda de hierro, como el "
                "timón de un barco. Su eje se hunde en el suelo, hacia el "
                "fondo de la presa, y una flecha pintada en la pared enseña "
                "hacia dónde se gira.",
             s1="La gran rueda está girada hasta el final. A través del muro "
                "se oye rugir el agua que se escapa por el fondo de la "
                "presa."),
    # The four things at 27-30 have no role in the engine: each text says
    # what it is, and none promises more than taking it along.
    13: dict(words=["CORONA"],
             both="Hay una corona de plata cubierta de limo, pequeña, hecha "
                  "para una cabeza de enano: la que el rey perdió en el lago. "
                  "Ya no queda rey que la lleve."),
    14: dict(words=["CRISTAL", "CUARZO"],
             both="Hay un cristal de roca tan grande como un melón, claro "
                  "como el agua."),
    15: dict(words=["COLLAR", "ÁMBAR", "CUENTAS"],
             both="Hay un collar de cuentas de ámbar que brillan como miel, "
                  "dejado aquí como ofrenda."),
    16: dict(words=["CUERNO"],
             both="Hay un cuerno de caza con la boquilla de oro, rajado de "
                  "punta a punta: ya no suena."),
    18: dict(words=["NADA"]),
    19: dict(words=["PAN", "HIGOS", "COMIDA", "PAÑO"],
             s0="Hay un pan de higos envuelto en un paño.",
             s1="Hay un paño con cuatro migas de pan."),
    20: dict(words=["CANTIMPLORA", "AGUA", "WATER"],
             s0="Hay una cantimplora llena de agua.",
             s1="Hay una cantimplora vacía."),
    21: dict(words=["CUCHILLO", "PUÑAL"],
             both="Hay un cuchillo de enano, corto y muy afilado."),
}

# ---------------------------------------------------------------------------
# Verbs 1-16 and their words.  Default replies come from the engine's jspkt.
# ---------------------------------------------------------------------------
# The words players reach for first are here too: PONER, COLOCAR and
# DEVOLVER for dropping, ATRAPAR, CAZAR and METER for taking (the ferret
# above all), LANZAR for the attack with the knife.
VERBS = {
    1: ["COGER", "COGE", "TOMAR", "TOMA", "RECOGER", "AGARRAR", "LLEVAR",
        "ATRAPAR", "CAZAR", "CAPTURAR", "METER"],
    2: ["DEJAR", "DEJA", "SOLTAR", "SUELTA", "TIRAR", "TIRA", "POSAR",
        "PONER", "PON", "COLOCAR", "DEVOLVER"],
    3: ["USAR", "USA", "UTILIZAR", "EMPLEAR"],
    4: ["ABRIR", "ABRE", "LEVANTAR"],
    5: ["ESPERAR", "DESCANSAR", "QUIETO"],
    6: ["CERRAR", "CIERRA"],
    7: ["ENCENDER", "ENCIENDE", "PRENDER"],
    8: ["APAGAR"],
    9: ["GIRAR", "GIRA", "MOVER", "MUEVE", "EMPUJAR", "ACCIONAR"],
    10: ["TOCAR", "TOCA", "AGITAR", "SACUDIR", "FROTAR"],
    11: ["GRITAR", "CANTAR", "SILBAR", "LLAMAR"],
    # ENANO is a verb word too: "ATACAR ENANO" then runs verb 12 with no
    # object, which is how the engine attacks a dwarf that is with you.
    12: ["ATACAR", "MATAR", "MATA", "GOLPEAR", "PEGAR", "PEGA", "LUCHAR",
         "LANZAR", "LANZA", "ENANO"],
    13: ["VACIAR", "VERTER", "DERRAMAR"],
    14: ["COMER", "COME"],
    15: ["BEBER", "BEBE"],
    16: ["LLENAR", "RELLENAR", "CEBAR"],
}

# Message words: the message numbers that the engine never speaks.
MESSAGE_WORDS = [
    (41, ["AYUDA", "SOCORRO", "PISTA"]),
    (14, ["INVENTARIO", "I"]),
    (49, ["PUNTOS", "PUNTUACIÓN"]),
    (50, ["GUARDAR", "SALVAR", "CARGAR"]),
    (51, ["FIN", "ACABAR", "TERMINAR", "ABANDONAR"]),
    (64, ["HOLA"]),
    (66, ["GRACIAS"]),
    (67, ["DORMIR", "DUERME"]),
    (68, ["LEER", "LEE"]),
    (69, ["REZAR", "REZA"]),
]

# ---------------------------------------------------------------------------
# Messages.
# ---------------------------------------------------------------------------
MESSAGES = {
    1: "Los viejos de Fuentebaja dicen que el agua de la fuente nace dentro "
       "del Cerro Mudo, y que dentro del cerro viven los enanos. Hace un mes "
       "que la fuente de la plaza no echa ni una gota y en el pueblo ya se "
       "bebe agua de charca. Tú has decidido entrar en el cerro, averiguar "
       "quién se ha quedado con el agua y devolverla a su cauce.|"
       "Yo seré tus ojos y tus manos. Dime lo que quieres hacer con una o "
       "dos palabras. Para moverte: N, S, E, O, NE, NO, SE, SO, ARRIBA, "
       "ABAJO, ENTRAR, SALIR o VOLVER. Para lo demás, un verbo y una cosa, "
       "como COGER CANDIL o ABRIR COMPUERTA. MIRAR te repite dónde estás y "
       "ESCUCHAR te dice lo que se oye. Solo entiendo las cinco primeras "
       "letras de cada palabra, y me da igual que las escribas con acentos o "
       "sin ellos.|"
       "Dentro del cerro no hay más luz que la que lleves. Si te atascas, "
       "di AYUDA.",
    2: "Un enano se te planta delante con el cuchillo en alto y no te deja "
       "pasar.",
    3: "¡De pronto un cuchillo pasa silbando junto a tu oreja y se clava a "
       "tus pies! En la oscuridad se oyen risitas y pasos menudos: los "
       "enanos del cerro se han despertado y vienen a por ti.",
    4: "Un enano pequeño y barbudo te vigila desde las sombras, con un "
       "cuchillo en la mano.",
    5: "El enano echa el brazo atrás y te lanza su cuchillo.",
    6: "Uno de ellos te alcanza.",
    7: "Ninguno te alcanza.",
    8: "Una gota helada te cae en la nuca.",
    9: "Por ahí no hay paso.",
    10: "Desde aquí no se va derecho a ese sitio.",
    11: "No veo por dónde entrar o salir desde aquí.",
    12: "No puedes ir por ahí.",
    # 13, 60 and 61 are the replies to a command that cannot be used, one
    # chosen by chance: all three say plainly that it was not understood.
    13: "No comprendo lo que me pides.",
    15: "Miras con atención a tu alrededor.",
    # Spoken after the place is described and before its objects are
    # listed, which the engine does in the dark too.
    16: "Todo eso lo adivinas a tientas, porque está oscuro como boca de "
        "lobo. Si sigues así, podrías caer en cualquier agujero.",
    17: "Ya sé que WEST es el oeste, pero aquí se habla castellano: "
        "basta con decir O.",
    18: "El hurón se te escapa una y otra vez. ¿Quieres una pista?",
    19: "El hurón huele el hierro del cepo que llevas y no se deja coger. "
        "Deja el cepo en otra parte.",
    20: "Las ratas no te dejan pasar. ¿Quieres una pista?",
    21: "Las ratas no temen a las personas, pero hay un bicho pequeño y "
        "blanco, de los que llevan los huroneros, del que huyen como de la "
        "peste.",
    22: "Ese cepo está tan oxidado que no atraparía ni una lagartija. Lo "
        "mejor que puedes hacer con él es no llevarlo encima.",
    23: "Tropiezas en la oscuridad, pierdes pie y caes de cabeza por un "
        "agujero que no habías visto. Todo se vuelve negro...",
    24: "Ya lo tienes.",
    25: "No puedes llevarte eso.",
    26: "El hurón se eriza, bufa y se escabulle fuera de tu alcance.",
    27: "En cuanto alargas la mano el hurón te da un mordisco. Si no tienes "
        "dónde meterlo, no hay manera de llevarlo.",
    28: "Aquí no hay nada que abrir ni cerrar.",
    29: "No lo llevas.",
    30: "Abres la caja y el hurón salta al suelo como un rayo blanco. En un "
        "momento se lanza contra las ratas, que huyen chillando por sus "
        "agujeros. Luego vuelve a tu lado, tan tranquilo.",
    31: "No tienes con qué hacerlo.",
    32: "La caja del hurón no tiene cerradura: su tapa se abre y se cierra "
        "sola cuando hace falta.",
    33: "Eso no se puede abrir ni cerrar.",
    34: "La compuerta ya está bajada.",
    35: "Das vueltas a la manivela hacia atrás y la compuerta baja hasta el "
        "suelo con un golpe seco.",
    36: "La compuerta ya está subida.",
    37: "Encajas la manivela en el eje de la compuerta y le das vueltas. Con "
        "un chirrido que se oye en todo el valle, la compuerta sube y deja el "
        "paso libre.",
    38: "No tienes ninguna luz.",
    39: "Enciendes el candil. Su llama amarilla alumbra unos pasos a la "
        "redonda.",
    40: "Apagas el candil.",
    42: "No ocurre nada.",
    43: "Tu voz rueda por la piedra y se pierde sin respuesta.",
    # Also LANZAR CUCHILLO with no dwarf in sight.
    44: "No tiene sentido: aquí no hay nadie con quien pelear.",
    45: "De un golpe matas al hurón. Pobre bicho: no te había hecho nada.",
    46: "Son cientos. Por cada rata que espantas salen tres de los agujeros.",
    # 47 and 48 answer LANZAR CUCHILLO as well as ATACAR ENANO.
    47: "Le das de lleno al enano, que rueda por el suelo y huye a gatas "
        "hacia la oscuridad.",
    48: "El enano te esquiva con un salto y se ríe de ti.",
    52: "El cuchillo se estrella contra la roca.",
    53: "El cuchillo se te clava en el hombro. Caes al suelo y todo se vuelve "
        "negro...",
    54: "De acuerdo.",
    55: "La manivela sirve para subir y bajar compuertas; ella misma no se "
        "abre ni se cierra.",
    # 311 and 312 leave the player at the gravel beach (65), 313 at the
    # eddy (66): both downstream on the bank he set out from.
    56: "La corriente te arranca del fondo, te revuelca entre las piedras y "
        "al final te escupe, medio ahogado, río abajo y en la misma orilla "
        "de la que saliste.",
    57: "Oyes el viento en las encinas y, a lo lejos, las esquilas de las "
        "cabras del pueblo. No se oye correr ninguna agua.",
    58: "Del fondo del cerro llega el goteo de la piedra y, muy hondo, un "
        "rumor de agua encerrada. A veces, un tintineo como de martillos.",
    59: "No es algo que puedas coger.",
    60: "No te entiendo.",
    61: "No sé qué quieres decir.",
    62: "La compuerta te cierra el paso. ¿Quieres una pista?",
    63: "Las compuertas de los molinos se suben dando vueltas a una "
        "manivela. El molinero debía de guardar la suya en casa.",
    65: "Bienvenido al Cerro Mudo. ¿Quieres instrucciones?",
    70: "El agua del cerro está tan fría que se te quitan las ganas de "
        "meterte en ella.",
    71: "Eso no tiene nada que se pueda comer.",
    72: "Te comes el pan de higos hasta la última miga. Te sabe a gloria.",
    73: "Eso no tiene nada que se pueda beber.",
    74: "Te bebes toda el agua de la cantimplora.",
    75: "El candil está lleno de aceite: no hace falta llenarlo.",
    # No water in the cave can be put into the flask.
    76: "No hay manera de llenar eso.",
    # Verb 13 speaks 77 or 78 whether or not the flask still holds water.
    77: "Pones la cantimplora boca abajo y la sacudes hasta que no queda en "
        "ella ni una gota.",
    78: "Eso no se puede vaciar. La cantimplora, en cambio, no me preguntes "
        "cómo, se ha quedado sin una gota.",
    80: "Aquí no hay por dónde trepar.",
    # Message words.
    14: "No llevo la cuenta de lo que cargas: tendrás que acordarte tú.",
    41: "Tu tarea es devolver el agua a Fuentebaja: búscala dentro del "
        "cerro. Sin luz no llegarás lejos. Lo que encuentres puede servirte; "
        "lo que no te deje pasar, quizá tenga miedo de algo. Las cosas de "
        "valor que veas no te harán falta: son tuyas si las quieres. Si algo "
        "no funciona, prueba con otras palabras, y MIRA a menudo.",
    49: "Aquí nadie lleva la cuenta de los puntos. Lo que cuenta es el agua.",
    50: "No hay manera de guardar nada: lo que hagas, hazlo de una vez.",
    51: "Si quieres acabar, la salida de verdad está dentro del cerro. Si "
        "tienes prisa, CONTROL-C corta el juego.",
    64: "Hola. Aquí dentro nadie te va a contestar con tanta educación.",
    66: "De nada.",
    67: "No es buen sitio para dormir. Dicen que los enanos no duermen "
        "nunca.",
    68: "Lo que hay escrito por aquí ya te lo cuento yo en cuanto lo ves.",
    69: "Rezas un poco. No sé si aquí abajo servirá de algo.",
}

# ---------------------------------------------------------------------------
# Locations: long text, short text (None for the forced-motion ones, whose
# long text is shown at every pass), and travel: a list of (destination,
# [motion names]).  A destination is a location or a computed destination
# 300-313.  Every location that is not forced also gets an entry that leads
# to itself for motion 21, so that the travel search after an attack on a
# dwarf quietly describes the place again.
# ---------------------------------------------------------------------------
L = {}


def loc(n, long, short, travel):
    assert n not in L, n
    L[n] = dict(long=long, short=short, travel=travel)


FORCED = {16, 20, 21, 22, 23, 24, 25, 26, 31, 32, 79}

# --- The surface (lit) -----------------------------------------------------
loc(1, "Estás en el cruce de caminos que hay al pie del Cerro Mudo. Valle "
       "abajo, a tu espalda, queda Fuentebaja, tu pueblo. Al norte el camino "
       "sube hasta el molino viejo; al oeste baja del cerro el cauce seco "
       "del arroyo, y al este, entre higueras, asoma el tejado de la casa "
       "del molinero.",
    "Estás en el cruce de caminos, al pie del Cerro Mudo.",
    [(2, ["N", "AR"]), (3, ["E", "NE", "CASA"]), (4, ["O", "NO", "RIO", "CUEVA"]),
     (8, ["BARRIER_OUT"])])

loc(2, "Estás junto al molino viejo. Sus palas, verdes de musgo, están "
       "paradas sobre un canal lleno de hojas secas: hace un mes que no baja "
       "agua para moverlas. Al este está la casa del molinero, con la puerta "
       "entornada. Una senda de cabras trepa hacia el norte por la ladera, "
       "entre pinos. Al sur queda el cruce y al oeste el cauce del arroyo.",
    "Estás junto al molino viejo.",
    [(1, ["S", "AB"]), (3, ["E", "EN", "CASA"]), (300, ["N", "AR", "TREPAR"]),
     (4, ["O", "RIO"])])

loc(3, "Estás en la casa del molinero, una sola pieza con el hogar frío y "
       "una mesa cubierta de polvo. El molinero se fue a vivir con su hija "
       "cuando se secó el arroyo y dejó aquí lo que no le cupo en el carro. "
       "La puerta da al oeste, al molino.",
    "Estás en la casa del molinero.",
    [(2, ["O", "SA"]), (1, ["S", "SO"])])

loc(4, "Estás en el cauce seco del arroyo. Las piedras que antes cubría el "
       "agua se blanquean al sol, y en los charcos muertos se cuartea el "
       "barro. Aguas arriba, al norte, el cauce se mete en el cerro por la "
       "boca de una cueva. Al este queda el cruce, y al oeste, tras unos "
       "zarzales, una cantera.",
    "Estás en el cauce seco del arroyo.",
    [(8, ["N", "AR", "EN", "CUEVA", "BARRIER_OUT"]), (1, ["E", "S", "SE"]),
     (7, ["O"]), (2, ["NE"])])

loc(5, "Estás en un claro del pinar, en lo alto de la ladera. Desde aquí se "
       "ve todo el valle: los huertos amarillos, los tejados de Fuentebaja y "
       "la plaza con su fuente seca en medio. La senda baja hacia el sur; al "
       "este, entre las peñas, se adivina un risco, y al oeste una vereda "
       "desciende hacia una cantera.",
    "Estás en el claro del pinar.",
    [(2, ["S", "AB"]), (6, ["E"]), (7, ["O", "SO"])])

loc(6, "Estás en un risco que se asoma sobre el cauce del arroyo. Justo "
       "debajo se abre la boca de la cueva; se puede bajar hasta ella con "
       "cuidado, agarrándote a las matas de tomillo. Al oeste queda el "
       "pinar y al sur la senda de cabras baja hacia el molino.",
    "Estás en el risco, sobre la boca de la cueva.",
    [(8, ["AB"]), (5, ["O"]), (2, ["S"])])

loc(7, "Estás en una cantera abandonada. Hay bloques de piedra a medio "
       "cortar y una grúa de madera que se cae de vieja. Al este está el "
       "cauce seco; al norte una trocha sube hasta la boca de la cueva, y "
       "una vereda trepa hacia el pinar.",
    "Estás en la cantera abandonada.",
    [(4, ["E"]), (8, ["N", "NE", "CUEVA", "BARRIER_OUT"]),
     (5, ["AR", "TREPAR"])])

# --- The entrance (lit) ----------------------------------------------------
loc(8, "Estás ante la boca de la cueva por donde el arroyo salía del cerro. "
       "Hace muchos años el molinero la cerró con una compuerta de hierro y "
       "tablones, para guardar el agua en invierno. Detrás se ve una galería "
       "que se hunde en la oscuridad. El cauce baja hacia el sur, una trocha "
       "va al oeste, a la cantera, y encima de la cueva asoma un risco.",
    "Estás ante la boca de la cueva.",
    [(301, ["N", "EN", "CUEVA"]), (4, ["S", "AB"]), (7, ["O", "SO"]),
     (6, ["AR", "TREPAR"])])

loc(23, "Te das de bruces contra la compuerta, que no se mueve ni un dedo.",
    None, [(8, ["ANY"])])

loc(9, "Estás en el primer tramo de la galería, justo detrás de la "
       "compuerta. La luz del día dibuja rayas en el suelo de cantos "
       "rodados, que fue el lecho del arroyo. El eje de la compuerta "
       "atraviesa los tablones y asoma también por este lado. La galería "
       "sigue hacia el norte.",
    "Estás detrás de la compuerta.",
    [(302, ["S", "SA", "CUEVA"]), (10, ["N", "EN"])])

loc(10, "Estás en una sala redonda. Muy arriba, un agujero en el techo deja "
        "caer un chorro de luz del día en el que bailan motas de polvo, y de "
        "su borde cuelgan raíces de encina, demasiado altas para alcanzarlas. "
        "Hacia el sur se vuelve a la compuerta. Salen galerías al oeste, al "
        "norte y al este.",
    "Estás en la sala de la claraboya.",
    [(9, ["S", "BARRIER_IN"]), (310, ["SA"]), (12, ["N"]), (11, ["O"]),
     (13, ["E"])])

# --- The upper galleries (dark) --------------------------------------------
loc(11, "Estás en un rincón bajo de techo donde alguien acampó hace tiempo: "
        "hay un círculo de piedras con cenizas y huesos de conejo roídos. "
        "En la pared, con carbón, alguien escribió: AQUÍ SE ME ESCAPÓ EL "
        "HURÓN. La sala de la claraboya queda al este y un pasadizo sigue "
        "hacia el norte.",
    "Estás en el rincón del cazador.",
    [(10, ["E"]), (9, ["BARRIER_IN"]), (33, ["N"])])

loc(33, "Estás en una sala alta con el techo erizado de estalactitas que "
        "gotean sin parar; el suelo es un barrizal. El goteo resuena como un "
        "reloj. Hay pasos al sur, al este y al norte.",
    "Estás en la sala del goteo.",
    [(11, ["S"]), (12, ["E"]), (34, ["N"])])

loc(34, "Estás al borde de una sima tan honda que la luz no llega al fondo. "
        "Si dejas caer una piedra, no la oyes llegar. Un viento frío sube de "
        "lo hondo. Un pasadizo sigue al este y la sala del goteo queda al "
        "sur.",
    "Estás al borde de la sima.",
    [(33, ["S"]), (76, ["E"]), (21, ["SALTAR"])])

loc(21, "Saltas a la sima. Caes, y caes, y sigues cayendo mucho más de lo "
        "que nadie debería caer. En Fuentebaja nadie volverá a saber de ti.",
    None, [(305, ["ANY"])])

loc(76, "Estás en una galería de techo altísimo donde duermen miles de "
        "murciélagos colgados cabeza abajo. El suelo está cubierto de una "
        "capa blanda que más vale no mirar. La galería sigue al norte y "
        "vuelve al oeste, a la sima.",
    "Estás en la galería de los murciélagos.",
    [(34, ["O"]), (77, ["N"])])

loc(77, "Estás al pie de una chimenea, un tubo de roca que sube derecho "
        "hacia arriba. Tiene salientes como peldaños y por ella baja una "
        "corriente de aire que huele a hierba. Al sur quedan los murciélagos.",
    "Estás al pie de la chimenea.",
    [(76, ["S"]), (78, ["AR", "TREPAR"])])

loc(78, "Estás en una cornisa estrecha en lo alto de la sala de la "
        "claraboya. Abajo ves el chorro de luz y el suelo redondo de la sala. "
        "Las raíces de encina que cuelgan del techo rozan la cornisa: "
        "agarrándote a ellas se podría bajar. La chimenea queda al oeste.",
    "Estás en la cornisa sobre la sala de la claraboya.",
    [(10, ["AB"]), (77, ["O"])])

loc(12, "Estás en una galería ancha de suelo liso: es el viejo cauce del "
        "arroyo, pulido por siglos de agua y ahora seco como un hueso. Al "
        "norte se oye un eco hueco; al sur se vuelve a la sala de la "
        "claraboya. Hay pasos más estrechos al este y al oeste.",
    "Estás en la galería del canal.",
    [(10, ["S"]), (9, ["BARRIER_IN"]), (35, ["N"]), (13, ["E"]),
     (33, ["O"])])

loc(13, "Estás en una galería donde las raíces de las encinas han atravesado "
        "la roca y cuelgan del techo como cortinas. Huele a tierra mojada y "
        "a algo más, un olor de animal pequeño. Al oeste está la sala de la "
        "claraboya y al noroeste la galería del canal; hacia el norte la "
        "galería se estrecha.",
    "Estás en la galería de las raíces.",
    [(10, ["O"]), (9, ["BARRIER_IN"]), (12, ["NO"]), (14, ["N"])])

loc(14, "Estás en una sala de techo bajo con el suelo de losas muy lisas, "
        "puestas a mano. En un rincón se abre una gatera, un agujero por el "
        "que solo se pasa a rastras, que baja hacia las profundidades. La "
        "galería de las raíces queda al sur.",
    "Estás en la sala de las losas.",
    [(13, ["S"]), (9, ["BARRIER_IN"]), (303, ["AB", "EN", "GATEAR"])])

loc(20, "Te metes por la gatera con el cofre en brazos, pero no hay manera: "
        "el cofre no cabe. Sales otra vez a la sala de las losas, sudando.",
    None, [(14, ["ANY"])])

loc(35, "Estás en un pozo de paredes rectas por el que baja una escalera "
        "tallada en la roca, ancha y cómoda, hecha por manos pacientes. "
        "Arriba, al sur, queda la galería del canal; abajo la escalera se "
        "pierde en la oscuridad.",
    "Estás en el pozo de la escalera.",
    [(12, ["S", "AR"]), (18, ["AB", "N"])])

# --- The middle of the cave (dark) -----------------------------------------
loc(18, "Estás en una cámara pequeña con nichos tallados en las paredes, "
        "todos vacíos salvo por las telarañas. Parece un almacén olvidado. "
        "La escalera sube hacia el sur; al este se sale a una sala grande.",
    "Estás en la cámara de los nichos.",
    [(35, ["AR", "S"]), (15, ["E"])])

loc(15, "Estás en una sala amplia cubierta de un polvo gris, fino como "
        "harina. En lo alto de la pared desemboca la gatera que sube hacia "
        "la sala de las losas. Hay un arco tallado al norte, un paso ancho "
        "al oeste y un canal seco que sale hacia el este.",
    "Estás en la sala del polvo.",
    [(304, ["AR", "GATEAR"]), (19, ["N"]), (18, ["O"]), (46, ["E"])])

loc(22, "Intentas trepar por la gatera con el cofre, pero se atasca en la "
        "boca del agujero. Con un gruñido vuelves a bajar a la sala del "
        "polvo.",
    None, [(15, ["ANY"])])

loc(46, "Estás junto a una pila de piedra, grande como una era, donde nacía "
        "el arroyo. En las paredes se ve la raya verde que dejaba el agua, y "
        "en el fondo solo hay cieno seco. Un canal tallado llega desde el "
        "norte, también seco: el agua venía de más adentro. Al este brilla "
        "una galería blanca y al oeste queda la sala del polvo.",
    "Estás junto al manantial seco.",
    [(15, ["O"]), (47, ["N"]), (48, ["E"])])

loc(47, "Estás dentro del canal seco, que sube hacia el norte hasta "
        "convertirse en un conducto redondo por el que no cabría ni un gato. "
        "De dentro sale un aire húmedo que huele a lago. No hay más camino "
        "que volver al sur.",
    "Estás en el canal seco.",
    [(46, ["S"])])

loc(48, "Estás en una galería cuyas paredes están cubiertas de costras de "
        "sal blanca. Si lames la roca, sabe a mar. La galería sigue al este, "
        "un pasadizo baja al norte, y al oeste queda el manantial seco.",
    "Estás en la galería de sal.",
    [(46, ["O"]), (49, ["E"]), (59, ["N", "AB"])])

loc(49, "Estás en una cueva de paredes de sal cristalizada que devuelven tu "
        "luz multiplicada: parece que cien candiles te rodean y cien como "
        "tú te miran. La única salida es al oeste.",
    "Estás en la cueva de los espejos.",
    [(48, ["O", "SA"])])

loc(59, "Estás a la orilla de una charca de agua tan salada que está espesa "
        "y no se puede beber. Alrededor, la sal forma flores y agujas. El "
        "pasadizo vuelve al sur, a la galería de sal.",
    "Estás junto a la charca salada.",
    [(48, ["S", "AR"])])

loc(19, "Estás en una encrucijada bajo una bóveda de piedra negra. Hay "
        "agujeros en todas las paredes y el suelo está sembrado de "
        "cagarrutas y huesecillos. Salen galerías al norte, al este y al "
        "oeste; el arco del sur da a la sala del polvo.",
    "Estás en la encrucijada.",
    [(15, ["S"]), (307, ["N"]), (308, ["E"]), (309, ["O"])])

loc(32, "En cuanto das un paso, las ratas se te echan encima en una ola "
        "chillona y te trepan por las piernas. Retrocedes a patadas hasta el "
        "centro de la encrucijada.",
    None, [(19, ["ANY"])])

# --- Beyond the rats -------------------------------------------------------
loc(28, "Estás en una galería con las paredes tapizadas de cristales de "
        "roca, largos como dedos, que destellan a tu paso. El camino sigue "
        "al norte y vuelve al sur, a la encrucijada.",
    "Estás en la galería de los cristales.",
    [(19, ["S"]), (36, ["N"])])

loc(29, "Estás en un camarín pequeño, casi una hornacina, con un banco de "
        "piedra y cabos de vela por el suelo. Alguien venía aquí a rezar y a "
        "dejar ofrendas. La única salida es al oeste.",
    "Estás en el camarín.",
    [(19, ["O", "SA"])])

loc(30, "Estás en una sala inmensa y vacía. Cada paso que das vuelve a ti "
        "una y otra vez desde la oscuridad, como si alguien te siguiera. Al "
        "este queda la encrucijada; al oeste se ve un resplandor rojizo.",
    "Estás en la sala del eco.",
    [(19, ["E"]), (62, ["O"])])

loc(36, "Estás en una plaza bajo tierra rodeada de puertecitas de madera, de "
        "media vara de alto, cada una con su aldaba de bronce. Es el pueblo "
        "de los enanos. Al sur vuelves a la galería de los cristales. Al "
        "norte hay una puerta más grande, al este una que huele a queso y al "
        "oeste sube una escalinata.",
    "Estás en la plaza de los enanos.",
    [(28, ["S"]), (37, ["N", "EN"]), (38, ["E"]), (40, ["O", "AR"])])

loc(37, "Estás en un dormitorio largo con docenas de camitas de paja, todas "
        "deshechas y todavía tibias. Debajo de una almohada asoma un "
        "calcetín de lana del tamaño de un dedal. La puerta está al sur.",
    "Estás en el dormitorio de los enanos.",
    [(36, ["S", "SA"])])

loc(38, "Estás en la despensa de los enanos: quesos de cabra, ristras de "
        "ajos y tarros de miel, todo mordisqueado por las ratas. La puerta "
        "de la plaza está al oeste y otra, más pequeña, al este.",
    "Estás en la despensa.",
    [(36, ["O", "SA"]), (52, ["E"])])

loc(52, "Estás en la cocina de los enanos. En un fogón de piedra hay un "
        "caldero enorme con restos de unas gachas frías, y de las vigas "
        "cuelgan cazos y cucharones hechos para manos pequeñas. La única "
        "puerta da al oeste.",
    "Estás en la cocina de los enanos.",
    [(38, ["O", "SA"])])

loc(40, "Estás en lo alto de una escalinata, en una sala con una mesa "
        "redonda de piedra y trece taburetes. En la pared hay pintado un "
        "enano con corona junto a un lago, y debajo pone: EL AGUA ES "
        "NUESTRA. La escalinata baja al este; una puerta estrecha da al "
        "norte y otra al oeste.",
    "Estás en la sala del consejo.",
    [(36, ["E", "AB"]), (50, ["N"]), (51, ["O"])])

loc(50, "Estás en la cámara del rey de los enanos. El trono, tallado en una "
        "estalagmita, está vacío y cubierto de polvo: hace mucho que nadie se "
        "sienta en él. Por las paredes hay pintados enanos que reman en "
        "barcas sobre un lago. La salida está al sur.",
    "Estás en la cámara del rey.",
    [(40, ["S", "SA"])])

loc(51, "Estás en un archivo: cientos de tablillas de barro cocido en "
        "estantes de piedra. Las que puedes entender cuentan siempre lo "
        "mismo: que el rey perdió su corona en el lago, que cerraron la presa "
        "para que el agua no se la llevara río abajo, al pueblo de los "
        "grandes, y que el rey murió esperando a que la encontraran. La "
        "presa siguió cerrada. La salida está al este.",
    "Estás en el archivo de las tablillas.",
    [(40, ["E", "SA"])])

# --- The dwarves' works: forge, mine and dam --------------------------------
loc(62, "Estás en la fragua de los enanos. Un gran martinete, movido por el "
        "agua del aliviadero, golpea sin descanso un yunque, y las ascuas dan una "
        "luz roja que no llega a los rincones. Al este queda la sala del "
        "eco; al norte suben unos escalones hacia la presa; al oeste está la "
        "carbonera y una rampa baja a la mina.",
    "Estás en la fragua.",
    [(30, ["E"]), (60, ["N", "AR"]), (61, ["O"]), (63, ["AB"])])

loc(61, "Estás en la carbonera, una cueva llena hasta el techo de carbón de "
        "encina. Todo lo que tocas te deja las manos negras. La fragua está "
        "al este.",
    "Estás en la carbonera.",
    [(62, ["E", "SA"])])

loc(63, "Estás en la boca de la mina de los enanos. Unos raíles de madera se "
        "pierden hacia el norte por una galería apuntalada con troncos, y "
        "otro ramal va al oeste. Una rampa sube a la fragua.",
    "Estás en la boca de la mina.",
    [(62, ["AR", "S"]), (64, ["N"]), (53, ["O"])])

loc(64, "Estás al final de la mina, ante una veta de plata que brilla en la "
        "roca como un relámpago dormido. Los enanos la han picado con "
        "cuidado, dejando la roca lisa como un espejo. La mina vuelve al "
        "sur.",
    "Estás ante la veta de plata.",
    [(63, ["S"])])

loc(53, "Estás junto a un pozo de la mina con un torno y un cubo. Al fondo, "
        "muy abajo, brilla un agua negra. Una galería derrumbada sigue al "
        "norte y la boca de la mina queda al este.",
    "Estás junto al pozo de la mina.",
    [(63, ["E"]), (54, ["N"])])

loc(54, "Estás donde la galería se hundió: rocas y troncos partidos cierran "
        "el paso. Entre las piedras asoma una bota pequeña, y más vale no "
        "pensar en lo que hay dentro. Solo se puede volver al sur.",
    "Estás ante el derrumbe.",
    [(53, ["S"])])

loc(60, "Estás en lo alto de la presa de los enanos, un muro de sillares que "
        "cierra la caverna de parte a parte. Al norte, al otro lado del "
        "muro, está el vaso del lago de los enanos. Unas escaleras bajan por "
        "dentro del muro y otras, por fuera, al oeste, hasta el pie de la "
        "presa. Al este hay una ranura por la que sale agua y al sur se oye "
        "la fragua.",
    "Estás en lo alto de la presa.",
    [(41, ["N", "LAGO"]), (17, ["AB", "EN"]), (62, ["S"]), (55, ["E"]),
     (56, ["O", "SO"])])

loc(56, "Estás al pie de la presa, en un cauce de piedra que nace en el fondo "
        "del muro. El cauce baja unos pasos hacia el sur y se mete en un conducto redondo por el que no cabe ni "
        "un gato: por ahí bajaba el agua hasta el manantial. Las escaleras "
        "suben por fuera del muro hasta lo alto de la presa.",
    "Estás al pie de la presa.",
    [(60, ["AR", "N", "E"])])

loc(55, "Estás junto al aliviadero de la presa: por una ranura del muro sale "
        "un chorro de agua que salta muy por encima de tu cabeza, fuera de tu "
        "alcance, y cae en una canaleta de madera que baja hacia la fragua, "
        "donde mueve el martinete. Es toda el agua que los enanos "
        "dejan salir del lago. Al oeste está lo alto de la presa.",
    "Estás junto al aliviadero.",
    [(60, ["O"])])

loc(17, "Estás en una cámara excavada dentro del muro de la presa. A través "
        "de la piedra se siente el peso del agua. Unas escaleras suben a lo "
        "alto de la presa; al norte, una portezuela de hierro da al vaso del "
        "lago, y en el suelo se abre la boca de un tobogán de piedra pulida "
        "que baja hacia las profundidades.",
    "Estás en la cámara de la rueda.",
    [(60, ["AR", "SA"]), (306, ["N"]), (16, ["AB", "TOBOGAN"])])

loc(16, "Te sientas en el tobogán y te dejas ir. Bajas en la oscuridad dando "
        "vueltas, cada vez más deprisa, hasta que el tobogán te escupe sobre "
        "un montón de polvo gris.",
    None, [(15, ["ANY"])])

loc(31, "Te metes en el lago. El agua, negra y helada, te llega enseguida al "
        "pecho y no se ve el fondo. Das media vuelta antes de que te fallen "
        "las fuerzas.",
    None, [(17, ["N"]), (41, ["ANY"])])

# --- The lake and its bed --------------------------------------------------
loc(41, "Estás en una playa de cantos al borde del vaso del lago de los "
        "enanos. En la roca hay rayas pintadas de colores que marcan hasta "
        "dónde ha llegado el agua otras veces. El vaso se extiende al este; al norte se oye el río que lo "
        "llena y al sur está la presa.",
    "Estás en la orilla del lago.",
    [(306, ["E", "EN", "AB", "LAGO"]), (42, ["N", "RIO"]), (60, ["S"])])

loc(27, "Estás en el fondo del lago, ahora vacío. El limo te llega a los "
        "tobillos y por todas partes boquean peces plateados. Al norte, en "
        "mitad del vaso, asoman los tejados de un edificio que el agua tenía "
        "tapado. La orilla queda al oeste y la presa al sur.",
    "Estás en el fondo del lago vaciado.",
    [(41, ["O"]), (17, ["S"]), (57, ["N", "EN"])])

loc(57, "Estás dentro de un salón que estuvo bajo el agua: columnas vestidas "
        "de algas, bancos de piedra volcados y, al fondo, una escalera de "
        "caracol que sube por un pozo. Sobre la puerta hay grabado: POR AQUÍ "
        "SE SUBÍA A VER EL SOL. La salida al lago está al sur.",
    "Estás en el salón sumergido.",
    [(27, ["S", "SA"]), (58, ["AR"])])

loc(58, "Estás en la escalera de caracol. Los peldaños, resbaladizos de limo, "
        "suben girando sin fin. Muy arriba, en la oscuridad, parece que hay "
        "un punto de luz.",
    "Estás en la escalera de caracol.",
    [(57, ["AB"]), (26, ["AR", "TREPAR"])])

loc(26, "Subes. Subes tanto que pierdes la cuenta de los peldaños y de las "
        "vueltas, y te arden las piernas. Poco a poco el punto de luz crece, "
        "el aire se vuelve tibio y empieza a oler a tomillo.",
    None, [(79, ["ANY"])])

loc(79, "Sales por una grieta a la cima del Cerro Mudo. Está amaneciendo. A "
        "tus pies se abre el valle entero, y por el cauce viejo baja, "
        "brillando, el agua que has soltado: pasa por la boca de la cueva, "
        "mueve las palas del molino y llega a Fuentebaja, donde la fuente de "
        "la plaza vuelve a cantar. Las campanas repican. Lo que traigas en "
        "los bolsillos es cosa tuya; el agua es de todos.|"
        "Has devuelto el agua a tu pueblo.",
    None, [(305, ["ANY"])])

# --- The river -------------------------------------------------------------
loc(42, "Estás donde el río entra en el vaso del lago, entre bancos de arena "
        "negra. El río baja del norte, ruidoso y rápido. La orilla del lago "
        "queda al sur y una playa de grava al este.",
    "Estás en la desembocadura del río.",
    [(41, ["S", "LAGO"]), (43, ["N", "RIO"]), (65, ["E"])])

loc(43, "Estás junto a los rabiones del río: el agua corre espumosa entre "
        "grandes piedras. La otra orilla se ve al este, a un tiro de piedra, "
        "y parece que se podría cruzar saltando de roca en roca, si no "
        "resbalas. El río sigue al norte y baja al sur.",
    "Estás junto a los rabiones.",
    [(311, ["E", "CRUZAR", "SALTAR"]), (44, ["N"]), (42, ["S"]),
     (65, ["SE"])])

loc(65, "Estás en una playa de grava donde la corriente deja lo que arrastra: "
        "ramas, huesos blanqueados y una sandalia de enano. Al norte se oyen "
        "los rabiones y al oeste está la desembocadura.",
    "Estás en la playa de grava.",
    [(43, ["N"]), (42, ["O"])])

loc(44, "Estás en un vado donde el río se ensancha y corre más manso sobre "
        "un lecho de piedras planas. Hacia el este, en medio del agua, se ve "
        "un islote y, más allá, la otra orilla. El río sube al norte y baja "
        "al sur.",
    "Estás en el vado.",
    [(312, ["E", "CRUZAR"]), (45, ["N"]), (43, ["S"]), (66, ["NE"])])

loc(45, "Estás al pie de una cascada que cae desde un agujero del techo con "
        "un estruendo que no te deja ni pensar. El agua hierve en una poza "
        "y sale por el este hacia la otra orilla, que queda muy cerca. El "
        "río baja hacia el sur.",
    "Estás al pie de la cascada.",
    [(313, ["E", "CRUZAR"]), (44, ["S"]), (66, ["SO"])])

loc(66, "Estás en un remanso donde el agua gira despacio, cubierta de "
        "espuma, entre la cascada y el vado. Tienes la ropa empapada y te "
        "castañetean los dientes. La cascada queda al norte y el vado al "
        "sur.",
    "Estás en el remanso.",
    [(45, ["N"]), (44, ["S"])])

# --- The far bank ----------------------------------------------------------
loc(68, "Estás en la otra orilla del río, frente a los rabiones. Desde aquí "
        "la corriente parece todavía más brava: no te atreverías a "
        "cruzarla. Un camino de arena sube al norte y al este se ve un "
        "bosque de columnas.",
    "Estás en la orilla de enfrente.",
    [(70, ["N"]), (69, ["E"])])

loc(69, "Estás en un bosque de estalagmitas, columnas de piedra que suben "
        "hasta el techo y se juntan con las estalactitas como troncos de "
        "árboles. Entre ellas hay sendas al norte y al oeste.",
    "Estás en el bosque de piedra.",
    [(68, ["O"]), (67, ["N"])])

loc(67, "Estás en el cementerio de los enanos: hileras de túmulos pequeños, "
        "cada uno con una piedra lisa y un nombre que no sabes leer. Sobre "
        "algunos han dejado un martillo diminuto. Reina un silencio que da "
        "frío. La senda vuelve al sur.",
    "Estás en el cementerio de los enanos.",
    [(69, ["S"])])

loc(70, "Estás en una playa de arena en la otra orilla, frente al vado. Al "
        "oeste, unas piedras planas llevan hasta el islote. El camino sigue "
        "al norte hacia el estruendo de la cascada y al sur hacia los "
        "rabiones.",
    "Estás en la playa de enfrente.",
    [(68, ["S"]), (72, ["N"]), (39, ["O", "CRUZAR"])])

loc(39, "Estás en un islote en medio del vado, apenas una loma de arena con "
        "un tronco varado. Por el oeste, saltando de piedra en piedra, se "
        "vuelve a la orilla del vado; por el este se llega a la otra orilla.",
    "Estás en el islote.",
    [(70, ["E"]), (44, ["O", "CRUZAR"])])

loc(72, "Estás en una cueva que se abre detrás de la cascada: el agua cae "
        "delante de ti como una cortina y llena el aire de gotas. Al sur "
        "está la playa, un túnel blanco se mete en la roca hacia el este y "
        "unos escalones mojados suben a lo alto de la cascada.",
    "Estás detrás de la cascada.",
    [(70, ["S"]), (73, ["E"]), (71, ["AR", "TREPAR"])])

loc(71, "Estás en lo alto de la cascada, sobre una repisa desde la que el "
        "río se despeña al vacío. Del techo cuelga una cuerda gruesa, atada "
        "a una argolla de hierro: con buen impulso llevaría hasta la otra "
        "orilla, al oeste. Los escalones bajan a la cueva de detrás "
        "de la cascada.",
    "Estás en lo alto de la cascada.",
    [(72, ["AB"]), (24, ["CUERDA", "O", "SALTAR", "CRUZAR"])])

loc(24, "Te agarras a la cuerda, tomas carrerilla y te lanzas sobre el río. "
        "Pasas volando por encima de la espuma y aterrizas rodando al pie de "
        "la cascada, en la orilla de enfrente.",
    None, [(45, ["ANY"])])

loc(73, "Estás en un túnel de roca blanca y blanda, tan lisa que parece "
        "hecha a torno. El estruendo de la cascada se oye al oeste; hacia el "
        "este el túnel sigue.",
    "Estás en el túnel blanco.",
    [(72, ["O"]), (74, ["E"])])

loc(74, "Estás en una galería por la que sopla un viento constante que te "
        "apaga la voz. El túnel blanco queda al oeste y un pasadizo va al "
        "norte.",
    "Estás en la galería del viento.",
    [(73, ["O"]), (75, ["N"])])

loc(75, "Estás en lo alto de una rampa de barro húmedo que baja muy "
        "empinada. Una vez abajo no habría manera de volver a subir. La "
        "galería del viento queda al sur.",
    "Estás en lo alto de la rampa de barro.",
    [(74, ["S"]), (25, ["AB", "SALTAR", "TOBOGAN"])])

loc(25, "Pisas el barro, resbalas y bajas por la rampa a toda velocidad, "
        "dando tumbos en la oscuridad, hasta caer sentado en un barrizal.",
    None, [(33, ["ANY"])])


# ---------------------------------------------------------------------------
# The generator.
# ---------------------------------------------------------------------------
def upper(text):
    """Upper case, each accented letter one character (one column)."""
    return unicodedata.normalize("NFC", text).upper()


def without_accents(word):
    """The plain-letter spelling of an upper-case word: N for the enye."""
    return "".join(ch for ch in unicodedata.normalize("NFD", word)
                   if unicodedata.category(ch) != "Mn")


def lines_of(text):
    result = []
    for para in upper(text).split("|"):
        result.extend(textwrap.wrap(para, width=WIDTH,
                                    break_long_words=False,
                                    break_on_hyphens=False))
    return result


def text_records(entries):
    out = []
    for number, text in entries:
        for line in lines_of(text):
            out.append("%7d%s" % (number, line))
    out.append("%7d" % -1)
    return out


def word_records(code, words, seen):
    """A word's first five letters, then their plain spelling if it
    differs; each (word, code) once."""
    out = []
    for w in words:
        five = upper(w)[:5]
        for form in (five, without_accents(five)):
            if (form, code) not in seen:
                seen.add((form, code))
                out.append("%7d%s" % (code, form))
    return out


def build():
    recs = []
    # Section 6: messages.
    recs.append("%7d" % 6)
    recs += text_records(sorted(MESSAGES.items()))
    # Section 1: long descriptions.
    recs.append("%7d" % 1)
    recs += text_records((n, L[n]["long"]) for n in sorted(L))
    # Section 2: short descriptions.
    recs.append("%7d" % 2)
    recs += text_records((n, L[n]["short"]) for n in sorted(L)
                         if L[n]["short"])
    # Section 5: object descriptions.
    recs.append("%7d" % 5)
    obj_entries = []
    for n in sorted(OBJECTS):
        o = OBJECTS[n]
        if "both" in o:
            obj_entries.append((200 + n, o["both"]))
        if "s0" in o:
            obj_entries.append((n, o["s0"]))
    for n in sorted(OBJECTS):
        o = OBJECTS[n]
        if "s1" in o:
            obj_entries.append((100 + n, o["s1"]))
    recs += text_records(obj_entries)
    # Section 4: vocabulary.  Motions first, then objects, verbs, messages.
    recs.append("%7d" % 4)
    seen = set()
    for name, words in MOTION_WORDS:
        recs += word_records(M[name], words, seen)
    for n in sorted(OBJECTS):
        recs += word_records(1000 + n, OBJECTS[n]["words"], seen)
    for n in sorted(VERBS):
        recs += word_records(2000 + n, VERBS[n], seen)
    for n, words in MESSAGE_WORDS:
        recs += word_records(3000 + n, words, seen)
    recs.append("%7d" % -1)
    # Section 3: travel, last before the end so that no text line follows it.
    recs.append("%7d" % 3)
    for n in sorted(L):
        entries = []
        for dest, motions in L[n]["travel"]:
            nums = [ANY if m == "ANY" else M[m] for m in motions]
            entries.append((dest, nums))
        if n not in FORCED:
            entries.append((n, [M["ATTACK"]]))
        for dest, nums in entries:
            for i in range(0, len(nums), 10):
                chunk = nums[i:i + 10]
                fields = [n, dest] + chunk + [0] * (10 - len(chunk))
                recs.append("".join("%7d" % f for f in fields))
    recs.append("%7d" % -1)
    recs.append("%7d" % 0)
    return "\n".join(recs) + "\n"


def main():
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else \
        Path(__file__).resolve().parent / "grudat31.dat"
    # A character that code page 850 cannot hold stops the script here.
    out.write_bytes(build().encode("cp850"))


if __name__ == "__main__":
    main()
