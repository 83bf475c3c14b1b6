// The rigid material type read through the material command: its words,
// sub-keywords and constraint codes, the alias name packed into words, and
// the errors that end its reader.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../material_run_fixture.h"

namespace hf::solver::lsdyna_rigid_type_test {
namespace {

using testing_support::material_run;
using testing_support::padded_heading;
using testing_support::text_input;

struct rigid_case {
  std::string_view text;  // after "lsdymats": material, type, parameters
  // Pairs of property word and expected value; a word left out of the list is not checked.
  std::vector<std::pair<int, float>> words;
};

TEST(LsdynaRigidType, StoresItsParametersAndCodes) {
  // Real input for an option is cut, not rounded: mopt 6.8 stores 6. Word 70 tells the two motions
  // apart, 3 for rbd and 1 for rbv, and the sign of word 26 tells uppl (-2) from upel (5). The
  // upno case sets 5 first, so that the 0 it expects must have been written. spc joins its two
  // codes into one decimal number of ones and zeros: 6 and 2 give 010101, read back as 10101.
  const rigid_case cases[] = {
      {"4 20 e 2.1e11 pr 0.29 mopt 6.8 ;", {{21, 2.1e11f}, {29, 0.29f}, {28, 6.0f}}},
      {"4 20 rbd 12 2.5 0 0.6 0.8 ;", {{121, 12.0f}, {122, 2.5f}, {123, 0.0f}, {124, 0.6f}, {125, 0.8f}, {70, 3.0f}}},
      {"4 20 rbv 3 1 1 0 0 ;", {{121, 3.0f}, {123, 1.0f}, {70, 1.0f}}},
      {"4 20 nmad uppl 2 ;", {{26, -2.0f}}},
      {"4 20 nmad upel 5 ;", {{26, 5.0f}}},
      {"4 20 nmad upel 5 nmad upno ;", {{26, 0.0f}}},
      {"4 20 coup vdacoup ;", {{27, -1.0f}}},
      {"4 20 coup conoup ;", {{27, 4.0f}}},
      {"4 20 coup undcoup coup meshcoup ;", {{27, 0.0f}}},
      {"4 20 cmo spc 3 4 7 ;", {{37, -1.0f}, {45, 3.0f}, {53, 111011.0f}}},
      {"4 20 cmo spc 1 6 2 ;", {{37, -1.0f}, {45, 1.0f}, {53, 10101.0f}}},
      {"4 20 cmo con 0 0 ;", {{37, 1.0f}, {45, 0.0f}, {53, 0.0f}}},
      {"4 20 cmo con 5 7 ;", {{37, 1.0f}, {45, 5.0f}, {53, 7.0f}}},
      {"4 20 cmo other e 9 ;", {{37, 0.0f}, {21, 9.0f}}},  // an unknown constraint option is passed over
      {"4 20 lco id 17 ;", {{61, 17.0f}}},
      {"4 20 lco df 1 0 0 0 0.6 0.8 ;", {{61, 1.0f}, {63, 0.0f}, {65, 0.6f}, {66, 0.8f}}},
      {"4 20 lco xx pr 0.3 ;", {{61, 0.0f}, {29, 0.3f}}},
  };
  for (const rigid_case& c : cases) {
    SCOPED_TRACE(c.text);
    // A fresh run for each case keeps words set by one text from satisfying the checks of the
    // next.
    material_run r(std::string(c.text) + "\n");
    EXPECT_TRUE(r.offer("lsdymats"));
    for (const auto& [word, expected] : c.words) EXPECT_EQ(r.real(4, word), expected) << "word " << word;
    EXPECT_EQ(r.heading(4), padded_heading("material type # 20 (Rigid)"));
    EXPECT_EQ(r.errors(), 0);
    EXPECT_FALSE(r.run_ended());
  }
}

constexpr int32_t packed(char a, char b = 0, char c = 0, char d = 0) {
  // Going through unsigned char keeps a negative char from spreading its sign over the higher
  // bytes, and shifting as uint32_t keeps the fourth character clear of signed overflow.
  // packed('H', 'o') is 0x48 | 0x6F << 8 = 0x6F48.
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(a)) |
                              static_cast<uint32_t>(static_cast<unsigned char>(b)) << 8 |
                              static_cast<uint32_t>(static_cast<unsigned char>(c)) << 16 |
                              static_cast<uint32_t>(static_cast<unsigned char>(d)) << 24);
}

