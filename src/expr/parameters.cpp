// Parameters: the table of named numbers, the built-in names answered from
// the counters of other subsystems, and the parameter listing.
#include "expr/parameters.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::expr {

namespace {

// A counter that was never connected counts as 0, so the name built on it answers 1. Calling an
// empty std::function would throw instead.
int32_t read_counter(const std::function<int32_t()>& counter) {
    return counter ? counter() : 0;
}

// Without a state word store the answer is 0, as for a counter that is not connected.
int32_t read_state_word(const expression_state& st, run::state_word w) {
    return st.state_words != nullptr ? st.state_words->get_state_word(w) : 0;
}

float read_state_real(const expression_state& st, run::state_word w) {
    return st.state_words != nullptr ? st.state_words->get_state_real(w) : 0.0f;
}

// The built-in names, in the order they are tried. Returns false when name
// is none of them.
bool built_in_value(const expression_state& st, const std::string& name, float& real, int32_t& integer) {
    const parameter_counters& c = st.counters;
    // Sets both forms of a "next" name and returns true so that a branch can return it directly: a
    // count of 7 gives the integer 8 and the real 8.0. For materials and bb the input is the
    // highest number in use, not a count.
    const auto next = [&](int32_t count) {
        integer = count + 1;
        real = static_cast<float>(integer);
        return true;
    };
    // The names are compared with their padding, so name must come in as exactly 8 characters. A
    // literal added here with fewer blanks would never match.
    if (name == "nextsrf ") return next(read_counter(c.surface_count));
    if (name == "nextcrv ") return next(read_counter(c.curve3d_count));
    if (name == "nextlc  ") return next(read_counter(c.load_curve_count));
    if (name == "nextln  ") return next(read_counter(c.curve2d_count));
    if (name == "nextmat ") return next(read_counter(c.highest_material_number));
    if (name == "nextbb  ") return next(read_counter(c.highest_bb_number));
    if (name == "nextprt ") return next(read_state_word(st, run::state_word::parts_started));
    // Unlike the "next" names, this one gives the stored number itself, without adding 1.
    if (name == "node    ") {
        integer = read_state_word(st, run::state_word::picked_node);
        real = static_cast<float>(integer);
        return true;
    }
    // The projected coordinates are reals without an integer form, which is why integer is not set
    // in these branches.
    if (name == "xprj    ") {
        real = read_state_real(st, run::state_word::projected_x);
        return true;
    }
    if (name == "yprj    ") {
        real = read_state_real(st, run::state_word::projected_y);
        return true;
    }
    if (name == "zprj    ") {
        real = read_state_real(st, run::state_word::projected_z);
        return true;
    }
    if (name == "_demo_  ") {
        real = c.demonstration_answer ? c.demonstration_answer() : 0.0f;
        return true;
    }
    return false;
}

// 1P E12.5: one digit before the point, five after, right-aligned in 12.
std::string format_exponent_12(float value) {
    std::array<char, 32> text{};
    // 1234.5 is written as 1.23450E+03 with one blank in front; a negative value uses that blank
    // for its sign. The width keeps the columns of the listing aligned.
    std::snprintf(text.data(), text.size(), "%12.5E", static_cast<double>(value));
    return std::string(text.data());
}

}  // namespace

// The blanks go in first and the name is copied over them, so a short name is padded and a long
// one cut: "node" gets four blanks, "thickness" becomes "thicknes". Names that agree in their
// first 8 characters are therefore the same parameter.
name_text to_name_text(std::string_view name) {
    name_text text;
    text.fill(' ');
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), name_length), text.begin());
    return text;
}

// Keeps the trailing blanks, so the string has full length; built_in_value relies on that.
std::string name_string(const name_text& name) {
    return std::string(name.begin(), name.end());
}

// Searches the table from the front and overwrites a match, so a redefined parameter keeps its
// place in the listing. Built-in names are not refused here; a parameter defined as nextsrf hides
// the built-in one, because get_parameter looks in the table first.
int set_parameter(run::command_io& io, expression_state& st, std::string_view name, float real, int32_t integer,
                  std::string_view kind) {
    parameter_table& t = st.parameters;
    const name_text key = to_name_text(name);
    // The stored count is cut to the table size before it serves as a loop limit, so the loop
    // cannot run past the entries.
    const int count = std::clamp(t.count, 0, max_parameters);
    for (int k = 0; k < count; ++k) {
        parameter_entry& e = t.entries[static_cast<std::size_t>(k)];
        if (e.name != key) continue;
        e.real = real;
        e.kind = to_name_text(kind);
        e.integer = integer;
        return 0;
    }
    // Tested after the search, so a full table still accepts new values for the names it holds.
    if (count >= max_parameters) {
        run::write_message(io, " error - exceeded maximum number of " + run::format_integer(max_parameters, 4) +
                                   " parameters");
        run::report_input_error(io);
        return 1;
    }
    // The entries are filled without gaps, so the count is also the index of the first free one.
    parameter_entry& e = t.entries[static_cast<std::size_t>(count)];
    e.name = key;
    e.real = real;
    e.kind = to_name_text(kind);
    e.integer = integer;
    t.count = count + 1;
    return 0;
}

// Tries the table, then the built-in names, and falls back to 0 with a warning. Since real and
// integer are set even then, a caller may ignore the return value and go on with 0, as the
// expression compiler does.
int get_parameter(run::command_io& io, const expression_state& st, std::string_view name, float& real,
                  int32_t& integer) {
    const parameter_table& t = st.parameters;
    const name_text key = to_name_text(name);
    const int count = std::clamp(t.count, 0, max_parameters);
    for (int k = 0; k < count; ++k) {
        const parameter_entry& e = t.entries[static_cast<std::size_t>(k)];
        if (e.name != key) continue;
        real = e.real;
        integer = e.integer;
        return 0;
    }
    // Comparing the padded form gives built-in names the same 8-character rule as the table: a
    // longer name that starts with "_demo_" and two blanks would match too.
    const std::string padded = name_string(key);
    if (built_in_value(st, padded, real, integer)) return 0;
    real = 0.0f;
    integer = 0;
    run::write_message(io, " warning - parameter " + padded + " not assigned a value - using 0.0");
    run::report_input_error(io);
    return 1;
}

// Lists the table alone, in order of first definition; the built-in names do not appear, and
// neither does the kind of a parameter.
void list_parameters(run::command_io& io, const expression_state& st) {
    const parameter_table& t = st.parameters;
    const int count = std::clamp(t.count, 0, max_parameters);
    if (count == 0) {
        run::write_message(io, " There Are No Defined Parameters");
        return;
    }
    run::write_message(io, " PARAMETERS");
    for (int k = 0; k < count; ++k) {
        const parameter_entry& e = t.entries[static_cast<std::size_t>(k)];
        run::write_message(io, "   " + name_string(e.name) + " has real value " + format_exponent_12(e.real) +
                                   " and integer value " + run::format_integer(e.integer, 10));
    }
}

}  // namespace hf::expr
