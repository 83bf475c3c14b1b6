// NASTRAN card record store: the converted lines of a bulk-data file kept as
// fixed records in a private scratch file, each continuation joined to the
// card it continues, and read back card by card in file order.
//
// The file is created in TMPDIR (else /tmp) under a unique name, which is
// removed at once: it lives while the store is open and vanishes when the
// store is closed or destroyed, also when the process dies. Records are
// written through a window of recent records held in memory and read and
// modified through a few cached blocks, so that sequential work costs one
// system call per block, not one per record.
//
// A continuation finds its parent through a hash index of the open records
// (the last record of each card) by the packed label in their field 10; when
// several open records carry the same label, the one whose card started last
// wins.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hf::io {

inline constexpr int card_line_fields = 10;
inline constexpr int large_field_line_fields = 6;
inline constexpr int card_field_text_length = 16;
inline constexpr int card_label_length = 8;
inline constexpr int card_image_columns = 80;

// Kind of a converted field; the value is the one stored in the records.
enum class field_kind : int32_t {
  real_increment = -2,     // a real increment on a field blank in the previous card
  integer_increment = -1,  // an integer increment on a field blank in the previous card
  blank = 0,
  integer = 1,
  real = 2,
  text = 3,  // 8 significant characters are stored
};

// Error codes shared by the card reader and the store; report_nastran_error
// writes their messages.
enum class nastran_error : int32_t {
  none = 0,
  read_failed = -2,                 // the bulk-data file could not be read
  store_transfer_failed = -1,       // a transfer of the store's file failed
  no_parent_entry = 1,              // a continuation label that no open card carries
  too_many_fields = 2,
  field_too_long = 3,
  empty_parentheses = 4,
  bad_replication = 5,
  replicated_continuation_field = 6,
  no_previous_record = 7,
  count_not_in_first_field = 8,
  increment_on_character = 9,
  bad_increment = 10,
  bad_field_format = 11,
  continuation_before_any_card = 12,
  large_field_continued_by_small = 14,
  large_field_label_increment = 15,
  no_bulk_data = 16,
  missing_parenthesis = 17,
  line_too_long = 18,               // a line without an end within max_formatted_line_bytes
};

using card_field_text = std::array<char, card_field_text_length>;

// One converted card image: the unit handed to the store and given back by
// it. Field 1 holds the card name or, on a continuation line, its label; the
// last field (10, or 6 of a large-field line) the label a later line may
// continue. A value is meaningful only for the kinds that use it (integers
// for 1 and -1, reals for 2 and -2, texts for 3); the store leaves the other
// arrays as they were.
struct card_line {
  std::array<card_field_text, card_line_fields> card_fields{};
  std::array<field_kind, card_line_fields> field_kinds{};
  std::array<int32_t, card_line_fields> field_integers{};
  std::array<float, card_line_fields> field_reals{};
  int field_count = card_line_fields;  // 10, or 6 for a large-field line
  bool is_large_field = false;
  bool is_continuation = false;
  // Bit k - 1 set for a fixed-form field k whose digits stood apart, with
  // blanks between them, before the split closed them up.
  uint32_t spread_digit_fields = 0;
  // Read back from the store: the line that gave fields 6 to 9 of a
  // large-field card, 0 for a card read from one line.
  int32_t second_half_line_number = 0;

  card_line() { clear_texts(); }
  void clear_texts() {
    for (auto& t : card_fields) t.fill(' ');
  }
  // Field k (from 1) as a text without trailing blanks.
  std::string_view text(int k) const;
};

// card_record: 36 words a record (144 bytes), numbered from 1 in the order
// written.
//   WORD    CONTENT
//    1      parent: 0 for the first record of a card, else the record continued
//    2      the record that continues this one, 0 while none
//    3      a large-field card: the line number of its second line (fields
//           6 to 9), 0 while it has none
//    4      0 (the open records are kept by the label index, not in the file)
//    5      field count: 10, or 6 for the first line of a large-field card
//           whose second line has not come yet
//    6-25   field k in words 4+2k and 5+2k: an integer or a real (bit pattern)
//           in the first word; a text as its first 8 characters, four a word,
//           the first in the low byte, remaining bytes 0; a blank field 0, 0.
//           A six-field record keeps field 6 (its label) also in field 10.
//   26-35   field k's kind (field_kind) in word 25+k
//    36     line number of the line in the bulk-data file
inline constexpr int card_record_words = 36;
using card_record = std::array<int32_t, card_record_words>;

