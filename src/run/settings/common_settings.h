// Settings of the first common command set that later parts, the merge phase
// and the pictures read: the PostScript family, the picture colours and line
// thickness, the defaults of every new part, the merge tolerances and the
// global scale, offset and axis order.
//
// Lifecycle: the values below are those of program start. reset_for_run
// returns the settings that every run starts from (part index mode,
// tolerances, default material, temperature, scale, offsets and axis order);
// the others keep their values from the previous run of the process.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "run/command_io.h"
#include "run/settings/geometry_import_options.h"

namespace hf::run {

inline constexpr int postscript_name_columns = 80;
// Columns of a family name that may be used: three digits follow it.
inline constexpr int postscript_name_used_columns = 77;
inline constexpr int graphics_parameter_count = 6;
inline constexpr int max_part_pair_tolerances = 300;

using postscript_name = std::array<char, postscript_name_columns>;

// "none" blank-padded to 80 columns: no picture files are written.
inline postscript_name no_postscript_family() {
  postscript_name name = blank_text<postscript_name_columns>();
  name[0] = 'n';
  name[1] = 'o';
  name[2] = 'n';
  name[3] = 'e';
  return name;
}

// The PostScript file family: the picture writer opens the next file of the
// family (the name followed by a three-digit number) for every picture while
// the name is not "none".
struct postscript_picture_state {
  postscript_name family_name = no_postscript_family();
  postscript_name saved_family_name = no_postscript_family();  // kept by "postscri off"
  int32_t name_length = 0;     // used columns of family_name, at most 77
  int32_t family_counter = 0;  // number of the last file of the family
};

// What a new part takes for its initial velocity: a translation velocity and
// a rotation about an axis through a centre. The part start copies the nine
// reals into every new part while record_flag is 1.
struct initial_velocity_block {
  int32_t any_velocity = 0;  // 1 once velocity or rotation was given
  int32_t record_flag = 0;   // 1 when the next parts take the values
  std::array<float, 3> velocity{};
  std::array<float, 3> rotation_centre{};
  std::array<float, 3> rotation_axis{};  // a unit vector
};

// Merge tolerances between two parts, in either order: entries 1 to count of
// the three parallel arrays.
struct part_pair_tolerances {
  int32_t count = 0;
  std::array<int32_t, max_part_pair_tolerances> first_part{};
  std::array<int32_t, max_part_pair_tolerances> second_part{};
  std::array<float, max_part_pair_tolerances> tolerance{};
};

enum class part_index_mode : int32_t { standard = 0, interval = 1 };

// How the merge phase applies merge_tolerance; the command that set it.
enum class merge_tolerance_mode : int32_t {
  none = 0,
  tolerance = 1,          // "t"
  tolerance_parts = 2,    // "tp"
  sliding = 3,            // "st"
  sliding_parts = 4,      // "stp"
};

// The global scale, offset and axis order that every written point takes:
// x' = scale[0] * p[axis_order[0]] + offset[0], and so on (axes 1 x, 2 y, 3 z).
struct global_scaling {
  std::array<float, 3> scale{1.0f, 1.0f, 1.0f};
  std::array<float, 3> offset{};
  std::array<int32_t, 3> axis_order{1, 2, 3};
};

struct common_settings {
  postscript_picture_state postscript;
  // Colour numbers of the picture parts: 1 mesh, 2 grid, 3 marker, 4 r axis,
  // 5 s axis, 6 t axis. Reached through the accessors below.
  std::array<int32_t, graphics_parameter_count> graphics_parameters{};
  float picture_line_thickness = 0.0f;
  float global_temperature = 0.0f;
  int32_t global_temperature_given = 0;
  part_index_mode index_mode = part_index_mode::standard;
  initial_velocity_block initial_velocity;
  part_pair_tolerances pair_tolerances;
  float zero_tolerance = 0.0f;
  merge_tolerance_mode tolerance_mode = merge_tolerance_mode::none;
  float merge_tolerance = 0.0f;
  global_scaling scaling;
  int32_t default_material_number = 1;
  // The IGES and trimmed-surface options and the accuracy level.
  geometry_import_options import_options;
  // The node step of the elements: 1 linear, 2 quadratic ("linear", "quadrati").
  int32_t element_order = 1;
  // An order given inside a part, taken up when that part ends (0: none): the
  // part's index space and arrays were laid out for the order it began with.
  int32_t pending_element_order = 0;
  // How the TASCflow writer records faces shared by two super blocks: 0 as
  // interfaces, 1 as pairs of named regions ("tascint"). Reached through
  // tascint_switch; kept for the process, no run resets it.
  int32_t tascint_interfaces_off = 0;
  // The keyword handed to the commands that read it themselves (the 2D curve
  // commands and the solver material readers): 8 characters, blank-padded.
  std::string current_command_keyword = std::string(keyword_length, ' ');

  // Parameter k (1 to 6); 0 for any other k.
  int32_t get_graphics_parameter(int k) const {
    return k >= 1 && k <= graphics_parameter_count ? graphics_parameters[static_cast<std::size_t>(k - 1)] : 0;
  }
  // Sets parameter k (1 to 6) to a colour number; any other k changes nothing.
  void set_graphics_parameter(int k, int32_t colour) {
    if (k >= 1 && k <= graphics_parameter_count) graphics_parameters[static_cast<std::size_t>(k - 1)] = colour;
  }
  // The colours of a finished mesh (mesh, grid, marker, r, s and t axis),
  // set by the merge phase and by trisf.
  void use_mesh_graphics_colours() { graphics_parameters = {3, 4, 2, 5, 6, 1}; }

  // The settings that every run starts from (see the header comment).
  void reset_for_run() {
    index_mode = part_index_mode::standard;
    zero_tolerance = 0.0f;
    tolerance_mode = merge_tolerance_mode::none;
    merge_tolerance = 0.0f;
    pair_tolerances.count = 0;
    default_material_number = 1;
    element_order = 1;
    import_options.reset_for_run();
    global_temperature = 0.0f;
    global_temperature_given = 0;
    scaling = global_scaling{};
  }
};

}  // namespace hf::run
