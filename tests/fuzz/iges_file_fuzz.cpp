// Fuzz target of the IGES reader: the input is the file of an "iges" command,
// read into the run's IGES tables with the curve and surface evaluation the
// run installs, then its entity lists built, as the command does.
#include <cstddef>
#include <cstdint>

#include "commands/command_context.h"
#include "commands/geometry_import/iges_file_commands.h"
#include "commands/geometry_import/iges_import_commands.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const std::string path = fuzz::write_input_file("model.igs", data, size);
  const auto cc = fuzz::make_command_context();
  if (!cc) return 0;
  commands::install_iges_evaluation(*cc);
  cc->iges.reset_for_run();
  io::iges_read_ranges ranges;
  (void)commands::read_iges_file_into_lists(*cc, path, ranges);
  return 0;
}
