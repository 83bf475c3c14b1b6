// The pick readout and ID fields of the Graphics Environment panel, the
// projection target and the autodraw flag.
#include "ui/graphics_panel/pick_readout.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <span>

#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/graphics_panel/panel_drawing_scope.h"
#include "ui/graphics_panel/surface_edge_numbering.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pick_readout_detail {

// Keeps what was last picked in wi.panel_actions.readout and shows it on the panel's Pick page.
// The point and the readout text are stored first and drawn only while the panel window is open,
// so a point picked with the panel closed can still be given back later. ID fields differ: they
// keep no copy here, so an identifier reported without the panel is dropped. Drawing goes through
// panel_drawing_scope, because picks arrive while a picture window is current. Mouse actions reach
// these functions through the hooks set by install_pick_readout_hooks.
constexpr int32_t readout_colour = 3;

// Only asks for the handle, with the kind positive; panel_drawing_scope passes the kind negated,
// and its switch to the panel's window rests on that form.
bool panel_window_open(window_interface& wi) { return get_window_handle(wi.registry, graphics_panel_kind) != 0; }

// The width sits in a slot of the option widget table, so this entry is a number of characters and
// not a widget number.
int32_t readout_width(const window_interface& wi) {
  return wi.graphics_panel.option_widgets[static_cast<std::size_t>(readout_width_word)];
}

// The Pick page holds the readout and the ID fields.
int32_t pick_page(const window_interface& wi) { return option_widget(wi, panel_code::pick_page); }

void put_field_text(window_interface& wi, int32_t code, std::string_view text) {
  replace_widget_text(wi, pick_page(wi), option_widget(wi, code), text, static_cast<int32_t>(text.size()));
}

void put_field_number(window_interface& wi, int32_t code, int32_t n) {
  set_field_number(wi, pick_page(wi), option_widget(wi, code), field_number::of_integer(n),
                   field_number_kind::integer);
}

// The blanks are squeezed in place and the call returns the new length, so the string must be cut
// to it; a blank left at the end is then dropped.
std::string squeezed(std::string text) {
  const int n = run::squeeze_blanks(std::span<char>(text), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(n));
  if (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string without_blanks(std::string text) {
  const int n = run::remove_blanks(std::span<char>(text), static_cast<int>(text.size()));
  text.resize(static_cast<std::size_t>(n));
  return text;
}

// Stores and shows a readout text as show_pick_readout does; point says
// whether it is a point's coordinates, which keep a margin.
void show_readout_text(window_interface& wi, std::string_view text, int32_t length, bool point);

// The shortest decimal that reads back as x (0 for either zero).
std::string shortest_text(float x) {
  // Negative zero also compares equal to 0, so it shows as "0" where to_chars would write "-0".
  if (x == 0) return "0";
  // A float needs at most a sign, nine digits, a point and a four-character exponent, 15
  // characters in all, so the conversion cannot run out of room and its error code is not
  // examined.
  std::array<char, 32> buffer{};
  const std::to_chars_result r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), x);
  return std::string(buffer.data(), r.ptr);
}

}  // namespace pick_readout_detail

// The coordinates are read in mode 1 and written in mode -1, which is why they are references.
// After a clear, mode -1 with kind 0 or 1 gives back zeros.
void show_point_coordinates(window_interface& wi, float& x, float& y, float& z, int32_t mode, int32_t kind) {
  pick_readout_state& r = wi.panel_actions.readout;
  if (mode == 1) {
    r.point_kind = kind;
    r.x = x;
    r.y = y;
    r.z = z;
    // Fixed fields would fill the readout and drop digits of a large value.
    using pick_readout_detail::shortest_text;
    // Built without blanks: -12.5, 0 and 3 become "-12.5,0,3".
    const std::string text = shortest_text(x) + "," + shortest_text(y) + "," + shortest_text(z);
    pick_readout_detail::show_readout_text(wi, text, static_cast<int32_t>(text.size()), true);
  } else if (mode == 0) {
    r.point_kind = 0;
    r.x = r.y = r.z = 0;
    // Length 0 also blanks the drawn readout; a negative length would only redraw what is stored.
    show_pick_readout(wi, {}, 0);
  } else if (mode == -1) {
    if (kind == 1 || (kind == 0 && r.point_kind != polar_point_kind)) {
      x = r.x;
      y = r.y;
      z = r.z;
    } else if (kind == 0) {
      // atan(1) is a quarter of pi, so dividing by 45 gives the radians in one degree. A stored
      // radius 2 at 90 degrees comes back as x near 0 and y 2, with z unchanged.
      const float degrees_to_radians = std::atan(1.0f) / 45.0f;
      const float theta = r.y * degrees_to_radians;
      x = r.x * std::cos(theta);
      y = r.x * std::sin(theta);
      z = r.z;
    }
  }
}

