// Fuzz target of the phase menu files: the input is menu.data1 of the program
// folder, looked up by "help WORD" as typed without windows, WORD taken from
// columns 3 on of the file's first lines (so that entries are found) and from
// a few fixed words.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "ui/command_window/menu_help_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  constexpr int looked_up_lines = 8;
  (void)fuzz::write_input_file("menu.data1", data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> typed = {"help", "help block", "help sd", "help part", "HELP zz"};
  std::size_t at = 0;
  for (int k = 0; k < looked_up_lines && at < text.size(); ++k) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    if (end - at > 2) typed.push_back("help " + std::string(text.substr(at + 2, end - at - 2)));
    at = end + 1;
  }
  std::vector<std::string> lines;
  for (const std::string& t : typed) (void)ui::answer_typed_help(t, fuzz::private_folder(), 1, lines);
  return 0;
}
