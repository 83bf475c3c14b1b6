// contour, cpcd and cpcds: a piece made of geometry that exists already. A
// contour between two points of one curve copies the stretch between them;
// between two points of one surface it copies a grid row or column, or
// traces a polyline on the surface. cpcd and cpcds copy a whole curve.
#include <algorithm>
#include <cmath>
#include <string>

#include "geometry/curves_3d/contour_tracing.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/point_identifiers.h"
#include "geometry/curves_3d/surface_curve_segments.h"
#include "geometry/surfaces/surface_records.h"
#include "run/input/number_readers.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {


bool is_polygon_or_trimmed(int32_t type) { return is_polygon_surface(type) || type == 27 || type == 28; }

// Reads and parses one identifier; false after the end of the input or the
// identifier's own message.
bool read_identifier(piece_command& c, std::string_view prompt, point_identifier& id) {
  std::string word;
  if (run::read_word(c.io(), prompt, word) != 0) return false;
  return parse_point_identifier(c.io(), c.rc.ws, surface_table_count(c.rc.ws), word, id) !=
         point_identifier_kind::rejected;
}

void add_point(piece_command& c, const point3& p) { c.add_point(p[0], p[1], p[2]); }
void add_points(piece_command& c, std::span<const point3> points) {
  for (const point3& p : points) add_point(c, p);
}

// Points i1 to i2 (in rising order) of curve n.
void add_curve_stretch(piece_command& c, int32_t n, int32_t a, int32_t b) {
  const std::vector<float> all = curve3d_points_of(c.rc.ws, n);
  const std::size_t from = std::size_t(std::min(a, b) - 1), to = std::size_t(std::max(a, b));
  c.points.insert(c.points.end(), all.begin() + std::ptrdiff_t(3 * from), all.begin() + std::ptrdiff_t(3 * to));
}

// The piece between two points of one surface.
bool add_surface_contour(piece_command& c, const point_identifier& first, const point_identifier& second) {
  run::work_space& ws = c.rc.ws;
  surface_header_reader header;
  if (!surface_header_of(ws, first.number, header)) return false;
  const int32_t type = header.type_code();
  const int64_t q = header.grid_position();
  const std::span<const int32_t> slot = ws.array(run::ws_slot::surface_index);
  const auto real_word = [&](int64_t w) {
    const int64_t e = q + w;
    return e >= 1 && e <= int64_t(slot.size()) ? real_of(slot[std::size_t(e - 1)]) : 0.0f;
  };
  const float accuracy = c.rc.settings.import_options.accuracy_level;
  const intersection_context ictx{{ws, c.io(), c.rc.settings.import_options.polygon_list_limit, nullptr},
                                  accuracy > 0 ? accuracy : 1.0f, 0};
  const int64_t store = ws.get_ws_array_length(run::ws_slot::surface_store);
  // Three words a point.
  const contour_surface on{ictx, first.number, std::max<int64_t>(2, (store - tracer_scratch_offset_words) / 3)};
  if (is_polygon_or_trimmed(type)) {
    std::array<float, 3> a{}, b{};
    if (!identified_point(ws, first, a) || !identified_point(ws, second, b)) return false;
    float d2 = 0;
    for (int w = 0; w < 3; ++w) {
      const float e = real_word(grid_record_word::box + 2 * w + 1) - real_word(grid_record_word::box + 2 * w);
      d2 += e * e;
    }
    const float h = d2 > 0 ? 5.0e-5f * std::sqrt(d2) : 1.0f;
    std::vector<point3> p{a, b};
    trace_contour_by_bisection(on, type, p, h);
    add_points(c, p);
    return true;
  }
  const int64_t ni = whole_number(real_word(grid_record_word::n1));
  const int64_t nj = whole_number(real_word(grid_record_word::n2));
  const int64_t cells = ni * nj;
  if (q < 0 || q + grid_record_word::header_words + 3 * cells > int64_t(slot.size())) return false;
  // A copy of the grid: the tracer projects, which may move work-space arrays.
  std::array<std::vector<float>, 3> xyz;
  for (int64_t d = 0; d < 3; ++d) {
    xyz[std::size_t(d)].resize(std::size_t(cells));
    for (int64_t k = 0; k < cells; ++k) {
      const int64_t e = q + grid_record_word::header_words + d * cells + k;
      xyz[std::size_t(d)][std::size_t(k)] = real_of(slot[std::size_t(e)]);
    }
  }
  const contour_grid_points g{xyz[0], xyz[1], xyz[2], ni, nj};
  const int64_t i1 = first.first, j1 = first.second, i2 = second.first, j2 = second.second;
  if (j1 == j2) {
    for (int64_t i = std::min(i1, i2); i <= std::max(i1, i2); ++i) add_point(c, g.at(i, j1));
    return true;
  }
  if (i1 == i2) {
    for (int64_t j = std::min(j1, j2); j <= std::max(j1, j2); ++j) add_point(c, g.at(i1, j));
    return true;
  }
  const std::vector<point3> p = trace_contour_on_grid_surface(on, type, g, i1, j1, i2, j2);
  if (p.empty()) {
    report_error(c, " error - surface contour cannot be constructed");
    return false;
  }
  add_points(c, p);
  return true;
}

