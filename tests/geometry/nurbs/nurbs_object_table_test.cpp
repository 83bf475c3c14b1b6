// The NURBS object table over hand-made IGES tables: the sizes of plain,
// offset and trimmed surfaces, followed down to their B-spline surface.
#include "geometry/nurbs/nurbs_object_table.h"

#include <gtest/gtest.h>

#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

using testing::iges_table_fixture;
using testing::words;

// A 128 of 2 x 3 control points (K1 1, K2 2, degrees 1 and 2) over
// [0, 1] x [0, 2], its scratch records 3 to 4 and 7 to 8; an offset surface
// over it; a trimmed surface over the 128 and one over the offset surface.
struct offset_tables {
  iges_table_fixture f;
  int32_t patch = 0, offset = 0, trimmed_patch = 0, trimmed_offset = 0;
  offset_tables() {
    patch = f.add(iges_bspline_surface,
                  words().i(1).i(2).i(1).i(2).i(0).i(0).i(1).i(0).i(0).i(3).i(4).i(7).i(8).i(0).ds({0, 1, 0, 2}),
                  &f.nurbs);
    offset = f.add(iges_offset_surface,
                   words().ds({0, 0, 1, 0.5}).i(patch).i(iges_bspline_surface).i(0).i(0).ds({0, 1, 0, 2}), &f.nurbs);
    const auto trimmed_over = [&](int32_t base, int32_t base_type) {
      return f.add(iges_trimmed_surface, words().i(base).i(0).i(0).i(-1).ds({0, 1, 0, 2}).i(base_type), &f.nurbs);
    };
    trimmed_patch = trimmed_over(patch, iges_bspline_surface);
    trimmed_offset = trimmed_over(offset, iges_offset_surface);
  }
};

TEST(NurbsObjectTable, SizesFollowOffsetAndTrimmedSurfacesToTheBSplineSurface) {
  offset_tables t;
  const iges_evaluation_context ctx = t.f.context();
  const int32_t offset_block = ctx.tables.block_position(t.offset);
  // NURBS 1 to 4: the patch, the offset, trimmed patch, trimmed offset.
  const struct {
    int32_t n;
    bool is_offset;
  } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    nurbs_surface_sizes sz;
    nurbs_offset_state off;
    ASSERT_TRUE(get_nurbs_surface_sizes(ctx, c.n, sz, off));
    EXPECT_EQ(sz.nu, 2);
    EXPECT_EQ(sz.nv, 3);
    EXPECT_EQ(sz.ou, 2);
    EXPECT_EQ(sz.ov, 3);
    EXPECT_EQ(sz.nk, 4 + 6);
    EXPECT_EQ(sz.nw, 24);
    EXPECT_EQ(sz.v1, 2.0);
    EXPECT_EQ(sz.records, (std::array<int32_t, 4>{3, 4, 7, 8}));
    EXPECT_EQ(off.is_offset, c.is_offset);
    if (c.is_offset) {
      EXPECT_EQ(off.offset_position, offset_block);
    }
  }
  EXPECT_TRUE(t.f.messages.empty());
}

}  // namespace
}  // namespace hf::geometry
