// The beam section command and its store: the words every option writes, the
// open and close of an edit, the pair rule, the curve and station blocks
// with their limits, the family lists and their errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "../command_text_source.h"
#include "run/run_context.h"
#include "solver/model/beam_section_command.h"
#include "solver/model/beam_section_store.h"

namespace hf::solver::beam_section_test {
namespace {

using hf::testing_support::text_input;

constexpr float undefined = -3.16e18f;

bool is_marker(float x, float marker) { return std::bit_cast<int32_t>(x) == std::bit_cast<int32_t>(marker); }

// A run whose beam sections are created as the bsd front end creates them,
// each call of bsd() defining a section from the next typed line(s). Once
// the text is used up the console answers ";".
class section_run {
 public:
  explicit section_run(std::string_view text) : rc_(std::make_unique<run::run_context>()) {
    EXPECT_TRUE(rc_->ws.allocate(200'000, 2'000'000));
    rc_->ws.set_claim_limit(rc_->ws.length());
    source_ = std::make_unique<hf::testing_support::command_text_source>(rc_->io, text, text_input::typed);
    auto lines = rc_->io.hooks.next_console_line;
    rc_->io.hooks.next_console_line = [lines](run::command_io& io, std::string_view prompt, std::string& line) {
      const int status = lines(io, prompt, line);
      if (line == "end") line = ";";
      return status;
    };
  }

  // Sections count+1 to n: every word undefined, 11 and 12 the INTEGER 0,
  // 57 the no-block marker.
  void create(int32_t n) {
    if (n <= count_) return;
    ASSERT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::beam_section_records, int64_t{section_record_words} * n));
    for (int32_t m = count_ + 1; m <= n; ++m) {
      std::span<int32_t> record = section_record(rc_->ws, m);
      std::fill(record.begin(), record.end(), std::bit_cast<int32_t>(undefined));
      record[10] = 0;
      record[11] = 0;
      run::set_real_word(record, section_words::type_code, no_block_marker);
    }
    count_ = n;
  }
  // bsd n, the options from the text; returns what was written.
  std::string bsd(int32_t n) {
    create(n);
    ::testing::internal::CaptureStdout();
    define_beam_section(*rc_, n);
    return ::testing::internal::GetCapturedStdout();
  }

  float word(int32_t n, int w) { return section_real(rc_->ws, n, w); }
  int32_t integer_word(int32_t n, int w) { return section_record(rc_->ws, n)[static_cast<std::size_t>(w - 1)]; }
  float curve(int32_t n, int offset) { return block_real(rc_->ws, whole_number(word(n, 21)) + offset); }
  float station(int32_t n, int j, int offset) {
    return block_real(rc_->ws, whole_number(word(n, 23)) + j * station_words + offset);
  }
  int32_t data_length() const { return rc_->ws.get_ws_array_length(run::ws_slot::beam_section_data); }
  int32_t errors() const { return rc_->io.messages.error_count; }
  run::run_context& rc() { return *rc_; }

