// projcur and pscur: a 3D curve projected onto a surface definition, and
// (pscur) smoothed on it. The output is bounded by the room the surface
// store's scratch area can give, four words a point beyond its first 5000,
// the store grown first when the work space has the words.
#include <algorithm>

#include "geometry/curves_3d/curve_projection.h"
#include "geometry/curves_3d/surface_curve_segments.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {

constexpr int64_t scratch_words_per_point = 4;  // the point and its refinement flag

int64_t scratch_cap(int64_t store_words) {
  return std::max<int64_t>(0, (store_words - tracer_scratch_offset_words) / scratch_words_per_point);
}

// Grows the surface store so that `needed` points fit, by half its length
// at least when the work space has the words; false when it cannot.
bool grow_scratch(run::work_space& ws, int64_t needed, int64_t& cap) {
  const int64_t now = ws.get_ws_array_length(run::ws_slot::surface_store);
  const int64_t want = tracer_scratch_offset_words + scratch_words_per_point * needed;
  if (want <= now) {
    cap = scratch_cap(now);
    return true;
  }
  const int64_t limit = std::max(ws.length(), ws.reserved_length()) - ws.ws_used_end() +
                        ws.get_ws_array_excess(run::ws_slot::surface_store);
  if (want - now > limit) return false;
  const int64_t target = std::min(std::max(want, now + now / 2), now + limit);
  if (!ws.resize_ws_array(run::ws_slot::surface_store, target)) return false;
  cap = scratch_cap(target);
  return true;
}

// projcur  curve surface ;      pscur  curve surface relaxations tolerance ;
bool project_piece(piece_command& c, bool smoothed) {
  int32_t curve = 0, surface = 0, relaxations = 0;
  float tolerance = 0.0f;
  if (!read_integer(c, " existing 3D curve number:", curve) ||
      !read_integer(c, " surface definition number:", surface)) {
    return false;
  }
  if (smoothed) {
    if (!read_integer(c, " number of relaxations:", relaxations) ||
        !read_real(c, " relative tolerance:", tolerance)) {
      return false;
    }
    if (relaxations < 0) {
      report_error(c, " error - number of relaxations must be positive");
      return false;
    }
    if (tolerance < 0.0f) {
      report_error(c, " error - minimum change cannot be negative");
      return false;
    }
  }
  if (!check_source_curve(c, curve, "projected", 1)) return false;
  run::work_space& ws = c.rc.ws;
  const projection_context ctx{ws, c.io(), c.rc.settings.import_options.polygon_list_limit, nullptr};
  projection_room room{scratch_cap(ws.get_ws_array_length(run::ws_slot::surface_store)),
                       [&ws](int64_t needed, int64_t& cap) { return grow_scratch(ws, needed, cap); }};
  std::vector<float> out;
  const curve_projection_status status = project_curve_to_surface(
      ctx, surface, curve3d_points_of(ws, curve), c.rc.settings.import_options.accuracy_level, room, out);
  switch (status) {
    case curve_projection_status::done:
      break;
    case curve_projection_status::no_room:
      report_error(c, " error - cannot resolve projected curve");
      return false;
    case curve_projection_status::not_projected:
      report_error(c, " error - cannot project curve to surface");
      return false;
    case curve_projection_status::no_points:
      report_error(c, " error - invalid curve project request");
      return false;
    case curve_projection_status::no_surface:
      report_error(c, " error - surface does not exist");
      return false;
  }
  if (smoothed) smooth_curve_on_surface(ctx, relaxations, tolerance, surface, out);
  if (!check_piece_room(c, int64_t(out.size()))) return false;
  c.points = std::move(out);
  return true;
}

}  // namespace

bool projected_curve_piece(piece_command& c) { return project_piece(c, false); }
bool smoothed_projected_piece(piece_command& c) { return project_piece(c, true); }

}  // namespace hf::geometry
