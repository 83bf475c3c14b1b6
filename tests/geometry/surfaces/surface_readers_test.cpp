// The surface type readers and define_surface on typed scripts: stored
// words, display and grid records, errors, composites and redefinitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "expr/node_expression.h"
#include "geometry/curves_2d/curve_2d_command_support.h"
#include "surface_session.h"

namespace hf::geometry {
namespace {

// The script types a point, an axis and a radius. An axis of length 2, (0, 0, 2), must come back
// with third component 1, so stored parameters hold the unit direction and not the typed numbers.
TEST(SurfaceReaders, AxisIsStoredAsUnitAndZeroAxisRefused) {
  surface_session s;
  s.define(1, {"cy 1 2 3 0 0 2 1.5"});
  EXPECT_EQ(s.header(1, 1), static_cast<int32_t>(surface_type::cylinder));
  EXPECT_FLOAT_EQ(s.parameter(1, cylinder_word::axis + 2), 1.0f);
  EXPECT_FLOAT_EQ(s.parameter(1, cylinder_word::radius), 1.5f);
  // Calls the reader directly instead of going through define, so the returned status can be
  // checked. The two refusals differ: a zero axis is invalid_input, while a good axis with radius
  // 0 is out_of_range.
  const surface_reader_call zero = s.read(define_cylinder_surface, "cy", {"0 0 0 0 0 0 1"}, 1);
  EXPECT_EQ(zero.status, reader_status::invalid_input);
  const surface_reader_call radius = s.read(define_cylinder_surface, "cy", {"0 0 0 0 0 1 0"}, 1);
  EXPECT_EQ(radius.status, reader_status::out_of_range);
}

// Three typed points as (r, t) pairs, then the words expected for r = a t^2 + b t + c. Radius
// comes first in each pair: the last case gives r = 1, 3, 7 at t = 0, 1, 2, hence t^2 + t + 1.
struct parabola_case {
  const char* name;
  float r1, t1, r2, t2, r3, t3;
  float a, b, c, mode, low, high;
};
// The roots are (-b - s) / 2a and (-b + s) / 2a with s the root of the discriminant, and they are
// not sorted. For a = -1, c = 1, s is 2, so the lower root word holds 1 and the upper -1. The last
// case has discriminant 1 - 4 = -3 and expects both words 0. Mode 2 is expected only in the case
// with a > 0 whose points lie between the roots at negative r.
constexpr parabola_case parabola_cases[] = {
    {"touching the axis", 1, -1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0},
    {"between the roots", -0.75f, -0.5f, -1, 0, -0.75f, 0.5f, 1, 0, -1, 2, -1, 1},
    {"opening down", 0.75f, -0.5f, 1, 0, 0.75f, 0.5f, -1, 0, 1, 0, 1, -1},
    {"through (1,0) (3,1) (7,2)", 1, 0, 3, 1, 7, 2, 1, 1, 1, 0, 0, 0},
};

TEST(SurfaceReaders, ParabolaCoefficientsModeAndRoots) {
  for (const parabola_case& c : parabola_cases) {
    SCOPED_TRACE(c.name);
    surface_session s;
    // std::to_string writes six decimals, which is enough for the halves and quarters in the
    // table. A case with finer values would reach the reader rounded.
    const std::string line = "0 0 0 0 0 1 " + std::to_string(c.r1) + " " + std::to_string(c.t1) + " " +
                             std::to_string(c.r2) + " " + std::to_string(c.t2) + " " + std::to_string(c.r3) + " " +
                             std::to_string(c.t3);
    const surface_reader_call call = s.read(read_sd_parabola, "pr", {line});
    ASSERT_EQ(call.status, reader_status::complete);
    const current_surface_record& w = s.ctx.current;
    EXPECT_NEAR(w.word(parabola_word::a), c.a, 1e-6);
    EXPECT_NEAR(w.word(parabola_word::b), c.b, 1e-6);
    EXPECT_NEAR(w.word(parabola_word::c), c.c, 1e-6);
    EXPECT_EQ(w.word(parabola_word::mode), c.mode);
    EXPECT_NEAR(w.word(parabola_word::lower_root), c.low, 1e-6);
    EXPECT_NEAR(w.word(parabola_word::upper_root), c.high, 1e-6);
  }
  float a = 0, b = 0, c = 0;
  // Arguments run r1, t1, r2, t2, r3, t3, so the points are (1, 0), (2, 0) and (3, 1). Two radii
  // at t = 0 leave no function of t to fit, and the answer is false.
  EXPECT_FALSE(fit_parabola_three_points(1, 0, 2, 0, 3, 1, a, b, c));  // two equal t
}

TEST(SurfaceReaders, ConeApexAndTwoPointForms) {
  surface_session s;
  ASSERT_EQ(s.read(read_sd_cone, "cone", {"1 2 3 0 0 1 0 30"}).status, reader_status::complete);
  EXPECT_FLOAT_EQ(s.ctx.current.word(cone_word::apex + 2), 3.0f);  // r0 = 0: the apex is the origin
  // The last four numbers are r1, t1, r2, t2: radius 1 at t = 0 and 2 at t = 1. The slope is 1, so
  // the radius vanishes at t = -1, which is the apex, and the half angle is atan(1), stored in
  // radians.
  ASSERT_EQ(s.read(read_sd_cone, "cn2p", {"0 0 0 0 0 1 1 0 2 1"}).status, reader_status::complete);
  EXPECT_NEAR(s.ctx.current.word(cone_word::apex + 2), -1.0f, 1e-6);
  EXPECT_NEAR(s.ctx.current.word(cone_word::half_angle), std::atan(1.0f), 1e-6);
  // Equal radii would make a cylinder with no apex; in the next call equal t values leave the
  // slope undefined. Both are out_of_range, whereas the negative r0 of the cone form is a
  // type_failure.
  EXPECT_EQ(s.read(read_sd_cone, "cn2p", {"0 0 0 0 0 1 1 0 1 1"}).status, reader_status::out_of_range);
  EXPECT_EQ(s.read(read_sd_cone, "cn2p", {"0 0 0 0 0 1 1 0 2 0"}).status, reader_status::out_of_range);
  EXPECT_EQ(s.read(read_sd_cone, "cone", {"0 0 0 0 0 1 -1 30"}).status, reader_status::type_failure);
}

TEST(SurfaceGrids, DisplayRecordsOfSphereAndPlane) {
  surface_session s;
  s.define(1, {"sp 1 2 3 4"});
  s.define(2, {"plan 0 0 0 0 0 1"});
  const int32_t sphere = s.header(1, 3), plane = s.header(2, 3);
  // A display record is 26 leading words and then one block each of x, y and z. For the sphere
  // that is 3 * 11881 + 26 = 35669 words. Header word 3 is the offset before the record, so its
  // word w is at offset + w, and the array length less the last record's offset is that record's
  // size.
  EXPECT_EQ(plane - sphere, 3 * 109 * 109 + 26);  // consecutive records
  EXPECT_FLOAT_EQ(s.grid_real(sphere, grid_record_word::n1), 109.0f);
  EXPECT_NEAR(s.grid_real(sphere, 3), -3.0f, 1e-5);  // x min
  EXPECT_NEAR(s.grid_real(sphere, 8), 7.0f, 1e-5);   // z max
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index) - plane, 3 * 81 + 26);
  // Words 3 to 8 are the box, as x min, x max, y min and so on. A plane has no finite box, and its
  // words 3 to 14 stay 0.
  for (int w = 3; w <= 14; ++w) EXPECT_EQ(s.grid_word(plane, w), 0) << w;
  // Redefining the sphere appends a third record and leaves the first alone.
  s.define(1, {"sp 0 0 0 1", "yes"});
  // The local variable sphere still holds the old offset, so the next check reads the old record
  // while the header already points at the new one.
  EXPECT_GT(s.header(1, 3), plane);
  EXPECT_NEAR(s.grid_real(sphere, 8), 7.0f, 1e-5);
}

