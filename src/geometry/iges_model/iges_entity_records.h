// IGES entity records: the layouts that the IGES reader writes and the IGES
// evaluation reads back. The directory (ws_slot::iges_entities, one
// iges_directory_entry of 14 words an entity), the parameter blocks
// (ws_slot::iges_parameters) and the four entity lists (ws_slot::iges_nurbs_list,
// iges_surface_list, iges_plane_list, iges_curve_list), with the table
// positions, the serial counters and the selection words of a run.
//
// iges_directory_entry: 14 words an entity, entity k at words 14(k-1)+1 to 14k
// of ws_slot::iges_entities (all integers).
//   WORD  CONTENT
//    1    entity type; 0 for a discarded entity
//    2    parameter data pointer as read; once the entity's parameter record
//         is read, the position p of its block (block word w at parameter
//         base + p + w - 1)
//    3    structure (type 422), else -1
//    4    transformation pointer: a directory sequence number as read, an
//         entity index once references are resolved, 0 for none
//    5    subordinate entity switch
//    6    entity use flag
//    7    sequence number of the entry's first line
//    8    parameter line count
//    9    form number
//   10    parameter data pointer (kept as read)
//   11    iges_entity_key for geometry types, else 0
//   12    level number (0 when blank)
//   13    referenced mark: 1 when another entity uses this one
//   14    1 when the entity has a parameter block, else 0
//
// iges_parameter_block (block words from 1):
//   WORD   CONTENT
//    1     block length L in words (even)
//    2     entity type
//    3     serial number within its kind (curves and surfaces)
//   4-27   3 x 4 transformation of doubles by rows (r11 r12 r13 t1, ...)
//   28-    the entity's own parameters; a double takes two words, its eight
//          bytes in memory order
// Type 128 (NURBS surface, L = 50): words 28-36 K1 K2 M1 M2 PROP1-PROP5;
// 37-40 first and last knot record (unit nurbs_knots), first and last
// weight/point record (unit nurbs_points); 42-49 U0 U1 V0 V1 (doubles).
// Records hold 512 doubles; a surface's data begin on a record of their own.
// Type 402 (groups): word 3 serial, word 4 member count N, words 5.. members.
//
// Views and positions are valid until the next call that may move work-space
// arrays; refresh_iges_pointers recomputes the positions.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>

#include "run/work_space/work_space.h"

