// Fuzz target of the radius data files: the input is the file of the surface
// definitions "sd 1 vaz" and "sd 2 jplm", each read and stored by the sd
// command's own reader.
#include <cstddef>
#include <cstdint>

#include "commands/definitions/surface_definition_commands.h"
#include "commands/wiring/surface_definition_wiring.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const std::string path = fuzz::write_input_file("surface.vaz", data, size);
  const auto cc = fuzz::make_command_context();
  if (!cc) return 0;
  merge::merge_information_services merge_services;
  commands::install_surface_definitions(*cc, merge_services);
  fuzz::console_answers typed(cc->run.io, {"1 vaz " + path, "2 jplm " + path});
  for (int k = 0; k < 2 && !cc->run.io.run_ended; ++k) {
    (void)commands::define_surface_command(*cc, cc->surfaces, "sd      ");
  }
  return 0;
}