TEST(SurfaceReaders, TorusGridLinesCloseAndAxisAlongX) {
  surface_session s;
  ASSERT_EQ(s.read(read_sd_torus, "ts", {"0 0 0 1 0 0 3 0 1"}).status, reader_status::complete);
  const int32_t p = s.read(read_sd_torus, "ts", {"0 0 0 1 0 0 3 0 1"}).position;
  const int n = 109;
  for (int j = 0; j < n; j += 27) {
    for (int a = 0; a < 3; ++a) {
      // Word of the first point of grid line j for coordinate a: 26 leading words, a whole blocks
      // of n * n, then j lines of n. Steps of 27 from 0 reach 108, so the last line is checked
      // too. The comparison is on stored words, so the closing point must equal the first exactly,
      // not merely nearly.
      const int64_t first = 27 + a * n * n + j * n, last = first + n - 1;
      EXPECT_EQ(s.grid_word(p, first), s.grid_word(p, last));
    }
  }
  // With the axis along x the first local axis is the global y: the point at
  // angles 0 lies at (0, R - r, 0).
  EXPECT_NEAR(s.grid_real(p, 27), 0.0f, 1e-6);
  // The y block starts n * n words after the x block, and 3 - 1 = 2 is the expected R - r.
  EXPECT_NEAR(s.grid_real(p, 27 + n * n), 2.0f, 1e-6);
  EXPECT_EQ(s.read(read_sd_torus, "ts", {"0 0 0 0 0 1 3 0 0"}).status, reader_status::out_of_range);
}