 private:
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<hf::testing_support::command_text_source> source_;
  int32_t count_ = 0;
};

TEST(BeamSectionStore, CreationAndTheFirstEditNormaliseTheRecord) {
  section_run r("sthi 0.1 ;\n");
  EXPECT_EQ(r.bsd(3), "");
  for (int32_t m : {1, 2}) {
    SCOPED_TRACE(m);
    for (int w = 1; w <= 100; ++w) {
      if (w == 11 || w == 12) {
        EXPECT_EQ(r.integer_word(m, w), 0);
      } else {
        EXPECT_TRUE(is_marker(r.word(m, w), w == 57 ? no_block_marker : undefined)) << w;
      }
    }
  }
  EXPECT_EQ(r.word(3, 1), 0.1f);
  EXPECT_EQ(r.word(3, 2), 0.1f);
  EXPECT_TRUE(is_marker(r.word(3, 3), undefined));
  EXPECT_EQ(r.word(3, 57), 0.0f);
  EXPECT_EQ(r.integer_word(3, 11), 0);
  EXPECT_EQ(r.integer_word(3, 12), 0);
  EXPECT_EQ(r.word(3, 20), 0.0f);
  EXPECT_EQ(r.word(3, 22), 0.0f);
  EXPECT_TRUE(is_marker(r.word(3, 21), no_block_marker));
  EXPECT_TRUE(is_marker(r.word(3, 23), no_block_marker));
  for (int w : {70, 71, 72, 99, 100}) EXPECT_EQ(r.word(3, w), 0.0f) << w;
  EXPECT_EQ(r.data_length(), 0);
}

// Each case defines section 1 afresh and reads one or two words.
struct word_case {
  std::string_view text;
  int word;
  float value;
  int other_word = 0;  // 0: none; else also holds value
};
constexpr word_case word_cases[] = {
    // Generic options and the LS-DYNA cross section.
    {"sthi 0.25 ;", 1, 0.25f, 2},
    {"sthi1 0.2 ;", 1, 0.2f},
    {"sthi2 0.3 ;", 2, 0.3f},
    {"tthi 0 ;", 3, 0.0f, 4},
    {"tthi1 0.4 ;", 3, 0.4f},
    {"tthi2 0.5 ;", 4, 0.5f},
    {"ldp 1.25 ;", 19, 1.25f},
    {"lsd 3 0.5 1 2 3 4 ;", 57, 26.0f},
    {"lsd 3 0.5 1 2 3 4 ;", 32, 0.5f, 33},
    {"lsd 3 0.5 1 2 3 4 ;", 80, 1.0f, 81},
    {"lsd 3 0.5 1 2 3 4 ;", 82, 2.0f, 83},
    {"lsd 3 0.5 1 2 3 4 ;", 75, 3.0f},
    {"lsd 3 0.5 1 2 3 4 ;", 84, 4.0f},
    {"lsd 7 0.5 1 3 4 ;", 82, 0.0f, 83},  // type 7: five questions
    {"lsd 7 0.5 1 3 4 ;", 84, 4.0f},
    {"lsd 7 0.5 1 3 4 ;", 57, 30.0f},
    {"lsd 1 1 1 1 1 1 sref 0.25 ;", 52, 0.25f, 54},
    {"lsd 1 1 1 1 1 1 tref -0.5 ;", 53, -0.5f, 55},
    {"lsd 1 1 1 1 1 1 tthi2 0.75 ;", 4, 0.75f},
    // ABAQUS shapes: the shape's dimensions, then word 100 and 57 at ";".
    {"cstype 7 abcs1 1.5 ; ;", 73, 1.5f},
    {"cstype 7 abcs2 0.1 ; ;", 65, 0.1f},
    {"cstype 7 nabip1 5 ; ;", 70, 5.0f},
    {"cstype 7 ; ;", 100, 7.0f},
    {"cstype 7 ; ;", 57, 1.0f},
    {"cstype 8 abcs1 2 ; ;", 74, 2.0f},
    {"cstype 8 abcs2 3 ; ;", 75, 3.0f},
    {"cstype 8 abcs3 0.1 ; ;", 65, 0.1f},
    {"cstype 8 abcs4 0.2 ; ;", 76, 0.2f},
    {"cstype 8 abcs5 0.3 ; ;", 77, 0.3f},
    {"cstype 8 abcs6 0.4 ; ;", 78, 0.4f},
    {"cstype 8 nabip1 3 ; ;", 70, 3.0f},
    {"cstype 8 nabip2 4 ; ;", 71, 4.0f},
    {"cstype 9 abcs1 2.5 ; ;", 73, 2.5f},
    {"cstype 9 nabip2 8 ; ;", 71, 8.0f},
    {"cstype 10 abcs1 0.5 ; ;", 79, 0.5f},
    {"cstype 10 abcs3 1.5 ; ;", 80, 1.5f},
    {"cstype 10 abcs4 1.25 ; ;", 81, 1.25f},
    {"cstype 10 abcs5 0.1 ; ;", 82, 0.1f},
    {"cstype 10 abcs6 0.2 ; ;", 83, 0.2f},
    {"cstype 10 abcs7 0.3 ; ;", 84, 0.3f},
    {"cstype 10 nabip3 7 ; ;", 72, 7.0f},
    {"cstype 11 abcs2 4 ; ;", 75, 4.0f},
    {"cstype 12 abcs1 3 ; ;", 85, 3.0f},
    {"cstype 13 abcs1 2.5 ; ;", 68, 5.0f},  // the outside radius, doubled
    {"cstype 13 abcs3 9 ; ;", 86, 9.0f},
    {"cstype 13 nabip3 2 ; ;", 73, 2.0f},
    {"cstype 14 abcs1 2 ; ;", 74, 2.0f},
    {"cstype 14 abcs3 1 ; ;", 87, 1.0f},
    {"cstype 14 abcs4 0.5 ; ;", 79, 0.5f},
    {"cstype 15 abcs3 0.1 ; ;", 82, 0.1f},
    {"cstype 15 abcs4 0.2 ; ;", 84, 0.2f},
    {"cstype 16 trss 1 2 ; ;", 97, 1.0f},
    {"cstype 16 trss 1 2 ; ;", 98, 2.0f},
    {"cstype 11 abtemp g ; ;", 99, 1.0f},
    {"cstype 11 abtemp g abtemp v ; ;", 99, 0.0f},
    // ANSYS elements.
    {"ban4 area 1.5 ; ;", 32, 1.5f, 33},
    {"ban4 ; ;", 57, 18.0f},
    {"ban8 ; ;", 57, 19.0f},
    {"ban10 instr 0.01 ; ;", 34, 0.01f},
    {"ban24 ; ;", 57, 21.0f},
    {"ban33 area 2 ; ;", 32, 2.0f, 33},
    {"ban44 ; ;", 57, 23.0f},
    {"ban4 ixx 3 ; ;", 28, 3.0f, 29},
    {"ban4 iyy 4 ; ;", 24, 4.0f, 25},
    {"ban44 izz 5 ; ;", 26, 5.0f, 27},
    {"ban4 height 6 ; ;", 75, 6.0f},
    {"ban4 width 7 ; ;", 74, 7.0f},
    {"ban4 theta 30 ; ;", 88, 30.0f},
    {"ban24 sheary 0.5 ; ;", 35, 0.5f},
    {"ban44 shearz 0.6 ; ;", 36, 0.6f},
    {"ban24 rxoff1 0.1 ; ;", 30, 0.1f, 31},
    {"ban24 rxoff2 0.2 ; ;", 31, 0.2f, 30},
    {"ban44 area1 1 ; ;", 32, 1.0f, 33},
    {"ban44 area2 2 ; ;", 33, 2.0f, 32},
    {"ban44 ixx1 3 ; ;", 28, 3.0f, 29},
    {"ban44 iyy2 4 ; ;", 25, 4.0f, 24},
    {"ban44 yb 1 ; ;", 89, 1.0f, 90},
    {"ban44 yb2 2 ; ;", 90, 2.0f, 89},
    {"ban44 ya 3 ; ;", 91, 3.0f, 92},
    {"ban44 ya1 4 ; ;", 91, 4.0f, 92},
    {"ban44 zb 5 ; ;", 93, 5.0f, 94},
    {"ban44 zb1 6 ; ;", 93, 6.0f, 94},
    {"ban44 za 7 ; ;", 95, 7.0f, 96},
    {"ban44 za2 8 ; ;", 96, 8.0f, 95},
    {"ban44 xoff1 1 ; ;", 13, 1.0f},
    {"ban44 yoff1 2 ; ;", 14, 2.0f},
    {"ban44 zoff1 3 ; ;", 15, 3.0f},
    {"ban44 xoff2 4 ; ;", 16, 4.0f},
    {"ban44 yoff2 5 ; ;", 17, 5.0f},
    {"ban44 zoff2 6 ; ;", 18, 6.0f},
    // NASTRAN properties.
    {"bna1 ; ;", 57, 11.0f},
    {"bna2 area 2 ; ;", 32, 2.0f, 33},
    {"bna3 ; ;", 57, 13.0f},
    {"bna4 ; ;", 57, 14.0f},
    {"bna5 iyz 0.5 ; ;", 39, 0.5f},
    {"bna6 ixx 3 ; ;", 28, 3.0f, 29},
    {"bna7 mass 0.25 ; ;", 56, 0.25f},
    {"bna7 ; ;", 57, 17.0f},
    {"bna1 shstf 1 2 ; ;", 40, 1.0f},
    {"bna1 shstf 1 2 ; ;", 41, 2.0f},
    {"bna1 shrlf 3 4 ; ;", 42, 3.0f},
    {"bna1 shrlf 3 4 ; ;", 43, 4.0f},
    {"bna1 nsmmi 5 ; ;", 44, 5.0f, 45},
    {"bna1 nsmmi2 6 ; ;", 45, 6.0f, 44},
    {"bna1 warp 7 ; ;", 46, 7.0f, 47},
    {"bna1 warp1 8 ; ;", 46, 8.0f, 47},
    {"bna1 cengrav 1 2 3 4 ; ;", 48, 1.0f},
    {"bna1 cengrav 1 2 3 4 ; ;", 51, 4.0f},
    {"bna2 cengrav 1 2 ; ;", 48, 1.0f, 50},  // one point: both ends
    {"bna2 cengrav 1 2 ; ;", 49, 2.0f, 51},
    {"bna1 neuaxis 1 2 3 4 ; ;", 54, 3.0f},
    {"bna2 neuaxis 5 6 ; ;", 53, 6.0f, 55},
    {"bna3 rb 10 ; ;", 58, 10.0f},
    {"bna4 thetab 45 ; ;", 59, 45.0f},
    {"bna3 rc 0.1 ; ;", 60, 0.1f},
    {"bna4 zc 0.2 ; ;", 61, 0.2f},
    {"bna3 deltan 0.3 ; ;", 62, 0.3f},
    {"bna4 fsi 2 ; ;", 63, 2.0f},
    {"bna4 mcsr 1.5 ; ;", 64, 1.5f},
    {"bna7 wth 0.05 ; ;", 65, 0.05f},
    {"bna4 ip 100 ; ;", 66, 100.0f},
    {"bna6 tsc 0.7 ; ;", 67, 0.7f},
    {"bna7 od 2 ; ;", 68, 2.0f},
    {"bna7 od2 1.5 ; ;", 69, 1.5f},
    {"bna2 cstype 3 ; ; ;", 100, 4.0f},
    // MARC elements.
    {"marc13 ; ;", 57, 3.0f},
    {"marc14 thick 0.1 ; ;", 65, 0.1f},
    {"marc25 radius 2 ; ;", 73, 2.0f},
    {"marc76 ; ;", 57, 8.0f},
    {"marc79 ; ;", 57, 9.0f},
    {"marc31 bend 4 ; ;", 86, 4.0f},
    {"marc31 thick 0.2 ; ;", 65, 0.2f},
    {"marc52 area 3 ; ;", 32, 3.0f, 33},
    {"marc98 etsay 0.5 ; ;", 37, 0.5f},
    {"marc98 etsaz 0.6 ; ;", 38, 0.6f},
    {"marc98 ; ;", 57, 10.0f},
};

TEST(BeamSectionCommand, EveryOptionWritesItsWords) {
  for (const word_case& c : word_cases) {
    SCOPED_TRACE(c.text);
    section_run r(std::string(c.text) + "\n");
    EXPECT_EQ(r.bsd(1), "");
    EXPECT_EQ(r.errors(), 0);
    EXPECT_EQ(r.word(1, c.word), c.value);
    if (c.other_word != 0) {
      EXPECT_EQ(r.word(1, c.other_word), c.value);
    }
    // Every case ends with a closed edit.
    EXPECT_FALSE(is_marker(r.word(1, 20), undefined));
  }
}

// X1 and X2 write their own end, and the other while it is undefined; the
// generic thicknesses write their own end only.
TEST(BeamSectionCommand, PairRuleFillsOnlyAnUndefinedOtherEnd) {
  section_run r("ban44 izz2 3.0 ; ;\nban44 izz1 2.0 yb1 1 ; ;\nsthi1 0.2 ;\n");
  r.bsd(1);
  EXPECT_EQ(r.word(1, 26), 3.0f);
  EXPECT_EQ(r.word(1, 27), 3.0f);
  r.bsd(1);
  EXPECT_EQ(r.word(1, 26), 2.0f);
  EXPECT_EQ(r.word(1, 27), 3.0f);
  r.bsd(2);
  EXPECT_EQ(r.word(2, 1), 0.2f);
  EXPECT_TRUE(is_marker(r.word(2, 2), undefined));
}

// Releases are stored by the closing ";" of each command, from that command
// only; other values stay from one edit to the next.
TEST(BeamSectionCommand, ReleasesComeFromTheLastCompletedCommand) {
  section_run r("sthi 0.5 bna7 dx1 rz2 ; ;\nbna1 dy1 ; ;\ntthi 1 ;\nbna6 dz2 ; sthi 0.7 qq\n");
  r.bsd(1);
  EXPECT_EQ(r.integer_word(1, 11), 1);
  EXPECT_EQ(r.integer_word(1, 12), 32768);
  r.bsd(1);
  EXPECT_EQ(r.integer_word(1, 11), 8);
  EXPECT_EQ(r.integer_word(1, 12), 0);
  r.bsd(1);
  EXPECT_EQ(r.integer_word(1, 11), 0);
  EXPECT_EQ(r.word(1, 1), 0.5f);
  EXPECT_EQ(r.word(1, 3), 1.0f);
  // An error ends the command without closing: the earlier values stay, the
  // releases keep the last closed edit's.
  const std::string out = r.bsd(1);
  EXPECT_NE(out.find(" error - illegal beam section property option"), std::string::npos) << out;
  EXPECT_EQ(r.word(1, 1), 0.7f);
  EXPECT_EQ(r.word(1, 57), 16.0f);
  EXPECT_EQ(r.integer_word(1, 12), 0);
}

TEST(BeamSectionCommand, FamiliesFollowOneAnotherAndKeepEarlierValues) {
  section_run r("ban4 theta 30 ; bna6 tsc 2 ; ;\ncstype 8 abcs1 2 ; cstype 13 abcs2 0.1 qq\n");
  r.bsd(1);
  EXPECT_EQ(r.word(1, 57), 16.0f);
  EXPECT_EQ(r.word(1, 88), 30.0f);
  EXPECT_EQ(r.word(1, 67), 2.0f);
  // The ABAQUS type changes only at its list's ";": the completed box list
  // decides, the elbow list that failed does not; its dimension stays.
  r.bsd(1);
  EXPECT_EQ(r.word(1, 100), 8.0f);
  EXPECT_EQ(r.word(1, 57), 1.0f);
  EXPECT_EQ(r.word(1, 65), 0.1f);
}

struct error_case {
  std::string_view text;
  std::string_view message;
  int word = 0;  // 0: none; else a word that keeps its value
  float kept = 0.0f;
};
constexpr error_case error_cases[] = {
    {"sthi 1 sthi -0.1", " error - beam thickness must be positive", 2, 1.0f},
    {"tthi2 -1", " error - beam thickness must be positive", 4, undefined},
    {"qq", " error - illegal beam section property option"},
    {"ban8 ixx 1", " error - illegal option ixx      in a cross section", 28, undefined},
    {"ban4 area 1.5 qq", " error - illegal option qq       in a cross section", 57, 18.0f},
    {"marc13 thick 1", " error - illegal option thick    in a cross section", 65, undefined},
    {"marc52 bend 1", " error - illegal option bend     in a cross section", 86, undefined},
    {"lsd 3 1 1 1 1 1 ldp 1", " error - illegal LSDYNA3D beam cross section type", 19, undefined},
    {"lsd 8", " error - illegal LSDYNA3D beam cross section type", 57, 0.0f},
    {"lsd 0", " error - illegal LSDYNA3D beam cross section type", 57, 0.0f},
    {"cstype 6", " error - illegal cross section option      6", 100, 0.0f},
    {"cstype 17", " error - illegal cross section option     17", 100, 0.0f},
    {"cstype 9 abtemp x", " error - illegal option x        in a cross section", 99, 0.0f},
    {"cstype 9 abtemp g qq", " error - illegal option qq       in a cross section", 57, 0.0f},
    {"bna2 cstype 6", " error -      6 an illegal cross section type", 100, 0.0f},
    {"bna2 cstype 2 cssar 1 ; qq", " error - illegal option qq       in a cross section", 100, 0.0f},
    {"bna1 spcsd 0.5 area 2 qq", " error - illegal beam section property option", 22, 0.0f},
    {"marc25 cscrv 1 2 :", " error - illegal option :        in a polygon curve", 20, 0.0f},
};

TEST(BeamSectionCommand, ErrorsEndTheCommandWithTheirMessage) {
  for (const error_case& c : error_cases) {
    SCOPED_TRACE(c.text);
    section_run r(std::string(c.text) + "\n");
    const std::string out = r.bsd(1);
    EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    EXPECT_EQ(r.errors(), 0);  // typed: counted only from a command file
    if (c.word != 0) {
      EXPECT_TRUE(is_marker(r.word(1, c.word), c.kept)) << r.word(1, c.word);
    }
  }
}

TEST(BeamSectionCommand, PointListsFillTheCurveBlockFromEntryZero) {
  // Three entries, then two: entries 0 and 1 from the second list, entry 2
  // from the first; the count is the second list's.
  section_run r(
      "marc25 cscrv 1 2 3 4 5 6 ; cscrv 7 8 9 10 ; cssth 0.1 0.2 0.3 ;\n"
      "vcssth 0.5 0.6 ; csdiv 2 3 ; csslen 4 ; cssslp 1 2 3 4 ; ; ;\n"
      "cstype 16 cscrv 1 1 2 2 3 3 4 4 ; cssth 0.1 0.2 0.3 ; ; ;\n"
      "ban24 cssth 0.7 0.8 ; ; ;\n"
      "bna2 cstype 1 cscrv 1 2 ; cssar 0.5 ; cssmat 3 ; ; ; ;\n");
  EXPECT_EQ(r.bsd(1), "");
  EXPECT_EQ(r.word(1, 20), 2.0f);
  EXPECT_EQ(r.word(1, 21), 0.0f);
  EXPECT_EQ(r.curve(1, 0), 7.0f);
  EXPECT_EQ(r.curve(1, 1), 9.0f);
  EXPECT_EQ(r.curve(1, 2), 5.0f);
  EXPECT_EQ(r.curve(1, 25), 8.0f);
  EXPECT_EQ(r.curve(1, 27), 6.0f);
  // vcssth overwrote entry 0 of both thickness lists; cssth's others stay.
  EXPECT_EQ(r.curve(1, 50), 0.5f);
  EXPECT_EQ(r.curve(1, 75), 0.6f);
  EXPECT_EQ(r.curve(1, 51), 0.2f);
  EXPECT_EQ(r.curve(1, 76), 0.2f);
  EXPECT_EQ(r.curve(1, 77), 0.3f);
  EXPECT_EQ(r.curve(1, 100), 4.0f);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(r.curve(1, 175 + 25 * k), static_cast<float>(k + 1));
  EXPECT_EQ(r.curve(1, 275), 2.0f);
  EXPECT_EQ(r.curve(1, 276), 3.0f);
  EXPECT_EQ(r.curve(1, 277), 0.0f);  // divisions start at 0
  EXPECT_EQ(r.curve(1, 299), 0.0f);
  EXPECT_TRUE(is_marker(r.curve(1, 101), undefined));
  EXPECT_TRUE(is_marker(r.curve(1, 324), undefined));

  // The ABAQUS arbitrary shape: its thickness goes to the first point only.
  EXPECT_EQ(r.bsd(2), "");
  EXPECT_EQ(r.word(2, 20), 4.0f);
  EXPECT_EQ(r.word(2, 21), 350.0f);  // a block of its own, after section 1's
  EXPECT_EQ(r.curve(2, 3), 4.0f);
  EXPECT_EQ(r.curve(2, 28), 4.0f);
  EXPECT_EQ(r.curve(2, 52), 0.3f);
  EXPECT_TRUE(is_marker(r.curve(2, 53), undefined));
  EXPECT_TRUE(is_marker(r.curve(2, 75), undefined));

  // ban24 thickness: both ends of each segment; the block is reused.
  EXPECT_EQ(r.bsd(2), "");
  EXPECT_EQ(r.data_length(), 700);
  EXPECT_EQ(r.curve(2, 51), 0.8f);
  EXPECT_EQ(r.curve(2, 76), 0.8f);
  EXPECT_EQ(r.curve(2, 52), 0.3f);

  // The offset rods: lumped area and material; word 100 = type + 1.
  EXPECT_EQ(r.bsd(3), "");
  EXPECT_EQ(r.word(3, 100), 2.0f);
  EXPECT_EQ(r.word(3, 20), 1.0f);
  EXPECT_EQ(r.curve(3, 225), 0.5f);
  EXPECT_EQ(r.curve(3, 250), 3.0f);
}

// A list holds 25 entries: the 26th is refused before anything is read into
// it, so the z of point 0 (where a 26th y would land) keeps its value.
TEST(BeamSectionCommand, TwentySixthEntryIsRefusedAndNothingPassesTheBlock) {
  std::string points;
  for (int i = 1; i <= 26; ++i) points += " " + std::to_string(i) + " " + std::to_string(-i) + "\n";
  section_run r("cstype 16 cscrv" + points + " ;\n");
  const std::string out = r.bsd(1);
  EXPECT_NE(out.find(" error - too many entries in a cross section list\n"), std::string::npos) << out;
  EXPECT_EQ(r.data_length(), curve_block_words);
  EXPECT_EQ(block_real(r.rc().ws, 24), 25.0f);
  EXPECT_EQ(block_real(r.rc().ws, 25), -1.0f);
  EXPECT_EQ(block_real(r.rc().ws, 49), -25.0f);
  EXPECT_EQ(r.word(1, 20), 0.0f);  // not closed
  EXPECT_EQ(r.word(1, 100), 0.0f);
}

TEST(BeamSectionCommand, StressStationsMatchByPositionAndAreStoredAtTheirEnd) {
  section_run r(
      "bna1 spcsd 0.5 area 2.0 ; spcsd 0.500001 izz 3.0 ;\n"
      "spcsd 0.50002 ixx 4 sdr1 0.1 0.2 ; ; ;\n"
      "bna1 spcsd 0.0 mass 1 ; spcsd 1.0 iyy 2 iyz 3 sdr4 7 8 ; ; ;\n"
      "bna5 sdr2 0.1 0.2 ; ;\n"
      "bna1 spcsd 0.5 area 9 qq\n");
  r.bsd(1);
  EXPECT_EQ(r.word(1, 22), 2.0f);
  EXPECT_EQ(r.station(1, 0, 0), 0.500001f);  // the position as given last
  EXPECT_EQ(r.station(1, 0, 1), 2.0f);
  EXPECT_EQ(r.station(1, 0, 3), 3.0f);
  EXPECT_EQ(r.station(1, 1, 0), 0.50002f);
  EXPECT_EQ(r.station(1, 1, 5), 4.0f);
  EXPECT_EQ(r.station(1, 1, 7), 0.1f);
  EXPECT_EQ(r.station(1, 1, 8), 0.2f);
  EXPECT_TRUE(is_marker(r.station(1, 1, 1), undefined));

  r.bsd(2);
  EXPECT_EQ(r.word(2, 22), 2.0f);
  EXPECT_EQ(r.station(2, 0, 6), 1.0f);
  EXPECT_EQ(r.station(2, 1, 0), 1.0f);
  EXPECT_EQ(r.station(2, 1, 2), 2.0f);
  EXPECT_EQ(r.station(2, 1, 4), 3.0f);
  EXPECT_EQ(r.station(2, 1, 13), 7.0f);
  EXPECT_EQ(r.station(2, 1, 14), 8.0f);

  // bna5 takes station 0 to position 0.0 and the count to 1.
  r.bsd(2);
  EXPECT_EQ(r.word(2, 22), 1.0f);
  EXPECT_EQ(r.station(2, 0, 0), 0.0f);
  EXPECT_EQ(r.station(2, 0, 9), 0.1f);
  EXPECT_EQ(r.station(2, 0, 10), 0.2f);
  EXPECT_EQ(r.station(2, 0, 6), 1.0f);

  // A station list that fails leaves the block as it was.
  r.bsd(1);
  EXPECT_EQ(r.station(1, 0, 1), 2.0f);
}

// Ten stations fill the block: an eleventh is refused, nothing is appended
// or written past the block, and a known position is still edited.
TEST(BeamSectionCommand, EleventhStationIsRefused) {
  std::string ten = "bna1";
  for (int j = 0; j < 10; ++j) ten += " spcsd " + std::to_string(j) + " area " + std::to_string(j + 1) + " ;\n";
  section_run r(ten + "; ;\nbna1 spcsd 5 area 70 ; spcsd 10 area 1\n");
  EXPECT_EQ(r.bsd(1), "");
  EXPECT_EQ(r.word(1, 22), 10.0f);
  EXPECT_EQ(r.station(1, 9, 1), 10.0f);
  const std::string out = r.bsd(1);
  EXPECT_NE(out.find(" error - too many stress stations\n"), std::string::npos) << out;
  EXPECT_EQ(r.data_length(), station_block_words);
  EXPECT_EQ(r.station(1, 5, 1), 70.0f);
  EXPECT_EQ(r.word(1, 22), 10.0f);
}

// A record whose block start or station count points outside the data array
// (a damaged or foreign record) gets a fresh block rather than writes past it.
TEST(BeamSectionStore, BlockStartsOutsideTheDataAreNotUsed) {
  section_run r("bna1 spcsd 0.5 area 1 ; ; ;\n");
  r.create(1);
  set_section_real(r.rc().ws, 1, 21, 1000.0f);
  set_section_real(r.rc().ws, 1, 23, 5.0f);
  set_section_real(r.rc().ws, 1, 22, 40.0f);
  section_edit edit = open_section_edit(r.rc().ws, 1);
  EXPECT_EQ(edit.curve_start, -1);
  EXPECT_EQ(edit.station_start, -1);
  EXPECT_EQ(edit.station_count, max_stress_stations);
  set_section_real(r.rc().ws, 1, 22, 0.0f);
  EXPECT_EQ(r.bsd(1), "");
  EXPECT_EQ(r.word(1, 23), 0.0f);
  EXPECT_EQ(r.word(1, 22), 1.0f);
  EXPECT_EQ(r.data_length(), station_block_words);
}

// Each list tries its rows in order and the first wins: a keyword given twice
// to one list would hide its second row.
TEST(BeamSectionOptions, NoListClaimsAKeywordTwice) {
  const auto rows = section_option_rows();
  for (int l = 0; l < section_list_count; ++l) {
    SCOPED_TRACE(l);
    EXPECT_FALSE(section_option_list(static_cast<section_list>(l)).prompt.empty());
    std::set<std::string_view> seen;
    for (const option_row& row : rows) {
      if ((row.lists & list_bit(static_cast<section_list>(l))) == 0) continue;
      EXPECT_TRUE(seen.insert(row.keyword).second) << row.keyword;
      EXPECT_LE(row.keyword.size(), 8u);
    }
  }
}

}  // namespace
}  // namespace hf::solver::beam_section_test
