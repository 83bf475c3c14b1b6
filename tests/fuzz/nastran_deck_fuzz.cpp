// Fuzz target of the NASTRAN import: the input is the bulk-data file that
// readmesh "nastran" names; the first pass reads and checks it (the file name
// and "endpart" typed), the second builds the part, which is then committed
// or rolled back as the part start does.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "io/nastran/nastran_first_pass.h"
#include "io/nastran/nastran_second_pass.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const std::string path = fuzz::write_input_file("deck.bdf", data, size);
  const auto rc = fuzz::make_part_run();
  if (!rc) return 0;
  // Material 1's extra word as the run set-up leaves it.
  if (!rc->ws.resize_ws_array(run::ws_slot::material_extra, 1)) return 0;
  run::set_real_word(rc->ws.array(run::ws_slot::material_extra), 1, -1.0f);
  fuzz::console_answers typed(rc->io, {path, "endpart"});
  io::nastran_import import;
  if (io::nastran_import_first_pass(*rc, import) != io::nastran_first_pass_done) return 0;
  io::nastran_model_counters model;
  const io::nastran_part_snapshot before = io::take_nastran_part_snapshot(*rc, model);
  io::nastran_part_output output;
  if (io::nastran_import_second_pass(*rc, import, model, output, 1) == io::nastran_part_made) {
    (void)io::commit_nastran_part(*rc, output);
  } else {
    io::roll_back_nastran_part(*rc, model, before, output);
  }
  return 0;
}
