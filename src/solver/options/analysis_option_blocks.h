// The option blocks of the analysis-option commands: one program-lifetime
// state that the DYNA3D, LS-DYNA3D, Brode and NIKE3D option commands write
// and nothing resets, not even a new problem of the demonstration loop.
//
// Every block is a run of 32-bit words numbered from 1; a word is an INTEGER
// or the bits of a REAL, fixed per word.
//
// analysis_option_block: 145 words shared by the DYNA3D and NIKE3D families.
//   WORD  CONTENT (DYNA3D commands)
//    2    report interval ("stat")            11  relax check iterations (250)
//    30   steps between restarts ("nrest")     40  thermal effects option ("teo")
//    45   Brode word: 1 once a Brode blast is in use
//    51   shell element formulation ("sfor")
//   60-62 gravity load curve (one number in all three)
//   63-65 angular velocity load curves       73-75 gravity components (REAL)
//   72    element deletion/SAND flag (1)     87-88 relax tolerance 0.001, factor 0.995
//   95-97 angular velocity loads (REAL)      93-94 Newmark parameters 0.5, 0.25
//   37 and 117-120 start at 1; the NIKE3D words are listed with their commands.
//
// hourglass_viscosity_block: 1 given flag, 2 method, 3 coefficient (0.1),
//   4 bulk viscosity type, 5 quadratic (1.5), 6 linear (0.06) coefficient.
// brode_option_block: 1-9 REAL yield, height, origin x y z, time, length,
//   time and pressure factors; 10-11 the two load curves.
// gravity_stress_block: see gravity_stress_word.
// lsdyna_option_integers / lsdyna_option_reals / lsdyna_output_switches: the
//   words named by lsdyna_integer_names, lsdyna_real_names and
//   lsdyna_output_names (lsdyna_option_words.h).
// The blocks of the ANSYS, MARC, NEKTON and thermal options are listed with
// their rows (ansys/, marc/, nekton/, topaz3d/).
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "run/command_io.h"

namespace hf::solver {

enum class option_block : uint8_t {
  analysis,         // analysis_option_block
  hourglass,        // hourglass_viscosity_block
  brode,            // brode_option_block
  gravity_stress,   // gravity_stress_block
  lsdyna_integers,  // lsdyna_option_integers (the group flags among them)
  lsdyna_reals,     // lsdyna_option_reals (the output intervals at the end)
  lsdyna_output,    // lsdyna_output_switches
  ansys,            // ansys_option_block
  marc,             // marc_option_block
  marc_work_space,  // marc_work_space_words: its one word
  nekton_switches,  // nekton_switches (0 false, 1 true)
  nekton_parameters,// nekton_parameters (REAL)
  thermal,          // thermal_option_block
  wavelength_break_points,  // 8 REAL
  emissivity_table, // 10 curves of 8 REAL: curve n at 8 (n - 1) + 1
};

inline constexpr int analysis_option_words = 145;
inline constexpr int hourglass_option_words = 6;
inline constexpr int brode_option_words = 11;
inline constexpr int gravity_stress_materials = 13;
inline constexpr int lsdyna_integer_words = 85;
inline constexpr int lsdyna_real_words = 77;
inline constexpr int lsdyna_output_words = 47;
inline constexpr int lsdyna_option_groups = 20;
inline constexpr int lsdyna_group_flag_first = 49;  // flag g in lsdyna_option_integers word 48 + g

inline constexpr int ansys_option_words = 24;
inline constexpr int marc_option_words = 44;
inline constexpr int nekton_switch_words = 44;
inline constexpr int nekton_parameter_words = 49;
inline constexpr int thermal_option_words = 38;
inline constexpr int wavelength_break_point_words = 8;
inline constexpr int emissivity_curves = 10;
inline constexpr int emissivity_curve_words = 8;

inline constexpr int brode_word = 45;               // of analysis_option_block
inline constexpr int hourglass_given_word = 1;      // of hourglass_viscosity_block

// gravity_stress_block: one word each, from 1.
enum class gravity_stress_word : int {
  acceleration = 1,   // REAL
  direction = 2,      // 1 x, 2 y, 3 z; 0 never given
  material_count = 3, // 0 to 13
  first_material = 4, // 4 to 16: the material numbers
  pair_start = 17,    // word of ws_slot::load_curve_points with the first mass density; -1 none
  pair_count = 18,
};
inline constexpr int gravity_stress_words = 18;

// What the option commands read of the load-curve table: its highest curve
// number and whether a curve has no points. Unset: no curve is defined.
struct option_services {
  std::function<int32_t()> load_curve_count;
  std::function<bool(int32_t n)> load_curve_is_empty;
  // Reads a coordinate transformation sequence up to ";" and composes it:
  // r holds R column by column (R(i,j) at r[3 (j - 1) + i - 1]), t the
  // translation. False when no sequence was read. Unset: nothing is read.
  std::function<bool(run::command_io& io, std::span<float, 9> r, std::span<float, 3> t)> read_transformation;
};

// The text words beside the blocks: answers as the keyword reader gave them
// (8 characters, blank-padded; the time step mode 4), kept for the program.
enum class option_text : uint8_t {
  none,
  analysis_type,     // "stat" at start; NIKE3D "anal"
  bandwidth_option,  // "on" at start; "bwmo" of both commands
  solution_method,   // blank; "smd", "nsmd"
  time_step_mode,    // blank; "auto", "ratl", "cost" of NIKE3D
  nike3d_choice,     // the NIKE3D command's own answer word
  lsnike3d_choice,   // the LS-NIKE3D command's own answer word
};

struct nike3d_option_words {
  std::string analysis_type = "stat    ";
  std::string bandwidth_option = "on      ";
  std::string solution_method = "        ";
  std::string time_step_mode = "    ";
  std::string nike3d_choice = "        ";
  std::string lsnike3d_choice = "        ";
};

// The blocks with their initial values.
class analysis_option_state {
 public:
  analysis_option_state();

