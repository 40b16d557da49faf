# SPDX-License-Identifier: MIT
# The authors' tools, a program each: a library for each program (its
# folder in tools/) over the one they all share, tools/lib, each depending
# only on those below it.  cueva-replay compiles a cave source with
# cueva-build's compiler; cueva-build checks what it compiles with
# cueva-check's checks, and cueva-check checks a source with cueva-build's
# compiler.  Built for this machine only, never for a page.
add_library(tools_lib STATIC
  tools/lib/cave_file.cc
  tools/lib/cave_model.cc
  tools/lib/cave_names.cc
  tools/lib/code_page.cc
  tools/lib/output_file_posix.cc
  tools/lib/process_status.cc
  tools/lib/pseudo_terminal_posix.cc
  tools/lib/reachability.cc
  tools/lib/role_names.cc
  tools/lib/subprocess_posix.cc
  tools/lib/temp_dir.cc
)
target_link_libraries(tools_lib PUBLIC world database encoding cli console)

add_library(tools_check STATIC
  tools/check/data_check.cc
  tools/check/diagnostics.cc
  tools/check/record_checks.cc
  tools/check/record_columns.cc
  tools/check/world_checks.cc
)
target_link_libraries(tools_check PUBLIC tools_lib)

add_library(tools_map STATIC
  tools/map/cave_map.cc
)
target_link_libraries(tools_map PUBLIC tools_lib)

add_library(tools_build STATIC
  tools/build/build_command.cc
  tools/build/cave_source.cc
  tools/build/decompiler.cc
  tools/build/skeleton.cc
  tools/build/source_check.cc
  tools/build/source_layout.cc
  tools/build/source_lexer.cc
  tools/build/source_numbering.cc
  tools/build/source_parser.cc
  tools/build/source_rules.cc
  tools/build/source_texts.cc
  tools/build/source_writer.cc
)
target_link_libraries(tools_build PUBLIC tools_check tools_lib)

add_library(tools_replay STATIC
  tools/replay/replay.cc
  tools/replay/replay_terminal_posix.cc
)
target_link_libraries(tools_replay PUBLIC tools_build tools_lib keeping)

set_property(SOURCE tools/replay/replay.cc APPEND PROPERTY
             COMPILE_DEFINITIONS CUEVA_GAME_FROM_TOOLS="${CUEVA_GAME_FROM_TOOLS}")

# The search of a cave's states (cueva-solve): the engine played in-process.
find_package(Threads REQUIRED)
add_library(solve STATIC
  tools/solve/analysis.cc
  tools/solve/commands.cc
  tools/solve/local_search.cc
  tools/solve/move_runner.cc
  tools/solve/names.cc
  tools/solve/novelty.cc
  tools/solve/report.cc
  tools/solve/route.cc
  tools/solve/script_play.cc
  tools/solve/search.cc
  tools/solve/search_platform.cc
  tools/solve/solve_command.cc
  tools/solve/solver.cc
  tools/solve/state_codec.cc
  tools/solve/state_set.cc
  tools/solve/win_finder.cc
)
target_link_libraries(solve PUBLIC engine tools_build tools_lib Threads::Threads)

add_executable(cueva-check tools/check/cueva_check.cc)
target_link_libraries(cueva-check PRIVATE tools_build tools_check)

add_executable(cueva-build tools/build/cueva_build.cc)
target_link_libraries(cueva-build PRIVATE tools_build)

add_executable(cueva-replay tools/replay/cueva_replay.cc)
target_link_libraries(cueva-replay PRIVATE tools_replay)

add_executable(cueva-map tools/map/cueva_map.cc)
target_link_libraries(cueva-map PRIVATE tools_map)

add_executable(cueva-solve tools/solve/cueva_solve.cc)
target_link_libraries(cueva-solve PRIVATE solve)
