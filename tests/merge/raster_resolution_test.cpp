// The raster resolution command of the merge phase: the raster size and the
// buffer words it sets, the refit of the current window's raster arrays
// when the buffer grew while pictures are on, and the refusal of a raster
// that the work space has no room for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merge/picture_hooks.h"
#include "merge_run_fixture.h"

namespace hf::merge::raster_resolution_test {
namespace {

using testing::merge_run;

struct resolution_run {
  merge_run m;
  merge_picture_hooks pictures;
  std::vector<int32_t> refits;

  resolution_run() {
    m.add_part({{0, 0, 0}, {1, 1, 1}});
    pictures.fit_window_rasters = [this](int32_t words) { refits.push_back(words); };
    m.hooks.pictures = &pictures;
  }
  const run::raster_size& raster() { return m.rc().raster; }
};

TEST(RasterResolution, SizesAndBufferWordsWithTheRefitOfTheWindowRasters) {
  struct row {
    const char* commands;
    int32_t width, height, pixels, buffer;
    std::vector<int32_t> refits;
  };
  const row rows[] = {
      // 3 x 11,250 + 180,000 + 5 words, and the window's arrays refitted to them.
      {"reso 600\n", 600, 600, 360'000, 213'755, {213'755}},
      // The buffer never shrinks, and an unchanged buffer refits nothing.
      {"reso 600\nreso 512\n", 512, 512, 262'144, 213'755, {213'755}},
      {"resoluti 700\nreso 800\n", 800, 800, 640'000, 380'005, {290'941, 380'005}},
      // Below the start buffer: the raster is smaller, the buffer as it was.
      {"reso 5\n", 10, 10, 100, 155'653, {}},
      // 1 or less: the width goes back to the height, nothing else changes.
      {"reso 0\n", 512, 512, 262'144, 155'653, {}},
      // With pictures off the buffer grows but no window is refitted.
      {"noplot\nreso 600\n", 600, 600, 360'000, 213'755, {}},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.commands);
    resolution_run run;
    (void)run.m.enter(std::string(r.commands) + "end\n");
    EXPECT_EQ(run.raster().width, r.width);
    EXPECT_EQ(run.raster().height, r.height);
    EXPECT_EQ(run.raster().pixel_count, r.pixels);
    EXPECT_EQ(run.raster().buffer_length, r.buffer);
    EXPECT_EQ(run.refits, r.refits);
  }
}

TEST(RasterResolution, ARasterTheWorkSpaceCannotHoldIsRefusedAndTheRasterKept) {
  resolution_run run;
  // Room for a 1000 x 1000 raster's two arrays (2 x 593,755 words), not
  // for those of 2000 x 2000 (2 x 2,375,005).
  run.m.rc().ws.set_memory_ceiling(run.m.rc().ws.ws_used_end() + 2'000'000);
  const std::string out = run.m.enter("reso 1000\nreso 2000\nend\n");
  EXPECT_NE(out.find(" error - resolution too large"), std::string::npos) << out;
  EXPECT_EQ(run.raster().width, 1000);
  EXPECT_EQ(run.raster().pixel_count, 1'000'000);
  EXPECT_EQ(run.raster().buffer_length, 593'755);
  EXPECT_EQ(run.refits, std::vector<int32_t>{593'755});
}

}  // namespace
}  // namespace hf::merge::raster_resolution_test
