// Node set commands nset and nseti: the region, the set operator and the
// set name, stored in region list 36.
#include "part/region_commands/node_set_commands.h"

#include <algorithm>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

using region_command_support::field;

// Parses one node set command in the order it is typed: the region or progression, the operator
// word, the set name. A failed read or an illegal operator returns before the set is looked up or
// created, so it leaves neither a new set nor a record. The region, the set number and the
// operator code are gathered in the shared current_region buffer, which the store functions called
// last turn into one record for nset or one per region of the progression for nseti.
constexpr int32_t node_set_progression_threshold = 50;
// The 10 record fields plus two words more, the same allowance store_index_lines makes with nf +
// 2.
constexpr int32_t node_set_words_per_region = 12;
constexpr int32_t illegal_operator_status = 3;
// Makes read_region keep the bounds as typed, where the spacing commands pass 0 to get them
// ascending.
constexpr int32_t region_keep_order = 1;

struct operator_word {
    std::string_view text;
    node_set_operator code;
};
// Matching is exact and case-sensitive, so both "u" and "U" are listed, while "AND" matches
// nothing.
constexpr operator_word operator_words[] = {
    {"-", node_set_operator::difference},    {"^", node_set_operator::intersection},
    {"&", node_set_operator::intersection},  {"and", node_set_operator::intersection},
    {"u", node_set_operator::set_union},     {"U", node_set_operator::set_union},
    {"or", node_set_operator::set_union},    {"=", node_set_operator::assignment},
    {"+", node_set_operator::append},
};

}  // namespace

// Only trailing blanks are cut: "and  " gives 2, but " and" gives 0. 0 is free to mean no operator
// because the enumeration starts at 1.
int32_t node_set_operator_code(std::string_view word) {
    while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
    for (const operator_word& w : operator_words) {
        if (w.text == word) return static_cast<int32_t>(w.code);
    }
    return 0;
}

int32_t parse_nset_command(region_list_context ctx, run::command_io& io, int32_t progression_flag,
                           find_or_add_node_set_fn find_or_add_set) {
    part_index_space& space = ctx.space;
    if (progression_flag == 0) {
        const int32_t st = read_region(io, space, region_keep_order);
        if (st != 0) return st;
    } else {
        const int32_t st = read_index_progression(io, space);
        if (st != progression_ready) return st;
    }

    std::string word;
    if (const int st = run::read_keyword(io, " set operator:", word); st != 0) return st;
    const int32_t code = node_set_operator_code(word);
    if (code == 0) {
        run::write_message(io, " error - " + run::pad_right(word, 8) + " is an illegal set operator");
        run::report_input_error(io);
        return illegal_operator_status;
    }

    std::string name;
    if (const int st = run::read_keyword(io, " name of the set:", name); st != 0) return st;
    int32_t set = 0;
    int32_t first_cell = 0;
    // A null callback counts as a refusal by the store, so it ends with status 1 instead of a call
    // through null.
    if (find_or_add_set == nullptr || !find_or_add_set(ctx.ws, name, set, first_cell)) {
        report_store_refusal(io, " error - node set could not be stored");
        return 1;
    }

    // Fields 1-6 are set here for nset and per region by the progression store.
    if (progression_flag == 0) {
        std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    }
    // Fields 7 to 10 are the same for every region of a progression, so they are set once, before
    // either store call reads the buffer.
    field(space, 7) = set;
    field(space, 8) = set;
    field(space, 9) = code;
    field(space, 10) = 0;
    if (progression_flag == 0) {
        return store_logged_region(ctx, io, region_list::node_sets, node_set_record_fields) ? 0 : 1;
    }
    reserve_region_records(ctx, count_progression_regions(space), node_set_progression_threshold,
                           node_set_words_per_region);
    return store_progression_records(ctx, io, region_list::node_sets, node_set_record_fields);
}

}  // namespace hf::part
