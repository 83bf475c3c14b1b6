// Scratch record files over real scratch units: record layouts written and
// read back, the cursors, the orientation check and group marks of the brick
// file, and the part snapshots.
#include "run/scratch/scratch_record_files.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <functional>
#include <memory>
#include <numeric>
#include <vector>

#include "../input/command_text_fixture.h"
#include "run/run_context.h"

namespace hf::run {
namespace {

using testing_support::captured_output;

std::unique_ptr<run_context> context_with_scratch_files() {
  auto rc = std::make_unique<run_context>();
  struct unit_length { int32_t unit, bytes; };
  for (const auto& u : {unit_length{8, 68}, unit_length{9, 40}, unit_length{14, 68}, unit_length{16, 88},
                        unit_length{18, 40}}) {
    EXPECT_EQ(rc->io.units.open_scratch(u.unit, unit_form::unformatted, unit_access::direct, u.bytes), io_ok);
  }
  EXPECT_EQ(rc->io.units.open_scratch(17, unit_form::unformatted, unit_access::sequential), io_ok);
  return rc;
}

template <std::size_t n>
std::array<int32_t, n> filled(int32_t base) {
  std::array<int32_t, n> r{};
  std::iota(r.begin(), r.end(), base);
  return r;
}

TEST(ScratchRecordFiles, AppendReadNextRewindAndRewriteOnEveryWordFile) {
  auto rc = context_with_scratch_files();
  for (int32_t k = 1; k <= 3; ++k) {
    ASSERT_EQ(rc->scratch.shells.append(filled<17>(100 * k)), io_ok);
    ASSERT_EQ(rc->scratch.quadratic_bricks.append(filled<22>(100 * k)), io_ok);
    ASSERT_EQ(rc->scratch.boundary_records.append(filled<10>(100 * k)), io_ok);
  }
  ASSERT_EQ(rc->scratch.shells.rewrite(2, filled<17>(-50)), io_ok);
  ASSERT_EQ(rc->scratch.quadratic_bricks.rewrite(0, filled<22>(-1)), io_ok);   // outside: ignored
  ASSERT_EQ(rc->scratch.boundary_records.rewrite(4, filled<10>(-1)), io_ok);   // outside: ignored
  EXPECT_EQ(rc->scratch.shells.size(), 3);
  EXPECT_EQ(rc->scratch.quadratic_bricks.size(), 3);
  EXPECT_EQ(rc->scratch.boundary_records.size(), 3);

  shell_record shell{};
  quadratic_element_record solid{};
  boundary_record boundary{};
  const int32_t shell_first[] = {100, -50, 300};
  for (int32_t k = 1; k <= 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(rc->scratch.shells.read_next(shell), io_ok);
    ASSERT_EQ(rc->scratch.quadratic_bricks.read_next(solid), io_ok);
    ASSERT_EQ(rc->scratch.boundary_records.read_next(boundary), io_ok);
    EXPECT_EQ(shell, filled<17>(shell_first[k - 1]));
    EXPECT_EQ(solid, filled<22>(100 * k));
    EXPECT_EQ(boundary, filled<10>(100 * k));
  }
  // Past the last record the arguments keep their values.
  boundary.fill(7);
  ASSERT_EQ(rc->scratch.boundary_records.read_next(boundary), io_ok);
  boundary_record sevens{};
  sevens.fill(7);
  EXPECT_EQ(boundary, sevens);
  rc->scratch.boundary_records.rewind();
  ASSERT_EQ(rc->scratch.boundary_records.read_next(boundary), io_ok);
  EXPECT_EQ(boundary, filled<10>(100));
  EXPECT_EQ(rc->scratch.boundary_records.position(), 1);
}

TEST(ScratchRecordFiles, QuadraticShellFieldsKeepTheirOrderAndRealBits) {
  auto rc = context_with_scratch_files();
  quadratic_shell_fields written{{1, 2, 3, 4, 5, 6, 7, 8}, 9, 10, {1.5f, -2.25f, undefined_real, 0.0f}, 3.0e-7f,
                                 -4.0f, 17};
  ASSERT_EQ(rc->scratch.quadratic_shells.append(written), io_ok);
  quadratic_shell_fields changed = written;
  changed.material = -19991;
  ASSERT_EQ(rc->scratch.quadratic_shells.rewrite(1, changed), io_ok);
  std::array<int32_t, 17> raw{};
  ASSERT_EQ(rc->io.units.read_record_words(14, 1, raw), io_ok);
  EXPECT_EQ(raw[8], -19991);
  EXPECT_EQ(raw[12], std::bit_cast<int32_t>(undefined_real));
  EXPECT_EQ(raw[16], 17);
  quadratic_shell_fields read{};
  ASSERT_EQ(rc->scratch.quadratic_shells.read_next(read), io_ok);
  EXPECT_EQ(read.nodes, written.nodes);
  EXPECT_EQ(read.material, -19991);
  EXPECT_EQ(read.second, 10);
  EXPECT_EQ(read.reals4, written.reals4);
  EXPECT_EQ(read.real5, 3.0e-7f);
  EXPECT_EQ(read.real6, -4.0f);
  EXPECT_EQ(read.last, 17);
  rc->scratch.quadratic_shells.rewind();
  EXPECT_EQ(rc->scratch.quadratic_shells.position(), 0);
}

// A unit cube on nodes 1-8, the same cube turned inside out on 9-16 and
// flattened to its bottom face on 17-24.
struct cube_coordinates {
  std::vector<float> x, y, z;
  cube_coordinates() {
    const float cx[] = {0, 1, 1, 0, 0, 1, 1, 0}, cy[] = {0, 0, 1, 1, 0, 0, 1, 1}, cz[] = {0, 0, 0, 0, 1, 1, 1, 1};
    for (const float top : {1.0f, -1.0f, 0.0f}) {
      for (int i = 0; i < 8; ++i) {
        x.push_back(cx[i]);
        y.push_back(cy[i]);
        z.push_back(top * cz[i]);
      }
    }
  }
};
constexpr int32_t upright = 1, inverted = 9, flat = 17, outside = 90;  // first nodes of the bricks

element_record element(int32_t first_node, int32_t flags) {
  element_record r{};
  for (int32_t i = 0; i < 8; ++i) r[i] = first_node + i;
  r[8] = 1;
  r[9] = flags;
  return r;
}

// The unit cube under a rotated shear of volume 1.5 x 1.2 x 0.8, every
// entry of its matrix non-zero; numbered top first it is inside out.
TEST(ScratchRecordFiles, CentreVolumeOfASkewedRotatedBrick) {
  const std::array<float, 8> x{0.5f,       1.7671142f, 0.7706574f, -0.4964567f,
                               1.1532813f, 2.4203954f, 1.4239387f, 0.1568245f};
  const std::array<float, 8> y{-1.0f,       -0.3771361f, 0.4157512f, -0.2071128f,
                               -0.6099579f, 0.0129061f,  0.8057933f, 0.1829294f};
  const std::array<float, 8> z{2.0f,       1.493579f,  2.0489201f, 2.5553411f,
                               2.6333172f, 2.1268962f, 2.6822373f, 3.1886583f};
  EXPECT_NEAR(hexahedron_centre_signed_volume(x, y, z), 1.44f, 3e-6);
  const auto top_first = [](const std::array<float, 8>& c) {
    return std::array<float, 8>{c[4], c[5], c[6], c[7], c[0], c[1], c[2], c[3]};
  };
  EXPECT_NEAR(hexahedron_centre_signed_volume(top_first(x), top_first(y), top_first(z)), -1.44f, 3e-6);
}

TEST(ScratchRecordFiles, CentreVolumeOfAUnitCube) {
  EXPECT_EQ(hexahedron_centre_signed_volume({0, 1, 1, 0, 0, 1, 1, 0}, {0, 0, 1, 1, 0, 0, 1, 1},
                                            {0, 0, 0, 0, 1, 1, 1, 1}),
            1.0f);
}

// A near-flat sheared brick of edge 1e-3 at (1000, 500, -250): its centre
// volume from the 32-bit coordinates themselves lost every digit to their
// size and came out negative; from the differences to one corner it is the
// volume of the same brick at the origin.
TEST(ScratchRecordFiles, CentreVolumeOfASmallBrickFarFromTheOrigin) {
  const std::array<float, 8> x{1000.0f,      999.999756f, 999.999329f, 999.999573f,
                               999.999146f, 999.998901f, 999.998474f, 999.998718f};
  const std::array<float, 8> y{500.0f,      500.000885f, 500.002655f, 500.00177f,
                               500.00354f, 500.004425f, 500.006195f, 500.00531f};
  const std::array<float, 8> z{-250.0f,      -249.999588f, -249.998764f, -249.999176f,
                               -249.998367f, -249.997955f, -249.997131f, -249.997543f};
  // The reference from the coordinates themselves in long double, whose
  // sums of these 32-bit values are exact.
  const int w[3][8] = {{-1, 1, 1, -1, -1, 1, 1, -1}, {-1, -1, 1, 1, -1, -1, 1, 1}, {-1, -1, -1, -1, 1, 1, 1, 1}};
  long double j[3][3] = {};
  for (int r = 0; r < 3; ++r) {
    for (std::size_t i = 0; i < 8; ++i) {
      j[r][0] += w[r][i] * static_cast<long double>(x[i]);
      j[r][1] += w[r][i] * static_cast<long double>(y[i]);
      j[r][2] += w[r][i] * static_cast<long double>(z[i]);
    }
  }
  const long double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                          j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                          j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
  const float reference = static_cast<float>(det / 64.0L);
  ASSERT_GT(reference, 0.0f);
  EXPECT_FLOAT_EQ(hexahedron_centre_signed_volume(x, y, z), reference);
}

// A brick record: first node n, the rest after it; material 1 unless given.
element_record brick(int32_t first_node, bool marked, int32_t material = 1) {
  element_record r = element(first_node, marked ? group_orientation_mark | 4 : 4);
  r[8] = material;
  return r;
}

// Each file: its records and whether each reads turned. A group, from a
// marked record to the next, turns when its left-handed bricks outnumber
// its right-handed ones; flat bricks, deleted ones and those with a node
// outside the coordinates do not vote, and a tie keeps the order.
TEST(ScratchRecordFiles, GroupsTurnWhenMostOfTheirBricksAreLeftHanded) {
  struct read_case {
    const char* name;
    std::vector<element_record> records;
    std::vector<int32_t> flipped;
    float decision;  // right-handed less left-handed bricks of the last group
  };
  const cube_coordinates c;
  const read_case cases[] = {
      {"before any mark, then three left against one right, then a tie",
       {brick(upright, false), brick(inverted, true), brick(upright, false), brick(inverted, false),
        brick(inverted, false), brick(upright, true), brick(inverted, false)},
       {0, 1, 1, 1, 1, 0, 0},
       0.0f},
      {"a right-handed marked brick outvoted", {brick(upright, true), brick(inverted, false), brick(inverted, false)},
       {1, 1, 1}, -1.0f},
      {"a left-handed marked brick outvoted", {brick(inverted, true), brick(upright, false), brick(upright, false)},
       {0, 0, 0}, 1.0f},
      {"a group of one left-handed brick", {brick(inverted, true)}, {1}, -1.0f},
      {"flat bricks do not vote", {brick(flat, true), brick(flat, false), brick(inverted, false)}, {1, 1, 1}, -1.0f},
      {"only flat bricks", {brick(flat, true), brick(flat, false)}, {0, 0}, 0.0f},
      {"deleted bricks do not vote",
       {brick(upright, true), brick(inverted, false, 0), brick(inverted, false, -19'999)},
       {0, 0, 0},
       1.0f},
      {"a node outside the coordinates does not vote", {brick(outside, true), brick(inverted, false)}, {1, 1}, -1.0f},
      {"a mark on a deleted record opens a group",
       {brick(inverted, true), brick(inverted, false), brick(upright, true, 0), brick(upright, false)},
       {1, 1, 0, 0},
       1.0f},
  };
  for (const read_case& k : cases) {
    SCOPED_TRACE(k.name);
    auto rc = context_with_scratch_files();
    brick_record_file& file = rc->scratch.bricks;
    for (const element_record& r : k.records) ASSERT_EQ(file.append(r), io_ok);
    for (std::size_t n = 0; n < k.records.size(); ++n) {
      SCOPED_TRACE(n + 1);
      element_record r{};
      int32_t flipped = -1;
      ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);
      EXPECT_EQ(flipped, k.flipped[n]);
      const int32_t first = k.records[n][0];
      EXPECT_EQ(r[0], flipped == 1 ? first + 4 : first);
      EXPECT_EQ(r[4], flipped == 1 ? first : first + 4);
      EXPECT_EQ(r[9], k.records[n][9]);
    }
    EXPECT_EQ(file.orientation_decision(), k.decision);
    int32_t flipped = -1;
    element_record r{};
    ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);
    EXPECT_EQ(flipped, -1);  // no further record
  }
}

// The decisions of a walk are kept for the walks after it, and counted
// again once a coordinate or a record changes.
TEST(ScratchRecordFiles, VotesAreCountedAgainWhenTheCoordinatesOrTheRecordsChange) {
  cube_coordinates c;
  auto rc = context_with_scratch_files();
  brick_record_file& file = rc->scratch.bricks;
  for (const element_record& r : {brick(inverted, true), brick(inverted, false), brick(upright, false)}) {
    ASSERT_EQ(file.append(r), io_ok);
  }
  const auto first_read_turns = [&] {
    file.rewind();
    element_record r{};
    int32_t flipped = -1;
    EXPECT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);
    return flipped;
  };
  EXPECT_EQ(first_read_turns(), 1);
  EXPECT_EQ(first_read_turns(), 1);
  // Nodes 9-16 upright in place: every brick right-handed.
  for (std::size_t n = 12; n < 16; ++n) c.z[n] = 1.0f;
  EXPECT_EQ(first_read_turns(), 0);
  for (std::size_t n = 12; n < 16; ++n) c.z[n] = -1.0f;
  EXPECT_EQ(first_read_turns(), 1);
  ASSERT_EQ(file.replace(2, brick(upright, false)), io_ok);
  EXPECT_EQ(first_read_turns(), 0);
  EXPECT_EQ(file.orientation_decision(), 1.0f);
}

// A group whose marked record carries a decision, against the vote of its
// bricks: the decision is taken while the coordinates and the merged numbers
// are those the parts produced, and the bricks vote once either changes, a
// record is replaced or a group without a decision is appended; the kept
// decision holds again once the coordinates are back.
TEST(ScratchRecordFiles, DecisionsOnRecordHoldUntilTheCoordinatesOrTheMergeChange) {
  const int32_t decided_turn = group_orientation_mark | group_decided_on_record | group_turned_on_record | 4;
  // Kept on record: turn; by the vote (two right-handed, one left): keep.
  const auto decided_group = [&] {
    std::vector<element_record> g{brick(upright, true), brick(upright, false), brick(inverted, false)};
    g[0][9] = decided_turn;
    return g;
  };
  struct change_case {
    const char* name;
    std::function<void(brick_record_file&, cube_coordinates&)> change;
    int32_t flipped;
  };
  const change_case cases[] = {
      {"nothing changed: the decision on record", [](brick_record_file&, cube_coordinates&) {}, 1},
      {"a node moved", [](brick_record_file&, cube_coordinates& c) { c.x[1] = 1.25f; }, 0},
      {"a node moved and back", [](brick_record_file& f, cube_coordinates& c) {
         c.x[1] = 1.25f;
         f.rewind();
         element_record r{};
         int32_t flipped = -1;
         EXPECT_EQ(f.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);
         EXPECT_EQ(flipped, 0);
         c.x[1] = 1.0f;
       }, 1},
      {"a merge joined nodes", [](brick_record_file& f, cube_coordinates& c) {
         std::vector<int32_t> own(c.x.size());
         std::iota(own.begin(), own.end(), 1);
         f.set_merged_nodes(own);
       }, 0},
      {"a record replaced", [](brick_record_file& f, cube_coordinates&) {
         ASSERT_EQ(f.replace(2, brick(upright, false)), io_ok);
       }, 0},
      {"a group without a decision appended", [](brick_record_file& f, cube_coordinates&) {
         ASSERT_EQ(f.append(brick(upright, true)), io_ok);
       }, 0},
      {"the node table loaded again", [](brick_record_file& f, cube_coordinates& c) {
         c.z[4] = 2.0f;
         f.coordinates_as_produced();
       }, 1},
  };
  for (const change_case& k : cases) {
    SCOPED_TRACE(k.name);
    cube_coordinates c;
    auto rc = context_with_scratch_files();
    brick_record_file& file = rc->scratch.bricks;
    for (const element_record& r : decided_group()) ASSERT_EQ(file.append(r), io_ok);
    file.coordinates_as_produced();
    element_record r{};
    int32_t flipped = -1;
    ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);
    EXPECT_EQ(flipped, 1);
    k.change(file, c);
    file.rewind();
    ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);
    EXPECT_EQ(flipped, k.flipped);
  }
  // Without the node table declared, nothing holds: the bricks vote.
  cube_coordinates c;
  auto rc = context_with_scratch_files();
  for (const element_record& r : decided_group()) ASSERT_EQ(rc->scratch.bricks.append(r), io_ok);
  element_record r{};
  int32_t flipped = -1;
  ASSERT_EQ(rc->scratch.bricks.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);
  EXPECT_EQ(flipped, 0);
}

