// Command text rebuilder: the appends of the command text, the infix text of
// stored expressions, the text form of each region list's records and the
// text of pasted lines.
#include "part/history/command_text_rebuilder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "expr/node_expression.h"
#include "part/index_space/part_history.h"
#include "part/records/region_programs.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/utilities/bit_fields.h"

namespace hf::part {
namespace {

// First character of a list-38 name that stands for a flow interface; the character after it
// selects the type in flow_interface_types.
constexpr char escape_code = '\x1b';
// Three leading words, the third being the entry kind, followed by the six region bounds.
constexpr int region_history_words = 9;
// Three leading words followed by one entry count per direction; the index entries themselves
// start after these.
constexpr int progression_header_words = 6;

// Removes the padding of the number formatters, so that the single blank put in front by the
// append methods is the only separator.
std::string without_blanks(std::string text) {
    std::erase(text, ' ');
    return text;
}

// Display texts of expr::node_code 1 to 47, in code order.
constexpr std::array<expression_token, expr::node_code_count> expression_token_table = {{
    {"", 0},  // a number: its constant
    {"x", 0}, {"y", 0}, {"z", 0}, {"i", 0}, {"j", 0}, {"k", 0}, {"t1", 0}, {"t2", 0}, {"t3", 0},
    {"+", 2}, {"-", 2}, {"*", 2}, {"/", 2}, {"**", 2}, {"^", 2},
    {"mod", 2}, {"sign", 2}, {"max", -1}, {"min", -1},
    {"sin", 1}, {"cos", 1}, {"tan", 1}, {"asin", 1}, {"acos", 1}, {"atan", 1}, {"atan2", 2},
    {"sinh", 1}, {"cosh", 1}, {"tanh", 1}, {"log", 1}, {"log10", 1}, {"exp", 1}, {"sqrt", 1},
    {"abs", 1}, {"int", 1}, {"nint", 1},
    {"norm", 3}, {"norm", 2}, {"norm", 1}, {"norm", 0},
    {"rand", 2}, {"rand", 1}, {"rand", 0},
    {"u", 0}, {"v", 0}, {"pramp", 0},
}};

// Relies on the codes from add to power_caret being consecutive. mod and sign also take two
// operands but lie outside this range, so they are written as calls.
bool is_operator_code(int32_t code) {
    return code >= static_cast<int32_t>(expr::node_code::add) && code <= static_cast<int32_t>(expr::node_code::power_caret);
}

// The letter of an index direction 1, 2, 3; empty for any other value.
std::string_view direction_word(int32_t d) {
    // The empty result is not harmless: record_writer::word takes it as a failure, so a bad
    // direction leaves the record without a text.
    switch (d) {
    case 1: return "i";
    case 2: return "j";
    case 3: return "k";
    default: return {};
    }
}

// The position is the component number from 0, used both for fields 7-12 of a boundary condition
// and for the flags of unpack_dof_code.
constexpr std::array<std::string_view, 6> dof_words = {"dx", "dy", "dz", "rx", "ry", "rz"};

struct coded_word {
    int32_t code;
    std::string_view word;
};

// An empty result means that the code is not in the table. nodal_load then tries its next table,
// while start and word turn it into a failure.
std::string_view word_of(std::span<const coded_word> table, int32_t code) {
    for (const coded_word& row : table) {
        if (row.code == code) return row.word;
    }
    return {};
}

// Nodal loads of region list 9 by field 12 that write field 7 and fields 8-11.
constexpr coded_word directed_loads[] = {
    {0, "fc"},    {100, "fcc"},  {200, "fcs"},  {1, "fd"},   {101, "fdc"}, {201, "fds"},
    {2, "fv"},    {102, "fvc"},  {202, "fvs"},  {20, "acc"}, {120, "accc"}, {220, "accs"},
};
// Loads of one real value (field 8).
constexpr coded_word value_loads[] = {{4, "tm"}, {8, "v"}, {15, "fn"}, {24, "mp"}, {30, "te"}};

// Face conditions of region list 16 by field 13.
constexpr coded_word face_conditions[] = {
    {-1, "pr"},  {-18, "bv"}, {-19, "ol"}, {-20, "il"},  {-2, "si"},  {-3, "fl"},   {-4, "cv"},
    {-17, "cvt"}, {-5, "rb"}, {-6, "re"},  {-7, "efl"}, {-12, "nr"}, {-15, "syf"}, {-16, "iss"},
};

// Flow interface types by the letter after the escape of a list-38 name.
constexpr coded_word flow_interface_types[] = {
    {'I', "INLET"},  {'O', "OUTLET"}, {'P', "PRESS"}, {'S', "SYMMET"}, {'W', "WALL"},   {'C', "CNDBDY"},
    {'2', "USER2D"}, {'L', "SOLID"},  {'N', "SOLCON"}, {'R', "POROUS"}, {'3', "USER3D"},
};

// Indexed by field 7 minus 1, so kind 1 is heat and kind 4 is flux.
constexpr std::string_view heat_flow_kinds[] = {"heat", "flow", "amps", "flux"};

// Writes one record's text. Every failure (a field outside the record, a
// code without a text, a region the history cannot give) marks the text as
// having no editable form.
class record_writer {
public:
    // Keeps a reference and two spans, not copies, so the work space, the record fields and the
    // history entry must outlive the writer. An empty history is accepted, but region() then
    // fails.
    record_writer(const run::work_space& ws, std::span<const int32_t> fields, std::span<const int32_t> history)
        : ws_(ws), fields_(fields), history_(history) {}

