// Test fixture of the command-set tests: a command context whose run has its
// work space and start arrays, the expression services installed, and its
// commands read from the given text (a command file, or typed lines).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../solver/command_text_source.h"
#include "commands/command_context.h"
#include "commands/driver/run_setup.h"
#include "expr/expression_hooks.h"
#include "run/input/keyword_reader.h"
#include "run/text/text_utilities.h"

namespace hf::commands {

using testing_support::text_input;

class command_text_run {
 public:
  explicit command_text_run(std::string_view text, text_input input = text_input::file)
      : cc_(std::make_unique<command_context>()) {
    EXPECT_TRUE(cc_->run.ws.allocate(2'000'000, 8'000'000));
    cc_->run.ws.set_claim_limit(cc_->run.ws.length());
    EXPECT_TRUE(set_up_run_state(cc_->run));
    expr::install_expression_hooks(cc_->run, cc_->expressions);
    source_ = std::make_unique<testing_support::command_text_source>(cc_->run.io, text, input);
  }

  command_context& cc() { return *cc_; }
  run::run_context& rc() { return cc_->run; }
  run::common_settings& settings() { return cc_->run.settings; }
  int32_t word(run::state_word w) const { return cc_->run.state.get_state_word(w); }
  int console_lines() const { return source_->console_lines; }

  // Reads the next keyword of the text, as the control phase does.
  std::string next_keyword() {
    std::string keyword;
    EXPECT_EQ(run::read_keyword(cc_->run.io, " control>", keyword), 0);
    return keyword;
  }

 private:
  std::unique_ptr<command_context> cc_;
  std::unique_ptr<testing_support::command_text_source> source_;
};

}  // namespace hf::commands
