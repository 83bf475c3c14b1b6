// The pick ray, the depth raster map, the marker buffer and the last pick.
#pragma once

namespace hf::ui {

struct core_pick_state {};

}  // namespace hf::ui
