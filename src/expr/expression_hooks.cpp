// The expression services handed to the command input: IF conditions,
// bracketed numbers and "%" parameters.
#include "expr/expression_hooks.h"

#include "expr/argument_expression.h"
#include "expr/logical_expression.h"
#include "expr/parameters.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::expr {

namespace {

// The refusals of the program buffers have no message in the readers'
// table, and a number out of range of a real is told with its literal:
// they are written here.
bool is_written_here(int status) {
    return status == compile_too_long || status == compile_too_deep || status == compile_number_out_of_range;
}

}  // namespace

void install_expression_hooks(run::run_context& rc, expression_state& st) {
    st.state_words = &rc.state;
    run::io_hooks& hooks = rc.io.hooks;

    hooks.evaluate_condition = [&st](run::command_io& io, std::string_view text, bool& value) {
        const int status = compile_logical_expression(io, st, text, st.condition_program);
        if (is_written_here(status)) {
            write_compile_status(io, st, status);
            return status == compile_number_out_of_range ? run::expression_status_refused_told : status;
        }
        if (status != compile_ok) return status;
        if (io.run_ended) return run::expression_status_evaluation_failed;
        if (evaluate_logical_expression(io, st, st.condition_program, value) != evaluation_ok) {
            return run::expression_status_evaluation_failed;
        }
        return compile_ok;
    };

    hooks.compile_and_evaluate_argument = [&st](run::command_io& io, float& real, int32_t& integer) {
        const int status = compile_argument_expression(io, st, io.input.item_first, st.argument_program);
        if (is_written_here(status)) {
            write_compile_status(io, st, status);
            return run::expression_status_evaluation_failed;
        }
        if (status != compile_ok) return status;
        if (io.run_ended) return run::expression_status_evaluation_failed;
        float r = 0.0f;
        int32_t i = 0;
        if (evaluate_argument_expression(io, st, st.argument_program, r, i) != evaluation_ok) {
            return run::expression_status_evaluation_failed;
        }
        real = r;
        integer = i;
        return compile_ok;
    };

    hooks.get_parameter = [&st](run::command_io& io, std::string_view name, float& real, int32_t& integer) {
        static_cast<void>(get_parameter(io, st, name, real, integer));  // undefined: reported, 0 given
    };
}

}  // namespace hf::expr
