// Point identifiers: the points of 3D curves and of the stored point data of
// surfaces that a word such as 3.12 or 5.2.7 names.
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "part/region_commands/point_identifiers.h"

#include <algorithm>
#include <span>
#include <string>

#include "part/surface_candidates/surface_curve_tables.h"
#include "part/region_commands/region_command_support.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_numbers.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using region_command_support::refuse_reading;

using run::as_index;

// Surface type codes whose stored points are addressed differently.
constexpr int32_t polygon_surface_types[] = {24, 61};
constexpr int32_t trimmed_surface_types[] = {27, 28};
// Also the words each polygon takes in the table of corner node numbers, and the corner meant by a
// second index of 0.
constexpr int32_t polygon_corners = 4;
constexpr int32_t triangle_corners = 3;
// Words of the stored data before the grid of a grid surface, before the
// points of a trimmed surface, and of a trimming triangle.
constexpr int64_t grid_data_header_words = 26;
// Data words count from 1, so the x of the first stored point is word 35.
constexpr int64_t trimmed_data_header_words = 34;
constexpr int64_t trim_triangle_words = 9;
constexpr int identifier_field_length = 24;

bool is_one_of(int32_t type, std::span<const int32_t> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// A 0 in first or second stands for the last point in that direction. A 0 in number has no such
// meaning and fails the range checks.
struct identifier_numbers {
    int32_t number = 0;
    int32_t first = 0;
    int32_t second = 0;
    int fields = 0;  // 2 curve.point, 3 surface.first.second
};

// Refuses an empty field, as left by "3." or "5..7", and anything not classified as a whole
// number. value is written only on success; its range is left to the find functions.
bool decode_identifier_field(std::string_view field, int32_t& value) {
    if (field.empty() || field.size() > identifier_field_length) return false;
    const int n = static_cast<int>(field.size());
    if (run::classify_number_text(field, n) != run::number_class_whole) return false;
    run::number_value v;
    if (run::decode_number_by_kind(field, n, run::number_kind_integer, v) != 0) return false;
    value = v.integer;
    return true;
}

// Splits the first 80 characters at the first "."; a second "." before the
// end of the word (a blank or ";") starts the third number.
bool split_identifier(std::string_view text, identifier_numbers& id) {
    text = text.substr(0, std::min<std::size_t>(text.size(), run::word_length));
    // Without a blank or ";" the search gives npos, and the minimum turns that into the length of
    // the text.
    const std::size_t end_of_word = std::min(text.find_first_of(" ;"), text.size());
    const std::size_t first_dot = text.find('.');
    // The first dot must lie inside the first word: in "12 3.4" the word ends at 2 and the dot is
    // at 4, so the text is refused.
    if (first_dot == std::string_view::npos || first_dot == 0 || first_dot > end_of_word) return false;
    const std::string_view word = text.substr(0, end_of_word);
    const std::size_t second_dot = word.find('.', first_dot + 1);
    const std::string_view first = word.substr(0, first_dot);
    if (second_dot == std::string_view::npos) {
        id.fields = 2;
        return decode_identifier_field(first, id.number) &&
               decode_identifier_field(word.substr(first_dot + 1), id.first);
    }
    id.fields = 3;
    return decode_identifier_field(first, id.number) &&
           decode_identifier_field(word.substr(first_dot + 1, second_dot - first_dot - 1), id.first) &&
           decode_identifier_field(word.substr(second_dot + 1), id.second);
}

constexpr std::string_view missing_point = " error - point identifier names no stored point";

bool find_curve_point(const run::work_space& ws, run::command_io& io, const point_identifier_tables& tables,
                      const identifier_numbers& id, std::array<float, 3>& point) {
    if (id.number < 1 || id.number > tables.curve3d_count) {
        return refuse_reading(io, " error - curve definition number out of range");
    }
    geometry::curve3d_reader curve;
    if (!geometry::curve3d_record_of(ws, id.number, curve) || !curve.is_defined()) {
        return refuse_reading(io, " error - curve not defined");
    }
    const int32_t count = curve.point_count();
    const int32_t start = curve.point_position();
    // Point 0 is the curve's last point, so "3.0" names the end of curve 3. On a curve without
    // points this gives 0, which the next check refuses.
    const int32_t p = id.first == 0 ? count : id.first;
    if (p < 1 || p > count) return refuse_reading(io, " error - indexed point does not exist");
    std::array<float, 3> xyz{};
    for (int c = 0; c < 3; ++c) {
        // The coordinates of a curve point lie side by side, and start counts the words before the
        // first point. With start 100 and p 12, x, y and z are elements 134, 135 and 136.
        if (!read_slot_real(ws, run::ws_slot::curve3d_points, int64_t{start} + 3 * (int64_t{p} - 1) + c + 1, xyz[as_index(c)])) {
            return refuse_reading(io, missing_point);
        }
    }
    point = xyz;
    return true;
}

// The stored data of one surface: data word w is element p + w of ws_slot::surface_index.
class surface_data {
public:
    // Keeps a reference to the work space, so the object must not outlive it.
    surface_data(const run::work_space& ws, int32_t p) : ws_(ws), p_(p) {}
    bool word(int64_t w, int32_t& value) const { return read_slot_word(ws_, run::ws_slot::surface_index, p_ + w, value); }
    bool real(int64_t w, float& value) const { return read_slot_real(ws_, run::ws_slot::surface_index, p_ + w, value); }
    // Counts are stored as reals in the surface data, so they are read as such and converted;
    // reading them with word() would return the bit pattern.
    bool count(int64_t w, int64_t& value) const {
        float v = 0.0f;
        if (!real(w, v)) return false;
        value = whole_number_of(v);
        return true;
    }
    // Three reals at data words w, w + stride, w + 2 stride.
    bool point(int64_t w, int64_t stride, std::array<float, 3>& xyz) const {
        return real(w, xyz[0]) && real(w + stride, xyz[1]) && real(w + 2 * stride, xyz[2]);
    }
    // Three reals at elements e, e + stride, e + 2 stride of ws_slot::surface_index.
    bool element_point(int64_t e, int64_t stride, std::array<float, 3>& xyz) const {
        // e is already a position in the slot, so p_ is not added, unlike in point().
        return read_slot_real(ws_, run::ws_slot::surface_index, e, xyz[0]) &&
               read_slot_real(ws_, run::ws_slot::surface_index, e + stride, xyz[1]) &&
               read_slot_real(ws_, run::ws_slot::surface_index, e + 2 * stride, xyz[2]);
    }

private:
    const run::work_space& ws_;
    int64_t p_;
};

bool refuse_surface_index(run::command_io& io, std::string_view message, int32_t surface) {
    return refuse_reading(io, std::string(message) + run::format_integer(surface, 4));
}

// Goes through the corner table: polygon and corner select a node number, and the node number
// selects the coordinates.
bool find_polygon_point(const surface_data& data, run::command_io& io, const identifier_numbers& id,
                        std::array<float, 3>& point) {
    int64_t polygons = 0;
    if (!data.count(1, polygons)) return refuse_reading(io, missing_point);
    const int64_t polygon = id.first == 0 ? polygons : id.first;
    if (polygon < 1 || polygon > polygons) return refuse_reading(io, " error - polygon index out of range");
    const int64_t corner = id.second == 0 ? polygon_corners : id.second;
    if (corner < 1 || corner > polygon_corners) return refuse_reading(io, " error - polygon node number out of range");
    int64_t nodes = 0;
    int32_t q = 0;
    int32_t v = 0;
    // Polygon 2, corner 3 reads its node number v from word 26 + 4 * 1 + 3 = 33. The coordinates
    // are then at q + v, q + v + nodes and q + v + 2 * nodes. The range check on v must come
    // before that read, since a larger v would run from the x block into the y block.
    if (!data.count(9, nodes) || !data.word(10, q) ||
        !data.word(grid_data_header_words + polygon_corners * (polygon - 1) + corner, v) || v < 1 || v > nodes ||
        !data.element_point(int64_t{q} + v, nodes, point)) {
        return refuse_reading(io, missing_point);
    }
    return true;
}

// One pair of indices addresses two kinds of points: a first index up to ni is a grid point, and
// the next values, ni + 1 to ni + triangles, select a trimming triangle whose corner is the second
// index.
bool find_trimmed_point(const surface_data& data, run::command_io& io, const identifier_numbers& id,
                        std::array<float, 3>& point) {
    int64_t ni = 0, nj = 0, extra = 0, triangles = 0;
    if (!data.count(1, ni) || !data.count(2, nj) || !data.count(21, extra) || !data.count(22, triangles)) {
        return refuse_reading(io, missing_point);
    }
    // 0 becomes ni, the last grid index, so it never selects a triangle.
    const int64_t first = id.first == 0 ? ni : id.first;
    const bool on_triangle = first > ni;
    const int64_t first_max = on_triangle ? ni + triangles : ni;
    const int64_t second_max = on_triangle ? triangle_corners : nj;
    // The default depends on the kind of point: 0 means corner 3 on a triangle and nj on the grid.
    const int64_t second = id.second == 0 ? second_max : id.second;
    if (first < 1 || first > first_max) {
        return refuse_surface_index(io, " error - first index out of range for surface", id.number);
    }
    if (second < 1 || second > second_max) {
        return refuse_surface_index(io, " error - second index out of range for surface", id.number);
    }
    // The extra points follow the grid points in each coordinate block, so their sum is the
    // distance from x to y and from y to z.
    const int64_t total = ni * nj + extra;
    // The first index runs fastest: with ni 10, the point (4, 3) is number 24.
    int64_t m = (second - 1) * ni + first;
    if (on_triangle) {
        // One word for each 32 grid points begun: 64 points take 2 words, 65 take 3.
        const int64_t mask_words = (ni * nj - 1) / 32 + 1;
        // The triangles come after the header, the three coordinate blocks and the mask. With ni
        // 10, nj 5 and extra 6, first 12 and second 2 select corner 2 of the second triangle: 34 +
        // 168 + 2 + 9 + 2 = word 215.
        const int64_t triangle_word =
            trimmed_data_header_words + 3 * total + mask_words + trim_triangle_words * (first - ni - 1) + second;
        int32_t v = 0;
        if (!data.word(triangle_word, v) || v < 1 || v > extra) return refuse_reading(io, missing_point);
        // Corner numbers count the extra points from 1, so with a 10 by 5 grid v 3 is point 53.
        m = ni * nj + v;
    }
    if (!data.point(trimmed_data_header_words + m, total, point)) return refuse_reading(io, missing_point);
    return true;
}

// Serves every surface type outside the polygon and trimmed lists, so a type with another data
// layout needs its own branch in find_surface_point.
bool find_grid_point(const surface_data& data, run::command_io& io, const identifier_numbers& id,
                     std::array<float, 3>& point) {
    int64_t ni = 0, nj = 0;
    if (!data.count(1, ni) || !data.count(2, nj)) return refuse_reading(io, missing_point);
    const int64_t first = id.first == 0 ? ni : id.first;
    const int64_t second = id.second == 0 ? nj : id.second;
    if (first < 1 || first > ni) {
        return refuse_surface_index(io, " error - first index out of range for surface", id.number);
    }
    if (second < 1 || second > nj) {
        return refuse_surface_index(io, " error - second index out of range for surface", id.number);
    }
    // With ni 10 and nj 5, the point (4, 3) has x at word 26 + 24 = 50, y at 100 and z at 150.
    if (!data.point(grid_data_header_words + (second - 1) * ni + first, ni * nj, point)) {
        return refuse_reading(io, missing_point);
    }
    return true;
}

bool find_surface_point(const run::work_space& ws, run::command_io& io, const point_identifier_tables& tables,
                        const identifier_numbers& id, std::array<float, 3>& point) {
    if (id.number < 1 || id.number > tables.surface_count) {
        return refuse_reading(io, " error - surface definition number out of range");
    }
    geometry::surface_header_reader header;
    if (!geometry::surface_header_of(ws, id.number, header) || !header.is_defined()) {
        return refuse_reading(io, " error - surface definition does not exist");
    }
    const int32_t type = header.type_code();
    const int32_t p = header.grid_position();
    // Only a negative position means no stored points; 0 is a valid start, as data word 1 is then
    // element 1.
    if (p < 0) {
        return refuse_reading(io, " error - surface definition has no stored points");
    }
    const surface_data data(ws, p);
    std::array<float, 3> xyz{};
    bool found = false;
    if (is_one_of(type, polygon_surface_types)) {
        found = find_polygon_point(data, io, id, xyz);
    } else if (is_one_of(type, trimmed_surface_types)) {
        found = find_trimmed_point(data, io, id, xyz);
    } else {
        found = find_grid_point(data, io, id, xyz);
    }
    // The readers fill xyz one coordinate at a time and may stop part way, so the caller's point
    // is assigned only after full success.
    if (found) point = xyz;
    return found;
}

}  // namespace

// The count of numbers alone decides the kind: 3.12 is looked up as a curve, 5.2.7 as a surface.
// Each failure is reported through refuse_reading and leaves point unchanged.
bool find_identified_point(const run::work_space& ws, run::command_io& io, const point_identifier_tables& tables,
                           std::string_view identifier, std::array<float, 3>& point) {
    identifier_numbers id;
    if (!split_identifier(identifier, id)) return refuse_reading(io, " error - illegal point identifier");
    return id.fields == 2 ? find_curve_point(ws, io, tables, id, point) : find_surface_point(ws, io, tables, id, point);
}

}  // namespace hf::part
