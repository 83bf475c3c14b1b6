// User preferences: "Name=value" lines of $HOME/.hexforge/options, read only
// (the file is never created). Values: ConfirmExit, Font, MemoryLen,
// MemoryLimit, NumButtons.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hf::platform {

// The value of the first line whose name equals name exactly (blanks around the
// name and the value are cut, lines beginning with "#" or ";" are comments);
// nullopt when HOME is unset, the file or the value is absent, or the file is
// not a regular file (a FIFO, a device, a folder: nothing waits on it).
std::optional<std::string> read_option(std::string_view name);
// The same on given file text, for tests and other readers.
std::optional<std::string> find_option_in_text(std::string_view text, std::string_view name);
// Where the options file is looked for; "" when HOME is unset or empty.
std::string options_file_path();

// MemoryLen x 1,000,000 (bytes). 0 when the value is absent, does not start with
// a number, is not positive, or is above max_memory_len_megabytes: a larger
// size would not fit a signed 32-bit count of bytes, so the run then uses its
// default size.
int64_t get_memory_size_option();
int64_t memory_size_from_text(std::string_view value);
inline constexpr int64_t max_memory_len_megabytes = 2'147;

// MemoryLimit x 1,000,000 (bytes): the most memory the work space may grow
// to. 0 when the value is absent, does not start with a number, is not
// positive or is above max_memory_limit_megabytes.
int64_t get_memory_limit_option();
int64_t memory_limit_from_text(std::string_view value);
inline constexpr int64_t max_memory_limit_megabytes = 1'000'000'000;
// The memory ceiling of the work space in bytes: MemoryLimit when it is set,
// otherwise the machine's physical memory (0 when that cannot be read).
int64_t memory_ceiling_bytes();

// ConfirmExit "False" in any case turns the exit confirmation off for the whole
// run (read at the first call only).
bool exit_confirmation_is_off(std::string_view value);
// True when the program may end: the confirmation is off, or the user answers
// Yes to "Do you Really Want to Quit?": in the box "Confirm Program Exit" while
// the windows are open, else on the console. Without windows and without a
// terminal on standard input the answer cannot be asked and the program may end.
bool confirm_exit();

}  // namespace hf::platform
