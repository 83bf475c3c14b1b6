// Index progressions: reading, offsets, classification, expansion into
// region records and the membership test of one entity.
#include "part/index_space/index_progression.h"

#include "part/index_space/region_readers.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_index;

static_assert(progression_list_entries == max_progression_entries, "the history keeps whole progression lists");

constexpr std::string_view progression_out_of_range = " error - index progression out of range";

// Widens before negating, so the lowest 32-bit integer has a magnitude too and fails the range
// test instead of overflowing.
int64_t magnitude(int32_t v) { return v < 0 ? -int64_t{v} : int64_t{v}; }

// Entry m (from 1) of list d.
int32_t& entry(index_progression& p, int d, int32_t m) { return p.lists[as_index(d)][static_cast<std::size_t>(m - 1)]; }
int32_t entry(const index_progression& p, int d, int32_t m) {
    return p.lists[as_index(d)][static_cast<std::size_t>(m - 1)];
}
// Stored counts are clamped, not trusted, so the loops over a list stay inside the readable part
// of its array even when the count is negative or too large.
int32_t used_count(const index_progression& p, int d) {
    return std::clamp(p.counts[as_index(d)], int32_t{0}, int32_t{max_progression_read_entries});
}

int32_t refuse_progression(run::command_io& io, int32_t status) {
    run::write_message(io, progression_out_of_range);
    run::report_input_error(io);
    return status;
}

// Replaces list d by the whole direction, broken where its index map breaks.
void set_whole_direction(const part_index_space& space, index_progression& p, int d) {
    // Describes each block by its first and last reduced index. For the map 1 5 0 7 9 the list
    // becomes 1 2 0 4 5: the break at position 3 closes the first block at 2, and position 4 opens
    // the next. The entries are reduced indices, that is positions in the map, not the full
    // indices stored there.
    const int32_t n = std::min(space.reduced_index_counts[as_index(d)], max_indices_per_direction);
    p.lists[as_index(d)].fill(0);
    p.counts[as_index(d)] = 0;
    if (n < 1) return;
    const index_map& map = space.reduced_index_maps[as_index(d)];
    const auto append = [&p, d](int32_t v) {
        if (p.counts[as_index(d)] < max_progression_read_entries) entry(p, d, ++p.counts[as_index(d)]) = v;
    };
    append(n == 1 ? -1 : 1);
    for (int32_t m = 2; m <= n; ++m) {
        if (map[static_cast<std::size_t>(m - 1)] == 0) {
            append(m - 1);
            append(0);
        } else if (map[static_cast<std::size_t>(m - 2)] == 0) {
            append(m);
        }
    }
    append(n);
}

}  // namespace

// Also trims the count to the last non-zero entry: 1 5 0 0 read with count 4 leaves count 2. A
// list of zeros keeps the count it came with. The scan goes past the count, so the caller must
// have cleared the rest of the list beforehand.
int32_t check_progression_range(int32_t& count, std::span<const int32_t> list, int32_t reduced_count) {
    const int32_t last = std::min(static_cast<int32_t>(list.size()), int32_t{max_progression_read_entries});
    for (int32_t n = 1; n <= last; ++n) {
        const int32_t v = list[static_cast<std::size_t>(n - 1)];
        if (v != 0) count = n;
        if (magnitude(v) > reduced_count) return 1;
    }
    return 0;
}