TEST(SurfaceReaders, PlaneByCoefficientsRefusesZeroNormal) {
  surface_session s;
  EXPECT_EQ(s.read(read_sd_iplan, "iplan", {"0 0 2 4"}).status, reader_status::complete);
  // The constant stays 4 although the normal has length 2: the coefficients are stored as typed,
  // without scaling to a unit normal.
  EXPECT_FLOAT_EQ(s.ctx.current.word(coefficient_plane_word::constant), 4.0f);
  const int32_t length = s.ws.get_ws_array_length(run::ws_slot::surface_index);
  EXPECT_EQ(s.read(read_sd_iplan, "iplan", {"0 0 0 1"}).status, reader_status::invalid_input);
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), length);  // nothing appended
}

TEST(SurfaceReaders, PointTableOrderAndRefusedCounts) {
  surface_session s;
  // 2 rows, 3 columns: asked column by column; each column is a grid row.
  s.define(1, {"mesh 2 3 0 0 0 1 0 0 0 1 0 1 1 0 0 2 0 1 2 0"});
  ASSERT_EQ(s.header(1, 1), static_cast<int32_t>(surface_type::mesh));
  EXPECT_FLOAT_EQ(s.parameter(1, grid_word::own_number), 1.0f);
  const int32_t p = s.header(1, 3);
  EXPECT_FLOAT_EQ(s.grid_real(p, 1), 2.0f);
  EXPECT_FLOAT_EQ(s.grid_real(p, 2), 3.0f);
  // Six points put x in words 27 to 32 and y in 33 to 38. The first index runs fastest, so x
  // alternates while y rises after each pair.
  const float xs[6] = {0, 1, 0, 1, 0, 1}, ys[6] = {0, 0, 1, 1, 2, 2};
  for (int k = 0; k < 6; ++k) {
    EXPECT_FLOAT_EQ(s.grid_real(p, 27 + k), xs[k]);
    EXPECT_FLOAT_EQ(s.grid_real(p, 33 + k), ys[k]);
  }
  const int32_t length = s.ws.get_ws_array_length(run::ws_slot::surface_index);
  // Each script ends after the counts, so out_of_range rather than input_ended shows that they are
  // refused before a point is asked for. The last pair asks for 10^10 points, more than a 32-bit
  // product can hold.
  for (const char* counts : {"0 3", "3 -1", "100000 100000"}) {
    SCOPED_TRACE(counts);
    EXPECT_EQ(s.read(read_sd_mesh, "mesh", {counts}).status, reader_status::out_of_range);
    EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), length);
  }
}

