// Definition listings: the rows of active surfaces and 3D curves, the
// hand-over to the owners' listings and their empty-case lines.
#include "commands/definitions/definition_listings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "expr/parameters.h"
#include "geometry/surfaces/surface_records.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "run/text/number_text.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// Gives the run count records of `words` words in slot, word w of record n
// set by set(n, w).
template <typename Set>
void fill_records(run::run_context& rc, run::ws_slot slot, int words, int32_t count, Set set) {
  ASSERT_TRUE(rc.ws.resize_ws_array(slot, int64_t{words} * count));
  for (int32_t n = 1; n <= count; ++n) {
    for (int w = 1; w <= words; ++w) {
      rc.ws.word(rc.ws.get_ws_array_offset(slot) + int64_t{words} * (n - 1) + w - 1) = set(n, w);
    }
  }
}

std::string row(std::initializer_list<int> numbers) {
  std::string text = "  ";
  for (const int n : numbers) text += run::format_integer(n, 6);
  return text + "\n";
}

struct surface { int32_t type, display; };

struct active_case {
  const char* name;
  std::vector<surface> surfaces;
  int32_t count;  // the surface count, which may pass the table
  std::string listing;
};

TEST(DefinitionListings, ListsActiveSurfacesInRowsOfEight) {
  const std::string title = " List Of Active Defined Surfaces\n";
  const std::string none = "  no active surfaces found\n";
  const std::vector<surface> nine(9, surface{1, 1});
  const active_case cases[] = {
      {"no surfaces", {}, 0, title + none},
      {"nine active", nine, 9, title + row({1, 2, 3, 4, 5, 6, 7, 8}) + row({9})},
      // Composite (type 10), undefined, and shown by a level (display 2)
      // surfaces are not active; the last surface ends the row anyway.
      {"mixed", {{3, 1}, {10, 1}, {0, 1}, {2, 2}, {5, 1}, {1, 0}}, 6, title + row({1, 5})},
      {"none shown", {{3, 0}, {10, 1}}, 2, title + none},
      {"count beyond the table", {{3, 1}, {4, 1}}, 40, title + row({1, 2})},
  };
  for (const active_case& c : cases) {
    SCOPED_TRACE(c.name);
    command_text_run r("");
    fill_records(r.rc(), run::ws_slot::surface_table, geometry::surface_header_words,
                 static_cast<int32_t>(c.surfaces.size()), [&](int32_t n, int w) {
                   const surface& s = c.surfaces[static_cast<std::size_t>(n - 1)];
                   return w == 1 ? s.type : (w == 2 ? s.display : 77);
                 });
    const int32_t count = c.count;
    r.cc().expressions.counters.surface_count = [count] { return count; };
    captured_output out;
    EXPECT_EQ(active_surface_listing_command(r.cc(), "lasd    "), handled_code::taken);
    EXPECT_EQ(out.text(), c.listing);
  }
}

TEST(DefinitionListings, ListsDefinedAndShownCurves) {
  command_text_run r("");
  // Words 3 (points) and 5 (display) of curves 1 to 4.
  const std::vector<std::pair<int32_t, int32_t>> curves = {{4, 1}, {0, 1}, {2, 0}, {7, 1}};
  fill_records(r.rc(), run::ws_slot::curve3d_records, geometry::curve3d_record_words, 4, [&](int32_t n, int w) {
    const auto& c = curves[static_cast<std::size_t>(n - 1)];
    return w == 3 ? c.first : (w == 5 ? c.second : 1);
  });
  {
    captured_output out;
    EXPECT_EQ(active_curve_listing_command(r.cc(), "lacd    "), handled_code::taken);
    EXPECT_EQ(out.text(), " List Of Active Defined 3D Curves\n  no active 3D curves found\n");  // count unset: 0
  }
  r.cc().expressions.counters.curve3d_count = [] { return 4; };
  captured_output out;
  EXPECT_EQ(active_curve_listing_command(r.cc(), "lacd    "), handled_code::taken);
  EXPECT_EQ(out.text(), " List Of Active Defined 3D Curves\n" + row({1, 4}));
}

