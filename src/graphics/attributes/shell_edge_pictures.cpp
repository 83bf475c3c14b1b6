// The shell free edge and shell thickness pictures.
#include "graphics/attributes/shell_edge_pictures.h"

#include <algorithm>
#include <bit>

#include "graphics/attributes/display_overlay.h"
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/hidden_line_segments.h"
#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/utilities/numeric_geometry.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace picture_marks {
namespace {

// Word w (from 1) of record r (from 1) of a table of n words a record; 0
// outside the table.
int32_t table_word(std::span<const int32_t> table, int32_t n, int32_t r, int32_t w) {
  // Record numbers start at 1, so a 0 or negative reference, such as a shell without a material,
  // reads as 0 instead of indexing before the table.
  if (r < 1) return 0;
  // The product is formed in 64 bits so that a large record number fails the size test below
  // instead of wrapping round. With 31 words a record, word 5 of record 2 sits at 31 * 1 + 5 - 1 =
  // 35.
  const int64_t at = int64_t{n} * (r - 1) + w - 1;
  return at < static_cast<int64_t>(table.size()) ? table[static_cast<std::size_t>(at)] : 0;
}

// Free edges lie on their own shell: the depth allowance of an edge on the
// surface it bounds keeps the rendered shell from hiding it.
constexpr int32_t free_edge_tolerance = 20;

}  // namespace

void draw_shell_free_edges(const attribute_output& out, const attribute_frame& f, std::span<const int32_t> edges,
                           int32_t edge_count) {
  // Caption and colour come before the raster test, so a call without a raster still leaves its
  // caption on the picture.
  draw_caption(out, f, "Hexforge view shell free edges");
  out.set_colour(2);
  if (f.raster == nullptr) return;
  // The smaller of the stated count and the whole pairs held bounds the loop: a count of 5 over 8
  // words draws 4 edges, and a negative count draws none. An odd word at the end is ignored.
  const int64_t count = std::min<int64_t>(edge_count, static_cast<int64_t>(edges.size() / 2));
  for (int64_t e = 0; e < count; ++e) {
    const int32_t a = edges[static_cast<std::size_t>(2 * e)], b = edges[static_cast<std::size_t>(2 * e + 1)];
    // This test has to stay ahead of raster_end, which is given the node numbers just as the table
    // holds them.
    if (!has_point(f, a) || !has_point(f, b)) continue;
    scan_end e1 = raster_end(f, a), e2 = raster_end(f, b);
    draw_line_hidden_tolerance(out.pen, *f.raster, e1, e2, free_edge_tolerance);
  }
}

// Record words 0 to 3 are the corner nodes and words 6 to 9 the bit patterns of the four corner
// thicknesses. On false the points are left as the caller passed them.
bool shell_slab_points(const shell_slab_inputs& in, const run::shell_record& r,
                       std::array<std::array<float, 3>, 8>& points) {
  const std::array<int32_t, 4> nodes{r[0], r[1], r[2], r[3]};
  std::array<run::vector3, 4> normals{};
  // The status test must precede the loop, which indexes the coordinates with node - 1 and makes
  // no range check of its own.
  if (run::quad_corner_normals(in.x, in.y, in.z, nodes, normals) != run::numeric_status::done) return false;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto n = static_cast<std::size_t>(nodes[k] - 1);
    const std::array<float, 3> p{in.x[n], in.y[n], in.z[n]};
    // Half the thickness goes to each side of the corner. A corner at z = 5 with normal (0, 0, 1)
    // and thickness 2 gives point k at z = 6 and point k + 4 at z = 4, the pairing that
    // shell_slab_edges relies on.
    const float half = std::bit_cast<float>(r[6 + k]) / 2.0f;
    for (std::size_t c = 0; c < 3; ++c) {
      points[k][c] = p[c] + half * normals[k][c];
      points[k + 4][c] = p[c] - half * normals[k][c];
    }
  }
  return true;
}

// Walks the parts in order and takes their shell records one after the other from next_record, so
// the reader must stand at the first record on entry. shell_slab_inputs_of leaves it there.
void draw_shell_thickness(const attribute_output& out, const attribute_frame& f, const shell_slab_inputs& in) {
  draw_caption(out, f, "Hexforge view shell thickness");
  // The caption is already out here, so a model without shells still gets it, unlike in
  // draw_shell_thickness_edges.
  if (in.shell_count <= 0 || !in.next_record) return;
  out.set_colour(f.marker_colour);
  const auto limit = static_cast<float>(f.eye_depth_limit - 1);
  for (int32_t p = 1; p <= in.part_count; ++p) {
    // Words 5 and 6 are the first and last shell slot of the part. They set how many records are
    // read, not where: the position comes from the reader alone, and a first slot above the last
    // reads nothing.
    const int32_t first = table_word(in.part_ranges, run::part_range_words, p, 5);
    const int32_t last = table_word(in.part_ranges, run::part_range_words, p, 6);
    const bool part_shown = table_word(in.part_ranges, run::part_range_words, p, run::part_display_word) == 1;
    // Every record of the part is read, drawn or not, so the next part
    // starts on its own records.
    for (int64_t slot = first; slot <= last; ++slot) {
      run::shell_record r{};
      // A failed read ends the whole picture, since later parts could no longer be matched to
      // their own records.
      if (!in.next_record(r)) return;
      const int32_t material = r[4];
      // The skip comes after the read on purpose: skipping a hidden part before reading would hand
      // its records to the next part.
      if (!part_shown || material <= 0) continue;
      if (table_word(in.material_headers, run::material_header_words, material, run::material_display_word) != 1) {
        continue;
      }
      // All four corner thicknesses must be above zero. One zero, negative or NaN value drops the
      // shell.
      if (!std::all_of(r.begin() + 6, r.begin() + 10, [](int32_t w) { return std::bit_cast<float>(w) > 0.0f; })) {
        continue;
      }
      std::array<std::array<float, 3>, 8> points{};
      if (f.raster == nullptr || !in.project || !shell_slab_points(in, r, points)) continue;
      std::array<scan_end, 8> ends;
      for (std::size_t k = 0; k < 8; ++k) {
        const screen_point s = in.project(points[k][0], points[k][1], points[k][2]);
        ends[k] = raster_end_of(f, s.u, s.v, s.depth);
        // The depth is capped at one below the eye depth limit, so a corner at 1200 under a limit
        // of 1000 is drawn at depth 999.
        ends[k].p = std::min(ends[k].p, limit);
      }
      for (const auto& [a, b] : shell_slab_edges) {
        // Each corner belongs to three edges, so the line gets its own copies and the stored ends
        // stay as computed. The edge table counts points from 1, hence the - 1.
        scan_end e1 = ends[static_cast<std::size_t>(a - 1)], e2 = ends[static_cast<std::size_t>(b - 1)];
        draw_line_hidden(out.pen, *f.raster, e1, e2);
      }
    }
  }
}

}  // namespace picture_marks

