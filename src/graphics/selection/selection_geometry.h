// The stored geometry that the selection, its highlight and the drag
// preview read: the point blocks, cell masks, facet tables and edge lists of
// the shown surfaces in the surface index, the members of composite
// surfaces, the points of 3-D curves, and the frame mapping of the physical
// window (the view's projection, the fixed view's screen shift, the frame).
//
// Every block is checked against the array that holds it: a surface whose
// counts or positions run outside the surface index is read as having no
// such block, and a point number outside its block names no point.
#pragma once

#include <array>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/view/polyline_buffer.h"
#include "graphics/view/view_projection.h"
#include "run/work_space/work_space.h"

namespace hf::graphics {

// n points in words: point k (from 1) has x at first + (k - 1) step, y
// stride words after its x and z stride words after its y. Blocks of x, y
// and z runs have step 1 and stride n; x, y, z triples step 3 and stride 1.
struct point_block {
  std::span<const int32_t> words;
  int64_t first = 0, stride = 0, count = 0, step = 1;
  bool has(int64_t k) const { return k >= 1 && k <= count; }
  float x(int64_t k) const { return at(first + (k - 1) * step); }
  float y(int64_t k) const { return at(first + (k - 1) * step + stride); }
  float z(int64_t k) const { return at(first + (k - 1) * step + 2 * stride); }

 private:
  float at(int64_t i) const { return std::bit_cast<float>(words[static_cast<std::size_t>(i)]); }
};
// The block when all three runs fit in the words, else an empty one.
point_block make_point_block(std::span<const int32_t> words, int64_t first, int64_t stride, int64_t count);

enum class surface_form { grid, trimmed, polygon };
surface_form form_of_surface_type(int32_t type_code);

// One shown surface as its data block stores it.
struct stored_surface {
  int32_t number = 0, type_code = 0;
  surface_form form = surface_form::grid;
  int32_t nu = 0, nv = 0;        // grid points (grid and trimmed forms)
  point_block grid;              // grid: the nu x nv points, first index fastest
  point_block points;            // trimmed: all nu nv + extra points; polygon: the nodes
  point_block edge_points;       // the points the edge list numbers (trimmed: the extra points)
  std::span<const int32_t> cell_mask;   // trimmed: bit (i - 1)(nv - 1) + j - 1 for cell (i, j)
  std::span<const int32_t> triangles;   // trimmed: 9 words a boundary triangle
  std::span<const int32_t> elements;    // polygon: 4 node numbers an element
  std::span<const int32_t> edge_list;   // trimmed, polygon: from the list's start to the index's end
};

// Nearest integer of a stored real count, x + 0.5 truncated; -1 for a value
// that is no count.
int32_t stored_count(float value);

// The surface's header is shown (type above 0, display word 1, data position
// 0 or more) and its data block fits the index: its layout. The other
// surfaces give nothing.
std::optional<stored_surface> read_shown_surface(const run::work_space& ws, int32_t s);
int32_t surface_type_code(const run::work_space& ws, int32_t s);  // 0 when there is no header

// The members of a composite surface (type 10), in list order; empty for
// another type or a list outside its array.
std::vector<int32_t> composite_members(const run::work_space& ws, int32_t s);

// The points of 3-D curve c when it is defined, shown and its points lie in
// the point array.
std::optional<point_block> shown_curve_points(const run::work_space& ws, int32_t c);
int32_t curve_count(const run::work_space& ws);

// The groups of an edge list (a count, that many point numbers), stopping at
// a count of 0 or less or at the end of the words. Calls group(number from
// 1, its point numbers); the last group may be cut short by the end of the
// words. Returns the position after the end mark (the list's length when it
// has none).
template <class F>
int64_t for_each_list_group(std::span<const int32_t> list, F&& group) {
  int64_t at = 0;
  int32_t number = 0;
  const auto size = static_cast<int64_t>(list.size());
  while (at < size) {
    const int32_t n = list[static_cast<std::size_t>(at)];
    if (n <= 0) return at + 1;
    const int64_t end = std::min<int64_t>(size, at + 1 + n);
    group(++number, list.subspan(static_cast<std::size_t>(at + 1), static_cast<std::size_t>(end - at - 1)));
    at = at + 1 + n;
  }
  return size;
}

// A rectangle of the window: x0, y0, width, height in window units.
struct picture_frame_box {
  float x0 = 0, y0 = 0, width = 0, height = 0;
};

// Model points to the window: the physical view's projection (its
// perspective value and zoom), less the screen shift while the view is
// fixed, scaled by the frame.
class frame_mapping {
 public:
  frame_mapping(const graphics_state& g, const picture_frame_box& frame)
      : project_(g.view, g.matrix, g.view.perspective_angle, g.view.zoom_factor),
        shift_(g.view.shift_mode == 1 ? g.view.screen_shift : std::array<float, 2>{}),
        frame_(frame) {}
  // Normalised picture coordinates (0 to 1 across the frame).
  std::array<float, 2> normalised(float x, float y, float z) const {
    const screen_point p = project_(x, y, z);
    return {p.u - shift_[0], p.v - shift_[1]};
  }
  std::array<float, 2> operator()(float x, float y, float z) const {
    const auto s = normalised(x, y, z);
    return {frame_.x0 + frame_.width * s[0], frame_.y0 + frame_.height * s[1]};
  }
  const picture_frame_box& frame() const { return frame_; }

 private:
  screen_projector project_;
  std::array<float, 2> shift_;
  picture_frame_box frame_;
};

// The polyline buffer clipped to a frame, drawing mapped model points.
struct mapped_lines {
  polyline_buffer& buffer;
  const frame_mapping& map;
  void clip_to_frame() const {
    const picture_frame_box& f = map.frame();
    set_polyline_clip_box(buffer, f.x0, f.y0, f.x0 + f.width, f.y0 + f.height);
  }
  void begin() const { begin_polyline(buffer); }
  void point(float x, float y, float z) const { add_polyline_point(buffer, map(x, y, z)); }
  void mapped(const std::array<float, 2>& p) const { add_polyline_point(buffer, p); }
  void end() const { end_polyline(buffer); }
  // One polyline through the listed points of a block; numbers outside the
  // block are left out.
  void block_polyline(const point_block& b, std::span<const int32_t> numbers) const;
};

}  // namespace hf::graphics
