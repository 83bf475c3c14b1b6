// The CFD grid writers as the merge phase's "write" calls them: the merged
// model's nodes in node order, and one entry per written format. Each entry
// reports its own errors, removes the files of a failed write and returns
// the number of files it completed.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <string>

#include "run/run_context.h"

namespace hf::io {

// Gives every vertex of x, y, z (node order) the coordinates of its merged
// node as the mesh is merged (merged numbers 1..merged_count). The rule is
// the merge phase's, handed to the writers by its "write".
using merged_coordinates_rule = void (*)(std::span<float> x, std::span<float> y, std::span<float> z,
                                         std::span<const int32_t> merged_numbers, int32_t merged_count);

// The merged model's coordinates: node n (from 0) is word n of each block,
// an IEEE single in a work-space word; merged_numbers holds node n's merged
// node number (1 to state word 13; 0 for a node that takes no part), and
// take_merged_coordinates the rule that places the nodes as merged (none:
// the coordinates are those of the nodes as merged already). The views are
// valid until the next call that can move work-space arrays.
struct cfd_model_nodes {
  std::span<const int32_t> x_words, y_words, z_words;
  std::span<const int32_t> merged_numbers;
  merged_coordinates_rule take_merged_coordinates = nullptr;

  int64_t count() const { return static_cast<int64_t>(x_words.size()); }
  float x(int64_t n) const { return std::bit_cast<float>(x_words[static_cast<std::size_t>(n)]); }
  float y(int64_t n) const { return std::bit_cast<float>(y_words[static_cast<std::size_t>(n)]); }
  float z(int64_t n) const { return std::bit_cast<float>(z_words[static_cast<std::size_t>(n)]); }
};

// The CFX4 grid file of the model's super blocks, named file_name.
[[nodiscard]] int write_cfx4_model(run::run_context& rc, const cfd_model_nodes& nodes, const std::string& file_name);

// The TASCflow GRD and BCF files, base_name + ".grd" and base_name + ".bcf".
[[nodiscard]] int write_tascflow_model(run::run_context& rc, const cfd_model_nodes& nodes,
                                       const std::string& base_name);

}  // namespace hf::io
