// Picture mode, raster resolution, pan and zoom commands of the merge phase,
// and the model extent that the pictures start from.
#include "merge/picture_modes.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "merge/merge_nodes.h"
#include "merge/merge_state.h"
#include "merge/views/view_animation.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/settings/picture_setting_words.h"
#include "run/utilities/numeric_geometry.h"

namespace hf::merge {
namespace {

// The largest resolution whose square fits a 32-bit word.
constexpr int32_t max_resolution = 46'340;
constexpr int32_t min_resolution = 10;

}  // namespace

merge_command_result show_merge_picture(merge_context& mc, int32_t mode) {
  merge_phase_state& st = mc.phase;
  if (st.automatic_picture == 0) run::mark_picture_word(mc.rc.io);
  st.automatic_picture = 0;
  st.display_mode_word = mode;
  mc.rc.io.last_picture_mode = mode;
  st.merge_redraw_flag = 0;
  if (st.picture.empty_extent_flag == 2) {
    compute_model_extent(mc);
    st.picture.empty_extent_flag = 0;
  }
  if (st.no_plot == 1) return merge_command_result::taken;
  if (mc.hooks.pictures != nullptr && mc.hooks.pictures->draw_picture) mc.hooks.pictures->draw_picture(mc, mode);
  if (st.picture.animation_segment != 0) continue_view_animation(mc, mode);
  return merge_command_result::taken;
}

merge_command_result pan_merge_picture(merge_context& mc, picture_pan direction) {
  static constexpr std::string_view prompts[] = {" distance up:", " distance down:", " distance left:",
                                                 " distance right:"};
  run::mark_picture_word(mc.rc.io);
  float t = 0.0f;
  if (!run::read_real_value(mc.rc.io, prompts[static_cast<int>(direction) - 1], t)) return merge_command_result::taken;
  if (mc.hooks.pictures != nullptr && mc.hooks.pictures->pan_view && !mc.hooks.pictures->pan_view(direction, t)) {
    run::write_message(mc.rc.io, run::pan_out_of_range_message(t));
    run::report_input_error(mc.rc.io);
    return merge_command_result::taken;
  }
  return merge_command_result::taken_redraw;
}

merge_command_result zoom_merge_picture(merge_context& mc, zoom_direction direction) {
  run::command_io& io = mc.rc.io;
  run::mark_picture_word(io);
  const bool forward = direction == zoom_direction::forward;
  float f = 0.0f;
  if (!run::read_real_value(io, forward ? " zoom factor:" : " reciprical zoom factor:", f)) {
    return merge_command_result::taken;
  }
  if (!(f > 0.0f)) {
    run::write_message(io, " error - illegal zoom factor");
    run::report_input_error(io);
    return merge_command_result::taken;
  }
  if (mc.hooks.pictures != nullptr && mc.hooks.pictures->zoom_view &&
      !mc.hooks.pictures->zoom_view(forward ? f : 1.0f / f)) {
    run::write_message(io, run::zoom_out_of_range_message(f));
    run::report_input_error(io);
    return merge_command_result::taken;
  }
  return merge_command_result::taken_redraw;
}

merge_command_result set_merge_postscript_family(merge_context& mc) {
  if (mc.hooks.pictures != nullptr && mc.hooks.pictures->set_postscript_family) {
    mc.hooks.pictures->set_postscript_family();
    return merge_command_result::taken;
  }
  run::refuse_not_available(mc.rc.io, "postscri");
  return merge_command_result::taken;
}

merge_command_result set_raster_resolution(merge_context& mc) {
  run::command_io& io = mc.rc.io;
  run::raster_size& raster = mc.rc.raster;
  run::mark_picture_word(io);
  int32_t r = 0;
  if (!run::read_integer_value(io, " resolution:", r)) return merge_command_result::taken;
  if (r <= 1) {
    raster.width = raster.height;
    return merge_command_result::taken;
  }
  if (r > max_resolution) {
    run::write_message(io, " error - resolution too large");
    run::report_input_error(io);
    return merge_command_result::taken;
  }
  r = std::max(r, min_resolution);
  const int64_t pixels = int64_t{r} * r;
  const int64_t needed = 3 * (pixels / 32) + pixels / 2 + 5;
  const bool refit = needed > raster.buffer_length && mc.phase.no_plot == 0;
  // The window's two raster arrays are claimed at once: a size the work
  // space could never hold is refused here, the raster left as it was,
  // rather than ending the run with the model.
  if (refit && !mc.rc.ws.has_room_for(2 * needed)) {
    run::write_message(io, " error - resolution too large");
    run::report_input_error(io);
    return merge_command_result::taken;
  }
  raster.width = r;
  raster.height = r;
  raster.pixel_count = static_cast<int32_t>(pixels);
  if (needed <= raster.buffer_length) return merge_command_result::taken;
  raster.buffer_length = static_cast<int32_t>(needed);
  if (refit && mc.hooks.pictures != nullptr && mc.hooks.pictures->fit_window_rasters)
    mc.hooks.pictures->fit_window_rasters(raster.buffer_length);
  return merge_command_result::taken;
}

void compute_model_extent(merge_context& mc) {
  // The live nodes of the merged model; their faces and the surface
  // definitions add nothing beyond them until those pictures draw.
  // Each block of nodes has its own box, and the boxes join in block order:
  // the same bounds (of equal ones the first) as one pass in node order.
  const node_table_view nodes = global_node_table(mc.rc);
  std::vector<run::extent_box> block_boxes(static_cast<std::size_t>(node_block_count(nodes.node_count)));
  for_each_node_block(mc.rc, nodes.node_count, [&](int32_t b, int32_t first, int32_t last) {
    run::extent_box& box = block_boxes[static_cast<std::size_t>(b)];
    for (int32_t n = first; n <= last; ++n) {
      if (nodes.merged_number(n) <= 0) continue;
      const float p[3] = {nodes.x(n), nodes.y(n), nodes.z(n)};
      if (std::fabs(p[0]) >= undefined_coordinate || std::fabs(p[1]) >= undefined_coordinate ||
          std::fabs(p[2]) >= undefined_coordinate) {
        continue;
      }
      for (std::size_t d = 0; d < 3; ++d) {
        box.min[d] = std::min(box.min[d], p[d]);
        box.max[d] = std::max(box.max[d], p[d]);
      }
    }
  });
  run::extent_box box;
  for (const run::extent_box& b : block_boxes) {
    for (std::size_t d = 0; d < 3; ++d) {
      box.min[d] = std::min(box.min[d], b.min[d]);
      box.max[d] = std::max(box.max[d], b.max[d]);
    }
  }
  // An axis with nothing on it becomes -1 .. 1 (nothing on x: an empty
  // model); a flat one gets a small width about its middle, small against
  // the model however small the model is.
  float widest = 0.0f;
  for (std::size_t d = 0; d < 3; ++d) {
    if (box.max[d] >= box.min[d]) widest = std::max(widest, box.max[d] - box.min[d]);
  }
  const float flat_width = run::flat_axis_half_width(widest);
  bool empty = false;
  for (std::size_t d = 0; d < 3; ++d) {
    if (box.max[d] < box.min[d]) {
      box.min[d] = -1.0f;
      box.max[d] = 1.0f;
      if (d == 0) empty = true;
    } else if (box.max[d] - box.min[d] < flat_width) {
      const float c = 0.5f * (box.min[d] + box.max[d]);
      box.min[d] = c - flat_width;
      box.max[d] = c + flat_width;
    }
  }
  mc.rc.model_extent = box;
  mc.phase.picture.empty_extent_flag = empty ? 1 : 0;
  mc.phase.picture.model_middle_z = 0.5f * (box.min[2] + box.max[2]);
  if (mc.hooks.pictures != nullptr && mc.hooks.pictures->set_view_extent) {
    mc.hooks.pictures->set_view_extent(box.min, box.max);
  }
}

}  // namespace hf::merge
