// The jt command.
#include "part/region_commands/joint_commands.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>

#include "part/index_space/part_history.h"
#include "part/node_arrays/coordinate_systems.h"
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
using region_command_support::refuse;

using region_command_support::dof_names;

// Builds one joint record in the shared current_region from two numbers and a loop of option
// words, and stores it when ";" ends the loop. Fields 3 and 8 of the record double as the loop's
// state: they show whether a free point, an offset or a part node has been given, and so which
// options are still allowed. The helpers write directly into the record, so it has to be cleared
// before the first read. A failed read or a refused value returns before the store.
bool is_one_of(const std::string& word, std::initializer_list<std::string_view> forms) {
    for (const std::string_view f : forms) {
        if (run::keyword_is(word, f)) return true;
    }
    return false;
}

// The record is an array of int32 words, so reals are kept as bit patterns; a plain conversion
// would turn 0.5 into 0.
float real_field(part_index_space& space, int n) { return std::bit_cast<float>(field(space, n)); }
void set_real_field(part_index_space& space, int n, float v) { field(space, n) = std::bit_cast<int32_t>(v); }

// n: three reduced indices, each turned into its full index.
bool read_part_node(run::command_io& io, part_index_space& space) {
    constexpr std::string_view prompts[] = {" i-index of node:", " j-index of node:", " k-index of node:"};
    for (std::size_t d = 0; d < 3; ++d) {
        int32_t m = 0;
        if (!run::read_integer_value(io, prompts[d], m)) return false;
        const int32_t count = space.reduced_index_counts[d];
        // Must come before the lookup below, which uses m - 1 as an array index.
        if (m < 1 || m > count) {
            refuse(io, " error - " + run::format_integer(m, 8) + " not between 1 and " + run::format_integer(count, 8));
            return false;
        }
        // Only the size of the map entry counts, its sign is dropped, and 0 means there is no full
        // index. With entries 1, 0, -5, input 3 gives 5 and input 2 is refused.
        const int32_t full = std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)]);
        if (full == 0) {
            refuse(io, " error - illegal index in joint command");
            return false;
        }
        field(space, 9 + static_cast<int>(d)) = full;
    }
    // Set once all three indices have passed. The option loop reads it to refuse a second node
    // choice.
    field(space, 8) = 1;
    return true;
}

// p, c, s: a free point in one of three systems, then its material.
bool read_free_point(run::command_io& io, part_index_space& space, part_coordinate_kind system) {
    const bool cylindrical = system == part_coordinate_kind::cylindrical;
    const bool spherical = system == part_coordinate_kind::spherical;
    const std::array<std::string_view, 3> prompts =
        spherical     ? std::array<std::string_view, 3>{" joint node radius:", " joint node theta angle:",
                                                        " joint node phi angle:"}
        : cylindrical ? std::array<std::string_view, 3>{" joint node radius:", " joint node angle:",
                                                        " joint node z-coordinate:"}
                      : std::array<std::string_view, 3>{" joint node x-coordinate:", " joint node y-coordinate:",
                                                        " joint node z-coordinate:"};
    std::array<float, 3> p{};
    for (std::size_t a = 0; a < 3; ++a) {
        if (!run::read_real_value(io, prompts[a], p[a])) return false;
    }
    if (!run::read_integer_value(io, " joint node material #:", field(space, 7))) return false;
    // Converts in place after the last read, so fields 4 to 6 hold x, y, z whichever system the
    // user chose and the record need not say which one it was.
    point_to_cartesian(system, p);
    for (std::size_t a = 0; a < 3; ++a) set_real_field(space, 4 + static_cast<int>(a), p[a]);
    field(space, 3) = 1;
    return true;
}

bool store_joint_record(region_list_context lists, run::command_io& io) {
    // The history entry comes first, and no record is appended if it fails. The entry uses
    // no_domain because fields 1 to 6 of this record are not region bounds.
    if (record_history_entry(lists, static_cast<int32_t>(history_kind::no_domain)) != history_status::ok) {
        report_store_refusal(io, " error - part history could not be extended");
        return false;
    }
    const region_list_status st = append_region_record(lists, region_list::joint_nodes, joint_record_fields);
    if (st != region_list_status::ok) {
        report_store_refusal(io, region_list_status_message(st));
        return false;
    }
    return true;
}

}  // namespace

