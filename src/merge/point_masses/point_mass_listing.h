// pminfo: the listing of the point masses of the model, the structured ones
// (ws_slot::point_masses, made by pm) and the unstructured ones
// (ws_slot::new_point_masses, made by npm, listed by position), their nodes
// shown by the numbers of the merged model.
#pragma once

#include "run/run_context.h"

namespace hf::merge {

void list_point_masses(run::run_context& rc);

}  // namespace hf::merge