// Resident bytes of the process now.
int64_t resident_bytes() {
  // The second field of statm is the resident size in pages, hence the multiplication by the page
  // size. If the file can't be opened or parsed the result is 0.
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  long total = 0, resident = 0;
  if (f != nullptr) {
    if (std::fscanf(f, "%ld %ld", &total, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return int64_t{resident} * ::sysconf(_SC_PAGESIZE);
}

TEST(SurfaceReaders, DeclaredCountsClaimNoMemoryBeforeTheirPoints) {
  // Tables of 25,000,000 points of which two are typed before the input
  // ends: memory follows the points read, not the counts.
  struct table_case {
    surface_reader reader;
    const char* keyword;
    const char* script;
  };
  const table_case cases[] = {
      {read_sd_mesh, "mesh", "5000 5000 0 0 0 1 1 1"},
      {read_sd_csps, "csps", "5000 5000 0000 0 0 0 1 1 1"},
  };
  for (const table_case& c : cases) {
    SCOPED_TRACE(c.keyword);
    surface_session s;
    int64_t peak = 0;
    // The original hook is copied before it is replaced, since the wrapper calls it for the actual
    // line. Sampling at each prompt catches memory while the reader is still at work; after read
    // returns it may already be released.
    const auto answer = s.io.hooks.next_console_line;
    s.io.hooks.next_console_line = [&](run::command_io& io, std::string_view prompt, std::string& line) {
      peak = std::max(peak, resident_bytes());
      return answer(io, prompt, line);
    };
    const int64_t before = resident_bytes();
    const surface_reader_call call = s.read(c.reader, c.keyword, {c.script});
    EXPECT_EQ(call.status, reader_status::input_ended);
    // The limit is 64 MiB. Three float coordinates for 25,000,000 points would take 300,000,000
    // bytes, so reserving and touching a full table would exceed it.
    EXPECT_LT(peak - before, int64_t{64} << 20);
    EXPECT_EQ(s.prompts.back(), " next x-coordinate:");  // the third point was asked
  }
}

TEST(SurfaceReaders, FunctionSurfaceRecord) {
  surface_session s;
  s.define(2, {"function 0 1 0 1 2*u ; v ; 0.25 ;"});
  ASSERT_EQ(s.header(2, 1), static_cast<int32_t>(surface_type::function));
  const int32_t p = s.header(2, 3);
  const int64_t n1 = whole_number(s.grid_real(p, 1)), n2 = whole_number(s.grid_real(p, 2));
  EXPECT_EQ(n1, 3);  // linear in u and v: no refinement
  EXPECT_EQ(n2, 3);
  const int64_t points = n1 * n2;
  // Words 9 to 11 are the cell counts in the three directions and word 12 is the length of the
  // cell lists. With the point count they fix where the tail begins, so they must be read before
  // grid_tail_word is called.
  const int64_t cells = whole_number(s.grid_real(p, 9)) * whole_number(s.grid_real(p, 10)) *
                        whole_number(s.grid_real(p, 11));
  const int64_t list = whole_number(s.grid_real(p, 12));
  const int64_t tail = grid_tail_word(points, cells, list);
  EXPECT_EQ(s.grid_word(p, grid_cell_start_word(points)), 1);
  EXPECT_EQ(s.grid_word(p, grid_cell_start_word(points) + cells + 1), list);
  // The tail opens with the instruction counts of the x, y and z expressions, followed by the n1
  // values of u and the n2 values of v.
  const int64_t lx = whole_number(s.grid_real(p, tail)), ly = whole_number(s.grid_real(p, tail + 1)),
                lz = whole_number(s.grid_real(p, tail + 2));
  EXPECT_EQ(lx, 3);  // 2, u, *
  EXPECT_EQ(ly, 1);
  EXPECT_EQ(lz, 1);
  EXPECT_FLOAT_EQ(s.grid_real(p, tail + 3), 0.0f);           // first u
  EXPECT_FLOAT_EQ(s.grid_real(p, tail + 3 + n1 - 1), 1.0f);  // last u
  EXPECT_FLOAT_EQ(s.grid_real(p, tail + 3 + n1 + n2 - 1), 1.0f);
  // Instruction blocks first: x starts by pushing the constant 2.
  const int64_t codes = tail + 3 + n1 + n2;
  EXPECT_EQ(s.grid_word(p, codes), static_cast<int32_t>(expr::node_code::constant));
  // The codes of all three expressions, 3 + 1 + 1 = 5 words, come before their constants, so the
  // constant of instruction k is 5 words after its code. The two blocks end the record, which the
  // length check on the next line confirms.
  EXPECT_FLOAT_EQ(s.grid_real(p, codes + lx + ly + lz), 2.0f);
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), p + tail + 2 + n1 + n2 + 2 * (lx + ly + lz));
  // Point (row 2, column 3): u = 1, v = 0.5.
  EXPECT_FLOAT_EQ(s.grid_real(p, 27 + 5), 2.0f);
  EXPECT_FLOAT_EQ(s.grid_real(p, 27 + points + 5), 0.5f);
}

TEST(SurfaceReaders, FunctionExpressionErrorStoresNothing) {
  surface_session s;
  ::testing::internal::CaptureStdout();
  s.define(2, {"function 0 1 0 1 (2*u ; v ; 0.25 ;"});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" error - unbalanced parenthesis in expression"), std::string::npos);
  // Type 0 in header word 1 marks a number with no surface, here and in the other tests.
  EXPECT_EQ(s.header(2, 1), 0);
}

