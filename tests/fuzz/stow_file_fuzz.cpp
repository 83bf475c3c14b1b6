// Fuzz target of the stow files: the input is the control phase's stow file;
// its directory is searched by label and each of its entries restored into
// the dialogue tables and the dialogue record file, and a restored dialogue
// builds its command, as EXEC does.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_support.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/quit_label_actions.h"
#include "ui/windows/window_interface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  auto io = std::make_unique<run::command_io>();
  auto wi = std::make_unique<ui::window_interface>();
  wi->interface_phase_word = 2;
  ui::dialogue_session& s = wi->dialogue_box;
  s.io = io.get();
  s.stow.folder = fuzz::private_folder();
  s.stow.phase_digit = 1;
  if (ui::open_dialogue_record_file(s) != run::io_ok) return 0;
  const std::string path = ui::stow_file_path(*wi, 1);
  (void)fuzz::write_input_file(path.substr(fuzz::private_folder().size()), data, size);
  (void)ui::find_stowed_dialogue(*wi, "one");
  for (int32_t entry = 1; entry <= ui::max_stow_entries && !io->run_ended; ++entry) {
    if (ui::restore_stowed_dialogue(*wi, entry) == 0) (void)ui::build_dialogue_command(*wi, 5);
  }
  return 0;
}
