// The composite and laminate types read through the material command: their
// words, the angle records appended to the extra chain, and the temperature
// columns of the laminate's block with their point count and warnings.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../material_run_fixture.h"

namespace hf::solver::lsdyna_laminate_types_test {
namespace {

using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;

struct laminate_word_case {
  std::string_view text;  // after "lsdymats": material, type, parameters
  std::vector<std::pair<int, float>> words;
  std::string_view heading;
};

constexpr std::string_view composite_heading = "material type # 22 (Fiber Composite with Damage)";
constexpr std::string_view laminate_heading = "material type # 23 (Thermal Orthotropic Elastic Laminate)";

TEST(LsdynaLaminateTypes, StoreScalarsAndAxesInTheirWords) {
  const laminate_word_case cases[] = {
      {"5 22 ea 1.5e11 k 3e9 prcb 0.4 gca 5e9 axes 2 ;",
       {{21, 1.5e11f}, {24, 3e9f}, {31, 0.4f}, {39, 5e9f}, {46, 2.0f}, {101, -1.0f}},
       composite_heading},
      {"5 22 aopt 2 xp 1 ay 2 vz 3 dz 4 sc 5 alpha 6 ;",
       {{45, 2.0f}, {53, 1.0f}, {54, 2.0f}, {55, 3.0f}, {63, 4.0f}, {64, 5.0f}, {68, 6.0f}},
       composite_heading},
      {"5 23 aopt 3 ax 1 v2 2 vz 3 d1 4 dz 5 ;",
       {{45, 3.0f}, {53, 1.0f}, {54, 2.0f}, {55, 3.0f}, {61, 4.0f}, {63, 5.0f}, {101, -1.0f}},
       laminate_heading},
  };
  for (const laminate_word_case& c : cases) {
    SCOPED_TRACE(c.text);
    material_run r(std::string(c.text) + "\n");
    EXPECT_TRUE(r.offer("lsdymats"));
    for (const auto& [word, expected] : c.words) EXPECT_EQ(r.real(5, word), expected) << "word " << word;
    EXPECT_EQ(r.heading(5), padded_heading(c.heading));
    EXPECT_EQ(r.errors(), 0);
  }
}

TEST(LsdynaLaminateTypes, AnglesBecomeARecordOfTheExtraChain) {
  struct angle_case {
    std::string_view text;
    std::vector<float> chain;
    float position;  // word 101
  };
  const angle_case cases[] = {
      {"5 22 beta 0 45 -45 90 ; ;", {7.0f, 4.0f, 0.0f, 45.0f, -45.0f, 90.0f, -1.0f}, 1.0f},
      {"5 23 beta 30 ; ;", {4.0f, 1.0f, 30.0f, -1.0f}, 1.0f},
      // An empty list still appends a record, of count 0.
      {"5 22 beta ; ;", {3.0f, 0.0f, -1.0f}, 1.0f},
      // A second list appends another record and word 101 names it.
      {"5 22 beta 10 ; beta 20 30 ; ;", {4.0f, 1.0f, 10.0f, 8.0f, 2.0f, 20.0f, 30.0f, -1.0f}, 4.0f},
  };
  for (const angle_case& c : cases) {
    SCOPED_TRACE(c.text);
    material_run r(std::string(c.text) + "\n");
    EXPECT_TRUE(r.offer("lsdymats"));
    EXPECT_EQ(r.extra_chain(), c.chain);
    EXPECT_EQ(r.real(5, 101), c.position);
  }
}

// A list that does not end with ";" (another terminator, a value that does
// not decode) appends nothing and ends the reader; a column keeps the values
// it read.
TEST(LsdynaLaminateTypes, FailedListEndsTheReader) {
  struct failed_case {
    std::string_view line;
    std::vector<float> block_head;  // lamina block words 1 on
  };
  const failed_case cases[] = {
      {"5 22 beta 10 20 xyz", {}},
      {"5 23 beta 10 20 : 30", {}},
      {"5 23 ea 7 8 : 9", {7.0f, 8.0f, 0.0f}},
      {"5 23 ec 7 8 xyz", {}},
  };
  for (const failed_case& c : cases) {
    SCOPED_TRACE(c.line);
    material_run r(std::string(c.line) + "\nprba 0.5 ;\n", text_input::typed);
    EXPECT_TRUE(r.offer("lsdymats"));
    EXPECT_EQ(r.extra_chain(), std::vector<float>{-1.0f});
    EXPECT_EQ(r.real(5, 101), -1.0f);
    EXPECT_EQ(r.real(5, 29), 0.0f);  // the next line was not read
    EXPECT_EQ(r.real(5, 21), 0.0f);
    const std::vector<float> block = r.lamina_blocks();
    for (std::size_t i = 0; i < c.block_head.size(); ++i) EXPECT_EQ(block.at(i), c.block_head[i]);
  }
}

TEST(LsdynaLaminateTypes, ColumnsFillTheMaterialsBlock) {
  material_run r("5 23 eb 1 2 3 ; t 250 300 350 ; gca 9 ; ;\n");
  ASSERT_TRUE(r.rc().ws.resize_ws_array(run::ws_slot::lamina_blocks, 1000));
  EXPECT_TRUE(r.offer("lsdymats"));
  const std::vector<float> block = r.lamina_blocks();
  ASSERT_EQ(block.size(), 1624u);
  EXPECT_EQ(block[1048], 1.0f);  // word 1049: column 2
  EXPECT_EQ(block[1050], 3.0f);
  EXPECT_EQ(block[1051], 0.0f);
  EXPECT_EQ(block[1576], 250.0f);  // word 1577: column 13
  EXPECT_EQ(block[1578], 350.0f);
  EXPECT_EQ(block[1528], 9.0f);  // word 1529: column 12
  EXPECT_EQ(r.real(5, 100), 1000.0f);
  EXPECT_EQ(r.real(5, 21), 3.0f);
}

TEST(LsdynaLaminateTypes, ColumnCountsWarnOnlyWhenTheyDiffer) {
  const std::string material_line = "   in LS-DYNA3D material number        5";
  const std::string short_curve = " warning - curve requires at least 2 points\n" + material_line;
  const std::string differ = " warning - curves are of different lengths\n" + material_line;
  struct count_case {
    std::string_view text;
    int warnings;
    bool warns_short;
    bool warns_differ;
    float points;  // word 21
  };
  const count_case cases[] = {
      {"5 23 t 1 2 3 4 5 ; ea 7 ; ;", 2, true, true, 5.0f},
      {"5 23 ea 7 ; ;", 0, false, false, 1.0f},
      {"5 23 ea 7 ; eb 8 9 ; ;", 1, false, true, 2.0f},  // a longer list after a short one
      {"5 23 ea 1 2 3 ; eb 8 9 ; ;", 1, false, true, 3.0f},
      {"5 23 ea 1 2 ; eb 3 4 ; ;", 0, false, false, 2.0f},
  };
  for (const count_case& c : cases) {
    SCOPED_TRACE(c.text);
    material_run r(std::string(c.text) + "\n");
    std::string output;
    EXPECT_TRUE(r.offer_captured("lsdymats", output));
    EXPECT_EQ(r.warnings(), c.warnings);
    EXPECT_EQ(output.find(short_curve) != std::string::npos, c.warns_short) << output;
    EXPECT_EQ(output.find(differ) != std::string::npos, c.warns_differ) << output;
    EXPECT_EQ(r.real(5, 21), c.points);
  }
}

// Word 21 is not cleared by a new definition; the new one has its own block.
TEST(LsdynaLaminateTypes, PointCountKeepsAnEarlierLargerCount) {
  material_run r("5 23 ea 1 2 3 4 5 ; ;\n5 23 ea 6 7 ; ;\n");
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.real(5, 21), 5.0f);
  EXPECT_EQ(r.real(5, 100), 624.0f);
  const std::vector<float> block = r.lamina_blocks();
  ASSERT_EQ(block.size(), 1248u);
  EXPECT_EQ(block[4], 5.0f);
  EXPECT_EQ(block[624], 6.0f);
  EXPECT_EQ(r.warnings(), 0);
}

}  // namespace
}  // namespace hf::solver::lsdyna_laminate_types_test
