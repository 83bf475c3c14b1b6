#include "io/nastran/nastran_second_pass.h"

#include <gtest/gtest.h>

#include <bit>
#include <initializer_list>
#include <string>
#include <string_view>

#include "../mesh_readers/mesh_reader_fixture.h"
#include "io/nastran/nastran_properties.h"
#include "run/work_space/material_records.h"
#include "solver/model/beam_section_store.h"

namespace hf::io {
namespace {

using testing_support::mesh_reader_run;

// A small-field card image: each field padded to eight columns.
std::string card(std::initializer_list<std::string_view> fields) {
  std::string line;
  for (std::string_view f : fields) {
    std::string field(f);
    field.resize(8, ' ');
    line += field;
  }
  return line + "\n";
}

// A deck read, scanned by the first pass and built by the second.
class NastranSecondPass : public ::testing::Test {
 protected:
  NastranSecondPass() {
    run::run_context& rc = run_.rc();
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::material_extra, 1));
    run::set_real_word(rc.ws.array(run::ws_slot::material_extra), 1, -1.0f);
  }

  int import(const std::string& deck) {
    const std::string text = "BEGIN BULK\n" + deck + "ENDDATA\n";
    std::size_t at = 0;
    const bulk_data_line_source lines = [&](std::string& line) {
      if (at >= text.size()) return -1;
      const std::size_t end = text.find('\n', at);
      line = text.substr(at, end - at);
      at = end + 1;
      return 0;
    };
    ::testing::internal::CaptureStdout();
    int status = read_and_scan_nastran_deck(run_.rc(), deck_, lines);
    before_ = take_nastran_part_snapshot(run_.rc(), model_);
    if (status == nastran_first_pass_done) status = nastran_import_second_pass(run_.rc(), deck_, model_, output_, 1);
    transcript_ = ::testing::internal::GetCapturedStdout();
    return status;
  }
  float property(int32_t m, int w) { return run::material_record_view(run_.rc().ws, m).real(w); }
  int32_t header(int32_t m, int w) { return run::material_record_view(run_.rc().ws, m).header(w); }

  mesh_reader_run run_;
  nastran_import deck_;
  nastran_model_counters model_;
  nastran_part_output output_;
  nastran_part_snapshot before_;
  std::string transcript_;
};

const std::string unit_square = card({"GRID", "1", "", "0.0", "0.0", "0.0"}) + card({"GRID", "2", "", "1.0", "0.0", "0.0"}) +
                                card({"GRID", "3", "", "1.0", "1.0", "0.0"}) + card({"GRID", "4", "", "0.0", "1.0", "0.0"});

// CP, CD and PS are read only from integer fields; otherwise the GRDSET
// defaults hold, and a PS whose digits are refused constrains nothing.
TEST_F(NastranSecondPass, GridFieldsWithoutIntegersTakeTheDefaults) {
  const std::string deck = card({"GRDSET", "", "", "", "", "", "", "3"}) +
                           card({"GRID", "1", "", "0.0", "0.0", "0.0", "", "12"}) +  // its own PS
                           card({"GRID", "2", "", "1.0", "0.0", "0.0", "", "1.5"}) +  // a real: the default
                           card({"GRID", "3", "", "2.0", "0.0", "0.0", "", "17"}) +   // refused digits: 0
                           card({"GRID", "4", "", "3.0", "0.0", "0.0"});              // blank: the default
  ASSERT_EQ(import(deck), nastran_part_made);
  const auto points = run_.points();
  ASSERT_EQ(points.size(), 4u);
  const int32_t expected[] = {1 + 8, 64, 0, 64};
  for (std::size_t n = 0; n < 4; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(points[n].tag, expected[n]);
  }
}

