// Point readers: a point by coordinate option, or the stored point of a 3D
// curve or surface definition that an identifier such as 3.12 or 5.2.7
// names. Every read of the stored data is bounded by its array.
#include "merge/queries/point_readers.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/surface_candidates/surface_curve_tables.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"

namespace hf::merge {
namespace {

constexpr int32_t polygon_corners = 4;
constexpr int32_t triangle_corners = 3;
// Stored data words before the points of a grid surface and of a trimmed
// surface; words of a trimming triangle record.
constexpr int64_t grid_header_words = 26;
constexpr int64_t trimmed_header_words = 34;
constexpr int64_t triangle_record_words = 9;

bool is_trimmed_type(int32_t type) { return type == 27 || type == 28; }

int refuse_point(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
  return point_identifier_refused;
}

int refuse_index(run::command_io& io, std::string_view message, int32_t surface) {
  return refuse_point(io, std::string(message) + run::format_integer(surface, 4));
}

constexpr std::string_view missing_point = " error - point identifier names no stored point";

// The numbers of an identifier: 2 fields c.i, 3 fields s.i.j.
struct identifier_fields {
  std::array<int32_t, 3> value{};
  int count = 0;
};

bool decode_field(std::string_view field, int32_t& value) {
  if (field.empty() || field.size() > static_cast<std::size_t>(run::number_text_columns)) return false;
  return run::decode_text_number(field, value) == 0;
}

// Field 1 runs to the first "."; field 2 to the next "." or blank; after a
// second "." field 3 runs to the next blank.
bool split_identifier(std::string_view word, identifier_fields& id) {
  word = word.substr(0, std::min<std::size_t>(word.size(), run::word_length));
  const std::size_t first_dot = word.find('.');
  if (first_dot == std::string_view::npos) return false;
  const std::size_t end2 = std::min(word.find_first_of(". ", first_dot + 1), word.size());
  if (!decode_field(word.substr(0, first_dot), id.value[0])) return false;
  if (!decode_field(word.substr(first_dot + 1, end2 - first_dot - 1), id.value[1])) return false;
  id.count = 2;
  if (end2 < word.size() && word[end2] == '.') {
    const std::size_t end3 = std::min(word.find(' ', end2 + 1), word.size());
    if (!decode_field(word.substr(end2 + 1, end3 - end2 - 1), id.value[2])) return false;
    id.count = 3;
  }
  return true;
}

int curve_point(run::command_io& io, const run::work_space& ws, const point_source_tables& tables,
                const identifier_fields& id, std::array<float, 3>& point) {
  const int32_t c = id.value[0];
  if (c < 1 || c > tables.curve3d_count) return refuse_point(io, " error - 3D curve number out of range");
  geometry::curve3d_reader curve;
  if (!geometry::curve3d_record_of(ws, c, curve) || !curve.is_defined()) {
    return refuse_point(io, " error - 3D curve not defined");
  }
  const int32_t count = curve.point_count();
  const int32_t before = curve.point_position();
  const int32_t i = id.value[1] == 0 ? count : id.value[1];
  if (i < 1 || i > count) return refuse_point(io, " error - indexed point does not exist");
  const int64_t first = int64_t{before} + 3 * (int64_t{i} - 1) + 1;
  for (int d = 0; d < 3; ++d) {
    if (!part::read_slot_real(ws, run::ws_slot::curve3d_points, first + d, point[static_cast<std::size_t>(d)])) {
      return refuse_point(io, missing_point);
    }
  }
  return point_read;
}

// Stored data of a surface: data word w is element p + w of ws_slot::surface_index.
struct surface_data {
  const run::work_space& ws;
  int64_t p = 0;
  bool word(int64_t w, int32_t& v) const { return part::read_slot_word(ws, run::ws_slot::surface_index, p + w, v); }
  bool count(int64_t w, int64_t& v) const {
    float r = 0.0f;
    if (!part::read_slot_real(ws, run::ws_slot::surface_index, p + w, r)) return false;
    v = part::whole_number_of(r);
    return true;
  }
  // Three reals at slot-46 elements e, e + stride, e + 2 stride.
  bool point_at(int64_t e, int64_t stride, std::array<float, 3>& xyz) const {
    return part::read_slot_real(ws, run::ws_slot::surface_index, e, xyz[0]) &&
           part::read_slot_real(ws, run::ws_slot::surface_index, e + stride, xyz[1]) &&
           part::read_slot_real(ws, run::ws_slot::surface_index, e + 2 * stride, xyz[2]);
  }
};

// Corner j of polygon i: data word 26 + 4(i-1) + j holds the point number v
// of the corner; x, y, z of point v lie at elements q + v, q + P + v and
// q + 2P + v, with P the point count (data word 9) and q data word 10.
int polygon_point(run::command_io& io, const surface_data& data, const identifier_fields& id,
                  std::array<float, 3>& point) {
  int64_t polygons = 0;
  if (!data.count(1, polygons)) return refuse_point(io, missing_point);
  const int64_t i = id.value[1] == 0 ? polygons : id.value[1];
  if (i < 1 || i > polygons) return refuse_point(io, " error - polygon index out of range");
  const int64_t j = id.value[2] == 0 ? polygon_corners : id.value[2];
  if (j < 1 || j > polygon_corners) return refuse_point(io, " error - polygon node number out of range");
  int64_t points = 0;
  int32_t q = 0;
  int32_t v = 0;
  if (!data.count(9, points) || !data.word(10, q) || !data.word(grid_header_words + polygon_corners * (i - 1) + j, v) ||
      v < 1 || v > points || !data.point_at(int64_t{q} + v, points, point)) {
    return refuse_point(io, missing_point);
  }
  return point_read;
}

// Grid point (i, j) of an m x n grid from data word `header` + 1 on; for a
// trimmed surface a first index m + t names trimming triangle t, whose
// corner j (1 to 3) is one of the further points after the grid.
int grid_point(run::command_io& io, const surface_data& data, const identifier_fields& id, int32_t surface,
               bool trimmed, std::array<float, 3>& point) {
  int64_t m = 0;
  int64_t n = 0;
  if (!data.count(1, m) || !data.count(2, n)) return refuse_point(io, missing_point);
  int64_t further = 0;
  int64_t triangles = 0;
  if (trimmed && (!data.count(21, further) || !data.count(22, triangles))) return refuse_point(io, missing_point);
  const int64_t i = id.value[1] == 0 ? m : id.value[1];
  const bool on_triangle = trimmed && i > m;
  const int64_t first_max = on_triangle ? m + triangles : m;
  const int64_t second_max = on_triangle ? triangle_corners : n;
  const int64_t j = id.value[2] == 0 ? second_max : id.value[2];
  if (i < 1 || i > first_max) return refuse_index(io, " error - first index out of range for surface", surface);
  if (j < 1 || j > second_max) return refuse_index(io, " error - second index out of range for surface", surface);
  const int64_t header = trimmed ? trimmed_header_words : grid_header_words;
  const int64_t total = m * n + further;
  int64_t k = (j - 1) * m + i;
  if (on_triangle) {
    const int64_t mask_words = (m * n - 1) / 32 + 1;
    int32_t v = 0;
    if (!data.word(header + 3 * total + mask_words + triangle_record_words * (i - m - 1) + j, v) || v < 1 ||
        v > further) {
      return refuse_point(io, missing_point);
    }
    k = m * n + v;
  }
  if (!data.point_at(data.p + header + k, trimmed ? total : m * n, point)) return refuse_point(io, missing_point);
  return point_read;
}

int surface_point(run::command_io& io, const run::work_space& ws, const point_source_tables& tables,
                  const identifier_fields& id, std::array<float, 3>& point) {
  const int32_t s = id.value[0];
  if (s < 1 || s > tables.surface_count) return refuse_point(io, " error - surface number out of range");
  geometry::surface_header_reader header;
  if (!geometry::surface_header_of(ws, s, header) || !header.is_defined()) {
    return refuse_point(io, " error - surface does not exist");
  }
  const int32_t type = header.type_code();
  const int32_t p = header.grid_position();
  if (p < 0) {
    return refuse_point(io, " error - surface has no stored points");
  }
  const surface_data data{ws, p};
  if (geometry::is_polygon_surface(type)) return polygon_point(io, data, id, point);
  return grid_point(io, data, id, s, is_trimmed_type(type), point);
}

}  // namespace

int read_point_identifier(run::command_io& io, const run::work_space& ws, const point_source_tables& tables,
                          float& x, float& y, float& z) {
  std::string word;
  if (run::read_word(io, " surface or curve point identifier:", word) != 0) return point_identifier_refused;
  identifier_fields id;
  if (!split_identifier(word, id)) return refuse_point(io, " error - illegal point identifier");
  std::array<float, 3> point{};
  const int status =
      id.count == 2 ? curve_point(io, ws, tables, id, point) : surface_point(io, ws, tables, id, point);
  if (status != point_read) return status;
  x = point[0];
  y = point[1];
  z = point[2];
  return point_read;
}

int read_point_by_coord_option(run::command_io& io, const run::work_space& ws, const point_source_tables& tables,
                               float& x, float& y, float& z) {
  std::string option;
  if (run::read_keyword(io, " coordinate option (rt,cy,sp,pt):", option) != 0) return point_input_ended;
  if (run::keyword_is(option, "pt")) return read_point_identifier(io, ws, tables, x, y, z);
  std::array<std::string_view, 3> prompts{};
  if (run::keyword_is(option, "rt")) {
    prompts = {" x-coordinate:", " y-coordinate:", " z-coordinate:"};
  } else if (run::keyword_is(option, "cy")) {
    prompts = {" radial coordinate:", " angular coordinate:", " z-coordinate:"};
  } else if (run::keyword_is(option, "sp")) {
    prompts = {" radial coordinate:", " angular coordinate:", " azimuthal coordinate:"};
  } else {
    run::write_message(io, " error - illegal coordinate option");
    run::report_input_error(io);
    return point_option_unknown;
  }
  std::array<float, 3> p{};
  int32_t ignored = 0;
  for (std::size_t d = 0; d < 3; ++d) {
    if (run::read_number(io, prompts[d], p[d], ignored) != 0) return point_input_ended;
  }
  if (run::keyword_is(option, "cy")) part::cylindrical_to_cartesian(p[0], p[1]);
  if (run::keyword_is(option, "sp")) part::spherical_to_cartesian(p[0], p[1], p[2]);
  x = p[0];
  y = p[1];
  z = p[2];
  return point_read;
}

}  // namespace hf::merge
