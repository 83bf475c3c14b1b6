// fvv and vacc (formula-valued motions), setsor and inizone (CFD source terms
// and initial-value zones), reg and por (REFLEQS boundaries and porosities).
#include "part/region_commands/cfd_region_commands.h"

#include <algorithm>
#include <array>
#include <string>

#include "expr/node_expression.h"
#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;
using region_command_support::set_real;

// One motion keyword and the code stored for it. Only the base spellings are listed:
// parse_fvv_command takes the trailing "i" off a progression form before it searches, so fvvci
// finds the fvvc row and gets 102.
struct motion_code {
    std::string_view keyword;
    int32_t code;
};
constexpr motion_code motion_codes[] = {{"fvv", 2},   {"fvvc", 102},  {"fvvs", 202},
                                        {"vacc", 20}, {"vaccc", 120}, {"vaccs", 220}};

// The position (from 1) of the word in the table, 0 when absent.
template <std::size_t N>
int32_t position_of(const std::array<std::string_view, N>& table, const std::string& word) {
    // The answer is the index plus one, which keeps 0 free for "not found": nvu at index 0 gives 1
    // and len at index 15 gives 16.
    for (std::size_t n = 0; n < N; ++n) {
        if (run::keyword_is(word, table[n])) return static_cast<int32_t>(n) + 1;
    }
    return 0;
}

// The order of the names is part of the record format, because the position is stored as the
// variable number. A name inserted in the middle would renumber those behind it.
constexpr std::array<std::string_view, 16> variable_names = {"nvu",  "nvv",  "nvw",  "nvpp", "nvk1", "nvk2",
                                                             "nvd1", "nvd2", "nvh",  "nvrx", "nvry", "nvrz",
                                                             "narho", "nap", "nat",  "len"};
// Stored by position in the same way, va as 1 to vi as 8, so this order must not change either.
constexpr std::array<std::string_view, 8> array_names = {"va", "vb", "vc", "vd", "ve", "vf", "vu", "vi"};

// A word of a keyword table with its long forms, each mapped to a code.
struct word_code {
    std::string_view word;
    int32_t code;
};
// Short and long forms share one code. No row may use code 0, since code_of returns it for an
// unknown word.
constexpr word_code face_words[] = {{"n", 1}, {"north", 1}, {"s", 2}, {"south", 2}, {"e", 3}, {"east", 3},
                                    {"w", 4}, {"west", 4},  {"l", 5}, {"low", 5},   {"h", 6}, {"high", 6}};
// The word tables cannot be merged, because letters recur with other meanings: "s" is 2 as a face,
// 5 as a boundary type and 5 as a porosity type, while "w" is 4, 1 and 4.
constexpr word_code boundary_words[] = {{"w", 1}, {"wall", 1}, {"p", 2}, {"pressure", 2}, {"m", 3},
                                        {"mass", 3}, {"d", 4}, {"mdot", 4}, {"s", 5}, {"symm", 5}};
constexpr word_code porosity_words[] = {{"v", 1}, {"vw", 2}, {"vt", 3}, {"w", 4}, {"s", 5}, {"l", 6}, {"vc", 7}};

// Taking the table by reference to an array lets N be deduced, so a table can grow without a
// separate count to maintain.
template <std::size_t N>
int32_t code_of(const word_code (&table)[N], const std::string& word) {
    for (const word_code& w : table) {
        if (run::keyword_is(word, w.word)) return w.code;
    }
    return 0;
}

bool is_progression_form(std::string_view keyword) {
    // Trailing blanks must come off first, or the last character of a padded keyword would be a
    // blank. Looking at the last letter alone is enough because setsor, inizone, reg and por do
    // not end in "i" themselves.
    const std::string_view w = run::without_trailing_blanks(keyword);
    return w.size() > 1 && w.back() == 'i';
}

// A porosity in [0, 1] into field n.
bool read_porosity(run::command_io& io, part_index_space& space, std::string_view prompt, int n) {
    float v = 0.0f;
    if (!run::read_real_value(io, prompt, v)) return false;
    // Both limits are accepted. The check comes before set_real, so a refused value never reaches
    // the record.
    if (v < 0.0f || v > 1.0f) {
        refuse(io, " error - REFLEQS porosity must be between 0 and 1");
        return false;
    }
    set_real(space, n, v);
    return true;
}

}  // namespace

