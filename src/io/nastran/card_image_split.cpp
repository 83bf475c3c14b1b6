// NASTRAN card images split into fields: the small-field, large-field and
// free-field forms, the blanks closed up inside fixed fields, parentheses
// dropped from "*(...)" and "=(...)", labels left-justified and the implied
// exponent of 1.5-3 made explicit.
#include "io/nastran/card_reader.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "io/mesh_readers/fixed_field_cards.h"
#include "io/nastran/card_field_texts.h"

namespace hf::io {

namespace {

using card_fields::all_blank;
using card_fields::blank_mask;
using card_fields::char_mask;
using card_fields::field_error;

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

}  // namespace hf::io
