// Faceted surfaces of the view picture: the facets lit through the face
// rasteriser and outlined in white, or filled smooth-shaded alone.
#include "graphics/raster/faceted_surface_view.h"

#include <algorithm>
#include <optional>

#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/shaded_face.h"
#include "graphics/raster/surface_colours.h"

namespace hf::graphics {
namespace faceted_surface_view_detail {

// The corner indices (from 0) of facet f and its corners on screen; empty
// when a corner number lies outside the point lists.
struct facet_corners {
  std::array<std::size_t, 4> point{};
  std::array<float, 4> row{}, column{}, depth{};
  bool triangle = false;
};

// Turns the four point numbers of record f into indices from 0 and copies their screen positions.
// The words are read without a bound check, so the caller keeps f below facets_held. With 10
// points, number 10 becomes index 9, while 0 or 11 rejects the whole facet.
std::optional<facet_corners> facet_at(const surface_screen_points& p, std::span<const int32_t> facets, std::size_t f) {
  facet_corners c;
  for (std::size_t k = 0; k < 4; ++k) {
    const int32_t n = facets[f * facet_record_words + k];
    // Zero would pass the size comparison alone, and n - 1 would then wrap to a huge index.
    if (n < 1 || static_cast<std::size_t>(n) > p.size()) return std::nullopt;
    c.point[k] = static_cast<std::size_t>(n - 1);
    c.row[k] = p.row[c.point[k]];
    c.column[k] = p.column[c.point[k]];
    c.depth[k] = p.depth[c.point[k]];
  }
  // Compares point numbers, not positions: 5 6 7 7 is a triangle, while 5 6 7 8 stays a
  // quadrilateral even if points 7 and 8 coincide on screen.
  c.triangle = facets[f * facet_record_words + 2] == facets[f * facet_record_words + 3];
  return c;
}

// The records the span holds of those the count names.
std::size_t facets_held(std::span<const int32_t> facets, int32_t facet_count) {
  // The division drops a trailing partial record: 11 words hold 2 records, so a count of 5 gives
  // 2. A negative count is caught before the cast could make it huge.
  return facet_count < 1 ? 0 : std::min(static_cast<std::size_t>(facet_count), facets.size() / facet_record_words);
}

// Calls draw(corners, smallest column, largest column) for every facet in
// view: the faces of both renderers.
template <typename Draw>
void for_each_facet_in_view(const view_raster& v, const surface_screen_points& p, std::span<const int32_t> facets,
                            std::size_t count, Draw&& draw) {
  for (std::size_t f = 0; f < count; ++f) {
    const std::optional<facet_corners> c = facet_at(p, facets, f);
    if (!c || !surface_face_in_view(v, c->row, c->column)) continue;
    const auto [lo, hi] = std::minmax_element(c->column.begin(), c->column.end());
    draw(*c, *lo, *hi);
  }
}

}  // namespace faceted_surface_view_detail

void view_faceted_surface(render_state& rs, const view_raster& v, int32_t surface_number,
                          const surface_screen_points& p, std::span<const int32_t> facets, int32_t facet_count) {
  using namespace faceted_surface_view_detail;
  if (rs.image.colour_model == 0) return;
  const std::size_t count = facets_held(facets, facet_count);
  // Named so that it lives until the function returns and spans both passes; an unnamed temporary
  // would be destroyed at the end of this statement.
  const surface_lighting_scope two_sided(rs);
  apply_surface_colour(rs, surface_number);
  for_each_facet_in_view(v, p, facets, count, [&](const facet_corners& c, float lo, float hi) {
    shaded_face face;
    face.row = c.row;
    face.column = c.column;
    face.depth = c.depth;
    face.smallest_column = lo;
    face.largest_column = hi;
    // A triangle goes in as a four-cornered face whose third and fourth corners coincide.
    face.triangle_flag = 0;
    rasterise_shaded_face(rs, v, face);
  });
  // The edges are a second pass, begun once every facet is filled, so no later fill of this
  // surface can paint over an edge already drawn.
  set_white_line_colour(rs);
  line_step_values steps;
  for (std::size_t f = 0; f < count; ++f) {
    const std::optional<facet_corners> c = facet_at(p, facets, f);
    // Only facets with bad point numbers are skipped here; the view test of the fill pass is not
    // repeated for edges.
    if (!c) continue;
    const std::array<std::size_t, 4>& k = c->point;
    draw_surface_segment(v, rs.image, p, k[0], k[1], steps);
    draw_surface_segment(v, rs.image, p, k[1], k[2], steps);
    // For facet 5 6 7 7 this edge would run from point 7 to itself. The other three calls draw
    // 5-6, 6-7 and 7-5, which closes the triangle.
    if (!c->triangle) draw_surface_segment(v, rs.image, p, k[2], k[3], steps);
    draw_surface_segment(v, rs.image, p, k[3], k[0], steps);
  }
}

void view_faceted_surface_fill(render_state& rs, const view_raster& v, int32_t surface_number,
                               const surface_screen_points& p, std::span<const int32_t> facets, int32_t facet_count) {
  using namespace faceted_surface_view_detail;
  if (rs.image.colour_model == 0) return;
  const std::size_t count = facets_held(facets, facet_count);
  const surface_lighting_scope two_sided(rs);
  apply_surface_colour(rs, surface_number);
  // Picks facets exactly as view_faceted_surface does, but no corner colours are set here and no
  // edge pass follows.
  for_each_facet_in_view(v, p, facets, count, [&](const facet_corners& c, float lo, float hi) {
    lit_corners face;
    face.row = c.row;
    face.column = c.column;
    face.depth = c.depth;
    fill_lit_face(rs, v, face, lo, hi);
  });
}

}  // namespace hf::graphics
