// The part highlight on the block "block 1 3 5 ; 1 3 5 ; 1 3 5 ;" (reduced
// 3 x 3 x 3, full 5 x 5 x 5) on a skewed projection: the recording of its
// display picture, the colours of plane, block, line and node regions, the
// redraw of changes only, the plane highlight and the index window fit.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../part/node_arrays/lattice_fixture.h"
#include "graphics/picture/window_text.h"
#include "graphics/view/depth_ranges.h"
#include "graphics/wireframe/display_recording.h"
#include "graphics/wireframe/part_highlight_driver.h"
#include "part/node_arrays/part_node_arrays.h"
#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/display/raster.h"
#include "platform/draw/fonts.h"
#include "platform/draw/image_buffer.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_procedure.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics::part_highlight_test {

class PartHighlight : public part::PartLattice {
 protected:
  void SetUp() override {
    PartLattice::SetUp();
    set_maps({1, 3, 5});
    fill_status(5, 5, 5, part::node_status::plain);
    build_sub_blocks();
    mark();
    for (int32_t k = 0; k < 5; ++k)
      for (int32_t j = 0; j < 5; ++j)
        for (int32_t i = 0; i < 5; ++i) {
          u.push_back(0.15f + 0.1f * i + 0.04f * k + 0.013f * j);
          v.push_back(0.12f + 0.1f * j + 0.05f * k + 0.011f * i);
          w.push_back(0.5f);
        }
    edge_bits.assign(9, 0);
    for (std::size_t s = 6; s < 9; ++s) edge_bits[s] = -1;  // sections 7-9: every edge drawn
    raster_depth.assign(256 * 256, 0);
    raster_mask.assign(256 * 256 / 32, 0xffffffffu);
  }
  part_picture picture(const part::attribute_reader& a) const {
    return {v, u, w, {status, 5, 5, 5, space}, a, face_bits, 1, edge_bits, 1, 1.5f};
  }
  void record(stored_part_picture& store, int32_t order = 1, int32_t capacity = 10000) {
    const part::attribute_reader a = reader();
    display_raster r{raster_depth, raster_mask, 256, 256, 256};
    store.capacity = capacity;
    store_physical_mesh_segments(picture(a), order, {r, 0.0f, 100.0f, {0, 0, 256, 256, 0}, 32762, 32762}, store);
  }
  record_range range(const stored_part_picture& s, const std::vector<int32_t>& r, int d, int32_t i, int32_t j,
                     int32_t k) const {
    return stored_range(r, 27, d, (i - 1) + 3 * ((j - 1) + 3 * (k - 1)), s);
  }
  std::vector<float> u, v, w;
  std::vector<int32_t> face_bits = std::vector<int32_t>(3, 0), edge_bits;
  std::vector<int16_t> raster_depth;
  std::vector<uint32_t> raster_mask;
};

TEST_F(PartHighlight, RecordingKeepsEachLineOnce) {
  stored_part_picture store;
  record(store);
  ASSERT_EQ(store.status, 0);
  // 36 faces of 2 x 2 elements: 4 interior segments each; 54 edges of 2.
  EXPECT_EQ(store.record_count(), 36 * 4 + 54 * 2);
  EXPECT_EQ(store.segments.draw_count, store.record_count());
  EXPECT_EQ(store.edge_ranges.back(), store.record_count());  // the count word
  const record_range f = range(store, store.face_ranges, 1, 1, 1, 1);
  EXPECT_EQ(f.last - f.first + 1, 4);
  const record_range e = range(store, store.edge_ranges, 1, 1, 1, 1);
  EXPECT_EQ(e.last - e.first + 1, 2);
  // A face bit set: its interior lines go. Quadratic order: each face is
  // one element each way and records no interior line; edges unchanged.
  run::set_packed_bit(face_bits, part_face_bit(1, 1, 1, 1, space.reduced_index_counts), 1);
  record(store);
  EXPECT_TRUE(range(store, store.face_ranges, 1, 1, 1, 1).empty());
  EXPECT_EQ(store.record_count(), 35 * 4 + 54 * 2);
  face_bits.assign(3, 0);
  record(store, 2);
  EXPECT_EQ(store.record_count(), 54 * 2);
}

