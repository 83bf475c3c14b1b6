// Point queries: the located point of an identifier, the projection onto an
// intersection of surfaces with its table of distances and the state words
// it leaves, and the surface frame of pjdir, with the projection routines
// played by stand-ins.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/queries/point_query_commands.h"
#include "geometry/curves_3d/curve_3d_records.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// One 3D curve whose only stored point is p.
void store_curve_point(run::work_space& ws, const std::array<float, 3>& p) {
  // A failed ASSERT_TRUE leaves only this helper, not the test that called it. The lengths of both
  // arrays are set before the one call that grows them, and the arrays are fetched after it.
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::curve3d_records, geometry::curve3d_record_words));
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::curve3d_points, 3));
  ASSERT_TRUE(ws.grow_ws_arrays());
  ws.array(run::ws_slot::curve3d_records)[2] = 1;  // word 3: one point
  ws.array(run::ws_slot::curve3d_records)[3] = 0;  // word 4: the points start the slot
  // The work array holds 32-bit integers, so the float goes in as its bit pattern. A plain
  // assignment would convert 1.5 to 1.
  for (std::size_t d = 0; d < 3; ++d) ws.array(run::ws_slot::curve3d_points)[d] = std::bit_cast<int32_t>(p[d]);
}

TEST(PointQueries, LocatePrintsThePointOfTheIdentifier) {
  // The number before the dot is the curve and the one after it the point on that curve, here the
  // only one stored.
  command_text_run r("locate 1.1\n", text_input::typed);
  store_curve_point(r.rc().ws, {1.5f, -2.25f, 0.0f});
  surface_services services;
  // The curve count comes from this service and not from the stored records, so it has to agree
  // with what store_curve_point set up.
  services.curve3d_count = [] { return 1; };
  captured_output out;
  const std::string keyword = r.next_keyword();
  EXPECT_EQ(locate_command(r.cc(), services, keyword), handled_code::taken);
  EXPECT_EQ(out.text(), " coordinate= 1.50000E+00 -2.25000E+00  0.00000E+00\n");
  EXPECT_EQ(std::string(r.rc().io.input.line.data(), 6), "LOCATE");  // marked as a picture command
}

