// Command-line arguments: the process arguments are entered once into a table
// whose argument 0 is the full path of the running program; the option readers
// of the run read single arguments from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hf::platform {

// Room for 50 entries; the entry after the last argument stays empty, so at
// most 49 arguments (argument 0 included) are entered and further ones ignored.
inline constexpr int argument_table_entries = 50;
inline constexpr int max_arguments = argument_table_entries - 1;

// Fills the argument table (again from empty when called twice). Argument 0 is
// find_own_executable(), or argv[0] as given when the path cannot be found;
// the others follow in order, each kept whole (a blank inside stays). When
// exactly one argument follows the program and it holds no "=", it becomes
// argument 2 and argument 1 becomes "i=".
void split_command_line(int argc, char** argv);

// Argument n (0 = the program path); "" when n is out of range.
std::string get_argument(int n);
// Argument n's text, nullptr when n is out of range.
const char* get_argument_ptr(int n);
// The number of arguments after the program path; -1 before the table is filled.
int count_arguments();
// The program path in double quotes, then the other arguments separated by
// blanks (one that holds a blank in double quotes); the path alone when there
// are no others.
std::string full_command_line();

// The number of arguments after option that are its values: 3 for "-bg", 1
// for the window options "-font", "-display" and "-backing" (known by their
// first 5 or 8 characters, as the window start-up reads them), else 0.
int option_value_count(std::string_view option);

// The command files the arguments name, in order: the value of "i=" (one
// argument "i=name", or "i=" and the name as two), and every word that is
// neither an option nor an option's value and holds no "=". Options are the
// words that begin with "-" with the values option_value_count gives them, the first
// argument that begins with "len" with the arguments its specifier takes, and
// words with "=" (a word ending in "=" takes the next argument). More than one
// name is a fault of the command line.
std::vector<std::string> command_file_arguments();

// The words that are no option of the program, in order: every word with "="
// but "i=", "o=", "s=", "threads=" and the "len" specifier (a later word
// beginning with "len" is taken for one too), and every word beginning with
// "-" but "-nogui", "-v", "-bg", the window options and the help requests;
// the option values the walk of command_file_arguments passes over are none.
// A word ending in "=" still takes the next argument as its value.
std::vector<std::string> unknown_option_arguments();

// "-h", "-help" and "--help": a request for the program's usage line.
[[nodiscard]] bool is_help_option(std::string_view arg);

// The output file the arguments name: the value of the first "o=" (one
// argument "o=name", or "o=" and the name as two); "" when there is none.
std::string output_file_argument();

// Whether standard input is a terminal (typed input) rather than a file or a pipe.
bool standard_input_is_terminal();

// The full path of the running program: /proc/self/exe, else the argv[0] given
// to split_command_line made absolute (a bare name searched on PATH); "" when
// it cannot be found.
std::string find_own_executable();
// A bare program name searched in the directories of a PATH value (entries
// between colons, empty entries skipped): the first regular executable file
// found, made absolute.
std::optional<std::string> find_executable_on_path(std::string_view name, std::string_view path_value);

}  // namespace hf::platform
