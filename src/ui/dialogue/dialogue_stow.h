// Stowed dialogues and the quit, label and execute actions of a dialogue
// box: the stow directory of the phase's stow file and the action state.
#pragma once

#include <cstdint>

namespace hf::ui {

// Filled by the stow's owner.
struct dialogue_stow_state {
};

}  // namespace hf::ui
