#include "ui/windows/window_layout_file.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hf::ui {
namespace {

struct layout_fixture {
  window_registry reg;
  picture_windows pics;
  slice_window_geometry_store slice;
  window_layout layout{reg, pics, slice};
};

screen_metrics screen_1024() {
  screen_metrics m;
  m.screen_width = 1024;
  m.screen_height = 768;
  m.frame_side = 4;
  m.title_height = 19;
  return m;
}

// An empty folder of this process under the system's temporary folder.
std::filesystem::path scratch_folder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("hf_layout_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

// Reads the given text as a layout file.
void read_text(window_layout& layout, const std::string& text) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fputs(text.c_str(), f);
  read_window_layout(layout, f);
  std::fclose(f);
}

TEST(WindowLayout, DefaultPlacementOnA1024By768Screen) {
  layout_fixture f;
  EXPECT_EQ(init_default_layout(f.layout, screen_1024(), 585), 585);
  EXPECT_EQ(f.reg.geometry[9], (window_corners{4, 612, 4, 612}));
  EXPECT_EQ(f.reg.geometry[8], (window_corners{628, 1018, 353, 743}));
  EXPECT_EQ(f.reg.geometry[1], (window_corners{4, 623, 636, 743}));
  EXPECT_EQ(f.reg.geometry[2], f.reg.geometry[1]);
  EXPECT_EQ(f.reg.geometry[5], (window_corners{617, 1018, 4, 329}));
  EXPECT_EQ(f.reg.geometry[4], (window_corners{620, 1018, 4, 324}));
  EXPECT_EQ(f.reg.geometry[3], (window_corners{617, 1013, 9, 329}));
  EXPECT_EQ(f.reg.geometry[11], (window_corners{628, 1014, 353, 739}));
  EXPECT_EQ(f.pics.records[1].corners, f.reg.geometry[9]);
  EXPECT_EQ(stored_picture_settings(f.pics.records[1]), (picture_settings{0, 0, 0, 0, 0, 0, 1, 0, 1, 1, 0}));
}

TEST(WindowLayout, WrittenLinesHoldTheDefaultCorners) {
  layout_fixture f;
  (void)init_default_layout(f.layout, screen_1024(), 585);
  const std::vector<std::string> lines = window_layout_lines(f.layout);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0], "Physical      =     4   612     4   612   180   180 00000010110");
  EXPECT_EQ(lines[1], "Computational =   628  1018   353   743   180   180");
  EXPECT_EQ(lines[2], "Command       =     4   623   636   743   578   108");
  EXPECT_EQ(lines[3], "Graphics      =   617  1018     4   329   340   326");
  EXPECT_EQ(lines[4], "Dialogue      =   620  1018     4   324   335   321");
  EXPECT_EQ(lines[5], "Help          =   617  1013     9   329   335   321");
  EXPECT_EQ(lines[7], "2D Curves     =   628  1014   353   739   180   180");
  // Never opened nor read: the default 400 x 400 at the top right, below
  // the caption of the command window that it reaches over.
  EXPECT_EQ(lines[8], "2D Slice      =   620  1019   321   720     0     0");
}

// On every screen the command window, raised over Physical, leaves
// Physical's caption free (the frames may share a border), and the slice
// window's frame starts inside the area, below the command window's caption
// where it reaches over that window. Corners count upward from the bottom.
TEST(WindowLayout, DefaultPlacementCoversNoCaption) {
  const struct {
    int32_t width, height, side, title;
  } screens[] = {{1024, 768, 4, 19}, {1024, 749, 4, 19}, {1280, 1005, 4, 19}, {800, 600, 4, 19},
                 {1920, 1080, 4, 19}, {1024, 768, 0, 0},  {777, 555, 4, 19},   {700, 500, 4, 19},
                 {640, 480, 4, 19}};
  for (const auto& c : screens) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " frame " + std::to_string(c.side));
    layout_fixture f;
    screen_metrics m = screen_1024();
    m.screen_width = c.width;
    m.screen_height = c.height;
    m.frame_side = c.side;
    m.title_height = c.title;
    (void)init_default_layout(f.layout, m, 750);
    const window_corners& command = f.reg.geometry[1];
    const window_corners& physical = f.reg.geometry[9];
    // The command window's lowest frame row lies above Physical's caption.
    EXPECT_GT(command.y1 - c.side, physical.y2 + c.title);
    EXPECT_GE(command.y2 - command.y1 + 1, 108);
    const int32_t top = f.slice.default_y + slice_window_side - 1 + c.title + c.side;
    EXPECT_LE(top, c.height - 1);
    if (f.slice.default_x - c.side <= command.x2 + c.side) {
      EXPECT_LE(top, command.y2);
    }
  }
}

