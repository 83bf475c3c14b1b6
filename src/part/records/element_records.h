// Element records of the end of a part on unit 18: heat generation (vhg),
// output selection (epb), momentum deposition (mdep) and cross sections
// (csf), for the regular elements and for the transition elements that
// unit 87 lists.
//
// boundary_record words (10, integers unless marked real):
//   KIND  W1               W2                   W3..W6                      W7  W9
//   vhg   element          load curve           multiplier (real), 0, 0, 0  21  element, negated for a shell
//   epb   element          material             0                           14 solid, 13 shell
//   mdep  element          material             x, y, z momentum, time      42
//   csf   node             cross-section number 0                           39
//   csf   shell element    cross-section number 0                           40
// Words not named are 0.
//
// The element arrays A, B, C hold element numbers at the element's low
// corner (i fastest): A the solids and the shells of boxes flat in i, B and C
// the shells of boxes flat in j and k; shells are stored negated, 0 is none.
#pragma once

#include <cstdint>
#include <span>

#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t vhg_record_kind = 21;
inline constexpr int32_t solid_epb_record_kind = 14;
inline constexpr int32_t shell_epb_record_kind = 13;
inline constexpr int32_t mdep_record_kind = 42;
inline constexpr int32_t cross_section_node_record_kind = 39;
inline constexpr int32_t cross_section_element_record_kind = 40;

// Region list records read here (beyond the box in fields 1-6):
//   list 7 (vhg): 7 = 4, 8 load curve, 10 multiplier (real)
//   list 13 (mdep): 7-9 momentum x, y, z, 10 time (reals)
//   list 39 (csf): 7 cross-section number, 8 side (0 before, 1 after)
inline constexpr int epb_record_fields = 7;
inline constexpr int mdep_record_fields = 11;
inline constexpr int cross_section_record_fields = 9;

// The records of the sub-block box (full indices) from the first vhg record
// that contains it: elements base + 1 ... in box order (i fastest), step the
// element order; mode 2 negates word 9 (shells), 3 keeps it (solids).
// False when a write failed.
[[nodiscard]] bool write_vhg_records(run::run_context& rc, region_list_context lists, const region_bound_block& box,
                                     int32_t step, int32_t base, int32_t mode);

// One record per element of the box in E for every epb record containing
// the box; flag 0 writes solid records, 1-3 shell records.
[[nodiscard]] bool write_epb_records(run::run_context& rc, region_list_context lists, std::span<const int32_t> e,
                                     const part_node_arrays& nodes, const region_bound_block& box, int32_t material,
                                     int32_t flag);

// One record per solid of the box for every mdep record containing it.
[[nodiscard]] bool write_mdep_records(run::run_context& rc, region_list_context lists, std::span<const int32_t> a,
                                      const part_node_arrays& nodes, const region_bound_block& box,
                                      int32_t material);

// The epb and mdep records of the transition elements listed by the
// key_count key records of unit 87. A failed read is reported and ends the
// run (false).
[[nodiscard]] bool write_transition_epb_records(run::run_context& rc, region_list_context lists, int32_t key_count);
[[nodiscard]] bool write_transition_mdep_records(run::run_context& rc, region_list_context lists, int32_t key_count);

// For every csf face: its numbered nodes, then the shells of the flat
// sub-blocks that meet the face on the record's side. Each record raises
// its section's pair of counts (nodes, elements) in ws_slot::cross_sections
// when the table holds the section.
[[nodiscard]] bool write_cross_section_records(run::run_context& rc, region_list_context lists,
                                               const part_node_arrays& nodes, std::span<const int32_t> a,
                                               std::span<const int32_t> b, std::span<const int32_t> c);

}  // namespace hf::part
