// Dialogue store files: the three files in which the dialogue store keeps
// stowed dialogues, one per phase (digit 1 control, 2 part, 3 merge), and
// their clean-up at the end of a run, which removes a store file that holds
// no stowed dialogue so that it does not stay behind on disk.
//
// Store file, as read here: direct access, formatted, records of 58
// characters on run_unit::dialogue_store; record 1 begins with nine integers
// of 6 columns, the first the number of stowed entries.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/units/unit_files.h"

namespace hf::run {

inline constexpr int store_file_count = 3;
inline constexpr int32_t store_record_length = 58;
inline constexpr std::size_t max_store_name_length = 256;

// Kept for the process in command_io.
struct dialogue_store_files {
    // The store folder and the base name ending in the file's digit, set by
    // the dialogue store when it first locates the files; empty until then,
    // and then no file is a store file.
    std::string name;
    // Whether this run's dialogue store opened or created file n (at [n - 1]).
    std::array<bool, store_file_count> used_by_run{};
};

// The name of store file n (1 to 3): name with its last character replaced
// by the digit n; empty when name is empty or n is outside 1 to 3.
[[nodiscard]] std::string store_file_name(const dialogue_store_files& files, int n);

// The dialogue store opened or created store file n (1 to 3) in this run;
// any other n is ignored.
void note_store_file_used(dialogue_store_files& files, int n);

// The stowed-entry count of a record 1 (at least the 54 columns of its nine
// fields); false when the fields are not nine integers of 6 columns or the
// first field holds no digit.
[[nodiscard]] bool read_store_entry_count(std::string_view record, int32_t& count);

// clean_up_store_files
//
// For store files 1, 2 and 3 in turn: a file this run's dialogue store
// opened or created, that exists and whose record 1 reads a count of 0, is
// deleted; every other file is kept, among them one whose record 1 cannot
// be read. A file already open on run_unit::dialogue_store is read there and
// closed; otherwise it is opened there for the look. Nothing is done without
// a store-file name. No message is written. Clears used_by_run.
void clean_up_store_files(unit_files& units, dialogue_store_files& files);

}  // namespace hf::run
