// Coordinate-expression commands: x, y, z, t1, t2, t3 and pramp assign a node
// expression to a node variable over the expression domain (region list 18),
// dom sets that domain, and tepro stores a region with a load curve and two
// node expressions (region list 41). The compiled programs are appended to
// work-space array 43: a program of N words takes 2 N words, its N operation
// codes, then its N constants.
//
// Record of region list 18: 10 fields.
//   FIELD  CONTENT
//   1-6    the expression domain when the command was read
//    7     variable: 1 x, 2 y, 3 z, 4 t1, 5 t2, 6 t3, 7 pramp
//    8     N, the program's length
//    9     the program's start offset in array 43
//   10     not set
//
// Record of region list 41: 12 fields.
//   FIELD  CONTENT
//   1-6    the region, each pair as typed
//    7     load curve number
//   8, 9   N1 and the start offset of the first program
//  10, 11  N2 and the start offset of the second program
//   12     not set
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "expr/expression_state.h"
#include "part/index_space/region_lists.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int coordinate_expression_record_fields = 10;
inline constexpr int temperature_profile_record_fields = 12;

// What the expression commands keep for the current part.
struct expression_command_state {
    // The region of the coordinate-expression commands; the whole part when
    // the part opens.
    region_bound_block expression_domain{1, 1, 1, 1, 1, 1};
    int32_t coordinate_expression_flag = 0;  // 1 after x, y or z
};

struct expression_command_context {
    region_list_context lists;
    run::run_context& rc;
    expr::expression_state& expressions;
    expression_command_state& state;
};

// Compiles the formula at the input position with the given variables and
// appends its program to array 43. Returns 0 with its length and start
// offset; the compile status after its message and the caret; 1 when the
// work space could not hold it.
[[nodiscard]] int32_t compile_region_formula(const expression_command_context& ctx,
                                             std::span<const std::string_view> variables, int32_t& length,
                                             int32_t& start);

// The domain of a new part: 1, 1, 1 and the reduced counts.
void reset_expression_domain(expression_command_state& state, const part_index_space& space);

// x | y | z | t1 | t2 | t3 | pramp  =  node expression
//
// Returns 0 when stored; 1 when the input ended or "=" was missing (" error -
// missing the = sign" with an input error) or the store refused; a compile
// status (written with the caret, no input error) when the expression was
// refused. x, y and z set coordinate_expression_flag, pramp state word 29.
[[nodiscard]] int32_t parse_coordinate_expression_command(const expression_command_context& ctx,
                                                          std::string_view keyword);

// dom  imin jmin kmin imax jmax kmax
void parse_dom_command(const expression_command_context& ctx);

// tepro  region (as typed)  load-curve  expression  expression
//
// Returns 0 when stored (state word 30 becomes 1), otherwise as above.
[[nodiscard]] int32_t parse_tepro_command(const expression_command_context& ctx);

}  // namespace hf::part
