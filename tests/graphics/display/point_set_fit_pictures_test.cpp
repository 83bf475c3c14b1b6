// The pictures of the point-set fit on a fixture of four bulged degree-2
// boundary curves of two spans each and a skewed 3 x 2 grid: what each
// picture draws with the panel closed, with curves only and with a grid, the
// order of the line pictures, one-row grids and cells crossing the border.
#include "graphics/display/point_set_fit_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "graphics/display/bspline_curve_drawing.h"
#include "graphics/display/point_set_fit_depth.h"
#include "point_set_tail_words.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/image_buffer.h"
#include "platform/graphics_services.h"

namespace hf::graphics::point_set_fit_pictures_test {
namespace {

using point = std::array<float, 3>;
using pane_point = std::array<float, 2>;

// No points (p = 3); degree 2, knots 0 0 0 0.5 1 1 1 for each curve, 13
// shared control points around a bent square; two fit records of 11 words,
// r = 0; then the grid record at word 107.
struct fit_fixture {
  std::vector<int32_t> w{0, 0};
  bool panel = true;
  static constexpr int64_t p = 3;
  // Words behind the degree word: 4 knot counts, 4 x 7 knots and 16 control points of 3 words, 4 +
  // 28 + 48 = 80.
  static constexpr int64_t boundary_words = 80;
  // Counted from 1: 2 leading words, the degree, 80 boundary words, 22 surface words and r fill
  // 106, so the grid record begins at 107. A change to the knots or control slots moves this
  // value.
  static constexpr int64_t grid_at = 107;
  // Curve j, counted from 0, uses control[3j] to control[3j + 3], so each curve starts on the last
  // point of the one before. The last entry repeats the first and closes the loop.
  std::vector<point> control{{0, 0, 0},       {0.6f, -0.5f, 0.1f}, {1.4f, 0.6f, 0.3f}, {2, 0.3f, 0.2f},
                             {2.6f, 0.8f, 0}, {1.7f, 1.5f, 0.6f},  {2.2f, 2, 0.5f},    {1.5f, 2.6f, 0.2f},
                             {0.7f, 1.6f, 0}, {0, 2.1f, 0.1f},     {-0.5f, 1.4f, 0},   {0.4f, 0.6f, 0.2f},
                             {0, 0, 0}};
  // Points are stored row by row, the first index running fastest: point i of row j is grid[3j +
  // i].
  std::vector<point> grid{{0.2f, 0.3f, 0.1f}, {1.0f, 0.5f, 0.4f}, {1.9f, 0.4f, 0.2f},
                          {0.4f, 1.5f, 0.6f}, {1.2f, 1.8f, 0.3f}, {2.0f, 1.6f, 0.7f}};
  int32_t n1 = 3, n2 = 2;

