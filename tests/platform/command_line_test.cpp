/*
 * Each test hands an argument vector to split_command_line and then reads the result back through
 * query functions that take no vector. The split result is therefore state shared by the whole
 * process, and a test must split again before it asks about new words. Most tests are tables whose
 * rows are run in one loop, with SCOPED_TRACE naming the row that failed. The last tests cover the
 * rebuilt command line and the search for an executable along a path list.
 */
#include "platform/command_line.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace hf::platform {
namespace {

// The words are taken by value, which gives writable buffers for the char* vector. They die when
// this function returns, yet the tests query afterwards, so the results must not depend on these
// buffers.
void split(std::vector<std::string> words) {
  std::vector<char*> argv;
  for (std::string& w : words)
    argv.push_back(w.data());
  // The vector ends in a null pointer as main's does, while the count passed on leaves it out.
  argv.push_back(nullptr);
  split_command_line(static_cast<int>(words.size()), argv.data());
}

struct split_case {
  const char* what;
  std::vector<std::string> argv;      // after the program name
  std::vector<std::string> expected;  // arguments 1 on
};

// A single word that is neither a flag nor contains = gets a separate "i=" in front, so
// {"model.txt"} yields two arguments. With two or more words nothing is inserted.
TEST(CommandLine, SplitsArgumentsAfterOwnPath) {
  const split_case cases[] = {
      {"program only", {}, {}},
      {"lone word names the command file", {"model.txt"}, {"i=", "model.txt"}},
      {"lone option with = is kept", {"o=out.txt"}, {"o=out.txt"}},
      {"lone flag stays a flag", {"-nogui"}, {"-nogui"}},
      {"quoted argument keeps its blank", {"my model.txt", "-v"}, {"my model.txt", "-v"}},
      {"two words: no i= inserted", {"i=a.txt", "-nogui"}, {"i=a.txt", "-nogui"}},
  };
  for (const split_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words{"hexforge"};
    words.insert(words.end(), c.argv.begin(), c.argv.end());
    split(words);
    // The count leaves out argument 0, so the row with the program name alone expects 0.
    ASSERT_EQ(count_arguments(), static_cast<int>(c.expected.size()));
    // Argument 0 is the path of the running executable, not the "hexforge" that was passed in.
    EXPECT_EQ(get_argument(0), find_own_executable());
    for (std::size_t k = 0; k < c.expected.size(); ++k)
      EXPECT_EQ(get_argument(static_cast<int>(k) + 1), c.expected[k]);
    // Outside the range the string query gives an empty string and the pointer query gives null,
    // so only the latter tells a missing argument from an empty one.
    EXPECT_EQ(get_argument(count_arguments() + 1), "");
    EXPECT_EQ(get_argument(-1), "");
    EXPECT_EQ(get_argument_ptr(count_arguments() + 1), nullptr);
  }
}

struct command_file_case {
  const char* what;
  std::vector<std::string> argv;   // after the program name
  std::vector<std::string> names;  // the command files named
};

// A bare word counts as a command file only if no option before it claims it as a value. In "-bg
// 0.5 0.25 1 a.hf" the option consumes three words and a.hf is left; "len = 64" likewise uses up
// all three of its words.
TEST(CommandLine, OptionValuesAreNoCommandFiles) {
  const command_file_case cases[] = {
      {"i= with its name", {"-nogui", "i=", "a.hf"}, {"a.hf"}},
      {"font name", {"-nogui", "-font", "Courier", "i=a.hf"}, {"a.hf"}},
      {"display name", {"-display", "host:0", "a.hf"}, {"a.hf"}},
      {"backing mode", {"-backing", "WhenMapped", "i=a.hf"}, {"a.hf"}},
      {"options known by their first characters", {"-fontname", "Courier", "-displays", "x", "i=a.hf"}, {"a.hf"}},
      {"three colour values", {"-bg", "0.5", "0.25", "1", "a.hf"}, {"a.hf"}},
      {"an option as the last argument", {"i=a.hf", "-font"}, {"a.hf"}},
      {"a value of o= and the len specifier", {"o=", "out", "len", "=", "64", "a.hf"}, {"a.hf"}},
      {"two files", {"a.hf", "b.hf"}, {"a.hf", "b.hf"}},
  };
  for (const command_file_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words{"hexforge"};
    words.insert(words.end(), c.argv.begin(), c.argv.end());
    split(words);
    EXPECT_EQ(command_file_arguments(), c.names);
  }
}

struct unknown_option_case {
  const char* what;
  std::vector<std::string> argv;     // after the program name
  std::vector<std::string> unknown;  // the words that are no option
};

// Flags must match whole and in the same case, so "-nogu" and "-V" are reported although "-nogui"
// and "-v" are known. A word following "o=" is its value even if it looks like an option, as "x=y"
// does.
TEST(CommandLine, WordsThatAreNoOption) {
  const unknown_option_case cases[] = {
      {"the file options and threads", {"i=a.hf", "o=out", "s=save", "threads=4", "-nogui"}, {}},
      {"the file options with their values apart", {"o=", "x=y", "s=", "v=w", "i=", "a.hf"}, {}},
      {"len in one word and in three, and a second len", {"len", "=", "64", "len=8", "a.hf"}, {}},
      {"an invalid threads= value is an option still", {"threads=abc", "a.hf"}, {}},
      {"colour values and a font name hold no option", {"-bg", "1", "0", "0", "-font", "a=b", "a.hf"}, {}},
      {"a typo of threads and an unknown word", {"thread=4", "a.hf", "HEXFORGE_THREADS=2"},
       {"thread=4", "HEXFORGE_THREADS=2"}},
      {"an unknown word ending in = takes its value", {"out=", "b.hf", "a.hf"}, {"out="}},
      {"the flags, the window options and the help requests", {"-nogui", "-v", "-display", "x", "-fontname", "f",
       "-backing", "b", "-h", "-help", "--help", "a.hf"}, {}},
      {"words with - that are no option", {"-q", "-nogu", "--nogui", "a.hf", "-V"}, {"-q", "-nogu", "--nogui", "-V"}},
  };
  for (const unknown_option_case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> words{"hexforge"};
    words.insert(words.end(), c.argv.begin(), c.argv.end());
    split(words);
    EXPECT_EQ(unknown_option_arguments(), c.unknown);
    // Each row names a.hf once, which shows that an unknown word neither swallows the file name
    // nor is taken for a file itself. For "out=" it also shows that b.hf was consumed as a value.
    EXPECT_EQ(command_file_arguments(), std::vector<std::string>{"a.hf"});
  }
}

TEST(CommandLine, OwnPathIsTheRunningExecutable) {
  const std::string own = find_own_executable();
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.front(), '/');
  struct stat info {};
  EXPECT_EQ(::stat(own.c_str(), &info), 0);
}

