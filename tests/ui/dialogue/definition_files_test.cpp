// The definition file chosen for a dialogue, its lookup (store first, then
// beside the executable, only a store copy ever removed) and the line reader.
#include "ui/dialogue/definition_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "definition_folder.h"
#include "platform/demo_file_store.h"

namespace hf::ui {
namespace {

using test_support::definition_folder;

// The stem depends on how the name begins, with case significant: "ANSYSET" selects ansys, but
// "ANS" is too short and "ansys" is in lower case, so both fall back to box. The phase selects the
// ending: 2 gives data1, 3 and 10 give data2, 4 gives data3, and 7 gives data without a number.
TEST(DefinitionFiles, FileNameByStemAndPhase) {
  struct row {
    const char* name;
    int32_t phase;
    const char* file;
  };
  const row rows[] = {
      {"ANSYSET", 2, "ansys.data1"}, {"LSNKX", 3, "lsdyna.data2"}, {"LSDYNA", 4, "lsdyna.data3"},
      {"MARCX", 10, "marc.data2"},   {"BLOCK", 2, "box.data1"},    {"ANS", 4, "box.data3"},
      {"ansys", 2, "box.data1"},     {"TP", 7, "box.data"},
  };
  for (const row& r : rows) EXPECT_EQ(definition_file_name(r.name, r.phase), r.file) << r.name << " " << r.phase;
}

TEST(DefinitionFiles, FoundBesideTheExecutableAndNeverRemoved) {
  definition_folder dir;
  const std::string path = dir.write("box.data2", {"SD a", "a !x!"});
  {
    // Phase 3 asks for box.data2, the file just written. The inner scope ends the life of f before
    // the file is checked again, so a removal by its destructor would show.
    definition_file f = find_dialogue_definitions(dir.prefix(), "SD", 3);
    ASSERT_TRUE(f.found());
    EXPECT_EQ(f.path(), path);
    EXPECT_FALSE(f.is_temporary());
  }
  EXPECT_TRUE(std::filesystem::exists(path));
  // Phase 4 asks for box.data3, which this folder does not have.
  EXPECT_FALSE(find_dialogue_definitions(dir.prefix(), "SD", 4).found());
}

TEST(DefinitionFiles, StoreCopyComesFirstAndIsTheOnlyFileRemoved) {
  definition_folder dir;
  const std::string beside = dir.write("box.data1", {"TP a", "a #beside|"});
  const std::string stored = dir.write("stored", {"TP a", "a #stored|"});
  // The store is written with this image file as its base, and plain text is enough for it.
  const std::string image = dir.write("image", {"not a program"});
  // The entry carries the name that the lookup asks for, while its contents come from a file with
  // another name. The text read back thus tells the store copy from the one beside the executable.
  const std::vector<platform::demo_store_input> entries{{"box.data1", stored}};
  ASSERT_EQ(platform::write_demo_store(image, dir.file("store"), entries), platform::store_write_status::ok);
  ::setenv(platform::demo_store_variable, dir.file("store").c_str(), 1);
  std::string copy;
  {
    definition_file f = find_dialogue_definitions(dir.prefix(), "TP", 2);
    ASSERT_TRUE(f.found());
    EXPECT_TRUE(f.is_temporary());
    // The path is kept outside the scope, because the check for removal comes after the owner is
    // gone.
    copy = f.path();
    definition_reader r(copy);
    definition_line line{};
    int32_t length = 0;
    ASSERT_EQ(r.read(line, length), definition_read::line);
    ASSERT_EQ(r.read(line, length), definition_read::line);
    EXPECT_EQ(std::string(line.data(), static_cast<std::size_t>(length)), "a #stored|");
    // Moving hands over the duty to remove the copy. The file must survive the move itself and
    // disappear when the new owner goes out of scope.
    definition_file moved = std::move(f);
    EXPECT_TRUE(std::filesystem::exists(copy));
  }
  ::unsetenv(platform::demo_store_variable);
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_TRUE(std::filesystem::exists(beside));
  EXPECT_TRUE(std::filesystem::exists(stored));
}

TEST(DefinitionFiles, GatheringJoinsBothContinuationFormsAndStopsAtTheNextItem) {
  definition_folder dir;
  const std::string long_line(60, 'z');  // read as its first 50 columns
  const std::string p = dir.write("f", {"a $(T)[x]one", "  more\r", "a.1 B C", "", "  " + long_line, "b !lit!"});
  definition_reader r(p);
  definition_line line{};
  int32_t length = 0;
  ASSERT_EQ(r.read(line, length), definition_read::line);
  // The result is the column where the text after the name and its blank begins, here 3. It is 0
  // when no blank follows the name, as with "a $", which is followed by "(".
  ASSERT_EQ(line_begins_with_name(line, "a"), 3);
  EXPECT_EQ(line_begins_with_name(line, "a $"), 0);
  std::string text;
  // Gathering has to read the first line of the next item to know where to stop. That line stays
  // in the buffer, so the caller goes on with "b" without reading again.
  ASSERT_EQ(gather_item_text(r, "a", line, length, text), definition_read::line);
  // The blank line keeps the length of "a.1 B C" (7): columns 3 to 7.
  EXPECT_EQ(text, "$(T)[x]onemore@1 B C@     " + std::string(48, 'z'));
  EXPECT_EQ(line_begins_with_name(line, "b"), 3);
  text.clear();
  // The end of the file also ends an item, and the text gathered up to there is still delivered.
  EXPECT_EQ(gather_item_text(r, "b", line, length, text), definition_read::end);
  EXPECT_EQ(text, "!lit!");
  EXPECT_EQ(r.line_count(), 6);

  r.rewind();
  ASSERT_EQ(r.read(line, length), definition_read::line);
  text.clear();
  // With a limit of 12, the 10 characters of the first line and "mo" of the continuation fit. The
  // text is cut there and the overflow is reported.
  EXPECT_EQ(gather_item_text(r, "a", line, length, text, 12), definition_read::too_long);
  EXPECT_EQ(text.size(), 12u);
}

}  // namespace
}  // namespace hf::ui
