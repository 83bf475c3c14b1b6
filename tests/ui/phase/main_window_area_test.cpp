// The windows follow the main window's client area when another program
// sizes it: the command, physical and computational windows open, the main
// window made smaller step by step, the reader's steps run; at every size
// the open windows lie at the default placement of that area and no frame
// covers another window's caption, close box or client area.
#include "ui/phase/window_startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/display.h"
#include "platform/window/window_record.h"
#include "ui/graphics_panel/graphics_panel_layout.h"
#include "ui/widgets/widget_pool.h"
#include "ui/windows/picture_window_switching.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;
namespace display = platform::display;

// A rectangle in screen pixels, both ends counted, y upward.
struct box {
  int32_t left, right, bottom, top;
};
bool overlap(const box& a, const box& b) {
  return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}
std::string text_of(const box& b) {
  return std::to_string(b.left) + ".." + std::to_string(b.right) + " x " + std::to_string(b.bottom) + ".." +
         std::to_string(b.top);
}

class MainWindowArea : public test_support::CommandWindow {
 protected:
  // Another program sizes the main window's client area.
  void size_main_window(int width, int height) {
    (void)display::set_window_pos(main_, display::hwnd_top, 0, 0, width, height,
                                  display::swp::no_move | display::swp::no_zorder);
    run_reader_steps();
  }
  // The reader's steps until nothing is left (at least one: a superseded
  // event at the head of the ring keeps the new ones behind it).
  void run_reader_steps() {
    int steps = 0;
    do {
      command_line_text line;
      line.fill(' ');
      int32_t length = 0;
      ASSERT_NE(read_command_line(wi_, line, length, 1, " control>"), 1);
    } while (++steps < 1000 && !reader_idle());
  }
  // The client corners where the platform has window id now.
  static window_corners placed(int32_t id) {
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(id)];
    return {r.x, r.x + r.width - 1, r.y_bottom, r.y_bottom + r.height - 1};
  }
};

TEST_F(MainWindowArea, WindowsFollowASmallerMainWindowCoveringNoCaption) {
  ASSERT_EQ(activate_window_kind(wi_, 8), 1);
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  const int32_t b = wi_.screen.frame_side, t = wi_.screen.title_height;
  ASSERT_GT(t, 0);
  const struct {
    int width, height;
  } sizes[] = {{1000, 740}, {900, 700}, {900, 650}, {860, 600}, {800, 560}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    size_main_window(s.width, s.height);
    ASSERT_EQ(pw::windows().table[0].width, s.width);
    ASSERT_EQ(pw::windows().table[0].height, s.height);
    // The open windows lie where the corners of their kinds say, the
    // physical window square.
    for (int32_t kind : {1, 8, 9}) {
      SCOPED_TRACE("kind " + std::to_string(kind));
      EXPECT_EQ(placed(wi_.registry.kind_window_id[static_cast<std::size_t>(kind)]),
                wi_.registry.geometry[static_cast<std::size_t>(kind)]);
    }
    const window_corners& e9 = wi_.registry.geometry[9];
    EXPECT_EQ(e9.x2 - e9.x1, e9.y2 - e9.y1);
    EXPECT_EQ(wi_.pictures.records[1].corners, e9);
    // The windows of a phase, the panel where it opens: each frame inside
    // the area, none over another's caption or client area (neighbouring
    // frames may share a border).
    std::vector<std::pair<int32_t, box>> frames, insides;
    for (int32_t kind : {1, 5, 8, 9}) {
      const window_corners& c = wi_.registry.geometry[static_cast<std::size_t>(kind)];
      frames.push_back({kind, {c.x1 - b, c.x2 + b, c.y1 - b, c.y2 + t + b}});
      insides.push_back({kind, {c.x1, c.x2, c.y1, c.y2 + t}});
      const window_min_size& least = wi_.registry.min_size[static_cast<std::size_t>(kind)];
      EXPECT_GE(c.x2 - c.x1 + 1, least.width) << "kind " << kind;
      EXPECT_GE(c.y2 - c.y1 + 1, least.height) << "kind " << kind;
    }
    for (const auto& [kind, f] : frames) {
      EXPECT_TRUE(f.left >= 0 && f.bottom >= 0 && f.right < s.width && f.top < s.height)
          << "kind " << kind << " at " << text_of(f);
      for (const auto& [other, inside] : insides) {
        if (other == kind) continue;
        EXPECT_FALSE(overlap(f, inside)) << "kind " << kind << " at " << text_of(f) << " covers kind " << other
                                         << " at " << text_of(inside);
      }
    }
  }
  // Made larger again, the main window still holds every window where it
  // lies: nothing moves (from the area's top left corner).
  const auto from_top = [](int32_t id) {
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(id)];
    return std::vector<int32_t>{r.x, r.y_top, r.width, r.height};
  };
  const std::vector<int32_t> command = from_top(wi_.registry.kind_window_id[1]);
  const std::vector<int32_t> physical = from_top(wi_.registry.kind_window_id[9]);
  size_main_window(1024, 768);
  EXPECT_EQ(wi_.screen.screen_width, 1024);
  EXPECT_EQ(from_top(wi_.registry.kind_window_id[1]), command);
  EXPECT_EQ(from_top(wi_.registry.kind_window_id[9]), physical);
  // An area too small for the windows at their least sizes keeps the
  // placement as it was: no kind's corners turn inside out.
  size_main_window(500, 400);
  for (int32_t kind = 1; kind <= standard_window_kinds; ++kind) {
    const window_corners& c = wi_.registry.geometry[static_cast<std::size_t>(kind)];
    EXPECT_TRUE(c.x1 <= c.x2 && c.y1 <= c.y2) << "kind " << kind;
  }
}

