// The material parameter reader (being written).
#include "solver/parameters/parameter_reader.h"

namespace hf::solver {

void read_material_parameters(material_reader_context&, const parameter_table&) {}

}  // namespace hf::solver
