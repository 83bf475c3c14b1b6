// Program entry services: the handlers that report run-time signals and end
// the program, and the fatal end of a failed run.
#pragma once

#include <csignal>
#include <string_view>

namespace hf::platform {

// Exit status of a program ended by a signal: 128 + the signal number, as a
// shell reports it (never 0).
inline constexpr int signal_exit_base = 128;

// Background colour of the main window, 0 to 255 a component.
struct background_rgb {
  int red = 0;
  int green = 0;
  int blue = 0;
};
inline constexpr background_rgb default_background{125, 158, 192};

// The colour of "-bg r g b" among the arguments (each of the next three
// arguments that exists, read as a decimal number times 255, truncated and
// kept to 0..255). A red of 0 counts as unset: the default is used.
background_rgb read_background_option();

// A build with AddressSanitizer keeps the sanitizer's own handlers of the
// fault signals, which print where the fault happened.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool reports_fault_signals = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool reports_fault_signals = false;
#else
inline constexpr bool reports_fault_signals = true;
#endif
#else
inline constexpr bool reports_fault_signals = true;
#endif

// Installs the reporting handler for SIGINT, SIGTERM, SIGQUIT (the
// Control+Break of a terminal), SIGHUP (its terminal or session closed),
// SIGUSR1 and SIGUSR2 (a batch queue's notice before it ends a job),
// SIGALRM, SIGVTALRM, SIGPROF and SIGXCPU (time limits), these reported as
// SIGTERM, and SIGSYS (reported as a signal not known), these last four only
// where their action is the default (a profiler's handler stays), and, when reports_fault_signals, for SIGABRT,
// SIGFPE, SIGILL and SIGSEGV. The handler removes the registered files,
// writes the signal's message to standard output with write(2) and ends
// with _exit(128 + signal). SIGPIPE and SIGXFSZ are ignored: a write to a
// closed pipe or past the file size limit fails (EPIPE, EFBIG) and the
// writer reports it as it does a full disk; the run goes on.
// Floating-point traps stay off: division by zero gives infinity.
void install_signal_handlers();

// A write to standard output that failed with error (its reader gone, the
// file size limit, a full disk): the run goes on without its transcript. The
// first call says so on standard error with the error's text; later calls
// say nothing.
void note_transcript_stopped(int error);

// Files that a signal removes: the replacement files being written beside
// the files they replace, which the end by a signal would otherwise leave
// behind. A fixed table of max_signal_removals names, each at most
// max_signal_removal_path bytes; the handler unlinks the names in it before
// the program ends. register_signal_removal answers the entry to release,
// or -1 when the table is full or the path too long (the file then stays, as
// it would without the table). The path is taken as the process's working
// folder reads it at the signal. An entry is released after the file is
// renamed or removed, so that no moment leaves it unguarded.
inline constexpr int max_signal_removals = 16;
inline constexpr int max_signal_removal_path = 4096;
[[nodiscard]] int register_signal_removal(const char* path);
void release_signal_removal(int entry);

// A stream of the run's own that writes onto the file of standard output (a
// grid file named /dev/stdout, written through its own descriptor fd): the
// end by a signal then starts its message on a line of its own, since the
// stream's last bytes may end inside a line, and says after it that the
// file written there is cut short. The handler heeds a note only while fd
// is still open on the file of standard output, so a stream's close needs
// no release. A descriptor on another file is not noted; at most
// max_standard_output_streams are.
inline constexpr int max_standard_output_streams = 4;
void note_stream_onto_standard_output(int fd);

// Holds the ending requests (SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGUSR1,
// SIGUSR2, SIGALRM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS) across steps that must not be parted, such as the
// renames that put a pair of files in place: while a hold lasts, a request
// that reaches the process, on any of its threads, is kept; the end of the
// last hold then ends the program as the request would have (its files
// removed, its message, 128 + the signal). The requests are blocked on the
// holding thread meanwhile, so that none interrupts its calls. Holds nest
// on one thread; only one thread holds at a time. The fault signals are
// never held.
class ending_signals_held {
public:
  ending_signals_held();
  ~ending_signals_held();
  ending_signals_held(const ending_signals_held&) = delete;
  ending_signals_held& operator=(const ending_signals_held&) = delete;

private:
  sigset_t saved_mask_;  // the thread's signal mask before the hold
};

// The message a signal is reported with ("Error: Unknown signal\n" for others).
const char* signal_message(int signal_number);

// Flushes standard output; a non-zero code then shows the box "Hexforge
// Error" on an open display, its advice "Consult the Console Window And/Or
// the Session File" followed by the reason's lines, and writes the advice
// on standard error, followed without windows by a line that names standard
// output as the console, and by the reason when one is given (the lines
// naming what failed); the process ends with the code (0: silently).
[[noreturn]] void fatal_exit(int code, std::string_view reason = {});

}  // namespace hf::platform
