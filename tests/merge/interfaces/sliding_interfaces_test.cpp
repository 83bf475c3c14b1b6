// Tests of the sliding-interface definitions: the sid command with both
// option loops, its refusals, the material lists of slot 42 and the siinfo
// listing.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "run_text_fixture.h"
#include "merge/interfaces/sliding_interfaces.h"

namespace hf::merge {
namespace {

using testing::text_run;

// Both the interface number n and the word number w count from 1, as the callers' loops and the
// table of option words rely on.
float word(text_run& run, int32_t n, int w) { return slide_interface_word(run.rc().ws, n, w); }

// The slot stores 32-bit integers whose bits are those of floats, so each word is reinterpreted
// rather than converted. Reading 7 as an integer would give a huge number instead of 7.0. The
// whole slot is returned, including the closing -1.
std::vector<float> material_chain(text_run& run) {
  std::vector<float> values;
  for (int32_t v : run.rc().ws.array(run::ws_slot::slide_material_lists)) values.push_back(std::bit_cast<float>(v));
  return values;
}

TEST(SlidingInterfaces, SidCreatesRecordsAndOverwritesOnlyNamedWords) {
  text_run run;
  // Both definitions are fed at once; each call of the command takes one of them, up to its
  // semicolon.
  run.feed("3 sl fric 0.2 ;\n3 tied ;\n");
  EXPECT_EQ(sliding_interface_command(run.rc()), 0);
  EXPECT_EQ(slide_interface_count(run.rc().ws), 3);
  // Defining number 3 first also creates records 1 and 2, which must be zero in each of their
  // words, because a zero kind is how the listing knows an undefined interface.
  for (int w = 1; w <= slide_interface_record_words; ++w) {
    EXPECT_EQ(word(run, 1, w), 0.0f);
    EXPECT_EQ(word(run, 2, w), 0.0f);
  }
  EXPECT_EQ(word(run, 3, 1), 1.0f);
  EXPECT_EQ(word(run, 3, 2), 0.2f);
  EXPECT_EQ(sliding_interface_command(run.rc()), 0);
  // The second definition replaces the kind, 1 by 2, but names no friction, so the 0.2 of the
  // first one stays in word 2.
  EXPECT_EQ(word(run, 3, 1), 2.0f);
  EXPECT_EQ(word(run, 3, 2), 0.2f);
  // Records 1 and 2 exist but have kind 0, so the listing shows interface 3 alone.
  EXPECT_EQ(run.transcript([&] { list_sliding_interfaces(run.rc()); }),
            "    slide surface    3 is tied\n");
}

struct option_case {
  std::string_view text;
  int word;
  float value;
};

TEST(SlidingInterfaces, FirstLoopOptionsStoreTheirWords) {
  // Each row checks one word, so inter takes three rows for the three words it sets. In word 5
  // nomerge undoes the earlier merg, word 3 ends with the 0.7 of kfric, and 7.6 given to bwmrad is
  // cut to 7, not rounded to 8.
  const option_case cases[] = {
      {"inter ;", 2, run::undefined_real},   {"inter ;", 6, run::undefined_real},
      {"inter ;", 1, 12.0f},                 {"tcrs 4.5 ;", 4, 4.5f},
      {"tcrs 4.5 ;", 1, 13.0f},              {"merge ;", 5, 1.0f},
      {"merg nomerge ;", 5, 0.0f},           {"bwmrad 7.6 ;", 12, 7.0f},
      {"iaug -1 ;", 64, -1.0f},              {"rbibond 2 ;", 11, 2.0f},
      {"fric2 0.5 kfric 0.7 ;", 3, 0.7f},    {"dummy ;", 1, 100.0f},
      {"penmax 3 dtime 4 ;", 53, 4.0f},      {"single pnlts 2 pnltm 3 ;", 10, 3.0f},
  };
  for (const option_case& c : cases) {
    SCOPED_TRACE(c.text);
    // A new run for each row starts from an empty record, so a value left by an earlier row cannot
    // make a later one pass.
    text_run run;
    run.feed("1 " + std::string(c.text) + "\n");
    EXPECT_EQ(sliding_interface_command(run.rc()), 0);
    EXPECT_EQ(word(run, 1, c.word), c.value);
  }
}

TEST(SlidingInterfaces, LsdynaTypeOpensTheSecondLoopWithMaterialLists) {
  text_run run;
  // The type a13 is stored as 21 in word 1. The first semicolon closes the slvmat list and the
  // second one the command, so unstf and nitdb between them are still options of this interface.
  run.feed("2 lsdsi a13 slvmat 1 2 ; unstf nitdb 5 ;\n");
  EXPECT_EQ(sliding_interface_command(run.rc()), 0);
  EXPECT_EQ(word(run, 2, 1), 21.0f);
  EXPECT_EQ(word(run, 2, 27), 1.0f);
  // Word 27 holds the 1-based position of the slvmat list in the chain, here 1; word 37 is the
  // same for mstmat, where -1 says that no such list was given.
  EXPECT_EQ(word(run, 2, 37), -1.0f);
  EXPECT_EQ(word(run, 2, 21), 1.0f);
  EXPECT_EQ(word(run, 2, 26), 5.0f);
  // A list is stored as the position of the next one, the interface, 1 for slvmat or 2 for mstmat,
  // the count and the materials. Here the next position is 7, the interface 2, the side 1 and the
  // count 2, followed by materials 1 and 2. Position 7 holds the -1 that ends the chain.
  EXPECT_EQ(material_chain(run), (std::vector<float>{7, 2, 1, 2, 1, 2, -1}));

  // A second list is chained after the first.
  run.feed("2 lsdsi 1 mstmat 9 ; ;\n");
  EXPECT_EQ(sliding_interface_command(run.rc()), 0);
  EXPECT_EQ(word(run, 2, 1), 1.0f);
  // The new list starts where the old end mark stood, at position 7, and its five words move the
  // end mark to position 12.
  EXPECT_EQ(word(run, 2, 37), 7.0f);
  EXPECT_EQ(material_chain(run), (std::vector<float>{7, 2, 1, 2, 1, 2, 12, 2, 2, 1, 9, -1}));
}

TEST(SlidingInterfaces, SandMaterialListsAppendWithoutRecordWords) {
  text_run run;
  // Each list has its own semicolon, and the third one ends the command.
  run.feed("1 sand sms 4 5 6 ; mms 8 ; ;\n");
  EXPECT_EQ(sliding_interface_command(run.rc()), 0);
  EXPECT_EQ(word(run, 1, 1), 11.0f);
  // The layout is that of the lsdsi lists: sms with three materials fills positions 1 to 7 and
  // points to 8, and mms with one fills 8 to 12 and points to 13, the end mark.
  EXPECT_EQ(material_chain(run), (std::vector<float>{8, 1, 1, 3, 4, 5, 6, 13, 1, 2, 1, 8, -1}));
  // Unlike slvmat, sms leaves word 27 at zero, so these lists can be found just by walking the
  // chain and comparing the interface numbers.
  EXPECT_EQ(word(run, 1, 27), 0.0f);
}

struct refusal_case {
  std::string_view text;
  std::string_view message;
};

TEST(SlidingInterfaces, RefusalsReportAndKeepWhatWasStored) {
  // The last two rows test different limits. At 64 words a record, 90000000 records need
  // 5760000000 words, more than a 32-bit integer holds, while 9000000 need 576000000, which fits
  // the integer and must still be refused for lack of space.
  const refusal_case cases[] = {
      {"0", " error - sliding interface number must be positive"},
      {"-4", " error - sliding interface number must be positive"},
      {"1 fric 0.3 iaug 2 ;", " error - augmentation flag cannot exceed 1"},
      {"1 fric 0.3 rbibond -1 ;", " error - illegal bond option"},
      {"1 fric 0.3 bogus ;", " error - illegal option in slide surface definition"},
      {"1 fric 0.3 lsdsi a4 ;", " error - illegal option in slide surface definition"},
      {"1 fric 0.3 lsdsi 1 pnlt 2 ;", " error - illegal option in slide surface definition"},
      {"90000000", " error - sliding interface number too large for the work space"},
      {"9000000", " error - sliding interface number too large for the work space"},
  };
  for (const refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    text_run run;
    run.feed(std::string(c.text) + "\n");
    // The command returns 1 on a refusal, and its messages are captured so that the first line can
    // be compared exactly while the position report is just searched for.
    const std::string text = run.transcript([&] { EXPECT_EQ(sliding_interface_command(run.rc()), 1); });
    EXPECT_EQ(text.substr(0, text.find('\n')), c.message);
    EXPECT_NE(text.find("This error was found on line number"), std::string::npos);
    EXPECT_TRUE(run.rc().io.run_ended);
    // The rows for interface 1 begin with a valid fric 0.3 to show that options are stored as they
    // are read and are not rolled back. The other rows fail on the number itself, before a record
    // is created, so the count stays 0.
    if (c.text.starts_with("1 ")) {
      EXPECT_EQ(word(run, 1, 2), 0.3f);   // stored before the error
      EXPECT_EQ(word(run, 1, 64), 0.0f);  // the refused word is not stored
      EXPECT_EQ(word(run, 1, 11), 0.0f);
    } else {
      EXPECT_EQ(slide_interface_count(run.rc().ws), 0);
    }
  }
}

TEST(SlidingInterfaces, ListsOnlyRecordsWithAKindOfTheTable) {
  text_run run;
  EXPECT_EQ(run.transcript([&] { list_sliding_interfaces(run.rc()); }),
            " There Are No Defined Sliding Interfaces\n");
  // Interface 4 is defined first, which creates 1 to 4. The listing follows the record numbers,
  // not the order of definition, and skips 2, which has friction but no kind, and 3, which was not
  // named at all.
  run.feed("4 rebar ;\n1 lsdsi 23 ;\n2 fric 1 ;\n");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(sliding_interface_command(run.rc()), 0);
  EXPECT_EQ(run.transcript([&] { list_sliding_interfaces(run.rc()); }),
            "    slide surface    1 is simulated draw bead\n"
            "    slide surface    4 is 1 dimensional slide line\n");
  // 100 is the kind that the dummy option stores in word 1.
  EXPECT_TRUE(is_node_based_slide_kind(100));
  EXPECT_FALSE(is_node_based_slide_kind(15));
}

TEST(SlidingInterfaces, InputEndingMidCommandKeepsWhatWasRead) {
  text_run run;
  // The input ends where the value of pnlt is expected, and there is no closing semicolon either.
  // The command returns 1, but the record and its kind, 3 for sv, were stored already and stay,
  // while word 10 keeps its zero.
  run.feed("5 sv pnlt\n");
  (void)run.transcript([&] { EXPECT_EQ(sliding_interface_command(run.rc()), 1); });
  EXPECT_EQ(slide_interface_count(run.rc().ws), 5);
  EXPECT_EQ(word(run, 5, 1), 3.0f);
  EXPECT_EQ(word(run, 5, 10), 0.0f);
}

}  // namespace
}  // namespace hf::merge
