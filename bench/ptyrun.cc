// SPDX-License-Identifier: MIT
// Times whole processes as a player starts them: each run gets a fresh
// pseudo-terminal as standard input and controlling terminal, with one line
// already typed on it; standard output and error go to /dev/null.  The
// programs are run in turn, round after round, so that they share whatever
// the machine is doing.  Prints, per program, the median and mean wall time
// and the largest maximum resident set size.  The terminal and the start
// are the ones cueva-replay and the end-to-end tests play the game with.
//
//   ptyrun ROUNDS LINE DIR -- PROG [ARGS] -- PROG [ARGS] ...

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/lib/pseudo_terminal.h"
#include "tools/lib/subprocess.h"

namespace {

using cueva::tools::Launch;
using cueva::tools::PseudoTerminal;
using cueva::tools::Subprocess;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "ptyrun: %s\n", why.c_str());
  std::exit(2);
}

struct Run {
  double seconds;
  long max_rss_kib;
};

// Runs the program of `launch` once, `typed` waiting on its terminal.
Run RunOnce(Launch launch, const std::string& typed) {
  PseudoTerminal terminal;
  std::string error;
  if (!terminal.Open({}, &error)) Fail(error);
  if (terminal.TypeSome(typed) != static_cast<long>(typed.size())) {
    Fail("cannot type at the terminal");
  }
  launch.in = launch.terminal = terminal.slave();
  auto start = std::chrono::steady_clock::now();
  Subprocess child;
  if (!child.Start(launch, &error)) Fail(error);
  struct rusage usage;
  child.Wait(&usage);
  std::chrono::duration<double> elapsed =
      std::chrono::steady_clock::now() - start;
  if (!child.ending().exited) Fail(launch.command[0] + " did not run cleanly");
  return {elapsed.count(), usage.ru_maxrss};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || std::atoi(argv[1]) < 1 || std::strcmp(argv[4], "--") != 0) {
    Fail("usage: ptyrun ROUNDS LINE DIR -- PROG [ARGS] -- ...");
  }
  const int rounds = std::atoi(argv[1]);
  const std::string typed = std::string(argv[2]) + "\n";
  std::vector<Launch> programs;
  for (int i = 4; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      programs.emplace_back();
      programs.back().environment = cueva::tools::ProcessEnvironment();
      programs.back().directory = argv[3];
    } else {
      programs.back().command.push_back(argv[i]);
    }
  }
  std::vector<std::vector<double>> times(programs.size());
  std::vector<long> max_rss(programs.size());
  for (int r = -rounds / 10; r < rounds; ++r) {  // the first tenth warms up
    for (std::size_t p = 0; p < programs.size(); ++p) {
      Run run = RunOnce(programs[p], typed);
      if (r < 0) continue;
      times[p].push_back(run.seconds);
      max_rss[p] = std::max(max_rss[p], run.max_rss_kib);
    }
  }
  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::vector<double>& mine = times[p];
    double sum = 0;
    for (double t : mine) sum += t;
    std::sort(mine.begin(), mine.end());
    std::printf("%s\t%.1f\t%.1f\t%ld\n", programs[p].command[0].c_str(),
                mine[mine.size() / 2] * 1e6, sum / rounds * 1e6, max_rss[p]);
  }
  return 0;
}
