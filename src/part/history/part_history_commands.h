// Part history commands: undo, decmd and actcmd kill and revive the region
// records of one command by the sign of their sequence number, and history
// lists the part's history table. Nothing is freed: a dead record carries the
// negative of its number, which next_region no longer delivers.
//
// Lists 2 (partition sub-blocks) and 14 (region-picture and measure regions)
// are not commands of the user's history and are never touched.
#pragma once

#include <cstdint>

#include "part/index_space/part_history.h"
#include "part/index_space/region_lists.h"
#include "run/command_io.h"

namespace hf::part {

enum class command_history_status : int32_t {
    ok = 0,            // every list walked; records may or may not have changed
    out_of_range = 1,  // the number is not a command of the part: nothing changed
    broken_store = 2,  // a record position or number outside the store: nothing changed
    read_failed = 3,   // no number was read: nothing changed, no flag raised
};

// What a deactivation or activation changed: the command whose records were
// rewritten (0: none) and how many records it rewrote.
struct command_change {
    int32_t command = 0;
    int32_t records = 0;
};

// The loop's words that every undo, decmd and actcmd sets so that the next
// picture rebuilds the attribute bits and node arrays from the live records.
struct history_loop_words {
    int32_t& index_picture_state;
    int32_t& mesh_stale_flag;
    int32_t& elm_selection_count;
};

// Kills command n: every record of n (lists 1 to 50 but 2 and 14) gets -n.
// n = 0 kills the newest command that still has a live record; when none is
// live nothing changes (ok, change.command 0). n below 0 or above
// command_sequence_counter is out_of_range. The store is checked whole before
// a word is written, so a broken store is refused with nothing changed.
[[nodiscard]] command_history_status deactivate_command(region_list_context ctx, int32_t n,
                                                        command_change& change);

// Revives command n (1 to command_sequence_counter): every record holding n
// or -n gets +n. Otherwise as deactivate_command.
[[nodiscard]] command_history_status activate_command(region_list_context ctx, int32_t n,
                                                      command_change& change);

// undo
//
// Kills the newest live command and raises the loop's words.
[[nodiscard]] command_history_status undo_last_command(region_list_context ctx, run::command_io& io,
                                                       history_loop_words loop);

// decmd  n
//
// Reads n at " command sequence number:" and kills command n (0: as undo).
// A failed read changes nothing and raises no word; a number out of range or
// a broken store is reported (" error - ...", report_input_error), changes
// nothing, and still raises the loop's words as every attempted change does.
[[nodiscard]] command_history_status kill_numbered_command(region_list_context ctx, run::command_io& io,
                                                           history_loop_words loop);

// actcmd  n
//
// Reads n as decmd does and revives command n.
[[nodiscard]] command_history_status revive_numbered_command(region_list_context ctx, run::command_io& io,
                                                             history_loop_words loop);

// history
//
// Lists the part's history table with the status of every command.
void show_part_history(region_list_context ctx, run::command_io& io, const history_listing_hooks& hooks = {});

}  // namespace hf::part
