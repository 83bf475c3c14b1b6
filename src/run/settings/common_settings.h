// Settings of the first common command set that later parts, the merge phase
// and the pictures read.
#pragma once

namespace hf::run {

struct common_settings {};

}  // namespace hf::run
