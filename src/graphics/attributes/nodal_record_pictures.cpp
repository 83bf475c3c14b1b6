// The nodal print block, temperature profile and ALE smoothing pictures.
#include "graphics/attributes/nodal_record_pictures.h"

#include <cmath>

#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "part/records/expression_motion_records.h"
#include "part/records/node_records.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace picture_marks {
namespace {

// Walks the boundary records in file order and draws those of one kind at the merged nodes they
// name. The drawing functions get records through a rewind and next pair and the rest through a
// frame, so they know nothing of the scratch file; the display functions at the end bind that pair
// to the file and pass on the model's part ranges. The temperature and smoothing pictures find a
// node's part with a walk that keeps its position between records, so each drawing starts a new
// one.
constexpr float cross_half_width = 0.005f;

void draw_cross(const attribute_output& out, float x, float y, float t) {
  if (!out.pen.clipped) return;
  const float d = cross_half_width * t;
  out.pen.clipped(x - d, y, x + d, y);
  out.pen.clipped(x, y - d, x, y + d);
}

int32_t kind_of(const run::boundary_record& r) { return r[6]; }

}  // namespace

// The index is taken in 64 bits, so a large p cannot overflow before the comparison with the table
// size. Only p is checked from below, so w must be at least 1.
int32_t node_part_walk::word(int32_t p, int32_t w) const {
  if (p < 1) return 0;
  const int64_t at = int64_t{run::part_range_words} * (p - 1) + w - 1;
  return at < static_cast<int64_t>(ranges_.size()) ? ranges_[static_cast<std::size_t>(at)] : 0;
}

// The search resumes at the part found last, which keeps it short for records ordered by node.
// With ranges 1-10 and 11-20, node 15 moves the position to part 2, and node 5 after it restarts
// at part 1. The loop tests only the upper end, so the ranges must ascend without gaps.
int32_t node_part_walk::part_of(int32_t n) {
  if (p_ > parts_ || n < word(p_, 1)) p_ = 1;
  while (p_ <= parts_ && n > word(p_, 2)) ++p_;
  if (p_ > parts_) {
    p_ = 1;
    return 0;
  }
  return p_;
}

void draw_nodal_print_blocks(const attribute_output& out, const attribute_frame& f, label_cell_grid& grid,
                             const boundary_record_source& records) {
  out.set_colour(1);
  draw_caption(out, f, "Hexforge display nodal print blocks");
  grid.clear();
  if (!records.next) return;
  const float scale = label_cell_scale(f);
  const int32_t h = label_cell_height(f);
  // All crosses are drawn before the first number, so no cross covers a number and the colour is
  // set once a pass. The rewind belongs inside the loop because the first pass leaves the source
  // at its end.
  for (int pass = 1; pass <= 2; ++pass) {
    out.set_colour(pass == 1 ? f.marker_colour : 1);
    if (records.rewind) records.rewind();
    run::boundary_record r{};
    while (records.next(r)) {
      if (kind_of(r) != part::npb_record_kind || r[0] == 0) continue;
      const int32_t m = merged_number(f, r[0]);
      if (m <= 0 || !node_not_hidden(f, m)) continue;
      const auto k = static_cast<std::size_t>(m - 1);
      if (pass == 1) {
        draw_cross(out, f.xs[k], f.ys[k], f.token_scale);
      } else {
        label_node_number(out, m, f.xs[k], f.ys[k], f.ds[k], grid, scale, h);
      }
    }
  }
}

void draw_temperature_profile(const attribute_output& out, const attribute_frame& f,
                              const boundary_record_source& records, std::span<const int32_t> part_ranges,
                              int32_t part_count, int32_t load_curve) {
  draw_caption(out, f, "Hexforge display temperature profile " + run::format_integer(load_curve, 8));
  if (!records.next) return;
  if (records.rewind) records.rewind();
  node_part_walk parts(part_ranges, part_count);
  int32_t current = 0;  // no marker colour made current yet
  run::boundary_record r{};
  while (records.next(r)) {
    // Load curve 0 takes the records of every curve.
    if (kind_of(r) != part::tepro_record_kind || (load_curve != 0 && r[1] != load_curve)) continue;
    const int32_t p = parts.part_of(r[0]);
    if (p == 0 || parts.word(p, run::part_display_word) != 1) continue;
    const int32_t m = merged_number(f, r[0]);
    // Being inside the raster is enough here: a covered node is still drawn, and the depth test
    // only picks its colour and size.
    if (m <= 0 || !node_pixel_of(f, m).inside) continue;
    const bool seen = node_front_most(f, m);
    const int32_t colour = seen ? 2 : 6;
    if (colour != current) {
      out.set_colour(colour);
      current = colour;
    }
    const auto k = static_cast<std::size_t>(m - 1);
    if (out.octagon) out.octagon(f.xs[k], f.ys[k], (seen ? 1.5f : 0.5f) * f.token_scale);
  }
}

