// Device contexts: making and freeing them, their capabilities, the objects
// selected into them, the mapping, the raster operation, text settings,
// paths and clipping, and palettes.
//
// A new context has the system's defaults: text mapping (logical = device
// pixels), the black pen, the white brush, the 13-pixel built-in font, the
// default palette, r2::copy_pen, an opaque background, black text, text
// aligned at the top left, the position (0, 0), no clip.
#include "platform/display/core_access.h"
#include "platform/display/gdi_state.h"
#include "platform/display/raster_dc.h"

namespace hf::platform::display {

namespace internal {

dc_handle make_window_dc(window_handle w) {
  return gdi::add_dc(gdi::dc_target::window, w, nullptr);
}

dc_handle make_screen_dc() { return gdi::add_dc(gdi::dc_target::screen, 0, nullptr); }

dc_handle make_raster_dc(raster* target) {
  if (target == nullptr) return 0;
  return gdi::add_dc(gdi::dc_target::raster, 0, target);
}

void free_dc(dc_handle dc) {
  if (gdi::device_context* c = gdi::find_dc(dc)) gdi::remove_dc(*c);
}

void reset_drawing_engine() { gdi::reset_all(); }

}  // namespace internal

using gdi::find_dc;

// Window contexts belong to their window and go with it.
bool delete_dc(dc_handle dc) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || c->target == gdi::dc_target::window) return false;
  gdi::remove_dc(*c);
  return true;
}

int get_device_caps(dc_handle dc, int index) {
  if (find_dc(dc) == nullptr) return 0;
  const bool palette = internal::display_has_palette();
  switch (index) {
    case caps::bits_pixel: return palette ? 8 : 24;
    case caps::log_pixels_y: return internal::display_pixels_per_inch();
    case caps::num_colours: return palette ? 256 : -1;
    case caps::raster_caps: return palette ? caps::rc_palette : 0;
    case caps::size_palette: return palette ? 256 : 0;
    case caps::num_reserved: return palette ? 20 : 0;
    default: return 0;
  }
}

object_handle select_object(dc_handle dc, object_handle object) {
  gdi::device_context* c = find_dc(dc);
  gdi::gdi_object* o = gdi::find_any_object(object);
  if (c == nullptr || o == nullptr) return 0;
  switch (o->kind) {
    case gdi::object_kind::pen: return gdi::swap_selection(c->pen, object);
    case gdi::object_kind::brush: return gdi::swap_selection(c->brush, object);
    case gdi::object_kind::font: return gdi::swap_selection(c->font, object);
    default: return 0;  // palettes go through select_palette
  }
}

object_handle get_current_object(dc_handle dc, selected_kind kind) {
  const gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return 0;
  switch (kind) {
    case selected_kind::pen: return c->pen;
    case selected_kind::brush: return c->brush;
    case selected_kind::font: return c->font;
    case selected_kind::palette: return c->palette;
  }
  return 0;
}

int set_map_mode(dc_handle dc, int mode) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || (mode != mm::text && mode != mm::anisotropic)) return 0;
  const int previous = c->map_mode;
  c->map_mode = mode;
  return previous;
}

bool set_viewport_org(dc_handle dc, int x, int y) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return false;
  c->viewport_org = {x, y};
  return true;
}

bool set_window_org(dc_handle dc, int x, int y) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return false;
  c->window_org = {x, y};
  return true;
}

// Extents of 0 would divide by zero in the mapping: refused.
bool set_viewport_ext(dc_handle dc, int x, int y) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || x == 0 || y == 0) return false;
  c->viewport_ext = {x, y};
  return true;
}

bool set_window_ext(dc_handle dc, int x, int y) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || x == 0 || y == 0) return false;
  c->window_ext = {x, y};
  return true;
}

int set_rop2(dc_handle dc, int mode) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || mode < r2::black || mode > r2::white) return 0;
  const int previous = c->rop2;
  c->rop2 = mode;
  return previous;
}

int get_rop2(dc_handle dc) {
  const gdi::device_context* c = find_dc(dc);
  return c == nullptr ? 0 : c->rop2;
}

colour_value set_text_color(dc_handle dc, colour_value colour) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return 0xFFFFFFFF;
  const colour_value previous = c->text_colour;
  c->text_colour = colour;
  return previous;
}

int set_bk_mode(dc_handle dc, int mode) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || (mode != bk::transparent && mode != bk::opaque)) return 0;
  const int previous = c->bk_mode;
  c->bk_mode = mode;
  return previous;
}

std::uint32_t set_text_align(dc_handle dc, std::uint32_t align) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return 0xFFFFFFFF;
  const std::uint32_t previous = c->text_align;
  c->text_align = align;
  return previous;
}

// ---------------------------------------------------------------------------
// Paths and clipping

bool begin_path(dc_handle dc) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return false;
  const raster* image = gdi::target_raster(*c);
  c->path = image != nullptr ? gdi::pixel_set_for(*image) : gdi::span_set{};
  c->path_open = true;
  c->path_closed = false;
  return true;
}

bool end_path(dc_handle dc) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || !c->path_open) return false;
  c->path_open = false;
  c->path_closed = true;
  c->path.normalise();
  return true;
}

// The closed path's pixels become the clip (within any clip already set);
// the path is used up.
bool select_clip_path(dc_handle dc, int mode) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || mode != rgn_and || !c->path_closed) return false;
  c->clip = c->has_clip ? gdi::intersect(c->path, c->clip) : c->path;
  c->clip.normalise();
  c->has_clip = true;
  c->path.clear();
  c->path_closed = false;
  return true;
}

bool remove_clip(dc_handle dc) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return false;
  c->has_clip = false;
  c->clip.clear();
  return true;
}

// ---------------------------------------------------------------------------
// Palettes

object_handle select_palette(dc_handle dc, object_handle palette, bool /*background*/) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr || gdi::find_object(palette, gdi::object_kind::palette) == nullptr) return 0;
  return gdi::swap_selection(c->palette, palette);
}

// Rasters hold true colour, so realising only counts: a palette maps all its
// entries the first time and none afterwards.
int realize_palette(dc_handle dc) {
  const gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return -1;
  gdi::gdi_object* p = gdi::find_object(c->palette, gdi::object_kind::palette);
  if (p == nullptr) return -1;
  if (p->realised) return 0;
  p->realised = true;
  return static_cast<int>(p->entries.size());
}

bool update_colors(dc_handle dc) { return find_dc(dc) != nullptr; }

}  // namespace hf::platform::display
