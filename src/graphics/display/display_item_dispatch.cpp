// Dispatch of the display picture's item pictures by the picture item word:
// the table of rows, the projection of the marked points for the located
// elements and nodes, and the derived print-block word of item 67.
#include "graphics/display/display_item_dispatch.h"

#include <algorithm>

#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace display_item_dispatch_detail {

using op = display_item_operation;
using num = display_item_number;
// These short names keep the rows readable as bit sets. The two restricting flags stay spelled out
// because few rows use them: item_screen_only in the row of item 33 and item_no_depth_buffer in
// that of item 72.
constexpr uint32_t nodes = item_node_arrays;
constexpr uint32_t mask = item_coverage_mask;
constexpr uint32_t mode = item_display_mode;

// Items, operation, told codes, inputs, element number word, marked points.
const display_item_row item_rows[] = {
    {{1}, op::constraints, {}, nodes | mask, num::none, {}},
    {{2}, op::symmetry_plane_nodes, {}, nodes | mask, num::none, {}},
    {{3}, op::slide_surfaces, {}, nodes | mode, num::none, {}},
    {{5}, op::pressures, {}, nodes | mode, num::none, {}},
    {{6, 7, 15, 27}, op::nodal_loads, {}, nodes | mode, num::none, {}},
    {{4, 8, 9, 10, 11, 63}, op::thermal_boundaries, {}, nodes | mode, num::none, {}},
    {{12}, op::joints, {}, nodes | mask, num::none, {}},
    {{13, 14, 16}, op::temperatures, {}, nodes | mask | mode, num::none, {}},
    {{17}, op::element_axes, {}, nodes, num::none, {}},
    {{18}, op::nodal_print_blocks, {}, nodes | mask, num::none, {}},
    {{19}, op::print_blocks, {}, nodes | mask, num::print_blocks, {}},
    {{67}, op::print_blocks, {}, nodes | mask, num::derived_print_blocks, {}},
    {{21}, op::failure_symmetry_planes, {}, nodes | mode, num::none, {}},
    {{22, 46}, op::interface_segments, {}, nodes | mask | mode, num::none, {}},
    {{23}, op::node_numbers, {}, nodes | mask, num::none, {}},
    {{24, 25, 26}, op::element_numbers, {3, 2, 1}, nodes | mask, num::none, {}},
    {{30, 32}, op::quadratic_element_numbers, {1, 2}, nodes | mask, num::none, {}},
    {{33}, op::merged_nodes, {}, nodes | item_screen_only | mask | mode, num::none, {}},
    {{34, 35}, op::materials, {1, 2}, nodes | mask, num::none, {}},
    {{39}, op::shell_normals, {}, nodes | mode, num::none, {}},
    {{40}, op::radiation_surface_numbers, {}, nodes | mask | mode, num::none, {}},
    {{41}, op::marked_elements, {3}, mode, num::marked_element, {8}},
    {{43}, op::marked_elements, {2}, mode, num::located_2d, {4}},
    {{44}, op::marked_elements, {1}, mode, num::located_1d, {2}},
    {{45}, op::marked_elements, {5}, mode, num::marked_element, {8}},
    {{52}, op::marked_elements, {6}, mode, num::marked_element, {20}},
    {{42}, op::marked_nodes, {}, mode, num::located_node, {1}},
    {{47}, op::surfaces, {}, mask, num::none, {}},
    {{48}, op::surface_points, {}, mask, num::none, {}},
    {{49}, op::surface_edges, {}, mask, num::none, {}},
    {{50}, op::moments, {}, nodes | mode, num::none, {}},
    {{51}, op::curves, {}, mask, num::none, {}},
    {{53}, op::curve_points, {}, mask, num::none, {}},
    {{54}, op::boundary_velocities, {}, nodes, num::none, {}},
    {{55, 62}, op::inlets_outlets, {1, 2}, nodes, num::none, {}},
    {{57}, op::parts, {}, nodes | mask, num::none, {}},
    {{58}, op::springs, {}, nodes | mask, num::none, {}},
    {{59}, op::point_masses, {}, nodes | mask, num::none, {}},
    {{60}, op::node_set, {}, nodes | mask, num::none, {}},
    {{61}, op::heat_generation, {}, nodes | mask, num::marked_element, {}},
    {{64}, op::shell_free_edges, {}, nodes | mask, num::none, {}},
    {{65}, op::shell_thickness, {}, nodes | mask, num::none, {}},
    {{66}, op::brick_free_faces, {}, nodes | mask, num::none, {}},
    {{68}, op::ordered_node_set, {}, nodes | mask, num::none, {}},
    {{69}, op::local_constraints, {}, nodes, num::none, {}},
    {{70}, op::temperature_profile, {}, nodes | mask, num::none, {}},
    {{71}, op::ale_smoothing, {}, nodes | mask, num::none, {}},
    {{72}, op::gluings, {}, nodes | item_no_depth_buffer | mode, num::none, {}},
};

