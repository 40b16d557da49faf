# SPDX-License-Identifier: MIT
# The tests (make test): the unit tests, beside their code, in one binary;
# the whole programs run as a player and an author run them; and the checks
# of the manual pages, the Makefile, the shipped cave, the page and the
# install.
add_executable(unit_tests
  cli/options_test.cc
  i18n/translation_test.cc
  console/chance_test.cc
  console/command_reader_test.cc
  console/file_store_posix_test.cc
  console/record_io_test.cc
  console/pause_test.cc
  console/platform_posix_test.cc
  database/loader_test.cc
  database/plain_record_test.cc
  database/text_store_test.cc
  editing/completion_test.cc
  editing/line_editing_platform_test.cc
  encoding/cp850_test.cc
  encoding/encoding_test.cc
  encoding/utf8_platform_test.cc
  engine/command_test.cc
  engine/dwarves_test.cc
  engine/motion_test.cc
  engine/messages_test.cc
  engine/object_verbs_test.cc
  engine/roles_test.cc
  engine/turn_loop_test.cc
  keeping/game_files_test.cc
  keeping/go_on_posix_test.cc
  keeping/journal_format_test.cc
  keeping/journal_test.cc
  keeping/keeping_test.cc
  keeping/sha256_test.cc
  keeping/undo_test.cc
  tools/build/cave_source_test.cc
  tools/build/decompiler_test.cc
  tools/build/docs_test.cc
  tools/build/round_trip_test.cc
  tools/build/skeleton_test.cc
  tools/build/source_check_test.cc
  tools/build/source_layout_test.cc
  tools/build/source_lexer_test.cc
  tools/build/source_numbering_test.cc
  tools/build/source_parser_test.cc
  tools/build/source_texts_test.cc
  tools/check/data_check_test.cc
  tools/check/diagnostics_test.cc
  tools/check/record_checks_test.cc
  tools/check/shipped_cave_test.cc
  tools/check/world_checks_test.cc
  tools/lib/pseudo_terminal_test.cc
  tools/lib/reachability_test.cc
  tools/lib/role_names_test.cc
  tools/lib/subprocess_test.cc
  tools/map/cave_map_test.cc
  tools/replay/replay_test.cc
  tools/solve/search_test.cc
  tools/solve/state_test.cc
  tools/solve/win_finder_test.cc
  world/world_test.cc
)
target_link_libraries(unit_tests PRIVATE test_support solve editing GTest::gtest
                      GTest::gtest_main)
# The test that needs Graphviz runs on its own, so that CTest shows it as
# skipped where dot is missing.
# Each GoogleTest binary writes its own report, test-reports/NAME.xml, from
# which tests/skip_reasons.py tells the tests it skipped within a pass.
set(CUEVA_TEST_REPORT --gtest_output=xml:${CMAKE_BINARY_DIR}/test-reports/)
add_test(NAME unit_tests COMMAND unit_tests --gtest_filter=-CaveMap.DotAcceptsTheMap
         ${CUEVA_TEST_REPORT}unit_tests.xml)
