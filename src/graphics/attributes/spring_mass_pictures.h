// The spring/damper picture ("sp") and the point mass picture ("pm"): the
// spring symbol between the ends of each spring, the point mass square on
// each seen mass node, numbered springs and masses labelled.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/attributes/display_overlay.h"
#include "graphics/display/display_item_call.h"

namespace hf::graphics {

inline constexpr std::size_t spring_definition_record_words = 25;
inline constexpr std::size_t spring_element_record_words = 13;
inline constexpr std::size_t numbered_spring_record_words = 14;
inline constexpr std::size_t point_mass_record_words = 8;
inline constexpr int32_t point_mass_spring_end = 2;  // end kind: a numbered point mass

// node_map entry n - 1 the merged number of node n; u, v, w entry m - 1 the
// projected merged node m.
struct discrete_element_input {
  bool caption = true;
  int32_t marker_colour = 1;
  float token_scale = 1;
  std::span<const int32_t> node_map;
  std::span<const float> u, v, w;
  overlay_raster raster;
  std::span<const int32_t> spring_definitions;  // 25 words a definition
  std::span<const int32_t> spring_elements;     // 13 words an element
  std::span<const int32_t> numbered_springs;    // 14 words a spring
  std::span<const int32_t> point_masses;        // 8 words a mass
  std::span<const int32_t> numbered_point_masses;
};

// Selector -1 all definitions and the numbered springs, 0 the numbered
// springs, s > 0 definition s. False (nothing drawn) for a selector outside
// -1 .. definition count; the caller then warns.
bool draw_springs_dampers(graphics_state& g, const stretch_pen& pen, const discrete_element_input& in,
                          int32_t selector);
void draw_point_masses(graphics_state& g, const stretch_pen& pen, const discrete_element_input& in);

void display_springs_dampers(graphics_state& g, const display_item_call& call);
void display_point_masses(graphics_state& g, const display_item_call& call);

}  // namespace hf::graphics
