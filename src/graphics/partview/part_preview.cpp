// The preview and checkpoint of a block or cylinder part's pictures.
#include "graphics/partview/part_preview.h"

#include <algorithm>

#include "graphics/display/part_reference_grid.h"
#include "part/completion/end_of_part.h"
#include "part/node_arrays/live_tests.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/spacing/edge_distribution.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::graphics {

// True when on some axis the upper bound (entries 3 to 5) lies below the lower bound (entries 0 to
// 2). Equal bounds are not empty, so a flat part with z from 0 to 0 keeps its view.
bool view_extent_empty(const physical_view_state& view) {
  const std::array<float, 6>& e = view.model_extent;
  return e[3] < e[0] || e[4] < e[1] || e[5] < e[2];
}

bool project_part_nodes(part_picture_call& c) {
  part_picture_state& s = c.state;
  run::run_context& rc = c.rc;
  const std::array<int32_t, 3>& f = c.st.sizes.full_index_counts;
  // Widening the first factor makes the whole product 64-bit; three int32_t counts could overflow
  // before the size tests below.
  const int64_t count = int64_t{f[0]} * f[1] * f[2];
  const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, f[0], f[1], f[2]);
  const auto holds = [count](std::size_t size) { return static_cast<int64_t>(size) >= count; };
  if (count <= 0 || !holds(nodes.x.size()) || !holds(nodes.y.size()) || !holds(nodes.z.size()) ||
      !holds(nodes.status.size())) {
    // Emptied rather than left as they were: the highlight compares the size of physical_x with
    // the node count, so points of an earlier part can't be taken for this one.
    s.physical_x.clear();
    s.physical_y.clear();
    s.physical_depth.clear();
    return false;
  }
  const auto n = static_cast<std::size_t>(count);
  std::vector<float> x(n), y(n), z(n);
  for (std::size_t m = 0; m < n; ++m) {
    x[m] = nodes.x[m];
    y[m] = nodes.y[m];
    z[m] = nodes.z[m];
  }
  s.physical_x.assign(n, 0.0f);
  s.physical_y.assign(n, 0.0f);
  s.physical_depth.assign(n, 0.0f);
  const part::attribute_reader attributes(rc.ws, c.st.space, c.st.sizes.attribute_sections);
  const part::live_test_context live{nodes.status, f[0], f[1], f[2], c.st.space};
  // Kinds 2 and 3 pass through; another value, such as 0, is handed on as 1.
  const int32_t kind = c.st.copy.part_coordinate_kind;
  const part_grid_nodes grid{.live = live,
                             .attributes = attributes,
                             .x = x,
                             .y = y,
                             .z = z,
                             .coordinate_kind = kind == 2 || kind == 3 ? kind : 1,
                             .degrees_to_radians = rc.constants.degrees_to_radians};
  graphics_state& g = c.pc.g;
  // Screen y goes before screen x here, as in the line pictures of the highlight; exchanging the
  // two would swap the screen axes.
  build_part_reference_grid(g.view, g.matrix, g.picture, grid, s.physical_y, s.physical_x, s.physical_depth);
  return true;
}

// The order matters: coordinates are previewed first, then the view may be refitted, and the
// projection comes last because it uses both.
void run_part_preview(part_picture_call& c, int32_t update_state,
                      const std::function<void(part_picture_call& c)>& set_view_from_extent, bool skip_expressions) {
  ++c.state.previews_run;
  part::preview_part_coordinates(c.rc, c.st,
                                 skip_expressions ? part::preview_expressions::skip : part::preview_expressions::apply);
  physical_view_state& view = c.pc.g.view;
  if ((update_state == 1 || view_extent_empty(view)) && set_view_from_extent) {
    set_view_from_extent(c);
    // The middle of the z extent, read after the view was set up: z from -2 to 6 gives 2. When the
    // view is kept, the offset stays too.
    c.state.picture_depth_offset = 0.5f * (view.model_extent[2] + view.model_extent[5]);
  }
  (void)project_part_nodes(c);
}

void save_part_checkpoint(part_picture_call& c) {
  run::run_context& rc = c.rc;
  const std::array<int32_t, 3>& f = c.st.sizes.full_index_counts;
  const int64_t count = int64_t{f[0]} * f[1] * f[2];
  // The snapshot takes its node count as int32_t, so a larger part is left without a checkpoint.
  if (count <= 0 || count > INT32_MAX) return;
  const auto n = static_cast<std::size_t>(count);
  const part::part_node_arrays nodes = part::node_arrays_of(rc.ws, f[0], f[1], f[2]);
  if (nodes.x.size() < n || nodes.y.size() < n || nodes.z.size() < n || nodes.status.size() < n) return;
  const part::edge_spacing_ratio_tables ratios = part::edge_spacing_ratios_of(rc.ws, c.st.space, 3);
  // Each of the three ratio sections must hold this many entries, since the save is given the same
  // count for all.
  const int32_t m = ratios.nri * ratios.nrj * ratios.nrk;
  for (const part::real_words& section : ratios.sections) {
    if (static_cast<int32_t>(section.size()) < m) return;
  }
  // The remap of the next preview reads the same layout back.
  if (run::save_part_snapshot_3d(rc, nodes.x.words(), nodes.y.words(), nodes.z.words(), nodes.status,
                                 static_cast<int32_t>(n), ratios.sections[0].words(), ratios.sections[1].words(),
                                 ratios.sections[2].words(), m) != run::io_ok) {
    return;
  }
  // Moved only after a successful save; the early returns leave the earlier threshold in force.
  c.st.lists.region_skip_threshold = part::current_command_sequence(c.st.lists);
}

}  // namespace hf::graphics
