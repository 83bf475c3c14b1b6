// NASTRAN import, first pass: counts of every card family with their
// mid-side and continuation rules, the card errors with their exact texts
// and the ten-message limit, the records of the coordinate systems, the
// property table, the dialogue, a failed read that leaves nothing, and three
// real decks read in place.
#include "io/nastran/nastran_first_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../../solver/command_text_source.h"

namespace hf::io {
namespace {

using run::testing_support::captured_output;
using K = element_kind;

// Each object is one import with its own run context. Calling read() again on the same object runs
// the pass on the same context and import, which is how a test checks what a later read does to
// the results of an earlier one.
struct first_pass_run {
  std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
  nastran_import import;
  // Stays at -1 until a read has finished.
  int status = -1;
  std::string out;

  // The check is an EXPECT because the fatal ASSERT macros of GoogleTest return from the function
  // and cannot be used in a constructor. A failed allocation is therefore reported, but the test
  // goes on.
  first_pass_run() {
    EXPECT_TRUE(rc->ws.allocate(200'000, 2'000'000));
    rc->ws.set_claim_limit(rc->ws.length());
  }
  // Reads the cards (free or fixed field, lines split at line feeds) after
  // "BEGIN BULK", which is line 1.
  int read(const std::string& cards) {
    std::istringstream in("BEGIN BULK\n" + cards);
    // Made anew in each read, so `out` holds the messages of the last read alone and not a sum
    // over several.
    captured_output captured;
    // The line source returns 0 with a line and -1 at the end. std::getline drops the line feed
    // and also delivers a last line that has none, so card texts work with or without a closing
    // "\n", and a closing one adds no empty line.
    status = read_and_scan_nastran_deck(*rc, import, [&in](std::string& line) {
      return std::getline(in, line) ? 0 : -1;
    });
    // Taken while the capture still exists; it ends with this function.
    out = captured.text();
    return status;
  }
};

// The counts as one comparable row.
std::vector<int32_t> counts_of(const nastran_import_counts& c) {
  // The expected rows in all tables depend on this order, and the lists are compared by position.
  // A count added or moved here must be added or moved in each of those rows too.
  return {c.grid_count,         c.line_element_count,  c.linear_shell_count,   c.quadratic_shell_count,
          c.linear_solid_count, c.quadratic_solid_count, c.line_property_count, c.composite_entry_count};
}
//                        grid line shell shell8 solid solid20 lineprop composite
struct count_case {
  // Used only for the trace, to tell which row of the table failed.
  const char* name;
  const char* cards;
  std::vector<int32_t> counts;
  // A row that gives no messages expects no output at all, because the text is compared as a
  // whole.
  const char* messages = "";
};

// Each row mixes cards of one family. In the shell row CQUAD4, CQUADR, CTRIA3, CTRIAR and CSHEAR
// make 5 linear shells, CQUAD8 and CTRIA6 make 2 quadratic ones. In the composite row the first
// PCOMP gives 1 for the card, 2 for the plies 1 and 2, 1 for ply 3 whose first half is blank, and
// 1 for the last line: 5. The second PCOMP has no plies and adds 1, which makes 6.
TEST(NastranFirstPass, CountsEveryCardFamily) {
  // For the solids, CTETRA 1 has the nodes 5 to 10 after its 4 corners, which is 6 mid-side nodes
  // and quadratic. CTETRA 2 stops at node 9 and stays linear. CHEXA 3 has 12 fields after its 8
  // corners, two of them zero, and still counts as quadratic.
  const count_case cases[] = {
      {"no cards", "", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"grids, duplicates counted", "GRID,1,,0.,0.,0.\nGRID,1,,1.,0.,0.\nGRID,999999\n", {3, 0, 0, 0, 0, 0, 0, 0}},
      {"line elements",
       "CBEAM,1,2,3,4,1\nCBAR,2,,3,4,0.,1.,0.\nCBEND,3,9,3,4,,,\nCROD,4,1,3,4\nCTUBE,5,,3,4\n",
       {0, 5, 0, 0, 0, 0, 0, 0}},
      {"shells and shear panels",
       "CQUAD4,1,1,1,2,3,4,45.,0.1\n,,,.1,.1,.1,.1\nCQUADR,2,1,1,2,3,4,7\nCTRIA3,3,1,1,2,3\n"
       "CTRIAR,4,,1,2,3,0.\nCSHEAR,5,1,1,2,3,4\nCQUAD8,6,1,1,2,3,4,5,6\n,7,8,.1,.1,.1,.1,7,0.\n"
       "CTRIA6,7,1,1,2,3,4,5,6\n,30.,0.,.1,.1,.1\n",
       {0, 0, 5, 2, 0, 0, 0, 0}},
      {"solids by their mid-side nodes",
       "CTETRA,1,1,1,2,3,4,5,6\n,7,8,9,10\n"       // 6 given: quadratic
       "CTETRA,2,1,1,2,3,4,5,6\n,7,8,9\n"          // 5: linear
       "CHEXA,3,1,1,2,3,4,5,6\n,7,8,0,10,11,12,13,14\n,15,16,17,0,19,20\n"  // 12, zeros counted
       "CHEXA,4,1,1,2,3,4,5,6\n,7,8\n"             // corners only
       "CPENTA,5,1,1,2,3,4,5,6\n,7,8,9,10,11,12,13,14\n,15\n"  // 9
       "CPENTA,6,1,1,2,3,4,5,6\n",
       {0, 0, 0, 0, 3, 3, 0, 0}},
      {"line properties and their continuations",
       "PBEAM,1,2,.1,.2,.3,,.4\n,.1,.2,.3,.4,.5,.6,.7,.8\n,YES,1.,.1\n,.1,.2\n,.9,.9\n,.8\n"
       "PBAR,2,2,.1,.2\n,.1\n,.2,.3,.4\nPTUBE,3,2,.1,.05\nPROD,4,2,.1\n"
       "PBCOMP,5,2,.1\n,.1,.2,,,,,1\n,.1,.2,.3,4,ABC\n,.1,.2,.3,5\n"
       "PBEND,6,2,1.,.1,.1,.1\n,,,.1,.2\n,.1\nPBEND,7,2,3,.1,.1,.1\n,.1,.2,.3,.4,.5,.6,.7,.8\n,.1,.2\n",
       {0, 0, 0, 0, 0, 0, 7, 0}},
      {"composite entries: the card and each non-blank half ply",
       "PCOMP,1\n,1,.1,0.,YES,2,.2,0.,no\n,,,,,3,.3\n,1\nPCOMP,2,,,,HILL\n",
       {0, 0, 0, 0, 0, 0, 0, 6}},
      {"unknown cards and CORD names are skipped with their continuations",
       "CORD3G,1,2\n,1,2\nCORD2Q,1\nSPC1,1,123,1\n,5,6\nGRID,1\n", {1, 0, 0, 0, 0, 0, 0, 0},
       " warning - 1 CORD3G card not read, at line 2\n"
       " warning - 1 CORD2Q card not read, at line 4\n"
       " warning - 1 SPC1 card not read, at line 5\n"},
  };
  for (const count_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new run for each row, so neither counts nor workspace carry over from the row before.
    first_pass_run r;
    // Cards that are not read give warnings only; the pass still ends as done.
    EXPECT_EQ(r.read(c.cards), nastran_first_pass_done);
    EXPECT_EQ(counts_of(r.import.counts), c.counts);
    EXPECT_EQ(r.out, c.messages);
  }
}

// One faulty deck with its full output. The message is written without its last line feed, which
// the comparison adds.
struct error_case {
  const char* cards;
  const char* message;  // "": accepted
  // An empty list means that the counts are not checked, whereas eight zeros require that nothing
  // was counted.
  std::vector<int32_t> counts;
};

TEST(NastranFirstPass, CardErrorsNameTheCardAndTheLine) {
  const error_case cases[] = {
      {"GRID,1000000,,0.", " error - illegal GRID ID at line        2", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"GRID,0", " error - illegal GRID ID at line        2", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"GRID,5,,1,2.,3.",
       " error - illegal GRID coordinate at line        2\n"
       "           field 4 holds the integer 1: a real needs a decimal point",
       {0, 0, 0, 0, 0, 0, 0, 0}},
      // Large field: a fault of fields 6 to 9 is on the second line.
      {"GRID*   8               0               1.0             2.0             *G8\n"
       "*G8     ABC",
       " error - illegal GRID coordinate at line        3", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"GRID*   8               0               1.0             2.0             *G8\n"
       "*G8     0",
       " error - illegal GRID coordinate at line        3\n"
       "           field 6 holds the integer 0: a real needs a decimal point",
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"GRID*   8               0               1.5             2.0             *G8\n"
       "*G8     3.0",
       "", {1, 0, 0, 0, 0, 0, 0, 0}},
      // A GRID whose second line is missing has no Z: dropped, not made at 0.
      {"GRID*   8               0               1.5             2.0             *G8\n"
       "GRID,9,,1.,2.,3.",
       " warning - NASTRAN GRID*    card at line        2 names a second line G8\n"
       "           that no line carries: no Z, CD and PS, the GRID is dropped",
       {1, 0, 0, 0, 0, 0, 0, 0}},
      {"PSHELL* 3               1               0.1                             *P3",
       " warning - NASTRAN PSHELL*  card at line        2 names a second line P3\n"
       "           that no line carries: its fields 6 to 9 are read as blank",
       {0, 0, 0, 0, 0, 0, 0, 0}},
      {"CORD2R,1,,0.,0.,0.,0.,0.,1.\n,1.,0,0.",
       " error - illegal CORD2? coordinates at line        3\n"
       "           field 3 holds the integer 0: a real needs a decimal point",
       {}},
      {"GRID,999999,,1.,2.,3.,,170", " error - illegal GRID PS at line        2", {1, 0, 0, 0, 0, 0, 0, 0}},
      {"GRDSET,,-1", " error - illegal GRDSET CP at line        2", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"CORD1R,0,1,2,3", " error - illegal CORD?? CID at line        2", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"CORD1S,1,1,2,3,2,1,2,1000000", " error - illegal CORD1? GRID ID's at line        2", {0, 0, 0, 0, 0, 0, 0, 0}},
      {"CORD2R,1,,0.,0.,0.,0.,0.\n,1.,0.,0.", " error - illegal CORD2? coordinates at line        2", {}},
      {"CORD2C,1,1.5,0.,0.,0.,0.,0.,1.\n,1.,0.,0.", " error - illegal CORD2? RID at line        2", {}},
      {"CORD2S,1,,0.,0.,0.,0.,0.,1.\n,1.,X,0.", " error - illegal CORD2? coordinates at line        3", {}},
      {"CORD2R,1,,0.,0.,0.,0.,0.,1.\nGRID,1", " error - missing second card of CORD2? at line        3",
       {1, 0, 0, 0, 0, 0, 0, 0}},
      {"CORD2R,1,,0.,0.,0.,0.,0.,1.", " error - missing second card of CORD2? at line        2", {}},
      {"CBEAM,1,2,3,4,1.,X", " error - illegal field in CBEAM  card at line        2", {}},
      {"CBAR,1,2,3,4,1\n,,,,1",
       " error - illegal field in CBAR   card at line        3\n"
       "           field 5 holds the integer 1: a real needs a decimal point",
       {0, 1, 0, 0, 0, 0, 0, 0}},  // counted at the first line
      {"CROD,1,-2,3,4", " error - illegal field in CROD   card at line        2", {}},
      {"CSHEAR,1,1,1,2,3,1", " error - illegal field in CSHEAR card at line        2", {}},
      {"CQUAD4,1,1,1,2,3,4\n,,,1",
       " error - illegal field in CQUAD4 card at line        3\n"
       "           field 4 holds the integer 1: a real needs a decimal point",
       {0, 0, 1, 0, 0, 0, 0, 0}},
      {"CTRIA3,1,1,1,2,0", " error - illegal field in CTRIA3 card at line        2", {}},
      {"CPENTA,1,1,1,2,3,4,5,6\n,0", " error - illegal field in CPENTA card at line        3", {}},
      {"CHEXA,1,1,1,2,3,4,5,6\n,7", " error - illegal field in CHEXA  card at line        3", {}},
      {"PBAR,1,1,.1,.2,.3,.4,A,.6", " error - illegal field in  PBAR  card at line        2", {}},
      {"PROD,1,1", " error - illegal field in  PROD  card at line        2", {}},
      {"PTUBE,10,1", " error - illegal field in PTUBE  card at line        2", {}},
      {"PTUBE,10,1,.1", "", {0, 0, 0, 0, 0, 0, 1, 0}},  // T blank: a solid rod
      {"PBEAM,1,2\n,.1\n,YES\n", " error - illegal field in PBEAM  card at line        4", {}},
      {"PSOLID,1,1,,TWO,GAUSS,FULL,SMECH", "", {}},
      {"PSOLID,1,1,,1", " error - illegal field in PSOLID card at line        2", {}},
      {"PCOMP,1,,,,HOFFMAN\n,1,.1,0.,MAYBE", " error - illegal field in PCOMP  card at line        3", {}},
      {"PSHELL,1,1.5", " error - illegal field in PSHELL card at line        2", {}},
      {"MAT1,1,E", " error - illegal field in MAT1  card on line        2", {}},
      {"MAT10,1,1.,2.,3.\nMAT9,2\n,1.\n,2.\n,3.,4.,5.,6.,7.,8.,X,9.",
       " error - illegal field in MAT9  card on line        6", {}},
      {"FORCE,1,2,,1.,0.,0.,1",
       " error - illegal field in FORCE  card at line        2\n"
       "           field 8 holds the integer 1: a real needs a decimal point",
       {}},
      {"FORCE2,1,2,5.,3,4,5,6", "", {}},
      {"MOMENT,,2,,1.", " error - illegal field in MOMENT  card at line        2", {}},
      {"MOMENT1,1,2,3.,4", " error - illegal field in MOMENT1 card at line        2", {}},
  };
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.cards);
    first_pass_run r;
    // A card error does not stop the pass, so the status is done for faulty and accepted rows
    // alike.
    EXPECT_EQ(r.read(c.cards), nastran_first_pass_done);
    // Comparing the whole text also catches a second message or a lost explanation line, which a
    // search for the first line would miss.
    EXPECT_EQ(r.out, *c.message ? std::string(c.message) + "\n" : "");
    if (!c.counts.empty()) {
      EXPECT_EQ(counts_of(r.import.counts), c.counts);
    }
  }
}

// The deck has more errors than the limit and ends with one good card, to show that the limit cuts
// the messages but not the counting or the reading.
TEST(NastranFirstPass, WritesTenErrorsAndCountsThemAll) {
  std::string cards;
  for (int k = 1; k <= 12; ++k) cards += "CROD," + std::to_string(k) + ",1,0,4\n";
  cards += "CROD,13,1,3,4\n";
  first_pass_run r;
  EXPECT_EQ(r.read(cards), nastran_first_pass_done);
  // Ten error lines and one summary line. CROD errors have no explanation line, otherwise this
  // number would be higher.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 11) << r.out;
  // The text runs across the line feed, so it also proves that the summary follows directly after
  // the tenth error and gives all 12.
  EXPECT_NE(r.out.find(" error - illegal field in CROD   card at line       11\n"
                       " There were       12 errors in the NASTRAN file, the first 10 of them written\n"),
            std::string::npos)
      << r.out;
  // Only CROD 13 is counted; the 12 cards that failed on their first line are not.
  EXPECT_EQ(r.import.counts.line_element_count, 1);
}

// Cards of names no pass reads are told once a name, with their count and
// first line; INCLUDE lines with their file. The cards read are counted as
// ever.
TEST(NastranFirstPass, CardsNotReadAreToldByName) {
  // The texts are std::string here because some decks and messages are put together at run time.
  struct unread_case {
    const char* name;
    std::string cards;
    std::string messages;
    int32_t grids;
  };
  std::string pyramids;
  for (int k = 1; k <= 24; ++k) pyramids += "CPYRA," + std::to_string(k) + ",1,1,2,3,4,5\n";
  std::string many_names;
  // Two names more than are listed: XCARD11 and XCARD12 come out only as the sum "2 cards of
  // further names".
  for (int k = 1; k <= 12; ++k) many_names += "XCARD" + std::to_string(k) + ",1\n";
  std::string name_lines;  // 64 indented lines of a name and one that closes its quote
  // With the INCLUDE line these make 65 lines without a closing quote, so the quote on the line
  // added below comes one line too late. That line is still among the 65 passed over.
  for (int k = 1; k <= 64; ++k) name_lines += "        case" + std::to_string(k) + "/\n";
  name_lines += "        pressure.bdf'\n";
  const unread_case cases[] = {
      {"pyramids, springs and constraints",
       "GRID,1,,0.,0.,0.\n" + pyramids + "CELAS1,30,2,1,3\nSPC,1,1,123\nCPYRAM,31,1,1,2,3,4,5\nSPC,2,1,123\n",
       " warning - 24 CPYRA cards not read, the first at line 3\n"
       " warning - 1 CELAS1 card not read, at line 27\n"
       " warning - 2 SPC cards not read, the first at line 28\n"
       " warning - 1 CPYRAM card not read, at line 29\n",
       1},
      {"an INCLUDE file", "GRID,1,,0.,0.,0.\nINCLUDE 'rest.bdf'\nCHEXA,1,1,1,2,3,4,5,6\n,7,8\n",
       " warning - INCLUDE at line 3: the cards of rest.bdf are not read\n"
       "           copy the cards of each INCLUDE file into the deck in its place\n",
       1},
      {"an INCLUDE name on two lines", "GRID,1,,0.,0.,0.\nINCLUDE 'parts/\n        wing.bdf'\n",
       " warning - INCLUDE at line 3: the cards of parts/wing.bdf are not read\n"
       "           copy the cards of each INCLUDE file into the deck in its place\n",
       1},
      {"an INCLUDE name whose quote does not close", "INCLUDE 'parts/\nGRID,1,,0.,0.,0.\n",
       " warning - INCLUDE at line 2: the cards of parts/ are not read\n"
       "           the quote of its name does not close\n"
       "           copy the cards of each INCLUDE file into the deck in its place\n",
       1},
      {"an INCLUDE name too long for the line", "INCLUDE '" + std::string(120, 'p') + ".bdf'\n",
       " warning - INCLUDE at line 2: the cards of this file are not read:\n"
       "    " + std::string(120, 'p') + ".bdf\n"
       "           copy the cards of each INCLUDE file into the deck in its place\n",
       0},
      {"more names than are listed", many_names,
       " warning - 1 XCARD1 card not read, at line 2\n"
       " warning - 1 XCARD2 card not read, at line 3\n"
       " warning - 1 XCARD3 card not read, at line 4\n"
       " warning - 1 XCARD4 card not read, at line 5\n"
       " warning - 1 XCARD5 card not read, at line 6\n"
       " warning - 1 XCARD6 card not read, at line 7\n"
       " warning - 1 XCARD7 card not read, at line 8\n"
       " warning - 1 XCARD8 card not read, at line 9\n"
       " warning - 1 XCARD9 card not read, at line 10\n"
       " warning - 1 XCARD10 card not read, at line 11\n"
       " warning - 2 cards of further names not read\n",
       0},
      {"a coordinate system of a kind not read", "CORD3G,1,EQN\n", " warning - 1 CORD3G card not read, at line 2\n",
       0},
      // Its name's lines, which would continue the MAT1, are passed over.
      {"an INCLUDE name past the limit of lines after a MAT1", "MAT1,1,2.1E+5,,0.3\nINCLUDE 'loads/\n" + name_lines,
       " warning - INCLUDE at line 3: the cards of loads/ are not read\n"
       "           the quote of its name does not close within 65 lines\n"
       "           the 65 lines after it are passed over as lines of its name\n"
       "           copy the cards of each INCLUDE file into the deck in its place\n",
       0},
      {"an open INCLUDE name, one line of it before a card",
       "INCLUDE 'parts/\n    wing.bdf\nMAT1,1,2.1E+5,,0.3\n",
       " warning - INCLUDE at line 2: the cards of parts/ are not read\n"
       "           the quote of its name does not close\n"
       "           the line after it is passed over as a line of its name\n"
       "           copy the cards of each INCLUDE file into the deck in its place\n",
       0},
  };
  for (const unread_case& c : cases) {
    SCOPED_TRACE(c.name);
    first_pass_run r;
    EXPECT_EQ(r.read(c.cards), nastran_first_pass_done);
    EXPECT_EQ(r.out, c.messages);
    // Shows that passing over unread cards and INCLUDE lines does not swallow the GRID cards
    // around them.
    EXPECT_EQ(r.import.counts.grid_count, c.grids);
  }
}

// Three cards lack their second line, with different outcomes: CHEXA and CTETRA are counted as
// linear solids without a message, CORD2R is an error. The card found in place of the continuation
// must not be lost, which the counts of CTETRA and GRID prove.
TEST(NastranFirstPass, MissingContinuationsEndTheCardAndTheNextIsTakenUp) {
  first_pass_run r;
  EXPECT_EQ(r.read("CHEXA,1,1,1,2,3,4,5,6\nCORD2R,4,,0.,0.,0.,0.,0.,1.\nCTETRA,2,1,1,2,3,4\nGRID,7\n"),
            nastran_first_pass_done);
  EXPECT_EQ(r.out, " error - missing second card of CORD2? at line        4\n");
  EXPECT_EQ(counts_of(r.import.counts), (std::vector<int32_t>{1, 0, 0, 0, 2, 0, 0, 0}));
  // An incomplete system must leave no record, not even one with part of its points.
  EXPECT_EQ(r.import.systems.find(4), nullptr);
}

// Covers two systems on one card, a system defined twice, a reference to another system, and
// defaults spread over several GRDSET cards.
TEST(NastranFirstPass, RecordsCoordinateSystemsAndDefaults) {
  first_pass_run r;
  EXPECT_EQ(r.read("CORD1R,5,1,2,3,6,4,5,1\n"
                   "CORD2C,7,5,1.,2.,3.,1.,2.,4.\n,2.,2.,3.\n"
                   "CORD2S,5,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\n"  // replaces the CORD1R of 5
                   "GRDSET,,3,,,,4,345\nGRDSET,,,,,,,\nGRDSET,,8,,,,-1\n"),
            nastran_first_pass_done);
  EXPECT_EQ(r.out, " error - illegal GRDSET CD at line        9\n");
  const nastran_coordinate_systems& s = r.import.systems;
  // Systems 5, 6 and 7: the second definition of 5 takes the place of the first and adds no
  // record.
  EXPECT_EQ(s.size(), 3);
  // Fatal, because the lines after it use the pointer; the same holds for the other two lookups.
  ASSERT_NE(s.find(6), nullptr);
  EXPECT_EQ(s.find(6)->kind, coordinate_system_kind::cord1r);
  EXPECT_EQ(s.find(6)->grid_ids, (std::array<int32_t, 3>{4, 5, 1}));
  EXPECT_EQ(s.find(6)->reference, 0);
  ASSERT_NE(s.find(7), nullptr);
  EXPECT_EQ(s.find(7)->kind, coordinate_system_kind::cord2c);
  // Stored as the number given on the card.
  EXPECT_EQ(s.find(7)->reference, 5);
  // Points b and c are the second and third triple of the card; c comes from the continuation
  // line. The values are small integers, exact in float, so comparing with equality is sound.
  EXPECT_EQ(s.find(7)->b, (std::array<float, 3>{1, 2, 4}));
  EXPECT_EQ(s.find(7)->c, (std::array<float, 3>{2, 2, 3}));
  ASSERT_NE(s.find(5), nullptr);
  EXPECT_EQ(s.find(5)->kind, coordinate_system_kind::cord2s);
  // The first pass only records the system; its resolution is still open at this point.
  EXPECT_FALSE(s.find(5)->is_resolved);
  // CP of the last card that gave one (the third, before its CD failed);
  // CD and PS of the first.
  EXPECT_EQ(r.import.counts.default_cp, 8);
  EXPECT_EQ(r.import.counts.default_cd, 4);
  // PS is kept as a sum of bits in which digit d stands for 8 to the power d - 1: 3 gives 64, 4
  // gives 512, 5 gives 4096, so "345" is stored as 4672.
  EXPECT_EQ(r.import.counts.default_ps, 64 + 512 + 4096);  // digits 3, 4 and 5
}

// A row holds property, material and kind, and cards may come in any order: elements open rows
// with material 0, and property cards fill them in later. The deck makes cards meet rows that
// exist already, in either direction.
TEST(NastranFirstPass, BuildsThePropertyTable) {
  first_pass_run r;
  EXPECT_EQ(r.read("CQUAD4,1,4,1,2,3,4\n"    // (4, 0, shell)
                   "CHEXA,2,9,1,2,3,4,5,6\n,7,8\n"  // (9, 0, solid)
                   "CTRIA3,3,,1,2,3\n"        // property = element id 3
                   "MAT1,30,1.\n"             // (0, 30, 0)
                   "PSHELL,4,,.1,20,,30\n,,,40\n"  // MID2 20 becomes m; MID3 30 and MID4 40 on their own
                   "PSOLID,9,30\n"            // a second property of 30: a row of its own
                   "PCOMP,3\n,,.1,0.,,50,.1\n,60\n,70\n"  // m 60; 50 and 70 on their own
                   "PCOMP,8\n,,.1\n"          // no MID in a first half: material 0
                   "PSHEAR,5,30\nMAT8,20,1.\n"),
            nastran_first_pass_done);
  EXPECT_EQ(r.out, "");
  // The order is part of the check. Rows 1 to 3 come from the elements; the fourth was opened by
  // MAT1 30 and ends as shear panel 5, in the same place. New rows are added at the end, as for
  // materials 40, 50 and 70.
  const std::vector<property_row> rows{
      {4, 20, K::shell},         {9, 30, K::solid},         {3, 60, K::shell},
      {5, 30, K::shear_panel},   {0, 40, K::material_only}, {0, 50, K::material_only},
      {0, 70, K::material_only}, {8, 0, K::shell}};
  // MAT1 30 makes a row of its own, which PSHELL's MID3 finds; PSOLID 9
  // completes the earlier solid row, so PSHEAR 5 takes the material row over,
  // and MAT8 20 finds the shell row that PSHELL completed with MID2.
  EXPECT_EQ(r.import.properties.rows, rows);
  // PCOMP 3 gives 1 for the card and 1 for its first half ply, then 3 for the halves with 50, 60
  // and 70. PCOMP 8 gives 1 and 1. A half ply with a thickness but no MID is not blank and counts.
  EXPECT_EQ(r.import.counts.composite_entry_count, 2 + 3 + 2);
}

// The first pass enlarges the capacity of the material tables for what the deck will need, while
// their lengths, and so the materials already there, stay as they are.
TEST(NastranFirstPass, ReservesMaterialRoomAndKeepsTheTablesAsTheyWere) {
  first_pass_run r;
  int32_t highest = 1;
  // Fatal, since without the three materials made here the sizes compared below mean nothing.
  ASSERT_TRUE(run::make_room_for_material(r.rc->ws, highest, 3));
  r.rc->counts.highest_material = 3;
  // Lengths are taken before the read, to be compared with those after it.
  const int64_t headers = r.rc->ws.get_ws_array_length(run::ws_slot::material_headers);
  const int64_t extra = r.rc->ws.get_ws_array_length(run::ws_slot::material_extra);
  EXPECT_EQ(r.read("PSHELL,1,2\nPSHELL,2,3\nPCOMP,4\n,1,.1\n"), nastran_first_pass_done);
  EXPECT_EQ(r.import.counts.existing_material_count, 3);
  EXPECT_EQ(r.rc->ws.get_ws_array_length(run::ws_slot::material_headers), headers);
  EXPECT_EQ(r.rc->ws.get_ws_array_length(run::ws_slot::material_extra), extra);
  // Room for the 3 materials present and 3 from the deck: MID 2 and 3 of the PSHELL cards and MID
  // 1 of the PCOMP. The test asks for at least this much, so a larger reserve also passes.
  EXPECT_GE(r.rc->ws.get_ws_array_capacity(run::ws_slot::material_headers), 10 * (3 + 3));
  EXPECT_GE(r.rc->ws.get_ws_array_capacity(run::ws_slot::material_properties), 175 * (3 + 3));
  // The 2 matches the composite entries of the deck, the PCOMP card and its single ply.
  EXPECT_GE(r.rc->ws.get_ws_array_capacity(run::ws_slot::material_extra), extra + 4 * 2);
}

// A good read comes first on the same object, so the failing one has a grid, a coordinate system
// and a property row to clear. On a new object, empty results would prove little.
TEST(NastranFirstPass, AFailedReadLeavesNothing) {
  first_pass_run r;
  EXPECT_EQ(r.read("GRID,1\nCORD2R,4,,0.,0.,0.,0.,0.,1.\n,1.,0.,0.\nPSHELL,1,2\n"), nastran_first_pass_done);
  // Makes sure that there is something to lose before the second read.
  ASSERT_EQ(r.import.counts.grid_count, 1);
  // A continuation whose label no card carries: the reader fails.
  EXPECT_EQ(r.read("GRID,1\nPSHELL,1,2\n+NOWHERE,1.\n"), nastran_nothing_imported);
  EXPECT_NE(r.out.find(" error"), std::string::npos) << r.out;
  EXPECT_EQ(counts_of(r.import.counts), (std::vector<int32_t>{0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(r.import.properties.row_count(), 0);
  EXPECT_EQ(r.import.systems.size(), 0);
  EXPECT_FALSE(r.import.store.is_open());
}

// Drives the import by typed input instead of the line source of read(). The file name and the
// part command may share a line or stand on separate ones; an unknown command is an error but the
// dialogue goes on to endpart.
TEST(NastranFirstPass, Dialogue) {
  // Made before the table because its path is part of the typed text, and kept until all cases
  // have run.
  const run::testing_support::temp_text_file deck("BEGIN BULK\nGRID,1,,0.,0.,0.\nENDDATA\n", ".bdf");
  struct dialogue_case {
    std::string typed;
    int status;
    const char* message;  // "": none
  };
  const dialogue_case cases[] = {
      {deck.path() + "\nbogus\nendpart\n", nastran_first_pass_done, " error - illegal NASTRAN part command at line "},
      {deck.path() + " abort\n", nastran_nothing_imported, ""},
      {"/nonexistent/deck.bdf endpart\n", nastran_nothing_imported, " error - cannot open NASTRAN file"},
  };
  for (const dialogue_case& c : cases) {
    SCOPED_TRACE(c.typed);
    first_pass_run r;
    // Declared after the run because it works on that run's io, and so it is destroyed before it.
    hf::testing_support::command_text_source typed(r.rc->io, c.typed, hf::testing_support::text_input::typed);
    captured_output out;
    EXPECT_EQ(nastran_import_first_pass(*r.rc, r.import), c.status);
    const std::string text = out.text();
    if (*c.message) {
      // Only a part of the message is searched for; the line number or file name around it is left
      // open.
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
    } else {
      EXPECT_EQ(text.find(" error"), std::string::npos) << text;
    }
    EXPECT_EQ(r.import.counts.grid_count, c.status == nastran_first_pass_done ? 1 : 0);
    // Checked after each outcome: done, abort and a file that did not open must all leave the unit
    // closed.
    EXPECT_FALSE(r.rc->io.units.is_open(static_cast<int32_t>(nastran_unit::bulk_data_file)));
  }
}

// ---- Real decks, read in place ------------------------------------------------

struct deck_case {
  // The file name is relative to the test data directory.
  const char* file;
  std::vector<int32_t> counts;
  int32_t property_rows;
  const char* messages;  // the deck's name follows them
};

// Compares counts, table size and full messages with fixed values. The gmsh deck needs 4 rows for
// its properties 6 to 9; the thermal deck has more unread names than the ten that are listed, so
// its last 30 cards appear as a sum.
TEST(NastranFirstPass, RealDecks) {
  const deck_case cases[] = {
      // Gmsh: 279 GRID, 68 CQUAD4 of properties 6 to 8, 120 eight-node CHEXA of property 9.
      {"gmsh_MeshHexaLin.bdf", {279, 0, 68, 0, 120, 0, 0, 0}, 4, ""},
      // The element zoo: one of nearly every kind, properties, materials and
      // many cards the import does not know, each name told once; its PTUBE
      // leaves the thickness blank, a solid rod.
      {"pynastran_thermal_elements2.bdf", {40, 5, 7, 2, 5, 0, 5, 11}, 9,
       " warning - 2 PARAM cards not read, the first at line 22\n"
       " warning - 1 SPOINT card not read, at line 26\n"
       " warning - 1 EPOINT card not read, at line 28\n"
       " warning - 1 CONROD card not read, at line 122\n"
       " warning - 4 CELAS1 cards not read, the first at line 125\n"
       " warning - 2 CELAS2 cards not read, the first at line 129\n"
       " warning - 4 CDAMP1 cards not read, the first at line 130\n"
       " warning - 1 CDAMP2 card not read, at line 134\n"
       " warning - 1 CDAMP3 card not read, at line 135\n"
       " warning - 1 CELAS3 card not read, at line 136\n"
       " warning - 30 cards of further names not read\n"},
      // Free-field cards with replication. PSHELL names MAT 100 as MID1 and
      // MID2: the second becomes a material row of its own.
      {"nastran95_t01301a.inp", {6, 0, 2, 0, 0, 0, 0, 0}, 2,
       " warning - 2 SPC1 cards not read, the first at line 35\n"},
  };
  for (const deck_case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::filesystem::path path = std::filesystem::path(HF_NASTRAN_TESTDATA) / c.file;
    // The skip returns from the test function, so it ends the loop as well and not just this deck.
    if (!std::filesystem::exists(path)) GTEST_SKIP() << path << " not present";
    // Declared before the run and the input, so the link exists for as long as they use its name.
    const run::testing_support::short_file_link link(path);
    first_pass_run r;
    const std::string typed = link.name() + " endpart\n";
    hf::testing_support::command_text_source input(r.rc->io, typed, hf::testing_support::text_input::typed, ";");
    captured_output out;
    EXPECT_EQ(nastran_import_first_pass(*r.rc, r.import), nastran_first_pass_done);
    // The messages are followed by the name that was typed, that of the link and not of the deck.
    // The brackets make a std::string first; without them two character pointers would be added,
    // which does not compile.
    EXPECT_EQ(out.text(), *c.messages ? c.messages + ("    in NASTRAN input file " + link.name() + "\n") : "");
    EXPECT_EQ(counts_of(r.import.counts), c.counts);
    EXPECT_EQ(r.import.properties.row_count(), c.property_rows);
  }
}

// Every deck of the test data, whatever its name: the first pass finds no
// card error in any of them.
TEST(NastranFirstPass, EveryTestDeckReadsWithoutError) {
  int decks = 0;
  // Looks at this directory alone, not at folders below it. If the directory is missing, the
  // iterator throws and the test fails instead of being skipped.
  for (const auto& entry : std::filesystem::directory_iterator(HF_NASTRAN_TESTDATA)) {
    const std::string extension = entry.path().extension().string();
    // The comparison is case-sensitive: a file ending in ".BDF" is passed over.
    if (extension != ".bdf" && extension != ".inp" && extension != ".dat" && extension != ".nas") continue;
    SCOPED_TRACE(entry.path().string());
    ++decks;
    const run::testing_support::short_file_link link(entry.path());
    first_pass_run r;
    const std::string typed = link.name() + " endpart\n";
    hf::testing_support::command_text_source input(r.rc->io, typed, hf::testing_support::text_input::typed, ";");
    captured_output out;
    EXPECT_EQ(nastran_import_first_pass(*r.rc, r.import), nastran_first_pass_done);
    // Warnings are allowed here, since a deck may hold cards that are not read; only the word "
    // error" in the output fails the deck.
    EXPECT_EQ(out.text().find(" error"), std::string::npos) << out.text();
  }
  // Without this, a directory with no matching files would pass with nothing read.
  EXPECT_GE(decks, 3);
}

}  // namespace
}  // namespace hf::io
