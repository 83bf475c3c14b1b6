// Fuzz target of the NEUTRAL part reader: the input is the NEUTRAL file that
// readmesh "neutral" names, read as the part start reads it (the file name
// and "endpart" typed), then the last point buffer flushed.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "io/mesh_readers/neutral_part_reader.h"
#include "run/scratch/point_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const std::string path = fuzz::write_input_file("part.neu", data, size);
  const auto rc = fuzz::make_part_run();
  if (!rc) return 0;
  fuzz::console_answers typed(rc->io, {path, "endpart"});
  if (io::read_neutral_part(*rc) == io::neutral_read && rc->points.point_count != 0) {
    (void)run::transform_buffered_points(*rc, rc->ws.array(run::ws_slot::part_values), 1);
  }
  return 0;
}
