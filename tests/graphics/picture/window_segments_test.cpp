// Stored pane segments: a resize maps them once onto the new frame, colour
// 0 keeps a segment unseen; the part-phase redraw ends every picture it
// begins (so the family file it opened is closed whole), computes a display
// with items again, and draws the draw kind with its captions.
#include "graphics/picture/window_segments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

namespace hf::graphics {
namespace {

TEST(WindowSegments, ResizeMapsTheStoreOnce) {
  graphics_state g;
  run::common_settings settings;
  pane_frame_pairs frames{{0, 100, 0, 50}, {0, 200, 10, 110}};
  window_segment_store store{2, 2, {10, 10, 50, 40, 1, 20, 0, 100, 50, 0}};
  replay_window_segments(g, settings, frames, store);
  EXPECT_EQ(frames.stored, frames.current);
  EXPECT_FLOAT_EQ(store.records[0], 20);
  EXPECT_FLOAT_EQ(store.records[1], 30);
  EXPECT_FLOAT_EQ(store.records[2], 100);
  EXPECT_FLOAT_EQ(store.records[3], 90);
  EXPECT_FLOAT_EQ(store.records[8], 110);  // colour 0: rescaled all the same
  // The same frame again: nothing moves.
  replay_window_segments(g, settings, frames, store);
  EXPECT_FLOAT_EQ(store.records[0], 20);
}

// A PostScript family in a scratch folder, so that every picture the redraw
// begins is written to a file that the tests read back. The folder lies in
// the working directory under a short relative name: a family name has at
// most 80 characters, which a long scratch path (TMPDIR) would outgrow.
struct family_fixture {
  std::filesystem::path dir = "hf_window_segments_" + std::to_string(::getpid());
  std::string stem = (dir / "rp").string();
  graphics_state g;
  run::command_io io;
  run::common_settings settings;
  picture_context pc{g, io, settings, {}, 4};
  run::picture_options options;
  part_window_pictures parts;
  std::vector<int32_t> layer_codes;

