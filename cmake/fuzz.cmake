# SPDX-License-Identifier: MIT
# The libFuzzer targets (make fuzz; tests/fuzz/run.sh runs them), over the
# fakes and fixtures of the tests.
foreach(target record loader loader_paths engine journal cave)
  add_executable(fuzz_${target} tests/fuzz/${target}_fuzz.cc)
  target_link_libraries(fuzz_${target} PRIVATE test_support)
  target_link_options(fuzz_${target} PRIVATE -fsanitize=fuzzer)
endforeach()
target_compile_definitions(fuzz_engine PRIVATE
  CUEVA_CAVE="${CMAKE_SOURCE_DIR}/data/grudat31.dat")
