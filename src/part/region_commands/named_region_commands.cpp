// CFD region commands supblk, namreg(i) and flowint(i): a region, and for
// the naming commands the name or the flow interface's type, side and name
// packed into the record.
#include "part/region_commands/named_region_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_deletion.h"
#include "part/region_commands/region_name_words.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"

namespace hf::part {
namespace {

constexpr int32_t progression_reserve_threshold = 30;
constexpr int32_t progression_words_per_region = 17;
constexpr std::size_t max_region_name_length = 32;
constexpr std::size_t max_flow_name_length = 30;
constexpr int32_t refused_status = 2;

// Flow interface types: the keyword, its type letter, and whether it
// names a block (else a face).
struct flow_type_row {
    std::string_view keyword;
    char letter;
    bool block;
};
constexpr flow_type_row flow_types[] = {
    {"press", 'P', false},  {"symmet", 'S', false}, {"wall", 'W', false},  {"cndbdy", 'C', false},
    {"user2d", '2', false}, {"outlet", 'O', false}, {"inlet", 'I', false}, {"solid", 'L', true},
    {"solcon", 'N', true},  {"porous", 'R', true},  {"user3d", '3', true},
};

// The side code of an orientation word, 0 for any other word.
char side_code_of(std::string_view word) {
    if (word == "-") return 1;
    if (word == "+") return 2;
    if (word == "+-" || word == "-+") return 3;
    return 0;
}

// After the message of a refused selection or type: the file, line and
// column, and the rest of the command's line is dropped so that its words are
// not read as commands. The error is counted and the run goes on without the
// record.
int32_t drop_refused_command(run::command_io& io) {
    run::locate_input_error(io);
    run::discard_rest_of_line(io);
    return refused_status;
}

// The refusal's message and the line that says what is accepted.
int32_t refuse_named_region(run::command_io& io, std::string_view message, std::string_view accepted) {
    run::write_message(io, message);
    run::write_message(io, accepted);
    return drop_refused_command(io);
}

// The accepted interface types, as the refusal of another word lists them.
void write_flow_types(run::command_io& io) {
    std::string faces = "         face types:";
    std::string blocks = "         block types:";
    for (const flow_type_row& row : flow_types) (row.block ? blocks : faces).append(" ").append(row.keyword);
    run::write_message(io, faces);
    run::write_message(io, blocks);
}

std::string trimmed(std::string word) {
    const std::size_t end = word.find_last_not_of(' ');
    word.resize(end == std::string::npos ? 0 : end + 1);
    return word;
}

bool is_progression_form(std::string_view keyword, std::string_view progression_keyword) {
    return run::keyword_is(std::string(keyword), progression_keyword);
}

int32_t store_named_region(region_list_context ctx, run::command_io& io, bool progression, std::string_view text) {
    part_index_space& space = ctx.space;
    std::array<int32_t, region_name_words> words{};
    pack_name_words(text, words);
    std::copy(words.begin(), words.end(), space.current_region.begin() + region_bound_count);
    space.current_region[named_region_record_fields - 1] = 0;
    return store_region_selection(ctx, io, progression, region_list::named_regions, named_region_record_fields);
}

}  // namespace

int32_t parse_supblk_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    if (read_region(io, space, 0) != 0) return 1;
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    space.current_region[region_bound_count] = 0;
    return store_logged_region(ctx, io, region_list::super_blocks, super_block_record_fields) ? 0 : 1;
}

int32_t parse_namreg_command(region_list_context ctx, run::command_io& io, std::string_view keyword) {
    const bool progression = is_progression_form(keyword, "namregi");
    progression_kind kind;
    if (!read_region_selection(io, ctx, progression, progression_reserve_threshold, progression_words_per_region,
                               kind)) {
        return 1;
    }
    if (!kind.face && !kind.block) {
        return refuse_named_region(io, " error - selection contains no solids or faces",
                                   "         a named region is a face (one index constant) or a block");
    }
    if (kind.point || kind.edge) run::write_message(io, " warning - points and edges ignored in named regions");
    std::string word;
    if (run::read_word(io, " Enter Name of Region:", word) != 0) return 1;
    std::string name = trimmed(word);
    if (name.size() > max_region_name_length) {
        run::write_message(io, " warning - region name truncated to 32 characters");
        name.resize(max_region_name_length);
    }
    return store_named_region(ctx, io, progression, name);
}

int32_t parse_flowint_command(region_list_context ctx, run::command_io& io, std::string_view keyword) {
    const bool progression = is_progression_form(keyword, "flowinti");
    progression_kind kind;
    if (!read_region_selection(io, ctx, progression, progression_reserve_threshold, progression_words_per_region,
                               kind)) {
        return 1;
    }
    std::string type_word;
    if (run::read_keyword(io, " Interface Type:", type_word) != 0) return 1;
    const flow_type_row* type = nullptr;
    for (const flow_type_row& row : flow_types) {
        if (run::keyword_is(type_word, row.keyword)) type = &row;
    }
    if (type == nullptr) {
        run::write_message(io, " error - illegal interface type");
        write_flow_types(io);
        return drop_refused_command(io);
    }
    const std::string type_name(type->keyword);
    if (!type->block) {
        if (!kind.face) {
            return refuse_named_region(
                io, " error - selection must be a face",
                "         type " + type_name + " names a face: one index of the region constant");
        }
        if (kind.point || kind.edge || kind.block) {
            run::write_message(io, " warning - points, edges, solids ignored in command");
        }
    } else {
        if (!kind.block) {
            return refuse_named_region(
                io, " error - selection must be a solid",
                "         type " + type_name + " names a block: no index of the region constant");
        }
        if (kind.point || kind.edge || kind.face) {
            run::write_message(io, " warning - points, edges, faces ignored in command");
        }
    }
    std::string word;
    if (run::read_word(io, " Enter Name of Region:", word) != 0) return 1;
    std::string name = trimmed(word);
    const char side = side_code_of(name);
    if (side != 0) {
        if (type->block) {
            return refuse_named_region(io, " error - orientation not allowed for solids",
                                       "         a side (-, + or +-) is given for the face types only");
        }
        if (run::read_word(io, " Enter Name of Region:", word) != 0) return 1;
        name = trimmed(word);
    }
    if (name.size() > max_flow_name_length) {
        run::write_message(io, " warning - region name truncated to 30 characters");
        name.resize(max_flow_name_length);
    }
    std::string text{flow_type_escape, type->letter};
    if (side != 0) text.push_back(side);
    text += name;
    return store_named_region(ctx, io, progression, text);
}

}  // namespace hf::part