// After a merge the bricks vote on the coordinates as merged: the top of the
// inside-out cube joined to its bottom makes both its bricks flat, and the
// right-handed brick alone keeps the group. Stand-ins outside the nodes, and
// nodes past the list, keep their own coordinates.
TEST(ScratchRecordFiles, GroupsVoteOnTheCoordinatesAsMerged) {
  const cube_coordinates c;
  std::vector<int32_t> stand_in(c.x.size());
  std::iota(stand_in.begin(), stand_in.end(), 1);
  for (int32_t n = 13; n <= 16; ++n) stand_in[static_cast<std::size_t>(n - 1)] = n - 4;
  struct merge_case {
    const char* name;
    std::vector<int32_t> stand_in;
    int32_t flipped;
    float decision;
  };
  std::vector<int32_t> short_list(stand_in.begin(), stand_in.begin() + 12);
  std::vector<int32_t> bad = stand_in;
  for (int32_t n = 13; n <= 16; ++n) bad[static_cast<std::size_t>(n - 1)] = 1000;
  const merge_case cases[] = {
      {"as produced", {}, 1, -1.0f},
      {"the inside-out cube flattened", stand_in, 0, 1.0f},
      {"a list that ends before the top nodes", short_list, 1, -1.0f},
      {"stand-ins outside the nodes", bad, 1, -1.0f},
  };
  for (const merge_case& k : cases) {
    SCOPED_TRACE(k.name);
    auto rc = context_with_scratch_files();
    brick_record_file& file = rc->scratch.bricks;
    for (const element_record& r : {brick(inverted, true), brick(inverted, false), brick(upright, false)}) {
      ASSERT_EQ(file.append(r), io_ok);
    }
    file.set_merged_nodes(k.stand_in);
    element_record r{};
    int32_t flipped = -1;
    ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z, 2), io_ok);
    EXPECT_EQ(flipped, k.flipped);
    EXPECT_EQ(file.orientation_decision(), k.decision);
    orientation_votes votes;
    add_orientation_vote(brick(inverted, false), c.x, c.y, c.z, votes, k.stand_in);
    EXPECT_EQ(votes.left_handed, k.flipped);
  }
}