// A frame in the screen's pixels from its top left corner, its caption the
// top border and the title bar.
struct frame_rect {
  int32_t left, top, right, bottom;  // both ends counted
};
frame_rect frame_at(const window_corners& c, const screen_metrics& m) {
  const int32_t b = m.frame_side, t = m.title_height, top = m.screen_height - 1 - c.y2 - t - b;
  return {c.x1 - b, top, c.x2 + b, m.screen_height - 1 - c.y1 + b};
}
frame_rect caption_of(const frame_rect& f, const screen_metrics& m) {
  return {f.left, f.top, f.right, f.top + m.title_height + m.frame_side - 1};
}
bool overlap(const frame_rect& a, const frame_rect& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// A layout saved by F4 on one screen, with a clone of 400 pixels on its
// right and picture window 1 turned, read at the start on another. Where
// the saved windows do not fit the screen, the standard windows lie where a
// start without the file puts them, picture window 1 keeps its settings and
// turn, and the clone lies inside the screen, square, covering no caption
// nor the command window or the panel (at its least size from its corner),
// its own caption covered by no window; on a screen with no such place
// left (700 x 500, 640 x 480) it is not opened. A panel that was open when
// the layout was saved left its own size, 296 x 249, in the file, which
// leaves room for the clone on 700 x 500. A clone saved inside the smaller
// screen moves as well where the standard windows are placed afresh there.
// Where the saved windows fit, nothing moves.
TEST(WindowLayout, SavedLayoutIsLaidOutAgainForASmallerScreen) {
  const struct {
    int32_t saved_width, saved_height, width, height;
    bool panel_was_open, laid_out_again, clone_opens;
    // The clone saved inside the smaller screen, over the top left of the
    // command window placed there afresh: it fits, and must move all the same.
    bool clone_inside = false;
  } cases[] = {{1280, 1024, 800, 600, false, true, true},  {1280, 1024, 800, 600, true, true, true},
               {1024, 768, 700, 500, false, true, false},  {1024, 768, 700, 500, true, true, true},
               {1024, 768, 640, 480, true, true, false},   {1280, 1024, 1024, 768, false, true, true},
               {800, 600, 800, 600, false, false, true},   {800, 600, 1280, 1024, false, false, true},
               {1280, 1024, 800, 600, false, true, true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.saved_width) + "x" + std::to_string(c.saved_height) + " read on " +
                 std::to_string(c.width) + "x" + std::to_string(c.height) + (c.panel_was_open ? ", panel open" : "") +
                 (c.clone_inside ? ", clone inside the smaller screen" : ""));
    screen_metrics saved_on = screen_1024(), m = screen_1024();
    saved_on.screen_width = c.saved_width;
    saved_on.screen_height = c.saved_height;
    m.screen_width = c.width;
    m.screen_height = c.height;
    layout_fixture saved;
    (void)init_default_layout(saved.layout, saved_on, 750);
    window_corners& saved_panel = saved.reg.geometry[5];
    if (c.panel_was_open) saved_panel = {saved_panel.x1, saved_panel.x1 + 295, saved_panel.y1, saved_panel.y1 + 248};
    rotate_picture_window_view(saved.pics, 1, 1, 30.0);
    picture_settings clone_settings{};
    clone_settings[0] = 1;
    const int32_t right = c.saved_width - 30, top = c.saved_height - 60;
    window_corners clone_saved{right - 399, right, top - 399, top};
    if (c.clone_inside) {
      layout_fixture small;
      (void)init_default_layout(small.layout, m, 750);
      const window_corners& command = small.reg.geometry[1];
      clone_saved = {command.x1, command.x1 + 199, command.y2 - 199, command.y2};
      ASSERT_TRUE(window_fits_area(clone_saved, m));
    }
    define_picture_window(saved.pics, 2, clone_saved, clone_settings);
    std::string text;
    for (const std::string& line : window_layout_lines(saved.layout)) text += line + "\n";

    layout_fixture f, fresh;
    (void)init_default_layout(f.layout, m, 750);
    (void)init_default_layout(fresh.layout, m, 750);
    read_text(f.layout, text);
    const window_corners clone_as_read = f.pics.records[2].corners;
    const int32_t side = fit_layout_to_area(f.layout, m, 750, 50);
    EXPECT_EQ(side != 0, c.laid_out_again);
    const window_corners& clone = f.pics.records[2].corners;
    if (!c.laid_out_again) {
      EXPECT_EQ(f.reg.geometry, saved.reg.geometry);
      EXPECT_EQ(clone, clone_as_read);
      continue;
    }
    EXPECT_EQ(f.reg.geometry, fresh.reg.geometry);
    EXPECT_EQ(f.pics.records[1].corners, f.reg.geometry[9]);
    EXPECT_EQ(stored_picture_settings(f.pics.records[1]), stored_picture_settings(saved.pics.records[1]));
    EXPECT_EQ(f.pics.records[1].rotation, saved.pics.records[1].rotation);
    if (!c.clone_opens) {
      EXPECT_FALSE(picture_window_in_use(f.pics.records[2]));
      continue;
    }
    EXPECT_EQ(stored_picture_settings(f.pics.records[2]), clone_settings);

    EXPECT_EQ(clone.x2 - clone.x1, clone.y2 - clone.y1) << "the clone is not square";
    EXPECT_GE(clone.x2 - clone.x1 + 1, 50);
    EXPECT_TRUE(window_fits_area(clone, m));
    const window_corners& e5 = f.reg.geometry[5];
    const window_min_size& least = f.reg.min_size[5];
    const int32_t panel_width = c.panel_was_open ? 296 : least.width;
    const int32_t panel_height = c.panel_was_open ? 249 : least.height;
    const struct {
      const char* name;
      window_corners corners;
      bool buttons;
    } others[] = {{"command", f.reg.geometry[1], true},
                  {"panel", {e5.x1, e5.x1 + panel_width - 1, e5.y1, e5.y1 + panel_height - 1}, true},
                  {"computational", f.reg.geometry[8], false},
                  {"physical", f.reg.geometry[9], false}};
    const frame_rect own = frame_at(clone, m);
    for (const auto& o : others) {
      SCOPED_TRACE(o.name);
      const frame_rect frame = frame_at(o.corners, m);
      EXPECT_FALSE(overlap(own, caption_of(frame, m))) << "the clone covers the caption";
      EXPECT_FALSE(overlap(frame, caption_of(own, m))) << "the clone's caption is covered";
      if (o.buttons) {
        EXPECT_FALSE(overlap(own, frame)) << "the clone covers the window";
      }
    }
  }
}