namespace hf::geometry {

inline constexpr int iges_directory_words = 14;
inline constexpr int iges_scratch_record_doubles = 512;
inline constexpr int iges_scratch_record_bytes = 4096;
inline constexpr int iges_level_limit = 3200;

// Entity type numbers the reader and the evaluation name.
enum iges_type : int32_t {
  iges_discarded = 0,
  iges_circular_arc = 100,
  iges_composite_curve = 102,
  iges_conic_arc = 104,
  iges_copious_data = 106,
  iges_plane = 108,
  iges_line = 110,
  iges_parametric_spline_curve = 112,
  iges_parametric_spline_surface = 114,
  iges_point = 116,
  iges_ruled_surface = 118,
  iges_surface_of_revolution = 120,
  iges_tabulated_cylinder = 122,
  iges_transformation_matrix = 124,
  iges_bspline_curve = 126,
  iges_bspline_surface = 128,
  iges_offset_surface = 140,
  iges_boundary = 141,
  iges_curve_on_surface = 142,
  iges_bounded_surface = 143,
  iges_trimmed_surface = 144,
  iges_associativity = 402,
};

// The curve types that count as IGES curves (copious data only in forms 11,
// 12, 13 and 63).
constexpr bool is_iges_curve_type(int32_t type, int32_t form) {
  switch (type) {
    case iges_circular_arc: case iges_composite_curve: case iges_conic_arc:
    case iges_line: case iges_parametric_spline_curve: case iges_bspline_curve:
      return true;
    case iges_copious_data:
      return form == 11 || form == 12 || form == 13 || form == 63;
    default:
      return false;
  }
}
constexpr bool is_iges_analytic_surface_type(int32_t type) {
  return type == iges_parametric_spline_surface || type == iges_ruled_surface ||
         type == iges_surface_of_revolution || type == iges_tabulated_cylinder;
}
// The types whose block carries a transformation in words 4-27: the curves
// and surfaces, and the transformation matrix itself. The blocks of the
// structure, finite-element and instance entities (and of groups) have no
// room for one.
constexpr bool carries_iges_transform(int32_t type) {
  switch (type) {
    case iges_circular_arc: case iges_composite_curve: case iges_conic_arc: case iges_copious_data:
    case iges_plane: case iges_line: case iges_parametric_spline_curve: case iges_parametric_spline_surface:
    case iges_ruled_surface: case iges_surface_of_revolution: case iges_tabulated_cylinder:
    case iges_transformation_matrix: case iges_bspline_curve: case iges_bspline_surface:
    case iges_offset_surface: case iges_curve_on_surface: case iges_trimmed_surface:
      return true;
    default:
      return false;
  }
}
inline constexpr int iges_transform_last_word = 27;
// The associativity forms stored as groups.
constexpr bool is_iges_group_form(int32_t form) {
  return form == 1 || form == 7 || form == 14 || form == 15;
}

// The four entity lists: entry n is the entity index of serial n of its kind.
enum class iges_list : int { nurbs_surfaces, surfaces, planes, curves };
constexpr run::ws_slot iges_list_slot(iges_list l) {
  switch (l) {
    case iges_list::nurbs_surfaces: return run::ws_slot::iges_nurbs_list;
    case iges_list::surfaces: return run::ws_slot::iges_surface_list;
    case iges_list::planes: return run::ws_slot::iges_plane_list;
    case iges_list::curves: break;
  }
  return run::ws_slot::iges_curve_list;
}

// Word is int32_t for a view that writes, const int32_t for one that reads.
template <class Word>
struct basic_iges_directory_view {
  std::span<Word> words;  // iges_directory_words words once bound
  int32_t type() const { return words[0]; }
  int32_t parameter_position() const { return words[1]; }
  int32_t structure() const { return words[2]; }
  int32_t transform() const { return words[3]; }
  int32_t subordinate_switch() const { return words[4]; }
  int32_t use_flag() const { return words[5]; }
  int32_t sequence_number() const { return words[6]; }
  int32_t parameter_line_count() const { return words[7]; }
  int32_t form() const { return words[8]; }
  int32_t parameter_pointer() const { return words[9]; }
  int32_t entity_key() const { return words[10]; }
  int32_t level() const { return words[11]; }
  bool is_referenced() const { return words[12] != 0; }
  bool has_block() const { return words[13] != 0; }
};
using iges_directory_view = basic_iges_directory_view<int32_t>;
using iges_directory_const_view = basic_iges_directory_view<const int32_t>;

// Positions of the two tables in the work space and their used words.
struct iges_table_positions {
  int32_t directory_start = 0;       // work-space word of entry 1, word 1
  int32_t parameter_base = 0;        // block of position p begins at parameter_base + p
  int32_t next_directory_word = 0;
  int32_t next_parameter_word = 0;
  int32_t used_directory_words = 0;  // 14 an entity
  int32_t used_parameter_words = 0;
  int32_t directory_capacity = 0;    // length of ws_slot::iges_entities
  int32_t parameter_capacity = 0;    // length of ws_slot::iges_parameters less one

