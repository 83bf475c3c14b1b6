// The depth of what is seen under the picture centre (0.5, 0.5): the screen
// segment classes of a face's edges, the depth at the centre of one
// projected quadrilateral, and the ranges of those depths over the shown
// mesh faces and the shown surfaces. A view that turns about its centre puts
// that centre on the middle of such a range.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "graphics/graphics_state.h"
#include "graphics/view/depth_ranges.h"

namespace hf::graphics {

enum class line_step_kind : int32_t { level = 1, shallow = 2, steep = 3, upright = 4 };

// A screen segment from (xa, ya) to (xb, yb), dx = xb - xa, dy = yb - ya.
// level (|dy| <= 3.16e-18): rise dy/dx (0 for dx near 0), slope dx/dy or
// +-3.16e18; inverse and constant 0. Otherwise inverse 1/dy and: shallow
// (|dx| > |dy|) slope dx/dy, rise dy/dx, the line y = rise x + constant;
// upright (|dx| below 3.16e-18 |dy|) slope 0; steep slope dx/dy, the line
// x = slope y + constant.
struct line_steps {
  float slope = 0, inverse = 0, rise = 0, constant = 0;
  line_step_kind kind = line_step_kind::level;
};
line_steps setup_line_steps_wire(float xa, float ya, float xb, float yb);

// The corners of a face: screen x, screen y, depth.
struct face_corners {
  std::array<float, 4> x{}, y{}, z{};
};

// The point near which faces are sought and the half-size of the search.
struct depth_reference {
  float x = 0.5f, y = 0.5f, depth = 0.0f, reach = huge_real;
};

// True when the first count corners cover the picture centre and come
// near the reference point in x, y and depth.
bool face_meets_centre(const face_corners& f, int count, const depth_reference& ref);

// The depth of the face at the picture centre, when the row y = 0.5 crosses
// it with the centre between its crossings: the minimum takes it always, the
// maximum only when it is at most far_depth. The corners are reordered.
void quad_depth_at_centre(face_corners& f, depth_range& r);

// The records 1..n of the linear face table (6 words; corners words 1-4
// through the node map into u, v, w) whose material and part are shown,
// each as a face that meets the centre. A record naming a node, material or
// part outside its table is passed over.
struct depth_face_tables {
  std::span<const float> u, v, w;
  std::span<const int32_t> faces;
  int32_t count = 0;
  std::span<const int32_t> node_map;
  std::span<const int32_t> material_headers;  // 10 words a material
  std::span<const int32_t> part_ranges;       // 31 words a part
};
void face_depth_range(const depth_face_tables& t, const depth_reference& ref, depth_range& r);

// The shown surfaces' faces under the centre (surface headers of 5 words,
// their data in surface_index), their points projected through the view
// without perspective. When any face counts the range becomes theirs alone;
// otherwise it is left as the caller gave it. Data that runs past the index
// is passed over.
void surface_depth_under_centre(const physical_view_state& view, const physical_view_matrix& matrix,
                                std::span<const int32_t> surface_table, std::span<const int32_t> surface_index,
                                const depth_reference& ref, depth_range& r);

}  // namespace hf::graphics
