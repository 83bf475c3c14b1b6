// Fuzz target of the Viewpoint mesh reader: the input is the node file, a NUL
// byte and the element file of readmesh "viewpoint", read as one part, then
// the last point buffer flushed.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "io/mesh_readers/viewpoint_part_reader.h"
#include "run/scratch/point_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  const auto [nodes, elements] = fuzz::split_at_nul(data, size);
  const std::string node_path = fuzz::write_input_file("part.nod", nodes);
  const std::string element_path = fuzz::write_input_file("part.ele", elements);
  const auto rc = fuzz::make_part_run();
  if (!rc) return 0;
  const io::viewpoint_read_status status = io::read_viewpoint_part(*rc, node_path, element_path);
  if (status != io::viewpoint_read_status::node_file_missing && status != io::viewpoint_read_status::failed &&
      rc->points.point_count != 0) {
    (void)run::transform_buffered_points(*rc, rc->ws.array(run::ws_slot::part_values), 1);
  }
  return 0;
}
