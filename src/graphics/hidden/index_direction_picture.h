// The index-direction picture of the display: the element faces filled into
// the raster, every visible face edge drawn in the colour of the index
// direction it runs along, the line elements in white and, when asked, the
// node index labels.
#pragma once

#include <cstdint>
#include <span>

#include "graphics/attributes/label_placement.h"
#include "graphics/hidden/quad_fill_family.h"
#include "graphics/hidden/node_index_labels.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/segment_walk.h"

namespace hf::graphics {

// Words of a face record: four corner nodes, the packed word (bits 0-11
// material, 12-23 part, 24-26 direction code, 27-30 line flags of edges 1-4)
// and one more.
inline constexpr int32_t index_face_record_words = 6;

// The face list and the display tables. Entries 1 to faces_3d are faces of
// solid elements, to faces_2d shell elements, to entries line elements
// (words 1 and 2 their nodes). material_headers are 10 words a material
// (word 5 shown), part_display 31 words a part (word 11 shown). Option words
// of the labels command: with_part, outline, labels.
struct index_direction_input {
  std::span<const int32_t> faces;
  int32_t entries = 0, faces_3d = 0, faces_2d = 0;
  std::span<const int32_t> material_headers;
  index_label_nodes nodes;  // projected nodes, part records, depth mapping and limit
  int32_t with_part = 0, outline = 0, labels = 0;
  int32_t two_sided_faces = 0;
  float token_scale = 1.0f;
};

// Pen of the picture: the vector lines, the pen colour and the label text.
struct index_direction_pen {
  stretch_pen lines;
  index_label_pen text;
};

// The pen colours of the index directions i, j, k and of line elements.
inline constexpr int32_t index_colour_i = 3, index_colour_j = 7, index_colour_k = 2, index_colour_line = 1;

// Draws the picture over the cleared raster d. The label grid is cleared
// whole; the outline array is cleared up to the raster's bit count (at most
// its own length). Buffers shorter than the raster get nothing drawn.
void draw_index_direction_picture(const index_direction_input& in, display_raster& d, label_cell_grid& label_grid,
                                  std::span<uint32_t> outline, const index_direction_pen& pen);

}  // namespace hf::graphics
