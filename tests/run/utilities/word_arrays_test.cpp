/*
 * Checks the word-array helpers: copies in both directions, clearing, conversion to reals, list
 * filters and access to the material tables. Most helpers take spans and a count, and the tests
 * pin down which words change and which must stay. The two material tests address records that lie
 * end to end, by material number and word number, both counted from 1.
 */
#include "run/utilities/word_arrays.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace hf::run {
namespace {

TEST(WordCopies, OverlappingCopiesLoseNothing) {
  std::vector<int32_t> up{1, 2, 3, 0, 9};
  std::span<int32_t> a(up);
  // The destination starts one word above the source, so the copy must begin at the end: 3 goes to
  // the fourth place first, then 2, then 1. From the front, the first 1 would overwrite the 2
  // before it was read.
  copy_words_backward(a.subspan(1), a.first(3), 3);
  EXPECT_EQ(up, (std::vector<int32_t>{1, 1, 2, 3, 9}));

  std::vector<int32_t> down{0, 1, 2, 3, 9};
  std::span<int32_t> b(down);
  // Here the destination lies below the source, so going from the front reads each word before it
  // is overwritten.
  copy_words(b, b.subspan(1), 3);
  EXPECT_EQ(down, (std::vector<int32_t>{1, 2, 3, 3, 9}));
}

TEST(WordCopies, CountsOfZeroOrLessDoNothing) {
  std::vector<int32_t> words{1, 2, 3};
  const std::vector<int32_t> source{7, 8, 9};
  for (int64_t n : {0, -1}) {
    copy_words(words, source, n);
    copy_words_backward(words, source, n);
    zero_words(words, n);
  }
  EXPECT_EQ(words, (std::vector<int32_t>{1, 2, 3}));
  zero_words(words, 2);
  EXPECT_EQ(words, (std::vector<int32_t>{0, 0, 3}));
}

TEST(WordCopies, SparingClearLeavesEveryWordZero) {
  // Set words in the first, a middle and the short last stretch (and a
  // negative one, whose bits cancel no other), none in the stretches between.
  std::vector<int32_t> words(3 * 1024 + 17, 0);
  // The stretches start at 0, 1024, 2048 and 3072, the last with 17 words. The words set fall in
  // the first, the second (1500 and its last word, 2047) and the short one; the third stays zero
  // throughout.
  for (std::size_t at : {std::size_t{0}, std::size_t{1500}, std::size_t{2047}, words.size() - 1}) {
    words[at] = at == 1500 ? -1 : static_cast<int32_t>(at + 1);
  }
  // This word and the -1 before it add up to 0 though neither is zero, so summing them would hide
  // both.
  words[1501] = 1;
  clear_words_sparing_zero_pages(words);
  EXPECT_EQ(words, std::vector<int32_t>(3 * 1024 + 17, 0));
  clear_words_sparing_zero_pages({});
}

TEST(WordCopies, CountsBeyondTheArraysAreRefused) {
  std::vector<int32_t> small(2, 5);
  const std::vector<int32_t> source{1, 2, 3};
  // Debug builds run the statement in a child process and expect it to die with this message; with
  // NDEBUG it simply runs here and has to return.
  EXPECT_DEBUG_DEATH(copy_words(small, source, 3), "beyond the array");
  EXPECT_DEBUG_DEATH(zero_words(small, 4), "beyond the array");
  EXPECT_EQ(small.size(), 2u);
}

TEST(WordCopies, PointsAreCopiedInReverseOrder) {
  const std::vector<float> source{1, 2, 3, 4, 5, 6, 7, 8, 9};
  std::vector<float> reversed(9);
  copy_points_reversed(reversed, source, 3);
  EXPECT_EQ(reversed, (std::vector<float>{7, 8, 9, 4, 5, 6, 1, 2, 3}));
  std::vector<int32_t> words{1, 2, 3, 4, 5, 6};
  std::vector<int32_t> out(6);
  copy_points_reversed(out, words, 2);
  EXPECT_EQ(out, (std::vector<int32_t>{4, 5, 6, 1, 2, 3}));
}

TEST(WordCopies, DoublesBecomeNearestReals) {
  const float inf = std::numeric_limits<float>::infinity();
  const double largest = std::numeric_limits<float>::max();
  // The last value passes the largest float by about 3.4e29, far less than half the gap between
  // floats there (about 1e31), so it rounds back to that float, while 1e300 becomes infinity.
  const std::vector<double> source{1.5, -0.1, 1e300, -1e300, largest, largest * (1 + 1e-9)};
  std::vector<float> out(source.size());
  copy_double_to_real(out, source, static_cast<int64_t>(source.size()));
  EXPECT_EQ(out[0], 1.5f);
  EXPECT_EQ(out[1], -0.1f);
  EXPECT_EQ(out[2], inf);
  EXPECT_EQ(out[3], -inf);
  EXPECT_EQ(out[4], std::numeric_limits<float>::max());
  EXPECT_EQ(out[5], std::numeric_limits<float>::max());  // rounds down to it
  std::vector<double> nan{std::nan("")};
  copy_double_to_real(out, nan, 1);
  EXPECT_TRUE(std::isnan(out[0]));
}

TEST(ListFilters, KeepItemsInRangeKeepsTheirOrder) {
  // Both bounds belong to the range: with 2 to 6, the 6 stays while 9 and 1 go.
  struct range_case { std::vector<int32_t> in; int32_t lo, hi; std::vector<int32_t> out; };
  const range_case cases[] = {
      {{4, 9, 1, 6}, 2, 6, {4, 6}},
      {{}, 0, 1, {}},
      {{3, 3}, 3, 3, {3, 3}},
      {{1, 2}, 5, 4, {}},  // an empty range keeps nothing
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.in));
    std::vector<int32_t> list = c.in;
    const std::size_t n = keep_items_in_range(list, c.lo, c.hi);
    EXPECT_EQ(std::vector<int32_t>(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(n)),
              c.out);
  }
}