// The piece between two parsed ends.
bool build_piece(piece_command& c, const point_identifier& first, const point_identifier& second) {
  if (first.kind != second.kind) {
    report_error(c, " error - point identifiers of different types");
    return false;
  }
  if (first.number != second.number) {
    report_error(c, " error - surface/curve numbers in identifiers differ");
    return false;
  }
  if (first.kind == point_identifier_kind::curve_point) {
    add_curve_stretch(c, first.number, first.first, second.first);
  } else if (!add_surface_contour(c, first, second)) {
    return false;
  }
  return check_piece_room(c, int64_t(c.points.size()));
}

// The checks of a curve to copy; false after the message (status 3).
bool check_copied_curve(piece_command& c, int32_t n) {
  const auto refuse = [&c](const std::string& text) {
    report_error(c, text);
    c.defs.command_status = 3;
    return false;
  };
  if (n < 1) return refuse(" error - curve definition number must be positive");
  if (n > curve3d_count(c.rc.ws)) return refuse(" error - 3D curve number exceeds the number of defined 3D curves.");
  if (n == c.defs.table.current_3d_curve) return refuse(" error - present curve can not be interpolated");
  curve3d_reader curve;
  if (!curve3d_record_of(c.rc.ws, n, curve) || curve.point_count() < 1) {
    return refuse(" error - 3D curve number " + run::format_integer(n, 8) + " is not defined");
  }
  return true;
}

bool copy_piece(piece_command& c, int32_t n) {
  if (!check_copied_curve(c, n)) return false;
  curve3d_reader curve;
  (void)curve3d_record_of(c.rc.ws, n, curve);
  const point_identifier first{n, 1, 0, point_identifier_kind::curve_point};
  const point_identifier last{n, curve.point_count(), 0, point_identifier_kind::curve_point};
  return build_piece(c, first, last);
}

}  // namespace

// contour  id1 id2 ;
bool contour_piece(piece_command& c) {
  point_identifier first, second;
  if (!read_identifier(c, " first point identifier:", first) ||
      !read_identifier(c, " second point identifier:", second)) {
    return false;
  }
  return build_piece(c, first, second);
}

// cpcd  n ;
bool copied_curve_piece(piece_command& c) {
  int32_t n = 0;
  if (!read_integer(c, " 3D curve number to copy:", n)) return false;
  return copy_piece(c, n);
}

// cpcds  (for one curve of the control-phase list)
bool listed_copy_piece(piece_command& c) { return copy_piece(c, c.copy_source); }

}  // namespace hf::geometry
