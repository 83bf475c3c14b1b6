// What the segment and load pictures share: the model, raster and depth
// scaling of the display picture, the caption and marker colours, the
// projection of a segment record's corners and their visibility test, and
// the small glyphs drawn at a segment.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "graphics/display/display_item_call.h"
#include "graphics/attributes/attribute_glyphs.h"
#include "graphics/graphics_state.h"
#include "graphics/raster/raster_symbols.h"
#include "graphics/raster/segment_scan.h"
#include "merge/merge_state.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::graphics {

// A segment's four corners: picture u, v and depth, raster column, row and
// raster depth.
struct projected_segment {
  std::array<float, 4> u{}, v{}, depth{};
  std::array<float, 4> column{}, row{}, raster_depth{};
  bool triangle = false;
};

// How a corner is compared with the raster value v under it (d its raster
// depth truncated): within(t) keeps |v - d| <= t, not_behind keeps
// v <= d + 1.
struct segment_depth_test {
  bool symmetric = true;
  int32_t tolerance = 0;
  static segment_depth_test within(int32_t t) { return {true, t}; }
  static segment_depth_test not_behind() { return {false, 1}; }
};

// A triangle repeats a corner: corner 1 equals corner 2 or 4, or corner 3
// equals corner 2 or 4.
bool is_triangle_segment(int32_t n1, int32_t n2, int32_t n3, int32_t n4);

struct picture_node {
  float u = 0, v = 0, depth = 0;
};

class segment_picture_frame {
 public:
  segment_picture_frame(graphics_state& g, const display_item_call& call);

  // False when the call has no model, raster or scaling, or the raster
  // does not fit its buffers: the picture draws nothing.
  bool ready() const { return ready_; }
  merge::merge_context& model() const { return *call_.model; }
  float token_scale() const;
  float width() const { return static_cast<float>(raster_->width); }
  float height() const { return static_cast<float>(raster_->height); }
  const display_raster& raster() const { return *raster_; }
  const stretch_pen& pen() const { return pen_; }

  // The caption in white at (0.01, 1 - 2h) while captions are on.
  void caption(std::string_view text) const;
  // Graphics parameter 3 (and the other parameters).
  void marker_colour() const;
  int32_t graphics_parameter(int k) const;

  // Every record of the segment file, from the first; a failed read ends.
  void for_each_segment(const std::function<void(const run::shell_record&)>& visit) const;

  // The merged number of node n (1 to N) when it has projected
  // coordinates.
  std::optional<int32_t> merged_of(int32_t n) const;
  std::optional<picture_node> node_point(int32_t n) const;
  int32_t node_count() const { return nodes_.node_count; }
  const merge::node_table_view& nodes() const { return nodes_; }

  // The corners of words 1 to 4; false when one has no projected point.
  bool project(const run::shell_record& r, projected_segment& s) const;
  // Every corner in front of the eye limit, on the raster and passing the
  // depth test.
  bool corners_visible(const projected_segment& s, segment_depth_test test) const;
  // Raster value at pixel (i, j); 0 outside.
  int32_t raster_value(int32_t i, int32_t j) const;

  // The arrow of centred points from tail to head, head at head, hidden-line
  // tested through the raster.
  void arrow(const centred_point& head, const centred_point& tail, float size) const;
  // Both ends raised by the segment's depth change per pixel, then by 2,
  // limited to the eye, and the segment drawn hidden-line tested.
  void raise_and_draw(scan_end& e1, scan_end& e2) const;

  graphics_state& g;
  raster_depth_scaling scaling;

 private:
  const display_item_call& call_;
  const display_raster* raster_ = nullptr;
  merge::node_table_view nodes_;
  stretch_pen pen_;
  bool ready_ = false;
};

// A face-on mark of fixed strokes no farther than 0.006 size from (x, y):
// a plus for kind 0 (facing the viewer), a cross for kind 1; strokes with
// an end outside the unit square are left out.
void draw_constraint_symbol(graphics_state& g, float x, float y, float size, int32_t kind);

}  // namespace hf::graphics
