// The option blocks with their initial values, set once when the program
// starts.
#include "solver/options/analysis_option_blocks.h"

#include "solver/options/lsdyna_option_words.h"
#include "solver/options/option_tables.h"

namespace hf::solver {

// Gives the option blocks their starting contents and is the one route to their words. Every array
// is zeroed by its member initialiser, so the constructor only writes words that start at
// something else. Both integer accessors find the array through words() and turn the 1-based word
// number into an index; the real accessors pass the bits of a float through them.
analysis_option_state::analysis_option_state() {
  set_integer(option_block::analysis, 11, 250);     // relax check iterations
  set_integer(option_block::analysis, 37, 1);       // nonlinear solution method
  set_integer(option_block::analysis, 72, 1);       // element deletion/SAND database flag
  set_real(option_block::analysis, 87, 0.001f);     // tolerance for relax
  set_real(option_block::analysis, 88, 0.995f);     // factor for relax
  set_real(option_block::analysis, 93, 0.5f);       // Newmark parameters
  set_real(option_block::analysis, 94, 0.25f);
  for (int w = 117; w <= 120; ++w) set_integer(option_block::analysis, w, 1);  // input echo flags

  // The given flag in word 1 stays 0, so these coefficients still count as defaults, not as
  // answers.
  set_real(option_block::hourglass, 3, 0.1f);       // hourglass coefficient
  set_real(option_block::hourglass, 5, 1.5f);       // quadratic bulk viscosity
  set_real(option_block::hourglass, 6, 0.06f);      // linear bulk viscosity

  // A real start is a word number from 1 up, so -1 cannot be mistaken for one.
  set_integer(option_block::gravity_stress, static_cast<int>(gravity_stress_word::pair_start), -1);
  set_integer(option_block::lsdyna_integers, lsdyna_integer_word("anprc"), -1);  // not given

  set_ansys_option_defaults(*this);
  set_marc_option_defaults(*this);
  set_nekton_option_defaults(*this);
}

std::string* analysis_option_state::text_word(option_text t) {
  switch (t) {
    case option_text::none: return nullptr;
    case option_text::analysis_type: return &texts.analysis_type;
    case option_text::bandwidth_option: return &texts.bandwidth_option;
    case option_text::solution_method: return &texts.solution_method;
    case option_text::time_step_mode: return &texts.time_step_mode;
    case option_text::nike3d_choice: return &texts.nike3d_choice;
    case option_text::lsnike3d_choice: return &texts.lsnike3d_choice;
  }
  return nullptr;
}

// The span views the member array itself: writes through it change the state, and it must not
// outlive the object.
std::span<int32_t> analysis_option_state::words(option_block b) {
  switch (b) {
    case option_block::analysis: return analysis_;
    case option_block::hourglass: return hourglass_;
    case option_block::brode: return brode_;
    case option_block::gravity_stress: return gravity_stress_;
    case option_block::lsdyna_integers: return lsdyna_integers_;
    case option_block::lsdyna_reals: return lsdyna_reals_;
    case option_block::lsdyna_output: return lsdyna_output_;
    case option_block::ansys: return ansys_;
    case option_block::marc: return marc_;
    case option_block::marc_work_space: return marc_work_space_;
    case option_block::nekton_switches: return nekton_switches_;
    case option_block::nekton_parameters: return nekton_parameters_;
    case option_block::thermal: return thermal_;
    case option_block::wavelength_break_points: return wavelength_break_points_;
    case option_block::emissivity_table: return emissivity_table_;
  }
  return {};
}

std::span<const int32_t> analysis_option_state::words(option_block b) const {
  // The called overload only selects an array, and the result converts to a span of const words.
  return const_cast<analysis_option_state*>(this)->words(b);
}

int32_t analysis_option_state::integer(option_block b, int w) const {
  const std::span<const int32_t> block = words(b);
  // Word 11 is element 10. Word 0 or 146 of the analysis block gives 0, which a caller cannot tell
  // from a stored 0.
  return w >= 1 && w <= static_cast<int>(block.size()) ? block[static_cast<std::size_t>(w - 1)] : 0;
}

void analysis_option_state::set_integer(option_block b, int w, int32_t value) {
  const std::span<int32_t> block = words(b);
  // A word outside the block is dropped without a report. The lower bound is tested first because
  // w - 1 would wrap to a huge index for w = 0.
  if (w >= 1 && w <= static_cast<int>(block.size())) block[static_cast<std::size_t>(w - 1)] = value;
}

}  // namespace hf::solver