TEST(WindowLayout, SliceLineKeepsWhatWasStoredLast) {
  layout_fixture f;
  (void)init_default_layout(f.layout, screen_1024(), 585);
  read_text(f.layout, "2D Slice = 100 299 50 149 0 0\n");
  EXPECT_EQ(window_layout_lines(f.layout)[8], "2D Slice      =   100   299    50   149     0     0");
  // The window moved: it stores its own placement, which the next file keeps.
  int32_t x = 30, y = 40, width = 250, height = 200;
  slice_window_geometry(f.slice, x, y, width, height, 1);
  EXPECT_EQ(window_layout_lines(f.layout)[8], "2D Slice      =    30   279    40   239     0     0");
  // A recall hands the stored values out.
  x = y = width = height = 0;
  slice_window_geometry(f.slice, x, y, width, height, 0);
  EXPECT_EQ(x + y + width + height, 30 + 40 + 250 + 200);
}

struct line_case {
  const char* line;
  int length;
  const char* normalised;
};
const line_case line_cases[] = {
    {"  Command = 10 500 300 700 578 108", 7, "command 10 500 300 700 578 108"},
    {"Line Editing  =  1", 11, "lineediting 1"},
    {"Help =   ", -4, "help "},
    {"Com-mand = 1 2 3 4 5 6", 0, ""},
    {"Com_mand = 1 2 3 4 5 6", 0, ""},
    {"no equals sign", 0, ""},
    {"     ", 0, ""},
};

