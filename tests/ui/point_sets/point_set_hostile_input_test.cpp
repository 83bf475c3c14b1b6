// The "Point Set" panel on input a user can give it by mistake: point files
// that hold no number, too many fields, binary bytes or a million blank
// lines, names of directories and missing files, tolerance and number
// fields beyond any range, a corrupt tail count in the record, events far
// outside the window, and Undo and Clear in every order with the pick buffer
// empty or full. Each gets a beep or a clear result; nothing already in the
// set is lost and nothing is claimed beyond the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "curve_builder_fixture.h"
#include "point_set_editing_fixture.h"
#include "ui/point_sets/point_set_drawing.h"
#include "ui/point_sets/point_set_lasso.h"
#include "geometry/fitting/pick_buffer.h"
#include "platform/window/event_ring.h"
#include "run/work_space/ws_slots.h"
#include "ui/windows/pending_refresh.h"
#include "ui/point_sets/fit_command_passes.h"
#include "ui/point_sets/list_point_picks.h"
#include "ui/point_sets/pick_buffer_picks.h"
#include "ui/point_sets/point_set_panel.h"
#include "ui/point_sets/point_set_panel_parts.h"
#include "ui/point_sets/point_set_store.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_state.h"

namespace hf::ui {
namespace {

namespace pw = point_set_widget;
namespace d = point_set_panel_detail;
namespace ev = platform::window::event;

class PointSetHostileInputTest : public test_support::CurveBuilderTest {
 protected:
  void SetUp() override {
    CurveBuilderTest::SetUp();
    wi_.services.sleep_microseconds = [](int32_t) {};
    pending_refresh_hooks& h = wi_.panel_actions.refresh.hooks;
    h.fitted_curve_request = [this](int32_t) { fitted_curve_request(pc_, 0); };
    h.fitted_surface_request = [this](int32_t) { fitted_surface_request(pc_, 0); };
    // Short and relative, in the working directory: the file fields hold 80
    // characters, which a long scratch path (TMPDIR) would outgrow.
    dir_ = "hfph" + std::to_string(::getpid());
    std::filesystem::create_directories(dir_);
    open_point_set_panel(pc_, ev::expose, 1, 0, 0);
    ASSERT_NE(run_point_set_panel(pc_, 0), 0);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    CurveBuilderTest::TearDown();
  }