TEST(LsdynaRigidType, AliasPacksUpToTwelveCharactersFirstInTheLowestByte) {
  struct alias_case {
    std::string_view text;
    int32_t w126, w127, w128;
  };
  const int32_t blanks = packed(' ', ' ', ' ', ' ');
  // A short name is filled up with zero bytes, not blanks: HoodA leaves three zero bytes in word
  // 127 and all of 128 zero. Blanks mean that no alias was given. Of the 15 characters of
  // Front_Panel_XYZ the first 12 are kept and XYZ is dropped.
  const alias_case cases[] = {
      {"4 20 alias HoodA ;", packed('H', 'o', 'o', 'd'), packed('A'), 0},
      {"4 20 alias Front_Panel_XYZ ;", packed('F', 'r', 'o', 'n'), packed('t', '_', 'P', 'a'), packed('n', 'e', 'l', '_')},
      {"4 20 e 1 ;", blanks, blanks, blanks},
  };
  for (const alias_case& c : cases) {
    SCOPED_TRACE(c.text);
    material_run r(std::string(c.text) + "\n");
    EXPECT_TRUE(r.offer("lsdymats"));
    // The words hold characters, so they are compared as bit patterns and not as real numbers.
    EXPECT_EQ(r.record(4).bits(126), c.w126);
    EXPECT_EQ(r.record(4).bits(127), c.w127);
    EXPECT_EQ(r.record(4).bits(128), c.w128);
  }
}

TEST(LsdynaRigidType, NewDefinitionWithoutAliasBlanksTheName) {
  // The same material is defined twice; the name from the first definition must be gone after the
  // second, though the second has no alias keyword.
  material_run r("4 20 alias wheel ;\n4 20 ;\n");
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_TRUE(r.offer("lsdymats"));
  for (int w = 126; w <= 128; ++w) EXPECT_EQ(r.record(4).bits(w), packed(' ', ' ', ' ', ' ')) << "word " << w;
}

// Every error ends the reader: the typed line after it is not read as
// parameters (its `e` would set word 21).
TEST(LsdynaRigidType, EveryErrorEndsTheReaderKeepingEarlierWords) {
  struct ending_case {
    std::string_view line;
    std::string_view message;  // "": reported by the number reader
    std::vector<std::pair<int, float>> words;
  };
  // Values are stored as they are accepted, so the words show how far the reader came. Constraint
  // codes run from 0 to 7: con 2 -1 keeps the 2 in word 45 and leaves 53 at 0. spc writes its
  // joined number only when both codes are good, so 3 followed by 9 leaves 53 at 0 as well.
  const ending_case cases[] = {
      {"4 20 cmo con 8 3", " error - illegal constraint option", {{37, 1.0f}, {45, 0.0f}}},
      {"4 20 cmo con 2 -1", " error - illegal constraint option", {{37, 1.0f}, {45, 2.0f}, {53, 0.0f}}},
      {"4 20 cmo spc 0 1 1", " error - illegal lsys identifier", {{37, -1.0f}, {45, 0.0f}}},
      {"4 20 cmo spc 2 3 9", " error - illegal constraint option", {{37, -1.0f}, {45, 2.0f}, {53, 0.0f}}},
      {"4 20 pr 0.3 nmad upxx 2", " error - invalid MADYMO3D coupling type", {{29, 0.3f}, {26, 0.0f}}},
      {"4 20 coup seatcoup", " error - invalid MADYMO/CAL3D coupling option", {{27, 0.0f}}},
      {"4 20 rbd 1 2 abc 4 5", "", {{121, 1.0f}, {122, 2.0f}, {123, 0.0f}, {70, 0.0f}}},
      // The motion kind is stored once the fifth value was asked for.
      {"4 20 rbd 1 2 3 4 abc", "", {{124, 4.0f}, {125, 0.0f}, {70, 3.0f}}},
  };
  for (const ending_case& c : cases) {
    SCOPED_TRACE(c.line);
    // Typed input lets the run go on after an error, which leaves the second line there to show
    // whether the reader still takes parameters.
    material_run r(std::string(c.line) + "\ne 5.0 ;\n", text_input::typed);
    std::string output;
    EXPECT_TRUE(r.offer_captured("lsdymats", output));
    if (!c.message.empty()) {
      // The added line end makes the message match only where nothing follows it on its line.
      EXPECT_NE(output.find(std::string(c.message) + "\n"), std::string::npos) << output;
    }
    for (const auto& [word, expected] : c.words) EXPECT_EQ(r.real(4, word), expected) << "word " << word;
    // None of the case lines sets e, so a 5 here could only come from the second line.
    EXPECT_EQ(r.real(4, 21), 0.0f);
  }
}

TEST(LsdynaRigidType, ErrorEndsACommandFile) {
  material_run r("4 20 cmo con 8 0 ;\n");
  // The command counts as taken even though its error ends the run; word 37 was stored before code
  // 8 was refused.
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_TRUE(r.run_ended());
  EXPECT_EQ(r.real(4, 37), 1.0f);
}

}  // namespace
}  // namespace hf::solver::lsdyna_rigid_type_test
