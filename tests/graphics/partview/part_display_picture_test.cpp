// The display picture of the current part: the count of shown items that
// chooses the next redraw, the rectangles kept free for texts, surface
// interiors switched off, and a surface hiding a curve while the part is
// removed.
#include "graphics/partview/part_display_picture.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "graphics/display/hidden_annotations.h"
#include "raster/display_raster_fixture.h"

namespace hf::graphics::part_display_picture_test {

using display_raster_fixture::small_raster;

class all_items final : public region_items {
 public:
  bool face(int32_t, int32_t, int32_t, int32_t) const override { return true; }
  bool edge(int32_t, int32_t, int32_t, int32_t) const override { return true; }
  bool corner(int32_t, int32_t, int32_t) const override { return true; }
};

// A unit cube of 2 x 2 x 2 nodes seen along a skewed direction.
struct skewed_block {
  part::part_index_space space;
  all_items items;
  std::vector<int32_t> status = std::vector<int32_t>(8, 0);
  std::vector<float> x = std::vector<float>(8), y = std::vector<float>(8), depth = std::vector<float>(8);
  std::vector<int32_t> face_bits = std::vector<int32_t>(24, 0), edge_bits = std::vector<int32_t>(24, 0);
  skewed_block() {
    for (std::size_t d = 0; d < 3; ++d) {
      space.reduced_index_counts[d] = 2;
      space.reduced_index_maps[d][0] = 1;
      space.reduced_index_maps[d][1] = 2;
    }
    const auto unit = [](std::array<float, 3> v) {
      const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      return std::array<float, 3>{v[0] / n, v[1] / n, v[2] / n};
    };
    const std::array<float, 3> d = unit({1.0f, 0.7f, 0.45f});
    const std::array<float, 3> e1 = unit({-d[1], d[0], 0.0f});
    const std::array<float, 3> e2{d[1] * e1[2] - d[2] * e1[1], d[2] * e1[0] - d[0] * e1[2],
                                  d[0] * e1[1] - d[1] * e1[0]};
    for (int32_t n = 0; n < 8; ++n) {
      const std::array<float, 3> c{(n & 1) - 0.5f, ((n >> 1) & 1) - 0.5f, ((n >> 2) & 1) - 0.5f};
      const auto u = static_cast<std::size_t>(n);
      x[u] = 0.5f + 0.3f * (c[0] * e1[0] + c[1] * e1[1] + c[2] * e1[2]);
      y[u] = 0.5f + 0.3f * (c[0] * e2[0] + c[1] * e2[1] + c[2] * e2[2]);
      depth[u] = c[0] * d[0] + c[1] * d[1] + c[2] * d[2];
    }
  }
  part_region region() const {
    return part_region{part::live_test_context{status, 2, 2, 2, space}, items, 1};
  }
};

// The picture's context: no window layer (the picture goes to files only,
// and no family is set), caption and triad off unless a test sets them.
struct picture_fixture {
  graphics_state g;
  run::run_context rc;
  part::part_phase_state st;
  part_picture_state state;
  picture_context pc{g, rc.io, rc.settings, {}, 4};
  part_picture_call call{pc, rc, st, state};
  small_raster r{200, 200};
  skewed_block block;
  part_region region = block.region();
  part_display_input in;