  int32_t w(int index) const { return pc_.picks.points.panel.widgets[static_cast<size_t>(index)]; }
  void type_into(int field, std::string_view text) {
    set_field_contents(wi_, w(field), text, static_cast<int32_t>(text.size()), false);
  }
  geometry::point_set_record set() { return point_set_view(cc_->run.ws); }
  std::string write_file(const std::string& name, const std::string& text) {
    const std::filesystem::path p = dir_ / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  void load(const std::string& path) {
    type_into(pw::load_field, path);
    d::act_on_click(pc_, w(pw::load_apply));
  }
  // The set's coordinates and bits, to see that nothing was lost.
  std::vector<float> contents() {
    std::vector<float> out;
    const geometry::point_set_record r = set();
    for (int32_t i = 1; i <= r.point_count(); ++i) {
      for (int a = 0; a < 3; ++a) out.push_back(r.coordinate(a, i));
      for (int32_t b = 1; b <= 6; ++b) out.push_back(r.bit(b, i) ? 1.0f : 0.0f);
    }
    return out;
  }
  void take_into_surface() {
    geometry::point_set_record r = set();
    for (int32_t i = 1; i <= r.point_count(); ++i) r.set_bit(geometry::point_bits::in_surface, i, true);
  }
  std::string field(int k) {
    std::array<char, 96> text{};
    const int32_t n = get_field_text(wi_.widgets, w(k), text, 90);
    return std::string(text.data(), static_cast<size_t>(std::max(n, 0)));
  }

  std::filesystem::path dir_;
};

TEST_F(PointSetHostileInputTest, BadPointFilesBeepAndKeepTheSet) {
  load(write_file("base.dat", "0.5 0.25 0.125 3\n-1 -2 -3 12\n"));
  ASSERT_EQ(set().point_count(), 2);
  const std::vector<float> kept = contents();
  std::string many_fields;
  for (int i = 0; i < 5000; ++i) many_fields += "1.5 ";
  const std::string long_number(1'000'000, '7');
  std::string binary;
  for (int c = 0; c < 256; ++c) binary += static_cast<char>(c);
  struct row {
    std::string name, text;
  };
  const std::vector<row> rows = {
      {"nan.dat", "nan 0 0\n"},
      {"inf.dat", "0 inf 0\n"},
      {"minusinf.dat", "0 0 -inf\n"},
      {"big.dat", "1e39 0 0\n"},
      {"bigflag.dat", "0 0 0 99999999999\n"},
      {"badlater.dat", "0 0 0\n1 1 x\n"},
      {"fewlater.dat", "0 0 0 1\n1 1\n"},
      {"fields.dat", many_fields + "\n"},
      {"commas.dat", "1,2,3\n"},
      {"onefield.dat", "1\n"},
      {"longnumber.dat", long_number + " 0 0\n"},
      {"binary.dat", binary + "\n" + binary},
      {"nul.dat", std::string("1 2 3\0\n", 7)},
      {"blank.dat", std::string(1'000'000, '\n')},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    const int before = beeps_;
    load(write_file(r.name, r.text));
    EXPECT_GT(beeps_, before);
    EXPECT_EQ(contents(), kept);
    EXPECT_EQ(set().tail_length(), 0);
  }
  // A directory, a missing file, a pipe (which would block a read), an
  // empty field and a name beyond the field's 80 characters.
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {dir_.string(), (dir_ / "missing.dat").string(), fifo, std::string(" "),
                                  (dir_ / std::string(120, 'n')).string()}) {
    SCOPED_TRACE(name);
    const int before = beeps_;
    load(name);
    EXPECT_GT(beeps_, before);
    EXPECT_EQ(contents(), kept);
  }
}

TEST_F(PointSetHostileInputTest, SavesToPlacesThatCannotTakeAFileBeep) {
  load(write_file("base.dat", "0.5 0.25 0.125 3\n"));
  take_into_surface();
  const std::string fifo = (dir_ / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& name : {dir_.string(), (dir_ / "no" / "such.dat").string(), fifo}) {
    SCOPED_TRACE(name);
    const int before = beeps_;
    type_into(pw::save_field, name);
    d::act_on_click(pc_, w(pw::save_apply));
    EXPECT_EQ(beeps_, before + 1);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_));
  EXPECT_EQ(set().point_count(), 1);
}

TEST_F(PointSetHostileInputTest, OddButReadableFilesLoadWhatTheyHold) {
  struct row {
    std::string name, text;
    int32_t points;
  };
  const std::vector<row> rows = {
      // A million blank lines before one point: the blank first line selects "x y z".
      {"blanks.dat", std::string(1'000'000, '\n') + "1 2 3\n", 1},
      // A first line far beyond 80 characters: its fields are counted on the first 80.
      {"long.dat", "1 2 3" + std::string(1'000'000, ' ') + "\n4 5 6\n", 2},
      // Windows line ends and tabs.
      {"crlf.dat", "1\t2\t3\r\n4 5 6\r\n", 2},
      // A last line without its line end.
      {"noend.dat", "1 2 3\n4 5 6", 2},
      // Flags with bits beyond the four boundaries: those bits are ignored.
      {"flags.dat", "0 0 0 -1\n1 1 1 48\n", 2},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    d::act_on_click(pc_, w(pw::clear));
    const int before = beeps_;
    load(write_file(r.name, r.text));
    EXPECT_EQ(beeps_, before);
    EXPECT_EQ(set().point_count(), r.points);
  }
  // -1 is every bit: all four boundaries; 48 none of them.
  EXPECT_TRUE(set().bit(geometry::point_bits::on_boundary_1 + 3, 1));
  EXPECT_FALSE(set().bit(geometry::point_bits::on_boundary_1, 2));
}

TEST_F(PointSetHostileInputTest, FieldsBeyondAnyRangeAreRefused) {
  for (const std::string_view t : {"nan", "inf", "-inf", "1e40", "text", "1e-40", "-0", "0x10"}) {
    SCOPED_TRACE(std::string(t));
    type_into(pw::boundary_tolerance, t);
    type_into(pw::surface_tolerance, t);
    const float b = d::boundary_tolerance(pc_), s = d::surface_tolerance(pc_);
    EXPECT_TRUE(std::isfinite(b));
    EXPECT_TRUE(std::isfinite(s));
    // The fits on an empty set beep and leave the field as typed.
    const int before = beeps_;
    d::act_on_click(pc_, w(pw::boundary_fit));
    d::act_on_click(pc_, w(pw::surface_fit));
    EXPECT_EQ(beeps_, before + 2);
    EXPECT_EQ(field(pw::boundary_tolerance), std::string(t));
    EXPECT_EQ(set().tail_length(), 0);
  }
  for (const std::string_view n : {"0", "-1", "-2147483648", "1e3", "12x", "", "nan"}) {
    SCOPED_TRACE(std::string(n));
    type_into(pw::curve_number, n);
    type_into(pw::surface_number, n);
    const int before = beeps_;
    d::act_on_click(pc_, w(pw::boundary_save));
    d::act_on_click(pc_, w(pw::surface_save));
    EXPECT_EQ(beeps_, before + 2);
    EXPECT_TRUE(queued_lines().empty());
  }
  // The number fields hold 7 characters: a longer number is cut as typed,
  // and with no fit in the tail the saves write nothing.
  for (const std::string_view n : {"2147483648", "99999999999"}) {
    type_into(pw::curve_number, n);
    EXPECT_EQ(field(pw::curve_number), std::string(n.substr(0, 7)));
    d::act_on_click(pc_, w(pw::boundary_save));
    d::act_on_click(pc_, w(pw::surface_save));
    EXPECT_TRUE(queued_lines().empty());
  }
}

TEST_F(PointSetHostileInputTest, CorruptTailLengthNeverClaimsMemoryOrWritesText) {
  for (const int32_t tail : {-7, 1 << 30, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
    SCOPED_TRACE(tail);
    d::act_on_click(pc_, w(pw::clear));
    load(write_file("three.dat", "0 0 0 9\n1 0 0 3\n1 1 0 6\n"));
    ASSERT_EQ(set().point_count(), 3);
    set().set_tail_length(tail);
    const size_t slot = cc_->run.ws.array(run::ws_slot::point_sets).size();
    // Picks, a load, a save, the fits and the saves of their text.
    for (int i = 0; i < 3; ++i) append_pick(pc_, 0.1f * float(i), 2, 3, 0);
    load(write_file("more.dat", "5 5 5\n"));
    type_into(pw::save_field, (dir_ / "out.dat").string());
    d::act_on_click(pc_, w(pw::save_apply));
    type_into(pw::boundary_tolerance, "0.01");
    type_into(pw::surface_tolerance, "0.01");
    d::act_on_click(pc_, w(pw::boundary_fit));
    d::act_on_click(pc_, w(pw::surface_fit));
    type_into(pw::curve_number, "5");
    type_into(pw::surface_number, "5");
    wi_.queue.text_end = 0;
    d::act_on_click(pc_, w(pw::boundary_save));
    d::act_on_click(pc_, w(pw::surface_save));
    EXPECT_TRUE(queued_lines().empty());
    EXPECT_LE(cc_->run.ws.array(run::ws_slot::point_sets).size(), std::max<size_t>(slot, 100'000));
    const geometry::point_set_record r = set();
    EXPECT_GE(r.point_count(), 3);
    EXPECT_LE(r.point_count(), 7);
    // Clear mends the record.
    d::act_on_click(pc_, w(pw::clear));
    EXPECT_EQ(set().point_count(), 0);
    EXPECT_EQ(set().tail_length(), 0);
  }
}

// A point count beyond the slot (or below 0) is read as no point at all:
// no word outside the slot is touched, and Clear mends the record.
TEST_F(PointSetHostileInputTest, CorruptPointCountTouchesNothingOutsideTheSlot) {
  for (const int32_t count : {-5, 1 << 30, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(count);
    d::act_on_click(pc_, w(pw::clear));
    load(write_file("three.dat", "0 0 0 9\n1 0 0 3\n1 1 0 6\n"));
    cc_->run.ws.array(run::ws_slot::point_sets)[1] = count;
    append_pick(pc_, 1, 2, 3, 0);
    load(write_file("more.dat", "5 5 5\n"));
    type_into(pw::save_field, (dir_ / "out.dat").string());
    d::act_on_click(pc_, w(pw::save_apply));
    d::act_on_click(pc_, w(pw::boundary_fit));
    d::act_on_click(pc_, w(pw::surface_fit));
    d::act_on_click(pc_, w(pw::undo));
    d::act_on_click(pc_, w(pw::clear));
    EXPECT_EQ(set().point_count(), 0);
    EXPECT_EQ(set().tail_length(), 0);
  }
}

// The two writers share the command input, whose every pass starts afresh:
// while the curve text is under way a surface "Save" is refused, and the
// curve text arrives whole.
TEST_F(PointSetHostileInputTest, SecondWriterWaitsForTheFirstText) {
  std::string text;
  char line[128];
  for (int j = 0; j <= 10; ++j)
    for (int i = 0; i <= 10; ++i) {
      const double x = -0.5 + 0.1 * i, y = -0.5 + 0.1 * j, z = std::sqrt(1 - x * x - y * y);
      const int flag = (j == 0 ? 1 : 0) | (i == 10 ? 2 : 0) | (j == 10 ? 4 : 0) | (i == 0 ? 8 : 0);
      std::snprintf(line, sizeof line, "%.7f %.7f %.7f %d\n", x, y, z, flag);
      text += line;
    }
  load(write_file("sphere.dat", text));
  take_into_surface();
  type_into(pw::boundary_tolerance, "0.0001");
  type_into(pw::surface_tolerance, "0.0001");
  d::act_on_click(pc_, w(pw::boundary_fit));
  d::act_on_click(pc_, w(pw::surface_fit));
  ASSERT_EQ(beeps_, 0);
  type_into(pw::curve_number, "12");
  type_into(pw::surface_number, "7");
  // Every pass is read before the next one runs; the surface "Save" comes
  // while the curve text is under way.
  std::vector<std::string> lines;
  const auto take = [&] {
    const std::vector<std::string> part = queued_lines();
    lines.insert(lines.end(), part.begin(), part.end());
    wi_.queue.text_end = 0;
  };
  d::act_on_click(pc_, w(pw::boundary_save));
  take();
  ASSERT_NE(pending_refresh_word(wi_) & refresh_request::fitted_curve, 0);
  d::act_on_click(pc_, w(pw::surface_save));
  EXPECT_EQ(beeps_, 1);
  for (int pass = 0; pass < 1000 && pending_refresh_word(wi_) != 0; ++pass) {
    refresh_pass();
    take();
  }
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("curd 12", 0), 0u) << lines.front();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "bsp3"), 4);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), ";;;"), 4);
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("sd", 0) == 0; }), 0);
  // Once it is complete the surface text may follow.
  lines.clear();
  d::act_on_click(pc_, w(pw::surface_save));
  take();
  for (int pass = 0; pass < 1000 && pending_refresh_word(wi_) != 0; ++pass) {
    refresh_pass();
    take();
  }
  EXPECT_EQ(beeps_, 1);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().rfind("sd 7 bsps", 0), 0u) << lines.front();
  EXPECT_EQ(lines.back(), ";;");
}

