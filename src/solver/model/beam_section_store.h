// Beam section store: the 100-word section records of
// ws_slot::beam_section_records and the curve and stress-station blocks of
// ws_slot::beam_section_data, the edit that one bsd command holds open, and
// the block and station operations of the option lists.
//
// beam_section_record: 100 words a section, section n at words 100(n-1)+1 to
// 100n. All words are REAL but 11 and 12. End 1 is the first node of a beam,
// end 2 the last. The words are named in `section_words` below.
//
//   WORD    CONTENT
//    1- 4   thickness in y at ends 1, 2; thickness in z at ends 1, 2
//    5-10   not used (undefined)
//   11-12   INTEGER: released degrees of freedom at ends 1, 2 (pack_dof_code)
//   13-18   offset vector x, y, z at end 1, then at end 2
//   19      longitudinal displacement
//   20      number of points of the cross-section curve
//   21      0-based start of the curve block in beam_section_data, or no_block
//   22      number of stress stations
//   23      0-based start of the stress-station block, or no_block
//   24-29   moments of inertia about y, z and torsional, each at ends 1, 2
//   30-31   longitudinal offset, first and last
//   32-33   cross-sectional area at ends 1, 2 (LS-DYNA: relative area)
//   34      initial strain
//   35-36   shear deflection constant in y, z
//   37-38   effective transverse shear area in y, z
//   39      area product of inertia
//   40-43   shear stiffness factor y, z; shear relief coefficient y, z
//   44-47   nonstructural mass moment, warpage coefficient, first and last
//   48-51   centre of gravity y, z at end 1, y, z at end 2
//   52-55   neutral axis y, z at end 1, y, z at end 2 (LS-DYNA: s reference
//           in 52 and 54, t reference in 53 and 55)
//   56      nonstructural mass per unit length
//   57      section_type_code; no_block on a record never edited
//   58-69   curved beam and pipe words: bend radius, arc angle, centroid
//           radial and perpendicular offset, neutral axis radial offset,
//           flexibility, mean radius, wall thickness, internal pressure,
//           torsional stress coefficient, outside diameters
//   70-72   integration-point counts (whole numbers held as REAL)
//   73-87   radius, width, height, box walls 2-4, depth below the axis,
//           flange widths and thicknesses, web thickness, circumscribing
//           radius, torus or bending radius, top width
//   88      orientation angle
//   89-96   widths and heights before and after the centre, first and last
//   97-98   transverse shear stiffnesses
//   99      temperature mode: 0 values, 1 gradients
//   100     ABAQUS section type 7-16; offset rods: cross-section type + 1
//
// section_curve_block: 350 words from S = word 21; 25 entries a list, entry i
// of a list at S + (list offset) + i (curve_block offsets below); words S+125
// to S+174 and S+300 to S+349 are not used.
//
// stress_station_block: 150 words from T = word 23; ten stations of 15 words,
// station j at T+15j (station_word offsets below).
//
// Positions of the arrays change whenever an array of the work space grows:
// the functions below take the work space and find them again each time.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::solver {

inline constexpr int section_record_words = 100;
inline constexpr float no_block_marker = -1.51f;  // bit pattern 0xBFC147AE

namespace section_words {
inline constexpr int16_t thickness_y1 = 1, thickness_y2 = 2, thickness_z1 = 3, thickness_z2 = 4;
inline constexpr int16_t releases_1 = 11, releases_2 = 12;
inline constexpr int16_t offset_x1 = 13, offset_y1 = 14, offset_z1 = 15;
inline constexpr int16_t offset_x2 = 16, offset_y2 = 17, offset_z2 = 18;
inline constexpr int16_t longitudinal_displacement = 19;
inline constexpr int16_t curve_point_count = 20, curve_block_start = 21;
inline constexpr int16_t station_count = 22, station_block_start = 23;
inline constexpr int16_t inertia_y1 = 24, inertia_y2 = 25, inertia_z1 = 26, inertia_z2 = 27;
inline constexpr int16_t torsion_1 = 28, torsion_2 = 29;
inline constexpr int16_t longitudinal_offset_1 = 30, longitudinal_offset_2 = 31;
inline constexpr int16_t area_1 = 32, area_2 = 33;
inline constexpr int16_t initial_strain = 34;
inline constexpr int16_t shear_deflection_y = 35, shear_deflection_z = 36;
inline constexpr int16_t shear_area_y = 37, shear_area_z = 38;
inline constexpr int16_t area_product = 39;
inline constexpr int16_t shear_stiffness_y = 40, shear_stiffness_z = 41;
inline constexpr int16_t shear_relief_y = 42, shear_relief_z = 43;
inline constexpr int16_t mass_moment_1 = 44, mass_moment_2 = 45;
inline constexpr int16_t warpage_1 = 46, warpage_2 = 47;
inline constexpr int16_t gravity_y1 = 48, gravity_z1 = 49, gravity_y2 = 50, gravity_z2 = 51;
inline constexpr int16_t neutral_y1 = 52, neutral_z1 = 53, neutral_y2 = 54, neutral_z2 = 55;
inline constexpr int16_t mass_per_length = 56;
inline constexpr int16_t type_code = 57;
inline constexpr int16_t bend_radius = 58, arc_angle = 59, centroid_radial = 60, centroid_perpendicular = 61;
inline constexpr int16_t neutral_radial = 62, flexibility = 63, mean_radius = 64, wall_thickness = 65;
inline constexpr int16_t internal_pressure = 66, torsional_stress = 67;
inline constexpr int16_t outside_diameter = 68, outside_diameter_2 = 69;
inline constexpr int16_t integration_1 = 70, integration_2 = 71, integration_3 = 72;
inline constexpr int16_t radius = 73, width = 74, height = 75;
inline constexpr int16_t wall_2 = 76, wall_3 = 77, wall_4 = 78, depth_below_axis = 79;
inline constexpr int16_t flange_width_lower = 80, flange_width_upper = 81;
inline constexpr int16_t flange_thickness_lower = 82, flange_thickness_upper = 83;
inline constexpr int16_t web_thickness = 84, circumscribing_radius = 85, torus_radius = 86, top_width = 87;
inline constexpr int16_t orientation_angle = 88;
inline constexpr int16_t width_before_1 = 89, width_before_2 = 90, width_after_1 = 91, width_after_2 = 92;
inline constexpr int16_t height_before_1 = 93, height_before_2 = 94, height_after_1 = 95, height_after_2 = 96;
inline constexpr int16_t shear_stiffness_1 = 97, shear_stiffness_2 = 98;
inline constexpr int16_t temperature_mode = 99;
inline constexpr int16_t family_type = 100;
}  // namespace section_words

