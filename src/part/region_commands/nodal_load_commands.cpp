// Nodal load and boundary value commands (region list 9) and ll (region
// list 6): the keyword table, the values each command reads and the checks
// of its region, load curve and numbers.
#include "part/region_commands/nodal_load_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <string>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/utilities/bit_fields.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::set_real;
using region_command_support::refuse;

constexpr int32_t nodal_load_progression_reserve_threshold = 30;
constexpr int32_t nodal_load_progression_words_per_region = 15;

using code = nodal_load_code;

// What a command reads after its region.
enum class value_form {
    curve_and_direction,  // curve, amplitude, three directional coordinates
    curve_and_amplitude,  // ft
    amplitude,            // tm
    stone_wall,
    value,                // v, mp, fn, te: one real into field 8
    heat_flow,
    angles,
    moment,
    velocity,
};

struct load_row {
    std::string_view keyword;
    int32_t code;
    value_form form;
    std::string_view curve_prompt;  // curve forms; the value prompt of value forms
    bool no_block;
    bool curve_is_set;  // the curve warning only for the formats where field 7 is a curve
};

constexpr int32_t c(code k) { return static_cast<int32_t>(k); }
constexpr int32_t cyl(code k) { return c(k) + cylindrical_code_offset; }
constexpr int32_t sph(code k) { return c(k) + spherical_code_offset; }

constexpr std::string_view set_prompt = " load curve/set id #:";
constexpr std::string_view curve_prompt = " load curve #:";

constexpr load_row load_rows[] = {
    {"fc", c(code::force), value_form::curve_and_direction, set_prompt, true, true},
    {"fcc", cyl(code::force), value_form::curve_and_direction, set_prompt, true, true},
    {"fcs", sph(code::force), value_form::curve_and_direction, set_prompt, true, true},
    {"fd", c(code::displacement), value_form::curve_and_direction, curve_prompt, false, false},
    {"fdc", cyl(code::displacement), value_form::curve_and_direction, curve_prompt, false, false},
    {"fds", sph(code::displacement), value_form::curve_and_direction, curve_prompt, false, false},
    {"fv", c(code::velocity), value_form::curve_and_direction, curve_prompt, false, false},
    {"fvc", cyl(code::velocity), value_form::curve_and_direction, curve_prompt, false, false},
    {"fvs", sph(code::velocity), value_form::curve_and_direction, curve_prompt, false, false},
    {"acc", c(code::acceleration), value_form::curve_and_direction, curve_prompt, false, false},
    {"accc", cyl(code::acceleration), value_form::curve_and_direction, curve_prompt, false, false},
    {"accs", sph(code::acceleration), value_form::curve_and_direction, curve_prompt, false, false},
    {"ft", c(code::temperature_curve), value_form::curve_and_amplitude, curve_prompt, false, false},
    {"tm", c(code::thermal), value_form::amplitude, " amplitude:", false, false},
    {"sw", c(code::stone_wall), value_form::stone_wall, " stone wall number:", true, false},
    {"v", c(code::electrostatic), value_form::value, " electrostatic potential:", true, false},
    {"fn", c(code::failure), value_form::value, " failure strain:", true, false},
    {"hfl", c(code::heat_flow), value_form::heat_flow, " heat, flow, amps, or flux:", false, false},
    {"fa", c(code::rotation), value_form::angles, "", false, false},
    {"mp", c(code::magnetic), value_form::value, " magnetic potential:", true, false},
    {"mom", c(code::moment), value_form::moment, set_prompt, false, true},
    {"ve", c(code::initial_velocity), value_form::velocity, "", false, false},
    {"te", c(code::temperature), value_form::value, " temperature:", false, false},
};

const load_row* find_load_row(std::string_view keyword, int32_t& progression_flag) {
    const std::string_view word = run::without_trailing_blanks(keyword);
    for (const load_row& row : load_rows) {
        if (word == row.keyword) {
            progression_flag = 0;
            return &row;
        }
    }
    if (word.size() > 1 && word.back() == 'i') {
        const std::string_view plain = word.substr(0, word.size() - 1);
        for (const load_row& row : load_rows) {
            if (plain == row.keyword) {
                progression_flag = 1;
                return &row;
            }
        }
    }
    return nullptr;
}

