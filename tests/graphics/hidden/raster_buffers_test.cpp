// Word counts, clearing, buffer checks and the depth scaling of the
// hidden-line raster, and the box clip of a depth-carrying segment.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/hidden/raster_buffers.h"
#include "graphics/hidden/segment_box_clip.h"

namespace hf::graphics::raster_buffers_test {

TEST(RasterBuffers, WordCountsAndClearing) {
  // Mask bits run on across row ends: 10 x 10 needs 100 bits, hence 4 words and not one per row. A
  // depth word holds two 16-bit codes, so the 121 pixels of 11 x 11 round up to 61 words.
  struct size_case {
    int32_t w, h;
    int64_t mask_words, depth_words;
  };
  const std::vector<size_case> cases{{10, 10, 4, 50}, {512, 512, 8192, 131072}, {11, 11, 4, 61}, {33, 1, 2, 17}};
  for (const size_case& c : cases) {
    SCOPED_TRACE(c.w);
    EXPECT_EQ(raster_mask_words(c.w, c.h), c.mask_words);
    EXPECT_EQ(raster_depth_words(c.w, c.h), c.depth_words);
    // Clearing covers exactly the pixels: the words after them keep what
    // they held.
    std::vector<uint32_t> mask(static_cast<std::size_t>(c.mask_words + 1), ~0u);
    // One spare word, that is two codes, follows the needed ones. With an odd pixel count the
    // unused half of the last needed word must survive as well.
    std::vector<int16_t> depth(static_cast<std::size_t>(2 * c.depth_words + 2), 7);
    display_raster d{depth, mask, c.w, c.h, c.w};
    clear_raster_buffers(d);
    // The last needed mask word is cleared whole even when only some of its bits are pixels; only
    // the spare word after it keeps its ones.
    for (std::size_t k = 0; k < mask.size(); ++k) EXPECT_EQ(mask[k], k + 1 < mask.size() ? 0u : ~0u);
    const auto pixels = static_cast<std::size_t>(c.w * c.h);
    for (std::size_t k = 0; k < depth.size(); ++k) EXPECT_EQ(depth[k], k < pixels ? 0 : 7);
  }
  EXPECT_EQ(raster_area_capacity(262144), 155653);
  // Entry k has just bit k set, and the clear table holds the complement.
  EXPECT_EQ(bit_set_masks[0], 1u);
  EXPECT_EQ(bit_set_masks[31], 0x80000000u);
  EXPECT_EQ(bit_clear_masks[31], 0x7FFFFFFFu);
}

TEST(RasterBuffers, BuffersMustHoldTheRaster) {
  struct fit_case {
    std::string name;
    std::size_t codes, words;
    int32_t w, h;
    bool fits;
  };
  // Three mask words hold 96 bits, four too few for 100 pixels. A 12 x 12 raster needs 144 codes
  // and 5 words. A raster with no columns is refused however large the buffers are.
  const std::vector<fit_case> cases{{"exact 10 x 10", 100, 4, 10, 10, true},
                                    {"depth one short", 99, 4, 10, 10, false},
                                    {"mask one word short", 100, 3, 10, 10, false},
                                    {"raster grown after sizing", 100, 4, 12, 12, false},
                                    {"empty raster", 100, 4, 0, 10, false}};
  for (const fit_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int16_t> depth(c.codes);
    std::vector<uint32_t> mask(c.words);
    EXPECT_EQ(raster_buffers_fit(display_raster{depth, mask, c.w, c.h, c.w}), c.fits);
  }
}

TEST(RasterBuffers, DepthScalingOfARange) {
  // A range maps, widened by 0.5 per cent at each end, onto 0 to 32762.
  const raster_depth_scaling s = scale_depth_range(-0.4f, 0.6f, 1.5f);
  // The range is 1 wide, so each end moves by 0.005 and the widened width is 1.01.
  EXPECT_FLOAT_EQ(s.depth_offset, -0.405f);
  EXPECT_FLOAT_EQ(s.depth_scale, 32762.0f / 1.01f);
  // The unwidened end 0.6 stays slightly below the top code; only the widened end 0.605 reaches
  // it.
  EXPECT_NEAR((0.6f - s.depth_offset) * s.depth_scale, 32762.0f * 1.005f / 1.01f, 0.05f);
  EXPECT_NEAR((0.6f + 0.005f - s.depth_offset) * s.depth_scale, 32762.0f, 0.05f);
  EXPECT_EQ(s.depth_limit, 32762);  // the eye plane lies beyond the range
  EXPECT_EQ(s.depth_limit_real, 32762.0f);
  // An eye plane inside the range: its scaled depth, truncated.
  const raster_depth_scaling inside = scale_depth_range(0.0f, 1.0f, 0.5f);
  // The exact product is 16381, right where truncation can drop to 16380, so the expectation
  // repeats the float arithmetic.
  EXPECT_EQ(inside.depth_limit, static_cast<int32_t>((0.5f + 0.005f) * (32762.0f / 1.01f)));
  // A degenerate range.
  const raster_depth_scaling flat = scale_depth_range(0.25f, 0.25f);
  // A range of zero width cannot be divided by, so a fixed offset and scale take over.
  EXPECT_EQ(flat.depth_offset, 0.0f);
  EXPECT_EQ(flat.depth_scale, 32599.005859375f);
  EXPECT_EQ(flat.depth_limit, 32762);
}

TEST(RasterBuffers, PointsOfTheRaster) {
  std::vector<int16_t> depth(200);
  std::vector<uint32_t> mask(7);
  const display_raster d{depth, mask, 20, 10, 20};
  const raster_depth_scaling s = scale_depth_range(0.0f, 1.0f);
  // On 20 x 10, x is 0.25 * 20 = 5, while y is flipped: (1 - 0.3) * 10 = 7. The unscaled x and y
  // are kept in q and r.
  const scan_end e = place_on_raster(d, s, 0.25f, 0.3f, 0.5f);
  EXPECT_FLOAT_EQ(e.x, 5.0f);
  EXPECT_FLOAT_EQ(e.y, 7.0f);
  EXPECT_FLOAT_EQ(e.p, (0.5f + 0.005f) * (32762.0f / 1.01f));
  EXPECT_EQ(e.q, 0.25f);
  EXPECT_EQ(e.r, 0.3f);
}

TEST(SegmentBoxClip, ClipsInXThenInY) {
  // Each array holds x, y, z of the first end, then of the second. A hidden value of 1 means
  // nothing is left inside the box, but the ends may already have been moved: the case above the
  // box returns them cut at x = 0 and x = 1.
  struct clip_case {
    std::string name;
    std::array<float, 6> in, out;
    int32_t hidden;
  };
  // Box [0, 1] x [0, 1].
  const std::vector<clip_case> cases{
      {"wholly left: unchanged", {-2, 0.5f, 1, -1, 0.6f, 2}, {-2, 0.5f, 1, -1, 0.6f, 2}, 1},
      {"inside: ordered by y", {0.5f, 0.8f, 3, 0.4f, 0.2f, 4}, {0.4f, 0.2f, 4, 0.5f, 0.8f, 3}, 0},
      {"horizontal across xmin: z interpolated", {-1, 0, 0, 1, 0, 2}, {0, 0, 1, 1, 0, 2}, 0},
      {"across both x bounds", {-1, 0.5f, 0, 2, 0.5f, 3}, {0, 0.5f, 1, 1, 0.5f, 2}, 0},
      {"clipped in x then above the box", {2, 2.5f, 4, -2, 0.5f, 0}, {0, 1.5f, 2, 1, 2.0f, 3}, 1},
      {"across ymin and ymax", {0.5f, -1, 0, 0.5f, 3, 4}, {0.5f, 0, 1, 0.5f, 1, 2}, 0},
      {"zero length inside", {0.3f, 0.3f, 5, 0.3f, 0.3f, 5}, {0.3f, 0.3f, 5, 0.3f, 0.3f, 5}, 0},
  };
  for (const clip_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The clip rewrites all six values in place, so it works on a copy of the input.
    std::array<float, 6> v = c.in;
    EXPECT_EQ(clip_segment_to_box(v[0], v[1], v[2], v[3], v[4], v[5], 0, 1, 0, 1), c.hidden);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], c.out[k], 1e-6f) << k;
  }
}

}  // namespace hf::graphics::raster_buffers_test
