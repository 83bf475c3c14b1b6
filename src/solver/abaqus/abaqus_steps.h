// The ABAQUS step command: "abstep" defines one numbered step of the
// analysis (its procedure with values and options, then the step options and
// loads) and stores it at ";" as a record of ws_slot::abaqus_step_records,
// indexed by ws_slot::abaqus_step_index. The records are the product.
//
// abaqus step record: 60 words and the step list.
//   WORD   CONTENT
//    1     procedure code (1 buckle ... 13 visco)
//    2     amplitude: 1 step, 2 ramp (0 not given)
//    3     maximum iterations in an increment     4  maximum increments in a step
//    5     geometry: 1 linear new, 2 linear old, 3 nonlinear
//    6     monotonic flag                         7  maximum rotational increment (REAL)
//    8     submax flag                            9-30  0
//   31-40  the procedure's integers I1-I10: I9 the words of frequency ranges in
//          the list, I10 the number of loads
//   41-60  the procedure's reals R1-R20
//   61 on  the step list: I9 words of frequency ranges (5 a range), then 10
//          words a load: curve number, load type code, 8 words 0
//
// ws_slot::abaqus_step_index: element N holds the length of the records slot
// before step N was stored (its record starts one word later); -1 for a step
// number never stored. The slot's length is the highest step number stored.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "solver/options/option_table_reader.h"

namespace hf::solver {

inline constexpr int abaqus_step_record_words = 60;
inline constexpr int abaqus_step_load_words = 10;
inline constexpr int abaqus_step_first_integer_word = 31;
inline constexpr int abaqus_step_first_real_word = 41;

// The working storage of the step being read.
struct abaqus_step {
  int32_t number = 0;
  int32_t procedure = 0;
  std::array<int32_t, 8> options{};  // record words 1-8 (word 1 is set at the store)
  std::array<int32_t, 10> integers{};
  std::array<float, 20> reals{};
  std::vector<int32_t> list;          // the step list (INTEGER or REAL bits)
};

// How a procedure hands on.
enum class procedure_end : uint8_t { step_options, command_ends };

// Reads the procedure named by `word` (its values, tests and options) into
// the step. command_ends: an error was reported, the read was abandoned, or
// the word names no procedure (" error - illegal step procedure").
[[nodiscard]] procedure_end read_abaqus_procedure(option_context& ctx, const std::string& word, abaqus_step& step);

}  // namespace hf::solver
