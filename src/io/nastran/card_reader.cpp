// NASTRAN card reader: the frame from "BEGIN BULK" to "ENDDATA", the three
// card forms and their fields, replication counts, the conversion of fields
// with "=" and "*" against the last complete record, and the error report.
#include "io/nastran/card_reader.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "io/mesh_readers/fixed_field_cards.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/units/unit_files.h"
#include "run/text/text_utilities.h"

namespace hf::io {

namespace {

constexpr std::string_view begin_bulk = "BEGIN BULK";
constexpr std::string_view end_data = "ENDDATA";


std::string_view image_view(const card_image& image) { return {image.data(), image.size()}; }

// The line is the word in column 1 and blanks after it.
bool is_frame_line(const card_image& image, std::string_view word) {
  const std::string_view v = image_view(image);
  return v.starts_with(word) && v.find_first_not_of(' ', word.size()) == std::string_view::npos;
}

std::string_view field_view(const card_field_text& t) { return {t.data(), t.size()}; }

// Bit i set where character i of the field is c.
uint32_t char_mask(const card_field_text& t, char c) {
#if defined(__SSE2__)
  const __m128i text = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data()));
  return static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(text, _mm_set1_epi8(c))));
#else
  uint32_t mask = 0;
  for (std::size_t i = 0; i < t.size(); ++i) mask |= static_cast<uint32_t>(t[i] == c) << i;
  return mask;
#endif
}
uint32_t blank_mask(const card_field_text& t) { return char_mask(t, ' '); }
static_assert(card_field_text_length == 16, "blank_mask reads a field as 16 bytes");
constexpr uint32_t all_blank = (1u << card_field_text_length) - 1;

std::string_view trimmed(const card_field_text& t) {
  const uint32_t text = ~blank_mask(t) & all_blank;
  return {t.data(), text == 0 ? 0 : static_cast<std::size_t>(std::bit_width(text))};
}

bool is_blank(const card_field_text& t) { return blank_mask(t) == all_blank; }

bool holds_star_or_equals(const card_field_text& t) {
  return std::any_of(t.begin(), t.end(), [](char c) { return c == '*' || c == '='; });
}

// Columns first..last (from 1) of the image into field t.
void copy_columns(const card_image& image, int first, int last, card_field_text& t) {
  const auto length = static_cast<std::size_t>(last - first + 1);
  std::memcpy(t.data(), image.data() + (first - 1), length);
  std::memset(t.data() + length, ' ', t.size() - length);
}

// Blanks between a digit (or point) and the next digit (or point).
bool has_spread_digits(const card_field_text& t) {
  return has_blanks_between_digits(std::string_view(t.data(), t.size()), 1, static_cast<int>(t.size()));
}

// Closes up the blanks inside a field; true when digits stood apart.
bool remove_field_blanks(card_field_text& t) {
  // Most fields are a text and blanks after it: nothing to close up.
  const uint32_t text = ~blank_mask(t) & all_blank;
  if ((text & (text + 1)) == 0) return false;
  const bool is_spread = has_spread_digits(t);
  std::size_t kept = static_cast<std::size_t>(std::countr_one(text));
  for (std::size_t next = kept; next < t.size(); ++next) {
    if (t[next] != ' ') t[kept++] = t[next];
  }
  std::fill(t.begin() + static_cast<std::ptrdiff_t>(kept), t.end(), ' ');
  return is_spread;
}

// Leading blanks of the first eight characters go; the text closes up.
void left_justify_label(card_field_text& t) {
  std::size_t lead = 0;
  while (lead < card_label_length && t[lead] == ' ') ++lead;
  if (lead == 0) return;
  for (std::size_t i = 0; i < card_label_length; ++i) {
    t[i] = i + lead < card_label_length ? t[i + lead] : ' ';
  }
}

int field_error(card_store_state& state, nastran_error code, int field) {
  state.error_code = code;
  state.error_field_number = field;
  return -1;
}