// The store is the last step, after the curve number and all four formulas have been read, so a
// refused formula returns its compile status before any record is handed to region list 42.
int32_t parse_fvv_command(const expression_command_context& ctx, std::string_view keyword, bool progression) {
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    std::string_view base = run::without_trailing_blanks(keyword);
    if (progression) base.remove_suffix(1);
    const auto* row = std::find_if(std::begin(motion_codes), std::end(motion_codes),
                                   [&](const motion_code& m) { return m.keyword == base; });
    // An unknown keyword gives status 1 with no message from here, and before any input is read.
    if (row == std::end(motion_codes)) return 1;
    if (!progression) {
        if (read_region(io, space, 1) != 0) return 1;
    } else {
        progression_kind kind;
        if (!read_region_selection(io, ctx.lists, true, 39, 16, kind)) return 1;
    }
    int32_t curve = 0;
    if (!run::read_integer_value(io, " load curve #:", curve)) return 1;
    // Length and start of formula e sit side by side at 2e and 2e + 1, the order the record wants.
    // The third formula (e = 2) fills entries 4 and 5, which become fields 12 and 13.
    std::array<int32_t, 8> programs{};
    for (std::size_t e = 0; e < 4; ++e) {
        const int32_t status =
            compile_region_formula(ctx, expr::region_formula_variables, programs[2 * e], programs[2 * e + 1]);
        if (status != 0) return status;
    }
    // The fill begins behind the region bounds and so leaves them alone. Field 17 gets no value
    // later and is stored as the 0 written here.
    std::fill(space.current_region.begin() + region_bound_count,
              space.current_region.begin() + nodal_motion_record_fields, 0);
    field(space, 7) = curve;
    // field() counts from 1 but current_region from 0, so an offset of 7 is field 8 and the eight
    // words end at field 15.
    std::copy(programs.begin(), programs.end(), space.current_region.begin() + 7);
    field(space, 16) = row->code;
    return store_region_selection(ctx.lists, io, progression, region_list::nodal_motions, nodal_motion_record_fields);
}

// One parser serves both commands: they share the region and the variable name and differ only in
// what follows, which the start of the keyword decides.
int32_t parse_setsor_command(region_list_context lists, run::command_io& io, std::string_view keyword) {
    part_index_space& space = lists.space;
    const bool progression = is_progression_form(keyword);
    const bool source = run::without_trailing_blanks(keyword).starts_with("setsor");
    progression_kind kind;
    if (!read_region_selection(io, lists, progression, 35, 14, kind)) return 1;
    // Clearing first gives the fields of the other command a defined 0: a setsor record has 0 in
    // field 11, an inizone record 0 in fields 8 and 9.
    std::fill(space.current_region.begin() + region_bound_count,
              space.current_region.begin() + source_record_fields, 0);
    std::string word;
    if (run::read_keyword(io, " variable name:", word) != 0) return 1;
    const int32_t variable = position_of(variable_names, word);
    if (variable == 0) {
        refuse(io, " error - illegal varaible name");
        return 1;
    }
    field(space, 7) = variable;
    if (source) {
        field(space, 10) = 1;
        float coefficient = 0.0f, value = 0.0f;
        if (!run::read_real_value(io, " coefficient:", coefficient) || !run::read_real_value(io, " source value:", value)) {
            return 1;
        }
        set_real(space, 8, coefficient);
        set_real(space, 9, value);
    } else {
        field(space, 10) = 2;
        if (run::read_keyword(io, " array name:", word) != 0) return 1;
        const int32_t array = position_of(array_names, word);
        if (array == 0) {
            refuse(io, " error - illegal array name");
            return 1;
        }
        field(space, 11) = array;
    }
    return store_region_selection(lists, io, progression, region_list::source_terms, source_record_fields);
}

