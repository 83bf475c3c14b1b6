// The stored 2D segments of a pane and the part-phase redraw of a picture
// window that replays them: a display picture that took long to compute is
// shown again, mapped onto the pane's new frame after a resize, without
// being computed again.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"
#include "run/settings/picture_options.h"

namespace hf::graphics {

// Five reals a segment: x1, y1, x2, y2 in window pixels and the graphics
// parameter (1 to 6) whose colour it takes, 0 or less: not drawn.
inline constexpr int window_segment_words = 5;
struct window_segment_store {
  int32_t draw_count = 0;
  int32_t rescale_count = 0;
  std::vector<float> records;
};
// The recorded display picture of the current part in one window: record
// ranges (first, last; first > last empty) of every reduced node, face
// ranges (physical window only) and edge ranges of 6 N words (pair fastest,
// then i, j, k, then the direction), node ranges of 2 N words, then the
// records. draw_count counts the face and edge records, rescale_count all,
// node marks included; every record takes graphics parameter 1.
struct stored_part_picture {
  std::vector<int32_t> face_ranges, edge_ranges, node_ranges;
  window_segment_store segments;
  int32_t capacity = 0;  // records; at most capacity - 1 are stored
  int32_t status = 0;    // 1 when the records filled up

  int32_t record_count() const { return static_cast<int32_t>(segments.records.size() / window_segment_words); }
  // Sizes the ranges for N nodes (faces too when with_faces), empties the records.
  void lay_out(int64_t n, bool with_faces, int32_t record_capacity);
};
// x-min, x-max, y-min, y-max of a pane: the frame in which the stored
// segments were made and the current one.
struct pane_frame_pairs {
  std::array<float, 4> stored{}, current{};
};

// Rescales the first rescale_count records once when the frame changed
// (the stored frame then becomes the current one), and draws the first
// draw_count records straight into the window, not into the picture file.
void replay_window_segments(graphics_state& g, const run::common_settings& settings, pane_frame_pairs& frames,
                            window_segment_store& store);

// The part-phase picture words that the redraw reads.
struct part_window_pictures {
  int32_t part_picture_kind = 0;   // physical window: 0 none, 2 draw, 4 display
  int32_t index_picture_kind = 0;  // computational window: 2 draw, 4 display
  int32_t part_display_item_count = 0;
  int32_t draw_picture_kind = 0;
  int32_t current_part_shown = 0;
  pane_frame_pairs physical_frames, computational_frames;
  window_segment_store physical_segments, computational_segments;
  matrix3 index_rotation = identity_matrix;
};

// The part-phase redraw of window 'p' (physical) or 'c' (computational):
// the display kind replays its caption, triad and stored segments, as a
// picture of its own that is ended, so that a picture file opened for it
// is closed. The draw kind and a display that must be computed again wait
// for the part pictures; they draw nothing yet. Returns true when a replay
// was drawn.
bool draw_physical_window(picture_context& pc, const run::picture_options& options, part_window_pictures& parts,
                          char window_letter);

}  // namespace hf::graphics