void display_shell_free_edges(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  picture_marks::draw_shell_free_edges(picture_marks::picture_output(g, mc.rc.io),
                                       picture_marks::display_frame_of(g, call),
                                       mc.rc.ws.array(run::ws_slot::picture_items), mc.phase.labels.free_edge_count);
}

picture_marks::shell_slab_inputs shell_slab_inputs_of(graphics_state& g, merge::merge_context& mc,
                                                      const merged_node_columns& nodes) {
  run::run_context& rc = mc.rc;
  picture_marks::shell_slab_inputs in;
  in.x = nodes.x, in.y = nodes.y, in.z = nodes.z;
  in.part_ranges = rc.ws.array(run::ws_slot::part_ranges);
  in.part_count = rc.state.get_state_word(run::state_word::parts_started);
  in.material_headers = rc.ws.array(run::ws_slot::material_headers);
  in.shell_count = rc.counts.shell_count;
  run::record_file<run::shell_record>& file = rc.scratch.shells;
  // The scratch file is shared, and both thickness pictures read it strictly forward. Without the
  // rewind a second picture would start where the last one stopped. Building new inputs also moves
  // the position under any older ones.
  file.rewind();
  // The reader holds a reference to the file and the projection below one to g, so both must
  // outlive the returned inputs.
  in.next_record = [&file](run::shell_record& r) { return !file.at_end() && file.read_next(r) == run::io_ok; };
  in.project = [&g](float x, float y, float z) {
    return project_point_to_screen(g.view, g.matrix, x, y, z, g.view.perspective_angle, g.view.zoom_factor);
  };
  return in;
}

void display_shell_thickness(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  // Kept in a named local because the inputs only view its coordinates, which are read until the
  // drawing call returns.
  const merged_node_columns nodes = merged_node_columns_of(mc.rc);
  picture_marks::draw_shell_thickness(picture_marks::picture_output(g, mc.rc.io),
                                      picture_marks::display_frame_of(g, call), shell_slab_inputs_of(g, mc, nodes));
}

// Follows the same record walk as draw_shell_thickness, including reading the records of hidden
// parts, but needs no raster and passes on only u and v of each projected corner.
void draw_shell_thickness_edges(graphics_state& g, const picture_marks::shell_slab_inputs& in, int32_t marker_colour,
                                int32_t caption_switch) {
  using picture_marks::table_word;
  if (in.shell_count <= 0 || !in.next_record || !in.project) return;
  set_pen_colour(g, 1);
  // 29 is the length of the caption text and must change with it. The caption is drawn in colour
  // 1, and the marker colour is set afterwards for the edges.
  if (caption_switch != 0) draw_attribute_caption(g, "Hexforge draw shell thickness", 29);
  set_pen_colour(g, marker_colour);
  for (int32_t p = 1; p <= in.part_count; ++p) {
    const int32_t first = table_word(in.part_ranges, run::part_range_words, p, 5);
    const int32_t last = table_word(in.part_ranges, run::part_range_words, p, 6);
    const bool part_shown = table_word(in.part_ranges, run::part_range_words, p, run::part_display_word) == 1;
    // Every record of the part is read, drawn or not.
    for (int64_t slot = first; slot <= last; ++slot) {
      run::shell_record r{};
      if (!in.next_record(r)) return;
      const int32_t material = r[4];
      if (!part_shown || material <= 0 ||
          table_word(in.material_headers, run::material_header_words, material, run::material_display_word) != 1) {
        continue;
      }
      if (!std::all_of(r.begin() + 6, r.begin() + 10, [](int32_t w) { return std::bit_cast<float>(w) > 0.0f; })) {
        continue;
      }
      std::array<std::array<float, 3>, 8> points{};
      if (!picture_marks::shell_slab_points(in, r, points)) continue;
      std::array<screen_point, 8> s;
      for (std::size_t k = 0; k < 8; ++k) s[k] = in.project(points[k][0], points[k][1], points[k][2]);
      for (const auto& [a, b] : shell_slab_edges) {
        const screen_point& e1 = s[static_cast<std::size_t>(a - 1)];
        const screen_point& e2 = s[static_cast<std::size_t>(b - 1)];
        draw_clipped_segment(g, e1.u, e1.v, e2.u, e2.v);
      }
    }
  }
}

}  // namespace hf::graphics