// Both commands write to region list 33, and field 7 tells their records apart. The reg branch
// returns on its own, so everything behind it applies to por only.
int32_t parse_por_command(region_list_context lists, run::command_io& io, run::saved_comments& comments,
                          std::string_view keyword) {
    part_index_space& space = lists.space;
    const bool progression = is_progression_form(keyword);
    const bool boundary = run::without_trailing_blanks(keyword).starts_with("reg");
    progression_kind kind;
    if (!read_region_selection(io, lists, progression, 25, 18, kind)) return 1;
    std::fill(space.current_region.begin() + region_bound_count,
              space.current_region.begin() + refleqs_region_record_fields, 0);
    std::string word;
    if (boundary) {
        // The flags are tested one by one because a selection can hold regions of several kinds:
        // faces together with a single edge are refused as well.
        if (!kind.face || kind.block || kind.edge || kind.point) {
            refuse(io, " error - REFLEQS region must be only faces");
            return 1;
        }
        field(space, 7) = 1;
        if (run::read_keyword(io, " face (N,S,E,W,L,H):", word) != 0) return 1;
        // The assignment inside the test stores the code and checks it in one step. A 0 from an
        // unknown word stays in the working record only, since the return comes before the store.
        if ((field(space, 8) = code_of(face_words, word)) == 0) {
            refuse(io, " error - illegal REFLEQS face identifier");
            return 1;
        }
        if (run::read_keyword(io, " boundary type (W,P,M,D,S):", word) != 0) return 1;
        if ((field(space, 9) = code_of(boundary_words, word)) == 0) {
            refuse(io, " error - illegal REFLEQS boundary condition");
            return 1;
        }
        return store_region_selection(lists, io, progression, region_list::refleqs_regions,
                                      refleqs_region_record_fields);
    }
    // Faces and volumes may be mixed here, but one edge or point in the selection refuses the
    // whole command.
    if (!(kind.face || kind.block) || kind.edge || kind.point) {
        refuse(io, " error - REFLEQS porosity region must be a face or volume");
        return 1;
    }
    field(space, 7) = 2;
    if (!read_porosity(io, space, " porosity [0.0,1.0]:", 10)) return 1;
    constexpr std::string_view type_prompt = " porosity type (V,VW,VT,W,S,L,VC):";
    // The name is optional and shares its prompt with the type, so the loop reads until a word
    // does not start with a quote. With several names, the last one saved ends up in field 15.
    for (;;) {
        if (run::read_keyword(io, type_prompt, word) != 0) return 1;
        if (!word.starts_with("\"")) break;
        // A quoted text names the porosity: it becomes the next saved comment.
        const int32_t before = comments.comment_count();
        const std::string text(io.quoted_text.data(),
                               static_cast<std::size_t>(std::clamp(io.quoted_length, 0, run::quoted_text_length)));
        if (before < run::max_saved_comments) {
            run::save_comment(io, comments, 0, 1, text);
            // The count after saving is the new comment's number: with four comments before, field
            // 15 becomes 5. If the count did not grow, the field keeps its earlier value, 0 when
            // no name was saved.
            if (comments.comment_count() > before) field(space, 15) = comments.comment_count();
        }
    }
    const int32_t type = code_of(porosity_words, word);
    if (type == 0) {
        refuse(io, " error - illegal REFLEQS porosity condition");
        return 1;
    }
    field(space, 8) = type;
    // Only vt reads a temperature; for the other types field 11 keeps the 0 from the fill.
    if (type == 3) {
        float t = 0.0f;
        if (!run::read_real_value(io, " temperature:", t)) return 1;
        set_real(space, 11, t);
    }
    // The || chain reads West, South and Low in that order and stops at the first value that
    // fails, so later prompts do not appear after a refusal.
    if (type == 7 && (!read_porosity(io, space, " West porosity [0.0,1.0]:", 12) ||
                      !read_porosity(io, space, " South porosity [0.0,1.0]:", 13) ||
                      !read_porosity(io, space, " Low porosity [0.0,1.0]:", 14))) {
        return 1;
    }
    return store_region_selection(lists, io, progression, region_list::refleqs_regions, refleqs_region_record_fields);
}

}  // namespace hf::part
