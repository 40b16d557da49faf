# SPDX-License-Identifier: MIT
# The benchmarks (make bench): the game in-process, and the whole process
# beside two trivial programs, with the game linked each way it may be
# (startup_static, startup_dynamic, startup_static_runtime).
find_package(benchmark QUIET)
if(NOT benchmark_FOUND)
  message(FATAL_ERROR "Google Benchmark is needed for CUEVA_BENCH: "
                      "sudo apt-get install libbenchmark-dev")
endif()
enable_language(C)
add_executable(bench_cueva bench/bench.cc bench/compile_bench.cc
                           bench/journal_bench.cc)
target_link_libraries(bench_cueva PRIVATE engine keeping tools_build
                      benchmark::benchmark)
target_compile_definitions(bench_cueva PRIVATE
  CUEVA_CAVE="${CMAKE_SOURCE_DIR}/data/grudat31.dat"
  CUEVA_WALKTHROUGH="${CMAKE_SOURCE_DIR}/tests/walkthrough/input.txt")
add_executable(bench_solve bench/solve_bench.cc)
target_link_libraries(bench_solve PRIVATE solve tools_lib benchmark::benchmark)
target_compile_definitions(bench_solve PRIVATE
  CUEVA_CAVE="${CMAKE_SOURCE_DIR}/data/grudat31.dat")
add_executable(trivial_cpp bench/trivial.cc)
add_executable(trivial_c bench/trivial.c)
add_executable(trivial_c_static bench/trivial.c)
target_link_options(trivial_c_static PRIVATE -static)
set_target_properties(trivial_c trivial_c_static PROPERTIES C_STANDARD 11)
# The runner of bench/process.sh, over the tools' terminal.  It forks every
# process it times, and is linked statically so that its fork copies no
# more than a small C program's would.
add_executable(ptyrun bench/ptyrun.cc)
target_link_libraries(ptyrun PRIVATE tools_lib)
cueva_link(ptyrun static)
foreach(way static dynamic static_runtime)
  cueva_game(startup_${way})
  cueva_link(startup_${way} ${way})
endforeach()
