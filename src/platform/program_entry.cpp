// Program entry services: reporting run-time signals and ending a failed run.
// The handler uses only async-signal-safe calls (unlink(2), write(2),
// pause(2) and _exit) and lock-free atomics.

#include "platform/program_entry.h"

#include "platform/command_line.h"
#include "platform/display/display.h"
#include "platform/window/window_table.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <pthread.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

namespace hf::platform {

namespace {

void write_text(int fd, const char* text) {
  std::size_t n = std::strlen(text);
  while (n > 0) {
    const ssize_t put = ::write(fd, text, n);
    if (put <= 0) return;
    text += put;
    n -= static_cast<std::size_t>(put);
  }
}

// The table of files a signal removes. An entry's state is free, claimed
// (its name being copied in) or armed; only an armed name is removed. The
// states are lock-free atomics, so the handler may read them on any thread.
enum removal_state : int { removal_free = 0, removal_claimed = 1, removal_armed = 2 };
std::atomic<int> removal_states[max_signal_removals];
char removal_paths[max_signal_removals][max_signal_removal_path];
static_assert(std::atomic<int>::is_always_lock_free);

void remove_registered_files() {
  for (int k = 0; k < max_signal_removals; ++k) {
    if (removal_states[k].load(std::memory_order_acquire) == removal_armed) ::unlink(removal_paths[k]);
  }
}

// The descriptors noted as writing onto standard output's file, each plus 1
// (0: a free entry).
std::atomic<int> standard_output_streams[max_standard_output_streams];

bool on_standard_output_file(int fd) {
  struct stat out {}, other {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && ::fstat(fd, &other) == 0 && out.st_dev == other.st_dev &&
         out.st_ino == other.st_ino;
}

// Whether a noted stream is still open on standard output's file (fstat is
// async-signal-safe).
bool writes_onto_standard_output() {
  for (const std::atomic<int>& entry : standard_output_streams) {
    const int noted = entry.load(std::memory_order_acquire);
    if (noted > 0 && on_standard_output_file(noted - 1)) return true;
  }
  return false;
}

constexpr int fault_signals[] = {SIGABRT, SIGFPE, SIGILL, SIGSEGV};
// SIGUSR1, SIGUSR2 (sent by batch queues before they end a job), SIGALRM,
// SIGVTALRM and SIGPROF (a wrapper's time limits) and SIGXCPU (the CPU time
// limit batch queues set) end the run as SIGHUP does; SIGSYS, which a
// process may also be sent, ends it with the message of a signal not known.
// All are held while a save is put in place.
constexpr int request_signals[] = {SIGINT,  SIGTERM, SIGQUIT,   SIGHUP,  SIGUSR1, SIGUSR2,
                                   SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS};

// The ending requests whose handler is installed only over the default
// action: a profiler may have its own handler of SIGPROF or SIGVTALRM.
bool is_taken_only_from_default(int signal_number) {
  return signal_number == SIGXCPU || signal_number == SIGVTALRM || signal_number == SIGPROF || signal_number == SIGSYS;
}

bool is_request_signal(int signal_number) {
  return std::find(std::begin(request_signals), std::end(request_signals), signal_number) != std::end(request_signals);
}

// The holds of ending_signals_held now open, and the first request that came
// during them (0: none).
std::atomic<int> hold_depth{0};
std::atomic<int> held_request{0};
// Set by the first thread that ends the program; another that comes to end
// it waits for the end instead.
std::atomic<bool> ending{false};
static_assert(std::atomic<bool>::is_always_lock_free);

[[noreturn]] void end_by_signal(int signal_number) {
  if (ending.exchange(true)) {
    for (;;) ::pause();
  }
  remove_registered_files();
  const char* message = signal_message(signal_number);
  if (writes_onto_standard_output()) {
    write_text(STDOUT_FILENO, "\n");
    write_text(STDOUT_FILENO, message);
    if (message[std::strlen(message) - 1] != '\n') write_text(STDOUT_FILENO, "\n");
    write_text(STDOUT_FILENO, "the file written to standard output is cut short\n");
  } else {
    write_text(STDOUT_FILENO, message);
  }
  ::_exit(signal_exit_base + signal_number);
}

extern "C" void report_signal(int signal_number) {
  if (is_request_signal(signal_number)) {
    // Kept first, then the hold tested: a hold that ends in between finds
    // the request and ends the program itself.
    int none = 0;
    held_request.compare_exchange_strong(none, signal_number);
    if (hold_depth.load() > 0) return;
    end_by_signal(held_request.load());
  }
  end_by_signal(signal_number);
}

sigset_t request_signal_set() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : request_signals)
    sigaddset(&set, s);
  return set;
}
// Ignored: a write to a closed pipe fails with EPIPE, one past the file size
// limit with EFBIG, and the writer reports it as any failed write.
constexpr int ignored_signals[] = {SIGPIPE, SIGXFSZ};

std::atomic<bool> transcript_stop_said{false};

}  // namespace

int register_signal_removal(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length == 0 || length >= static_cast<std::size_t>(max_signal_removal_path)) return -1;
  for (int k = 0; k < max_signal_removals; ++k) {
    int expected = removal_free;
    if (!removal_states[k].compare_exchange_strong(expected, removal_claimed, std::memory_order_acquire)) continue;
    std::memcpy(removal_paths[k], path, length + 1);
    removal_states[k].store(removal_armed, std::memory_order_release);
    return k;
  }
  return -1;
}

