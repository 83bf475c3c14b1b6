// The pictures do not depend on the worker count. The view: image mode 2
// chosen through the render popup, the view of a small merged model rendered
// with one and with eight threads writes the same hfimage.ps byte for byte
// (its creation date line aside). The display: the raster store's words (line
// mask and depth buffer) and the family file's segments are the same.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../merge/face_tables/merged_model_fixture.h"
#include "graphics/display/display_driver.h"
#include "graphics/display/view_driver.h"
#include "graphics/raster/render_popup.h"
#include "graphics/view/view_projection.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "platform/draw/image_buffer.h"
#include "platform/window/popup_menu_definitions.h"
#include "view_image_fixture.h"

namespace hf::graphics::view_image_threads_test {

namespace fs = std::filesystem;

// Two by two by two bricks, one of another material.
struct small_model : testing::merged_cube {
  small_model() : merged_cube(2, [](int32_t i, int32_t j, int32_t k) { return i + j + k == 1 ? 2 : 1; }) {}
};

// The file without its creation date line; empty when it cannot be read.
std::string picture_file_text(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream kept;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("%%CreationDate", 0) != 0) kept << line << '\n';
  }
  return kept.str();
}

// The view of the model rendered into the image chosen through the popup,
// with `threads` workers, in a directory of its own; the hfimage.ps text.
std::string view_image_file(int32_t threads, const fs::path& dir) {
  small_model s;
  s.m.rc().thread_count = threads;
  graphics_state g;
  rotate_view_about_axis(g.view.view_rotation, 1, 35.0f);
  rotate_view_about_axis(g.view.view_rotation, 3, 25.0f);
  set_view_extent(g.view, {0, 0, 0}, {2, 2, 2});

  testing::choose_colour_image(g);

  testing::render_view_in(dir, g, s);
  return picture_file_text(dir / "hfimage.ps");
}

TEST(ViewImageThreads, OneAndEightThreadsWriteTheSameRasterPictureFile) {
  const fs::path dir = fs::temp_directory_path() / ("hf_view_threads_" + std::to_string(::getpid()));
  const std::string one = view_image_file(1, dir / "t1");
  const std::string eight = view_image_file(8, dir / "t8");
  testing::reset_image_mode();
  fs::remove_all(dir);
  // A 512 x 512 colour image: 8 pixels (48 hex digits) a line, so tens of
  // thousands of lines.
  ASSERT_GT(one.size(), 512u * 512u * 6u);
  EXPECT_NE(one.find("%!PS-Adobe"), std::string::npos);
  // The model is in the image: some pixel line is not all white.
  std::istringstream lines(one);
  std::string line;
  bool drawn = false;
  while (!drawn && std::getline(lines, line))
    drawn = line.size() == 48 && line.find_first_not_of("0123456789abcdef") == std::string::npos &&
            line.find_first_not_of('f') != std::string::npos;
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(one == eight) << "hfimage.ps differs between threads=1 and threads=8";
}

// The display picture of the model with `threads` workers into the family
// "dp" of a directory of its own: the raster store's words and the file's
// text without its creation date line.
struct display_result {
  std::vector<int32_t> store;
  std::string file;
};
display_result display_picture(int32_t threads, const fs::path& dir) {
  small_model s;
  s.m.rc().thread_count = threads;
  graphics_state g;
  rotate_view_about_axis(g.view.view_rotation, 1, 35.0f);
  rotate_view_about_axis(g.view.view_rotation, 3, 25.0f);
  set_view_extent(g.view, {0, 0, 0}, {2, 2, 2});
  run::common_settings& settings = s.m.rc().settings;
  settings.postscript.family_name = run::no_postscript_family();
  settings.postscript.family_name[0] = 'd';
  settings.postscript.family_name[1] = 'p';
  settings.postscript.family_name[2] = settings.postscript.family_name[3] = ' ';
  settings.postscript.name_length = 2;
  settings.postscript.family_counter = 0;
  fs::create_directories(dir);
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  picture_context pc{g, s.m.rc().io, settings, {}, 4};
  merge::merge_context mc = s.context();
  display_physical_picture(pc, mc, 0);
  fs::current_path(here);
  return {g.own_raster_store, picture_file_text(dir / "dp001")};
}

TEST(ViewImageThreads, DisplayRasterWordsAndSegmentsDoNotDependOnTheWorkerCount) {
  const fs::path dir = fs::temp_directory_path() / ("hf_display_threads_" + std::to_string(::getpid()));
  const display_result one = display_picture(1, dir / "t1");
  const display_result eight = display_picture(8, dir / "t8");
  fs::remove_all(dir);
  // The faces are in the depth buffer and the visible edges in the file.
  ASSERT_FALSE(one.store.empty());
  EXPECT_TRUE(std::any_of(one.store.begin(), one.store.end(), [](int32_t w) { return w != 0; }));
  std::size_t line_tos = 0;
  for (std::size_t at = one.file.find(" l\n"); at != std::string::npos; at = one.file.find(" l\n", at + 1)) ++line_tos;
  EXPECT_GT(line_tos, 12u);
  EXPECT_TRUE(one.store == eight.store) << "raster words differ between threads=1 and threads=8";
  EXPECT_TRUE(one.file == eight.file) << "the family file differs between threads=1 and threads=8";
}

}  // namespace hf::graphics::view_image_threads_test