std::string pick_readout_line(std::string_view text, int32_t width, bool margin) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  std::string line(w, ' ');
  // A blank of margin at either end, so that no coordinate meets the frame.
  if (margin && w > 2 && text.size() > w - 2) {
    // With width 10 the first 8 characters go to positions 1 to 8 and both ends stay blank. A text
    // of exactly 8 is not cut here, as centring already leaves it one blank on each side.
    line.replace(1, w - 2, text.substr(0, w - 2));
    return line;
  }
  if (text.size() > w) return std::string(text.substr(0, w));
  // An odd blank goes to the left: 5 characters in width 10 start at index 3, leaving three blanks
  // before and two after.
  const std::size_t first = (w - text.size() + 1) / 2;  // 0-based: (w - n + 1) / 2 + 1 from 1
  line.replace(first, text.size(), text);
  return line.substr(0, w);
}

void show_pick_readout(window_interface& wi, std::string_view text, int32_t length) {
  pick_readout_detail::show_readout_text(wi, text, length, false);
}

void pick_readout_detail::show_readout_text(window_interface& wi, std::string_view text, int32_t length,
                                            bool point) {
  // A negative length skips both branches below, so the text and its point mark stay as stored and
  // a redraw keeps the same margin.
  pick_readout_state& r = wi.panel_actions.readout;
  if (length == 0) {
    r.text = " ";
    r.length = 0;
    r.text_is_point = false;
  } else if (length > 0) {
    // The smallest of the three limits wins: length 60 with a text of 50 characters stores 48.
    const auto n = std::min<std::size_t>({static_cast<std::size_t>(length), text.size(),
                                          static_cast<std::size_t>(pick_readout_chars)});
    r.text.assign(text.substr(0, n));
    r.length = static_cast<int32_t>(n);
    r.text_is_point = point;
  }
  if (!panel_window_open(wi)) return;
  // A cleared readout is drawn blank so that the old text does not stay.
  if (r.length == 0 && length != 0) return;
  // Picks report from a picture window: the readout is drawn in the panel's.
  const panel_drawing_scope scope(wi);
  set_brush_colour(readout_colour);
  // The text is centred without its outer blanks, so that a point whose
  // first field is 0.0 (seven blanks before it) stands clear of the frame.
  std::string_view shown = r.length == 0 ? std::string_view{} : std::string_view(r.text);
  // An empty or all-blank text has no such position, and substr would throw on npos, so that case
  // is turned into an empty view first.
  const std::size_t first = shown.find_first_not_of(' ');
  shown = first == std::string_view::npos ? std::string_view{} : shown.substr(first);
  // On an empty view find_last_not_of returns npos, and adding 1 wraps to 0, so the view stays
  // empty.
  shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
  // An empty text yields a full line of blanks, which is what overwrites the old readout.
  const std::string line = pick_readout_line(shown, readout_width(wi), r.text_is_point);
  put_field_text(wi, panel_code::pick_readout, line);
}

std::string edge_id_text(int32_t a, int32_t b) {
  return pick_readout_detail::without_blanks(run::format_integer(a, 8) + "." + run::integer_to_text(b));
}

std::string vertex_id_text(int32_t a, int32_t b, int32_t c) {
  return pick_readout_detail::squeezed(run::format_integer(a, 3) + " " + run::format_integer(b, 3) + " " +
                                       run::format_integer(c, 3));
}

// The first zero part ends the identifier: 5, 0, 9 gives "5" because c is not looked at when b is
// 0.
std::string node_id_text(int32_t a, int32_t b, int32_t c) {
  if (b == 0) return run::integer_to_text(a);
  if (c == 0) return pick_readout_detail::without_blanks(run::format_integer(a, 8) + "." + run::format_integer(b, 8));
  return pick_readout_detail::squeezed(run::format_integer(a, 8) + " " + run::format_integer(b, 8) + " " +
                                       run::format_integer(c, 8));
}