add_test(NAME graphviz_dot COMMAND unit_tests --gtest_filter=CaveMap.DotAcceptsTheMap)
set_tests_properties(graphviz_dot PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")

target_compile_definitions(unit_tests PRIVATE
  CUEVA_VERSION="${PROJECT_VERSION}"
  CUEVA_SHIPPED_CAVE="${CMAKE_SOURCE_DIR}/data/grudat31.dat"
  CUEVA_SHIPPED_SOURCE="${CMAKE_SOURCE_DIR}/data/cueva.cave"
  CUEVA_DOCS="${CMAKE_SOURCE_DIR}/docs"
  CUEVA_LOADER_CORPUS="${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/loader")

# The manual pages, clean under mandoc's lint; skipped, with the reason,
# where mandoc is missing.
add_test(NAME manual_pages
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/man_pages.sh ${CUEVA_PAGES})
set_tests_properties(manual_pages PROPERTIES SKIP_RETURN_CODE 77)

# make play, make map and make install pass their variables to the programs
# as arguments, with stand-ins for the programs.
add_test(NAME makefile
         COMMAND sh ${CMAKE_SOURCE_DIR}/tests/makefile_test.sh ${CMAKE_SOURCE_DIR})
set_tests_properties(makefile PROPERTIES SKIP_RETURN_CODE 77)

# The shipped cave must pass the checker without errors or warnings.
add_test(NAME shipped_cave_check
         COMMAND cueva-check ${CMAKE_SOURCE_DIR}/data/grudat31.dat)
set_tests_properties(shipped_cave_check PROPERTIES
                     FAIL_REGULAR_EXPRESSION "error:|warning:")

# The shipped cave solved with its ending as the goal, within 15 seconds,
# and the script found played to the ending.  Not in a sanitizer build,
# where the search runs some forty times slower than that bound allows;
# the small caves of the tests search there.
if(NOT CUEVA_SANITIZE)
  add_test(NAME shipped_cave_solve
           COMMAND sh ${CMAKE_SOURCE_DIR}/tests/solve_shipped.sh
                   $<TARGET_FILE:cueva-solve> $<TARGET_FILE:cueva-replay>
                   ${CMAKE_SOURCE_DIR}/data/cueva.cave)
  set_tests_properties(shipped_cave_solve PROPERTIES TIMEOUT 120)
endif()

# Whole-program tests: the programs run as child processes.
add_library(e2e_support STATIC
  tests/child_process.cc
  tests/walkthrough.cc
)
target_link_libraries(e2e_support PUBLIC GTest::gtest tools_replay)

add_executable(e2e_tests
  tests/command_line.cc
  tests/command_line_test.cc
  tests/e2e_test.cc
  tests/line_editor_test.cc
  tests/replay_test.cc
  tests/save.cc
  tests/save_test.cc
  tests/solve_test.cc
  tests/tools_output_test.cc
  tests/translation_test.cc
  tests/utf8_test.cc
  tests/walkthrough_test.cc
)
target_link_libraries(e2e_tests PRIVATE e2e_support test_support editing
                      GTest::gtest_main)
target_compile_definitions(e2e_tests PRIVATE
  CUEVA_BINARY="$<TARGET_FILE:cueva>"
  CUEVA_CHECK_BINARY="$<TARGET_FILE:cueva-check>"
  CUEVA_MAP_BINARY="$<TARGET_FILE:cueva-map>"
  CUEVA_BUILD_BINARY="$<TARGET_FILE:cueva-build>"
  CUEVA_REPLAY_BINARY="$<TARGET_FILE:cueva-replay>"
  CUEVA_SOLVE_BINARY="$<TARGET_FILE:cueva-solve>"
  $<$<BOOL:${CUEVA_SANITIZE}>:CUEVA_SANITIZE>
  CUEVA_VERSION="${PROJECT_VERSION}"
  CUEVA_CAVE="${CMAKE_SOURCE_DIR}/data/grudat31.dat"
  CUEVA_WALKTHROUGH="${CMAKE_SOURCE_DIR}/tests/walkthrough")
add_dependencies(e2e_tests cueva cueva-check cueva-map cueva-build cueva-replay
                 cueva-solve)
if(CUEVA_MSGFMT)
  target_compile_definitions(e2e_tests PRIVATE CUEVA_HAS_CATALOGUES)
  add_dependencies(e2e_tests catalogues)
endif()
add_test(NAME e2e_tests COMMAND e2e_tests ${CUEVA_TEST_REPORT}e2e_tests.xml)

# The page in a real browser, and journals moved between it and the game.
# The tests play the page that make web built, in web/ of this build folder
# (make test builds it there first where they can run), and build nothing;
# they are skipped, with the reason, where there is no page, where node,
# chromium or the pinned Playwright are missing, or where the loopback
# network or the browser cannot be used.
set(CUEVA_WEB_PAGE "${CMAKE_BINARY_DIR}/web/page" CACHE PATH
    "The page the browser tests play, as make web builds it")
if(NOT CUEVA_SANITIZE)
  add_test(NAME web_tests
           COMMAND ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${CUEVA_WEB_PAGE})
  set_tests_properties(web_tests PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
                       ENVIRONMENT CUEVA_BINARY=$<TARGET_FILE:cueva>)
endif()

# The translations cover every text the sources mark.
add_test(NAME translations COMMAND ${CMAKE_SOURCE_DIR}/tests/translations.sh)
set_tests_properties(translations PROPERTIES SKIP_RETURN_CODE 77)

# The install into a prefix of its own, and in Debian's places (a build of
# its own, kept in install-debian/), and the installed game played there.
add_executable(install_tests tests/install_test.cc)
target_link_libraries(install_tests PRIVATE e2e_support GTest::gtest_main)
target_compile_definitions(install_tests PRIVATE
  CUEVA_CMAKE="${CMAKE_COMMAND}"
  CUEVA_BUILD_DIR="${CMAKE_BINARY_DIR}"
  CUEVA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
  CUEVA_CXX="${CMAKE_CXX_COMPILER}"
  CUEVA_GAMES_BINDIR="${CUEVA_GAMES_BINDIR}"
  CUEVA_BINDIR="${CMAKE_INSTALL_BINDIR}"
  CUEVA_DATADIR="${CUEVA_DATADIR}"
  CUEVA_MANDIR="${CMAKE_INSTALL_MANDIR}"
  CUEVA_DOCDIR="${CMAKE_INSTALL_DOCDIR}"
  CUEVA_LOCALEDIR="${CMAKE_INSTALL_LOCALEDIR}")
if(CUEVA_MSGFMT)
  target_compile_definitions(install_tests PRIVATE CUEVA_HAS_CATALOGUES)
  add_dependencies(install_tests catalogues)
endif()
add_dependencies(install_tests cueva cueva-build cueva-check cueva-map
                 cueva-replay cueva-solve)
add_test(NAME install COMMAND install_tests ${CUEVA_TEST_REPORT}install.xml)