// The frame of an open window in the main window's client area (from its
// top left corner) and the rows of its top border and caption.
pw::frame_box frame_of(int32_t id) {
  const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(id)];
  return {r.x + r.frame_left, r.y_top + r.frame_top, r.width + r.frame_width, r.height + r.frame_height};
}
bool overlap(const pw::frame_box& a, const pw::frame_box& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}
std::string corners_text(const window_corners& c) {
  return std::to_string(c.x1) + ".." + std::to_string(c.x2) + " x " + std::to_string(c.y1) + ".." +
         std::to_string(c.y2);
}
std::string text_of(const pw::frame_box& f) {
  return std::to_string(f.width) + "x" + std::to_string(f.height) + "+" + std::to_string(f.left) + "+" +
         std::to_string(f.top);
}

// Small areas, where the computational window of the start's placement is
// narrower than its least size: the phase's windows open (the panel at its
// own size) follow the main window made 800 x 600 and then 777 x 555, 700 x
// 500 and 640 x 480, each time to where a start on a screen of that size
// places them, every frame inside the area and none over another's caption
// or client area (neighbouring frames may share a border).
TEST_F(MainWindowArea, SmallAreasAreLaidOutAsAStartOnThatScreen) {
  wi_.widgets.measure_font = [] { return widget_font_metrics{8, 16, 3}; };
  ensure_widget_pool(wi_.widgets);
  init_button_style(wi_.widgets);
  wi_.interface_phase_word = 3;
  ASSERT_EQ(activate_window_kind(wi_, 8), 1);
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  int32_t x1 = 0, y1 = 0;
  open_graphics_panel(wi_, wi_.registry.geometry[5].x1, x1, wi_.registry.geometry[5].y1, y1);
  const int32_t panel = wi_.registry.kind_window_id[5];
  ASSERT_NE(panel, 0);
  const struct {
    int width, height;
  } sizes[] = {{800, 600}, {777, 555}, {700, 500}, {640, 480}};
  for (const auto& s : sizes) {
    SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
    size_main_window(s.width, s.height);
    ASSERT_EQ(pw::windows().table[0].width, s.width);
    // The start's placement for a screen of the area's size.
    window_registry start;
    picture_windows pictures;
    slice_window_geometry_store slice;
    window_layout at_start{start, pictures, slice};
    screen_metrics m = wi_.screen;
    m.screen_width = s.width;
    m.screen_height = s.height;
    (void)init_default_layout(at_start, m, default_physical_size(s.width, s.height));
    for (int32_t kind : {1, 8, 9}) {
      SCOPED_TRACE("kind " + std::to_string(kind));
      EXPECT_EQ(corners_text(placed(wi_.registry.kind_window_id[static_cast<std::size_t>(kind)])),
                corners_text(start.geometry[static_cast<std::size_t>(kind)]));
    }
    EXPECT_EQ(placed(panel).x1, start.geometry[5].x1);
    EXPECT_EQ(placed(panel).y1, start.geometry[5].y1);
    std::vector<std::pair<std::string, int32_t>> open = {{"command", wi_.registry.kind_window_id[1]},
                                                         {"computational", wi_.registry.kind_window_id[8]},
                                                         {"physical", wi_.registry.kind_window_id[9]},
                                                         {"panel", panel}};
    for (const auto& [name, id] : open) {
      const pw::frame_box f = frame_of(id);
      EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.left + f.width <= s.width && f.top + f.height <= s.height)
          << name << " at " << text_of(f);
      for (const auto& [other, other_id] : open) {
        if (other_id == id) continue;
        const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(other_id)];
        const pw::frame_box o = frame_of(other_id);
        // Its caption and client area: the frame less its borders.
        const int b = -r.frame_left;
        const pw::frame_box inside{o.left + b, o.top + b, o.width - 2 * b, o.height - 2 * b};
        EXPECT_FALSE(overlap(f, inside)) << name << " at " << text_of(f) << " covers " << other << " at "
                                         << text_of(o);
      }
    }
  }
}

