// A small model for the selection tests: a work space holding surfaces
// (point grids, trimmed, polygon and composite), 3-D curves, parts with
// their outlines and a global node table; a parallel view that shows model
// (x, y) at picture (x, y); and window services that record what they are
// asked to do, with a scripted event queue.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <deque>
#include <string>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "graphics/selection/selection_services.h"
#include "graphics/view/view_projection.h"
#include "run/work_space/part_records.h"
#include "run/work_space/work_space.h"

namespace hf::graphics::selection_test {

// Builds small work spaces by appending raw 32-bit words to their arrays, then hands them to the
// selection code through model(). The add_ methods return numbers counted from 1, the same numbers
// that selection bits and drawing calls use. Nodes and part outlines wait in vectors until
// sync_nodes, which model() runs, writes them to the work space, so add them before asking for the
// model. Drawing and window calls come back through lambdas on the fixture, and a test then reads
// lines, window_lines and log.
inline constexpr int32_t pause_event = -99;

inline int32_t real_word(float v) { return std::bit_cast<int32_t>(v); }

struct recorded_polyline {
  std::vector<std::array<float, 2>> points;
};

struct selection_fixture {
  run::work_space ws;
  graphics_state g;
  // Raised by add_header, so every kind of surface, composites included, shares one numbering.
  int32_t surface_count = 0;
  int32_t part_count = 0;
  int32_t node_count = 0;
  // Parallel vectors: node n has its coordinates at index n - 1 of each.
  std::vector<float> node_x, node_y, node_z;
  // Outline records one after another, each led by its word count, with a single 0 after the last
  // one.
  std::vector<int32_t> outlines;
  // What the services saw.
  std::vector<std::string> log;
  std::vector<recorded_polyline> lines;         // mapped drawings, window units
  std::vector<recorded_polyline> window_lines;  // rubber-band rectangles
  std::deque<selection_event> events;
  // Answer of make_physical_current. A test sets it to false to check that nothing is drawn
  // without a window.
  bool has_window = true;
  int32_t redraw_answer = 0;
  polyline_buffer buffer;
  selection_window_services w;