  picture_fixture() {
    rc.pictures.caption_flag = 0;
    rc.pictures.triad_flag = 0;
    state.picture_depth_offset = -1.0f;
    state.picture_depth_scale = 10000.0f;
    state.eye_depth_level = 32762;
    state.eye_depth_level_real = 32762.0f;
    in.region = &region;
    in.faces = {block.y, block.x, block.depth, block.face_bits, 4, block.edge_bits, 4};
    in.raster = r.d;
    in.pen = r.pen;
  }
  void draw() {
    r.drawn.clear();
    draw_part_display_picture(call, in);
  }
  int16_t code(int32_t i, int32_t j) const { return r.depth[static_cast<std::size_t>(j * r.d.width + i)]; }
};

// A flat ni x nj point grid over [lo, hi] squared at one depth.
display_surface grid_surface(int32_t n, float lo, float hi, float depth) {
  display_surface s;
  s.shape.number = 1;
  s.shape.type_code = 1;
  s.shape.ni = n;
  s.shape.nj = n;
  for (int32_t j = 0; j < n; ++j) {
    for (int32_t i = 0; i < n; ++i) {
      s.shape.x.push_back(lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(n - 1));
      s.shape.y.push_back(lo + (hi - lo) * static_cast<float>(j) / static_cast<float>(n - 1));
      s.shape.depth.push_back(depth);
    }
  }
  return s;
}

TEST(PartDisplayPicture, PartAloneDrawsItsMeshAndCountsNothing) {
  picture_fixture f;
  f.state.drawn_item_count = 7;
  f.draw();
  EXPECT_EQ(f.state.drawn_item_count, 0);
  // So the next redraw of a display replays the stored segments.
  part_window_pictures words;
  f.state.last_picture_kind_physical = 4;
  take_part_window_words(f.state, words);
  EXPECT_EQ(words.part_picture_kind, 4);
  EXPECT_EQ(words.part_display_item_count, 0);
  EXPECT_EQ(words.current_part_shown, 1);
  // The cube's visible outline and inner edges: nine edges, none of the three hidden ones.
  EXPECT_GE(f.r.drawn.size(), 9u);
  // The part removed: nothing drawn at all.
  f.state.part_shown_flag = 0;
  f.draw();
  EXPECT_TRUE(f.r.drawn.empty());
  EXPECT_EQ(f.state.drawn_item_count, 0);
}

TEST(PartDisplayPicture, KeepsTextRectanglesFree) {
  picture_fixture f;
  f.state.part_shown_flag = 0;
  f.rc.pictures.caption_flag = 1;
  f.rc.pictures.grid_flag = 1;
  f.state.label_option = 47;
  f.draw();
  struct row {
    const char* what;
    int32_t i, j;
    bool reserved;
  };
  // 200 x 200 pixels, characters 0.0125 x 0.025 of the picture.
  const row rows[] = {
      {"empty title: 0.01 of the width", 2, 0, true},
      {"empty title: one character high", 2, 5, true},
      {"beside the empty title", 3, 0, false},
      {"caption of 'sd': 33 characters", 84, 6, true},
      {"past the 'sd' caption", 85, 6, false},
      {"caption band ends at 2 h ch + 2", 10, 12, true},
      {"below the caption band", 10, 13, false},
      {"legend: 23 characters wide", 59, 190, true},
      {"right of the legend", 60, 190, false},
      {"legend to the last row", 0, 199, true},
      {"above the legend", 10, 176, false},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.code(c.i, c.j) == reserved_depth_code, c.reserved);
  }
  // A title wider than the picture keeps the full width of its band.
  f.rc.pictures.display_title_length = 80;
  f.state.label_option = 0;
  f.draw();
  EXPECT_EQ(f.code(199, 0), reserved_depth_code);
  EXPECT_EQ(f.code(39, 8), reserved_depth_code);  // "Hexforge display": 16 characters
  EXPECT_NE(f.code(44, 8), reserved_depth_code);
  EXPECT_EQ(part_display_caption_length(57), 22);
  EXPECT_EQ(part_display_caption_length(0), 16);
}

TEST(PartDisplayPicture, InteriorsOffLeaveTheGridOutline) {
  picture_fixture f;
  f.state.part_shown_flag = 0;
  f.in.shown.surfaces.push_back(grid_surface(4, 0.2f, 0.8f, 0.0f));
  const auto interior_segments = [&f] {
    int n = 0;
    for (const auto& s : f.r.drawn) {
      // The interior lines at 0.4 and 0.6 in either direction.
      for (float c : {0.4f, 0.6f}) {
        if ((std::fabs(s.u1 - c) < 1e-3f && std::fabs(s.u2 - c) < 1e-3f) ||
            (std::fabs(s.v1 - c) < 1e-3f && std::fabs(s.v2 - c) < 1e-3f)) {
          ++n;
        }
      }
    }
    return n;
  };
  f.state.surface_interiors_off = 0;
  f.draw();
  EXPECT_GT(interior_segments(), 0);
  EXPECT_EQ(f.state.drawn_item_count, 1);
  const std::size_t with_interiors = f.r.drawn.size();
  f.state.surface_interiors_off = 1;
  f.draw();
  EXPECT_EQ(interior_segments(), 0);
  EXPECT_FALSE(f.r.drawn.empty());
  EXPECT_LT(f.r.drawn.size(), with_interiors);
  EXPECT_EQ(f.state.drawn_item_count, 1);
}