TEST(DefinitionListings, HandsOverOrWritesTheEmptyCase) {
  struct listing_case {
    std::string_view keyword;
    std::function<void()> definition_listing_services::*listing;
    std::string empty_case;
  };
  const listing_case cases[] = {
      {"jtinfo", &definition_listing_services::list_joint_definitions, " There Are No Joint Definitions\n"},
      {"plinfo", &definition_listing_services::list_plane_definitions, " There Are No Defined Planes\n"},
      {"ldinfo", &definition_listing_services::list_2d_curve_definitions, " 2D CURVE DEFINITIONS\n"},
      {"lcinfo", &definition_listing_services::list_load_curves, " There Are No Load Curves\n"},
      {"lsysinfo", &definition_listing_services::list_local_systems,
       " warning - there are no local coordinate systems to display\n"},
      {"spinfo", &definition_listing_services::list_spring_damper_properties,
       " There Are No Defined Springs And Dampers Properties\n"},
  };
  for (const listing_case& c : cases) {
    SCOPED_TRACE(c.keyword);
    command_text_run r("");
    const std::string keyword = run::pad_right(c.keyword, 8);
    definition_listing_services services;
    {
      captured_output out;
      EXPECT_EQ(delegated_listing_command(r.cc(), services, keyword), handled_code::taken);
      EXPECT_EQ(out.text(), c.empty_case);
    }
    int calls = 0;
    services.*(c.listing) = [&calls] { ++calls; };
    captured_output out;
    EXPECT_EQ(delegated_listing_command(r.cc(), services, keyword), handled_code::taken);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(out.text(), "");
  }
}

TEST(DefinitionListings, BeamSectionListingReadsItsNumber) {
  command_text_run r("bsinfo 12\nbsinfo 3\nbsinfo abc\nnext\n", text_input::typed);
  definition_listing_services services;
  {
    captured_output out;
    EXPECT_EQ(beam_section_listing_command(r.cc(), services, r.next_keyword()), handled_code::taken);
    EXPECT_EQ(out.text(), " No Beam Cross Sections Have Been Defined\n");
  }
  std::vector<int32_t> listed;
  services.list_beam_section = [&listed](int32_t n) { listed.push_back(n); };
  EXPECT_EQ(beam_section_listing_command(r.cc(), services, r.next_keyword()), handled_code::taken);
  {
    captured_output out;  // a number that does not decode: the reader's error, no listing
    EXPECT_EQ(beam_section_listing_command(r.cc(), services, r.next_keyword()), handled_code::taken);
    EXPECT_NE(out.text().find(" error"), std::string::npos);
  }
  EXPECT_EQ(listed, std::vector<int32_t>{3});
  EXPECT_EQ(r.next_keyword(), "next    ");
}

TEST(DefinitionListings, ParametersAndReport) {
  command_text_run r("painfo\nreport\nnext\n");
  {
    captured_output out;
    EXPECT_EQ(parameter_listing_command(r.cc(), r.next_keyword()), handled_code::taken);
    EXPECT_EQ(out.text(), " There Are No Defined Parameters\n");
  }
  ASSERT_EQ(expr::set_parameter(r.rc().io, r.cc().expressions, "r", 2.5f, 2, "b"), 0);
  {
    captured_output out;
    EXPECT_EQ(parameter_listing_command(r.cc(), "painfo  "), handled_code::taken);
    EXPECT_TRUE(out.text().starts_with(" PARAMETERS\n")) << out.text();
  }
  captured_output out;
  EXPECT_EQ(report_command(r.cc(), r.next_keyword()), handled_code::taken);
  EXPECT_EQ(out.text(), "");
  EXPECT_EQ(r.next_keyword(), "next    ");  // report reads nothing
}

}  // namespace
}  // namespace hf::commands
