// The gluing picture: the node numbers of each chosen gluing's first region
// from the grids' block lines, and their markers.
#include "graphics/attributes/gluing_pictures.h"

#include <algorithm>
#include <array>
#include <limits>

#include "merge/conditions/grid_gluing.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/text/number_text.h"

namespace hf::graphics {
namespace picture_marks {
namespace {

// The pixel int(size v + 1) - 1 lies in 0..size - 1.
bool on_raster(float v, int32_t size) {
  // For a size of 512, v = 0 gives p = 1 and pixel 0, while v = 1 gives p = 513 and is refused. A
  // NaN fails both comparisons.
  const float p = static_cast<float>(size) * v + 1.0f;
  return p >= 1.0f && p < static_cast<float>(size) + 1.0f;
}

}  // namespace

std::string gluing_caption(int32_t first_grid, int32_t sequence) {
  return "Hexforge display gluing between grids " + run::format_integer(first_grid, 4) + " and " +
         run::format_integer(sequence, 4);
}

void draw_clipped_hexagon(const attribute_output& out, float x, float y, float scale) {
  if (!out.pen.clipped) return;
  // The first corner is repeated at the end, so six segments close the outline. At (0.5, 0.5) with
  // scale 2, s is 0.02 and the first segment runs from (0.5, 0.52) to (0.48, 0.51).
  static constexpr std::array<std::array<float, 2>, 7> v{
      {{0, 1}, {-1, 0.5f}, {-1, -0.5f}, {0, -1}, {1, -0.5f}, {1, 0.5f}, {0, 1}}};
  const float s = 0.01f * scale;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    out.pen.clipped(x + s * v[i][0], y + s * v[i][1], x + s * v[i + 1][0], y + s * v[i + 1][1]);
  }
}

// Walks the records, picks those that match the selection, turns each cell of the first region
// into a global node number and marks the point that merged_number gives for it.
void draw_gluings(const attribute_output& out, const attribute_frame& f, const gluing_inputs& in) {
  if (in.mode == 2) draw_caption(out, f, gluing_caption(in.first_grid, in.sequence));
  out.set_colour(f.marker_colour);
  constexpr int words = merge::grid_gluing_record_words;
  // The smaller of the stated count and the whole records present, so that subspan stays inside
  // the table: 40 words hold 2 records of 17.
  const int64_t count = std::min<int64_t>(in.count, static_cast<int64_t>(in.table.size() / words));
  int32_t matches = 0;
  int64_t found = 0;
  for (int64_t g = 0; g < count; ++g) {
    const std::span<const int32_t> r = in.table.subspan(static_cast<std::size_t>(g * words), words);
    const int32_t grid_a = r[6];
    // The chosen grid may stand on either side of the gluing, but the nodes marked below are those
    // of the first side, grid r[6], in both cases.
    if (in.first_grid != 0 && grid_a != in.first_grid && r[13] != in.first_grid) continue;
    // Counted before the sequence test, so the sequence number runs over the matching gluings and
    // not over the table: first grid 3 with sequence 2 picks the second record that names grid 3.
    ++matches;
    if (in.sequence != 0 && matches != in.sequence) continue;
    // The grids are numbered one after another: grid A starts after the
    // nodes of grids 1 to A - 1. A grid without bounds ends the picture.
    if (!in.grid_bounds || grid_a < 1) return;
    // If grids 1 and 2 have 1000 and 500 nodes, grid 3 gets offset 1500 and its first node is
    // 1501.
    int64_t offset = 0;
    for (int32_t k = 1; k < grid_a; ++k) {
      const std::optional<io::super_block_bounds> b = in.grid_bounds(k);
      // Leaves the function, not just this gluing: markers already drawn stay, and the closing
      // warning is not written.
      if (!b) return;
      offset += b->node_count();
    }
    const std::optional<io::super_block_bounds> own = in.grid_bounds(grid_a);
    if (!own) return;
    const int64_t ni = own->ni(), nj = own->nj(), nk = own->nk();
    // Indices outside the grid would name nodes of other rows or grids.
    const auto low = [](int32_t v) { return std::max<int64_t>(v, 1); };
    const auto high = [](int32_t v, int64_t n) { return std::min<int64_t>(v, n); };
    // After clamping, a stored range 0 to 12 on a grid with ni = 10 runs from 1 to 10; a low bound
    // above its high bound draws nothing.
    for (int64_t k = low(r[4]); k <= high(r[5], nk); ++k) {
      for (int64_t j = low(r[2]); j <= high(r[3], nj); ++j) {
        for (int64_t i = low(r[0]); i <= high(r[1], ni); ++i) {
          // i runs fastest, then j, then k, all from 1: with ni = 10, cell (3, 2, 1) is node
          // offset + 13.
          const int64_t n = offset + ((k - 1) * nj + (j - 1)) * ni + i;
          // The number is built in 64 bits and dropped here when the narrowing cast below could
          // not hold it.
          if (n > std::numeric_limits<int32_t>::max()) continue;
          // The result counts from 1, hence the m - 1 in the lookups; 0 or less means there is no
          // point to mark.
          const int32_t m = merged_number(f, static_cast<int32_t>(n));
          if (m <= 0) continue;
          const float x = f.xs[static_cast<std::size_t>(m - 1)], y = f.ys[static_cast<std::size_t>(m - 1)];
          // Mode 0 leaves the frame edge to the clipped pen. Otherwise the centre must lie on the
          // raster, with y turned over because the test takes it from the top.
          if (in.mode == 0) {
            draw_clipped_hexagon(out, x, y, f.token_scale);
          } else if (on_raster(x, in.raster_width) && on_raster(1.0f - y, in.raster_height) && out.octagon) {
            out.octagon(x, y, f.token_scale);
          }
          // Counts nodes reached, including those whose marker fell off the raster, so the warning
          // speaks of missing gluings and not of an empty view.
          ++found;
        }
      }
    }
  }
  if (found == 0) out.write(" warning - no gluings found");
}

}  // namespace picture_marks

namespace {

void draw_gluings_of_model(graphics_state& g, merge::merge_context& mc, int32_t mode) {
  run::run_context& rc = mc.rc;
  display_item_call frame_call;
  // Only the model is set in this call, so the draw and display pictures get their frame in the
  // same way.
  frame_call.model = &mc;
  const picture_marks::attribute_frame f = picture_marks::display_frame_of(g, frame_call);
  picture_marks::gluing_inputs in;
  in.first_grid = mc.phase.labels.picture_range_first;
  in.sequence = mc.phase.conditions.words.gluing_sequence_number;
  in.table = rc.ws.array(run::ws_slot::grid_gluing_records);
  // Unless the list is marked as built the count is 0, so no record is read and the picture ends
  // with the warning.
  in.count = mc.phase.conditions.words.grtol_list_built == 1 ? mc.phase.conditions.words.grid_gluing_count : 0;
  in.grid_bounds = [&rc](int32_t grid) { return io::find_block_record(rc.comments, grid); };
  in.mode = mode;
  in.raster_width = rc.raster.width, in.raster_height = rc.raster.height;
  picture_marks::draw_gluings(picture_marks::picture_output(g, rc.io), f, in);
}

}  // namespace

void display_gluings(graphics_state& g, const display_item_call& call) {
  if (call.model != nullptr) draw_gluings_of_model(g, *call.model, 2);
}

void display_gluings(graphics_state& g, const draw_item_call& call) {
  if (call.model != nullptr) draw_gluings_of_model(g, *call.model, 0);
}

}  // namespace hf::graphics