// Changes a copy and stores it at the very end, so a failed read or a refused entry leaves
// space.progression as it was on entry. The word either exchanges two lists or selects the
// directions to shift, never both. A word that matches none returns 0 with the progression
// unchanged.
int32_t read_progression_offsets(run::command_io& io, part_index_space& space) {
    std::string word;
    if (run::read_keyword(io, " offset i,j,k,ij,jk,ki,ijk,sij,sjk,ski:", word) != 0) return 1;
    index_progression moved = space.progression;
    const auto is_any = [&word](std::initializer_list<std::string_view> words) {
        return std::any_of(words.begin(), words.end(), [&word](std::string_view w) { return run::keyword_is(word, w); });
    };
    const auto exchange = [&moved](int d1, int d2) {
        // List and count must move together, because the range test below reads the count of the
        // direction that the list has moved to.
        std::swap(moved.lists[as_index(d1)], moved.lists[as_index(d2)]);
        std::swap(moved.counts[as_index(d1)], moved.counts[as_index(d2)]);
    };
    std::array<bool, 3> shifted{};
    if (is_any({"sij", "sji"})) {
        exchange(0, 1);
    } else if (is_any({"sjk", "skj"})) {
        exchange(1, 2);
    } else if (is_any({"ski", "sik"})) {
        exchange(2, 0);
    } else if (is_any({"i"})) {
        shifted = {true, false, false};
    } else if (is_any({"j"})) {
        shifted = {false, true, false};
    } else if (is_any({"k"})) {
        shifted = {false, false, true};
    } else if (is_any({"ij", "ji"})) {
        shifted = {true, true, false};
    } else if (is_any({"jk", "kj"})) {
        shifted = {false, true, true};
    } else if (is_any({"ki", "ik"})) {
        shifted = {true, false, true};
    } else if (is_any({"ijk", "ikj", "jik", "jki", "kij", "kji"})) {
        shifted = {true, true, true};
    } else {
        return 0;
    }
    constexpr std::string_view offset_prompts[] = {" i-index offset:", " j-index offset:", " k-index offset:"};
    std::array<int32_t, 3> offsets{};
    for (int d = 0; d < 3; ++d) {
        // Offsets are asked for in the order i, j, k whatever the order of the letters, so "ki"
        // still reads the i offset first. Directions not selected keep the offset 0.
        if (shifted[as_index(d)] && run::read_number_status(io, offset_prompts[d], offsets[as_index(d)])) return 1;
    }
    // A shifted entry must keep its sign and stay inside its direction; an
    // exchanged list must fit the direction it moves to.
    for (int d = 0; d < 3; ++d) {
        const int64_t n = space.reduced_index_counts[as_index(d)];
        for (int32_t m = 1; m <= used_count(moved, d); ++m) {
            int32_t& v = entry(moved, d, m);
            if (v == 0) continue;
            // With 9 reduced indices, the entry -4 and offset 3 give -7. Offset 6 would give 10
            // and is refused, and so is offset -4, because the resulting 0 would turn an index
            // into a break. Existing breaks are skipped and never shifted.
            const int64_t shifted_magnitude = magnitude(v) + offsets[as_index(d)];
            if (shifted_magnitude < 1 || shifted_magnitude > n) return refuse_progression(io, 5 + d);
            v = static_cast<int32_t>(v > 0 ? shifted_magnitude : -shifted_magnitude);
        }
    }
    space.progression = moved;
    return 0;
}

