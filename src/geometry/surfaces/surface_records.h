// Surface records: the type codes of the surface definitions, typed views of
// the header and parameter records of ws_slot::surface_table and
// ws_slot::surface_parameters, the parameter word of every value each type
// stores (where the projection kernels, the view extent and sdinfo read it),
// and the layout of the surface_grid_record that grid and display surfaces
// append to ws_slot::surface_index.
//
// surface_header_record: 5 words a surface in ws_slot::surface_table.
//   WORD  CONTENT
//    1    surface type code (surface_type); 0 or less: no definition
//    2    display flag: 2 shown, not yet fitted; 1 shown and fitted; 0 hidden
//    3    grid record position p: the length of ws_slot::surface_index before
//         the record was appended (record word k is slot word p + k); -1 none
//    4    entity number of the NURBS or IGES surface it was made from
//    5    IGES level of the source entity; -1 for the other types
//
// surface_parameter_record: 20 reals a surface in ws_slot::surface_parameters.
// Words 1-3 are the offset of the analytic types for the projection; grid
// types keep their own number in word 4 and their transformation in the grid
// record. The transformation words of a definition: translation T in 1-3,
// matrix M by rows in 4-12, a point p carried to M p + T.
//
// Views are valid until the next call that may move work-space arrays.
#pragma once

#include <bit>
#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::geometry {

inline constexpr int surface_header_words = 5;
inline constexpr int surface_parameter_words = 20;
inline constexpr float undefined_value = 3.16e18f;     // start of minimum searches
inline constexpr float relative_zero_guard = 3.16e-18f;  // guard against division by ~0

// Surface type codes as stored in header word 1. Codes 8, 15 and 23 are not
// used.
enum class surface_type : int32_t {
  none = 0,
  parabola = 1,          // pr: paraboloid of revolution
  function = 2,          // three expressions x, y, z of (u, v), grid record
  revolution = 3,        // cr, crx, cry, crz: a 2D curve turned about an axis
  placed_curve = 4,      // cp: a 2D curve swept along the local y axis
  sphere = 5,            // sp, sphe
  ellipsoid = 6,         // er
  mesh = 7,              // point table (also face surfaces), grid record
  plane = 9,             // plan, plane, xyplan .. zxplan, pl3, pl3o
  composite = 10,        // sds: members in ws_slot::composite_surface_members
  cylinder = 11,         // cy, cyli, xcy, ycy, zcy
  cone = 12,             // cone, cn2p
  ruled_2d = 13,         // rule2d, grid record
  torus = 14,            // ts, toru
  nurbs = 16,
  swept = 17,
  iges = 18,
  coefficient_plane = 19,  // iplan: a x + b y + c z = d
  iges_plane = 20,         // igesp, the layout of coefficient_plane
  interpolated = 21,
  ruled_3d = 22,
  polygon = 24,          // stl, bstl, vpsd
  pipe = 25,
  blend = 26,
  trimmed_nurbs = 27,
  trimmed_iges = 28,
  bspline = 29,          // csps, bsps, nrbs
  radius_data = 60,
  polygon_interpolated = 61,
};

// The polygon surfaces: facets read from stl, bstl and vpsd, as read or
// interpolated. They store facets and points, not a grid of points.
[[nodiscard]] constexpr bool is_polygon_surface(int32_t type_code) {
  return type_code == static_cast<int32_t>(surface_type::polygon) ||
         type_code == static_cast<int32_t>(surface_type::polygon_interpolated);
}

