// What a merge-phase command tells the loop that dispatched it: the values of
// command_taken_flag, as the closing chain of the ladder answers them too.
#pragma once

namespace hf::merge {

enum class merge_command_result : int {
    not_taken = 0,     // not this branch's keyword: the ladder goes on
    taken = 1,         // taken (also after an error it reported)
    taken_redraw = 2,  // taken, and the picture is to be redrawn (merge_redraw_flag)
};

}  // namespace hf::merge