// "*(...)" and "=(...)" lose their parentheses: the text between "(" and the
// first ")" follows the leading character and the rest goes.
int strip_parentheses(card_field_text& t, int field, card_store_state& state) {
  if ((t[0] != '*' && t[0] != '=') || t[1] != '(') return 0;
  std::size_t close = 2;
  while (close < t.size() && t[close] != ')') ++close;
  if (close == t.size()) return field_error(state, nastran_error::missing_parenthesis, field);
  if (close == 2) return field_error(state, nastran_error::empty_parentheses, field);
  card_field_text out;
  out.fill(' ');
  out[0] = t[0];
  std::copy(t.begin() + 2, t.begin() + static_cast<std::ptrdiff_t>(close), out.begin() + 1);
  t = out;
  return 0;
}

// 1.5-3 becomes 1.5E-3: an "E" goes before the first "-" after the first
// character, unless an exponent letter is there already; the 16th character
// is lost. After a leading "*" the increment's own sign is not an exponent.
void insert_implied_exponent(card_field_text& t) {
  const std::size_t from = t[0] == '*' ? 2 : 1;
  // The minus signs among characters from .. 15 (not the last).
  const uint32_t minus = char_mask(t, '-') & ~((1u << from) - 1) & (all_blank >> 1);
  if (minus == 0) return;
  for (std::size_t p = static_cast<std::size_t>(std::countr_zero(minus)); p + 1 < t.size(); ++p) {
    if (t[p] != '-') continue;
    const char before = t[p - 1];
    if (before == 'E' || before == 'e' || before == 'D' || before == 'd') return;
    std::copy_backward(t.begin() + static_cast<std::ptrdiff_t>(p), t.end() - 1, t.end());
    t[p] = 'E';
    return;
  }
}

int split_free_form(const card_image& image, const card_image_form& form, card_line& line,
                    card_store_state& state) {
  const std::string_view v = image_view(image);
  // The line ends before a "$" comment; the blanks before the end open no field.
  const std::string_view text = v.substr(0, v.find('$'));
  const std::size_t end = text.find_last_not_of(' ') + 1;
  int field = 1;
  std::size_t length = 0;
  char before = '\0';
  for (std::size_t i = 0; i < end; ++i) {
    const char c = v[i];
    const bool opens = c == ',' || (c == ' ' && before != ' ');
    before = c;
    if (opens) {
      if (++field > card_line_fields) return field_error(state, nastran_error::too_many_fields, 0);
      length = 0;
      continue;
    }
    if (c == ' ') continue;
    if (length == card_label_length) return field_error(state, nastran_error::field_too_long, field);
    line.card_fields[static_cast<std::size_t>(field - 1)][length++] = c;
  }
  auto drop_plus = [](card_field_text& t) {
    if (t[0] != '+') return;
    std::copy(t.begin() + 1, t.begin() + card_label_length, t.begin());
    std::fill(t.begin() + card_label_length - 1, t.end(), ' ');
  };
  if (form.is_continuation) drop_plus(line.card_fields[0]);
  drop_plus(line.card_fields[card_line_fields - 1]);
  return card_line_fields;
}

void split_fixed_form(const card_image& image, const card_image_form& form, card_line& line) {
  auto& f = line.card_fields;
  copy_columns(image, form.is_continuation ? 2 : 1, 8, f[0]);
  if (form.is_large_field) {
    if (!form.is_continuation) {
      const auto star = std::find(f[0].begin(), f[0].end(), '*');
      if (star != f[0].end()) *star = ' ';
    }
    for (int k = 2; k <= 5; ++k) copy_columns(image, 9 + 16 * (k - 2), 24 + 16 * (k - 2), f[static_cast<std::size_t>(k - 1)]);
    copy_columns(image, 74, 80, f[large_field_line_fields - 1]);
  } else {
    for (int k = 2; k <= 9; ++k) copy_columns(image, 9 + 8 * (k - 2), 16 + 8 * (k - 2), f[static_cast<std::size_t>(k - 1)]);
    copy_columns(image, 74, 80, f[card_line_fields - 1]);  // column 73 is dropped
  }
  const int n = form.is_large_field ? large_field_line_fields : card_line_fields;
  line.spread_digit_fields = 0;
  for (int k = 1; k < n; ++k) {
    auto& t = f[static_cast<std::size_t>(k - 1)];
    if (k == 1 && form.is_continuation && !holds_star_or_equals(t)) continue;
    if (remove_field_blanks(t) && k > 1) line.spread_digit_fields |= 1u << (k - 1);
  }
  if (holds_star_or_equals(f[static_cast<std::size_t>(n - 1)])) {
    (void)remove_field_blanks(f[static_cast<std::size_t>(n - 1)]);
  }
}

