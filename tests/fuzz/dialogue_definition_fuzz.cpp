// Fuzz target of the dialogue definition files: the input is box.data1 of
// the program folder, and the dialogue named by the first word of its first
// line is read into the dialogue tables, as opening the dialogue does.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "fuzz_support.h"
#include "ui/dialogue/dialogue_opening.h"
#include "ui/windows/window_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  (void)fuzz::write_input_file("box.data1", data, size);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view name = text.substr(0, text.find_first_of(" \n"));
  auto io = std::make_unique<run::command_io>();
  auto wi = std::make_unique<ui::window_interface>();
  wi->program_folder = fuzz::private_folder();
  wi->interface_phase_word = 2;  // the control phase: box.data1
  wi->dialogue_box.io = io.get();
  int32_t status = 1;
  ui::read_dialogue_definition(*wi, name, static_cast<int32_t>(name.size()), status);
  return 0;
}
