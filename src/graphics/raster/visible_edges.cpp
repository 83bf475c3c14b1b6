// The walk of an edge over the display raster that draws the stretches
// where the edge is the visible surface: covered pixels holding the edge's
// own code, computed by the same set-up and interpolation that wrote it.
#include "graphics/raster/visible_edges.h"

#include "graphics/raster/dashed_edges.h"
#include "graphics/raster/depth_segment.h"
#include "graphics/raster/view_raster.h"

namespace hf::graphics {
namespace visible_edge_detail {

// inside means the last step showed the edge's own code. tentative means the edge has since met
// pixels covered by another code, and the stretch may still resume or end where it was last seen.
enum class stretch_state { outside, inside, tentative };

struct surface_edge_style {
  bool strict = false;       // no tentative state
  float dash_length = 0.0f;  // 0: solid stretches
};

void draw_stretch(const stretch_pen& pen, const surface_edge_style& style, const picture_point& a,
                  const picture_point& b) {
  if (style.dash_length > 0.0f) {
    draw_dashed_segment(pen, a, b, style.dash_length);
  } else if (pen.line) {
    pen.line(a.u, a.v, b.u, b.v);
  }
}

void walk_scanned_edge(const stretch_pen& pen, const display_raster& d, const scan_end& e1, float w1,
                       const scan_end& e2, float w2, const segment_scan& s, const surface_edge_style& style) {
  const segment_walk walk(d, e1, e2, s, w1, w2);
  if (walk.misses_margin()) return;
  // The edge falls on a single pixel, so one test at the mean depth decides it. It is drawn from
  // end to end through pen.line, whatever the dash length.
  if (s.scan_case == 1) {
    const int32_t code = line_depth_code((e1.p + e2.p) / 2.0f);
    if (stored_owner(d, s.ix1, s.iy1) == code && pixel_mask_set(d, s.ix1, s.iy1) && pen.line) {
      pen.line(e1.q, e1.r, e2.q, e2.r);
    }
    return;
  }
  // Take steps that are on, on, covered by another code, on, uncovered. Normally they give one
  // stretch across the gap; in strict mode the third step ends the first stretch and the fourth
  // opens a second.
  stretch_state state = stretch_state::outside;
  picture_point start, candidate_end;
  for (int32_t k = walk.first(); k <= walk.last(); ++k) {
    const walk_step st = walk.step(k);
    const bool covered = st.in_margin && pixel_mask_set(d, st.i, st.j);
    // covered is tested first, so no stored code is read for a step outside the margin.
    const bool on = covered && stored_owner(d, st.i, st.j) == line_depth_code(st.z);
    if (on) {
      if (state == stretch_state::tentative) {
        // start is left alone and candidate_end is forgotten, which is how the covered gap becomes
        // part of the stretch.
        state = stretch_state::inside;
      } else if (state == stretch_state::outside && k < walk.k2()) {
        // A stretch opening at the edge's first step starts at the exact end, and a later one at
        // the point before the step. None opens at k2 itself, unless k1 and k2 coincide, which the
        // next branch handles.
        start = k == walk.k1() ? walk.end1() : walk.before(st);
        state = stretch_state::inside;
      } else if (state == stretch_state::outside && k == walk.k1()) {
        start = walk.end1();
        state = stretch_state::inside;
      }
    } else if (state == stretch_state::inside) {
      // The end is noted before it is known whether the stretch is over, because a tentative
      // stretch that never resumes is drawn only to here.
      candidate_end = walk.before(st);
      if (covered && !style.strict) {
        state = stretch_state::tentative;
      } else {
        // A stretch seen at the first end's step alone is dropped.
        if (k > walk.k1() + 1) draw_stretch(pen, style, start, candidate_end);
        state = stretch_state::outside;
      }
    } else if (state == stretch_state::tentative && !covered) {
      draw_stretch(pen, style, start, candidate_end);
      state = stretch_state::outside;
    }
    // A stretch still open at the last step has no later step to close it, so it is drawn here,
    // after the state has taken that step into account.
    if (k != walk.last()) continue;
    if (state == stretch_state::inside) {
      // The exact second end is used only if the range reaches k2; otherwise the stretch stops
      // just after the last step walked.
      draw_stretch(pen, style, start, k == walk.k2() ? walk.end2() : walk.after(st));
    } else if (state == stretch_state::tentative) {
      draw_stretch(pen, style, start, candidate_end);
    }
  }
}

void walk_surface_edge(const stretch_pen& pen, const display_raster& d, scan_end& e1, float w1, scan_end& e2,
                       float w2, const surface_edge_style& style) {
  // The set-up has to come first: it may exchange e1 and e2, and the walk needs them in the order
  // that s describes.
  const segment_scan s = setup_segment_scan(e1, e2);
  walk_scanned_edge(pen, d, e1, w1, e2, w2, s, style);
}

}  // namespace visible_edge_detail

void draw_surface_edge(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2) {
  visible_edge_detail::walk_surface_edge(pen, d, e1, 0.0f, e2, 0.0f, {});
}

// No set-up runs here, so s must come from these same two ends, already in their exchanged order.
void draw_scanned_surface_edge(const stretch_pen& pen, const display_raster& d, const scan_end& e1,
                               const scan_end& e2, const segment_scan& s) {
  visible_edge_detail::walk_scanned_edge(pen, d, e1, 0.0f, e2, 0.0f, s, {});
}

void draw_surface_edge_alt(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2) {
  draw_surface_edge(pen, d, e1, e2);
}

void draw_surface_edge_strict(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2) {
  visible_edge_detail::walk_surface_edge(pen, d, e1, 0.0f, e2, 0.0f, {.strict = true});
}

void draw_surface_edge_dashed(const stretch_pen& pen, const display_raster& d, scan_end& e1, float w1,
                              scan_end& e2, float w2, float token_scale) {
  // A token_scale of 2 gives dashes of 0.012. Zero or a negative scale fails the test in
  // draw_stretch, and the stretches come out solid.
  visible_edge_detail::walk_surface_edge(pen, d, e1, w1, e2, w2,
                                         {.dash_length = surface_edge_dash_per_token * token_scale});
}

}  // namespace hf::graphics
