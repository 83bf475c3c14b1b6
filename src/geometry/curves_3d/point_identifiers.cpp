// Point identifiers: the parsing of n.i and n.i.j, their validation against
// the 3D curve table and the stored data of the surfaces, and the
// coordinates they name.
#include "geometry/curves_3d/point_identifiers.h"

#include <algorithm>
#include <string>

#include "geometry/curves_3d/bounded_word_reads.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"

namespace hf::geometry {
namespace {

constexpr int identifier_columns = 80;
constexpr int identifier_field_length = 24;
constexpr int32_t polygon_corners = 4;
constexpr int32_t triangle_corners = 3;
constexpr int64_t grid_data_header_words = 26;
constexpr int64_t trimmed_data_header_words = 34;
constexpr int64_t trim_triangle_words = 9;

bool is_trimmed(int32_t type) { return type == 27 || type == 28; }

// Returns the rejected kind so that a failing check can report and leave in one statement.
point_identifier_kind refuse(run::command_io& io, std::string_view message) {
  run::write_message(io, message);
  run::report_input_error(io);
  return point_identifier_kind::rejected;
}

// A field decoded as a whole number: cut to 24 characters, right-justified.
bool decode_field(std::string_view field, int32_t& value) {
  if (field.empty()) return false;
  // Characters past the 24th are dropped without a message, which also keeps the copy below inside
  // text.
  field = field.substr(0, std::min<std::size_t>(field.size(), identifier_field_length));
  std::string text(identifier_field_length, ' ');
  std::copy(field.begin(), field.end(), text.begin());
  run::right_justify_word(text, identifier_field_length);
  const std::size_t start = text.find_first_not_of(' ');
  const std::string_view digits = std::string_view(text).substr(start);
  const int n = int(digits.size());
  if (run::classify_number_text(digits, n) != run::number_class_whole) return false;
  run::number_value v;
  if (run::decode_number_by_kind(digits, n, run::number_kind_integer, v) != 0) return false;
  // Written only after both the classification and the decoding succeed, so a failed field leaves
  // the caller's value alone.
  value = v.integer;
  return true;
}

// Fields of the identifier; fields 0 when it is malformed.
int split_identifier(std::string_view text, point_identifier& id) {
  // The blank padding supplies the terminator that the searches below look for when the text is
  // shorter than 80 columns; anything beyond column 80 is ignored.
  std::string work(identifier_columns, ' ');
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), identifier_columns), work.begin());
  const std::size_t first_dot = work.find('.');
  if (first_dot == std::string::npos) return 0;
  // The character that ends the second field decides the form. In "12.3" it is a blank and the
  // result is 2; in "12.3.4" it is the dot at index 4, and the third field "4" follows, giving 3.
  const std::size_t end2 = work.find_first_of(". ;", first_dot + 1);
  if (end2 == std::string::npos) return 0;
  const std::string_view w(work);
  if (!decode_field(w.substr(0, first_dot), id.number) ||
      !decode_field(w.substr(first_dot + 1, end2 - first_dot - 1), id.first)) {
    return 0;
  }
  if (work[end2] != '.') return 2;
  // A third field running up to column 80 has no terminator; min turns the npos of the search into
  // the end of the text.
  const std::size_t end3 = std::min(work.find_first_of(" ;", end2 + 1), work.size());
  return decode_field(w.substr(end2 + 1, end3 - end2 - 1), id.second) ? 3 : 0;
}

// Data word w of the surface whose data start after element base of ws_slot::surface_index.
struct surface_data : bounded_words {
  int64_t count(int64_t w) const {
    float v = 0;
    // Counts are stored as reals, so adding 0.5 rounds 3.9999998 to 4 instead of cutting it to 3.
    // A failed read counts as 0, which leaves an empty index range and makes the range checks
    // refuse.
    return real(w, v) ? int64_t(v + 0.5f) : 0;
  }
};

point_identifier_kind validate_curve(run::command_io& io, const run::work_space& ws, point_identifier& id) {
  curve3d_reader curve;
  if (id.number < 1 || id.number > curve3d_table_count(ws) || !curve3d_record_of(ws, id.number, curve)) {
    return refuse(io, " error - curve definition number out of range");
  }
  if (curve.point_count() < 1) return refuse(io, " error - curve not defined");
  // Index 0 stands for the last point: on a curve of 7 points, 4.0 becomes 4.7, and the caller
  // sees the replaced index in id.
  if (id.first == 0) id.first = curve.point_count();
  if (id.first < 1 || id.first > curve.point_count()) return refuse(io, " error - indexed point does not exist");
  return id.kind = point_identifier_kind::curve_point;
}