int32_t parse_jt_command(region_list_context lists, run::command_io& io, const joint_table& joints) {
    part_index_space& space = lists.space;
    std::fill_n(space.current_region.begin(), joint_record_fields, 0);
    // These two defaults must follow the clearing, which would wipe them. Field 7 is replaced by a
    // free point's material and field 12 by inc; a node given by n keeps material 1.
    field(space, 7) = 1;
    field(space, 12) = 1;
    std::array<int32_t, 6> flags{};
    if (!run::read_integer_value(io, " joint definition number:", field(space, 1))) return 1;
    const int32_t joint = field(space, 1);
    if (joint < 1 || joint > max_joints) {
        refuse(io, " error - joint number must be between 1 and " + run::format_integer(max_joints, 5));
        return 1;
    }
    // An undefined joint does not stop the command, so its nodes may be given before its
    // definition.
    if (!joints.is_defined(joint)) {
        run::write_message(io, " warning - joint number " + run::format_integer(joint, 4) + " is not defined");
    }
    if (!run::read_integer_value(io, " joint local node number:", field(space, 2))) return 1;
    // The message spells out 16 while the test uses max_joint_local_nodes, so the two have to be
    // changed together.
    if (field(space, 2) < 1 || field(space, 2) > max_joint_local_nodes) {
        refuse(io, " error - joint local node number must be between 1 and 16");
        return 1;
    }
    for (;;) {
        std::string word;
        if (run::read_keyword(io, " joint option:", word) != 0) return 1;
        // Taken from the record before this word is handled. It is also true after v, so "v"
        // followed by "n" is refused while "n" followed by "v" is accepted.
        const bool chosen = field(space, 3) != 0 || field(space, 8) != 0;
        const bool node_word = run::keyword_is(word, "n");
        const bool point_word = is_one_of(word, {"p", "poin", "point", "pt"});
        const bool cylinder_word = is_one_of(word, {"c", "cy", "cyli", "cylindri"});
        const bool sphere_word = is_one_of(word, {"s", "sp", "sphe"});
        if (run::keyword_is(word, ";")) break;
        if (node_word || point_word || cylinder_word || sphere_word) {
            if (chosen) {
                refuse(io, " error - node already selected");
                return 1;
            }
            const bool ok = node_word ? read_part_node(io, space)
                                      : read_free_point(io, space,
                                                        point_word      ? part_coordinate_kind::cartesian
                                                        : cylinder_word ? part_coordinate_kind::cylindrical
                                                                        : part_coordinate_kind::spherical);
            if (!ok) return 1;
        } else if (run::keyword_is(word, "v")) {
            // Refuses v after a free point and a second v, since both set field 3. A node chosen
            // with n sets only field 8 and passes.
            if (field(space, 3) != 0) {
                refuse(io, " error - illegal option for specified node type");
                return 1;
            }
            constexpr std::string_view prompts[] = {" offset joint node x-coordinate:",
                                                    " offset joint node y-coordinate:",
                                                    " offset joint node z-coordinate:"};
            for (int a = 0; a < 3; ++a) {
                float v = 0.0f;
                if (!run::read_real_value(io, prompts[a], v)) return 1;
                // Fields 4 to 6 are still 0 here, because the code that writes them also sets
                // field 3, which was tested above. The sum is therefore the offset itself.
                set_real_field(space, 4 + a, real_field(space, 4 + a) + v);
            }
            // Allows the degree-of-freedom words from now on and rules out any further node choice
            // or offset.
            field(space, 3) = 1;
        } else if (run::keyword_is(word, "inc")) {
            if (!run::read_integer_value(io, " joint increment:", field(space, 12))) return 1;
        } else if (const auto* d = std::find_if(dof_names.begin(), dof_names.end(),
                                                [&](std::string_view n) { return run::keyword_is(word, n); });
                   d != dof_names.end()) {
            // Field 3 is the condition, so a plain part node cannot take these words: "n" then
            // "dx" is refused, but "n", "v", "dx" is accepted.
            if (field(space, 3) != 1) {
                refuse(io, " error - illegal option for specified node type");
                return 1;
            }
            // The flags outlive the loop pass and the code is packed again from the full set, so
            // words add up in any order and a repeated one changes nothing. The first and third
            // names leave 1, 0, 1, 0, 0, 0.
            flags[static_cast<std::size_t>(d - dof_names.begin())] = 1;
            field(space, 13) = run::pack_dof_code(flags);
        } else {
            refuse(io, " error - illegal joint option " + run::pad_right(word, 8));
            // This is the one refusal that asks again, so it needs its own way out once the run
            // has ended.
            if (io.run_ended) return 1;
        }
    }
    return store_joint_record(lists, io) ? 0 : 1;
}

}  // namespace hf::part
