// Saved comment store: lines of 80 characters, each tagged with a type code
// and a number, kept for the rest of a run. Writers append (the "comment"
// command, load curve headings, the grid and part records of the end of a
// part, flow region labels); readers fetch the first line of a given type
// and number. The store knows nothing of what the type codes mean.
//
// Codes in use: 1 to 36 the type words of the "comment" command (14 also for
// load curve headings, 1 with a running number for the grid records of a
// part), 50 the line written at the end of each part, 0 with the number 1
// the labels of flow regions.
//
// Lifecycle: one saved_comments lives with the run's shared areas; a fresh
// object, or reset_for_run, is the start state of a run. Entries are never
// removed or changed during the run.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "run/command_io.h"

namespace hf::run {

inline constexpr int max_saved_comments = 3000;
inline constexpr int saved_comment_columns = 80;

using saved_comment_text = std::array<char, saved_comment_columns>;

struct saved_comment_entry {
    int32_t comment_type = 0;
    int32_t comment_number = 0;
    saved_comment_text comment_text = blank_text<saved_comment_columns>();
};

struct saved_comments {
    // Entry k (from 1) at [k - 1]; never more than max_saved_comments.
    std::vector<saved_comment_entry> entries;
    // The number of the last block whose bounds the block-structured
    // numberings saved.
    int32_t block_comment_number = 0;
    // The grid records of the super blocks, kept apart from the ordinary
    // block lines: the entry (from 1) of sub-grid s's line at [s - 1], so
    // its size is the model's super-block count; and the last glue number
    // given to a face shared by two super blocks.
    std::vector<int32_t> sub_grid_entries;
    int32_t super_block_glue_count = 0;
    // The first and last sub-grid of each part cut into super blocks, in part
    // order: the part that made sub-grid s, and its place in that part, follow.
    std::vector<int32_t> part_first_sub_grids;
    std::vector<int32_t> part_last_sub_grids;
    // The part records (from 1) written through super blocks at the end of
    // their part, in order; the sub-grids a split adds are not listed.
    std::vector<int32_t> cut_part_records;
    // Those of them made by a cylinder part, whose remedies differ.
    std::vector<int32_t> cut_cylinder_part_records;
    // The part records made by a plate or disk part: its shells are written
    // as under any format, never cut into super blocks.
    std::vector<int32_t> plate_part_records;

    int32_t comment_count() const { return static_cast<int32_t>(entries.size()); }
    void reset_for_run() {
        entries.clear();
        block_comment_number = 0;
        sub_grid_entries.clear();
        super_block_glue_count = 0;
        part_first_sub_grids.clear();
        part_last_sub_grids.clear();
        cut_part_records.clear();
        cut_cylinder_part_records.clear();
        plate_part_records.clear();
    }

    // The part the user made (from 1) that part record r (from 1) belongs to,
    // and r's place (from 1) among that part's records: a part cut into super
    // blocks holds the records from its first sub-grid to its last, every other
    // part one record of its own.
    struct user_part_place {
        int32_t part = 0;
        int32_t place = 0;
    };
    user_part_place user_part_of_record(int32_t r) const {
        int32_t folded = 0;  // records that belong to an earlier record's part
        for (std::size_t j = 0; j < part_first_sub_grids.size() && j < part_last_sub_grids.size(); ++j) {
            const int32_t first = part_first_sub_grids[j];
            const int32_t last = part_last_sub_grids[j];
            if (r < first) break;
            if (r <= last) return {first - folded, r - first + 1};
            folded += last - first;
        }
        return {r - folded, 1};
    }
};

// save_comment(type, number, text)
//
// Appends an entry; text is cut to 80 characters or blank-padded. A full
// store writes " warning - number of saved comments have exceeded " with
// 3000 in 8 columns and stores nothing; the caller goes on.
void save_comment(command_io& io, saved_comments& store, int32_t type, int32_t number, std::string_view text);

// The text of entry k (1 to comment_count); blanks for any other k.
[[nodiscard]] saved_comment_text fetch_saved_comment(const saved_comments& store, int32_t k);

// copy_saved_comment(type, number, destination) -> not_found
//
// Finds the first entry of the type whose number equals number (any number
// when number is -1) and copies its characters 3 to 2 + m into the first m
// characters of destination, m = min(destination size, 78): the first two
// characters of a saved text are never delivered. destination is blanked
// first. Returns 1 when no entry matched (also for an empty destination,
// which is left alone), 0 otherwise.
[[nodiscard]] int32_t copy_saved_comment(const saved_comments& store, int32_t type, int32_t number,
                                         std::span<char> destination);

}  // namespace hf::run