  int32_t entity_count() const { return used_directory_words / iges_directory_words; }
};

inline void refresh_iges_pointers(const run::work_space& ws, iges_table_positions& p) {
  p.directory_start = ws.get_ws_array_offset(run::ws_slot::iges_entities);
  p.parameter_base = ws.get_ws_array_offset(run::ws_slot::iges_parameters) + 1;
  p.next_directory_word = p.directory_start + p.used_directory_words;
  p.next_parameter_word = p.parameter_base + p.used_parameter_words;
}

// Serial counters of the entity kinds over a run.
struct iges_entity_serials {
  int32_t curves = 0;              // 100, 102, 104, 106, 110, 112, 126
  int32_t surfaces = 0;            // 114, 118, 120, 122 (and offset/trimmed over them)
  int32_t planes = 0;              // 108 (and offset/trimmed planes)
  int32_t curves_on_surfaces = 0;  // 142
  int32_t nurbs_surfaces = 0;      // 128 (and offset/trimmed over them)
  int32_t groups = 0;              // 402 forms 1, 7, 14, 15
};

// The current IGES curve, surface and NURBS surface; -1 for none.
struct iges_selection_words {
  int32_t curve_position = -1, curve_type = -1, curve_serial = -1;
  int32_t surface_position = -1, surface_type = -1, surface_serial = -1;
  int32_t nurbs_position = -1, nurbs_type = -1, nurbs_serial = -1;
  int32_t nurbs_object_a = -1, nurbs_object_b = -1;  // cached NURBS object selections
};

// The IGES tables' state of one run, shared by the reader and the evaluation.
struct iges_model_state {
  bool in_use = false;  // the first read of the run has set the tables up
  iges_table_positions positions;
  iges_entity_serials serials;
  iges_selection_words selections;
  // The NURBS scratch files (units nurbs_knots, nurbs_points).
  bool scratch_files_open = false;
  int32_t last_knot_record = 0;
  int32_t last_point_record = 0;
};

// Work-space word of directory entry k (from 1), word w (from 1).
constexpr int32_t iges_directory_word(const iges_table_positions& p, int32_t k, int32_t w) {
  return p.directory_start + iges_directory_words * (k - 1) + w - 1;
}
// Work-space word of block word w of the block at parameter position pos.
constexpr int32_t iges_block_word(const iges_table_positions& p, int32_t pos, int32_t w) {
  return p.parameter_base + pos + w - 1;
}

// Doubles in a word array: two words from word index i (0-based) on.
inline double word_double(std::span<const int32_t> w, std::size_t i) {
  double d;
  std::memcpy(&d, &w[i], sizeof d);
  return d;
}
inline void set_word_double(std::span<int32_t> w, std::size_t i, double d) {
  std::memcpy(&w[i], &d, sizeof d);
}
// Block word (from 1) of a block span that starts at block word 1.
inline double block_double(std::span<const int32_t> block, int32_t word) {
  return word_double(block, static_cast<std::size_t>(word - 1));
}
inline void set_block_double(std::span<int32_t> block, int32_t word, double d) {
  set_word_double(block, static_cast<std::size_t>(word - 1), d);
}

// 3 x 4 transformations by rows: each row three rotation terms, then the
// translation.
using iges_transform = std::array<double, 12>;

inline void set_identity_transform(iges_transform& m) {
  m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
}
// A becomes B applied after A.
inline void compose_iges_transforms(iges_transform& a, const iges_transform& b) {
  iges_transform r{};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      double s = 0;
      for (int k = 0; k < 3; ++k) s += b[row * 4 + k] * a[k * 4 + col];
      r[row * 4 + col] = s;
    }
    double t = b[row * 4 + 3];
    for (int k = 0; k < 3; ++k) t += b[row * 4 + k] * a[k * 4 + 3];
    r[row * 4 + 3] = t;
  }
  a = r;
}
inline void transform_iges_point(const iges_transform& m, double& x, double& y, double& z) {
  const double px = x, py = y, pz = z;
  x = m[0] * px + m[1] * py + m[2] * pz + m[3];
  y = m[4] * px + m[5] * py + m[6] * pz + m[7];
  z = m[8] * px + m[9] * py + m[10] * pz + m[11];
}
// The transformation held in block words 4-27.
inline iges_transform block_transform(std::span<const int32_t> block) {
  iges_transform m;
  for (int i = 0; i < 12; ++i) m[static_cast<std::size_t>(i)] = block_double(block, 4 + 2 * i);
  return m;
}
inline void set_block_transform(std::span<int32_t> block, const iges_transform& m) {
  for (int i = 0; i < 12; ++i) set_block_double(block, 4 + 2 * i, m[static_cast<std::size_t>(i)]);
}

}  // namespace hf::geometry