// The output formats whose field 7 of fc and mom is a load curve (NIKE3D, LS-DYNA3D).
bool format_reads_curves(int32_t format) { return format == 4 || format == 6 || format == 8 || format == 9; }

class load_reader {
 public:
    load_reader(nodal_load_command_context& ctx, const load_row& row, int32_t progression_flag)
        : ctx_(ctx), io_(ctx.rc.io), space_(ctx.lists.space), row_(row), progression_(progression_flag == 1) {}

    int32_t run();

 private:
    bool read_selection();
    bool check_no_block(std::string_view message);
    bool read_int(std::string_view prompt, int n) { return run::read_integer_value(io_, prompt, field(space_, n)); }
    bool read_real(std::string_view prompt, int n) {
        float v = 0.0f;
        if (!run::read_real_value(io_, prompt, v)) return false;
        set_real(space_, n, v);
        return true;
    }
    bool read_curve(std::string_view prompt);
    bool read_direction();
    bool read_stone_wall();
    bool read_heat_flow();
    bool read_moment();
    bool read_values();
    int32_t store();

    nodal_load_command_context& ctx_;
    run::command_io& io_;
    part_index_space& space_;
    const load_row& row_;
    const bool progression_;
    progression_kind kind_;
};

bool load_reader::read_selection() {
    return read_region_selection(io_, ctx_.lists, progression_, nodal_load_progression_reserve_threshold,
                                 nodal_load_progression_words_per_region, kind_);
}

bool load_reader::check_no_block(std::string_view message) {
    if (!kind_.block) return true;
    refuse(io_, message);
    return false;
}

// Field 7: negative refused; 0 no curve; an undefined positive curve warned
// about (for fc and mom only where field 7 is a curve).
bool load_reader::read_curve(std::string_view prompt) {
    if (!read_int(prompt, 7)) return false;
    const int32_t curve = field(space_, 7);
    if (curve < 0) {
        refuse(io_, " error - load curve/set id number must be non-negative");
        return false;
    }
    if (curve == 0) return true;
    if (row_.curve_is_set && !format_reads_curves(ctx_.rc.state.get_state_word(run::state_word::output_format))) {
        return true;
    }
    const material_command_services& lc = ctx_.load_curves;
    const int32_t defined = lc.load_curve_count ? lc.load_curve_count() : 0;
    const bool missing = curve > defined || (lc.load_curve_is_empty ? lc.load_curve_is_empty(curve) : true);
    if (missing) {
        run::write_message(io_, " warning - load curve " + run::format_integer(curve, 8) + " not defined (see LCD, FLCD)");
    }
    return true;
}

bool load_reader::read_direction() {
    return read_real(" 1st directional coordinate:", 9) && read_real(" 2nd directional coordinate:", 10) &&
           read_real(" 3rd directional coordinate:", 11);
}

bool load_reader::read_stone_wall() {
    if (!check_no_block(" error - illegal region selected for stone wall")) return false;
    if (!read_int(row_.curve_prompt, 7)) return false;
    const int32_t wall = field(space_, 7);
    if (wall < 1) {
        refuse(io_, " error - stone wall plane number must be positive");
        return false;
    }
    if (wall > max_stone_walls) {
        refuse(io_, " error - stone wall plane number must not exceed " + run::format_integer(max_stone_walls, 3));
        return false;
    }
    const std::string name = ctx_.plane_kind_name ? ctx_.plane_kind_name(wall) : std::string();
    if (name.substr(0, 4) != "ston") {
        run::write_message(io_, " warning - stone wall number " + run::format_integer(wall, 3) + " not defined (PLANE)");
    }
    return true;
}

bool load_reader::read_heat_flow() {
    std::string word;
    if (run::read_keyword(io_, row_.curve_prompt, word) != 0) return false;
    constexpr std::string_view kinds[] = {"heat", "flow", "amps", "flux"};
    const auto* k = std::find_if(std::begin(kinds), std::end(kinds), [&](std::string_view w) {
        return run::keyword_is(word, w);
    });
    if (k == std::end(kinds)) {
        refuse(io_, " error - " + run::pad_right(word, 8) + " is an illegal hfl option");
        return false;
    }
    field(space_, 7) = static_cast<int32_t>(k - std::begin(kinds)) + 1;
    return read_real(" flow rate or flux:", 8);
}

