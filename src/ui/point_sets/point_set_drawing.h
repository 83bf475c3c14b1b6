// Drawing of the point set's markers in the physical window: a square per
// point of the set and of the pick buffer, red when the point belongs to the
// edited object, white otherwise. Markers are drawn in exclusive-or, so the
// same call again removes them and single markers change without a redraw.
//
// Numbering: points 1..n of the set, then picks 1..c as n+1..n+c.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/view/view_projection.h"
#include "ui/picking/lasso_selection.h"

namespace hf::ui {

struct pick_context;

// Colour codes of the markers (set_face_direction_colour).
inline constexpr int32_t member_marker_colour = 7;      // first triple, red
inline constexpr int32_t non_member_marker_colour = 1;  // seventh triple, white

// Model point to pixel of the physical window: the view's projection (with
// its perspective, zoom and screen shift) and the view-to-pixel transform.
struct point_marker_mapping {
  graphics::screen_projector project;
  const graphics::physical_view_state* view = nullptr;
  lasso_pixel_mapping pixels;
  // False for a point the view cannot show (at or behind the eye).
  [[nodiscard]] bool to_pixel(float x, float y, float z, float& px, float& py) const;
};
[[nodiscard]] point_marker_mapping current_marker_mapping(pick_context& pc);

// mode 1 (current object), 2..6 (object 0..4): marker drawing begun and
// ended here; -1, -2..-6 the same, meant as erasing; 0 current object in
// the drawing mode the caller has set. first below 1 means 1; last <= 0 or
// beyond n+c means n+c. Nothing while the panel is closed, without a
// physical window, or with no points.
void draw_point_set_points(pick_context& pc, int32_t mode, int32_t first, int32_t last);

// The markers of points first..last (from 1) of one point array (the set or
// the pick buffer). object_bits and surface_bits are that array's packed bit
// arrays (bit i-1 for point i, most significant first). A boundary object
// (1..4) skips points outside the surface; filter skips non-members.
void draw_point_range(pick_context& pc, std::span<const float> x, std::span<const float> y,
                      std::span<const float> z, int32_t first, int32_t last, bool filter,
                      std::span<const int32_t> object_bits, int32_t object, std::span<const int32_t> surface_bits,
                      const point_marker_mapping& map);
// draw_point_range over picks first..last of the pick buffer.
void draw_pick_range(pick_context& pc, int32_t first, int32_t last, bool filter, int32_t object,
                     const point_marker_mapping& map);

// "Filter View" changed: on = 1 hides, on = 0 shows again the markers of
// the points outside the surface (only while the Surface is edited).
void filter_view_markers(pick_context& pc, int32_t on);

}  // namespace hf::ui
