// Grid file block inputs: the part of every super block, the blocks of
// cylinder parts and the centred resolution of the model, gathered once.
#include "io/cfd/grid_block_inputs.h"

#include <utility>

namespace hf::io {

grid_block_inputs grid_block_inputs::of(const run::saved_comments& store, int32_t block_count, std::span<const float> x,
                                        std::span<const float> y, std::span<const float> z, int significant_digits) {
  grid_block_inputs inputs;
  for (int32_t b = 1; b <= block_count; ++b) inputs.parts.push_back(store.user_part_of_record(b).part);
  inputs.cylinder_blocks = cylinder_part_blocks(store, block_count);
  inputs.resolution = resolution_of_model(x, y, z, significant_digits);
  return inputs;
}

grid_block_inputs grid_block_inputs::of(const run::saved_comments& store, int32_t block_count,
                                        const cfd_model_nodes& nodes, int significant_digits) {
  return of(store, block_count, coordinate_values(nodes.x_words), coordinate_values(nodes.y_words),
            coordinate_values(nodes.z_words), significant_digits);
}

}  // namespace hf::io
