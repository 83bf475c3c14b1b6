// The binary IGES cache: record framing in 1024-byte segments and a write,
// index and read round trip.
#include "io/iges/iges_binary_cache.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

#include "run/run_context.h"

namespace hf::io {
namespace {

// Assembles four bytes, lowest first, so 00 04 00 00 gives 1024 on any host byte order. Each byte
// is widened to unsigned before its shift, since a top byte of 0x80 shifted by 24 would not fit a
// signed int. The caller must keep at + 3 inside the vector.
uint32_t word_at(const std::vector<unsigned char>& b, std::size_t at) {
  return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}

// mkstemp fills in the X's and creates an empty file, so the name returned already exists on disk
// and each test has to remove it.
std::string temporary_name() {
  std::string name = ::testing::TempDir() + "iges_cache_XXXXXX";
  const int fd = mkstemp(name.data());
  if (fd >= 0) close(fd);
  return name;
}

TEST(IgesBinaryCache, LongRecordsAreCutIntoSegments) {
  const std::string name = temporary_name();
  run::unit_files units;
  ASSERT_EQ(units.open_replacement(58, name, run::unit_form::unformatted), run::io_ok);
  // 1200 bytes make one full segment of 1024 and a second of 176.
  std::vector<std::byte> record(1200, std::byte{7});
  ASSERT_EQ(write_iges_cache_record(units, 58, record), run::io_ok);
  ASSERT_EQ(units.close(58), run::io_ok);
  std::FILE* f = std::fopen(name.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // The open stream still reads the unlinked file, and a failed assertion further down leaves
  // nothing behind.
  std::remove(name.c_str());
  // Larger than the 1216 bytes expected, so that surplus output shows up in the size check instead
  // of being cut off.
  std::vector<unsigned char> bytes(2000);
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  ASSERT_EQ(bytes.size(), 4u + 1024 + 4 + 4 + 176 + 4);
  EXPECT_EQ(word_at(bytes, 0), 1024u);
  EXPECT_EQ(word_at(bytes, 1028), 1024u);
  // The second segment starts at 4 + 1024 + 4 = 1032. Its length words, before and after the data,
  // carry the top bit, which the first segment's leave clear.
  EXPECT_EQ(word_at(bytes, 1032), 0x8000'0000u | 176u);
  EXPECT_EQ(word_at(bytes, 1032 + 4 + 176), 0x8000'0000u | 176u);
  std::rewind(f);
  std::vector<std::byte> back;
  EXPECT_EQ(read_iges_cache_record(f, back), 0);
  EXPECT_EQ(back, record);
  EXPECT_EQ(read_iges_cache_record(f, back), -1);
  std::fclose(f);
}

TEST(IgesBinaryCache, WrittenEntitiesAreIndexedAndReadBackInAnyOrder) {
  run::run_context rc;
  ASSERT_TRUE(rc.ws.allocate(100'000));
  ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::iges_cache_index, 0));
  const std::string name = temporary_name();
  iges_cache_state c;
  // 300 words are 1200 bytes, so this entity is longer than one segment; the small one fits
  // easily.
  std::vector<int32_t> big(300), small{5, -6, 7};
  std::iota(big.begin(), big.end(), 1);
  ASSERT_EQ(create_iges_cache_file(rc.io, c, name), 0);
  ASSERT_EQ(write_iges_cache_entity(rc.io, c, 11, big), 0);
  ASSERT_EQ(write_iges_cache_entity(rc.io, c, -12, small), 0);
  ASSERT_EQ(close_iges_cache_file(rc.io, c), 0);
  ASSERT_EQ(open_iges_cache_file(rc, c, name), 0);
  EXPECT_EQ(c.entry_count, 2);
  int32_t n = 0;
  // The key is matched with its sign, and n receives the entity's length in 32-bit words.
  EXPECT_EQ(find_cached_iges_record(rc, c, -12, n), 1);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(find_cached_iges_record(rc, c, 99, n), -1);
  std::vector<int32_t> data;
  ASSERT_EQ(read_iges_cache_entity(rc, c, -12, data), 0);
  EXPECT_EQ(data, small);
  ASSERT_EQ(read_iges_cache_entity(rc, c, 11, data), 0);  // earlier: rewinds
  EXPECT_EQ(data, big);
  EXPECT_NE(read_iges_cache_entity(rc, c, 99, data), 0);
  // The user's own file is never deleted.
  reset_iges_cache_reading(c);
  std::FILE* still = std::fopen(name.c_str(), "rb");
  EXPECT_NE(still, nullptr);
  if (still) std::fclose(still);
  std::remove(name.c_str());
}

TEST(IgesBinaryCache, ACacheNeverReplacesAFileTheRunReads) {
  // Neither the file being read (the command file) nor the IGES file of the
  // model, held after its read, is written over; another name is.
  run::run_context rc;
  const std::string model = temporary_name();
  {
    std::FILE* f = std::fopen(model.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("model\n", f);
    std::fclose(f);
  }
  iges_cache_state c;
  ASSERT_EQ(rc.io.units.open_input(12, model), run::io_ok);
  EXPECT_EQ(create_iges_cache_file(rc.io, c, model), 1);
  // The hold is taken while unit 12 is still open on the model; the refusal after the close rests
  // on it.
  rc.io.units.hold_as_read(12);
  ASSERT_EQ(rc.io.units.close(12), run::io_ok);
  EXPECT_EQ(create_iges_cache_file(rc.io, c, model), 1);
  EXPECT_FALSE(c.writing);
  std::FILE* f = std::fopen(model.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char text[16] = {};
  EXPECT_NE(std::fgets(text, sizeof text, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(text, "model\n");
  // This file exists too, so the refusals above come from the model being read, not from its mere
  // presence.
  const std::string other = temporary_name();
  EXPECT_EQ(create_iges_cache_file(rc.io, c, other), 0);
  EXPECT_EQ(close_iges_cache_file(rc.io, c), 0);
  std::remove(model.c_str());
  std::remove(other.c_str());
}

TEST(IgesBinaryCache, AnEmptyCacheHoldsHeaderAndEndOnly) {
  run::run_context rc;
  ASSERT_TRUE(rc.ws.allocate(10'000));
  ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::iges_cache_index, 0));
  const std::string name = temporary_name();
  iges_cache_state c;
  ASSERT_EQ(create_iges_cache_file(rc.io, c, name), 0);
  ASSERT_EQ(close_iges_cache_file(rc.io, c), 0);
  ASSERT_EQ(open_iges_cache_file(rc, c, name), 0);
  EXPECT_EQ(c.entry_count, 0);
  std::remove(name.c_str());
}

}  // namespace
}  // namespace hf::io