  void real(float v) { w.push_back(std::bit_cast<int32_t>(v)); }
  // With one argument or none this constructor is chosen; the two-argument one below does the
  // building. The unnamed second parameter there is not read and only tells the two apart.
  explicit fit_fixture(bool one_row = false) : fit_fixture(one_row ? 3 : 0, 0) {}
  // A skewed sheet of wide x 2 grid points (wide 0: the 3 x 2 grid above;
  // wide 3: its first row alone).
  fit_fixture(int32_t wide, int32_t) {
    // The first three points are exactly the first row, so shortening the list and setting n2 to 1
    // is enough; n1 is already 3.
    if (wide == 3) {
      grid.resize(3);
      n2 = 1;
    } else if (wide > 3) {
      // The wide sheet spans the same x range, 0.2 to 2.0, however many points it has. Dividing by
      // wide - 1 puts the last point on 2.0.
      grid.clear();
      for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < wide; ++i)
          grid.push_back({0.2f + 1.8f * float(i) / float(wide - 1), 0.3f + 1.2f * float(j) + 0.1f * float(i) / float(wide),
                          0.1f + 0.3f * float(j)});
      n1 = wide;
    }
    w.insert(w.end(), {2, 7, 7, 7, 7});
    for (int c = 0; c < 4; ++c) {
      for (float k : {0.0f, 0.0f, 0.0f, 0.5f, 1.0f, 1.0f, 1.0f}) real(k);
    }
    // The record holds four control points for each curve, 16 slots, though sharing leaves only 13
    // in use. The last three are written as zeros so that the block keeps its full 80 words.
    for (std::size_t i = 0; i < 16; ++i) {
      for (float v : i < control.size() ? control[i] : point{}) real(v);
    }
    point_set_tail_words::append_two_surfaces(w);
    w.push_back(0);
    real(float(n1));
    real(float(n2));
    // These are the low and high x, y and z of the 3 x 2 grid. The one-row and wide grids lie
    // inside the same box, so it still encloses them, if not tightly.
    for (float v : {0.2f, 2.0f, 0.3f, 1.8f, 0.1f, 0.7f}) real(v);
    // The gap depends on both grid counts; with a fixed size the coordinates would start at the
    // wrong word for another grid shape.
    w.resize(w.size() + 18 + std::size_t(n1 + n2), 0);
    for (std::size_t a = 0; a < 3; ++a) {
      for (const point& q : grid) real(q[a]);
    }
    point_set_tail_words::append_grid_rest(w, n1, n2);
    // The length can be set only now, when the grid size has decided how many words follow
    // position p.
    w[0] = static_cast<int32_t>(w.size() - p + 1);
  }
  // 80 + 1 + 11 = 92 words end the tail after the first surface record. The grid words remain
  // stored behind that end, so this also checks that the pictures respect the length.
  void curves_only() { w[0] = int32_t{boundary_words} + 1 + int32_t{point_set_tail_words::surface_words}; }
  void nothing_fitted() { w[0] = 0; }
  point_set_fit_source source() const {
    point_set_fit_source s;
    // panel is looked up at each call, not when the source is made. The fixture must neither move
    // nor end while the source is in use.
    s.panel_window = [this] { return panel ? 3 : 0; };
    return s;
  }
};

struct tilted_view {
  physical_view_state view;
  physical_view_matrix matrix;
  window_pane pane{0, 400, 0, 300};
  tilted_view() {
    set_view_extent(view, {-0.5f, -0.5f, -0.5f}, {2.6f, 2.6f, 1});
    rotate_view_about_axis(view.view_rotation, 1, 30.0f);
    rotate_view_about_axis(view.view_rotation, 2, 20.0f);
    // Both rotations must be in place before this call, since the matrix is worked out from them.
    rebuild_view_matrix(view, {1, 1, 1}, matrix);
  }
  // Expected positions go through the mapping that the drawing code also takes, so these tests
  // check which points are drawn and in what order, not the projection itself.
  pane_point on_pane(const point& q) const { return fit_pane_mapping{view, matrix, pane}.to_pane(q[0], q[1], q[2]); }
};

// The scene of a fixture: it must outlive the scene.
struct fit_scene {
  // The scene keeps a pointer to this member, so a copied fit_scene would still point into the one
  // it was copied from. It also points into the tilted_view, which must live as long.
  point_set_fit_source source;
  point_set_fit_scene scene;
  fit_scene(const fit_fixture& f, const tilted_view& t) : source(f.source()) {
    scene.sets.words = f.w;
    scene.source = &source;
    scene.view = &t.view;
    scene.matrix = &t.matrix;
    // The tolerance follows from the view and the pane width, so a scene suits only the pane it
    // was made for.
    scene.tolerance = fit_curve_tolerance(t.view, t.view.axis_scales, t.pane.width());
  }
};

// The polylines handed to the platform and the pen colours set.
struct line_recorder {
  std::vector<std::vector<pane_point>> lines;
  std::vector<int32_t> colours;
  polyline_buffer buffer;
  line_recorder() {
    buffer.sink.vertex_capacity = [] { return 256; };
    // A new polyline is opened here and add_vertex appends to the last one, so start has to come
    // before the first vertex. Nothing is left for draw to do, as the vertices are already
    // recorded.
    buffer.sink.start = [this] { lines.emplace_back(); };
    buffer.sink.add_vertex = [this](float x, float y) { lines.back().push_back({x, y}); };
    buffer.sink.draw = [] {};
  }
  // Lines and colours add up over calls; the tests take a fresh recorder for each picture.
  void draw(const point_set_fit_scene& s, const window_pane& pane) {
    point_set_fit_line_target t{pane, buffer, [this](int32_t c) { colours.push_back(c); }};
    draw_point_set_fit_lines(s, t);
  }
};

void expect_near(const pane_point& a, const pane_point& b) {
  EXPECT_NEAR(a[0], b[0], 1e-3f);
  EXPECT_NEAR(a[1], b[1], 1e-3f);
}

TEST(PointSetFitLines, PanelAndRecordsDecideWhatIsDrawn) {
  enum class state { closed, nothing_fitted, curves_only, with_grid };
  struct line_case {
    state s;
    std::vector<int32_t> colours;
    std::size_t lines;  // 4 curves x 2 spans, then N2 rows and N1 columns
  };
  // No colour at all is expected when nothing is drawn, unlike the hidden-line picture. With a
  // grid the curves come first in colour 6, then the grid in colour 5.
  const line_case cases[] = {{state::closed, {}, 0},
                             {state::nothing_fitted, {}, 0},
                             {state::curves_only, {6}, 8},
                             {state::with_grid, {6, 5}, 8 + 2 + 3}};
  const tilted_view t;
  for (const line_case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.s));
    fit_fixture f;
    if (c.s == state::closed) f.panel = false;
    if (c.s == state::nothing_fitted) f.nothing_fitted();
    if (c.s == state::curves_only) f.curves_only();
    const fit_scene s(f, t);
    line_recorder r;
    r.draw(s.scene, t.pane);
    EXPECT_EQ(r.colours, c.colours);
    EXPECT_EQ(r.lines.size(), c.lines);
  }
}

