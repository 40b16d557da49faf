// SPDX-License-Identifier: MIT
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "tools/lib/subprocess.h"

extern char** environ;

namespace cueva::tools {

namespace {

// What the child was doing when it failed.  The child reports it, with its
// errno, on a pipe that its exec closes: the parent reads either a report or
// the end of the pipe.
enum class Step { kSession, kStreams, kUser, kDirectory, kLimits, kExec };

struct Report {
  Step step;
  int error;
};

// Pointers to the strings, ended by a null pointer, as exec takes them
// (exec changes none of them).
std::vector<char*> ExecList(const std::vector<std::string>& words) {
  std::vector<char*> list;
  for (const std::string& word : words) {
    list.push_back(const_cast<char*>(word.c_str()));
  }
  list.push_back(nullptr);
  return list;
}

// The rest of this namespace runs in the child, between fork and exec:
// only async-signal-safe calls.

// Reports the step that failed, with errno, and ends the child.
[[noreturn]] void Fail(int report, Step step) {
  Report r = {step, errno};
  ssize_t ignored = ::write(report, &r, sizeof r);  // the parent reads it
  (void)ignored;
  ::_exit(127);
}

// Gives the child its standard streams, /dev/null for those it is not
// given, and closes those it starts without.
void SetStreams(const Launch& launch, int report) {
  const int given[3] = {launch.in, launch.out, launch.err};
  for (int stream = 0; stream < 3; ++stream) {
    int fd = given[stream];
    if (fd < 0) fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fd < 0 || ::dup2(fd, stream) < 0) Fail(report, Step::kStreams);
  }
  for (int fd : launch.closed_streams) ::close(fd);
}

void SetLimits(const Launch& launch, int report) {
  if (launch.no_core_file) {
    struct rlimit no_core = {0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);  // a core file is no worse
  }
  if (launch.max_file_size >= 0) {
    rlim_t size = static_cast<rlim_t>(launch.max_file_size);
    struct rlimit file_size = {size, size};
    if (::setrlimit(RLIMIT_FSIZE, &file_size) != 0) {
      Fail(report, Step::kLimits);
    }
  }
}

void SetSignals(const Launch& launch) {
  for (int sig = 1; sig < NSIG; ++sig) ::signal(sig, SIG_DFL);
  if (launch.ignore_interrupt) ::signal(SIGINT, SIG_IGN);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void RunChild(const Launch& launch, char* const* argv,
                           char* const* envp, int report) {
  // The report's pipe must outlive the standard streams' dup2.
  if (report < 3) report = ::fcntl(report, F_DUPFD_CLOEXEC, 3);
  if (::setsid() < 0) Fail(report, Step::kSession);
  if (launch.terminal >= 0 && ::ioctl(launch.terminal, TIOCSCTTY, 0) != 0) {
    Fail(report, Step::kSession);
  }
  SetStreams(launch, report);
  if (launch.user >= 0) {
    auto id = static_cast<uid_t>(launch.user);
    if (::setgroups(0, nullptr) != 0 || ::setgid(id) != 0 ||
        ::setuid(id) != 0) {
      Fail(report, Step::kUser);
    }
  }
  if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0) {
    Fail(report, Step::kDirectory);
  }
  SetLimits(launch, report);
  SetSignals(launch);
  ::execvpe(argv[0], argv, envp);
  Fail(report, Step::kExec);
}

// What the report says failed, as a phrase.
std::string Described(const Report& r, const Launch& launch) {
  const std::string why = std::strerror(r.error);
  switch (r.step) {
    case Step::kSession: return "cannot give it its terminal: " + why;
    case Step::kStreams: return "cannot give it its streams: " + why;
    case Step::kUser:
      return "cannot run it as user " + std::to_string(launch.user) + ": " +
             why;
    case Step::kDirectory:
      return "cannot enter " + launch.directory + ": " + why;
    case Step::kLimits: return "cannot limit its files: " + why;
    case Step::kExec: return launch.command[0] + ": " + why;
  }
  return why;
}

}  // namespace

Subprocess::~Subprocess() {
  if (pid_ > 0 && !reaped_) {
    ::kill(pid_, SIGKILL);
    Wait();
  }
}

bool Subprocess::Start(const Launch& launch, std::string* error) {
  // Everything the child needs is made before the fork.
  std::vector<char*> argv = ExecList(launch.command);
  std::vector<char*> envp = ExecList(launch.environment);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    *error = std::string("cannot start: ") + std::strerror(errno);
    return false;
  }
  pid_ = ::fork();
  if (pid_ < 0) {
    *error = std::string("cannot start: ") + std::strerror(errno);
    ::close(report[0]);
    ::close(report[1]);
    return false;
  }
  if (pid_ == 0) {
    ::close(report[0]);
    RunChild(launch, argv.data(), envp.data(), report[1]);
  }
  ::close(report[1]);
  Report r;
  ssize_t n;
  do {
    n = ::read(report[0], &r, sizeof r);
  } while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (n != static_cast<ssize_t>(sizeof r)) return true;  // exec closed it
  Wait();
  *error = Described(r, launch);
  return false;
}

bool Subprocess::Ended() {
  if (reaped_) return true;
  int status;
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return false;
  Reaped(status);
  return true;
}

void Subprocess::Wait(struct rusage* usage) {
  if (reaped_) return;
  int status = 0;
  pid_t done;
  do {
    done = ::wait4(pid_, &status, 0, usage);
  } while (done < 0 && errno == EINTR);
  if (done == pid_) {
    Reaped(status);
  } else {
    reaped_ = true;  // another waited for it: how it ended is lost
  }
}

void Subprocess::Abandon() {
  if (pid_ <= 0 || reaped_) return;
  ::kill(pid_, SIGKILL);
  Wait();
  ending_ = Ending{};
  ending_.timed_out = true;
}

void Subprocess::Reaped(int status) {
  reaped_ = true;
  ending_.exited = WIFEXITED(status);
  ending_.status = ending_.exited ? WEXITSTATUS(status) : -1;
  ending_.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
}

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    variables.emplace_back(*entry);
  }
  return variables;
}

}  // namespace cueva::tools
