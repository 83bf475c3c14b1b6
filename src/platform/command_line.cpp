// Command-line arguments: the table of the process arguments with the program's
// own path as argument 0, and the search for the running executable.

#include "platform/command_line.h"

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace hf::platform {

namespace {

struct argument_table {
  std::array<std::string, argument_table_entries> entries;
  int count = 0;  // arguments entered, argument 0 included
  bool filled = false;
  std::string given_program;  // argv[0] as the process received it
};

argument_table& arguments() {
  static argument_table table;
  return table;
}

std::string absolute_path(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return {};
  return resolved;
}

bool is_executable_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::optional<std::string> find_executable_on_path(std::string_view name, std::string_view path_value) {
  if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
  while (!path_value.empty()) {
    const std::size_t colon = path_value.find(':');
    std::string_view entry = path_value.substr(0, colon);
    path_value = colon == std::string_view::npos ? std::string_view{} : path_value.substr(colon + 1);
    if (entry.empty()) continue;
    std::string candidate(entry);
    if (candidate.back() != '/') candidate.push_back('/');
    candidate.append(name);
    if (is_executable_file(candidate)) {
      std::string full = absolute_path(candidate);
      return full.empty() ? candidate : full;
    }
  }
  return std::nullopt;
}

std::string find_own_executable() {
  char link[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link - 1);
  if (n > 0) return std::string(link, static_cast<std::size_t>(n));

  const std::string& given = arguments().given_program;
  if (given.empty()) return {};
  if (given.find('/') != std::string::npos) return absolute_path(given);
  const char* path = std::getenv("PATH");
  return find_executable_on_path(given, path != nullptr ? path : "").value_or(std::string{});
}

void split_command_line(int argc, char** argv) {
  argument_table& table = arguments();
  for (std::string& entry : table.entries)
    entry.clear();
  table.count = 0;
  table.filled = true;
  table.given_program = argc > 0 && argv != nullptr && argv[0] != nullptr ? argv[0] : "";

  std::string own = find_own_executable();
  table.entries[0] = own.empty() ? table.given_program : own;
  table.count = 1;
  for (int k = 1; k < argc && table.count < max_arguments; ++k) {
    if (argv[k] == nullptr) break;
    table.entries[static_cast<std::size_t>(table.count++)] = argv[k];
  }

  // A lone argument without "=" names the command file; a lone option such
  // as "-nogui" or "-v" stays an option.
  const std::string& lone = table.entries[1];
  if (table.count == 2 && lone.find('=') == std::string::npos && !lone.starts_with('-')) {
    table.entries[2] = table.entries[1];
    table.entries[1] = "i=";
    table.count = 3;
  }
}

namespace {

// The number of arguments after argument n that the "len" specifier starting
// there takes: its text is completed from the next argument when blank, and
// from the one after when it is then exactly "=".
int len_specifier_extent(int n, int count) {
  const auto non_blank = [](const std::string& text) {
    std::string out;
    for (char c : text)
      if (c != ' ') out.push_back(c);
    return out;
  };
  std::string text = non_blank(get_argument(n).substr(3));
  int taken = 0;
  if (text.empty() && n + taken < count) text += non_blank(get_argument(n + ++taken));
  if (text == "=" && n + taken < count) ++taken;
  return taken;
}

}  // namespace

int option_value_count(std::string_view option) {
  constexpr int background_values = 3;
  if (option == "-bg") return background_values;
  if (option.starts_with("-font") || option.starts_with("-display") || option.starts_with("-backing")) return 1;
  return 0;
}

bool is_help_option(std::string_view arg) { return arg == "-h" || arg == "-help" || arg == "--help"; }

namespace {

// The options of the program that begin with "-": the flags, and the window
// options with their values (option_value_count), the window options known by
// their first characters.
constexpr std::string_view dash_options[] = {"-nogui", "-v", "-bg"};
constexpr std::string_view dash_option_prefixes[] = {"-font", "-display", "-backing"};

bool is_dash_option(std::string_view arg) {
  if (is_help_option(arg)) return true;
  for (std::string_view name : dash_options) {
    if (arg == name) return true;
  }
  for (std::string_view prefix : dash_option_prefixes) {
    if (arg.starts_with(prefix)) return true;
  }
  return false;
}

// The options of the program written as "name=value"; "len" is read by its
// first three characters and so is no entry here.
constexpr std::string_view named_options[] = {"i=", "o=", "s=", "threads="};

bool is_named_option(std::string_view arg) {
  for (std::string_view name : named_options) {
    if (arg.starts_with(name)) return true;
  }
  return false;
}

// The arguments after the program path sorted by what they are: the command
// files they name, and the words that are no option of the program.
struct argument_walk {
  std::vector<std::string> command_files;
  std::vector<std::string> unknown_options;
};

argument_walk walk_arguments() {
  argument_walk walk;
  const int count = count_arguments();
  bool len_seen = false;
  for (int n = 1; n <= count; ++n) {
    const std::string arg = get_argument(n);
    if (arg.starts_with("-")) {
      if (!is_dash_option(arg)) walk.unknown_options.push_back(arg);
      n += option_value_count(arg);
    } else if (arg.starts_with("len") && !len_seen) {
      len_seen = true;
      n += len_specifier_extent(n, count);
    } else if (arg.starts_with("i=")) {
      if (arg.size() > 2) {
        walk.command_files.push_back(arg.substr(2));
      } else if (n < count) {
        walk.command_files.push_back(get_argument(++n));
      }
    } else if (arg.find('=') != std::string::npos) {
      // A later "len" specifier is not read, but it is an option still.
      if (!is_named_option(arg) && !arg.starts_with("len")) walk.unknown_options.push_back(arg);
      if (arg.ends_with("=")) ++n;  // "o=", "s=" and the like with their value as the next argument
    } else {
      walk.command_files.push_back(arg);
    }
  }
  return walk;
}

}  // namespace

std::vector<std::string> command_file_arguments() { return walk_arguments().command_files; }

std::vector<std::string> unknown_option_arguments() { return walk_arguments().unknown_options; }

std::string output_file_argument() {
  const int count = count_arguments();
  for (int n = 1; n <= count; ++n) {
    const std::string arg = get_argument(n);
    if (!arg.starts_with("o=")) continue;
    if (arg.size() > 2) return arg.substr(2);
    return n < count ? get_argument(n + 1) : std::string{};
  }
  return {};
}

bool standard_input_is_terminal() { return ::isatty(STDIN_FILENO) != 0; }

const char* get_argument_ptr(int n) {
  const argument_table& table = arguments();
  if (n < 0 || n >= table.count) return nullptr;
  return table.entries[static_cast<std::size_t>(n)].c_str();
}

std::string get_argument(int n) {
  const char* text = get_argument_ptr(n);
  return text != nullptr ? std::string(text) : std::string{};
}

int count_arguments() {
  const argument_table& table = arguments();
  return table.filled ? table.count - 1 : -1;
}

std::string full_command_line() {
  const argument_table& table = arguments();
  if (table.count == 0) return {};
  std::string line = "\"" + table.entries[0] + "\"";
  if (table.count == 1) return table.entries[0];
  for (int k = 1; k < table.count; ++k) {
    const std::string& argument = table.entries[static_cast<std::size_t>(k)];
    line.push_back(' ');
    const bool quote = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    if (quote) line.push_back('"');
    line += argument;
    if (quote) line.push_back('"');
  }
  return line;
}

}  // namespace hf::platform