// A grid wider than 2502 points: its rows and every one of its columns are
// drawn whole, their buffers sized from the grid.
TEST(PointSetFitLines, GridWiderThanTwentyFiveHundredPointsIsDrawnWhole) {
  constexpr int32_t wide = 2600;
  const tilted_view t;
  const fit_fixture f(wide, 0);
  const fit_scene s(f, t);
  line_recorder r;
  r.draw(s.scene, t.pane);
  std::size_t two_point_lines = 0, vertices = 0;
  // Lower bounds are used because the sink reports room for only 256 vertices, so a row of 2600
  // points may arrive in several pieces. Two rows of 2600 and 2600 columns of two points give at
  // least 4 x 2600 = 10400 vertices.
  for (const auto& line : r.lines) {
    vertices += line.size();
    two_point_lines += line.size() == 2 ? 1 : 0;
  }
  EXPECT_GE(two_point_lines, std::size_t{wide});    // the columns
  EXPECT_GE(vertices, std::size_t{4 * wide});       // and the two rows
}

TEST(PointSetFitLines, CurvesRunSpanBySpanThenGridRowsThenColumns) {
  const tilted_view t;
  const fit_fixture f;
  const fit_scene s(f, t);
  line_recorder r;
  r.draw(s.scene, t.pane);
  ASSERT_EQ(r.lines.size(), 13u);
  for (std::size_t j = 0; j < 4; ++j) {
    SCOPED_TRACE(j);
    const auto& first = r.lines[2 * j];
    const auto& second = r.lines[2 * j + 1];
    ASSERT_GT(first.size(), 2u);  // bulged: the spans are split
    ASSERT_GT(second.size(), 2u);
    expect_near(first.front(), t.on_pane(f.control[3 * j]));
    expect_near(first.back(), second.front());
    expect_near(second.back(), t.on_pane(f.control[3 * j + 3]));
  }
  // Rows (1, j) .. (3, j), then columns (i, 1) .. (i, 2).
  for (std::size_t j = 0; j < 2; ++j) {
    ASSERT_EQ(r.lines[8 + j].size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) expect_near(r.lines[8 + j][i], t.on_pane(f.grid[3 * j + i]));
  }
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(r.lines[10 + i].size(), 2u);
    expect_near(r.lines[10 + i][0], t.on_pane(f.grid[i]));
    expect_near(r.lines[10 + i][1], t.on_pane(f.grid[3 + i]));
  }
}

