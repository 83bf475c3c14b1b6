// The ABAQUS step command: the index of slot 104 and the records of slot
// 105, the procedures' words, the frequency ranges and loads of the step
// list, and the errors that store nothing.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../command_text_source.h"
#include "run/run_context.h"
#include "solver/option_readers.h"

namespace hf::solver::abaqus_step_test {
namespace {

using hf::testing_support::command_text_source;
using hf::testing_support::text_input;

// Runs the step reader on short command texts and reads back the raw integer words of its index
// and its records. A step_run owns the run context and the text source, and each step() call
// consumes the next command, so later calls see what earlier ones stored. Records keep real values
// as bit patterns in 32-bit words, which is why expected reals go through bits(). The error tests
// separate errors that discard the whole step from those that only skip one option.
constexpr int32_t bits(float v) { return std::bit_cast<int32_t>(v); }

class step_run {
 public:
  // The work space is allocated before the reader can store anything in it, and the source is
  // attached last because it needs the context's io.
  explicit step_run(std::string_view text, text_input input = text_input::file) : rc_(std::make_unique<run::run_context>()) {
    EXPECT_TRUE(rc_->ws.allocate(100'000, 1'000'000));
    // Once the text is used up the console answers ";" instead of the default "end", so a reader
    // that asks for more gets a list terminator.
    source_ = std::make_unique<command_text_source>(rc_->io, text, input, ";");
  }
  // One "abstep" command: its text follows the command word.
  std::string step() {
    ::testing::internal::CaptureStdout();
    EXPECT_TRUE(read_abaqus_step(*rc_, options, run::pad_right("abstep", 8)));
    return ::testing::internal::GetCapturedStdout();
  }
  // Fetched anew on each call, so the size is that of the array at that moment; a span kept from
  // before a step() would still show the old length.
  std::span<int32_t> index() { return rc_->ws.array(run::ws_slot::abaqus_step_index); }
  std::span<int32_t> records() { return rc_->ws.array(run::ws_slot::abaqus_step_records); }
  int32_t errors() const { return rc_->io.messages.error_count; }

  analysis_option_state options;

 private:
  std::unique_ptr<run::run_context> rc_;
  // The source installs a console hook in rc_->io that holds its own address, so it must stay
  // alive and in place for as long as step() is called.
  std::unique_ptr<command_text_source> source_;
};

// The index has one entry per step number, holding the offset of that step's record, or -1 for a
// number not defined. Step 3 as the first step gives -1, -1, 0.
TEST(AbaqusSteps, AStepIsIndexedByItsNumber) {
  step_run r("3 static 0.01 0.1 1.0 ; ;\n3 static 0.02 0.1 1.0 mtol 0 ; cycle 5 ;\n");
  EXPECT_EQ(r.step(), "");
  EXPECT_EQ(std::vector<int32_t>(r.index().begin(), r.index().end()), (std::vector<int32_t>{-1, -1, 0}));
  ASSERT_EQ(r.records().size(), 60u);
  EXPECT_EQ(r.records()[0], 11);
  EXPECT_EQ(r.records()[40], bits(0.01f));
  EXPECT_EQ(r.records()[41], bits(0.1f));
  EXPECT_EQ(r.records()[42], bits(1.0f));
  // Word numbers count from 1 and the span from 0, hence the subtraction; words 9 to 30 stay zero
  // when no option sets them.
  for (int w = 9; w <= 30; ++w) EXPECT_EQ(r.records()[static_cast<std::size_t>(w - 1)], 0) << w;

  EXPECT_EQ(r.step(), "");  // the same number again: a new record
  // A redefinition appends: the entry moves from 0 to 60, the length of the first record, and the
  // old record stays in front of the new one.
  EXPECT_EQ(std::vector<int32_t>(r.index().begin(), r.index().end()), (std::vector<int32_t>{-1, -1, 60}));
  ASSERT_EQ(r.records().size(), 120u);
  // Offset 60 plus 2 is word 3 of the second record; in the same way 100 below is its word 41, the
  // first static value.
  EXPECT_EQ(r.records()[62], 5);  // the cycle limit
  EXPECT_EQ(r.records()[100], bits(0.02f));
}

struct word_case {
  std::string_view text;
  int word;  // of the record
  int32_t expected;
};

// Expected values are integers or float bits depending on the word. Two frequency ranges for
// random give the count 2 in word 31, and the first range starts behind the 60 fixed words, so its
// third value, 50, is word 63. There random stores it as an integer, while ssdyn stores the same
// value as a real. An explicit dynamic step without alpha gets -0.05 in word 42.
constexpr word_case word_cases[] = {
    {"1 dynamic explicit 0.1 1.0 ; ;", 31, 1},
    {"1 dynamic explicit 0.1 1.0 ; ;", 42, bits(-0.05f)},
    {"1 dynamic implicit 0.01 0.1 1.0 alpha -0.333 ; ;", 42, bits(-0.333f)},
    {"1 dynamic subspace 0.1 1.0 alpha 0 vectors 4 ; ;", 33, 4},
    {"1 buckle live 5 100 nvecs 8 ; ;", 33, 8},
    {"1 buckle dead ; ;", 31, 2},
    {"1 heat 0.1 0.1 1 0.01 deltmx 5 timmxinc 0.5 ; ;", 45, bits(5.0f)},
    {"1 heat 0.1 0.1 1 0.01 deltmx 5 timmxinc 0.5 ; ;", 46, bits(0.5f)},
    {"1 heat 0.1 0.1 1 0.01 endcon ss steady ; ;", 31, 1},
    {"1 moddyn 0.1 1 initial yes ; ;", 31, 1},
    {"1 soils 0.1 0.1 1 endcon ss consolid ; ;", 32, 1},
    {"1 frequenc 10 100 shift 0 ; ;", 31, 10},
    {"1 visco 0.1 0.1 1 explicit ; amplitud ramp linear old ;", 2, 2},
    {"1 visco 0.1 0.1 1 explicit ; amplitud ramp linear old ;", 5, 2},
    {"1 geostati 0.1 ; nlgeom rottol 5 submax monotoni ;", 7, bits(5.0f)},
    {"1 ctd 0.1 0.1 0.1 1 nocreep timemax 2 ; inc -3 ;", 4, 0},
    {"1 random 1 100 50 1 2 10 200 50 1 2 ; ;", 31, 2},
    {"1 random 1 100 50 1 2 10 200 50 1 2 ; ;", 39, 10},
    {"1 random 1 100 50 1 2 10 200 50 1 2 ; ;", 63, 50},
    {"1 ssdyn 1 100 50 1 2 ; ;", 63, bits(50.0f)},
};

TEST(AbaqusSteps, ProceduresAndOptionsFillTheirWords) {
  for (const word_case& c : word_cases) {
    SCOPED_TRACE(c.text);
    step_run r(c.text, text_input::typed);
    (void)r.step();
    // A lower bound rather than an exact size, because frequency ranges lengthen the record beyond
    // its 60 fixed words.
    ASSERT_GE(r.records().size(), 60u);
    EXPECT_EQ(r.records()[static_cast<std::size_t>(c.word - 1)], c.expected);
  }
}

// A load is stored even when its curve number is reported. The three loads add 10 words each to
// the fixed 60, which makes 90, and start at offsets 60, 70 and 80 with their curve numbers 2, 0
// and 1.
TEST(AbaqusSteps, LoadsJoinTheListAfterTheirCurveTest) {
  step_run r("1 static 0.1 0.1 1 ; abcload blc 2 fd abcload blc 0 fc abdload blc 1 pr ;");
  const std::string out = r.step();
  EXPECT_NE(out.find(" warning - load curve number        2 is not defined\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" error - load curve number        0 out of range\n"), std::string::npos) << out;
  // The undefined curve is only a warning and does not count; the one error comes from curve
  // number 0.
  EXPECT_EQ(r.errors(), 1);  // counted, and the file goes on
  ASSERT_EQ(r.records().size(), 90u);
  EXPECT_EQ(r.records()[39], 3);  // loads
  EXPECT_EQ(r.records()[60], 2);
  EXPECT_EQ(r.records()[61], 1);
  EXPECT_EQ(r.records()[62], 0);  // load words 3-10
  EXPECT_EQ(r.records()[70], 0);
  EXPECT_EQ(r.records()[71], 0);
  EXPECT_EQ(r.records()[80], 1);
  EXPECT_EQ(r.records()[81], -1);
}

struct error_case {
  std::string_view text;  // typed
  std::string_view message;
};

// The two alpha cases lie just outside the accepted range on either side; the values -0.333 and 0
// themselves pass in word_cases. Words quoted at the start of a message are padded to 8 columns,
// as in "x        is".
constexpr error_case error_cases[] = {
    {"0", " error - step sequence number must be positive"},
    {"1 settle", " error - illegal step procedure"},
    {"1 static 0 0.1 1", " error - tolerance must be positive"},
    {"1 static 0.1 0.1 1 tmmninc 0", " error - time must be positive"},
    {"1 dynamic explicit 0.1 1 alpha -0.4", " error - damping parameter must be between -.333 and 0"},
    {"1 dynamic explicit 0.1 1 alpha 0.1", " error - damping parameter must be between -.333 and 0"},
    {"1 buckle dead x", " error - x        is an illegal procedure option"},
    {"1 buckle sideways", " error - illegal buckle procedure option"},
    {"1 heat 0.1 0.1 1 0.01 endcon x", " error - illegal end condition"},
    {"1 response ;", " error - missing first response spectrum"},
    {"1 response quake", " error - quake    is an undefined Response Spectrum"},
    {"1 random 1 100 50 1 2 :", " error - :        is an illegal list terminator"},
    {"1 static 0.1 0.1 1 ; abdload blc 1 fc", " error - illegal ABAQUS LOAD option"},
    {"1 static 0.1 0.1 1 ; abcload set", " error - illegal option to select a set"},
    {"1 static 0.1 0.1 1 ; bogus", " error - bogus    is an illegal ABAQUS step option"},
};

// Neither array may grow, not even by an index entry. The texts that fail after the procedure's
// ";" show that nothing is written until the step options have been read as well.
TEST(AbaqusSteps, ErrorsEndTheCommandAndStoreNothing) {
  for (const error_case& c : error_cases) {
    SCOPED_TRACE(c.text);
    step_run r(c.text, text_input::typed);
    const std::string out = r.step();
    EXPECT_NE(out.find(std::string(c.message) + "\n"), std::string::npos) << out;
    EXPECT_EQ(r.records().size(), 0u);
    EXPECT_EQ(r.index().size(), 0u);
  }
}

// Bad values here cost only their own option: after "cycle -3" the reader goes on, the record is
// stored at its full 60 words, and word 3, the cycle limit, stays 0.
TEST(AbaqusSteps, ErrorsInTheStepOptionsLetTheStepBeStored) {
  step_run r("1 static 0.1 0.1 1 ;\ncycle -3\nrottol 0\namplitud x\n;\n", text_input::typed);
  const std::string out = r.step();
  EXPECT_NE(out.find(" error - maximum iterations must be non-negative\n"), std::string::npos) << out;
  ASSERT_EQ(r.records().size(), 60u);
  EXPECT_EQ(r.records()[2], 0);
}

}  // namespace
}  // namespace hf::solver::abaqus_step_test
