// Program entry services: reporting run-time signals and ending a failed run.
// The handler uses only async-signal-safe calls (write(2) and _exit).

#include "platform/program_entry.h"

#include "platform/command_line.h"
#include "platform/display/display.h"
#include "platform/window/window_table.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

extern "C" void report_signal(int signal_number) {
  write_text(STDOUT_FILENO, signal_message(signal_number));
  ::_exit(signal_exit_base + signal_number);
}

constexpr int fault_signals[] = {SIGABRT, SIGFPE, SIGILL, SIGSEGV};
constexpr int request_signals[] = {SIGINT, SIGTERM, SIGQUIT};

}  // namespace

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
      return "Termination request received\n";
    case SIGQUIT:
      return "Control+Break received\n";
    default:
      return "Error: Unknown signal\n";
  }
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
  for (int s : request_signals)
    ::sigaction(s, &action, nullptr);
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

void fatal_exit(int code) {
  std::fflush(stdout);
  if (display::display_is_open()) {
    window::destroy_window(0);
    // The box is modal on a real display; headless it answers at once.
    if (code != 0)
      (void)display::message_box(0, "Consult the Console Window\rAnd/Or the Session File",
                                 "Hexforge Error", display::mb::icon_hand);
  }
  if (code != 0) {
    std::fputs("Hexforge Error: Consult the Console Window\nAnd/Or the Session File\n", stderr);
    std::fflush(stderr);
  }
  std::exit(code);
}

}  // namespace hf::platform
