// The item pictures of the display picture: one row per group of picture
// item codes naming the operation, the code it is told and what it is
// given, and the dispatcher that prepares the call and makes it.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"

namespace hf::graphics {

// What an operation is given besides the item word and caption switch.
enum display_item_input : uint32_t {
  item_node_arrays = 1u << 0,    // projected node arrays (screen y, x, depth) and merged numbers
  item_screen_only = 1u << 1,    // only the screen y and x arrays: no depths, no depth buffer
  item_no_depth_buffer = 1u << 2,
  item_coverage_mask = 1u << 3,
  item_display_mode = 1u << 4,   // told the mode 2 (display)
};

// Which picture word an operation gets as its element number word.
enum class display_item_number { none, marked_element, located_node, located_2d, located_1d, print_blocks,
                                 derived_print_blocks };

struct display_item_row {
  std::initializer_list<int32_t> items;
  display_item_operation operation;
  std::initializer_list<int32_t> told;  // one code per item, in the order of items; empty: none
  uint32_t inputs;
  display_item_number number;
  std::initializer_list<int32_t> marked_points;  // points projected per item; empty: none
};

// The row of an item code with the position of the code in it; nullptr
// for a code without an item picture.
[[nodiscard]] const display_item_row* display_item_row_of(int32_t item, std::size_t& position);

// The picture words the dispatcher reads.
struct display_item_words {
  int32_t item = 0;
  int32_t marked_element = 0;
  int32_t located_node = 0;
  int32_t located_2d = 0;
  int32_t located_1d = 0;
  std::array<int32_t, 3> print_block_words{};
  std::span<const float> marked_model_points;  // x, y, z a point, up to 20 points
};

// The call of an item: told code, mode, inputs, element number word and the
// marked points projected into projected (3 words a point). False for a
// code without an item picture.
[[nodiscard]] bool prepare_display_item(const display_item_words& w, const physical_view_state& view,
                                        const physical_view_matrix& matrix, std::array<float, 60>& projected,
                                        display_item_operation& operation, display_item_call& call);

// The located points an item marks: 8, 4, 2, 8 and 20 for items 41, 43,
// 44, 45 and 52, 1 for item 42, else 0.
[[nodiscard]] int32_t marked_item_point_count(int32_t item);
// Projects the first wanted points (x, y, z a point) into projected as
// screen x, screen y, depth; only as many as the model points hold, at
// most 20.
std::span<const float> project_marked_item_points(int32_t wanted, std::span<const float> model_points,
                                                 const physical_view_state& view, const physical_view_matrix& matrix,
                                                 std::array<float, 60>& projected);

// Prepares the item's call with the given raster and scaling and hands it
// to the hook. Returns whether the item has a picture; an unset hook draws
// nothing.
bool dispatch_display_item(const display_item_hook& hook, const display_item_words& w,
                           const physical_view_state& view, const physical_view_matrix& matrix,
                           const display_raster* raster, const raster_depth_scaling* scaling,
                           merge::merge_context* model);

}  // namespace hf::graphics
