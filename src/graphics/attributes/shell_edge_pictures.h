// Shell check pictures of the display picture: the free edges of the shell
// mesh in red where the model does not hide them, and every shown shell as
// the slab its corner thicknesses give it, offset to both sides along the
// corner normals and drawn as the twelve edges of a hexahedron.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "graphics/attributes/attribute_picture_output.h"
#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/view/view_projection.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::graphics {

// Edges of the slab: points 1-4 on the side of the normals, 5-8 opposite.
inline constexpr std::array<std::array<int32_t, 2>, 12> shell_slab_edges{
    {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {1, 5}, {5, 6}, {6, 7}, {7, 8}, {8, 5}, {2, 6}, {3, 7}, {4, 8}}};

namespace picture_marks {

// The free edges (2 merged numbers an edge) in red, each drawn where it is
// not hidden; edges naming a node without a point are left out.
void draw_shell_free_edges(const attribute_output& out, const attribute_frame& f, std::span<const int32_t> edges,
                           int32_t edge_count);

// What the thickness picture reads: node coordinates by node number (n at
// n - 1), the part ranges (31 words a part) and material headers (10 words
// a material), the shell count, the next unit-8 record (false at the end or
// on a failed read) and the projection of a model point.
struct shell_slab_inputs {
  std::span<const float> x, y, z;
  std::span<const int32_t> part_ranges;
  int32_t part_count = 0;
  std::span<const int32_t> material_headers;
  int32_t shell_count = 0;
  std::function<bool(run::shell_record&)> next_record;
  std::function<screen_point(float x, float y, float z)> project;
};
// The eight slab points of a shell record (model coordinates), false when a
// node lies outside the coordinates.
[[nodiscard]] bool shell_slab_points(const shell_slab_inputs& in, const run::shell_record& r,
                                     std::array<std::array<float, 3>, 8>& points);
void draw_shell_thickness(const attribute_output& out, const attribute_frame& f, const shell_slab_inputs& in);

}  // namespace picture_marks

// Items 64 and 65 of the display picture.
void display_shell_free_edges(graphics_state& g, const display_item_call& call);
void display_shell_thickness(graphics_state& g, const display_item_call& call);

// 65 "thic" of the draw picture: the twelve edges of each drawn shell's slab
// through draw_clipped_segment, in the marker colour, without a depth test;
// a model without shells draws nothing, not even the caption.
void draw_shell_thickness_edges(graphics_state& g, const picture_marks::shell_slab_inputs& in, int32_t marker_colour,
                                int32_t caption_switch);
// The inputs of the shell slabs from the merged model, records rewound; the
// coordinates are views of nodes, which must outlive the inputs.
picture_marks::shell_slab_inputs shell_slab_inputs_of(graphics_state& g, merge::merge_context& mc,
                                                      const merged_node_columns& nodes);

}  // namespace hf::graphics
