// Distributions and arrival-time definitions. A distribution (dist) is a
// radial profile, a Gauss curve or a table, that shapes a laser source; an
// arrival-time definition (arri) is a source from which the load of a load
// curve travels at a velocity, with a cosine factor, a decay with distance
// and clamps on the pressure factor. Both kinds share one numbering: dist n
// raises the highest number to n, every arri takes the number above it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "run/run_context.h"

namespace hf::solver {

// distribution_record: 5 integer words a number in ws_slot::distributions;
// the data are reals in ws_slot::distribution_entries.
//   WORD   CONTENT
//    1     distribution_kind
//    2     position (from 1) of the first data value
//    3     number of data values (Gauss: 3) or of (x, y) pairs (table)
//   4-5    not used
// The data of a new distribution start at the data array's length before
// they are added, so the array's last word is never a data value; a
// redefinition adds new data and leaves the old ones unreferenced.
inline constexpr int distribution_record_words = 5;
inline constexpr int32_t max_table_entries = 2000;

enum class distribution_kind : int32_t { undefined = 0, gauss = 1, table = 2 };

// arrival_integer_record: 10 integer words a definition in
// ws_slot::arrival_times.
//   WORD   CONTENT
//    1     load curve number
//    2     source kind (arrival_source)
//    3     1 when the cosine factor is used
//    4     decay type (arrival_decay)
//    6     distribution number of a laser
//   5, 7-10 not used
// arrival_real_record: 20 reals a definition in ws_slot::arrival_time_data.
//   1-3    point Q of the source
//   4-6    unit vector m: axis of a line, normal of a plane, laser direction
//    7     velocity v
//    8     time offset
//    9     decay scale L
//   10     minimum pressure factor (start -3.16e18)
//   11     exponent (exp decay) or pressure factor at 0 (linear decay)
//   12     maximum pressure factor (start 3.16e18)
//  13-20   not used
inline constexpr int arrival_integer_words = 10;
inline constexpr int arrival_real_words = 20;
inline constexpr float arrival_unset_bound = 3.16e18f;

enum class arrival_source : int32_t { none = 0, point = 1, line = 2, plane = 3, laser = 4 };
enum class arrival_decay : int32_t { constant = 0, r = 1, r2 = 2, r3 = 3, exp = 4, linear = 5 };

// The distribution arrays as the evaluation reads them.
struct distribution_tables {
  std::span<const int32_t> records;  // ws_slot::distributions
  std::span<const int32_t> data;     // ws_slot::distribution_entries
};

// dist | distribu  n  gaus c1 c2 c3 | tabl x1 y1 x2 y2 ... ;
//
// Defines distribution n (at least 1; the caller has sized the record
// table to hold it and given the data array at least one word). The record
// is written once its data are in place: a refused or abandoned definition
// leaves the earlier one in force.
void define_distribution(run::run_context& rc, int32_t n);

// arri  curve  { velo v | toff t | point x y z | line x y z ax ay az |
//                plane x y z nx ny nz | laser d x y z dx dy dz | cosine |
//                cg max | cl min | decay L type [value] } ;
//
// Fills definition `entry` (its records the caller has sized). An illegal
// option or a zero vector is reported and the options go on; a source whose
// vector is refused changes nothing. A decay type outside the list is
// warned about and the decay type stays.
void define_arrival_time(run::run_context& rc, int32_t entry);

// The value of distribution n at radius r: a table interpolates linearly
// between its pairs and holds its end values outside them; a Gauss curve is
// (c1 / c3) exp(-(r - c2)^2 / (2 c3^2)), and 0 when c3 is 0. Empty when n
// names no defined distribution or its data lie outside the data array; an
// empty table is worth 0.
[[nodiscard]] std::optional<float> evaluate_distribution(const distribution_tables& tables, int32_t n, float r);

}  // namespace hf::solver
