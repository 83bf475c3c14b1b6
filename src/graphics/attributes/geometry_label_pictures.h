// The geometry label pictures: the numbers of the visible defined surfaces,
// surface points and edges, 3D curves and curve points, written over the
// rendered picture where no earlier label lies and stored for picking. The
// display picture and the part-phase picture call the same five pictures.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "graphics/attributes/label_placement.h"
#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/surface_points_view.h"

namespace hf::run {
class work_space;
}

namespace hf::graphics {

// What the label pictures read and draw through; unset members draw
// nothing (store unset: every label is refused).
struct geometry_label_frame {
  const display_raster* raster = nullptr;
  raster_depth_scaling scaling;
  bool caption = true;
  float char_width = 0.0125f, char_height = 0.025f;
  std::function<void(int32_t colour)> set_colour;
  std::function<void(float x, float y, std::string_view text)> text;          // placement 0
  std::function<void(float x1, float y1, float x2, float y2)> segment;        // unclipped
  std::function<bool(float x, float y, std::string_view text, label_kind kind)> store;
};

// A surface built from other surfaces: its number and whether all its
// component surfaces have a type above 0 and are shown.
struct composite_surface {
  int32_t number = 0;
  bool components_shown = false;
};

// One shown surface: its projected points and, for the polygon and trimmed
// surfaces, its edge chains (a count and as many point numbers a chain, a
// count of 0 or less ending them).
struct labelled_surface {
  view_surface_shape shape;
  std::vector<int32_t> edge_chains;
};

// One shown 3D curve, its points projected.
struct labelled_curve {
  int32_t number = 0;
  std::vector<float> x, y, depth;
};

struct geometry_label_scene {
  std::vector<labelled_surface> surfaces;
  std::vector<composite_surface> composites;
  std::vector<labelled_curve> curves;
};

// Codes 47, 48, 49, 51 and 53.
void display_surfaces(const geometry_label_frame& f, const geometry_label_scene& scene);
void display_surface_points(const geometry_label_frame& f, const geometry_label_scene& scene);
void display_surface_edges(const geometry_label_frame& f, const geometry_label_scene& scene);
void display_curves(const geometry_label_frame& f, const geometry_label_scene& scene);
void display_curve_points(const geometry_label_frame& f, const geometry_label_scene& scene);


// The shown surfaces, composite surfaces and curves of the work space,
// projected through the physical view of g.
geometry_label_scene read_geometry_label_scene(const graphics_state& g, const run::work_space& ws,
                                               int32_t surface_count);
// The frame over g's pen, texts and label store with the raster given.
geometry_label_frame geometry_label_frame_of(graphics_state& g, const display_raster* raster,
                                             const raster_depth_scaling* scaling, bool caption);

// The display call's pictures of codes 47, 48, 49, 51 and 53.
void display_geometry_labels(graphics_state& g, display_item_operation operation, const display_item_call& call);

}  // namespace hf::graphics