bool load_reader::read_moment() {
    if (!read_curve(row_.curve_prompt) || !read_real(" amplitude:", 8)) return false;
    std::string word;
    if (run::read_keyword(io_, " rotation about the x, y, or z-axis:", word) != 0) return false;
    const int axis = run::keyword_is(word, "x") ? 9 : run::keyword_is(word, "y") ? 10 : run::keyword_is(word, "z") ? 11 : 0;
    if (axis == 0) {
        refuse(io_, " error - illegal direction of rotation");
        return false;
    }
    set_real(space_, axis, 1.0f);
    return true;
}

bool load_reader::read_values() {
    switch (row_.form) {
        case value_form::curve_and_direction:
            if (!read_curve(row_.curve_prompt) || !read_real(" amplitude:", 8) || !read_direction()) return false;
            return !row_.no_block || check_no_block(" error - illegal region selected for prescribed loads");
        case value_form::curve_and_amplitude: return read_curve(row_.curve_prompt) && read_real(" amplitude:", 8);
        case value_form::amplitude: return read_real(row_.curve_prompt, 8);
        case value_form::stone_wall: return read_stone_wall();
        case value_form::value:
            if (row_.no_block) {
                const std::string_view message = row_.code == c(code::failure)
                                                      ? " error - illegal region selected for failure nodes"
                                                      : " error - illegal region selected for electrostaticpotential";
                if (!check_no_block(message)) return false;
            }
            return read_real(row_.curve_prompt, 8);
        case value_form::heat_flow: return read_heat_flow();
        case value_form::angles:
            return read_real(" 1st angle of rotation:", 9) && read_real(" 2nd angle of rotation:", 10) &&
                   read_real(" 3rd angle of rotation:", 11);
        case value_form::moment: return read_moment();
        case value_form::velocity:
            return read_real(" x-component of the velocity:", 9) && read_real(" y-component of the velocity:", 10) &&
                   read_real(" z-component of the velocity:", 11);
    }
    return false;
}

int32_t load_reader::store() {
    return store_region_selection(ctx_.lists, io_, progression_, region_list::nodal_loads, nodal_load_record_fields);
}

int32_t load_reader::run() {
    if (!read_selection()) return 1;
    std::fill(space_.current_region.begin() + region_bound_count,
              space_.current_region.begin() + nodal_load_record_fields, 0);
    field(space_, 12) = row_.code;
    if (!read_values()) return 1;
    return store();
}

}  // namespace

bool is_nodal_load_keyword(std::string_view keyword, int32_t& progression_flag) {
    int32_t flag = 0;
    if (find_load_row(keyword, flag) == nullptr) return false;
    progression_flag = flag;
    return true;
}

int32_t parse_nodal_load_command(nodal_load_command_context& ctx, std::string_view keyword) {
    int32_t progression_flag = 0;
    const load_row* row = find_load_row(keyword, progression_flag);
    if (row == nullptr) return 1;
    load_reader reader(ctx, *row, progression_flag);
    return reader.run();
}

int32_t parse_ll_command(nodal_load_command_context& ctx) {
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    if (read_region(io, space, 0) != 0) return 1;
    if (!classify_region_dimension(space.region_bounds).edge) {
        refuse(io, " error - load interpolation must be along an edge");
        return 1;
    }
    std::fill(space.current_region.begin() + region_bound_count,
              space.current_region.begin() + edge_load_record_fields, 0);
    if (!run::read_integer_value(io, set_prompt, field(space, 7))) return 1;
    const int32_t curve = field(space, 7);
    if (curve < 0) {
        refuse(io, " error - load curve/set id number must be non-negative");
        return 1;
    }
    if (curve > 0 && format_reads_curves(ctx.rc.state.get_state_word(run::state_word::output_format))) {
        const material_command_services& lc = ctx.load_curves;
        const int32_t defined = lc.load_curve_count ? lc.load_curve_count() : 0;
        if (curve > defined || (lc.load_curve_is_empty ? lc.load_curve_is_empty(curve) : true)) {
            run::write_message(io, " warning - load curve " + run::format_integer(curve, 8) + " not defined (see LCD, FLCD)");
        }
    }
    constexpr std::string_view prompts[] = {" x-component of load:", " y-component of load:", " z-component of load:",
                                            " first multiplier:", " second multiplier:"};
    for (int n = 0; n < 5; ++n) {
        float v = 0.0f;
        if (!run::read_real_value(io, prompts[n], v)) return 1;
        set_real(space, 8 + n, v);
    }
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    return store_logged_region(ctx.lists, io, region_list::edge_loads, edge_load_record_fields) ? 0 : 1;
}