// Reads a per-item list of a row at the position the item has in row.items. A list shorter than
// the items, above all an empty one, yields the fallback, so a row that needs no told code or
// point count simply leaves its list empty.
template <class T>
T entry(std::initializer_list<T> list, std::size_t k, T fallback) {
  // Item 25 is the second code of its row, so k is 1 and the told list {3, 2, 1} gives 2.
  // Reordering items without reordering the other lists would hand out the wrong code.
  return k < list.size() ? *(list.begin() + k) : fallback;
}

}  // namespace display_item_dispatch_detail

// Linear search through the rows. The first row holding the code wins, so a code should stand in
// one row only. Codes 20, 28 and 56, for example, stand in none and give nullptr.
const display_item_row* display_item_row_of(int32_t item, std::size_t& position) {
  for (const display_item_row& row : display_item_dispatch_detail::item_rows) {
    const auto at = std::find(row.items.begin(), row.items.end(), item);
    if (at != row.items.end()) {
      // Written only on a match; after nullptr the caller's position keeps its old value.
      position = static_cast<std::size_t>(at - row.items.begin());
      return &row;
    }
  }
  return nullptr;
}

// Looks up the row and turns it into a call, leaving raster, scaling, model and joints at their
// null defaults. The returned call holds a span into projected, so that array must outlive the use
// of call.
bool prepare_display_item(const display_item_words& w, const physical_view_state& view,
                          const physical_view_matrix& matrix, std::array<float, 60>& projected,
                          display_item_operation& operation, display_item_call& call) {
  using namespace display_item_dispatch_detail;
  std::size_t k = 0;
  const display_item_row* row = display_item_row_of(w.item, k);
  // This test comes before any output is written, so operation, call and projected are untouched
  // when the result is false.
  if (row == nullptr) return false;
  operation = row->operation;
  // Clears whatever an earlier use of the same call object left behind, since the lines below do
  // not set every field.
  call = {};
  call.item = w.item;
  call.told = entry(row->told, k, 0);
  call.mode = (row->inputs & item_display_mode) != 0 ? 2 : 0;
  call.node_arrays = (row->inputs & item_node_arrays) != 0;
  // Depths go with the node arrays unless the row restricts the item to the screen arrays. Item 33
  // thus gets node_arrays true and node_depths false.
  call.node_depths = call.node_arrays && (row->inputs & item_screen_only) == 0;
  call.coverage_mask = (row->inputs & item_coverage_mask) != 0;
  switch (row->number) {
    case num::none: break;
    case num::marked_element: call.element_number = w.marked_element; break;
    case num::located_node: call.element_number = w.located_node; break;
    case num::located_2d: call.element_number = w.located_2d; break;
    case num::located_1d: call.element_number = w.located_1d; break;
    case num::print_blocks:
      call.element_number = w.marked_element;
      call.print_block_words = w.print_block_words;
      break;
    case num::derived_print_blocks:
      call.element_number = w.marked_element;
      // Integer division drops the remainder: a marked element word of 13 gives the words {2, 0,
      // 0}, and one of 5 gives {0, 0, 0}. The caller's print_block_words are not used for this
      // item.
      call.print_block_words = {w.marked_element / 6, 0, 0};
      break;
  }
  // A row without a marked_points list asks for 0 points, which gives an empty span. Item 43 asks
  // for 4 and gets 12 floats when at least 4 model points are supplied.
  call.marked_points = project_marked_item_points(entry(row->marked_points, k, 0), w.marked_model_points, view,
                                                  matrix, projected);
  return true;
}