TEST_F(PartHighlight, RecordingEdgeCases) {
  stored_part_picture store;
  // A map entry 0 empties every range that touches that index.
  space.reduced_index_maps[0][1] = 0;
  record(store);
  const record_range f = range(store, store.face_ranges, 1, 2, 1, 1);
  EXPECT_EQ(f.first, f.last + 1);
  space.reduced_index_maps[0][1] = 3;
  // Full in the face pass: the edge ranges and the count word stay unwritten.
  store.edge_ranges.assign(6 * 27, -7);
  record(store, 1, 50);
  EXPECT_EQ(store.status, 1);
  EXPECT_EQ(store.record_count(), 49);
  EXPECT_EQ(store.edge_ranges.back(), -7);
  EXPECT_EQ(store.edge_ranges.front(), -7);
}

// The highlight through the driver on the recorded display picture and on
// the line picture; without windows the pictures count their polylines.
class PartHighlightDriver : public PartHighlight {
 protected:
  void SetUp() override {
    PartHighlight::SetUp();
    record(physical);
    codes.assign(14 * 27, 0);
  }
  int64_t call(int32_t i, int32_t j, int32_t k, int32_t kind = 4) {
    const part::attribute_reader a = reader();
    const highlight_space s{space.reduced_index_counts, a, face_bits, 1, edge_bits, 1};
    part::live_test_context live{status, 5, 5, 5, space};
    part_highlight_context c{g, settings, state, marks, s, {codes, code_nodes}, {}, {}, 1, 0};
    c.physical.kind = kind;
    c.physical.store = &physical;
    c.physical.lines = {v, u, w, &live, line_order, 1.5f};
    draw_current_part(c, i, j, k);
    last_space_codes = {codes, 27};
    return c.polylines_drawn;
  }
  void mark_region(std::array<int32_t, 3> lo, std::array<int32_t, 3> hi) {
    marks = {};
    for (std::size_t d = 0; d < 3; ++d) {
      if (lo[d] == hi[d]) {
        marks.index[d][static_cast<std::size_t>(lo[d] - 1)] = 1;
      } else {
        for (int32_t m = lo[d]; m < hi[d]; ++m) marks.interval[d][static_cast<std::size_t>(m - 1)] = 1;
      }
    }
  }
  int32_t line_order = 1;
  int64_t code_nodes = 27;
  graphics_state g;
  run::common_settings settings;
  highlight_state_tables state;
  part::highlight_marks marks;
  std::vector<int32_t> codes;
  highlight_codes last_space_codes;
  stored_part_picture physical;
};

TEST_F(PartHighlightDriver, RegionColoursAndChangesOnly) {
  const part::attribute_reader a = reader();
  const highlight_space s{space.reduced_index_counts, a, face_bits, 1, edge_bits, 1};
  mark_region({2, 1, 1}, {2, 3, 3});  // the plane i = 2
  EXPECT_EQ(call(0, 0, 0), 4 * 4 + 12 * 2);  // its four faces and twelve edges
  const highlight_buffer& shown = state.shown_buffer();
  EXPECT_EQ(face_colour(shown, s, 1, 2, 1, 1), 7);
  EXPECT_EQ(call(0, 0, 0), 0);  // the same region again redraws nothing
  // A block beside live sub-blocks is cyan on its faces.
  mark_region({1, 1, 1}, {2, 2, 2});
  call(0, 0, 0);
  EXPECT_EQ(face_colour(state.shown_buffer(), s, 1, 1, 1, 1), 5);
  // A line along k is blue; a single node has red stubs only.
  mark_region({2, 2, 1}, {2, 2, 3});
  call(0, 0, 0);
  EXPECT_EQ(edge_colour(state.shown_buffer(), s, 3, 1, 2, 2), 4);
  EXPECT_EQ(last_space_codes.edge(state.shown, 3, s.node(2, 2, 1)), 4);
  mark_region({2, 2, 2}, {2, 2, 2});
  call(0, 0, 0);
  EXPECT_EQ(state.shown_buffer().node_present, 1);
  EXPECT_EQ(last_space_codes.mark(state.shown, s.node(2, 2, 2)), 1);
  EXPECT_EQ(physical.node_ranges.size(), 0u + 2 * 27);
}