int32_t parse_spdp_command(nodal_load_command_context& ctx) {
    run::command_io& io = ctx.rc.io;
    part_index_space& space = ctx.lists.space;
    if (read_region(io, space, 0) != 0) return 1;
    std::fill(space.current_region.begin() + region_bound_count,
              space.current_region.begin() + nodal_load_record_fields, 0);
    if (!run::read_integer_value(io, " spring and damper #:", field(space, 7))) return 1;
    const int32_t spring = field(space, 7);
    if (spring < 1) {
        run::write_message(io, " error - spring and damper number must be positive");
        run::locate_input_error(io);
    } else {
        constexpr int spring_words = 25;
        const std::span<const int32_t> springs = ctx.lists.ws.array(run::ws_slot::spring_definitions);
        const auto first = static_cast<std::size_t>(spring - 1) * spring_words;
        if (first >= springs.size() || springs[first] == 0) {
            run::write_message(io, " warning - spring and damper number " + run::format_integer(spring, 4) +
                                       " not defined (use SPD)");
        }
    }
    std::string word;
    if (run::read_keyword(io, " master (m) or slave (s):", word) != 0) return 1;
    if (run::keyword_is(word, "m") || run::keyword_is(word, "mast") || run::keyword_is(word, "master")) {
        field(space, 12) = c(code::spring_master);
        float scale = 0.0f;
        if (!run::read_real_value(io, " scale factor for force:", scale)) return 1;
        set_real(space, 8, scale);
    } else if (run::keyword_is(word, "s") || run::keyword_is(word, "slav") || run::keyword_is(word, "slave")) {
        field(space, 12) = c(code::spring_slave);
    } else {
        refuse(io, " error - illegal master or slave option");
        return 1;
    }
    std::array<int32_t, 6> flags{};
    int32_t orientation = 0, print = 0;
    constexpr std::array<std::string_view, 6> dof_names{"dx", "dy", "dz", "rx", "ry", "rz"};
    for (;;) {
        if (run::read_keyword(io, " spring option:", word) != 0) return 1;
        if (run::keyword_is(word, ";")) break;
        const auto* d = std::find_if(dof_names.begin(), dof_names.end(),
                                     [&](std::string_view n) { return run::keyword_is(word, n); });
        float v = 0.0f;
        if (d != dof_names.end()) {
            flags[static_cast<std::size_t>(d - dof_names.begin())] = 1;
        } else if (run::keyword_is(word, "orop")) {
            if (!run::read_integer_value(io, " orientation option:", orientation)) return 1;
            if (orientation < 0 || orientation > 2) {
                refuse(io, " error - illegal orientation option");
                return 1;
            }
        } else if (run::keyword_is(word, "prflg")) {
            if (!run::read_integer_value(io, " print flag:", print)) return 1;
            if (print < 0 || print > 1) {
                refuse(io, " error - illegal print option");
                return 1;
            }
        } else if (run::keyword_is(word, "ofsi") || run::keyword_is(word, "xco") || run::keyword_is(word, "yco") ||
                   run::keyword_is(word, "zco")) {
            const bool offset = run::keyword_is(word, "ofsi"), x = run::keyword_is(word, "xco");
            const bool y = run::keyword_is(word, "yco");
            const std::string_view prompt = offset ? " initial offset:"
                                            : x    ? " x-component:"
                                            : y    ? " y-component:"
                                                   : " z-component:";
            if (!run::read_real_value(io, prompt, v)) return 1;
            set_real(space, offset ? 15 : x ? 14 : y ? 10 : 11, v);
        } else {
            refuse(io, " error - illegal spring/damper option");
            return 1;
        }
    }
    field(space, 13) = orientation + 16 * print;
    field(space, 9) = run::pack_dof_code(flags);
    std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
    return store_logged_region(ctx.lists, io, region_list::nodal_loads, nodal_load_record_fields) ? 0 : 1;
}

}  // namespace hf::part