// A group longer than a wave of the count, in memory and on the disk, on one
// and on several workers: the votes of every record to the next mark, none
// after it, the left-handed bricks scattered so that a record missed or
// counted twice changes the margin. Then the decision in force survives a
// rewind.
TEST(ScratchRecordFiles, LongGroupsCountEveryVoteOnAnyCountOfWorkers) {
  const cube_coordinates c;
  constexpr int32_t group = 150'001;
  const auto left_handed = [](int32_t n) { return n * 7919 % 13 < 7; };
  int64_t margin = 0;
  for (int32_t n = 1; n <= group; ++n) margin += left_handed(n) ? -1 : 1;
  ASSERT_LT(margin, 0);
  for (const std::size_t budget : {std::size_t{1} << 30, std::size_t{0}}) {
    for (const int32_t workers : {1, 4}) {
      SCOPED_TRACE(::testing::Message() << "budget " << budget << ", workers " << workers);
      auto rc = context_with_scratch_files();
      rc->io.units.set_scratch_memory_budget(budget);
      brick_record_file& file = rc->scratch.bricks;
      // Then a second group whose right-handed bricks, after the first
      // group's end, would turn its vote.
      for (int32_t n = 1; n <= group; ++n) {
        ASSERT_EQ(file.append(brick(left_handed(n) ? inverted : upright, n == 1)), io_ok);
      }
      ASSERT_EQ(file.append(brick(upright, true)), io_ok);
      for (int32_t n = 0; n < group; ++n) ASSERT_EQ(file.append(brick(upright, false)), io_ok);
      element_record r{};
      int32_t flipped = -1, turned = 0;
      for (int32_t n = 1; n <= group; ++n) {
        ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z, workers), io_ok);
        turned += flipped;
      }
      EXPECT_EQ(turned, group);
      EXPECT_EQ(file.orientation_decision(), static_cast<float>(margin));
      ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z, workers), io_ok);
      EXPECT_EQ(flipped, 0);
      EXPECT_EQ(file.orientation_decision(), static_cast<float>(group + 1));
      // A walk that starts past the marks follows the decision in force.
      file.rewind();
      (void)file.read_next(r);
      ASSERT_EQ(file.read_next_oriented(r, flipped, c.x, c.y, c.z, workers), io_ok);
      EXPECT_EQ(flipped, 0);
    }
  }
}

