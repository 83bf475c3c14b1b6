// The material axes block of the LS-DYNA3D types above 30: the option, the
// point (xp), axis (ax) and vector (vx) triples in one set of three words,
// the direction (dx) triple in another, then the material angle (a value or
// the angle list). Each type places it after its own rows.
#pragma once

#include <array>

#include "solver/dyna_family/axes_and_lamina_rows.h"
#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

constexpr std::array<parameter_row, 14> axes_block(parameter_row option, int point_word, int direction_word,
                                                   parameter_row angle) {
  return joined(std::array<parameter_row, 1>{option}, axis_triple_rows(point_word, direction_word),
                std::array<parameter_row, 1>{angle});
}

}  // namespace hf::solver
