/*
 * Checks the graph settings reader, environment lookup, numeric graphics queries, sleep conversion
 * and word arithmetic, mostly through tables of inputs and expected answers. The settings tests
 * write a small file, open it by a blank-terminated name, and pass the returned stream on to the
 * reader of reals, which continues where the header ended. Environment tests change the process's
 * variables through a guard that puts them back. The graphics test works on the shared window
 * table and resets it before and after.
 */
#include "platform/graphics_services.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/display/display.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "temp_folder.h"

namespace hf::platform {
namespace {

using testing::temp_folder;

// Expected values stand in the order kind, colour, first, second, lines. In the first case two
// comments, the kind, the colour and the integers make 5 lines. The long comment gives two chunks
// plus three header lines, also 5. Failures differ by kind and count: no kind line ends at kind 0
// with 3 lines, a bad integer line at kind 1 with 2.
TEST(GraphSettings, ReadsHeaderOrTellsFailuresApartByLines) {
  temp_folder folder;
  const struct {
    const char* what;
    const char* content;  // nullptr: no file
    bool opens;
    graph_settings expected;
  } cases[] = {
      {"radial after comments", "first comment\nsecond\nRADIAL GRAPH\nRGB TRUE\n12 7\n", true,
       {1, 1, 12, 7, 5}},
      {"linear without colour", "LINEAR GRAPH of levels\nRGB FALSE\n-3   40\n", true, {2, 0, -3, 40, 3}},
      // A 40-character line is read as two chunks, both counted.
      {"long comment line", "0123456789012345678901234567890123456789\nLINEAR GRAPH\nRGB TRUE\n1 2\n",
       true, {2, 1, 1, 2, 5}},
      {"blank line after the kind", "LINEAR GRAPH\n\n12 7\n", false, {2, 0, 0, 0, 2}},
      {"no kind line", "one\ntwo\nthree\n", false, {0, 0, 0, 0, 3}},
      {"one integer only", "RADIAL GRAPH\nRGB TRUE\n12 x\n", false, {1, 1, 0, 0, 2}},
      {"kind is the last line", "RADIAL GRAPH\n", false, {1, 0, 0, 0, 1}},
      {"missing file", nullptr, false, {0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.content ? folder.write("settings", c.content) : folder.file("none");
    graph_settings got;
    // A value no case expects, so that even a missing file must set the count to 0.
    got.lines = 99;
    std::FILE* stream = open_graph_settings(path + "   ", got);
    EXPECT_EQ(stream != nullptr, c.opens);
    // The stream is null for the cases that fail to open, and close_stream is called for those
    // too.
    close_stream(stream);
    EXPECT_EQ(got.lines, c.expected.lines);
    EXPECT_EQ(got.kind, c.expected.kind);
    // After a failure only the kind and the line count are compared.
    if (c.opens) {
      EXPECT_EQ(got.colour, c.expected.colour);
      EXPECT_EQ(got.first, c.expected.first);
      EXPECT_EQ(got.second, c.expected.second);
    }
  }
}

TEST(GraphSettings, NameMustEndInABlank) {
  temp_folder folder;
  const std::string path = folder.write("settings", "RADIAL GRAPH\nRGB TRUE\n1 2\n");
  graph_settings got;
  EXPECT_EQ(open_graph_settings(path, got), nullptr);  // may have been cut: not opened
  EXPECT_EQ(got.lines, 0);
  // Blanks alone end a name of no characters, which opens nothing.
  EXPECT_EQ(open_graph_settings("    ", got), nullptr);
  std::FILE* stream = open_graph_settings(path + " ", got);
  EXPECT_NE(stream, nullptr);
  close_stream(stream);
}

TEST(GraphSettings, ReadRealsFollowsTheHeaderAndStopsAtABadValue) {
  temp_folder folder;
  const std::string path =
      folder.write("settings", "RADIAL GRAPH\nRGB FALSE\n2 3\n0.25 1e3\n1.5 2 x 4\n");
  graph_settings header;
  std::FILE* stream = open_graph_settings(path + " ", header);
  ASSERT_NE(stream, nullptr);

  std::array<float, 2> first{};
  // The first value is 0.25 and not 2, so opening has consumed both integers of the header and
  // left the stream just behind them.
  EXPECT_EQ(read_reals(stream, first), 2);
  EXPECT_EQ(first[0], 0.25f);
  EXPECT_EQ(first[1], 1000.0f);

  std::array<float, 3> next{};
  // A negative result carries the count read before the bad value: 1.5 and 2 are stored, then the
  // x stops the read, giving -2.
  EXPECT_EQ(read_reals(stream, next), -2);
  EXPECT_EQ(next[0], 1.5f);
  EXPECT_EQ(next[1], 2.0f);

  std::array<float, 1> at_letter{};
  // With no value read before the failure the result is 0. The letter is not skipped, so the 4
  // behind it is not reached.
  EXPECT_EQ(read_reals(stream, at_letter), 0);  // still at the letter
  close_stream(stream);
}

// Sets or clears an environment variable for one test and restores it after.
class scoped_env {
 public:
  scoped_env(const char* name, const char* value) : name_(name) {
    // The old value is copied before the variable is changed, because setenv may invalidate the
    // pointer that getenv returned.
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) ::setenv(name, value, 1);
    else ::unsetenv(name);
  }
  ~scoped_env() {
    if (had_) ::setenv(name_.c_str(), old_.c_str(), 1);
    else ::unsetenv(name_.c_str());
  }
  // A copy would restore the variable a second time, possibly after a later change.
  scoped_env(const scoped_env&) = delete;
  scoped_env& operator=(const scoped_env&) = delete;

 private:
  std::string name_, old_;
  // Tells a variable that was unset from one that was set to an empty string, so the destructor
  // can unset the former.
  bool had_ = false;
};

TEST(Environment, LooksUpTheNamedVariable) {
  const scoped_env homepath("HOMEPATH", "/users/ann");
  const scoped_env home("HOME", "/home/ann");
  const scoped_env lower("home", "lower case");
  const scoped_env value("HF_TEST_VALUE", "abcdefghij");
  const scoped_env unset("HF_TEST_UNSET", nullptr);
  const struct {
    const char* name;
    int n;
    std::size_t capacity;
    const char* expected;  // the value's start after the call; "=" marks an unchanged value
    int length;
  } cases[] = {
      {"HOME", 4, 32, "/users/ann", 10},       // HOME is asked as HOMEPATH
      {"home", 4, 32, "lower case", 10},       // other case: the name as given
      {"HOMEPATH", 4, 32, "/users/ann", 10},   // the first n characters are the name
      {"HF_TEST_VALUEXYZ", 13, 32, "abcdefghij", 10},
      {"HF_TEST_VALUE", 13, 4, "abcd", 4},     // cut to the variable
      {"HF_TEST_UNSET", 13, 32, "=", 0},
      {"HF_TEST_VALUE", 0, 32, "=", 0},        // no name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<char, 32> buffer;
    buffer.fill('=');
    int length = -1;
    // The span may be shorter than the buffer. With capacity 4 the value is cut to "abcd", and the
    // fifth character, outside the span, must still be the fill.
    get_environment(c.name, c.n, std::span<char>(buffer.data(), c.capacity), length);
    EXPECT_EQ(length, c.length);
    const std::string expected(c.expected);
    EXPECT_EQ(std::string(buffer.data(), expected.size()), expected);
    EXPECT_EQ(buffer[expected.size()], '=');  // nothing filled behind the value
  }
}

TEST(Environment, HomeFallsBackToHomeWithoutHomepath) {
  // Must be unset here: when HOMEPATH exists, a request for HOME takes its value instead.
  const scoped_env homepath("HOMEPATH", nullptr);
  const scoped_env home("HOME", "/home/ann");
  std::array<char, 16> buffer{};
  int length = 0;
  get_environment("HOME", 4, buffer, length);
  EXPECT_EQ(std::string(buffer.data(), static_cast<std::size_t>(length)), "/home/ann");
}

TEST(GraphicsValue, AnswersByCode) {
  ASSERT_TRUE(display::open_display({}));
  window::reset_window_state();
  window::windows().table[0].width = 640;
  window::windows().table[0].height = 480;
  window::windows().table[3].number = 3;
  // Selects another slot first, so the final check for slot 0 shows that the queries changed the
  // selection. Codes 0 and 1 therefore answer with the size of slot 0, not of slot 3.
  window::select_window(3);

  const struct {
    int code, value;
  } cases[] = {{0, 640}, {1, 480}, {6, 3}, {7, 3}, {8, 2}, {10, 2}, {9, 1},
               {11, 1},  {16, 4},  {39, 100}, {5, 0}, {2, 0}, {-1, 0}, {40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(get_graphics_value(c.code), c.value);
  }
  EXPECT_EQ(window::get_current_window_number(), 0);  // the screen queries select slot 0
  window::reset_window_state();
}

TEST(SmallServices, SleepTakesWholeMilliseconds) {
  const struct {
    std::int32_t microseconds;
    std::uint32_t milliseconds;
  } cases[] = {{0, 0}, {999, 0},  // below one millisecond: no sleep
               {1000, 1}, {1999, 1}, {20'000, 20},
               {-1, 4'294'967}};  // taken as unsigned
  for (const auto& c : cases) {
    SCOPED_TRACE(c.microseconds);
    EXPECT_EQ(sleep_milliseconds(c.microseconds), c.milliseconds);
  }
  // A sleep lasts at least its time, however loaded the machine.
  const auto before = std::chrono::steady_clock::now();
  sleep_microseconds(20'000);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
}

TEST(SmallServices, WordDistanceIsSignedAndParityFollowsIt) {
  std::array<std::int32_t, 8> words{};
  EXPECT_EQ(word_distance(&words[1], &words[6]), 5);
  EXPECT_EQ(word_distance(&words[6], &words[1]), -5);  // later to earlier
  EXPECT_EQ(word_distance(&words[2], &words[2]), 0);
  EXPECT_EQ(address_word_parity(&words[1], &words[6]), 1);
  // The distance is -5 here, and the parity is still 1; a plain signed remainder by 2 would be -1.
  EXPECT_EQ(address_word_parity(&words[6], &words[1]), 1);
  EXPECT_EQ(address_word_parity(&words[1], &words[7]), 0);
}

}  // namespace
}  // namespace hf::platform