TEST(PointSetFitLines, OneRowGridStillDrawsItsLines) {
  const tilted_view t;
  const fit_fixture f(true);
  const fit_scene s(f, t);
  line_recorder r;
  r.draw(s.scene, t.pane);
  // The row; the columns of one point leave nothing for the platform.
  ASSERT_EQ(r.lines.size(), 8u + 1);
  EXPECT_EQ(r.lines[8].size(), 3u);
}

TEST(PointSetFitLines, ShiftModeMovesTheCurvesAndTheGridTogether) {
  tilted_view t;
  // The shift is set after the matrix was built, so this matrix equals that of the plain view
  // below and any difference in position comes from the shift alone.
  t.view.shift_mode = 1;
  t.view.screen_shift = {0.05f, -0.04f};
  const fit_fixture f;
  const fit_scene s(f, t);
  line_recorder r;
  r.draw(s.scene, t.pane);
  ASSERT_EQ(r.lines.size(), 13u);
  tilted_view plain;
  const pane_point c0 = plain.on_pane(f.control[0]), g0 = plain.on_pane(f.grid[0]);
  // The shift is a fraction of the pane and is subtracted: 0.05 of 400 moves x by -20, and -0.04
  // of 300 moves y by +12. Checking a curve and a grid line shows that both move alike.
  expect_near(r.lines[0].front(), {c0[0] - 0.05f * 400, c0[1] + 0.04f * 300});
  expect_near(r.lines[8].front(), {g0[0] - 0.05f * 400, g0[1] + 0.04f * 300});
}

TEST(BsplineCurveDrawing, SpansClampingAndStraightSpans) {
  struct curve_case {
    const char* name;
    std::vector<float> knots;
    std::vector<point> control;
    int32_t lo, hi;
    std::vector<std::size_t> points;  // per polyline; 0: more than 2
  };
  const std::vector<point> bent{{0, 0, 0}, {1, 1.5f, 0}, {2, -1, 0.5f}, {3, 0.5f, 0}};
  // On a line at their Greville abscissae 0, 1/4, 3/4, 1: linear in t.
  const std::vector<point> straight{{0, 0, 0}, {0.75f, 0.375f, 0.1875f}, {2.25f, 1.125f, 0.5625f}, {3, 1.5f, 0.75f}};
  const std::vector<float> two_spans{0, 0, 0, 0.5f, 1, 1, 1};
  // The limits are knot numbers counted from 1. With knots 0 0 0 0.5 1 1 1, limits 3 and 4 cover 0
  // to 0.5, one polyline; starting at 4 leaves only 0.5 to 1. The doubled knot 0.5 adds a span of
  // no length, so two polylines remain.
  const curve_case cases[] = {
      {"whole bent curve", two_spans, bent, 0, 0, {0, 0}},
      {"straight spans are accepted at once", two_spans, straight, 0, 0, {2, 2}},
      {"equal knots draw nothing", {0, 0, 0, 0.5f, 0.5f, 1, 1, 1},
       {{0, 0, 0}, {1, 1.5f, 0}, {2, -1, 0.5f}, {2.5f, 1, 0}, {3, 0.5f, 0}}, 0, 0, {0, 0}},
      {"hi below lo runs to the end", two_spans, bent, 4, 0, {0}},
      {"hi above the range is lowered", two_spans, bent, 3, 99, {0, 0}},
      {"one span", two_spans, bent, 3, 4, {0}},
  };
  const tilted_view t;
  const fit_pane_mapping map{t.view, t.matrix, t.pane};
  for (const curve_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> control;
    for (const point& q : c.control) control.insert(control.end(), q.begin(), q.end());
    line_recorder r;
    draw_bspline_curve({c.knots, control}, 1e-4f, c.lo, c.hi, map, r.buffer);
    ASSERT_EQ(r.lines.size(), c.points.size());
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      if (c.points[k] == 0) {
        EXPECT_GT(r.lines[k].size(), 2u);
      } else {
        EXPECT_EQ(r.lines[k].size(), c.points[k]);
      }
    }
    // With hi at 4 the curve stops at 0.5, short of the last control point; in the other cases the
    // drawing has to end on it.
    if (c.hi != 4) expect_near(r.lines.back().back(), t.on_pane(c.control.back()));
  }
}

