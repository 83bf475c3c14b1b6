#include "platform/program_entry.h"

#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace hf::platform {
namespace {

TEST(ProgramEntry, BackgroundColourFromTheBgOption) {
  const struct {
    std::vector<std::string> words;
    background_rgb colour;
  } cases[] = {
      {{}, default_background},
      {{"-bg", "0.5", "0.25", "1"}, {127, 63, 255}},
      {{"-bg", "0", "1", "1"}, default_background},  // red 0 counts as unset
      {{"i=a", "-bg", "0.5"}, {127, 0, 0}},          // the arguments that exist
      {{"-bg", "2", "-1", "x"}, {255, 0, 0}},        // kept to 0..255
      {{"-BG", "0.5", "0.5", "0.5"}, default_background},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words{"hexforge", "i=model"};
    words.insert(words.end(), c.words.begin(), c.words.end());
    SCOPED_TRACE(words.size());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    split_command_line(static_cast<int>(argv.size()), argv.data());
    const background_rgb got = read_background_option();
    EXPECT_EQ(got.red, c.colour.red);
    EXPECT_EQ(got.green, c.colour.green);
    EXPECT_EQ(got.blue, c.colour.blue);
  }
}

// Runs body in a child process with its standard output on a pipe; returns
// what it printed and sets status to its wait status.
std::string run_in_child(void (*body)(), int& status) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  std::fflush(nullptr);  // what this process buffered is not the child's output
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(fds[1], STDOUT_FILENO);
    ::close(fds[0]);
    body();
    ::_exit(99);
  }
  ::close(fds[1]);
  std::string printed;
  char chunk[256];
  ssize_t n;
  while ((n = ::read(fds[0], chunk, sizeof chunk)) > 0)
    printed.append(chunk, static_cast<std::size_t>(n));
  ::close(fds[0]);
  ::waitpid(child, &status, 0);
  return printed;
}

template <int Signal>
void raise_after_install() {
  install_signal_handlers();
  std::raise(Signal);
}

TEST(ProgramEntry, SignalsReportAndEndWithNonZeroStatus) {
  const struct {
    const char* what;
    void (*body)();
    int signal_number;
    const char* message;
    bool fault;  // left to the sanitizer in a sanitizer build
  } cases[] = {
      {"abort", raise_after_install<SIGABRT>, SIGABRT, "Error: abort condition\n", true},
      {"floating point", raise_after_install<SIGFPE>, SIGFPE, "Error: Floating point exception", true},
      {"illegal instruction", raise_after_install<SIGILL>, SIGILL, "Error: Illegal instruction\n", true},
      {"Control+C", raise_after_install<SIGINT>, SIGINT, "Control+C received\n", false},
      {"memory access", raise_after_install<SIGSEGV>, SIGSEGV, "Error: Memory access violation\n", true},
      {"termination", raise_after_install<SIGTERM>, SIGTERM, "Termination request received\n", false},
      {"Control+Break", raise_after_install<SIGQUIT>, SIGQUIT, "Control+Break received\n", false},
      {"hangup", raise_after_install<SIGHUP>, SIGHUP, "Termination request received\n", false},
      // A batch queue's notices and a wrapper's time limit end the run as requests.
      {"user signal 1", raise_after_install<SIGUSR1>, SIGUSR1, "Termination request received\n", false},
      {"user signal 2", raise_after_install<SIGUSR2>, SIGUSR2, "Termination request received\n", false},
      {"alarm", raise_after_install<SIGALRM>, SIGALRM, "Termination request received\n", false},
      // The time limits (a batch queue's CPU limit among them) likewise, and SIGSYS.
      {"CPU time limit", raise_after_install<SIGXCPU>, SIGXCPU, "Termination request received\n", false},
      {"virtual timer", raise_after_install<SIGVTALRM>, SIGVTALRM, "Termination request received\n", false},
      {"profiling timer", raise_after_install<SIGPROF>, SIGPROF, "Termination request received\n", false},
      {"bad system call", raise_after_install<SIGSYS>, SIGSYS, "Error: Unknown signal\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int status = 0;
    const std::string printed = run_in_child(c.body, status);
    if (c.fault && !reports_fault_signals) {
      EXPECT_EQ(printed, "");
      EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == signal_exit_base + c.signal_number);
      continue;
    }
    EXPECT_EQ(printed, c.message);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), signal_exit_base + c.signal_number);
  }
  EXPECT_STREQ(signal_message(SIGWINCH), "Error: Unknown signal\n");
}

