// Distributions and arrival-time definitions: the dist reader, the arri
// option rows with one reader per row shape, and the value of a
// distribution at a radius.
#include "solver/model/distributions.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {
namespace arrival {

// The words of definition `entry`, or empty spans when the arrays do not
// hold it. Taken again after every read: a read may evaluate an expression.
struct arrival_records {
  std::span<int32_t> integers;
  std::span<int32_t> reals;
  // Must be true before a setter or real() is used, since these index the spans without a check of
  // their own.
  bool held() const { return !integers.empty() && !reals.empty(); }
  void set_integer(int word, int32_t value) { integers[static_cast<std::size_t>(word - 1)] = value; }
  void set_real(int word, float value) { run::set_real_word(reals, word, value); }
  float real(int word) const { return run::real_word(reals, word); }
};

// Both arrays must hold the entry, otherwise neither span is returned, so a definition is not half
// written. The index i wraps round for entry 0, but the test of entry comes first and the wrapped
// value goes unused.
arrival_records records_of(run::work_space& ws, int32_t entry) {
  const std::span<int32_t> integers = ws.array(run::ws_slot::arrival_times);
  const std::span<int32_t> reals = ws.array(run::ws_slot::arrival_time_data);
  const auto i = static_cast<std::size_t>(entry - 1);
  if (entry < 1 || (i + 1) * arrival_integer_words > integers.size() ||
      (i + 1) * arrival_real_words > reals.size()) {
    return {};
  }
  return {integers.subspan(i * arrival_integer_words, arrival_integer_words),
          reals.subspan(i * arrival_real_words, arrival_real_words)};
}

// Words of the integer record, counted from 1.
constexpr int load_curve_word = 1;
constexpr int source_word = 2;
constexpr int cosine_word = 3;
constexpr int decay_word = 4;
constexpr int distribution_word = 6;
// The numbering starts again here, for the real record: point_word and load_curve_word are both 1
// but lie in different arrays.
constexpr int point_word = 1;        // reals 1-3
constexpr int vector_word = 4;       // reals 4-6
constexpr int scale_word = 9;
constexpr int min_factor_word = 10;
constexpr int decay_value_word = 11;
constexpr int max_factor_word = 12;

using prompts3 = std::array<std::string_view, 3>;
constexpr prompts3 source_point_prompts = {" x-coordinate:", " y-coordinate:", " z-coordinate:"};
constexpr prompts3 axis_prompts = {" x-component of the axis:", " y-component of the axis:",
                                   " z-component of the axis:"};
constexpr prompts3 normal_prompts = {" x-component of the normal:", " y-component of the normal:",
                                     " z-component of the normal:"};
// Each prompt names the coordinates still to be given.
constexpr prompts3 lone_point_prompts = {" x, y, and z of point:", " y and z of point:", " z of point:"};

// The row shapes of the arrival options.
enum class option_shape { real_value, source, cosine, decay };

// The shape decides which of the later fields count. Rows for cosine and decay stop after the
// shape and leave the rest at their defaults.
struct arrival_option {
  std::string_view keyword;
  std::string_view long_keyword;  // the same option spelt out; empty: none
  option_shape shape;
  std::string_view prompt = {};   // real_value; source: the distribution prompt of a laser
  int word = 0;                   // real_value: its real word
  arrival_source source = arrival_source::none;
  const prompts3* point_prompts = nullptr;
  const prompts3* vector_prompts = nullptr;  // null: a point source
};

// cg and cl write the upper and lower bound, real words 12 and 10. The keyword line means a line
// source here and linear decay in decay_options; the tables are searched separately, so the two do
// not clash.
constexpr arrival_option arrival_options[] = {
    {"velo", "velocity", option_shape::real_value, " velocity:", 7},
    {"toff", "", option_shape::real_value, " time offset:", 8},
    {"cg", "", option_shape::real_value, " max. pressure:", max_factor_word},
    {"cl", "", option_shape::real_value, " min. pressure:", min_factor_word},
    {"poin", "point", option_shape::source, "", 0, arrival_source::point, &lone_point_prompts, nullptr},
    {"line", "", option_shape::source, "", 0, arrival_source::line, &source_point_prompts, &axis_prompts},
    {"plan", "plane", option_shape::source, "", 0, arrival_source::plane, &source_point_prompts, &normal_prompts},
    {"lase", "laser", option_shape::source, " distribution #:", 0, arrival_source::laser, &source_point_prompts,
     &normal_prompts},
    {"cosi", "cosine", option_shape::cosine},
    {"deca", "decay", option_shape::decay},
};

// A decay type and the prompt of its value (empty: none).
struct decay_option {
  std::string_view keyword;
  std::string_view long_keyword;
  arrival_decay decay;
  std::string_view value_prompt = {};
};

// Rows with a prompt store their value in real word 11. The others leave that word alone, so a
// value from an earlier deca of the same definition stays there.
constexpr decay_option decay_options[] = {
    {"cons", "constant", arrival_decay::constant},
    {"r", "", arrival_decay::r},
    {"r2", "", arrival_decay::r2},
    {"r3", "", arrival_decay::r3},
    {"exp", "", arrival_decay::exp, " exponent:"},
    {"line", "linear", arrival_decay::linear, " pressure factor at 0:"},
};

// The first matching row wins. An empty long keyword is skipped, not compared. Callers name the
// row type because it cannot be deduced when a plain array is converted to a span.
template <typename Row>
const Row* find_row(std::span<const Row> rows, const std::string& keyword) {
  for (const Row& row : rows) {
    if (run::keyword_is(keyword, row.keyword) || (!row.long_keyword.empty() && run::keyword_is(keyword, row.long_keyword))) {
      return &row;
    }
  }
  return nullptr;
}

bool read_three(run::command_io& io, const prompts3& prompts, std::array<float, 3>& v) {
  for (std::size_t k = 0; k < 3; ++k) {
    if (!run::read_real_value(io, prompts[k], v[k])) return false;
  }
  return true;
}

// The reader of each shape; false when a read was abandoned (the command
// ends). A refused value is reported and answers true: the options go on.
bool read_real_value(run::run_context& rc, int32_t entry, const arrival_option& row) {
  float x = 0.0f;
  if (!run::read_real_value(rc.io, row.prompt, x)) return false;
  // Fetched after the read because the spans may have moved. If the entry is no longer held, the
  // value is dropped and the options go on.
  arrival_records r = records_of(rc.ws, entry);
  if (r.held()) r.set_real(row.word, x);
  return true;
}

bool read_source(run::run_context& rc, int32_t entry, const arrival_option& row) {
  run::command_io& io = rc.io;
  int32_t distribution = 0;
  // Among the source rows laser alone has a prompt, so it asks for its distribution number ahead
  // of the point.
  if (!row.prompt.empty() && !run::read_integer_value(io, row.prompt, distribution)) return false;
  std::array<float, 3> q{};
  std::array<float, 3> m{};
  if (!read_three(io, *row.point_prompts, q)) return false;
  if (row.vector_prompts != nullptr) {
    if (!read_three(io, *row.vector_prompts, m)) return false;
    const double squared = double{m[0]} * m[0] + double{m[1]} * m[1] + double{m[2]} * m[2];
    // A NaN component fails this test as well as a zero vector. Nothing has been written yet, so a
    // source given earlier in the definition stays in force.
    if (!(squared > 0.0)) {
      run::report_input_error(io, " error - vector must have positive length");
      return true;
    }
    const double length = std::sqrt(squared);
    // For example (0, 3, 4) has squared length 25 and is stored as (0, 0.6, 0.8).
    for (float& c : m) c = static_cast<float>(c / length);
  }
  arrival_records r = records_of(rc.ws, entry);
  if (!r.held()) return true;
  r.set_integer(source_word, static_cast<int32_t>(row.source));
  // Other sources do not touch this word, so it may hold the number of an earlier laser option. It
  // has meaning only together with a laser source word. The same goes for the vector words after a
  // change to a point source.
  if (row.source == arrival_source::laser) r.set_integer(distribution_word, distribution);
  for (int k = 0; k < 3; ++k) r.set_real(point_word + k, q[static_cast<std::size_t>(k)]);
  if (row.vector_prompts != nullptr) {
    for (int k = 0; k < 3; ++k) r.set_real(vector_word + k, m[static_cast<std::size_t>(k)]);
  }
  return true;
}

void use_cosine(run::run_context& rc, int32_t entry) {
  // The order of cosi and cl does not matter: a bound given before is kept by the test below, and
  // one given afterwards overwrites the 0.
  arrival_records r = records_of(rc.ws, entry);
  if (!r.held()) return;
  r.set_integer(cosine_word, 1);
  // Faces turned away from the source are clamped to 0 unless cl gave a bound.
  if (run::is_undefined_real(r.real(min_factor_word))) r.set_real(min_factor_word, 0.0f);
}

bool read_decay(run::run_context& rc, int32_t entry) {
  run::command_io& io = rc.io;
  float scale = 0.0f;
  if (!run::read_real_value(io, " scale:", scale)) return false;
  std::string type;
  if (run::read_keyword(io, " decay type:", type) != 0) return false;
  const decay_option* row = find_row<decay_option>(decay_options, type);
  float value = 0.0f;
  // An unknown type has no row and asks for no value, so the next input is read as the next
  // option.
  if (row != nullptr && !row->value_prompt.empty() && !run::read_real_value(io, row->value_prompt, value)) {
    return false;
  }
  arrival_records r = records_of(rc.ws, entry);
  if (!r.held()) return true;
  // Stored before the type is judged: with an unknown type the new scale takes effect while the
  // decay type stays as it was.
  r.set_real(scale_word, scale);
  if (row == nullptr) {
    run::write_message(io, " warning - decay type " + run::pad_right(type, run::keyword_length) + " ignored");
    return true;
  }
  r.set_integer(decay_word, static_cast<int32_t>(row->decay));
  if (!row->value_prompt.empty()) r.set_real(decay_value_word, value);
  return true;
}

}  // namespace arrival