// Argument 1 is a0=1, so a47=1 is argument 48, the last index below max_arguments. The words from
// a48=1 on are dropped without disturbing those before them.
TEST(CommandLine, IgnoresArgumentsBeyondTheTable) {
  std::vector<std::string> words{"hexforge"};
  for (int k = 0; k < 60; ++k)
    words.push_back("a" + std::to_string(k) + "=1");
  split(words);
  EXPECT_EQ(count_arguments(), max_arguments - 1);
  EXPECT_EQ(get_argument(max_arguments - 1), "a47=1");
  EXPECT_EQ(get_argument(max_arguments), "");
}

// An argument is quoted only when it holds a blank, but the path is quoted as soon as arguments
// follow it. Alone, it is returned bare.
TEST(CommandLine, RebuildsTheLineWithQuotedPath) {
  split({"hexforge", "my model.txt", "-v"});
  EXPECT_EQ(full_command_line(), "\"" + find_own_executable() + "\" \"my model.txt\" -v");
  split({"hexforge"});
  EXPECT_EQ(full_command_line(), find_own_executable());
}

TEST(CommandLine, FindsBareNameOnPath) {
  testing::temp_folder first, second;
  const std::string plain = second.write("hfprog", "#!/bin/sh\n");
  ::chmod(plain.c_str(), 0755);
  first.write("hfprog", "not executable");  // not executable: passed over

  // The list has empty elements at both ends and a folder with a trailing slash. The search must
  // get past the empty ones and still return the path spelt exactly as in plain.
  const std::string path_value = "::" + first.path() + ":" + second.path() + "/:";
  EXPECT_EQ(find_executable_on_path("hfprog", path_value), plain);
  EXPECT_EQ(find_executable_on_path("missing", path_value), std::nullopt);
  EXPECT_EQ(find_executable_on_path("hfprog", ""), std::nullopt);
  // A name containing a slash is not looked up along the list at all.
  EXPECT_EQ(find_executable_on_path("a/hfprog", path_value), std::nullopt);
}

}  // namespace
}  // namespace hf::platform
