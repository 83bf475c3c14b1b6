// The X11 backend's input: X events turned into display events. Pointer
// motion, buttons (with the double click and the drags and close box of a
// child window's frame), keys as virtual keys and characters, exposure, the
// window manager's close, and the moves and sizes of our X windows by others.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "platform/display/caption_close_box.h"
#include "platform/display/x11_backend_state.h"

namespace hf::platform::display::x11 {
namespace {

// Each X event enters through translate, which handles it on the spot or passes it to a handler;
// the answer is one display event, or nothing when the event is absorbed here. A left press on a
// child's frame is remembered in close_press_ or drag_, and the matching release turns it into a
// close, move or size event. Pointer positions are reported in root coordinates, and a window that
// is not ours has handle 0. A drag by pointer only reports the rectangle wanted, while a configure
// notice has already happened, so the window record is updated before it is reported.
constexpr int double_click_milliseconds = 400;
constexpr int double_click_pixels = 4;

// The virtual key of an unshifted keysym; 0 when it has none.
int virtual_key_of(KeySym sym) {
  // Both cases of a letter give the code of its capital: XK_c is 'A' + 2, which is 'C'.
  if (sym >= XK_a && sym <= XK_z) return static_cast<int>('A' + (sym - XK_a));
  if (sym >= XK_A && sym <= XK_Z) return static_cast<int>('A' + (sym - XK_A));
  if (sym >= XK_0 && sym <= XK_9) return static_cast<int>('0' + (sym - XK_0));
  if (sym >= XK_F1 && sym <= XK_F12) return vk::f1 + static_cast<int>(sym - XK_F1);
  struct row {
    KeySym sym;
    int key;
  };
  // Keypad navigation keys and the right-hand modifiers share the code of their main counterparts,
  // so the layers above cannot tell them apart.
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
  // A key without a code may still type a character; key() drops the event only when both are
  // missing.
  return 0;
}

// Only Shift and Control are carried over; Alt travels separately, in the key event's own field.
std::uintptr_t modifiers_of(unsigned int state) {
  std::uintptr_t m = 0;
  if (state & ShiftMask) m |= mk_shift;
  if (state & ControlMask) m |= mk_control;
  return m;
}

}  // namespace

// Looks up in two steps, X id to handle and handle to record. at() throws if by_xid_ names a
// handle that windows_ lacks, so an entry must leave both maps together.
shown_window* x11_backend::window_of(Window xid) {
  auto it = by_xid_.find(xid);
  return it == by_xid_.end() ? nullptr : &windows_.at(it->second);
}

std::optional<backend_event> x11_backend::translate(XEvent& ev) {
  switch (ev.type) {
    case MotionNotify: return pointer_moved(ev.xmotion);
    case ButtonPress:
    case ButtonRelease: return button(ev.xbutton);
    case KeyPress:
    case KeyRelease: return key(ev.xkey);
    case Expose: {
      // The server repaints an exposed area from the window's background:
      // the overlay is inverted there again.
      const XExposeEvent& x = ev.xexpose;
      shown_window* w = window_of(x.window);
      if (x.window == root_) {
        overlay_repainted({x.x, x.y, x.x + x.width, x.y + x.height}, x.serial, overlay_drawn_serial_,
                          root_, 0, 0);
        return std::nullopt;
      }
      if (w != nullptr) {
        const rect r = w->x_rect();
        // The area is relative to the window and the overlay needs root coordinates: in a window
        // at (100, 50), an area at (10, 20) of 30 by 40 becomes {110, 70, 140, 110}. The later of
        // the overlay's and the window's own drawing serials goes with it.
        overlay_repainted({r.left + x.x, r.top + x.y, r.left + x.x + x.width, r.top + x.y + x.height},
                          x.serial, std::max(overlay_drawn_serial_, w->presented_serial), w->xid,
                          r.left, r.top);
      }
      // One exposure may arrive as several rectangles, with count running down to 0. The overlay
      // needs each of them, but the program hears once, at the last, and not at all for a window
      // already presented.
      if (w == nullptr || x.count != 0 || w->presented) return std::nullopt;
      backend_event e;
      e.type = backend_event::kind::exposed;
      e.window = w->handle;
      return e;
    }
    case ClientMessage: {
      // The window manager only asks; the X window stays until the program acts on the event. The
      // data are read as longs, which holds only for format 32.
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
      // Loss of another selection, or of a clipboard we no longer own, is of no interest.
      if (ev.xselectionclear.selection != clipboard_ || !owns_clipboard_) return std::nullopt;
      owns_clipboard_ = false;
      clipboard_text_.clear();
      backend_event e;
      e.type = backend_event::kind::clipboard_taken;
      // The event goes out even when the new owner offers no text; the text is then empty.
      e.text = foreign_clipboard_text().value_or(std::string{});
      return e;
    }
    default: return std::nullopt;
  }
}

std::optional<backend_event> x11_backend::pointer_moved(const XMotionEvent& m) {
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

std::optional<backend_event> x11_backend::button(const XButtonEvent& b) {
  if (b.button < 1 || b.button > 3) return std::nullopt;  // wheel and extra buttons
  shown_window* w = window_of(b.window);
  const int number = static_cast<int>(b.button);
  // The close box: a left press and its release on the box ask the
  // program to close the window, as a window manager's close does.
  if (close_press_ != 0) {
    // While the close box is held, events of the other buttons are swallowed.
    if (b.type != ButtonRelease || number != 1) return std::nullopt;
    const window_handle pressed = close_press_;
    // Cleared before the tests below, so a release off the box cancels the press instead of
    // leaving later buttons swallowed.
    close_press_ = 0;
    if (w == nullptr || w->handle != pressed || !is_inside_box(w->close_box_rect(), b.x, b.y))
      return std::nullopt;
    backend_event e;
    e.type = backend_event::kind::close_requested;
    e.window = pressed;
    return e;
  }
  if (b.type == ButtonPress && number == 1 && w && w->has_frame()) {
    // Tested before the frame, so that a press on the box cannot also start a drag.
    if (is_inside_box(w->close_box_rect(), b.x, b.y)) {
      close_press_ = w->handle;
      return std::nullopt;
    }
    // Turns the position into client coordinates; whatever falls outside the client area is frame.
    // With an offset of 4 and a client width of 200, x = 3 gives -1 and x = 204 gives 200, both
    // frame, while 203 gives 199, still client.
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
  // Times are unsigned, so their order is checked before they are subtracted. Presses at 1000 and
  // 1400 ms, 4 pixels apart, make a double click; at 1401 ms the second is a plain press.
  const bool doubled = number == last_press_button_ && b.time >= last_press_time_ &&
                       b.time - last_press_time_ <= double_click_milliseconds &&
                       std::abs(b.x_root - last_press_x_) <= double_click_pixels &&
                       std::abs(b.y_root - last_press_y_) <= double_click_pixels;
  e.type = doubled ? backend_event::kind::button_double : backend_event::kind::button_pressed;
  // A third press starts a new pair.
  last_press_button_ = doubled ? 0 : number;
  // Stored after a double click too, which does no harm: button 0 matches no real button. Presses
  // taken by the close box or the frame never get here and so cannot be half of a pair.
  last_press_time_ = b.time;
  last_press_x_ = b.x_root;
  last_press_y_ = b.y_root;
  return e;
}

void x11_backend::start_drag(const shown_window& w, const XButtonEvent& b) {
  // The width of the left border serves for all four sides, and is at least 1 so that an edge can
  // always be grabbed.
  const int side = std::max(1, w.client.left - w.outer.left);
  const int width = rect_width(w.outer), height = rect_height(w.outer);
  // With an outer width of 208 and a side of 4, x from 0 to 3 is the left edge and 204 to 207 the
  // right. A corner is where two such strips meet; the rest of the frame, caption included, gets
  // edge 0 and moves the window.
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
  // Kept as it was at the press, because end_drag adds the whole pointer travel to it in one step.
  drag_.start_outer = w.outer;
}

std::optional<backend_event> x11_backend::end_drag(const XButtonEvent& b) {
  // Copied and reset first, so that every return below leaves no drag behind.
  const frame_drag d = drag_;
  drag_ = {};
  const int dx = b.x_root - d.start_x, dy = b.y_root - d.start_y;
  // A click without travel is no drag, and the window may have gone while the button was down.
  if ((dx == 0 && dy == 0) || !windows_.count(d.window)) return std::nullopt;
  backend_event e;
  e.window = d.window;
  if (d.edge == 0) {
    // The event carries the new top-left corner of the outer rectangle: left 100 with the pointer
    // taken from 150 to 170 gives 120.
    e.type = backend_event::kind::caption_dragged;
    e.x = d.start_outer.left + dx;
    e.y = d.start_outer.top + dy;
    return e;
  }
  e.type = backend_event::kind::frame_dragged;
  e.edge = d.edge;
  e.outer = d.start_outer;
  // Only the grabbed sides follow the pointer: a bottom-right drag by (10, -5) adds 10 to right
  // and takes 5 from bottom, leaving left and top alone.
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

std::optional<backend_event> x11_backend::key(XKeyEvent& k) {
  shown_window* w = window_of(k.window);
  backend_event e;
  e.type = k.type == KeyPress ? backend_event::kind::key_pressed
                              : backend_event::kind::key_released;
  e.window = w ? w->handle : 0;
  // Index 0 ignores the modifiers, so Shift+1 still reports the key '1'; the shifted character
  // comes from XLookupString below.
  const KeySym unshifted = XLookupKeysym(&k, 0);
  e.virtual_key = virtual_key_of(unshifted);
  // X gives the modifier state from before the event, so the press of Alt itself does not count as
  // Alt held.
  e.alt = (k.state & Mod1Mask) != 0;
  // Delete types no character (the layer above gives it its own code).
  if (k.type == KeyPress && unshifted != XK_Delete && unshifted != XK_KP_Delete) {
    char text[8] = {};
    KeySym sym = NoSymbol;
    // Only the first byte is kept. The cast through unsigned char keeps Latin-1 letters positive,
    // 0xE9 as 233.
    if (XLookupString(&k, text, sizeof text, &sym, nullptr) >= 1)
      e.character = static_cast<unsigned char>(text[0]);
  }
  if (e.virtual_key == 0 && e.character == 0) return std::nullopt;
  return e;
}

// The window manager moved or sized a top-level window, or another client
// (xdotool, say) an X subwindow that shows a child window: the display
// hears of it as of a drag of the frame or caption.
std::optional<backend_event> x11_backend::configured(const XConfigureEvent& c) {
  shown_window* w = window_of(c.window);
  // A notice selected on the parent names the parent in its event field; taking those too would
  // handle one change twice.
  if (w == nullptr || c.window != c.event) return std::nullopt;
  int x = c.x, y = c.y;
  if (!w->top_level()) {
    // A child's position is relative to its parent's X window, so the parent's root position is
    // added.
    const rect pr = windows_.at(w->parent).x_rect();
    x += pr.left;
    y += pr.top;
  } else if (!c.send_event) {
    // A real notice gives the position within whatever frame the window manager put round the
    // window, so the root position is asked for. One sent by the window manager already holds root
    // coordinates.
    Window child = 0;
    XTranslateCoordinates(dpy_, w->xid, root_, 0, 0, &x, &y, &child);
  }
  const rect now{x, y, x + c.width, y + c.height};
  // Our own requests come back first; the ones before a match are stale.
  // A child's were asked relative to its parent's X window.
  const rect answered = w->top_level() ? now : rect{c.x, c.y, c.x + c.width, c.y + c.height};
  auto asked = std::find_if(w->requested.begin(), w->requested.end(),
                            [&](const rect& r) { return same_rect(r, answered); });
  if (asked != w->requested.end()) {
    // With A, B and C outstanding, an answer equal to B removes A and B and leaves C awaited. This
    // needs the requests kept in the order they were made.
    w->requested.erase(w->requested.begin(), asked + 1);
    return std::nullopt;
  }
  // Taken as a copy before the record changes, since all the differences below are measured from
  // it.
  const rect was = w->x_rect();
  if (same_rect(now, was)) return std::nullopt;
  backend_event e;
  e.window = w->handle;
  // The frame keeps its widths round the client area.
  const auto moved_by = [&](const rect& r) {
    // Each side moves by its own difference: if the X window goes from {100, 100, 300, 200} to
    // {110, 100, 330, 200}, a client area {104, 120, 296, 196} becomes {114, 120, 326, 196}.
    return rect{r.left + now.left - was.left, r.top + now.top - was.top,
                r.right + now.right - was.right, r.bottom + now.bottom - was.bottom};
  };
  e.outer = moved_by(w->outer);
  w->client = moved_by(w->client);
  w->outer = e.outer;
  const bool sized = c.width != rect_width(was) || c.height != rect_height(was);
  // Descendants travel with the top-left corner only; a change of size alone shifts them by 0.
  shift_descendants(w->handle, now.left - was.left, now.top - was.top);
  if (!sized) {
    e.type = backend_event::kind::caption_dragged;
    e.x = e.outer.left;
    e.y = e.outer.top;
    return e;
  }
  // Reached only when the size changed, and after the record holds the new rectangles.
  renew_pixmap(*w);
  e.type = backend_event::kind::frame_dragged;
  // No pointer tells which edge was pulled, so a corner is chosen first and narrowed to a single
  // side when the other axis is unchanged. If only right grows from 300 to 350, bottom-right
  // becomes right; if both sides of an axis moved, left or top is named.
  const bool left = now.left != was.left, top = now.top != was.top;
  e.edge = top ? (left ? wmsz_top_left : wmsz_top_right)
               : (left ? wmsz_bottom_left : wmsz_bottom_right);
  if (now.left == was.left && now.right == was.right) e.edge = top ? wmsz_top : wmsz_bottom;
  if (now.top == was.top && now.bottom == was.bottom) e.edge = left ? wmsz_left : wmsz_right;
  return e;
}

}  // namespace hf::platform::display::x11