namespace profile {

// Appends values to the data array; the position (from 1) of the first, or
// 0 when the work space cannot hold them (reported by the work space).
int32_t append_data(run::work_space& ws, std::span<const float> values) {
  // The array keeps one spare word at its end, and new values start on it. From empty, three
  // values take positions 1 to 3 and the length becomes 4; six more start at 4, fill 4 to 9 and
  // leave the length at 10.
  int64_t position = ws.get_ws_array_length(run::ws_slot::distribution_entries);
  if (position < 1) {
    if (!ws.resize_ws_array(run::ws_slot::distribution_entries, 1)) return 0;
    position = 1;
  }
  const int64_t length = position + static_cast<int64_t>(values.size());
  if (length > run::max_work_space_words) return 0;
  if (!ws.resize_ws_array(run::ws_slot::distribution_entries, length)) return 0;
  // Taken after the resize, since growth may move the array.
  const std::span<int32_t> data = ws.array(run::ws_slot::distribution_entries);
  for (std::size_t k = 0; k < values.size(); ++k) {
    data[static_cast<std::size_t>(position - 1) + k] = std::bit_cast<int32_t>(values[k]);
  }
  return static_cast<int32_t>(position);
}

void store_distribution(run::work_space& ws, int32_t n, distribution_kind kind, std::span<const float> values,
                        int32_t count) {
  const std::span<int32_t> records = ws.array(run::ws_slot::distributions);
  // Checked before the append, so a number without a record adds no data.
  if (n < 1 || static_cast<std::size_t>(n) * distribution_record_words > records.size()) return;
  // Data is appended even when n is being redefined. The old values stay in the array and the
  // record simply points at the new ones.
  const int32_t position = append_data(ws, values);
  if (position == 0) return;
  // The records are looked up again because the append may have moved them. Writing the record
  // last means a failed append leaves the former distribution intact.
  const std::span<int32_t> record = ws.array(run::ws_slot::distributions)
                                        .subspan(static_cast<std::size_t>(n - 1) * distribution_record_words,
                                                 distribution_record_words);
  record[0] = static_cast<int32_t>(kind);
  record[1] = position;
  // Coefficients for a Gauss curve, pairs for a table.
  record[2] = count;
}

float real_at(std::span<const int32_t> data, int64_t position) {
  // Positions count from 1. There is no range check here; evaluate_distribution makes it before
  // calling.
  return std::bit_cast<float>(data[static_cast<std::size_t>(position - 1)]);
}

}  // namespace profile
}  // namespace

