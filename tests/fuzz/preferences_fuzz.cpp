// Fuzz target of the preferences file: the input is $HOME/.hexforge/options
// (HOME the private folder), from which every value the program asks for is
// read and decoded.
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "fuzz_support.h"
#include "platform/options_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  static const bool home_set = [] {
    std::error_code ec;
    std::filesystem::create_directories(fuzz::private_folder() + ".hexforge", ec);
    return ::setenv("HOME", fuzz::private_folder().c_str(), 1) == 0;
  }();
  if (!home_set) return 0;
  (void)fuzz::write_input_file(".hexforge/options", data, size);
  for (const char* name : {"ConfirmExit", "Font", "MemoryLen", "MemoryLimit", "NumButtons"}) {
    const std::optional<std::string> value = platform::read_option(name);
    if (value && std::string_view(name) == "ConfirmExit") (void)platform::exit_confirmation_is_off(*value);
  }
  (void)platform::get_memory_size_option();
  (void)platform::get_memory_limit_option();
  (void)platform::memory_ceiling_bytes();
  return 0;
}
