/*
 * Checks how option lines are found and turned into values, first on plain text and then through
 * the options file under HOME. The text tests need no file and fix the name matching, number
 * parsing and range limits. The remaining tests share a fixture that points HOME at a temporary
 * folder and restores it afterwards. They cover an absent file, a normal one, things that are not
 * regular files, and the memory ceiling with and without a limit.
 */
#include "platform/options_file.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "temp_folder.h"

namespace hf::platform {
namespace {

TEST(OptionsFile, FindsValuesByExactName) {
  constexpr std::string_view text =
      "# preferences\n"
      "ConfirmExit = False\r\n"
      "Font=\"Courier New\" 16 400 0\n"
      "  ; MemoryLen=1\n"
      "memorylen=9\n"
      "MemoryLen=64\n"
      "MemoryLen=128\n"
      "NoEquals\n"
      "NumButtons=";
  EXPECT_EQ(find_option_in_text(text, "ConfirmExit"), "False");
  EXPECT_EQ(find_option_in_text(text, "Font"), "\"Courier New\" 16 400 0");
  EXPECT_EQ(find_option_in_text(text, "MemoryLen"), "64");  // the first line wins, names keep their case
  // A name with an equals sign and nothing behind it is present with an empty value, while a line
  // without the sign counts as absent. This entry also ends the text without a line end.
  EXPECT_EQ(find_option_in_text(text, "NumButtons"), "");
  EXPECT_EQ(find_option_in_text(text, "NoEquals"), std::nullopt);
  EXPECT_EQ(find_option_in_text(text, "Missing"), std::nullopt);
}

// Letter case and surrounding blanks do not matter, but the whole word must match: "falsely"
// leaves the confirmation on, as do "No" and "0".
TEST(OptionsFile, ConfirmExitOffOnlyForFalse) {
  const struct {
    const char* value;
    bool off;
  } cases[] = {{"FALSE", true}, {"false", true}, {"False", true}, {" fAlSe ", true},
               {"No", false},   {"0", false},    {"", false},     {"falsely", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(exit_confirmation_is_off(c.value), c.off);
  }
}

// The result must fit a signed 32-bit number, at most 2147483647: 2147 gives 2147000000 and is
// kept, 2148 would give 2148000000 and yields 0.
TEST(OptionsFile, MemoryLenInMillionsOfBytes) {
  const struct {
    const char* value;
    int64_t bytes;
  } cases[] = {
      {"64", 64'000'000},
      {"abc", 0},
      {"", 0},
      {"12abc", 12'000'000},  // "%d" stops at a non-digit
      {"-5", 0},
      {"0", 0},
      {"2147", 2'147'000'000},
      {"2148", 0},
      {"99999999999999999999", 0},  // beyond what fits: absent
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(memory_size_from_text(c.value), c.bytes);
  }
}

// The largest accepted value is 1000000000 millions, which is 10^15 bytes; one more yields 0, the
// same answer as for zero, negative or non-numeric text.
TEST(OptionsFile, MemoryLimitInMillionsOfBytesBeyondTheLenRange) {
  const struct {
    const char* value;
    int64_t bytes;
  } cases[] = {
      {"200", 200'000'000},
      {"16000", 16'000'000'000},  // no 32-bit bound: a ceiling, not a block size
      {"1000000000", 1'000'000'000'000'000},
      {"1000000001", 0},
      {"0", 0},
      {"-1", 0},
      {"lots", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(memory_limit_from_text(c.value), c.bytes);
  }
}

// Points HOME at a folder of the test for its lifetime.
class OptionsHome : public ::testing::Test {
 protected:
  void SetUp() override {
    // The flag keeps an unset HOME apart from an empty one, so TearDown can restore either.
    if (const char* home = std::getenv("HOME")) saved_home_ = home, had_home_ = true;
    ::setenv("HOME", home_.path().c_str(), 1);
  }
  void TearDown() override {
    if (had_home_)
      ::setenv("HOME", saved_home_.c_str(), 1);
    else
      ::unsetenv("HOME");
  }
  testing::temp_folder home_;
  std::string saved_home_;
  bool had_home_ = false;
};

TEST_F(OptionsHome, AbsentFileGivesAbsentValuesAndCreatesNothing) {
  EXPECT_EQ(read_option("MemoryLen"), std::nullopt);
  EXPECT_EQ(get_memory_size_option(), 0);
  EXPECT_FALSE(std::filesystem::exists(home_.file(".hexforge")));
}

TEST_F(OptionsHome, ReadsTheOptionsFile) {
  std::filesystem::create_directory(home_.file(".hexforge"));
  home_.write(".hexforge/options", "MemoryLen=64\nConfirmExit=false\n");
  EXPECT_EQ(options_file_path(), home_.file(".hexforge/options"));
  EXPECT_EQ(read_option("ConfirmExit"), "false");
  EXPECT_EQ(get_memory_size_option(), 64'000'000);
}

// A FIFO, a folder or a device in place of the file is not read: the read
// neither waits for a writer nor takes what a device gives.
TEST_F(OptionsHome, OnlyARegularFileIsRead) {
  std::filesystem::create_directory(home_.file(".hexforge"));
  const std::string path = home_.file(".hexforge/options");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // Runs on its own thread because opening a FIFO for reading can block until a writer appears;
  // the test can then give up after five seconds instead of hanging.
  auto read = std::async(std::launch::async, [] { return read_option("MemoryLen"); });
  if (read.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    // A writer that comes and goes lets the waiting open and read end.
    const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    ADD_FAILURE() << "the read waits for a writer of the FIFO";
    read.wait();
  } else {
    EXPECT_EQ(read.get(), std::nullopt);
  }
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(read_option("MemoryLen"), std::nullopt);
  std::filesystem::remove(path);
  // This device supplies zero bytes without end, so a reader that looked for the end of the file
  // would not finish.
  std::filesystem::create_symlink("/dev/zero", path);
  EXPECT_EQ(read_option("MemoryLen"), std::nullopt);
  // Removes the link and not the device, so that the next write creates a regular file at this
  // path.
  std::filesystem::remove(path);
  home_.write(".hexforge/options", "MemoryLen=64\n");
  EXPECT_EQ(get_memory_size_option(), 64'000'000);
}

TEST_F(OptionsHome, MemoryCeilingIsTheLimitOrThePhysicalMemory) {
  // Taken while no limit is set, as the baseline for the fallback below.
  const int64_t physical = memory_ceiling_bytes();  // no options file yet
  EXPECT_GT(physical, 0);
  std::filesystem::create_directory(home_.file(".hexforge"));
  home_.write(".hexforge/options", "MemoryLimit=300\n");
  EXPECT_EQ(memory_ceiling_bytes(), 300'000'000);
  home_.write(".hexforge/options", "MemoryLimit=none\n");
  // A limit that is not a number counts as none, which gives the baseline again. The answers
  // follow each rewrite of the file, so an earlier limit does not linger.
  EXPECT_EQ(memory_ceiling_bytes(), physical);
}

}  // namespace
}  // namespace hf::platform