TEST(ScratchRecordFiles, ReplacementKeepsTheGroupMark) {
  auto rc = context_with_scratch_files();
  ASSERT_EQ(rc->scratch.bricks.append(element(1, group_orientation_mark)), io_ok);
  ASSERT_EQ(rc->scratch.bricks.append(element(1, 0x5)), io_ok);
  ASSERT_EQ(rc->scratch.bricks.append(element(1, 0)), io_ok);
  // Replacing a marked record that is not the last moves the mark to the next.
  ASSERT_EQ(rc->scratch.bricks.replace(1, element(2, 0)), io_ok);
  element_record raw{};
  ASSERT_EQ(rc->scratch.bricks.read_next(raw), io_ok);
  EXPECT_EQ(raw, element(2, 0));
  ASSERT_EQ(rc->scratch.bricks.read_next(raw), io_ok);
  EXPECT_EQ(raw[9], 0x5 | group_orientation_mark);
  EXPECT_FALSE(rc->scratch.bricks.has_pending_group_mark());
  // Replacing an unmarked record in the middle changes nothing else.
  ASSERT_EQ(rc->scratch.bricks.replace(0, element(7, 0)), io_ok);
  ASSERT_EQ(rc->scratch.bricks.replace(4, element(7, 0)), io_ok);
  EXPECT_EQ(rc->scratch.bricks.size(), 3);
  // Replacing the last (unmarked) record: the next append carries the mark,
  // the caller's record keeps its flag word.
  ASSERT_EQ(rc->scratch.bricks.replace(3, element(3, 0)), io_ok);
  EXPECT_TRUE(rc->scratch.bricks.has_pending_group_mark());
  const element_record appended = element(4, 0x2);
  ASSERT_EQ(rc->scratch.bricks.append(appended), io_ok);
  EXPECT_EQ(appended[9], 0x2);
  ASSERT_EQ(rc->scratch.bricks.read_next(raw), io_ok);
  EXPECT_EQ(raw, element(3, 0));
  ASSERT_EQ(rc->scratch.bricks.read_next(raw), io_ok);
  EXPECT_EQ(raw[9], 0x2 | group_orientation_mark);
  ASSERT_EQ(rc->scratch.bricks.append(element(5, 0)), io_ok);  // the mark is used once
  ASSERT_EQ(rc->scratch.bricks.read_next(raw), io_ok);
  EXPECT_EQ(raw[9], 0);
}