TEST_F(PartHighlightDriver, PlaneCalls) {
  mark_region({1, 1, 1}, {2, 3, 3});
  call(0, 0, 0);
  EXPECT_GT(call(0, 2, 0), 0);  // j = 2 white outside the region
  EXPECT_EQ(state.physical_planes, (std::array<int32_t, 3>{0, 2, 0}));
  call(3, 2, 0);
  EXPECT_EQ(state.physical_planes, (std::array<int32_t, 3>{3, 0, 0}));
  const std::array<int32_t, 3> before = state.physical_planes;
  EXPECT_EQ(call(2, 2, 2), 0);
  EXPECT_EQ(state.physical_planes, before);
  call(-1, -1, -1);
  EXPECT_EQ(state.physical_planes, (std::array<int32_t, 3>{}));
  // A plane beyond the reduced count draws nothing and is not remembered.
  EXPECT_EQ(call(0, 4, 0), 0);
  EXPECT_EQ(state.physical_planes, (std::array<int32_t, 3>{}));
  // -4 exchanges the buffers whatever the windows do.
  const int32_t building = state.building;
  call(-4, -4, -4);
  EXPECT_EQ(state.building, 3 - building);
}

TEST_F(PartHighlightDriver, UpdatesLeaveTheCodesOfAFreshComputation) {
  // Each update withdraws only what the building buffer's old region
  // wrote; after any sequence both buffers' codes equal those computed on
  // cleared words.
  const part::attribute_reader a = reader();
  const highlight_space s{space.reduced_index_counts, a, face_bits, 1, edge_bits, 1};
  const std::array<std::array<int32_t, 3>, 2> regions[] = {
      {{{2, 1, 1}, {2, 3, 3}}}, {{{1, 1, 1}, {2, 2, 2}}}, {{{2, 2, 1}, {2, 2, 3}}},
      {{{2, 2, 2}, {2, 2, 2}}}, {{{1, 2, 1}, {3, 2, 3}}}, {{{2, 1, 2}, {3, 3, 3}}}, {{{1, 1, 3}, {3, 3, 3}}},
  };
  for (const auto& r : regions) {
    mark_region(r[0], r[1]);
    call(0, 0, 0, 2);
    for (int32_t b = 1; b <= 2; ++b) {
      SCOPED_TRACE(b);
      std::vector<int32_t> fresh(codes.size(), 0);
      highlight_buffer copy = state.buffers[static_cast<std::size_t>(b - 1)];
      compute_highlight_codes(s, {fresh, 27}, b, copy);
      const highlight_codes now{codes, 27}, want{fresh, 27};
      for (int64_t n = 0; n < 27; ++n) {
        EXPECT_EQ(now.mark(b, n), want.mark(b, n)) << n;
        for (int d = 1; d <= 3; ++d) {
          EXPECT_EQ(now.face(b, d, n), want.face(b, d, n)) << d << " " << n;
          EXPECT_EQ(now.edge(b, d, n), want.edge(b, d, n)) << d << " " << n;
        }
      }
    }
  }
}

TEST_F(PartHighlightDriver, CodesShorterThanThePartColourNothing) {
  // No code words for the 27 nodes (or a count of 0): the display picture
  // is still recoloured from the buffers, no code is written.
  codes.clear();
  for (const int64_t n : {int64_t{0}, int64_t{27}}) {
    SCOPED_TRACE(n);
    code_nodes = n;
    mark_region({2, 1, 1}, {2, 3, 3});
    const int32_t building = state.building;
    EXPECT_EQ(call(0, 0, 0), 4 * 4 + 12 * 2);
    EXPECT_EQ(state.building, 3 - building);
    marks = {};
    call(0, 0, 0);
    mark_region({2, 1, 1}, {2, 3, 3});
    EXPECT_EQ(call(0, 0, 0, 2), 0);  // the line picture needs the codes
    marks = {};
    call(0, 0, 0, 2);
  }
}

