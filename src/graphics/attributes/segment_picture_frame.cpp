// The frame of the segment and load pictures: record reading, corner
// projection onto the display raster, the corner visibility test and the
// hidden-line drawing of their glyphs.
#include "graphics/attributes/segment_picture_frame.h"

#include <algorithm>
#include <cmath>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/raster/display_depth.h"
#include "graphics/raster/hidden_line_segments.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_context.h"

namespace hf::graphics {

// Node numbers are compared, not positions, and only between neighbouring corners. Corners 5 6 7 7
// make a triangle, while 5 6 5 7, where opposite corners agree, do not.
bool is_triangle_segment(int32_t n1, int32_t n2, int32_t n3, int32_t n4) {
  return n1 == n2 || n1 == n4 || n3 == n2 || n3 == n4;
}

// The early returns leave ready_ false, and raster_ may then be null. Since width(), height() and
// raster() dereference it, ready() has to be checked before anything else is used. The frame keeps
// references to the graphics state and to the call, so both must outlive it.
segment_picture_frame::segment_picture_frame(graphics_state& gs, const display_item_call& call)
    : g(gs), call_(call), raster_(call.raster), pen_(picture_pen(gs)) {
  if (call.model == nullptr || call.raster == nullptr || call.scaling == nullptr) return;
  if (!raster_buffers_fit(*call.raster) || call.raster->width <= 0 || call.raster->height <= 0) return;
  scaling = *call.scaling;
  nodes_ = merge::global_node_table(call.model->rc);
  ready_ = true;
}

float segment_picture_frame::token_scale() const { return model().phase.picture.token_scale_factor; }

// Leaves the pen on colour 1, so a picture has to set its marker colour after the caption.
void segment_picture_frame::caption(std::string_view text) const {
  if (model().rc.pictures.caption_flag == 0 || text.empty()) return;
  set_pen_colour(g, 1);
  draw_text_at(g, 0.01f, 1.0f - 2.0f * g.text.char_height, text, 0);
}

int32_t segment_picture_frame::graphics_parameter(int k) const {
  return model().rc.settings.get_graphics_parameter(k);
}

void segment_picture_frame::marker_colour() const { set_pen_colour(g, graphics_parameter(3)); }

// Each pass rewinds the one shared segment file, so a picture can make several passes, but a
// visitor must not read or rewind that file itself. When a read fails, the segments already
// visited stay drawn.
void segment_picture_frame::for_each_segment(const std::function<void(const run::shell_record&)>& visit) const {
  auto& file = model().rc.scratch.shells;
  file.rewind();
  while (!file.at_end()) {
    run::shell_record r{};
    if (file.read_next(r) != 0) return;
    visit(r);
  }
}

std::optional<int32_t> segment_picture_frame::merged_of(int32_t n) const {
  if (!nodes_.has_node(n)) return std::nullopt;
  const int32_t m = nodes_.merged_number(n);
  // The shortest of the three coordinate arrays sets the bound, so node_point can index all of
  // them with the 1-based number less one.
  const std::size_t count = std::min({g.picture.u.size(), g.picture.v.size(), g.picture.w.size()});
  if (m < 1 || static_cast<std::size_t>(m) > count) return std::nullopt;
  return m;
}

std::optional<picture_node> segment_picture_frame::node_point(int32_t n) const {
  const std::optional<int32_t> m = merged_of(n);
  if (!m) return std::nullopt;
  const std::size_t k = static_cast<std::size_t>(*m - 1);
  return picture_node{g.picture.u[k], g.picture.v[k], g.picture.w[k]};
}

// On false the corners before the missing one are already written, so s must then not be used. A
// triangle's repeated corner is projected like any other, which keeps all four entries filled.
bool segment_picture_frame::project(const run::shell_record& r, projected_segment& s) const {
  for (std::size_t k = 0; k < 4; ++k) {
    const std::optional<picture_node> p = node_point(r[k]);
    if (!p) return false;
    s.u[k] = p->u;
    s.v[k] = p->v;
    s.depth[k] = p->depth;
    s.column[k] = width() * p->u;
    // v grows upward and rows grow downward: with a height of 400, v = 0.75 gives row 100.
    s.row[k] = (1.0f - p->v) * height();
    s.raster_depth[k] = (p->depth - scaling.depth_offset) * scaling.depth_scale;
  }
  s.triangle = is_triangle_segment(r[0], r[1], r[2], r[3]);
  return true;
}

int32_t segment_picture_frame::raster_value(int32_t i, int32_t j) const { return stored_owner(*raster_, i, j); }

bool segment_picture_frame::corners_visible(const projected_segment& s, segment_depth_test test) const {
  for (std::size_t k = 0; k < 4; ++k) {
    const float q = s.raster_depth[k];
    // Written as a negated comparison so that a depth that is not a number also fails.
    if (!(q < static_cast<float>(scaling.depth_limit))) return false;
    if (!(s.column[k] > -1.0f && s.column[k] < width() && s.row[k] > -1.0f && s.row[k] < height())) return false;
    const int32_t i = static_cast<int32_t>(s.column[k]), j = static_cast<int32_t>(s.row[k]);
    if (i < 0 || j < 0 || i >= raster_->width || j >= raster_->height) return false;
    const int32_t v = raster_value(i, j);
    // Very large negative depths are replaced before the cast, because converting a float outside
    // the 32-bit range is undefined.
    const int32_t d = q > -2.0e9f ? static_cast<int32_t>(q) : INT32_MIN / 2;
    // With d = 100, a symmetric tolerance of 5 accepts raster values 95 to 105, while the
    // one-sided test with tolerance 1 accepts everything up to 101.
    if (test.symmetric ? std::abs(v - d) > test.tolerance : v > d + test.tolerance) return false;
  }
  return true;
}

void segment_picture_frame::arrow(const centred_point& head, const centred_point& tail, float size) const {
  symbol_raster_mapping m;
  m.depth_offset = scaling.depth_offset;
  m.depth_scale = scaling.depth_scale;
  m.depth_divisor = g.view.zoom_factor != 0.0f ? g.view.zoom_factor : 1.0f;
  m.width = width();
  m.height = height();
  const physical_view_state& view = g.view;
  // Works in place: centred coordinates go in, and picture u, v and depth come out in the same
  // three variables.
  const centred_to_picture to_picture = [&view](float& x, float& y, float& z) {
    const screen_point p = perspective_scale_3d(view, x, y, z);
    x = p.u;
    y = p.v;
    z = p.depth;
  };
  draw_arrow_3d(pen_, *raster_, to_picture, m, head, tail, size);
}

// Changes the caller's ends, so passing the same pair twice raises them twice. On entry x and y
// are pixels and p is raster depth; q and r are filled here as picture coordinates.
void segment_picture_frame::raise_and_draw(scan_end& e1, scan_end& e2) const {
  const float d = e2.p - e1.p;
  const float l = std::max(std::fabs(e2.x - e1.x), std::fabs(e2.y - e1.y));
  float rise = 0.0f;
  // Ends 10 columns and 4 rows apart with depths differing by 50 give a rise of 5, so each end
  // goes up by 7. A segment of no pixel length, or an extremely steep one, keeps a rise of 0 and
  // goes up by 2 only, which avoids dividing by zero.
  if (1.0e8f * l > std::fabs(d) && l > 0.0f) rise = std::fabs(d) / l;
  const float limit = static_cast<float>(scaling.depth_limit);
  for (scan_end* e : {&e1, &e2}) {
    e->p = std::min(e->p + rise + 2.0f, limit);
    e->q = e->x / width();
    e->r = 1.0f - e->y / height();
  }
  draw_line_hidden(pen_, *raster_, e1, e2);
}

void draw_constraint_symbol(graphics_state& g, float x, float y, float size, int32_t kind) {
  const float a = 0.006f * size;
  const std::array<std::array<float, 4>, 2> plus{{{-a, 0, a, 0}, {0, -a, 0, a}}};
  const std::array<std::array<float, 4>, 2> cross{{{-a, -a, a, a}, {-a, a, a, -a}}};
  const auto inside = [](float u, float v) { return u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f; };
  for (const auto& s : kind == 0 ? plus : cross) {
    const float u1 = x + s[0], v1 = y + s[1], u2 = x + s[2], v2 = y + s[3];
    // A stroke is dropped whole, not clipped. For a plus of size 1 at x = 0.003, well away from
    // the other edges, the horizontal stroke would start at -0.003 and is left out, while the
    // vertical one is drawn.
    if (inside(u1, v1) && inside(u2, v2)) draw_viewport_segment(g, u1, v1, u2, v2);
  }
}

}  // namespace hf::graphics
