// The stored 2D segments of a pane and the part-phase redraw of a picture
// window that replays them: a display picture that took long to compute is
// shown again, mapped onto the pane's new frame after a resize, without
// being computed again.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "graphics/display/part_mesh_lines.h"
#include "graphics/display/reduced_index_grid_lines.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"
#include "run/settings/picture_options.h"
#include "run/work_space/work_space.h"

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

// What the part-phase redraw draws of the current part and the model
// besides the stored segments: filled by the part pictures for the part in
// hand. Spans point into the work space or the part pictures' arrays.
struct part_window_scene {
  // Physical window, draw kind: the part's mesh over its projected full
  // nodes; null: no mesh.
  const part_picture* mesh = nullptr;
  // The quadrilaterals the last "elm" found (four node numbers, from 1, of
  // the part's projected nodes a record).
  std::span<const int32_t> elm_faces;
  int32_t elm_face_count = 0;
  // The finished parts: the global node table (x of node n at word n - 1,
  // y at N + n - 1, z at 2 N + n - 1, as floats), outline chains
  // (boundary_face_nodes), the 31-word part records and the parts begun
  // (the current one the last).
  std::span<const int32_t> nodes;
  int32_t node_count = 0;
  std::span<const int32_t> outlines, part_display;
  int32_t part_count = 0;
  // The shown surfaces and curves; null work space: none.
  const run::work_space* ws = nullptr;
  int32_t surface_count = 0;
  int32_t surface_line_mode = 0;
  // Computational window, draw kind: the reduced lattice; null: no lattice.
  const reduced_grid_picture* index_grid = nullptr;
  // Draws the display picture of the current part again (it begins and ends
  // its own picture); unset: a display that must be computed again draws
  // nothing.
  std::function<void()> display_part_picture;
  // Redraws the part's own layer of the current window (-2 physical, -3
  // computational) when that window is the current one; unset: nothing.
  std::function<void(int32_t code)> draw_current_part;
};

// Where the wireframe picture of the part drawn by a picture command differs
// from the one the window redraw draws again.
struct part_wireframe_rules {
  bool begin_labels = false;         // begin the window's labels after opening the picture
  bool caption_under_labels = true;  // "Hexforge draw" also when a label picture writes its own caption
  bool elm_faces_of_hidden_part = false;
  bool point_set_surface = false;    // the surface fitted to the current point set
  bool annotations = false;          // the user's annotations
};

// The wireframe picture of the current part in the physical window (the
// viewport is current): the captions, the part's mesh lines when part_shown
// is 1, the faces the last "elm" found, the shown finished parts' outlines,
// the shown surfaces and curves, the labels of label_option (47, 48, 49,
// 51, 53, 57; another code none), the triad and the reference scale. Opens
// the next file of a PostScript family and ends the picture.
void draw_part_wireframe_picture(picture_context& pc, const run::picture_options& options,
                                 const part_window_scene& scene, int32_t part_shown, int32_t label_option,
                                 const part_wireframe_rules& rules);

// The part-phase picture words that the redraw reads.
struct part_window_pictures {
  int32_t part_picture_kind = 0;   // physical window: 0 none, 2 draw, 4 display
  int32_t index_picture_kind = 0;  // computational window: 2 draw, 4 display
  int32_t part_display_item_count = 0;
  int32_t draw_picture_kind = 0;   // 47, 48, 49, 51, 53: the labels of the draw kind
  int32_t current_part_shown = 0;
  pane_frame_pairs physical_frames, computational_frames;
  window_segment_store physical_segments, computational_segments;
  matrix3 index_rotation = identity_matrix;
  part_window_scene scene;
};

// The part-phase redraw of window 'p' (physical) or 'c' (computational).
// Physical, display kind: computed again through scene.display_part_picture
// when the grid is on, the last display drew shown items or labels are
// chosen; otherwise its caption, triad and stored segments are replayed.
// Draw kind: the wireframe of the part, elm faces, finished outlines, shown
// surfaces and curves, labels, triad and reference scale. Computational:
// the display kind replays its segments, the draw kind draws the reduced
// lattice. Every picture begun here is ended, so a family file opened for
// it is closed. Then the part's own layer. Returns true when a picture was
// drawn; any other letter or kind draws nothing.
bool draw_physical_window(picture_context& pc, const run::picture_options& options, part_window_pictures& parts,
                          char window_letter);

}  // namespace hf::graphics