// Parameter words (from 1) of each type, as the readers store them.
namespace parabola_word {  // r = a t^2 + b t + c, t along the axis from the point
inline constexpr int point = 1;        // 1-3 a point on the axis
inline constexpr int axis = 4;         // 4-6 unit axis
inline constexpr int a = 7;
inline constexpr int b = 8;
inline constexpr int c = 9;
inline constexpr int mode = 10;        // 2.0: the given points lie between the roots
inline constexpr int lower_root = 11;  // roots of r = 0 when they exist (else the
inline constexpr int upper_root = 12;  // raw (-b -/+ sqrt D)/2, or 0 when D <= 0)
inline constexpr float bounded_mode = 2.0f;
}  // namespace parabola_word
namespace sphere_word {
inline constexpr int centre = 1;  // 1-3
inline constexpr int radius = 4;
}  // namespace sphere_word
namespace ellipsoid_word {
inline constexpr int centre = 1;         // 1-3
inline constexpr int axis = 4;           // 4-6 unit axis
inline constexpr int normal_radius = 7;  // radius normal to the axis
inline constexpr int axial_radius = 8;   // radius along the axis
}  // namespace ellipsoid_word
namespace plane_word {  // type 9
inline constexpr int point = 1;   // 1-3
inline constexpr int normal = 4;  // 4-6, unit for plan, plane, pl3, pl3o
}  // namespace plane_word
namespace cylinder_word {
inline constexpr int point = 1;  // 1-3 a point of the axis
inline constexpr int axis = 4;   // 4-6, unit for cy and cyli
inline constexpr int radius = 7;
}  // namespace cylinder_word
namespace cone_word {
inline constexpr int apex = 1;            // 1-3
inline constexpr int axis = 4;            // 4-6 unit axis
inline constexpr int origin_radius = 7;   // radius at the origin entered
inline constexpr int half_angle = 8;      // radians, between axis and surface lines
inline constexpr int second_r = 9;        // cn2p only: the second point's r and t
inline constexpr int second_t = 10;
}  // namespace cone_word
namespace revolution_word {
inline constexpr int origin = 1;  // 1-3 origin of the local system on the axis
inline constexpr int axis = 4;    // 4-6 unit axis
inline constexpr int curve = 7;   // 2D curve: first coordinate radius, second along the axis
}  // namespace revolution_word
namespace placed_curve_word {  // cp
inline constexpr int translation = 1;  // 1-3
inline constexpr int matrix = 4;       // 4-12 by rows
inline constexpr int curve = 13;       // 2D curve (local x, local z)
}  // namespace placed_curve_word
namespace composite_word {
inline constexpr int first_member = 4;  // slot length before the list was appended
inline constexpr int member_count = 5;  // members are slot words first + 1 .. first + count
}  // namespace composite_word
namespace grid_word {  // every type with a grid record (function, mesh, rule2d, ...)
inline constexpr int own_number = 4;
}  // namespace grid_word
namespace ruled_2d_word {
inline constexpr int first_y = 13;      // section position y1 of the local system
inline constexpr int first_curve = 14;  // signed 2D curve number (negative: reversed)
inline constexpr int second_y = 15;
inline constexpr int second_curve = 16;
}  // namespace ruled_2d_word
namespace torus_word {
inline constexpr int origin = 1;        // 1-3
inline constexpr int axis = 4;          // 4-6 unit axis
inline constexpr int major_radius = 7;  // R
inline constexpr int distance = 8;      // d, centre circle along the axis
inline constexpr int minor_radius = 9;  // r; local point (rho cos t, rho sin t, d + r sin f), rho = R - r cos f
}  // namespace torus_word
namespace coefficient_plane_word {  // types 19 and 20: a x + b y + c z = d
inline constexpr int coefficients = 4;  // 4-6 a, b, c (never all 0 for iplan)
inline constexpr int constant = 7;      // d
}  // namespace coefficient_plane_word

// surface_grid_record in ws_slot::surface_index (reals unless noted), P = N1 N2
// points, C = ncx ncy ncz cells:
//   WORD                CONTENT
//    1                  N1 points per row (first grid index)
//    2                  N2 rows
//    3-8                box x min, x max, y min, y max, z min, z max
//    9-11               bucket cells ncx, ncy, ncz (0 for display records)
//    12                 function: L, the length of the cell list area; others: C
//    13                 cell edge h
//    14                 longest cell diagonal of the grid
//    15-17              translation of the placement applied to the points
//    18-26              its matrix by rows (revolution display records: the
//                       axis frame by columns, e1 18-20, e2 21-23, axis 24-26)
//    27 .. 26+P         x block, point (r, c) at (r-1) N1 + c
//    27+P .. 26+2P      y block
//    27+2P .. 26+3P     z block
//    27+3P .. 28+3P+C   cell start table S (integers, S(1) = 1)
//    29+3P+C ..         cell list area, L integers: cell c holds entries
//                       S(c+1) .. S(c+2)-1; > 0 a point, < 0 minus a quad number
//    then               type-specific words
//
// Function surfaces, after the cell list area (from word 29+3P+C+L):
//   3 words     lengths Lx, Ly, Lz of the compiled x, y, z programs (reals)
//   N1 words    the u values, ascending (grid index 1 runs along u)
//   N2 words    the v values, ascending
//   Lx+Ly+Lz    instruction blocks of x, y and z (operation codes, integers)
//   Lx+Ly+Lz    constant blocks of x, y and z (reals)
namespace grid_record_word {
inline constexpr int n1 = 1;
inline constexpr int n2 = 2;
inline constexpr int box = 3;  // 3-8
inline constexpr int cell_counts = 9;  // 9-11
inline constexpr int list_or_cell_count = 12;
inline constexpr int cell_edge = 13;
inline constexpr int longest_diagonal = 14;
inline constexpr int translation = 15;  // 15-17
inline constexpr int matrix = 18;       // 18-26
inline constexpr int points = 27;
inline constexpr int header_words = 26;
}  // namespace grid_record_word

// Word positions of a grid record of p points and c cells (from 1).
inline constexpr int64_t grid_x_word(int64_t) { return grid_record_word::points; }
inline constexpr int64_t grid_y_word(int64_t p) { return grid_record_word::points + p; }
inline constexpr int64_t grid_z_word(int64_t p) { return grid_record_word::points + 2 * p; }
inline constexpr int64_t grid_cell_start_word(int64_t p) { return grid_record_word::points + 3 * p; }
inline constexpr int64_t grid_cell_list_word(int64_t p, int64_t c) { return 29 + 3 * p + c; }
// First word after a cell list area of l words (the function surface tail).
inline constexpr int64_t grid_tail_word(int64_t p, int64_t c, int64_t l) { return 29 + 3 * p + c + l; }