enum class card_record_word : int {
  parent = 1,
  continued_by = 2,
  second_half_line = 3,
  field_count = 5,
  line_number = 36,
};
inline int32_t& record_word(card_record& r, card_record_word w) { return r[static_cast<std::size_t>(w) - 1]; }
inline int32_t record_word(const card_record& r, card_record_word w) { return r[static_cast<std::size_t>(w) - 1]; }
// Index (from 0) of the first value word and of the kind word of field k (1..10).
constexpr std::size_t field_value_index(int k) { return static_cast<std::size_t>(2 * k + 3); }
constexpr std::size_t field_kind_index(int k) { return static_cast<std::size_t>(24 + k); }

// The state shared by the card reader and the store.
inline constexpr int32_t max_kept_spread_digit_fields = 10;
inline constexpr int32_t max_kept_include_lines = 10;
// The lines a quoted INCLUDE name may take, its INCLUDE line among them.
inline constexpr int32_t max_include_name_lines = 65;

struct card_store_state {
  int32_t current_record = 0;        // the record that received the last stored line
  int32_t record_count = 0;          // records written, the highest record number
  int32_t last_complete_record = 0;  // the last record holding ten fields, 0 while none
  nastran_error error_code = nastran_error::none;
  int32_t store_iostat = 0;          // I/O status of the last failed transfer
  int32_t current_line_number = 0;   // the line being read and stored
  int32_t error_field_number = 0;    // the field an error refers to
  int32_t pending_continuation = 0;  // read-back: the next continuation of the current card
  int32_t read_cursor = 1;           // read-back: the next record to look at
  // The card image shown with an error: the line just read.
  std::array<char, card_image_columns> error_card_image{};
  // Fixed-form value fields whose digits stood apart (a card shifted by a column
  // reads "1.2345678 1.0" as 81.0): all counted, the first ten kept.
  struct spread_digit_field {
    int32_t line_number = 0;
    int32_t field_number = 0;
    card_field_text text{};  // as read, closed up
  };
  int32_t spread_digit_count = 0;
  std::vector<spread_digit_field> spread_digit_fields;
  // INCLUDE lines of the bulk data, whose files are not read: all counted,
  // the first ten kept with the file each names (a quoted name that goes on
  // over the lines after it whole; one whose quote does not close, as far as
  // its own line holds it, with the lines after it passed over as lines of
  // that name).
  struct include_line {
    int32_t line_number = 0;
    std::string file_name;
    bool is_quote_open = false;
    bool is_past_line_limit = false;  // open after max_include_name_lines lines
    int32_t passed_over_lines = 0;    // lines after it taken as lines of its open name
  };
  int32_t include_count = 0;
  std::vector<include_line> include_lines;
};

// What next_card_record delivered.
enum class card_read_result : int {
  next_card = 1,      // the first record of the next card
  continuation = 0,   // the next continuation record of the current card
  no_more_cards = -1,
  store_failed = -2,  // the store is not open or a transfer failed
};

// Status of store_card_line and find_continued_record besides 0 and an I/O
// status: a label that finds no parent (codes 1 and 12) gives 2, a large-field
// card continued by a small-field line (code 14) 1, and a blank label without
// a current record in find_continued_record (code 1) 1.
inline constexpr int store_status_label_error = 2;
inline constexpr int store_status_form_error = 1;

class card_record_store {
public:
  card_store_state state;

  card_record_store() = default;
  card_record_store(const card_record_store&) = delete;
  card_record_store& operator=(const card_record_store&) = delete;
  ~card_record_store() { close(); }

  // Starts an empty store in a new private file; an earlier file is
  // discarded. Returns 0 or the I/O status (error code -1, nothing open).
  [[nodiscard]] int open();
  // Closes and so removes the file and forgets every record.
  void close();
  bool is_open() const { return fd_ >= 0; }
  // The next read-back starts with the first card.
  void rewind();

  // Record n (1 to record_count) into or from a buffer; write may also add
  // record record_count + 1. Not open: 1. A failed transfer: error code -1,
  // store_iostat and the returned status its I/O status.
  [[nodiscard]] int read_record(int32_t n, card_record& r);
  [[nodiscard]] int write_record(int32_t n, const card_record& r);