// Leaves the progression in space, where store_region_command and count_progression_regions pick
// it up. Anything but progression_ready means that it must not be expanded. A refusal for range
// returns 5 + d and one for order returns 1 + d, with d the direction from 0.
int32_t read_index_progression(run::command_io& io, part_index_space& space) {
    const bool repeat_last = region_repeat_prefix_is(space, "+");
    if (repeat_last || region_repeat_prefix_is(space, "+o")) {
        // "+" starts from the last progression used, so offsets add up, while "+o" starts from the
        // last one typed in full. After i 1 3, two repeats by "+" with i offset 2 give 3 5 and
        // then 5 7, and "+o" with offset 2 gives 3 5 again. The order test is not needed here: one
        // offset moves all indices of a direction alike, and an exchange moves whole lists.
        space.progression = repeat_last ? space.last_progression : space.last_full_progression;
        if (const int32_t status = read_progression_offsets(io, space); status != 0) return status;
        space.last_progression = space.progression;
        return progression_ready;
    }
    index_progression& p = space.progression;
    p = index_progression{};
    constexpr std::string_view prompts[] = {" i-index in progression:", " j-index in progression:",
                                            " k-index in progression:"};
    for (int d = 0; d < 3; ++d) {
        // The reader gets only the first max_progression_read_entries places of the longer array.
        // The rest stays free for the closing 0 that expand adds.
        const std::span<int32_t> read_entries(p.lists[as_index(d)].data(), max_progression_read_entries);
        if (run::read_number_list(io, prompts[d], read_entries, p.counts[as_index(d)]) != run::list_ok) return 1;
    }
    for (int d = 0; d < 3; ++d) {
        if (check_progression_range(p.counts[as_index(d)], p.lists[as_index(d)], space.reduced_index_counts[as_index(d)]) != 0) {
            return refuse_progression(io, 5 + d);
        }
    }
    for (int d = 0; d < 3; ++d) {
        // An empty list or a lone 0 stands for the whole direction. This follows the range test,
        // which has already trimmed the counts.
        if (p.counts[as_index(d)] <= 1 && entry(p, d, 1) == 0) set_whole_direction(space, p, d);
    }
    for (int d = 0; d < 3; ++d) {
        int64_t previous = magnitude(entry(p, d, 1));
        for (int32_t m = 2; m <= used_count(p, d); ++m) {
            const int64_t v = magnitude(entry(p, d, m));
            if (v == 0) continue;
            // Magnitudes may repeat but not fall, also across a break: 1 5 0 5 9 passes and 1 5 0
            // 3 is refused.
            if (v < previous) return refuse_progression(io, 1 + d);
            previous = v;
        }
    }
    space.last_full_progression = p;
    space.last_progression = p;
    return progression_ready;
}

// Takes three facts from each list: whether it holds a negative entry, whether two neighbours grow
// in magnitude, and whether two positive neighbours rise. A 0 between two entries keeps them from
// being neighbours. The lists 1 5, 1 4, 1 3 make a block. With -1 as the first list they make a
// face, with -1 as the first two an edge, and with -1 in all three a point.
progression_kind classify_progression(const index_progression& p) {
    std::array<bool, 3> neg{}, grow{}, rise{};
    for (int d = 0; d < 3; ++d) {
        const int32_t n = used_count(p, d);
        for (int32_t m = 1; m <= n; ++m) {
            const int32_t v = entry(p, d, m);
            if (v < 0) neg[as_index(d)] = true;
            if (m < 2) continue;
            const int32_t u = entry(p, d, m - 1);
            if (u != 0 && v != 0 && magnitude(v) > magnitude(u)) grow[as_index(d)] = true;
            if (u > 0 && v > 0 && v > u) rise[as_index(d)] = true;
        }
    }
    progression_kind kind;
    // Block and face can both be true: i 1 5 0 -7 with j 1 4 and k 1 2 describes a block and a
    // separate face. Edge and point are set only when neither of these holds, and some lists set
    // no flag at all.
    kind.block = rise[0] && rise[1] && rise[2];
    kind.face = (neg[0] && grow[1] && grow[2]) || (grow[0] && neg[1] && grow[2]) || (grow[0] && grow[1] && neg[2]);
    const int negatives = int{neg[0]} + int{neg[1]} + int{neg[2]};
    // Each direction must either be fixed by a negative entry or grow, not both and not neither.
    // With two negative directions this leaves exactly one along which the edges run.
    const bool one_of_each = neg[0] != grow[0] && neg[1] != grow[1] && neg[2] != grow[2];
    kind.edge = !kind.face && !kind.block && negatives == 2 && one_of_each;
    kind.point = !kind.edge && !kind.face && !kind.block && negatives == 3;
    return kind;
}

progression_kind classify_region_dimension(const region_bound_block& r) {
    // Bounds 0 to 2 are the low corner and 3 to 5 the high one. A direction adds 1 when it has
    // extent and 0 when both bounds agree, so 1 1 1 5 1 1 adds up to 1 and is an edge. The
    // difference is taken in 64 bits so that it cannot overflow.
    const auto spans = [&r](int d) { return std::min(int64_t{r[as_index(d + 3)]} - r[as_index(d)], int64_t{1}); };
    progression_kind kind;
    switch (spans(0) + spans(1) + spans(2)) {
    case 0: kind.point = true; break;
    case 1: kind.edge = true; break;
    case 2: kind.face = true; break;
    default: kind.block = true; break;
    }
    return kind;
}

