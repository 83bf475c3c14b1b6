// Where the face outline, shell, nodal-record and gluing pictures draw and
// what they read of the picture: the pen, colours, texts, labels and
// messages as callbacks (so a test can record them), the projected nodes
// with the display raster's depth mapping, and the small raster tests and
// label writers these pictures share.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "graphics/attributes/label_placement.h"
#include "graphics/display/display_item_call.h"
#include "graphics/graphics_state.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/segment_walk.h"
#include "run/command_io.h"

namespace hf::graphics::picture_marks {

// The drawing of one picture. Unset members draw nothing; store_label unset
// accepts every label.
struct attribute_output {
  stretch_pen pen;  // line: unclipped, clipped: to the picture frame
  std::function<void(int32_t colour)> colour;
  std::function<void(float x, float y, std::string_view text, int32_t placement)> text;
  std::function<bool(float x, float y, std::string_view text, int32_t lower, label_kind kind)> store_label;
  std::function<void(float x, float y, float scale)> octagon;
  std::function<void(std::string_view text)> message;

  void set_colour(int32_t c) const {
    if (colour) colour(c);
  }
  void write(std::string_view m) const {
    if (message) message(m);
  }
};

// The picture's projected nodes and raster: entry m - 1 of xs, ys, ds is
// merged node m (picture x, y, depth), entry n - 1 of merged the merged
// number of node n. raster null: no raster (hidden lines draw nothing).
struct attribute_frame {
  std::span<const float> xs, ys, ds;
  std::span<const int32_t> merged;
  const display_raster* raster = nullptr;
  float depth_offset = 0;
  float depth_scale = 1;
  int32_t eye_depth_limit = 32762;
  float char_width = 0.01f;
  float char_height = 0.02f;
  bool captions = true;
  int32_t marker_colour = 1;  // graphics parameter 3
  float token_scale = 1;
};

// The eye plane of the parallel view: a depth at or beyond it is not drawn.
inline constexpr float eye_plane_depth = 1.5f;
// The code of the caption boxes and other reserved pixels.
inline constexpr int32_t reserved_depth_code = 32762;

// The output of the graphics windows and the picture file, messages to io.
attribute_output picture_output(graphics_state& g, run::command_io& io);
// The frame of a display item call: the projected nodes of g.picture, the
// merged numbers of the node table, the call's raster and scaling, and the
// caption switch, marker colour and token scale of the model.
attribute_frame display_frame_of(graphics_state& g, const display_item_call& call);

// The caption at (0.01, 1 - 2 h) in colour 1 while captions are on.
void draw_caption(const attribute_output& out, const attribute_frame& f, std::string_view caption);

// The merged number of node n, 0 when n or its number lies outside the
// tables.
[[nodiscard]] int32_t merged_number(const attribute_frame& f, int32_t n);
// Whether merged number m has a projected point.
[[nodiscard]] bool has_point(const attribute_frame& f, int32_t m);

// The raster end of merged node m: column W x, row (1 - y) H, raster depth
// (depth - offset) scale, picture x, y.
[[nodiscard]] scan_end raster_end(const attribute_frame& f, int32_t m);
[[nodiscard]] scan_end raster_end_of(const attribute_frame& f, float x, float y, float depth);

// The node tests against the raster: pixel int(W x + 1) - 1, int((1 - y) H
// + 1) - 1, raster depth int((depth - offset) scale), -1 beyond the eye
// depth limit. Off the raster (or without a raster) every test fails.
struct node_pixel {
  bool inside = false;
  int32_t col = 0, row = 0, depth = -1;
};
[[nodiscard]] node_pixel node_pixel_of(const attribute_frame& f, int32_t m);
// The buffer equals the node's raster depth.
[[nodiscard]] bool node_front_most(const attribute_frame& f, int32_t m);
// The buffer is not above the node's raster depth.
[[nodiscard]] bool node_not_hidden(const attribute_frame& f, int32_t m);

// The depth tolerance of an edge whose ends lie span pixels apart with
// the depth difference e: int(e / s) when above 5, else 5, plus 20, s being
// span - 1 and at least 1.
[[nodiscard]] int32_t edge_depth_tolerance(float span, float e);

// The segment where the stored code of its pixel does not exceed its own by
// more than tolerance and is below 32762; steps outside the test margin and
// steps beyond the eye are hidden. The ends may come back exchanged.
void draw_line_hidden_tolerance(const stretch_pen& pen, const display_raster& d, scan_end& e1, scan_end& e2,
                                int32_t tolerance);

// k right-aligned in 8 characters without its leading blanks.
[[nodiscard]] std::string number_label_text(int32_t k);
// The number beside (x, y): corner (x + 0.0025, y + 0.0025) strictly
// inside 0 to 0.995, cells free, stored as a node label; nothing at or
// behind the eye plane.
void label_node_number(const attribute_output& out, int32_t k, float x, float y, float z, label_cell_grid& grid,
                       float scale, int32_t h);
// The number centred on (x, y), cells free, stored as an element label;
// nothing at or behind the eye plane.
void label_number_centred(const attribute_output& out, int32_t number, float x, float y, float depth,
                          label_cell_grid& grid, float char_width, float char_height, float scale, int32_t h);
// The label cells of a character: 512 w wide, int(512 h) + 1 high.
[[nodiscard]] float label_cell_scale(const attribute_frame& f);
[[nodiscard]] int32_t label_cell_height(const attribute_frame& f);

}  // namespace hf::graphics::picture_marks
