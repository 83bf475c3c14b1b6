// Hostile input against the picks: typed set names and point-list cells,
// label texts, picks and drags on empty models and degenerate views, drags
// whose events end at once, and node sets of no and of very many members.
// Every case must end without a crash, a sanitizer report or a hang, and
// refused input must change nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core_pick_fixture.h"
#include "curve_builder_fixture.h"
#include "platform/display/input_script.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "merge/node_sets/node_set_store.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/windows/pending_refresh.h"
#include "ui/picking/curve_command_text.h"
#include "ui/picking/curve_point_list.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/lasso_selection.h"
#include "ui/picking/last_pick.h"
#include "ui/picking/merged_node_move.h"
#include "ui/picking/mouse_action_modes.h"
#include "ui/picking/nearest_node_pick.h"
#include "ui/picking/node_set_save_load.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/point_list_picks.h"
#include "ui/picking/region_node_moves.h"
#include "ui/picking/region_picks.h"
#include "ui/picking/region_rotation.h"
#include "ui/picking/region_selection.h"
#include "ui/picking/set_editing_record.h"
#include "ui/picking/set_markers.h"
#include "ui/picking/surface_point_pick.h"
#include "ui/picking/view_drags.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {
namespace {

class HostilePickTest : public test_support::CorePickTest {
 protected:
  void SetUp() override {
    CorePickTest::SetUp();
    wi_.services.sleep_microseconds = [](int32_t) {};
  }
  std::string queued_text() const {
    const command_text_queue& q = wi_.queue;
    std::string out;
    for (int32_t p = 1; p <= q.text_end && p <= static_cast<int32_t>(q.text.size()); ++p) {
      const char c = q.text[static_cast<size_t>(p - 1)];
      if (c != queue_group_start && c != queue_shown_group_start) out += c;  // group starts dropped
    }
    return out;
  }
  // n merged nodes on a skewed line inside the unit cube, each its own
  // merged number.
  void make_line_nodes(int32_t n) {
    std::vector<model_point> p;
    std::vector<int32_t> m, shown;
    for (int32_t k = 1; k <= n; ++k) {
      const float t = float(k) / float(n + 1);
      p.push_back({t, 0.7f * t, 0.3f});
      m.push_back(k);
      shown.push_back(k);
    }
    set_merge_nodes(p, m, shown);
  }
  void open_set_record() {
    pc_.picks.sets.panel_window_kind = 20;
    ASSERT_TRUE(init_set_editing_record(pc_));
  }
  // A save from its start to its end, as the refresh passes run it (each
  // pass hands the command input a new text): the texts joined and the
  // number of passes.
  std::string save_all(std::string_view name, int& passes) {
    wi_.queue.text_end = 0;
    write_nset_command(pc_, name);
    std::string all = queued_text();
    passes = 0;
    while (pc_.picks.sets.save.in_progress != 0 && passes < 100000) {
      wi_.queue.text_end = 0;
      write_nset_command(pc_, "");
      all += queued_text();
      ++passes;
    }
    return all;
  }
};

// Typed names of Save As: the text written must be one "nset" command
// whose name is the one the set is loaded by; names the command reader
// would split or read as something else are refused.
TEST_F(HostilePickTest, SaveAsNamesWriteOneCommandOrNothing) {
  make_line_nodes(5);
  open_set_record();
  set_node_membership(pc_, 2, true);
  set_node_membership(pc_, 3, true);
  struct row {
    const char* name;
    const char* header;  // nullptr: nothing written
  };
  const row rows[] = {
      {"", nullptr},
      {"        ", nullptr},
      {"abcdefghijk", "NSET abcdefgh = L \n"},
      {"  lead", "NSET lead = L \n"},
      {"a b", nullptr},
      {"a;stop", nullptr},
      {"a=b", nullptr},
      {"x,y", nullptr},
      {"p:q", nullptr},
      {"r[s", nullptr},
      {"esc\x1b", nullptr},
      {"Mixed", "NSET Mixed = L \n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    pc_.picks.sets.save = {};
    int passes = 0;
    const int before = beeps_;
    const std::string text = save_all(r.name, passes);
    if (r.header == nullptr) {
      EXPECT_EQ(text, "");
      EXPECT_EQ(pc_.picks.sets.save.in_progress, 0);
      if (std::string_view(r.name).find_first_not_of(' ') != std::string_view::npos) {
        EXPECT_EQ(beeps_, before + 1);
      }
    } else {
      EXPECT_EQ(text, std::string(r.header) + " 2 3;\n");
    }
  }
  // The names a save writes are the names Load Set finds.
  EXPECT_EQ(set_editing_name("  Lead  "), "lead");
  EXPECT_EQ(set_editing_name("ABCDEFGHIJ"), "abcdefgh");
}

// A set of very many members goes out in bounded lines, every run once,
// and a set of none writes nothing.
TEST_F(HostilePickTest, NsetChunksOfHugeAndEmptySets) {
  constexpr int32_t n = 20000;
  make_line_nodes(n);
  open_set_record();
  write_nset_command(pc_, "none");
  EXPECT_EQ(queued_text(), "");
  EXPECT_GE(beeps_, 1);
  // Every other node: 10,000 single runs.
  for (int32_t k = 1; k <= n; k += 2) set_node_membership(pc_, k, true);
  int passes = 0;
  const std::string text = save_all("odd", passes);
  EXPECT_GT(passes, 50);
  EXPECT_LT(passes, 200);
  int32_t expected = 1, numbers = 0;
  size_t line_start = 0;
  for (size_t p = text.find('\n') + 1; p < text.size(); p = line_start) {
    const size_t e = text.find('\n', p);
    ASSERT_NE(e, std::string::npos);
    const std::string line = text.substr(p, e - p);
    EXPECT_LE(line.size(), 800u);
    line_start = e + 1;
    size_t q = 0;
    while (q < line.size()) {
      while (q < line.size() && line[q] == ' ') ++q;
      if (q >= line.size() || line[q] == ';') break;
      const int32_t v = std::stoi(line.substr(q));
      EXPECT_EQ(v, expected);
      expected += 2;
      ++numbers;
      while (q < line.size() && line[q] != ' ') ++q;
    }
  }
  EXPECT_EQ(numbers, n / 2);
  EXPECT_EQ(text.substr(text.size() - 2), ";\n");
  // Their markers: one a merged number, drawn and erased.
  EXPECT_EQ(set_marker_positions(pc_).size(), static_cast<size_t>(n / 2));
  redraw_node_set(pc_, 1);
  redraw_node_set(pc_, -1);
}

// Load Set: unknown names, names of nothing and a model with no nodes leave
// the set as it was.
TEST_F(HostilePickTest, LoadSetOfUnknownOrEmptyNames) {
  make_line_nodes(4);
  open_set_record();
  set_node_membership(pc_, 4, true);
  for (const char* name : {"", "   ", "nothing", "averyveryverylongname", "\x1b;="}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(load_node_set_into_panel(pc_, name), 0);
    EXPECT_TRUE(is_set_member(pc_, 4));
    EXPECT_EQ(count_set_members(pc_), 1);
  }
  // A model without nodes: nothing is loaded or saved.
  cc_->run.counts.node_count = 0;
  EXPECT_EQ(load_node_set_into_panel(pc_, "nothing"), 0);
  write_nset_command(pc_, "empty");
  EXPECT_EQ(pc_.picks.sets.save.in_progress, 0);
  for (int32_t n : {0, -1, 1 << 30, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    set_node_membership(pc_, n, true);
    EXPECT_FALSE(is_set_member(pc_, n));
  }
}

// Cells typed into the "Point List" window: anything but one finite real
// is refused and changes nothing; rows end at the capacity.
TEST_F(HostilePickTest, PointListCellsRefuseBadTextAndRowsPastCapacity) {
  auto cell = [&](int32_t w, const std::string& text) {
    std::vector<char> t(text.begin(), text.end());
    int32_t value = w, extra = static_cast<int32_t>(t.size());
    return point_list_request(pc_, value, t, extra, point_list_code::read_cell);
  };
  struct row {
    const char* text;
    bool ok;
  };
  const row rows[] = {
      {"abc", false}, {"", false},     {"   ", false},  {"1..2", false},  {"-1.2.3", false},  {"nan", false},
      {"inf", false}, {"-inf", false}, {"1e39", false}, {"+-1", false},   {"1 2", false},     {"0x10", false},
      {"1e-50", false}, {"2.5d3", true}, {" -7 ", true}, {"3.4e38", true},
      {"99999999999999999999999999", true},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text);
    const int32_t rows_before = point_list_integer(pc_, point_list_code::row_count);
    EXPECT_EQ(cell(2, r.text), r.ok);
    if (!r.ok) {
      EXPECT_EQ(point_list_integer(pc_, point_list_code::row_count), rows_before);
    }
    float v = 0;
    if (r.ok) {
      ASSERT_TRUE(read_row_coordinate(pc_, 1, 1, v));
      EXPECT_TRUE(std::isfinite(v));
    }
  }
  constexpr int32_t cap = point_list_row_capacity;
  EXPECT_EQ(point_list_integer(pc_, point_list_code::row_capacity), cap);
  for (int32_t w : {0, -1, -3, 3 * cap + 1, 3 * cap + 3, std::numeric_limits<int32_t>::max(),
                    std::numeric_limits<int32_t>::min()})
    EXPECT_FALSE(cell(w, "1")) << w;
  EXPECT_TRUE(cell(3 * cap, "4"));
  EXPECT_EQ(point_list_integer(pc_, point_list_code::row_count), cap);
  for (int32_t m : {3, 6, -3, 0, 4}) {
    int32_t value = 1, extra = m;
    std::vector<char> none;
    EXPECT_FALSE(point_list_request(pc_, value, none, extra, point_list_code::insert_cells)) << m;
  }
  EXPECT_EQ(point_list_integer(pc_, point_list_code::row_count), cap);
  for (int32_t r : {0, -1, cap + 1, std::numeric_limits<int32_t>::max()}) {
    float v = 0;
    EXPECT_FALSE(make_row_current(pc_, r)) << r;
    EXPECT_FALSE(read_row_coordinate(pc_, r, 0, v)) << r;
    EXPECT_FALSE(is_cell_defined(pc_, 3 * r + 1)) << r;
  }
  // Deleting more than exists is refused; deleting all but one keeps row 1.
  {
    int32_t value = 1, extra = 3 * cap + 3;
    std::vector<char> none;
    EXPECT_FALSE(point_list_request(pc_, value, none, extra, point_list_code::delete_cells));
    value = std::numeric_limits<int32_t>::max() - 2;
    extra = 3000;
    EXPECT_FALSE(point_list_request(pc_, value, none, extra, point_list_code::delete_cells));
    value = 4;
    extra = 3 * (cap - 1);
    EXPECT_TRUE(point_list_request(pc_, value, none, extra, point_list_code::delete_cells));
    EXPECT_EQ(point_list_integer(pc_, point_list_code::row_count), 1);
  }
  // Non-finite coordinates of the current row from a pick are kept out.
  write_curve_command(pc_);
  EXPECT_EQ(wi_.queue.text_end, 0);
}

// Label texts of index triples: digit runs saturate, extra dots or any
// other character refuse.
TEST_F(HostilePickTest, IndexTripleTexts) {
  struct row {
    std::string text;
    int32_t length, fields, a, b, c;
  };
  const std::string digits(400, '9');
  const row rows[] = {
      {digits, 400, 1, 2'000'000'000, 0, 0},
      {"1..2", 4, 3, 1, 0, 2},
      {"-1.2.3", 6, 0, 0, 0, 0},
      {"1.2.3.4", 7, 0, 0, 0, 0},
      {"1.2.3", 99, 3, 1, 2, 3},
      {"1.2.3", -5, 1, 0, 0, 0},
      {"12 3", 4, 0, 0, 0, 0},
      {"", 0, 1, 0, 0, 0},
      {"7.\xff", 3, 0, 0, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.text.substr(0, 12));
    int32_t a = 0, b = 0, c = 0;
    EXPECT_EQ(parse_index_triple(r.text, r.length, a, b, c), r.fields);
    if (r.fields != 0) {
      EXPECT_EQ((std::array<int32_t, 3>{a, b, c}), (std::array<int32_t, 3>{r.a, r.b, r.c}));
    }
  }
}

// Picks on models that are not there: no part, a merge phase with no
// nodes, numbers out of range, huge window coordinates, a view with zero
// zoom or zero axis scales. Nothing is found and nothing is written.
TEST_F(HostilePickTest, PicksOnEmptyModelsAndDegenerateViewsFindNothing) {
  const std::vector<std::array<int32_t, 2>> pixels{
      {0, 0}, {-1, -1}, {1 << 30, 1 << 30}, {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}};
  auto sweep = [&](const char* what) {
    SCOPED_TRACE(what);
    for (const auto& [x, y] : pixels) {
      float h = 0;
      EXPECT_EQ(pick_nearest_node(pc_, x, y, 1.0f, 1.0f, h, 0), 0);
      pick_surface_point_at_cursor(pc_, x, y, 1.0f, 1.0f, 0);
      const pointer_pick p{x, y, 1.0f, 1.0f};
      for (int32_t wk : {8, 9, 0, -1, 99}) {
        move_merged_node(pc_, p, wk);
        pick_region_node(pc_, p, wk);
        pick_region_by_drag(pc_, p, wk);
        extend_region_to_pointer(pc_, p, wk);
        move_region_pick(pc_, p, wk);
        rotate_region_interactively(pc_, p, wk);
      }
      lasso_select_set_members(pc_, x, y);
      drag_current_point(pc_, x, y);
    }
    for (int32_t n : {0, -1, 9, std::numeric_limits<int32_t>::max()}) {
      mouse_point xyz{};
      EXPECT_FALSE(merged_node_coordinates(pc_, n, xyz)) << n;
      model_point q{};
      (void)get_pick_object_point(pc_, n, n, n, 0, q);
      (void)get_pick_object_point(pc_, n, n, n, 1, q);
    }
    float cx = 0, cy = 0, cz = 0;
    EXPECT_EQ(selection_centre(pc_, cx, cy, cz), 0);
    for (int32_t view : {1, 2, 0, 7}) {
      zoom_view_drag(pc_, view, 1 << 30, 1, 0.0f);
      frame_view_drag(pc_, view, -5, 1 << 30, 1);
    }
    EXPECT_EQ(wi_.queue.text_end, 0);
  };
  cc_->run.counts.node_count = 0;
  sweep("no nodes");
  set_view(0.3f, {0.0f, 1.7f, 0.6f});
  sweep("zero axis scale");
  g_->view.zoom_factor = 0.0f;
  sweep("zero zoom");
  set_view(0.0f, {1.0f, 1.0f, 1.0f});
  g_->device.x_scale = 0;
  g_->device.y_scale = 0;
  make_line_nodes(3);
  sweep("zero-size window");
  // A merge phase with no nodes, its pictures rendered into empty, tiny
  // and far too small depth rasters.
  merge::merge_session session;
  cc_->merge_session = &session;
  wi_.interface_phase_word = 4;
  cc_->run.counts.node_count = 0;
  set_view(0.3f, {1.0f, 1.7f, 0.6f});
  g_->device.x_scale = 560;
  g_->device.y_scale = 520;
  for (const int32_t mode : {0, 4, 6}) {
    session.phase().display_mode_word = mode;
    merge_display_mode_ = mode;
    sweep("merge phase, no rasters");
    offer_raster(0, 0, 0.0f, 1.0f);
    sweep("merge phase, empty raster");
    offer_raster(1, 1, 0.0f, 1.0f);
    sweep("merge phase, one-pixel raster");
    make_line_nodes(3);
    sweep("merge phase, three nodes");
    cc_->run.counts.node_count = 0;
  }
  wi_.registry.kind_window_id[9] = 0;
  wi_.registry.kind_window_id[8] = 0;
  sweep("no windows");
  cc_->merge_session = nullptr;
}

// A model point in a view with a zero axis scale or zero zoom maps to no
// screen point or back to a finite model point, never to NaN.
TEST_F(HostilePickTest, DegenerateViewsGiveNoNonFinitePoints) {
  for (const std::array<float, 3>& scales : {std::array<float, 3>{0, 1, 1}, std::array<float, 3>{0, 0, 0}}) {
    set_view(0.3f, scales);
    for (const float zoom : {1.1f, 0.0f}) {
      g_->view.zoom_factor = zoom;
      screen_point s{0.5f, 0.5f, 0.1f};
      model_point p{};
      if (screen_to_model_point(pc_, s, p)) {
        for (float c : p) EXPECT_TRUE(std::isfinite(c)) << zoom;
      }
      pick_ray ray;
      if (build_pick_ray(pc_, 0.5f, 0.5f, 0.2f, pick_ray_origin::cursor, ray)) {
        for (float c : ray.direction) EXPECT_TRUE(std::isfinite(c)) << zoom;
      }
    }
  }
}

// The "Point List" window driven by scripted clicks and typing.
class HostilePointListWindow : public test_support::CurveBuilderTest {
 protected:
  void pump() {
    namespace pw = platform::window;
    namespace script = platform::display::script;
    while (script::pending_steps() != 0 ||
           (pw::test_event() != 0 && pw::test_event() != pw::event::cancelled_head)) {
      int16_t value = 0;
      int32_t x = 0, y = 0;
      const int32_t type = pw::read_event(value, x, y);
      if (type == pw::event::quit_seen) break;
      if ((type == pw::event::left_button && value == 1) || type == pw::event::character)
        run_point_list_panel(pc_, type, value, x, y);
    }
  }
  void click(int32_t w) {
    namespace script = platform::display::script;
    ASSERT_TRUE(make_point_list_window_current(pc_));
    int ox = 0, oy = 0, x = 0, y = 0, width = 0, height = 0;
    platform::window::get_window_origin(ox, oy);
    get_widget_position(wi_.widgets, w, x, y);
    get_widget_size(wi_, w, width, height);
    script::move_pointer(ox + x + width / 2, test_support::screen_height - 1 - (oy + y + height / 2));
    script::press_button(1);
    script::release_button(1);
    pump();
  }
};

// "Save As Curve Number": a bad, negative or overlong number by "Accept"
// or by Enter beeps, keeps the dialogue and writes nothing.
TEST_F(HostilePointListWindow, SaveAsRefusesBadCurveNumbers) {
  open_window(2);
  record_picked_point(pc_, 0, 0, 0, 0);
  record_picked_point(pc_, 1, 0.5f, 0, 0);
  const point_list_state& s = pc_.picks.curve.window;
  click(s.w.save);
  ASSERT_EQ(s.save_pending, 1);
  for (const std::string text : {"-5", "-2147483648", "abc", "1.5", " ", "1e3"}) {
    SCOPED_TRACE(text);
    for (const bool by_enter : {false, true}) {
      const int before = beeps_;
      set_field_contents(wi_, s.w.number_field, text, static_cast<int32_t>(text.size()), false);
      if (by_enter) {
        click(s.w.number_field);
        platform::display::script::type_text("\r");
        pump();
      } else {
        click(s.w.save_accept);
      }
      EXPECT_GT(beeps_, before) << by_enter;
      EXPECT_EQ(s.save_pending, 1) << by_enter;
      EXPECT_FALSE(writing()) << by_enter;
    }
  }
  EXPECT_EQ(wi_.queue.text_end, 0);
}

}  // namespace
}  // namespace hf::ui