point_identifier_kind validate_surface(run::command_io& io, const run::work_space& ws, int32_t surface_count,
                                       point_identifier& id) {
  surface_header_reader header;
  if (id.number < 1 || id.number > surface_count) {
    return refuse(io, " error - surface definition number out of range");
  }
  if (!surface_header_of(ws, id.number, header) || !header.is_defined() || header.grid_position() < 0) {
    return refuse(io, " error - surface definition does not exist");
  }
  const surface_data data{{ws.array(run::ws_slot::surface_index), header.grid_position()}};
  const int32_t type = header.type_code();
  int64_t imax = 0, jmax = 0;
  if (is_polygon_surface(type)) {
    imax = data.count(1);
    jmax = polygon_corners;
  } else {
    imax = data.count(1);
    jmax = data.count(2);
    // First indices beyond the grid's own count number the trim triangles. With 10 grid points in
    // the first direction and 5 triangles, 12 means triangle 2 and the limits become 15 and 3.
    // Index 0 does not pass this test, so it selects the last grid index, not the last triangle.
    if (is_trimmed(type) && id.first > imax) {
      imax += data.count(22);
      jmax = triangle_corners;
    }
  }
  // Zeros are replaced after the limits are settled, since the limit for the second index depends
  // on which kind of element the first one names.
  if (id.first == 0) id.first = int32_t(imax);
  if (id.second == 0) id.second = int32_t(jmax);
  if (id.first < 1 || id.first > imax) {
    return refuse(io, " error - first index out of range for surface" + run::format_integer(id.number, 4));
  }
  if (id.second < 1 || id.second > jmax) {
    return refuse(io, " error - second index out of range for surface" + run::format_integer(id.number, 4));
  }
  return id.kind = point_identifier_kind::surface_point;
}

}  // namespace

point_identifier_kind parse_point_identifier(run::command_io& io, const run::work_space& ws, int32_t surface_count,
                                             std::string_view text, point_identifier& id) {
  point_identifier parsed;
  const int fields = split_identifier(text, parsed);
  // Set before any check, so each early return leaves a rejected id. A malformed text keeps the
  // caller's numbers, while an identifier refused later has already overwritten them.
  id.kind = point_identifier_kind::rejected;
  if (fields == 0) return refuse(io, " error - illegal point identifier");
  id.number = parsed.number;
  id.first = parsed.first;
  if (fields == 3) id.second = parsed.second;
  // The number of fields alone chooses the table: n.i is looked up among the curves, n.i.j among
  // the surfaces.
  return fields == 2 ? validate_curve(io, ws, id) : validate_surface(io, ws, surface_count, id);
}

// Expects an id that parse_point_identifier has accepted and does not repeat its range checks. The
// point is assigned after all three reads succeed, so on false it is unchanged.
bool identified_point(const run::work_space& ws, const point_identifier& id, std::array<float, 3>& point) {
  std::array<float, 3> xyz{};
  if (id.kind == point_identifier_kind::curve_point) {
    curve3d_reader curve;
    if (!curve3d_record_of(ws, id.number, curve)) return false;
    const surface_data data{{ws.array(run::ws_slot::curve3d_points), curve.point_position()}};
    for (int q = 0; q < 3; ++q) {
      // Curve points are stored as x, y, z together: point 4 occupies words 10 to 12. Surfaces
      // below keep all x first, then all y, then all z, hence the stride.
      if (!data.real(3 * (int64_t{id.first} - 1) + q + 1, xyz[std::size_t(q)])) return false;
    }
    point = xyz;
    return true;
  }
  surface_header_reader header;
  if (id.kind != point_identifier_kind::surface_point || !surface_header_of(ws, id.number, header)) return false;
  const surface_data data{{ws.array(run::ws_slot::surface_index), header.grid_position()}};
  const int32_t type = header.type_code();
  // The data word of x and the stride to y and z.
  int64_t word = 0, stride = 0;
  if (is_polygon_surface(type)) {
    const int64_t nodes = data.count(9);
    int32_t q = 0, v = 0;
    // Two reads lead to the node: word 10 gives the position of the node coordinates, and the
    // corner table gives the node number. Corner 2 of polygon 3 is at word 26 + 8 + 2 = 36.
    if (!data.word(10, q) ||
        !data.word(grid_data_header_words + polygon_corners * (int64_t{id.first} - 1) + id.second, v)) {
      return false;
    }
    // q counts from the start of the array, but data words count from the grid position, so that
    // is taken off: q = 400, v = 7 and position 100 give word 307.
    word = int64_t{q} + v - header.grid_position();
    stride = nodes;
  } else if (is_trimmed(type)) {
    const int64_t ni = data.count(1), nj = data.count(2), total = ni * nj + data.count(21);
    int64_t m = (int64_t{id.second} - 1) * ni + id.first;
    if (id.first > ni) {
      // One word for every 32 grid points begun: 70 points need 69 / 32 + 1 = 3.
      const int64_t masks = (ni * nj - 1) / 32 + 1;
      int32_t v = 0;
      // The triangles follow three coordinate blocks and the masks. With ni = 10, nj = 7 and total
      // = 90, corner 3 of index 12 is at word 34 + 270 + 3 + 9 + 3 = 319.
      if (!data.word(trimmed_data_header_words + 3 * total + masks + trim_triangle_words * (id.first - ni - 1) +
                         id.second,
                     v)) {
        return false;
      }
      // v numbers the nodes stored after the grid points, so the grid size is added to reach its
      // place in the coordinate block.
      m = ni * nj + v;
    }
    word = trimmed_data_header_words + m;
    stride = total;
  } else {
    const int64_t ni = data.count(1), nj = data.count(2);
    // The first index runs fastest: with ni = 10 and nj = 7, point 3, 2 has x at word 26 + 10 + 3
    // = 39, y at 109 and z at 179.
    word = grid_data_header_words + (int64_t{id.second} - 1) * ni + id.first;
    stride = ni * nj;
  }
  for (int q = 0; q < 3; ++q) {
    if (!data.real(word + q * stride, xyz[std::size_t(q)])) return false;
  }
  point = xyz;
  return true;
}

}  // namespace hf::geometry
