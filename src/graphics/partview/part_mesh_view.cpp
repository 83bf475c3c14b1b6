// The current part's arrays as the part pictures and their redraw read them.
#include "graphics/partview/part_mesh_view.h"

#include <algorithm>

#include "graphics/display/display_driver.h"
#include "graphics/hidden/raster_buffers.h"
#include "merge/merge_state.h"

namespace hf::graphics {
namespace {

// Floor on the pixel count the raster store is sized for, not on the picture's shape: a 20 by 30
// raster has 600 pixels, gets room for 1024, and keeps its width of 20 and height of 30.
constexpr int64_t least_part_raster_pixels = 1024;

// The product is formed in 64 bits, so large index counts do not overflow on the way. A zero count
// in one direction gives 0 nodes, which leaves the view unprojected.
std::size_t full_node_count(const part::part_phase_state& st) {
  const std::array<int32_t, 3>& f = st.sizes.full_index_counts;
  return static_cast<std::size_t>(std::max<int64_t>(int64_t{f[0]} * f[1] * f[2], 0));
}

// Here each count is clamped before the product, so counts of -1, -1 and 5 give 0 points rather
// than 5.
std::size_t reduced_point_count(const part::part_phase_state& st) {
  const std::array<int32_t, 3>& r = st.space.reduced_index_counts;
  return static_cast<std::size_t>(int64_t{std::max(r[0], 0)} * std::max(r[1], 0) * std::max(r[2], 0));
}

}  // namespace

// Members are built in the order the class declares them, and later ones read earlier ones: the
// items need the attribute reader, the region needs nodes and items, the index grid needs
// attributes and flags. Moving a declaration in the header can therefore make an initializer read
// a member not yet built.
part_mesh_view::part_mesh_view(const part_picture_call& c)
    : c_(c),
      nodes_(part::node_arrays_of(c.rc.ws, c.st.sizes.full_index_counts[0], c.st.sizes.full_index_counts[1],
                                  c.st.sizes.full_index_counts[2])),
      attributes_(c.rc.ws, c.st.space, c.st.sizes.attribute_sections),
      items_(attributes_),
      flags_(part::part_region_display_flags(c.rc.ws, c.st)),
      region_{{nodes_.status, c.st.sizes.full_index_counts[0], c.st.sizes.full_index_counts[1],
               c.st.sizes.full_index_counts[2], c.st.space},
              items_,
              c.rc.settings.element_order},
      index_grid_{.v = c.state.index_y,
                  .u = c.state.index_x,
                  .space = c.st.space,
                  .attributes = attributes_,
                  .face_bits = flags_.faces,
                  .face_words = flags_.face_column_words,
                  .edge_bits = flags_.edges,
                  .edge_words = flags_.edge_column_words,
                  .corner_bits = {},
                  .corner_words = 0} {
  // Sets 7 to 9 of the line table: the lines the pictures show (the edges
  // of the shown faces and the edges shown on their own), which the index
  // picks and the highlight read.
  if (const int32_t w = flags_.edge_column_words; w > 0 && flags_.edges.size() >= 9 * static_cast<std::size_t>(w))
    attributes_.mark_visible_lines(flags_.faces, flags_.face_column_words, flags_.edges,
                                   flags_.edges.subspan(6 * static_cast<std::size_t>(w)), w);
  const part_picture_state& s = c.state;
  const std::size_t count = full_node_count(c.st);
  // Tested once, at construction. Nodes projected after the view is made do not turn this flag on,
  // so callers project first and build the view afterwards.
  projected_ = count > 0 && s.physical_x.size() >= count && s.physical_y.size() >= count &&
               s.physical_depth.size() >= count && nodes_.status.size() >= count;
  const std::size_t reduced = reduced_point_count(c.st);
  lattice_projected_ = reduced > 0 && s.index_x.size() >= reduced && s.index_y.size() >= reduced;
  if (!projected_) return;
  const std::array<int32_t, 3>& f = c.st.sizes.full_index_counts;
  // Built only past the test above, so each coordinate array covers the full grid. The vertical
  // coordinate goes into v and the horizontal one into u.
  physical_.emplace(part_picture{.v = s.physical_y,
                                 .u = s.physical_x,
                                 .w = s.physical_depth,
                                 .live = {nodes_.status, f[0], f[1], f[2], c.st.space},
                                 .attributes = attributes_,
                                 .face_bits = flags_.faces,
                                 .face_words = flags_.face_column_words,
                                 .edge_bits = flags_.edges,
                                 .edge_words = flags_.edge_column_words,
                                 .front_clip = c.pc.g.picture.front_clip_depth});
}

// Leaves scene.mesh alone; the caller sets it from physical() when the nodes are projected.
void part_mesh_view::fill_scene_records(part_window_scene& scene, int32_t surface_count) const {
  const run::run_context& rc = c_.rc;
  const run::work_space& ws = rc.ws;
  const merge::node_table_view table = merge::global_node_table(c_.rc);
  scene.elm_faces = ws.array(run::ws_slot::picture_items);
  scene.elm_face_count = c_.st.elm_selection_count;
  scene.nodes = table.words;
  scene.node_count = table.node_count;
  scene.outlines = ws.array(run::ws_slot::boundary_face_nodes);
  scene.part_display = ws.array(run::ws_slot::part_ranges);
  scene.part_count = rc.state.get_state_word(run::state_word::parts_started);
  scene.ws = &ws;
  scene.surface_count = surface_count;
  scene.surface_line_mode = c_.state.surface_interiors_off;
}

display_raster part_display_raster(std::vector<int32_t>& store, const run::raster_size& size, bool clear) {
  const int64_t pixels = std::max(int64_t{size.width} * size.height, least_part_raster_pixels);
  const int64_t words = display_store_words(pixels);
  // A store that already has the right word count is kept as it is. That lets a later call with
  // clear off read the depths an earlier picture left there; a change of size throws them away and
  // starts from zeros.
  if (static_cast<int64_t>(store.size()) != words) store.assign(static_cast<std::size_t>(words), 0);
  display_raster d = display_raster_over(store, pixels, size.width, size.height);
  if (clear && raster_buffers_fit(d)) clear_raster_buffers(d);
  return d;
}

}  // namespace hf::graphics
