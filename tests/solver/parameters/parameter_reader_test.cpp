// The material parameter reader with the experimental and elastic types and
// the LS-DYNA3D common options as their fall-back: headings, the keyword
// loop, every kind of common option and their errors.
#include "solver/parameters/parameter_reader.h"

#include <gtest/gtest.h>

#include <string>

#include "../material_run_fixture.h"
#include "solver/lsdyna/lsdyna_material_types.h"
#include "solver/parameters/parameter_lists.h"

namespace hf::solver::parameter_reader_test {
namespace {

using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;

// Runs the table on material m, the LS-DYNA3D common options as fall-back.
void run_table(material_run& r, const parameter_table& table, int32_t m) {
  // A failed assertion returns from this helper only, so the calling test goes on to its own
  // checks with nothing read. Room comes first because the tests use material numbers as high as
  // 250.
  ASSERT_TRUE(run::make_room_for_material(r.rc().ws, r.rc().counts.highest_material, m));
  material_reader_context ctx{.rc = r.rc(), .material = m, .common_options = read_lsdyna_common_option};
  read_material_parameters(ctx, table);
}

// The offset from keyword number to card word is not constant: p45 lands in word 33 (12 less), p31
// in 21 (10 less) and p88 in 68 (20 less). Each pair therefore needs its own check.
TEST(ParameterReader, ExperimentalFieldsGoToTheirCardWords) {
  // Typed input lets the reader carry on after the refused p30. The semicolon has a line of its
  // own because an error drops the rest of its line.
  material_run r("p45 3.5 p31 1 p88 2 p38 4 p41 5 p30 7\n;\n", text_input::typed);
  std::string out;
  ::testing::internal::CaptureStdout();
  run_table(r, experimental_material_table, 2);
  out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(r.real(2, 33), 3.5f);
  EXPECT_EQ(r.real(2, 21), 1.0f);
  EXPECT_EQ(r.real(2, 68), 2.0f);
  EXPECT_EQ(r.real(2, 28), 4.0f);
  EXPECT_EQ(r.real(2, 29), 5.0f);
  EXPECT_NE(out.find(" error - keyword p30      not a recognized material option"), std::string::npos) << out;
  EXPECT_EQ(r.heading(2), padded_heading("experimental material type"));
}

TEST(ParameterReader, ElasticKeepsTheLastValueAndWritesHeadingsUpTo200) {
  // One input serves two reads: the first stops at the first semicolon, and the second picks up at
  // "e 5".
  material_run r("e 1.0e7 pr 0.3 e 2.0e7 ;\n e 5 pr 0.25 ;\n");
  run_table(r, elastic_material_table, 3);
  EXPECT_EQ(r.real(3, 21), 2.0e7f);
  EXPECT_EQ(r.real(3, 29), 0.3f);
  EXPECT_EQ(r.heading(3), padded_heading("material type # 1  (Elastic)"));
  // The semicolon that ended the read stays behind as the current keyword, padded with blanks.
  EXPECT_EQ(r.rc().settings.current_command_keyword, ";       ");
  run_table(r, elastic_material_table, 201);
  EXPECT_EQ(r.real(201, 21), 5.0f);
  EXPECT_EQ(r.real(201, 29), 0.25f);
  // Material 201 has its properties stored but no heading, and the last heading, that of 200, must
  // stay blank rather than receive its title.
  EXPECT_EQ(r.heading(200), std::string(80, ' '));
}

TEST(ParameterReader, ASemicolonFirstLeavesTheRecordButRewritesTheHeading) {
  // The old heading is longer than the elastic title, so the last check also shows that no tail of
  // it survives the rewrite.
  material_run r("heading old words that are longer than the type title, to be overwritten\n;\n;\n");
  run_table(r, elastic_material_table, 1);
  EXPECT_EQ(r.heading(1), padded_heading("old words that are longer than the type title, to be overwritten"));
  // The temporary context lives until the end of the whole statement, so the chained set_real can
  // still use it. The 9 is planted directly, to show that the second read leaves the word alone.
  material_record(*std::make_unique<material_reader_context>(material_reader_context{.rc = r.rc(), .material = 1}))
      .set_real(21, 9.0f);
  run_table(r, elastic_material_table, 1);
  EXPECT_EQ(r.real(1, 21), 9.0f);
  EXPECT_EQ(r.heading(1), padded_heading("material type # 1  (Elastic)"));
}

// A common option given to the elastic type of material 1, from a command file.
struct option_case {
  std::string_view text;
  // The sign picks the accessor: -3 means header word 3, checked as an integer.
  int word;         // > 0 a property word, < 0 a header word
  float expected;   // the word afterwards (headers as integers)
  int errors;       // errors counted (the run ends at the first)
};

// Each row checks one word, so a text that sets two words appears twice. Rows that expect an error
// need no semicolon, as the run ends there. A refused value leaves the earlier one in place:
// "userrl 4 userrl 0" keeps -4, the negated 4. Fractions are cut where a whole number is stored,
// so tsti 5.9 gives 5.
constexpr option_case option_cases[] = {
    {"rho 7.8 ;", 4, 7.8f, 0},
    {"hgq 0.1 bqq 1.5 bql 0.06 ;", 3, 0.1f, 0},
    {"bqq 1.5 ;", 1, 1.5f, 0},
    {"hgqt 4 ;", -2, 4, 0},
    {"bqt 2.7 ;", -1, 2, 0},
    {"thick 0.5 tthi2 0.3 ;", 12, 0.5f, 0},
    {"thick 0.5 tthi2 0.3 ;", 13, 0.3f, 0},
    {"sthi 0.2 ;", 11, 0.2f, 0},
    {"shth 0.4 ;", 13, 0.4f, 0},
    {"tthi 0.6 ;", 12, 0.6f, 0},
    {"shloc 1 ;", 14, 1.0f, 0},
    {"userrl 3 ;", 16, -3.0f, 0},
    {"userrl -3 ;", 16, -3.0f, 0},
    {"quadrature 2 ;", 16, 2.0f, 0},
    {"userrl 4 userrl 0", 16, -4.0f, 1},
    {"tsti 5.9 ;", 18, 5.0f, 0},
    {"migl 1 ;", 69, 1.0f, 0},
    {"migl 1 migl 2", 69, 1.0f, 1},
    {"aet 4 ;", 20, 4.0f, 0},
    {"aet 5", 20, 0.0f, 1},
    {"elfor blev ;", 120, 8.0f, 0},
    {"elfor ew ;", 120, 8.0f, 0},
    {"elfob 1wvoid ;", 120, 12.0f, 0},
    {"elfom truss ;", 120, 3.0f, 0},
    {"elfot r22 ;", 120, 2.0f, 0},
    {"elfor fast elfob hl", 120, 0.0f, 1},
    {"aaf 0.5 carea 2 sarea 3 ;", 170, 0.5f, 0},
    {"carea 2 iss 3 itt 4 irr 5 ;", 13, 5.0f, 0},
    {"tshell ;", -3, 1, 0},
    {"beams ;", -3, 2, 0},
    {"shells brick ;", -3, 0, 0},
    {"shel ;", -3, 3, 0},
    {"rh 2", 4, 0.0f, 1},
};

TEST(LsdynaCommonOptions, StoreTheirWordsAndRefuseBadValues) {
  for (const option_case& c : option_cases) {
    SCOPED_TRACE(c.text);
    // A fresh run for each row keeps words and error counts from carrying over. The input is not
    // marked as typed, so the first error ends the run.
    material_run r(std::string(c.text) + "\n");
    ::testing::internal::CaptureStdout();
    run_table(r, elastic_material_table, 1);
    (void)::testing::internal::GetCapturedStdout();
    if (c.word > 0) {
      EXPECT_EQ(r.real(1, c.word), c.expected);
    } else {
      EXPECT_EQ(r.header(1, -c.word), static_cast<int32_t>(c.expected));
    }
    EXPECT_EQ(r.errors(), c.errors);
    EXPECT_EQ(r.run_ended(), c.errors > 0);
  }
}

TEST(LsdynaCommonOptions, ErrorMessagesAndTypedInputGoingOn) {
  // Each bad option starts a new line, since the reader resumes on the line after an error; five
  // are refused before "rho 4" is read.
  material_run r("elfob hl rho 3\nuserrl 0\nmigl 2\naet 0\nxyz\nrho 4 ;\n", text_input::typed);
  std::string out;
  ::testing::internal::CaptureStdout();
  run_table(r, elastic_material_table, 1);
  out = ::testing::internal::GetCapturedStdout();
  for (std::string_view message : {
           " error - illegal brick element formulation hl",
           " error - illegal integration rule or cross section number",
           " error - illegal material initialization for gravity loading flag",
           " error - illegal ambient element type",
           " error - keyword xyz      not a recognized material option",
       }) {
    EXPECT_NE(out.find(message), std::string::npos) << message << "\n" << out;
  }
  EXPECT_EQ(r.real(1, 4), 4.0f);  // "rho 3" was dropped with the rest of its line
  EXPECT_EQ(r.real(1, 120), 0.0f);
}

TEST(LsdynaCommonOptions, TheHeadingTakesTheRestOfTheLineWithItsCase) {
  // The double blank, the comma and the capitals must all survive, which splitting the line into
  // keywords would lose.
  material_run r("e 3 heading Steel, GRADE 50  (rolled)\npr 0.3 ;\n");
  run_table(r, elastic_material_table, 4);
  EXPECT_EQ(r.heading(4), padded_heading("Steel, GRADE 50  (rolled)"));
  EXPECT_EQ(r.real(4, 21), 3.0f);
  EXPECT_EQ(r.real(4, 29), 0.3f);  // the next keyword came from the next line
  material_run high("titl Not kept\ne 1 ;\n");
  run_table(high, elastic_material_table, 250);
  // Above 200 the heading text is not stored but its line is still consumed, so "e 1" is read as
  // the next keyword.
  EXPECT_EQ(high.real(250, 21), 1.0f);
}

}  // namespace
}  // namespace hf::solver::parameter_reader_test