void define_distribution(run::run_context& rc, int32_t n) {
  using namespace profile;
  run::command_io& io = rc.io;
  std::string kind;
  if (run::read_keyword(io, " Gauss or table option:", kind) != 0) return;
  if (run::keyword_is(kind, "gaus") || run::keyword_is(kind, "gauss")) {
    std::array<float, 3> c{};
    constexpr std::array<std::string_view, 3> prompts = {
        " first Gauss coefficient:", " second Gauss coefficient:", " third Gauss coefficient:"};
    for (std::size_t k = 0; k < 3; ++k) {
      if (!run::read_real_value(io, prompts[k], c[k])) return;
    }
    store_distribution(rc.ws, n, distribution_kind::gauss, c, 3);
    return;
  }
  if (run::keyword_is(kind, "tabl") || run::keyword_is(kind, "table")) {
    // Sized to the largest table up front; count then tells how much of it the list filled.
    std::vector<float> values(max_table_entries);
    int32_t count = 0;
    if (run::read_list(io, "table entry", values, count) != run::list_ok) return;
    // The entries are radius and value in turn, so an odd count leaves a radius without a value. A
    // count of 0 passes, and such a table evaluates to 0.
    if (count % 2 != 0) {
      run::report_input_error(io, " error - table entries must be paired");
      return;
    }
    // Just the filled part is stored, and the count becomes pairs: six entries give 3.
    store_distribution(rc.ws, n, distribution_kind::table,
                       std::span<const float>(values).first(static_cast<std::size_t>(count)), count / 2);
    return;
  }
  run::report_input_error(io, " error - illegal dist option");
}

