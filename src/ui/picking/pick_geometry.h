// Pick geometry: from a pointer position to a screen point and the model
// point under it, from a model point back to the screen, the pick ray, the
// polar conversions and the squared distance of a point from a line. All of
// it reads the physical window's view and the current drawing's view-to-
// window transform and changes only its output arguments.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/view/view_projection.h"

namespace hf::ui {

struct pick_context;

using model_point = std::array<float, 3>;
using graphics::screen_point;  // (u, v, depth): 0.5 the centre, depth grows towards the eye

// Starts every best-distance search; a search that ends with it found nothing.
inline constexpr float undefined_pick_distance = 3.16e18f;
// Screen depth of a point at or behind the eye.
inline constexpr float behind_eye_depth = 10000.0f;
// Half-depths of the pick ray: node and projection picks, picture and index picks.
inline constexpr float node_pick_half_depth = 0.9f;
inline constexpr float index_pick_half_depth = 0.5f;

// A line through origin with a unit direction.
struct pick_ray {
  model_point origin{};
  model_point direction{};
};

// Which point of the ray is its origin: the model point under the cursor at
// screen depth 0 (node picks), or the near end at depth -h (index picks).
enum class pick_ray_origin : int32_t { cursor = 0, near_end = 1 };

// A position in window units of the current drawing.
struct window_point {
  float x = 0, y = 0;
};

// The coordinate kind of the current part (0 Cartesian, 2 cylindrical,
// 3 spherical); 0 outside the part phase.
int32_t part_coordinate_kind(const pick_context& pc);

// Pixel (px, py) of the physical window (fx, fy window units per pixel) to
// its screen point (depth 0): window units from the window origin, then the
// inverse of the view-to-window transform. A transform with a zero scale
// gives the centre of the view.
screen_point pixel_to_screen_point(const pick_context& pc, int32_t px, int32_t py, float fx, float fy);
// Screen point to window units of the current drawing (marker positions).
window_point screen_to_window_point(const pick_context& pc, const screen_point& s);

// The inverse of project_point_to_screen. False (p unchanged) when the view
// has no inverse: a zero axis scale (a zero column of the view matrix) or a
// perspective whose depth maps nowhere.
[[nodiscard]] bool screen_to_model_point(const pick_context& pc, const screen_point& s, model_point& p);

// The screen point of p. With cyl = 1 on a cylindrical or spherical part, p
// is taken in that part's coordinates and replaced in place by its
// Cartesian form. behind := 1 when the point lies at or behind the eye.
screen_point model_to_screen_point(const pick_context& pc, model_point& p, int32_t cyl, int32_t& behind);

// Degrees to Cartesian and back; xy_to_polar(0, 0) gives r = 0, theta = 0,
// theta otherwise in -180 .. 180.
void polar_to_xy(const pick_context& pc, float r, float theta, float& x, float& y);
void xy_to_polar(const pick_context& pc, float x, float y, float& r, float& theta);

// Squared distance of q from the line through a with unit direction d.
// mode is a part coordinate kind: 2 takes q as (r, theta, z), 3 as
// (rho, theta, phi), anything else as Cartesian.
float point_line_distance_sq(const pick_context& pc, const model_point& a, const model_point& d, model_point q,
                             int32_t mode);

// The pick ray through screen position (u, v): from the model points at
// screen depths -h and +h, its origin by `origin`. False when the ray is
// degenerate or the view has no inverse (the caller shows " Internal error").
[[nodiscard]] bool build_pick_ray(const pick_context& pc, float u, float v, float h, pick_ray_origin origin,
                                  pick_ray& ray);

// The pick ray from the cursor through pointer pixel (px, py), with the
// window's pixel-to-drawing scales (sx, sy) and the pick depth half-width d.
// False, after showing " Internal error" in the pick readout, when
// build_pick_ray finds none.
[[nodiscard]] bool cursor_pick_ray(pick_context& pc, int32_t px, int32_t py, float sx, float sy, float d,
                                   pick_ray& ray);

}  // namespace hf::ui