namespace {

// Walks the regions a progression describes, in the order of the region
// records: each is counted and, with a list number above 0, stored.
class region_expander {
public:
    // Null pointers with list number 0 make a walk that only counts. first_count lets a command
    // carry on from records it has already counted.
    region_expander(part_index_space& space, region_list_context* ctx, run::command_io* io, int n, int nf,
                    int32_t first_count)
        : space_(space), ctx_(ctx), io_(io), n_(n), nf_(nf), count_(first_count) {}

    progression_store_status expand(const index_progression& progression);
    int32_t count() const { return count_; }

private:
    // False once a store was refused; the walk then ends.
    bool emit(const std::array<int64_t, 3>& low, const std::array<int64_t, 3>& high);
    void store_points();
    void store_edges(int e, int a, int b);
    void store_blocks();
    void store_faces(int normal, int a, int b);

    part_index_space& space_;
    region_list_context* ctx_;
    run::command_io* io_;
    int n_;
    int nf_;
    int32_t count_;
    // A private copy, because expand appends closing entries that must not reach the progression
    // kept in the space.
    index_progression p_{};
    progression_store_status status_ = progression_store_status::ok;
};

// The one place where all walks deliver a region. The order is fixed: count it, set
// current_region, make the history entry if it is the first, then append the record, which is
// given no bounds of its own. A counting walk stops halfway but has still overwritten
// current_region.
bool region_expander::emit(const std::array<int64_t, 3>& low, const std::array<int64_t, 3>& high) {
    // Keeps the first refusal in force. expand starts its walks one after another without looking
    // at the status, and each later walk ends at its first region here.
    if (status_ != progression_store_status::ok) return false;
    ++count_;
    for (int d = 0; d < 3; ++d) {
        space_.current_region[as_index(d)] = static_cast<int32_t>(low[as_index(d)]);
        space_.current_region[as_index(d + 3)] = static_cast<int32_t>(high[as_index(d)]);
    }
    if (n_ <= 0 || ctx_ == nullptr || io_ == nullptr) return true;
    // The history entry belongs to the command, not to the region, so only the region that brings
    // the count to 1 makes it. When the walk starts from a count of 1 or more, no second entry is
    // made.
    if (count_ == 1) {
        progression_lists lists;
        for (int d = 0; d < 3; ++d) {
            // The history gets the lists as the walk uses them, so in a face walk a lone -3 is
            // recorded as -3 3.
            lists.lists[as_index(d)] = std::span<const int32_t>(p_.lists[as_index(d)].data(), as_index(used_count(p_, d)));
        }
        if (const history_status h = record_history_entry(*ctx_, static_cast<int32_t>(history_kind::progression), lists);
            h != history_status::ok) {
            run::write_message(*io_, " error - no room for the part history");
            status_ = progression_store_status::history_refused;
            return false;
        }
    }
    if (const region_list_status r = append_region_record(*ctx_, n_, nf_); r != region_list_status::ok) {
        run::write_message(*io_, region_list_status_message(r));
        status_ = progression_store_status::append_refused;
        return false;
    }
    return true;
}

void region_expander::store_points() {
    // A list of several entries must be negative indices separated by single zeros, such as -1 0
    // -3. A positive entry, two neighbouring indices or two neighbouring zeros end the walk with
    // no point stored for any direction.
    for (int d = 0; d < 3; ++d) {
        const int32_t n = used_count(p_, d);
        if (n <= 1) continue;
        for (int32_t m = 1; m <= n; ++m) {
            if (entry(p_, d, m) > 0) return;
            if (m >= 2 && (entry(p_, d, m) == 0) == (entry(p_, d, m - 1) == 0)) return;
        }
    }
    // Every combination of the three lists is a point, with k changing fastest. The lists -1 0 -3,
    // -2 and -1 give the points 3 values apart in nothing but i: (1,2,1) and then (3,2,1).
    for (int32_t a = 1; a <= used_count(p_, 0); ++a) {
        if (entry(p_, 0, a) == 0) continue;
        for (int32_t b = 1; b <= used_count(p_, 1); ++b) {
            if (entry(p_, 1, b) == 0) continue;
            for (int32_t c = 1; c <= used_count(p_, 2); ++c) {
                if (entry(p_, 2, c) == 0) continue;
                const std::array<int64_t, 3> at_point{magnitude(entry(p_, 0, a)), magnitude(entry(p_, 1, b)),
                                                      magnitude(entry(p_, 2, c))};
                if (!emit(at_point, at_point)) return;
            }
        }
    }
}

// e is the direction the edges run along, and a and b are the fixed ones. With i 1 3 5, j -1 0 -4
// and k -2 there are two intervals and two j positions, so four edges, the first from (1,1,2) to
// (3,1,2).
void region_expander::store_edges(int e, int a, int b) {
    for (int32_t m = 2; m <= used_count(p_, e); ++m) {
        const int32_t low = entry(p_, e, m - 1);
        const int32_t high = entry(p_, e, m);
        if (low <= 0 || high <= 0) continue;
        for (int32_t ma = 1; ma <= used_count(p_, a); ++ma) {
            if (entry(p_, a, ma) >= 0) continue;
            for (int32_t mb = 1; mb <= used_count(p_, b); ++mb) {
                if (entry(p_, b, mb) >= 0) continue;
                std::array<int64_t, 3> lo{}, hi{};
                lo[as_index(e)] = low;
                hi[as_index(e)] = high;
                lo[as_index(a)] = hi[as_index(a)] = magnitude(entry(p_, a, ma));
                lo[as_index(b)] = hi[as_index(b)] = magnitude(entry(p_, b, mb));
                if (!emit(lo, hi)) return;
            }
        }
    }
}

// Lists here carry a closing 0 at position count + 1.
void region_expander::store_blocks() {
    // Looks one entry ahead, also from the last one, which is why expand must have written the
    // closing 0. In 1 3 0 5 7 only 1-3 and 5-7 pass, since each pair that touches the 0 fails.
    const auto is_interval = [this](int d, int32_t m) { return entry(p_, d, m) > 0 && entry(p_, d, m + 1) > 0; };
    for (int32_t mi = 1; mi <= used_count(p_, 0); ++mi) {
        if (!is_interval(0, mi)) continue;
        for (int32_t mj = 1; mj <= used_count(p_, 1); ++mj) {
            if (!is_interval(1, mj)) continue;
            for (int32_t mk = 1; mk <= used_count(p_, 2); ++mk) {
                if (!is_interval(2, mk)) continue;
                if (!emit({entry(p_, 0, mi), entry(p_, 1, mj), entry(p_, 2, mk)},
                          {entry(p_, 0, mi + 1), entry(p_, 1, mj + 1), entry(p_, 2, mk + 1)})) {
                    return;
                }
            }
        }
    }
}

void region_expander::store_faces(int normal, int a, int b) {
    // Bounds are compared by magnitude here, so a negative entry can also limit a face in the
    // other two directions. The closing 0 or a break fails the second test because its magnitude
    // is below low.
    const auto is_interval = [this](int d, int32_t m) {
        const int64_t low = magnitude(entry(p_, d, m));
        return low > 0 && magnitude(entry(p_, d, m + 1)) >= low;
    };
    for (int32_t mn = 1; mn <= used_count(p_, normal); ++mn) {
        // Only a negative entry places a face. For i -3 3, j 1 4 and k 1 2 the -3 gives the face
        // from (3,1,1) to (3,4,2), and the 3 behind it is skipped.
        if (entry(p_, normal, mn) >= 0) continue;
        for (int32_t ma = 1; ma <= used_count(p_, a); ++ma) {
            if (!is_interval(a, ma)) continue;
            for (int32_t mb = 1; mb <= used_count(p_, b); ++mb) {
                if (!is_interval(b, mb)) continue;
                std::array<int64_t, 3> lo{}, hi{};
                lo[as_index(normal)] = hi[as_index(normal)] = magnitude(entry(p_, normal, mn));
                lo[as_index(a)] = magnitude(entry(p_, a, ma));
                hi[as_index(a)] = magnitude(entry(p_, a, ma + 1));
                lo[as_index(b)] = magnitude(entry(p_, b, mb));
                hi[as_index(b)] = magnitude(entry(p_, b, mb + 1));
                if (!emit(lo, hi)) return;
            }
        }
    }
}

progression_store_status region_expander::expand(const index_progression& progression) {
    p_ = progression;
    for (int d = 0; d < 3; ++d) p_.counts[as_index(d)] = used_count(p_, d);
    const progression_kind kind = classify_progression(p_);
    if (kind.point) {
        store_points();
    } else if (kind.edge) {
        // Only the growing direction yields edges. The other two calls need a negative entry in
        // that direction, and an edge progression has none there.
        store_edges(0, 1, 2);
        store_edges(1, 2, 0);
        store_edges(2, 0, 1);
    } else {
        // Reached for blocks, faces, both together and lists without a kind. A lone entry gets its
        // magnitude as a second one, -3 becoming -3 3, so that the pairwise tests have a partner
        // to compare with.
        for (int d = 0; d < 3; ++d) {
            if (p_.counts[as_index(d)] == 1) {
                p_.counts[as_index(d)] = 2;
                entry(p_, d, 2) = static_cast<int32_t>(magnitude(entry(p_, d, 1)));
            }
            // counts are at most 308 here, so the closing 0 fits.
            entry(p_, d, p_.counts[as_index(d)] + 1) = 0;
        }
        // The sequence of these calls sets the order of the records: blocks first, then faces with
        // i, j and k as the fixed direction.
        store_blocks();
        store_faces(0, 1, 2);
        store_faces(1, 2, 0);
        store_faces(2, 0, 1);
    }
    return status_;
}

}  // namespace

