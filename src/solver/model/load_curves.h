// Load curves: the point-list definition (lcd), the function definition
// (flcd) built of sine, cosine and point-list segments, the lcinfo listing and
// the reader of lists of number pairs that they share.
//
// The store is two work-space arrays:
//   ws_slot::load_curves        load_curve_record: 2 INTEGER words a curve
//     WORD  CONTENT
//      1    N, the number of points; 0 or less: the curve is not defined
//      2    P, the element (from 1) of ws_slot::load_curve_points that holds
//           the time of the first point
//   ws_slot::load_curve_points  REAL words: point k of a curve is the time at
//                               element P + 2k - 2, the value at P + 2k - 1
// A new block of points starts on the array's last element (its length L,
// which never belongs to a block) and the array grows behind it. Redefining a
// curve appends new points; the old ones stay, unreferenced, for the run.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "run/command_io.h"
#include "run/run_context.h"

namespace hf::solver {

inline constexpr int load_curve_record_words = 2;
inline constexpr int words_per_curve_point = 2;

inline constexpr std::string_view load_curve_too_long_message = " error - load curve too long for the work space";

// The labels of a pair list: prompts " first " + label and " ; or next " +
// first / " next " + second; too_long is written when the list outgrows its
// bound.
struct pair_list_labels {
  std::string_view first;
  std::string_view second;
  std::string_view too_long = load_curve_too_long_message;
};

enum class pair_list_status { complete, abandoned };

// Reads pairs of numbers up to ";" into pairs (first, second, first, ...),
// which it empties first; a list holds at least one pair. Abandoned when a
// reader fails (it has reported), when the list is ended by another word
// than ";" (" illegal termination of the 2D list" and an input error), and
// when the list would hold more than max_pairs pairs (labels.too_long and an
// input error). The buffer never holds more than max_pairs pairs.
[[nodiscard]] pair_list_status read_pair_list(run::command_io& io, const pair_list_labels& labels,
                                              int64_t max_pairs, std::vector<float>& pairs);

// The most points that ws_slot::load_curve_points can still take: what its
// capacity and the work space's room hold beyond its length.
[[nodiscard]] int64_t load_curve_room_points(const run::work_space& ws);

// lcd  n  t1 v1  t2 v2 ... ;
//
// Curve n (1 to the count, its record reserved by the caller) from the
// pairs of the list, appended once the list has ended with ";". An abandoned
// list leaves the store as it was.
void define_load_curve(run::run_context& rc, int32_t n);

// flcd  n  options ... ;
//
// Curve n from segments read one after another (sine, cosine, lp) under the
// offsets, scales, phase and initial values set between them. The earlier
// definition of n stays until the command stores its first point; from then
// on the record counts the points stored so far, also when the command ends
// early.
void define_function_load_curve(run::run_context& rc, int32_t n);

// lcinfo
//
// " There Are No Load Curves" when the count is 0, else the title and one
// line for each curve 1 to the count that is_defined takes, with its point
// count.
void list_load_curves(run::run_context& rc, int32_t load_curve_count,
                      const std::function<bool(int32_t)>& is_defined);

}  // namespace hf::solver