  // The block's words; word w (from 1) is words[w - 1].
  [[nodiscard]] std::span<int32_t> words(option_block b);
  [[nodiscard]] std::span<const int32_t> words(option_block b) const;

  // Word w (from 1) of the block; a word outside it reads 0 and is not written.
  [[nodiscard]] int32_t integer(option_block b, int w) const;
  [[nodiscard]] float real(option_block b, int w) const { return std::bit_cast<float>(integer(b, w)); }
  void set_integer(option_block b, int w, int32_t value);
  void set_real(option_block b, int w, float value) { set_integer(b, w, std::bit_cast<int32_t>(value)); }

  // The pressure command's Brode pressure (a negative load curve).
  void set_brode_flag() { set_integer(option_block::analysis, brode_word, 1); }

  option_services services;
  nike3d_option_words texts;

  // The text word; nullptr for option_text::none.
  [[nodiscard]] std::string* text_word(option_text t);

 private:
  std::array<int32_t, analysis_option_words> analysis_{};
  std::array<int32_t, hourglass_option_words> hourglass_{};
  std::array<int32_t, brode_option_words> brode_{};
  std::array<int32_t, gravity_stress_words> gravity_stress_{};
  std::array<int32_t, lsdyna_integer_words> lsdyna_integers_{};
  std::array<int32_t, lsdyna_real_words> lsdyna_reals_{};
  std::array<int32_t, lsdyna_output_words> lsdyna_output_{};
  std::array<int32_t, ansys_option_words> ansys_{};
  std::array<int32_t, marc_option_words> marc_{};
  std::array<int32_t, 1> marc_work_space_{};
  std::array<int32_t, nekton_switch_words> nekton_switches_{};
  std::array<int32_t, nekton_parameter_words> nekton_parameters_{};
  std::array<int32_t, thermal_option_words> thermal_{};
  std::array<int32_t, wavelength_break_point_words> wavelength_break_points_{};
  std::array<int32_t, emissivity_curves * emissivity_curve_words> emissivity_table_{};
};

}  // namespace hf::solver