void show_picked_id(window_interface& wi, int32_t field_code, int32_t a, int32_t b, int32_t c) {
  using namespace pick_readout_detail;
  if (!panel_window_open(wi)) return;
  if (field_code == panel_code::surface_field) {
    {
      // The inner block ends the scope before the hook below runs, so the hook finds the earlier
      // window current again, if it is still open.
      const panel_drawing_scope scope(wi);
      put_field_number(wi, field_code, a);
    }
    // The hook is optional and is tested before the call. It is reached only with the panel open,
    // because of the return at the top.
    if (wi.panel_actions.hooks.offer_surface_to_point_list) wi.panel_actions.hooks.offer_surface_to_point_list(a);
    return;
  }
  const panel_drawing_scope scope(wi);
  switch (field_code) {
    case panel_code::curve_field:
    case panel_code::point_field:
      put_field_number(wi, field_code, a);
      break;
    case panel_code::edge_field:
      put_field_text(wi, field_code, edge_id_text(a, b));
      break;
    case panel_code::vertex_field:
      put_field_text(wi, field_code, vertex_id_text(a, b, c));
      break;
    case panel_code::node_field:
      if (b == 0)
        put_field_number(wi, field_code, a);
      else
        put_field_text(wi, field_code, node_id_text(a, b, c));
      break;
    default:  // the Label field and other codes show nothing
      break;
  }
}

void show_id_field_text(window_interface& wi, int32_t field_code, std::string_view text) {
  using namespace pick_readout_detail;
  // The Label field is accepted here, although show_picked_id writes nothing to it. The even codes
  // in the range are refused.
  const bool id_field = field_code >= panel_code::label_field && field_code <= panel_code::point_field &&
                        field_code % 2 == 1;
  if (!id_field || !panel_window_open(wi)) return;
  const panel_drawing_scope scope(wi);
  put_field_text(wi, field_code, text);
}

// The arguments are input in mode 1 and output in mode -1. Mode 0 clears only the stored values
// and leaves the caller's variables alone.
void keep_projection_target(window_interface& wi, int32_t& number, int32_t& second, int32_t& kind, int32_t mode) {
  pick_readout_state& r = wi.panel_actions.readout;
  if (mode == 1) {
    r.target_number = number;
    r.target_second = second;
    r.target_kind = kind;
  } else if (mode == 0) {
    r.target_number = r.target_second = r.target_kind = 0;
  } else if (mode == -1) {
    number = r.target_number;
    second = r.target_second;
    kind = r.target_kind;
  }
}

namespace pick_readout_detail {

// When autodraw_word is set, that word is the flag for reading and writing, and own_autodraw is
// neither consulted nor updated.
int32_t& autodraw_flag(window_interface& wi) {
  pick_readout_state& r = wi.panel_actions.readout;
  return r.autodraw_word ? *r.autodraw_word : r.own_autodraw;
}

}  // namespace pick_readout_detail


void set_autodraw(window_interface& wi, int32_t on) { pick_readout_detail::autodraw_flag(wi) = on != 0 ? 1 : 0; }

// A value is stored as given, without the reduction to 0 or 1 that set_autodraw makes. Storing 2
// therefore leaves is_autodraw_on false, since it tests for exactly 1.
void autodraw_flag_value(window_interface& wi, int32_t& value) {
  if (value == -1)
    value = pick_readout_detail::autodraw_flag(wi);
  else
    pick_readout_detail::autodraw_flag(wi) = value;
}

bool is_autodraw_on(const window_interface& wi) {
  const pick_readout_state& r = wi.panel_actions.readout;
  return (r.autodraw_word ? *r.autodraw_word : r.own_autodraw) == 1;
}

// The hooks are stored inside wi and hold a reference to it, so wi must stay at the same address
// for as long as they can be called.
void install_pick_readout_hooks(window_interface& wi) {
  mouse_action_services& m = wi.mouse_actions;
  // Points from this hook are stored with kind 0, so they are later given back unchanged, not
  // turned from polar form.
  m.show_point_coordinates = [&wi](float x, float y, float z, int32_t flag) {
    show_point_coordinates(wi, x, y, z, flag, 0);
  };
  // The third part is fixed at 0, so a node picked this way shows as "5" or "5.3", never in the
  // three-part form.
  m.show_pick_list = [&wi](int32_t code, int32_t a, int32_t b) { show_picked_id(wi, code, a, b, 0); };
  m.show_readout_text = [&wi](int32_t code, std::string_view text) { show_id_field_text(wi, code, text); };
  // An empty text has length 0 and therefore clears the readout.
  m.show_pick_readout = [&wi](std::string_view text) {
    show_pick_readout(wi, text, static_cast<int32_t>(text.size()));
  };
  m.edge_item_to_surface_edge = [&wi](int32_t item, int32_t& surface, int32_t& edge) {
    locate_surface_edge(wi, item, surface, edge);
  };
}

}  // namespace hf::ui