TEST(PartDisplayPicture, SurfaceHidesCurveBehindItWhilePartIsRemoved) {
  picture_fixture f;
  f.state.part_shown_flag = 0;
  // A curve across the picture behind the surface's plane.
  f.in.shown.curves.push_back({0.1f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.9f, 0.5f, -0.5f});
  const auto curve_in_middle = [&f] {
    for (const auto& s : f.r.drawn) {
      // A stretch of the curve that reaches into 0.4 to 0.6.
      if (std::fabs(s.v1 - 0.5f) < 1e-3f && std::fabs(s.v2 - 0.5f) < 1e-3f && std::min(s.u1, s.u2) < 0.6f &&
          std::max(s.u1, s.u2) > 0.4f) {
        return true;
      }
    }
    return false;
  };
  f.draw();
  EXPECT_TRUE(curve_in_middle());
  EXPECT_EQ(f.state.drawn_item_count, 1);
  f.in.shown.surfaces.push_back(grid_surface(2, 0.3f, 0.7f, 0.5f));
  f.draw();
  EXPECT_FALSE(curve_in_middle());
  EXPECT_EQ(f.state.drawn_item_count, 2);
  // The curve's stretches outside the surface are still drawn.
  bool left = false;
  for (const auto& s : f.r.drawn) left = left || (std::fabs(s.v1 - 0.5f) < 1e-3f && std::min(s.u1, s.u2) < 0.25f);
  EXPECT_TRUE(left);
}

TEST(PartDisplayPicture, DepthRangeCoversThePart) {
  picture_fixture f;
  scale_part_display_depth(f.call, f.in);
  float lo = 1e9f, hi = -1e9f;
  for (float d : f.block.depth) {
    lo = std::min(lo, d);
    hi = std::max(hi, d);
  }
  EXPECT_LT(f.state.picture_depth_offset, lo);
  EXPECT_LE((hi - f.state.picture_depth_offset) * f.state.picture_depth_scale, 32762.0f);
  EXPECT_GT((hi - f.state.picture_depth_offset) * f.state.picture_depth_scale, 32000.0f);
  EXPECT_EQ(f.state.eye_depth_level, 32762);  // the eye plane 1.5 lies beyond the range
  // Nothing shown: the flat scale.
  f.in.region = nullptr;
  scale_part_display_depth(f.call, f.in);
  EXPECT_FLOAT_EQ(f.state.picture_depth_offset, 0.0f);
  EXPECT_FLOAT_EQ(f.state.picture_depth_scale, degenerate_depth_scale);
}

// The texts of the picture file: the program's caption only without a label
// option; with "parts" the part label picture writes its own, once.
TEST(PartDisplayPicture, CaptionsOfThePictureFile) {
  // A short relative folder: the family name has at most 80 characters.
  const std::filesystem::path dir = "hf_part_display_picture_" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string stem = (dir / "pf").string();
  picture_fixture f;
  run::common_settings& s = f.rc.settings;
  s.postscript.family_name = run::no_postscript_family();
  std::fill(s.postscript.family_name.begin(), s.postscript.family_name.end(), ' ');
  std::copy(stem.begin(), stem.end(), s.postscript.family_name.begin());
  s.postscript.name_length = static_cast<int32_t>(stem.size());
  f.g.picture_owner = [](std::string& user, std::string& host) {
    user = "u";
    host = "h";
  };
  f.in.pen = {};  // the picture's own pen: lines go into the file
  f.rc.pictures.caption_flag = 1;
  const auto count = [](const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  const auto file = [&stem](const char* number) {
    std::ifstream in(stem + number);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  f.draw();
  std::string text = file("001");
  EXPECT_EQ(count(text, "(Hexforge display) show"), 1);
  EXPECT_NE(text.rfind("%%EOF"), std::string::npos);
  f.state.label_option = 57;
  f.draw();
  text = file("002");
  EXPECT_EQ(count(text, "(Hexforge display parts) show"), 1);
  EXPECT_EQ(count(text, "(Hexforge display) show"), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace hf::graphics::part_display_picture_test