// Fills projected from the front and returns a view of just the filled part; entries beyond it
// keep their earlier contents. The result refers to the caller's array and is valid only as long
// as that array.
std::span<const float> project_marked_item_points(int32_t wanted, std::span<const float> model_points,
                                                 const physical_view_state& view, const physical_view_matrix& matrix,
                                                 std::array<float, 60>& projected) {
  // Only as many as the model points given hold, at most 20.
  const auto held = static_cast<int32_t>(std::min<std::size_t>(model_points.size() / 3, 20));
  // A negative request becomes 0 and a large one is cut to the points held. With 8 wanted and 16
  // floats given, held is 16 / 3 = 5, the odd float is ignored and 5 points are projected.
  const int32_t n = std::clamp(wanted, 0, held);
  for (int32_t p = 0; p < n; ++p) {
    const auto m = static_cast<std::size_t>(3 * p);
    const screen_point q = project_point_to_screen(view, matrix, model_points[m], model_points[m + 1],
                                                   model_points[m + 2], view.perspective_angle, view.zoom_factor);
    // Screen x comes first here, unlike the projected node arrays, which are listed as screen y,
    // x, depth.
    projected[m] = q.u, projected[m + 1] = q.v, projected[m + 2] = q.depth;
  }
  return std::span<const float>(projected.data(), static_cast<std::size_t>(3 * n));
}

// Uses the same row entry as prepare_display_item, so a caller that gathers this many model points
// supplies just what the projection will ask for.
int32_t marked_item_point_count(int32_t item) {
  std::size_t k = 0;
  const display_item_row* row = display_item_row_of(item, k);
  return row == nullptr ? 0 : display_item_dispatch_detail::entry(row->marked_points, k, 0);
}

// Prepares the call, adds the depth buffer and model pointers, and invokes the hook synchronously.
// The return value tells whether the code has a row, not whether something was drawn.
bool dispatch_display_item(const display_item_hook& hook, const display_item_words& w,
                           const physical_view_state& view, const physical_view_matrix& matrix,
                           const display_raster* raster, const raster_depth_scaling* scaling,
                           merge::merge_context* model) {
  // Lives only for this call. A hook must copy marked_points if it needs them after returning.
  std::array<float, 60> projected{};
  display_item_operation operation{};
  display_item_call call;
  if (!prepare_display_item(w, view, matrix, projected, operation, call)) return false;
  std::size_t k = 0;
  // Repeats the lookup because prepare_display_item does not hand the row back. The row cannot be
  // null here, since the same item has just been found.
  const display_item_row* row = display_item_row_of(w.item, k);
  // Either flag withholds both raster and scaling, so an operation receives the pair or neither,
  // provided the caller passes both.
  const bool no_depth = (row->inputs & (item_screen_only | item_no_depth_buffer)) != 0;
  // These pointers are set after the preparation, which resets the whole call and would wipe them
  // if they were set earlier.
  call.raster = no_depth ? nullptr : raster;
  call.scaling = no_depth ? nullptr : scaling;
  call.model = model;
  // An empty std::function throws when called, hence the test.
  if (hook) hook(operation, call);
  return true;
}

}  // namespace hf::graphics