TEST(ListFilters, BlankKeywordListBlanksEveryKeyword) {
  std::vector<std::string> keywords{"block", "", "viewpoin"};
  blank_keyword_list(keywords);
  for (const auto& k : keywords) EXPECT_EQ(k, "        ");
}

TEST(MaterialTables, EntriesAreStoredAndFetchedByWordAndMaterial) {
  std::vector<int32_t> headers(2 * material_header_words);
  std::vector<int32_t> properties(2 * material_property_words);
  float real = 2.5f;
  int32_t integer = 17;
  ASSERT_TRUE(access_table_entry(headers, properties, table_access::store, table_kind::integer,
                                 real, integer, 3, 2));
  // Word 3 of material 2 follows one 10-word record: (2 - 1) x 10 + 3 - 1 = 12.
  EXPECT_EQ(headers[12], 17);
  ASSERT_TRUE(access_table_entry(headers, properties, table_access::store, table_kind::real, real,
                                 integer, 175, 1));
  EXPECT_EQ(std::bit_cast<float>(properties[174]), 2.5f);

  // Cleared first, so the values compared below can come only from the fetch.
  real = 0;
  integer = 0;
  ASSERT_TRUE(access_table_entry(headers, properties, table_access::fetch, table_kind::integer,
                                 real, integer, 3, 2));
  ASSERT_TRUE(access_table_entry(headers, properties, table_access::fetch, table_kind::real, real,
                                 integer, 175, 1));
  EXPECT_EQ(integer, 17);
  EXPECT_EQ(real, 2.5f);
}

TEST(MaterialTables, EntriesOutsideTheRecordsAreRefused) {
  // The tables hold 1 while each refused call offers 9, so the counts at the end, 2 x 10 and 2 x
  // 175, show that nothing was written. Word 11 of material 1 would have landed on word 1 of
  // material 2.
  std::vector<int32_t> headers(2 * material_header_words, 1);
  std::vector<int32_t> properties(2 * material_property_words, 1);
  struct bad_entry { table_kind kind; int word, material; };
  constexpr bad_entry cases[] = {
      {table_kind::integer, 11, 1},   // past the 10-word record
      {table_kind::integer, 0, 1},
      {table_kind::integer, 1, 3},    // past the table
      {table_kind::real, 176, 1},
      {table_kind::real, 1, 0},
      {table_kind::real, 1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.word << " of material " << c.material);
    float real = 9.0f;
    int32_t integer = 9;
    EXPECT_FALSE(access_table_entry(headers, properties, table_access::store, c.kind, real,
                                    integer, c.word, c.material));
  }
  EXPECT_EQ(std::count(headers.begin(), headers.end(), 1), 20);
  EXPECT_EQ(std::count(properties.begin(), properties.end(), 1), 350);
}

}  // namespace
}  // namespace hf::run