    bool write(int n);
    const command_text_buffer& text() const { return text_; }

private:
    // Field numbers count from 1, as in the record tables. A number outside the record clears ok_
    // and yields 0, so the callers need no check of their own: write() returns false at the end
    // whatever was appended.
    int32_t f(int n) {
        if (n < 1 || n > static_cast<int>(fields_.size())) {
            ok_ = false;
            return 0;
        }
        return fields_[static_cast<std::size_t>(n - 1)];
    }
    float r(int n) { return std::bit_cast<float>(f(n)); }
    int32_t entry_kind() const { return history_.size() >= 3 ? history_[2] : -1; }

    // The entry kind goes along because a progression entry adds the letter i to the keyword: mt
    // becomes mti.
    void start(std::string_view keyword) {
        if (keyword.empty()) ok_ = false;
        text_.start(keyword, entry_kind());
    }
    void region() {
        if (!append_command_region(text_, history_)) ok_ = false;
    }
    void word(std::string_view w) {
        if (w.empty()) ok_ = false;
        text_.append_word(w);
    }
    // Both ends are included, so integers(7, 7) writes exactly field 7.
    void integers(int first, int last) {
        for (int n = first; n <= last; ++n) {
            const int32_t v = f(n);
            text_.append_integers(std::span<const int32_t>(&v, 1));
        }
    }
    void reals(int first, int last) {
        for (int n = first; n <= last; ++n) {
            const float v = r(n);
            text_.append_reals(std::span<const float>(&v, 1));
        }
    }
    void real_value(float v) { text_.append_reals(std::span<const float>(&v, 1)); }
    // Writes the names of the components whose flag is set, in the order dx to rz. The number of
    // words varies, so the callers close the command with a semicolon.
    void dof_flags(int32_t code) {
        const std::array<int32_t, 6> flags = run::unpack_dof_code(code);
        for (std::size_t c = 0; c < flags.size(); ++c) {
            if (flags[c] != 0) word(dof_words[c]);
        }
    }

    void boundary_conditions();
    void node_positions();
    void nodal_load();
    void face_condition();
    void coordinate_expression();
    void joint_node();
    void material_volume();
    void curve_region();
    void named_region();

