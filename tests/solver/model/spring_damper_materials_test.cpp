// Spring and damper materials: each type keyword stores its type and values
// and ends the command; the load curve checks; what an abandoned or refused
// type leaves; the listing.
#include "solver/model/spring_damper_materials.h"

#include <gtest/gtest.h>

#include <bit>
#include <set>
#include <string>
#include <vector>

#include "model_run_fixture.h"
#include "run/input/keyword_reader.h"

namespace hf::solver::spring_damper_materials_test {
namespace {

using testing_support::model_run;
using testing_support::text_input;
constexpr auto slot = run::ws_slot::spring_definitions;

// Real values are compared as stored bit patterns, so a table row can mix them with plain
// integers: bits(2) and 2 are different words.
int32_t bits(float x) { return std::bit_cast<int32_t>(x); }

// Curves 1 and 2 are defined.
bool first_two_curves(int32_t n) { return n == 1 || n == 2; }

// An expected word of one material's record, counted from 1 at the type word.
struct word_value {
  int word;
  int32_t bits;
};

struct type_case {
  const char* text;
  spring_damper_type type;
  std::vector<word_value> words;
  int warnings;
};

TEST(SpringDamperMaterial, EachTypeStoresItsValuesAndEndsTheCommand) {
  using enum spring_damper_type;
  // Options such as dmf, cl or dro come before the type keyword and are stored in words 18 to 24;
  // the values after the type keyword start at word 2. Curve numbers, dro and the last itc value
  // are kept as integers, the rest as reals.
  const type_case cases[] = {
      {"dmf 1.5 cl 0.25 le 100", linear_elastic, {{2, bits(100)}, {19, bits(1.5f)}, {21, bits(0.25f)}}, 0},
      {"dro 2 tv 3 fd 4 dlc 5 dlt 6 lv 7",
       linear_viscous,
       {{2, bits(7)}, {18, 2}, {20, bits(3)}, {22, bits(4)}, {23, bits(5)}, {24, bits(6)}},
       0},
      {"iep 1 2 3", isotropic_plastic, {{2, bits(1)}, {3, bits(2)}, {4, bits(3)}}, 0},
      {"ne 3", nonlinear_elastic, {{2, 3}, {3, 0}}, 1},  // curve 3 is not defined: kept
      {"nesf 2 5", nonlinear_elastic, {{2, 2}, {3, 5}}, 1},
      {"nesf 2 0", nonlinear_elastic, {{2, 2}, {3, 0}}, 1},  // curve 0 is never defined
      {"nv 1", nonlinear_viscous, {{2, 1}}, 0},
      {"gn 1 2 0.5 10 20", general_nonlinear, {{2, 1}, {3, 2}, {4, bits(0.5f)}, {5, bits(10)}, {6, bits(20)}}, 0},
      {"dhpt 8 9", dashpot, {{2, bits(8)}, {3, bits(9)}}, 0},
      {"mv 1 2 3 4 5 6",
       maxwell_viscoelastic,
       {{2, bits(1)}, {3, bits(2)}, {4, bits(3)}, {5, bits(4)}, {6, bits(5)}, {7, bits(6)}},
       0},
      {"itc 7 2.5 -1", inelastic_tension_compression, {{2, 7}, {3, bits(2.5f)}, {4, -1}}, 0},  // no curve check
  };
  for (const type_case& c : cases) {
    SCOPED_TRACE(c.text);
    // The word after the type is left for the next command.
    model_run r(std::string(c.text) + " dro 9\n");
    // Two records are sized but only the second is defined, so a write at the wrong offset shows
    // up in material 1.
    r.size(slot, 2 * spring_damper_material_words);
    define_spring_damper(r.rc(), 2, first_two_curves);
    // Material 1 takes the first 25 words, so word w of material 2 is word 25 + w of the array:
    // its type is word 26, its dmf word 44.
    EXPECT_EQ(r.integer(slot, 26), static_cast<int32_t>(c.type));
    for (const word_value& w : c.words) {
      SCOPED_TRACE(w.word);
      EXPECT_EQ(r.integer(slot, 25 + static_cast<std::size_t>(w.word)), w.bits);
    }
    EXPECT_EQ(r.integer(slot, 1), 0);  // material 1 untouched
    EXPECT_EQ(r.warnings(), c.warnings);
    EXPECT_EQ(r.errors(), 0);
    std::string next;
    // The trailing "dro" is itself a valid option. If the type keyword did not end the command,
    // "dro 9" would be consumed as part of this material and the read here would not find it.
    ASSERT_EQ(run::read_keyword(r.rc().io, " control>", next), 0);
    EXPECT_TRUE(run::keyword_is(next, "dro"));
  }
}

TEST(SpringDamperMaterial, UndefinedCurveIsWarnedAboutByNumber) {
  model_run r("ne 3\n");
  r.size(slot, spring_damper_material_words);
  const std::string out = r.captured([&] { define_spring_damper(r.rc(), 1, first_two_curves); });
  // Compared as a whole, so the warning must be the only output of the command.
  EXPECT_EQ(out, " warning - load curve        3 not defined\n");
}

// A record that holds an earlier definition: type 8 with its six reals.
void preset_viscoelastic(model_run& r) {
  // The record is written directly, without a command, so the array must already be sized. Words 2
  // to 7 hold the reals 2 to 7, which makes an overwritten word easy to spot.
  const std::span<int32_t> rec = r.rc().ws.array(slot);
  rec[0] = 8;
  for (int w = 2; w <= 7; ++w) rec[static_cast<std::size_t>(w - 1)] = bits(static_cast<float>(w));
}

// What word 1, words 2 to 4 and word 19 must hold after a command that was refused or broken off.
struct kept_case {
  const char* text;
  text_input input;
  int32_t type;              // word 1 after the command
  std::vector<int32_t> words;  // words 2-4 after it
  int32_t dmf;               // word 19
};

TEST(SpringDamperMaterial, RefusedOrAbandonedTypeKeepsTheRecord) {
  // Values after a type keyword are stored together once they are all read, but options before it
  // are stored at once. In "dmf 4 iep 10 20 escape" the 4 stays in word 19, while 10 and 20 are
  // dropped and type 8 remains. nesf is the exception, as its row explains: type 4, curve 1 and a
  // zero in word 3 replace the old values, and word 4 is left alone.
  const kept_case cases[] = {
      // A negative curve is refused: neither curve nor type is stored.
      {"gn 1 -2 0.5 1 1", text_input::typed, 8, {bits(2), bits(3), bits(4)}, 0},
      {"dmf 4 iep 10 20 escape", text_input::typed, 8, {bits(2), bits(3), bits(4)}, bits(4)},
      {"le escape", text_input::file, 8, {bits(2), bits(3), bits(4)}, 0},
      // nesf stores the type and first curve before the second: a refused
      // second curve leaves an ne material, with no stale second curve.
      {"nesf 1 -1", text_input::typed, 4, {1, 0, bits(4)}, 0},
      {"xx 3", text_input::typed, 8, {bits(2), bits(3), bits(4)}, 0},
  };
  for (const kept_case& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r(std::string(c.text) + "\n", c.input);
    // Sizing comes before the preset, which writes into the array. Word 19 is not preset, so it
    // reads 0 in the rows without dmf.
    r.size(slot, spring_damper_material_words);
    preset_viscoelastic(r);
    define_spring_damper(r.rc(), 1, first_two_curves);
    EXPECT_EQ(r.integer(slot, 1), c.type);
    // words() gives a plain vector counted from 0, so element 1 is word 2; integer() in the lines
    // around it counts from 1.
    EXPECT_EQ(r.words(slot)[1], c.words[0]);
    EXPECT_EQ(r.words(slot)[2], c.words[1]);
    EXPECT_EQ(r.words(slot)[3], c.words[2]);
    EXPECT_EQ(r.integer(slot, 19), c.dmf);
  }
}

TEST(SpringDamperMaterial, RefusalsGiveTheirMessages) {
  model_run negative("nesf 1 -1\n", text_input::typed);
  negative.size(slot, spring_damper_material_words);
  const std::string out = negative.captured([&] { define_spring_damper(negative.rc(), 1, first_two_curves); });
  EXPECT_NE(out.find(" error - load curve number must be non-negative\n"), std::string::npos);
  model_run illegal("bogus\n", text_input::typed);
  illegal.size(slot, spring_damper_material_words);
  const std::string refused = illegal.captured([&] { define_spring_damper(illegal.rc(), 1, first_two_curves); });
  // rfind with position 0 matches only at the start, so the message must come first, whatever is
  // printed after it.
  EXPECT_EQ(refused.rfind(" error - illegal spring option\n", 0), 0u);
}

TEST(SpringDamperMaterial, ListingShowsDefinedMaterialsWithTheirParameters) {
  model_run r("nesf 2 5\nne 2\ngn 1 2 0.5 10 20\nitc 3 2.5 1\n");
  // Seven records are sized but four are defined. Materials 2, 5 and 6 keep a zero type and must
  // not appear in the listing.
  r.size(slot, 7 * spring_damper_material_words);
  const auto all_defined = [](int32_t) { return true; };
  // Each call takes the next line of the text, so the order of the numbers matters: material 1
  // gets "nesf 2 5", 3 gets "ne 2", 4 gets the gn line and 7 the itc line.
  for (int32_t n : {1, 3, 4, 7}) define_spring_damper(r.rc(), n, all_defined);
  const std::string out = r.captured([&] { list_spring_damper_materials(r.rc(), 7); });
  // The listing is compared character by character, spelling and column widths included. Materials
  // 1 and 3 share a type, but the scale factor line appears only for material 1, whose second
  // curve is 5; for material 3 that word is zero.
  EXPECT_EQ(out,
            " SPRINGS AND DAMPERS PROPERTIES\n"
            "   springs and dampers property      1 has Nolinear Eleastic material type\n"
            "     force vs. displacement load curve    2\n"
            "     force scale factor load curve    5\n"
            "   springs and dampers property      3 has Nolinear Eleastic material type\n"
            "     force vs. displacement load curve    2\n"
            "   springs and dampers property      4 has General Nonlinear material type\n"
            "     force vs. displacement loading curve    1\n"
            "     force vs. displacement unloading curve    2\n"
            "     plastic hardening  5.00000E-01\n"
            "     initial yield force in tension  1.00000E+01\n"
            "     initial yield force in compression  2.00000E+01\n"
            "   springs and dampers property      7 has Inelastic T/C     material type\n"
            "     force/torque load curve    3\n"
            "     unloading stiffness  2.50000E+00\n"
            "     flag for compression/tension    1\n");
}

TEST(SpringDamperMaterial, ListingWithoutMaterials) {
  model_run r("");
  // With a count of 0 the definition array is never sized here, and the single message replaces
  // the heading.
  const std::string out = r.captured([&] { list_spring_damper_materials(r.rc(), 0); });
  EXPECT_EQ(out, " There Are No Defined Springs And Dampers Properties\n");
}

}  // namespace
}  // namespace hf::solver::spring_damper_materials_test