// A clone stored with the layout where a large screen had room for it,
// "Physical" opened after the main window was made 700 x 500: the clone
// reopens with it inside the area, square, covering no caption nor the
// command window, its own caption covered by no window.
TEST_F(MainWindowArea, StoredCloneReopenedAfterTheShrinkIsClearOfCaptions) {
  ASSERT_EQ(activate_window_kind(wi_, 8), 1);
  picture_settings settings{};
  settings[6] = settings[8] = settings[9] = 1;
  define_picture_window(wi_.pictures, 2, {624, 896, 322, 594}, settings);
  wi_.pictures.records[2].is_stored_layout = true;
  size_main_window(700, 500);
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  // The step that reopens the clone, and the next one, which the reader
  // takes before it waits for input.
  run_reader_steps();
  run_reader_steps();
  const int32_t clone = wi_.pictures.records[2].window_id;
  ASSERT_NE(clone, 0) << "the stored clone did not reopen";
  const pw::window_record& c = pw::windows().table[static_cast<std::size_t>(clone)];
  EXPECT_EQ(c.width, c.height) << "the clone is not square";
  const pw::frame_box f = frame_of(clone);
  EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.left + f.width <= 700 && f.top + f.height <= 500) << text_of(f);
  const auto caption_of = [](int32_t id, const pw::frame_box& g) {
    return pw::frame_box{g.left, g.top, g.width, -pw::windows().table[static_cast<std::size_t>(id)].frame_top};
  };
  for (int32_t kind : {1, 8, 9}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const int32_t id = wi_.registry.kind_window_id[static_cast<std::size_t>(kind)];
    const pw::frame_box o = frame_of(id);
    EXPECT_FALSE(overlap(f, caption_of(id, o))) << "the clone at " << text_of(f) << " covers " << text_of(o);
    EXPECT_FALSE(overlap(o, caption_of(clone, f))) << "the clone's caption is covered by " << text_of(o);
    if (kind == 1) {
      EXPECT_FALSE(overlap(f, o)) << "the clone covers the command window";
    }
  }
}

// The windows that followed a smaller main window, closed (as a part ends)
// and opened again (the next part), open where they lay, laid out for that
// area, not at their first size from their new corner.
TEST_F(MainWindowArea, WindowsClosedAfterFollowingReopenWhereTheyLay) {
  ASSERT_EQ(activate_window_kind(wi_, 8), 1);
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  size_main_window(900, 650);
  for (int32_t kind : {8, 9}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const auto k = static_cast<std::size_t>(kind);
    const window_corners lay = placed(wi_.registry.kind_window_id[k]);
    close_window_of_kind(wi_.registry, wi_.registry.kind_window_id[k]);
    EXPECT_EQ(wi_.registry.geometry[k], lay);
    ASSERT_EQ(activate_window_kind(wi_, kind), 1);
    EXPECT_EQ(placed(wi_.registry.kind_window_id[k]), lay);
  }
}

