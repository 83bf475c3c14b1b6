// Window manager of the display core: window classes, the tree of windows
// with their stacking order, geometry (outer rectangle, frame, client area and
// its raster), showing, minimising and maximising, moving and sizing with
// their messages, and the update region behind paint messages.
#include <algorithm>

#include "platform/display/core_access.h"
#include "platform/display/core_state.h"
#include "platform/display/display.h"

namespace hf::platform::display {

namespace {

// Error codes kept for get_last_error.
constexpr std::uint32_t error_invalid_parameter = 87;
constexpr std::uint32_t error_invalid_window_handle = 1400;
constexpr std::uint32_t error_class_not_found = 1407;

using internal::core;
using internal::core_state;
using internal::window_data;

// Both kinds of list run from the topmost window to the bottom one. A window whose parent is 0 or
// no longer found belongs to the top-level list. The reference points into live state, so creating
// or destroying a sibling changes the list behind it.
std::vector<window_handle>& sibling_list(const window_data& w) {
  if (window_data* parent = internal::find_window(w.parent)) return parent->children;
  return core().top_levels;
}

// Takes the window out of its list first, so the place is searched among the other siblings. With
// A, B, C from the top, moving C after A leaves A, B and then gives A, C, B. An insert_after that
// is no sibling puts the window on top, as hwnd_top does.
void restack(window_data& w, window_handle insert_after) {
  std::vector<window_handle>& list = sibling_list(w);
  std::erase(list, w.handle);
  if (insert_after == hwnd_bottom) {
    list.push_back(w.handle);
  } else {
    auto it = std::find(list.begin(), list.end(), insert_after);
    list.insert(insert_after == hwnd_top || it == list.end() ? list.begin() : it + 1, w.handle);
  }
  if (core().backend) core().backend->window_raised(w.handle, list.front() == w.handle);
}

// The procedure may do anything during the message, including destroying the window. A window_data
// pointer taken before this call is stale after it, so callers look the handle up again before
// they touch the window.
std::intptr_t call_procedure(window_handle w, std::uint32_t message, std::uintptr_t wparam,
                             std::intptr_t lparam) {
  return send_message(w, message, wparam, lparam);
}

// In the parent's client coordinates, like outer itself, and not clamped: a window smaller than
// its frame gives a right edge left of its left edge. The callers here use the left and top for
// move messages.
rect client_origin_rect(const window_data& w) {
  const internal::frame_sizes f = internal::frame_of_style(w.style);
  return {w.outer.left + f.left, w.outer.top + f.top, w.outer.right - f.right,
          w.outer.bottom - f.bottom};
}

void resize_raster(window_data& w) {
  // The pixels kept across the resize are those of the picture as drawn.
  if (w.owed) settle_window_picture(w.handle);
  const int old_width = w.pixels.width();
  const int old_height = w.pixels.height();
  const int width = internal::client_width(w);
  const int height = internal::client_height(w);
  // A pure move ends here, so it neither marks the raster dirty nor adds to the update region.
  if (width == old_width && height == old_height) return;
  w.pixels.resize(width, height, 0);
  w.pixels.dirty = true;
  // New strips need painting; the bounding rectangle covers both.
  if (width > old_width) {
    const rect strip{old_width, 0, width, height};
    (void)invalidate_rect(w.handle, &strip, true);
  }
  // Growing from 100x50 to 120x60 invalidates {100, 0, 120, 60} and {0, 50, 120, 60}. Their
  // bounding rectangle is the whole client area, while growing in one direction leaves the old
  // part out.
  if (height > old_height) {
    const rect strip{0, old_height, width, height};
    (void)invalidate_rect(w.handle, &strip, true);
  }
}

// The area a maximised window fills: its parent's client area, or the screen.
rect maximised_area(const window_data& w) {
  // A child's outer rectangle is relative to its parent's client area, so the area starts at 0, 0
  // and not at the parent's screen position.
  if (const window_data* parent = internal::find_window(w.parent))
    return {0, 0, internal::client_width(*parent), internal::client_height(*parent)};
  return {0, 0, get_system_metric(metric::screen_width),
          get_system_metric(metric::screen_height)};
}

// Moves and sizes with the message sequence of set_window_pos. size_kind is
// the wparam of the size message.
bool place_window(window_handle handle, window_handle insert_after, int x, int y, int cx, int cy,
                  std::uint32_t flags, std::uintptr_t size_kind, bool force_size) {
  window_data* w = internal::find_window(handle);
  if (!w) {
    core().last_error = error_invalid_window_handle;
    return false;
  }
  window_pos pos{handle, x, y, cx, cy, flags};
  // What the flags keep stays as the window has it, also when the procedure
  // changed it while the move was announced.
  const auto keep_flagged = [&pos, flags](const auto& window) {
    // These are the caller's flags. The procedure gets a copy in pos, and changing that copy has
    // no effect on what is kept.
    if (flags & swp::no_move) {
      pos.x = window.outer.left;
      pos.y = window.outer.top;
    }
    if (flags & swp::no_size) {
      pos.cx = window.outer.right - window.outer.left;
      pos.cy = window.outer.bottom - window.outer.top;
    }
  };
  keep_flagged(*w);
  // The procedure may change the position and size in pos before they are applied. This is the
  // last point where the move can be altered, and the old geometry is still in force.
  call_procedure(handle, msg::window_pos_changing, 0, reinterpret_cast<std::intptr_t>(&pos));
  w = internal::find_window(handle);
  if (!w) return false;
  keep_flagged(*w);
  // The caller or the procedure may have given a negative size; it becomes an empty window and not
  // an inverted rectangle.
  pos.cx = std::max(0, pos.cx);
  pos.cy = std::max(0, pos.cy);
  // Read after the announcement, so a nested move made by the procedure is not counted again as
  // part of this one.
  const rect old_outer = w->outer;
  const int old_client_w = internal::client_width(*w);
  const int old_client_h = internal::client_height(*w);
  w->outer = {pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  // The rectangle to return to is recorded only in the normal state. maximise sets its flag before
  // it calls place_window, which keeps the earlier rectangle for restore.
  if (!w->maximised && !w->minimised) w->normal_position = w->outer;
  resize_raster(*w);
  if (!(flags & swp::no_zorder)) restack(*w, insert_after);
  // The screen rectangles of all descendants derive from this window, so the backend is told of
  // the whole subtree and not of this window alone.
  internal::notify_subtree_changed(handle);
  pos.flags = flags;
  call_procedure(handle, msg::window_pos_changed, 0, reinterpret_cast<std::intptr_t>(&pos));
  w = internal::find_window(handle);
  // The new geometry was already applied, so a window destroyed by its own handler still counts as
  // success. Vanishing before that point returns false.
  if (!w) return true;
  const bool moved = w->outer.left != old_outer.left || w->outer.top != old_outer.top;
  // Compares client sizes, not outer ones: a window that stays smaller than its frame has an empty
  // client area before and after, and gets no size message unless it is forced.
  const bool sized = internal::client_width(*w) != old_client_w ||
                     internal::client_height(*w) != old_client_h;
  if (moved) {
    // The move message carries the client area's corner, not the outer one. For a child both
    // numbers are relative to the parent's client area.
    const rect c = client_origin_rect(*w);
    call_procedure(handle, msg::move, 0, make_lparam(c.left, c.top));
    w = internal::find_window(handle);
    if (!w) return true;
  }
  // Maximising and restoring force the message, since the window's state changed even when its
  // client area happens to keep its size.
  if (sized || force_size) {
    call_procedure(handle, msg::size, size_kind,
                   make_lparam(internal::client_width(*w), internal::client_height(*w)));
  }
  return true;
}

// Sends the size and move messages of a first showing, once per window. maximise and minimise set
// shown_once too, because they send a size message of their own.
void send_first_size_and_move(window_handle handle) {
  window_data* w = internal::find_window(handle);
  if (!w || w->shown_once) return;
  // Set before the messages go out, so a handler that shows the window again does not start the
  // pair a second time.
  w->shown_once = true;
  call_procedure(handle, msg::size, size_restored,
                 make_lparam(internal::client_width(*w), internal::client_height(*w)));
  if ((w = internal::find_window(handle)) == nullptr) return;
  const rect c = client_origin_rect(*w);
  call_procedure(handle, msg::move, 0, make_lparam(c.left, c.top));
}

void maximise(window_handle handle) {
  window_data* w = internal::find_window(handle);
  if (!w) return;
  const rect area = maximised_area(*w);
  min_max_info info;
  // These are proposals that the procedure may overwrite during the message. Only max_size and
  // max_position are read back; the track sizes are not applied here.
  info.max_size = {area.right - area.left, area.bottom - area.top};
  info.max_position = {area.left, area.top};
  info.min_track_size = {0, 0};
  info.max_track_size = info.max_size;
  call_procedure(handle, msg::get_min_max_info, 0, reinterpret_cast<std::intptr_t>(&info));
  if ((w = internal::find_window(handle)) == nullptr) return;
  w->minimised = false;
  w->maximised = true;
  w->shown_once = true;
  // swp::no_zorder makes place_window ignore hwnd_top, so maximising leaves the stacking order as
  // it is.
  place_window(handle, hwnd_top, info.max_position.x, info.max_position.y, info.max_size.x,
               info.max_size.y, swp::no_zorder, size_maximized, true);
  (void)invalidate_rect(handle, nullptr, true);
}

void minimise(window_handle handle) {
  window_data* w = internal::find_window(handle);
  if (!w || w->minimised) return;
  // maximised stays as it was, so a window minimised from the maximised state goes back to
  // maximised in restore. The outer rectangle and the raster keep their size too.
  w->minimised = true;
  w->shown_once = true;
  internal::notify_subtree_changed(handle);
  call_procedure(handle, msg::size, size_minimized, 0);
}

// Undoes one state at a time: a minimised window returns to what it was before, maximised or
// normal, and only a further call takes a maximised one to its normal rectangle. A window in
// neither state gets its first size and move messages if it never had them.
void restore(window_handle handle) {
  window_data* w = internal::find_window(handle);
  if (!w) return;
  if (w->minimised) {
    w->minimised = false;
    internal::notify_subtree_changed(handle);
    call_procedure(handle, msg::size, w->maximised ? size_maximized : size_restored,
                   make_lparam(internal::client_width(*w), internal::client_height(*w)));
    (void)invalidate_rect(handle, nullptr, true);
    return;
  }
  if (w->maximised) {
    // Cleared before place_window runs, so the restored rectangle is recorded as the normal
    // position again, with any change the procedure makes to it.
    w->maximised = false;
    const rect n = w->normal_position;
    place_window(handle, hwnd_top, n.left, n.top, n.right - n.left, n.bottom - n.top,
                 swp::no_zorder, size_restored, true);
    (void)invalidate_rect(handle, nullptr, true);
    return;
  }
  send_first_size_and_move(handle);
}

// The window hears destroy before its children do and nc_destroy after they are gone. It can still
// be found by its handle during both messages and leaves the core's state only afterwards.
void destroy_tree(window_handle handle) {
  window_data* w = internal::find_window(handle);
  // A handler that destroys the same window again, or a parent from within its child's message,
  // ends here instead of recursing without end.
  if (!w || w->being_destroyed) return;
  w->being_destroyed = true;
  call_procedure(handle, msg::destroy, 0, 0);
  if ((w = internal::find_window(handle)) == nullptr) return;
  // A copy, because each destroyed child erases itself from w->children, which would invalidate
  // the iteration.
  const std::vector<window_handle> children = w->children;
  for (const window_handle child : children) destroy_tree(child);
  call_procedure(handle, msg::nc_destroy, 0, 0);
  if ((w = internal::find_window(handle)) == nullptr) return;
  core_state& s = core();
  if (w->own_dc != 0) internal::free_dc(w->own_dc);
  std::erase(sibling_list(*w), handle);
  // No reference in the core may outlast the handle, so capture, focus, the last shown window and
  // the clipboard roles are given up here.
  if (s.capture == handle) s.capture = 0;
  if (s.focus == handle) s.focus = 0;
  if (s.last_shown == handle) s.last_shown = 0;
  if (s.clipboard.owner == handle) s.clipboard.owner = 0;
  if (s.clipboard.opened_by == handle) s.clipboard.opened_by = 0;
  if (s.backend) s.backend->window_destroyed(handle);
  // Frees the window_data, so this has to come last: w is dangling from here on.
  s.windows.erase(handle);
}

}  // namespace

namespace internal {

frame_sizes frame_of_style(std::uint32_t style) {
  frame_sizes f;
  int side = 0;
  // A sizing frame wins when both styles are set; the two widths are not added.
  if (style & ws::thick_frame) {
    side = sizing_frame_pixels;
  } else if (style & ws::border) {
    side = border_pixels;
  }
  f.left = f.right = f.top = f.bottom = side;
  // The comparison asks for all the bits of ws::caption, so a style holding just part of them gets
  // no caption. The caption adds to the top on top of the side width.
  if ((style & ws::caption) == ws::caption) f.top += caption_pixels;
  return f;
}

// Returns null for 0 and for unknown handles. Windows are held by unique_ptr, so the pointer
// survives the creation of other windows and ends when destroy_tree or free_all_windows erases the
// entry.
window_data* find_window(window_handle w) {
  if (w == 0) return nullptr;
  auto& windows = core().windows;
  const auto it = windows.find(w);
  return it == windows.end() ? nullptr : it->second.get();
}

// Adds the client origin of each ancestor in turn, by mutual recursion with screen_client_rect.
// With the parent's client area at (100, 80) on the screen, a child's outer {10, 5, 60, 45}
// becomes {110, 85, 160, 125}.
rect screen_outer_rect(const window_data& w) {
  rect r = w.outer;
  if (const window_data* parent = find_window(w.parent)) {
    const rect origin = screen_client_rect(*parent);
    r.left += origin.left;
    r.right += origin.left;
    r.top += origin.top;
    r.bottom += origin.top;
  }
  return r;
}

rect screen_client_rect(const window_data& w) {
  const rect outer = screen_outer_rect(w);
  const frame_sizes f = frame_of_style(w.style);
  // The right and bottom come from the clamped client size, so a window smaller than its frame
  // yields an empty rectangle, not an inverted one.
  return {outer.left + f.left, outer.top + f.top, outer.left + f.left + client_width(w),
          outer.top + f.top + client_height(w)};
}

int client_width(const window_data& w) {
  const frame_sizes f = frame_of_style(w.style);
  return std::max(0, w.outer.right - w.outer.left - f.left - f.right);
}

int client_height(const window_data& w) {
  const frame_sizes f = frame_of_style(w.style);
  return std::max(0, w.outer.bottom - w.outer.top - f.top - f.bottom);
}

// Needs every window up to the top level to be visible and not minimised. is_window_visible
// differs in that it ignores the minimised state.
bool is_showing(const window_data& w) {
  const window_data* at = &w;
  while (at) {
    if (!at->visible || at->minimised) return false;
    at = find_window(at->parent);
  }
  return true;
}

backend_window describe_for_backend(const window_data& w) {
  backend_window b;
  b.handle = w.handle;
  b.parent = w.parent;
  b.outer = screen_outer_rect(w);
  b.client = screen_client_rect(w);
  b.title = w.title;
  b.visible = is_showing(w);
  b.close_box = (w.style & ws::caption) == ws::caption && (w.style & ws::system_menu) != 0;
  // Points into the window itself, so the description must not be used after the window is
  // destroyed.
  b.pixels = &w.pixels;
  return b;
}

void notify_subtree_changed(window_handle handle) {
  core_state& s = core();
  const window_data* w = find_window(handle);
  if (!w || !s.backend) return;
  // The parent goes before its children: the X11 backend places a subwindow relative to the
  // rectangle it has stored for the parent.
  s.backend->window_changed(describe_for_backend(*w));
  for (const window_handle child : w->children) notify_subtree_changed(child);
}

// Drops the windows without sending any destroy messages to their procedures.
void free_all_windows() {
  core_state& s = core();
  for (auto& [handle, w] : s.windows) {
    if (s.backend) s.backend->window_destroyed(handle);
  }
  s.windows.clear();
  s.top_levels.clear();
}

// Lists run from the top, so the first window containing the point wins. Right and bottom edges
// are exclusive, so a point on the border shared by two adjacent windows hits just one.
hit_result window_at_in(const std::vector<window_handle>& list, point p) {
  for (const window_handle handle : list) {
    const window_data* w = find_window(handle);
    if (!w || !w->visible || w->minimised) continue;
    const rect outer = screen_outer_rect(*w);
    if (p.x < outer.left || p.x >= outer.right || p.y < outer.top || p.y >= outer.bottom)
      continue;
    const rect client = screen_client_rect(*w);
    const bool in_client =
        p.x >= client.left && p.x < client.right && p.y >= client.top && p.y < client.bottom;
    // Children are searched only inside the client area, so a part of a child reaching beyond it
    // is not hit.
    if (in_client) {
      const hit_result inner = window_at_in(w->children, p);
      if (inner.window != 0) return inner;
    }
    const bool in_caption = !in_client && (w->style & ws::caption) == ws::caption &&
                            p.y >= client.top - caption_pixels && p.y < client.top;
    // Both flags false with a window set means the point lies on the frame outside the caption.
    return {handle, in_client, in_caption};
  }
  return {};
}

hit_result window_at(point p) { return window_at_in(core().top_levels, p); }

}  // namespace internal

bool register_window_class(const window_class& cls) {
  core_state& s = core();
  if (cls.name.empty()) {
    s.last_error = error_invalid_parameter;
    return false;
  }
  for (const window_class& known : s.classes) {
    if (known.name == cls.name) {
      s.last_error = 1410;  // the class already exists
      return false;
    }
  }
  s.classes.push_back(cls);
  return true;
}

// Stores the window, links it on top of its siblings and tells the backend, all before the create
// message, so the procedure can already use the handle. Returns 0 when a check fails, when the
// procedure refuses or when the window is gone after the message.
window_handle create_window(std::string_view class_name, std::string_view title,
                            std::uint32_t style, int x, int y, int width, int height,
                            window_handle parent, std::uintptr_t child_id) {
  core_state& s = core();
  if (!s.open) {
    s.last_error = error_invalid_parameter;
    return 0;
  }
  const auto cls = std::find_if(s.classes.begin(), s.classes.end(),
                                [&](const window_class& c) { return c.name == class_name; });
  if (cls == s.classes.end()) {
    s.last_error = error_class_not_found;
    return 0;
  }
  if (width < 0 || height < 0) {
    s.last_error = error_invalid_parameter;
    return 0;
  }
  if (parent != 0 && !internal::find_window(parent)) {
    s.last_error = error_invalid_window_handle;
    return 0;
  }
  auto data = std::make_unique<window_data>();
  data->handle = internal::new_handle();
  data->parent = parent;
  data->class_name = cls->name;
  data->procedure = cls->procedure;
  data->class_style = cls->style;
  // The visible bit is held back until the end. The window starts hidden, and show_window then
  // makes the real change from hidden to shown, with its messages and first invalidation.
  data->style = style & ~ws::visible;
  data->title = std::string(title);
  data->child_id = child_id;
  data->outer = {x, y, x + width, y + height};
  data->normal_position = data->outer;
  data->pixels = raster(internal::client_width(*data), internal::client_height(*data), 0);
  const window_handle handle = data->handle;
  // Moving the unique_ptr into the map does not move the object, so this reference stays good
  // after data is empty.
  window_data& stored = *data;
  s.windows.emplace(handle, std::move(data));
  if (window_data* p = internal::find_window(parent)) {
    p->children.insert(p->children.begin(), handle);
  } else {
    s.top_levels.insert(s.top_levels.begin(), handle);
  }
  if (s.backend) s.backend->window_created(internal::describe_for_backend(stored));
  // An answer of -1 refuses the creation. The error is set after destroy_window, so nothing done
  // by the destroy handlers can replace it.
  if (call_procedure(handle, msg::create, 0, 0) == -1) {
    destroy_window(handle);
    s.last_error = error_invalid_parameter;
    return 0;
  }
  if (!internal::find_window(handle)) return 0;
  if (style & ws::visible) show_window(handle, sw::show);
  return handle;
}

bool destroy_window(window_handle w) {
  if (!internal::find_window(w)) {
    core().last_error = error_invalid_window_handle;
    return false;
  }
  // For a window already being destroyed this does nothing, and the call still returns true.
  destroy_tree(w);
  return true;
}

bool is_window(window_handle w) { return internal::find_window(w) != nullptr; }

// Returns whether the window was visible before, not whether the call succeeded; an unknown handle
// gives false as well.
bool show_window(window_handle handle, int show_command) {
  window_data* w = internal::find_window(handle);
  if (!w) return false;
  const bool was_visible = w->visible;
  if (show_command == sw::hide) {
    w->visible = false;
    internal::notify_subtree_changed(handle);
    return was_visible;
  }
  w->visible = true;
  if (w->parent == 0) core().last_shown = handle;
  internal::notify_subtree_changed(handle);
  switch (show_command) {
    case sw::show_minimized:
    case sw::minimize:
      minimise(handle);
      break;
    case sw::show_maximized:
      maximise(handle);
      break;
    case sw::show_normal:
    case sw::restore:
      restore(handle);
      break;
    // A minimised or maximised window keeps that state here; only show_normal and restore leave
    // it.
    default:  // show, show_no_activate, show_default
      send_first_size_and_move(handle);
      break;
  }
  if ((w = internal::find_window(handle)) == nullptr) return was_visible;
  // Only the change from hidden to visible asks for a full repaint; showing a visible window again
  // adds nothing here.
  if (!was_visible) {
    (void)invalidate_rect(handle, nullptr, true);
    w->pixels.dirty = true;
  }
  return was_visible;
}

bool is_window_visible(window_handle w) {
  const window_data* data = internal::find_window(w);
  if (!data) return false;
  for (const window_data* at = data; at; at = internal::find_window(at->parent))
    if (!at->visible) return false;
  return true;
}

void update_window(window_handle handle) {
  const window_data* w = internal::find_window(handle);
  // The update region of a hidden or minimised window is kept, so it can still be painted once the
  // window shows.
  if (!w || !w->update || !internal::is_showing(*w)) return;
  send_message(handle, msg::paint, 0, 0);
}

bool set_window_text(window_handle handle, std::string_view text) {
  window_data* w = internal::find_window(handle);
  if (!w) return false;
  w->title = std::string(text);
  if (core().backend) core().backend->window_changed(internal::describe_for_backend(*w));
  return true;
}

std::string get_window_text(window_handle handle) {
  const window_data* w = internal::find_window(handle);
  return w ? w->title : std::string();
}

bool set_window_pos(window_handle w, window_handle insert_after, int x, int y, int cx, int cy,
                    std::uint32_t flags) {
  const window_data* data = internal::find_window(w);
  if (!data) {
    core().last_error = error_invalid_window_handle;
    return false;
  }
  // The size message tells the window's current state: resizing a maximised window does not make
  // it a restored one.
  return place_window(w, insert_after, x, y, cx, cy, flags,
                      data->maximised ? size_maximized : size_restored, false);
}

bool move_window(window_handle w, int x, int y, int width, int height, bool repaint) {
  // hwnd_top is only a placeholder, since swp::no_zorder keeps the stacking order.
  if (!set_window_pos(w, hwnd_top, x, y, width, height, swp::no_zorder)) return false;
  if (repaint) (void)invalidate_rect(w, nullptr, true);
  return true;
}

bool get_window_placement(window_handle handle, window_placement& out) {
  const window_data* w = internal::find_window(handle);
  if (!w) return false;
  // Minimised is tested first because both flags can be set at once. The normal position is the
  // one saved before maximising, relative to the parent's client area for a child.
  out.show_state = w->minimised   ? sw::show_minimized
                   : w->maximised ? sw::show_maximized
                                  : sw::show_normal;
  out.normal_position = w->normal_position;
  return true;
}

bool get_window_rect(window_handle handle, rect& out) {
  const window_data* w = internal::find_window(handle);
  if (!w) return false;
  out = internal::screen_outer_rect(*w);
  return true;
}

bool get_client_rect(window_handle handle, rect& out) {
  const window_data* w = internal::find_window(handle);
  if (!w) return false;
  out = {0, 0, internal::client_width(*w), internal::client_height(*w)};
  return true;
}

bool client_to_screen(window_handle handle, point& p) {
  const window_data* w = internal::find_window(handle);
  if (!w) return false;
  const rect c = internal::screen_client_rect(*w);
  p.x += c.left;
  p.y += c.top;
  return true;
}

bool screen_to_client(window_handle handle, point& p) {
  const window_data* w = internal::find_window(handle);
  if (!w) return false;
  const rect c = internal::screen_client_rect(*w);
  p.x -= c.left;
  p.y -= c.top;
  return true;
}

// Turns a wanted client rectangle into the outer one, the inverse of client_width and
// client_height. With sides of 4 and a top of 24, {0, 0, 200, 100} becomes {-4, -24, 204, 104},
// whose client area is 200x100 again.
bool adjust_window_rect(rect& r, std::uint32_t style, bool /*has_menu*/) {
  const internal::frame_sizes f = internal::frame_of_style(style);
  r.left -= f.left;
  r.top -= f.top;
  r.right += f.right;
  r.bottom += f.bottom;
  return true;
}

// Returns 0 both for a top-level window and for an unknown handle.
window_handle get_parent(window_handle handle) {
  const window_data* w = internal::find_window(handle);
  return w ? w->parent : 0;
}

// Returns a copy, so a caller may destroy or restack windows while it walks the list.
std::vector<window_handle> child_windows_top_first(window_handle parent) {
  if (parent == 0) return core().top_levels;
  const window_data* w = internal::find_window(parent);
  return w ? w->children : std::vector<window_handle>{};
}

// A null r means the whole client area. The region is a single rectangle that only grows until
// begin_paint: {0, 0, 10, 10} joined by {50, 20, 60, 30} becomes {0, 0, 60, 30}, including the
// space between.
bool invalidate_rect(window_handle handle, const rect* r, bool erase) {
  window_data* w = internal::find_window(handle);
  if (!w) return false;
  const int width = internal::client_width(*w);
  const int height = internal::client_height(*w);
  rect area{0, 0, width, height};
  if (r) {
    area = {std::max(0, r->left), std::max(0, r->top), std::min(width, r->right),
            std::min(height, r->bottom)};
  }
  // Nothing left after clipping still counts as success, but the erase request is dropped with it.
  if (area.left >= area.right || area.top >= area.bottom) return true;
  if (w->update) {
    rect& u = *w->update;
    u = {std::min(u.left, area.left), std::min(u.top, area.top), std::max(u.right, area.right),
         std::max(u.bottom, area.bottom)};
  } else {
    w->update = area;
  }
  // One request to erase holds for the whole region, even when later calls pass false.
  w->erase_pending = w->erase_pending || erase;
  return true;
}

bool get_update_rect(window_handle handle, rect* out, bool /*erase*/) {
  const window_data* w = internal::find_window(handle);
  if (!w || !w->update) {
    if (out) *out = rect{};
    return false;
  }
  if (out) *out = *w->update;
  return true;
}

dc_handle begin_paint(window_handle handle, paint_info& info) {
  window_data* w = internal::find_window(handle);
  if (!w) return 0;
  info.paint_area = w->update.value_or(rect{});
  const bool erase = w->erase_pending;
  // Cleared before the erase message, so an area that its handler invalidates starts a new region
  // instead of being lost.
  w->update.reset();
  w->erase_pending = false;
  // The message goes out only when an erase is pending. An answer of 0 means the procedure did not
  // erase, and info.erase then passes that job on to the painter.
  info.erase = erase && send_message(handle, msg::erase_background, get_dc(handle), 0) == 0;
  info.dc = get_dc(handle);
  return info.dc;
}

void end_paint(window_handle w, const paint_info& /*info*/) {
  // The update region was already taken by begin_paint, so what remains is to mark the raster as
  // changed. A window destroyed while painting is skipped.
  if (window_data* data = internal::find_window(w)) data->pixels.dirty = true;
}

}  // namespace hf::platform::display
