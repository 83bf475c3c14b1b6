// Popup menu definitions: menus described by definition texts such as
// "Clone Window%x81|Free Child%x83" are parsed into one packed byte store with
// up to 32 menu handles; item states change in place, and a menu is shown
// through popup_menu, which builds the native menu from the store.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/window/popup_menu.h"

namespace hf::platform::window {

// Positions 1 to 2048 hold entries; the bytes after them stay 0, so the
// native builder, which may read up to popup_menu_store_bytes, meets a NUL.
inline constexpr int popup_definition_bytes = 2048;
inline constexpr int max_items_per_definition = 20;
inline constexpr int max_popup_label_chars = 19;
inline constexpr int max_popup_item_number = 16'383;  // two 7-bit bytes

// An entry at store position P (layout read by popup_menu):
//   P       class: 7 title, 4 other when added; rewritten by set_popup_item_state
//   P+1     state: 0 normal, 1 greyed, 4 check mark (others show as normal)
//   P+2     kind (popup_item_kind)
//   P+3..4  number, two 7-bit bytes high first: the value (kind 1), the
//           submenu handle (kind 4), else 0
//   P+5     ordinal in its menu (1, 2, ...; a title has 0 and restarts it)
//   P+6..7  position of the next entry of the menu, two 7-bit bytes; 0 last
//   P+8...  label, ended by a NUL
enum class popup_item_kind : std::uint8_t {
  plain = 0,
  valued = 1,
  title = 2,
  line_code = 3,
  submenu = 4,
  function_code = 5,
  menu_function_code = 6,
};

// The menus of a run. A handle h (1 to 32) is free while first[h] is 0;
// a menu without entries keeps the position it was given but shows empty.
struct popup_menu_store {
  std::array<std::uint8_t, popup_menu_store_bytes + 1> bytes{};  // 1-based
  std::int32_t fill_position = 1;
  std::array<std::int32_t, popup_menu_count + 1> first{};  // element 0 unused
  std::array<bool, popup_menu_count + 1> has_entries{};
  bool initialised = false;
  // Counts the emptyings: an owner that keeps a handle also keeps the
  // generation it was made in and makes its menus again when it differs.
  std::uint32_t generation = 0;
};

// The one store of the process.
popup_menu_store& popup_menus();

// The start of a run: the next new_popup_menu empties the store.
void mark_popup_menus_uninitialised();
std::uint32_t popup_menu_generation();

// A free handle for a new, empty menu, or 0 when all 32 are used.
int new_popup_menu();

// Appends the items of the first `length` characters of `definition`:
// items separated by "|", each a label up to "%" and an optional code ("%t"
// title, "%x<n>" value n, "%l", "%m" the submenu handle given, "%f", "%F").
// At most 20 items, labels cut to 19 characters; an item that no longer fits
// the store is refused with those after it. A free or invalid handle: nothing.
void add_to_popup_menu(int handle, std::string_view definition, int length, int submenu);

// State 1 greys the item, 0, 2 and 4 set its state byte (4: check mark);
// 5 to 10 only rewrite its class byte. Free handles, empty menus, unknown
// ordinals and other states change nothing.
void set_popup_item_state(int handle, int ordinal, int state);

// Shows the menu at the pointer: the chosen item's number, 0 or less when
// none was chosen (or the handle is free).
int show_popup_menu(int handle);

// The ordinal and position of the menu's last entry; 0 and 0 when the menu
// is empty or the handle free.
void find_last_popup_entry(int handle, int& ordinal, int& position);

// The handle table as popup_menu reads it: a menu's first entry, or for an
// empty menu a position holding a NUL.
std::array<std::int32_t, popup_menu_count + 1> popup_menu_starts();

}  // namespace hf::platform::window
