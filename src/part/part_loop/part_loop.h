// The command loop of a block or cylinder part: prompts for part-phase
// commands until one ends the part or the run, and tells the caller which.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "part/options/part_options.h"
#include "run/run_context.h"

namespace hf::part {

enum class part_loop_result : int32_t {
    part_ended = 0,  // endpart, merge or a new part keyword
    aborted = -1,
    run_ended = 2,   // an end-of-run keyword, or the input ended the run
};

// What a row of the keyword table does with its keyword.
enum class part_command_kind : int32_t {
    unavailable = 0,  // listed, but not carried out in this build: refused
    ends_part = 1,
    ends_run = 2,
    aborts_part = 3,
    region_command = 4,   // de, dei, lin, lini, hyr, cpl
    history_command = 5,  // undo, decmd, actcmd, history
};

struct part_command_row {
    std::string_view keyword;
    part_command_kind kind;
    int32_t group;  // 1 before the curve commands, 2 before the part options, 3 after them
};

// The keyword table of the block loop, in dispatch order.
std::span<const part_command_row> part_command_table();

// Finds keyword (blank padding ignored) in the table; nullptr when absent.
const part_command_row* find_part_command(std::string_view keyword);

// What the part phase keeps for the current part: its index space, its
// region lists, its option words and the loop's state words.
struct part_phase_state {
    part_index_space space;
    region_list_store lists;
    part_option_words options;
    transformation_services services;
    int32_t index_picture_state = 0;  // 1: the region lists changed since the last picture
    int32_t mesh_stale_flag = 1;      // 1: the node arrays are out of date with the region lists
    int32_t elm_selection_count = 0;
    // The keyword of the last command that was not a repeat; kept for the run.
    std::string previous_keyword = "        ";
};

struct part_loop_context {
    run::run_context& rc;
    part_phase_state& state;
    int32_t coordinate_kind = 0;  // 2 cylinder, 3 sphere, otherwise block
    // The two-dimensional curve commands: returns true when taken.
    std::function<bool(const std::string& keyword)> curve_commands;
    // The common commands of the layer above: returns 0 when not taken.
    std::function<int32_t(const std::string& keyword)> common_commands;
};

// The prompt of the part kind: " cylinder>", " sphere>" or " block>".
std::string_view part_prompt(int32_t coordinate_kind);

// Runs the loop. A new part keyword or "merge" that ended the part is left in
// rc.part_exit_keyword (8 characters) for the control loop.
[[nodiscard]] part_loop_result run_3d_part_loop(part_loop_context& ctx);

// Opens a block ("bloc", "block") or cylinder ("cyli", "cylinder") part
// whose keyword was just read: empties the region lists, reads the index and
// coordinate lists of the part command, then runs the loop. A refused list
// gives aborted (the lists reader has reported it). full_counts receives the
// node counts of the three directions.
[[nodiscard]] part_loop_result run_block_part(part_loop_context& ctx, const std::string& keyword,
                                              std::array<int32_t, 3>& full_counts);

}  // namespace hf::part
