// The material axes block of the LS-DYNA3D types above 30: the option, the
// point (xp), axis (ax) and vector (vx) triples in one set of three words,
// the direction (dx) triple in another, then the material angle (a value or
// the angle list). Each type places it after its own rows.
#pragma once

#include <array>

#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

constexpr std::array<parameter_row, 14> axes_block(parameter_row option, int point_word, int direction_word,
                                                   parameter_row angle) {
  return {option,
          value("xp", " xp:", point_word),         value("yp", " yp:", point_word + 1),
          value("zp", " zp:", point_word + 2),     value("ax", " ax:", point_word),
          value("ay", " ay:", point_word + 1),     value("az", " az:", point_word + 2),
          value("vx", " vx:", point_word),         value("vy", " vy:", point_word + 1),
          value("vz", " vz:", point_word + 2),     value("dx", " dx:", direction_word),
          value("dy", " dy:", direction_word + 1), value("dz", " dz:", direction_word + 2),
          angle};
}

}  // namespace hf::solver
