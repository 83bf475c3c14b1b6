// The pickable labels of the picture windows: each of the eight windows keeps
// the number labels its last picture placed, so a click on one finds it and
// the labels follow the picture when its frame moves; the view-to-pixel map
// that every picture sets as it starts; and the pending message beside a
// picked node.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "graphics/graphics_state.h"

namespace hf::graphics {

enum class label_kind : int32_t {
  surface = 1,
  surface_point = 2,
  surface_edge = 3,
  curve = 4,
  curve_point = 5,
  node = 6,
  part = 9,
  element = 11,
  ordered_node_set = 12,
};

// The label store of the current picture window; null when there is none.
window_label_store* current_window_labels(graphics_state& g);
const window_label_store* current_window_labels(const graphics_state& g);

// Starts a window picture in mode 0 (whole window) or 1 (picture frame).
// While texts are suppressed (a repaint at the old size) the labels and the
// pending message move from the previous frame to the current one; otherwise
// the labels, the highlight and the window's text store are emptied.
void begin_window_labels(graphics_state& g, int32_t mode);

// Stores a label at picture point (u, v), lowered by the descent when lower
// is 1. False (nothing changed) without a current picture window, for an
// empty text, the 1025th label or a text past the 4096-character pool.
bool store_window_label(graphics_state& g, float u, float v, std::string_view text, int32_t lower, label_kind kind);

// Empties the labels and the highlight of the current picture window, and
// resets the object selection (kind 1, nothing selected, nothing erased);
// without a current picture window, the first window's labels.
void clear_physical_labels(graphics_state& g);

// The kind code of the first label that pixel (px, py) hits, which becomes
// the highlight (the old one erased, the new one drawn); 0 when none is hit
// (the highlight is erased).
int32_t pick_window_label(graphics_state& g, int32_t px, int32_t py);

// The text of label k (from 1) of the current picture window; "" when none.
std::string window_label_text(const graphics_state& g, int32_t k);

// The pending message: stored with its position (16 characters at most),
// cleared, or read back.
void store_pending_message(graphics_state& g, float x, float y, std::string_view text);
void clear_pending_message(graphics_state& g);
const pending_message& get_pending_message(const graphics_state& g);

}  // namespace hf::graphics
