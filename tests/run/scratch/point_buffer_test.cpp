// Point buffer and global transformations, written to and read back from a
// real scratch point file.
#include "run/scratch/point_buffer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../input/command_text_fixture.h"
#include "run/run_context.h"
#include "run/work_space/part_records.h"

namespace hf::run {
namespace {

using testing_support::captured_output;

// Each test builds its own context with point records going to scratch unit 7, adds points, writes
// them with a transform or a plain flush, and reads the records back to compare. The part records
// stand beside the context because transforming also widens the bounding box kept there.
struct point_file_fixture {
  point_file_fixture() : rc(std::make_unique<run_context>()) {
    // atan(1) is a quarter of pi, so dividing by 45 gives pi / 180. The cylindrical and spherical
    // conversions depend on this being set.
    rc->constants.degrees_to_radians = std::atan(1.0f) / 45.0f;
    // 128 points of four 4-byte words take 2048 of the 2052 bytes, which leaves one word over.
    EXPECT_EQ(rc->io.units.open_scratch(7, unit_form::unformatted, unit_access::direct, 2052), io_ok);
    part_records.resize(2 * run::part_value_words);
    // Each box starts inside out, minimum huge and maximum -huge, so the first point that widens
    // it sets both ends. A box still holding these values has received no point.
    for (int part = 0; part < 2; ++part) {
      for (int c = 0; c < 3; ++c) {
        part_records[part * 25 + c] = std::bit_cast<int32_t>(huge_real);
        part_records[part * 25 + 3 + c] = std::bit_cast<int32_t>(-huge_real);
      }
    }
  }
  // Part and word both count from 1: words 1 to 3 are the minimum x, y, z and 4 to 6 the maximum.
  // part_box(2, 5) reads index 25 + 5 - 1 = 29, the largest y of part 2. Nothing checks the range.
  float part_box(int part, int word) const { return std::bit_cast<float>(part_records[(part - 1) * 25 + word - 1]); }
  // Points are added under part 2, so part 1's box shows whether the wrong part is touched. The
  // assertion returns from this helper only; the calling test carries on after a failure.
  void add(float x, float y, float z, int32_t tag) {
    ASSERT_EQ(append_buffered_point(*rc, x, y, z, tag, part_records, 2), io_ok);
  }
  struct point { float x, y, z; int32_t tag; };
  // Here first is a record number, not a point number. The arrays hold 300 points, more than any
  // test writes, and a count left at -1 gives an empty result. EXPECT is used because ASSERT
  // cannot return from a function with a value.
  std::vector<point> read_back(int32_t first = 1) {
    std::vector<float> x(300), y(300), z(300);
    std::vector<int32_t> t(300);
    int32_t count = -1;
    EXPECT_EQ(read_point_records(*rc, x, y, z, t, first, count), io_ok);
    std::vector<point> out;
    for (int32_t i = 0; i < count; ++i) out.push_back({x[i], y[i], z[i], t[i]});
    return out;
  }
  std::unique_ptr<run_context> rc;
  std::vector<int32_t> part_records;
};

// Builds an affine record: word 0 is the kind, 1.0, words 1 to 9 the matrix and words 10 to 12 the
// translation. The remaining words, if any, stay zero.
global_transformation_record affine(std::array<float, 9> m, std::array<float, 3> t) {
  global_transformation_record r{};
  r[0] = 1.0f;
  for (int i = 0; i < 9; ++i) r[1 + i] = m[i];
  for (int i = 0; i < 3; ++i) r[10 + i] = t[i];
  return r;
}

TEST(PointBuffer, StackActsLastPushedFirstThenScaleOffsetAndAxisOrder) {
  point_file_fixture f;
  // A doubles x; B shifts x by 1: A(B(p)) gives 2 (x + 1).
  ASSERT_TRUE(push_global_transformation(f.rc->global_transforms, affine({2, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0})));
  // The order shows in the result: shifting first gives 2 (1 + 1) = 4, while doubling first would
  // give 2 + 1 = 3.
  ASSERT_TRUE(push_global_transformation(f.rc->global_transforms, affine({1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 0, 0})));
  // The scale belongs to the output axis. The factor 10 multiplies the coordinate that lands in y,
  // here 3, and not the original y of 2.
  f.rc->settings.scaling.scale = {1.0f, 10.0f, 1.0f};
  f.rc->settings.scaling.offset = {0.0f, 0.0f, 0.5f};
  f.rc->settings.scaling.axis_order = {2, 3, 1};
  f.add(1.0f, 2.0f, 3.0f, 42);
  ASSERT_EQ(transform_buffered_points(*f.rc, f.part_records, 2), io_ok);
  // After the stack (4, 2, 3); then x' = p[2], y' = 10 p[3], z' = p[1] + 0.5.
  const auto points = f.read_back();
  ASSERT_EQ(points.size(), 1u);
  EXPECT_EQ(points[0].x, 2.0f);
  EXPECT_EQ(points[0].y, 30.0f);
  EXPECT_EQ(points[0].z, 4.5f);
  EXPECT_EQ(points[0].tag, 42);
  EXPECT_EQ(f.rc->points.point_count, 0);
  EXPECT_EQ(f.rc->points.point_record_number, 1);
  // The box holds the coordinates as written, after scaling and reordering, not those that were
  // added.
  EXPECT_EQ(f.part_box(2, 1), 2.0f);
  EXPECT_EQ(f.part_box(2, 5), 30.0f);
  EXPECT_EQ(f.part_box(1, 1), huge_real);  // another part's box is left alone
}

TEST(PointBuffer, AxisOrderAloneReordersCoordinates) {
  point_file_fixture f;
  f.rc->settings.scaling.axis_order = {2, 3, 1};
  f.add(1.0f, 2.0f, 3.0f, 1);
  // A plain flush skips the axis order as well as the stack. It also puts this point in a record
  // of its own, so the later read from record 2 finds just the other one.
  ASSERT_EQ(flush_point_buffer(*f.rc), io_ok);  // untransformed
  f.add(1.0f, 2.0f, 3.0f, 2);
  ASSERT_EQ(transform_buffered_points(*f.rc, f.part_records, 2), io_ok);
  const auto points = f.read_back();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, 1.0f);
  EXPECT_EQ(points[1].x, 2.0f);
  EXPECT_EQ(points[1].y, 3.0f);
  EXPECT_EQ(points[1].z, 1.0f);
  EXPECT_EQ(f.read_back(2).size(), 1u);  // from the second record on
}

TEST(PointBuffer, UndefinedPointsPassUnchangedAndStayOutOfTheBox) {
  point_file_fixture f;
  ASSERT_TRUE(push_global_transformation(f.rc->global_transforms, affine({1, 0, 0, 0, 1, 0, 0, 0, 1}, {1, 1, 1})));
  // A huge x makes the whole point pass through, so y and z miss the shift too. The undefined
  // value in the next point has no such effect and is shifted like a number.
  f.add(huge_real, 5.0f, 6.0f, 1);
  f.add(undefined_real, 5.0f, 6.0f, 2);
  ASSERT_EQ(transform_buffered_points(*f.rc, f.part_records, 2), io_ok);
  const auto points = f.read_back();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].x, huge_real);
  EXPECT_EQ(points[0].y, 5.0f);
  EXPECT_EQ(points[0].z, 6.0f);
  EXPECT_EQ(points[1].x, undefined_real + 1.0f);  // transformed
  EXPECT_EQ(points[1].y, 6.0f);
  EXPECT_EQ(f.part_box(2, 4), points[1].x);  // only the transformed point widened the box
  // The unchanged point has y = 5, so a minimum of 6 shows it was left out of the box.
  EXPECT_EQ(f.part_box(2, 2), 6.0f);
  EXPECT_EQ(f.part_box(2, 5), 6.0f);
}

