// Pictures owed by windows that no screen shows: drawing into a window whose
// picture is deferred paints an empty sink, and the repaint its drawer left
// paints the picture in place when the window's pixels are first needed.
// The repaint starts from the state the window's contexts had when the
// picture began (their objects copied, as the originals may be gone by
// then), and the contexts get back the state they have when it is called, so
// a drawing call that finds the debt carries on as if the picture had been
// painted before it.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/display/core_state.h"
#include "platform/display/gdi_state.h"

namespace hf::platform::display {
namespace internal {

// A context's state: its settings and, for each selected object, the object
// itself (a copy) or, for a stock object, its handle.
struct context_snapshot {
  dc_handle handle = 0;
  gdi::device_context settings;
  gdi::gdi_object objects[4];
};

struct owed_picture {
  std::vector<context_snapshot> start;  // the contexts when the picture began
  std::function<void()> repaint;
  // An owed picture this one was drawn over, until a fill of the whole
  // window covers it; it has none beneath it in turn.
  std::shared_ptr<owed_picture> under;
};

}  // namespace internal

namespace owed_picture_detail {

using internal::context_snapshot;

context_snapshot snapshot_context(dc_handle h, const gdi::device_context& c) {
  context_snapshot k{h, c, {}};
  const object_handle selected[4] = {c.pen, c.brush, c.font, c.palette};
  for (int i = 0; i < 4; ++i) {
    if (const gdi::gdi_object* o = gdi::find_any_object(selected[i])) k.objects[i] = *o;
  }
  return k;
}

std::vector<context_snapshot> snapshot_window_contexts(window_handle w) {
  std::vector<context_snapshot> out;
  for (const dc_handle h : gdi::contexts_of_window(w)) {
    if (const gdi::device_context* c = gdi::find_dc(h)) out.push_back(snapshot_context(h, *c));
  }
  return out;
}

// Puts the snapshot's settings and objects into its context (when it is
// still there). Objects that are no stock ones are made anew; their handles
// go to made, to be deleted once nothing selects them.
void apply_snapshot(const context_snapshot& k, std::vector<object_handle>& made) {
  gdi::device_context* c = gdi::find_dc(k.handle);
  if (c == nullptr) return;
  object_handle* slots[4] = {&c->pen, &c->brush, &c->font, &c->palette};
  const object_handle originals[4] = {k.settings.pen, k.settings.brush, k.settings.font, k.settings.palette};
  for (int i = 0; i < 4; ++i) {
    object_handle h = originals[i];
    if (!k.objects[i].is_stock) {
      gdi::gdi_object copy = k.objects[i];
      copy.selections = 0;
      h = copy.kind != gdi::object_kind::none ? gdi::add_object(copy) : 0;
      if (h != 0) made.push_back(h);
    }
    (void)gdi::swap_selection(*slots[i], h);
  }
  c->map_mode = k.settings.map_mode;
  c->viewport_org = k.settings.viewport_org;
  c->viewport_ext = k.settings.viewport_ext;
  c->window_org = k.settings.window_org;
  c->window_ext = k.settings.window_ext;
  c->rop2 = k.settings.rop2;
  c->position = k.settings.position;
  c->text_colour = k.settings.text_colour;
  c->bk_mode = k.settings.bk_mode;
  c->text_align = k.settings.text_align;
  c->path_open = k.settings.path_open;
  c->path_closed = k.settings.path_closed;
  c->path = k.settings.path;
  c->has_clip = k.settings.has_clip;
  c->clip = k.settings.clip;
}

// The caller's contexts, held (so that the repaint cannot delete their
// objects) and given back after it.
struct held_context {
  dc_handle handle = 0;
  gdi::device_context settings;
  object_handle held[4] = {0, 0, 0, 0};
};

held_context hold_context(dc_handle h, const gdi::device_context& c) {
  held_context k{h, c, {}};
  const object_handle objects[4] = {c.pen, c.brush, c.font, c.palette};
  for (int i = 0; i < 4; ++i) (void)gdi::swap_selection(k.held[i], objects[i]);
  return k;
}

void give_back_context(held_context& k) {
  if (gdi::device_context* c = gdi::find_dc(k.handle)) {
    const gdi::device_context& s = k.settings;
    (void)gdi::swap_selection(c->pen, s.pen);
    (void)gdi::swap_selection(c->brush, s.brush);
    (void)gdi::swap_selection(c->font, s.font);
    (void)gdi::swap_selection(c->palette, s.palette);
    c->map_mode = s.map_mode;
    c->viewport_org = s.viewport_org;
    c->viewport_ext = s.viewport_ext;
    c->window_org = s.window_org;
    c->window_ext = s.window_ext;
    c->rop2 = s.rop2;
    c->position = s.position;
    c->text_colour = s.text_colour;
    c->bk_mode = s.bk_mode;
    c->text_align = s.text_align;
    c->path_open = s.path_open;
    c->path_closed = s.path_closed;
    c->path = std::move(k.settings.path);
    c->has_clip = s.has_clip;
    c->clip = std::move(k.settings.clip);
  }
  for (object_handle& h : k.held) (void)gdi::swap_selection(h, 0);
}

void paint_owed_picture(internal::window_data& w) {
  if (w.painting_deferred || !w.owed) return;
  const std::shared_ptr<internal::owed_picture> owed = std::move(w.owed);
  w.owed = nullptr;
  std::vector<held_context> callers;
  for (const dc_handle h : gdi::contexts_of_window(w.handle)) {
    if (const gdi::device_context* c = gdi::find_dc(h)) callers.push_back(hold_context(h, *c));
  }
  const std::vector<object_handle> before = gdi::pens_and_brushes();
  std::vector<object_handle> made;
  for (const std::shared_ptr<internal::owed_picture>& p : {owed->under, owed}) {
    if (p == nullptr || !p->repaint) continue;
    for (const context_snapshot& k : p->start) apply_snapshot(k, made);
    p->repaint();
  }
  // The pens and brushes the repaint made and left selected: once the
  // contexts have their own back, nothing holds them.
  for (const held_context& k : callers) {
    if (const gdi::device_context* c = gdi::find_dc(k.handle)) {
      for (const object_handle h : {c->pen, c->brush})
        if (std::find(before.begin(), before.end(), h) == before.end()) made.push_back(h);
    }
  }
  for (held_context& k : callers) give_back_context(k);
  for (const object_handle h : made) (void)delete_object(h);
}

}  // namespace owed_picture_detail

using owed_picture_detail::paint_owed_picture;

namespace internal {

raster* deferred_or_client_raster(window_handle w) {
  window_data* data = find_window(w);
  if (data == nullptr) return nullptr;
  return data->painting_deferred ? &core().unpainted_sink : &data->pixels;
}

void settle_all_owed_pictures() {
  std::vector<window_handle> owing;
  for (const auto& [handle, w] : core().windows)
    if (w->owed) owing.push_back(handle);
  for (const window_handle h : owing) settle_window_picture(h);
}

}  // namespace internal

bool begin_unpainted_picture(window_handle w) {
  internal::core_state& s = internal::core();
  if (!s.open || s.kind != backend_kind::headless) return false;
  internal::window_data* data = internal::find_window(w);
  if (data == nullptr || data->painting_deferred) return false;
  // The new picture is drawn over the one owed (which is painted now when
  // it has one beneath it already, so that at most two wait).
  if (data->owed && data->owed->under) paint_owed_picture(*data);
  data = internal::find_window(w);
  if (data == nullptr) return false;
  auto next = std::make_shared<internal::owed_picture>();
  next->under = std::move(data->owed);
  next->start = owed_picture_detail::snapshot_window_contexts(w);
  data->owed = std::move(next);
  data->painting_deferred = true;
  return true;
}

void end_unpainted_picture(window_handle w, std::function<void()> repaint) {
  internal::window_data* data = internal::find_window(w);
  if (data == nullptr || !data->painting_deferred) return;
  data->painting_deferred = false;
  if (data->owed) data->owed->repaint = std::move(repaint);
}

bool window_picture_owed(window_handle w) {
  const internal::window_data* data = internal::find_window(w);
  return data != nullptr && (data->painting_deferred || (data->owed && (data->owed->repaint || data->owed->under)));
}

void settle_window_picture(window_handle w) {
  if (internal::window_data* data = internal::find_window(w)) paint_owed_picture(*data);
}

namespace gdi {

void settle_before_drawing(dc_handle dc) {
  const device_context* c = find_dc(dc);
  if (c == nullptr || c->target != dc_target::window) return;
  if (internal::window_data* w = internal::find_window(c->window); w != nullptr && w->owed)
    paint_owed_picture(*w);
}

void forgive_covered_picture(dc_handle dc, const rect& r, object_handle brush) {
  const device_context* c = find_dc(dc);
  if (c == nullptr || c->target != dc_target::window || c->has_clip || c->path_open) return;
  internal::window_data* w = internal::find_window(c->window);
  if (w == nullptr || !w->owed || (w->painting_deferred && !w->owed->under)) return;
  const gdi_object* b = find_object(brush, object_kind::brush);
  if (b == nullptr || b->is_null_brush) return;
  const point p0 = to_device(*c, r.left, r.top), p1 = to_device(*c, r.right, r.bottom);
  if (std::min(p0.x, p1.x) <= 0 && std::min(p0.y, p1.y) <= 0 && std::max(p0.x, p1.x) >= w->pixels.width() &&
      std::max(p0.y, p1.y) >= w->pixels.height()) {
    // While a picture is drawn unpainted, what it covers is the one beneath.
    if (w->painting_deferred) {
      w->owed->under = nullptr;
    } else {
      w->owed = nullptr;
    }
  }
}

}  // namespace gdi

}  // namespace hf::platform::display
