// The nodal moment picture of the display picture: for one load curve an
// arrow along the chosen axis at every shown, visible node that carries a
// moment of that curve, scaled by the largest moment of the curve.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/attributes/node_picture_frame.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {

// A moment record of the nodal condition file (kind 25).
struct moment_record {
  int32_t node = 0, curve = 0;
  std::array<float, 3> components{};  // about x, y, z
  float factor = 0;
};

// The view the arrows are placed in: a model point to its picture point,
// a picture point back to centred coordinates free of the perspective, and
// the model-to-view scale and zoom that the arrow length is divided by.
struct moment_view {
  std::function<screen_point(float x, float y, float z)> project;
  std::function<screen_point(float x, float y, float depth)> centred;
  float view_scale = 1.0f, zoom = 1.0f;
};

// Code 50: the moments of curve about axis 1 (x), 2 (y) or 3 (z).
void display_moments(const node_picture_frame& f, std::span<const moment_record> records, int32_t curve,
                     int32_t axis, int32_t load_curve_count, const moment_view& view, const hidden_line_drawing& d);

// The display call's picture of code 50.
void display_moments(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
