// Membership editing with the lasso: a button-1 drag in the physical window
// draws a freehand outline; on release every point of the set and of the
// pick buffer whose marker lies inside is added to, removed from or toggled
// in the edited object. The object's bits are copied to undo_snapshot first;
// Undo swaps live and snapshot and repaints only the changed markers.
#pragma once

#include <cstdint>
#include <span>

#include "ui/picking/pixel_mask.h"

namespace hf::ui {

struct pick_context;
struct point_marker_mapping;

inline constexpr int32_t lasso_vertex_limit = 2500;

// Edit modes of the panel's group.
enum class membership_edit : int32_t { add = 1, remove = 2, toggle = 3 };

// Runs one lasso from the press at window pixel (x, y) until the release.
// The end of the events (-1) cancels it: the outline is erased, nothing
// changes.
void lasso_point_edit(pick_context& pc, int32_t x, int32_t y);

// One step of the drag: kind 1 with value 1 press, 0 release; kind 2 a
// motion. Positions are window pixels. The outline lives in the editing
// state; the release of one of 3 vertices or more fills, shows and applies
// the mask and erases it again.
void track_lasso(pick_context& pc, int32_t kind, int32_t value, int32_t x, int32_t y, int32_t vertex_limit);
inline constexpr int32_t lasso_button_event = 1;
inline constexpr int32_t lasso_motion_event = 2;

// Erases an outline whose release never came (the events ended).
void cancel_point_lasso(pick_context& pc);

// Applies the mask to the set and the picks under the panel's mode and
// object (snapshots taken first); the number of points changed.
int32_t apply_lasso_to_points(pick_context& pc, const pixel_mask& mask, const point_marker_mapping& map);

// The mask over one point array: count points, their object bits changed in
// place, their markers repainted. mode as membership_edit.
int32_t apply_mask_to_points(pick_context& pc, const pixel_mask& mask, std::span<const float> x,
                             std::span<const float> y, std::span<const float> z, int32_t count,
                             std::span<int32_t> object_bits, int32_t object, std::span<const int32_t> surface_bits,
                             int32_t mode, bool filter, const point_marker_mapping& map);
// The same over the pick buffer, after its snapshot.
int32_t apply_mask_to_picks(pick_context& pc, const pixel_mask& mask, int32_t mode, bool filter,
                            const point_marker_mapping& map);

// Copies the edited object's live bits into undo_snapshot (set and pick
// buffer) and clears the edit journal.
void snapshot_edited_object(pick_context& pc);

// Swaps the edited object's live bits with undo_snapshot (picks first, then
// the set) and repaints the markers that change. Nothing without a physical
// window. A second call re-applies the edit.
void undo_membership_edit(pick_context& pc);

}  // namespace hf::ui