TEST_F(PartHighlightDriver, LinePictureRedrawsChangedItems) {
  mark_region({2, 1, 1}, {2, 3, 3});
  const int64_t first = call(0, 0, 0, 2);
  EXPECT_GT(first, 0);
  EXPECT_EQ(call(0, 0, 0, 2), 0);
  call(-2, -2, -2, 2);  // a fresh picture draws everything again
  EXPECT_EQ(call(0, 0, 0, 2), 0);
}

TEST_F(PartHighlightDriver, LinePictureQuadraticAndEyePlane) {
  // The plane i = 2: four faces of 2 x 2 elements, four interior segments
  // each, and twelve edges of two segments.
  mark_region({2, 1, 1}, {2, 3, 3});
  EXPECT_EQ(call(0, 0, 0, 2), 4 * 4 + 12 * 2);
  // Quadratic: a face of two elements a way has one quadratic element and
  // no interior line; the edges still follow every full index.
  marks = {};
  call(0, 0, 0, 2);
  line_order = 2;
  mark_region({2, 1, 1}, {2, 3, 3});
  EXPECT_EQ(call(0, 0, 0, 2), 12 * 2);
  // The middle node of one face on the eye plane: only its four segments go.
  line_order = 1;
  marks = {};
  call(0, 0, 0, 2);
  w[static_cast<std::size_t>(2 + 5 * (1 + 5 * 1))] = 1.5f;
  mark_region({2, 1, 1}, {2, 3, 3});
  EXPECT_EQ(call(0, 0, 0, 2), 4 * 4 + 12 * 2 - 4);
}

// The highlight drawn into a headless 400 x 400 physical window, its
// colours read back from the window's raster under the records (display
// picture) and under the picture segments (line picture).
class PartHighlightScreen : public PartHighlightDriver {
 protected:
  void SetUp() override {
    PartHighlightDriver::SetUp();
    namespace display = platform::display;
    namespace pw = platform::window;
    display::display_options options;
    options.screen_width = 1024;
    options.screen_height = 768;
    ASSERT_TRUE(display::open_display(options));
    display::script::clear();
    pw::reset_window_state();
    pw::reset_event_ring();
    pw::reset_window_procedure();
    platform::draw::reset_font_state();
    display::window_class cls;
    cls.name = "Hexforge by QNS";
    cls.style = display::cs::own_dc | display::cs::double_clicks;
    cls.procedure = pw::window_procedure;
    ASSERT_TRUE(display::register_window_class(cls));
    const display::window_handle main =
        display::create_window("Hexforge by QNS", "main", display::ws::popup, 0, 0, 1024, 768, 0, 0);
    ASSERT_NE(main, 0u);
    pw::windows().main_window = main;
    pw::init_main_window_record();
    id_ = pw::claim_window_record("Physical");
    ASSERT_NE(id_, 0);
    pw::set_window_corners(4, 403, 4, 403);
    pw::open_window();
    g.make_window_kind_current = [this](int32_t kind) {
      pw::select_window(id_);
      return attach_current_window(g, kind);
    };
    record_with_marks();
  }
  // The display picture with its node stubs after the lines.
  void record_with_marks() {
    record(physical);
    const part::attribute_reader a = reader();
    display_raster r{raster_depth, raster_mask, 256, 256, 256};
    store_physical_node_marks(picture(a), {r, 0.0f, 100.0f, {0, 0, 256, 256, 0}, 32762, 32762}, physical);
  }
  // The window and the display go, so that later pictures draw off screen.
  void TearDown() override {
    platform::display::script::clear();
    platform::window::reset_window_state();
    platform::display::close_display();
    platform::draw::reset_image_state();
  }

