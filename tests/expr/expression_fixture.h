// Test fixture of the expression tests: a run whose command file holds a few
// lines of text, with the expression hooks installed on its input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "../run/input/command_text_fixture.h"
#include "expr/expression_hooks.h"
#include "expr/expression_state.h"
#include "run/input/input_line.h"
#include "run/run_context.h"

namespace hf::expr::testing_support {

using run::testing_support::captured_output;
using run::testing_support::temp_text_file;

class expression_run {
  public:
    explicit expression_run(std::string_view text) : file_(text) {
        const int status = rc->io.units.open_named(12, file_.path(), run::open_status::old_file, "case.hf");
        EXPECT_EQ(status, run::io_ok);
        rc->io.input_unit = 12;
        install_expression_hooks(*rc, *st);
    }

    // Loads the next line of the file into the input line.
    void next_line() { EXPECT_EQ(run::read_input_line(rc->io, ""), 0); }

    run::command_io& io() { return rc->io; }

    std::unique_ptr<run::run_context> rc = std::make_unique<run::run_context>();
    std::unique_ptr<expression_state> st = std::make_unique<expression_state>();

  private:
    temp_text_file file_;
};

}  // namespace hf::expr::testing_support
