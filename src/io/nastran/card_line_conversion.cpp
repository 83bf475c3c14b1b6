// NASTRAN field conversion: the kinds and values of a split line's fields,
// the "=" and "==" replication and the "*" increment against the last
// complete record of the store, and the count of a replication line ("=n").
#include "io/nastran/card_reader.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "io/nastran/card_field_texts.h"

namespace hf::io {

namespace {

using card_fields::field_error;
using card_fields::field_view;
using card_fields::is_blank;
using card_fields::trimmed;

// The conversion of one line against the previous card (the last complete
// record), read the first time a field needs it.
struct line_conversion {
  card_line& line;
  card_record_store& store;
  card_line& previous;  // the caller's buffer, filled when first needed
  bool has_previous = false;
  int offset = -1;  // field k of the line is field k + offset of the previous card

  card_store_state& state() { return store.state; }

  // 0, or -1 with the error set.
  int load_previous() {
    if (has_previous) return 0;
    if (state().last_complete_record == 0) return field_error(state(), nastran_error::no_previous_record, 0);
    previous = card_line{};  // a fresh line: the unpack leaves unused values as they are
    if (store.unpack_card_record(state().last_complete_record, previous) != 0) return -1;
    has_previous = true;
    return 0;
  }

  // A continuation of the first half of a large-field card lines up with
  // fields 6 to 10 of the previous card.
  int decide_offset() {
    if (offset >= 0) return 0;
    if (!line.is_continuation) {
      offset = 0;
      return 0;
    }
    card_record parent{};
    if (store.find_continued_record(field_view(line.card_fields[0]).substr(0, card_label_length), parent) != 0) {
      return -1;
    }
    if (record_word(parent, card_record_word::field_count) == large_field_line_fields) {
      if (!line.is_large_field) {
        state().error_code = nastran_error::large_field_continued_by_small;
        return -1;
      }
      offset = 4;
    } else {
      offset = 0;
    }
    return 0;
  }

  void copy_from_previous(int k) {
    const std::size_t j = static_cast<std::size_t>(k - 1);
    const std::size_t p = static_cast<std::size_t>(k + offset - 1);
    line.field_kinds[j] = previous.field_kinds[p];
    line.field_integers[j] = previous.field_integers[p];
    line.field_reals[j] = previous.field_reals[p];
    line.card_fields[j] = previous.card_fields[p];
  }

  // Returns 1 when "==" finished the line, 0 to go on, -1 on error.
  int replicate(int k) {
    const int n = line.field_count;
    const auto& t = line.card_fields[static_cast<std::size_t>(k - 1)];
    if (decide_offset() < 0) return -1;
    if (k == n || (k == 1 && line.is_continuation)) {
      return field_error(state(), nastran_error::replicated_continuation_field, k);
    }
    if (load_previous() < 0) return -1;
    if (t[1] == '=') {
      for (int j = k; j <= n; ++j) copy_from_previous(j);
      return 1;
    }
    if (t[1] != ' ') return field_error(state(), nastran_error::count_not_in_first_field, k);
    copy_from_previous(k);
    return 0;
  }

