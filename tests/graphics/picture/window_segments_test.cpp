// Stored pane segments: a resize maps them once onto the new frame, colour
// 0 keeps a segment unseen; the part-phase replay ends its picture so that
// the family file it opened is closed whole.
#include "graphics/picture/window_segments.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST(WindowSegments, ReplayEndsItsPicture) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hf_window_segments_test";
  std::filesystem::create_directories(dir);
  const std::string stem = (dir / "rp").string();
  std::filesystem::remove(stem + "001");
  graphics_state g;
  run::command_io io;
  run::common_settings settings;
  settings.postscript.family_name = run::no_postscript_family();
  std::fill(settings.postscript.family_name.begin(), settings.postscript.family_name.end(), ' ');
  std::copy(stem.begin(), stem.end(), settings.postscript.family_name.begin());
  settings.postscript.name_length = static_cast<int32_t>(stem.size());
  g.picture_owner = [](std::string& user, std::string& host) {
    user = "u";
    host = "h";
  };
  picture_context pc{g, io, settings, {}, 4};
  run::picture_options options;
  part_window_pictures parts;
  parts.part_picture_kind = 2;  // the draw kind waits for the part pictures
  EXPECT_FALSE(draw_physical_window(pc, options, parts, 'p'));
  EXPECT_FALSE(std::filesystem::exists(stem + "001"));
  parts.part_picture_kind = 4;
  parts.current_part_shown = 1;
  EXPECT_TRUE(draw_physical_window(pc, options, parts, 'p'));
  EXPECT_EQ(g.postscript.file, nullptr);
  std::ifstream in(stem + "001");
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("(Hexforge display) show"), std::string::npos);
  EXPECT_NE(text.str().rfind("%%EOF"), std::string::npos);
  EXPECT_FALSE(draw_physical_window(pc, options, parts, 'x'));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hf::graphics
