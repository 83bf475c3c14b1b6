// The LS-DYNA3D material types above 30: each group's definitions read from
// a command file through the material command, with the property words, the
// errors and the extra record chain read back; then the keyword rule, the
// errors that end a reader, the prompts and the extra records.
#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../material_run_fixture.h"
#include "run/text/text_utilities.h"

namespace hf::solver::lsdyna_types_above_30_test {
namespace {
// The test binary builds as a unity build: this file's names live apart.
namespace types_above_30_test {

using hf::testing_support::text_input;
using testing_support::material_run;
using testing_support::padded_heading;

constexpr int32_t material = 3;  // the material every case defines

// Runs the command words of the text in turn, as the command sets do, and
// keeps what they wrote.
struct definitions_run {
  explicit definitions_run(std::string_view text, text_input input = text_input::file) : run(text, input) {
    ::testing::internal::CaptureStdout();
    while (!run.run_ended() && run.offer_next()) {
    }
    output = ::testing::internal::GetCapturedStdout();
  }
  material_run run;
  std::string output;
};

struct word_value {
  int word;
  float value;
};

// A command file of definitions of material 3 and what it leaves.
struct definition_case {
  std::string_view text;
  word_value words[12];        // property words of material 3; word 0 ends
  int errors = 0;              // error messages
  bool ends_run = false;       // a command file ends with error termination
  std::string_view message{};  // a text the output holds
  size_t chain_words = 1;      // length of the extra record chain afterwards
};

constexpr std::string_view invalid_option = " error - invalid option";

// True when the output holds the message as a line of its own.
bool holds_line(const std::string& output, std::string_view line) {
  return ("\n" + output).find("\n" + std::string(line) + "\n") != std::string::npos;
}

void expect_definitions(std::span<const definition_case> cases) {
  for (const definition_case& c : cases) {
    SCOPED_TRACE(c.text);
    definitions_run d(c.text);
    for (const word_value& w : c.words) {
      if (w.word == 0) break;
      EXPECT_EQ(d.run.real(material, w.word), w.value) << "property word " << w.word;
    }
    EXPECT_EQ(d.run.errors(), c.errors) << d.output;
    EXPECT_EQ(d.run.run_ended(), c.ends_run);
    if (!c.message.empty()) {
      EXPECT_TRUE(holds_line(d.output, c.message)) << d.output;
    }
    EXPECT_EQ(d.run.extra_chain().size(), c.chain_words);
  }
}

// Where a case shows that a word keeps its content, a first definition sets
// it; where it shows that the reader ended, a keyword follows the error.
constexpr definition_case anisotropic_cases[] = {
    {.text = "lsdymats 3 33 e 2.0e11 pr 0.3 ck 1.5 cm 0.25 ca 2.0 ch 3.0 aopt 2.7\n"
             "  xp 1.0 ax 2.0 yp 4.0 vz 8.0 dz 5.0 dx 6.0 beta 7.0 ;\n",
     .words = {{21, 2.0e11f}, {22, 0.3f}, {23, 1.5f}, {26, 0.25f}, {29, 2.0f}, {34, 3.0f},
               {45, 2.0f}, {53, 2.0f}, {54, 4.0f}, {55, 8.0f}, {61, 7.0f}, {63, 5.0f}}},
    {.text = "lsdymats 3 33 aopt 1 ;\nlsdymats 3 33 aopt 4 e 5.0 ;\n",
     .words = {{45, 1.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 36 hr 2 tanm 100.0 ck 500.0 cn 0.2 cm 0.5 r90 1.1 beta 9.0 aopt 3 ;\n",
     .words = {{23, 2.0f}, {24, 500.0f}, {25, 0.2f}, {29, 0.5f}, {32, 1.1f}, {61, 9.0f}, {45, 3.0f}, {101, 0.0f}}},
    {.text = "lsdymats 3 36 hr 1 ;\nlsdymats 3 36 hr 0 e 5.0 ;\n",
     .words = {{23, 1.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 39 e 1.0 ldfl 7 pr 0.3 sigy 2.0 etan 3.0 er 4.0 ldss 5 ;\n",
     .words = {{21, 1.0f}, {22, 7.0f}, {29, 0.3f}, {37, 2.0f}, {45, 3.0f}, {53, 4.0f}, {61, 5.0f}}},
    {.text = "lsdymats 3 37 ldss 5 ldfl 7 ;\n",
     .words = {{61, 5.0f}, {22, 0.0f}}, .errors = 1, .ends_run = true,
     .message = " error - keyword ldfl     not a recognized material option"},
    // Type 42 keeps its axes on the third card: words 45 and 53 stay clear.
    {.text = "lsdymats 3 42 k 1.0 lcss 2 r00 3.0 smin 0.1 mopt 2\n"
             "  aopt 1 xp 1.0 vz 2.0 dx 3.0 dz 4.0 ;\n",
     .words = {{23, 1.0f}, {28, 2.0f}, {29, 3.0f}, {32, 0.1f}, {38, 2.0f}, {37, 1.0f},
               {39, 1.0f}, {41, 2.0f}, {42, 3.0f}, {44, 4.0f}, {45, 0.0f}, {53, 0.0f}}},
    {.text = "lsdymats 3 42 mopt 1 ;\nlsdymats 3 42 mopt 3 e 5.0 ;\n",
     .words = {{38, 1.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
};

TEST(LsdynaAnisotropicTypes, StoreTheirWords) { expect_definitions(anisotropic_cases); }

constexpr definition_case rate_plastic_cases[] = {
    {.text = "lsdymats 3 35 e 1.0 src 2.0 srp 3.0 pr 0.3 sigy 4.0 etan 5.0 eb 6.0 ;\n",
     .words = {{21, 1.0f}, {22, 2.0f}, {23, 3.0f}, {29, 0.3f}, {37, 4.0f}, {45, 5.0f}, {53, 6.0f}}},
    // A shorter list leaves the rest of its card as it was.
    {.text = "lsdymats 3 48 eps 9 9 9 9 9 9 9 9 ; ;\n"
             "lsdymats 3 48 eps 0.0 0.1 0.2 ; meth 3 pef 1 sigy 5.0 6.0 ; lc2 4 ;\n",
     .words = {{53, 0.0f}, {54, 0.1f}, {55, 0.2f}, {56, 9.0f}, {60, 9.0f}, {31, 3.0f},
               {33, 1.0f}, {61, 5.0f}, {62, 6.0f}, {63, 0.0f}, {49, 4.0f}, {169, 0.0f}}},
    {.text = "lsdymats 3 48 eps 1 2 3 4 5 6 7 8 9 ; ystr 2.0 ;\n",
     .words = {{53, 1.0f}, {60, 8.0f}, {61, 0.0f}, {37, 0.0f}}, .errors = 1, .ends_run = true},
    {.text = "lsdymats 3 48 meth 2 ;\nlsdymats 3 48 meth 4 k 5.0 ;\n",
     .words = {{31, 2.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 48 pef 2 ;\n", .words = {{33, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 51 c8 1.0 c13 2.0 c14 3.0 c9 4.0 c18 5.0 al2 6.0 al4 7.0 kap 8.0 ;\n",
     .words = {{40, 1.0f}, {41, 2.0f}, {42, 3.0f}, {45, 4.0f}, {52, 5.0f}, {54, 6.0f}, {55, 7.0f}, {58, 8.0f}}},
    {.text = "lsdymats 3 52 t 1.0 kap 2.0 exp 3.0 por 0.05 ;\n",
     .words = {{23, 1.0f}, {58, 2.0f}, {59, 3.0f}, {60, 0.05f}}},
    {.text = "lsdymats 3 51 kap 2.0 por 0.05 ;\n",
     .words = {{58, 2.0f}, {60, 0.0f}}, .errors = 1, .ends_run = true,
     .message = " error - keyword por      not a recognized material option"},
    {.text = "lsdymats 3 64 me 1.0 mk 1 12 sm 0 3.5 sn 1 7 is 0.1 ;\n",
     .words = {{21, 1.0f}, {23, -12.0f}, {24, 3.5f}, {25, -7.0f}, {26, 0.1f}}},
    {.text = "lsdymats 3 64 sn 0 4.0 ;\nlsdymats 3 64 sn 2 is 0.5 ;\n",
     .words = {{25, 4.0f}, {26, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 65 cg 1.0 sp 3 fs 0.5 c6 2.0 b3 3.0 g4 4.0 ;\n",
     .words = {{21, 1.0f}, {26, 3.0f}, {27, 0.5f}, {34, 2.0f}, {39, 3.0f}, {48, 4.0f}}},
    {.text = "lsdymats 3 65 sp 1 ;\nlsdymats 3 65 sp 0 fs 0.5 ;\n",
     .words = {{26, 1.0f}, {27, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
};

TEST(LsdynaRatePlasticTypes, StoreTheirWords) { expect_definitions(rate_plastic_cases); }

constexpr definition_case foam_rubber_cases[] = {
    {.text = "lsdymats 3 31 pr 0.49 c100 1.0 c400 1.5 c110 2.5 c020 2.0 exct 1\n"
             "  mxst 3.0 mnst 4.0 spgg 5.0 sptk 5.5 ldgl 6 ;\n",
     .words = {{21, 0.49f}, {22, 1.0f}, {25, 1.5f}, {29, 2.5f}, {32, 2.0f}, {37, 1.0f},
               {45, 3.0f}, {46, 4.0f}, {53, 5.0f}, {55, 5.5f}, {56, 6.0f}}},
    {.text = "lsdymats 3 31 exct 1 ;\nlsdymats 3 31 exct 2 pr 0.49 ;\n",
     .words = {{37, 1.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 38 sm 1.0e6 ;\n", .words = {{21, 1.0e6f}, {22, 0.0f}}},
    {.text = "lsdymats 3 53 e 1.0 ca 2.0 p0 3.0 g0 4.0 ;\n", .words = {{21, 1.0f}, {22, 2.0f}, {25, 3.0f}, {27, 4.0f}}},
    // `beta` is a plain value here: no list, no record, word 101 untouched.
    {.text = "lsdymats 3 57 beta 0.5 kflg 1 fopt 0 hunl 0.3 obeta 2.0 sc 3.0 ;\n",
     .words = {{25, 0.5f}, {29, 1.0f}, {28, 0.0f}, {24, 0.3f}, {31, 2.0f}, {37, 3.0f}, {101, 0.0f}}},
    {.text = "lsdymats 3 57 fopt 1 ;\nlsdymats 3 57 fopt 2 sc 3.0 ;\n",
     .words = {{28, 1.0f}, {37, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 57 kflg 3 ;\n", .words = {{29, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 62 e1 1.0 n1 2.0 v2 2.5 n2 3.0 pr 0.2 ;\n",
     .words = {{21, 1.0f}, {22, 2.0f}, {23, 2.5f}, {25, 3.0f}, {29, 0.2f}}},
    {.text = "lsdymats 3 63 ldyv 4 tcut 1.0 visc 0.1 ;\n", .words = {{23, 4.0f}, {24, 1.0f}, {25, 0.1f}}},
    {.text = "lsdymats 3 75 ld1 1 ld2 2 visc 0.1 pcut 5.0 ;\n",
     .words = {{22, 1.0f}, {23, 2.0f}, {24, 0.1f}, {25, 5.0f}}},
};

TEST(LsdynaFoamRubberTypes, StoreTheirWords) { expect_definitions(foam_rubber_cases); }

// The angle lists' records are looked at in ExtraRecords below; here their
// lengths.
constexpr definition_case fabric_composite_cases[] = {
    {.text = "lsdymats 3 34 csflg 1 ea 1.0 gca 1.5 rla 2.0 aopt 2\n"
             "  vx 1.0 vz 3.0 dy 4.0 beta 0.0 45.0 ; ;\n",
     .words = {{32, 1.0f}, {21, 1.0f}, {39, 1.5f}, {43, 2.0f}, {45, 2.0f}, {53, 1.0f},
               {55, 3.0f}, {62, 4.0f}, {101, 1.0f}},
     .chain_words = 5},
    {.text = "lsdymats 3 34 csflg 1 ;\nlsdymats 3 34 csflg 2 ea 1.0 ;\n",
     .words = {{32, 1.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 40 ex0 1.0 alpha 2.0 gcb 3.0 ldnsa 4 cdamp 5.0\n"
             "  beta 5.0 6.0 ; aopt 3 ;\n",
     .words = {{21, 1.0f}, {34, 2.0f}, {39, 3.0f}, {64, 4.0f}, {68, 5.0f}, {45, 3.0f}, {101, -1.0f}},
     .chain_words = 5},
    {.text = "lsdymats 3 54 ex 1.0 kf 2.0 vcb 3.0 tfail 4.0 frbt 5.0 sc 6.0 ns 7.0 aopt 1 ;\n",
     .words = {{21, 1.0f}, {24, 2.0f}, {31, 3.0f}, {48, 4.0f}, {51, 5.0f}, {64, 6.0f}, {68, 7.0f}, {45, 1.0f}}},
    {.text = "lsdymats 3 55 ex 1.0 kf 2.0 vcb 3.0 tfail 4.0 frbt 5.0 sc 6.0 ns 7.0 aopt 1 ;\n",
     .words = {{21, 1.0f}, {24, 2.0f}, {31, 3.0f}, {48, 4.0f}, {51, 5.0f}, {64, 6.0f}, {68, 7.0f}, {45, 1.0f}}},
    {.text = "lsdymats 3 55 aopt 5 ;\n", .words = {{45, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    // The axes change flag of type 58 writes its message and goes on.
    {.text = "lsdymats 3 58 mopt 1 ;\nlsdymats 3 58 mopt 5 tsize 1.0e-6 ;\n",
     .words = {{46, 1.0f}, {48, 1.0e-6f}}, .errors = 1, .message = invalid_option},
    {.text = "lsdymats 3 58 ms 1.0 yt 2.0 aopt 3 ax 1.0 beta 30.0 ;\n",
     .words = {{60, 1.0f}, {67, 2.0f}, {45, 3.0f}, {53, 1.0f}, {61, 30.0f}, {101, 0.0f}}},
    {.text = "lsdymats 3 58 aopt 4 ms 1.0 ;\n", .words = {{45, 0.0f}, {60, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 59 xt 100.0 xcs 80.0 zc 5.0 yts 6.0 sf 0.5 mopt 2 aopt 3 beta 1.0 ;\n",
     .words = {{64, 80.0f}, {42, 5.0f}, {67, 6.0f}, {26, 0.5f}, {46, 2.0f}, {45, 3.0f}, {61, 1.0f}, {101, 0.0f}}},
    {.text = "lsdymats 3 59 mopt 5 tsize 1.0e-6 ;\n",
     .words = {{46, 0.0f}, {48, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
};

TEST(LsdynaFabricCompositeTypes, StoreTheirWords) { expect_definitions(fabric_composite_cases); }

constexpr definition_case glass_viscous_cases[] = {
    // Layer flags are 0 or 1; the count goes to word 101.
    {.text = "lsdymats 3 32 imt 0 1 2 0 ; psigy 5.0 petan 6.0 psf 0.1 ;\n",
     .words = {{37, 0.0f}, {38, 1.0f}, {39, 1.0f}, {40, 0.0f}, {101, 4.0f}, {31, 5.0f}, {32, 6.0f}, {25, 0.1f}}},
    {.text = "lsdymats 3 32 imt -3.5 -1 ;\n", .words = {{37, 1.0f}, {38, 1.0f}, {101, 2.0f}}},
    {.text = "lsdymats 3 32 imt 7 7 7 ; ;\nlsdymats 3 32 imt ; ;\n",
     .words = {{37, 1.0f}, {39, 1.0f}, {101, 0.0f}}},
    // An overlong list stops before the flags and the count.
    {.text = "lsdymats 3 32 imt 1 ; ;\n"
             "lsdymats 3 32 imt 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2\n"
             "  2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 2 ; e 5.0 ;\n",
     .words = {{37, 2.0f}, {68, 2.0f}, {101, 1.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true},
    {.text = "lsdymats 3 60 ldft 3 ts 20.0 100.0 ; es 2.0e11 1.8e11 ;\n"
             "  ctes 1.0e-5 ; prs 0.3 ; viscs 9 8 ;\n",
     .words = {{26, 3.0f}, {37, 20.0f}, {38, 100.0f}, {53, 2.0e11f}, {54, 1.8e11f}, {61, 1.0e-5f},
               {29, 0.3f}, {45, 9.0f}, {46, 8.0f}, {39, 0.0f}, {169, 0.0f}}},
    {.text = "lsdymats 3 61 mdec 0.1 kdec 0.2 form 1 sopt 2 g0 3.0 ginf 4.0 ;\n",
     .words = {{45, 0.2f}, {53, 1.0f}, {61, 2.0f}, {29, 3.0f}, {37, 4.0f}}},
    {.text = "lsdymats 3 61 sopt 1 ;\nlsdymats 3 61 sopt 3 k 5.0 ;\n",
     .words = {{61, 1.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
    {.text = "lsdymats 3 61 form 2 ;\n", .words = {{53, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option},
};

TEST(LsdynaGlassViscousTypes, StoreTheirWords) { expect_definitions(glass_viscous_cases); }

// Every user-defined definition appends its 92 words (link, count 90, cards).
constexpr definition_case user_defined_cases[] = {
    {.text = "lsdymats 3 44 xp 1.0 ay 2.0 dx 3.0 beta 4.0 dz 5.0 mopt 2 aopt 3 ;\n",
     .words = {{53, 1.0f}, {54, 2.0f}, {61, 4.0f}, {63, 5.0f}, {46, 2.0f}, {45, 3.0f}, {101, 0.0f}},
     .chain_words = 93},
    {.text = "lsdymats 3 47 mopt 1 ;\nlsdymats 3 47 mopt 3 xp 1.0 ;\n",
     .words = {{46, 1.0f}, {53, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option, .chain_words = 185},
    {.text = "lsdymats 3 49 aopt 4 xp 1.0 ;\n",
     .words = {{45, 0.0f}, {53, 0.0f}}, .errors = 1, .ends_run = true, .message = invalid_option, .chain_words = 93},
    // A card without a later one keeps word 101 naming its record.
    {.text = "lsdymats 3 50 card1 1.0 ; ;\nlsdymats 3 45 ;\n", .words = {{101, 1.0f}}, .chain_words = 185},
};

TEST(LsdynaUserDefinedTypes, StoreTheirWords) { expect_definitions(user_defined_cases); }

constexpr definition_case discrete_cases[] = {
    {.text = "lsdymats 3 66 tsr 2.0 rst 10.0 tvr 3.0 rvt 1.0 ;\n",
     .words = {{21, 2.0f}, {26, 10.0f}, {29, 3.0f}, {34, 1.0f}, {27, 0.0f}, {28, 0.0f}, {35, 0.0f}, {36, 0.0f}}},
    {.text = "lsdymats 3 66 ldyr 4 ;\n", .words = {{37, 0.0f}}, .errors = 1, .ends_run = true,
     .message = " error - keyword ldyr     not a recognized material option"},
    {.text = "lsdymats 3 67 ldrr 1 ldmtt 2 ldvrr 3 ldvmtt 4 ;\n",
     .words = {{21, 1.0f}, {26, 2.0f}, {29, 3.0f}, {34, 4.0f}}},
    {.text = "lsdymats 3 68 tsr 1.0 rvt 1.5 ldyr 2 ldmt 3 fr 4.0 mt 5.0 ut 6.0 ts 0.5 tt 7.0 ;\n",
     .words = {{21, 1.0f}, {34, 1.5f}, {37, 2.0f}, {42, 3.0f}, {45, 4.0f}, {50, 5.0f},
               {55, 6.0f}, {57, 0.5f}, {58, 7.0f}}},
    {.text = "lsdymats 3 69 ck 1 4 cds 0.1 0.2 0.3 ; crs 5.0 6.0 ; c3 7.0 st 8.0 ;\n",
     .words = {{26, -4.0f}, {29, 0.1f}, {30, 0.2f}, {31, 0.3f}, {25, 3.0f}, {45, 5.0f},
               {46, 6.0f}, {47, 0.0f}, {67, 7.0f}, {21, 8.0f}}},
    // A second orifice list replaces the count; later locations stay.
    {.text = "lsdymats 3 69 ck 0 250.0 cds 1 2 3 ; cds 9 ;\n",
     .words = {{26, 250.0f}, {29, 9.0f}, {30, 2.0f}, {31, 3.0f}, {25, 1.0f}}},
    {.text = "lsdymats 3 69 ck 0 250.0 ;\nlsdymats 3 69 ck 2 st 1.0 ;\n",
     .words = {{26, 250.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true, .message = " error - invalid damping option"},
    {.text = "lsdymats 3 69 cds 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 ; st 1.0 ;\n",
     .words = {{29, 1.0f}, {44, 16.0f}, {45, 0.0f}, {25, 0.0f}, {21, 0.0f}}, .errors = 1, .ends_run = true},
    {.text = "lsdymats 3 70 c0 1.0 ap 2.0 ldn 3 clr 4.0 ;\n",
     .words = {{21, 1.0f}, {25, 2.0f}, {27, 3.0f}, {30, 4.0f}}},
    {.text = "lsdymats 3 71 e 1.0 ldn 3 ;\n", .words = {{21, 1.0f}, {22, 3.0f}}},
};

TEST(LsdynaDiscreteTypes, StoreTheirWords) { expect_definitions(discrete_cases); }

// Headings are the model names, stored for materials up to 200 only.
TEST(LsdynaTypesAbove30, StoreTheModelNameAsHeading) {
  struct heading_case {
    std::string_view text;
    std::string_view heading;
  };
  constexpr heading_case cases[] = {
      {"lsdymats 3 48 ;\n", "Strain Rate Dependent Plasticity with Size Dep. Failure"},
      {"lsdymats 3 54 ;\n", "Composite Damage Model (Chang criterion)"},
      {"lsdymats 3 55 ;\n", "Composite Damage Model (Tsay-Wu criterion)"},
      {"lsdymats 3 41 ;\n", "User-Defined Material Model"},
      {"lsdymats 3 50 ;\n", "User-Defined Material Model"},
      {"lsdymats 3 75 ;\n", "Bilkhu/Dubois Foam Model"},
  };
  for (const heading_case& c : cases) {
    SCOPED_TRACE(c.text);
    definitions_run d(c.text);
    EXPECT_EQ(d.run.errors(), 0);
    EXPECT_EQ(d.run.heading(material), padded_heading(c.heading));
  }
  definitions_run d("lsdymats 250 63 e 1.0 ;\n");
  EXPECT_EQ(d.run.real(250, 21), 1.0f);
  EXPECT_EQ(d.run.heading(250), "");
}

// Only words handed to the common options reach the command keyword.
TEST(LsdynaTypesAbove30, OwnKeywordsLeaveTheCommandWord) {
  material_run r("3 31 pr 0.49 c100 1.0 ;\n");
  EXPECT_TRUE(r.offer("lsdymats"));
  EXPECT_EQ(r.rc().settings.current_command_keyword, run::pad_right("lsdymats", run::keyword_length));
  EXPECT_EQ(r.real(3, 21), 0.49f);
  EXPECT_EQ(r.real(3, 22), 1.0f);
  EXPECT_EQ(r.errors(), 0);
}

// Typed input: after an input error the rest of the line goes; a reader that
// ended leaves the next line to the phase prompt, one that goes on reads it.
TEST(LsdynaTypesAbove30, OptionErrorsEndTheReader) {
  struct typed_case {
    std::string_view lines;
    int word;
    float value;  // the word after the run: 0 when the reader ended
    std::string_view message;
  };
  constexpr typed_case cases[] = {
      {"lsdymats 3 33 aopt 4\ne 5.0 ;\n", 21, 0.0f, invalid_option},
      {"lsdymats 3 64 mk 3\npr 0.3 ;\n", 22, 0.0f, invalid_option},
      {"lsdymats 3 69 ck 5\nst 1.0 ;\n", 21, 0.0f, " error - invalid damping option"},
      {"lsdymats 3 48 eps 1 2 3 4 5 6 7 8 9 ;\nystr 2.0 ;\n", 37, 0.0f, " error - too many items in the list"},
      {"lsdymats 3 58 mopt 5\ntsize 2.0 ;\n", 48, 2.0f, invalid_option},
      {"lsdymats 3 37 ldfl 7\ne 5.0 ;\n", 21, 5.0f, " error - keyword ldfl     not a recognized material option"},
  };
  for (const typed_case& c : cases) {
    SCOPED_TRACE(c.lines);
    definitions_run d(c.lines, text_input::typed);
    EXPECT_EQ(d.run.real(material, c.word), c.value);
    EXPECT_TRUE(holds_line(d.output, c.message)) << d.output;
    EXPECT_FALSE(d.run.run_ended());
  }
}

// Typed lines, one item a line, and the prompt the console was asked each
// line with.
class prompted_run {
 public:
  explicit prompted_run(std::vector<std::string_view> lines) : run_("", text_input::typed), lines_(lines.begin(), lines.end()) {
    run_.rc().io.hooks.next_console_line = [this](run::command_io&, std::string_view prompt, std::string& line) {
      prompts_.emplace_back(prompt);
      line = lines_.empty() ? std::string("end") : std::string(lines_.front());
      if (!lines_.empty()) lines_.pop_front();
      return 0;
    };
  }
  prompted_run(const prompted_run&) = delete;
  prompted_run& operator=(const prompted_run&) = delete;

  material_run& run() { return run_; }
  const std::vector<std::string>& prompts() const { return prompts_; }

 private:
  material_run run_;
  std::deque<std::string_view> lines_;
  std::vector<std::string> prompts_;
};

// The prompts of the lines after the material number and type, leading
// blanks included.
TEST(LsdynaTypesAbove30, PromptForTheirValues) {
  struct prompt_case {
    std::string_view type;
    std::vector<std::string_view> lines;
    std::vector<std::string> prompts;
  };
  const std::string next_option = " next option or ; :";
  const prompt_case cases[] = {
      {"68", {"ts", "0.5", ";"}, {next_option, "  THETAr-Fail:", next_option}},
      {"57", {"hunl", "0.5", ";"}, {next_option, "  unloading factor:", next_option}},
      {"48", {"eps", "0.1", ";", ";"},
       {next_option, " next  plastic strain values or ; :", " next  plastic strain values or ; :", next_option}},
      {"32", {"imt", ";", ";"}, {next_option, " next   material list or ; :", next_option}},
      {"34", {"beta", ";", ";"}, {next_option, " next material angle or ; :", next_option}},
      {"69", {"cds", ";", ";"}, {next_option, " next   Orifice locations or ; :", next_option}},
      {"45", {"card3", ";", ";"}, {next_option, " next  parameters or ; :", next_option}},
      {"64", {"mk", "1", "12", ";"}, {next_option, " material constant flag:", " load curve:", next_option}},
      {"64", {"sm", "0", "2.5", ";"}, {next_option, " strain hardening flag:", " Hardening constant:", next_option}},
      {"69", {"ck", "1", "4", ";"}, {next_option, " damping option flag:", " damping constant load curve:", next_option}},
      {"69", {"ck", "0", "4", ";"}, {next_option, " damping option flag:", " damping constant:", next_option}},
      {"58", {"aopt", "1", ";"}, {next_option, " Material axes option:", next_option}},
      {"59", {"aopt", "1", ";"}, {next_option, " material axes option:", next_option}},
  };
  for (const prompt_case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + std::string(c.lines.front()));
    std::vector<std::string_view> lines{"3", c.type};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    prompted_run p(lines);
    EXPECT_TRUE(p.run().offer("lsdymats"));
    EXPECT_EQ(p.run().errors(), 0);
    ASSERT_GE(p.prompts().size(), 2u);
    EXPECT_EQ(std::vector<std::string>(p.prompts().begin() + 2, p.prompts().end()), c.prompts);
  }
}

// The chain of extra records after the definitions, and word 101 of
// material 3, which names the link word that opens its record.
TEST(LsdynaTypesAbove30, AppendTheirExtraRecords) {
  struct record_case {
    std::string_view text;
    std::vector<float> chain;
    float word_101;
  };
  const record_case cases[] = {
      {"lsdymats 3 34 csflg 1 beta 0.0 45.0 ; ;\n", {5.0f, 2.0f, 0.0f, 45.0f, -1.0f}, 1.0f},
      // Option 3 after the list: the record is still appended.
      {"lsdymats 3 40 beta 10.0 20.0 30.0 ; aopt 3 ;\n", {6.0f, 3.0f, 10.0f, 20.0f, 30.0f, -1.0f}, -1.0f},
      // A later list sets word 101 again.
      {"lsdymats 3 42 aopt 3 beta 7.0 ; ;\n", {4.0f, 1.0f, 7.0f, -1.0f}, 1.0f},
      // The last list replaces the first.
      {"lsdymats 3 54 beta 1.0 ; beta 2.0 3.0 ; ;\n", {5.0f, 2.0f, 2.0f, 3.0f, -1.0f}, 1.0f},
      {"lsdymats 3 34 beta ; ;\n", {-1.0f}, 0.0f},
      // A second definition appends its own record after the first.
      {"lsdymats 3 55 beta 10.0 ; ;\nlsdymats 3 55 beta 20.0 ; ;\n", {4.0f, 1.0f, 10.0f, 7.0f, 1.0f, 20.0f, -1.0f}, 4.0f},
  };
  for (const record_case& c : cases) {
    SCOPED_TRACE(c.text);
    definitions_run d(c.text);
    EXPECT_EQ(d.run.errors(), 0);
    EXPECT_EQ(d.run.extra_chain(), c.chain);
    EXPECT_EQ(d.run.real(material, 101), c.word_101);
  }
}

// More angles than the buffer holds: the first 400 are appended, word 101 is
// not set.
TEST(LsdynaTypesAbove30, AngleListStopsAtTheBuffer) {
  std::string text = "lsdymats 3 55 beta";
  for (int i = 1; i <= 401; ++i) text += (i % 10 == 0 ? "\n" : " ") + std::to_string(i);
  text += " ;\n";
  definitions_run d(text);
  EXPECT_EQ(d.run.errors(), 1);
  const std::vector<float> chain = d.run.extra_chain();
  ASSERT_EQ(chain.size(), 403u);
  EXPECT_EQ(chain[1], 400.0f);
  EXPECT_EQ(chain[401], 400.0f);
  EXPECT_EQ(chain[402], -1.0f);
  EXPECT_EQ(d.run.real(material, 101), 0.0f);
}

// The record of a user-defined definition: the link word, the count 90, ten
// cards of eight values and their counts. Buffer word b lies at chain index
// 1 + b.
std::vector<float> user_record_chain(std::initializer_list<word_value> buffer_words) {
  std::vector<float> chain(93, 0.0f);
  chain[0] = 93.0f;
  chain[1] = 90.0f;
  for (const word_value& w : buffer_words) chain[static_cast<size_t>(1 + w.word)] = w.value;
  chain[92] = -1.0f;
  return chain;
}

TEST(LsdynaUserDefinedTypes, AppendTheWholeCardRecord) {
  struct card_case {
    std::string_view text;
    std::vector<float> chain;
    float word_101;
    int errors;
  };
  const card_case cases[] = {
      {"lsdymats 3 43 card2 1.0 2.0 3.0 ; ;\n", user_record_chain({{10, 1.0f}, {11, 2.0f}, {12, 3.0f}, {18, 3.0f}}),
       1.0f, 0},
      {"lsdymats 3 41 ;\n", user_record_chain({}), 0.0f, 0},
      // A card given again overwrites its first values and its count only.
      {"lsdymats 3 46 card1 1 2 3 4 5 ; card1 8 9 ; card10 7 ; ;\n",
       user_record_chain({{1, 8.0f}, {2, 9.0f}, {3, 3.0f}, {4, 4.0f}, {5, 5.0f}, {9, 2.0f}, {82, 7.0f}, {90, 1.0f}}),
       1.0f, 0},
      // Nine values: the first eight stay, no count, word 101 not set.
      {"lsdymats 3 43 card1 1 2 3 4 5 6 7 8 9 ;\n",
       user_record_chain({{1, 1.0f}, {2, 2.0f}, {3, 3.0f}, {4, 4.0f}, {5, 5.0f}, {6, 6.0f}, {7, 7.0f}, {8, 8.0f}}),
       0.0f, 1},
  };
  for (const card_case& c : cases) {
    SCOPED_TRACE(c.text);
    definitions_run d(c.text);
    EXPECT_EQ(d.run.errors(), c.errors);
    EXPECT_EQ(d.run.extra_chain(), c.chain);
    EXPECT_EQ(d.run.real(material, 101), c.word_101);
  }
}

TEST(LsdynaUserDefinedTypes, EachMaterialNamesItsOwnRecord) {
  definitions_run d("lsdymats 3 41 card1 4.0 ; ;\nlsdymats 4 41 card1 5.0 ; ;\n");
  EXPECT_EQ(d.run.errors(), 0);
  const std::vector<float> chain = d.run.extra_chain();
  ASSERT_EQ(chain.size(), 185u);
  EXPECT_EQ(d.run.real(3, 101), 1.0f);
  EXPECT_EQ(d.run.real(4, 101), 93.0f);
  // Parameter j of card k at position word 101 + 1 + 9(k-1) + j.
  EXPECT_EQ(chain[2], 4.0f);
  EXPECT_EQ(chain[94], 5.0f);
  EXPECT_EQ(chain[92], 185.0f);
  EXPECT_EQ(chain[184], -1.0f);
}

}  // namespace types_above_30_test
}  // namespace
}  // namespace hf::solver::lsdyna_types_above_30_test
