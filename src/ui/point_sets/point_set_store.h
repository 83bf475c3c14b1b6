// The point set of ws_slot::point_sets as the panel keeps it: emptied when the
// panel opens, made long enough for n points plus its tail, and freed of
// coincident points after a point file is loaded.
#pragma once

#include <cstdint>
#include <span>

#include "geometry/fitting/point_set_record.h"

namespace hf::run {
class work_space;
}

namespace hf::ui {

// The record over the slot's words; take it again after the slot may move.
[[nodiscard]] geometry::point_set_record point_set_view(run::work_space& ws);

// The panel's opening rule: a slot of 1 word or less becomes the length of
// 2000 points; a slot shorter than 2 words becomes 2; then tail_length and
// point_count are 0. False when the slot cannot be had.
[[nodiscard]] bool empty_point_set_on_open(run::work_space& ws);

// Makes the slot at least point_set_words(n) + tail_length words long (it
// never shortens it). False, nothing changed, when the work space cannot grow.
[[nodiscard]] bool make_room_for_points(run::work_space& ws, int64_t n);

// Grows (m > 0) or shrinks (m < 0) the point set by m points, the slot made
// long enough first. False, nothing changed, when the slot cannot grow.
[[nodiscard]] bool change_point_count(run::work_space& ws, int64_t m);

// The numbering of build_point_bucket_grid at the folding tolerance (the
// same classes, numbered in order of their first member, each point in the
// class of its nearest representative within the tolerance), found by a
// sweep along x instead of a search of the grid's cells, which crowd when
// the points lie on a surface. number must hold x.size() words; returns the
// class count, -1 when an array is too short.
[[nodiscard]] int32_t number_coincident_points(std::span<const float> x, std::span<const float> y,
                                               std::span<const float> z, std::span<int32_t> number);

// Folds coincident points among the first n points of the set (relative
// tolerance 1e-10 of the enlarged bounding box): each group moves onto its
// first member, whose boundary bits take the OR of the group's. Returns how
// many points became redundant (the caller shrinks the set by that many).
[[nodiscard]] int32_t merge_coincident_points(run::work_space& ws, int32_t n);

}  // namespace hf::ui
