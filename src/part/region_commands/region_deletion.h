// Deletion commands: de and dei mark faces and blocks of the part whose
// elements the end of the part leaves out (region list 4).
//
// Record of region list 4: 7 fields.
//   FIELD  CONTENT
//   1-6    the region, each pair ascending (reduced indices)
//    7     not set
#pragma once

#include <cstdint>
#include <string_view>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int deletion_record_fields = 7;

// de   imin jmin kmin imax jmax kmax
// dei  i-progression j-progression k-progression
//
// Marks the faces and blocks of a region (de) or of every region of an
// index progression (dei) as deleted. Returns 0 when stored; the reader's
// status when the region or progression read failed (already reported);
// 2 for a region that holds no face and no block (" error - cannot delete
// selected region"); 1 when the store refused a record.
[[nodiscard]] int32_t parse_de_command(region_list_context ctx, run::command_io& io, std::string_view keyword);

}  // namespace hf::part

namespace hf::part {

// Shared steps of the region commands of this folder.

// Logs current_region fields 1-6 with a history entry of kind 1 and appends
// fields 1..nf to the list. A refusal is reported (" error - ..." and an input
// error); false then.
[[nodiscard]] bool store_logged_region(region_list_context ctx, run::command_io& io, region_list list, int nf);

// Appends one record of fields 1..nf for every region of the progression just
// read (fields 7 on as current_region holds them). 0, or 1 after an input
// error (reported).
[[nodiscard]] int32_t store_progression_records(region_list_context ctx, run::command_io& io, region_list list,
                                                int nf);

// Stores the selection read by read_region_selection: for a region, its
// bounds go into fields 1-6 and the record is logged (store_logged_region);
// for a progression, store_progression_records. 0, or 1 after an error.
[[nodiscard]] int32_t store_region_selection(region_list_context ctx, run::command_io& io, bool progression,
                                             region_list list, int nf);

// Lengthens the region store by count * words_per_region words and back
// when count exceeds threshold, so that many records append without moves.
// A refusal only means the appends grow the store themselves.
void reserve_region_records(region_list_context ctx, int32_t count, int32_t threshold, int32_t words_per_region);

// Reads the selection of a region command: a region, or for an i-form an index
// progression, for which room is reserved as reserve_region_records does;
// `kind` gets what it selects. False when the read failed (reported).
[[nodiscard]] bool read_region_selection(run::command_io& io, region_list_context ctx, bool progression,
                                         int32_t threshold, int32_t words_per_region, progression_kind& kind);

// Reports a refused store with its message and an input error.
void report_store_refusal(run::command_io& io, std::string_view message);

}  // namespace hf::part