  // The lambdas capture this and w points at buffer, so a copy would still write into the first
  // object. Deleting the copy operations also rules out implicit moves.
  selection_fixture(const selection_fixture&) = delete;
  selection_fixture& operator=(const selection_fixture&) = delete;
  selection_fixture() {
    // EXPECT and not ASSERT, because a fatal gtest assertion returns from its function and does
    // not compile in a constructor.
    EXPECT_TRUE(ws.allocate(400'000));
    g.view.perspective_angle = 0.0f;
    g.view.model_to_view_scale = 1.0f;
    g.view.rotation_centre = {0.5f, 0.5f, 0.0f};
    // Must follow the view settings above, as the matrix is worked out from them.
    rebuild_view_matrix(g.view, g.view.axis_scales, g.matrix);
    buffer.sink.vertex_capacity = [] { return 256; };
    buffer.sink.start = [this] { lines.emplace_back(); };
    // Adds to the polyline opened by the last start call, so start has to come first: back() of an
    // empty vector is undefined.
    buffer.sink.add_vertex = [this](float x, float y) { lines.back().points.push_back({x, y}); };
    buffer.sink.draw = [] {};
    w.polylines = &buffer;
    w.make_physical_current = [this] { return has_window; };
    // With a frame of 100 by 100, model x = 0.1 is recorded as 10, which is why the tests divide
    // by 100.
    w.picture_frame = [] { return picture_frame_box{0, 0, 100, 100}; };
    w.physical_picture_frame = [] { return std::optional<picture_frame_box>(picture_frame_box{0, 0, 100, 100}); };
    // One window unit a pixel, origin at pixel 0: pixel (x, y) is (x, y).
    w.window_units = [] { return physical_window_units{100, 100, 0, 0, 1, 1}; };
    // All logged services write to the same list, so a test can check their order across services,
    // such as "xor 2", "colour 2", "xor 0".
    w.set_xor_drawing = [this](int32_t m) { log.push_back("xor " + std::to_string(m)); };
    w.set_face_direction_colour = [this](int32_t c) { log.push_back("colour " + std::to_string(c)); };
    // Accepted but not logged, so exact comparisons of the log leave line widths out.
    w.set_line_width = [this](int32_t) {};
    w.flush_drawing = [this](int32_t c) { log.push_back("flush " + std::to_string(c)); };
    w.draw_window_polyline = [this](std::span<const std::array<float, 2>> p) {
      // Copies the points, because a span does not own them and the caller's storage may be gone
      // when the test looks.
      window_lines.push_back({{p.begin(), p.end()}});
    };
    w.highlight_redraw_query = [this] { return redraw_answer; };
    w.post_highlight_refreshes = [this] { log.push_back("refresh"); };
    // A pause event separates the events that arrive together: the poll
    // sees no waiting event before it, and the read passes over it.
    w.read_event = [this]() -> std::optional<selection_event> {
      while (!events.empty() && events.front().type == pause_event) events.pop_front();
      // A queue that held only pauses is empty by now and gives no event. With A, pause, B, the
      // first read gives A, test_event then answers false, and the next read drops the pause and
      // gives B.
      if (events.empty()) return std::nullopt;
      selection_event e = events.front();
      events.pop_front();
      return e;
    };
    w.test_event = [this] { return !events.empty() && events.front().type != pause_event; };
    w.flush_pending_events = [this](int32_t win) { log.push_back("expose " + std::to_string(win)); };
    w.restore_output_state = [this](const selection_event& e) { log.push_back("dropped " + std::to_string(e.type)); };
    w.set_target_cursor = [this](int32_t on) { log.push_back("target " + std::to_string(on)); };
    w.show_busy_cursor = [this] { log.push_back("busy"); };
    w.show_arrow_cursor = [this] { log.push_back("arrow"); };
    w.beep = [this] { log.push_back("beep"); };
    w.console_line = [this](std::string_view t) { log.push_back("console " + std::string(t)); };
    w.mouse_actions_blocked = [] { return false; };
    w.hardware_picture = [] { return false; };
  }

  selection_model model() {
    sync_nodes();
    return selection_model{ws, g, surface_count, part_count, node_count};
  }

  // Adds words at the end of an array. A failed resize ends only this function; the calling add
  // method carries on.
  void append(run::ws_slot s, const std::vector<int32_t>& words) {
    const int64_t at = ws.get_ws_array_length(s);
    ASSERT_TRUE(ws.resize_ws_array(s, at + static_cast<int64_t>(words.size())));
    // Taken after the resize, so that the span covers the new words.
    const std::span<int32_t> a = ws.array(s);
    for (std::size_t k = 0; k < words.size(); ++k) a[static_cast<std::size_t>(at) + k] = words[k];
  }
  // A surface header and an empty parameter record; returns its number.
  int32_t add_header(int32_t type, int32_t display, int32_t position, std::vector<int32_t> params = {}) {
    // Five words a surface, so surface s starts at word 5 * (s - 1). The third word is where its
    // data block begins in surface_index.
    append(run::ws_slot::surface_table, {type, display, position, 0, -1});
    // Pads the record to its fixed length. One header and one parameter record are added per
    // surface, which keeps both arrays in step under the same number.
    params.resize(geometry::surface_parameter_words, 0);
    append(run::ws_slot::surface_parameters, params);
    return ++surface_count;
  }
  int64_t index_length() const { return ws.get_ws_array_length(run::ws_slot::surface_index); }

  // A point grid of nu x nv points at (x0 + i dx, y0 + j dy) (i, j from 0).
  int32_t add_grid(int32_t type, int32_t nu, int32_t nv, float x0, float y0, float dx, float dy, int32_t display = 1) {
    // Read before the append, while the array's length is still the position where this block will
    // start.
    const auto d = static_cast<int32_t>(index_length());
    std::vector<int32_t> rec(26, 0);
    rec[0] = real_word(static_cast<float>(nu)), rec[1] = real_word(static_cast<float>(nv));
    const int32_t n = nu * nv;
    // After 26 leading words come all x, then all y, then all z, which stays 0. For a 2 x 2 grid x
    // is at 26-29, y at 30-33 and z at 34-37.
    rec.resize(static_cast<std::size_t>(26 + 3 * n), 0);
    for (int32_t j = 0; j < nv; ++j) {
      for (int32_t i = 0; i < nu; ++i) {
        // The first index runs fastest. In a 100 x 10 grid the point i = 5, j = 1 has its x at 26
        // + 100 + 5 = 131 and its y 1000 words later.
        const auto k = static_cast<std::size_t>(26 + j * nu + i);
        rec[k] = real_word(x0 + dx * static_cast<float>(i));
        rec[k + static_cast<std::size_t>(n)] = real_word(y0 + dy * static_cast<float>(j));
      }
    }
    append(run::ws_slot::surface_index, rec);
    return add_header(type, display, d);
  }
  // A trimmed surface over a 2 x 2 grid of one cell (inside when `inside`),
  // extra points and an edge list naming them.
  int32_t add_trimmed(std::vector<std::array<float, 2>> grid4, bool inside, std::vector<std::array<float, 2>> extra,
                      std::vector<int32_t> edge_list, std::vector<std::array<int32_t, 3>> triangles = {}) {
    const auto d = static_cast<int32_t>(index_length());
    // Grid corners and extra points share one numbering, with the corners as 1-4 and the first
    // extra point as 5.
    const int32_t e = 4 + static_cast<int32_t>(extra.size());
    std::vector<int32_t> rec(34 + 3 * static_cast<std::size_t>(e), 0);
    rec[0] = real_word(2), rec[1] = real_word(2);
    rec[20] = real_word(static_cast<float>(extra.size()));
    rec[21] = real_word(static_cast<float>(triangles.size()));
    // grid4 must hold exactly four points, since the loop below reads e = 4 + extra points from
    // this list.
    std::vector<std::array<float, 2>> all = grid4;
    all.insert(all.end(), extra.begin(), extra.end());
    for (int32_t k = 0; k < e; ++k) {
      rec[static_cast<std::size_t>(34 + k)] = real_word(all[static_cast<std::size_t>(k)][0]);
      rec[static_cast<std::size_t>(34 + e + k)] = real_word(all[static_cast<std::size_t>(k)][1]);
    }
    rec.push_back(inside ? static_cast<int32_t>(0x8000'0000u) : 0);  // mask of one cell
    for (const auto& t : triangles) {
      // Nine words a record, the three point numbers first. The rest are 0 until a test sets them,
      // as the highlight test does with word 7.
      std::vector<int32_t> r9{t[0], t[1], t[2], 0, 0, 0, 0, 0, 0};
      rec.insert(rec.end(), r9.begin(), r9.end());
    }
    // A position in the whole array, hence d, and kept as an integer. It has to be set after the
    // mask and triangles are in: with 3 extra points and 2 triangles the list starts at d + 34 +
    // 21 + 1 + 18 = d + 74.
    rec[22] = d + static_cast<int32_t>(rec.size());  // the edge list follows
    rec.insert(rec.end(), edge_list.begin(), edge_list.end());
    append(run::ws_slot::surface_index, rec);
    return add_header(27, 1, d);
  }
  // A polygon surface: nodes, 4-node elements, an edge list and the
  // segment pairs after its end.
  int32_t add_polygon(std::vector<std::array<float, 2>> nodes, std::vector<int32_t> elements,
                      std::vector<int32_t> edge_list, std::vector<int32_t> pairs = {0}) {
    const auto d = static_cast<int32_t>(index_length());
    // Elements must come in whole groups of four, as the offsets below count 4 * m words for them.
    const auto m = static_cast<int32_t>(elements.size() / 4), n = static_cast<int32_t>(nodes.size());
    std::vector<int32_t> rec(26, 0);
    rec[0] = real_word(static_cast<float>(m)), rec[8] = real_word(static_cast<float>(n));
    rec.insert(rec.end(), elements.begin(), elements.end());
    rec.resize(static_cast<std::size_t>(26 + 4 * m + n), 0);
    rec.push_back(0);  // I: the edge list 4 words after this word
    rec.insert(rec.end(), {0, 0, 0});
    rec.insert(rec.end(), edge_list.begin(), edge_list.end());
    rec.insert(rec.end(), pairs.begin(), pairs.end());
    const int32_t points_at = d + static_cast<int32_t>(rec.size());
    // The coordinates come last in the block, and this word gives their position in the whole
    // array.
    rec[9] = points_at;
    for (int32_t c = 0; c < 3; ++c) {
      // c == 2 is tested first because p has only two entries; z is always 0.
      for (const auto& p : nodes) rec.push_back(c == 2 ? real_word(0) : real_word(p[static_cast<std::size_t>(c)]));
    }
    append(run::ws_slot::surface_index, rec);
    return add_header(24, 1, d);
  }
  int32_t add_composite(const std::vector<int32_t>& members) {
    // Members of all composites share one array, so the record needs the start as well as the
    // count. After a composite of four members the next one starts at 4. Member numbers are not
    // checked, which lets a test name a surface that does not exist.
    const int64_t first = ws.get_ws_array_length(run::ws_slot::composite_surface_members);
    append(run::ws_slot::composite_surface_members, members);
    std::vector<int32_t> p(geometry::surface_parameter_words, 0);
    p[3] = real_word(static_cast<float>(first));
    p[4] = real_word(static_cast<float>(members.size()));
    // Its data block holds no points.
    const auto d = static_cast<int32_t>(index_length());
    append(run::ws_slot::surface_index, std::vector<int32_t>(26, 0));
    return add_header(10, 1, d, p);
  }
  int32_t add_curve(const std::vector<std::array<float, 2>>& points, int32_t display = 1) {
    const int64_t at = ws.get_ws_array_length(run::ws_slot::curve3d_points);
    std::vector<int32_t> w;
    for (const auto& p : points) w.insert(w.end(), {real_word(p[0]), real_word(p[1]), real_word(0)});
    append(run::ws_slot::curve3d_points, w);
    // Thirteen words a curve. The start is counted in words, not points: after a first curve of 3
    // points, the second one starts at 9.
    append(run::ws_slot::curve3d_records,
           {0, 0, static_cast<int32_t>(points.size()), static_cast<int32_t>(at), display, 0, 0, 0, 0, 0, 0, 0, 0});
    return static_cast<int32_t>(ws.get_ws_array_length(run::ws_slot::curve3d_records) / 13);
  }
  int32_t add_node(float x, float y) {
    node_x.push_back(x), node_y.push_back(y), node_z.push_back(0);
    return static_cast<int32_t>(node_x.size());
  }
  // A part record with its display word and one outline record of chains.
  int32_t add_part(int32_t display, const std::vector<std::vector<int32_t>>& chains) {
    std::vector<int32_t> rec(run::part_range_words, 0);
    // part_display_word counts from 1, the vector from 0.
    rec[run::part_display_word - 1] = display;
    append(run::ws_slot::part_ranges, rec);
    std::vector<int32_t> body;
    for (const auto& c : chains) {
      body.push_back(static_cast<int32_t>(c.size()));
      body.insert(body.end(), c.begin(), c.end());
    }
    body.push_back(0);
    // Takes off the 0 that ended the list, so the new record follows the last one; a fresh 0 is
    // added below. One part with the chain 1, 2 gives 4, 2, 1, 2, 0, 0: body length, chain length,
    // two nodes, end of record, end of list.
    if (!outlines.empty()) outlines.pop_back();
    outlines.push_back(static_cast<int32_t>(body.size()));
    outlines.insert(outlines.end(), body.begin(), body.end());
    outlines.push_back(0);
    return ++part_count;
  }
  void sync_nodes() {
    node_count = static_cast<int32_t>(node_x.size());
    std::vector<int32_t> w;
    for (const auto* c : {&node_x, &node_y, &node_z}) {
      for (const float v : *c) w.push_back(real_word(v));
    }
    // Emptied first so that append starts at word 0 and repeated calls to model() do not double
    // the nodes.
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::global_nodes, 0));
    append(run::ws_slot::global_nodes, w);
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::boundary_face_nodes, 0));
    append(run::ws_slot::boundary_face_nodes, outlines);
  }
  // Gives the display flag, or -99 when the surface has no header.
  int32_t surface_word(int32_t s) {
    geometry::surface_header_reader h;
    return geometry::surface_header_of(ws, s, h) ? h.display_flag() : -99;
  }
  int32_t curve_word(int32_t c) {
    geometry::curve3d_reader v;
    return geometry::curve3d_record_of(ws, c, v) ? v.display_flag() : -99;
  }
  int32_t part_word(int32_t p) {
    // No range check: p must lie in 1 to part_count.
    return ws.array(run::ws_slot::part_ranges)[static_cast<std::size_t>((p - 1) * run::part_range_words + 10)];
  }
  void set_surface_word(int32_t s, int32_t word) {
    geometry::surface_header_view h;
    ASSERT_TRUE(geometry::surface_header_of(ws, s, h));
    h.set_display_flag(word);
  }
};

inline std::vector<int64_t> selected(object_selection& s) {
  std::vector<int64_t> out;
  // The walk starts from 0 and also ends on 0, so bit 0 never appears in the list even when it is
  // set.
  for (int64_t n = next_selected_object(s, 0); n != 0; n = next_selected_object(s, n)) out.push_back(n);
  return out;
}

}  // namespace hf::graphics::selection_test
