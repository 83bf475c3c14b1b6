// The states of the number and expression checkers that vet the keys typed
// into a dialogue field.
#pragma once

#include <cstdint>

namespace hf::ui {

// Filled by the checkers' owner.
struct dialogue_checker_states {
};

}  // namespace hf::ui
