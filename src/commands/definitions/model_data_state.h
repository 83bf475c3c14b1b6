// The counts and services of the model data commands of the second common set.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "run/run_context.h"

namespace hf::commands {

inline constexpr int load_curve_words = 2;
inline constexpr int arrival_time_words = 10;
inline constexpr int arrival_time_data_words = 20;
inline constexpr int distribution_words = 5;
inline constexpr int rigid_body_pair_words = 2;
inline constexpr int max_listed_materials = 1000;  // of each "shso" list
inline constexpr int32_t load_curve_heading_comment = 14;  // saved comment type "lc"

// The highest numbers sized so far. The tables they count live in the work
// space, so a fresh object (the state of every run start) goes with a fresh
// work space.
struct model_data_counts {
  int32_t load_curve_count = 0;       // "lcd", "flcd"
  int32_t distribution_count = 0;     // "dist" and "arri" together
  int32_t rigid_body_pair_count = 0;  // pairs in ws_slot::rigid_body_pairs
};

// The definers of the subsystems that own the data, set at start-up. Each
// reads the rest of its command and reports its own errors. An unset member
// makes its command end, after the checks and the sizing, with " error -
// command <keyword> is not available in this version" and an input error.
struct model_data_services {
  std::function<void(run::run_context&, int32_t n)> define_load_curve;           // slots 20, 21
  std::function<void(run::run_context&, int32_t n)> define_function_load_curve;  // slots 20, 21
  std::function<void(run::run_context&, int32_t entry)> define_arrival_time;     // slots 56, 57
  std::function<void(run::run_context&, int32_t n)> define_distribution;         // slots 146, 147
  std::function<void(run::run_context&, const std::string& keyword)> define_tracer_or_detonation;
  std::function<void(run::run_context&)> define_plane;
  // The saved comment store: an 80-character text of a type and a number.
  std::function<void(run::run_context&, int32_t type, int32_t number, std::string_view text)> save_comment;
};

struct model_data_state {
  model_data_counts counts;
  model_data_services services;

  void reset_for_run() { counts = {}; }

  // Load curve n is defined when it is within the count and the first of its
  // two words in ws_slot::load_curves is above 0.
  bool load_curve_is_defined(const run::work_space& ws, int32_t n) const {
    if (n < 1 || n > counts.load_curve_count) return false;
    const std::span<const int32_t> curves = ws.array(run::ws_slot::load_curves);
    const std::size_t at = static_cast<std::size_t>(load_curve_words) * static_cast<std::size_t>(n - 1);
    return at < curves.size() && curves[at] > 0;
  }
};

}  // namespace hf::commands
