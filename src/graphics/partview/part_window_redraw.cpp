// The part-phase redraw of the picture windows: the words and recorded
// segments kept after each picture command, and the scene of the current
// part that the redraw draws them with.
#include "graphics/partview/part_window_redraw.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "graphics/display/display_driver.h"
#include "graphics/display/part_mesh_lines.h"
#include "graphics/display/reduced_index_grid_lines.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/partview/part_display_picture.h"
#include "graphics/partview/part_mesh_view.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/display_depth.h"
#include "merge/merge_state.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_display_commands.h"

namespace hf::graphics {
namespace part_window_redraw_detail {

constexpr int32_t redraw_display_kind = 4;

// x-min, x-max, y-min, y-max of viewport n (1 physical, 2 computational):
// the frame in which recorded segments lie.
std::array<float, 4> viewport_frame_of(const graphics_state& g, int32_t n) {
  const viewport& v = g.viewports[static_cast<std::size_t>(n - 1)];
  return {v.x0, v.x0 + v.width, v.y0, v.y0 + v.height};
}

bool frame_has_area(const std::array<float, 4>& f) { return f[1] > f[0] && f[3] > f[2]; }

// The segments of a display picture drawn again since the last note, with
// the frame they were made in; any other picture keeps what it had.
void take_recorded_segments(const graphics_state& g, const stored_part_picture* store, int32_t viewport_number,
                            window_segment_store& segments, pane_frame_pairs& frames) {
  if (store == nullptr) {
    segments = {};
    return;
  }
  segments = store->segments;
  frames.stored = frames.current = viewport_frame_of(g, viewport_number);
}

// The rescaled segments go back to the store the highlight recolours, so
// that its marks lie where the replayed picture now is.
void give_back_segments(const window_segment_store& segments, stored_part_picture* store) {
  if (store == nullptr || store->segments.records.size() != segments.records.size()) return;
  store->segments.records = segments.records;
}

}  // namespace part_window_redraw_detail

void forget_part_window_pictures(const part_picture_state& s, part_window_redraw& r) {
  r.pictures = {};
  r.physical_drawn_at_open = r.physical_drawn_at_note = s.physical_pictures_drawn;
  r.computational_drawn_at_open = r.computational_drawn_at_note = s.computational_pictures_drawn;
}

void note_part_window_pictures(part_picture_call& c, const part_picture_services& s, part_window_redraw& r) {
  using namespace part_window_redraw_detail;
  const part_picture_state& st = c.state;
  part_window_pictures& p = r.pictures;
  take_part_window_words(st, p);
  p.index_rotation = st.index_view.index_rotation;
  if (st.physical_pictures_drawn == r.physical_drawn_at_open) p.part_picture_kind = 0;
  if (st.computational_pictures_drawn == r.computational_drawn_at_open) p.index_picture_kind = 0;
  if (st.physical_pictures_drawn != r.physical_drawn_at_note && p.part_picture_kind == redraw_display_kind) {
    take_recorded_segments(c.pc.g, s.physical_store, 1, p.physical_segments, p.physical_frames);
  }
  if (st.computational_pictures_drawn != r.computational_drawn_at_note && p.index_picture_kind == redraw_display_kind) {
    take_recorded_segments(c.pc.g, s.computational_store, 2, p.computational_segments, p.computational_frames);
  }
  r.physical_drawn_at_note = st.physical_pictures_drawn;
  r.computational_drawn_at_note = st.computational_pictures_drawn;
}

bool redraw_part_window(part_picture_call& c, const part_picture_services& s, part_window_redraw& r,
                        char window_letter) {
  using namespace part_window_redraw_detail;
  part_window_pictures& p = r.pictures;
  const int32_t kind = window_letter == 'p' ? p.part_picture_kind : window_letter == 'c' ? p.index_picture_kind : 0;
  if (kind != 2 && kind != redraw_display_kind) return false;
  graphics_state& g = c.pc.g;
  run::run_context& rc = c.rc;
  part_picture_state& st = c.state;

  // The window's viewport of now; a pane without area keeps the old frame.
  if (const std::array<float, 4> f = viewport_frame_of(g, 1); frame_has_area(f)) p.physical_frames.current = f;
  if (const std::array<float, 4> f = viewport_frame_of(g, 2); frame_has_area(f)) p.computational_frames.current = f;
  if (!frame_has_area(p.physical_frames.stored)) p.physical_frames.stored = p.physical_frames.current;
  if (!frame_has_area(p.computational_frames.stored)) p.computational_frames.stored = p.computational_frames.current;

  // The current part's arrays, as the picture commands draw them.
  const part_mesh_view view(c);
  part_window_scene& scene = p.scene;
  scene.mesh = view.projected() ? &view.physical() : nullptr;
  view.fill_scene_records(scene, s.surface_count ? s.surface_count() : 0);
  scene.index_grid = view.lattice_projected() ? &view.index_grid() : nullptr;
  if (s.draw_display_picture) {
    scene.display_part_picture = [&c, &s, &st, &rc] {
      display_raster raster = part_display_raster(st.physical_raster_store, rc.raster, true);
      s.draw_display_picture(c, raster);
    };
  }
  if (s.draw_current_part) {
    scene.draw_current_part = [&c, &s, &p](int32_t code) {
      if (code == -2) give_back_segments(p.physical_segments, s.physical_store);
      if (code == -3) give_back_segments(p.computational_segments, s.computational_store);
      s.draw_current_part(c, code);
    };
  }
  const bool drawn = draw_physical_window(c.pc, rc.pictures, p, window_letter);
  // The scene points into this call's arrays: nothing of it outlives the call.
  scene = {};
  return drawn;
}

}  // namespace hf::graphics
