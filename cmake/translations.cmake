# SPDX-License-Identifier: MIT
# The translations of the program's own words: each po/LANG.po made into
# LANG/LC_MESSAGES/cueva.mo by msgfmt, in locale/ of the build (where the
# programs of the build find it) and installed under the locale directory.
# Without msgfmt the programs are built all the same and speak English; a
# note says so.
set(CUEVA_LANGUAGES es)
find_package(Gettext QUIET)
set(CUEVA_MSGFMT ${GETTEXT_MSGFMT_EXECUTABLE})
if(GETTEXT_FOUND AND CUEVA_MSGFMT)
  set(catalogues)
  foreach(language ${CUEVA_LANGUAGES})
    set(folder ${CMAKE_BINARY_DIR}/locale/${language}/LC_MESSAGES)
    add_custom_command(
      OUTPUT ${folder}/cueva.mo
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${CUEVA_MSGFMT} --check -o ${folder}/cueva.mo
              ${CMAKE_SOURCE_DIR}/po/${language}.po
      DEPENDS ${CMAKE_SOURCE_DIR}/po/${language}.po)
    list(APPEND catalogues ${folder}/cueva.mo)
    install(FILES ${folder}/cueva.mo
            DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
  endforeach()
  add_custom_target(catalogues ALL DEPENDS ${catalogues})
else()
  message(NOTICE "No translations: msgfmt was not found "
                 "(sudo apt-get install gettext)")
endif()
