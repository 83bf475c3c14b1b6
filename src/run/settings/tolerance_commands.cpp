// The tolerance keywords and the ptol and bptol commands that the control
// phase, the part options and the merge phase share.
#include "run/settings/tolerance_commands.h"

#include <algorithm>

#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/work_space/part_records.h"

namespace hf::run {
namespace {

// Both part records must be addressable with 32-bit word numbers.
constexpr int64_t max_addressable_part = max_work_space_words / int64_t{part_range_words};

// The first row of each mode is the keyword it is run again under.
constexpr tolerance_keyword tolerance_rows[] = {
    {"t", merge_tolerance_mode::tolerance},       {"tole", merge_tolerance_mode::tolerance},
    {"toleranc", merge_tolerance_mode::tolerance}, {"tp", merge_tolerance_mode::tolerance_parts},
    {"st", merge_tolerance_mode::sliding},         {"stol", merge_tolerance_mode::sliding},
    {"stoleran", merge_tolerance_mode::sliding},   {"stp", merge_tolerance_mode::sliding_parts},
};

// Writes the message before reporting the input error, and returns the status so that a caller can
// refuse in a single return statement.
tolerance_read_status refuse(command_io& io, std::string_view text) {
    write_message(io, text);
    report_input_error(io);
    return tolerance_read_status::refused;
}

// A tolerance out of the range of a real is told as a tolerance.
constexpr real_limit tolerance_limit{.quantity = "tolerance"};

// Lengthens both part tables to hold part p; false when the work space ran
// out (reported, the run has ended).
bool hold_part_records(work_space& ws, int32_t p) {
    // Each part owns a fixed number of words in each table, so p parts need p times that many. The
    // products are formed in 64 bits because a large p would overflow 32.
    const int64_t ranges = int64_t{part_range_words} * p;
    const int64_t values = int64_t{part_value_words} * p;
    // Both tables must be long enough. If only one is, the growth below still runs.
    if (ws.get_ws_array_length(ws_slot::part_ranges) >= ranges && ws.get_ws_array_length(ws_slot::part_values) >= values) {
        return true;
    }
    // The maximum keeps a table that is already longer from being shortened when only the other
    // one needs room. Both lengths are set before the single grow call, and the first failure
    // stops the chain.
    return ws.set_ws_array_length(ws_slot::part_ranges, std::max<int64_t>(ws.get_ws_array_length(ws_slot::part_ranges), ranges)) &&
           ws.set_ws_array_length(ws_slot::part_values, std::max<int64_t>(ws.get_ws_array_length(ws_slot::part_values), values)) &&
           ws.grow_ws_arrays();
}

}  // namespace

std::span<const tolerance_keyword> tolerance_keywords() { return tolerance_rows; }

// The result points into the static table, so it stays valid for the whole program and the caller
// does not own it.
const tolerance_keyword* find_tolerance_keyword(const std::string& keyword) {
    for (const tolerance_keyword& row : tolerance_rows) {
        if (keyword_is(keyword, row.keyword)) return &row;
    }
    return nullptr;
}

// Depends on the row order: for sliding, the search passes the four tolerance rows and stops at
// "st", before "stol" and "stoleran". Moving a longer spelling ahead would change the keyword
// returned.
std::string_view recorded_merge_keyword(merge_tolerance_mode mode) {
    for (const tolerance_keyword& row : tolerance_rows) {
        if (row.mode == mode) return row.keyword;
    }
    return {};
}

bool is_surface_merge(merge_tolerance_mode mode) {
    return mode == merge_tolerance_mode::sliding || mode == merge_tolerance_mode::sliding_parts;
}

// Reads into a local first, so a failed read leaves the caller's earlier tolerance as it was.
tolerance_read_status read_tolerance(command_io& io, std::string_view prompt, float& tolerance) {
    float value = 0.0f;
    if (!read_real_value(io, prompt, value, tolerance_limit)) return tolerance_read_status::abandoned;
    tolerance = value;
    return tolerance_read_status::read;
}

tolerance_read_status read_pair_tolerance(command_io& io, part_pair_tolerances& table,
                                          const pair_tolerance_form& form) {
    // The clamped count bounds the search and the index of a new entry, so a count outside the
    // table cannot lead to an access beyond its arrays: -1 is taken as 0, and 301 as 300.
    const int32_t count = std::clamp(table.count, int32_t{0}, max_part_pair_tolerances);
    // This test comes before the part numbers are known, so with this form a full table refuses
    // even a pair it already holds. The other form can still update such a pair.
    if (form.full_table_refused_first && count >= max_part_pair_tolerances) {
        return refuse(io, " error - exceeded maximum number of bptol commands");
    }
    int32_t first = 0;
    int32_t second = 0;
    float tolerance = 0.0f;
    // The three values stay in locals until all are read and accepted, so leaving early at any
    // point here does not change the table.
    if (!read_integer_value(io, " first part number:", first)) return tolerance_read_status::abandoned;
    if (first < 1) return refuse(io, " error - part number must be positive");
    if (!read_integer_value(io, " second part number:", second)) return tolerance_read_status::abandoned;
    if (second < 1) return refuse(io, " error - part number must be positive");
    if (const tolerance_read_status status = read_tolerance(io, form.tolerance_prompt, tolerance);
        status != tolerance_read_status::read) {
        return status;
    }

    // One entry a pair of parts, in either order.
    auto entry = static_cast<std::size_t>(count);
    // If the table holds parts 2 and 5, typing 5 then 2 matches that entry. With no match, entry
    // keeps the value count, which marks the pair as new.
    for (std::size_t m = 0; m < static_cast<std::size_t>(count); ++m) {
        if ((table.first_part[m] == first && table.second_part[m] == second) ||
            (table.first_part[m] == second && table.second_part[m] == first)) {
            entry = m;
            break;
        }
    }
    // With three entries and no match, the new pair goes to index 3 and the count becomes 4. A
    // full table is refused before the count or any entry changes.
    if (entry == static_cast<std::size_t>(count)) {
        if (count >= max_part_pair_tolerances) return refuse(io, " error - exceeded maximum number of bptol commands");
        table.count = count + 1;
    }
    // Runs for new and repeated pairs alike, so a repeated pair also takes the order in which it
    // was last typed.
    table.first_part[entry] = first;
    table.second_part[entry] = second;
    table.tolerance[entry] = tolerance;
    return tolerance_read_status::read;
}

tolerance_read_status read_part_tolerance(command_io& io, work_space& ws, int32_t parts_started,
                                          const part_tolerance_form& form) {
    int32_t p = 0;
    if (!read_integer_value(io, " part number:", p)) return tolerance_read_status::abandoned;
    if (p < 1) return refuse(io, " error - part number must be positive");
    // Word number, counted from 1, of the tolerance within the whole value table: the full records
    // of the p - 1 parts before it, then the position inside part p's own record.
    const int64_t word = int64_t{part_value_words} * (p - 1) + part_tolerance_word;
    // The part number is settled before the tolerance prompt, so a refused part never asks for a
    // tolerance.
    switch (form.range) {
        case part_tolerance_range::lengthens_addressable_tables:
            // Must precede the lengthening, which would otherwise be asked for records beyond
            // 32-bit word numbers.
            if (p > max_addressable_part) return refuse(io, " error - part number is too large");
            [[fallthrough]];
        case part_tolerance_range::lengthens_tables:
            // No message is written here, since running out of work space has already been
            // reported.
            if (!hold_part_records(ws, p)) return tolerance_read_status::refused;
            break;
        case part_tolerance_range::parts_started:
            // A part without a value record cannot hold its tolerance either.
            if (p > parts_started || ws.get_ws_array_length(ws_slot::part_values) < word) {
                return refuse(io, " error - number exceeds the number of parts, " + format_integer(parts_started, 6));
            }
            break;
    }
    float tolerance = 0.0f;
    // If this read fails, tables lengthened above stay lengthened, but no tolerance is stored.
    if (const tolerance_read_status status = read_tolerance(io, form.tolerance_prompt, tolerance);
        status != tolerance_read_status::read) {
        return status;
    }
    // Looked up after the read: a bracketed expression may move the arrays.
    if (ws.get_ws_array_length(ws_slot::part_values) >= word) {
        // The offset is that of the table's first word, hence the minus one: with an offset of
        // 1000, word 9 is stored at 1008.
        ws.set_real_word(ws.get_ws_array_offset(ws_slot::part_values) + word - 1, tolerance);
    }
    return tolerance_read_status::read;
}

}  // namespace hf::run