// A profiler's own SIGPROF handler, installed before, stays: its tick does
// not end the run.
void profiler_tick(int) { (void)!::write(STDOUT_FILENO, "tick\n", 5); }
void profile_after_install() {
  struct sigaction profiler {};
  profiler.sa_handler = profiler_tick;
  ::sigaction(SIGPROF, &profiler, nullptr);
  install_signal_handlers();
  std::raise(SIGPROF);
}

TEST(ProgramEntry, AProfilersHandlerIsKept) {
  int status = 0;
  EXPECT_EQ(run_in_child(profile_after_install, status), "tick\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 99);
}

// A stream of the run's own onto standard output's file, cut inside a line
// by the signal: the message stands on a line of its own and says the file
// is cut short. A stream on another file, or one closed before the signal,
// leaves the message as it is.
template <bool OntoStandardOutput, bool ClosedFirst, int Signal>
void signal_inside_a_stream() {
  install_signal_handlers();
  const int fd = OntoStandardOutput ? ::open("/proc/self/fd/1", O_WRONLY | O_CLOEXEC) : ::open("/dev/null", O_WRONLY);
  note_stream_onto_standard_output(fd);
  if (::write(OntoStandardOutput ? fd : STDOUT_FILENO, "   1.00000E+00   2.5", 20) != 20) return;
  if (ClosedFirst) ::close(fd);
  std::raise(Signal);
}

TEST(ProgramEntry, ASignalInsideAStreamOntoStandardOutputSaysItIsCutShort) {
  const struct {
    const char* what;
    void (*body)();
    std::string printed;
    bool fault = false;  // left to the sanitizer in a sanitizer build
  } cases[] = {
      {"onto standard output", signal_inside_a_stream<true, false, SIGTERM>,
       "   1.00000E+00   2.5\nTermination request received\nthe file written to standard output is cut short\n"},
      {"a message without a line end", signal_inside_a_stream<true, false, SIGFPE>,
       "   1.00000E+00   2.5\nError: Floating point exception\nthe file written to standard output is cut short\n",
       true},
      {"onto another file", signal_inside_a_stream<false, false, SIGTERM>,
       "   1.00000E+00   2.5Termination request received\n"},
      {"closed before the signal", signal_inside_a_stream<true, true, SIGINT>,
       "   1.00000E+00   2.5Control+C received\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int status = 0;
    const std::string printed = run_in_child(c.body, status);
    if (c.fault && !reports_fault_signals) continue;
    EXPECT_EQ(printed, c.printed);
    ASSERT_TRUE(WIFEXITED(status));
  }
}

// Ending requests during a hold (nested once): kept until the hold ends,
// then the program ends as the request would have. One is sent to the
// holding thread, where it is blocked; one to another thread, whose handler
// keeps it and returns.
void request_to_the_holding_thread() {
  install_signal_handlers();
  const ending_signals_held held;
  {
    const ending_signals_held inner;
    std::raise(SIGTERM);
  }
  std::printf("held\n");
  std::fflush(stdout);
}

void request_to_another_thread() {
  install_signal_handlers();
  // Started before the hold, so that it does not block the requests.
  std::atomic<bool> go{false};
  std::thread other([&go] {
    while (!go.load()) std::this_thread::yield();
    ::pthread_kill(::pthread_self(), SIGINT);
  });
  {
    const ending_signals_held held;
    go.store(true);
    other.join();
    std::printf("held\n");
    std::fflush(stdout);
  }
  std::printf("not ended\n");
  std::fflush(stdout);
}

TEST(ProgramEntry, ARequestDuringAHoldEndsTheProgramAfterIt) {
  const struct {
    const char* what;
    void (*body)();
    int signal_number;
    const char* printed;
  } cases[] = {
      {"to the holding thread", request_to_the_holding_thread, SIGTERM, "held\nTermination request received\n"},
      {"to another thread", request_to_another_thread, SIGINT, "held\nControl+C received\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int status = 0;
    EXPECT_EQ(run_in_child(c.body, status), c.printed);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), signal_exit_base + c.signal_number);
  }
}

// The folder of the files that the signal test registers (set before the fork).
char removal_folder[512];

std::string removal_file(const char* name) { return std::string(removal_folder) + "/" + name; }

// Registers "armed" and "released" (released again at once), fills the rest
// of the table, and ends by SIGTERM.
void end_while_writing() {
  install_signal_handlers();
  const int armed = register_signal_removal(removal_file("armed").c_str());
  release_signal_removal(register_signal_removal(removal_file("released").c_str()));
  int taken = armed >= 0 ? 1 : 0;
  while (register_signal_removal(removal_file("armed").c_str()) >= 0) ++taken;
  std::printf("%d %d\n", taken, register_signal_removal(std::string(max_signal_removal_path, 'x').c_str()));
  std::fflush(stdout);
  std::raise(SIGTERM);
}

TEST(ProgramEntry, ASignalRemovesTheFilesRegisteredAndNoOthers) {
  const std::string folder = ::testing::TempDir() + "hf_signal_removal_" + std::to_string(::getpid());
  ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
  std::snprintf(removal_folder, sizeof removal_folder, "%s", folder.c_str());
  for (const char* name : {"armed", "released"}) std::fclose(std::fopen(removal_file(name).c_str(), "w"));
  int status = 0;
  // The table holds max_signal_removals entries; a path too long is refused.
  EXPECT_EQ(run_in_child(end_while_writing, status),
            std::to_string(max_signal_removals) + " -1\nTermination request received\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), signal_exit_base + SIGTERM);
  EXPECT_NE(::access(removal_file("armed").c_str(), F_OK), 0);
  EXPECT_EQ(::access(removal_file("released").c_str(), F_OK), 0);
  ::unlink(removal_file("released").c_str());
  ::rmdir(folder.c_str());
}

// A write to a pipe without a reader and one past the file size limit: each
// fails with its error and the program goes on.
void write_where_no_write_goes() {
  install_signal_handlers();
  int fds[2];
  if (::pipe(fds) != 0) ::_exit(98);
  ::close(fds[0]);
  errno = 0;
  const ssize_t to_pipe = ::write(fds[1], "x", 1);
  std::printf("pipe %zd %s\n", to_pipe, errno == EPIPE ? "EPIPE" : std::strerror(errno));
  std::FILE* file = std::tmpfile();
  const struct rlimit limit {1024, 1024};
  if (file == nullptr || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(98);
  const std::string block(4096, 'x');
  const ssize_t first = ::write(::fileno(file), block.data(), block.size());
  errno = 0;
  const ssize_t past = ::write(::fileno(file), block.data(), block.size());
  std::printf("file %zd %zd %s\n", first, past, errno == EFBIG ? "EFBIG" : std::strerror(errno));
  std::fflush(stdout);
  ::_exit(0);
}

TEST(ProgramEntry, ClosedPipeAndFileSizeLimitAreWriteErrors) {
  int status = 0;
  EXPECT_EQ(run_in_child(write_where_no_write_goes, status), "pipe -1 EPIPE\nfile 1024 -1 EFBIG\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

void say_transcript_stopped_twice() {
  ::dup2(STDOUT_FILENO, STDERR_FILENO);
  note_transcript_stopped(EPIPE);
  note_transcript_stopped(EFBIG);
  ::_exit(0);
}

TEST(ProgramEntry, TheStoppedTranscriptIsSaidOnce) {
  int status = 0;
  EXPECT_EQ(run_in_child(say_transcript_stopped_twice, status),
            std::string("Hexforge: standard output cannot be written (") + std::strerror(EPIPE) +
                "): the transcript stops here, the run goes on\n");
}

void divide_by_zero() {
  install_signal_handlers();
  volatile float zero = 0.0f;
  const float quotient = 1.0f / zero;
  std::printf("%s\n", quotient > 1e30f ? "inf" : "finite");
  std::fflush(stdout);
  ::_exit(0);
}

TEST(ProgramEntry, DivisionByZeroDoesNotTrap) {
  int status = 0;
  EXPECT_EQ(run_in_child(divide_by_zero, status), "inf\n");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

void end_with_code_3() {
  std::printf("pending output");
  fatal_exit(3);
}

void end_with_code_0() {
  fatal_exit(0);
}

TEST(ProgramEntry, FatalExitFlushesAndEndsWithItsCode) {
  int status = 0;
  EXPECT_EQ(run_in_child(end_with_code_3, status), "pending output");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_EXIT(end_with_code_3(), ::testing::ExitedWithCode(3), "Hexforge Error");
  EXPECT_EXIT(end_with_code_0(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
}  // namespace hf::platform
