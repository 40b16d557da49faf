// SPDX-License-Identifier: MIT
#include "tools/build/skeleton.h"

#include <map>
#include <string_view>
#include <vector>

#include "engine/messages.h"
#include "engine/roles.h"
#include "tools/build/source_rules.h"
#include "tools/lib/cave_file.h"
#include "tools/lib/role_names.h"
#include "world/tables.h"
#include "world/world.h"

namespace cueva::tools {

namespace {

// The stub of each message the engine speaks, by its name.
const std::map<std::string_view, std::string_view> kStubs = {
    {"INSTRUCTIONS",
     "Estás a la entrada de una cueva. Dime lo que quieres hacer con una o "
     "dos palabras: N, S, E, O, ARRIBA, ABAJO, VOLVER, o un verbo y una "
     "cosa, como COGER CANDIL. MIRAR repite dónde estás."},
    {"BLOCK", "Un enano te cierra el paso."},
    {"WAKE", "¡Un cuchillo se clava a tus pies! Los enanos se han despertado."},
    {"ONE_DWARF", "Un enano te vigila con un cuchillo en la mano."},
    {"ONE_KNIFE", "El enano te lanza su cuchillo."},
    {"ONE_HIT", "Uno de ellos te alcanza."},
    {"ALL_MISSED", "Ninguno te alcanza."},
    {"CHANCE", "Oyes un ruido extraño."},
    {"NO_PASSAGE", "Por ahí no hay paso."},
    {"NOT_STRAIGHT", "Desde aquí no se va derecho a ese sitio."},
    {"NO_ENTRANCE", "No veo por dónde entrar o salir."},
    {"CANNOT_GO", "No puedes ir por ahí."},
    {"NO_WAY", "No comprendo lo que me pides."},
    {"LOOK", "Miras a tu alrededor."},
    {"DARK",
     "Todo esto lo adivinas a tientas, porque está muy oscuro: podrías caer "
     "en un agujero."},
    {"WEST", "Aquí el oeste se dice O."},
    {"CRITTER_HINT_QUESTION", "El gato se te escapa. ¿Quieres una pista?"},
    {"CRITTER_HINT", "Algo de lo que llevas lo asusta."},
    {"GUARD_HINT_QUESTION", "Las ratas no te dejan pasar. ¿Quieres una pista?"},
    {"GUARD_HINT", "Las ratas temen a los gatos."},
    {"SCARER_HINT", "Esa trampa no te servirá de nada."},
    {"FALL", "Tropiezas en la oscuridad y caes por un agujero."},
    {"FIXED", "No puedes llevarte eso."},
    {"SCARED", "El gato se asusta y se aparta."},
    {"NO_HOLDER", "El gato te araña: necesitas dónde meterlo."},
    {"NOTHING_TO_OPEN", "Aquí no hay nada que abrir ni cerrar."},
    {"GUARD_DRIVEN_OFF", "El gato salta y las ratas huyen."},
    {"HOLDER_NOT_OPENED", "La jaula no tiene cerradura."},
    {"NOT_OPENABLE", "Eso no se puede abrir ni cerrar."},
    {"ALREADY_CLOSED", "La reja ya está cerrada."},
    {"CLOSED", "Cierras la reja."},
    {"ALREADY_OPEN", "La reja ya está abierta."},
    {"OPENED", "Abres la reja con la llave."},
    {"LIT", "Enciendes el candil."},
    {"PUT_OUT", "Apagas el candil."},
    {"NOTHING_HAPPENS", "No ocurre nada."},
    {"NOT_ATTACKABLE", "Aquí no hay con quién pelear."},
    {"CRITTER_KILLED", "Matas al gato."},
    {"KILLED_DWARF", "Le das al enano, que huye."},
    {"MISSED_DWARF", "El enano te esquiva."},
    {"MISS", "El cuchillo se estrella contra la roca."},
    {"HIT", "El cuchillo te alcanza."},
    {"OK", "De acuerdo."},
    {"OPENER_NOT_OPENED", "La llave abre, pero no se abre."},
    {"PASSAGE", "La corriente te arrastra y te deja en la orilla."},
    {"WHERE_NEAR", "Oyes el viento."},
    {"WHERE_FAR", "Oyes gotear el agua."},
    {"NOT_TAKEABLE", "No es algo que puedas coger."},
    {"NOT_UNDERSTOOD", "No te entiendo."},
    {"REPHRASE", "No sé qué quieres decir."},
    {"BARRIER_HINT_QUESTION", "La reja te cierra el paso. ¿Quieres una pista?"},
    {"BARRIER_HINT", "Busca con qué abrirla."},
    {"INSTRUCTIONS_QUESTION", "Bienvenido. ¿Quieres instrucciones?"},
    {"ENTER_STREAM", "El agua está demasiado fría."},
    {"ATE", "Te comes el pan."},
    {"DRANK", "Te bebes el agua."},
    {"NOT_THE_LIGHT", "No hay manera de llenar eso."},
    {"EMPTIED_OTHER", "Eso no se puede vaciar, pero la cantimplora se vacía."},
    {"NOTHING_TO_CLIMB", "Aquí no hay por dónde trepar."},
    {"DEFAULT_TAKE", "Ya lo tienes."},
    {"DEFAULT_DROP", "No lo llevas."},
    {"DEFAULT_OPEN", "No tienes con qué hacerlo."},
    {"DEFAULT_LIGHT_ON", "No tienes ninguna luz."},
    {"DEFAULT_REPLY", "Nadie te contesta."},
    {"DEFAULT_ATTACK", "Son demasiadas."},
    {"DEFAULT_EMPTY_DRINK", "Vacías la cantimplora."},
    {"DEFAULT_CONSUME_EDIBLE", "Eso no se come."},
    {"DEFAULT_CONSUME_DRINK", "Eso no se bebe."},
    {"DEFAULT_LIGHTSRC_REPLY", "El candil está lleno de aceite."},
};

// One row of kObjects, read twice: Vocabulary() writes the name with its words, and Objects()
// writes the block with its texts. Both take the name from here, so the vocabulary line and the
// block agree.
struct SkeletonObject {
  // Written in the block by its role name where ObjectName() gives one, otherwise as this number.
  int number;
  const char* name;
  // Separated by spaces. An empty string, never nullptr, marks an object the player cannot name:
  // Vocabulary() reads the first character without testing the pointer.
  const char* words;
  // With nullptr here the block is its heading alone, and state1 is not looked at.
  const char* text;    // both states, or state 0
  const char* state1;  // nullptr: one text for both
};

// Every object with a role, and those with a starting place.
constexpr SkeletonObject kObjects[] = {
    {OPENER, "llave", "LLAVE", "Hay una llave de hierro.", nullptr},
    {LIGHTSRC, "candil", "CANDIL LÁMPARA", "Hay un candil apagado.",
     "Hay un candil encendido."},
    {BARRIER, "reja", "REJA", "Una reja cierra el paso.",
     "La reja está abierta."},
    {HOLDER, "jaula", "JAULA", "Hay una jaula pequeña.", nullptr},
    {SCARER, "trampa", "TRAMPA", "Hay una trampa oxidada.", nullptr},
    {6, "mapa", "MAPA", "Hay un mapa grabado en el suelo.", nullptr},
    {CRITTER, "gato", "GATO", "Un gato te mira.", nullptr},
    {BARRIER2, "reja_dentro", "", "Por dentro, la reja está cerrada.",
     "Por dentro, la reja está abierta."},
    {9, "huellas", "HUELLAS", "Hay huellas pequeñas en el polvo.", nullptr},
    {HEAVY, "cofre", "COFRE", "Hay un cofre muy pesado.", nullptr},
    {GUARD, "ratas", "RATAS", "Unas ratas corretean por el suelo.",
     "Ya no quedan ratas."},
    {SWITCHOBJ, "palanca", "PALANCA", "Hay una palanca bajada.",
     "La palanca está subida."},
    {13, "corona", "CORONA", "Hay una corona.", nullptr},
    {14, "cristal", "CRISTAL", "Hay un cristal.", nullptr},
    {15, "collar", "COLLAR", "Hay un collar.", nullptr},
    {16, "cuerno", "CUERNO", "Hay un cuerno.", nullptr},
    {DUMMYOBJ, "nada", "NADA", nullptr, nullptr},
    {EDIBLE, "pan", "PAN", "Hay un pan.", "Quedan unas migas de pan."},
    {DRINK, "cantimplora", "CANTIMPLORA AGUA", "Hay una cantimplora llena.",
     "Hay una cantimplora vacía."},
    {WEAPON, "cuchillo", "CUCHILLO PUÑAL", "Hay un cuchillo de enano.",
     nullptr},
};

// A motion the skeleton declares. The passages in Locations() use these names as plain strings, so
// renaming a motion here means changing the passages and the script that use it too.
struct SkeletonMotion {
  const char* name;
  int number;  // 0: the compiler's
  const char* words;
};

// Each motion named by a word of its own, so that a passage reads as the
// player types it.
constexpr SkeletonMotion kMotions[] = {
    {"N", 0, "NORTE N"},
    {"S", 0, "SUR S"},
    {"E", 0, "ESTE E"},
    {"O", 0, "OESTE O"},
    {"ARRIBA", 29, "ARRIBA SUBIR"},
    {"ABAJO", 30, "ABAJO BAJAR"},
    {"ENTRAR", 11, "ENTRAR"},
    {"SALIR", 19, "SALIR"},
    {"BACK", 0, "VOLVER"},
    {"LOOK", 0, "MIRAR M"},
    {"WHERE", 0, "ESCUCHAR"},
};

// What an author would not guess of some messages and objects, said in the
// comment above them after what the engine does.
const std::map<std::string_view, std::string_view> kMessageNotes = {
    {"WEST",
     "The engine reads the word WEST itself, whatever the vocabulary holds: "
     "a player can type it in any cave, so every cave needs this message."},
    {"ENTER_STREAM",
     "The engine reads these words itself, whatever the vocabulary holds, "
     "so every cave needs this message; ENTER before any other word is "
     "dropped, and the word after it read alone."},
    {"ONE_DWARF",
     "With two or more dwarves the engine writes lines of its own, which no "
     "cave changes (docs/authoring.md lists them)."},
    {"GUARD_DRIVEN_OFF",
     "CRITTER stays where it was dropped, and can be taken again."},
};
// Keyed by location number. The key comes from the same expression as the ending in Locations(),
// so the note stays with that location if the table of forced locations changes.
const std::map<int, std::string_view> kLocationNotes = {
    {kForcedLocations.back(),
     "NEW_GAME pauses with FIN DE JUEGO; after go a new game begins with the "
     "pause INICIO and the instructions question, so the player answers two "
     "pauses (walkthrough.txt answers the first with fin, which ends the "
     "program)."},
};
// Keyed by object number, as in kObjects; Objects() adds the note after the roles of that object.
const std::map<int, std::string_view> kObjectNotes = {
    {CRITTER,
     "Once it has driven GUARD off it stays at that location, listed with "
     "its text, and can be taken again: write a text that reads well there."},
};

// Indexed by verb number. Verbs count from 1, so the empty first entry only holds the place of 0.
// The 17 entries serve verbs 1 to 16; Vocabulary() runs to kHighestVerb without checking this
// length, so a new verb needs its words here.
constexpr std::string_view kVerbWords[] = {
    "",        "COGER TOMAR", "DEJAR SOLTAR", "USAR",   "ABRIR",
    "ESPERAR", "CERRAR",      "ENCENDER",     "APAGAR", "MOVER GIRAR",
    "TOCAR",   "GRITAR",      "ATACAR ENANO", "VACIAR", "COMER",
    "BEBER",   "LLENAR",
};

// A location as LocationBlocks() writes it out. The texts are one unbroken string each; Text()
// breaks them into lines later.
struct SkeletonLocation {
  int number;
  std::string name;
  std::string long_text;
  std::string short_text;  // empty for a forced location
  // Each pair holds the motions, separated by spaces, and the destination, both copied as they
  // stand into the source. {"ABAJO ENTRAR", "polvo"} becomes "ABAJO ENTRAR -> polvo".
  std::vector<std::pair<std::string, std::string>> passages;
};

// The rooms of the dwarves' route after the first: a name, and what the
// long and the short descriptions say of it.
struct Room {
  // Also the location's name in the source; when the rooms are used a second time, Locations()
  // adds a number to keep names distinct.
  const char* name;
  const char* long_text;
  const char* short_text;
};
// Taken in this order along the route and begun again when the route is longer than the table, so
// the length of the route need not match it.
constexpr Room kRooms[] = {
    {"camara", "Estás en una cámara excavada en la roca.",
     "Estás en la cámara."},
    {"cruce", "Estás en una encrucijada de galerías.",
     "Estás en la encrucijada."},
    {"lago", "Estás en el fondo de un lago seco.",
     "Estás en el fondo del lago."},
    {"cristales", "Estás en una galería de cristales.",
     "Estás en la galería de cristales."},
    {"eco", "Estás en una sala donde tu voz resuena.",
     "Estás en la sala del eco."},
    {"plaza", "Estás en la plaza de los enanos.", "Estás en la plaza."},
    {"orilla", "Estás en la orilla de un lago.", "Estás en la orilla."},
    {"presa", "Estás en lo alto de una presa.", "Estás en la presa."},
    {"galeria", "Estás en una galería húmeda.", "Estás en la galería."},
};

// The locations of the dwarves' route, where they wake first, then the
// others by number.
std::vector<int> Route() {
  // Put first without asking OnRoute(), so the route has at least one location; Locations() relies
  // on that when it divides by the route's length.
  std::vector<int> route = {kArmingLocation};
  // Locations count from 1, and kLocations itself is not reached.
  for (int loc = 1; loc < kLocations; ++loc) {
    // The arming location is already in front. Adding it again would give two blocks with the same
    // number and put it on the ring twice.
    if (OnRoute(loc) && loc != kArmingLocation) route.push_back(loc);
  }
  return route;
}

// The entrance, the hut where LIGHTSRC starts, the dwarves' route as a ring
// (N onward, S back) and, from its last room, the way up to the ending, the
// last forced location, which starts a new game.
const std::vector<SkeletonLocation>& Locations() {
  // Built once, on the first call, and kept until the program ends, so the reference returned
  // stays good and LocationName() can search it repeatedly without rebuilding it.
  static const std::vector<SkeletonLocation> locations = [] {
    std::vector<int> route = Route();
    // All names are settled before any location is made, because a room's passages name its
    // neighbours, and the one to the north does not exist yet when the room is built.
    std::vector<std::string> names = {"polvo"};
    for (std::size_t i = 1; i < route.size(); ++i) {
      // Index 0 of the route has its own name and text, so the table is shifted by one: with nine
      // rooms, i = 1 takes the first, i = 9 the last, and i = 10 the first again.
      const Room& room = kRooms[(i - 1) % std::size(kRooms)];
      // Only a repeated room gets its index added: i = 1 gives "camara", i = 10 gives "camara10".
      // Without it two locations would share a name and a passage could not tell them apart.
      names.push_back(std::string(room.name) +
                      (i > std::size(kRooms) ? std::to_string(i) : ""));
    }
    // Both numbers come from the engine's tables, not from literals, so the hut is wherever
    // LIGHTSRC starts. The entrance leads down to names[0], which ties these two locations to the
    // ring.
    std::vector<SkeletonLocation> out = {
        {kStartLocation,
         "entrada",
         "Estás ante la boca de una cueva que se abre hacia abajo. Al norte "
         "hay una cabaña.",
         "Estás ante la boca de la cueva.",
         {{"N", "cabana"}, {"ABAJO ENTRAR", names[0]}}},
        {iplt[LIGHTSRC],
         "cabana",
         "Estás en una cabaña de pastores. La puerta da al sur.",
         "Estás en la cabaña.",
         {{"S SALIR", "entrada"}}},
    };
    std::size_t n = route.size();
    for (std::size_t i = 0; i < n; ++i) {
      SkeletonLocation l{route[i], names[i], "", "", {}};
      // Only the first room leads back to the entrance, and its text is the only one to mention
      // that way.
      if (i == 0) {
        l.long_text =
            "Estás en una sala llena de polvo. Arriba se ve la luz de la "
            "entrada; al norte y al sur siguen galerías.";
        l.short_text = "Estás en la sala del polvo.";
        l.passages.push_back({"ARRIBA SALIR", "entrada"});
      } else {
        // The same index as in the loop over names above; the two must change together, or a room
        // would carry another's description.
        const Room& room = kRooms[(i - 1) % std::size(kRooms)];
        l.long_text = room.long_text;
        l.short_text = room.short_text;
      }
      // Added after the text is set, since the assignments above would overwrite it. It tells the
      // player of the ARRIBA passage added below.
      if (i + 1 == n) {
        l.long_text += " Unos escalones suben hacia la luz.";
      }
      // The remainder closes the ring: with five locations, N from index 4 leads to (4 + 1) % 5 =
      // 0.
      l.passages.push_back({"N", names[(i + 1) % n]});
      // n is added before 1 is taken away because the index is unsigned and 0 - 1 would wrap to a
      // huge value. With five locations, S from index 0 leads to (0 + 5 - 1) % 5 = 4.
      l.passages.push_back({"S", names[(i + n - 1) % n]});
      if (i + 1 == n) l.passages.push_back({"ARRIBA", "salida"});
      out.push_back(l);
    }
    // The empty short text makes LocationBlocks() leave out the short line. The single passage
    // takes ANY motion to NEW_GAME, neither of which is declared among the skeleton's own names.
    out.push_back({kForcedLocations.back(),
                   "salida",
                   "Subes los escalones y sales a la luz del día. Has "
                   "encontrado la salida de la cueva.",
                   "",
                   {{"ANY", "NEW_GAME"}}});
    return out;
  }();
  return locations;
}

// Given to ObjectRoles() by Objects(), so that the comments call a starting place by the name its
// block has in the source.
std::string LocationName(int number) {
  for (const SkeletonLocation& l : Locations()) {
    if (l.number == number) return l.name;
  }
  // For a number the skeleton has no block for, so a comment can still point to it.
  return "location " + std::to_string(number);
}

// A text after its keyword, on the same line when it fits.
std::string Text(const std::string& head, std::string_view text, int indent) {
  std::string line = head + " " + std::string(text);
  // The head counts with its own indentation and the space after it. A line of exactly
  // kSourceWidth still fits.
  if (Width(line) <= kSourceWidth) return line + "\n";
  std::vector<std::string> words = WordsOf(text);
  std::string out = head + "\n";
  std::string margin(static_cast<std::size_t>(indent), ' ');
  // The margin is taken off the width first, since it is put back in front of each line; otherwise
  // the filled lines would run past kSourceWidth by the indent.
  for (const std::string& l :
       Fill(words, kSourceWidth - static_cast<std::size_t>(indent))) {
    out += margin + l + "\n";
  }
  return out;
}

std::string Vocabulary() {
  std::string out = CommentLines(
      "The words, in the order the game looks them up. A passage names a "
      "motion by its name or by any word of it (ABAJO or BAJAR); a name the "
      "vocabulary does not give as a word is not one the player can type.");
  out += "vocabulary\n";
  for (const SkeletonMotion& m : kMotions) {
    out += "  motion " + std::string(m.name);
    // A motion with number 0 is written without one: "motion N: NORTE N", but "motion ARRIBA = 29:
    // ARRIBA SUBIR".
    if (m.number != 0) out += " = " + std::to_string(m.number);
    out += ": " + std::string(m.words) + "\n";
  }
  for (const SkeletonObject& o : kObjects) {
    // BARRIER2 has no words of its own, so it gets a block in Objects() but no line here.
    if (*o.words)
      out += "  object " + std::string(o.name) + ": " + o.words + "\n";
  }
  for (int v = 1; v <= kHighestVerb; ++v) {
    out += "  verb " + VerbName(v) + ": " +
           std::string(kVerbWords[static_cast<std::size_t>(v)]) + "\n";
  }
  // This word leads to the message block that Messages() writes last; the name must be the same in
  // both places.
  out += "  message ayuda: AYUDA\n";
  return out;
}

std::string Messages() {
  std::vector<int> numbers;
  for (int n = 1; n <= kMessages; ++n) {
    // A number without a role gets no block, so the skeleton holds only messages the engine has a
    // use for.
    if (MessageHasRole(n)) numbers.push_back(n);
  }
  std::string out;
  for (int n : numbers) {
    std::string name = MessageName(n);
    auto stub = kStubs.find(name);
    // A role missing from kStubs still gets a text, its name in parentheses, so a new message
    // shows up in the source instead of being dropped.
    std::string text =
        stub == kStubs.end() ? "(" + name + ")" : std::string(stub->second);
    out += "\n";
    // WhenSpoken() gives the rest of a sentence, without its full stop; a note from kMessageNotes
    // follows as further sentences.
    std::string comment = "Spoken " + WhenSpoken(n) + ".";
    if (auto note = kMessageNotes.find(name); note != kMessageNotes.end()) {
      comment += " " + std::string(note->second);
    }
    out += CommentLines(comment);
    out += Text("message " + name + ":", text, 2);
  }
  out += "\n";
  out += CommentLines("A message of the cave's own, for the word AYUDA.");
  out += Text("message ayuda:",
              "Busca la salida de la cueva. Sin luz no llegarás lejos.", 2);
  return out;
}

std::string Objects() {
  std::string out;
  for (const SkeletonObject& o : kObjects) {
    // The roles are worked out from the object's number, not kept in kObjects, so the comment
    // follows the engine's tables.
    std::vector<std::string> roles = ObjectRoles(o.number, LocationName);
    out += "\n";
    std::string comment = Joined(roles) + ".";
    if (auto note = kObjectNotes.find(o.number); note != kObjectNotes.end()) {
      comment += " " + std::string(note->second);
    }
    out += CommentLines(comment);
    std::string role = ObjectName(o.number);
    // Without a role name the number stands here: for object 6 that would be "object mapa = 6".
    out += "object " + std::string(o.name) + " = " +
           (role.empty() ? std::to_string(o.number) : role) + "\n";
    // Must come before the calls below: Text() takes a string_view, which cannot be made from a
    // null pointer.
    if (o.text == nullptr) continue;
    // A null second text means the object reads the same in both states, so one "text:" takes the
    // place of the two state lines.
    if (o.state1 == nullptr) {
      out += Text("  text:", o.text, 4);
    } else {
      out += Text("  state 0:", o.text, 4);
      out += Text("  state 1:", o.state1, 4);
    }
  }
  return out;
}

std::string LocationBlocks() {
  std::string out;
  for (const SkeletonLocation& l : Locations()) {
    out += "\n";
    std::string comment = Joined(LocationRoles(l.number)) + ".";
    if (auto note = kLocationNotes.find(l.number);
        note != kLocationNotes.end()) {
      comment += " " + std::string(note->second);
    }
    out += CommentLines(comment);
    out += "location " + std::string(l.name) + " = " +
           std::to_string(l.number) + "\n";
    out += Text("  long:", l.long_text, 4);
    // The ending has no short text, and an empty "short:" line would be written without this test.
    if (!l.short_text.empty()) out += Text("  short:", l.short_text, 4);
    for (const auto& [motions, destination] : l.passages) {
      out += "  " + motions + " -> " + destination + "\n";
    }
  }
  return out;
}

}  // namespace

std::string SkeletonSource() {
  // These lines carry their own '#' and line breaks, so that each command stays whole on a line
  // and can be copied.
  std::string out =
      "# A cave for Cueva, begun by cueva-build --new.  Build it, check it "
      "and play\n"
      "# it through from this directory:\n"
      "#\n"
      "#     cueva-build cueva.cave -o grudat31.dat\n"
      "#     cueva-check cueva.cave\n"
      "#     cueva-replay cueva.cave walkthrough.txt\n"
      "#\n";
  // The location numbers are put in from the same constants and tables that Locations() uses, so
  // this description cannot drift from the blocks below it.
  out += CommentLines(
      "To grow it into a cave of your own, see docs/authoring.md; "
      "docs/cave-source.md describes this file.  Every message the engine "
      "speaks is here with a stub, and a comment says when the engine speaks "
      "it; every object with a role is here with its words, and a comment "
      "says what the engine does with it and where it starts.  The locations "
      "use numbers with roles of their own: the entrance (" +
      std::to_string(kStartLocation) + "), the hut where the lamp starts (" +
      std::to_string(iplt[LIGHTSRC]) +
      "), the dwarves' route as a ring that starts and ends at " +
      std::to_string(kArmingLocation) +
      ", where the dwarves wake, and a forced location at the end (" +
      std::to_string(kForcedLocations.back()) +
      ") that starts a new game.  A location named without a number gets one "
      "with no role: dark, and nothing happens there by itself.");
  out += "\n";
  out += kAttackHereSetting;
  out += "\n";
  out += Vocabulary();
  out += Messages();
  out += Objects();
  out += LocationBlocks();
  return out;
}

// The script depends on the passages built in Locations() and on the words in kMotions, kObjects
// and kVerbWords; a change to any of those it types must be made here as well. It opens with "go"
// for the first pause and "no" for the instructions question.
std::string SkeletonScript() {
  // To the hut for the lamp, down to the route, around it to its last room,
  // and up to the ending; the pause of the end answered so that the game
  // ends.
  std::string script = "go\nno\nN\nCOGER CANDIL\nENCENDER CANDIL\nS\nABAJO\n";
  // One N for each step between neighbours, one fewer than the locations: a route of five needs
  // four. One more would go round the ring to the first room, where ARRIBA leads to the entrance
  // and not to the ending.
  for (std::size_t i = 1; i < Route().size(); ++i) script += "N\n";
  return script + "ARRIBA\nfin\n";
}

}  // namespace cueva::tools