// Notes the value fields of a stored line whose digits stood apart.
void note_spread_digits(const card_line& line, card_store_state& state) {
  for (int k = 2; k < line.field_count; ++k) {
    const std::size_t j = static_cast<std::size_t>(k - 1);
    if ((line.spread_digit_fields & (1u << j)) == 0) continue;
    const field_kind kind = line.field_kinds[j];
    if (kind != field_kind::integer && kind != field_kind::real) continue;
    if (state.spread_digit_count < INT32_MAX) ++state.spread_digit_count;
    if (state.spread_digit_fields.size() < static_cast<std::size_t>(max_kept_spread_digit_fields)) {
      state.spread_digit_fields.push_back({state.current_line_number, k, line.card_fields[j]});
    }
  }
}

}  // namespace

// ---- Classification and splitting -------------------------------------------

card_image_form classify_card_image(const card_image& image) {
  card_image_form form;
  form.is_fixed = std::none_of(image.begin(), image.begin() + 10, [](char c) { return c == ',' || c == '='; });
  const char first = image[0];
  if (form.is_fixed) {
    form.is_large_field = std::find(image.begin(), image.begin() + 8, '*') != image.begin() + 8;
    form.is_continuation = form.is_large_field ? first == '*' : first == '+' || first == ' ';
  } else {
    form.is_continuation = first == '+' || first == ',' || first == '*';
  }
  return form;
}

int split_card_image(const card_image& image, const card_image_form& form, card_line& line,
                     card_store_state& state) {
  if (image[0] == '$' || std::all_of(image.begin(), image.end(), [](char c) { return c == ' '; })) return 0;
  line.clear_texts();
  line.spread_digit_fields = 0;
  line.is_large_field = form.is_large_field;
  line.is_continuation = form.is_continuation;
  int n = card_line_fields;
  if (form.is_fixed) {
    split_fixed_form(image, form, line);
    n = form.is_large_field ? large_field_line_fields : card_line_fields;
  } else if (split_free_form(image, form, line, state) < 0) {
    return -1;
  }
  line.field_count = n;
  auto& f = line.card_fields;
  for (int k = 1; k <= n; ++k) {
    if (strip_parentheses(f[static_cast<std::size_t>(k - 1)], k, state) < 0) return -1;
  }
  left_justify_label(f[0]);
  left_justify_label(f[static_cast<std::size_t>(n - 1)]);
  if (form.is_large_field && (f[0][0] == '*' || f[large_field_line_fields - 1][0] == '*')) {
    state.error_code = nastran_error::large_field_label_increment;
    return -1;
  }
  for (int k = 2; k < n; ++k) insert_implied_exponent(f[static_cast<std::size_t>(k - 1)]);
  return n;
}

// ---- Values --------------------------------------------------------------------

