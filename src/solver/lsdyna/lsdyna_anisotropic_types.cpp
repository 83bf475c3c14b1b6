// Placeholder: the group's tables come with their readers.
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {

std::span<const material_type_entry> lsdyna_anisotropic_types() { return {}; }

}  // namespace hf::solver
