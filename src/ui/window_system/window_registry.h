// Window registry: every window of the interface by kind (1 command text,
// 2 command window, 3 help, 4 dialogue, 5 Graphics Environment panel,
// 8 computational, 9 physical, 10 line editing, 11 2D curves, 14 to 32
// dynamic), the placement tables of the standard kinds 1 to 11, the pending
// exposes collapsed to one flag a kind, the pointer's window and region, and
// the count of drawing calls since the last flush.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace hf::ui {

inline constexpr int32_t max_window_kind = 32;
inline constexpr int32_t standard_window_kinds = 11;
inline constexpr int32_t first_dynamic_kind = 14;

enum class window_kind : int32_t {
  command_text = 1,
  command_window = 2,
  help = 3,
  dialogue = 4,
  environment = 5,
  computational = 8,
  physical = 9,
  line_editing = 10,
  curves_2d = 11,
};
constexpr int32_t kind_number(window_kind k) { return static_cast<int32_t>(k); }

// Corners in screen pixels, y from the bottom of the screen; x2 = x1 + width - 1.
struct window_corners {
  int32_t x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  bool operator==(const window_corners&) const = default;
};

struct window_placement {
  int32_t origin_x = 0, origin_y = 0;
  int32_t laid_out_width = 0, laid_out_height = 0;
  int32_t current_width = 0, current_height = 0;
};

struct window_min_size {
  int32_t width = 0, height = 0;
};

// Everything indexed by kind keeps entry 0 (the overflow entry of the kinds
// table, unused in the standard tables) so that kind k is entry k.
struct window_registry {
  std::array<int32_t, max_window_kind + 1> kind_window_id{};
  std::array<int32_t, max_window_kind + 1> kind_expose_pending{};
  int32_t pointer_window_id = 0;
  // Told the kind of a standard window that closes, before its entry is
  // emptied (its owner forgets the pointer's hover). Unset: nothing.
  std::function<void(int32_t kind)> on_kind_closed;
  int32_t current_kind_window_id = 0;
  int32_t pointer_region = 0;
  std::array<window_placement, standard_window_kinds + 1> placement{};
  std::array<window_corners, standard_window_kinds + 1> geometry{};
  // The corners a standard window's kind takes when the window closes, in
  // place of those where it lay: the placement made for a main window that
  // grew while it was open, for the next window of the kind. Unset: where
  // it lay.
  std::array<std::optional<window_corners>, standard_window_kinds + 1> corners_at_close{};
  std::array<window_min_size, standard_window_kinds + 1> min_size{};
  int32_t pending_drawing_count = 0;
  int32_t gui_flag = 0;  // 1 with windows, 0 after "-nogui"
  // The text area of the command window in its own pixels, for the pointer region.
  float text_left = 0, text_right = 0, text_bottom = 0, text_top = 0;
};

// Empties the kinds table, the pending exposes and the pointer words.
void init_window_kind_table(window_registry& reg);

// kind < 0 or > 32: nothing. kind 0: the first free dynamic kind 14 to 32 gets
// the id and kind is written back; with all taken kind stays 0 and the window
// gets no entry. kind > 0: entry kind gets the id (0 empties it).
void assign_window_kind(window_registry& reg, int32_t& kind, int32_t id);
// 0 whenever gui_flag is 0 or the kind has no window; a negative kind also
// selects the window for drawing.
int32_t get_window_handle(window_registry& reg, int32_t kind);
// The window id that kind holds (0 for none or a kind outside 1 to 32),
// whatever gui_flag is and without selecting it.
int32_t window_of_kind(const window_registry& reg, int32_t kind);
void make_window_current(window_registry& reg, int32_t id);
bool is_registered_window(const window_registry& reg, int32_t id);
// The lowest kind 1 to 32 holding id; -1 when id is 0 or no kind holds it.
int32_t find_window_kind(const window_registry& reg, int32_t id);
void swap_window_kinds(window_registry& reg, int32_t kind_a, int32_t kind_b);

// Claims a platform window named name, records it under kind, sets its
// corners, aspect and minimum size (its kind's least size, or its size where
// that is less), shows it and clears it. Returns the id, 0 when no window
// record is free (nothing is recorded then).
int32_t open_standard_window(window_registry& reg, const window_corners& c, std::string_view name, int32_t kind);
// Destroys window id; a standard kind holding it saves its corners (except
// the panel, kind 5), or takes its corners_at_close where they are set, and
// is emptied.
void close_window_of_kind(window_registry& reg, int32_t id);

// Marks id's kind exposed and absorbs the exposes at the head of the ring;
// id receives the window number of the last expose absorbed.
void flush_pending_events(window_registry& reg, int32_t& id);
int32_t take_pending_expose(window_registry& reg, int32_t kind);
int32_t take_any_pending_expose(window_registry& reg);
// 0 counts a drawing call, 1 flushes now, -1 flushes when calls are pending.
void flush_drawing(window_registry& reg, int code);

// Pointer entered window id: the region the pointer left (to un-highlight).
int32_t set_pointer_window(window_registry& reg, int32_t id);
// Pointer moved (pixels): the new region (1 the command text area, else the
// kind under the pointer); left_region gets the region left (never 3).
int32_t locate_pointer_region(window_registry& reg, int32_t x, int32_t y, int32_t& left_region);
// After the current window moved or resized: its size and corners for its kind.
void record_window_placement(window_registry& reg);
// A moved or resized window id: its origin (the pointer origin of its owner)
// and its corners; an id that no kind holds changes nothing.
void record_window_resize(window_registry& reg, int32_t id);
// A window given new corners by the program and laid out at them: its
// current size becomes its laid-out size, so that closing it keeps the
// corners it has now for the next time its kind opens.
void record_window_laid_out(window_registry& reg, int32_t id);
// Waiting loops drop the events they do not use here.
void restore_output_state(int32_t type, int32_t value, int32_t x, int32_t y);

}  // namespace hf::ui
