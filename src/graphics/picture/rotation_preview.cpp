// The quick picture of the merged model during a view drag.
#include "graphics/picture/rotation_preview.h"

#include <algorithm>
#include <array>

#include "graphics/picture/draw_driver.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/view_projection.h"
#include "merge/merge_state.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {

namespace rotation_preview_detail {

// Draws a coarse picture of the model on the screen: the box of its extent and every stride-th
// face record as an outline. The context overload supplies mesh tables and a node lookup, and the
// table overload prepares the window, rebuilds the view matrix and walks the records. Each face
// asks preview_projection for its corners, which refuses missing nodes and points not below the
// front depth. The projection struct holds references, so the lookup and the projector must
// outlive it.
struct preview_projection {
  const std::function<bool(int32_t n, std::array<float, 3>& point)>& node_point;
  const screen_projector& project;
  float front_depth;

  bool point(int32_t n, screen_point& p) const {
    std::array<float, 3> m{};
    if (!node_point(n, m)) return false;
    p = project(m[0], m[1], m[2]);
    return p.depth < front_depth;
  }
};

void line(graphics_state& g, const screen_point& a, const screen_point& b) {
  draw_clipped_segment(g, a.u, a.v, b.u, b.v);
}

// A closed run of up to four corners; corners 0 end it early.
void face_outline(graphics_state& g, const preview_projection& pp, const std::array<int32_t, 4>& corners,
                  int32_t count) {
  std::array<screen_point, 4> p{};
  int32_t shown = 0;
  for (int32_t c = 0; c < count; ++c) {
    if (corners[static_cast<std::size_t>(c)] <= 0) break;
    // One corner that is missing or too near drops the whole face, since nothing has been drawn
    // yet; no partial outline appears.
    if (!pp.point(corners[static_cast<std::size_t>(c)], p[static_cast<std::size_t>(shown)])) return;
    ++shown;
  }
  for (int32_t c = 0; c + 1 < shown; ++c) line(g, p[static_cast<std::size_t>(c)], p[static_cast<std::size_t>(c + 1)]);
  // Three corners give two lines and this closing one; two corners are a single line, which
  // closing would draw twice.
  if (shown > 2) line(g, p[static_cast<std::size_t>(shown - 1)], p[0]);
}

void extent_box(graphics_state& g, const screen_projector& project) {
  const std::array<float, 6>& e = g.view.model_extent;
  // An extent with a minimum above its maximum, or with a value that is not a number, fails this
  // test and gives no box.
  if (!(e[0] <= e[3] && e[1] <= e[4] && e[2] <= e[5])) return;
  std::array<screen_point, 8> c{};
  for (int k = 0; k < 8; ++k) {
    // Bits 0, 1 and 2 of k choose the maximum in x, y and z: k = 5 takes e[3], e[1] and e[5].
    c[static_cast<std::size_t>(k)] = project(e[(k & 1) ? 3 : 0], e[(k & 2) ? 4 : 1], e[(k & 4) ? 5 : 2]);
  }
  for (int k = 0; k < 8; ++k) {
    for (int bit : {1, 2, 4}) {
      // An edge joins two corners that differ in one bit and is drawn from the one with the bit
      // clear, so each of the 12 edges comes once: corner 1 leads to 3 and 5.
      if ((k & bit) == 0) line(g, c[static_cast<std::size_t>(k)], c[static_cast<std::size_t>(k | bit)]);
    }
  }
}

}  // namespace rotation_preview_detail

void draw_rotation_preview(graphics_state& g, const mesh_line_tables& t,
                           const std::function<bool(int32_t n, std::array<float, 3>& point)>& node_point,
                           int32_t pen, int32_t max_faces) {
  namespace d = rotation_preview_detail;
  if (select_viewport(g, 1) == 0 || !g.screen_ready) return;
  set_pen_colour(g, 8);
  platform::draw::clear_window();
  platform::draw::set_line_width(1);
  // The matrix must be rebuilt before the projector is made from it, or the preview could show an
  // earlier view.
  rebuild_view_matrix(g.view, g.view.axis_scales, g.matrix);
  const screen_projector project(g.view, g.matrix, g.view.perspective_angle, g.view.zoom_factor);
  set_pen_colour(g, 7);
  d::extent_box(g, project);
  // The count is held to the whole six-word records present in faces, so the subspan below stays
  // inside.
  const int32_t records = std::min(std::max({t.n3d, t.n2d, t.n1d}), static_cast<int32_t>(t.faces.size() / 6));
  if (records <= 0 || max_faces <= 0) return;
  // 60000 records with max_faces 20000 give a stride of 3, so records 1, 4, 7 and so on are read;
  // with fewer records than max_faces the stride is 1.
  const int32_t stride = std::max(1, records / max_faces);
  const d::preview_projection pp{node_point, project,
                                 g.picture.front_clip_depth > 0 ? g.picture.front_clip_depth : 1.5f};
  set_pen_colour(g, pen);
  for (int32_t r = 1; r <= records; r += stride) {
    const auto f = t.faces.subspan(static_cast<std::size_t>(r - 1) * 6, 6);
    // The limits are running ends in one list: 3D faces up to n3d, then 2D up to n2d, then
    // two-node lines.
    if (r <= t.n3d) {
      if (t.kinds[2] && shown_code(t, f[4], true) == 1) d::face_outline(g, pp, face_record_corners(f), 4);
    } else if (r <= t.n2d) {
      if (t.kinds[1] && shown_code(t, f[4], false) == 1) d::face_outline(g, pp, {f[0], f[1], f[2], f[3]}, 4);
    } else if (t.kinds[0] && shown_code(t, f[4], false) == 1) {
      d::face_outline(g, pp, {f[0], f[1], 0, 0}, 2);
    }
  }
}

void draw_rotation_preview(graphics_state& g, merge::merge_context& mc, int32_t max_faces) {
  run::run_context& rc = mc.rc;
  const merge::node_table_view nodes = merge::global_node_table(rc);
  if (nodes.node_count <= 0) {
    // Without nodes the call still clears the window and draws the extent box if there is one; the
    // empty tables end it before any lookup.
    draw_rotation_preview(g, mesh_line_tables{}, [](int32_t, std::array<float, 3>&) { return false; }, 1, 0);
    return;
  }
  const mesh_line_tables t = mesh_tables_of(mc, nodes.block(3));
  const auto node_point = [&nodes](int32_t n, std::array<float, 3>& p) {
    if (!nodes.has_node(n)) return false;
    p = {nodes.x(n), nodes.y(n), nodes.z(n)};
    return true;
  };
  draw_rotation_preview(g, t, node_point, rc.settings.get_graphics_parameter(1), max_faces);
}

}  // namespace hf::graphics
