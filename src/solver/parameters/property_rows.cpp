// The reader of the property rows.
#include "solver/parameters/property_rows.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::solver {
namespace {

// " 1.500E+00": one digit before the point, 10 columns.
std::string format_property_scaled_e10_3(float v) {
  // A float needs at most 10 characters in this format, as in "-1.500E+00", so the buffer has room
  // for the text and its closing null.
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%10.3E", static_cast<double>(v));
  return text.data();
}

// Builds the text as head, value, tail. With a second line, the first goes out as a plain message
// and only the second as the input error, so a refusal raises one input error either way.
void report_failed_property_value(property_context& ctx, const property_check& c, float v) {
  std::string message(c.head);
  if (c.shown == value_shown::fraction) message += run::format_e10_3(v);
  if (c.shown == value_shown::scaled) message += format_property_scaled_e10_3(v);
  message += c.tail;
  if (c.second_line.empty()) return run::report_input_error(ctx.rc.io, message);
  run::write_message(ctx.rc.io, message);
  run::report_input_error(ctx.rc.io, c.second_line);
}

// The copies run in array order, so a later one can read a word that an earlier one wrote. Unused
// entries keep word 0, and the first of these ends the list.
void make_property_copies(property_context& ctx, const property_row& row) {
  for (const property_copy& c : row.copies) {
    if (c.word == 0) break;
    set_record_real(ctx, c.word, c.from != 0 ? record_real(ctx, c.from) : c.value);
  }
}

// Ungated rows store each value as soon as it is read, so a read abandoned at the third prompt
// leaves the first two stored. A gated row (store_none) holds its values back until all are read
// and tested, and leaves the record untouched when abandoned.
property_outcome run_property_values_row(property_context& ctx, const property_row& row) {
  const bool gated = row.check.failure == test_failure::store_none;
  std::vector<float> read;
  for (std::size_t k = 0; k < row.prompts.size() && k < row.words.size(); ++k) {
    float real = 0;
    int32_t integer = 0;
    if (run::read_number(ctx.rc.io, row.prompts[k], real, integer) != 0) return property_outcome::abandoned;
    const float v = row.integers ? static_cast<float>(integer) : real;
    read.push_back(v);
    if (!gated) set_record_real(ctx, row.words[k], v);
  }
  const property_check& c = row.check;
  if (c.test != value_test::none) {
    const auto failed = std::find_if(read.begin(), read.end(), [&c](float v) { return !passes_value_test(c.test, v); });
    // Single-value rows test their value; the gated rows test every value.
    const bool refused = gated ? failed != read.end() : !read.empty() && !passes_value_test(c.test, read.front());
    if (refused) {
      // A gated row shows the first value that failed: of 3, -1, -2 under above_zero it shows -1.
      report_failed_property_value(ctx, c, gated ? *failed : read.front());
      if (c.failure == test_failure::undefine) set_record_real(ctx, row.words[0], run::undefined_real);
      // Under keep the copies follow even a refused value; under skip_copies, undefine and
      // store_none the return below leaves the copy words as they were.
      if (c.failure == test_failure::keep) make_property_copies(ctx, row);
      return property_outcome::done;
    }
  }
  // This must come before the copies, which take their sources from the record and not from the
  // values read.
  if (gated) {
    for (std::size_t k = 0; k < read.size(); ++k) set_record_real(ctx, row.words[k], read[k]);
  }
  make_property_copies(ctx, row);
  return property_outcome::done;
}

property_outcome run_property_list_row(property_context& ctx, const property_row& row) {
  std::vector<float> values(static_cast<std::size_t>(row.capacity), 0.0f);
  int32_t count = 0;
  const int status = run::read_list(ctx.rc.io, row.list_name, values, count);
  // The count indexes the buffer of capacity values, so it is held to that range before the loop.
  count = std::clamp<int32_t>(count, 0, row.capacity);
  for (int32_t k = 0; k < count; ++k) set_record_real(ctx, row.first_word + k, values[static_cast<std::size_t>(k)]);
  // Values that arrived are stored whatever the status. Only a cancelled list counts as abandoned;
  // after other list errors the row is done.
  return status == run::list_cancelled ? property_outcome::abandoned : property_outcome::done;
}

}  // namespace

// The first match wins when a keyword appears twice. The pointer leads into the caller's table and
// lives as long as that table.
const property_row* find_property_row(std::span<const property_row> rows, const std::string& keyword) {
  for (const property_row& row : rows) {
    if (run::keyword_is(keyword, row.keyword)) return &row;
  }
  return nullptr;
}

property_outcome run_property_row(property_context& ctx, const property_row& row) {
  switch (row.kind) {
    case property_kind::values: return run_property_values_row(ctx, row);
    case property_kind::list: return run_property_list_row(ctx, row);
    case property_kind::constant: set_record_real(ctx, row.first_word, row.constant); return property_outcome::done;
    case property_kind::handler: return row.handler(ctx, row);
  }
  return property_outcome::done;
}

// A NaN fails the ordered comparisons but passes not_zero, since NaN != 0 is true.
bool passes_value_test(value_test t, float v) {
  switch (t) {
    case value_test::none: return true;
    case value_test::above_zero: return v > 0.0f;
    case value_test::not_negative: return v >= 0.0f;
    case value_test::not_zero: return v != 0.0f;
    case value_test::half_open_poisson: return v >= -1.0f && v < 0.5f;
    case value_test::open_poisson: return v > -1.0f && v < 0.5f;
  }
  return true;
}

float record_real(property_context& ctx, int w) { return run::material_record_view(ctx.rc.ws, ctx.record).real(w); }

void set_record_real(property_context& ctx, int w, float v) {
  run::material_record_view(ctx.rc.ws, ctx.record).set_real(w, v);
}

}  // namespace hf::solver
