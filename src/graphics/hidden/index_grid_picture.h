// The hidden-line picture of the computational window's index grid: the
// faces of the reduced index space filled into the window's own raster, then
// the surviving pieces of their outlines and of the marked edges drawn.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/hidden/quad_fill_family.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_walk.h"

namespace hf::part {
class attribute_reader;
}

namespace hf::graphics {

// Which faces and edges of the reduced index space exist (code above 0),
// and whether an edge or a face holding it is marked in the second columns
// of the face and edge bit tables. Directions 1 (i) to 3 (k).
class index_grid_items {
 public:
  virtual ~index_grid_items() = default;
  virtual bool face(int32_t d, int32_t i, int32_t j, int32_t k) const = 0;
  virtual bool edge(int32_t d, int32_t i, int32_t j, int32_t k) const = 0;
  virtual bool edge_or_face_marked(int32_t d, int32_t i, int32_t j, int32_t k) const = 0;
};

// The projected grid and its tables. Point (i, j, k) of the grid arrays is
// entry (i - 1) + ((k - 1) nj + j - 1) ni; y normalised upward. The bit
// tables hold six columns of their column length each; maps[d] is the
// reduced index map of direction d (entry 0 keeps an index out).
struct index_grid_input {
  std::span<const float> grid_y, grid_x, grid_depth;
  int32_t ni = 0, nj = 0, nk = 0;
  std::span<const int32_t> face_hide_bits;
  int32_t face_column_words = 0;
  std::span<const int32_t> edge_show_bits;
  int32_t edge_column_words = 0;
  std::array<std::span<const int32_t>, 3> maps{};
  float depth_offset = 0, depth_scale = 1;
  const index_grid_items* items = nullptr;
};

// Runs the face depth pass, the marked-edge depth pass, the face outline pass
// and the marked-edge pass over the cleared raster d, drawing with pen.
// Grids whose arrays are shorter than ni nj nk, and buffers shorter than
// the raster, draw nothing.
void render_index_grid_hidden_lines(const index_grid_input& in, display_raster& d, const stretch_pen& pen);

// The items of the current part as its attribute sections record them, with
// the face and edge bit tables of the picture.
class attribute_index_grid_items final : public index_grid_items {
 public:
  attribute_index_grid_items(const part::attribute_reader& r, std::span<const int32_t> face_bits,
                             int32_t face_words, std::span<const int32_t> edge_bits, int32_t edge_words)
      : r_(r), face_bits_(face_bits), face_words_(face_words), edge_bits_(edge_bits), edge_words_(edge_words) {}
  bool face(int32_t d, int32_t i, int32_t j, int32_t k) const override;
  bool edge(int32_t d, int32_t i, int32_t j, int32_t k) const override;
  bool edge_or_face_marked(int32_t d, int32_t i, int32_t j, int32_t k) const override;

 private:
  const part::attribute_reader& r_;
  std::span<const int32_t> face_bits_;
  int32_t face_words_;
  std::span<const int32_t> edge_bits_;
  int32_t edge_words_;
};

}  // namespace hf::graphics
