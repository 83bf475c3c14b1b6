// Test fixture of the model definitions: a run with an allocated work space
// whose commands are read from the given text (a command file, or typed
// lines), and small helpers to size and read the definition arrays.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../command_text_source.h"
#include "run/run_context.h"

namespace hf::solver::testing_support {

using hf::testing_support::text_input;

class model_run {
 public:
  explicit model_run(std::string_view text, text_input input = text_input::file)
      : rc_(std::make_unique<run::run_context>()) {
    EXPECT_TRUE(rc_->ws.allocate(200'000, 2'000'000));
    rc_->ws.set_claim_limit(rc_->ws.length());
    source_ = std::make_unique<hf::testing_support::command_text_source>(rc_->io, text, input);
    // Once the text is used up the console answers ";", which ends every
    // option list.
    auto lines = rc_->io.hooks.next_console_line;
    rc_->io.hooks.next_console_line = [lines](run::command_io& io, std::string_view prompt, std::string& line) {
      const int status = lines(io, prompt, line);
      if (line == "end") line = ";";
      return status;
    };
  }

  run::run_context& rc() { return *rc_; }
  void size(run::ws_slot s, int64_t words) { EXPECT_TRUE(rc_->ws.resize_ws_array(s, words)); }
  std::vector<int32_t> words(run::ws_slot s) {
    const std::span<const int32_t> a = rc_->ws.array(s);
    return {a.begin(), a.end()};
  }
  float real(run::ws_slot s, std::size_t word) { return std::bit_cast<float>(rc_->ws.array(s)[word - 1]); }
  int32_t integer(run::ws_slot s, std::size_t word) { return rc_->ws.array(s)[word - 1]; }

  int32_t errors() const { return rc_->io.messages.error_count; }
  int32_t warnings() const { return rc_->io.messages.warning_count; }
  bool run_ended() const { return rc_->io.run_ended; }

  // Runs f with standard output captured; returns the output.
  template <typename F>
  std::string captured(F&& f) {
    ::testing::internal::CaptureStdout();
    f();
    return ::testing::internal::GetCapturedStdout();
  }

 private:
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<hf::testing_support::command_text_source> source_;
};

}  // namespace hf::solver::testing_support