  family_fixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    settings.postscript.family_name = run::no_postscript_family();
    std::fill(settings.postscript.family_name.begin(), settings.postscript.family_name.end(), ' ');
    std::copy(stem.begin(), stem.end(), settings.postscript.family_name.begin());
    settings.postscript.name_length = static_cast<int32_t>(stem.size());
    g.picture_owner = [](std::string& user, std::string& host) {
      user = "u";
      host = "h";
    };
    parts.scene.draw_current_part = [this](int32_t code) { layer_codes.push_back(code); };
  }
  ~family_fixture() { std::filesystem::remove_all(dir); }
  std::string file(int n) const {
    char name[8];
    std::snprintf(name, sizeof name, "%03d", n);
    std::ifstream in(stem + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST(WindowSegments, ReplayEndsItsPicture) {
  family_fixture f;
  f.parts.part_picture_kind = 4;
  f.parts.current_part_shown = 1;
  EXPECT_TRUE(draw_physical_window(f.pc, f.options, f.parts, 'p'));
  EXPECT_EQ(f.g.postscript.file, nullptr);
  const std::string text = f.file(1);
  EXPECT_NE(text.find("(Hexforge display) show"), std::string::npos);
  EXPECT_NE(text.rfind("%%EOF"), std::string::npos);
  EXPECT_EQ(f.layer_codes, std::vector<int32_t>{-2});
  EXPECT_FALSE(draw_physical_window(f.pc, f.options, f.parts, 'x'));
  f.parts.part_picture_kind = 0;
  EXPECT_FALSE(draw_physical_window(f.pc, f.options, f.parts, 'p'));
  EXPECT_TRUE(f.file(2).empty());
}

TEST(WindowSegments, DisplayWithItemsIsComputedAgain) {
  struct row {
    const char* what;
    int32_t grid, items, labels;
  };
  const row rows[] = {{"grid on", 1, 0, 0}, {"items drawn last time", 0, 3, 0}, {"labels chosen", 0, 0, 47}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    family_fixture f;
    int redraws = 0;
    f.parts.part_picture_kind = 4;
    f.options.grid_flag = r.grid;
    f.parts.part_display_item_count = r.items;
    f.parts.draw_picture_kind = r.labels;
    EXPECT_FALSE(draw_physical_window(f.pc, f.options, f.parts, 'p'));  // no picture to compute it with
    f.parts.scene.display_part_picture = [&redraws] { ++redraws; };
    EXPECT_TRUE(draw_physical_window(f.pc, f.options, f.parts, 'p'));
    EXPECT_EQ(redraws, 1);
    EXPECT_TRUE(f.file(1).empty());  // nothing replayed
    EXPECT_EQ(f.layer_codes, std::vector<int32_t>{-2});
  }
}

TEST(WindowSegments, DrawKindDrawsItsCaptionAndEnds) {
  family_fixture f;
  f.parts.part_picture_kind = 2;
  f.options.display_title_length = 5;
  std::copy_n("Title", 5, f.options.display_title.begin());
  EXPECT_TRUE(draw_physical_window(f.pc, f.options, f.parts, 'p'));
  std::string text = f.file(1);
  EXPECT_NE(text.find("(Title) show"), std::string::npos);
  EXPECT_NE(text.find("(Hexforge draw) show"), std::string::npos);
  EXPECT_EQ(text.find("(Hexforge display) show"), std::string::npos);
  EXPECT_NE(text.rfind("%%EOF"), std::string::npos);
  // Caption off: neither the user's caption nor the program's.
  f.options.caption_flag = 0;
  EXPECT_TRUE(draw_physical_window(f.pc, f.options, f.parts, 'p'));
  text = f.file(2);
  EXPECT_EQ(text.find("(Title) show"), std::string::npos);
  EXPECT_EQ(text.find("(Hexforge draw) show"), std::string::npos);
  EXPECT_EQ(f.layer_codes, (std::vector<int32_t>{-2, -2}));
}

// The picture command's wireframe leaves the program caption to a label
// picture and labels the finished parts (57); the window redraw keeps its
// caption and knows no part labels. Outline chains naming nodes outside
// the node table are drawn without them.
TEST(WindowSegments, WireframeCaptionAndLabelRules) {
  struct row {
    const char* what;
    bool command;  // the picture command's rules, else the redraw's
    int32_t labels;
    bool program_caption, parts_caption;
  };
  const row rows[] = {{"command, no labels", true, 0, true, false},
                      {"command, part labels", true, 57, false, true},
                      {"command, curve labels", true, 51, false, false},
                      {"redraw, part labels", false, 57, true, false},
                      {"redraw, curve labels", false, 51, true, false}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    family_fixture f;
    const std::vector<int32_t> nodes{0, 0, 0, 0, 0, 0};  // two nodes at the origin
    const std::vector<int32_t> outlines{4, 3, 1, 9, 2, 0};
    std::vector<int32_t> records(62, 0);
    records[10] = 1;
    f.parts.scene.nodes = nodes;
    f.parts.scene.node_count = 2;
    f.parts.scene.outlines = outlines;
    f.parts.scene.part_display = records;
    f.parts.scene.part_count = 2;
    if (r.command) {
      select_viewport(f.g, 1);
      draw_part_wireframe_picture(f.pc, f.options, f.parts.scene, 1, r.labels,
                                  {.begin_labels = true, .caption_under_labels = false});
    } else {
      f.parts.part_picture_kind = 2;
      f.parts.draw_picture_kind = r.labels;
      EXPECT_TRUE(draw_physical_window(f.pc, f.options, f.parts, 'p'));
    }
    const std::string text = f.file(1);
    EXPECT_EQ(text.find("(Hexforge draw) show") != std::string::npos, r.program_caption);
    EXPECT_EQ(text.find("(Hexforge draw parts) show") != std::string::npos, r.parts_caption);
    EXPECT_NE(text.rfind("%%EOF"), std::string::npos);
  }
}

TEST(WindowSegments, ComputationalKinds) {
  family_fixture f;
  EXPECT_FALSE(draw_physical_window(f.pc, f.options, f.parts, 'c'));
  for (const int32_t kind : {2, 4}) {
    f.parts.index_picture_kind = kind;
    EXPECT_TRUE(draw_physical_window(f.pc, f.options, f.parts, 'c'));
  }
  EXPECT_NE(f.file(1).find("(I)"), std::string::npos);  // the I J K triad
  EXPECT_NE(f.file(2).rfind("%%EOF"), std::string::npos);
  EXPECT_EQ(f.layer_codes, (std::vector<int32_t>{-3, -3}));
}

}  // namespace
}  // namespace hf::graphics
