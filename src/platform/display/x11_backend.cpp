// The X11 backend: real X windows that show the client rasters, the user's
// input from the X server as display events, cursors, the bell, the overlay
// drawn by inversion on the root window, and the CLIPBOARD selection.
//
// Window layout: a top-level window's X window is its client area only; the
// window manager adds its own frame and caption. A child window's X window is
// a subwindow of its parent's X window covering the child's outer rectangle;
// the backend paints a frame and a caption with the title around the client
// pixels, and a drag on that frame or caption with the left button is reported
// as a frame or caption drag when the button is released. A window with a
// system menu shows a close box at the caption's right end; a click on it
// asks the program to close the window, as a window manager's close does.
//
// Every X window keeps its pixels in a server pixmap that is also its
// background, so the server restores uncovered parts by itself; only a window
// that was never shown yet is reported as exposed.
#include "platform/display/x11_backend.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "platform/display/caption_close_box.h"
#include "platform/display/core_access.h"

namespace hf::platform::display {
namespace {

constexpr int double_click_milliseconds = 400;
constexpr int double_click_pixels = 4;
constexpr int clipboard_wait_milliseconds = 500;
constexpr long clipboard_read_words = 1 << 18;  // 1 MiB of text at most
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

bool same_rect(const rect& a, const rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
int rect_width(const rect& r) { return std::max(1, r.right - r.left); }
int rect_height(const rect& r) { return std::max(1, r.bottom - r.top); }

// One colour channel of the visual: where its bits sit.
struct channel {
  int shift = 0;
  int bits = 8;
  static channel of(unsigned long mask) {
    channel c;
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
    return c;
  }
  std::uint32_t place(std::uint32_t value8) const {
    return bits >= 8 ? value8 << (shift + bits - 8) : (value8 >> (8 - bits)) << shift;
  }
};

// The virtual key of an unshifted keysym; 0 when it has none.
int virtual_key_of(KeySym sym) {
  if (sym >= XK_a && sym <= XK_z) return static_cast<int>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<int>('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<int>('0' + (sym - XK_0));
  if (sym >= XK_F1 && sym <= XK_F12) return vk::f1 + static_cast<int>(sym - XK_F1);
  struct row {
    KeySym sym;
    int key;
  };
  static constexpr row keys[] = {
      {XK_Left, vk::left},         {XK_Up, vk::up},
      {XK_Right, vk::right},       {XK_Down, vk::down},
      {XK_Home, vk::home},         {XK_End, vk::end},
      {XK_Prior, vk::prior},       {XK_Next, vk::next},
      {XK_Insert, vk::insert},     {XK_Delete, vk::del},
      {XK_KP_Left, vk::left},      {XK_KP_Up, vk::up},
      {XK_KP_Right, vk::right},    {XK_KP_Down, vk::down},
      {XK_KP_Home, vk::home},      {XK_KP_End, vk::end},
      {XK_KP_Prior, vk::prior},    {XK_KP_Next, vk::next},
      {XK_KP_Insert, vk::insert},  {XK_KP_Delete, vk::del},
      {XK_Shift_L, vk::shift},     {XK_Shift_R, vk::shift},
      {XK_Control_L, vk::control}, {XK_Control_R, vk::control},
      {XK_Alt_L, vk::alt},         {XK_Alt_R, vk::alt},
      {XK_Meta_L, vk::alt},        {XK_Meta_R, vk::alt},
      {XK_Super_L, vk::left_windows},
      {XK_Return, vk::enter},      {XK_KP_Enter, vk::enter},
      {XK_BackSpace, vk::back},    {XK_Tab, vk::tab},
      {XK_Escape, vk::escape},     {XK_space, vk::space},
      {XK_Caps_Lock, vk::capital}, {XK_Num_Lock, vk::numlock},
      {XK_Scroll_Lock, vk::scroll},
      // Punctuation keys of a US keyboard, as the system numbers them.
      {XK_semicolon, 0xBA},        {XK_equal, 0xBB},
      {XK_comma, 0xBC},            {XK_minus, 0xBD},
      {XK_period, 0xBE},           {XK_slash, 0xBF},
      {XK_grave, 0xC0},            {XK_bracketleft, 0xDB},
      {XK_backslash, 0xDC},        {XK_bracketright, 0xDD},
      {XK_apostrophe, 0xDE},
  };
  for (const row& r : keys)
    if (r.sym == sym) return r.key;
  return 0;
}

std::uintptr_t modifiers_of(unsigned int state) {
  std::uintptr_t m = 0;
  if (state & ShiftMask) m |= mk_shift;
  if (state & ControlMask) m |= mk_control;
  return m;
}

class x11_backend;

// Never destroyed: a backend still open at exit is torn down after the
// static objects of this file.
std::vector<x11_backend*>& live_backends() {
  static auto* list = new std::vector<x11_backend*>;
  return *list;
}

// One display window as the backend shows it.
struct shown_window {
  window_handle handle = 0;
  window_handle parent = 0;  // 0: top-level
  Window xid = 0;
  Pixmap pixels = 0;  // the X window's contents, also its background
  int pixmap_width = 0, pixmap_height = 0;
  rect outer, client;  // screen coordinates
  std::string title;
  bool visible = false;
  bool close_box = false;
  bool presented = false;
  // Top-level only: client rectangles asked of the server whose configure
  // notices have not come back yet, so that they are not taken for the user's.
  std::deque<rect> requested;

  bool top_level() const { return parent == 0; }
  // The X window's rectangle on the screen.
  rect x_rect() const { return top_level() ? client : outer; }
  int client_offset_x() const { return top_level() ? 0 : client.left - outer.left; }
  int client_offset_y() const { return top_level() ? 0 : client.top - outer.top; }
  bool has_frame() const { return !top_level() && !same_rect(outer, client); }
  // The close box of a child window's caption, in the X window's pixels.
  rect close_box_rect() const {
    if (!close_box || top_level()) return {};
    return caption_close_box(outer, client);
  }
};

// A left-button drag on a child window's caption (edge 0) or frame.
struct frame_drag {
  window_handle window = 0;
  std::uintptr_t edge = 0;
  int start_x = 0, start_y = 0;
  rect start_outer;
};

class x11_backend final : public display_backend {
 public:
  explicit x11_backend(Display* dpy, Visual* visual, int depth)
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
    set_cursor_shape(0);
    live_backends().push_back(this);
  }

  ~x11_backend() override {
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

  unsigned long window_id(window_handle w) const {
    auto it = windows_.find(w);
    return it == windows_.end() ? 0 : it->second.xid;
  }

  int screen_width() const override { return DisplayWidth(dpy_, screen_); }
  int screen_height() const override { return DisplayHeight(dpy_, screen_); }
  bool palette_display() const override { return false; }

  void window_created(const backend_window& bw) override {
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
                            ButtonReleaseMask | PointerMotionMask |
                            (w.top_level() ? StructureNotifyMask : 0);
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

  void window_changed(const backend_window& bw) override {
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
        w.requested.push_back(w.client);
        if (w.requested.size() > requested_geometries_kept) w.requested.pop_front();
      }
      XMoveResizeWindow(dpy_, w.xid, x, y, rect_width(r), rect_height(r));
      if (rect_width(r) != rect_width(old_x) || rect_height(r) != rect_height(old_x))
        renew_pixmap(w);
      shift_descendants(w.handle, r.left - old_x.left, r.top - old_x.top);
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

  void window_destroyed(window_handle handle) override {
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

  void window_raised(window_handle handle, bool to_top) override {
    auto it = windows_.find(handle);
    if (it == windows_.end()) return;
    if (to_top)
      XRaiseWindow(dpy_, it->second.xid);
    else
      XLowerWindow(dpy_, it->second.xid);
    XFlush(dpy_);
  }

  void present(const backend_window& bw) override {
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
    xor_runs(overlay_shown_, {left, top, left + width, top + height}, w.xid, window_xor_gc_,
             r.left, r.top);
    // Synchronous, so the pixels are on the screen when the flush returns.
    XSync(dpy_, False);
  }

  void present_overlay(const raster& overlay) override {
    // Only the pixels that changed are inverted again, so drawing the same
    // overlay twice changes nothing and an empty overlay erases it.
    const int width = std::max(overlay.width(), overlay_shown_.width());
    const int height = std::max(overlay.height(), overlay_shown_.height());
    raster change(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        change.set_pixel(x, y, overlay.pixel(x, y) ^ overlay_shown_.pixel(x, y));
    xor_runs(change, {0, 0, width, height}, root_, overlay_gc_, 0, 0);
    overlay_shown_ = overlay;
    XFlush(dpy_);
  }

  std::optional<backend_event> next_event(bool wait) override {
    for (;;) {
      if (!wait && XPending(dpy_) == 0) return std::nullopt;
      XEvent ev;
      XNextEvent(dpy_, &ev);
      if (auto e = translate(ev)) return e;
    }
  }

  void set_cursor_shape(int resource) override {
    const unsigned shape = resource == 103 ? XC_watch : resource == 104 ? XC_crosshair
                                                                        : XC_left_ptr;
    auto it = cursors_.find(shape);
    if (it == cursors_.end()) it = cursors_.emplace(shape, XCreateFontCursor(dpy_, shape)).first;
    current_cursor_ = it->second;
    for (auto& [h, w] : windows_) XDefineCursor(dpy_, w.xid, current_cursor_);
    XFlush(dpy_);
  }

  void beep() override {
    XBell(dpy_, 0);
    XFlush(dpy_);
  }

  std::optional<std::string> foreign_clipboard_text() override {
    const Window owner = XGetSelectionOwner(dpy_, clipboard_);
    if (owner == None || owner == selection_window_) return std::nullopt;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(clipboard_wait_milliseconds);
    for (Atom target : {utf8_string_, XA_STRING}) {
      XDeleteProperty(dpy_, selection_window_, transfer_);
      XConvertSelection(dpy_, clipboard_, target, transfer_, selection_window_, CurrentTime);
      XFlush(dpy_);
      XEvent reply;
      if (!wait_for_selection_notify(reply, deadline)) return std::nullopt;
      if (reply.xselection.property == None) continue;
      return read_transfer_property();
    }
    return std::nullopt;
  }

  void own_clipboard(const std::string& text) override {
    clipboard_text_ = text;
    XSetSelectionOwner(dpy_, clipboard_, selection_window_, CurrentTime);
    owns_clipboard_ = XGetSelectionOwner(dpy_, clipboard_) == selection_window_;
    XFlush(dpy_);
  }

 private:
  // Top-level windows: the position is the client's own (static gravity), so
  // the window manager's frame goes around it instead of moving it.
  void place_hints(const shown_window& w) {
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
  void shift_descendants(window_handle parent, int dx, int dy) {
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
  void renew_pixmap(shown_window& w) {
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
  void draw_frame(shown_window& w) {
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

  std::uint32_t to_pixel(std::uint32_t rgb) const {
    if (direct_pixels_) return rgb & 0xFFFFFF;
    return red_.place((rgb >> 16) & 0xFF) | green_.place((rgb >> 8) & 0xFF) |
           blue_.place(rgb & 0xFF);
  }

  // Copies (sx, sy, width, height) of a raster to (dx, dy) of a drawable.
  void put_raster(Drawable target, const raster& source, int sx, int sy, int width, int height,
                  int dx, int dy) {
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
  void xor_runs(const raster& source, const rect& area, Drawable target, GC gc, int origin_x,
                int origin_y) {
    const int top = std::max(0, area.top), bottom = std::min(area.bottom, source.height());
    const int left = std::max(0, area.left), right = std::min(area.right, source.width());
    for (int y = top; y < bottom; ++y) {
      const std::uint32_t* row = source.row(y);
      for (int x = left; x < right;) {
        const std::uint32_t v = row[x];
        int end = x + 1;
        while (end < right && row[end] == v) ++end;
        if (v != 0) {
          XSetForeground(dpy_, gc, to_pixel(v));
          XFillRectangle(dpy_, target, gc, x - origin_x, y - origin_y, end - x, 1);
        }
        x = end;
      }
    }
  }

  shown_window* window_of(Window xid) {
    auto it = by_xid_.find(xid);
    return it == by_xid_.end() ? nullptr : &windows_.at(it->second);
  }

  std::optional<backend_event> translate(XEvent& ev) {
    switch (ev.type) {
      case MotionNotify: return pointer_moved(ev.xmotion);
      case ButtonPress:
      case ButtonRelease: return button(ev.xbutton);
      case KeyPress:
      case KeyRelease: return key(ev.xkey);
      case Expose: {
        shown_window* w = window_of(ev.xexpose.window);
        if (w == nullptr || ev.xexpose.count != 0 || w->presented) return std::nullopt;
        backend_event e;
        e.type = backend_event::kind::exposed;
        e.window = w->handle;
        return e;
      }
      case ClientMessage: {
        shown_window* w = window_of(ev.xclient.window);
        if (w == nullptr || ev.xclient.message_type != wm_protocols_ ||
            ev.xclient.format != 32 ||
            static_cast<Atom>(ev.xclient.data.l[0]) != wm_delete_window_)
          return std::nullopt;
        backend_event e;
        e.type = backend_event::kind::close_requested;
        e.window = w->handle;
        return e;
      }
      case ConfigureNotify: return configured(ev.xconfigure);
      case SelectionRequest:
        answer_selection_request(ev.xselectionrequest);
        return std::nullopt;
      case SelectionClear: {
        if (ev.xselectionclear.selection != clipboard_ || !owns_clipboard_) return std::nullopt;
        owns_clipboard_ = false;
        clipboard_text_.clear();
        backend_event e;
        e.type = backend_event::kind::clipboard_taken;
        e.text = foreign_clipboard_text().value_or(std::string{});
        return e;
      }
      default: return std::nullopt;
    }
  }

  std::optional<backend_event> pointer_moved(const XMotionEvent& m) {
    if (drag_.window != 0) return std::nullopt;  // the drag reports at its release
    shown_window* w = window_of(m.window);
    backend_event e;
    e.type = backend_event::kind::pointer_moved;
    e.window = w ? w->handle : 0;
    e.x = m.x_root;
    e.y = m.y_root;
    e.modifiers = modifiers_of(m.state);
    return e;
  }

  std::optional<backend_event> button(const XButtonEvent& b) {
    if (b.button < 1 || b.button > 3) return std::nullopt;  // wheel and extra buttons
    shown_window* w = window_of(b.window);
    const int number = static_cast<int>(b.button);
    // The close box: a left press and its release on the box ask the
    // program to close the window, as a window manager's close does.
    if (close_press_ != 0) {
      if (b.type != ButtonRelease || number != 1) return std::nullopt;
      const window_handle pressed = close_press_;
      close_press_ = 0;
      if (w == nullptr || w->handle != pressed || !is_inside_box(w->close_box_rect(), b.x, b.y))
        return std::nullopt;
      backend_event e;
      e.type = backend_event::kind::close_requested;
      e.window = pressed;
      return e;
    }
    if (b.type == ButtonPress && number == 1 && w && w->has_frame()) {
      if (is_inside_box(w->close_box_rect(), b.x, b.y)) {
        close_press_ = w->handle;
        return std::nullopt;
      }
      const int cx = b.x - w->client_offset_x(), cy = b.y - w->client_offset_y();
      if (cx < 0 || cy < 0 || cx >= rect_width(w->client) || cy >= rect_height(w->client)) {
        start_drag(*w, b);
        return std::nullopt;
      }
    }
    if (drag_.window != 0) {
      if (b.type == ButtonRelease && number == 1) return end_drag(b);
      return std::nullopt;
    }
    backend_event e;
    e.window = w ? w->handle : 0;
    e.button = number;
    e.modifiers = modifiers_of(b.state);
    e.x = b.x_root;
    e.y = b.y_root;
    if (b.type == ButtonRelease) {
      e.type = backend_event::kind::button_released;
      return e;
    }
    const bool doubled = number == last_press_button_ && b.time >= last_press_time_ &&
                         b.time - last_press_time_ <= double_click_milliseconds &&
                         std::abs(b.x_root - last_press_x_) <= double_click_pixels &&
                         std::abs(b.y_root - last_press_y_) <= double_click_pixels;
    e.type = doubled ? backend_event::kind::button_double : backend_event::kind::button_pressed;
    // A third press starts a new pair.
    last_press_button_ = doubled ? 0 : number;
    last_press_time_ = b.time;
    last_press_x_ = b.x_root;
    last_press_y_ = b.y_root;
    return e;
  }

  void start_drag(const shown_window& w, const XButtonEvent& b) {
    const int side = std::max(1, w.client.left - w.outer.left);
    const int width = rect_width(w.outer), height = rect_height(w.outer);
    const bool left = b.x < side, right = b.x >= width - side;
    const bool top = b.y < side, bottom = b.y >= height - side;
    drag_.window = w.handle;
    drag_.edge = top ? (left ? wmsz_top_left : right ? wmsz_top_right : wmsz_top)
                 : bottom ? (left ? wmsz_bottom_left : right ? wmsz_bottom_right : wmsz_bottom)
                 : left   ? wmsz_left
                 : right  ? wmsz_right
                          : 0;
    drag_.start_x = b.x_root;
    drag_.start_y = b.y_root;
    drag_.start_outer = w.outer;
  }

  std::optional<backend_event> end_drag(const XButtonEvent& b) {
    const frame_drag d = drag_;
    drag_ = {};
    const int dx = b.x_root - d.start_x, dy = b.y_root - d.start_y;
    if ((dx == 0 && dy == 0) || !windows_.count(d.window)) return std::nullopt;
    backend_event e;
    e.window = d.window;
    if (d.edge == 0) {
      e.type = backend_event::kind::caption_dragged;
      e.x = d.start_outer.left + dx;
      e.y = d.start_outer.top + dy;
      return e;
    }
    e.type = backend_event::kind::frame_dragged;
    e.edge = d.edge;
    e.outer = d.start_outer;
    const std::uintptr_t edge = d.edge;
    if (edge == wmsz_left || edge == wmsz_top_left || edge == wmsz_bottom_left)
      e.outer.left += dx;
    if (edge == wmsz_right || edge == wmsz_top_right || edge == wmsz_bottom_right)
      e.outer.right += dx;
    if (edge == wmsz_top || edge == wmsz_top_left || edge == wmsz_top_right) e.outer.top += dy;
    if (edge == wmsz_bottom || edge == wmsz_bottom_left || edge == wmsz_bottom_right)
      e.outer.bottom += dy;
    return e;
  }

  std::optional<backend_event> key(XKeyEvent& k) {
    shown_window* w = window_of(k.window);
    backend_event e;
    e.type = k.type == KeyPress ? backend_event::kind::key_pressed
                                : backend_event::kind::key_released;
    e.window = w ? w->handle : 0;
    const KeySym unshifted = XLookupKeysym(&k, 0);
    e.virtual_key = virtual_key_of(unshifted);
    e.alt = (k.state & Mod1Mask) != 0;
    // Delete types no character (the layer above gives it its own code).
    if (k.type == KeyPress && unshifted != XK_Delete && unshifted != XK_KP_Delete) {
      char text[8] = {};
      KeySym sym = NoSymbol;
      if (XLookupString(&k, text, sizeof text, &sym, nullptr) >= 1)
        e.character = static_cast<unsigned char>(text[0]);
    }
    if (e.virtual_key == 0 && e.character == 0) return std::nullopt;
    return e;
  }

  // The window manager moved or sized a top-level window.
  std::optional<backend_event> configured(const XConfigureEvent& c) {
    shown_window* w = window_of(c.window);
    if (w == nullptr || !w->top_level() || c.window != c.event) return std::nullopt;
    int x = c.x, y = c.y;
    if (!c.send_event) {
      Window child = 0;
      XTranslateCoordinates(dpy_, w->xid, root_, 0, 0, &x, &y, &child);
    }
    const rect now{x, y, x + c.width, y + c.height};
    // Our own requests come back first; the ones before a match are stale.
    auto asked = std::find_if(w->requested.begin(), w->requested.end(),
                              [&](const rect& r) { return same_rect(r, now); });
    if (asked != w->requested.end()) {
      w->requested.erase(w->requested.begin(), asked + 1);
      return std::nullopt;
    }
    if (same_rect(now, w->client)) return std::nullopt;
    const rect was = w->client;
    backend_event e;
    e.window = w->handle;
    e.outer = {w->outer.left + now.left - was.left, w->outer.top + now.top - was.top,
               w->outer.right + now.right - was.right, w->outer.bottom + now.bottom - was.bottom};
    const bool sized = c.width != rect_width(was) || c.height != rect_height(was);
    w->client = now;
    w->outer = e.outer;
    shift_descendants(w->handle, now.left - was.left, now.top - was.top);
    if (!sized) {
      e.type = backend_event::kind::caption_dragged;
      e.x = e.outer.left;
      e.y = e.outer.top;
      return e;
    }
    renew_pixmap(*w);
    e.type = backend_event::kind::frame_dragged;
    const bool left = now.left != was.left, top = now.top != was.top;
    e.edge = top ? (left ? wmsz_top_left : wmsz_top_right)
                 : (left ? wmsz_bottom_left : wmsz_bottom_right);
    if (now.left == was.left && now.right == was.right) e.edge = top ? wmsz_top : wmsz_bottom;
    if (now.top == was.top && now.bottom == was.bottom) e.edge = left ? wmsz_left : wmsz_right;
    return e;
  }

  void answer_selection_request(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = dpy_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = None;
    const Atom property = request.property == None ? request.target : request.property;
    // Texts too long for one request would need the incremental protocol: refused.
    const long limit = std::max(XExtendedMaxRequestSize(dpy_), XMaxRequestSize(dpy_)) * 4 - 256;
    if (owns_clipboard_ && request.selection == clipboard_) {
      if (request.target == targets_) {
        const Atom offered[] = {targets_, utf8_string_, XA_STRING, text_atom_};
        XChangeProperty(dpy_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 4);
        reply.property = property;
      } else if ((request.target == utf8_string_ || request.target == XA_STRING ||
                  request.target == text_atom_) &&
                 static_cast<long>(clipboard_text_.size()) <= limit) {
        const Atom type = request.target == utf8_string_ ? utf8_string_ : XA_STRING;
        XChangeProperty(dpy_, request.requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(clipboard_text_.data()),
                        static_cast<int>(clipboard_text_.size()));
        reply.property = property;
      }
    }
    XEvent out{};
    out.xselection = reply;
    XSendEvent(dpy_, request.requestor, False, NoEventMask, &out);
    XFlush(dpy_);
  }

  bool wait_for_selection_notify(XEvent& out,
                                 std::chrono::steady_clock::time_point deadline) {
    for (;;) {
      if (XCheckTypedWindowEvent(dpy_, selection_window_, SelectionNotify, &out)) return true;
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fd{ConnectionNumber(dpy_), POLLIN, 0};
      poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 10)));
      XPending(dpy_);  // reads what arrived into the queue
    }
  }

  std::optional<std::string> read_transfer_property() {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, selection_window_, transfer_, 0, clipboard_read_words, True,
                           AnyPropertyType, &type, &format, &count, &remaining,
                           &data) != Success)
      return std::nullopt;
    std::optional<std::string> text;
    if (data != nullptr && format == 8 && type != incr_)
      text = std::string(reinterpret_cast<const char*>(data), count);
    if (data != nullptr) XFree(data);
    return text;
  }

  Display* dpy_;
  Visual* visual_;
  int depth_;
  int screen_ = 0;
  Window root_ = 0;
  Colormap colormap_ = 0;
  bool own_colormap_ = false;
  GC gc_ = nullptr;
  GC overlay_gc_ = nullptr;     // inverts on the root, over all windows
  GC window_xor_gc_ = nullptr;  // inverts on one window where it shows
  channel red_, green_, blue_;
  bool direct_pixels_ = true;
  Atom wm_protocols_, wm_delete_window_, clipboard_, utf8_string_, targets_, text_atom_, incr_,
      transfer_;
  Window selection_window_ = 0;
  std::map<window_handle, shown_window> windows_;
  std::map<Window, window_handle> by_xid_;
  std::map<unsigned, Cursor> cursors_;
  Cursor current_cursor_ = 0;
  raster overlay_shown_;  // what is inverted on the screen now
  frame_drag drag_;
  window_handle close_press_ = 0;  // the window whose close box the left button pressed
  int last_press_button_ = 0;
  Time last_press_time_ = 0;
  int last_press_x_ = 0, last_press_y_ = 0;
  std::string clipboard_text_;
  bool owns_clipboard_ = false;
};

}  // namespace

std::unique_ptr<display_backend> make_x11_backend() {
  Display* dpy = XOpenDisplay(nullptr);
  if (dpy == nullptr) return nullptr;
  XSetErrorHandler(count_x_error);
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
    XCloseDisplay(dpy);
    return nullptr;
  }
  return std::make_unique<x11_backend>(dpy, visual, 24);
}

unsigned long x11_window_id(window_handle w) {
  for (const x11_backend* b : live_backends())
    if (unsigned long id = b->window_id(w)) return id;
  return 0;
}

}  // namespace hf::platform::display
