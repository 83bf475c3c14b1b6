// Fuzz target of the edge files: the input is the file of an "edgefile"
// command, whose edges "rlns" then reads, each as a new 2D curve.
#include <cstddef>
#include <cstdint>

#include "commands/command_context.h"
#include "commands/settings/import_options.h"
#include "fuzz_support.h"
#include "geometry/curves_2d/curve_2d_commands.h"
#include "geometry/curves_2d/edge_file_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const std::string path = fuzz::write_input_file("edges.edg", data, size);
  const auto cc = fuzz::make_command_context();
  if (!cc) return 0;
  run::run_context& rc = cc->run;
  fuzz::console_answers typed(rc.io, {path, "1"});
  (void)commands::edge_file_command(*cc, rc.settings.import_options, "edgefile");
  if (!rc.io.units.is_open(geometry::edge_file_unit_number)) return 0;
  rc.settings.current_command_keyword = "rlns    ";
  (void)geometry::define_2d_curve(rc, cc->expressions, cc->curves_2d);
  return 0;
}
