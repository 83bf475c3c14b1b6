// User preferences read from $HOME/.hexforge/options, and the exit confirmation.
// The file is only read: nothing is created when it or its folder is missing.

#include "platform/options_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "platform/display/display.h"

namespace hf::platform {

namespace {

constexpr std::size_t max_options_file_bytes = 65'536;

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

// A count of megabytes up to `largest`, in bytes; 0 for anything else.
int64_t megabytes_from_text(std::string_view value, int64_t largest) {
  value = trim_blanks(value);
  bool negative = false;
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
    negative = value.front() == '-';
    value.remove_prefix(1);
  }
  if (value.empty() || value.front() < '0' || value.front() > '9') return 0;
  int64_t megabytes = 0;
  for (char c : value) {
    if (c < '0' || c > '9') break;  // the number ends at its first non-digit, as "%d" reads it
    megabytes = megabytes * 10 + (c - '0');
    if (megabytes > largest) return 0;
  }
  if (negative || megabytes == 0) return 0;
  return megabytes * 1'000'000;
}

}  // namespace

std::string options_file_path() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return {};
  std::string path(home);
  if (path.back() != '/') path.push_back('/');
  return path + ".hexforge/options";
}

std::optional<std::string> find_option_in_text(std::string_view text, std::string_view name) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = trim_blanks(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (trim_blanks(line.substr(0, equals)) == name) return std::string(trim_blanks(line.substr(equals + 1)));
  }
  return std::nullopt;
}

std::optional<std::string> read_option(std::string_view name) {
  const std::string path = options_file_path();
  if (path.empty()) return std::nullopt;
  // Only a regular file is read: the open does not wait for the writer of a
  // FIFO, and the kind is checked on the open file itself.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text(max_options_file_bytes, '\0');
  std::size_t n = 0;
  while (n < text.size()) {
    const ssize_t got = ::read(fd, text.data() + n, text.size() - n);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    n += static_cast<std::size_t>(got);
  }
  ::close(fd);
  text.resize(n);
  return find_option_in_text(text, name);
}

int64_t memory_size_from_text(std::string_view value) {
  return megabytes_from_text(value, max_memory_len_megabytes);
}

int64_t memory_limit_from_text(std::string_view value) {
  return megabytes_from_text(value, max_memory_limit_megabytes);
}

int64_t get_memory_limit_option() {
  const std::optional<std::string> value = read_option("MemoryLimit");
  return value ? memory_limit_from_text(*value) : 0;
}

int64_t memory_ceiling_bytes() {
  if (const int64_t limit = get_memory_limit_option(); limit > 0) return limit;
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long page_size = ::sysconf(_SC_PAGESIZE);
  if (pages <= 0 || page_size <= 0) return 0;
  return static_cast<int64_t>(pages) * page_size;
}

int64_t get_memory_size_option() {
  const std::optional<std::string> value = read_option("MemoryLen");
  return value ? memory_size_from_text(*value) : 0;
}

bool exit_confirmation_is_off(std::string_view value) {
  return equals_ignoring_case(trim_blanks(value), "false");
}

bool confirm_exit() {
  static int confirmation = -1;  // -1 not yet read, 0 off, 1 on
  if (confirmation < 0) {
    const std::optional<std::string> value = read_option("ConfirmExit");
    confirmation = value && exit_confirmation_is_off(*value) ? 0 : 1;
  }
  if (confirmation == 0) return true;

  // With windows the question is a box on the screen, whatever standard
  // input is: the windows keep being drawn while it waits for its answer.
  if (display::display_is_open()) {
    return display::message_box(0, "This will end your Hexforge Session.\rDo you Really Want to Quit?",
                                "Confirm Program Exit", display::mb::yes_no | display::mb::icon_question) ==
           display::id::yes;
  }
  // Without windows the console asks; without a terminal to ask, the
  // program may end.
  if (::isatty(STDIN_FILENO) == 0) return true;
  std::fputs(
      "Confirm Program Exit: This will end your Hexforge Session.\n"
      "Do you Really Want to Quit? (yes/no) ",
      stdout);
  std::fflush(stdout);
  char answer[64] = {};
  if (std::fgets(answer, sizeof answer, stdin) == nullptr) return true;
  for (std::size_t n = std::char_traits<char>::length(answer); n > 0 && answer[n - 1] != '\n';) {
    const int c = std::getc(stdin);  // the rest of a long answer
    if (c == EOF || c == '\n') break;
  }
  return answer[0] == 'y' || answer[0] == 'Y';
}

}  // namespace hf::platform