TEST(CompositeSurfaces, FlattenedWithoutRepeats) {
  surface_session s;
  for (int n = 1; n <= 5; ++n) s.define(n, {"sp 0 0 0 1"});
  s.define(7, {"sds 1 2 ;"});
  s.define(8, {"sds 7 2 4 ;"});
  s.define(9, {"sds 3 5 3 ;"});
  // Reads a composite's members from the shared member array; first_member is used as an offset
  // from 0.
  const auto members = [&s](int32_t n) {
    const int32_t first = whole_number(s.parameter(n, composite_word::first_member));
    const int32_t count = whole_number(s.parameter(n, composite_word::member_count));
    const std::span<const int32_t> list = s.ws.array(run::ws_slot::composite_surface_members);
    return std::vector<int32_t>(list.begin() + first, list.begin() + first + count);
  };
  // Surface 7 is replaced by its own members 1 and 2, the typed 2 is then a repeat, and 4 is
  // added. Order of first appearance is kept.
  EXPECT_EQ(members(8), (std::vector<int32_t>{1, 2, 4}));
  EXPECT_EQ(members(9), (std::vector<int32_t>{3, 5}));
  // Undefined numbers only: one warning each, then the null composite.
  ::testing::internal::CaptureStdout();
  s.define(10, {"sds 12 14 ;"});
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(" warning - non-existent surface     12 referenced in SDS option"), std::string::npos);
  EXPECT_NE(out.find(" error - null composite surface"), std::string::npos);
  EXPECT_EQ(s.header(10, 1), 0);
}

TEST(SurfaceDefinition, TypedRedefinitionDeclinedLeavesRecords) {
  surface_session s;
  s.define(3, {"sp 1 2 3 4"});
  std::array<int32_t, 5> header{};
  std::array<float, 20> parameters{};
  for (int w = 1; w <= 5; ++w) header[static_cast<std::size_t>(w - 1)] = s.header(3, w);
  for (int w = 1; w <= 20; ++w) parameters[static_cast<std::size_t>(w - 1)] = s.parameter(3, w);
  ::testing::internal::CaptureStdout();
  // The answer maybe is neither yes nor no: it draws a warning and the question is put again, so
  // the script needs the third line to decline.
  s.define(3, {"cy 0 0 0 1 0 0 2", "maybe", "no"});
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(" warning - illegal response"), std::string::npos);
  for (int w = 1; w <= 5; ++w) EXPECT_EQ(s.header(3, w), header[static_cast<std::size_t>(w - 1)]);
  for (int w = 1; w <= 20; ++w) EXPECT_EQ(s.parameter(3, w), parameters[static_cast<std::size_t>(w - 1)]);
  // Unknown keywords leave it too; an accepted redefinition refreshes the
  // region copies and raises the flag.
  ::testing::internal::CaptureStdout();
  s.define(3, {"abc"});
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(" error - unknown surface type: abc"), std::string::npos);
  EXPECT_EQ(s.header(3, 1), static_cast<int32_t>(surface_type::sphere));
  int32_t refreshed = 0;
  s.state.services.update_region_surface_copies = [&refreshed](int32_t n, int32_t type,
                                                               std::span<const int32_t, 20>, int32_t& changed) {
    // Packs both arguments into one number: surface 3 with type 11 gives 311, so one comparison
    // checks that the hook ran with the new type.
    refreshed = n * 100 + type;
    changed = 1;
  };
  EXPECT_EQ(s.define(3, {"cy 0 0 0 1 0 0 2", "y"}), 1);
  EXPECT_EQ(refreshed, 311);
}