field_value_class classify_field_value(std::string_view t) {
  if (const std::size_t blank = t.find(' ', 1); blank != std::string_view::npos) t = t.substr(0, blank);
  if (t.empty()) return field_value_class::character;
  std::size_t i = 0;
  if (t[0] == '+' || t[0] == '-') ++i;
  if (i == t.size()) return field_value_class::character;
  if (std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(), run::is_digit)) return field_value_class::integer;
  while (i < t.size() && run::is_digit(t[i])) ++i;
  if (i < t.size() && t[i] == '.') {
    ++i;
    while (i < t.size() && run::is_digit(t[i])) ++i;
  }
  if (i == t.size()) return field_value_class::real;
  char sign = '+';
  const char c = t[i];
  if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) sign = t[i++];
  } else if (c == '+' || c == '-') {
    sign = c;
    ++i;
  } else {
    return field_value_class::character;
  }
  const std::size_t digits = t.size() - i;
  if (digits < 1 || digits > 3 || !std::all_of(t.begin() + static_cast<std::ptrdiff_t>(i), t.end(), run::is_digit)) {
    return field_value_class::character;
  }
  if (sign == '+' && field_text_to_integer(t.substr(i)) > 38) return field_value_class::character;
  return field_value_class::real;
}

int32_t field_text_to_integer(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    ++i;
  }
  int32_t v = 0;
  for (int digits = 0; i < t.size() && run::is_digit(t[i]) && digits < 9; ++i, ++digits) v = 10 * v + (t[i] - '0');
  return negative ? -v : v;
}

float field_text_to_real(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
    negative = t[0] == '-';
    ++i;
  }
  float whole = 0.0f;
  for (; i < t.size() && run::is_digit(t[i]); ++i) whole = 10.0f * whole + static_cast<float>(t[i] - '0');
  float fraction = 0.0f;
  if (i < t.size() && t[i] == '.') {
    float worth = 1.0f;
    for (++i; i < t.size() && run::is_digit(t[i]); ++i) {
      worth = worth / 10.0f;
      fraction = fraction + static_cast<float>(t[i] - '0') * worth;
    }
  }
  float v = whole + fraction;
  if (i < t.size()) {
    const char c = t[i];
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') ++i;
    bool down = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) down = t[i++] == '-';
    int exponent = 0;
    for (; i < t.size() && run::is_digit(t[i]) && exponent < 1000; ++i) exponent = 10 * exponent + (t[i] - '0');
    if (down && exponent > 38) {
      v = 0.0f;
    } else {
      float power = 1.0f;
      for (int k = 0; k < std::min(exponent, 39); ++k) power = power * 10.0f;
      v = down ? v / power : v * power;
    }
  }
  return negative ? -v : v;
}

void increment_card_label(card_field_text& label) {
  for (int i = card_label_length - 1; i >= 0; --i) {
    char& c = label[static_cast<std::size_t>(i)];
    int value = 0;
    if (run::is_digit(c)) {
      value = c - '0';
    } else if (c >= 'A' && c <= 'Z') {
      value = c - 'A' + 10;
    } else {
      continue;  // blanks and other characters carry past
    }
    ++value;
    if (value < 36) {
      c = value < 10 ? static_cast<char>('0' + value) : static_cast<char>('A' + value - 10);
      return;
    }
    c = '0';
  }
}

// ---- Conversion ----------------------------------------------------------------

namespace {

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

constexpr std::string_view name_blanks = " \t\r";

std::string_view trimmed_name_text(std::string_view text) {
  const auto first = text.find_first_not_of(name_blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(name_blanks) - first + 1);
}

// An INCLUDE line: "INCLUDE" in columns 1 to 7 in either case, then a blank
// or a quote.
bool is_include_line(std::string_view text) {
  constexpr std::string_view word = "include";
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (run::lowercase_char(text[i]) != word[i]) return false;
  }
  return text.size() == word.size() || text[word.size()] == ' ' || text[word.size()] == '\'';
}

// The file an INCLUDE names: the rest of its line without blanks around it,
// or what stands between its quotes. A quoted name goes on over the lines
// after it up to the closing quote (each line without blanks around it), as
// decks split long names; a name whose quote does not close within
// max_include_name_lines lines, or before ENDDATA or another INCLUDE, is
// the text of its own line, and the lines after it are cards.
struct include_name {
  std::string name;
  bool is_open = false;  // a quote is opened and not closed

