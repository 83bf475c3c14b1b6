// The x-y plots of the curve window: a load curve, 2D curves (all, a range
// or a list, each with its number) and a nodal density with the nodes it
// places. Each plot draws into the picture that the caller began and ends
// it, also when it stops at an undefined curve or definition.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/attributes/label_placement.h"
#include "graphics/picture/picture_frame.h"
#include "merge/surface_display/plot_option_keywords.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// What the plots keep between calls: the label cells of the 2D curve
// numbers and the last definition and node count of the distribution plot.
struct xy_plot_state {
  label_cell_grid labels;
  int32_t distribution_number = 0;
  int32_t distribution_nodes = 0;
};

// One plot: the picture, the work space holding the curves, the plot
// options (frame off, a fixed window; null: the defaults) and the state.
struct xy_plot_call {
  picture_context& pc;
  const run::work_space& ws;
  xy_plot_state& state;
  const merge::curve_plot_options* options = nullptr;
};

// Load curve n of load_curve_count (ws_slot::load_curves, load_curve_points).
void plot_load_curve(xy_plot_call& call, int32_t curve_number, int32_t load_curve_count);

// The 2D curves first to last (ws_slot::curve2d_records, curve2d_data) in
// the window of centre (x_centre, z_centre) and half size half_size; a half
// size of 0 takes the fixed window of the options, or else fits the curves.
void plot_2d_curve_range(xy_plot_call& call, float x_centre, float z_centre, float half_size, int32_t first,
                         int32_t last);
// The listed 2D curves (entries of 0 or below are skipped).
void plot_2d_curve_list(xy_plot_call& call, std::span<const int32_t> curves);

// Nodal distribution definition n of definition_count with node_count nodes
// (ws_slot::distribution_functions, distribution_function_points); a number
// or count of 0 takes the last pair given.
void plot_node_distribution(xy_plot_call& call, int32_t definition, int32_t node_count, int32_t definition_count);

}  // namespace hf::graphics
