// Beam and shell integration rules: reading a rule, superseding an earlier
// rule of the same number, and appending the record to its chain.
#include "commands/definitions/integration_rules.h"

#include <array>
#include <cmath>
#include <string_view>

#include "commands/command_context.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/run_context.h"

namespace hf::commands {
namespace {

constexpr int point_words = 3;  // s, t, weight
constexpr int record_head_words = 4;

using point_buffer = std::array<float, std::size_t{max_integration_points} * point_words>;

bool same_rule_number(float a, float b) {
  return std::round(static_cast<double>(a)) == std::round(static_cast<double>(b));
}

// Marks every record of the chain whose number is n as superseded, with the
// warning for each. The walk follows the chain only forward and inside the
// slot, so a damaged chain cannot make it run past the slot or forever.
void supersede_rule(run::run_context& rc, run::ws_slot slot, float n) {
  const std::span<int32_t> chain = rc.ws.array(slot);
  const auto length = static_cast<int64_t>(chain.size());
  int64_t p = 0;
  while (p + 1 < length) {
    const float next = run::real_word(chain, p + 1);
    if (!(next >= 0.0f)) break;
    if (same_rule_number(run::real_word(chain, p + 2), n)) {
      run::write_message(rc.io, " warning - ignoring previous definition of integration rule");
      run::set_real_word(chain, p + 2, run::undefined_real);
    }
    const auto following = static_cast<int64_t>(next);
    if (following <= p || following >= length) break;
    p = following;
  }
}

enum class point_list_status { complete, refused };

// Reads points until ";" into points, counting them in k; points after the
// buffer is full are read but not kept. A list of max_integration_points or
// more, an end other than ";" or a failed read is refused (reported).
point_list_status read_integration_points(run::command_io& io, point_buffer& points, int32_t& k) {
  k = 0;
  for (;;) {
    std::string word;
    int32_t integer = 0;
    float real = 0.0f;
    int kind = run::decode_look_ahead;
    if (run::decode_number(io, " s-coordinate or ; :", word, integer, real, kind) != 0) {
      return point_list_status::refused;
    }
    if (kind == run::decode_list_end) {
      if (run::read_keyword(io, " ; :", word) != 0) return point_list_status::refused;
      if (!run::keyword_is(word, ";")) {
        run::report_input_error(io, " error - illegal list terminator");
        return point_list_status::refused;
      }
      if (k >= max_integration_points) {
        run::report_input_error(io, " error - too many integration points specified");
        return point_list_status::refused;
      }
      return point_list_status::complete;
    }
    std::array<float, point_words> point{};
    constexpr std::string_view prompts[] = {" s-coordinate :", " t-coordinate :", " weight factor :"};
    for (int c = 0; c < point_words; ++c) {
      if (!run::read_real_value(io, prompts[c], point[static_cast<std::size_t>(c)])) {
        return point_list_status::refused;
      }
    }
    ++k;
    if (k <= max_integration_points) {
      const auto first = static_cast<std::size_t>(k - 1) * point_words;
      for (std::size_t c = 0; c < point_words; ++c) points[first + c] = point[c];
    }
  }
}

// The common start of both commands: the rule number, with every earlier
// rule of that number superseded. False when the read failed.
bool read_rule_number(run::run_context& rc, run::ws_slot slot, std::string_view prompt, float& n) {
  if (!run::read_real_value(rc.io, prompt, n)) return false;
  supersede_rule(rc, slot, n);
  return true;
}

std::span<const float> listed_points(const point_buffer& points, int32_t k) {
  return std::span<const float>(points).first(static_cast<std::size_t>(k) * point_words);
}

}  // namespace

bool append_integration_rule(run::work_space& ws, run::ws_slot slot, float n, float k, float third_word,
                             std::span<const float> points) {
  // A slot the run set-up has not created starts as the terminator alone.
  if (ws.get_ws_array_length(slot) < 1) {
    if (!ws.resize_ws_array(slot, 1)) return false;
    ws.set_real_word(ws.get_ws_array_offset(slot), integration_chain_end);
  }
  const int64_t old_length = ws.get_ws_array_length(slot);
  const auto point_count = static_cast<int64_t>(points.size());
  const int64_t end = old_length + record_head_words - 1 + point_count;  // offset of the new terminator
  if (!ws.resize_ws_array(slot, end + 1)) return false;
  const std::span<int32_t> chain = ws.array(slot);
  // Words are numbered from 1: offset p is word p + 1.
  run::set_real_word(chain, old_length, static_cast<float>(end));
  run::set_real_word(chain, old_length + 1, n);
  run::set_real_word(chain, old_length + 2, k);
  run::set_real_word(chain, old_length + 3, third_word);
  for (int64_t i = 0; i < point_count; ++i) {
    run::set_real_word(chain, old_length + 4 + i, points[static_cast<std::size_t>(i)]);
  }
  run::set_real_word(chain, end + 1, integration_chain_end);
  return true;
}

handled_code beam_integration_rule_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  float n = 0.0f;
  if (!read_rule_number(cc.run, run::ws_slot::beam_integration_rules, " Beam Integration Rule Number:", n)) {
    return handled_code::taken;
  }
  float area = 0.0f;
  if (!run::read_real_value(io, " Relative Area Of Cross Section:", area)) return handled_code::taken;
  if (area <= 0.0f) {
    run::report_input_error(io, " error - relative area must be positive");
    return handled_code::taken;
  }
  point_buffer points{};
  int32_t k = 0;
  if (read_integration_points(io, points, k) != point_list_status::complete) return handled_code::taken;
  (void)append_integration_rule(cc.run.ws, run::ws_slot::beam_integration_rules, n, static_cast<float>(k), area,
                                listed_points(points, k));
  return handled_code::taken;
}

handled_code shell_integration_rule_command(command_context& cc, const std::string&) {
  run::command_io& io = cc.run.io;
  float n = 0.0f;
  if (!read_rule_number(cc.run, run::ws_slot::shell_integration_rules, " Shell Integration Rule Number:", n)) {
    return handled_code::taken;
  }
  std::string spacing;
  if (run::read_keyword(io, " Equal Spacing (y or n) :", spacing) != 0) return handled_code::taken;
  if (run::keyword_is(spacing, "y")) {
    float m = 0.0f;
    if (!run::read_real_value(io, " Number Of Integration Points:", m)) return handled_code::taken;
    (void)append_integration_rule(cc.run.ws, run::ws_slot::shell_integration_rules, n, m, equally_spaced_rule, {});
    return handled_code::taken;
  }
  if (!run::keyword_is(spacing, "n")) {
    run::report_input_error(io, " error - illegal spacing option");
    return handled_code::taken;
  }
  point_buffer points{};
  int32_t k = 0;
  if (read_integration_points(io, points, k) != point_list_status::complete) return handled_code::taken;
  (void)append_integration_rule(cc.run.ws, run::ws_slot::shell_integration_rules, n, static_cast<float>(k),
                                listed_points_rule, listed_points(points, k));
  return handled_code::taken;
}

}  // namespace hf::commands
