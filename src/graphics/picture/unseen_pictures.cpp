// Pictures drawn without painting the window nobody sees, and their
// painting when the window's pixels are first needed.
#include "graphics/picture/unseen_pictures.h"

#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/display/display.h"
#include "platform/draw/drawing.h"
#include "platform/window/window_record.h"

namespace hf::graphics {
namespace unseen_picture_detail {

namespace pd = platform::display;

// The graphics state a picture begins from, without what the picture itself
// remakes or never reads: the projected nodes of the last picture, the
// raster stores and depth pictures of the display and view pictures.
graphics_state picture_start_state(graphics_state& g) {
  std::vector<float> u = std::move(g.picture.u), v = std::move(g.picture.v), w = std::move(g.picture.w);
  std::vector<int32_t> store = std::move(g.own_raster_store);
  std::vector<int16_t> display_depth = std::move(g.merge_display_depth.depth);
  std::vector<int16_t> view_depth = std::move(g.merge_view_depth.depth);
  g.picture.u.clear();
  g.picture.v.clear();
  g.picture.w.clear();
  g.own_raster_store.clear();
  g.merge_display_depth.depth.clear();
  g.merge_view_depth.depth.clear();
  graphics_state start = g;
  g.picture.u = std::move(u);
  g.picture.v = std::move(v);
  g.picture.w = std::move(w);
  g.own_raster_store = std::move(store);
  g.merge_display_depth.depth = std::move(display_depth);
  g.merge_view_depth.depth = std::move(view_depth);
  return start;
}

// What a picture began from: the graphics state and the window records.
struct picture_start {
  graphics_state g;
  platform::window::window_state windows;
};

// The window records as the picture began, with the pen and brush their
// contexts now hold (the display gives the contexts their objects as they
// were, made anew) and the background brushes in use now (those of then may
// be gone). The fonts and palettes of the records live as long as them.
void put_start_windows(const platform::window::window_state& start) {
  platform::window::window_state& w = platform::window::windows();
  const platform::window::window_state now = w;
  w = start;
  for (std::size_t i = 0; i < w.table.size(); ++i) {
    platform::window::window_record& r = w.table[i];
    r.background_brush = now.table[i].background_brush;
    if (r.dc == 0 || r.dc != now.table[i].dc) continue;
    r.pen = pd::get_current_object(r.dc, pd::selected_kind::pen);
    r.brush = pd::get_current_object(r.dc, pd::selected_kind::brush);
  }
}

void paint_owed(graphics_state& g, run::common_settings& settings, picture_start& start,
                const owed_picture_paint& paint) {
  const platform::window::window_state windows = platform::window::windows();
  const std::span<const pd::point> figure = platform::draw::vertex_list_points();
  const std::vector<pd::point> kept_figure(figure.begin(), figure.end());
  run::postscript_picture_state& family = settings.postscript;
  const run::postscript_picture_state kept_family = family;
  family.family_name = run::no_postscript_family();
  graphics_state now = std::move(g);
  g = std::move(start.g);
  put_start_windows(start.windows);
  paint(g);
  g = std::move(now);
  family = kept_family;
  platform::window::windows() = windows;
  platform::draw::restore_vertex_list(kept_figure);
}

}  // namespace unseen_picture_detail

bool draw_picture_unpainted_when_unseen(graphics_state& g, run::common_settings& settings, int32_t kind,
                                        const std::function<void()>& draw, owed_picture_paint paint) {
  namespace pd = platform::display;
  const bool unseen = pd::display_is_open() && pd::current_backend() == pd::backend_kind::headless &&
                      settings.postscript.family_name == run::no_postscript_family() &&
                      g.postscript.file == nullptr && paint && g.make_window_kind_current &&
                      g.make_window_kind_current(kind);
  const platform::window::window_record* rec = unseen ? platform::window::get_current_window_record() : nullptr;
  const pd::window_handle window = rec != nullptr ? rec->handle : 0;
  if (window == 0 || !pd::begin_unpainted_picture(window)) {
    if (draw) draw();
    return false;
  }
  auto start = std::make_shared<unseen_picture_detail::picture_start>(
      unseen_picture_detail::picture_start{unseen_picture_detail::picture_start_state(g), platform::window::windows()});
  if (draw) draw();
  pd::end_unpainted_picture(window, [&g, &settings, start, paint = std::move(paint)] {
    unseen_picture_detail::paint_owed(g, settings, *start, paint);
  });
  return true;
}

}  // namespace hf::graphics
