// Part options: the material, shell thickness, temperature, initial velocity
// and rotation of the part being built, its global and local repeat lists,
// the table of local transformations (lct, offered in every phase) and the
// merge tolerances given inside a part.
//
// Where each option stores:
//   part_option_words        material, thickness, repeat lists, zoning ratio,
//                            temperature flag
//   ws_slot::part_values     of part p = state word 16: word 7 temperature,
//                            11-13 velocity, 14-16 rotation centre, 17-19 axis;
//                            word 9 the tolerance of the part given to ptol
//   ws_slot::part_ranges       word 15 of part p cleared by velo and rota
//   local_matrices, local_translations  the local transformation table, count in state word 7
//   common_settings          the between-part tolerances, the zero tolerance
//                            and the flag that initial velocities were given
//   mesh_counts              the highest material number, raised by mate
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "part/transformations/coordinate_transformations.h"
#include "run/input/keyword_rows.h"
#include "run/run_context.h"

namespace hf::part {

inline constexpr int max_repeat_numbers = 300;

// The part options read and the words the part start resets before every
// part (reset_part_option_words).
struct part_option_words {
    int32_t mtv_defined_flag = 0;  // 1: element materials come from the material volumes
    int32_t default_tn_value = 1;
    int32_t global_repeat_count = 0;
    std::array<int32_t, max_repeat_numbers> global_repeat_list{};  // gct entries, 0 unmoved
    int32_t local_repeat_count = 0;
    std::array<int32_t, max_repeat_numbers> local_repeat_list{};   // lct entries, 0 unmoved
    float part_thickness = 0.0f;
    int32_t thickness_given = 0;
    int32_t flow_direction_flag = 0;  // sfb with a flow direction: doubles the scratch arrays
    float copy_mirror_sign = 1.0f;
    int32_t part_material_number = 1;
    int32_t temperature_given = 0;
    float zoning_ratio = 1.0f;  // read by res; nothing uses it

    std::span<const int32_t> global_repeats() const {
        return std::span<const int32_t>(global_repeat_list).first(static_cast<std::size_t>(global_repeat_count));
    }
    std::span<const int32_t> local_repeats() const {
        return std::span<const int32_t>(local_repeat_list).first(static_cast<std::size_t>(local_repeat_count));
    }
};

// The part start's reset: mtv flag 0, tn value 1, both repeat lists empty
// (count and first entry 0), thickness and its flag 0, flow-direction flag 0,
// mirror sign 1.0 and the part material the default material. The zoning
// ratio and the temperature flag are kept.
void reset_part_option_words(part_option_words& options, int32_t default_material_number);

enum class part_option_status : int {
    not_an_option = 0,  // the caller tries its other keywords
    read = 1,           // the option was read (warnings may have been written)
    abandoned = 2,      // the input ended at a prompt of the option; values read before stay
    refused = 3,        // refused with an " error - " message and report_input_error, or the
                        // work space could not hold the records (the work space reported it)
};

// What an option reads and stores into.
struct part_option_context {
    run::run_context& rc;
    part_option_words& options;
    const transformation_services& services;
};

using part_option_row = run::keyword_row<part_option_context, part_option_status>;

// The readers of the options, one per row below. Each reads the option's
// values with their prompts and stores them as the header comment lists.
part_option_status read_zoning_ratio(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_part_material(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_part_thickness(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_global_repeats(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_part_velocity(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_part_rotation(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_local_repeats(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_local_table(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_part_temperature(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_part_tolerance(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_pair_tolerance(part_option_context& c, const std::string& keyword, int32_t);
part_option_status read_zero_tolerance(part_option_context& c, const std::string& keyword, int32_t);

// The part options in the order they are tried; the first row whose keyword
// equals the typed one wins. The part loops borrow the table in this order
// (part_loop/part_commands.cpp). "res" is the zoning ratio of a reader whose
// own keywords hold no spacing command "res": the block loop's spacing
// command comes first and keeps the keyword.
inline constexpr part_option_row part_option_rows[] = {
    // keyword   handler
    {"res", read_zoning_ratio},
    {"mate", read_part_material},
    {"material", read_part_material},
    {"thic", read_part_thickness},
    {"thick", read_part_thickness},
    {"repe", read_global_repeats},
    {"grep", read_global_repeats},
    {"repeat", read_global_repeats},
    {"grepeat", read_global_repeats},
    {"velo", read_part_velocity},
    {"velocity", read_part_velocity},
    {"rota", read_part_rotation},
    {"rotation", read_part_rotation},
    {"lrep", read_local_repeats},
    {"lrepeat", read_local_repeats},
    {"lct", read_local_table},
    {"temp", read_part_temperature},
    {"ptol", read_part_tolerance},
    {"bpto", read_pair_tolerance},
    {"bptol", read_pair_tolerance},
    {"ztol", read_zero_tolerance},
};

// read_part_option(keyword): keyword is the 8-character keyword the caller
// read (blank-padded or not). Runs the row of part_option_rows that the
// keyword names; not_an_option when there is none.
[[nodiscard]] part_option_status read_part_option(run::run_context& rc, part_option_words& options,
                                                  const transformation_services& services,
                                                  const std::string& keyword);

// lct  n  transformation sequence
//
// " number of transformations:" n (below 1 refused). When n exceeds state
// word 7, local_matrices and local_translations are lengthened to n entries and the new entries set
// to the identity; the sequence then redefines entries 1 to n, and state
// word 7 becomes the larger of its old value and the count completed. Only the
// completed entries are written: a transformation abandoned half-way leaves
// its entry as it was.
[[nodiscard]] part_option_status define_local_transformations(run::run_context& rc,
                                                              const transformation_services& services);

// gct  n  transformation sequence
//
// The same for the global transformation table: " number of global
// transformations:" n, global_matrices and global_translations, the count in state word 8.
[[nodiscard]] part_option_status define_global_transformations(run::run_context& rc,
                                                               const transformation_services& services);

}  // namespace hf::part
