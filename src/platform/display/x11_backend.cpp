// The X11 backend: real X windows that show the client rasters, cursors, the
// bell and the overlay drawn by inversion on the root window; the user's
// input (x11_input_events.cpp) and the CLIPBOARD selection (x11_clipboard.cpp)
// have their own files.
//
// Window layout: a top-level window's X window is its client area only; the
// window manager adds its own frame and caption. A child window's X window is
// a subwindow of its parent's X window covering the child's outer rectangle;
// the backend paints a frame and a caption with the title around the client
// pixels, and a drag on that frame or caption with the left button is reported
// as a frame or caption drag when the button is released, as is a size or move
// of the subwindow by another client (xdotool, say). A window with a
// system menu shows a close box at the caption's right end; a click on it
// asks the program to close the window, as a window manager's close does.
//
// Every X window keeps its pixels in a server pixmap that is also its
// background, so the server restores uncovered parts by itself; only a window
// that was never shown yet is reported as exposed.
#include "platform/display/x11_backend.h"
#include "platform/display/display_name.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "platform/display/caption_close_box.h"
#include "platform/display/core_access.h"
#include "platform/display/x11_backend_state.h"

namespace hf::platform::display {
namespace x11 {
namespace {

constexpr std::size_t requested_geometries_kept = 8;

using internal::caption_rgb;
using internal::caption_text_rgb;
using internal::frame_rgb;
constexpr std::uint32_t frame_edge_rgb = 0x404040;
constexpr int caption_text_pixels = 13;

// X errors (a window destroyed behind our back, a requestor gone) are counted,
// never fatal: Xlib's default handler would end the program.
int& x_error_count() {
  static int count = 0;
  return count;
}
int count_x_error(Display*, XErrorEvent*) {
  ++x_error_count();
  return 0;
}

// Never destroyed: a backend still open at exit is torn down after the
// static objects of this file.
std::vector<x11_backend*>& live_backends() {
  static auto* list = new std::vector<x11_backend*>;
  return *list;
}

}  // namespace

x11_backend::x11_backend(Display* dpy, Visual* visual, int depth)
    : dpy_(dpy), visual_(visual), depth_(depth) {
  screen_ = DefaultScreen(dpy_);
  root_ = RootWindow(dpy_, screen_);
  red_ = channel::of(visual_->red_mask);
  green_ = channel::of(visual_->green_mask);
  blue_ = channel::of(visual_->blue_mask);
  direct_pixels_ = visual_->red_mask == 0xFF0000 && visual_->green_mask == 0xFF00 &&
                   visual_->blue_mask == 0xFF;
  own_colormap_ = visual_ != DefaultVisual(dpy_, screen_);
  colormap_ = own_colormap_ ? XCreateColormap(dpy_, root_, visual_, AllocNone)
                            : DefaultColormap(dpy_, screen_);
  wm_protocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  wm_delete_window_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
  clipboard_ = XInternAtom(dpy_, "CLIPBOARD", False);
  utf8_string_ = XInternAtom(dpy_, "UTF8_STRING", False);
  targets_ = XInternAtom(dpy_, "TARGETS", False);
  text_atom_ = XInternAtom(dpy_, "TEXT", False);
  incr_ = XInternAtom(dpy_, "INCR", False);
  transfer_ = XInternAtom(dpy_, "HEXFORGE_SELECTION", False);
  selection_window_ = XCreateSimpleWindow(dpy_, root_, 0, 0, 1, 1, 0, 0, 0);
  XGCValues values{};
  values.graphics_exposures = False;
  gc_ = XCreateGC(dpy_, root_, GCGraphicsExposures, &values);
  values.function = GXxor;
  values.subwindow_mode = IncludeInferiors;
  overlay_gc_ =
      XCreateGC(dpy_, root_, GCFunction | GCSubwindowMode | GCGraphicsExposures, &values);
  values.subwindow_mode = ClipByChildren;
  window_xor_gc_ =
      XCreateGC(dpy_, root_, GCFunction | GCSubwindowMode | GCGraphicsExposures, &values);
  // The screen's background painted again (a window shrinking or moving
  // away) is told, so that the overlay drawn over it is kept.
  XSelectInput(dpy_, root_, ExposureMask);
  set_cursor_shape(0);
  live_backends().push_back(this);
}

x11_backend::~x11_backend() {
  auto& list = live_backends();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  present_overlay(raster{});  // takes the inverted pixels off the screen
  for (auto& [handle, w] : windows_)
    if (w.pixels) XFreePixmap(dpy_, w.pixels);
  for (auto& [handle, w] : windows_)
    if (w.top_level()) XDestroyWindow(dpy_, w.xid);
  for (auto& [shape, cursor] : cursors_) XFreeCursor(dpy_, cursor);
  XDestroyWindow(dpy_, selection_window_);
  XFreeGC(dpy_, gc_);
  XFreeGC(dpy_, overlay_gc_);
  XFreeGC(dpy_, window_xor_gc_);
  if (own_colormap_) XFreeColormap(dpy_, colormap_);
  XCloseDisplay(dpy_);
}

unsigned long x11_backend::window_id(window_handle w) const {
  auto it = windows_.find(w);
  return it == windows_.end() ? 0 : it->second.xid;
}

void x11_backend::window_created(const backend_window& bw) {
  if (windows_.count(bw.handle)) return window_changed(bw);
  shown_window w;
  w.handle = bw.handle;
  w.parent = windows_.count(bw.parent) ? bw.parent : 0;
  w.outer = bw.outer;
  w.client = bw.client;
  w.title = bw.title;
  w.close_box = bw.close_box;
  const rect r = w.x_rect();
  Window x_parent = root_;
  int x = r.left, y = r.top;
  if (!w.top_level()) {
    const shown_window& p = windows_.at(w.parent);
    x_parent = p.xid;
    x -= p.x_rect().left;
    y -= p.x_rect().top;
  }
  XSetWindowAttributes attributes{};
  attributes.colormap = colormap_;
  attributes.border_pixel = 0;
  attributes.background_pixel = 0;
  attributes.cursor = current_cursor_;
  attributes.event_mask = ExposureMask | KeyPressMask | KeyReleaseMask | ButtonPressMask |
                          ButtonReleaseMask | PointerMotionMask | StructureNotifyMask;
  w.xid = XCreateWindow(dpy_, x_parent, x, y, rect_width(r), rect_height(r), 0, depth_,
                        InputOutput, visual_,
                        CWColormap | CWBorderPixel | CWBackPixel | CWCursor | CWEventMask,
                        &attributes);
  if (w.top_level()) {
    XSetWMProtocols(dpy_, w.xid, &wm_delete_window_, 1);
    place_hints(w);
  }
  auto& stored = windows_[w.handle] = std::move(w);
  by_xid_[stored.xid] = stored.handle;
  XStoreName(dpy_, stored.xid, stored.title.c_str());
  renew_pixmap(stored);
  if (bw.visible) {
    XMapWindow(dpy_, stored.xid);
    stored.visible = true;
  }
  XFlush(dpy_);
}

void x11_backend::window_changed(const backend_window& bw) {
  auto it = windows_.find(bw.handle);
  if (it == windows_.end()) return;
  shown_window& w = it->second;
  const bool moved = !same_rect(w.outer, bw.outer) || !same_rect(w.client, bw.client);
  const bool titled = w.title != bw.title;
  const rect old_x = w.x_rect();
  w.outer = bw.outer;
  w.client = bw.client;
  w.title = bw.title;
  w.close_box = bw.close_box;
  if (moved) {
    rect r = w.x_rect();
    int x = r.left, y = r.top;
    if (!w.top_level()) {
      const rect pr = windows_.at(w.parent).x_rect();
      x -= pr.left;
      y -= pr.top;
    } else {
      place_hints(w);
    }
    w.requested.push_back({x, y, x + rect_width(r), y + rect_height(r)});
    if (w.requested.size() > requested_geometries_kept) w.requested.pop_front();
    // The server carries a moved window's pixels along, the overlay inverted
    // over them too, and paints a resized one afresh: the overlay is taken
    // off the window before and put back where it now lies.
    const bool carries_overlay = !w.top_level() && overlay_shown_.width() > 0;
    if (carries_overlay) (void)xor_runs(overlay_shown_, old_x, w.xid, window_xor_gc_, old_x.left, old_x.top);
    XMoveResizeWindow(dpy_, w.xid, x, y, rect_width(r), rect_height(r));
    if (rect_width(r) != rect_width(old_x) || rect_height(r) != rect_height(old_x))
      renew_pixmap(w);
    shift_descendants(w.handle, r.left - old_x.left, r.top - old_x.top);
    if (carries_overlay && xor_runs(overlay_shown_, r, w.xid, window_xor_gc_, r.left, r.top))
      w.presented_serial = NextRequest(dpy_) - 1;
  }
  if (titled) {
    XStoreName(dpy_, w.xid, w.title.c_str());
    if (w.has_frame()) {
      draw_frame(w);
      XClearWindow(dpy_, w.xid);
    }
  }
  if (bw.visible != w.visible) {
    if (bw.visible)
      XMapWindow(dpy_, w.xid);
    else
      XUnmapWindow(dpy_, w.xid);
    w.visible = bw.visible;
  }
  XFlush(dpy_);
}

void x11_backend::window_destroyed(window_handle handle) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  // The server destroys the X subwindows with their parent: forget them too.
  std::vector<window_handle> gone{handle};
  for (std::size_t i = 0; i < gone.size(); ++i)
    for (auto& [h, w] : windows_)
      if (w.parent == gone[i]) gone.push_back(h);
  XDestroyWindow(dpy_, it->second.xid);
  for (window_handle h : gone) {
    auto g = windows_.find(h);
    if (g->second.pixels) XFreePixmap(dpy_, g->second.pixels);
    by_xid_.erase(g->second.xid);
    if (drag_.window == h) drag_ = {};
    if (close_press_ == h) close_press_ = 0;
    windows_.erase(g);
  }
  XFlush(dpy_);
}

void x11_backend::window_raised(window_handle handle, bool to_top) {
  auto it = windows_.find(handle);
  if (it == windows_.end()) return;
  if (to_top)
    XRaiseWindow(dpy_, it->second.xid);
  else
    XLowerWindow(dpy_, it->second.xid);
  XFlush(dpy_);
}

void x11_backend::present(const backend_window& bw) {
  auto it = windows_.find(bw.handle);
  if (it == windows_.end() || bw.pixels == nullptr) return;
  shown_window& w = it->second;
  const int width = std::min(bw.pixels->width(), rect_width(w.client));
  const int height = std::min(bw.pixels->height(), rect_height(w.client));
  if (width <= 0 || height <= 0) return;
  put_raster(w.pixels, *bw.pixels, 0, 0, width, height, w.client_offset_x(),
             w.client_offset_y());
  XCopyArea(dpy_, w.pixels, w.xid, gc_, w.client_offset_x(), w.client_offset_y(), width,
            height, w.client_offset_x(), w.client_offset_y());
  w.presented = true;
  // The window's new pixels replaced the inverted overlay where the window
  // shows (drawing on the window itself leaves children and covering
  // windows alone): invert it there again.
  const rect r = w.x_rect();
  const int left = r.left + w.client_offset_x(), top = r.top + w.client_offset_y();
  (void)xor_runs(overlay_shown_, {left, top, left + width, top + height}, w.xid, window_xor_gc_,
                 r.left, r.top);
  w.presented_serial = NextRequest(dpy_) - 1;
  // Synchronous, so the pixels are on the screen when the flush returns.
  XSync(dpy_, False);
}

void x11_backend::present_overlay(const raster& overlay) {
  // The screen's background painted again before now (a window shrank or
  // moved away meanwhile) shows the overlay once more first, so that what
  // is inverted below matches what the screen shows.
  XSync(dpy_, False);
  XEvent ev;
  while (XCheckTypedWindowEvent(dpy_, root_, Expose, &ev)) {
    const XExposeEvent& x = ev.xexpose;
    overlay_repainted({x.x, x.y, x.x + x.width, x.y + x.height}, x.serial, overlay_drawn_serial_, root_,
                      0, 0);
  }
  // Only the pixels that changed are inverted again, so drawing the same
  // overlay twice changes nothing and an empty overlay erases it.
  const int width = std::max(overlay.width(), overlay_shown_.width());
  const int height = std::max(overlay.height(), overlay_shown_.height());
  raster change(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      change.set_pixel(x, y, overlay.pixel(x, y) ^ overlay_shown_.pixel(x, y));
  if (xor_runs(change, {0, 0, width, height}, root_, overlay_gc_, 0, 0))
    overlay_drawn_serial_ = NextRequest(dpy_) - 1;
  overlay_shown_ = overlay;
  XFlush(dpy_);
}

void x11_backend::overlay_repainted(const rect& area, unsigned long serial, unsigned long since,
                                    Drawable target, int origin_x, int origin_y) {
  if (overlay_shown_.width() == 0 || serial < since) return;
  (void)xor_runs(overlay_shown_, area, target, window_xor_gc_, origin_x, origin_y);
  XFlush(dpy_);
}

std::optional<backend_event> x11_backend::next_event(bool wait) {
  for (;;) {
    if (!wait && XPending(dpy_) == 0) return std::nullopt;
    XEvent ev;
    XNextEvent(dpy_, &ev);
    if (auto e = translate(ev)) return e;
  }
}

void x11_backend::set_cursor_shape(int resource) {
  const unsigned shape = resource == 103 ? XC_watch : resource == 104 ? XC_crosshair
                                                                      : XC_left_ptr;
  auto it = cursors_.find(shape);
  if (it == cursors_.end()) it = cursors_.emplace(shape, XCreateFontCursor(dpy_, shape)).first;
  current_cursor_ = it->second;
  for (auto& [h, w] : windows_) XDefineCursor(dpy_, w.xid, current_cursor_);
  XFlush(dpy_);
}

void x11_backend::beep() {
  XBell(dpy_, 0);
  XFlush(dpy_);
}

// Top-level windows: the position is the client's own (static gravity), so
// the window manager's frame goes around it instead of moving it.
void x11_backend::place_hints(const shown_window& w) {
  XSizeHints hints{};
  hints.flags = USPosition | USSize | PWinGravity;
  hints.x = w.client.left;
  hints.y = w.client.top;
  hints.width = rect_width(w.client);
  hints.height = rect_height(w.client);
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(dpy_, w.xid, &hints);
}

// X subwindows move with their parent: so do their screen rectangles here.
void x11_backend::shift_descendants(window_handle parent, int dx, int dy) {
  if (dx == 0 && dy == 0) return;
  for (auto& [h, w] : windows_) {
    if (w.parent != parent) continue;
    for (rect* r : {&w.outer, &w.client}) {
      r->left += dx;
      r->right += dx;
      r->top += dy;
      r->bottom += dy;
    }
    shift_descendants(h, dx, dy);
  }
}

// A new pixmap of the X window's size, old pixels kept at the top left.
void x11_backend::renew_pixmap(shown_window& w) {
  const rect r = w.x_rect();
  const Pixmap fresh = XCreatePixmap(dpy_, w.xid, rect_width(r), rect_height(r), depth_);
  XSetForeground(dpy_, gc_, 0);
  XFillRectangle(dpy_, fresh, gc_, 0, 0, rect_width(r), rect_height(r));
  if (w.pixels) {
    XCopyArea(dpy_, w.pixels, fresh, gc_, 0, 0, std::min(w.pixmap_width, rect_width(r)),
              std::min(w.pixmap_height, rect_height(r)), 0, 0);
    XFreePixmap(dpy_, w.pixels);
  }
  w.pixels = fresh;
  w.pixmap_width = rect_width(r);
  w.pixmap_height = rect_height(r);
  if (w.has_frame()) draw_frame(w);
  XSetWindowBackgroundPixmap(dpy_, w.xid, w.pixels);
  XClearWindow(dpy_, w.xid);
}

// The frame and caption of a child window around its client pixels.
void x11_backend::draw_frame(shown_window& w) {
  const int width = w.pixmap_width, height = w.pixmap_height;
  const int side = std::max(0, w.client.left - w.outer.left);
  const int caption_top = std::min(side, w.client_offset_y());
  const int caption_height = w.client_offset_y() - caption_top;
  raster frame(width, height, frame_rgb);
  for (int x = 0; x < width; ++x) {
    frame.set_pixel(x, 0, frame_edge_rgb);
    frame.set_pixel(x, height - 1, frame_edge_rgb);
  }
  for (int y = 0; y < height; ++y) {
    frame.set_pixel(0, y, frame_edge_rgb);
    frame.set_pixel(width - 1, y, frame_edge_rgb);
  }
  if (caption_height > 0) {
    for (int y = caption_top; y < caption_top + caption_height; ++y)
      for (int x = side; x < width - side; ++x) frame.set_pixel(x, y, caption_rgb);
    internal::draw_builtin_text(frame, side + 4, caption_top + caption_height - 5, w.title,
                                caption_text_rgb,
                                std::min(caption_text_pixels, caption_height));
    draw_caption_close_box(frame, w.close_box_rect());
  }
  // The frame only: the client part of the pixmap keeps the presented pixels.
  const int cx = w.client_offset_x(), cy = w.client_offset_y();
  const int cw = rect_width(w.client), ch = rect_height(w.client);
  put_raster(w.pixels, frame, 0, 0, width, cy, 0, 0);
  put_raster(w.pixels, frame, 0, cy + ch, width, height - cy - ch, 0, cy + ch);
  put_raster(w.pixels, frame, 0, cy, cx, ch, 0, cy);
  put_raster(w.pixels, frame, cx + cw, cy, width - cx - cw, ch, cx + cw, cy);
}

std::uint32_t x11_backend::to_pixel(std::uint32_t rgb) const {
  if (direct_pixels_) return rgb & 0xFFFFFF;
  return red_.place((rgb >> 16) & 0xFF) | green_.place((rgb >> 8) & 0xFF) |
         blue_.place(rgb & 0xFF);
}

// Copies (sx, sy, width, height) of a raster to (dx, dy) of a drawable.
void x11_backend::put_raster(Drawable target, const raster& source, int sx, int sy, int width,
                             int height, int dx, int dy) {
  if (width <= 0 || height <= 0) return;
  std::vector<std::uint32_t> data(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      data[static_cast<std::size_t>(y) * width + x] = to_pixel(source.pixel(sx + x, sy + y));
  XImage* image = XCreateImage(dpy_, visual_, depth_, ZPixmap, 0,
                               reinterpret_cast<char*>(data.data()), width, height, 32,
                               width * 4);
  if (image == nullptr) return;
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  image->bitmap_bit_order = image->byte_order;
  if (XInitImage(image) != 0) XPutImage(dpy_, target, gc_, image, 0, 0, dx, dy, width, height);
  image->data = nullptr;  // the vector owns the pixels
  XDestroyImage(image);
}

// Inverts the pixels of the screen area whose value in source is not 0, by
// exclusive-or with that value (runs of equal value at once), drawing on
// target whose top-left corner is at (origin_x, origin_y) on the screen.
bool x11_backend::xor_runs(const raster& source, const rect& area, Drawable target, GC gc,
                           int origin_x, int origin_y) {
  const int top = std::max(0, area.top), bottom = std::min(area.bottom, source.height());
  const int left = std::max(0, area.left), right = std::min(area.right, source.width());
  bool drawn = false;
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* row = source.row(y);
    for (int x = left; x < right;) {
      const std::uint32_t v = row[x];
      int end = x + 1;
      while (end < right && row[end] == v) ++end;
      if (v != 0) {
        XSetForeground(dpy_, gc, to_pixel(v));
        XFillRectangle(dpy_, target, gc, x - origin_x, y - origin_y, end - x, 1);
        drawn = true;
      }
      x = end;
    }
  }
  return drawn;
}

}  // namespace x11

namespace {

// XOpenDisplay, tried again while it fails, for up to connect_retry_ms: a
// server that resets once its last client has left (Xvfb without -noreset)
// drops a connection that comes during the reset (ECONNRESET), which a
// program started right after another one meets now and then. A display
// that never answers costs the whole wait once.
constexpr int connect_retry_ms = 2000;

Display* connect_with_retries(int& attempts, int& last_errno) {
  int waited_ms = 0;
  for (int pause_ms = 20;; pause_ms = std::min(2 * pause_ms, 500)) {
    ++attempts;
    errno = 0;
    if (Display* dpy = XOpenDisplay(nullptr)) return dpy;
    last_errno = errno;
    if (waited_ms >= connect_retry_ms) return nullptr;
    const int pause = std::min(pause_ms, connect_retry_ms - waited_ms);
    std::this_thread::sleep_for(std::chrono::milliseconds(pause));
    waited_ms += pause;
  }
}

}  // namespace

std::unique_ptr<display_backend> make_x11_backend(std::string& why_not) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    why_not = "DISPLAY names no display";
    return nullptr;
  }
  // A name that cannot name a display is told at once: no retry helps it.
  if (std::string fault = display_name_fault(name); !fault.empty()) {
    why_not = std::move(fault);
    return nullptr;
  }
  // So is a host that the resolver does not know.
  if (std::string fault = display_host_fault(name); !fault.empty()) {
    why_not = std::move(fault);
    return nullptr;
  }
  int attempts = 0, last_errno = 0;
  Display* dpy = connect_with_retries(attempts, last_errno);
  if (dpy == nullptr) {
    why_not = "no X server accepted a connection in " + std::to_string(attempts) + " attempts over " +
              std::to_string(connect_retry_ms / 1000) + " s";
    if (last_errno != 0) why_not += std::string(": ") + std::strerror(last_errno);
    return nullptr;
  }
  XSetErrorHandler(x11::count_x_error);
  // A true-colour visual of depth 24 whose pixmaps hold 32 bits a pixel.
  XVisualInfo wanted{};
  wanted.screen = DefaultScreen(dpy);
  wanted.depth = 24;
  wanted.c_class = TrueColor;
  int found = 0;
  XVisualInfo* infos =
      XGetVisualInfo(dpy, VisualScreenMask | VisualDepthMask | VisualClassMask, &wanted, &found);
  Visual* visual = found > 0 ? infos[0].visual : nullptr;
  for (int i = 0; i < found; ++i)
    if (infos[i].visual == DefaultVisual(dpy, wanted.screen)) visual = infos[i].visual;
  if (infos != nullptr) XFree(infos);
  bool pixels_of_32_bits = false;
  int formats = 0;
  XPixmapFormatValues* values = XListPixmapFormats(dpy, &formats);
  for (int i = 0; i < formats; ++i)
    if (values[i].depth == 24 && values[i].bits_per_pixel == 32) pixels_of_32_bits = true;
  if (values != nullptr) XFree(values);
  if (visual == nullptr || !pixels_of_32_bits) {
    why_not = visual == nullptr ? "the screen has no true-colour visual of depth 24"
                                : "the screen keeps no depth-24 pixmaps in 32 bits a pixel";
    XCloseDisplay(dpy);
    return nullptr;
  }
  return std::make_unique<x11::x11_backend>(dpy, visual, 24);
}

unsigned long x11_window_id(window_handle w) {
  for (const x11::x11_backend* b : x11::live_backends())
    if (unsigned long id = b->window_id(w)) return id;
  return 0;
}

}  // namespace hf::platform::display
