// The counts and services of the delegated definitions of the second common set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "run/run_context.h"

namespace hf::commands {

inline constexpr int beam_section_words = 100;
inline constexpr int spring_damper_words = 25;
inline constexpr int nodal_distribution_words = 5;
inline constexpr int volume_parameter_words = 10;
inline constexpr int curve_window_viewport = 4;
inline constexpr int min_displayed_distribution_nodes = 3;

// Start values of a new beam section record: every word the undefined real,
// then the two release codes and word 57.
inline constexpr int beam_section_release_words[] = {11, 12};
inline constexpr int beam_section_word_57 = 57;
inline constexpr float beam_section_word_57_start = -1.51f;

// The highest numbers sized so far. Each only grows during a run; the
// tables they count live in the work space, so a fresh object (the state of
// every run start) goes with a fresh work space.
struct delegated_definition_counts {
  int32_t beam_section_count = 0;
  int32_t spring_damper_count = 0;
  int32_t volume_count = 0;
  int32_t nodal_distribution_count = 0;
  int32_t local_system_count = 0;  // lsys: the highest system number defined
  // The last plot drawn in the curve window (8 characters), for its redraw.
  std::string curve_picture_name = std::string(run::keyword_length, ' ');
};

// The definers and listings of the subsystems that own the definitions, set
// at start-up. Each reads the rest of its command from the command input and
// reports its own errors. A numbered definer is called with a number of at
// least 1 whose table the caller has sized. An unset definer or listing makes
// its command end, after the checks and the sizing, with " error - command
// <keyword> is not available in this version" and an input error.
struct delegated_definition_services {
  std::function<void(run::run_context&)> define_joint;
  std::function<void(run::run_context&)> list_all_beam_sections;          // ws_slot::beam_section_records
  std::function<void(run::run_context&, int32_t n)> define_beam_section;  // record n of ws_slot::beam_section_records
  std::function<void(run::run_context&, int32_t n)> define_volume;        // slots 95 and 96
  std::function<void(run::run_context&)> define_local_system;
  std::function<void(run::run_context&, int32_t n)> define_spring_damper;       // record n of ws_slot::spring_definitions
  std::function<void(run::run_context&, int32_t n)> define_nodal_distribution;  // slots 54 and 55
  std::function<void(run::run_context&)> define_node_set_constraint;
  std::function<void(run::run_context&)> define_rigid_body_constraint;
  // The plot of "dndd" in the curve window (curve_window_services selects the
  // window); unset, it draws nothing.
  std::function<void(run::run_context&, int32_t n, int32_t m)> plot_nodal_distribution;  // slots 54, 55
};

struct delegated_definition_state {
  delegated_definition_counts counts;
  delegated_definition_services services;

  void reset_for_run() { counts = {}; }
};

}  // namespace hf::commands