// Elements whose corner grids are no integers above 0, a CHEXA without its
// first continuation and an element on an undefined grid write nothing; the
// one sound shell is written with its material.
TEST_F(NastranSecondPass, ElementsWithoutTheirCornersArePassedOver) {
  const std::string deck = unit_square + card({"PSHELL", "5", "7", "0.1"}) +
                           card({"CHEXA", "1", "5", "1", "2", "3", "4", "1", "2"}) +
                           card({"CQUAD8", "2", "5", "1", "2", "3.0", "4"}) +
                           card({"CTRIA3", "3", "5", "1", "2", "99"}) +
                           card({"CQUAD4", "4", "5", "1", "2", "3", "4"});
  ASSERT_EQ(import(deck), nastran_part_made);
  EXPECT_TRUE(output_.bricks.empty());
  EXPECT_TRUE(output_.quadratic_shells.empty());
  ASSERT_EQ(output_.shells.size(), 1u);
  const run::shell_record& s = output_.shells[0];
  EXPECT_EQ((std::array<int32_t, 4>{s[0], s[1], s[2], s[3]}), (std::array<int32_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(s[4], header(s[4], 6));  // the material's own number after the scans
  EXPECT_FLOAT_EQ(property(s[4], material_property_kind_word), 2.0f);
  EXPECT_NE(transcript_.find(" warning - node       99 in CTRIA3  card does not exist"), std::string::npos);
}

// Every element card that makes no element is counted in the summary's
// dropped cards: refused by its field checks (told by the first pass) as
// well as dropped for a grid that does not exist or a missing continuation.
TEST_F(NastranSecondPass, EveryElementCardThatMakesNothingIsCountedDropped) {
  const std::string refused = card({"CHEXA", "1", "5", "1", "2", "3", "X", "1", "2", "+H1"}) +  // a text corner
                              card({"+H1", "3", "4"}) +
                              card({"CHEXA", "2", "5", "1", "2", "3", "4", "0", "2", "+H2"}) +  // a zero corner
                              card({"+H2", "3", "4"}) +
                              card({"CHEXA", "3", "5", "1", "2", "3", "4", "1", "2"}) +  // no continuation
                              card({"CQUAD8", "4", "5", "1", "2", "3.0", "4"}) +          // a real corner
                              card({"CTRIA3", "5", "-5", "1", "2", "3"}) +                 // a negative property
                              card({"CBAR", "", "6", "1", "2", "0.0", "0.0", "1.0"}) +     // no element id
                              card({"CROD", "7", "6", "1", "99"}) +                        // no grid 99
                              card({"CHEXA", "9", "ABC", "1", "2", "3", "4", "1", "2", "+H9"}) +  // a text property
                              card({"+H9", "3", "4"}) +
                              card({"CQUAD4", "10", "P5", "1", "2", "3", "4"});
  ASSERT_EQ(import(unit_square + card({"PSHELL", "5", "7", "0.1"}) + card({"PROD", "6", "7", "0.1"}) + refused +
                   card({"CQUAD4", "8", "5", "1", "2", "3", "4"})),
            nastran_part_made);
  EXPECT_EQ(output_.shells.size(), 1u);
  EXPECT_TRUE(output_.bricks.empty());
  EXPECT_TRUE(output_.beams.empty());
  EXPECT_NE(transcript_.find(" There were        9 element cards dropped from the NASTRAN deck"), std::string::npos)
      << transcript_;
  // The cards refused make no property row of their own: the rows are
  // PSHELL 5's, the solid property 5 of the CHEXA cards whose property field
  // reads, and PROD 6's.
  EXPECT_EQ(deck_.properties.row_count(), 3);
  EXPECT_EQ(transcript_.find("has no properties"), std::string::npos) << transcript_;
}

// A large-field GRID whose second line is missing makes no node (rather than
// one at Z = 0), also between sound ones; the element on it is dropped. A
// deck of nodes alone says so.
TEST_F(NastranSecondPass, LargeFieldGridWithoutItsSecondLineMakesNoNode) {
  const std::string grids = "GRID*   1               0               0.0             0.0             *G1\n"
                            "*G1     0.5\n"
                            "GRID*   2               0               1.0             0.0             *G2\n"
                            "GRID*   3               0               2.0             0.0             *G3\n"
                            "*G3     0.7\n";
  ASSERT_EQ(import(grids + card({"CROD", "1", "6", "1", "2"}) + card({"PROD", "6", "7", "0.1"})), nastran_part_made);
  EXPECT_EQ(deck_.counts.grid_count, 2);
  const auto points = run_.points();
  ASSERT_EQ(points.size(), 2u);
  EXPECT_FLOAT_EQ(points[0].xyz[2], 0.5f);
  EXPECT_EQ(points[1].xyz, (std::array<float, 3>{2.0f, 0.0f, 0.7f}));
  EXPECT_NE(transcript_.find(" warning - NASTRAN GRID*    card at line        4 names a second line G2\n"),
            std::string::npos)
      << transcript_;
  EXPECT_NE(transcript_.find(" warning - node        2 in CROD    card does not exist"), std::string::npos);
  EXPECT_NE(transcript_.find(" warning - no element made from the NASTRAN deck: the part holds its nodes only\n"),
            std::string::npos)
      << transcript_;
}

// A grid in a system whose references form a cycle fails the pass; the roll
// back leaves the counts, the point file and the tables as they were.
TEST_F(NastranSecondPass, FailedPassRollsTheModelBack) {
  run::run_context& rc = run_.rc();
  const std::string deck = card({"CORD2R", "8", "9", "0.0", "0.0", "0.0", "0.0", "0.0", "1.0"}) +
                           card({"", "1.0", "0.0", "0.0"}) +
                           card({"CORD2R", "9", "8", "0.0", "0.0", "0.0", "0.0", "0.0", "1.0"}) +
                           card({"", "1.0", "0.0", "0.0"}) + card({"GRID", "1", "9", "0.0", "0.0", "0.0"}) +
                           card({"PSHELL", "5", "7", "0.1"}) + card({"PBAR", "6", "7", "2.0"});
  ASSERT_EQ(import(deck), nastran_part_failed);
  // The grid left in the cycle names its line (the sixth of the file).
  EXPECT_NE(transcript_.find(" error - GRID at line        6 in system        9, which does not resolve\n"
                             " error - NASTRAN Input file"),
            std::string::npos)
      << transcript_;
  roll_back_nastran_part(rc, model_, before_, output_);
  EXPECT_EQ(rc.counts.node_count, 0);
  EXPECT_EQ(rc.counts.highest_material, before_.counts.highest_material);
  EXPECT_EQ(rc.points.point_count, 0);
  EXPECT_EQ(rc.points.point_record_number, before_.points.point_record_number);
  EXPECT_EQ(rc.ws.get_ws_array_length(run::ws_slot::material_headers), before_.material_header_length);
  EXPECT_EQ(rc.ws.get_ws_array_length(run::ws_slot::beam_section_records), before_.section_record_length);
}

// A PBEAM of more stations than its block holds keeps the first ten and
// counts one warning condition.
TEST_F(NastranSecondPass, BeamStationsBeyondTenAreCut) {
  std::string deck = unit_square + card({"PBEAM", "20", "7", "1.0", "2.0", "3.0"}) + card({"", "0.1", "0.2"});
  for (int s = 1; s <= 11; ++s) {
    deck += card({"", "YES", std::to_string(s * 0.05).substr(0, 6), std::to_string(s) + ".0"}) + card({"", "0.3"});
  }
  ASSERT_EQ(import(deck), nastran_part_made);
  run::work_space& ws = run_.rc().ws;
  EXPECT_FLOAT_EQ(solver::section_real(ws, 1, solver::section_words::type_code), 11.0f);
  EXPECT_FLOAT_EQ(solver::section_real(ws, 1, solver::section_words::station_count), 10.0f);
  const auto block = static_cast<int32_t>(solver::section_real(ws, 1, solver::section_words::station_block_start));
  EXPECT_FLOAT_EQ(solver::block_real(ws, block + solver::station_word::area), 1.0f);
  EXPECT_FLOAT_EQ(solver::block_real(ws, block + 15 * 9 + solver::station_word::area), 9.0f);
  EXPECT_NE(transcript_.find("keeps its first ten stations"), std::string::npos) << transcript_;
  EXPECT_NE(transcript_.find(" There were        1 warning conditions"), std::string::npos);
}

// PTUBE: a blank thickness is a solid rod, T = OD/2; a given one is kept.
TEST_F(NastranSecondPass, TubeWithoutThicknessIsASolidRod) {
  const std::string deck = unit_square + card({"PTUBE", "10", "7", ".1"}) + card({"PTUBE", "11", "7", ".3", ".02"}) +
                           card({"CTUBE", "1", "10", "1", "2"}) + card({"CTUBE", "2", "11", "2", "3"});
  ASSERT_EQ(import(deck), nastran_part_made);
  EXPECT_EQ(transcript_.find("error"), std::string::npos) << transcript_;
  EXPECT_EQ(transcript_.find("has no properties"), std::string::npos) << transcript_;
  run::work_space& ws = run_.rc().ws;
  namespace sw = solver::section_words;
  EXPECT_FLOAT_EQ(solver::section_real(ws, 1, sw::type_code), 17.0f);
  EXPECT_FLOAT_EQ(solver::section_real(ws, 1, sw::outside_diameter), 0.1f);
  EXPECT_FLOAT_EQ(solver::section_real(ws, 1, sw::wall_thickness), 0.05f);
  EXPECT_FLOAT_EQ(solver::section_real(ws, 2, sw::outside_diameter), 0.3f);
  EXPECT_FLOAT_EQ(solver::section_real(ws, 2, sw::wall_thickness), 0.02f);
}

// One MAT1 fills every material naming its id: two shell properties and the
// material of a beam property; the CBEAM gets that material and its section.
TEST_F(NastranSecondPass, MaterialCardFillsEveryMaterialNamingIt) {
  const std::string deck = unit_square + card({"PSHELL", "10", "7", "0.1"}) + card({"PSHELL", "11", "7", "0.2"}) +
                           card({"PBEAM", "20", "7", "1.0"}) + card({"CBEAM", "1", "20", "1", "2", "3"}) +
                           card({"MAT1", "7", "2.1E+11", "", "0.3"});
  ASSERT_EQ(import(deck), nastran_part_made);
  ASSERT_EQ(output_.beams.size(), 1u);
  const run::beam_record& b = output_.beams[0];
  EXPECT_EQ(b[2], 3);   // orientation node
  EXPECT_EQ(b[21], 1);  // section
  for (int32_t m : {1, 2, b[3]}) {
    SCOPED_TRACE(m);
    EXPECT_FLOAT_EQ(property(m, 21), 2.1e11f);
    EXPECT_FLOAT_EQ(property(m, 23), 0.3f);
    EXPECT_EQ(header(m, 7), 1);
  }
  EXPECT_EQ(run_.rc().counts.highest_material, 3);
}

// A solid property's material system holds points on its z and x axes (o +
// ez, o + ex), like the material systems of MAT1; a system that is not
// defined is the basic system.
TEST_F(NastranSecondPass, SolidMaterialSystemsHoldPointsOnTheirAxes) {
  // System 4: origin (1, 2, 3), z along basic y, x along basic z.
  const std::string deck = unit_square + card({"CORD2R", "4", "", "1.0", "2.0", "3.0", "1.0", "3.0", "3.0", "+C4"}) +
                           card({"+C4", "1.0", "2.0", "4.0"}) + card({"PSOLID", "30", "8", "4"}) +
                           card({"PSOLID", "31", "8", "9"}) + card({"MAT1", "8", "2.1E+11", "", "0.3"});
  ASSERT_EQ(import(deck), nastran_part_made);
  constexpr float shifted[6] = {1.0f, 3.0f, 3.0f, 1.0f, 2.0f, 4.0f};
  constexpr float basic[6] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f};
  for (int k = 0; k < 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(property(1, 125 + k), shifted[k], 1e-6);
    EXPECT_NEAR(property(2, 125 + k), basic[k], 1e-6);
  }
}

// FORCE1 along an edge keeps its unit direction and scale; MOMENT scales its
// components to M; the set ids are listed once each.
TEST_F(NastranSecondPass, LoadRecordsAndTheirSets) {
  const std::string deck = unit_square + card({"FORCE1", "7", "1", "100.0", "1", "2"}) +
                           card({"MOMENT", "3", "4", "", "5.0", "3.0", "0.0", "4.0"}) +
                           card({"FORCE", "7", "2", "", "", "0.0", "0.0", "2.0"});
  ASSERT_EQ(import(deck), nastran_part_made);
  ASSERT_EQ(output_.boundary_records.size(), 3u);
  const auto real = [](int32_t w) { return std::bit_cast<float>(w); };
  const run::boundary_record& f = output_.boundary_records[0];
  EXPECT_EQ(f[0], 1);
  EXPECT_EQ(f[1], 7);
  EXPECT_FLOAT_EQ(real(f[2]), 1.0f);
  EXPECT_FLOAT_EQ(real(f[5]), 100.0f);
  const run::boundary_record& m = output_.boundary_records[1];
  EXPECT_FLOAT_EQ(real(m[2]), 3.0f);
  EXPECT_FLOAT_EQ(real(m[4]), 4.0f);
  EXPECT_FLOAT_EQ(real(m[5]), 1.0f);
  EXPECT_EQ(m[6], 25);
  EXPECT_FLOAT_EQ(real(output_.boundary_records[2][4]), 1.0f);
  EXPECT_NE(transcript_.find("         2 load sets\n                  7        3\n"), std::string::npos) << transcript_;
}

// Continuation lines after a GRID, which no scan reads, are warned of: the
// first ten, then one count of them all; those after a card that no scan
// takes pass in silence.
TEST_F(NastranSecondPass, StrayContinuationsAreToldTenTimesThenCounted) {
  struct stray_case {
    int grid_strays, spc_strays;
    int warnings;
    std::string count_line;  // "": none
  };
  const std::string warning = " warning - during disassembly of NASTRAN file\n";
  const stray_case cases[] = {
      {10, 0, 10, ""},
      {11, 3, 10, " There were       11 warnings during disassembly, the first 10 of them written\n"},
      {2500, 0, 10, " There were     2500 warnings during disassembly, the first 10 of them written\n"},
  };
  for (const stray_case& c : cases) {
    SCOPED_TRACE(c.grid_strays);
    std::string deck = unit_square;
    for (int k = 0; k < c.grid_strays; ++k) deck += "+\n";
    deck += card({"SPC", "1", "1", "123"});
    for (int k = 0; k < c.spc_strays; ++k) deck += "+\n";
    ASSERT_EQ(import(deck), nastran_part_made);  // each deck a part of its own
    const std::string& t = transcript_;
    int written = 0;
    for (std::size_t at = t.find(warning); at != std::string::npos; at = t.find(warning, at + 1)) ++written;
    EXPECT_EQ(written, c.warnings) << t;
    const std::size_t count = t.find(" There were ");
    EXPECT_EQ(count == std::string::npos ? std::string() : t.substr(count, t.find('\n', count) + 1 - count),
              c.count_line);
  }
}

// A deck without a GRID that can be read makes nothing: the part is dropped
// with a word, whether it holds no card at all or only cards on its grids.
TEST_F(NastranSecondPass, DeckWithoutGridsSaysItMadeNothing) {
  const std::string word =
      " warning - nothing made from the NASTRAN deck: the part is dropped\n"
      "           it holds no GRID card that could be read\n";
  for (const std::string& deck : {std::string(), card({"MAT1", "1", "2.1E+5", "", "0.3"}) +
                                                   card({"GRID", "1000000", "", "0.0", "0.0", "0.0"})}) {
    SCOPED_TRACE(deck);
    ASSERT_EQ(import(deck), nastran_part_failed);
    EXPECT_NE(transcript_.find(word), std::string::npos) << transcript_;
    EXPECT_EQ(run_.points().size(), 0u);
  }
}

}  // namespace
}  // namespace hf::io