// append_all writes what append gives one record at a time, the pending
// mark on the first record only.
TEST(ScratchRecordFiles, AppendAllMatchesAppendOneAtATime) {
  auto one = context_with_scratch_files();
  auto all = context_with_scratch_files();
  std::vector<element_record> records;
  for (int32_t n = 1; n <= 5; ++n) records.push_back(element(n, n == 3 ? group_orientation_mark : 0));
  for (auto* rc : {one.get(), all.get()}) {
    ASSERT_EQ(rc->scratch.bricks.append(element(9, 0)), io_ok);
    ASSERT_EQ(rc->scratch.bricks.replace(1, element(8, 0)), io_ok);  // the next append carries the mark
    ASSERT_TRUE(rc->scratch.bricks.has_pending_group_mark());
  }
  for (const auto& r : records) ASSERT_EQ(one->scratch.bricks.append(r), io_ok);
  ASSERT_EQ(all->scratch.bricks.append_all(records), io_ok);
  ASSERT_EQ(all->scratch.bricks.append_all({}), io_ok);
  EXPECT_FALSE(all->scratch.bricks.has_pending_group_mark());
  ASSERT_EQ(all->scratch.bricks.size(), one->scratch.bricks.size());
  for (int32_t n = 1; n <= one->scratch.bricks.size(); ++n) {
    element_record a{}, b{};
    ASSERT_EQ(one->scratch.bricks.read_next(a), io_ok);
    ASSERT_EQ(all->scratch.bricks.read_next(b), io_ok);
    EXPECT_EQ(a, b) << n;
  }
}

