// Popup menus: system popup menus built from the event loop's compact menu
// store (submenus included), shown at the pointer; the message pump runs until
// the window procedure has reported the choice and the end of the menu loop.
//
// An entry at 1-based store position P:
//   P       tag of the builder (7 title, 4 other; not read here)
//   P+1     state: 1 grey and unselectable, 4 checked, else normal
//   P+2     kind (entry_kind)
//   P+3..4  14-bit value, two 7-bit bytes high first: item number (kind 1),
//           submenu number (kind 4)
//   P+5     ordinal within the menu (0 for a title)
//   P+6..7  position of the next entry, two 7-bit bytes high first; 0 ends
//   P+8...  item text, ended by a NUL
#include "platform/window/popup_menu.h"

#include <string_view>

#include "platform/window/window_record.h"

namespace hf::platform::window {

namespace {

enum class entry_kind : int {
  plain = 0,
  numbered = 1,
  title = 2,
  separator_mark = 3,
  submenu = 4,
  own_routine = 5,
  menu_routine = 6,
};

inline constexpr int max_entries_per_menu = 20;
inline constexpr int entry_header_bytes = 8;
// Menus built for one showing, submenus included; a store that names more
// (a submenu opened from many places) gets its further openers without menu.
inline constexpr int max_built_menus = 64;

struct popup_menu_state {
  bool busy = false;
  std::uintptr_t chosen = 0;
  int depth = 0;
  std::array<display::menu_handle, max_built_menus> built{};
  int built_count = 0;
};
popup_menu_state& state() {
  static popup_menu_state s;
  return s;
}

int two_7bit_bytes(const std::uint8_t* store, int position) {
  return store[position] * 128 + store[position + 1];
}

// The item text at position start, up to its NUL or the end of the store.
std::string_view entry_text(const std::uint8_t* store, int start) {
  int end = start;
  while (end <= popup_menu_store_bytes && store[end] != 0) ++end;
  return {reinterpret_cast<const char*>(store + start), static_cast<std::size_t>(end - start)};
}

bool entry_fits(int position) {
  return position >= 1 && position + entry_header_bytes <= popup_menu_store_bytes;
}

// Builds menu k; `open` marks the menus on the path from the top menu, so a
// store whose submenus lead back to a menu being built cannot recurse forever.
display::menu_handle build_menu(const std::uint8_t* store,
                                const std::array<std::int32_t, 33>& starts, int k,
                                std::uint64_t open) {
  if (k < 1 || k > popup_menu_count) return 0;
  popup_menu_state& s = state();
  if (s.built_count >= max_built_menus) return 0;
  const display::menu_handle menu = display::create_popup_menu();
  if (menu == 0) return 0;
  s.built[static_cast<std::size_t>(s.built_count++)] = menu;
  open |= std::uint64_t{1} << k;

  int position = starts[static_cast<std::size_t>(k)];
  for (int i = 0; i < max_entries_per_menu && position != 0 && entry_fits(position); ++i) {
    const int state_byte = store[position + 1];
    const auto kind = static_cast<entry_kind>(store[position + 2]);
    const int value = two_7bit_bytes(store, position + 3);
    const int ordinal = store[position + 5];
    const std::string_view text = entry_text(store, position + entry_header_bytes);

    std::uint32_t flags = display::mf::string;
    if (state_byte == 1) flags |= display::mf::grayed | display::mf::disabled;
    if (state_byte == 4) flags |= display::mf::checked;

    std::uintptr_t id = static_cast<std::uintptr_t>(i);
    switch (kind) {
      case entry_kind::plain:
      case entry_kind::separator_mark:
        id = static_cast<std::uintptr_t>(ordinal);
        break;
      case entry_kind::numbered:
      case entry_kind::own_routine:
      case entry_kind::menu_routine:
        id = static_cast<std::uintptr_t>(value);
        break;
      case entry_kind::title:
        flags |= display::mf::disabled;
        break;
      case entry_kind::submenu: {
        const bool on_path = value >= 1 && value <= popup_menu_count &&
                             (open & (std::uint64_t{1} << value)) != 0;
        const display::menu_handle sub = on_path ? 0 : build_menu(store, starts, value, open);
        if (sub != 0) {
          flags |= display::mf::popup;
          id = sub;
        } else {
          id = 0;  // a refused submenu: the opener stays, without a menu
        }
        break;
      }
    }
    (void)display::append_menu(menu, flags, id, text);
    position = two_7bit_bytes(store, position + 6);
  }
  return menu;
}

}  // namespace

int popup_menu(const std::uint8_t* store, int k, const std::array<std::int32_t, 33>& starts) {
  popup_menu_state& s = state();
  if (s.busy) return 0;
  s.busy = true;

  const display::menu_handle menu = build_popup_menu(store, starts, k);
  s.chosen = 0;
  s.depth = 1;

  bool shown = false;
  if (menu != 0) {
    display::point at;
    (void)display::get_cursor_pos(at);
    const window_record* current = get_current_window_record();
    const display::window_handle owner = current != nullptr ? current->handle : windows().main_window;
    shown = display::track_popup_menu(menu, display::tpm::left_align | display::tpm::right_button,
                                      at.x, at.y, owner);
  }
  // A menu that was never shown ends no loop: do not wait for one.
  if (!shown) s.depth = 0;

  display::message_record m;
  while (s.depth > 0 || display::peek_message(m, display::pm::no_remove)) {
    const int got = display::get_message(m);
    if (got <= 0) {
      // The quit message belongs to the program's own loop: leave it for that.
      if (got == 0) display::post_quit_message(static_cast<int>(m.wparam));
      break;
    }
    (void)display::translate_message(m);
    (void)display::dispatch_message(m);
  }

  s.busy = false;
  destroy_popup_menus();
  return static_cast<int>(s.chosen);
}

display::menu_handle build_popup_menu(const std::uint8_t* store,
                                      const std::array<std::int32_t, 33>& starts, int k) {
  if (store == nullptr) return 0;
  return build_menu(store, starts, k, 0);
}

void destroy_popup_menus() {
  popup_menu_state& s = state();
  // Submenus first, then their openers: the list holds each menu before its submenus.
  for (int i = s.built_count - 1; i >= 0; --i) {
    (void)display::destroy_menu(s.built[static_cast<std::size_t>(i)]);
    s.built[static_cast<std::size_t>(i)] = 0;
  }
  s.built_count = 0;
}

void record_menu_choice(std::uintptr_t identifier) { state().chosen = identifier; }

void menu_loop_noop() {}

void end_menu_loop() { --state().depth; }

}  // namespace hf::platform::window
