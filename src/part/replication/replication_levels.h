// Replication level definitions: numbered lists of transformations defined
// with lev, and the list of active levels kept by pslv and pplv. Every part
// generated while levels are active is copied once for every combination of
// one record from each active level (see replication_stack.h).
//
// The definitions live in the work space:
//   ws_slot::level_records  all level records of all levels, 17 reals each, numbered from 1
//            in the order they were made; records of a redefined level stay
//            and are no longer referred to
//   ws_slot::level_first_records  word L: the number of the first record of level L
//   ws_slot::level_record_counts  word L: the number of records of level L (0: none)
// The defined level count is the length of level_first_records and level_record_counts (the shorter one).
#pragma once

#include <array>
#include <cstdint>

#include "part/transformations/coordinate_transformations.h"
#include "run/run_context.h"

namespace hf::part {


inline constexpr int32_t max_level_number = 50;
inline constexpr int32_t max_active_levels = 50;
inline constexpr int32_t max_grep_numbers = 300;
inline constexpr int level_record_words = 17;

// level_record: 17 reals.
//   WORD  CONTENT
//    1    type (level_record_type as a real)
//   2-10  R of a type 1.0 record, column by column
//  11-13  T
//  14-17  not used
// R column by column is the matrix "by rows" of the point buffer's
// global_transformation_record, so a record is pushed there unchanged.
using level_record = std::array<float, level_record_words>;

enum class level_record_type : int32_t {
    refused_product = -1,  // applies nothing
    identity = 0,
    affine = 1,
    cylindrical = 2,
    spherical = 3,
};

[[nodiscard]] level_record make_level_record(level_record_type type);
[[nodiscard]] inline float level_record_type_word(level_record_type type) {
    return static_cast<float>(static_cast<int32_t>(type));
}

// The levels made active by pslv, in the order of activation, each with its
// number of records at the time of activation.
struct active_level_stack {
    int32_t count = 0;
    std::array<int32_t, max_active_levels> level_numbers{};
    std::array<int32_t, max_active_levels> record_counts{};
};

// The highest level number with words in level_first_records and level_record_counts.
[[nodiscard]] int32_t defined_level_count(const run::work_space& ws);
// Level L's first record and record count; 0 and 0 for a level outside the tables.
[[nodiscard]] int32_t level_first_record(const run::work_space& ws, int32_t level);
[[nodiscard]] int32_t level_record_count(const run::work_space& ws, int32_t level);
// The number of records in ws_slot::level_records.
[[nodiscard]] int32_t stored_level_record_count(const run::work_space& ws);
// Record n of ws_slot::level_records (from 1); false, with an identity record, outside the array.
[[nodiscard]] bool read_level_record(const run::work_space& ws, int32_t n, level_record& record);
// Appends a record to ws_slot::level_records (the arrays may move). False when the work
// space is exhausted; nothing is appended then.
[[nodiscard]] bool append_level_record(run::work_space& ws, const level_record& record);

// Extends level_first_records and level_record_counts to n words, the new words 0; never shrinks them.
// False when the work space is exhausted (nothing changed) or n is not 1 to 50.
[[nodiscard]] bool size_level_tables(run::work_space& ws, int32_t n);

// Record c = record a followed by record b: R = Ra Rb, T = Ta Rb + Tb. A
// type 0 record takes part as the identity. Either type 2.0 or more gives a
// refused product (type -1.0) with " error - product of levels not allowed"
// and an input error; a refused record in the product gives a refused product
// without a second message.
[[nodiscard]] level_record multiply_level_records(run::command_io& io, const level_record& a,
                                                  const level_record& b);

enum class level_status : int {
    done = 0,      // the command ran (its own errors and warnings are written)
    refused = 1,   // input ended, abandoned, or refused with its message
};

// lev: reads " transformation sequence level:" L, checks it (1 to 50), extends
// the level tables to L when needed and reads the definition of level L.
[[nodiscard]] level_status read_level_command(run::run_context& rc,
                                              const transformation_services& services);

// Reads the definition of level L after lev (the tables must hold L): keywords
// with the prompt " level transformation type:" up to ";". Abandoned input at
// a prompt of the definition leaves the level without records.
[[nodiscard]] level_status read_level_definition(run::run_context& rc,
                                                 const transformation_services& services,
                                                 int32_t level);

// pslv: reads " level sequence number:" L and appends level L to the active
// levels; refusals are written with an input error and change nothing.
[[nodiscard]] level_status activate_level(run::run_context& rc, active_level_stack& active);
// pplv: removes the last activated level; " warning - no active levels" when none.
void deactivate_level(run::command_io& io, active_level_stack& active);

}  // namespace hf::part
