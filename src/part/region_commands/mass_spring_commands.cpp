// The pm, npm and spring commands and the option readers of point masses.
#include "part/region_commands/mass_spring_commands.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "part/index_space/region_readers.h"
#include "part/region_commands/region_command_support.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/utilities/bit_fields.h"

namespace hf::part {
namespace {

using region_command_support::field;
using region_command_support::refuse;
using region_command_support::set_real;

using region_command_support::dof_names;
// The position of a name here is the index flag_of returns and the slot set in the flag array
// given to pack_dof_code, so reordering the names would change the packed mass code.
constexpr std::array<std::string_view, 6> mass_dof_names{"mdx", "mdy", "mdz", "mrx", "mry", "mrz"};

// The flag of names that word is, or -1.
int flag_of(const std::string& word, const std::array<std::string_view, 6>& names) {
    // The index found runs from 0 to 5: with mass_dof_names, mry gives 4. Callers test for a
    // result of 0 or more before using it as a subscript.
    for (std::size_t d = 0; d < names.size(); ++d) {
        if (run::keyword_is(word, names[d])) return static_cast<int>(d);
    }
    return -1;
}

// A damping or inertia option of a point mass; false when word is none of them.
bool read_mass_value(run::command_io& io, const std::string& word, point_mass_options& o, bool& failed) {
    // The chain only picks a destination and a prompt, so one read at the end serves all five
    // options. A word it does not know returns before any input is read, which lets the caller try
    // the same word as a flag.
    float* target = nullptr;
    std::string_view prompt;
    if (run::keyword_is(word, "pdamp")) {
        target = &o.proportional_damping, prompt = " proportional damping:";
    } else if (run::keyword_is(word, "cdamp")) {
        target = &o.critical_damping, prompt = " fraction of critical damping:";
    } else if (run::keyword_is(word, "ixx")) {
        target = &o.inertia[0], prompt = " moment of inertia about the x-axis:";
    } else if (run::keyword_is(word, "iyy")) {
        target = &o.inertia[1], prompt = " moment of inertia about the y-axis:";
    } else if (run::keyword_is(word, "izz")) {
        target = &o.inertia[2], prompt = " moment of inertia about the z-axis:";
    } else {
        return false;
    }
    // The true returned after this says only that the word was recognised. A read that did not
    // succeed shows in failed, which callers must test before going on.
    failed = !run::read_real_value(io, prompt, *target);
    return true;
}

// Fills fields 13 to 19, the part of the record that pm and npm share. The callers clear the
// record and write the fields before 13 themselves.
void put_mass_fields(part_index_space& space, const point_mass_options& o) {
    set_real(space, 13, o.mass);
    for (int a = 0; a < 3; ++a) set_real(space, 14 + a, o.inertia[static_cast<std::size_t>(a)]);
    set_real(space, 17, o.proportional_damping);
    set_real(space, 18, o.critical_damping);
    field(space, 19) = o.mass_code;
}

}  // namespace

int32_t read_point_mass_options(run::command_io& io, point_mass_options& o) {
    // Values left in o by an earlier use are dropped here, so an option that is not given reads as
    // 0. After a return of 1, o may be partly filled.
    o = point_mass_options{};
    std::array<int32_t, 6> flags{};
    // The mass is positional and comes before the option loop, so it is the one value that must be
    // given; a ";" right after it is a complete list.
    if (!run::read_real_value(io, " point mass:", o.mass)) return 1;
    for (;;) {
        std::string word;
        if (run::read_keyword(io, " point mass option:", word) != 0) return 1;
        if (run::keyword_is(word, ";")) break;
        bool failed = false;
        // Value options are tried first and flag names second. Repeating a value option overwrites
        // the earlier value, while repeating a flag changes nothing.
        if (read_mass_value(io, word, o, failed)) {
            if (failed) return 1;
        } else if (const int d = flag_of(word, mass_dof_names); d >= 0) {
            flags[static_cast<std::size_t>(d)] = 1;
        } else {
            refuse(io, " error - illegal option in the pm command");
            return 1;
        }
    }
    // Packing waits for ";" because flags may come in any order and the code has to cover them
    // all.
    o.mass_code = run::pack_dof_code(flags);
    return 0;
}

int32_t read_mass_point_definition(run::command_io& io, mass_point_definition& p) {
    p = mass_point_definition{};
    if (!run::read_integer_value(io, " mass point node number:", p.node)) return 1;
    // Checked before the coordinates are read, so a node number of 0 or less ends the command at
    // once.
    if (p.node < 1) {
        refuse(io, " error - mass point node number must be positive");
        return 1;
    }
    // The short-circuit fixes the input order x, y, z, mass and stops prompting at the first read
    // that does not succeed.
    if (!run::read_real_value(io, " x-coordinate:", p.xyz[0]) || !run::read_real_value(io, " y-coordinate:", p.xyz[1]) ||
        !run::read_real_value(io, " z-coordinate:", p.xyz[2]) || !run::read_real_value(io, " point mass:", p.mass.mass)) {
        return 1;
    }
    // Two separate sets: dx to rz collect the constraints of the new node, mdx to mrz the
    // directions of its mass. Each is packed into its own code after the loop.
    std::array<int32_t, 6> flags{}, mass_flags{};
    for (;;) {
        std::string word;
        if (run::read_keyword(io, " point mass option:", word) != 0) return 1;
        if (run::keyword_is(word, ";")) break;
        bool failed = false;
        // Handled here and not in read_mass_value, because pm shares that helper and has no
        // replication increment. Without inc the default of 1 stays.
        if (run::keyword_is(word, "inc")) {
            if (!run::read_integer_value(io, " replication increment:", p.increment)) return 1;
        } else if (read_mass_value(io, word, p.mass, failed)) {
            if (failed) return 1;
        } else if (const int d = flag_of(word, dof_names); d >= 0) {
            flags[static_cast<std::size_t>(d)] = 1;
        } else if (const int m = flag_of(word, mass_dof_names); m >= 0) {
            mass_flags[static_cast<std::size_t>(m)] = 1;
        } else {
            refuse(io, " error - illegal option in the npm command");
            return 1;
        }
    }
    p.constraint_code = run::pack_dof_code(flags);
    p.mass.mass_code = run::pack_dof_code(mass_flags);
    return 0;
}

// Every keyword other than pm is read as npm, so the caller must pass only these two. Both
// branches finish reading their options into a local before this function writes to
// current_region.
int32_t parse_point_mass_command(region_list_context lists, run::command_io& io, const std::string& keyword) {
    part_index_space& space = lists.space;
    if (run::keyword_is(keyword, "pm")) {
        if (read_region(io, space, 0) != 0) return 1;
        point_mass_options o;
        if (read_point_mass_options(io, o) != 0) return 1;
        // current_region is a shared work area, so its 19 fields are cleared before the new values
        // go in. Without this, fields 7 to 11, which pm does not set, would carry over what an
        // earlier command left there.
        std::fill_n(space.current_region.begin(), point_mass_record_fields, 0);
        std::copy(space.region_bounds.begin(), space.region_bounds.end(), space.current_region.begin());
        field(space, 12) = point_mass_on_region;
        put_mass_fields(space, o);
    } else {
        mass_point_definition p;
        if (read_mass_point_definition(io, p) != 0) return 1;
        std::fill_n(space.current_region.begin(), point_mass_record_fields, 0);
        field(space, 1) = p.node;
        for (int a = 0; a < 3; ++a) set_real(space, 7 + a, p.xyz[static_cast<std::size_t>(a)]);
        field(space, 10) = p.constraint_code;
        field(space, 11) = p.increment;
        // Field 12 tells a reader of the record how to take fields 1 to 11: as a region for pm, or
        // as node number, coordinates, constraint code and increment for npm.
        field(space, 12) = point_mass_on_new_node;
        put_mass_fields(space, p.mass);
    }
    return store_logged_region(lists, io, region_list::point_masses, point_mass_record_fields) ? 0 : 1;
}

int32_t parse_spring_command(region_list_context lists, run::command_io& io) {
    part_index_space& space = lists.space;
    int32_t number = 0;
    if (!run::read_integer_value(io, " spring number:", number)) return 1;
    if (number < 1) {
        refuse(io, " error - spring number must be positive");
        return 1;
    }
    // The record is built in this local array and copied out after ";", so an error in the options
    // leaves a half-read spring out of current_region. These defaults use subscripts from 0: r[6]
    // is field 7, and r[16] is field 17.
    std::array<int32_t, spring_record_fields> r{};
    r[6] = number;
    r[7] = 1;
    r[9] = 1;
    // A code of -1 marks an end that no option has touched. Options that name an end set its code
    // to 0, and the loop after the options packs flags only for ends at 0.
    r[10] = -1;
    r[12] = 1;
    r[13] = -1;
    r[16] = std::bit_cast<int32_t>(1.0f);
    std::array<std::array<int32_t, 6>, 2> flags{};
    // Maps a field number, counted from 1, to its word in r. It returns a reference, so the same
    // call reads and writes; n must lie between 1 and 23, as nothing checks it.
    const auto f = [&r](int n) -> int32_t& { return r[static_cast<std::size_t>(n - 1)]; };
    const auto read_int = [&](std::string_view prompt, int n) { return run::read_integer_value(io, prompt, f(n)); };
    // The record holds integers, so a real is read into a float first and its bits are stored. The
    // field keeps its default when the read does not succeed.
    const auto read_real = [&](std::string_view prompt, int n) {
        float v = 0.0f;
        if (!run::read_real_value(io, prompt, v)) return false;
        f(n) = std::bit_cast<int32_t>(v);
        return true;
    };
    for (;;) {
        std::string word;
        if (run::read_keyword(io, " spring option:", word) != 0) return 1;
        if (run::keyword_is(word, ";")) break;
        const bool v1 = run::keyword_is(word, "v1"), v2 = run::keyword_is(word, "v2");
        if (v1 || v2) {
            if (read_index_triple(io, space) != 0) return 1;
            // End 2 lies three fields after end 1 throughout: position at 1 or 4, kind at 9 or 12,
            // code at 11 or 14.
            const int at = v1 ? 1 : 4;
            for (int a = 0; a < 3; ++a) f(at + a) = space.region_bounds[static_cast<std::size_t>(a)];
            f(v1 ? 9 : 12) = 1;
            // Resetting the code loses no flags given earlier, since they are kept in the flags
            // array until the list ends. So dx1 may come before or after v1.
            f(v1 ? 11 : 14) = 0;
        } else if (run::keyword_is(word, "pm1") || run::keyword_is(word, "pm2")) {
            const bool first = run::keyword_is(word, "pm1");
            if (!read_int(" point mass number:", first ? 1 : 4)) return 1;
            f(first ? 9 : 12) = 2;
            f(first ? 11 : 14) = 0;
        } else if (run::keyword_is(word, "sinc")) {
            if (!read_int(" spring increment:", 8)) return 1;
        } else if (run::keyword_is(word, "pminc1")) {
            if (!read_int(" point mass increment for node 1:", 10)) return 1;
        } else if (run::keyword_is(word, "pminc2")) {
            if (!read_int(" point mass increment for node 2:", 13)) return 1;
        } else if (run::keyword_is(word, "sminc")) {
            if (!read_int(" spring material increment:", 16)) return 1;
        } else if (run::keyword_is(word, "sddn")) {
            if (!read_int(" spring material definition number:", 15)) return 1;
        } else if (run::keyword_is(word, "amp")) {
            if (!read_real(" scale factor:", 17)) return 1;
        } else if (run::keyword_is(word, "ofsi")) {
            if (!read_real(" initial offset:", 20)) return 1;
        } else if (run::keyword_is(word, "xco")) {
            if (!read_real(" x-component:", 21)) return 1;
        } else if (run::keyword_is(word, "yco")) {
            if (!read_real(" y-component:", 22)) return 1;
        } else if (run::keyword_is(word, "zco")) {
            if (!read_real(" z-component:", 23)) return 1;
        } else if (run::keyword_is(word, "orop")) {
            if (!read_int(" orientation option:", 18)) return 1;
            // The value is already in the record when it is tested, which does no harm because r
            // is dropped on return.
            if (f(18) < 0 || f(18) > 2) {
                refuse(io, " error - illegal orientation option");
                return 1;
            }
        } else if (run::keyword_is(word, "prflg")) {
            if (!read_int(" print flag:", 19)) return 1;
            if (f(19) < 0 || f(19) > 1) {
                refuse(io, " error - illegal print option");
                return 1;
            }
        } else {
            // dx1 .. rz1 and dx2 .. rz2: a flag of one end.
            const std::string stem = word.substr(0, std::min<std::size_t>(word.find_last_not_of(' ') + 1, 8));
            // For an all-blank word find_last_not_of gives npos, and adding 1 wraps to 0, so stem
            // is empty. The test is needed because back() on an empty string is undefined.
            const char end = stem.empty() ? ' ' : stem.back();
            // The last character selects the end and the rest must be a flag name: ry2 splits into
            // ry and end 2, sets a flag in flags[1] and puts 0 in field 14. A word that ends in
            // neither 1 nor 2 goes straight to the refusal.
            const int d = (end == '1' || end == '2') ? flag_of(stem.substr(0, stem.size() - 1), dof_names) : -1;
            if (d < 0) {
                refuse(io, " error - illegal spring option");
                return 1;
            }
            flags[end == '1' ? 0 : 1][static_cast<std::size_t>(d)] = 1;
            f(end == '1' ? 11 : 14) = 0;
        }
    }
    for (int e = 0; e < 2; ++e) {
        int32_t& code = f(e == 0 ? 11 : 14);
        // An end named by v1 or pm1 without any flag is packed from six zeros, while an untouched
        // end keeps -1, so the two cases are handled apart.
        if (code == 0) code = run::pack_dof_code(flags[static_cast<std::size_t>(e)]);
    }
    std::copy(r.begin(), r.end(), space.current_region.begin());
    return store_logged_region(lists, io, region_list::springs, spring_record_fields) ? 0 : 1;
}

}  // namespace hf::part