  explicit include_name(std::string_view line) {
    std::string_view rest = trimmed_name_text(line.substr(7));
    if (!rest.starts_with('\'')) {
      name = rest;
      return;
    }
    rest.remove_prefix(1);
    const auto quote = rest.find('\'');
    is_open = quote == std::string_view::npos;
    name = trimmed_name_text(rest.substr(0, quote));
  }
  // Adds a line of the name.
  void go_on(std::string_view line) {
    const std::string_view piece = trimmed_name_text(line);
    const auto quote = piece.find('\'');
    is_open = quote == std::string_view::npos;
    name += trimmed_name_text(piece.substr(0, quote));
  }
};

void note_include_line(int32_t line_number, const std::string& name, bool is_open, card_store_state& state) {
  if (state.include_count < INT32_MAX) ++state.include_count;
  if (state.include_lines.size() < static_cast<std::size_t>(max_kept_include_lines)) {
    state.include_lines.push_back({line_number, name, is_open});
  }
}

}  // namespace

// ---- The frame ---------------------------------------------------------------

int read_nastran_bulk_data(const bulk_data_line_source& next_line, card_record_store& store) {
  card_store_state& state = store.state;
  card_image image;
  card_image previous;
  previous.fill(' ');
  state.current_line_number = 0;
  state.spread_digit_count = 0;
  state.spread_digit_fields.clear();
  state.include_count = 0;
  state.include_lines.clear();
  std::string text;
  text.reserve(2 * card_image_columns);
  card_line line;           // the line at hand, reused
  card_line previous_card;  // the previous card of a conversion, reused
  // Lines read ahead for the name of an INCLUDE and given back; the end of
  // the file, once met, is not read again.
  std::deque<std::string> given_back;
  bool at_end = false;
  const auto next_text = [&](std::string& t) {
    if (!given_back.empty()) {
      t = std::move(given_back.front());
      given_back.pop_front();
      return 0;
    }
    if (at_end) return -1;
    const int s = next_line(t);
    if (s < 0) at_end = true;
    return s;
  };

  // Reads the next line into image; 0, -1 at the end, or an I/O status (a
  // line too long counted as read: the fault is its own).
  auto read_image = [&]() {
    const int s = next_text(text);
    if (s == run::io_line_too_long) ++state.current_line_number;
    if (s != 0) return s;
    ++state.current_line_number;
    image.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), image.size()), image.begin());
    state.error_card_image = image;
    return 0;
  };
  auto read_failed = [&](int iostat) {
    state.error_code = iostat == run::io_line_too_long ? nastran_error::line_too_long : nastran_error::read_failed;
    state.store_iostat = iostat;
    return 1;
  };
  // The INCLUDE line in text: noted with the file it names, which may go on
  // over the lines after it. 0, or the I/O status of a failed read (the line
  // number then that of the line that failed).
  auto read_include = [&]() {
    const int32_t include_line_number = state.current_line_number;
    include_name include(text);
    std::vector<std::string> ahead;
    while (include.is_open && ahead.size() < static_cast<std::size_t>(max_include_name_lines)) {
      std::string more;
      const int s = next_text(more);
      if (s < 0) break;
      if (s > 0) {
        state.current_line_number += static_cast<int32_t>(ahead.size()) + (s == run::io_line_too_long ? 1 : 0);
        return s;
      }
      card_image more_image;
      more_image.fill(' ');
      std::copy_n(more.begin(), std::min(more.size(), more_image.size()), more_image.begin());
      if (is_frame_line(more_image, end_data) || is_include_line(more)) {
        given_back.push_back(std::move(more));
        break;
      }
      include.go_on(more);
      ahead.push_back(std::move(more));
    }
    if (include.is_open) {
      // Not closed: the name is its own line's, the lines after it cards.
      for (auto k = ahead.rbegin(); k != ahead.rend(); ++k) given_back.push_front(std::move(*k));
      include = include_name(text);
    } else {
      state.current_line_number += static_cast<int32_t>(ahead.size());
    }
    note_include_line(include_line_number, include.name, include.is_open, state);
    return 0;
  };

  for (;;) {
    const int s = read_image();
    if (s < 0) {
      state.error_code = nastran_error::no_bulk_data;
      return 1;
    }
    if (s > 0) return read_failed(s);
    if (is_frame_line(image, begin_bulk)) break;
  }
  for (;;) {
    const int s = read_image();
    if (s < 0) return 0;
    if (s > 0) return read_failed(s);
    if (is_frame_line(image, end_data)) return 0;
    // The reader does not follow an INCLUDE; the line is noted, so that the
    // import can say which files' cards it has not read.
    if (is_include_line(text)) {
      if (const int failed = read_include(); failed != 0) return read_failed(failed);
      continue;
    }

    // The kinds of the fields beyond a large-field line's six start blank,
    // as in a fresh line; the split sets everything else it uses.
    line.field_kinds.fill(field_kind::blank);
    const int n = split_card_image(image, classify_card_image(image), line, state);
    if (n == 0) continue;
    if (n < 0) return 1;
    const int count = read_replication_count(line, state);
    if (count < 0) return 1;
    if (count == 0) {
      if (convert_and_store(line, previous_card, store) != 0) return 1;
      if (line.spread_digit_fields != 0) note_spread_digits(line, state);
      previous = image;
      continue;
    }
    if (std::all_of(previous.begin(), previous.end(), [](char c) { return c == ' '; })) {
      field_error(state, nastran_error::no_previous_record, 0);
      return 1;
    }
    // Each copy converts against the copy stored before it, so the
    // increments accumulate; the previous card image itself stays.
    for (int copy = 0; copy < count; ++copy) {
      card_line again;
      const int m = split_card_image(previous, classify_card_image(previous), again, state);
      if (m < 0) return 1;
      if (m > 0 && convert_and_store(again, previous_card, store) != 0) return 1;
    }
  }
}

