// The two material types that DYNA3D, NIKE3D and LS-NIKE3D read alike: the
// experimental material (type 0, the 48 card fields p31 to p88) and the
// elastic material (type 1). Each solver runs them with its own common
// options as the fall-back.
#pragma once

#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

extern const parameter_table experimental_material_table;  // "experimental material type"
extern const parameter_table elastic_material_table;       // "material type # 1  (Elastic)"

// Card c (3 to 8), field f (1 to 8) of the parameter cards: its property word.
[[nodiscard]] constexpr int parameter_card_word(int card, int field) { return 21 + 8 * (card - 3) + (field - 1); }

}  // namespace hf::solver
