// The outlet picture ("ol"): both diagonals of every outlet face of the
// shell record file whose corners are all seen over the display raster.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/attributes/display_overlay.h"
#include "graphics/display/display_item_call.h"

namespace hf::graphics {

inline constexpr int32_t outlet_record_type = -19;

// records: 17 words a shell record; node_map entry n - 1 the merged number
// of node n; u, v, w entry m - 1 the projected merged node m.
struct outlet_input {
  bool caption = true;
  int32_t marker_colour = 1;
  std::span<const int32_t> records;
  std::span<const int32_t> node_map;
  std::span<const float> u, v, w;
  overlay_raster raster;
};

void draw_outlets(graphics_state& g, const stretch_pen& pen, const outlet_input& in);
void display_outlets(graphics_state& g, const display_item_call& call);

// Every record of the shell file, 17 words each.
std::vector<int32_t> read_shell_record_words(merge::merge_context& mc);

}  // namespace hf::graphics