  // Stores one converted line (its field_count fields) with the reader's
  // current_line_number. A continuation line (is_continuation) joins the card
  // whose open record carries its label (field 1), or the current record for
  // a blank label. 0 on success; else see store_status_*, or the I/O status.
  // Label errors change nothing.
  [[nodiscard]] int store_card_line(const card_line& line);
  // Reads into r the record that a continuation with this label would
  // continue. 0, or 1 (blank label, no current record) / 2 (no open record
  // carries the label) with error code 1, or an I/O status.
  [[nodiscard]] int find_continued_record(std::string_view label, card_record& r);
  // Record n into line: its field count and, for fields 1 to that count, the
  // kind and the value (texts blank-padded, a to z in capitals among the
  // first eight characters). Fields above the count and the value arrays a
  // kind does not use stay as they were.
  [[nodiscard]] int unpack_card_record(int32_t n, card_line& line);
  // Read-back in file order: every card as its first record, then its
  // continuations in the order they continue one another. line_number gets
  // the record's line. A six-field record has kinds 6 to 10 set to blank.
  [[nodiscard]] card_read_result next_card_record(card_line& line, int32_t& line_number);
  // The same, passing over (unread, with their continuations) the cards
  // whose field 1 is a text stored as one of the packed names in skip.
  [[nodiscard]] card_read_result next_card_record(card_line& line, int32_t& line_number,
                                                  std::span<const uint64_t> skip);
  // Field 1 of the record last delivered as stored (its packed first eight
  // characters), or 0 when it is no text.
  uint64_t last_card_name() const { return last_card_name_; }
  // The first record of the card last delivered (its head or one of its
  // continuations): the card's number in the store, 0 before any.
  int32_t last_card_record() const { return last_card_record_; }

private:
  // An open record: its card's first record (the card's age) and its number.
  struct open_entry {
    int32_t head = 0;
    int32_t record = 0;
    bool is_half = false;  // six fields: the first line of a large-field card
  };
  // The label index: for each label the open record of the card started last;
  // older open records with the same label wait in shadowed, by card age.
  std::unordered_map<uint64_t, open_entry> open_by_label_;
  std::unordered_map<uint64_t, std::map<int32_t, open_entry>> shadowed_;
  int32_t current_head_ = 0;
  uint64_t last_card_name_ = 0;
  int32_t last_card_record_ = 0;
  bool current_is_half_ = false;
  uint64_t current_label_ = 0;

  void add_open(uint64_t label, const open_entry& e);
  void remove_open(uint64_t label, int32_t head);
  const open_entry* find_open(uint64_t label) const;

  // File and caches. Records first_unwritten_ .. record_count live in window_
  // only; the earlier ones are in the file, some of them in blocks_.
  struct cached_block {
    int32_t first = 0;  // 0: unused
    int32_t count = 0;
    bool dirty = false;
    uint64_t last_use = 0;
    std::vector<card_record> records;
  };
  int fd_ = -1;
  std::vector<card_record> window_;
  int32_t first_unwritten_ = 1;
  std::array<cached_block, 4> blocks_{};
  uint64_t use_clock_ = 0;

  // What the read-back needs to pass over a record unread, by record (from
  // 1 at 0), kept by write_record: continuation_mark for a continuation,
  // the number (from 1) of its field-1 name in names_ for a card's first
  // record, unnamed_mark when field 1 is no text or names_ is full.
  static constexpr uint16_t continuation_mark = 0;
  static constexpr uint16_t unnamed_mark = 0xFFFF;
  std::vector<uint16_t> record_names_;
  std::vector<uint64_t> names_;
  std::unordered_map<uint64_t, uint16_t> name_numbers_;
  void note_record_name(int32_t n, const card_record& r);

  int fail(int iostat);
  [[nodiscard]] int flush_window();
  [[nodiscard]] int block_for(int32_t n, cached_block*& block);
  // Record n in the window or a cached block, valid until the next transfer.
  [[nodiscard]] int record_in_memory(int32_t n, const card_record*& r);
  [[nodiscard]] int write_back(cached_block& b);
  [[nodiscard]] int store_first_line(const card_line& line);
  [[nodiscard]] int store_continuation(const card_line& line);
  void finish_store();
};

// A card read back as the first line of a large-field card whose label
// names a second line that no line carries: its fields 6 to 9 are missing.
inline bool lacks_named_second_half(const card_line& line) {
  if (line.field_count != large_field_line_fields) return false;
  const card_field_text& label = line.card_fields[large_field_line_fields - 1];
  return std::any_of(label.begin(), label.end(), [](char c) { return c != ' '; });
}

// The first eight characters of a text packed as a field value (two words).
uint64_t pack_card_label(std::string_view text);

}  // namespace hf::io
