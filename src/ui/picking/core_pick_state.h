// The core picks' state: the depth raster map of the current picture, the
// marker polyline buffer and the last pick, kept for the program's life.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ui/picking/depth_raster_map.h"

namespace hf::ui {

inline constexpr int32_t marker_buffer_points = 100;
inline constexpr int32_t marker_chunk_pixels = 10000;

// The points of a marker polyline and the rasterised pixels of its last
// chunk (arrays of its own, never a work-space slot).
struct marker_polyline_buffer {
  int32_t count = 0;       // next free point position, 0 .. 99
  int32_t point_type = 0;  // 1 screen points, 2 model points, 0 after a reset
  int32_t value = 1;       // the drawing value V
  std::array<float, marker_buffer_points> x{}, y{}, z{};
  // The pixels of the chunk being built and drawn (x, y, depth), and the
  // depth-filtered lists with the pixel colours read back.
  std::vector<int32_t> pixel_x, pixel_y, pixel_depth;
  std::vector<int32_t> kept_x, kept_y, colours;
  int32_t kept_pixel_count = 0;  // pixels of the last chunk drawn
  // Chunks drawn since the last reset (a test reads it).
  int32_t chunks_drawn = 0;
};

// One slot of the last-pick record.
struct last_pick_slot {
  int32_t flag = 0;  // 1 a point is recorded
  float x = 0, y = 0, z = 0;
};

struct last_pick_record {
  last_pick_slot current, previous;
};

// The collectors a recorded pick can go to. The curve builder and the
// point-set panel fill them; unset ones count as closed.
struct picked_point_collectors {
  // 1 when the "Point List" window is open and made the current window.
  std::function<int32_t()> point_list_window_current;
  std::function<void(float x, float y, float z, int32_t force)> fill_point_list_row;
  // 1 when the point-set panel is open.
  std::function<int32_t()> point_set_panel_open;
  std::function<void(float x, float y, float z)> append_pick;
  // The current picture window's view record (the software-rendered view's
  // image and depth raster, graphics/display/view_driver.h): marker lines
  // are tested against its depth and repainted away in its colours; unset
  // or empty: the pick raster is the depth and nothing is repainted.
  std::function<std::span<const int32_t>()> software_view_record;
};

struct core_pick_state {
  depth_raster_map raster;
  marker_polyline_buffer markers;
  last_pick_record last_pick;
  picked_point_collectors collectors;
  // The first node-table entry of each merged number, rebuilt by every
  // merge-phase node search (kept to spare an allocation a pick).
  std::vector<int32_t> first_merged_entry;
};

}  // namespace hf::ui
