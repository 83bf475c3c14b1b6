// The reg, por, setsor and inizone records of the end of a part.
#include "part/records/refleqs_records.h"

#include <algorithm>
#include <span>

#include "part/index_space/region_readers.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::word_at;

// The count rises before the write, so a record whose write fails is counted too. The unit answers
// 0 for success.
bool append(run::run_context& rc, const run::shell_record& record) {
    rc.counts.shell_record_count += 1;
    return rc.scratch.shells.append(record) == 0;
}

template <typename Visit>
bool for_each_refleqs_record(region_list_context lists, region_list l, Visit&& visit) {
    // Each box is turned into full indices before the visitor sees it. The span views the shared
    // current region, so a visitor must use it before returning and not keep it.
    return walk_region_list(lists, l, [&] {
        region_to_full_indices(lists.space);
        return visit(std::span<const int32_t>(lists.space.current_region));
    });
}

// A record with its first five words and the box, widened by one index at
// the maximum side of direction `widen` (0 none, 1 i, 2 j, 3 k).
run::shell_record boxed(std::span<const int32_t> r, std::array<int32_t, 5> head, int widen) {
    run::shell_record w{};
    std::copy(head.begin(), head.end(), w.begin());
    for (std::size_t n = 0; n < 6; ++n) w[5 + n] = r[n];
    // The box sits at indices 5 to 10, so its maxima are at 8, 9 and 10: widen 1 raises index 8,
    // and a box with i from 1 to 4 then ends at 5.
    if (widen > 0) w[7 + static_cast<std::size_t>(widen)] += 1;
    return w;
}

}  // namespace

bool write_refleqs_region_records(run::run_context& rc, region_list_context lists, refleqs_counts& counts) {
    constexpr int32_t cell_type = 1, west_type = 4, south_type = 5, low_type = 6, vc_type = 7;
    return for_each_refleqs_record(lists, region_list::refleqs_regions, [&](std::span<const int32_t> r) {
        // Field 7 tells reg (1) from por (2); a record with another value writes nothing and the
        // walk goes on.
        if (word_at(r, 7) == 1) {
            counts.boundaries += 1;
            run::shell_record w = boxed(r, {word_at(r, 8), word_at(r, 9), word_at(r, 10), word_at(r, 11), refleqs_boundary_kind}, 0);
            w[14] = word_at(r, 15);
            return append(rc, w);
        }
        if (word_at(r, 7) != 2) return true;
        if (word_at(r, 8) != vc_type) {
            counts.porosities += 1;
            run::shell_record w = boxed(r, {word_at(r, 8), 0, word_at(r, 10), word_at(r, 11), refleqs_porosity_kind}, 0);
            w[14] = word_at(r, 15);
            return append(rc, w);
        }
        // The four are counted before the first write, so a failure part way still leaves 4 in the
        // count.
        counts.porosities += 4;
        const std::array<std::array<int32_t, 2>, 4> parts{
            {{cell_type, 10}, {west_type, 12}, {south_type, 13}, {low_type, 14}}};
        // The position p is also the widening direction: 0 leaves the cell box alone, 1, 2 and 3
        // widen i, j and k. The order of the parts must therefore stay cell, West, South, Low.
        for (std::size_t p = 0; p < parts.size(); ++p) {
            run::shell_record w =
                boxed(r, {parts[p][0], 0, word_at(r, parts[p][1]), word_at(r, 11), refleqs_porosity_kind}, static_cast<int>(p));
            w[14] = word_at(r, 15);
            if (!append(rc, w)) return false;
        }
        return true;
    });
}

bool write_source_records(run::run_context& rc, region_list_context lists) {
    return for_each_refleqs_record(lists, region_list::source_terms, [&](std::span<const int32_t> r) {
        // Field 10 selects the layout: 1 takes the coefficient and the source value from fields 8
        // and 9, while 2 takes the array from field 11 and leaves word 4 at 0.
        if (word_at(r, 10) == 1) return append(rc, boxed(r, {0, word_at(r, 7), word_at(r, 8), word_at(r, 9), source_term_kind}, 0));
        if (word_at(r, 10) == 2) return append(rc, boxed(r, {0, word_at(r, 7), word_at(r, 11), 0, initial_zone_kind}, 0));
        return true;
    });
}

}  // namespace hf::part
