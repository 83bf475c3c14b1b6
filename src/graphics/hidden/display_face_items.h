// The item walk shared by the display picture's face depth passes and their
// visible passes: which records of the face lists are shown, their points
// placed on the raster, the box and eye-plane tests and the facing test.
// A depth pass and its visible pass call these same routines, so the visible
// pass meets, pixel for pixel, the depths its depth pass wrote.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/picture/draw_driver.h"

namespace hf::graphics {

inline constexpr int32_t display_face_words = 6;
inline constexpr int32_t display_face8_words = 10;
inline constexpr int32_t elm_face_words = 4;

// The kinds' switches in mesh_line_tables::kinds.
enum class display_switch : std::size_t { line_1d = 0, shell_2d = 1, solid_3d = 2, quad_1d = 3, quad_2d = 4, quad_3d = 5 };
bool display_switch_on(const mesh_line_tables& t, display_switch k);

// Record r (from 1) of a list of w words a record; empty when the list ends
// before it.
std::span<const int32_t> display_record(std::span<const int32_t> list, int32_t w, int32_t r);
// The last record of a walk to count, cut at the list's end.
int32_t display_records_in(std::span<const int32_t> list, int32_t w, int32_t count);

// True when the material and the part of a packed word are both shown; a
// material or part outside its table is not.
bool display_item_shown(const mesh_line_tables& t, int32_t packed);

// The point entry of a node (from 1) through the node map, or 0 when the
// node or its entry lies outside the arrays.
int32_t display_point_entry(const mesh_line_tables& t, int32_t node);
// Asks the cache for the point data of the 4-node face records ahead of
// record r (from 1): the node-map words of record r + 2 face_prefetch_lead
// and the projected points of record r + face_prefetch_lead, whose map
// words the call of face_prefetch_lead records before asked for. A walk in
// record order then finds its corners loaded instead of waiting on each of
// the four arrays in turn (the face list jumps across the node numbers).
// Reads only; records beyond the list are passed over.
inline constexpr int32_t face_prefetch_lead = 8;
void prefetch_face_points(const mesh_line_tables& t, int32_t r);
// The raster point of an entry (from 1) of the projected arrays.
scan_end display_entry_point(const mesh_line_tables& t, const display_raster& d, const raster_depth_scaling& s,
                             int32_t entry);
// The raster point of a node; empty when the node is outside the arrays.
std::optional<scan_end> display_node_point(const mesh_line_tables& t, const display_raster& d,
                                           const raster_depth_scaling& s, int32_t node);

// The box of the points meets the raster: largest x above lo, smallest
// below W - margin, likewise for y (lo 1, margin 0 for the faces).
bool display_box_meets(std::span<const scan_end> p, const display_raster& d, float lo, float margin,
                       bool inclusive);
// Some point's scaled depth is above the limit.
bool display_beyond_eye(std::span<const scan_end> p, const raster_depth_scaling& s);

// The facing test: corner k counts when b - a > -0.001 (|a| + |b|) with
// w = P(prev) - P(k), u = P(next) - P(k), a = u.x w.y, b = w.x u.y; the face
// faces the viewer when at least two corners count.
bool display_face_faces_viewer(const std::array<scan_end, 4>& p);

}  // namespace hf::graphics