// A display raster over the fit's depth range.
struct hidden_rig {
  static constexpr int32_t size = 64;
  std::vector<int16_t> depth = std::vector<int16_t>(size * size);
  // One bit for each pixel: 64 x 64 / 32 = 128 words. Both buffers are declared before the raster
  // because it is initialised from them.
  std::vector<uint32_t> mask = std::vector<uint32_t>(size * size / 32);
  display_raster d{depth, mask, size, size, size};
  raster_depth_scaling s;
  std::vector<int32_t> colours;
  int32_t stretches = 0;
  display_edge_pen pen;
  explicit hidden_rig(const fit_scene& f) {
    depth_range r;
    depth_range_point_set_fit(f.scene.sets, f.source, *f.scene.view, *f.scene.matrix, f.scene.tolerance, r);
    // With the panel closed or nothing fitted the range stays empty, its minimum above its
    // maximum, and cannot be scaled; the default scaling then stands in.
    s = r.minimum < r.maximum ? scale_depth_range(r.minimum, r.maximum) : raster_depth_scaling{};
    pen.set_colour = [this](int32_t c) { colours.push_back(c); };
    // Whole and clipped strokes share one count, as the test asks only whether anything was drawn.
    pen.pen.line = [this](float, float, float, float) { ++stretches; };
    pen.pen.clipped = [this](float, float, float, float) { ++stretches; };
  }
  bool mask_set() const {
    return std::any_of(mask.begin(), mask.end(), [](uint32_t m) { return m != 0; });
  }
};

TEST(PointSetFitHidden, GridFillsTheDepthAndCurvesAlwaysTakeColourSix) {
  enum class state { closed, nothing_fitted, curves_only, with_grid };
  struct hidden_case {
    state s;
    bool fills;
    std::vector<int32_t> colours;
    bool draws;
  };
  // Only the grid marks the mask; curves alone leave it clear. The colour order is the reverse of
  // the line picture, grid 5 before curves 6, and 6 is set even when no stroke follows.
  const hidden_case cases[] = {{state::closed, false, {6}, false},
                               {state::nothing_fitted, false, {6}, false},
                               {state::curves_only, false, {6}, true},
                               {state::with_grid, true, {5, 6}, true}};
  const tilted_view t;
  for (const hidden_case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.s));
    fit_fixture f;
    if (c.s == state::closed) f.panel = false;
    if (c.s == state::nothing_fitted) f.nothing_fitted();
    if (c.s == state::curves_only) f.curves_only();
    const fit_scene s(f, t);
    hidden_rig h(s);
    // The depth is filled before the hidden drawing, which takes the same raster and scaling to
    // compare against.
    fill_point_set_fit_depth(s.scene, h.d, h.s);
    EXPECT_EQ(h.mask_set(), c.fills);
    draw_point_set_fit_hidden(s.scene, h.pen, h.d, h.s, 0);
    EXPECT_EQ(h.colours, c.colours);
    EXPECT_EQ(h.stretches > 0, c.draws);
  }
}

// A 32-bit view image of 40 x 30 pixels, lit, over the fit's depth range.
struct view_rig {
  static constexpr int32_t w = 40, h = 30;
  std::vector<int32_t> image = std::vector<int32_t>(w * h);
  std::vector<int16_t> depth = std::vector<int16_t>(w * h);
  view_raster v{image, depth, w, h, 32};
  render_state rs = default_render_state();
  view_raster_mapping m{0, 1, 0, float(w), -float(h), 1};
  explicit view_rig(const fit_scene& f) {
    int32_t mode = 2;
    platform::draw::set_image_mode(mode);
    // The format is queried after the image mode is set, and the masks are written after the query
    // so that its results cannot replace them.
    query_pixel_format(rs, 2);
    rs.image.pixel_position_masks[0] = -1;
    rs.image.pixel_keep_masks[0] = 0;
    rs.lighting.lighting_switch = 2;
    rs.lighting.depth_scale = 1.0f;
    rs.lighting.orientation_sign = 1.0f;
    // The derived lighting terms are refitted last, when the switch, depth scale and orientation
    // have their final values.
    refit_lighting_terms(rs);
    depth_range r;
    depth_range_point_set_fit(f.scene.sets, f.source, *f.scene.view, *f.scene.matrix, f.scene.tolerance, r);
    // The margin of 0.1 at each end keeps stored depths above zero, which written() needs to tell
    // a drawn pixel from an untouched one. For depths 0 to 1 the scale is 20000 / 1.2, about
    // 16667, giving roughly 1667 to 18333, well within 16 bits.
    m.depth_origin = r.minimum - 0.1f;
    m.depth_scale = 20000.0f / (r.maximum - r.minimum + 0.2f);
  }
  ~view_rig() {
    int32_t mode = 0;
    platform::draw::set_image_mode(mode);
  }
  // A copy would run the destructor too and set the image mode back to 0 while the first rig was
  // still in use.
  view_rig(const view_rig&) = delete;
  view_rig& operator=(const view_rig&) = delete;
  int32_t written() const {
    return static_cast<int32_t>(std::count_if(depth.begin(), depth.end(), [](int16_t d) { return d != 0; }));
  }
};