int read_nastran_bulk_data(run::unit_files& units, int32_t unit, card_record_store& store) {
  return read_nastran_bulk_data(
      [&units, unit](std::string& line) {
        // Whole lines: an INCLUDE's name may run past column 80.
        bool text_cut = false;
        const int s = units.read_line(unit, line, text_cut, run::max_formatted_line_bytes);
        return s == run::io_end_of_file ? -1 : s;
      },
      store);
}

// ---- Error report ----------------------------------------------------------------

namespace {

// The line_too_long text spells the bound out.
static_assert(run::max_formatted_line_bytes == 65'536);

struct nastran_error_text_row {
  nastran_error code;
  std::string_view message;
  bool shows_line;
  bool shows_field;
};

constexpr nastran_error_text_row nastran_error_texts[] = {
    {nastran_error::read_failed, "Error while reading NASTRAN input file", false, false},
    {nastran_error::store_transfer_failed, "Internal I/O error for NASTRAN temporary file", false, false},
    {nastran_error::no_parent_entry, "Invalid continuation field - no parent entry found", true, false},
    {nastran_error::too_many_fields, "Invalid NASTRAN record - too many fields", true, false},
    {nastran_error::field_too_long, "Invalid NASTRAN field - exceeds 8 characters", true, true},
    {nastran_error::empty_parentheses, "Invalid NASTRAN replication - () is an illegal specifier", true, true},
    {nastran_error::bad_replication, "Invalid NASTRAN replication specified", true, true},
    {nastran_error::replicated_continuation_field, "\"=\" Replication of continuation fields not allowed", true,
     true},
    {nastran_error::no_previous_record, "\"=\" Replication error - no previous record", false, false},
    {nastran_error::count_not_in_first_field, "\"=n\" Replication specified in other than first field", true,
     true},
    {nastran_error::increment_on_character, "Increment not supported for default or character type", true, true},
    {nastran_error::bad_increment, "Illegal format for increment specifier \"*\"", true, true},
    {nastran_error::bad_field_format, "Bad field format", true, true},
    {nastran_error::continuation_before_any_card, "Automatic Continuation with no parent record", true, false},
    {nastran_error::large_field_continued_by_small, "Incomplete large field logical entry continued by small field",
     true, false},
    {nastran_error::large_field_label_increment, "Large Field continuation fields (1,10) cannot be incremented",
     true, false},
    {nastran_error::no_bulk_data, "File does not contain a BULK DATA section", false, false},
    {nastran_error::missing_parenthesis, "Missing matching delimiter \")\" for an increment", true, true},
    {nastran_error::line_too_long, "line of more than 65536 characters: not a NASTRAN input file", false, false},
};

}  // namespace

void report_spread_digit_fields(run::command_io& io, const card_store_state& state) {
  for (const card_store_state::spread_digit_field& f : state.spread_digit_fields) {
    run::write_message(io, " warning - NASTRAN field " + std::to_string(f.field_number) + " at line " +
                               std::to_string(f.line_number) + " has blanks between its digits");
    run::write_message(io, "           read as " + std::string(trimmed(f.text)));
  }
  if (state.spread_digit_count > max_kept_spread_digit_fields) {
    run::write_message(io, " There were " + run::format_integer(state.spread_digit_count, 8) +
                               " NASTRAN fields with blanks between digits");
  }
}

void write_message_naming(run::command_io& io, std::string_view head, std::string_view name, std::string_view tail) {
  std::string whole = std::string(head) + std::string(name) + std::string(tail);
  if (whole.size() <= static_cast<std::size_t>(run::message_columns)) {
    run::write_message(io, whole);
    return;
  }
  // The message without the name, and the whole name on a line of its own.
  std::string_view lead = head;
  while (lead.ends_with(' ')) lead.remove_suffix(1);
  run::write_message(io, std::string(lead) + std::string(tail));
  run::write_console_line(io, "    " + std::string(name));
}

void report_nastran_error(run::command_io& io, const card_store_state& state, std::string_view deck_name) {
  const auto row = std::find_if(std::begin(nastran_error_texts), std::end(nastran_error_texts),
                                [&](const nastran_error_text_row& r) { return r.code == state.error_code; });
  if (row == std::end(nastran_error_texts)) return;
  std::string text = " error - ";
  text += row->message;
  run::write_message(io, text);
  // The file named after "file", so that a deck read within another names
  // itself; a name too long for the line gets a line of its own.
  const auto name_file = [&](const std::string& head, std::string_view tail) {
    if (deck_name.empty()) {
      run::write_message(io, head + "file" + std::string(tail));
    } else {
      write_message_naming(io, head + "file ", deck_name, tail);
    }
  };
  const std::string line = std::to_string(state.current_line_number);
  if (state.error_code == nastran_error::read_failed) {
    name_file("    This error occurred after line " + line + " of the NASTRAN input ", "");
  } else if (state.error_code == nastran_error::line_too_long) {
    name_file("    This error occurred on line " + line + " of the NASTRAN input ", "");
  } else if (state.error_code == nastran_error::no_bulk_data) {
    if (!deck_name.empty()) write_message_naming(io, "    NASTRAN input file ", deck_name, "");
    // Decks written by other programs (Gmsh's) often hold the bulk data alone.
    run::write_message(io, "    put a line BEGIN BULK before the first card");
  } else if (row->shows_line || state.error_code == nastran_error::no_previous_record) {
    // A replication without a card before it is a fault of its line too.
    name_file("    This error occurred on line " + line + " of the NASTRAN input ", ":");
    run::write_message(io, image_view(state.error_card_image));
  }
  if (row->shows_field) {
    run::write_message(io, "    Offending field number: " + std::to_string(state.error_field_number));
  }
}

}  // namespace hf::io
