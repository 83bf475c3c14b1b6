// Region lists: appends to and walks of the linked record lists of ws_slot::region_store,
// with the skip rules of deactivated and already-applied commands.
#include "part/index_space/region_lists.h"
#include "run/utilities/word_conversions.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

namespace hf::part {
namespace {

using run::as_real;

// Keeps many record lists in one growing store, each threaded through links that hold word
// positions. An append finds the last record of its list, makes room, hooks the new record on and
// only then moves the next free word. A walk starts with a rewind and follows the cursor, and each
// record is checked against the written part of the store before its words are used. Records
// travel through current_region both ways, so an append or a fetch overwrites fields there.
int32_t real_bits(int32_t whole) { return std::bit_cast<int32_t>(static_cast<float>(whole)); }

// True when a record of record length L starting at word `position` lies
// wholly within the written part of the store and the slot.
bool record_inside(const region_list_store& lists, std::span<const int32_t> slot, int64_t position, int32_t L) {
    // L counts the fields and the sequence word, so 2 is the smallest record, with one field.
    if (position < 1 || L < 2 || L > current_region_fields) return false;
    const int64_t last = position + L;  // the link word
    // With 8 fields at word 1, L is 9, the sequence is word 9, the link word 10 and the next free
    // word 11, so the newest record just passes.
    return last < lists.region_store_next_free && last <= static_cast<int64_t>(slot.size());
}

// Does no range check; callers run record_inside first.
int32_t word_at(std::span<const int32_t> slot, int64_t n) { return slot[static_cast<std::size_t>(n - 1)]; }

// The link of the record at `position`; false when it is not a whole number
// or does not point further on (links only grow, so this also stops cycles).
bool read_link(std::span<const int32_t> slot, int64_t position, int32_t L, int32_t& link) {
    if (!store_word_whole_number(word_at(slot, position + L), link)) return false;
    // The word after the link is the earliest place another record can start.
    return link == 0 || link > position + L;
}

// `copied` is nf + 1 when the link is to be written here, or nf + 2 when the caller has already
// put it into current_region.
region_list_status append_fields(region_list_context ctx, int n, int nf, int copied) {
    region_list_store& lists = ctx.lists;
    const int32_t L = nf + 1;
    // The list's last record, found before anything changes, so a refusal leaves the list as it was.
    int32_t last_record = 0;
    if (lists.head(n) != 0) {
        std::span<const int32_t> slot = ctx.ws.array(run::ws_slot::region_store);
        // One length serves the whole list, so callers must give all records of a list the same
        // nf; otherwise the links of older records are looked for at the wrong word.
        const int32_t old_length = lists.record_length(n);
        // After an append the cursor stands on the last record, which makes repeated appends
        // short. After a finished walk it is 0 and the search starts at the head.
        int32_t position = lists.cursor(n) > 0 ? lists.cursor(n) : lists.head(n);
        for (;;) {
            int32_t link = 0;
            if (!record_inside(lists, slot, position, old_length) || !read_link(slot, position, old_length, link)) {
                return region_list_status::broken_link;
            }
            if (link == 0) break;
            position = link;
        }
        last_record = position;
    }
    const int64_t start = lists.region_store_next_free;
    // The next free word itself must stay within 2^24, since it becomes the link to the following
    // record.
    if (start + nf + 2 > max_exact_store_word) return region_list_status::store_too_long;
    if (start + nf + 2 > ctx.ws.get_ws_array_length(run::ws_slot::region_store)) {
        if (!ctx.ws.change_ws_array_length(run::ws_slot::region_store, region_store_growth_words)) {
            return region_list_status::store_exhausted;
        }
    }
    // Taken again after the growth: the slot may have moved.
    std::span<int32_t> slot = ctx.ws.array(run::ws_slot::region_store);
    // One growth may not be enough if the slot is much shorter than the next free word, so the
    // link word, the last one written, is tested against the real size.
    if (start + nf + 1 > static_cast<int64_t>(slot.size())) return region_list_status::store_exhausted;

    if (last_record == 0) {
        lists.head(n) = static_cast<int32_t>(start);
    } else {
        // Must come before the length is replaced below: the old length locates the link. A last
        // record at word 1 with length 9 has its link at word 10, index 9.
        slot[static_cast<std::size_t>(last_record + lists.record_length(n) - 1)] = real_bits(static_cast<int32_t>(start));
    }
    lists.record_length(n) = L;
    lists.cursor(n) = static_cast<int32_t>(start);
    auto& fields = ctx.space.current_region;
    for (int f = 1; f <= copied; ++f) slot[static_cast<std::size_t>(start + f - 2)] = fields[static_cast<std::size_t>(f - 1)];
    if (copied == nf + 1) slot[static_cast<std::size_t>(start + nf)] = real_bits(0);
    lists.region_store_next_free = static_cast<int32_t>(start + nf + 2);
    return region_list_status::ok;
}

}  // namespace

std::string_view region_list_status_message(region_list_status status) {
    switch (status) {
    case region_list_status::ok: return {};
    case region_list_status::bad_list_number: return " error - region list number outside 1 to 50";
    case region_list_status::bad_field_count: return " error - region record field count outside the region record";
    case region_list_status::store_exhausted: return " error - no room in the work space for region records";
    case region_list_status::store_too_long: return " error - too many region records in the part";
    case region_list_status::broken_link: return " error - region list link outside the region store";
    }
    // Reached only for a value that is none of the enumerators.
    return " error - region list failure";
}

bool store_word_whole_number(int32_t word, int32_t& value) {
    const float x = as_real(word);
    // The range test comes before the conversion, because converting a float outside the int32_t
    // range is undefined. `value` is left alone on each refusal.
    if (!std::isfinite(x) || std::fabs(x) > static_cast<float>(max_exact_store_word)) return false;
    const float whole = std::nearbyint(x);
    // A fraction is refused, not rounded: 2.5 becomes 2 and no longer matches.
    if (whole != x) return false;
    value = static_cast<int32_t>(whole);
    return true;
}

void rewind_region_list(region_list_store& lists, int n) {
    if (n == 0) {
        // The skip threshold and the words of the store are left as they were.
        lists.command_sequence_counter = 0;
        lists.region_list_heads.fill(0);
        lists.region_list_record_lengths.fill(0);
        lists.region_store_next_free = 1;
    } else if (n < 0 && is_region_list_number(-n)) {
        // Only the head is cleared. The next free word stays, so the words of the dropped records
        // are not used again before a full reset.
        lists.head(-n) = 0;
    } else if (is_region_list_number(n)) {
        lists.cursor(n) = lists.head(n);
    }
}

region_list_status next_region(region_list_context ctx, int n, int32_t& end_flag) {
    int32_t sequence = 0;
    return next_region_with_sequence(ctx, n, sequence, end_flag);
}

bool read_region_record(const run::work_space& ws, const region_list_store& lists, int n, int32_t position,
                        region_record_view& record) {
    if (!is_region_list_number(n)) return false;
    std::span<const int32_t> slot = ws.array(run::ws_slot::region_store);
    const int32_t L = lists.region_list_record_lengths[static_cast<std::size_t>(n - 1)];
    int32_t link = 0;
    int32_t q = 0;
    // The order matters: the position and length must pass before the link and sequence words are
    // read. `record` is filled only when all three tests succeed.
    if (!record_inside(lists, slot, position, L) || !read_link(slot, position, L, link) ||
        !store_word_whole_number(word_at(slot, position + L - 1), q)) {
        return false;
    }
    record.fields = slot.subspan(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(L - 1));
    record.sequence = q;
    record.link = link;
    return true;
}

region_list_status next_region_with_sequence(region_list_context ctx, int n, int32_t& sequence, int32_t& end_flag) {
    end_flag = 1;
    if (!is_region_list_number(n)) return region_list_status::bad_list_number;
    region_list_store& lists = ctx.lists;
    while (lists.cursor(n) != 0) {
        region_record_view record;
        if (!read_region_record(ctx.ws, lists, n, lists.cursor(n), record)) {
            // Ends the walk, so a further call without a rewind reports a normal end and not the
            // same failure again.
            lists.cursor(n) = 0;
            return region_list_status::broken_link;
        }
        // Moved on before the skip test, so a record that is passed over is not met again.
        lists.cursor(n) = record.link;
        const int32_t q = record.sequence;
        // With a threshold of 12, sequence 12 is skipped and 13 taken. A threshold of 0 or more
        // also skips the negative numbers of deactivated commands.
        const bool taken = n == list_number(region_list::sub_blocks) || n == list_number(region_list::measured_regions) ||
                           (n == list_number(region_list::deleted_regions) ? q > 0 : q > lists.region_skip_threshold);
        if (!taken) continue;
        std::copy(record.fields.begin(), record.fields.end(), ctx.space.current_region.begin());
        sequence = q;
        end_flag = 0;
        return region_list_status::ok;
    }
    // Running out is not an error: the status is ok, end_flag is still 1 and `sequence` is
    // unchanged.
    return region_list_status::ok;
}

region_list_status append_region_record(region_list_context ctx, int n, int nf) {
    if (!is_region_list_number(n)) return region_list_status::bad_list_number;
    if (nf < 1 || nf + 1 > current_region_fields) return region_list_status::bad_field_count;
    if (ctx.lists.command_sequence_counter >= max_exact_store_word) return region_list_status::store_too_long;
    // Overwrites field nf + 1 of the caller's region, and it stays overwritten even if the append
    // is then refused.
    ctx.space.current_region[static_cast<std::size_t>(nf)] = real_bits(ctx.lists.command_sequence_counter);
    return append_fields(ctx, n, nf, nf + 1);
}

region_list_status append_region_record_with_sequence(region_list_context ctx, int n, int32_t sequence, int nf) {
    if (!is_region_list_number(n)) return region_list_status::bad_list_number;
    // One field fewer than above, because the link also passes through current_region.
    if (nf < 1 || nf + 2 > current_region_fields) return region_list_status::bad_field_count;
    if (sequence <= -max_exact_store_word || sequence >= max_exact_store_word) return region_list_status::store_too_long;
    ctx.space.current_region[static_cast<std::size_t>(nf)] = real_bits(sequence);
    // An all-zero word is also the real 0.0, so it ends the list without a conversion.
    ctx.space.current_region[static_cast<std::size_t>(nf + 1)] = 0;
    return append_fields(ctx, n, nf, nf + 2);
}

}  // namespace hf::part