// Works on the progression held in ctx.space, so that must be read first. count is set even when
// the status is a refusal, and it then includes the region that was refused.
progression_store_status store_region_command(region_list_context ctx, run::command_io& io, region_list list,
                                              int nf, int32_t first_record_count, int32_t& count) {
    region_expander expander(ctx.space, &ctx, &io, list_number(list), nf, first_record_count);
    const progression_store_status status = expander.expand(ctx.space.progression);
    count = expander.count();
    return status;
}

// Runs the same walk as storing does, so the number agrees with the regions a store would visit.
// Nothing is appended or reported, but current_region is left at the last region counted.
int32_t count_progression_regions(part_index_space& space) {
    region_expander expander(space, nullptr, nullptr, 0, 0, 0);
    (void)expander.expand(space.progression);
    return expander.count();
}

namespace {

// A list of intervals, kind 2: accepts when a non-zero entry not above the
// index is followed, within its run of non-zero entries, by one at least
// index + extent; a non-zero entry above the index met first rejects.
bool interval_list_accepts(std::span<const int32_t> list, int64_t index, int64_t extent) {
    // An empty list sets no limit. With 1 3 0 5 9, index 5 and extent 2 pass because 9 reaches 7
    // within the same run. Index 3 and extent 2 fail: nothing in 1 3 reaches 5, and the 5 behind
    // the break lies above the index.
    if (list.empty()) return true;
    for (std::size_t m = 0; m < list.size(); ++m) {
        if (list[m] == 0) continue;
        if (list[m] > index) return false;
        for (std::size_t r = m; r < list.size() && list[r] != 0; ++r) {
            if (list[r] >= index + extent) return true;
        }
    }
    return false;
}

bool edge_list_accepts(std::span<const int32_t> list, int64_t index, int64_t extent) {
    // The sign of the first entry decides how the whole list is read. A negative one makes it a
    // list of fixed indices, which an edge can meet only where it has no extent.
    if (!list.empty() && list[0] < 0) {
        if (extent != 0) return false;
        return std::any_of(list.begin(), list.end(), [index](int32_t v) { return magnitude(v) == index; });
    }
    return interval_list_accepts(list, index, extent);
}

// run_has_negative describes only the run that accepted the entity. met_minus_index tells whether
// the negative of the index turned up in any run looked at up to the answer.
struct face_list_answer {
    bool accepts = false;
    bool run_has_negative = false;
    bool met_minus_index = false;
};

// Kind 3 and above: intervals by magnitude, each run tested at its last entry.
face_list_answer face_list_accepts(std::span<const int32_t> list, int64_t index, int64_t extent) {
    face_list_answer answer;
    if (list.empty()) {
        answer.accepts = true;
        return answer;
    }
    for (std::size_t m = 0; m < list.size(); ++m) {
        if (list[m] == 0) continue;
        if (-int64_t{list[m]} == index) answer.met_minus_index = true;
        if (magnitude(list[m]) > index) return answer;
        std::size_t last = m;
        bool negative = false;
        for (std::size_t r = m; r < list.size() && list[r] != 0; ++r) {
            last = r;
            negative = negative || list[r] < 0;
            if (-int64_t{list[r]} == index) answer.met_minus_index = true;
        }
        if (index + extent <= magnitude(list[last])) {
            answer.accepts = true;
            answer.run_has_negative = negative;
            return answer;
        }
    }
    return answer;
}

// All directions must accept, and the kind selects the test. For a point each extent must be 0 and
// each index must be in its list, so an empty list rejects a point although it accepts the higher
// kinds.
int32_t entity_in_lists(int32_t kind, std::span<const int64_t> index, std::span<const int64_t> extent,
                        std::span<const std::span<const int32_t>> lists) {
    const std::size_t n = lists.size();
    if (kind == 1) {
        for (std::size_t d = 0; d < n; ++d) {
            if (extent[d] != 0) return 0;
            const int64_t x = index[d];
            if (std::none_of(lists[d].begin(), lists[d].end(), [x](int32_t v) { return magnitude(v) == x; })) return 0;
        }
        return 1;
    }
    if (kind == 2) {
        for (std::size_t d = 0; d < n; ++d) {
            if (!edge_list_accepts(lists[d], index[d], extent[d])) return 0;
        }
        return 1;
    }
    bool any_negative_run = false;
    bool on_single_index = false;
    for (std::size_t d = 0; d < n; ++d) {
        const face_list_answer answer = face_list_accepts(lists[d], index[d], extent[d]);
        if (!answer.accepts) return 0;
        any_negative_run = any_negative_run || answer.run_has_negative;
        if (extent[d] == 0 && answer.met_minus_index) on_single_index = true;
    }
    // A negative entry in an accepting run turns the region into single planes, so the entity must
    // lie flat on one of them. With i 1 -4 8, j 1 4 and k 1 2, a face at (4,1,1) with extents 0 3
    // 1 is in, while one at i = 2 is not.
    return !any_negative_run || on_single_index ? 1 : 0;
}

}  // namespace

int32_t entity_in_progression(int32_t kind, int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj, int32_t dk,
                              std::span<const int32_t> i_list, std::span<const int32_t> j_list,
                              std::span<const int32_t> k_list) {
    // Indices and extents are widened so that index + extent cannot overflow in the tests.
    const std::array<int64_t, 3> index{i, j, k};
    const std::array<int64_t, 3> extent{di, dj, dk};
    const std::array<std::span<const int32_t>, 3> lists{i_list, j_list, k_list};
    return entity_in_lists(kind, index, extent, lists);
}

int32_t entity_in_progression_2d(int32_t kind, int32_t i, int32_t j, int32_t di, int32_t dj,
                                 std::span<const int32_t> i_list, std::span<const int32_t> j_list) {
    // The same rules over two directions, with no k list to satisfy. For kind 3 the negative entry
    // that fixes a plane must then be met in i or j.
    const std::array<int64_t, 2> index{i, j};
    const std::array<int64_t, 2> extent{di, dj};
    const std::array<std::span<const int32_t>, 2> lists{i_list, j_list};
    return entity_in_lists(kind, index, extent, lists);
}

}  // namespace hf::part
