// Grid file block inputs: what the checks and warnings of a grid file take
// from its super blocks beyond their vertices (the part of each block, the
// blocks of cylinder parts, the resolution of the model moved to the
// origin), built once a file and read by both writers.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "io/cfd/checks/collapsed_corner_edges.h"
#include "io/cfd/joining/unjoined_contacts.h"
#include "run/comments/saved_comments.h"

namespace hf::io {

// The user part of every block (block b at b - 1), the blocks made by
// cylinder parts (ascending) and the file's digits with the resolution of
// the model moved to the origin (resolution_of_model), taken from the
// coordinates as the model holds them, before a merge gives a vertex its
// node's. Every refused pair of faces reads them; none scans the
// coordinates again.
struct grid_block_inputs {
  std::vector<int32_t> parts;
  std::vector<int32_t> cylinder_blocks;
  model_resolution resolution;

  // The inputs of super blocks 1..block_count of `store`, the coordinates
  // every vertex of the model in the file's digits.
  [[nodiscard]] static grid_block_inputs of(const run::saved_comments& store, int32_t block_count,
                                            std::span<const float> x, std::span<const float> y,
                                            std::span<const float> z, int significant_digits);
  // The same of the merged model's nodes.
  [[nodiscard]] static grid_block_inputs of(const run::saved_comments& store, int32_t block_count,
                                            const cfd_model_nodes& nodes, int significant_digits);

  // What the warning of contacts left unjoined knows of the blocks, with
  // the coordinates the model holds for each vertex (empty: those the file
  // writes).
  [[nodiscard]] block_origins origins(held_point_lookup held_point = {}) const {
    return {parts, cylinder_blocks, std::move(held_point), resolution.significant_digits,
            resolution.centred_resolution};
  }
};

}  // namespace hf::io