TEST_F(PointSetHostileInputTest, EventsFarOutsideTheWindowDoNothing) {
  load(write_file("three.dat", "0 0 0\n1 0 0\n1 1 0\n"));
  const std::vector<float> kept = contents();
  const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
  for (const int32_t type : {ev::left_button, ev::middle_button, ev::control_button, ev::character, ev::shift_left_button, ev::up, ev::end, ev::pointer_x, ev::pointer_y,
                             ev::window_moved, ev::geometry_changed, 0, -1, 9999, std::numeric_limits<int32_t>::min()}) {
    for (const int32_t value : {0, 1, -1}) {
      for (const auto& [x, y] : {std::pair{big, big}, std::pair{small, small}, std::pair{-1, 100000}}) {
        open_point_set_panel(pc_, type, value, x, y);
      }
    }
  }
  EXPECT_EQ(contents(), kept);
  EXPECT_NE(run_point_set_panel(pc_, 0), 0);
}

// Picks (one or a full buffer), Undo, Clear, Save and Load in every order of
// three: the counts stay within the buffer and the set, and nothing appears
// that was not added.
TEST_F(PointSetHostileInputTest, UndoAndClearInEveryOrderKeepCountsSound) {
  const std::string file = write_file("one.dat", "9 9 9\n");
  type_into(pw::save_field, (dir_ / "saved.dat").string());
  enum { pick, fill, undo, clear, save, load_file, ops };
  int32_t added = 0;
  const auto run_op = [&](int op) {
    switch (op) {
      case pick: append_pick(pc_, float(added++), 1, 2, 0); break;
      case fill:
        for (int i = 0; i < 500; ++i) append_pick(pc_, float(added++), 1, 2, 0);
        break;
      case undo: d::act_on_click(pc_, w(pw::undo)); break;
      case clear: d::act_on_click(pc_, w(pw::clear)); added = 0; break;
      case save: d::act_on_click(pc_, w(pw::save_apply)); break;
      case load_file:
        load(file);
        ++added;
        break;
    }
  };
  for (int a = 0; a < ops; ++a)
    for (int b = 0; b < ops; ++b)
      for (int c = 0; c < ops; ++c) {
        SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c));
        d::act_on_click(pc_, w(pw::clear));
        added = 0;
        for (int op : {a, b, c}) {
          run_op(op);
          const int32_t picks = point_pick_buffer(pc_).pick_count;
          const int32_t points = set().point_count();
          ASSERT_GE(picks, 0);
          ASSERT_LE(picks, 500);
          ASSERT_GE(points, 0);
          ASSERT_LE(picks + points, added);
          ASSERT_EQ(set().tail_length(), 0);
        }
      }
}

