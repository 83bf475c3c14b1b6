// The material axes and lamina rows that the DYNA3D, LS-DYNA3D, NIKE3D and
// LS-NIKE3D orthotropic types share: the orthotropic constants, the axis
// triples (each solver's spellings as data), the laminate's axes block and
// its per-layer lists in the material's lamina block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "solver/dyna_family/keyword_spellings.h"
#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

// The orthotropic Poisson's ratios and shear moduli (words 29 to 39).
inline constexpr std::array<parameter_row, 6> orthotropic_ratio_shear_rows = {
    value("prba", " prba:", 29),
    value("prca", " prca:", 30),
    value("prcb", " prcb:", 31),
    value("gab", " Gab:", 37),
    value("gbc", " Gbc:", 38),
    value("gca", " Gca:", 39),
};

// The orthotropic elastic constants of type 2, the axis option and the
// point triple (words 21 to 55).
inline constexpr auto orthotropic_elastic_rows = joined(
    std::to_array<parameter_row>({
        value("ea", " ea:", 21),
        value("eb", " eb:", 22),
        value("ec", " ec:", 23),
    }),
    orthotropic_ratio_shear_rows,
    std::to_array<parameter_row>({
        value("aopt", " material axis option:", 45),
        value("xp", " xp:", 53),
        value("yp", " yp:", 54),
        value("zp", " zp:", 55),
    }));

// The axis triple a into words 53 to 55, prompted " a1:" to " a3:";
// as_listed spells ax before a1.
constexpr std::array<parameter_row, 3> axis_a_rows(spelling_order o) {
  return {value(spelled(o, "ax", "a1"), " a1:", 53), value(spelled(o, "ay", "a2"), " a2:", 54),
          value(spelled(o, "az", "a3"), " a3:", 55)};
}
// The vector triple v into words 53 to 55, prompted " vx:" to " vz:";
// as_listed spells vx before v1.
constexpr std::array<parameter_row, 3> axis_v_rows(spelling_order o) {
  return {value(spelled(o, "vx", "v1"), " vx:", 53), value(spelled(o, "vy", "v2"), " vy:", 54),
          value(spelled(o, "vz", "v3"), " vz:", 55)};
}
// The direction triple d into words 61 to 63, prompted " d1:" to " d3:";
// as_listed spells dx before d1.
constexpr std::array<parameter_row, 3> axis_d_rows(spelling_order o) {
  return {value(spelled(o, "dx", "d1"), " d1:", 61), value(spelled(o, "dy", "d2"), " d2:", 62),
          value(spelled(o, "dz", "d3"), " d3:", 63)};
}

// The point (xp), axis (ax) and vector (vx) triples in one set of three
// words from point_word, the direction (dx) triple from direction_word, each
// keyword with one spelling.
constexpr std::array<parameter_row, 12> axis_triple_rows(int point_word, int direction_word) {
  return {value("xp", " xp:", point_word),         value("yp", " yp:", point_word + 1),
          value("zp", " zp:", point_word + 2),     value("ax", " ax:", point_word),
          value("ay", " ay:", point_word + 1),     value("az", " az:", point_word + 2),
          value("vx", " vx:", point_word),         value("vy", " vy:", point_word + 1),
          value("vz", " vz:", point_word + 2),     value("dx", " dx:", direction_word),
          value("dy", " dy:", direction_word + 1), value("dz", " dz:", direction_word + 2)};
}

// The thermal orthotropic elastic solid (type 21): moduli, Poisson's
// ratios, expansion coefficients and shear moduli, then the axes and the
// material angle.
inline constexpr auto thermal_orthotropic_rows =
    joined(std::to_array<parameter_row>({
               value("ea", " Ea:", 21),
               value("eb", " Eb:", 22),
               value("ec", " Ec:", 23),
               value("prba", " prba:", 29),
               value("prca", " prca:", 30),
               value("prcb", " prcb:", 31),
               value("alpa", " alpha-a:", 32),
               value("alpb", " alpha-b:", 33),
               value("alpc", " alpha-c:", 34),
               value("gab", " Gab:", 37),
               value("gbc", " Gbc:", 38),
               value("gca", " Gca:", 39),
               value("aopt", " material axis option:", 45),
           }),
           axis_triple_rows(53, 61), std::array<parameter_row, 1>{value("beta", " material angle:", 61)});

