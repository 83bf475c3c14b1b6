// The LS-DYNA3D common material options (being written).
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {

bool read_lsdyna_common_option(material_reader_context&, run::material_heading*) { return true; }

}  // namespace hf::solver
