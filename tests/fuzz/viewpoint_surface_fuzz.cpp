// Fuzz target of the Viewpoint polygon surfaces: the input is the node file,
// a NUL byte and the element file of a "vpsd" command, read, checked, merged
// and stored as facet surfaces by the command's own reader.
#include <cstddef>
#include <cstdint>

#include "commands/definitions/surface_definition_commands.h"
#include "commands/wiring/surface_definition_wiring.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const auto [nodes, elements] = fuzz::split_at_nul(data, size);
  const std::string node_path = fuzz::write_input_file("surface.nod", nodes);
  const std::string element_path = fuzz::write_input_file("surface.ele", elements);
  const auto cc = fuzz::make_command_context();
  if (!cc) return 0;
  merge::merge_information_services merge_services;
  commands::install_surface_definitions(*cc, merge_services);
  fuzz::console_answers typed(cc->run.io, {"1 " + node_path + " " + element_path, ";"});
  (void)commands::viewpoint_surfaces_command(*cc, cc->surfaces, "vpsd    ");
  return 0;
}
