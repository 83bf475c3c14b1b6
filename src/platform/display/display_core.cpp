// Display core: opening and closing the display, system metrics, the last
// error, pointer and key state, cursors, device contexts handed out by the
// core, presenting rasters to the backend, and the composed screen.
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/display/backend.h"
#include "platform/display/core_access.h"
#include "platform/display/core_state.h"
#include "platform/display/display.h"

namespace hf::platform::display {

namespace internal {

// The state is a function-local static, built on the first call, so code that runs early still
// finds it ready. close_display assigns over it in place, so a reference taken from here stays
// valid across closing and reopening.
core_state& core() {
  static core_state state;
  return state;
}

window_handle new_handle() {
  // Handles are never reused, so a stale handle never names a new object.
  core_state& s = core();
  s.next_handle += 4;
  return s.next_handle;
}

// The pointer leads into the window's own data, and is null when the handle finds no window. A
// picture the window still owes is not painted here; window_raster settles it first.
raster* client_raster(window_handle w) {
  window_data* data = find_window(w);
  return data ? &data->pixels : nullptr;
}

raster* overlay_raster() { return core().open ? &core().overlay : nullptr; }

// Window 0 stands for the overlay, as it does in get_dc. This only sets a flag: nothing reaches
// the backend until present_dirty_rasters runs. A handle that finds no window is ignored.
void note_drawn(window_handle w) {
  if (w == 0) {
    core().overlay.dirty = true;
    return;
  }
  if (window_data* data = find_window(w)) data->pixels.dirty = true;
}

bool display_has_palette() {
  const core_state& s = core();
  return s.open && s.backend && s.backend->palette_display();
}

int display_pixels_per_inch() { return 96; }

void present_dirty_rasters() {
  core_state& s = core();
  if (!s.open || !s.backend) return;
  for (auto& [handle, w] : s.windows) {
    // A dirty window that is not showing keeps its flag, so its picture goes out on the first call
    // after it shows.
    if (!w->pixels.dirty || !is_showing(*w)) continue;
    s.backend->present(describe_for_backend(*w));
    w->pixels.dirty = false;
  }
  if (s.overlay.dirty) {
    s.backend->present_overlay(s.overlay);
    s.overlay.dirty = false;
  }
}

}  // namespace internal

using internal::core;
using internal::core_state;

bool open_display(const display_options& options, std::string* why_not) {
  // Closing comes before the new backend is made, so a failed reopening leaves no display open
  // rather than the earlier one.
  if (core().open) close_display();
  core_state& s = core();
  std::string cause;
  if (options.backend == backend_kind::x11) {
    s.backend = make_x11_backend(cause);
  } else {
    s.backend = make_headless_backend(options);
  }
  if (!s.backend) {
    if (why_not != nullptr) *why_not = cause;
    return false;
  }
  s.kind = options.backend;
  s.open = true;
  // The overlay has the size of the screen, and compose_screen later takes its own size from it.
  // Negative backend sizes become 0.
  s.overlay = raster(std::max(0, s.backend->screen_width()),
                     std::max(0, s.backend->screen_height()));
  return true;
}

// Windows are freed without messages: the program that owned them is done
// with the display. The headless script goes with the display.
void close_display() {
  core_state& s = core();
  if (!s.open) return;
  internal::free_all_windows();
  internal::reset_drawing_engine();
  s.backend.reset();
  // The handle counter outlives the reset; otherwise a window of the next session could get a
  // number that a caller still holds from this one.
  const std::uintptr_t keep_handles = s.next_handle;
  s = core_state{};
  s.next_handle = keep_handles;
  internal::script_steps().clear();
}

bool display_is_open() { return core().open; }

backend_kind current_backend() { return core().kind; }

int get_system_metric(int which) {
  const core_state& s = core();
  // The backend exists only while the display is open, so this test also guards the calls below.
  if (!s.open) return 0;
  switch (which) {
    case metric::screen_width: return s.backend->screen_width();
    case metric::screen_height: return s.backend->screen_height();
    default: return 0;  // swap_buttons among them: buttons are never swapped
  }
}

std::uint32_t get_last_error() { return core().last_error; }

bool get_cursor_pos(point& out) {
  if (!core().open) return false;
  out = core().pointer;
  return true;
}

bool set_cursor_pos(int x, int y) {
  core_state& s = core();
  if (!s.open) return false;
  // The pointer stays on the last pixel: on a screen 640 wide, 700 becomes 639 and -5 becomes 0.
  // The inner max matters for a width of 0, where the upper bound would be -1 and std::clamp needs
  // it no lower than the lower one.
  s.pointer = {std::clamp(x, 0, std::max(0, s.backend->screen_width() - 1)),
               std::clamp(y, 0, std::max(0, s.backend->screen_height() - 1))};
  return true;
}

std::int16_t get_async_key_state(int virtual_key) {
  // Only the top bit is ever set, which makes the result negative (-32768) for a held key and 0
  // otherwise.
  return core().held_keys.count(virtual_key) ? static_cast<std::int16_t>(0x8000) : 0;
}

window_handle set_capture(window_handle w) {
  core_state& s = core();
  const window_handle previous = s.capture;
  // An unknown handle leaves the present capture in place. The return value is the previous holder
  // either way, so only get_capture tells whether the change was made.
  if (internal::find_window(w)) s.capture = w;
  return previous;
}

bool release_capture() {
  core().capture = 0;
  return true;
}

window_handle get_capture() { return core().capture; }

namespace {

// Cursor handles: a fixed base plus the resource number.
constexpr cursor_handle cursor_handle_base = 0x7C000000;

// load_cursor and set_cursor both rely on this list, so a new cursor resource has to be added here
// before either accepts it.
bool is_known_cursor_resource(int resource) {
  return resource == 103 || resource == 104 || resource == standard_arrow_cursor;
}

}  // namespace

cursor_handle load_cursor(int resource) {
  if (!is_known_cursor_resource(resource)) return 0;
  // Resource 103 gives 0x7C000067; set_cursor subtracts the base to get the number back.
  return cursor_handle_base + static_cast<cursor_handle>(resource);
}

cursor_handle set_cursor(cursor_handle c) {
  core_state& s = core();
  const cursor_handle previous = s.cursor;
  // Handle 0 is accepted and passes on as resource 0. Handles up to the base are turned away
  // before the subtraction.
  if (c != 0 && (c <= cursor_handle_base ||
                 !is_known_cursor_resource(static_cast<int>(c - cursor_handle_base)))) {
    return previous;  // not a cursor of ours: nothing changes
  }
  s.cursor = c;
  if (s.open) {
    const int resource = c == 0 ? 0 : static_cast<int>(c - cursor_handle_base);
    // The arrow is sent as shape 0, the same as cursor 0, so the backend sees no difference
    // between the two.
    s.backend->set_cursor_shape(resource == standard_arrow_cursor ? 0 : resource);
  }
  return previous;
}

cursor_handle get_cursor() { return core().cursor; }

void message_beep() {
  if (core().open) core().backend->beep();
}

dc_handle get_dc(window_handle w) {
  core_state& s = core();
  if (!s.open) return 0;
  if (w == 0) {
    const dc_handle dc = internal::make_screen_dc();
    // Each call makes a new screen context, and this record is what lets release_dc free it.
    if (dc != 0) s.screen_dcs.insert(dc);
    return dc;
  }
  internal::window_data* data = internal::find_window(w);
  if (!data) return 0;
  // The window's context is made on the first request and handed out again afterwards, so objects
  // selected into it are still there at the next get_dc.
  if (data->own_dc == 0) data->own_dc = internal::make_window_dc(w);
  return data->own_dc;
}

int release_dc(window_handle w, dc_handle dc) {
  core_state& s = core();
  if (w == 0) {
    // The erase is also the test of ownership: a context released twice, or one from
    // create_display_dc, is not in the set and gives 0 without being freed.
    if (s.screen_dcs.erase(dc) == 0) return 0;
    internal::free_dc(dc);
    return 1;
  }
  const internal::window_data* data = internal::find_window(w);
  return data && data->own_dc == dc && dc != 0 ? 1 : 0;  // own contexts stay
}

dc_handle create_display_dc() {
  if (!core().open) return 0;
  return internal::make_screen_dc();
}

bool gdi_flush() {
  if (!core().open) return false;
  internal::present_dirty_rasters();
  return true;
}

const raster* window_raster(window_handle w) {
  // Settling comes first, since a deferred picture would leave the raster without its pixels.
  settle_window_picture(w);
  return internal::client_raster(w);
}

namespace {

// Colours of the frames drawn around client areas on the composed screen.
constexpr std::uint32_t desktop_rgb = 0x000000;
using internal::caption_rgb;
using internal::caption_text_rgb;
using internal::frame_rgb;

struct clip_box {
  int left, top, right, bottom;
};

// Boxes that do not meet give a left edge at or beyond the right one, such as 20 and 10 for [0,
// 10) and [20, 30). The loops over the result then run zero times, so no caller tests for
// emptiness.
clip_box intersect(const clip_box& a, const rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

void fill_box(raster& out, const clip_box& clip, const rect& r, std::uint32_t rgb) {
  const clip_box box = intersect(clip, r);
  for (int y = box.top; y < box.bottom; ++y)
    for (int x = box.left; x < box.right; ++x) out.set_pixel(x, y, rgb);
}

// Paints from back to front: frame, caption, client pixels, then children by recursion. Returning
// early for a hidden or minimised window leaves out its children too.
void compose_window(raster& out, const clip_box& clip, const internal::window_data& w) {
  if (!w.visible || w.minimised) return;
  const rect outer = internal::screen_outer_rect(w);
  const rect client = internal::screen_client_rect(w);
  const internal::frame_sizes frame = internal::frame_of_style(w.style);
  if (frame.left + frame.top + frame.right + frame.bottom > 0) {
    fill_box(out, clip, outer, frame_rgb);
    // All bits of the caption mask must be set; a style with only some of them gets a frame
    // without a bar.
    if ((w.style & ws::caption) == ws::caption) {
      const rect bar{client.left, client.top - caption_pixels, client.right, client.top};
      fill_box(out, clip, bar, caption_rgb);
      if (!w.title.empty()) {
        // The title is drawn into a raster of the bar's size and copied through the clip, because
        // the text call is given no clip of its own.
        raster title(std::max(0, bar.right - bar.left), caption_pixels, caption_rgb);
        internal::draw_builtin_text(title, 3, caption_pixels - 5, w.title, caption_text_rgb,
                                    caption_pixels - 6);
        const clip_box box = intersect(clip, bar);
        for (int y = box.top; y < box.bottom; ++y)
          for (int x = box.left; x < box.right; ++x)
            out.set_pixel(x, y, title.pixel(x - bar.left, y - bar.top));
      }
    }
  }
  // Children get this narrowed box as their clip, so at any depth they stay inside the client
  // areas of all their ancestors.
  const clip_box inner = intersect(clip, client);
  for (int y = inner.top; y < inner.bottom; ++y)
    for (int x = inner.left; x < inner.right; ++x)
      out.set_pixel(x, y, w.pixels.pixel(x - client.left, y - client.top));
  // The list is walked from its end, so the first child is painted last and lies on top.
  for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
    if (const internal::window_data* child = internal::find_window(*it))
      compose_window(out, inner, *child);
  }
}

}  // namespace

void compose_screen(raster& out) {
  // Owed pictures are painted before any window is read, so that the composed screen shows them.
  internal::settle_all_owed_pictures();
  const core_state& s = core();
  if (!s.open) {
    out = raster();
    return;
  }
  out = raster(s.overlay.width(), s.overlay.height(), desktop_rgb);
  const clip_box screen{0, 0, out.width(), out.height()};
  for (auto it = s.top_levels.rbegin(); it != s.top_levels.rend(); ++it) {
    if (const internal::window_data* w = internal::find_window(*it)) compose_window(out, screen, *w);
  }
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x) {
      const std::uint32_t o = s.overlay.pixel(x, y);
      // The overlay is combined by exclusive or: 0xFFFFFF over 0x000080 gives 0xFFFF7F, and an
      // overlay pixel of 0 leaves the screen as it is.
      if (o != 0) out.set_pixel(x, y, out.pixel(x, y) ^ o);
    }
}

}  // namespace hf::platform::display
