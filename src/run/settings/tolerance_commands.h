// The merge tolerance commands that more than one phase reads: the table of
// the tolerance keywords with the mode each records, and the part tolerance
// (ptol) and between-part tolerance (bptol) commands. The control phase, the
// part options and the merge phase read the same commands with the
// differences their forms below name.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/command_io.h"
#include "run/settings/common_settings.h"
#include "run/work_space/work_space.h"

namespace hf::run {

// A tolerance keyword and the mode it records in common_settings.
struct tolerance_keyword {
    std::string_view keyword;
    merge_tolerance_mode mode;
};

// t | tole | toleranc | tp | st | stol | stoleran | stp: the one table.
[[nodiscard]] std::span<const tolerance_keyword> tolerance_keywords();

// The row whose keyword equals keyword (8 characters, blank-padded); null
// when keyword is no tolerance keyword.
[[nodiscard]] const tolerance_keyword* find_tolerance_keyword(const std::string& keyword);

// The keyword a recorded mode is run again under: the first keyword of the
// mode ("t", "tp", "st", "stp"); empty for none.
[[nodiscard]] std::string_view recorded_merge_keyword(merge_tolerance_mode mode);

// True for the modes that merge surface nodes only (st and stp).
[[nodiscard]] bool is_surface_merge(merge_tolerance_mode mode);

enum class tolerance_read_status : int {
    read = 0,
    abandoned = 1,  // a read failed; values read before stay where they were stored
    refused = 2,    // refused with an error and report_input_error, or the work space ran out (reported)
};

// read_tolerance(prompt, tolerance)
//
// Reads a tolerance of the merge by its value, as every real is read: one
// that is not 0 but would read as 0, which joins no nodes, is refused as an
// input error, typed (" error - tolerance 1e-50 must be 0 or round to
// 1.4E-45 or more in magnitude"), as a parameter's value when it is defined, or
// as a bracketed expression's result (" error - in expression, result out
// of range of a real"). The tolerance is stored only when read.
[[nodiscard]] tolerance_read_status read_tolerance(command_io& io, std::string_view prompt, float& tolerance);

// How a phase reads bptol.
struct pair_tolerance_form {
    std::string_view tolerance_prompt;
    // true: a full table refuses the command before anything is read; false:
    // a full table refuses only a new pair, after its three values are read.
    bool full_table_refused_first;
};
inline constexpr pair_tolerance_form control_pair_tolerance{" tolerance:", true};
inline constexpr pair_tolerance_form part_option_pair_tolerance{" between part tolerance:", false};

// bptol | bpto  first-part second-part tolerance
//
// " first part number:", " second part number:" (each at least 1, else
// " error - part number must be positive"), then the tolerance. An entry is
// added only when all three values were read; a pair given again, in either
// order, takes the place of its first entry with the latest values and order.
// At most 300 entries: " error - exceeded maximum number of bptol commands".
[[nodiscard]] tolerance_read_status read_pair_tolerance(command_io& io, part_pair_tolerances& table,
                                                        const pair_tolerance_form& form);

// What part numbers a phase's ptol accepts.
enum class part_tolerance_range : int {
    // Any part from 1: the part tables are lengthened to hold it.
    lengthens_tables,
    // The same, but a part whose records do not fit 32-bit word numbers is
    // refused with " error - part number is too large".
    lengthens_addressable_tables,
    // Only the parts started: a larger number gives " error - number exceeds
    // the number of parts, " and the count in 6 columns.
    parts_started,
};

struct part_tolerance_form {
    std::string_view tolerance_prompt;
    part_tolerance_range range;
};
inline constexpr part_tolerance_form control_part_tolerance{" part tolerance:", part_tolerance_range::lengthens_tables};
inline constexpr part_tolerance_form part_option_part_tolerance{" part tolerance:",
                                                                part_tolerance_range::lengthens_addressable_tables};
inline constexpr part_tolerance_form merge_part_tolerance{" tolerance:", part_tolerance_range::parts_started};

// ptol  part tolerance
//
// " part number:" p (at least 1, else " error - part number must be
// positive"), then the tolerance into word 9 of part p's value record
// (ws_slot::part_values). parts_started is the count of parts begun.
[[nodiscard]] tolerance_read_status read_part_tolerance(command_io& io, work_space& ws, int32_t parts_started,
                                                        const part_tolerance_form& form);

}  // namespace hf::run
