// List-point picks: the press that picks the nearest list point (set point
// or pick) along the pick ray, the drag of the current (focus) point, and
// the one-step journal that "Undo" takes back and a second "Undo" redoes.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

struct pick_context;

// Journal operations.
namespace journal_op {
inline constexpr int32_t undo = -1;
inline constexpr int32_t none = 0;
inline constexpr int32_t membership = 1;
inline constexpr int32_t pick_appended = 2;
inline constexpr int32_t point_moved = 3;
inline constexpr int32_t pick_removed = 4;
}  // namespace journal_op

// op != -1 records (op, k, x, y, z), k <= 0 meaning the last list point;
// op 0 clears. op = -1 undoes the recorded step (nothing when there is none
// or the physical window cannot be made current).
void edit_journal(pick_context& pc, int32_t op, int32_t k, float x, float y, float z);

// Forgets a recorded pick step (2 or 4): after the pick buffer was flushed
// into the set, the pick it names is no longer a pick.
void clear_pick_journal_step(pick_context& pc);

// The list point nearest the line origin + t direction (ties to the later
// number), among the points eligible for the edited object; best (in and
// out) the squared distance; x, y, z its coordinates. 0 when none or no
// point set is open.
int32_t nearest_list_point(pick_context& pc, const std::array<float, 3>& origin,
                           const std::array<float, 3>& direction, float& best, float& x, float& y, float& z);

// The press at pointer pixel (px, py) (sx, sy drawing units per pixel, d
// the pick depth half-width, best in and out): the list point picked, or 0.
// A curve-builder row at least as near takes the pick instead.
int32_t pick_list_point(pick_context& pc, int32_t px, int32_t py, float sx, float sy, float d, float& best);

// Drags the current list point while the button pressed at (px, py) is held
// and records the move for Undo.
void drag_focus_point(pick_context& pc, int32_t px, int32_t py);

}  // namespace hf::ui
