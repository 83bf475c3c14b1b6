// Drawing of the curve builder: crosses at the points, the box at the
// current point, and the curve through the points, a cubic spline by chord
// length or a straight polygon. The routines work on the arrays handed to
// them (points, per-point words, second derivatives, work) and keep nothing
// but the cached vertex capacity; the caller chooses exclusive-or mode and
// colour, so drawing the same thing twice erases it.
//
// Indices are 1-based as in the point list: point p is words 3p-2..3p of
// the point array. A word with the pattern undefined_word is no value; a
// point is defined when none of its coordinates is undefined.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "ui/picking/curve_builder_state.h"

namespace hf::ui {

struct pick_context;

// Where the builder draws: the model-to-pixel map and the polyline output of
// the physical window. Tests fill their own.
struct curve_pen {
  // Pixel position of a model point.
  std::function<std::array<float, 2>(float x, float y, float z)> to_pixel;
  // One polyline of pixel positions (x, y pairs).
  std::function<void(std::span<const float> xy)> polyline;
  // set_face_direction_colour with the code (1 and -1 give the same colour).
  std::function<void(int32_t code)> colour;
  // x scale of the view-to-pixel map x largest axis scale x model-to-view
  // scale x zoom: pixels per model unit, which sets the spline's pieces.
  float pixel_scale = 1;
  int32_t vertex_capacity = 100;  // get_graphics_value(39)
};

// The pen of the physical window under the current view.
curve_pen physical_curve_pen(pick_context& pc);

[[nodiscard]] bool is_undefined_word(float v);
[[nodiscard]] float undefined_real();
[[nodiscard]] bool is_defined_point(std::span<const float> points, int32_t p);

// Smallest p in first..last whose word t(p) is defined; 0 when none.
[[nodiscard]] int32_t find_next_defined_point(std::span<const int32_t> t, int32_t first, int32_t last);
// Largest p <= last whose word is defined; 0 when none.
[[nodiscard]] int32_t find_last_defined_point(std::span<const int32_t> t, int32_t last);
void fill_undefined(std::span<int32_t> a, int32_t m);
void fill_undefined(std::span<float> a, int32_t m);

// Chord-length parameters of the n points into t (reals); the number of
// distinct defined points.
int32_t chord_length_parameters(std::span<int32_t> t, int32_t n, std::span<const float> points);

// An end-derivative vector is present when its first component is not
// above 0.99e30 (every negative value counts as present).
[[nodiscard]] bool end_derivative_present(const std::array<float, 3>& d);

// Solves for the second derivatives over one run of m consecutive entries;
// the spans start at the run's first entry.
void spline_second_derivatives(std::span<const int32_t> t, std::span<const float> points, int32_t m,
                               const std::array<float, 3>& d1, const std::array<float, 3>& d2,
                               std::span<float> s, std::span<float> w);

// mode 1 recomputes t and s and draws, 2 only recomputes, 0 draws from the
// last recomputation. Nothing happens when n = 0.
void draw_spline_through_points(const curve_pen& pen, int32_t mode, std::span<int32_t> t,
                                std::span<const float> points, std::span<float> s, std::span<float> w, int32_t n,
                                const std::array<float, 3>& d1, const std::array<float, 3>& d2);

// Straight segments between consecutive defined points first..last;
// renumber 1 first renumbers t over all n points (rank of the defined ones,
// minus the next rank for the others).
void draw_curve_point_polygon(const curve_pen& pen, int32_t renumber, std::span<int32_t> t,
                              std::span<const float> points, int32_t n, int32_t first, int32_t last);
// Widens lo..hi to the nearest defined points outside and draws the polygon
// over the widened range (no renumbering).
void redraw_polygon_near_point(const curve_pen& pen, std::span<int32_t> t, std::span<const float> points,
                               int32_t n, int32_t& lo, int32_t& hi);

void draw_point_crosses(const curve_pen& pen, std::span<const float> points, int32_t n);
// Erases the box at held, draws it at point and copies point into held.
void draw_current_point_box(const curve_pen& pen, const std::array<float, 3>& point, std::array<float, 3>& held,
                            int32_t colour_switch);

// 1 begins exclusive-or marker drawing in the physical window (false when it
// does not exist), 0 ends it and makes the point-list window current again.
bool marker_drawing_mode(pick_context& pc, int32_t mode);

}  // namespace hf::ui