// Grown back after the shrink, the open windows stay where they lie, but
// every window opened afterwards is laid out for the larger area: a kind
// closed at the growth at once, one open then once it closes (a part's
// windows at "endpart", opened again by the next phase).
TEST_F(MainWindowArea, WindowsOpenedAfterGrowingBackAreLaidOutForTheLargerArea) {
  ASSERT_EQ(activate_window_kind(wi_, 8), 1);
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  const int full_width = pw::windows().table[0].width, full_height = pw::windows().table[0].height;
  const auto full = wi_.registry.geometry;
  size_main_window(900, 650);
  const window_corners shrunk_computational = placed(wi_.registry.kind_window_id[8]);
  ASSERT_NE(shrunk_computational, full[8]);
  size_main_window(full_width, full_height);
  EXPECT_EQ(placed(wi_.registry.kind_window_id[8]).x1, shrunk_computational.x1);
  EXPECT_EQ(placed(wi_.registry.kind_window_id[8]).x2, shrunk_computational.x2);
  for (int32_t kind : {3, 4, 5, 10, 11}) EXPECT_EQ(wi_.registry.geometry[static_cast<std::size_t>(kind)], full[static_cast<std::size_t>(kind)]) << "kind " << kind;
  for (int32_t kind : {8, 9}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const auto k = static_cast<std::size_t>(kind);
    close_window_of_kind(wi_.registry, wi_.registry.kind_window_id[k]);
    EXPECT_EQ(wi_.registry.geometry[k], full[k]);
    ASSERT_EQ(activate_window_kind(wi_, kind), 1);
    EXPECT_EQ(placed(wi_.registry.kind_window_id[k]), full[k]);
  }
}

// A large clone over the right of the screen, the main window made 900 x
// 700: the clone comes back inside, its client area still square, where it
// covers no caption and not the command window, and no window covers its
// own caption.
TEST_F(MainWindowArea, CloneMovesBackInsideSquareClearOfCaptions) {
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  int32_t status = 1;
  const int32_t clone = create_child_window(wi_, 300, 20, 680, 680, 0, status);
  ASSERT_NE(clone, 0);
  ASSERT_EQ(status, 0);
  size_main_window(900, 700);
  ASSERT_EQ(pw::windows().table[0].width, 900);
  const auto frame_of = [](int32_t id) {
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(id)];
    return pw::frame_box{r.x + r.frame_left, r.y_top + r.frame_top, r.width + r.frame_width, r.height + r.frame_height};
  };
  const auto caption_of = [](int32_t id, const pw::frame_box& f) {
    return pw::frame_box{f.left, f.top, f.width, -pw::windows().table[static_cast<std::size_t>(id)].frame_top};
  };
  const auto overlap = [](const pw::frame_box& a, const pw::frame_box& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
  };
  const pw::window_record& c = pw::windows().table[static_cast<std::size_t>(clone)];
  EXPECT_EQ(c.width, c.height) << "the clone is not square";
  EXPECT_GE(c.width, 200);
  const pw::frame_box f = frame_of(clone);
  EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.left + f.width <= 900 && f.top + f.height <= 700)
      << f.width << "x" << f.height << "+" << f.left << "+" << f.top;
  for (int32_t kind : {1, 9}) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const int32_t id = wi_.registry.kind_window_id[static_cast<std::size_t>(kind)];
    const int32_t other = kind == 9 ? wi_.pictures.records[1].window_id : id;
    ASSERT_NE(other, 0);
    const pw::frame_box o = frame_of(other);
    EXPECT_FALSE(overlap(f, caption_of(other, o))) << "the clone covers the caption";
    EXPECT_FALSE(overlap(o, caption_of(clone, f))) << "the clone's caption is covered";
    if (kind == 1) {
      EXPECT_FALSE(overlap(f, o)) << "the clone covers the command window";
    }
  }
}