TEST(PointSetFitView, CellsInsideOrAcrossTheBorderAreRenderedGreyTwoSided) {
  const tilted_view t;
  const fit_fixture f;
  const fit_scene s(f, t);
  fitted_surface_grid grid;
  ASSERT_TRUE(read_fitted_surface_grid(s.scene.sets, fit_fixture::grid_at, grid));
  // The start values are the wrong way round on purpose, so that the first grid point, with u
  // between 0 and 1, replaces both.
  float u_lo = 1, u_hi = 0;
  for (const point& q : f.grid) {
    const screen_point p = project_point_to_screen(t.view, t.matrix, q[0], q[1], q[2], t.view.perspective_angle, 1);
    u_lo = std::min(u_lo, p.u);
    u_hi = std::max(u_hi, p.u);
  }
  struct view_case {
    const char* name;
    float column_origin;
    bool drawn;
  };
  // Moving the column origin slides the grid over the image. The middle of its u range puts the
  // left border through the grid, and an origin just past its largest u leaves all of it outside.
  const view_case cases[] = {{"inside", 0.0f, true},
                             {"across the left border", (u_lo + u_hi) / 2, true},
                             {"wholly left of the image", u_hi + 0.01f, false}};
  for (const view_case& c : cases) {
    SCOPED_TRACE(c.name);
    view_rig r(s);
    r.m.column_origin = c.column_origin;
    render_surface_grid_view(s.scene, grid, r.rs, r.v, r.m);
    EXPECT_EQ(r.written() > 0, c.drawn);
    // The lighting state is checked even where no cell is drawn, so it must not depend on a cell
    // being visible. The grey is 0.4 of the top level: with 256 levels, 0.4 x 255 = 102.
    EXPECT_EQ(r.rs.lighting.two_sided_flag, 0);
    EXPECT_FLOAT_EQ(r.rs.lighting.surface_colour[0], 0.4f * float(r.rs.image.levels[0] - 1));
  }
}

TEST(PointSetFitView, OneRowRendersNoCellAndCurvesAreDrawnWithoutAGrid) {
  const tilted_view t;
  {
    const fit_fixture one_row(true);
    const fit_scene s(one_row, t);
    fitted_surface_grid grid;
    ASSERT_TRUE(read_fitted_surface_grid(s.scene.sets, fit_fixture::grid_at, grid));
    view_rig r(s);
    render_surface_grid_view(s.scene, grid, r.rs, r.v, r.m);
    // A cell needs two neighbouring rows, so 3 x 1 points give 2 x 0 = 0 cells, although the
    // record itself is read without trouble.
    EXPECT_EQ(r.written(), 0);
  }
  fit_fixture f;
  f.curves_only();
  {
    const fit_scene s(f, t);
    // Each rig lives in its own block, because the end of one resets the image mode that the next
    // has to set again.
    view_rig r(s);
    render_point_set_fit_view(s.scene, r.rs, r.v, r.m);
    EXPECT_GT(r.written(), 0);
  }
  f.panel = false;
  const fit_scene closed(f, t);
  view_rig r(closed);
  render_point_set_fit_view(closed.scene, r.rs, r.v, r.m);
  EXPECT_EQ(r.written(), 0);
}

}  // namespace
}  // namespace hf::graphics::point_set_fit_pictures_test