TEST(CurveSurfaces, RevolutionDisplayRecordKeepsItsFrameAndFollowsItsCurve) {
  surface_session s;
  s.add_curve(1, {{1, 0}, {1, 1}});
  s.add_curve(2, {{2, 0}, {2, 1}, {2, 2}});
  s.define(1, {"crz 1"});
  const int32_t p = s.header(1, 3);
  // The record has 223 samples around the axis and 2 along the curve. The 222 steps are of pi /
  // 111 each, so the samples nearest 90 degrees are steps 55 and 56, and the box check needs its
  // wider tolerance.
  EXPECT_FLOAT_EQ(s.grid_real(p, 1), 223.0f);
  EXPECT_FLOAT_EQ(s.grid_real(p, 2), 2.0f);
  const float box[6] = {-1, 1, -1, 1, 0, 1};
  // No sample falls at 90 degrees: y reaches sin(55 pi / 111) only.
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(s.grid_real(p, 3 + k), box[k], 2e-4) << k;
  // Words 15 to 26 hold the frame as four triples: origin, e1, e2 and axis. Words 18, 22 and 26
  // are therefore the x of e1, the y of e2 and the z of the axis.
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(s.grid_real(p, 15 + k), 0.0f);
  EXPECT_FLOAT_EQ(s.grid_real(p, 18), 1.0f);  // e1 = x
  EXPECT_FLOAT_EQ(s.grid_real(p, 22), 1.0f);  // e2 = y
  EXPECT_FLOAT_EQ(s.grid_real(p, 26), 1.0f);  // axis = z
  // The rebuild after an edit of curve 1 follows word 7 (the curve), not the
  // axis word 6, which is 1 for crz.
  s.define(2, {"crz 2"});
  curve_2d_store store(s.ws, s.curves);
  store.set_point(2, 1, {3, 0});
  // Surface 2 uses curve 2, so this call must leave it at the old radius 2 although the curve's
  // point has already moved to 3. Only the later call for curve 2 brings the new radius in.
  rebuild_revolved_surfaces(s.ws, store, 1, s.max_points);
  EXPECT_NEAR(s.grid_real(s.header(2, 3), 27), 2.0f, 1e-6);
  rebuild_revolved_surfaces(s.ws, store, 2, s.max_points);
  EXPECT_NEAR(s.grid_real(s.header(2, 3), 27), 3.0f, 1e-6);
}

TEST(SurfaceDefinition, SelectionByNumber) {
  surface_session s(7);
  s.define(2, {"mesh 1 2 0 0 0 1 0 0"});
  s.define(3, {"sp 1 2 3 4"});
  current_surface_record current;
  // A marker value that neither selection should overwrite.
  current.word(1) = 9.0f;
  int32_t n = 2;
  ASSERT_EQ(select_surface_for_projection(s.io, s.ws, s.state, n, current), reader_status::complete);
  EXPECT_EQ(current.type, static_cast<int32_t>(surface_type::mesh));
  EXPECT_FLOAT_EQ(current.word(4), 2.0f);
  EXPECT_FLOAT_EQ(current.word(1), 9.0f);  // the other words are left
  n = 3;
  ASSERT_EQ(select_surface_for_projection(s.io, s.ws, s.state, n, current), reader_status::complete);
  EXPECT_FLOAT_EQ(current.word(4), 4.0f);
  ::testing::internal::CaptureStdout();
  for (const char* typed : {"5", "8"}) {  // defined as type 0; beyond the count
    s.lines.assign({typed});
    // With n reset to 0 the number comes from the typed line; the earlier calls passed n = 2 and 3
    // and typed nothing.
    n = 0;
    EXPECT_EQ(select_surface_for_projection(s.io, s.ws, s.state, n, current), reader_status::invalid_input);
  }
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(" error - non-existent surface requested"),
            std::string::npos);
  delete_surface(s.ws, s.state, 3);
  EXPECT_EQ(s.header(3, 1), 0);
  delete_surface(s.ws, s.state, 70);  // beyond the count: nothing
}

}  // namespace
}  // namespace hf::geometry
