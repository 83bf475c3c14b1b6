// Renumbering of the stored regions after a partition insertion.
#include "part/partitions/region_renumbering.h"

#include <algorithm>
#include <cstdlib>
#include <span>
#include <utility>

#include "part/index_space/part_history.h"

namespace hf::part {
namespace {

// Part history record words, counted from 0 within a record.
constexpr std::size_t renumber_length_word = 0;
constexpr std::size_t renumber_kind_word = 2;
constexpr std::size_t renumber_bounds_word = 3;         // kind 1: imin, jmin, kmin, imax, jmax, kmax
constexpr std::size_t renumber_counts_word = 3;         // kind 2: ni, nj, nk
constexpr std::size_t renumber_progression_word = 6;    // kind 2: the entries
constexpr std::size_t renumber_history_first_word = 1;  // word 1 of the slot is its header

// Index fields of direction d (1 to 3) in a region record, from 0.
constexpr std::size_t min_field(int d) { return static_cast<std::size_t>(d - 1); }
// The six index fields run imin, jmin, kmin, imax, jmax, kmax, so direction 2 gives fields 1 and
// 4.
constexpr std::size_t max_field(int d) { return static_cast<std::size_t>(d + 2); }

// An index at or above s (before) or above s (after) moves up by one.
int32_t shifted_bound(int32_t v, int32_t code, int32_t s) {
    // The parent moves up when the new partition goes before it and stays when it goes after. With
    // s = 3, bounds 3 to 5 become 4 to 6 in the first case and 3 to 6 in the second.
    const bool moves = inserts_before(code) ? v >= s : v > s;
    return moves ? v + 1 : v;
}

// The edge direction (1 to 3) a record of list n carries, 0 for none.
int edge_direction_of(int n, std::span<const int32_t> fields) {
    // Takes field numbers counted from 1; a field past the end of a short record reads as 0, which
    // ends as no direction.
    const auto field = [&](std::size_t f) { return f <= fields.size() ? fields[f - 1] : 0; };
    int32_t e = 0;
    if (n == list_number(region_list::node_spacing)) e = field(8);
    if (n == list_number(region_list::spacing_functions)) e = field(11);
    if (n == list_number(region_list::curve_regions) && field(8) == 6) e = field(17);
    return e >= 1 && e <= 3 ? static_cast<int>(e) : 0;
}

void shift_list_records(region_list_context ctx, int n, int32_t code, int32_t s) {
    const int d = insertion_direction(code);
    int32_t position = ctx.lists.head(n);
    while (position != 0) {
        region_record_view record;
        if (!read_region_record(ctx.ws, ctx.lists, n, position, record)) return;
        const int32_t link = record.link;
        // Records of the node-position list whose seventh field is 4 keep their indices.
        const bool mbi =
            n == list_number(region_list::node_positions) && record.fields.size() >= 7 && record.fields[6] == 4;
        if (!mbi && record.fields.size() >= 6) {
            // Positions count from 1, hence the step back by one. The words are changed in the
            // store itself, so the record keeps its place and its link.
            std::span<int32_t> words =
                ctx.ws.array(run::ws_slot::region_store).subspan(static_cast<std::size_t>(position - 1), 6);
            for (const std::size_t f : {min_field(d), max_field(d)}) words[f] = shifted_bound(words[f], code, s);
        }
        position = link;
    }
}

void shift_history_records(run::work_space& ws, int32_t code, int32_t s) {
    const int d = insertion_direction(code);
    // Lowest index that moves, in the new numbering also the index of the new partition: s for a
    // before-type, s + 1 for an after-type. This is the same rule as shifted_bound.
    const int32_t threshold = new_partition_index(code, s);
    std::span<int32_t> slot = ws.array(run::ws_slot::part_history);
    std::size_t p = renumber_history_first_word;
    while (p + 3 <= slot.size()) {
        const int32_t length = slot[p + renumber_length_word];
        // A length below 3 cannot hold the kind word, and a zero length would keep p in place for
        // ever, so the walk ends there, as it does at a record running past the slot.
        if (length < 3 || static_cast<std::size_t>(length) > slot.size() - p) return;
        std::span<int32_t> record = slot.subspan(p, static_cast<std::size_t>(length));
        const int32_t kind = record[renumber_kind_word];
        if (kind == static_cast<int32_t>(history_kind::region) && record.size() >= renumber_bounds_word + 6) {
            for (const std::size_t f : {min_field(d), max_field(d)}) {
                int32_t& v = record[renumber_bounds_word + f];
                v = shifted_bound(v, code, s);
            }
        } else if (kind == static_cast<int32_t>(history_kind::progression) &&
                   record.size() >= renumber_progression_word) {
            std::size_t first = renumber_progression_word;
            // The entries of the three directions lie one after another, so those of the earlier
            // directions are skipped. With counts 3, 2, 0 and d = 2, first is 6 + 3 = 9 and words
            // 9 and 10 are shifted.
            for (int e = 1; e < d; ++e)
                first += static_cast<std::size_t>(
                    std::max(record[renumber_counts_word + static_cast<std::size_t>(e - 1)], 0));
            const auto count =
                static_cast<std::size_t>(std::max(record[renumber_counts_word + static_cast<std::size_t>(d - 1)], 0));
            for (std::size_t w = first; w < first + count && w < record.size(); ++w) {
                int32_t& v = record[w];
                if (v >= threshold) ++v;
                // A negative entry keeps its sign and grows in magnitude: with threshold 3, -3
                // becomes -4 while -2 and 0 stay.
                if (v < 0 && -v >= threshold) --v;
            }
        }
        p += static_cast<std::size_t>(length);
    }
}

// The kind-1 history record numbered q, in place; empty when there is none.
std::span<int32_t> region_history_record(run::work_space& ws, int32_t q) {
    std::span<const int32_t> found;
    if (!find_history_record(ws, q, found) || found.size() < renumber_bounds_word + 6 || found[1] != q ||
        found[renumber_kind_word] != static_cast<int32_t>(history_kind::region)) {
        return {};
    }
    std::span<int32_t> slot = ws.array(run::ws_slot::part_history);
    // The search returns a read-only view, so its offset within the slot is used to take a
    // writable view of the same words.
    const auto offset =
        static_cast<std::size_t>(found.data() - std::as_const(ws).array(run::ws_slot::part_history).data());
    return slot.subspan(offset, found.size());
}

// The records of one command on the new edges at t (second step).
region_list_status extend_edge_commands(region_list_context ctx, int n, int d, int32_t t) {
    region_list_store& lists = ctx.lists;
    const int nf = lists.record_length(n) - 1;
    rewind_region_list(lists, n);
    int32_t last = 0;
    for (;;) {
        int32_t q = 0;
        int32_t end_flag = 1;
        if (const region_list_status st = next_region_with_sequence(ctx, n, q, end_flag); st != region_list_status::ok)
            return st;
        if (end_flag != 0) return region_list_status::ok;
        // One command may have several records under the same number. The first with an edge
        // direction stands for all of them, and the records appended below, which reuse q, are
        // passed over when the walk reaches them.
        if (q <= last) continue;
        const std::span<const int32_t> fields(ctx.space.current_region.data(), static_cast<std::size_t>(nf));
        const int e = edge_direction_of(n, fields);
        if (e == 0) continue;
        last = q;
        // Edges running along d cross the new partition instead of lying in it, so they give no
        // new edge at t.
        if (e == d) continue;
        const std::span<const int32_t> history = region_history_record(ctx.ws, q);
        if (history.empty()) continue;
        const auto bound = [&](std::size_t f) { return history[renumber_bounds_word + f]; };
        if (!(bound(min_field(d)) <= t && t <= bound(max_field(d)))) continue;
        // The remaining direction, since the three numbers add up to 6: d = 1 and e = 2 give g =
        // 3.
        const int g = 6 - d - e;
        // Copied out before the loop, because appending a record may move the work space and leave
        // the history view dangling.
        const int32_t g_low = bound(min_field(g));
        const int32_t g_high = bound(max_field(g));
        const int32_t saved_cursor = lists.cursor(n);
        const int32_t g_count =
            std::min(ctx.space.reduced_index_counts[static_cast<std::size_t>(g - 1)], max_indices_per_direction);
        // Adds one edge at t for each live index of g within the command's range. For g from 1 to
        // 4 with index 2 null, the edges lie at 1, 3 and 4; the extent along e stays as fetched.
        for (int32_t m = std::max(g_low, 1); m <= g_high && m <= g_count; ++m) {
            if (ctx.space.reduced_index_maps[static_cast<std::size_t>(g - 1)][static_cast<std::size_t>(m - 1)] == 0)
                continue;
            ctx.space.current_region[min_field(d)] = t;
            ctx.space.current_region[max_field(d)] = t;
            ctx.space.current_region[min_field(g)] = m;
            ctx.space.current_region[max_field(g)] = m;
            const region_list_status st = append_region_record_with_sequence(ctx, n, q, nf);
            // Puts the walk back where the fetch left it, whatever the append did to the cursor.
            lists.cursor(n) = saved_cursor;
            if (st != region_list_status::ok) return st;
        }
    }
}

// The curve and surface distributions of list 32 that t cuts (third step).
region_list_status split_curve_distributions(region_list_context ctx, int d, int32_t t) {
    const int n = list_number(region_list::curve_regions);
    region_list_store& lists = ctx.lists;
    const int nf = lists.record_length(n) - 1;
    if (nf < 8) return region_list_status::ok;
    rewind_region_list(lists, n);
    for (;;) {
        // Noted before the fetch moves the cursor on, as the search for the record's place in the
        // store starts here.
        int32_t position = lists.cursor(n);
        int32_t q = 0;
        int32_t end_flag = 1;
        if (const region_list_status st = next_region_with_sequence(ctx, n, q, end_flag); st != region_list_status::ok)
            return st;
        if (end_flag != 0) return region_list_status::ok;
        // The fetched record: from where the cursor stood, the first with its number.
        region_record_view record;
        while (position != 0 && read_region_record(ctx.ws, lists, n, position, record) && record.sequence != q) {
            position = record.link;
        }
        if (position == 0 || record.sequence != q) continue;
        const int32_t kind = ctx.space.current_region[7];
        if (kind != 1 && kind != 4) continue;
        std::span<int32_t> history = region_history_record(ctx.ws, q);
        if (history.empty()) continue;
        std::span<int32_t> stored =
            ctx.ws.array(run::ws_slot::region_store).subspan(static_cast<std::size_t>(position - 1), 6);
        // Strict on both sides: a region that merely ends or starts at t is not cut, so the upper
        // half made below is not split again.
        if (!(stored[min_field(d)] < t && stored[max_field(d)] > t)) continue;
        // With bounds 2 to 5 and t = 3, the stored record and its history entry shrink to 2 to 3,
        // and a new record takes 3 to 5; both halves share t. The two views must be written before
        // the new entry is recorded, which may move the work space.
        stored[max_field(d)] = t;
        history[renumber_bounds_word + max_field(d)] = t;
        ctx.space.current_region[min_field(d)] = t;
        const int32_t saved_cursor = lists.cursor(n);
        // The upper half enters the history as a command of its own before its record is appended.
        if (record_history_entry(ctx, static_cast<int32_t>(history_kind::region)) != history_status::ok) {
            return region_list_status::store_exhausted;
        }
        const region_list_status st = append_region_record(ctx, n, nf);
        lists.cursor(n) = saved_cursor;
        if (st != region_list_status::ok) return st;
    }
}

}  // namespace

// Must run before the records of the new vertices are stored: those already use the new numbering,
// and their history entries would be shifted a second time.
void shift_region_indices(region_list_context ctx, int32_t code, int32_t s) {
    if (code < 1 || code > 6) return;
    for (int n = 1; n <= region_list_count; ++n) rewind_region_list(ctx.lists, n);
    for (int n = list_number(region_list::boundary_conditions); n <= region_list_count; ++n) {
        if (n == list_number(region_list::measured_regions)) continue;
        shift_list_records(ctx, n, code, s);
    }
    // Done once, outside the loop over the lists, since the history is common to them and a repeat
    // would move its indices again.
    shift_history_records(ctx.ws, code, s);
}

// Here t is the index of the new partition in the new numbering, so shift_region_indices must have
// run first; the bounds compared with t are otherwise still the old ones.
region_list_status renumber_regions_for_insertion(region_list_context ctx, int n, int d, int32_t t) {
    if (!is_region_list_number(n) || d < 1 || d > 3) return region_list_status::bad_list_number;
    if (ctx.lists.head(n) == 0 || ctx.lists.record_length(n) < 7) return region_list_status::ok;
    if (const region_list_status st = extend_edge_commands(ctx, n, d, t); st != region_list_status::ok) return st;
    if (n != list_number(region_list::curve_regions)) return region_list_status::ok;
    return split_curve_distributions(ctx, d, t);
}

}  // namespace hf::part
