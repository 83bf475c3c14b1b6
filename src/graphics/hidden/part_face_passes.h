// The part picture's hidden-line passes over the faces and marked edges of
// the current part: the depth pass writes face cells and lines into the
// raster, the line pass draws the line pixels that survived all depth passes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_walk.h"
#include "graphics/view/part_region_walk.h"

namespace hf::graphics {

// The projected nodes of the part, indexed like its full nodes (node (I, J, K)
// at part_region::node), and the picture's bit tables: face_hide_bits and
// edge_show_bits have six columns of the given words each; columns 1 to 3
// (i, j, k) are read. A set face bit keeps a face out; a set edge bit puts a
// live edge in as a line.
struct part_face_inputs {
  std::span<const float> node_y, node_x, node_depth;  // normalised y (up), x, view depth
  std::span<const int32_t> face_hide_bits;
  int32_t face_column_words = 0;
  std::span<const int32_t> edge_show_bits;
  int32_t edge_column_words = 0;
};

// The depth scaling of the raster buffers.
using part_depth_scaling = raster_depth_scaling;

// A node on the raster: pixel column x, pixel row y (from the top), scaled
// depth z and its normalised x, y.
struct part_screen_node {
  float x = 0, y = 0, z = 0, nx = 0, ny = 0;
};

// The one place both passes compute a node's raster position and depth.
part_screen_node part_node_on_raster(float nx, float ny, float depth, int32_t w, int32_t h,
                                     const part_depth_scaling& s);

// What the walk over the part's selected items hands on: a cell of a live
// linear face (4 node entries, in order around it), a 2 x 2 patch of a live
// quadratic face (9 node entries row by row), a step of a live side of a face
// that is not live, a step of a marked edge.
class part_face_items {
 public:
  virtual ~part_face_items() = default;
  virtual void cell(const std::array<int64_t, 4>& nodes) = 0;
  virtual void patch(const std::array<int64_t, 9>& nodes) = 0;
  virtual void side_step(int64_t a, int64_t b) = 0;
  virtual void edge_step(int64_t a, int64_t b) = 0;
};

// The six sweeps (i-, j-, k-faces, then i-, j-, k-edges; k outermost, i
// innermost) with the selection both passes share: the attribute tests, the
// face hide bits, the edge show bits and the liveness tests. A map entry 0
// keeps out every item touching its reduced index; items naming nodes
// outside the node arrays are skipped.
void walk_part_face_items(const part_region& part, const part_face_inputs& in, part_face_items& items);

// Writes the selected faces (filled, outlines as lines), the live sides of
// faces that are not live and the marked edges into the raster. Buffers
// shorter than the raster are not written.
void render_part_face_depth(const part_region& part, const part_face_inputs& in, display_raster& d,
                            const part_depth_scaling& s);

// Draws through pen the visible runs of every line the depth pass wrote.
void render_part_face_lines(const part_region& part, const part_face_inputs& in, const display_raster& d,
                            const part_depth_scaling& s, const stretch_pen& pen);

}  // namespace hf::graphics
