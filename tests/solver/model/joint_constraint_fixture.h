// Test fixture of the joint and node-set constraint commands: a run with a
// work space whose commands come from the given text (a command file, or
// typed lines), standard output captured while a command runs.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../command_text_source.h"
#include "run/run_context.h"

namespace hf::solver::testing_support {

using hf::testing_support::text_input;

class definition_run {
 public:
  explicit definition_run(std::string_view text, text_input input = text_input::file)
      : rc_(std::make_unique<run::run_context>()) {
    EXPECT_TRUE(rc_->ws.allocate(200'000, 2'000'000));
    rc_->ws.set_claim_limit(rc_->ws.length());
    source_ = std::make_unique<hf::testing_support::command_text_source>(rc_->io, text, input);
    // Once the text is used up the console answers ";", which ends every
    // option list, where the plain source would answer "end" for ever.
    auto lines = rc_->io.hooks.next_console_line;
    rc_->io.hooks.next_console_line = [lines](run::command_io& io, std::string_view prompt, std::string& line) {
      const int status = lines(io, prompt, line);
      if (line == "end") line = ";";
      return status;
    };
  }

  run::run_context& rc() { return *rc_; }

  // Runs the command with standard output captured; returns the output.
  template <typename Command>
  std::string captured(Command&& command) {
    ::testing::internal::CaptureStdout();
    command(*rc_);
    return ::testing::internal::GetCapturedStdout();
  }

  bool run_ended() const { return rc_->io.run_ended; }

 private:
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<hf::testing_support::command_text_source> source_;
};

}  // namespace hf::solver::testing_support