    const run::work_space& ws_;
    std::span<const int32_t> fields_;
    std::span<const int32_t> history_;
    command_text_buffer text_;
    // Only ever goes from true to false, and start() does not set it back, so a writer serves one
    // record.
    bool ok_ = true;
};

// n is the region list number and selects the layout of the fields. The comma expressions run from
// left to right, which fixes the order of the words in the command; start comes first because it
// clears the buffer.
bool record_writer::write(int n) {
    switch (static_cast<region_list>(n)) {
    case region_list::boundary_conditions: boundary_conditions(); break;
    case region_list::deleted_regions: start("de"), region(); break;
    case region_list::node_positions: node_positions(); break;
    case region_list::edge_loads: start("ll"), region(), integers(7, 7), reals(8, 12); break;
    case region_list::properties:
        switch (f(7)) {
        case 1: start("mt"), region(), integers(8, 8); break;
        case 2: start("th"), region(), reals(10, 10); break;
        case 4: start("vhg"), region(), integers(8, 8), reals(10, 10); break;
        default: ok_ = false;
        }
        break;
    case region_list::surface_projections:
        // Only a surface given by its definition number has a text.
        if (f(28) == 0) return false;
        start("sf"), region(), word("sd"), integers(28, 28);
        break;
    case region_list::nodal_loads: nodal_load(); break;
    case region_list::relaxation:
        switch (f(7)) {
        case 1: start("relax"), region(), integers(8, 8), reals(9, 10); break;
        case 4: start("tme"), region(), integers(8, 8), reals(9, 10); break;
        case 2:
        case 3: start("tf"), region(); break;
        default: ok_ = false;
        }
        break;
    case region_list::linear_interpolation: start("lin"), region(); break;
    case region_list::node_spacing:
        switch (f(9)) {
        case 1: start("res"), region(), word(direction_word(f(8))), reals(7, 7); break;
        case 2:
            // The sign of field 7 carries a choice and its magnitude the value: -1.5 is written as
            // the word 0 and the real 1.5, while 1.5 gives the word 1 and the same real.
            start("as"), region(), word(direction_word(f(8))), word(r(7) < 0.0F ? "0" : "1");
            real_value(r(7) < 0.0F ? -r(7) : r(7));
            break;
        case 3: start("das"), region(), word(direction_word(f(8))), reals(7, 7), reals(10, 10); break;
        default: ok_ = false;
        }
        break;
    case region_list::momentum_deposits: start("mdep"), region(), reals(7, 10); break;
    case region_list::normal_orientations: start("n"), region(); break;
    case region_list::face_conditions: face_condition(); break;
    case region_list::beam_lines: {
        constexpr std::string_view beams[] = {"ibm", "jbm", "kbm"};
        const int32_t d = f(7);
        // Checked before d - 1 indexes beams; the early return leaves the text empty.
        if (d < 1 || d > 3) return false;
        start(beams[d - 1]), region(), integers(8, 8), word(direction_word(f(11)));
        // Field 13 is optional and stands before field 12 in the command, so the two cannot be
        // written as one ascending range.
        if (f(13) != 0) integers(13, 13);
        integers(12, 12);
        break;
    }
    case region_list::coordinate_expressions: coordinate_expression(); break;
    case region_list::joint_nodes: joint_node(); break;
    case region_list::element_orientations:
        start("or"), region(), word(direction_word(f(7))), word(direction_word(f(8)));
        break;
    case region_list::spacing_functions:
        switch (f(9)) {
        case 1: start("drs"), region(), word(direction_word(f(11))), reals(7, 8); break;
        case 2: start("nds"), region(), word(direction_word(f(11))); break;
        default: ok_ = false;
        }
        break;
    case region_list::material_volumes: material_volume(); break;
    case region_list::super_blocks: start("supblk"), region(); break;
    case region_list::output_nodes: start("npb"), region(); break;
    case region_list::output_elements: start("epb"), region(); break;
    case region_list::distributed_loads: start("ndl"), region(), integers(7, 7), reals(8, 8); break;
    case region_list::curve_regions: curve_region(); break;
    case region_list::named_regions: named_region(); break;
    default: return false;  // lists without a text form (bb, trbb and the others)
    }
    // A text that ran over the capacity is refused as well, since a shortened command would not be
    // equivalent to the record.
    return ok_ && !text_.is_cut();
}

// Field 13 selects the form: 1 gives b, and 2 gives lb, which takes field 14 as an extra integer
// between the region and the components.
void record_writer::boundary_conditions() {
    const int32_t frame = f(13);
    if (frame != 1 && frame != 2) {
        ok_ = false;
        return;
    }
    start(frame == 1 ? "b" : "lb");
    region();
    if (frame == 2) integers(14, 14);
    for (int n = 7; n <= 12; ++n) {
        const int32_t v = f(n);
        // Values other than 0 and 1 leave the component out. Fields 7-9 holding 1, 0 and -1 give
        // dx 1 dy 0 and nothing for dz.
        if (v != 0 && v != 1) continue;
        word(dof_words[static_cast<std::size_t>(n - 7)]);
        integers(n, n);
    }
}

void record_writer::node_positions() {
    switch (f(7)) {
    case 0:
    case 1:
    case 4: {
        start(f(7) == 0 ? "pb" : "mb");
        region();
        std::string mask;
        constexpr std::string_view letters = "xyz";
        for (int c = 0; c < 3; ++c) {
            // Flags and values alternate: fields 8, 10 and 12 are the flags of x, y and z, and 9,
            // 11 and 13 their values. A flag of 0 selects the coordinate, so flags 0, 1, 0 give
            // the mask xz followed by fields 9 and 13.
            if (f(8 + 2 * c) == 0) mask.push_back(letters[static_cast<std::size_t>(c)]);
        }
        // With no coordinate selected the mask is empty and the record fails here.
        word(mask);
        for (int c = 0; c < 3; ++c) {
            if (f(8 + 2 * c) == 0) reals(9 + 2 * c, 9 + 2 * c);
        }
        break;
    }
    // Takes its six integers from the record itself rather than from the history entry, so this
    // form does not depend on the history.
    case 2: start("q"), integers(1, 6); break;
    default: ok_ = false;  // tr and tri: no text form
    }
}

// The two tables cover the codes that share a layout and are tried first; the switch handles the
// codes with a layout of their own.
void record_writer::nodal_load() {
    const int32_t code = f(12);
    if (const std::string_view k = word_of(directed_loads, code); !k.empty()) {
        start(k), region(), integers(7, 7), reals(8, 11);
        return;
    }
    if (const std::string_view k = word_of(value_loads, code); !k.empty()) {
        start(k), region(), reals(8, 8);
        return;
    }
    switch (code) {
    case 3: start("ft"), region(), integers(7, 7), reals(8, 8); break;
    case 5: start("sw"), region(), integers(7, 7); break;
    case 23: start("fa"), region(), reals(9, 11); break;
    case 27: start("ve"), region(), reals(9, 11); break;
    case 17:
    case 18:
        start("spdp"), region(), integers(7, 7);
        if (code == 17) {
            word("m"), reals(8, 8);
        } else {
            word("s");
        }
        dof_flags(f(9));
        // Ends the list of component names, whose length depends on the flags in field 9.
        word(";");
        break;
    case 22: {
        const int32_t kind = f(7);
        if (kind < 1 || kind > 4) {
            ok_ = false;
            return;
        }
        start("hfl"), region(), word(heat_flow_kinds[kind - 1]), reals(8, 8);
        break;
    }
    case 25: {
        start("mom"), region(), integers(7, 7), reals(8, 8);
        // The direction is recovered from the vector in fields 9-11: an axis is named when the
        // other two components are exactly zero, so (0, 0, 5) gives z.
        const bool x0 = r(9) == 0.0F, y0 = r(10) == 0.0F, z0 = r(11) == 0.0F;
        if (y0 && z0) word("x");
        if (x0 && z0) word("y");
        if (x0 && y0) word("z");
        break;
    }
    default: ok_ = false;
    }
}

// Writes the fields that the command takes for the kind in field 13. An unknown kind has already
// failed at the keyword, and the default branch then adds nothing.
void record_writer::face_condition() {
    const int32_t code = f(13);
    start(word_of(face_conditions, code));
    region();
    switch (code) {
    case -1: integers(7, 7), reals(8, 8); break;
    case -18: reals(8, 10); break;
    case -2:
        integers(9, 9);
        word(f(10) != 0 ? "m" : "s");
        // Failure stresses are written as a pair and only when both are non-zero; the exponents on
        // the next line follow the same rule.
        if (r(11) != 0.0F && r(12) != 0.0F) reals(11, 12);
        // Normal comes before shear in the command, but the record holds the normal exponent in
        // field 8 and the shear exponent in field 7, hence two calls in reverse order.
        if (r(8) != 0.0F && r(7) != 0.0F) reals(8, 8), reals(7, 7);
        word(";");
        break;
    case -3: integers(7, 7), reals(8, 8); break;
    case -4: integers(7, 7), reals(8, 8), integers(9, 9), reals(10, 11); break;
    case -17: reals(8, 9); break;
    case -5: integers(7, 7), reals(8, 8), integers(9, 9), reals(10, 10); break;
    case -6:
        integers(7, 7);
        // A load curve number other than 0 takes the place of the constant temperature, which is
        // then left out.
        if (f(7) == 0) reals(8, 8);
        // The flag is stored inverted: 0.0 means that the face obstructs.
        word(r(9) == 0.0F ? "yes" : "no");
        break;
    case -7: reals(8, 8); break;
    case -15: integers(7, 7), reals(8, 8); break;
    default: break;  // ol, il, nr, iss: the region only
    }
}

void record_writer::coordinate_expression() {
    constexpr std::string_view variables[] = {"x=", "y=", "z=", "t1=", "t2=", "t3="};
    const int32_t v = f(7);
    if (v < 1 || v > 6) {
        ok_ = false;
        return;
    }
    start(variables[v - 1]);
    region_program program;
    // Fields 8 and 9 locate the stored program. The order of the two tests matters, because
    // program may be used only after the read has succeeded; its count then sizes both spans.
    if (!read_region_program(ws_, f(8), f(9), program) ||
        !append_expression_text(text_, std::span<const int32_t>(program.codes.data(), static_cast<std::size_t>(program.count)),
                                std::span<const float>(program.constants.data(), static_cast<std::size_t>(program.count)))) {
        ok_ = false;
    }
}

// Joint records hold no region: fields 1 and 2 are written as plain integers, and the history
// entry matters only for the keyword suffix.
void record_writer::joint_node() {
    start("jt");
    integers(1, 2);
    // Field 8 set to 1 announces the three integers of fields 9-11; field 3 does the same below
    // for the point in fields 4-6, field 7 and the component flags of field 13.
    if (f(8) == 1) word("n"), integers(9, 11);
    if (f(3) == 1) {
        word("p"), reals(4, 6), integers(7, 7);
        dof_flags(f(13));
    }
    // An increment of 1 is left out; any other value, 0 included, is written.
    if (f(12) != 1) word("inc"), integers(12, 12);
    word(";");
}

void record_writer::material_volume() {
    start("mtv"), region(), integers(7, 9);
    const int32_t first = f(10), last = f(11);
    // Fields 10 and 11 are the first and last pair number, counted from 1; a first of 0 means that
    // the record has no pairs.
    if (first != 0) {
        const std::span<const int32_t> pairs = ws_.array(run::ws_slot::mtv_material_pairs);
        const int64_t pair_count = static_cast<int64_t>(pairs.size()) / 2;
        // Keeps the subspan calls below inside the array. An array of 7 words holds 3 whole pairs,
        // so a last of 4 is refused.
        if (first < 1 || last < first || last > pair_count) {
            ok_ = false;
            return;
        }
        // Stops as soon as the buffer is full, since the remaining pairs could no longer be added.
        // Pair p starts at word 2 (p - 1), so pair 3 is words 4 and 5 counted from 0.
        for (int32_t p = first; p <= last && !text_.is_cut(); ++p) {
            text_.append_integers(pairs.subspan(static_cast<std::size_t>(2 * (p - 1)), 2));
        }
    }
    word(";");
}

// Field 8 selects both the keyword and the layout after the region; codes 1 to 3 share the default
// branch with the single integer of field 7.
void record_writer::curve_region() {
    constexpr std::string_view kinds[] = {"curs", "curf", "cure", "edge", "patch", "splint"};
    const int32_t code = f(8);
    if (code < 1 || code > 6) {
        ok_ = false;
        return;
    }
    start(kinds[code - 1]);
    region();
    switch (code) {
    case 4:
        // Two integers joined by a point form one word: 12 and 3 give 12.3. It is built as text
        // because a real could not tell 12.1 from 12.10.
        word(without_blanks(run::format_integer(f(9), 9) + "." + run::format_integer(f(10), 9)));
        break;
    case 5: integers(9, 9); break;
    case 6: {
        word(direction_word(f(17)));
        const bool first = f(9) != 0, second = f(10) != 0;
        // One digit per vector tells which of them follow: fields 9 and 10 holding 1 and 0 give
        // 10, and then only the reals of fields 11-13.
        word(std::string{first ? '1' : '0', second ? '1' : '0'});
        if (first) reals(11, 13);
        if (second) reals(14, 16);
        break;
    }
    default: integers(7, 7); break;
    }
}

void record_writer::named_region() {
    constexpr int name_first_field = 7;
    constexpr int name_words = 8;
    // The name fills fields 7-14, so at least 14 fields are needed; subspan does not check its
    // bounds itself.
    if (static_cast<int>(fields_.size()) < name_first_field - 1 + name_words) {
        ok_ = false;
        return;
    }
    const std::string name = run::unpack_words(fields_.subspan(name_first_field - 1, name_words));
    if (name.empty() || name[0] != escape_code) {
        start("namreg"), region();
        return;
    }
    start("flowint"), region();
    // A name with nothing after the escape gives an empty word and so fails, as does a letter
    // missing from the table. The cast keeps characters above 127 from becoming negative codes.
    word(name.size() < 2 ? std::string_view{} : word_of(flow_interface_types, static_cast<unsigned char>(name[1])));
}

// Steps allowed on one list: every record takes at least two words of the
// store, so a longer walk has met a loop of links.
int64_t max_records(const run::work_space& ws) {
    return static_cast<int64_t>(ws.array(run::ws_slot::region_store).size()) / 2 + 1;
}

}  // namespace

// A piece is added whole or not at all. After the first refusal nothing more is accepted until
// start(), so a shorter later piece cannot slip in behind a gap.
void command_text_buffer::append(std::string_view piece) {
    if (cut_) return;
    if (text_.size() + piece.size() > command_text_capacity) {
        cut_ = true;
        return;
    }
    text_.append(piece);
}

// Also clears the cut mark, so the buffer can be used again for another command.
void command_text_buffer::start(std::string_view keyword, int32_t kind) {
    text_.clear();
    cut_ = false;
    append(keyword);
    if (kind == static_cast<int32_t>(history_kind::progression)) append("i");
}

void command_text_buffer::append_word(std::string_view word) {
    append_chars(word, word.size());
}

// The leading blank counts towards the capacity, and a length beyond the text is limited to the
// text.
void command_text_buffer::append_chars(std::string_view text, std::size_t length) {
    std::string piece = " ";
    piece.append(text.substr(0, std::min(length, text.size())));
    append(piece);
}

void command_text_buffer::append_integers(std::span<const int32_t> values) {
    for (const int32_t v : values) append(" " + without_blanks(run::format_integer(v, 10)));
}

void command_text_buffer::append_reals(std::span<const float> values) {
    for (const float v : values) append(" " + without_blanks(run::format_real_field(v)));
}

// A region that cannot be given returns false, while a command without a domain succeeds and adds
// nothing. On a false return from a bad progression count, the directions before it may already be
// in the text.
bool append_command_region(command_text_buffer& text, std::span<const int32_t> history_record) {
    if (history_record.size() < 3) return false;
    switch (static_cast<history_kind>(history_record[2])) {
    case history_kind::no_domain: return true;
    case history_kind::region:
        if (history_record.size() < region_history_words) return false;
        text.append_integers(history_record.subspan(3, region_bound_count));
        return true;
    case history_kind::progression: {
        if (history_record.size() < progression_header_words) return false;
        std::span<const int32_t> entries = history_record.subspan(progression_header_words);
        for (std::size_t d = 0; d < 3; ++d) {
            const int32_t count = history_record[3 + d];
            // The count comes from the stored record and is checked against the words that are
            // left before it is used as a length. Counts 2, 3, 1 with entries 1 5 1 3 7 4 give 1 5
            // ; 1 3 7 ; 4 ;
            if (count < 0 || static_cast<std::size_t>(count) > entries.size()) return false;
            text.append_integers(entries.first(static_cast<std::size_t>(count)));
            text.append_word(";");
            entries = entries.subspan(static_cast<std::size_t>(count));
        }
        return true;
    }
    }
    // Reached for a kind that none of the cases names.
    return false;
}

// Codes count from 1 and the table from 0. The pointer refers to the static table, so it stays
// valid; null means an unknown code.
const expression_token* find_expression_token(int32_t code) {
    if (code < 1 || code > expr::node_code_count) return nullptr;
    return &expression_token_table[static_cast<std::size_t>(code - 1)];
}

// Turns a postfix program into infix with a stack of partial texts: operands are pushed, and
// operators and functions replace their operands with the combined text. The program x y + z *
// becomes (x+y)*z. The buffer is written only at the end, so a malformed program leaves it
// untouched.
bool append_expression_text(command_text_buffer& text, std::span<const int32_t> codes, std::span<const float> constants) {
    struct piece {
        std::string text;
        bool is_operation = false;
    };
    // Constants run parallel to the codes, entry for entry, even where a code uses none.
    if (constants.size() < codes.size()) return false;
    std::vector<piece> stack;
    // An operation used as an operand of another gets parentheses whatever the precedence, so
    // x-(y-z) keeps its grouping. Numbers, names and calls need none.
    const auto operand = [](const piece& p) { return p.is_operation ? "(" + p.text + ")" : p.text; };
    for (std::size_t e = 0; e < codes.size(); ++e) {
        const int32_t code = codes[e];
        const expression_token* token = find_expression_token(code);
        if (token == nullptr) return false;
        if (code == static_cast<int32_t>(expr::node_code::constant)) {
            stack.push_back({without_blanks(run::format_real_field(constants[e])), false});
        } else if (token->arity == 0) {
            stack.push_back({std::string(token->text), false});
        } else if (is_operator_code(code)) {
            if (stack.size() < 2) return false;
            // The right operand was pushed last and comes off first; taking them the other way
            // round would reverse subtraction, division and powers.
            piece right = std::move(stack.back());
            stack.pop_back();
            piece& left = stack.back();
            left = {operand(left) + std::string(token->text) + operand(right), true};
        } else {
            // A negative arity, as for max and min, means that the number of arguments is stored
            // as this entry's constant.
            const float count = token->arity < 0 ? constants[e] : static_cast<float>(token->arity);
            // The negated test also refuses NaN, and the upper limit keeps stack.size() - n below
            // from wrapping round.
            if (!(count >= 0.0F) || count > static_cast<float>(stack.size())) return false;
            const auto n = static_cast<std::size_t>(count);
            std::string call = std::string(token->text) + "(";
            // Starts at the deepest argument, so the arguments appear in the order in which the
            // program pushed them.
            for (std::size_t a = stack.size() - n; a < stack.size(); ++a) {
                if (a > stack.size() - n) call += ",";
                call += stack[a].text;
            }
            call += ")";
            stack.resize(stack.size() - n);
            stack.push_back({std::move(call), false});
        }
    }
    // More than one text left means unused operands, and none means an empty program; both are
    // refused.
    if (stack.size() != 1) return false;
    text.append_chars(stack.back().text, stack.back().text.size());
    return true;
}

// Searches the region lists in ascending number for the command's sequence number and rebuilds the
// text from the first record that matches. A number below 2 or above the counter returns the
// result as it was initialised, as does a search without a match.
rebuilt_command rebuild_command_text(const run::work_space& ws, const region_list_store& lists, int32_t sequence) {
    rebuilt_command result;
    if (sequence < 2 || sequence > lists.command_sequence_counter) return result;

    // The command's entry of the history; another command's entry gives no region.
    std::span<const int32_t> history;
    if (find_history_record(ws, sequence, history) && history[1] != sequence) history = {};

    const int64_t limit = max_records(ws);
    for (int n = list_number(region_list::boundary_conditions); n <= region_list_count; ++n) {
        if (n == list_number(region_list::measured_regions)) continue;
        int32_t position = lists.region_list_heads[static_cast<std::size_t>(n - 1)];
        // A link of 0 ends the list; the step limit ends a walk caught in a loop of links.
        for (int64_t step = 0; position != 0 && step < limit; ++step) {
            region_record_view record;
            // An unreadable record ends the walk of this list only, and the search goes on with
            // the next one.
            if (!read_region_record(ws, lists, n, position, record)) break;
            // Must come before the continue below, or the loop would read the same record again
            // until the step limit.
            position = record.link;
            // The sign of the stored number is the state of the record, negative meaning
            // deactivated, so the comparison uses the magnitude.
            const int32_t magnitude = record.sequence < 0 ? -record.sequence : record.sequence;
            if (magnitude != sequence) continue;

            // The threshold is tested before the sign: with a threshold of 40, a record stored as
            // -35 is reported as skipped, not as deactivated.
            if (magnitude <= lists.region_skip_threshold) {
                result.state = command_state::skipped;
            } else {
                result.state = record.sequence > 0 ? command_state::active : command_state::deactivated;
            }
            record_writer writer(ws, record.fields, history);
            if (!writer.write(n)) {
                // The state found above stays in the result, so the caller still learns whether
                // the command is active when it has no text.
                result.status = rebuild_status::no_text_form;
                return result;
            }
            result.text = writer.text().text();
            result.status = rebuild_status::built;
            return result;
        }
    }
    return result;
}

// Joins the lines into one command text, each followed by a blank so that words of neighbouring
// lines stay apart. Comments, marked by a c standing alone, are removed first and so do not count
// towards the capacity.
std::string pasted_command_text(std::span<const std::string> lines, bool& cut) {
    cut = false;
    std::string text;
    const auto is_gap = [](char c) { return c == ' ' || c == '\t'; };
    for (const std::string& line : lines) {
        std::string_view kept = line;
        // A line is dropped whole when its first character is a c that stands alone or has a blank
        // or tab after it; curs 1 2 is kept because a letter follows.
        if (kept == "c" || (kept.size() >= 2 && kept[0] == 'c' && is_gap(kept[1]))) continue;
        // Looks for a later c with gaps around it or at the line's end and drops the rest: mt 1 2
        // c note keeps mt 1 2. Starting at 1 makes kept[p - 1] valid.
        for (std::size_t p = 1; p < kept.size(); ++p) {
            if (kept[p] == 'c' && is_gap(kept[p - 1]) && (p + 1 == kept.size() || is_gap(kept[p + 1]))) {
                kept = kept.substr(0, p);
                break;
            }
        }
        // The 1 is the blank added after the line. A line that does not fit is left out entirely
        // along with those after it, and cut tells the caller so.
        if (text.size() + kept.size() + 1 > command_text_capacity) {
            cut = true;
            break;
        }
        text.append(kept).append(" ");
    }
    return text;
}

}  // namespace hf::part