  // Whether the pixel at window pixels (x, y), y upward, or one beside it
  // has the colour.
  bool coloured_near(float x, float y, uint32_t rgb) const {
    const platform::display::raster& r =
        *platform::display::window_raster(platform::window::find_window_record(id_)->handle);
    const int px = static_cast<int>(x), py = r.height() - 1 - static_cast<int>(y);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (r.pixel(px + dx, py + dy) == rgb) return true;
    return false;
  }
  // Every record of the range shows the colour at its middle.
  void expect_records_coloured(const std::vector<int32_t>& ranges, int d, int32_t i, int32_t j, int32_t k,
                               uint32_t rgb) const {
    const record_range r = range(physical, ranges, d, i, j, k);
    ASSERT_FALSE(r.empty());
    for (int32_t m = r.first; m <= r.last; ++m) {
      const float* w = physical.segments.records.data() + static_cast<std::ptrdiff_t>(m - 1) * window_segment_words;
      EXPECT_TRUE(coloured_near((w[0] + w[2]) / 2, (w[1] + w[3]) / 2, rgb)) << "record " << m;
    }
  }
  // The middle of the picture segment between full nodes a and b.
  bool segment_coloured(std::array<int32_t, 3> a, std::array<int32_t, 3> b, uint32_t rgb) const {
    const auto at = [](std::array<int32_t, 3> n) { return static_cast<std::size_t>(n[0] - 1 + 5 * (n[1] - 1 + 5 * (n[2] - 1))); };
    const viewport& vp = g.viewports[0];
    const float mu = (u[at(a)] + u[at(b)]) / 2, mv = (v[at(a)] + v[at(b)]) / 2;
    return coloured_near(vp.x0 + mu * vp.width, vp.y0 + mv * vp.height, rgb);
  }
  static constexpr uint32_t red = 0xff0000, blue = 0x0000ff, cyan = 0x00ffff, magenta = 0xff00ff, yellow = 0xffff00;
  int id_ = 0;
};

TEST_F(PartHighlightScreen, DisplayPictureColours) {
  mark_region({2, 1, 1}, {2, 3, 3});
  call(0, 0, 0);
  expect_records_coloured(physical.face_ranges, 1, 2, 1, 1, yellow);
  expect_records_coloured(physical.face_ranges, 1, 2, 2, 2, yellow);
  mark_region({1, 1, 1}, {2, 2, 2});  // a block beside its live sub-block
  call(0, 0, 0);
  expect_records_coloured(physical.face_ranges, 1, 1, 1, 1, cyan);
  mark_region({2, 2, 1}, {2, 2, 3});  // the k line at i = j = 2
  call(0, 0, 0);
  expect_records_coloured(physical.edge_ranges, 3, 2, 2, 1, blue);
  mark_region({2, 2, 2}, {2, 2, 2});  // one node: red stubs two pixels wide
  call(0, 0, 0);
  const record_range stubs = range(physical, physical.node_ranges, 0, 2, 2, 2);
  ASSERT_EQ(stubs.last - stubs.first + 1, 6);
  for (int32_t m = stubs.first; m <= stubs.last; ++m) {
    const float* w = physical.segments.records.data() + static_cast<std::ptrdiff_t>(m - 1) * window_segment_words;
    // 0.01 of the 256-pixel frame: the neighbour lies about 0.1 away.
    EXPECT_NEAR(std::hypot(w[2] - w[0], w[3] - w[1]), 2.56f, 0.05f) << "stub " << m;
    const float x = (w[0] + w[2]) / 2, y = (w[1] + w[3]) / 2;
    const bool across_x = std::abs(w[2] - w[0]) < std::abs(w[3] - w[1]);
    EXPECT_TRUE(coloured_near(x, y, red));
    EXPECT_TRUE(coloured_near(x + (across_x ? 1.5f : 0), y + (across_x ? 0 : 1.5f), red) ||
                coloured_near(x - (across_x ? 1.5f : 0), y - (across_x ? 0 : 1.5f), red));
  }
}

TEST_F(PartHighlightScreen, BlockMagentaWithoutItsSubBlock) {
  // The sub-block (2, 2, 2) deleted: a block marked there has no live
  // sub-block beside its faces.
  add_region(part::region_list::deleted_regions, {2, 2, 2, 3, 3, 3});
  mark();
  record_with_marks();
  mark_region({2, 2, 2}, {3, 3, 3});
  call(0, 0, 0);
  expect_records_coloured(physical.face_ranges, 1, 2, 2, 2, magenta);
}

