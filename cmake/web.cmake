# SPDX-License-Identifier: MIT
# The game in a web page (make web): the program as cueva.js and cueva.wasm,
# beside the page's own files and the shipped cave, all in a folder of their
# own, page/ in the build folder, which any static web server can serve as
# it is and which holds nothing else.  It is the console program, the game
# target of CMakeLists.txt, over the browser's platform; the page gives it
# its command line.

set(CUEVA_WEB_PAGE ${CMAKE_BINARY_DIR}/page)
set_target_properties(cueva PROPERTIES SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${CUEVA_WEB_PAGE})
# Asyncify lets a read of standard input wait for the page.  Each game is a
# new instance of the module (createCueva), so nothing of an ended game is
# left over.  The program touches no file system: the page hands it the cave.
#
# What waits is reached only through the program's own functions (the
# platform's virtual calls among them) and the std::function that starts the
# game: Asyncify is told so, instead of making every indirect call of the C
# and C++ libraries ready to unwind, and the program is 13% smaller, 5%
# gzipped.  emmalloc is smaller than the default allocator, and the program
# allocates little.  The loader is given only what the page hands it (its
# command line and the compiled program), and leaves out what no browser
# that runs the page needs: docs/performance.md has the figures.
target_link_options(cueva PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=16384
  -sASYNCIFY_IGNORE_INDIRECT=1
  "SHELL:-sASYNCIFY_ADD=[\"main\",\"cueva::*\",\"std::__2::__function::*\"]"
  -sMALLOC=emmalloc
  -sINCOMING_MODULE_JS_API=[arguments,thisProgram,instantiateWasm]
  -sTEXTDECODER=2 -sDYNAMIC_EXECUTION=0 -sSUPPORT_LONGJMP=0
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createCueva
  -sFILESYSTEM=0 -sEXIT_RUNTIME=0
)

set(CUEVA_WEB_FILES
  ${CMAKE_SOURCE_DIR}/web/index.html
  ${CMAKE_SOURCE_DIR}/web/cueva.css
  ${CMAKE_SOURCE_DIR}/web/cueva-page.js
  ${CMAKE_SOURCE_DIR}/data/grudat31.dat
)
set(copied)
foreach(file ${CUEVA_WEB_FILES})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${CUEVA_WEB_PAGE}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${file} ${CUEVA_WEB_PAGE}/${name}
                     DEPENDS ${file})
  list(APPEND copied ${CUEVA_WEB_PAGE}/${name})
endforeach()
add_custom_target(web_files ALL DEPENDS ${copied})

# A page has no gettext catalogues: the program's own words come in Spanish
# from a table that i18n/po_table.py makes of po/es.po (emcc needs Python,
# so it is there).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CUEVA_SPANISH_TABLE ${CMAKE_BINARY_DIR}/i18n/es_table.inc)
add_custom_command(
  OUTPUT ${CUEVA_SPANISH_TABLE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/i18n
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/i18n/po_table.py
          ${CMAKE_SOURCE_DIR}/po/es.po ${CUEVA_SPANISH_TABLE}
  DEPENDS ${CMAKE_SOURCE_DIR}/po/es.po ${CMAKE_SOURCE_DIR}/i18n/po_table.py)
target_sources(i18n PRIVATE ${CUEVA_SPANISH_TABLE})
target_include_directories(i18n PRIVATE ${CMAKE_BINARY_DIR}/i18n)
