// SPDX-License-Identifier: MIT
#include "tools/map/cave_map.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "testing/test_util.h"

namespace cueva::tools {
namespace {

using cueva::testing::MapCave;

TEST(CaveMap, NodesAndEdges) {
  std::string dot = CaveMap(ReadCave(MapCave()));
  EXPECT_EQ(dot.rfind("digraph cueva {\n", 0), 0u) << dot;
  EXPECT_EQ(dot.substr(dot.size() - 2), "}\n");
  const std::string kLines[] = {
      "  L1 [label=\"1\\nENTRADA\"];\n",
      // No short description: the long one's first line, cut, as UTF-8.
      "  L2 [label=\"2\\nUNA \\\"SALA\\\" CON UNA PI\xC3\xB1"
      "ATA Y MUCH"
      "...\"];\n",
      "  L16 [label=\"16\\nTOBOGAN\", style=\"rounded,dashed\"];\n",
      // Dark, shaded; object 9 starts there, named by its word.
      "  L15 [label=\"15\\n9 HUELL\", style=\"rounded,filled\", "
      "fillcolor=gray88, color=red, penwidth=2];\n",
      // Object 8 starts there, named by its role.
      "  L9 [label=\"9\\n8 BARRIER2\"];\n",
      "  L23 [label=\"23\", style=\"rounded,dashed\"];\n",
      "  C301 [shape=diamond, style=solid, label=\"301\"];\n",
      "  C301 -> L23 [style=dashed, label=\"BARRIER closed\"];\n",
      "  C301 -> L9 [style=dashed, label=\"BARRIER open\"];\n",
      // One edge for both passages from 1 to 2.
      "  L1 -> L2 [label=\"NORTE N, motion 5\"];\n",
      "  L1 -> C301 [label=\"PUERT\"];\n",
      "  L2 -> L16 [label=\"any\"];\n",
      "  L16 -> L15 [label=\"any\"];\n",
      "  L17 -> L15 [color=red, style=dotted, constraint=false, "
      "arrowsize=0.5];\n",
  };
  for (const std::string& line : kLines) {
    EXPECT_NE(dot.find(line), std::string::npos) << line << "\nin\n" << dot;
  }
  // Every location the data names, and the route's, gets a node; no other.
  // The passage back to 1 is left out.
  EXPECT_EQ(dot.find("L1 -> L1"), std::string::npos);
  EXPECT_EQ(dot.find("L3 ["), std::string::npos);
  EXPECT_EQ(dot.find("C300"), std::string::npos);
  std::size_t nodes = 0;
  std::istringstream lines(dot);
  for (std::string line; std::getline(lines, line);) {
    nodes += line.rfind("  L", 0) == 0 && line.find("->") == std::string::npos;
  }
  // 1, 2, 16, 23, 9 and the ten locations of the route.
  EXPECT_EQ(nodes, 15u);
}

// The locations up to 10 are lit; from 11 on they are dark, and shaded.
TEST(CaveMap, ShadesTheDarkLocationsFrom11On) {
  std::string cave = cueva::testing::DataText()
                         .Section(3)
                         .Travel(10, 11, {1})
                         .Travel(11, 10, {1})
                         .End()
                         .Section(4)
                         .Word(1, "PASA")
                         .Word(-1, "")
                         .Section(0)
                         .str();
  std::string dot = CaveMap(ReadCave(cave));
  for (const std::string line :
       {"  L10 [label=\"10\"];\n",
        "  L11 [label=\"11\", style=\"rounded,filled\", "
        "fillcolor=gray88];\n"}) {
    EXPECT_NE(dot.find(line), std::string::npos) << line << "\nin\n" << dot;
  }
}

// Passages back to their own location are drawn when asked for.
TEST(CaveMap, SelfLoopsWhenAsked) {
  std::string dot = CaveMap(ReadCave(MapCave()), {.self_loops = true});
  EXPECT_NE(dot.find("  L1 -> L1 [label=\"motion 21\"];\n"), std::string::npos)
      << dot;
}

// A file name of this run's own: other runs of the tests may share the
// temporary directory.
std::string TempName(const std::string& name) {
  return ::testing::TempDir() + name + "_" +
         std::to_string(std::random_device{}());
}

// Graphviz reads the text and draws it.  Graphviz is not part of a fresh
// machine: without it the test is skipped, and says why.
TEST(CaveMap, DotAcceptsTheMap) {
  if (std::system("command -v dot >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "Graphviz's dot is not on PATH (Debian package graphviz)";
  }
  std::string in = TempName("cueva_map_test") + ".dot";
  std::string out = in + ".svg";
  std::ofstream(in) << CaveMap(ReadCave(MapCave()));
  std::remove(out.c_str());
  std::string command =
      "dot -Tsvg '" + in + "' -o '" + out + "' 2>'" + in + ".err'";
  EXPECT_EQ(std::system(command.c_str()), 0);
  std::ifstream err(in + ".err");
  std::stringstream messages;
  messages << err.rdbuf();
  EXPECT_EQ(messages.str(), "");  // not even a warning
  std::ifstream svg(out);
  std::stringstream drawn;
  drawn << svg.rdbuf();
  EXPECT_NE(drawn.str().find("<svg"), std::string::npos);
  EXPECT_NE(drawn.str().find("TOBOGAN"), std::string::npos);
  for (const std::string& file : {in, out, in + ".err"}) {
    std::remove(file.c_str());
  }
}

}  // namespace
}  // namespace cueva::tools
