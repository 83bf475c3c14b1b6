// Replay of the stored segments of a pane, and the part-phase redraw of the
// picture windows that replays them.
#include "graphics/picture/window_segments.h"

#include <algorithm>
#include <string_view>

#include "graphics/picture/picture_decorations.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {

void stored_part_picture::lay_out(int64_t n, bool with_faces, int32_t record_capacity) {
  const auto pairs = static_cast<std::size_t>(std::max<int64_t>(n, 0));
  face_ranges.assign(with_faces ? 6 * pairs : 0, 0);
  edge_ranges.assign(6 * pairs, 0);
  node_ranges.assign(2 * pairs, 0);
  segments = {};
  capacity = std::max(record_capacity, 0);
  status = 0;
}

void replay_window_segments(graphics_state& g, const run::common_settings& settings, pane_frame_pairs& frames,
                            window_segment_store& store) {
  const auto available = static_cast<int32_t>(store.records.size() / window_segment_words);
  if (frames.stored != frames.current) {
    const auto& s = frames.stored;
    const auto& c = frames.current;
    const float kx = (c[1] - c[0]) / (s[1] - s[0]);
    const float ky = (c[3] - c[2]) / (s[3] - s[2]);
    for (int32_t r = 0; r < std::min(store.rescale_count, available); ++r) {
      float* w = store.records.data() + static_cast<std::ptrdiff_t>(r) * window_segment_words;
      w[0] = (w[0] - s[0]) * kx + c[0];
      w[2] = (w[2] - s[0]) * kx + c[0];
      w[1] = (w[1] - s[2]) * ky + c[2];
      w[3] = (w[3] - s[2]) * ky + c[2];
    }
    frames.stored = frames.current;
  }
  if (!g.screen_ready) return;
  namespace draw = platform::draw;
  int32_t last = 0;
  for (int32_t r = 0; r < std::min(store.draw_count, available); ++r) {
    const float* w = store.records.data() + static_cast<std::ptrdiff_t>(r) * window_segment_words;
    const auto c = static_cast<int32_t>(w[4] + 0.5f);
    if (c <= 0) continue;
    if (c != last) {
      set_pen_colour(g, settings.get_graphics_parameter(std::min(c, graphics_parameter_count)));
      last = c;
    }
    draw::start_polyline();
    draw::add_vertex({w[0], w[1]});
    draw::add_vertex({w[2], w[3]});
    draw::draw_polyline();
  }
}

bool draw_physical_window(picture_context& pc, const run::picture_options& options, part_window_pictures& parts,
                          char window_letter) {
  graphics_state& g = pc.g;
  const bool physical = window_letter == 'p';
  if (!physical && window_letter != 'c') return false;
  const int32_t kind = physical ? parts.part_picture_kind : parts.index_picture_kind;
  if (kind != 4) return false;
  // A display that shows the grid, items or a model attribute is computed
  // again by the part pictures.
  if (physical && (options.grid_flag > 0 || parts.part_display_item_count != 0 || parts.draw_picture_kind != 0)) {
    return false;
  }
  if (select_viewport(g, physical ? 1 : 2) != 1) return false;
  open_postscript_family_file(pc);
  if (physical) {
    const float ch = g.text.char_height;
    if (options.caption_flag != 0) {
      set_pen_colour(g, 1);
      const auto n = static_cast<std::size_t>(std::clamp(options.display_title_length, 0, 80));
      if (n > 0) draw_text_at(g, 0.01f, 1.0f - ch, std::string_view(options.display_title.data(), n), 0);
      draw_text_at(g, 0.01f, 1.0f - 2.0f * ch, "Hexforge display", 0);
    }
    if (options.triad_flag == 1) draw_axis_triad(g, pc.settings, g.view.view_rotation, "X", "Y", "Z");
    if (parts.current_part_shown == 1) {
      replay_window_segments(g, pc.settings, parts.physical_frames, parts.physical_segments);
    }
  } else {
    draw_axis_triad(g, pc.settings, parts.index_rotation, "I", "J", "K");
    replay_window_segments(g, pc.settings, parts.computational_frames, parts.computational_segments);
  }
  end_picture(pc);
  return true;
}

}  // namespace hf::graphics