void note_stream_onto_standard_output(int fd) {
  if (fd < 0 || !on_standard_output_file(fd)) return;
  // The entry of this descriptor, else one free or no longer on the file.
  for (std::atomic<int>& entry : standard_output_streams) {
    if (entry.load() == fd + 1) return;
  }
  for (std::atomic<int>& entry : standard_output_streams) {
    const int noted = entry.load();
    if (noted == 0 || !on_standard_output_file(noted - 1)) {
      entry.store(fd + 1, std::memory_order_release);
      return;
    }
  }
}

void release_signal_removal(int entry) {
  if (entry >= 0 && entry < max_signal_removals) removal_states[entry].store(removal_free, std::memory_order_release);
}

const char* signal_message(int signal_number) {
  switch (signal_number) {
    case SIGABRT:
      return "Error: abort condition\n";
    case SIGFPE:
      return "Error: Floating point exception";  // ends without a line end
    case SIGILL:
      return "Error: Illegal instruction\n";
    case SIGINT:
      return "Control+C received\n";
    case SIGSEGV:
      return "Error: Memory access violation\n";
    case SIGTERM:
    case SIGHUP:  // the terminal or session closed: a request to end
    case SIGUSR1:
    case SIGUSR2:
    case SIGALRM:
    case SIGXCPU:
    case SIGVTALRM:
    case SIGPROF:
      return "Termination request received\n";
    case SIGQUIT:
      return "Control+Break received\n";
    default:
      return "Error: Unknown signal\n";
  }
}

ending_signals_held::ending_signals_held() {
  const sigset_t requests = request_signal_set();
  ::pthread_sigmask(SIG_BLOCK, &requests, &saved_mask_);
  hold_depth.fetch_add(1);
}

ending_signals_held::~ending_signals_held() {
  // A request kept during the hold ends the program here; one still pending
  // on this thread is taken when the mask is restored.
  if (hold_depth.fetch_sub(1) == 1 && held_request.load() != 0) end_by_signal(held_request.load());
  ::pthread_sigmask(SIG_SETMASK, &saved_mask_, nullptr);
}

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = report_signal;
  sigemptyset(&action.sa_mask);
  for (int s : fault_signals)
    sigaddset(&action.sa_mask, s);
  for (int s : request_signals)
    sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESETHAND;  // a fault inside the handler ends the program plainly
  if (reports_fault_signals) {
    for (int s : fault_signals)
      ::sigaction(s, &action, nullptr);
  }
  // A request kept during a hold returns from the handler, which must then
  // stay for the next one, and the calls it interrupted on other threads
  // go on.
  action.sa_flags = SA_RESTART;
  for (int s : request_signals) {
    // A profiler's timers (SIGPROF, SIGVTALRM) or a signal the process was
    // started ignoring keep what they had; only the default action, which
    // ends the process plainly, is replaced.
    struct sigaction now {};
    if (is_taken_only_from_default(s) && (::sigaction(s, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) != 0 ||
                                          now.sa_handler != SIG_DFL)) {
      continue;
    }
    ::sigaction(s, &action, nullptr);
  }
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  for (int s : ignored_signals)
    ::sigaction(s, &ignore, nullptr);
}

void note_transcript_stopped(int error) {
  if (transcript_stop_said.exchange(true)) return;
  std::string text = "Hexforge: standard output cannot be written (";
  text += std::strerror(error != 0 ? error : EIO);
  text += "): the transcript stops here, the run goes on\n";
  write_text(STDERR_FILENO, text.c_str());
}

background_rgb read_background_option() {
  background_rgb colour;
  const int count = count_arguments();
  for (int k = 1; k <= count; ++k) {
    if (get_argument(k) != "-bg") continue;
    int* components[] = {&colour.red, &colour.green, &colour.blue};
    for (int c = 0; c < 3 && k + 1 + c <= count; ++c) {
      const std::string value = get_argument(k + 1 + c);
      const double scaled = std::strtod(value.c_str(), nullptr) * 255.0;
      *components[c] = std::isfinite(scaled) ? static_cast<int>(std::clamp(scaled, 0.0, 255.0)) : 0;
    }
  }
  return colour.red == 0 ? default_background : colour;
}

void fatal_exit(int code, std::string_view reason) {
  std::fflush(stdout);
  const bool batch = !display::display_is_open() || display::current_backend() != display::backend_kind::x11;
  if (display::display_is_open()) {
    window::destroy_window(0);
    // The box is modal on a real display; headless it answers at once. The
    // reason's lines follow the advice: a run that stops before its command
    // window opens has no console to consult.
    if (code != 0) {
      std::string text = "Consult the Console Window\rAnd/Or the Session File";
      if (!reason.empty()) {
        text += "\r\r";
        text.append(reason);
        std::replace(text.begin(), text.end(), '\n', '\r');
      }
      (void)display::message_box(0, text, "Hexforge Error", display::mb::icon_hand);
    }
  }
  if (code != 0) {
    std::fputs("Hexforge Error: Consult the Console Window\nAnd/Or the Session File\n", stderr);
    // A run without windows has neither: its console is standard output.
    if (batch) std::fputs("(without windows the console is standard output)\n", stderr);
    if (!reason.empty()) std::fprintf(stderr, "%.*s\n", static_cast<int>(reason.size()), reason.data());
    std::fflush(stderr);
  }
  std::exit(code);
}

}  // namespace hf::platform