TEST(WindowLayout, NormalisesKeywordLines) {
  for (const line_case& c : line_cases) {
    SCOPED_TRACE(c.line);
    std::string line = c.line;
    EXPECT_EQ(normalise_layout_line(line), c.length);
    if (c.length == 0)
      EXPECT_EQ(line.find_first_not_of(' '), std::string::npos);
    else
      EXPECT_EQ(line, c.normalised);
  }
}

TEST(WindowLayout, ShortIntegersAndSixNumbers) {
  std::size_t end = 0;
  EXPECT_EQ(parse_short_integer("  -1234 5", end), -1234);
  EXPECT_EQ(end, 7u);
  EXPECT_EQ(parse_short_integer("123456", end), 0);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(parse_short_integer("12a", end), 0);
  EXPECT_EQ(end, 0u);
  EXPECT_EQ(parse_short_integer("-", end), 0);
  EXPECT_EQ(end, 0u);
  std::array<int32_t, 6> n{};
  picture_settings s{};
  EXPECT_TRUE(parse_layout_numbers("1 2 3 4 5 6 0301x9", n, s));
  EXPECT_EQ(n, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(s, (picture_settings{0, 3, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(parse_layout_numbers("1 2 3 4 5", n, s));
  EXPECT_FALSE(parse_layout_numbers("1 2 3 4 5 123456", n, s));
}

TEST(WindowLayout, ReadsBackPlacementAndSkipsBadLines) {
  layout_fixture f;
  (void)init_default_layout(f.layout, screen_1024(), 585);
  const window_corners help = f.reg.geometry[3];
  read_text(f.layout,
            "  Command = 10 500 300 700 578 108\n"
            "COMMAND = 0 0 0 0 0 0\n"
            "Help_window = 1 2 3 4 5 6\n"
            "Help = 1 2 3 4 5 123456\n"
            "Physical0 = 1 2 3 4 5 6\n"
            "PhysicalX = 1 2 3 4 5 6\n"
            "Graphics = 600 999 5 400 1 1\n"
            "2D Slice = 100 299 50 149 0 0\n");
  EXPECT_EQ(f.reg.geometry[1], (window_corners{10, 500, 300, 700}));
  EXPECT_EQ(f.reg.geometry[2], f.reg.geometry[1]);
  EXPECT_EQ(f.reg.geometry[3], help);
  EXPECT_EQ(f.reg.geometry[7], (window_corners{600, 999, 5, 400}));
  EXPECT_EQ(f.slice.x, 100);
  EXPECT_EQ(f.slice.height, 100);
  for (int n = 2; n <= 8; ++n) EXPECT_EQ(f.pics.records[static_cast<std::size_t>(n)].defined, 0);
}

TEST(WindowLayout, RotationLinesRoundTrip) {
  layout_fixture f;
  (void)init_default_layout(f.layout, screen_1024(), 585);
  read_text(f.layout,
            "Physical      =     4   623     4   623   180   180 00000010110\n"
            "rx 30\n"
            "rq 10\n"
            "Physical3     =   700   899     4   203   180   180 10000000000\n"
            "rz 30\n"
            "rx nothing\n"
            "Command = 10 500 300 700 578 108\n");
  EXPECT_EQ(f.reg.geometry[9], (window_corners{4, 623, 4, 623}));
  EXPECT_EQ(f.reg.geometry[1], (window_corners{10, 500, 300, 700}));
  EXPECT_EQ(f.pics.records[3].linked_window, 1);
  const std::vector<std::string> lines = window_layout_lines(f.layout);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Physical      =     4   623     4   623   180   180 00000010110");
  EXPECT_EQ(lines[1], "rx 30.000");
  EXPECT_EQ(lines[2], "Physical2     =   700   899     4   203   180   180 10000000000");
  EXPECT_EQ(lines[3], "rz 30.000");
  EXPECT_EQ(lines[4].substr(0, 15), "Computational =");

  // Written back, the lines define windows 1 and 2 again.
  layout_fixture g;
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  read_text(g.layout, text);
  EXPECT_EQ(g.pics.records[2].corners, (window_corners{700, 899, 4, 203}));
  EXPECT_EQ(decompose_rotation(g.pics.records[2].rotation).size(), 1u);
}

TEST(WindowLayout, TwoRotationsSurviveTheFile) {
  layout_fixture f;
  read_text(f.layout, "Physical = 4 623 4 623 180 180\nrx 30\nry -45.5\n");
  const view_rotation turned = f.pics.records[1].rotation;
  std::string text;
  for (const std::string& l : window_layout_lines(f.layout)) text += l + "\n";
  layout_fixture g;
  read_text(g.layout, text);
  for (std::size_t k = 0; k < 9; ++k) EXPECT_NEAR(g.pics.records[1].rotation[k], turned[k], 1e-4) << k;
  EXPECT_TRUE(decompose_rotation({1, 0, 0, 0, 1, 0, 0, 0, 1}).empty());
}

TEST(WindowLayout, AnglesKeepFiveSignificantDigits) {
  EXPECT_EQ(format_layout_angle(30), "30.000");
  EXPECT_EQ(format_layout_angle(-45.5), "-45.500");
  EXPECT_EQ(format_layout_angle(0.125), "0.12500");
  EXPECT_EQ(format_layout_angle(12345), "12345.");
  EXPECT_EQ(format_layout_angle(0.01), "1.0000E-02");
  EXPECT_EQ(format_layout_angle(99999.99), "1.0000E+05");
}

// A file that cannot be made is named with the reason; nothing is written.
TEST(WindowLayout, UnwritableFileSaysWhy) {
  const std::filesystem::path folder = scratch_folder("unwritable");
  std::filesystem::create_directory(folder / ".hfwindowsizes");
  const struct {
    std::string path, reason;
  } cases[] = {
      {"/nonexistent-folder/.hfwindowsizes", "   No such file or directory: the file's folder does not exist"},
      {(folder / ".hfwindowsizes").string(), "   Is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    layout_fixture f;
    run::unit_files units;
    std::vector<std::string> shown;
    save_window_layout(f.layout, c.path, units, [&shown](std::string_view s) { shown.emplace_back(s); });
    EXPECT_EQ(shown, (std::vector<std::string>{"Cannot save configuration", "   " + c.path, c.reason}));
  }
  std::filesystem::remove_all(folder);
  EXPECT_EQ(layout_file_name("/home/u/"), "/home/u/.hfwindowsizes");
  EXPECT_EQ(layout_file_name(""), "/.hfwindowsizes");
}

// In a child process: F4's save of the default placement to path under a
// file size limit of 0 (ulimit -f 0); the lines shown, each ended by "|", on
// standard error.
[[noreturn]] void save_without_room(const std::string& path) {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit kept{};
  getrlimit(RLIMIT_FSIZE, &kept);
  const rlimit none{0, kept.rlim_max};
  setrlimit(RLIMIT_FSIZE, &none);
  layout_fixture f;
  (void)init_default_layout(f.layout, screen_1024(), 585);
  run::unit_files units;
  std::string shown;
  save_window_layout(f.layout, path, units, [&shown](std::string_view s) { shown += std::string(s) + "|"; });
  // Standard error goes to a file too.
  setrlimit(RLIMIT_FSIZE, &kept);
  std::fputs(shown.c_str(), stderr);
  std::_Exit(0);
}

// Under a file size limit of 0 (ulimit -f 0, as a full disk) the write
// fails: the file saved before stays whole, no new file is left beside it,
// and the lines name the file and the reason, and say that the old file is
// whole. Run in a child process, whose
// limit and signal disposition then die with it.
TEST(WindowLayout, FailedWriteKeepsTheFileSavedBefore) {
  const std::filesystem::path folder = scratch_folder("no_room");
  const std::string path = (folder / ".hfwindowsizes").string();
  const std::string saved = "Command       =     4   623   609   724   578   108\n";
  { std::ofstream(path) << saved; }
  EXPECT_EXIT(save_without_room(path), ::testing::ExitedWithCode(0),
              "^Saving window configuration\\| Error : Write error on unit number    35\\|   .*/\\.hfwindowsizes\\|"
              "   File too large: the old file is whole\\|$");
  std::ifstream in(path);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), saved);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace hf::ui
