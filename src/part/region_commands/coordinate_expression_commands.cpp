// Coordinate-expression commands, dom and tepro.
#include "part/region_commands/coordinate_expression_commands.h"

#include <algorithm>
#include <bit>

#include "expr/argument_expression.h"
#include "expr/node_expression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

// The region formulas hold at most 80 items.
constexpr int region_program_items = 80;

// One variable keyword with the code stored in field 7 of the list 18 record. Codes 1 to 3 are the
// coordinates, a range parse_coordinate_expression_command tests for.
struct variable_code {
    std::string_view keyword;
    int32_t code;
};
constexpr variable_code variable_codes[] = {{"x", 1},  {"y", 2},  {"z", 3},    {"t1", 4},
                                            {"t2", 5}, {"t3", 6}, {"pramp", 7}};

}  // namespace

// The program is compiled into a local buffer first and the work space grows only after success,
// so a refused formula adds nothing to the array. length and start are written on success only.
int32_t compile_region_formula(const expression_command_context& ctx, std::span<const std::string_view> variables,
                               int32_t& length, int32_t& start) {
    run::command_io& io = ctx.rc.io;
    expr::node_expression_program<region_program_items> program;
    int position = 0;
    const int status = expr::compile_node_expression(io, ctx.expressions, variables, program, position);
    if (status != 0) {
        expr::write_compile_status(io, ctx.expressions, status, " error - illegal expression");
        run::locate_input_error(io, position);
        return status;
    }
    run::work_space& ws = ctx.rc.ws;
    // The old length is the start offset of the new program. With 10 words in use and N = 3, the
    // codes go to 10-12 and the constants to 13-15; length is 3, start is 10 and the next program
    // starts at 16.
    const int64_t old = ws.get_ws_array_length(run::ws_slot::expression_programs);
    const int32_t n = program.count;
    if (!ws.resize_ws_array(run::ws_slot::expression_programs, old + 2 * int64_t{n})) return 1;
    // The span must be taken after the resize, because only then does the array reach over the 2 N
    // new words.
    std::span<int32_t> words = ws.array(run::ws_slot::expression_programs).subspan(static_cast<std::size_t>(old));
    for (int32_t w = 0; w < n; ++w) {
        words[static_cast<std::size_t>(w)] = program.codes[static_cast<std::size_t>(w)];
        // The array holds integers, so a constant is kept as its bit pattern; a reader has to cast
        // it back, not convert it.
        words[static_cast<std::size_t>(n + w)] = std::bit_cast<int32_t>(program.constants[static_cast<std::size_t>(w)]);
    }
    length = n;
    start = static_cast<int32_t>(old);
    return 0;
}

// Each count is raised to at least 1 so the domain is never empty: counts 5, 0, 3 give 1, 1, 1, 5,
// 1, 3.
void reset_expression_domain(expression_command_state& state, const part_index_space& space) {
    state.expression_domain = {1, 1, 1, std::max(space.reduced_index_counts[0], 1),
                               std::max(space.reduced_index_counts[1], 1), std::max(space.reduced_index_counts[2], 1)};
    state.coordinate_expression_flag = 0;
}

int32_t parse_coordinate_expression_command(const expression_command_context& ctx, std::string_view keyword) {
    run::command_io& io = ctx.rc.io;
    std::string word;
    if (run::read_keyword(io, " =:", word) != 0) return 1;
    if (!run::keyword_is(word, "=")) {
        run::write_message(io, " error - missing the = sign");
        run::report_input_error(io);
        return 1;
    }
    int32_t code = 0;
    for (const variable_code& v : variable_codes) {
        // The keyword must be one of the seven in the table. The loop reports no mismatch, and
        // code would stay 0.
        if (run::keyword_is(std::string(keyword), v.keyword)) code = v.code;
    }
    int32_t length = 0;
    int32_t start = 0;
    const int32_t status = compile_region_formula(ctx, expr::coordinate_formula_variables, length, start);
    if (status != 0) return status;
    // Both marks are set once the formula has compiled, ahead of the store, unlike the state word
    // of tepro, which waits for the stored record.
    if (code >= 1 && code <= 3) ctx.state.coordinate_expression_flag = 1;
    if (code == 7) ctx.rc.state.set_state_word(run::state_word::pramp_used, 1);
    auto& region = ctx.lists.space.current_region;
    // The record gets its own copy of the domain, so a later dom changes only the commands that
    // follow it.
    std::copy(ctx.state.expression_domain.begin(), ctx.state.expression_domain.end(), region.begin());
    region[6] = code;
    region[7] = length;
    region[8] = start;
    return store_logged_region(ctx.lists, io, region_list::coordinate_expressions, coordinate_expression_record_fields) ? 0 : 1;
}

// There is no status to return: when the region cannot be read, the earlier domain simply stays in
// force.
void parse_dom_command(const expression_command_context& ctx) {
    part_index_space& space = ctx.lists.space;
    if (read_region(ctx.rc.io, space, 0) != 0) return;
    ctx.state.expression_domain = space.region_bounds;
}

int32_t parse_tepro_command(const expression_command_context& ctx) {
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    if (read_region(io, space, 1) != 0) return 1;
    // The bounds are kept in a local copy until the curve and both formulas are read; only then is
    // the record put together in current_region.
    const region_bound_block region = space.region_bounds;
    int32_t curve = 0;
    if (!run::read_integer_value(io, " load curve #:", curve)) return 1;
    std::array<int32_t, 2> lengths{};
    std::array<int32_t, 2> starts{};
    // The programs lie one behind the other in the array: if the first has 2 items and starts at
    // 0, it takes 4 words and the second starts at 4.
    for (std::size_t e = 0; e < 2; ++e) {
        const int32_t status = compile_region_formula(ctx, expr::region_formula_variables, lengths[e], starts[e]);
        if (status != 0) return status;
    }
    auto& fields = space.current_region;
    std::copy(region.begin(), region.end(), fields.begin());
    fields[6] = curve;
    fields[7] = lengths[0];
    fields[8] = starts[0];
    fields[9] = lengths[1];
    fields[10] = starts[1];
    if (!store_logged_region(ctx.lists, io, region_list::temperature_profiles, temperature_profile_record_fields)) return 1;
    ctx.rc.state.set_state_word(run::state_word::tepro_used, 1);
    return 0;
}

}  // namespace hf::part
