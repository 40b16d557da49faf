# SPDX-License-Identifier: MIT
# The install of this machine's build.  The manual pages that name the
# places of the install (CMakeLists.txt sets them) are made for the
# configured prefix, into docs/ of the build.
set(CUEVA_MAN1 ${CMAKE_SOURCE_DIR}/docs/cueva-map.1
               ${CMAKE_SOURCE_DIR}/docs/cueva-replay.1
               ${CMAKE_SOURCE_DIR}/docs/cueva-solve.1)
foreach(page cueva.6 cueva-build.1 cueva-check.1)
  configure_file(docs/${page}.in docs/${page} @ONLY)
  if(page MATCHES "\\.1$")
    list(APPEND CUEVA_MAN1 ${CMAKE_BINARY_DIR}/docs/${page})
  endif()
endforeach()
set(CUEVA_PAGES ${CMAKE_BINARY_DIR}/docs/cueva.6 ${CUEVA_MAN1})

# The install: the programs, the shipped cave (which the installed game
# plays when it is typed alone), the manual pages and the docs.
install(TARGETS cueva RUNTIME DESTINATION ${CUEVA_GAMES_BINDIR})
install(TARGETS cueva-build cueva-check cueva-map cueva-replay cueva-solve
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES data/grudat31.dat data/cueva.cave
        DESTINATION ${CUEVA_DATADIR})
install(FILES ${CMAKE_BINARY_DIR}/docs/cueva.6
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CUEVA_MAN1} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES README.md docs/authoring.md docs/cave-source.md docs/data-file.md
              docs/journal.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