// beta  a1 a2 ... ;  (lsdyna_laminate_types.cpp)
// The angles (up to the row's list capacity) become a record of
// ws_slot::material_extra and property word 101 its place. A list that does
// not end with ";" ends the reader with nothing appended.
row_outcome read_laminate_angles(material_reader_context& ctx, const parameter_row& row, reader_state& state);
inline constexpr int max_laminate_angles = 400;  // the longest list a laminate type reads
constexpr parameter_row laminate_angles(int capacity) {
  parameter_row r = handled("beta", read_laminate_angles);
  r.lists[0] = {"material angle", 0, static_cast<int16_t>(capacity)};
  return r;
}

// The fibre composite with damage (type 22): its moduli (words 21 to 24),
// then, after any strengths of a solver's own, the elastic constants, the
// axes with the axes change flag, the strengths of words 64 to 68 and up to
// 400 angles.
inline constexpr std::array<parameter_row, 4> fiber_composite_moduli = {
    value("ea", " Ea-longitudinal direction:", 21),
    value("eb", " Eb-transverse direction:", 22),
    value("ec", " Ec-normal direction:", 23),
    value("k", " bulk modulus of failed material:", 24),
};
inline constexpr auto fiber_composite_axes_and_strengths =
    joined(orthotropic_ratio_shear_rows,
           std::to_array<parameter_row>({
               value("aopt", " material axes option:", 45),
               value("axes", " Material axes change:", 46),
           }),
           axis_triple_rows(53, 61),
           std::to_array<parameter_row>({
               value("sc", " Shear strength on a-b plane:", 64),
               value("xt", " Longitudinal tensile strength along a-axis:", 65),
               value("yt", " Longitudinal tensile strength along b-axis:", 66),
               value("yc", " Transverse compressive strength:", 67),
               value("alpha", " Nonlinear shear stress parameter:", 68),
               laminate_angles(max_laminate_angles),
           }));

// The axes block of the thermal orthotropic laminates and the anisotropic
// plastic: the option, the point, then a, v (prompted " v1:" to " v3:") and
// d, each spelled a1 before ax.
inline constexpr auto laminate_axes_rows =
    joined(std::to_array<parameter_row>({
               value("aopt", " material axes option:", 45),
               value("xp", " xp:", 53),
               value("yp", " yp:", 54),
               value("zp", " zp:", 55),
           }),
           axis_a_rows(spelling_order::swapped),
           std::to_array<parameter_row>({
               value(keyword_set("v1", "vx"), " v1:", 53),
               value(keyword_set("v2", "vy"), " v2:", 54),
               value(keyword_set("v3", "vz"), " v3:", 55),
           }),
           axis_d_rows(spelling_order::swapped));

inline constexpr int lamina_list_points = 48;

// ea | eb | ... | t  v1 v2 ... ;  (lamina_lists.cpp)
//
// List k (the row's list first_word) of the material's lamina block: 48
// values, one a layer or temperature point, into block words 48 (k - 1) + 1
// on. The record word the row names (its list count_word) keeps the largest
// count. Any list status but a clean end ends the reader after what was
// stored.
row_outcome read_lamina_list(material_reader_context& ctx, const parameter_row& row, reader_state& state);

// The first `count` points into list k (1 to 13) of the material's block of
// ws_slot::lamina_blocks; points beyond the count, or beyond the block, keep
// their content.
void store_lamina_points(material_reader_context& ctx, int list, std::span<const float> points, int32_t count);

// The thirteen lamina lists, read by `reader`; `count_word` keeps the
// largest count (read_lamina_list).
constexpr std::array<parameter_row, 13> lamina_list_rows(int count_word, row_handler reader = read_lamina_list) {
  constexpr std::array<std::string_view, 13> names = {"ea",  "eb",  "ec",  "vba", "vca", "vcb",         "aa",
                                                      "ab",  "ac",  "gab", "gbc", "gca", "temperature:"};
  constexpr std::array<std::string_view, 13> keywords = {"ea", "eb", "ec",  "vba", "vca", "vcb", "aa",
                                                         "ab", "ac", "gab", "gbc", "gca", "t"};
  std::array<parameter_row, 13> rows{};
  for (std::size_t k = 0; k < rows.size(); ++k) {
    rows[k] = handled(keywords[k], reader);
    rows[k].lists[0] = {names[k], static_cast<int16_t>(k + 1), lamina_list_points, list_count::none,
                        static_cast<int16_t>(count_word)};
  }
  return rows;
}

// The thermal orthotropic laminate (type 23): the lamina lists read by
// `reader` (`count_word` keeping read_lamina_list's largest count), the axes
// and up to `angle_capacity` angles.
constexpr auto thermal_laminate_rows(int count_word, int angle_capacity, row_handler reader = read_lamina_list) {
  return joined(lamina_list_rows(count_word, reader), laminate_axes_rows,
                std::array<parameter_row, 1>{laminate_angles(angle_capacity)});
}

}  // namespace hf::solver
