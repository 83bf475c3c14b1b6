// The values of the last trisf command and the counts of its mesh.
#pragma once

#include <cstdint>

namespace hf::commands {

// The ten values of a trisf command (the curvature in radians), kept until
// the next trisf command, and the node and triangle counts of the last
// triangulation.
struct trisf_parameters {
  int32_t surface = 0;
  float max_area = 0, max_side = 0, max_aspect = 0, min_area = 0, boundary_size = 0;
  int32_t relaxation_steps = 0;
  float relaxation_step = 0, max_curvature = 0, curve_tolerance = 0;
  int32_t node_count = 0, triangle_count = 0;
};

}  // namespace hf::commands