  int increment(int k) {
    const int n = line.field_count;
    const std::size_t j = static_cast<std::size_t>(k - 1);
    auto& t = line.card_fields[j];
    const bool is_label = k == 1 || (k == n && !line.is_large_field);
    if (k != 1 && decide_offset() < 0) return -1;
    if (load_previous() < 0) return -1;
    if (is_label) {
      t = previous.card_fields[j];
      increment_card_label(t);
      line.field_kinds[j] = field_kind::text;
      return 0;
    }
    std::string_view step = trimmed(t).substr(1);
    const field_value_class c = step.empty() ? field_value_class::character : classify_field_value(step);
    if (c == field_value_class::character) return field_error(state(), nastran_error::bad_increment, k);
    const std::size_t p = static_cast<std::size_t>(k + offset - 1);
    const field_kind before = previous.field_kinds[p];
    if (before == field_kind::text) return field_error(state(), nastran_error::increment_on_character, k);
    if (c == field_value_class::integer &&
        (before == field_kind::blank || before == field_kind::integer || before == field_kind::integer_increment)) {
      const int64_t base = before == field_kind::blank ? 0 : previous.field_integers[p];
      const int64_t sum = base + field_text_to_integer(step);
      // Increments accumulate over replications; a sum beyond 32 bits is refused.
      if (sum > std::numeric_limits<int32_t>::max() || sum < std::numeric_limits<int32_t>::min()) {
        return field_error(state(), nastran_error::bad_field_format, k);
      }
      line.field_integers[j] = static_cast<int32_t>(sum);
      line.field_kinds[j] = before == field_kind::integer ? field_kind::integer : field_kind::integer_increment;
      return 0;
    }
    const float step_value = c == field_value_class::integer ? static_cast<float>(field_text_to_integer(step))
                                                             : field_text_to_real(step);
    float base = 0.0f;
    if (before == field_kind::integer || before == field_kind::integer_increment) {
      base = static_cast<float>(previous.field_integers[p]);
    } else if (before == field_kind::real || before == field_kind::real_increment) {
      base = previous.field_reals[p];
    }
    line.field_reals[j] = base + step_value;
    line.field_kinds[j] = before == field_kind::integer || before == field_kind::real ? field_kind::real
                                                                                    : field_kind::real_increment;
    return 0;
  }

  int plain(int k) {
    const std::size_t j = static_cast<std::size_t>(k - 1);
    const auto& t = line.card_fields[j];
    if (k == 1 || k == line.field_count) {
      line.field_kinds[j] = field_kind::text;
      return 0;
    }
    if (is_blank(t)) {
      line.field_kinds[j] = field_kind::blank;
      return 0;
    }
    const std::string_view text = trimmed(t);
    switch (classify_field_value(text)) {
      case field_value_class::character:
        line.field_kinds[j] = field_kind::text;
        return 0;
      case field_value_class::integer:
        line.field_kinds[j] = field_kind::integer;
        line.field_integers[j] = field_text_to_integer(text);
        return 0;
      case field_value_class::real: {
        const float v = field_text_to_real(text);
        // A mantissa too long for single precision overflows: not a value.
        if (!std::isfinite(v)) return field_error(state(), nastran_error::bad_field_format, k);
        line.field_kinds[j] = field_kind::real;
        line.field_reals[j] = v;
        return 0;
      }
    }
    return 0;
  }

  int run() {
    for (int k = 1; k <= line.field_count; ++k) {
      const char lead = line.card_fields[static_cast<std::size_t>(k - 1)][0];
      int s = 0;
      if (lead == '=') {
        s = replicate(k);
        if (s == 1) return 0;
      } else if (lead == '*') {
        s = increment(k);
      } else {
        s = plain(k);
      }
      if (s < 0) return -1;
    }
    return 0;
  }
};

}  // namespace

// The count n of a replication-count line ("=n" in field 1), 0 for any other
// line, -1 on error.
int read_replication_count(const card_line& line, card_store_state& state) {
  const auto& t = line.card_fields[0];
  if (t[0] != '=' || t[1] == ' ' || t[1] == '=') return 0;
  const std::string_view count = trimmed(t).substr(1);
  if (classify_field_value(count) != field_value_class::integer) {
    return field_error(state, nastran_error::bad_replication, 1);
  }
  const int32_t n = field_text_to_integer(count);
  if (n < 1 || n > max_replication_count) return field_error(state, nastran_error::bad_replication, 1);
  return n;
}

// Converts a split line and stores it, previous a buffer for the previous
// card. 0, or 1 on error.
int convert_and_store(card_line& line, card_line& previous, card_record_store& store) {
  line_conversion conversion{line, store, previous};
  if (conversion.run() < 0) return 1;
  return store.store_card_line(line) != 0 ? 1 : 0;
}

}  // namespace hf::io
