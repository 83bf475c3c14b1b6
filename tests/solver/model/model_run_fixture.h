// Test fixture of the model definitions: a run whose work space holds the
// load curve arrays as the run set-up leaves them (one zero word each), the
// run's pi, and its commands read from the given text (a command file, or
// typed lines). Once the text is used up the console answers ";", which ends
// every option list. The prompts of the lines read from the console are
// kept. Small helpers size and read the definition arrays.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "../command_text_source.h"
#include "run/run_context.h"
#include "run/text/number_text.h"

namespace hf::solver::testing_support {

using hf::testing_support::text_input;

class model_run {
 public:
  explicit model_run(std::string_view text, text_input input = text_input::file, int64_t words = 200'000)
      : rc_(std::make_unique<run::run_context>()) {
    run::work_space& ws = rc_->ws;
    EXPECT_TRUE(ws.allocate(words, 8 * words));
    ws.set_claim_limit(ws.length());
    for (run::ws_slot s : {run::ws_slot::load_curves, run::ws_slot::load_curve_points}) {
      EXPECT_TRUE(ws.resize_ws_array(s, 1));
    }
    rc_->constants.degrees_to_radians = std::atan(1.0f) / 45.0f;
    rc_->constants.pi = rc_->constants.degrees_to_radians * 180.0f;
    source_ = std::make_unique<hf::testing_support::command_text_source>(rc_->io, text, input, ";");
    auto lines = rc_->io.hooks.next_console_line;
    rc_->io.hooks.next_console_line = [lines, this](run::command_io& io, std::string_view prompt, std::string& line) {
      prompts.emplace_back(prompt);
      return lines(io, prompt, line);
    };
  }

  run::run_context& rc() { return *rc_; }
  run::work_space& ws() { return rc_->ws; }

  // What the lcd and flcd front end does before the definition: reserves
  // record n, the new records zero.
  void reserve_curve(int32_t n) {
    if (n <= curve_count) return;
    ASSERT_TRUE(ws().resize_ws_array(run::ws_slot::load_curves, 2 * int64_t{n}));
    const std::span<int32_t> d = ws().array(run::ws_slot::load_curves);
    std::fill(d.begin() + 2 * int64_t{curve_count}, d.end(), 0);
    curve_count = n;
  }

  // Record n of the curve directory: (N, P).
  std::pair<int32_t, int32_t> curve_record(int32_t n) {
    const std::span<int32_t> d = ws().array(run::ws_slot::load_curves);
    return {d[static_cast<std::size_t>(2 * n - 2)], d[static_cast<std::size_t>(2 * n - 1)]};
  }
  // The points of curve n as its record gives them.
  std::vector<std::pair<float, float>> curve_points(int32_t n) {
    const auto [count, first] = curve_record(n);
    const std::span<int32_t> p = ws().array(run::ws_slot::load_curve_points);
    std::vector<std::pair<float, float>> points;
    for (int32_t k = 0; k < count; ++k) {
      const std::size_t e = static_cast<std::size_t>(first - 1 + 2 * k);
      points.emplace_back(std::bit_cast<float>(p[e]), std::bit_cast<float>(p[e + 1]));
    }
    return points;
  }
  int32_t points_length() { return ws().get_ws_array_length(run::ws_slot::load_curve_points); }

  void size(run::ws_slot s, int64_t words) { EXPECT_TRUE(rc_->ws.resize_ws_array(s, words)); }
  std::vector<int32_t> words(run::ws_slot s) {
    const std::span<const int32_t> a = rc_->ws.array(s);
    return {a.begin(), a.end()};
  }
  float real(run::ws_slot s, std::size_t word) { return std::bit_cast<float>(rc_->ws.array(s)[word - 1]); }
  int32_t integer(run::ws_slot s, std::size_t word) { return rc_->ws.array(s)[word - 1]; }

  bool run_ended() const { return rc_->io.run_ended; }
  int32_t errors() const { return rc_->io.messages.error_count; }
  int32_t warnings() const { return rc_->io.messages.warning_count; }

  // Runs f with standard output captured; returns the output.
  template <typename F>
  std::string captured(F&& f);

  int32_t curve_count = 0;
  std::vector<std::string> prompts;

 private:
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<hf::testing_support::command_text_source> source_;
};

// Standard output of the calls in f.
template <class F>
std::string captured(F&& f) {
  ::testing::internal::CaptureStdout();
  f();
  return ::testing::internal::GetCapturedStdout();
}

// f may take the run's context.
template <typename F>
std::string model_run::captured(F&& f) {
  if constexpr (std::is_invocable_v<F, run::run_context&>) {
    return testing_support::captured([&] { f(*rc_); });
  } else {
    return testing_support::captured(std::forward<F>(f));
  }
}

// The joint and node-set constraint tests know it by this name.
using definition_run = model_run;

}  // namespace hf::solver::testing_support
