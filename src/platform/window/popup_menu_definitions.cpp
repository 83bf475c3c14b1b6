// Popup menu definitions: the parser of definition texts, the packed store
// of menu entries with its 32 handles, item states, and the showing of a
// menu through the native popup routine.
#include "platform/window/popup_menu_definitions.h"

#include <algorithm>
#include <charconv>

namespace hf::platform::window {

namespace {

inline constexpr int definition_header_bytes = 8;
// A chain never holds more entries than the store has room for.
inline constexpr int max_chain_steps = popup_definition_bytes / (definition_header_bytes + 1) + 1;

struct parsed_item {
  std::string_view label;
  popup_item_kind kind = popup_item_kind::plain;
  int number = 0;
};

bool is_valid_handle(const popup_menu_store& s, int handle) {
  return handle >= 1 && handle <= popup_menu_count && s.first[static_cast<std::size_t>(handle)] != 0;
}

bool has_entries(const popup_menu_store& s, int handle) {
  return is_valid_handle(s, handle) && s.has_entries[static_cast<std::size_t>(handle)];
}

int read_pair(const popup_menu_store& s, int position) {
  return s.bytes[static_cast<std::size_t>(position)] * 128 + s.bytes[static_cast<std::size_t>(position) + 1];
}

void write_pair(popup_menu_store& s, int position, int value) {
  s.bytes[static_cast<std::size_t>(position)] = static_cast<std::uint8_t>(value / 128);
  s.bytes[static_cast<std::size_t>(position) + 1] = static_cast<std::uint8_t>(value % 128);
}

bool is_entry_position(int position) {
  return position >= 1 && position + definition_header_bytes <= popup_definition_bytes;
}

std::string_view trim_definition_blanks(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// "%x<n>": the value when the digits read as a number that the two 7-bit
// bytes can hold; otherwise the item stays plain.
bool read_item_value(std::string_view digits, int& value) {
  digits = trim_definition_blanks(digits);
  if (digits.empty()) return false;
  const char* end = digits.data() + digits.size();
  const auto [stop, error] = std::from_chars(digits.data(), end, value);
  return error == std::errc{} && stop == end && value >= 0 && value <= max_popup_item_number;
}

parsed_item parse_item(std::string_view item, int submenu) {
  parsed_item p;
  const std::size_t percent = item.find('%');
  p.label = item.substr(0, percent);
  if (p.label.size() > static_cast<std::size_t>(max_popup_label_chars)) p.label = p.label.substr(0, max_popup_label_chars);
  if (percent == std::string_view::npos || percent + 1 >= item.size()) return p;
  const std::string_view code = item.substr(percent + 1);
  switch (code.front()) {
    case 't': p.kind = popup_item_kind::title; break;
    case 'l': p.kind = popup_item_kind::line_code; break;
    case 'f': p.kind = popup_item_kind::function_code; break;
    case 'F': p.kind = popup_item_kind::menu_function_code; break;
    case 'm':
      p.kind = popup_item_kind::submenu;
      p.number = submenu >= 0 && submenu <= popup_menu_count ? submenu : 0;
      break;
    case 'x': {
      int value = 0;
      if (read_item_value(code.substr(1), value)) {
        p.kind = popup_item_kind::valued;
        p.number = value;
      }
      break;
    }
    default: break;
  }
  return p;
}

// Writes one entry at the fill position and chains it after `last` (0: the
// menu's first entry). False when it does not fit the store.
bool append_entry(popup_menu_store& s, int handle, const parsed_item& item, int ordinal, int last) {
  const int position = s.fill_position;
  const int nul = position + definition_header_bytes + static_cast<int>(item.label.size());
  if (!is_entry_position(position) || nul > popup_definition_bytes) return false;
  auto at = [&s](int p) -> std::uint8_t& { return s.bytes[static_cast<std::size_t>(p)]; };
  at(position) = item.kind == popup_item_kind::title ? 7 : 4;
  at(position + 1) = 0;
  at(position + 2) = static_cast<std::uint8_t>(item.kind);
  write_pair(s, position + 3, item.number);
  at(position + 5) = static_cast<std::uint8_t>(ordinal);
  write_pair(s, position + 6, 0);
  int p = position + definition_header_bytes;
  for (const char c : item.label) at(p++) = static_cast<std::uint8_t>(c);
  at(p) = 0;
  s.fill_position = nul + 1;
  if (last != 0) {
    write_pair(s, last + 6, position);
  } else {
    // An empty menu starts where its first entry is written, even when a
    // later menu was allocated at the same place before it got entries.
    s.first[static_cast<std::size_t>(handle)] = position;
    s.has_entries[static_cast<std::size_t>(handle)] = true;
  }
  return true;
}

void empty_store(popup_menu_store& s) {
  s.bytes.fill(0);
  s.fill_position = 1;
  s.first.fill(0);
  s.has_entries.fill(false);
  s.initialised = true;
  ++s.generation;
}

struct state_change {
  int class_byte;
  int state_byte;  // -1: the state stays
};
// By requested state 0 to 10; class -1: the request changes nothing.
constexpr state_change state_changes[] = {
    {4, 0}, {8, 1}, {4, 2}, {-1, -1}, {4, 4}, {7, -1}, {4, -1}, {1, -1}, {2, -1}, {3, -1}, {6, -1},
};

}  // namespace

popup_menu_store& popup_menus() {
  static popup_menu_store s;
  return s;
}

void mark_popup_menus_uninitialised() { popup_menus().initialised = false; }

std::uint32_t popup_menu_generation() { return popup_menus().generation; }

int new_popup_menu() {
  popup_menu_store& s = popup_menus();
  if (!s.initialised) empty_store(s);
  for (int h = 1; h <= popup_menu_count; ++h) {
    const auto k = static_cast<std::size_t>(h);
    if (s.first[k] != 0) continue;
    s.first[k] = s.fill_position;
    s.has_entries[k] = false;
    return h;
  }
  return 0;
}

void find_last_popup_entry(int handle, int& ordinal, int& position) {
  ordinal = 0;
  position = 0;
  const popup_menu_store& s = popup_menus();
  if (!has_entries(s, handle)) return;
  int p = s.first[static_cast<std::size_t>(handle)];
  for (int step = 0; step < max_chain_steps && is_entry_position(p); ++step) {
    position = p;
    ordinal = s.bytes[static_cast<std::size_t>(p) + 5];
    p = read_pair(s, p + 6);
    if (p == 0) break;
  }
}

void add_to_popup_menu(int handle, std::string_view definition, int length, int submenu) {
  popup_menu_store& s = popup_menus();
  if (!is_valid_handle(s, handle) || length <= 0) return;
  std::string_view rest = definition.substr(0, std::min(definition.size(), static_cast<std::size_t>(length)));

  int ordinal = 0;
  int last = 0;
  find_last_popup_entry(handle, ordinal, last);
  for (int n = 0; n < max_items_per_definition && !rest.empty(); ++n) {
    const std::size_t bar = rest.find('|');
    const parsed_item item = parse_item(rest.substr(0, bar), submenu);
    rest = bar == std::string_view::npos ? std::string_view{} : rest.substr(bar + 1);

    const int item_ordinal = item.kind == popup_item_kind::title ? 0 : ordinal + 1;
    const int position = s.fill_position;
    if (!append_entry(s, handle, item, item_ordinal, last)) return;
    ordinal = item_ordinal;
    last = position;
  }
}

void set_popup_item_state(int handle, int ordinal, int state) {
  popup_menu_store& s = popup_menus();
  if (!has_entries(s, handle) || state < 0 || state > 10) return;
  const state_change change = state_changes[state];
  if (change.class_byte < 0) return;
  int p = s.first[static_cast<std::size_t>(handle)];
  for (int step = 0; step < max_chain_steps && is_entry_position(p); ++step) {
    if (s.bytes[static_cast<std::size_t>(p) + 5] == ordinal) {
      s.bytes[static_cast<std::size_t>(p)] = static_cast<std::uint8_t>(change.class_byte);
      if (change.state_byte >= 0) s.bytes[static_cast<std::size_t>(p) + 1] = static_cast<std::uint8_t>(change.state_byte);
      return;
    }
    p = read_pair(s, p + 6);
  }
}

std::array<std::int32_t, popup_menu_count + 1> popup_menu_starts() {
  const popup_menu_store& s = popup_menus();
  std::array<std::int32_t, popup_menu_count + 1> starts{};
  // The fill position always holds a NUL: the place of an empty menu.
  const std::int32_t empty_place = std::min(s.fill_position, popup_definition_bytes + 1);
  starts[0] = empty_place;
  for (int h = 1; h <= popup_menu_count; ++h) {
    const auto k = static_cast<std::size_t>(h);
    if (s.first[k] != 0) starts[k] = s.has_entries[k] ? s.first[k] : empty_place;
  }
  return starts;
}

int show_popup_menu(int handle) {
  const popup_menu_store& s = popup_menus();
  if (!is_valid_handle(s, handle)) return 0;
  return popup_menu(s.bytes.data(), handle, popup_menu_starts());
}

}  // namespace hf::platform::window
