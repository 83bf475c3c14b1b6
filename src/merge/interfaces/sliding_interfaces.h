// Sliding interfaces: the 68-word definition records of ws_slot::sliding_interfaces, their
// count, the material lists of ws_slot::slide_material_lists, the sid command that fills them and
// the siinfo listing.
//
// slide_interface_record (slot 26, 68 words an interface, all 32-bit reals;
// options read as integers are stored as their real value):
//   WORD   CONTENT
//    1     kind code (slide_kind); 0 no kind given
//   2-4    friction and decay coefficients, stiffness in stick, thermal
//          contact resistance or rebar data (by kind)
//    5     merge flag (1.0: the interface's nodes merge like any others) or
//          rebar displacement
//    6     shear stress limit, penalty switch, robustness or search option,
//          rebar exponent
//   7-8    slave and master switches      9-10  slave, master penalty factors
//   11     augmented-Lagrange tolerance or bond type
//   12     bandwidth radius
//   13-63  LS-DYNA3D options (27 and 37: positions of material lists in ws_slot::slide_material_lists)
//   64-68  augmentation flag, normal and tangential tolerances, tangent
//          stiffness, burial time
//
// slide_interface_count is the length of ws_slot::sliding_interfaces divided by 68: whoever
// raises the count sizes the slot to 68 times the new count with zeroed new
// records, so every number from 1 to the count has a record.
//
// ws_slot::slide_material_lists (ws_slot::slide_material_lists): link word, list, link word, list, ...,
// final link word -1.0. A link word holds the position (from 1, as a real) of
// the next link word; a list is interface number, side (1.0 slave, 2.0
// master), count c, then c material numbers.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "run/run_context.h"

namespace hf::merge {

inline constexpr int slide_interface_record_words = 68;
inline constexpr int slide_kind_word = 1;
inline constexpr int slide_merge_flag_word = 5;
inline constexpr int max_slide_material_list = 300;

// Kind codes of word 1 (a code is stored as its real value).
enum class slide_kind : int32_t {
  none = 0,
  sliding_only = 1,
  tied = 2,
  sliding_with_voids = 3,
  single_sided = 4,
  discrete_nodes_impacting = 5,
  discrete_nodes_tied = 6,
  shell_edge_tied = 7,
  nodes_spot_welded = 8,
  tie_break = 9,
  one_way_sliding_with_voids = 10,
  adaptive_sand = 11,
  abaqus_interface_elements = 12,
  topaz3d = 13,
  automatic_contact = 14,
  slide_line_1d = 15,
  symmetric_penalties = 16,
  impact_friction = 17,
  nodes_on_surface = 18,
  one_way = 19,
  automatic_with_beams = 20,
  automatic_airbag = 21,
  surface_to_surface_eroding = 22,
  single_surface_eroding = 23,
  node_to_surface_eroding = 24,
  symmetric_constraint = 25,
  node_to_surface_constraint = 26,
  rigid_to_rigid = 27,
  rigid_nodes_to_rigid = 28,
  one_way_rigid_to_rigid = 29,
  surface_edge_to_edge = 30,
  draw_bead = 31,
  dummy = 100,
};

// Kinds whose slave side is a set of nodes, not of faces (5, 6, 7, 8, 100).
[[nodiscard]] bool is_node_based_slide_kind(int32_t code);

// The 32-character name that siinfo prints for a kind code ("" for a code
// that is not a kind).
[[nodiscard]] std::string_view slide_type_name(int32_t code);

// The highest interface number that exists: length of ws_slot::sliding_interfaces / 68.
[[nodiscard]] int32_t slide_interface_count(const run::work_space& ws);

// Word w (1 to 68) of record n, as a real; 0 for a record or word that does
// not exist.
[[nodiscard]] float slide_interface_word(const run::work_space& ws, int32_t n, int w);
// The kind code of record n (word 1 as an integer); 0 when it does not exist.
[[nodiscard]] int32_t slide_interface_kind(const run::work_space& ws, int32_t n);

// Raises the count to n when n is larger: ws_slot::sliding_interfaces becomes 68 n words with the
// new records zeroed. A count that the work space cannot hold is refused
// before anything changes: false (no message); false also when the work
// space is exhausted while growing (reported by the work space).
[[nodiscard]] bool raise_slide_interface_count(run::work_space& ws, int32_t n);

// sid  n  options ;
//
// Reads the interface number (" slide surface number:"). A number of 0 or
// less gives " error - sliding interface number must be positive"; a number
// whose records the work space cannot hold gives " error - sliding interface
// number too large for the work space"; both report an input error and change
// nothing. Otherwise raises the count and reads the options. Returns 0, or 1
// when the command failed or was cut short.
[[nodiscard]] int sliding_interface_command(run::run_context& rc);

// Reads the options of interface n (1 to the count) until ";" into its
// record and appends material lists to ws_slot::slide_material_lists. Options stored before an
// error stay stored. Returns 0, or 1 when an error ended the command or the
// input failed.
[[nodiscard]] int define_sliding_interface(run::run_context& rc, int32_t n);

// Appends a material list of interface n and side (1 slave, 2 master) to slot
// 42; position receives the word number (from 1) of the link word before the
// list. False when the work space is exhausted (nothing appended).
[[nodiscard]] bool append_slide_material_list(run::work_space& ws, int32_t n, int32_t side,
                                              std::span<const float> materials, int32_t& position);

// siinfo
//
// " There Are No Defined Sliding Interfaces", or for every interface with a
// kind of the table "    slide surface " k (4 columns) " is " and its name.
void list_sliding_interfaces(run::run_context& rc);

}  // namespace hf::merge
