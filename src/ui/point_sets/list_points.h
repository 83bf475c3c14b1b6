// List points: the point set followed by the pick buffer, numbered as one
// list (1..N the set, N+1..N+M the picks), the current list point (the focus
// point) and the square markers that show a point's state while the
// point-set panel is open.
#pragma once

#include <array>
#include <cstdint>

namespace hf::ui {

struct pick_context;

// One list point as read by get_list_point. The words use the numbering of
// run::get_packed_bit (bit 0 the most significant):
//   membership  bits 0..5 the six bit arrays of the point set (in_surface,
//               undo_snapshot, on_boundary_1 .. on_boundary_4)
//   state       bit 0 eligible (object 0: always; object 1..4: in_surface),
//               bit 1 member (object 0: in_surface; object k: on boundary k),
//               bit 2 current; for an object above 4 only bit 2.
struct list_point {
  float x = 0, y = 0, z = 0;
  int32_t membership = 0;
  int32_t state = 0;
  bool eligible() const;
  bool member() const;
  bool current() const;
};

// get_list_point / set_list_point_coordinates statuses.
enum class list_point_status : int32_t { ok = 0, no_point_set = 1, outside_list = 2 };

// k = -1 returns the current list point; k >= 0 makes k current and returns
// the old value. -1 when the point-set panel is closed. Nothing is drawn.
int32_t set_current_list_point(pick_context& pc, int32_t k);

// Point k of the list (1..N+M): its coordinates and its two words.
[[nodiscard]] list_point_status get_list_point(pick_context& pc, int32_t k, list_point& p);

// Replaces the coordinates of list point k (in the set or in the buffer).
[[nodiscard]] list_point_status set_list_point_coordinates(pick_context& pc, int32_t k, float x, float y, float z);

// The object being edited as the state words see it (0 Surface, 1..4
// Boundary 1..4), and the auxiliary mode: k >= 0 stores k and returns the
// old value, k < 0 only reads.
int32_t list_point_object(pick_context& pc, int32_t k);
int32_t list_point_aux_mode(pick_context& pc, int32_t k);

// The number of list points, N + M (0 when the panel is closed).
[[nodiscard]] int32_t list_point_count(pick_context& pc);

// Draws the marker of point |k| in exclusive-or in the physical window
// (colour 6 current, 7 member, 1 other eligible point); 0, a point outside
// the list or one not eligible draws nothing.
void draw_list_point_marker(pick_context& pc, int32_t k);

// The pixel of a model point in the physical window under the current view
// (the perspective value and zoom, less the screen shift while it is on).
[[nodiscard]] std::array<float, 2> point_set_marker_pixel(pick_context& pc, float x, float y, float z);

// Makes k the current list point and moves the highlight from the old
// current point to k; nothing when the panel is closed or k is current.
void move_list_point_highlight(pick_context& pc, int32_t k);

}  // namespace hf::ui
