// REFLEQS region and source records of the end of a part (unit 8, 17 words),
// one or more a record of region lists 33 (reg, por) and 34 (setsor,
// inizone), boxes in full indices:
//
//   refleqs_region_record
//     1 sub-type (reg face, por type)  2 reg boundary type, 0 for por
//     3 field 10 (real)  4 field 11 (real)  5 kind -30 reg, -31 por
//     6-11 imin jmin kmin imax jmax kmax  12-14 0  15 named porosity  16, 17 0
//   source_record
//     1 0  2 variable  3 setsor coefficient (real) or inizone array
//     4 setsor source value (real), 0  5 kind -32 setsor, -33 inizone
//     6-11 the box  12-17 0
//
// A vc porosity writes four records: the cell porosity (type v) on the box,
// and the West (w), South (s) and Low (l) porosities on the box widened by
// one index at its maximum side in i, j and k.
#pragma once

#include <cstdint>

#include "part/index_space/region_lists.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int32_t refleqs_boundary_kind = -30;
inline constexpr int32_t refleqs_porosity_kind = -31;
inline constexpr int32_t source_term_kind = -32;
inline constexpr int32_t initial_zone_kind = -33;

struct refleqs_counts {
    int32_t boundaries = 0;  // reg records
    int32_t porosities = 0;  // por records, 4 for a vc
};

// reg and por records in command order. False when a write failed.
[[nodiscard]] bool write_refleqs_region_records(run::run_context& rc, region_list_context lists,
                                                refleqs_counts& counts);

// setsor and inizone records; a record of any other kind writes nothing.
// False when a write failed.
[[nodiscard]] bool write_source_records(run::run_context& rc, region_list_context lists);

}  // namespace hf::part
