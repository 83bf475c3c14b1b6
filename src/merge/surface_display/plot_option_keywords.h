// The options of the x-y plots and two-dimensional curve pictures that the
// merge-phase keywords mazt, gset, nofr/noframe and fram/frame set.
#pragma once

#include <cstdint>
#include <string>

#include "merge/commands/command_result.h"
#include "run/command_io.h"

namespace hf::merge {

struct merge_context;

// The one copy of these options; the plot pictures read them.
struct curve_plot_options {
  // mazt: the tolerance of the curve pictures, its square and a copy.
  float tolerance = 0.001f;
  float tolerance_squared = 1.0e-6f;
  float tolerance_copy = 0.001f;
  // gset: the fixed square window of the curve pictures (flag 1 = set).
  int32_t fixed_window = 0;
  float x_min = 0.0f, x_max = 0.0f, z_min = 0.0f, z_max = 0.0f;
  // 1: plots are drawn without a frame (nofr, noframe); 0: with (fram, frame).
  int32_t plot_frame_off = 0;
};

// mazt  t  (" tolerance:")
// gset  x z size  (" x-center:", " z-center:", " size of window:")
// nofr | noframe | fram | frame
//
// Returns false for any other keyword (nothing changed). An abandoned read
// changes nothing and is still an answer: the keyword was taken.
[[nodiscard]] bool read_graphics_window_keyword(run::command_io& io, const std::string& keyword,
                                                curve_plot_options& options);

// The merge-phase branch of the keywords above.
[[nodiscard]] merge_command_result set_curve_plot_option(merge_context& ctx, const std::string& keyword);

}  // namespace hf::merge
