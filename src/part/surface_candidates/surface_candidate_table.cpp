// Surface candidate table: duplicate and composite-member tests of the
// surfaces collected for one edge or node.
#include "geometry/surfaces/surface_records.h"
#include "part/surface_candidates/surface_candidate_table.h"

#include <algorithm>
#include <bit>

#include "part/surface_candidates/surface_curve_tables.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// Parameters 4 and 5 of a composite (words 5 and 6 of its description): the
// slot words before its members, and their count.
constexpr std::size_t first_member_word = geometry::composite_word::first_member;
constexpr std::size_t member_count_word = geometry::composite_word::member_count;
// Parameters compared between a surface and a member: 1 to 19.
constexpr int compared_parameters = 19;

// Reinterprets the stored bits and converts nothing. The type code in word 1 is a plain integer
// and must not go through here.
float real_of(int32_t word) { return std::bit_cast<float>(word); }

bool is_composite(const surface_description& d) { return d[0] == composite_surface_type; }

// The member list of a composite as slot-78 words first .. first + count - 1,
// cut to the words the slot holds (none when first is not a word of it).
struct member_list {
    int64_t first = 1;
    int32_t count = 0;
};

member_list members_of(const run::work_space& ws, const surface_description& d) {
    member_list list;
    // With parameter 4 = 6.0, six words come before the list and its first member is word 7.
    list.first = int64_t{whole_number_of(real_of(d[first_member_word]))} + 1;
    list.count = whole_number_of(real_of(d[member_count_word]));
    const int64_t length = ws.get_ws_array_length(run::ws_slot::composite_surface_members);
    const int64_t readable = list.first >= 1 ? length - list.first + 1 : 0;
    // For a slot of 10 words and first = 7, four words are readable, so a count of 6 becomes 4; a
    // first beyond the end gives 0. std::clamp needs an upper bound not below 0, hence the test on
    // count. A negative count stays as it is, and the callers treat it as empty.
    if (list.count > 0) list.count = static_cast<int32_t>(std::clamp<int64_t>(readable, 0, list.count));
    return list;
}

int32_t member_at(const run::work_space& ws, const member_list& list, int32_t m) {
    int32_t surface = 0;
    (void)read_slot_word(ws, run::ws_slot::composite_surface_members, list.first + m, surface);
    return surface;
}

// Every member of a occurs among the members of b.
bool members_within(const run::work_space& ws, const member_list& a, const member_list& b) {
    // Order and repetition do not matter: {5, 5} lies within {5, 7}. An empty a is within any b.
    for (int32_t m = 0; m < a.count; ++m) {
        const int32_t s = member_at(ws, a, m);
        bool found = false;
        for (int32_t n = 0; n < b.count && !found; ++n) found = member_at(ws, b, n) == s;
        if (!found) return false;
    }
    return true;
}

// Parameters 1..19 of surface s equal words 2..20 of d.
bool surface_parameters_match(const run::work_space& ws, int32_t s, const surface_description& d) {
    geometry::surface_parameter_reader parameters;
    if (!geometry::surface_parameters_of(ws, s, parameters)) return false;
    for (int p = 1; p <= compared_parameters; ++p) {
        if (parameters.real(p) != real_of(d[static_cast<std::size_t>(p)])) return false;
    }
    return true;
}

bool same_surface(const surface_description& a, const surface_description& b) {
    if (a[0] != b[0]) return false;
    for (std::size_t w = 1; w < a.size(); ++w) {
        // Compared as reals, 0.0 equals -0.0 although their bits differ, and a NaN differs even
        // from itself.
        if (real_of(a[w]) != real_of(b[w])) return false;
    }
    return true;
}

}  // namespace

int32_t merge_surface_candidate(surface_candidate_table& table, const run::work_space& ws, int32_t n) {
    if (n < 0 || n > surface_candidate_capacity) return 0;
    const surface_description candidate = table.entry(n + 1);
    // Exact repeats are looked for in all entries before any merging. Suppose entry 1 is a plain
    // surface and entry 2 a composite that holds it: the same surface named again must stop at
    // entry 1, or the loop below would write it over entry 2 and keep it twice.
    for (int e = 1; e <= n; ++e) {
        if (same_surface(table.entry(e), candidate)) return 0;
    }
    const bool candidate_composite = is_composite(candidate);
    const member_list candidate_members = candidate_composite ? members_of(ws, candidate) : member_list{};
    for (int e = 1; e <= n; ++e) {
        surface_description& kept = table.entry(e);
        const bool kept_composite = is_composite(kept);
        if (kept_composite && candidate_composite) {
            const member_list kept_members = members_of(ws, kept);
            const int32_t c = candidate_members.count;
            const int32_t ce = kept_members.count;
            // Kept {3, 5} against candidate {3, 5, 8} drops the candidate; kept {3, 5, 8} against
            // candidate {5, 3} is replaced below. Equal counts try this direction first, so equal
            // lists leave the kept entry alone.
            if (ce <= c) {
                if (ce < 1 || members_within(ws, kept_members, candidate_members)) return 0;
            }
            // Also reached with equal counts when the first test failed, which repeated members
            // can cause: candidate {5, 5} lies within kept {5, 7} but not the reverse.
            if (c <= ce && (c < 1 || members_within(ws, candidate_members, kept_members))) {
                kept = candidate;
                return 0;
            }
        } else if (kept_composite) {
            const member_list kept_members = members_of(ws, kept);
            for (int32_t m = 0; m < kept_members.count; ++m) {
                const int32_t s = member_at(ws, kept_members, m);
                geometry::surface_header_reader header;
                // The type code is tested here because surface_parameters_match looks at
                // parameters alone.
                if (!geometry::surface_header_of(ws, s, header) || header.type_code() != candidate[0]) continue;
                if (surface_parameters_match(ws, s, candidate)) {
                    // The candidate takes over the composite's place, so 0 is returned and the
                    // count must not grow.
                    kept = candidate;
                    return 0;
                }
            }
        } else if (candidate_composite) {
            for (int32_t m = 0; m < candidate_members.count; ++m) {
                if (surface_parameters_match(ws, member_at(ws, candidate_members, m), kept)) return 0;
            }
        }
    }
    return 1;
}

candidate_result add_surface_candidate(surface_candidate_table& table, const run::work_space& ws,
                                       run::command_io& io,
                                       std::span<const int32_t, surface_description_words> description) {
    // entry() does not check its index; the clamp keeps count + 1 within 1 to 9.
    table.count = std::clamp(table.count, int32_t{0}, int32_t{surface_candidate_capacity});
    std::copy(description.begin(), description.end(), table.entry(table.count + 1).begin());
    // Judged even when the table is full, so a repeated surface gives merged and no warning.
    if (merge_surface_candidate(table, ws, table.count) == 0) return candidate_result::merged;
    if (table.count < surface_candidate_capacity) {
        // The description already stands in this entry; raising count is what keeps it. After
        // merged or refused it lies beyond count, and the next call overwrites it.
        ++table.count;
        return candidate_result::added;
    }
    if (!table.overflow_reported) {
        run::write_message(io, " warning - more than 8 surfaces meet here, the others are left out");
        table.overflow_reported = true;
    }
    return candidate_result::refused;
}

}  // namespace hf::part
