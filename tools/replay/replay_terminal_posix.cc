// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "tools/lib/cave_file.h"
#include "tools/lib/process_status.h"
#include "tools/lib/pseudo_terminal.h"
#include "tools/replay/replay_terminal.h"

namespace cueva::tools {

namespace {

using Clock = std::chrono::steady_clock;

// Written to the terminal by this process once the program waits or has
// ended: when it comes back out, everything the program wrote before it has
// come out too, whatever the terminal's own delays.
constexpr std::string_view kSync = "\x01\x02cueva-replay\x02\x01";

// Lines as a console reads them, but nothing else: no signal keys, no flow
// control, no carriage returns made or taken.
constexpr TerminalModes kModes = {
    .signal_keys = false, .output_as_written = true, .input_as_typed = true};

// This process's environment with the variables of `environment` set in it,
// in place of any of the same names.
std::vector<std::string> EnvironmentWith(
    const std::vector<std::string>& environment) {
  std::vector<std::string> variables;
  for (std::string& entry : ProcessEnvironment()) {
    bool replaced = false;
    for (const std::string& mine : environment) {
      replaced |= entry.starts_with(mine.substr(0, mine.find('=') + 1));
    }
    if (!replaced) variables.push_back(std::move(entry));
  }
  variables.insert(variables.end(), environment.begin(), environment.end());
  return variables;
}

// The program at its terminal: what is typed, what it shows (up to a limit),
// and how long the program takes to read.
class Terminal {
 public:
  explicit Terminal(std::size_t most_bytes) : most_bytes_(most_bytes) {}
  ~Terminal() {
    if (mark_ >= 0) ::close(mark_);
  }

