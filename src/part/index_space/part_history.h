// Part history table: one record for each recorded part-phase command, with
// the region or index progression it was given, kept in work-space ws_slot::part_history;
// and the history listing, which pairs the records of the region lists with
// their commands and shows each command's status, description and domain.
//
// Word 1 of ws_slot::part_history is a header word the table does not use (the part opener
// sets the slot's length to 1); records follow from word 2 without gaps.
//
// part_history_record: 3, 9 or 6 + ni + nj + nk 32-bit integers.
//   WORD   CONTENT
//    1     record length in words
//    2     sequence number of the command
//    3     kind (history_kind)
//   4-9    kind 1: the region imin, jmin, kmin, imax, jmax, kmax (reduced)
//   4-6    kind 2: ni, nj, nk, the entry counts of the progression lists
//   7..    kind 2: the ni i entries, the nj j entries, the nk k entries
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

// Entries of each list of an index progression.
inline constexpr int max_progression_entries = 309;

enum class history_kind : int32_t { no_domain = 0, region = 1, progression = 2 };

enum class history_status : int32_t {
    ok = 0,
    bad_progression = 1,   // a list longer than 309 entries
    store_exhausted = 2,   // the work space could not lengthen ws_slot::part_history
    not_found = 3,         // no record at or beyond the sequence number
    not_progression = 4,   // the record found holds no index progression
    broken_record = 5,     // a record length that leaves the table
    no_room = 6,           // the lists given cannot hold the restored entries
};

// The i, j and k entries of an index progression in use (the count of each
// list is the size of its span).
struct progression_lists {
    std::array<std::span<const int32_t>, 3> lists{};
};

// Raises command_sequence_counter by 1; for kind 0, 1 or 2 also appends a
// record (kind 1 takes current_region fields 1-6, kind 2 the progression).
// Any other kind only raises the counter. Refused (counter and table as they
// were) for a progression list above 309 entries or when the work space
// cannot lengthen ws_slot::part_history, which may move it and the arrays behind it.
[[nodiscard]] history_status record_history_entry(region_list_context ctx, int32_t kind,
                                                  const progression_lists& progression = {});

// Copies the counts and lists of the first record whose sequence number is
// at least `sequence` into counts and lists. Refused, copying nothing, when
// there is no such record, when it is not a progression record or when a
// list of `lists` is shorter than the count it would receive.
[[nodiscard]] history_status restore_index_progression(const run::work_space& ws, int32_t sequence,
                                                       std::array<std::span<int32_t>, 3> lists,
                                                       std::array<int32_t, 3>& counts);

// The words of the first record whose sequence number is at least
// `sequence`, read in place (valid until the next call that can move
// arrays); false, with record empty, when the walk ends first or meets a
// record whose length leaves the table.
[[nodiscard]] bool find_history_record(const run::work_space& ws, int32_t sequence,
                                       std::span<const int32_t>& record);

// Calls of the listing that reach other subsystems. Unset: every command is
// shown, there is no display block to save and no console listing to end.
struct history_listing_hooks {
    // Marks the indices and intervals of the three lists and answers non-zero
    // when they touch the highlighted region of the part.
    std::function<int32_t(std::span<const int32_t> i, std::span<const int32_t> j, std::span<const int32_t> k)>
        mark_progression_indices;
    // Mode 1 saves the display settings block, mode -1 restores it.
    std::function<void(int mode)> save_restore_display_block;
    // Ends the console listing (refreshes the text window).
    std::function<void()> end_console_listing;
};

// Writes the history listing: three title lines, then for each recorded
// command that wrote a region list (3 to 50 but 14) and passes the
// highlight test, a line with its status, number and description and a line
// with its domain. Lines go to standard output without windows, else to the
// text console. Leaves the cursor of every region list past its walk.
void list_part_history(region_list_context ctx, run::command_io& io, const history_listing_hooks& hooks = {});

// The description of a record of region list n from its fields 1..L-1;
// empty when the list's selector holds a code the table does not name.
[[nodiscard]] std::string history_description(int n, std::span<const int32_t> fields);

}  // namespace hf::part