TEST(PointQueries, LocateOfAnUnknownCurvePrintsNoPoint) {
  command_text_run r("locate 2.1\n", text_input::typed);
  surface_services services;
  // One curve makes 2 out of range. No records are stored for this test, so the refusal must come
  // from the count.
  services.curve3d_count = [] { return 1; };
  captured_output out;
  EXPECT_EQ(locate_command(r.cc(), services, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(out.text().find(" coordinate="), std::string::npos);
  EXPECT_NE(out.text().find(" error - 3D curve number out of range"), std::string::npos);
}

// Moves the point to (1, -2, 0.5); surfaces above 100 cannot be reached,
// the others lie at a distance of a tenth of their number.
struct projection_stand_in {
  std::vector<int32_t> listed;
  // The returned services hold a lambda that points back to this object, so the object must
  // outlive them.
  surface_services services() {
    surface_services s;
    s.project_to_surface_intersection = [this](std::array<float, 3>& p, std::span<const int32_t> surfaces,
                                               std::span<float> distances) {
      listed.assign(surfaces.begin(), surfaces.end());
      // The start point is overwritten in place: the same argument brings the start in and carries
      // the result out.
      p = {1.0f, -2.0f, 0.5f};
      for (std::size_t i = 0; i < surfaces.size(); ++i) {
        // Surface 7 gives 0.7, while 205 gives the huge distance that the command reports as a
        // surface it cannot project to.
        distances[i] = surfaces[i] > 100 ? 3.16e18f : 0.1f * static_cast<float>(surfaces[i]);
      }
      return true;
    };
    return s;
  }
};

TEST(PointQueries, ProjectPrintsThePointAndTheDistancesByListPosition) {
  // The table numbers surfaces by their place in the list: 205 is printed as surface 2, and
  // surface 3 there happens to be number 3 as well. The distances 0.7 and 0.3 are far too large
  // for a common point, hence the warning at the end.
  command_text_run r("project 0 0 0 7 205 3 ;\n", text_input::typed);
  projection_stand_in projection;
  captured_output out;
  EXPECT_EQ(project_command(r.cc(), projection.services(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(projection.listed, (std::vector<int32_t>{7, 205, 3}));
  EXPECT_EQ(out.text(),
            " (x,y,z)=   1.00000E+00  -2.00000E+00   5.00000E-01\n"
            " Table Of Distances To Surfaces\n"
            " distance to surface 1 is   7.00000E-01\n"
            " cannot project to surface 2\n"
            " distance to surface 3 is   3.00000E-01\n"
            " warning - no common point of the listed surfaces was found\n"
            "   (x,y,z) is where the search stopped: the surfaces may not meet\n");
  // The expressions see the point even though a surface was not reached.
  EXPECT_EQ(r.rc().state.get_state_real(run::state_word::projected_x), 1.0f);
  EXPECT_EQ(r.rc().state.get_state_real(run::state_word::projected_y), -2.0f);
  EXPECT_EQ(r.rc().state.get_state_real(run::state_word::projected_z), 0.5f);
}

struct off_surface_case {
  const char* what;
  std::string line;
  std::array<float, 3> found;
  std::vector<float> distances;  // of the listed surfaces, in order
  bool warned;
};

// A point off a surface it reached by more than 1e-4 of the point's size
// (the start's when larger), and by more than the small-gap tolerance, is
// warned of after the table.
TEST(PointQueries, ProjectWarnsOfAPointOffAReachedSurface) {
  // For the point (1, -2, 0.5) the limit falls between 3.0e-4 and 4.0e-4. That fits a size of 1 +
  // 2 + 0.5 = 3.5, but not the length of about 2.29. A start at 100 raises the limit to about
  // 1.0e-2, so 9.0e-3 passes. At the origin the size is 0 and the small-gap tolerance decides,
  // between 9.0e-7 and 2.0e-6.
  const off_surface_case cases[] = {
      {"on both surfaces", "project 0 0 0 1 2 ;", {1.0f, -2.0f, 0.5f}, {0.0f, 3.0e-4f}, false},
      {"off one by more than the point's scale", "project 0 0 0 1 2 ;", {1.0f, -2.0f, 0.5f}, {0.0f, 4.0e-4f}, true},
      {"the start's scale when larger", "project 100 0 0 1 2 ;", {1.0f, -2.0f, 0.5f}, {9.0e-3f, 0.0f}, false},
      {"near the origin, within the small gap", "project 0 0 0 1 2 ;", {0.0f, 0.0f, 0.0f}, {9.0e-7f, 0.0f}, false},
      {"near the origin, past the small gap", "project 0 0 0 1 2 ;", {0.0f, 0.0f, 0.0f}, {2.0e-6f, 0.0f}, true},
      {"a surface not reached is no miss", "project 0 0 0 1 2 ;", {1.0f, -2.0f, 0.5f}, {3.16e18f, 0.0f}, false},
      {"one surface, off it", "project 0 0 0 1 ;", {1.0f, -2.0f, 0.5f}, {0.5f}, true},
  };
  for (const off_surface_case& c : cases) {
    SCOPED_TRACE(c.what);
    command_text_run r(c.line + "\n", text_input::typed);
    surface_services services;
    services.project_to_surface_intersection = [&c](std::array<float, 3>& p, std::span<const int32_t>,
                                                    std::span<float> distances) {
      p = c.found;
      // The copy does not check the size of its target, so a case must not give more distances
      // than its line lists surfaces.
      std::copy(c.distances.begin(), c.distances.end(), distances.begin());
      return true;
    };
    captured_output out;
    EXPECT_EQ(project_command(r.cc(), services, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(out.text().find(" warning - no common point of the listed surfaces was found") != std::string::npos,
              c.warned)
        << out.text();
    // The point is stored for later expressions whether or not the warning was printed.
    EXPECT_EQ(r.rc().state.get_state_real(run::state_word::projected_x), c.found[0]);
  }
}

struct refused_projection_case {
  std::string_view line;
  std::string_view message;  // found in the output
};

TEST(PointQueries, ProjectRefusedLeavesTheStateWords) {
  // The refusals come at different stages: nine surfaces are too many, an empty list has nothing
  // to project to, and the third line is cancelled before the start point is complete.
  constexpr refused_projection_case cases[] = {
      {"project 0 0 0 1 2 3 4 5 6 7 8 9 ;", " error - too many items in the list"},
      {"project 0 0 0 ;", " error - no surface to project to"},
      {"project 0 0 escape", ""},
  };
  for (const refused_projection_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(std::string(c.line) + "\n", text_input::typed);
    projection_stand_in projection;
    captured_output out;
    EXPECT_EQ(project_command(r.cc(), projection.services(), r.next_keyword()), handled_code::taken);
    EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
    EXPECT_EQ(out.text().find("(x,y,z)"), std::string::npos);
    // An empty record shows that the projection routine was not called at all.
    EXPECT_TRUE(projection.listed.empty());
    // The word is read as an integer here, so the test compares the stored bits with the untouched
    // 0 and not a rounded value.
    EXPECT_EQ(r.rc().state.get_state_word(run::state_word::projected_x), 0);
  }
}

TEST(PointQueries, ProjectRefusedByTheRoutinePrintsNothingMore) {
  command_text_run r("project 0 0 0 1 2 ;\n", text_input::typed);
  surface_services services;
  services.project_to_surface_intersection = [](std::array<float, 3>& p, std::span<const int32_t>,
                                                std::span<float>) {
    // The routine changes the point before it refuses, so the test also shows that the 9s are
    // neither printed nor stored.
    p = {9, 9, 9};
    return false;
  };
  captured_output out;
  EXPECT_EQ(project_command(r.cc(), services, r.next_keyword()), handled_code::taken);
  // The command adds no message of its own when the routine returns false.
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(r.rc().state.get_state_word(run::state_word::projected_x), 0);
}

TEST(PointQueries, PjdirPrintsTheSurfaceFrame) {
  // The first three numbers are the point and the fourth is the surface, which is why 4 and 5 end
  // up in the list of surfaces asked for.
  command_text_run r("pjdir 1 2 3 4\npjdir 1 2 3 5\n", text_input::typed);
  std::vector<int32_t> asked;
  surface_services services;
  // Zero means success and any other value failure, the reverse of the true and false of the
  // projection routine above.
  services.evaluate_surface_point = [&](int32_t surface, surface_point_frame& frame) {
    asked.push_back(surface);
    if (surface == 5) return 1;  // the routine reports its failure itself
    frame.point = {1.0f, 2.0f, 0.0f};
    frame.u_derivative = {1.0f, 0.0f, 0.0f};
    frame.v_derivative = {0.0f, -1.0f, 0.0f};
    frame.normal = {0.0f, 0.0f, -1.0f};
    return 0;
  };
  {
    // The inner block ends this capture before the next one starts, so the empty output checked
    // below belongs to the second command alone.
    captured_output out;
    EXPECT_EQ(projection_frame_command(r.cc(), services, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(out.text(),
              " point   1.000000E+00  2.000000E+00  0.000000E+00\n"
              " u-derv  1.000000E+00  0.000000E+00  0.000000E+00\n"
              " v-derv  0.000000E+00 -1.000000E+00  0.000000E+00\n"
              " normal  0.000000E+00  0.000000E+00 -1.000000E+00\n");
  }
  captured_output out;
  EXPECT_EQ(projection_frame_command(r.cc(), services, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(out.text(), "");
  // Surface 5 was really asked for, so the empty output comes from the failed evaluation and not
  // from a command that stopped earlier.
  EXPECT_EQ(asked, (std::vector<int32_t>{4, 5}));
}

}  // namespace
}  // namespace hf::commands