TEST(PointBuffer, CylindricalAndSphericalRecordsTakeDegrees) {
  point_file_fixture f;
  global_transformation_record cylindrical{};
  cylindrical[0] = 2.0f;
  ASSERT_TRUE(push_global_transformation(f.rc->global_transforms, cylindrical));
  f.add(2.0f, 90.0f, 5.0f, 1);
  ASSERT_EQ(transform_buffered_points(*f.rc, f.part_records, 2), io_ok);
  // Without this the second point would go through the cylindrical record as well.
  clear_global_transformations(f.rc->global_transforms);
  global_transformation_record spherical{};
  spherical[0] = 3.0f;
  ASSERT_TRUE(push_global_transformation(f.rc->global_transforms, spherical));
  // The third coordinate is an elevation from the xy plane: radius 2 at 90 degrees ends at z = 2.
  // Measured from the z axis it would end at x = 2 instead.
  f.add(2.0f, 0.0f, 90.0f, 2);
  ASSERT_EQ(transform_buffered_points(*f.rc, f.part_records, 2), io_ok);
  const auto points = f.read_back();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_NEAR(points[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(points[0].y, 2.0f, 1e-6f);
  EXPECT_EQ(points[0].z, 5.0f);
  EXPECT_NEAR(points[1].x, 0.0f, 1e-6f);
  EXPECT_NEAR(points[1].z, 2.0f, 1e-6f);
}

TEST(PointBuffer, FullBufferIsWrittenAndEmptyFlushWritesNothing) {
  point_file_fixture f;
  ASSERT_EQ(flush_point_buffer(*f.rc), io_ok);
  EXPECT_EQ(f.rc->points.point_record_number, 0);
  // The append that fills the buffer writes it through the transforming path, so points 1 to 128
  // reach the box. Points 129 and 130 wait for the flush below.
  for (int32_t i = 1; i <= 130; ++i) f.add(static_cast<float>(i), 0.0f, 0.0f, i);
  EXPECT_EQ(f.rc->points.point_record_number, 1);  // the 128th point wrote the first record
  EXPECT_EQ(f.rc->points.point_count, 2);
  ASSERT_EQ(flush_point_buffer(*f.rc), io_ok);
  // Unlike a flush, a transform of an empty buffer still writes a record. That makes three, and
  // the tag read below must step over the empty one without losing count.
  ASSERT_EQ(transform_buffered_points(*f.rc, f.part_records, 2), io_ok);  // a record of 0 points
  EXPECT_EQ(f.rc->points.point_record_number, 3);
  std::vector<int32_t> tags(130);
  int32_t count = 0;
  ASSERT_EQ(read_point_tags(*f.rc, tags, 1, count), io_ok);
  ASSERT_EQ(count, 130);
  for (int32_t i = 0; i < 130; ++i) ASSERT_EQ(tags[i], i + 1);
  EXPECT_EQ(f.part_box(2, 4), 128.0f);  // the flushed points did not widen the box
  // Output arrays too short: the points that fit, and the refusal.
  std::vector<int32_t> short_tags(100);
  EXPECT_EQ(read_point_tags(*f.rc, short_tags, 1, count), point_output_too_short);
  // On refusal the count is the number of tags delivered, not the number on file.
  EXPECT_EQ(count, 100);
}

TEST(PointBuffer, StackRefusesTheTwentyFirstRecord) {
  global_transformation_stack stack;
  for (int i = 0; i < max_global_transformations; ++i) {
    ASSERT_TRUE(push_global_transformation(stack, affine({1, 0, 0, 0, 1, 0, 0, 0, 1}, {float(i), 0, 0})));
  }
  EXPECT_FALSE(push_global_transformation(stack, affine({1, 0, 0, 0, 1, 0, 0, 0, 1}, {99, 0, 0})));
  EXPECT_EQ(stack.count, max_global_transformations);
  // The refused push must leave the top record alone: its x translation is still 19, not 99.
  EXPECT_EQ(stack.records[19][10], 19.0f);
}

// The factor is the product of the three scales and the determinants of the affine records;
// translations do not enter. For two records and scales that is 2 x 2 x (-3) = -12, the minus sign
// coming from the swapped x and y rows.
TEST(PointBuffer, VolumeFactorMultipliesAffineDeterminantsAndScales) {
  struct volume_case {
    const char* name;
    std::array<float, 3> scale;
    std::vector<global_transformation_record> records;
    float factor;
  };
  // Only the kind word is set. A cylindrical record must count as 1, since a determinant taken
  // from its zero words would make the product 0.
  global_transformation_record cylindrical{};
  cylindrical[0] = 2.0f;
  const volume_case cases[] = {
      {"mirror scale", {-1.0f, 1.0f, 1.0f}, {}, -1.0f},
      {"mirror matrix", {1.0f, 1.0f, 1.0f}, {affine({1, 0, 0, 0, -1, 0, 0, 0, 1}, {5, 5, 5})}, -1.0f},
      {"two records and scales", {2.0f, 1.0f, 1.0f},
       {affine({2, 0, 0, 0, 1, 0, 0, 0, 1}, {}), affine({0, 1, 0, 1, 0, 0, 0, 0, 3}, {}), cylindrical}, -12.0f},
      // R S: S upper triangular with the diagonal 1.5, 1.2, 0.8 and shears,
      // R a rotation about an oblique axis; no entry is 0.
      {"rotated shear", {1.0f, 1.0f, 1.0f},
       {affine({1.2671142f, -0.9964567f, 0.6532813f, 0.6228639f, 0.7928872f, 0.3900421f, -0.506421f, 0.5553411f,
                0.6333172f},
               {})},
       1.44f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto rc = std::make_unique<run_context>();
    rc->settings.scaling.scale = c.scale;
    for (const auto& r : c.records) ASSERT_TRUE(push_global_transformation(rc->global_transforms, r));
    EXPECT_NEAR(global_volume_factor(*rc), c.factor, 2e-6);
  }
}

struct limit_case {
  const char* what;
  int axis;                      // 0, 1, 2: the coordinate scaled
  float scale_by, global_scale;  // an affine record scaling it, the global scale of x
  float value;                   // the point's coordinate along that axis
  const char* told;  // "" for nothing told
};

// A point the transformations or the global scale send to 3.16e18 or past
// the 32-bit range is told as a typed coordinate there is, with the value
// worked in double; once a part copy. Typed, the run goes on and the points
// are written as they are.
TEST(PointBuffer, PointsSentPastTheCoordinateLimitAreTold) {
  const limit_case cases[] = {
      {"scaled past the 32-bit range", 0, 1e38f, 1.0f, 10.0f,
       " error - coordinate 1.00000E+39 must be below 3.16E+18 in magnitude"},
      {"scaled to a finite coordinate past the limit", 0, -1e10f, 1.0f, 1e9f,
       " error - coordinate -1.00000E+19 must be below 3.16E+18 in magnitude"},
      {"by the global scale", 0, 1.0f, 1e30f, 1e9f,
       " error - coordinate 1.00000E+39 must be below 3.16E+18 in magnitude"},
      {"y alone past the limit", 1, 1e10f, 1.0f, -1e9f,
       " error - coordinate -1.00000E+19 must be below 3.16E+18 in magnitude"},
      {"z alone past the limit", 2, 1e38f, 1.0f, 0.5f,
       " error - coordinate 5.00000E+37 must be below 3.16E+18 in magnitude"},
      {"within the limit", 0, 1e8f, 1.0f, 1e10f, ""},
      {"z within the limit", 2, 1e8f, 1.0f, 1e10f, ""},
  };
  for (const limit_case& c : cases) {
    SCOPED_TRACE(c.what);
    point_file_fixture f;
    std::array<float, 9> m{1, 0, 0, 0, 1, 0, 0, 0, 1};
    // The diagonal of a 3 x 3 matrix stored in nine words lies at 0, 4 and 8, hence 4 times the
    // axis.
    m[static_cast<std::size_t>(4 * c.axis)] = c.scale_by;
    ASSERT_TRUE(push_global_transformation(f.rc->global_transforms, affine(m, {0, 0, 0})));
    f.rc->settings.scaling.scale = {c.global_scale, 1.0f, 1.0f};
    // The other coordinates stay small, so only the one under test can cross the limit.
    std::array<float, 3> p{1.0f, 1.0f, 2.0f};
    p[static_cast<std::size_t>(c.axis)] = c.value;
    captured_output out;
    // Two buffers go through for the same part, so a message given per buffer would appear twice
    // and fail the check below.
    for (int buffer = 0; buffer < 2; ++buffer) {
      f.add(p[0], p[1], p[2], buffer);
      ASSERT_EQ(transform_buffered_points(*f.rc, f.part_records, 2), io_ok);
    }
    const std::string text = out.text();
    const std::size_t at = text.find(c.told);
    // An empty string is found at position 0 of any text, so the silent cases search for the start
    // of the message instead.
    if (*c.told == '\0') {
      EXPECT_EQ(text.find(" error - coordinate"), std::string::npos) << text;
    } else {
      ASSERT_NE(at, std::string::npos) << text;
      EXPECT_EQ(text.find(" error - coordinate", at + 1), std::string::npos) << text;  // once
    }
    EXPECT_FALSE(f.rc->io.run_ended);
    EXPECT_EQ(f.read_back().size(), 2u);
  }
}

TEST(PointBuffer, FailedWriteIsReportedAndEndsTheRun) {
  point_file_fixture f;
  ASSERT_EQ(f.rc->io.units.close(7), io_ok);
  // The count is set by hand because a flush of an empty buffer writes nothing and would succeed
  // even with the unit closed.
  f.rc->points.point_count = 1;
  captured_output out;
  EXPECT_NE(flush_point_buffer(*f.rc), io_ok);
  EXPECT_NE(out.text().find("Write error on unit number   7"), std::string::npos) << out.text();
  EXPECT_TRUE(f.rc->io.run_ended);
}

}  // namespace
}  // namespace hf::run
