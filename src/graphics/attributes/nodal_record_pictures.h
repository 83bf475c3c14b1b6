// Pictures of nodal records of the display picture: the nodes of the nodal
// print blocks (crosses and numbers), the temperature profile nodes of one
// load curve (octagons, large and red where seen, small and magenta where
// hidden) and the ALE smoothing constraints (the line between the two nodes
// that hold each constrained node, drawn once two of its nodes are seen).
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "graphics/attributes/attribute_picture_output.h"
#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::graphics {
namespace picture_marks {

// The boundary records (10 words) from the first on; next is false at the
// end or on a failed read.
struct boundary_record_source {
  std::function<void()> rewind;
  std::function<bool(run::boundary_record&)> next;
};

// The part of a node as the pictures walk their records: the position p
// returns to 1 when n lies below part p's first node and advances while n
// lies above its last; past the last part the node has no part (0) and the
// next search starts at part 1 again.
class node_part_walk {
 public:
  node_part_walk(std::span<const int32_t> part_ranges, int32_t part_count) : ranges_(part_ranges), parts_(part_count) {}
  int32_t part_of(int32_t n);
  // Word w (from 1) of part p's range record, 0 outside the table.
  [[nodiscard]] int32_t word(int32_t p, int32_t w) const;

 private:
  std::span<const int32_t> ranges_;
  int32_t parts_ = 0;
  int32_t p_ = 1;
};

void draw_nodal_print_blocks(const attribute_output& out, const attribute_frame& f, label_cell_grid& grid,
                             const boundary_record_source& records);
void draw_temperature_profile(const attribute_output& out, const attribute_frame& f,
                              const boundary_record_source& records, std::span<const int32_t> part_ranges,
                              int32_t part_count, int32_t load_curve);
void draw_ale_smoothing(const attribute_output& out, const attribute_frame& f, const boundary_record_source& records,
                        std::span<const int32_t> part_ranges, int32_t part_count);

}  // namespace picture_marks

// Items 18, 70 and 71 of the display picture.
void display_nodal_print_blocks(graphics_state& g, const display_item_call& call);
void display_temperature_profile(graphics_state& g, const display_item_call& call);
void display_ale_smoothing(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