void draw_ale_smoothing(const attribute_output& out, const attribute_frame& f, const boundary_record_source& records,
                        std::span<const int32_t> part_ranges, int32_t part_count) {
  draw_caption(out, f, "Hexforge display ALE smoothing constraint");
  if (!records.next) return;
  out.set_colour(f.marker_colour);
  if (records.rewind) records.rewind();
  node_part_walk parts(part_ranges, part_count);
  // These values last from record to record: the pair being worked on, its merged numbers, and how
  // many of its nodes have been seen so far, counted up to 2.
  int32_t pair_b = 0, pair_c = 0, mb = 0, mc = 0, seen = 0;
  run::boundary_record r{};
  while (records.next(r)) {
    if (kind_of(r) != part::smoothing_constraint_record_kind) continue;
    const int32_t a = r[0], b = r[1], c = r[2];
    const int32_t p = parts.part_of(a);
    if (p == 0 || parts.word(p, run::part_display_word) <= 0) continue;
    // One shared node is enough to continue the current pair, in either order: after 10 and 20, a
    // record with 20 and 10 keeps the count and the merged ends.
    if (b != pair_b && b != pair_c && c != pair_b && c != pair_c) {
      pair_b = b, pair_c = c, seen = 0;
      mb = merged_number(f, b), mc = merged_number(f, c);
      seen += node_front_most(f, mb) ? 1 : 0;
      seen += node_front_most(f, mc) ? 1 : 0;
    } else if (seen >= 2) {
      continue;
    }
    // The constrained node counts only while the ends do not suffice. With one end seen, the line
    // waits for the first record of the pair whose constrained node is seen too.
    if (seen < 2 && node_front_most(f, merged_number(f, a))) ++seen;
    if (seen < 2 || mb <= 0 || mc <= 0 || f.raster == nullptr) continue;
    scan_end e1 = raster_end(f, mb), e2 = raster_end(f, mc);
    const int32_t tolerance = edge_depth_tolerance(std::fabs(e1.y - e2.y), std::fabs(e1.p - e2.p));
    draw_line_hidden_tolerance(out.pen, *f.raster, e1, e2, tolerance);
  }
}

}  // namespace picture_marks

namespace {

// Both functions hold a reference to the scratch file, so the source must not outlive the run
// context.
picture_marks::boundary_record_source nodal_picture_records_of(run::run_context& rc) {
  run::record_file<run::boundary_record>& file = rc.scratch.boundary_records;
  return {[&file] { file.rewind(); },
          [&file](run::boundary_record& r) { return !file.at_end() && file.read_next(r) == run::io_ok; }};
}

}  // namespace

void display_nodal_print_blocks(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  run::run_context& rc = call.model->rc;
  label_cell_grid grid;
  picture_marks::draw_nodal_print_blocks(picture_marks::picture_output(g, rc.io),
                                         picture_marks::display_frame_of(g, call), grid, nodal_picture_records_of(rc));
}

void display_temperature_profile(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  merge::merge_context& mc = *call.model;
  run::run_context& rc = mc.rc;
  picture_marks::draw_temperature_profile(
      picture_marks::picture_output(g, rc.io), picture_marks::display_frame_of(g, call), nodal_picture_records_of(rc),
      rc.ws.array(run::ws_slot::part_ranges), rc.state.get_state_word(run::state_word::parts_started),
      mc.phase.conditions.words.condition_parameter);
}

void display_ale_smoothing(graphics_state& g, const display_item_call& call) {
  if (call.model == nullptr) return;
  run::run_context& rc = call.model->rc;
  picture_marks::draw_ale_smoothing(picture_marks::picture_output(g, rc.io), picture_marks::display_frame_of(g, call),
                                    nodal_picture_records_of(rc), rc.ws.array(run::ws_slot::part_ranges),
                                    rc.state.get_state_word(run::state_word::parts_started));
}

}  // namespace hf::graphics
