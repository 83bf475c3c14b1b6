/*
 * Runs the platform services against the real system: files in a temporary folder, the heap, the
 * clock, host and user names, and console input read from temporary streams. The byte file tests
 * compare what a handle reports with what is then on disk. The saved text line and errno outlive a
 * call, so the tests using them rely on the order of their own calls, and both saved line tests
 * end by clearing it. The console tests cover reading whole lines as well as the functions that
 * decide where a long line is cut.
 */
#include "platform/system_services.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "../support/typed_line_cases.h"
#include "temp_folder.h"

namespace hf::platform {
namespace {

using testing::read_file;
using testing::temp_folder;

constexpr int access_write = static_cast<int>(byte_file_access::write_only);
constexpr int access_read = static_cast<int>(byte_file_access::read_only);
constexpr int access_read_write = static_cast<int>(byte_file_access::read_write);

TEST(ByteFile, StatusNewAndOldCheckExistence) {
  temp_folder folder;
  const std::string existing = folder.write("existing", "x");
  const std::string missing = folder.file("missing");
  const struct {
    const char* what;
    std::string name;
    const char* status;
    int access;
    bool opens;
  } cases[] = {
      {"new on an existing file", existing, "new", access_read_write, false},
      {"NEW on an existing file", existing, "NEW", access_write, false},
      {"old on a missing file", missing, "old", access_read_write, false},
      {"old read on a missing file", missing, "old", access_read, false},
      {"unknown access code", existing, "unknown", 3, false},
      {"empty name", "", "unknown", access_read_write, false},
      {"old on an existing file", existing, "old", access_read, true},
      {"unknown status reads", existing, "unknown", access_read, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int handle = open_byte_file(c.name, c.status, c.access);
    EXPECT_EQ(handle >= 0, c.opens);
    close_byte_file(handle);
  }
  EXPECT_FALSE(std::filesystem::exists(missing));  // the refused opens created nothing
  EXPECT_EQ(read_file(existing), "x");

  const int handle = open_byte_file(missing, "new", access_read_write);
  ASSERT_GE(handle, 0);
  close_byte_file(handle);
  EXPECT_TRUE(std::filesystem::exists(missing));
}

TEST(ByteFile, WritesKeepLengthUntilTheSizeIsCut) {
  temp_folder folder;
  const std::string path = folder.write("hundred", std::string(100, '#'));
  const int handle = open_byte_file(path, "old", access_read_write);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(tell_byte_file(handle), 0);
  EXPECT_EQ(write_byte_block(handle, "0123456789", 10), 0);
  EXPECT_EQ(tell_byte_file(handle), 10);
  // Opening with "old" does not truncate: the ten bytes replace the first ten of the 100 and the
  // other 90 stay.
  EXPECT_EQ(std::filesystem::file_size(path), 100u);
  EXPECT_EQ(set_byte_file_size(handle, tell_byte_file(handle)), 0);
  EXPECT_EQ(std::filesystem::file_size(path), 10u);
  EXPECT_EQ(seek_byte_file(handle, 4), 4);
  const int32_t word = 0x41424344;
  // Two bytes of the word go out in memory order. On a little-endian machine 0x41424344 starts
  // with 0x44 0x43, so "DC" replaces the "45" at offset 4.
  EXPECT_EQ(write_bytes(handle, &word, 2), 0);
  EXPECT_EQ(seek_byte_file_end(handle), 10);
  close_byte_file(handle);
  EXPECT_EQ(read_file(path), "0123DC6789");
}

TEST(ByteFile, StringWritesATrailingNul) {
  temp_folder folder;
  const std::string path = folder.file("string");
  const int handle = open_byte_file(path, "new", access_write);
  ASSERT_GE(handle, 0);
  EXPECT_EQ(write_byte_string(handle, "hello", 5), 0);
  // The length given is 5 but the position is 6, as the NUL is written on top of it.
  EXPECT_EQ(tell_byte_file(handle), 6);
  close_byte_file(handle);
  EXPECT_EQ(read_file(path), std::string("hello\0", 6));
  // Writing and resizing report 1 on failure and 0 on success; the handle that stands for no file
  // must fail in both.
  EXPECT_EQ(write_byte_block(no_byte_file, "x", 1), 1);
  EXPECT_EQ(set_byte_file_size(no_byte_file, 0), 1);
}

TEST(ByteOrder, SwapsAndMoves) {
  uint32_t four = 0;
  const unsigned char in[4] = {1, 2, 3, 4};
  std::memcpy(&four, in, 4);
  swap_bytes_4(four);
  unsigned char out[4];
  std::memcpy(out, &four, 4);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[3], 1);
  int32_t signed_four = -2;  // 0xfffffffe
  swap_bytes_4(signed_four);
  EXPECT_EQ(static_cast<uint32_t>(signed_four), 0xfeffffffu);
  uint16_t two = 0x1234;
  swap_bytes_2(two);
  EXPECT_EQ(two, 0x3412);

  char text[] = "abcdefgh";
  // The source abcd and the target share the place of cd. A plain forward copy would read bytes it
  // had already replaced and give abababgh.
  move_bytes(text + 2, text, 0, 4);  // overlapping
  EXPECT_STREQ(text, "ababcdgh");
  char copy[3] = {};
  // The third argument is an offset into the source: two bytes from offset 1. The zeroed third
  // byte of copy ends the string.
  move_bytes(copy, "xyz", 1, 2);
  EXPECT_STREQ(copy, "yz");
}

TEST(Memory, BlocksKeepTheirContentsWhenResized) {
  memory_noop();
  auto* block = static_cast<char*>(allocate_memory(16));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "0123456789abcdef", 16);
  auto* bigger = static_cast<char*>(reallocate_memory(block, 1 << 20));
  ASSERT_NE(bigger, nullptr);
  EXPECT_EQ(std::memcmp(bigger, "0123456789abcdef", 16), 0);
  free_memory(bigger);
  free_memory(nullptr);
}

TEST(SecondsClock, CountsOnAcrossTheCounterWrap) {
  seconds_clock clock;
  // The first call ties the counter reading to the given time; later results are that time plus
  // the whole seconds counted since.
  EXPECT_EQ(advance_seconds_clock(clock, 4'294'960'000u, 1'000'000'000), 1'000'000'000);
  EXPECT_EQ(advance_seconds_clock(clock, 4'294'966'000u, 0), 1'000'000'006);  // time() is read only at the start
  // 2^32 ms = 4,294,967.296 s: after the wrap the count goes on.
  EXPECT_EQ(advance_seconds_clock(clock, 3'000u, 0), 1'000'000'010);
  // From the first reading to the wrap are 7,296 ms; with the 10,000 after it that makes 17,296
  // ms, so 17 whole seconds.
  EXPECT_EQ(advance_seconds_clock(clock, 10'000u, 0), 1'000'000'017);
}

TEST(SecondsClock, DateIsInFullYears) {
  date_time when;
  const int64_t seconds = get_date_time(when);
  EXPECT_GT(seconds, 1'600'000'000);
  EXPECT_GE(when.year, 2020);
  EXPECT_GE(when.month, 1);
  EXPECT_LE(when.month, 12);
  EXPECT_GE(when.day, 1);
  EXPECT_LE(when.hour, 23);
  std::string text;
  EXPECT_EQ(get_date_text(text), 25);
  ASSERT_EQ(text.size(), 25u);
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.substr(20, 4), std::to_string(when.year));
}

TEST(Names, HostAndUserAreCutToTheRoomGiven) {
  std::string name = "old";
  EXPECT_EQ(get_host_name(name, 0), 0);
  EXPECT_EQ(name, "");
  const int full = get_host_name(name, 100);
  EXPECT_EQ(full, static_cast<int>(name.size()));
  if (full > 1) {
    std::string shorter;
    // The room counts characters only, with nothing set aside for a NUL, so a room of 1 still
    // yields one character.
    EXPECT_EQ(get_host_name(shorter, 1), 1);
    EXPECT_EQ(shorter, name.substr(0, 1));
  }
  EXPECT_EQ(get_user_name(name, -1), 0);
  const int user = get_user_name(name, 40);
  EXPECT_EQ(user, static_cast<int>(name.size()));
  // A user name has its own limit of 31 characters, which holds although the room here is 40.
  EXPECT_LE(name.size(), 31u);
}

TEST(ErrorText, GivesTheErrorAndClearsIt) {
  std::string text = "old";
  errno = ENOENT;
  get_error_text(text);
  EXPECT_EQ(text, std::strerror(ENOENT));
  EXPECT_EQ(errno, 0);
  get_error_text(text);
  EXPECT_EQ(text, "");
}

TEST(SavedTextLine, StoresClearsAndFetches) {
  // The second argument picks the action: -1 stores, 0 clears, and a positive value fetches with
  // that much room. Storing stops at the line feed, so 9 of the 16 bytes are kept.
  std::string text = std::string("model.igs\n\0junk", 16);
  EXPECT_EQ(store_text_line(text, -1), 9);
  std::string out = "unchanged";
  EXPECT_EQ(store_text_line(out, 9), -1);  // no room for the NUL
  EXPECT_EQ(out, "unchanged");
  EXPECT_EQ(store_text_line(out, 10), 9);
  EXPECT_EQ(out, "model.igs");
  std::string ten = "0123456789";
  EXPECT_EQ(store_text_line(ten, -1), 10);
  // The room includes the NUL, so ten characters need 11.
  EXPECT_EQ(store_text_line(out, 10), -1);
  std::string long_text(1000, 'x');
  EXPECT_EQ(store_text_line(long_text, -1), static_cast<int>(saved_text_line_capacity));
  EXPECT_EQ(store_text_line(out, 0), 0);
  EXPECT_EQ(store_text_line(out, 80), 0);
  EXPECT_EQ(out, "");
}

TEST(SavedTextLine, ReadRequestsSaveTheFileNameAndPostEvent6) {
  static int posted_type = 0;
  // The static's initializer runs once per process, so the value is set again for a repeated run.
  // It is static so that the lambda can write it without a capture.
  posted_type = 0;
  auto post = [](int type, int value) { posted_type = value == 0 ? type : -1; };
  std::string out;
  // The request word is matched with its case: "read" is refused and posts nothing, "Read" is
  // taken.
  EXPECT_EQ(accept_request_text("VAZ:read model.vaz", post), 0);
  EXPECT_EQ(posted_type, 0);
  EXPECT_EQ(accept_request_text("VAZ:Read model.vaz", post), 1);
  EXPECT_EQ(posted_type, read_request_event_type);
  EXPECT_EQ(store_text_line(out, 80), 9);
  EXPECT_EQ(out, "model.vaz");
  EXPECT_EQ(store_text_line(out, 0), 0);
}

// Runs the console reader over the given input; returns what it printed.
std::string read_lines(const std::string& input, std::string_view prompt, std::vector<std::string>& lines) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::fwrite(input.data(), 1, input.size(), in);
  // A stream just written must be repositioned before it can be read, and the reader has to start
  // at the first byte.
  std::rewind(in);
  std::string line;
  while (read_console_line_from(in, out, prompt, line) == console_read::line)
    lines.push_back(line);
  EXPECT_EQ(line, "");
  std::string printed(4096, '\0');
  std::rewind(out);
  printed.resize(std::fread(printed.data(), 1, printed.size(), out));
  std::fclose(in);
  std::fclose(out);
  return printed;
}

TEST(ConsoleLine, ReadsLinesUntilTheEndOfInput) {
  std::vector<std::string> lines;
  const std::string printed =
      read_lines("block 1 2;\r\n" + std::string(100, 'x') + "\n\nlast\rline\r", " control>", lines);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "block 1 2;");
  // The 20 characters past 80 are dropped, not returned as a line of their own, which the count of
  // four confirms.
  EXPECT_EQ(lines[1], std::string(80, 'x'));
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], "last\rline");  // only a return before the line end is dropped
  std::string prompts;
  // Four lines take five prompts, because the read that finds the end of input prompts too.
  for (int k = 0; k < 5; ++k)
    prompts += " control>";
  EXPECT_EQ(printed, prompts);
}

// The first piece of a long console line: cut after the last blank of its
// first 80 characters, at 80 without one; a line of 80 or fewer is whole.
TEST(ConsoleLine, CutsALongLineAfterItsLastBlank) {
  const std::string blank_at_75 = std::string(74, 'x') + ' ' + std::string(25, 'y');
  const std::string blank_at_80 = std::string(79, 'x') + ' ' + "z";
  // In the last row the blank is the 81st character, outside the stretch searched, so the cut
  // falls at 80.
  const struct {
    std::string text;
    std::size_t piece;
  } rows[] = {
      {"", 0},
      {"block 1 2;", 10},
      {std::string(80, 'x'), 80},
      {std::string(79, 'x') + ' ', 80},
      {blank_at_75, 75},
      {blank_at_80, 80},
      {std::string(81, 'x'), 80},  // no blank: 80
      {std::string(80, 'x') + " y", 80},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    EXPECT_EQ(console_piece_length(r.text), r.piece);
  }
}

// A typed line runs as one in its pieces (the table's rows). Lines read
// from files are judged by the same walk.
TEST(ConsoleLine, KeepsCommentsAndQuotedItemsWholeAcrossTheCut) {
  for (const testing_support::typed_line_case& r : testing_support::typed_line_cases()) {
    SCOPED_TRACE(r.what);
    const typed_piece piece = first_typed_piece(r.text);
    EXPECT_EQ(piece.length, r.piece);
    EXPECT_EQ(piece.rest_is_comment, r.rest_is_comment);
  }
  // The walk over a line of a file: where it ends.
  EXPECT_EQ(walk_command_text("a { b", 80).state, line_end_state::in_brace_comment);
  EXPECT_EQ(walk_command_text("a \"b", 80).state, line_end_state::in_quoted_item);
  EXPECT_EQ(walk_command_text("a \"b", 80).quote_column, 3u);
  EXPECT_EQ(walk_command_text(std::string(78, 'a') + " $", 80).state, line_end_state::in_comment);
  // A $ inside quotes starts no comment, and the closing quote brings the walk back to plain
  // items.
  EXPECT_EQ(walk_command_text("a \"$ b\" d", 80).state, line_end_state::in_items);
}

TEST(ConsoleLine, CutsLongPrompts) {
  std::vector<std::string> lines;
  EXPECT_EQ(read_lines("", std::string(100, 'p'), lines), std::string(console_prompt_max_chars, 'p'));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
}  // namespace hf::platform
