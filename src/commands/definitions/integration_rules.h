// Beam and shell integration rules ("bind", "sind"): numbered lists of
// integration points read in every phase and appended to a chain of rule
// records in the work space; a rule number given again supersedes the
// earlier rule, which stays in the chain with its number undefined.
//
// ws_slot::beam_integration_rules and ws_slot::shell_integration_rules (slot
// 88): 32-bit reals, the chain of rule records and one terminator word -1.0
// (the run set-up creates each slot with the terminator alone). A record
// that begins at offset p (offsets from 0, the first record at 0):
//   OFFSET      CONTENT
//    p          offset of the next record, or of the terminator after the last
//    p+1        rule number; the undefined real once superseded
//    p+2        number of points k
//    p+3        beam: relative area of the cross-section; shell: 1.0 for
//               equally spaced points (k their number), 0.0 for listed points
//    p+4 ...    the listed points, three reals each: s-coordinate,
//               t-coordinate, weight factor (none for equally spaced points)
// Rule numbers and counts are compared after rounding to the nearest integer.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "commands/command_tables.h"
#include "run/work_space/work_space.h"

namespace hf::commands {

// Points a command can hold; a list must end before it is full.
inline constexpr int max_integration_points = 400;
inline constexpr float integration_chain_end = -1.0f;
inline constexpr float equally_spaced_rule = 1.0f;
inline constexpr float listed_points_rule = 0.0f;

// bind  n  area  s t w  s t w ... ;
//
// Beam rule n with the relative area of the cross-section (above 0, else
// " error - relative area must be positive") and its points. A list ended by
// ":" is " error - illegal list terminator"; one of 400 points or more is
// " error - too many integration points specified". Nothing is appended
// after an error; an earlier rule n is superseded all the same.
handled_code beam_integration_rule_command(command_context& cc, const std::string& keyword);

// sind  n  y  m          (m equally spaced points)
// sind  n  n  s t w ... ;  (listed points, as bind)
//
// Shell rule n. A spacing word other than y or n: " error - illegal spacing
// option".
handled_code shell_integration_rule_command(command_context& cc, const std::string& keyword);

// Appends the record (n, k, third word, the 3k point words) to the chain of
// slot and ends the chain after it. False when the work space ran out (it
// has reported; nothing appended).
[[nodiscard]] bool append_integration_rule(run::work_space& ws, run::ws_slot slot, float n, float k, float third_word,
                                           std::span<const float> points);

}  // namespace hf::commands