// Word 57, a whole number held as REAL. 2 is never set.
enum class section_type_code : int32_t {
  generic = 0,
  abaqus = 1,
  marc13 = 3, marc14 = 4, marc25 = 5, marc31 = 6, marc52 = 7, marc76 = 8, marc79 = 9, marc98 = 10,
  nastran_beam = 11, nastran_offset_rods = 12, nastran_curved_beam = 13, nastran_elbow = 14,
  nastran_bar = 15, nastran_rod = 16, nastran_tube = 17,
  ansys4 = 18, ansys8 = 19, ansys10 = 20, ansys24 = 21, ansys33 = 22, ansys44 = 23,
  lsdyna_first = 24,  // LS-DYNA cross-section type t: 23 + t, t from 1 to 7
};

inline constexpr int32_t curve_block_words = 350;
inline constexpr int32_t curve_list_entries = 25;
namespace curve_block {
inline constexpr int16_t y = 0, z = 25;
inline constexpr int16_t first_thickness = 50, last_thickness = 75, length = 100;
inline constexpr int16_t first_dy = 175, first_dz = 200, last_dy = 225, last_dz = 250;
inline constexpr int16_t lumped_area = 225, material = 250;  // offset rods
inline constexpr int16_t divisions = 275;
inline constexpr int16_t undefined_words = 325;  // S to S+324 start undefined, the divisions 0.0
}  // namespace curve_block

inline constexpr int32_t station_block_words = 150;
inline constexpr int32_t max_stress_stations = 10;
inline constexpr int32_t station_words = 15;
namespace station_word {
inline constexpr int16_t position = 0, area = 1, inertia_y = 2, inertia_z = 3, area_product = 4;
inline constexpr int16_t torsion = 5, mass_per_length = 6;
inline constexpr int16_t recovery_first = 7;  // y and z of stress-recovery points 1 to 4: +7 to +14
}  // namespace station_word
inline constexpr float station_match_tolerance = 1.0e-5f;

// The edit of one bsd command: the counts and block starts of words 20 to 23
// (-1: no block) and the twelve release flags, six an end in the order dx,
// dy, dz, rx, ry, rz. Written back only by close_section_edit.
struct section_edit {
  int32_t section = 0;
  int32_t curve_points = 0;
  int32_t curve_start = -1;
  int32_t station_count = 0;
  int32_t station_start = -1;
  std::array<int32_t, 12> releases{};
};

// A whole number held in a REAL word: INT(x + 0.5), cut toward zero; values
// beyond the INTEGER range (and NaN) come back as the nearest bound (0).
[[nodiscard]] int32_t whole_number(float x);

// Record n, empty when the slot does not hold it.
[[nodiscard]] std::span<int32_t> section_record(run::work_space& ws, int32_t n);
// Word w (1 to 100) of section n; 0 when the slot does not hold it.
[[nodiscard]] float section_real(run::work_space& ws, int32_t n, int w);
void set_section_real(run::work_space& ws, int32_t n, int w, float value);

// Word j (from 0) of ws_slot::beam_section_data; reads 0 and is not written
// outside the array.
[[nodiscard]] float block_real(run::work_space& ws, int32_t j);
void set_block_real(run::work_space& ws, int32_t j, float value);

// Normalises record n and returns its edit: undefined counts become 0.0 and
// undefined block starts the no-block marker; word 57 at the no-block marker
// becomes 0.0; words 70-72, 99 and 100 undefined become 0.0; the releases
// start at 0. A block start that does not address a whole block inside the
// data array counts as no block, and the counts are held to what a block
// holds, so no later list or station reaches past a block.
[[nodiscard]] section_edit open_section_edit(run::work_space& ws, int32_t n);
// Words 11 and 12 from the releases, words 20 to 23 from the edit (a start
// of -1 as the no-block marker, which is what the readers of the record test).
void close_section_edit(run::work_space& ws, const section_edit& edit);

// The start of the edit's curve (station) block, appending a fresh one at
// the end of the data array when it has none: curve words S to S+324
// undefined but the divisions 0.0; station words all undefined. -1 when the
// work space ran out (reported by the work space), the edit unchanged.
[[nodiscard]] int32_t ensure_curve_block(run::work_space& ws, section_edit& edit);
[[nodiscard]] int32_t ensure_station_block(run::work_space& ws, section_edit& edit);

// The first of stations 0 to count-1 of the block at T whose position is
// within station_match_tolerance of x; count when none matches.
[[nodiscard]] int32_t find_station(run::work_space& ws, int32_t station_start, int32_t count, float x);

}  // namespace hf::solver