// A lasso whose vertices lie far outside the window, at the ends of the
// integers: the fill keeps to the window, the points inside are taken, and
// Undo gives them back.
class PointSetHostileLassoTest : public test_support::PointSetEditingTest {};

TEST_F(PointSetHostileLassoTest, OutlineBeyondTheWindowKeepsToIt) {
  using test_support::bits_of;
  make_set({{0.5f, 0.5f, 0, bits_of(false)}, {1.5f, 1.5f, 0, bits_of(false)}, {2.5f, 0.5f, 0, bits_of(false)}});
  set_object(0, 1);
  draw_point_set_points(pc_, 1, 0, 0);
  const int32_t big = std::numeric_limits<int32_t>::max(), small = std::numeric_limits<int32_t>::min();
  const std::vector<std::vector<std::pair<int32_t, int32_t>>> outlines = {
      {{small, small}, {big, small}, {big, big}, {small, big}},
      {{-100000, -100000}, {100000, -100000}, {100000, 100000}, {-100000, 100000}},
      {{big, big}, {big, big}, {big, big}},
      {{small, 0}, {0, small}, {big, 0}, {0, big}, {small, small}},
  };
  for (size_t k = 0; k < outlines.size(); ++k) {
    SCOPED_TRACE(k);
    const auto& o = outlines[k];
    track_lasso(pc_, lasso_button_event, 1, o[0].first, o[0].second, lasso_vertex_limit);
    for (size_t v = 1; v < o.size(); ++v) track_lasso(pc_, lasso_motion_event, 0, o[v].first, o[v].second, lasso_vertex_limit);
    track_lasso(pc_, lasso_button_event, 0, o.back().first, o.back().second, lasso_vertex_limit);
    const std::vector<int32_t> in = members(geometry::point_bits::in_surface);
    EXPECT_LE(in.size(), 3u);
    EXPECT_EQ(count_pixels().other, 0);
    edit_journal(pc_, journal_op::undo, 0, 0, 0, 0);
    edit_journal(pc_, journal_op::undo, 0, 0, 0, 0);
    EXPECT_EQ(members(geometry::point_bits::in_surface), in);
    EXPECT_EQ(point_set_view(cc_->run.ws).point_count(), 3);
  }
}

}  // namespace
}  // namespace hf::ui
