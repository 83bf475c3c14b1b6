// NASTRAN card record store: joining continuations by label, the large-field
// halves, label errors, read-back order across the write window and the
// cached blocks, and the private file.
#include "io/nastran/card_record_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace hf::io {
namespace {

// A line of text fields: the first is field 1, the last the label of field
// 10 (or 6 when large); the ones between are integers, blank when "".
card_line make_line(std::string_view name, std::vector<std::string> data, std::string_view label,
                    bool continuation = false, bool large = false) {
  card_line line;
  line.is_continuation = continuation;
  line.is_large_field = large;
  line.field_count = large ? large_field_line_fields : card_line_fields;
  auto put_text = [&](int k, std::string_view t) {
    auto& f = line.card_fields[static_cast<std::size_t>(k - 1)];
    std::copy(t.begin(), t.end(), f.begin());
    line.field_kinds[static_cast<std::size_t>(k - 1)] = field_kind::text;
  };
  put_text(1, name);
  put_text(line.field_count, label);
  for (int k = 2; k < line.field_count; ++k) {
    const std::string d = static_cast<std::size_t>(k - 2) < data.size() ? data[static_cast<std::size_t>(k - 2)] : "";
    if (d.empty()) continue;
    line.field_kinds[static_cast<std::size_t>(k - 1)] = field_kind::integer;
    line.field_integers[static_cast<std::size_t>(k - 1)] = std::stoi(d);
  }
  return line;
}

card_line first(std::string_view name, int id, std::string_view label = "") {
  return make_line(name, {std::to_string(id)}, label);
}
card_line cont(std::string_view label, int value, std::string_view next_label = "") {
  return make_line(label, {std::to_string(value)}, next_label, true);
}

struct store_fixture {
  card_record_store store;
  store_fixture() { EXPECT_EQ(store.open(), 0); }

  void put(const card_line& line, int line_number = 0) {
    store.state.current_line_number = line_number;
    ASSERT_EQ(store.store_card_line(line), 0) << line.text(1);
  }