// replace_where gives the file replace gives one record at a time: marks
// moved along a chain of replaced marked records, the last record's pending
// mark, and nothing after the edit says no more.
TEST(ScratchRecordFiles, ReplaceWhereMatchesReplaceOneAtATime) {
  const std::array<int32_t, 7> flags{group_orientation_mark, group_orientation_mark, 0, 0x3,
                                     group_orientation_mark, 0, 0};
  for (const int32_t stop : {7, 5}) {
    auto one = context_with_scratch_files();
    auto all = context_with_scratch_files();
    for (std::size_t i = 0; i < flags.size(); ++i) {
      ASSERT_EQ(one->scratch.bricks.append(element(static_cast<int32_t>(i + 1), flags[i])), io_ok);
      ASSERT_EQ(all->scratch.bricks.append(element(static_cast<int32_t>(i + 1), flags[i])), io_ok);
    }
    const auto chosen = [stop](int32_t n) { return n != 3 && n != 6 && n <= stop; };
    for (int32_t n = 1; n <= 7; ++n) {
      if (!chosen(n)) continue;
      element_record r{};
      ASSERT_EQ(one->io.units.read_record_words(9, n, r), io_ok);
      r[8] -= 1000;
      ASSERT_EQ(one->scratch.bricks.replace(n, r), io_ok);
    }
    ASSERT_EQ(all->scratch.bricks.replace_where([&](int32_t n, element_record& r, bool& more) {
      more = n < stop;
      if (!chosen(n)) return false;
      r[8] -= 1000;
      return true;
    }), io_ok);
    EXPECT_EQ(all->scratch.bricks.has_pending_group_mark(), one->scratch.bricks.has_pending_group_mark());
    EXPECT_EQ(all->scratch.bricks.position(), 0);
    one->scratch.bricks.rewind();
    for (int32_t n = 1; n <= 7; ++n) {
      element_record a{};
      element_record b{};
      ASSERT_EQ(one->scratch.bricks.read_next(a), io_ok);
      ASSERT_EQ(all->scratch.bricks.read_next(b), io_ok);
      EXPECT_EQ(a, b) << "record " << n << ", stop " << stop;
    }
  }
}