void define_arrival_time(run::run_context& rc, int32_t entry) {
  using namespace arrival;
  run::command_io& io = rc.io;
  arrival_records start = records_of(rc.ws, entry);
  if (!start.held()) return;
  // Wipes the entry before the first read, so an abandoned command leaves a cleared or partly
  // filled definition, not the previous one. Integer 0 is also the bit pattern of 0.0, which suits
  // the reals.
  std::fill(start.integers.begin(), start.integers.end(), 0);
  std::fill(start.reals.begin(), start.reals.end(), 0);
  // The marker lets use_cosine tell whether cl has given a lower bound.
  start.set_real(min_factor_word, run::undefined_real_marker);
  start.set_real(max_factor_word, arrival_unset_bound);
  int32_t curve = 0;
  if (!run::read_integer_value(io, " load curve #:", curve)) return;
  if (arrival_records r = records_of(rc.ws, entry); r.held()) r.set_integer(load_curve_word, curve);
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, " arrival option:", keyword) != 0) return;
    if (run::keyword_is(keyword, ";")) return;
    const arrival_option* row = find_row<arrival_option>(arrival_options, keyword);
    if (row == nullptr) {
      run::report_input_error(io, " error - illegal arrival time command");
      // An illegal keyword does not end the command, unlike an illegal dist option; the loop asks
      // for the next one.
      continue;
    }
    // use_cosine reads no input and cannot be abandoned, so its case leaves this true.
    bool read = true;
    switch (row->shape) {
      case option_shape::real_value: read = arrival::read_real_value(rc, entry, *row); break;
      case option_shape::source: read = read_source(rc, entry, *row); break;
      case option_shape::cosine: use_cosine(rc, entry); break;
      case option_shape::decay: read = read_decay(rc, entry); break;
    }
    // Options stored before the abandoned read stay in the entry.
    if (!read) return;
  }
}

// No value is returned when the record is absent, of another kind or points outside the data. A
// distribution that exists but has nothing to give, such as an empty table, returns 0.
std::optional<float> evaluate_distribution(const distribution_tables& tables, int32_t n, float r) {
  using profile::real_at;
  if (n < 1 || static_cast<std::size_t>(n) * distribution_record_words > tables.records.size()) return std::nullopt;
  const std::span<const int32_t> record =
      tables.records.subspan(static_cast<std::size_t>(n - 1) * distribution_record_words, distribution_record_words);
  const auto kind = static_cast<distribution_kind>(record[0]);
  // Held in 64 bits so that the position sums in the range checks below cannot overflow.
  const int64_t p = record[1];
  const int64_t count = record[2];
  const auto data_length = static_cast<int64_t>(tables.data.size());
  if (kind == distribution_kind::gauss) {
    if (p < 1 || p + 2 > data_length) return std::nullopt;
    const float c1 = real_at(tables.data, p);
    const float c2 = real_at(tables.data, p + 1);
    const float c3 = real_at(tables.data, p + 2);
    // A curve of no width has no value: it is worth 0. In double, so that a
    // very narrow curve neither underflows to 0/0 nor overflows.
    if (c3 == 0.0f) return 0.0f;
    const double d = double{r} - c2;
    // The peak, at r = c2, is c1 / c3 and not c1. With c1 = 2, c2 = 1, c3 = 0.5 and r = 1.5, d is
    // 0.5 and the result is 4 * exp(-0.5), about 2.43.
    return static_cast<float>((double{c1} / c3) * std::exp(-0.5 * d * d / (double{c3} * c3)));
  }
  if (kind != distribution_kind::table) return std::nullopt;
  // The last word used is p + 2 * count - 1: three pairs from position 4 end at 9.
  if (count < 0 || p < 1 || p + 2 * count - 1 > data_length) return std::nullopt;
  if (count == 0) return 0.0f;
  // Pair i counts from 1. With p = 4, pair 2 has its radius at position 6 and its value at 7.
  const auto x = [&](int64_t i) { return real_at(tables.data, p + 2 * (i - 1)); };
  const auto y = [&](int64_t i) { return real_at(tables.data, p + 2 * (i - 1) + 1); };
  // Below the first radius the first value holds; there is no extrapolation.
  if (r <= x(1)) return y(1);
  for (int64_t i = 2; i <= count; ++i) {
    // Reaching pair i means r was above x(i - 1), so the divisor is positive even when radii
    // repeat. For (1, 5), (2, 7), (2, 9), (3, 10), r = 2 gives 7 from the first pair at 2, and r =
    // 2.5 gives 9 + 0.5 * 1 / 1 = 9.5. The search takes the first radius not below r, so the table
    // is expected in ascending order.
    if (r <= x(i)) return y(i - 1) + (r - x(i - 1)) * (y(i) - y(i - 1)) / (x(i) - x(i - 1));
  }
  // Beyond the last radius the last value holds. A NaN r fails the comparisons above and ends here
  // too.
  return y(count);
}

}  // namespace hf::solver
