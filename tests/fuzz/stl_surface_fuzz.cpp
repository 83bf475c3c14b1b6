// Fuzz target of the STL readers: the input is the file of the surface
// definitions "sd 1 stl" and "sd 2 bstl", each read, merged into points and
// stored as a facet surface by the sd command's own reader.
#include <cstddef>
#include <cstdint>

#include "commands/definitions/surface_definition_commands.h"
#include "commands/wiring/surface_definition_wiring.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const std::string path = fuzz::write_input_file("model.stl", data, size);
  const auto cc = fuzz::make_command_context();
  if (!cc) return 0;
  merge::merge_information_services merge_services;
  commands::install_surface_definitions(*cc, merge_services);
  fuzz::console_answers typed(cc->run.io, {"1 stl " + path, ";", "2 bstl " + path, ";"});
  for (int k = 0; k < 2 && !cc->run.io.run_ended; ++k) {
    (void)commands::define_surface_command(*cc, cc->surfaces, "sd      ");
  }
  return 0;
}