int32_t sequential_records(run_context& rc) {
  EXPECT_EQ(rc.io.units.rewind(17), io_ok);
  std::array<std::byte, 16> head{};
  int32_t records = 0;
  int64_t length = 0;
  while (rc.io.units.read_sequential_record(17, head, length) == io_ok) {
    EXPECT_EQ(length, 2048);
    ++records;
  }
  return records;
}

TEST(ScratchRecordFiles, SnapshotsWriteWholeRecordsAndRestoreTheArrays) {
  auto rc = context_with_scratch_files();
  std::vector<std::vector<int32_t>> first(4, std::vector<int32_t>(1000));
  for (int a = 0; a < 4; ++a) std::iota(first[a].begin(), first[a].end(), 10'000 * a);
  std::vector<int32_t> empty;
  ASSERT_EQ(save_part_snapshot_3d(*rc, first[0], first[1], first[2], first[3], 1000, empty, empty, empty, 0), io_ok);
  EXPECT_EQ(sequential_records(*rc), 4 * 2 + 3 * 1);
  std::vector<std::vector<int32_t>> back(4, std::vector<int32_t>(1000, -1));
  ASSERT_EQ(restore_part_snapshot_3d(*rc, back[0], back[1], back[2], back[3], 1000, empty, empty, empty, 0), io_ok);
  EXPECT_EQ(back, first);
  // A second save starts again at the front of the file.
  std::iota(first[0].begin(), first[0].end(), -5000);
  ASSERT_EQ(save_part_snapshot_3d(*rc, first[0], first[1], first[2], first[3], 1000, empty, empty, empty, 0), io_ok);
  ASSERT_EQ(restore_part_snapshot_3d(*rc, back[0], back[1], back[2], back[3], 1000, empty, empty, empty, 0), io_ok);
  EXPECT_EQ(back, first);

  // Two-dimensional, on a fresh file: 512 words make one record; n 0 writes
  // nothing and keeps the file.
  rc = context_with_scratch_files();
  std::vector<int32_t> a(512, 3), b(513, 4), r1(512), r2(512), r3(512), s1(513), s2(513);
  ASSERT_EQ(save_part_snapshot_2d(*rc, a, a, a, 512, b, b, 513), io_ok);
  EXPECT_EQ(sequential_records(*rc), 3 * 1 + 2 * 2);
  ASSERT_EQ(save_part_snapshot_2d(*rc, a, a, a, 0, b, b, 513), io_ok);
  EXPECT_EQ(sequential_records(*rc), 7);
  ASSERT_EQ(restore_part_snapshot_2d(*rc, r1, r2, r3, 512, s1, s2, 513), io_ok);
  EXPECT_EQ(r3, a);
  EXPECT_EQ(s2, b);
  // An array shorter than its length is refused before anything is written.
  EXPECT_EQ(save_part_snapshot_2d(*rc, a, a, a, 600, b, b, 1), snapshot_array_too_short);
  EXPECT_EQ(sequential_records(*rc), 7);
}

TEST(ScratchRecordFiles, ResetForgetsTheRecordsButTheOrientationDecisionStays) {
  auto rc = context_with_scratch_files();
  const cube_coordinates c;
  scratch_record_files& files = rc->scratch;
  ASSERT_EQ(files.bricks.append(element(9, group_orientation_mark)), io_ok);
  ASSERT_EQ(files.bricks.append(element(9, 0)), io_ok);
  element_record r{};
  int32_t flipped = 0;
  ASSERT_EQ(files.bricks.read_next_oriented(r, flipped, c.x, c.y, c.z), io_ok);  // a group of two inverted
  const float inverted = files.bricks.orientation_decision();
  ASSERT_LT(inverted, 0.0f);
  ASSERT_EQ(files.bricks.replace(2, element(9, 0)), io_ok);  // the last: the next append is marked
  ASSERT_EQ(files.boundary_records.append(filled<10>(1)), io_ok);
  boundary_record b{};
  ASSERT_EQ(files.boundary_records.read_next(b), io_ok);
  reset_scratch_record_files(files);
  EXPECT_EQ(files.bricks.size(), 0);
  EXPECT_EQ(files.bricks.position(), 0);
  EXPECT_FALSE(files.bricks.has_pending_group_mark());
  EXPECT_EQ(files.boundary_records.size(), 0);
  EXPECT_EQ(files.boundary_records.position(), 0);
  EXPECT_EQ(files.bricks.orientation_decision(), inverted);
}

TEST(ScratchRecordFiles, FailedReadIsReportedAndEndsTheRun) {
  auto rc = context_with_scratch_files();
  ASSERT_EQ(rc->scratch.boundary_records.append(filled<10>(1)), io_ok);
  ASSERT_EQ(rc->io.units.close(18), io_ok);
  boundary_record r{};
  r.fill(9);
  captured_output out;
  EXPECT_NE(rc->scratch.boundary_records.read_next(r), io_ok);
  EXPECT_NE(out.text().find("Read error on unit number  18"), std::string::npos) << out.text();
  EXPECT_TRUE(rc->io.run_ended);
  EXPECT_EQ(r[0], 9);
}

}  // namespace
}  // namespace hf::run
