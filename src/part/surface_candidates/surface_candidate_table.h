// Surface candidate table: the distinct surfaces whose projection regions
// hold one edge, node or reduced interval, collected by the edge and face
// passes before they project onto one surface, the intersection of two or
// three, or the average of several. A surface named twice, or a composite
// surface together with one of its members, is kept once.
//
// surface_description: 21 words, as fields 7-27 of a region list 8 record.
//   WORD  CONTENT
//    1    surface type code (integer); 10 a composite surface (sds)
//   2-21  parameters 1-20 (32-bit reals; 1-3 the reference point)
//
// A composite keeps its members as surface numbers in ws_slot::composite_surface_members: parameter 4
// (plus 0.5, truncated) is the number of slot words before its first member,
// parameter 5 the number of members.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::part {

inline constexpr int surface_candidate_capacity = 8;
inline constexpr int surface_description_words = 21;
inline constexpr int32_t composite_surface_type = 10;

using surface_description = std::array<int32_t, surface_description_words>;

struct surface_candidate_table {
    // Entries 1..8 at [0..7]. Entry count + 1 is the candidate being judged;
    // [8] takes it while eight surfaces are kept, so it is never written past.
    std::array<surface_description, surface_candidate_capacity + 1> entries{};
    int32_t count = 0;               // surfaces kept, 0 to 8
    bool overflow_reported = false;  // the full-table warning was written

    surface_description& entry(int e) { return entries[static_cast<std::size_t>(e - 1)]; }
    const surface_description& entry(int e) const { return entries[static_cast<std::size_t>(e - 1)]; }
    void clear() {
        count = 0;
        overflow_reported = false;
    }
};

// Judges entry n + 1 against entries 1..n: 1 when it is a new surface, 0 when
// it repeats an entry or has been merged into one (a member replaces the
// composite that holds it; of two composites the one with fewer members
// stays, the first for equal lists). An entry may be overwritten. Type codes
// compare as integers, parameters as reals, exactly. surface_parameters, surface_table and composite_surface_members are
// read within their lengths: a member outside them matches nothing. n outside
// 0 to 8 gives 0 and changes nothing.
[[nodiscard]] int32_t merge_surface_candidate(surface_candidate_table& table, const run::work_space& ws, int32_t n);

enum class candidate_result : int32_t {
    merged = 0,   // the surface was kept already, or merged into a kept one
    added = 1,    // a new entry; count grew by 1
    refused = 2,  // new, but eight surfaces are kept: left out
};

// Puts description into entry count + 1 and judges it. A new surface beyond
// the eighth is left out with a warning, written once until clear().
[[nodiscard]] candidate_result add_surface_candidate(surface_candidate_table& table, const run::work_space& ws,
                                                     run::command_io& io,
                                                     std::span<const int32_t, surface_description_words> description);

}  // namespace hf::part