TEST_F(PartHighlightScreen, LinePictureColours) {
  mark_region({2, 1, 1}, {2, 3, 3});
  call(0, 0, 0, 2);
  EXPECT_TRUE(segment_coloured({3, 2, 1}, {3, 2, 2}, yellow));  // inside the face
  mark_region({1, 1, 1}, {2, 2, 2});
  call(0, 0, 0, 2);
  EXPECT_TRUE(segment_coloured({1, 2, 1}, {1, 2, 2}, cyan));
  mark_region({2, 2, 1}, {2, 2, 3});
  call(0, 0, 0, 2);
  EXPECT_TRUE(segment_coloured({3, 3, 1}, {3, 3, 2}, blue));
  mark_region({2, 2, 2}, {2, 2, 2});
  call(0, 0, 0, 2);
  // Stubs of 0.01 of the picture from the node (3, 3, 3) toward (4, 3, 3).
  const std::array<int32_t, 3> node{3, 3, 3}, next{4, 3, 3};
  const auto at = [](std::array<int32_t, 3> n) { return static_cast<std::size_t>(n[0] - 1 + 5 * (n[1] - 1 + 5 * (n[2] - 1))); };
  const float f = node_stub_fraction(std::hypot(u[at(next)] - u[at(node)], v[at(next)] - v[at(node)]));
  const viewport& vp = g.viewports[0];
  const float x = vp.x0 + (u[at(node)] + 0.5f * f * (u[at(next)] - u[at(node)])) * vp.width;
  const float y = vp.y0 + (v[at(node)] + 0.5f * f * (v[at(next)] - v[at(node)])) * vp.height;
  EXPECT_TRUE(coloured_near(x, y, red));
}

TEST(NodeStubs, ReachOneHundredthKeptWithinTheLimits) {
  struct stub_case {
    float way, fraction;
  };
  constexpr stub_case cases[] = {{0.1f, 0.1f}, {0.04f, 0.2f}, {0.05f, 0.2f}, {0.4f, 0.025f}, {1.0f, 0.025f}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    EXPECT_FLOAT_EQ(node_stub_fraction(c.way), c.fraction);
  }
}

TEST(IndexWindowScale, FitsTheLattice) {
  index_view_state view;
  set_index_window_scale(view, {10, 10, 10});
  EXPECT_FLOAT_EQ(view.index_scale, 1.0f / std::sqrt(243.0f));
  EXPECT_EQ(view.index_centre, (std::array<float, 3>{5.5f, 5.5f, 5.5f}));
  set_index_window_scale(view, {1, 1, 1});
  EXPECT_FLOAT_EQ(view.index_scale, 1.0f);
  EXPECT_EQ(view.index_centre, (std::array<float, 3>{1, 1, 1}));
}

TEST_F(PartHighlight, LatticeDepths) {
  const part::attribute_reader a = reader();
  const attribute_region_items items(a);
  const part_region p{{status, 5, 5, 5, space}, items, 1};
  // The reduced lattice seen straight along k, depth = k.
  std::vector<float> h, vv, z;
  for (int32_t k = 1; k <= 3; ++k)
    for (int32_t j = 1; j <= 3; ++j)
      for (int32_t i = 1; i <= 3; ++i) {
        h.push_back(0.2f + 0.3f * (i - 1) + 0.01f * j);
        vv.push_back(0.2f + 0.3f * (j - 1) + 0.02f * i);
        z.push_back(static_cast<float>(k));
      }
  const region_masks none{};
  EXPECT_FLOAT_EQ(part_depth_range(p, vv, h, z, none), 2.0f);  // k-faces at 1, 2 and 3
  float near = -1, scale = -1;
  index_lattice_depth_range(p, h, vv, z, {}, none, near, scale);
  EXPECT_FLOAT_EQ(near, 1.0f - 0.01f);
  EXPECT_FLOAT_EQ(scale, 32762.0f / 2.02f);
  // Flat or off the window: offset 0 and scale 32599.006; no face under
  // the centre: -3.16e18.
  index_lattice_depth_range(p, h, vv, z, {2, 3, 2, 3}, none, near, scale);
  EXPECT_EQ(near, 0.0f);
  EXPECT_FLOAT_EQ(scale, 32599.006f);
  for (float& x : h) x += 2.0f;
  EXPECT_EQ(part_depth_range(p, vv, h, z, none), -huge_real);
}

}  // namespace hf::graphics::part_highlight_test
