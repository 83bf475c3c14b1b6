// The answer of a command of the command sets, and the context they take,
// declared for the headers of the command families: those headers also hold
// state that command_context keeps, so they cannot include it.
#pragma once

namespace hf::commands {

struct command_context;

// The handled code of a command set.
enum class handled_code : int {
  not_taken = 0,        // not this set's keyword
  taken = 1,            // taken (also after an error)
  picture_changed = 2,  // taken, and a picture changed: an interactive part phase redraws
};

}  // namespace hf::commands