  // Every record read back: "name:field2" for a card's first record,
  // "+label:field2" for a continuation.
  std::vector<std::string> read_back() {
    std::vector<std::string> out;
    card_line line;
    int32_t n = 0;
    for (;;) {
      const card_read_result r = store.next_card_record(line, n);
      if (r == card_read_result::no_more_cards || r == card_read_result::store_failed) break;
      const std::string value = line.field_kinds[1] == field_kind::integer ? std::to_string(line.field_integers[1]) : "b";
      out.push_back((r == card_read_result::continuation ? "+" : "") + std::string(line.text(1)) + ":" + value);
    }
    return out;
  }
};

using lines = std::vector<std::string>;

TEST(CardRecordStore, JoinsContinuationsToTheirCardsInReadBack) {
  store_fixture f;
  f.put(first("CHEXA", 1, "A1"), 10);
  f.put(first("GRID", 2), 11);
  f.put(first("CBAR", 3, "B1"), 12);
  f.put(cont("", 30, "B2"), 13);  // a blank label continues the card just stored
  f.put(cont("A1", 10, "A2"), 14);
  f.put(cont("B2", 31), 15);
  f.put(cont("A2", 11), 16);
  const lines expected = {"CHEXA:1", "+A1:10", "+A2:11", "GRID:2", "CBAR:3", "+:30", "+B2:31"};
  EXPECT_EQ(f.read_back(), expected);
  EXPECT_EQ(f.store.state.record_count, 7);

  // The links and the line numbers as stored.
  card_record r{};
  ASSERT_EQ(f.store.read_record(1, r), 0);
  EXPECT_EQ(record_word(r, card_record_word::parent), 0);
  EXPECT_EQ(record_word(r, card_record_word::continued_by), 5);
  EXPECT_EQ(record_word(r, card_record_word::line_number), 10);
  ASSERT_EQ(f.store.read_record(7, r), 0);
  EXPECT_EQ(record_word(r, card_record_word::parent), 5);

  f.store.rewind();
  EXPECT_EQ(f.read_back(), expected);
}

TEST(CardRecordStore, SameLabelJoinsTheCardStartedLast) {
  store_fixture f;
  f.put(first("C", 1, "X"));
  f.put(first("C", 2, "X"));
  f.put(first("C", 3, "X"));
  f.put(cont("X", 20));        // card 3, started last
  f.put(cont("X", 21, "X"));   // now card 2; its new record ends with X again
  f.put(cont("X", 22));        // that new record belongs to card 2, started after card 1
  f.put(cont("X", 23));        // the last open X: card 1
  f.put(first("C", 4, "Y"));
  f.put(first("C", 5, "Y"));
  f.put(cont("Y", 50, "Z"));   // card 5
  f.put(cont("", 51, "Y"));    // blank label: card 5 again, whose record now ends with Y
  f.put(cont("Y", 52));        // card 5 (started after card 4)
  f.put(cont("Y", 40));        // card 4
  // A record written later, of a card started earlier, loses to the younger
  // card; continued through a blank label it is open no more.
  f.put(first("D", 6, "V"));
  f.put(first("D", 7, "W"));
  f.put(cont("V", 60, "W"));  // card 6 now ends with W too
  f.put(cont("", 61));        // the current record: card 6's
  f.put(cont("W", 70));       // card 7, started last
  EXPECT_EQ(f.store.store_card_line(cont("W", 71)), store_status_label_error);
  const lines expected = {"C:1", "+X:23", "C:2", "+X:21", "+X:22", "C:3", "+X:20", "C:4",  "+Y:40",
                          "C:5", "+Y:50", "+:51",  "+Y:52", "D:6",   "+V:60", "+:61",  "D:7",  "+W:70"};
  EXPECT_EQ(f.read_back(), expected);
}

TEST(CardRecordStore, LabelErrorsChangeNothing) {
  store_fixture f;
  EXPECT_EQ(f.store.store_card_line(cont("", 1)), store_status_label_error);
  EXPECT_EQ(f.store.state.error_code, nastran_error::continuation_before_any_card);
  f.put(first("GRID", 1, "L1"));
  EXPECT_EQ(f.store.store_card_line(cont("NONE", 1)), store_status_label_error);
  EXPECT_EQ(f.store.state.error_code, nastran_error::no_parent_entry);
  card_record r{};
  EXPECT_EQ(f.store.find_continued_record("NONE", r), store_status_label_error);
  EXPECT_EQ(f.store.find_continued_record("L1", r), 0);
  card_record q{};
  EXPECT_EQ(f.store.read_record(1, q), 0);
  EXPECT_EQ(r, q);
  EXPECT_EQ(f.store.state.record_count, 1);
  EXPECT_EQ(f.read_back(), (lines{"GRID:1"}));

  card_record_store empty;
  ASSERT_EQ(empty.open(), 0);
  EXPECT_EQ(empty.find_continued_record("", r), 1);
  EXPECT_EQ(empty.state.error_code, nastran_error::no_parent_entry);
}

TEST(CardRecordStore, LargeFieldHalvesMakeOneRecord) {
  store_fixture f;
  f.put(first("GRID", 1), 1);
  EXPECT_EQ(f.store.state.last_complete_record, 1);
  card_line half = make_line("GRID", {"7", "", "8", "9"}, "G1", false, true);
  f.put(half, 2);
  EXPECT_EQ(f.store.state.last_complete_record, 1);  // a half is not complete
  card_line second = make_line("G1", {"", "5", "6", "70"}, "G2", true, true);
  f.put(second, 3);
  EXPECT_EQ(f.store.state.record_count, 2);
  EXPECT_EQ(f.store.state.last_complete_record, 2);

  card_line got;
  ASSERT_EQ(f.store.unpack_card_record(2, got), 0);
  EXPECT_EQ(got.field_count, 10);
  const field_kind b = field_kind::blank, i = field_kind::integer, t = field_kind::text;
  const std::array<field_kind, 10> kinds = {t, i, b, i, i, b, i, i, i, t};
  EXPECT_EQ(got.field_kinds, kinds);
  EXPECT_EQ(got.field_integers[7], 6);
  EXPECT_EQ(got.field_integers[8], 70);
  EXPECT_EQ(got.text(10), "G2");  // the card is open under the second line's label

  // A large-field first line continued by a small-field line; then one left
  // alone, read back with six fields.
  f.put(half, 4);
  EXPECT_EQ(f.store.store_card_line(cont("G1", 1)), store_status_form_error);
  EXPECT_EQ(f.store.state.error_code, nastran_error::large_field_continued_by_small);
  f.store.rewind();
  ASSERT_EQ(f.read_back().size(), 3u);
  f.store.rewind();
  int32_t line_number = 0;
  for (int k = 0; k < 3; ++k) ASSERT_NE(f.store.next_card_record(got, line_number), card_read_result::store_failed);
  EXPECT_EQ(got.field_count, 6);
  EXPECT_EQ(line_number, 4);
  for (int k = 6; k <= 10; ++k) EXPECT_EQ(got.field_kinds[static_cast<std::size_t>(k - 1)], field_kind::blank);
}

TEST(CardRecordStore, TextsComeBackInCapitalsAndUnusedValuesStay) {
  store_fixture f;
  card_line line = make_line("grid", {}, "");
  line.card_fields[2] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', ' '};
  line.field_kinds[2] = field_kind::text;
  line.field_kinds[3] = field_kind::real;
  line.field_reals[3] = -2.5f;
  f.put(line);
  card_line got;
  got.field_integers.fill(77);
  got.card_fields[1].fill('q');  // field 2 is blank: its text stays
  ASSERT_EQ(f.store.unpack_card_record(1, got), 0);
  EXPECT_EQ(got.text(1), "GRID");
  EXPECT_EQ(got.text(3), "ABCDEFGH");  // eight significant characters
  EXPECT_EQ(got.field_reals[3], -2.5f);
  EXPECT_EQ(got.field_integers[3], 77);
  EXPECT_EQ(got.text(2), "qqqqqqqqqqqqqqqq");
}

TEST(CardRecordStore, ClosedStoreRefusesTransfers) {
  card_record_store store;
  card_record r{};
  card_line line;
  int32_t n = 0;
  EXPECT_EQ(store.read_record(1, r), 1);
  EXPECT_EQ(store.write_record(1, r), 1);
  EXPECT_EQ(store.next_card_record(line, n), card_read_result::store_failed);
  ASSERT_EQ(store.open(), 0);
  EXPECT_EQ(store.next_card_record(line, n), card_read_result::no_more_cards);
  EXPECT_NE(store.read_record(1, r), 0);  // no such record
  EXPECT_EQ(store.state.error_code, nastran_error::store_transfer_failed);
}

// The file lies in TMPDIR under no name, and a TMPDIR that cannot take it
// fails the open with the transfer error.
TEST(CardRecordStore, FileIsPrivateToTheStore) {
  const char* old = std::getenv("TMPDIR");
  const std::string saved = old != nullptr ? old : "";
  const auto folder = std::filesystem::path(::testing::TempDir()) / "card_store_tmpdir";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  ::setenv("TMPDIR", folder.c_str(), 1);
  {
    card_record_store store;
    EXPECT_EQ(store.open(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    ::setenv("TMPDIR", (folder / "missing").c_str(), 1);
    EXPECT_NE(store.open(), 0);
    EXPECT_FALSE(store.is_open());
    EXPECT_EQ(store.state.error_code, nastran_error::store_transfer_failed);
    EXPECT_NE(store.state.store_iostat, 0);
  }
  if (old != nullptr) {
    ::setenv("TMPDIR", saved.c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
  std::filesystem::remove_all(folder);
}

// More cards than the write window holds, their continuations at the end in
// a shuffled order, so that parents are changed in the file through blocks
// that are evicted and written back; then a second line for some of them.
TEST(CardRecordStore, ContinuationsFarFromTheirCards) {
  constexpr int cards = 12'000;
  store_fixture f;
  for (int c = 1; c <= cards; ++c) f.put(first("CHEXA", c, "E" + std::to_string(c)));
  std::vector<int> order(cards);
  std::iota(order.begin(), order.end(), 1);
  std::shuffle(order.begin(), order.end(), std::mt19937(12345));
  for (int c : order) f.put(cont("E" + std::to_string(c), 100'000 + c, "F" + std::to_string(c)));
  for (int c = cards; c >= 1; c -= 7) f.put(cont("F" + std::to_string(c), 200'000 + c));
  const lines got = f.read_back();
  lines expected;
  for (int c = 1; c <= cards; ++c) {
    expected.push_back("CHEXA:" + std::to_string(c));
    expected.push_back("+E" + std::to_string(c) + ":" + std::to_string(100'000 + c));
    if ((cards - c) % 7 == 0) expected.push_back("+F" + std::to_string(c) + ":" + std::to_string(200'000 + c));
  }
  EXPECT_EQ(got, expected);
}

// The read-back with names passed over gives the other cards with their
// continuations, in the order of the full read-back, also for cards beyond
// the write window and after a record is rewritten into a continuation or a
// card of another name.
TEST(CardRecordStore, PassedNamesAreLeftOutWithTheirContinuations) {
  store_fixture f;
  constexpr int cards = 5'000;  // more than the write window holds
  for (int c = 1; c <= cards; ++c) {
    if (c % 3 == 0) {
      f.put(first("GRID", c));
    } else {
      f.put(first("CHEXA", c, "H" + std::to_string(c)));
      f.put(cont("H" + std::to_string(c), 10 * c));
    }
  }
  f.put(first("chexa", 1));  // stored as read: a name of its own, read back in capitals
  const auto read_passing = [&](std::vector<uint64_t> skip) {
    f.store.rewind();
    lines out;
    card_line line;
    int32_t n = 0;
    for (card_read_result r; (r = f.store.next_card_record(line, n, skip)) != card_read_result::no_more_cards;) {
      if (r == card_read_result::store_failed) break;
      out.push_back((r == card_read_result::continuation ? "+" : "") + std::string(line.text(1)) + ":" +
                    std::to_string(line.field_integers[1]));
    }
    return out;
  };
  f.store.rewind();
  const lines all = f.read_back();
  const auto without = [&](std::string_view name) {
    lines out;
    bool passing = false;
    for (const std::string& l : all) {
      if (l[0] != '+') passing = l.starts_with(std::string(name) + ":");
      if (!passing) out.push_back(l);
    }
    return out;
  };
  lines chexa_left_out = without("CHEXA");
  chexa_left_out.push_back("CHEXA:1");  // the card stored as "chexa"
  EXPECT_EQ(read_passing({pack_card_label("CHEXA")}), chexa_left_out);
  EXPECT_EQ(read_passing({pack_card_label("GRID")}), without("GRID"));
  EXPECT_EQ(read_passing({pack_card_label("GRID"), pack_card_label("CHEXA")}), lines{"CHEXA:1"});
  EXPECT_EQ(read_passing({}), all);

  // Record 2 (the continuation of card 1) made a GRID card of its own, and
  // record 3 (card 2) a continuation nobody links: the passing follows.
  card_record r{};
  ASSERT_EQ(f.store.read_record(2, r), 0);
  record_word(r, card_record_word::parent) = 0;
  const uint64_t grid = pack_card_label("GRID");
  r[field_value_index(1)] = static_cast<int32_t>(static_cast<uint32_t>(grid));
  r[field_value_index(1) + 1] = static_cast<int32_t>(static_cast<uint32_t>(grid >> 32));
  ASSERT_EQ(f.store.write_record(2, r), 0);
  ASSERT_EQ(f.store.read_record(3, r), 0);
  record_word(r, card_record_word::parent) = 1;
  ASSERT_EQ(f.store.write_record(3, r), 0);
  const lines grids = read_passing({pack_card_label("CHEXA"), pack_card_label("chexa")});
  ASSERT_GE(grids.size(), 2u);
  EXPECT_EQ(grids[0], "GRID:10");
  EXPECT_EQ(grids[1], "GRID:3");
  EXPECT_EQ(grids.size(), static_cast<std::size_t>(1 + cards / 3));
}

// More card names than the store numbers: the names beyond its table are
// read and tested, and passed over all the same.
TEST(CardRecordStore, PassedNamesBeyondTheNameTable) {
  store_fixture f;
  constexpr int names = 66'000;
  for (int c = 0; c < names; ++c) f.put(first("N" + std::to_string(c), c));
  const std::vector<uint64_t> skip{pack_card_label("N7"), pack_card_label("N65999"), pack_card_label("N65600")};
  card_line line;
  int32_t n = 0;
  int delivered = 0;
  bool met_skipped = false;
  for (card_read_result r; (r = f.store.next_card_record(line, n, skip)) != card_read_result::no_more_cards;) {
    ASSERT_EQ(r, card_read_result::next_card);
    ++delivered;
    met_skipped = met_skipped || line.text(1) == "N7" || line.text(1) == "N65999" || line.text(1) == "N65600";
  }
  EXPECT_EQ(delivered, names - 3);
  EXPECT_FALSE(met_skipped);
}

}  // namespace
}  // namespace hf::io
