// The merge-phase keywords of the curve-picture options: their readers and
// the words they set.
#include "merge/surface_display/plot_option_keywords.h"

#include "merge/merge_context.h"
#include "merge/merge_state.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"

namespace hf::merge {
namespace plot_option_keywords_detail {

// Returns false when the read fails; the whole-number result is dropped.
bool read_real(run::command_io& io, std::string_view prompt, float& value) {
  int32_t whole = 0;
  return run::read_number(io, prompt, value, whole) == 0;
}

void read_tolerance(run::command_io& io, curve_plot_options& o) {
  // The read goes into a local, so a failed one leaves all three tolerance words unchanged.
  float t = o.tolerance;
  if (!read_real(io, " tolerance:", t)) return;
  o.tolerance = t;
  // The square and the copy must change together with the tolerance: 0.5 gives 0.25 and 0.5.
  o.tolerance_squared = t * t;
  o.tolerance_copy = t;
}

void read_fixed_window(run::command_io& io, curve_plot_options& o) {
  float x = 0.0f, z = 0.0f, size = 0.0f;
  // The three reads stop at the first failure, before any option is set.
  if (!read_real(io, " x-center:", x) || !read_real(io, " z-center:", z) || !read_real(io, " size of window:", size)) {
    return;
  }
  const float h = size * 0.5f;
  // A size of 0 switches the fixed window off, though the limits are still written, both equal to
  // the center. Center (10, 5) with size 4 gives x 8 to 12 and z 3 to 7.
  o.fixed_window = h == 0.0f ? 0 : 1;
  o.x_min = x - h;
  o.x_max = x + h;
  o.z_min = z - h;
  o.z_max = z + h;
}

}  // namespace plot_option_keywords_detail

// The result tells whether the keyword belongs here, not whether its numbers were read: an
// abandoned mazt or gset still returns true.
bool read_graphics_window_keyword(run::command_io& io, const std::string& keyword, curve_plot_options& options) {
  namespace d = plot_option_keywords_detail;
  if (run::keyword_is(keyword, "mazt")) {
    d::read_tolerance(io, options);
  } else if (run::keyword_is(keyword, "gset")) {
    d::read_fixed_window(io, options);
  } else if (run::keyword_is(keyword, "nofr") || run::keyword_is(keyword, "noframe")) {
    options.plot_frame_off = 1;
  } else if (run::keyword_is(keyword, "fram") || run::keyword_is(keyword, "frame")) {
    options.plot_frame_off = 0;
  } else {
    return false;
  }
  return true;
}

merge_command_result set_curve_plot_option(merge_context& ctx, const std::string& keyword) {
  // An unknown keyword changes no option and is reported as not taken.
  if (!read_graphics_window_keyword(ctx.rc.io, keyword, ctx.phase.curve_plots)) return merge_command_result::not_taken;
  return merge_command_result::taken;
}

}  // namespace hf::merge
