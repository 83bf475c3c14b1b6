// Test fixture of the command tests: feeds a command_io from command text,
// either as the command file of a run (unit 12) or as lines typed at the
// console. Once the text is used up the console answers "end" (or the
// answer given); a reader that keeps asking after that fails the test and
// ends the run instead of hanging it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "../run/input/command_text_fixture.h"
#include "run/command_io.h"

namespace hf::testing_support {

enum class text_input { file, typed };

class command_text_source {
 public:
  command_text_source(run::command_io& io, std::string_view text, text_input input = text_input::file,
                      std::string used_up_answer = "end")
      : used_up_answer_(std::move(used_up_answer)) {
    if (input == text_input::file) {
      file_ = std::make_unique<run::testing_support::temp_text_file>(text);
      const int status = io.units.open_named(12, file_->path(), run::open_status::old_file, "case.hf");
      EXPECT_EQ(status, run::io_ok);
      io.input_unit = 12;
    } else {
      std::istringstream lines{std::string(text)};
      for (std::string line; std::getline(lines, line);) console_.push_back(line);
      io.input_unit = io.console_input_unit;
    }
    io.hooks.next_console_line = [this](run::command_io& io, std::string_view prompt, std::string& line) {
      ++console_lines;
      if (!console_.empty()) {
        line = console_.front();
        console_.pop_front();
        return 0;
      }
      if (++used_up_answers_ > max_used_up_answers) {
        ADD_FAILURE() << "the input is used up and the reader still asks:" << prompt;
        io.run_ended = true;
      }
      line = used_up_answer_;
      return 0;
    };
  }
  command_text_source(const command_text_source&) = delete;
  command_text_source& operator=(const command_text_source&) = delete;

  int console_lines = 0;

 private:
  std::unique_ptr<run::testing_support::temp_text_file> file_;
  std::deque<std::string> console_;
  std::string used_up_answer_;
  static constexpr int max_used_up_answers = 1000;
  int used_up_answers_ = 0;
};

}  // namespace hf::testing_support