// A new clone whose frame waited through a shrink of the main window,
// placed over the command window's caption: it opens square, inside the
// area, over no caption and not over the command window or the panel, its
// own caption uncovered. At 700 x 500 it finds room beside the windows; at 640 x 480
// none is left, and it lies over Physical's picture, raised above it. A
// place clear of them already stays as it is.
TEST_F(MainWindowArea, NewCloneAfterAShrinkOpensClearOfCaptions) {
  wi_.widgets.measure_font = [] { return widget_font_metrics{8, 16, 3}; };
  ensure_widget_pool(wi_.widgets);
  init_button_style(wi_.widgets);
  wi_.interface_phase_word = 3;
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  int32_t panel_x = 0, panel_y = 0;
  open_graphics_panel(wi_, wi_.registry.geometry[5].x1, panel_x, wi_.registry.geometry[5].y1, panel_y);
  const int32_t panel = wi_.registry.kind_window_id[5];
  ASSERT_NE(panel, 0);
  const struct {
    int width, height;
    bool over_physical;
  } cases[] = {{700, 500, false}, {640, 480, true}};
  for (const auto& a : cases) {
    SCOPED_TRACE(std::to_string(a.width) + " x " + std::to_string(a.height));
    size_main_window(a.width, a.height);
    ASSERT_EQ(pw::windows().table[0].height, a.height);
    int32_t x = 20, y = a.height - 350, side = 300;  // its frame's top 27 rows below the area's
    clear_place_for_child(wi_, x, y, side);
    int32_t kept_x = x, kept_y = y, kept_side = side;
    clear_place_for_child(wi_, kept_x, kept_y, kept_side);
    EXPECT_EQ((std::array{kept_x, kept_y, kept_side}), (std::array{x, y, side})) << "a clear place moved";
    int32_t status = 1;
    const int32_t clone = create_child_window(wi_, x, y, side, side, 0, status);
    ASSERT_NE(clone, 0);
    const pw::frame_box f = frame_of(clone);
    const pw::window_record& c = pw::windows().table[static_cast<std::size_t>(clone)];
    EXPECT_EQ(c.width, c.height) << "the clone is not square";
    EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.left + f.width <= a.width && f.top + f.height <= a.height)
        << text_of(f);
    const auto caption_of = [](int32_t id, const pw::frame_box& w) {
      return pw::frame_box{w.left, w.top, w.width, -pw::windows().table[static_cast<std::size_t>(id)].frame_top};
    };
    const int32_t physical = wi_.pictures.records[1].window_id;
    for (const int32_t other : {wi_.registry.kind_window_id[1], physical, panel}) {
      ASSERT_NE(other, 0);
      const pw::frame_box o = frame_of(other);
      EXPECT_FALSE(overlap(f, caption_of(other, o))) << "the clone at " << text_of(f) << " covers " << text_of(o);
      // Physical under a raised clone covers none of it.
      if (!a.over_physical || other != physical) {
        EXPECT_FALSE(overlap(o, caption_of(clone, f))) << "the clone's caption is covered by " << text_of(o);
      }
    }
    EXPECT_FALSE(overlap(f, frame_of(wi_.registry.kind_window_id[1]))) << "the clone covers the command window";
    EXPECT_FALSE(overlap(f, frame_of(panel))) << "the clone covers the panel";
    EXPECT_EQ(overlap(f, frame_of(physical)), a.over_physical) << "the clone at " << text_of(f);
    // Over Physical or not, the clone lies above it.
    const std::vector<display::window_handle> order = display::child_windows_top_first(pw::windows().table[0].handle);
    const auto place_of = [&](int32_t id) {
      return std::find(order.begin(), order.end(), pw::windows().table[static_cast<std::size_t>(id)].handle) -
             order.begin();
    };
    EXPECT_LT(place_of(clone), place_of(physical)) << "the clone lies below Physical";
    for (int32_t n = 2; n <= picture_window_count; ++n)
      if (wi_.pictures.records[static_cast<std::size_t>(n)].window_id == clone) close_child_window(wi_, n, status);
  }
}

// A dialogue larger than its kind's corners keeps its size when the main
// window shrinks, and moves only as far as keeps its frame inside the area,
// its caption and close box within reach; one larger than the area shrinks
// to it.
TEST_F(MainWindowArea, DialogueMovedByAShrinkLiesInsideTheArea) {
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  const struct {
    int width, height;  // the dialogue's client area
    int kept_width, kept_height;
  } cases[] = {{522, 432, 522, 432}, {760, 560, 700 - 8, 500 - 27}};
  for (const auto& a : cases) {
    SCOPED_TRACE(std::to_string(a.width) + " x " + std::to_string(a.height));
    size_main_window(1024, 768);
    const window_corners at{347, 347 + a.width - 1, 768 - 180 - a.height, 768 - 180 - 1};
    const int32_t id = open_standard_window(wi_.registry, at, "TP Dialogue", 4);
    ASSERT_NE(id, 0);
    size_main_window(700, 500);
    const pw::frame_box f = frame_of(id);
    EXPECT_TRUE(f.left >= 0 && f.top >= 0 && f.left + f.width <= 700 && f.top + f.height <= 500) << text_of(f);
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(id)];
    EXPECT_EQ(r.width, a.kept_width);
    EXPECT_EQ(r.height, a.kept_height);
    close_window_of_kind(wi_.registry, id);
  }
}

}  // namespace
}  // namespace hf::ui
