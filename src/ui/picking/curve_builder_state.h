// The curve builder's point list and its window.
#pragma once

namespace hf::ui {

struct curve_builder_state {};

}  // namespace hf::ui
