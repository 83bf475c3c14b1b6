// What the merge-phase information and display-selection commands keep: the
// element kinds shown, the model title, and the services of the layers above
// that these commands hand their work to (commands/run_hooks.cpp fills them).
//
// Lifecycle: one merge_display_state lives for a run (in the run driver's
// merge session), so every run starts with every element kind shown. The title is kept from run to run until "title" replaces it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "run/command_io.h"

namespace hf::merge {

// The element kinds whose display etd switches, in the order of
// element_type_display_flags.
enum class element_kind : int {
    linear_beam = 0,      // "1dl"
    linear_shell = 1,     // "2dl": four-node shells
    linear_solid = 2,     // "3dl": eight-node bricks
    quadratic_beam = 3,   // "1dq"
    quadratic_shell = 4,  // "2dq": eight-node shells
    quadratic_solid = 5,  // "3dq": twenty-node bricks
};
inline constexpr int element_kind_count = 6;

inline constexpr int title_columns = 80;
using title_text = std::array<char, title_columns>;

// The routines of other subsystems that the merge-phase commands hand their
// work to. Each reads the rest of its command itself and reports its own
// errors. An unset member makes its command take the keyword and do nothing
// more (the subsystem is not part of this build).
struct merge_information_services {
    // para: the name and value pairs up to ";", defined with set_parameter.
    std::function<void()> define_parameters;
    // dc: the rest of the input line as one expression, evaluated and shown.
    std::function<void()> run_desk_calculator;
    // refp, cent, centroid, tmas, pmas, tmass, pmass (keyword as read).
    std::function<void(const std::string& keyword)> report_mass_properties;
    // mass: the volume, mass and centre-of-mass table.
    std::function<void()> report_mass_table;
    // pminfo, jtinfo.
    std::function<void()> list_point_masses;
    std::function<void()> list_joint_definitions;
    // spring: reads the whole spring or damper command.
    std::function<void()> define_spring;
    // sd: the highest surface definition number, and its setter (called after
    // the surface tables have been lengthened to the new count).
    std::function<int32_t()> surface_count;
    std::function<void(int32_t count)> set_surface_count;
    // Reads the type and data of surface n (n >= 1, within the count).
    std::function<void(int32_t n)> define_surface;
    // The largest display-point count of a surface or 3D curve.
    std::function<int32_t()> max_display_points;
    // Any keyword no earlier branch took: true when it names an output
    // format (the format is then stored in state words 1 and 17).
    std::function<bool(const std::string& keyword)> read_output_format;
    // IGES groups of the display selection by group (dgrps).
    std::function<int32_t()> iges_group_count;
    // Member count of group g (0 or less: none) and its entity.
    std::function<int32_t(int32_t group, int32_t& entity)> find_iges_group;
    // The kind and entity number of each of the count members.
    std::function<void(int32_t count, int32_t entity, std::span<int32_t> kinds, std::span<int32_t> entities)>
        get_iges_group_members;
    // Marks the surfaces and curves made from the listed entities.
    std::function<void(std::span<const int32_t> kinds, std::span<const int32_t> entities, int32_t surface_value,
                       int32_t curve_value)>
        mark_iges_group_items;
};

struct merge_display_state {
    // 1 while the kind is shown, 0 while hidden (index: element_kind).
    std::array<int32_t, element_kind_count> element_type_display_flags{1, 1, 1, 1, 1, 1};

    merge_information_services services;

    bool shows(element_kind k) const { return element_type_display_flags[static_cast<std::size_t>(k)] != 0; }
    void reset_for_run() { element_type_display_flags.fill(1); }
};

}  // namespace hf::merge