// Display grid sizes (points per row x rows) of the analytic types.
inline constexpr int sphere_display_points = 109;
inline constexpr int plane_display_points = 9;
inline constexpr int cylinder_display_along = 9;
inline constexpr int cylinder_display_around = 109;
inline constexpr int cone_display_along = 55;
inline constexpr int cone_display_around = 109;
inline constexpr int parabola_display_points = 55;
inline constexpr int revolution_display_around = 223;
inline constexpr int placed_curve_display_along = 9;
inline constexpr int torus_display_points = 109;
inline constexpr int ruled_2d_across = 7;

// The real stored in an integer word, and back.
[[nodiscard]] inline float real_of(int32_t word) { return std::bit_cast<float>(word); }
[[nodiscard]] inline int32_t word_of(float value) { return std::bit_cast<int32_t>(value); }

// A count or number kept as a real: value + 0.5 truncated; 0 beyond int32.
[[nodiscard]] inline int32_t whole_number(float value) {
  const double v = static_cast<double>(value) + 0.5;
  if (!(v > -2'147'483'648.0 && v < 2'147'483'648.0)) return 0;
  return static_cast<int32_t>(v);
}

// A signed whole number kept as a real (a reversed curve's number), rounded
// half away from zero; 0 beyond int32.
[[nodiscard]] inline int32_t signed_whole_number(float value) {
  return value < 0.0f ? -whole_number(-value) : whole_number(value);
}

// Views of one record; Word is int32_t for a view that writes, const int32_t
// for one that only reads.
template <class Word>
struct basic_surface_header_view {
  std::span<Word> words;  // surface_header_words words once bound
  surface_type type() const { return surface_type{words[0]}; }
  int32_t type_code() const { return words[0]; }
  bool is_defined() const { return words[0] > 0; }
  int32_t display_flag() const { return words[1]; }
  void set_display_flag(int32_t flag) const { words[1] = flag; }
  int32_t grid_position() const { return words[2]; }
  void move_grid_position(int32_t by) const { words[2] += by; }
  int32_t entity_number() const { return words[3]; }
  int32_t iges_level() const { return words[4]; }
};

template <class Word>
struct basic_surface_parameter_view {
  std::span<Word> words;  // surface_parameter_words words once bound
  float real(int word) const { return real_of(words[static_cast<std::size_t>(word - 1)]); }
  int32_t raw(int word) const { return words[static_cast<std::size_t>(word - 1)]; }
  void set_real(int word, float value) const { words[static_cast<std::size_t>(word - 1)] = word_of(value); }
};

using surface_header_view = basic_surface_header_view<int32_t>;
using surface_parameter_view = basic_surface_parameter_view<int32_t>;
using surface_header_reader = basic_surface_header_view<const int32_t>;
using surface_parameter_reader = basic_surface_parameter_view<const int32_t>;

// The record of number n (from 1) of size words in a table; false when it
// lies outside the table, whole or in part.
template <class Word>
[[nodiscard]] inline bool bind_record(std::span<Word> table, int32_t n, int size, std::span<Word>& words) {
  if (n < 1 || int64_t{n} * size > static_cast<int64_t>(table.size())) return false;
  words = table.subspan(std::size_t(n - 1) * std::size_t(size), std::size_t(size));
  return true;
}

// The records of surface n (1 to the tables' count); false when n lies
// outside the tables.
[[nodiscard]] inline bool surface_header_of(run::work_space& ws, int32_t n, surface_header_view& view) {
  return bind_record(ws.array(run::ws_slot::surface_table), n, surface_header_words, view.words);
}
[[nodiscard]] inline bool surface_header_of(const run::work_space& ws, int32_t n, surface_header_reader& view) {
  return bind_record(ws.array(run::ws_slot::surface_table), n, surface_header_words, view.words);
}
[[nodiscard]] inline bool surface_parameters_of(run::work_space& ws, int32_t n, surface_parameter_view& view) {
  return bind_record(ws.array(run::ws_slot::surface_parameters), n, surface_parameter_words, view.words);
}
[[nodiscard]] inline bool surface_parameters_of(const run::work_space& ws, int32_t n, surface_parameter_reader& view) {
  return bind_record(ws.array(run::ws_slot::surface_parameters), n, surface_parameter_words, view.words);
}

// Surfaces whose header records the table holds whole.
[[nodiscard]] inline int32_t surface_table_count(const run::work_space& ws) {
  return static_cast<int32_t>(ws.get_ws_array_length(run::ws_slot::surface_table) / surface_header_words);
}

// The type of surface n, none outside the table.
[[nodiscard]] inline surface_type type_of_surface(const run::work_space& ws, int32_t n) {
  const std::span<const int32_t> t = ws.array(run::ws_slot::surface_table);
  if (n < 1 || int64_t{n} * surface_header_words > static_cast<int64_t>(t.size())) return surface_type::none;
  return surface_type{t[std::size_t(n - 1) * surface_header_words]};
}

}  // namespace hf::geometry
