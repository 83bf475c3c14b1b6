// Boundary planes: the number checks, the normal and its axis code, the
// stone wall words, that a refused plane changes nothing, the listing and
// the kind names the face and load commands read.
#include "solver/model/boundary_planes.h"

#include <gtest/gtest.h>

#include <string>

#include "model_run_fixture.h"

namespace hf::solver::boundary_planes_test {
namespace {

using testing_support::model_run;
using testing_support::text_input;

// Feeds short command texts to define_plane, each test on tables of its own, and compares the
// stored plane field by field. The command reads the plane number from the text itself, and plane
// n lands in planes[n - 1], so the checks look one index below the number in the text. Refusals
// are checked against a copy of the plane taken beforehand. The listing and the kind names are
// then read from tables filled by the same command, so those tests also depend on define_plane
// storing the type and the highest number correctly.
struct axis_case {
  const char* text;
  plane_axis axis;
  std::array<float, 3> normal;
};

TEST(BoundaryPlane, NormalIsStoredUnitWithItsAxisCode) {
  const axis_case cases[] = {
      {"1 0 0 0 0 0 5 0.001 symm ;", plane_axis::z, {0, 0, 1}},
      {"1 0 0 0 -0 -3 0 0.001 symm ;", plane_axis::y, {0, -1, 0}},  // -0 counts as zero
      {"1 0 0 0 2 0 0 0.001 asym ;", plane_axis::x, {1, 0, 0}},
      {"1 0 0 0 3 4 0 0.001 symm ;", plane_axis::general, {0.6f, 0.8f, 0}},
      {"1 0 0 0 0 0 5 0.001 asym vector ;", plane_axis::vector, {0, 0, 1}},
      {"1 0 0 0 0 0 5 0.001 syf", plane_axis::general, {0, 0, 1}},  // no axis for other types
  };
  for (const axis_case& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r(std::string(c.text) + "\n");
    boundary_plane_table t;
    define_plane(r.rc(), t);
    EXPECT_EQ(r.errors(), 0);
    EXPECT_EQ(t.highest, 1);
    const boundary_plane& p = t.planes[0];
    EXPECT_EQ(p.axis, c.axis);
    // Words 0-2 hold the point and words 3-5 the normal divided by its length: 3 4 0 has length 5
    // and is stored as 0.6 0.8 0. The sign stays in the normal alone, so 0 -3 0 gives 0 -1 0 with
    // the plain y code. The comparison takes -0 and 0 as equal.
    for (std::size_t k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(p.words[3 + k], c.normal[k]);
    EXPECT_FLOAT_EQ(p.tolerance, 0.001f);
  }
}

TEST(BoundaryPlane, StoneWallOptionsFillTheirWords) {
  model_run r("3 1 2 3 0 0 1 0.1 ston stick move 10 2 limit 1 2 3 4 5 pen 0.5 disp 7 ;\n"
              "3 1 2 3 0 0 1 0.1 ston ;\n");
  boundary_plane_table t;
  define_plane(r.rc(), t);
  // In the order of the words: point 1 2 3, unit normal 0 0 1, move 10 2, the five limit values 1
  // to 5, the stick flag 1, pen 0.5 and disp 7. The 0.1 is the tolerance, which has its own field
  // and must not turn up here.
  const std::array<float, boundary_plane_words> first{1, 2, 3, 0, 0, 1, 10, 2, 1, 2, 3, 4, 5, 1, 0.5f, 7};
  EXPECT_EQ(t.planes[2].words, first);
  EXPECT_EQ(t.highest, 3);
  // A redefinition clears words 7-13; stick, pen and disp stay.
  define_plane(r.rc(), t);
  const std::array<float, boundary_plane_words> second{1, 2, 3, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0.5f, 7};
  EXPECT_EQ(t.planes[2].words, second);
  EXPECT_EQ(r.errors(), 0);
}

struct refused_case {
  const char* text;
  const char* message;  // "": abandoned without a message
};

TEST(BoundaryPlane, RefusedPlaneChangesNothing) {
  const refused_case cases[] = {
      {"0", " error - boundary plane number must be positive"},
      {"21", " error - boundary plane number must not exceed  20"},
      {"2 9 9 9 1e-10 0 0", " error - zero length normal vector for plane number     2"},
      {"2 9 9 9 1 1 0 0.5 wall", " error - illegal plane option"},
      {"2 9 9 9 1 1 0 0.5 symm vector bogus", " error - illegal symmetry plane option"},
      {"2 9 9 9 1 1 0 0.5 ston move 1 2 bogus", " error - illegal stone wall option"},
      {"2 9 9 9 1 1 0 0.5 ston limit 1 escape", ""},
      {"2 9 9 9 1 1 0 escape", ""},
  };
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r(std::string(c.text) + "\n", text_input::typed);
    boundary_plane_table t;
    // Plane 2 gets contents that no case would store, so even a partly written refusal shows. The
    // axis helps too: define_plane gives a syf plane the general code, never z.
    t.planes[1].words.fill(4.0f);
    t.planes[1].tolerance = 0.25f;
    t.planes[1].type = "syf     ";
    t.planes[1].axis = plane_axis::z;
    // Kept below the plane being defined: a command that raised the highest number to 2 before it
    // had read its last option would fail here.
    t.highest = 1;
    const boundary_plane before = t.planes[1];
    const std::string out = r.captured([&] { define_plane(r.rc(), t); });
    if (*c.message != '\0') {
      // Searching backwards from position 0 can match only at the very start, so the message must
      // be the first output, while text after it is allowed.
      EXPECT_EQ(out.rfind(std::string(c.message) + "\n", 0), 0u) << out;
    }
    EXPECT_EQ(t.highest, 1);
    EXPECT_EQ(t.planes[1].words, before.words);
    EXPECT_EQ(t.planes[1].tolerance, before.tolerance);
    EXPECT_EQ(t.planes[1].type, before.type);
    EXPECT_EQ(t.planes[1].axis, before.axis);
  }
}

TEST(BoundaryPlane, ListingShowsSymmetryStoneAndFailurePlanes) {
  // Defined in the order 20, 2, 3, 4 but expected in ascending order. Plane 2 is an asym plane and
  // gets no entry in the listing.
  model_run r("20 0 0 0 0 0 5 0.001 symm ;\n2 1 -2 3.5 1 0 0 0.5 asym ;\n3 1 2 3 0 1 0 0 ston ;\n"
              "4 0 0 0 1 0 0 1e-4 syf\n");
  boundary_plane_table t;
  for (int k = 0; k < 4; ++k) define_plane(r.rc(), t);
  // The first command sets 20, and the lower numbers after it must not bring it down, or the
  // listing would stop before plane 20.
  EXPECT_EQ(t.highest, 20);
  const std::string out = r.captured([&] { list_boundary_planes(r.rc().io, t); });
  EXPECT_EQ(out,
            " PLANE DEFINITIONS\n"
            " plane   3 is a stone wall\n"
            "   at     (  1.00000E+00 ,   2.00000E+00 ,   3.00000E+00)\n"
            "   normal (  0.00000E+00 ,   1.00000E+00 ,   0.00000E+00)\n"
            "   tolerance =   0.00000E+00\n"
            " plane   4 is a symmetry plane with failure\n"
            "   at     (  0.00000E+00 ,   0.00000E+00 ,   0.00000E+00)\n"
            "   normal (  1.00000E+00 ,   0.00000E+00 ,   0.00000E+00)\n"
            "   tolerance =   1.00000E-04\n"
            " plane  20 is a symmetry plane\n"
            "   at     (  0.00000E+00 ,   0.00000E+00 ,   0.00000E+00)\n"
            "   normal (  0.00000E+00 ,   0.00000E+00 ,   1.00000E+00)\n"
            "   tolerance =   1.00000E-03\n");
  boundary_plane_table empty;
  EXPECT_EQ(r.captured([&] { list_boundary_planes(r.rc().io, empty); }), " There Are No Defined Planes\n");
}

TEST(BoundaryPlane, KindNameIsTheTypeInEightColumns) {
  model_run r("4 0 0 0 1 0 0 0 ston ;\n");
  boundary_plane_table t;
  define_plane(r.rc(), t);
  // The four letters of ston are filled up with four blanks. Numbers without a plane, 0 and 21
  // outside the table included, give eight blanks, so a caller can compare names without checking
  // the range first.
  EXPECT_EQ(plane_kind_name(t, 4), "ston    ");
  EXPECT_EQ(plane_kind_name(t, 3), "        ");  // never defined
  EXPECT_EQ(plane_kind_name(t, 0), "        ");
  EXPECT_EQ(plane_kind_name(t, 21), "        ");
}

}  // namespace
}  // namespace hf::solver::boundary_planes_test
