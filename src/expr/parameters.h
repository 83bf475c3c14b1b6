// Parameters: named numbers defined by the parameter commands and read with
// "%" and the name, in the order of their first definition, kept for the
// life of the program. get_parameter also answers the built-in names
// (nextsrf, nextcrv, nextlc, nextln, nextmat, nextbb, nextprt, node, xprj,
// yprj, zprj, _demo_) from the counters of other subsystems.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "expr/expression_state.h"
#include "run/command_io.h"

namespace hf::expr {

// name and kind are compared and stored on their first 8 characters,
// blank-padded. Defines a new parameter or redefines one in place. Returns 0,
// or 1 when the table already holds 1000 other names (" error - exceeded
// maximum number of 1000 parameters" and report_input_error; nothing stored).
[[nodiscard]] int set_parameter(run::command_io& io, expression_state& st, std::string_view name, float real,
                                int32_t integer, std::string_view kind);

// The table first, then the built-in names. Returns 0 when found. Otherwise
// real and integer become 0, the undefined-parameter warning is written,
// report_input_error is called and 1 is returned. The built-in names xprj,
// yprj, zprj and _demo_ leave integer as it was.
[[nodiscard]] int get_parameter(run::command_io& io, const expression_state& st, std::string_view name,
                                float& real, int32_t& integer);

// The listing of the parameter command set (" PARAMETERS" and one line an
// entry, or " There Are No Defined Parameters").
void list_parameters(run::command_io& io, const expression_state& st);

// name cut or blank-padded to 8 characters.
[[nodiscard]] name_text to_name_text(std::string_view name);
[[nodiscard]] std::string name_string(const name_text& name);

}  // namespace hf::expr