  // Opens the terminal and starts `command` on it, with `environment` set;
  // false, with *error saying why, when either fails.
  bool Start(const std::vector<std::string>& command,
             const std::vector<std::string>& environment, std::string* error) {
    if (!pty_.Open(kModes, error)) return false;
    // The sync mark is written without waiting: a program that floods the
    // terminal fills it, and only this process empties it.
    mark_ = ::open(pty_.name().c_str(),
                   O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (mark_ < 0) {
      *error = std::string("no pseudo-terminal: ") + std::strerror(errno);
      return false;
    }
    Launch launch;
    launch.command = command;
    launch.environment = EnvironmentWith(environment);
    launch.in = launch.out = launch.err = launch.terminal = pty_.slave();
    return child_.Start(launch, error);
  }

  // Types the bytes, reading what the program writes meanwhile.  False when
  // the terminal still had not taken them all by the deadline.
  bool Type(std::string_view bytes, Clock::time_point deadline) {
    while (!bytes.empty()) {
      long n = pty_.TypeSome(bytes);
      if (n < 0) return true;  // a terminal that takes nothing more
      bytes.remove_prefix(static_cast<std::size_t>(n));
      if (n > 0) continue;
      if (Clock::now() >= deadline) return false;
      Drain(1);
    }
    return true;
  }

  // Reads what the terminal holds, waiting at most `timeout_ms` for it, and
  // at most a chunk of it, so that a caller waiting for something else
  // comes back to its clock however fast the program writes.  Past the
  // limit, what is read is dropped.
  void Drain(int timeout_ms) {
    struct pollfd fd = {pty_.master(), POLLIN, 0};
    if (::poll(&fd, 1, timeout_ms) <= 0) return;
    char buffer[4096];
    for (int chunks = 0; chunks < 16; ++chunks) {
      ssize_t n = ::read(pty_.master(), buffer, sizeof buffer);
      if (n <= 0) return;
      auto got = static_cast<std::size_t>(n);
      std::size_t room = most_bytes_ - kept_;
      if (got > room) cut_ = true;
      pending_.append(buffer, std::min(got, room));
      kept_ += std::min(got, room);
    }
  }

  // Everything written so far, once the sync mark has come back out; when
  // the transcript is cut, what was kept.
  std::string Collect() {
    std::string_view mark = kSync;
    Clock::time_point end = Clock::now() + std::chrono::seconds(5);
    while (!cut_ && Clock::now() < end) {
      if (!mark.empty()) {
        ssize_t n = ::write(mark_, mark.data(), mark.size());
        if (n > 0) mark.remove_prefix(static_cast<std::size_t>(n));
      }
      std::size_t at = pending_.find(kSync);
      if (mark.empty() && at != std::string::npos) {
        std::string out = pending_.substr(0, at);
        pending_.erase(0, at + kSync.size());
        kept_ -= kSync.size();
        return out;
      }
      Drain(10);
    }
    std::string out;
    out.swap(pending_);
    return out;
  }

  // Waits until the program sleeps waiting for input having read at least
  // `read` bytes, or ends; or sleeps a while with nothing left for it at
  // the terminal, in case the terminal handed over less than foreseen.
  // False on timeout.
  bool Wait(long read, Clock::time_point deadline) {
    Clock::time_point starved{};
    while (Clock::now() < deadline) {
      Drain(2);
      if (Ended()) return true;
      if (!WaitsForInput(child_.pid())) {
        starved = {};
        continue;
      }
      if (BytesRead() >= read) {
        // Asleep and quiet for a moment: waiting for input, not for the
        // terminal to take what it writes.
        Drain(5);
        if (BytesRead() >= read && WaitsForInput(child_.pid()) && !Ended()) {
          return true;
        }
      } else if (pty_.Queued() == 0) {
        if (starved == Clock::time_point{}) starved = Clock::now();
        if (Clock::now() - starved > std::chrono::milliseconds(200)) {
          return true;
        }
      } else {
        starved = {};
      }
    }
    return false;
  }

  // Waits until the program ends.  False on timeout.
  bool WaitForEnd(Clock::time_point deadline) {
    while (Clock::now() < deadline) {
      Drain(2);
      if (Ended()) return true;
    }
    return false;
  }

  bool Ended() { return child_.Ended(); }
  void Abandon() { child_.Abandon(); }
  long BytesRead() const { return BytesReadBy(child_.pid()); }
  const Ending& ending() const { return child_.ending(); }
  bool cut() const { return cut_; }

 private:
  PseudoTerminal pty_;
  int mark_ = -1;  // the slave side again, not blocking: for the sync mark
  Subprocess child_;
  std::string pending_;
  std::size_t most_bytes_;
  std::size_t kept_ = 0;  // bytes of output kept: pending_ and collected
  bool cut_ = false;
};

// Types the script's next line, `line`, and shows it in the transcript as
// the terminal takes it.  Returns how many bytes the program will have read
// once it has read the line; nullopt when the terminal did not take it in
// time.
std::optional<long> TypeLine(Terminal& t, std::string line,
                             std::chrono::milliseconds timeout,
                             TerminalRun& run) {
  long before = t.BytesRead();
  std::string delivered = DeliveredPart(line);
  // The terminal drops the bytes of a line past its buffer's room: the
  // transcript shows what it took.
  if (std::count(line.begin(), line.end(), kEndOfInputKey) + delivered.size() <
      line.size()) {
    run.long_lines.push_back(run.lines_typed);
    if (!t.cut()) run.transcript += delivered;
  } else if (!t.cut()) {
    run.transcript += line;  // past the cut, nothing more is kept
  }
  // A last line without its line end is handed over by the end-of-input
  // key, as a console does.
  if (!line.ends_with('\n')) line += kEndOfInputKey;
  if (!t.Type(line, Clock::now() + timeout)) return std::nullopt;
  return before + static_cast<long>(delivered.size());
}

// The script used up while the program waits: gives it the end of input,
// which ends the game (its next read of a line fails), and waits for its
// end.  False when it did not end in time.
bool EndInput(Terminal& t, std::chrono::milliseconds timeout,
              TerminalRun& run) {
  run.input_ended = true;
  if (!t.Type(std::string(1, kEndOfInputKey), Clock::now() + timeout) ||
      !t.WaitForEnd(Clock::now() + timeout)) {
    return false;
  }
  run.transcript += t.Collect();
  return true;
}

}  // namespace

std::string DeliveredPart(std::string_view line) {
  std::string part;
  std::size_t held = 0;  // bytes the line buffer holds, the line end aside
  for (char c : line) {
    if (c == kEndOfInputKey) continue;
    if (c == '\n' || held < kLongestLine) part += c;
    held += c != '\n';
  }
  return part;
}

// A play goes like this: the program starts at a terminal of its own; each
// time it waits for input, what it wrote is collected, and the script's
// next line is typed, or the end of input once the script is used up; it
// goes on until the program ends.  A program that neither waits nor ends in
// time is killed, what it wrote kept.
TerminalRun PlayAtTerminal(const std::vector<std::string>& command,
                           const std::vector<std::string>& environment,
                           const std::string& script,
                           std::chrono::milliseconds timeout,
                           std::size_t most_bytes) {
  TerminalRun run;
  Terminal t(most_bytes);
  if (!t.Start(command, environment, &run.error)) return run;
  std::vector<std::string_view> lines = LinesOf(script);
  bool in_time = true;
  for (long read = 0;;) {
    in_time = t.Wait(read, Clock::now() + timeout);
    if (!in_time) break;
    run.transcript += t.Collect();
    if (t.Ended()) break;
    if (run.lines_typed == lines.size()) {
      in_time = EndInput(t, timeout, run);
      break;
    }
    std::string line(lines[run.lines_typed++]);
    std::optional<long> typed = TypeLine(t, line, timeout, run);
    in_time = typed.has_value();
    if (!in_time) break;
    read = *typed;
  }
  if (!in_time) {
    run.transcript += t.Collect();
    t.Abandon();
  }
  run.ending = t.ending();
  run.cut = t.cut();
  return run;
}

}  // namespace cueva::tools
