# SPDX-License-Identifier: MIT
# The fakes and fixtures (testing/) that the tests and the fuzz targets
# share.
add_library(test_support STATIC
  testing/fake_platform.cc
  testing/clean_cave.cc
  testing/test_util.cc
)
target_link_libraries(test_support PUBLIC engine keeping tools_check tools_map
                      tools_build tools_replay)
