// Window preferences and opening a panel window from them.
#include "ui/windows/window_preferences.h"

#include <algorithm>
#include <string>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;

// One sentinel marks an unstated wish, so 0 and negative numbers count as stated: a width of 0 is
// passed on and not replaced by 100. background_code stands apart, with -1 as its unstated value.
bool is_set(int32_t v) { return v != pref_unset; }

// Returns the clamped length, not the length of text, and pads up to it with blanks: "ab" with
// length 5 stores "ab" and three blanks and returns 5, while length 60 is cut to 40. A negative
// length gives 0, which still counts as a stated title. Characters beyond the returned length keep
// what an earlier title left there.
int32_t copy_title(std::array<char, pref_title_chars>& to, std::string_view text, int32_t length) {
  const auto n = static_cast<std::size_t>(std::clamp<int32_t>(length, 0, pref_title_chars));
  const std::size_t used = std::min(n, text.size());
  std::copy_n(text.begin(), used, to.begin());
  std::fill(to.begin() + static_cast<std::ptrdiff_t>(used), to.begin() + static_cast<std::ptrdiff_t>(n), ' ');
  return static_cast<int32_t>(n);
}

// The view points into the record and has no terminating zero, so it must not outlive the record
// or be used as a C string.
std::string_view title_text(const std::array<char, pref_title_chars>& t, int32_t length) {
  return {t.data(), static_cast<std::size_t>(std::clamp<int32_t>(length, 0, pref_title_chars))};
}

}  // namespace

void reset_window_prefs(window_prefs& p) {
  p.x = p.y = p.width = p.height = pref_unset;
  p.min_width = p.min_height = p.max_width = p.max_height = pref_unset;
  p.aspect_x = p.aspect_y = pref_unset;
  p.title_length = p.second_title_length = pref_unset;
  p.background_code = -1;
}

void set_window_pref_size(window_prefs& p, int32_t width, int32_t height) {
  p.width = width;
  p.height = height;
}

void set_window_min_size(window_prefs& p, int32_t width, int32_t height) {
  p.min_width = width;
  p.min_height = height;
}

void set_window_max_size(window_prefs& p, int32_t width, int32_t height) {
  p.max_width = width;
  p.max_height = height;
}

void set_window_pref_position(window_prefs& p, int32_t x, int32_t y) {
  p.x = x;
  p.y = y;
}

void set_window_pref_aspect(window_prefs& p, int32_t x, int32_t y) {
  p.aspect_x = x;
  p.aspect_y = y;
}

void set_window_pref_title(window_prefs& p, std::string_view text, int32_t length) {
  p.title_length = copy_title(p.title, text, length);
}

void set_window_pref_icon_title(window_prefs& p, std::string_view text, int32_t length) {
  p.second_title_length = copy_title(p.second_title, text, length);
}

void set_window_pref_background(window_prefs& p, int32_t code) { p.background_code = code; }

int32_t open_window_from_prefs(window_registry& reg, window_prefs& p, int32_t& kind) {
  const std::string name = is_set(p.title_length) ? std::string(title_text(p.title, p.title_length)) : " ";
  const int32_t id = pw::claim_window_record(name);
  // Leaving here, before the sizes are filled in, keeps the record as the owner stated it.
  if (id == 0) return 0;
  // The platform draws every window on its class background; a code is kept
  // in the record for the owner but selects nothing further here.
  if (!is_set(p.width)) p.width = 100;
  if (!is_set(p.height)) p.height = 100;
  // Corners are inclusive, hence the -1: x = 10 and width = 100 cover 10 to 109. The sizes must be
  // filled in by now, or pref_unset would enter the sum. A position with only one coordinate
  // stated is ignored and only the size is passed.
  if (is_set(p.x) && is_set(p.y))
    pw::set_window_corners(p.x, p.x + p.width - 1, p.y, p.y + p.height - 1);
  else
    pw::set_window_size(p.width, p.height);
  // Aspect and limits count only as pairs; one half stated alone has no effect.
  if (is_set(p.aspect_x) && is_set(p.aspect_y)) pw::set_window_aspect(p.aspect_x, p.aspect_y);
  if (is_set(p.min_width) && is_set(p.min_height)) pw::set_min_client_size(p.min_width, p.min_height);
  if (is_set(p.max_width) && is_set(p.max_height)) pw::set_max_client_size(p.max_width, p.max_height);
  assign_window_kind(reg, kind, id);
  pw::open_window();
  for (int32_t type : {0x20000, 0x40000, ev::close_requested, ev::left_button, ev::middle_button,
                       ev::control_button, ev::pointer_x, ev::pointer_y, ev::character, ev::up, ev::down,
                       ev::right, ev::left, ev::page_up, ev::page_down})
    pw::enable_event_type(type);
  // Doubling steps from one function key code to the next, so the codes from f1 to f10 must each
  // be twice the one before.
  for (int32_t f = ev::f1; f <= ev::f10; f <<= 1) pw::enable_event_type(f);
  pw::reset_window_mapping();
  platform::draw::set_color({0.75f, 0.75f, 0.75f});
  platform::draw::clear_window();
  if (is_set(p.second_title_length)) pw::set_window_label(title_text(p.second_title, p.second_title_length));
  return id;
}

}  // namespace hf::ui
