// Nodal distribution functions: the read-only view of distribution_functions and distribution_function_points that
// the density law of the spacing commands uses.
#include "part/spacing/distribution_functions.h"

#include <algorithm>

namespace hf::part {

distribution_function_table distribution_functions_of(const run::work_space& ws, int32_t function_count) {
    distribution_function_table table;
    table.headers = ws.array(run::ws_slot::distribution_functions);
    table.points = ws.array(run::ws_slot::distribution_function_points);
    const auto held = static_cast<int64_t>(table.headers.size()) / distribution_function_header_words;
    table.function_count = static_cast<int32_t>(std::clamp<int64_t>(function_count, 0, held));
    return table;
}

}  // namespace hf::part
