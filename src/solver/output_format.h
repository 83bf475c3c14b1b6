// Output format selection: the target solver or grid format of the model,
// chosen by typing its name as a command. The code goes into state word 1
// (the output format proper) and state word 17 (the solver whose material and
// option commands are active); the solver selectors of the common commands
// change word 17 alone.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "run/run_context.h"

namespace hf::solver {

// Output-format codes. 0: nothing chosen yet. No name gives 1, 11, 13, 15,
// 16, 18 to 22 or 26.
enum class output_format : int32_t {
  none = 0,
  autodyn = 2,
  lsnike3d = 3,
  nike3d = 4,
  dyna3d = 5,
  onike3d = 6,
  nastran = 7,
  lsdyna3d_fixed = 8,
  lsdyna3d_keyword = 9,
  enike3d = 10,
  topaz3d = 12,
  es3d = 14,
  ale3d = 17,
  poly3d = 23,
  tascflow = 24,
  universal = 25,
  abaqus = 27,
  ansys = 28,
  cfx4 = 29,    // also flow3d
  fluent_solver = 30,  // no name: set by "fluemats" and "flueopts" only
  neutral = 31,
  marc = 32,
  nekton3d = 33,
  nekton2d = 34,
  gridgen3 = 35,
  fluent = 36,
  gemini = 37,
  plot3d = 38,
  refleqs = 39,
  cfd_ace = 40,
  starcd = 41,
  fidap = 42,
  iri = 43,
  viewpoint = 44,
};

struct output_format_name {
  std::string_view name;  // as compared: at most 8 characters
  output_format code;     // lsdyna3d: the code of the answer "fixed"
};

// The format names in the order they are compared.
std::span<const output_format_name> output_format_names();

// The name that chooses a format code: the first of its names ("lsdyna3d" for
// both of its codes); empty for a code that no name gives.
[[nodiscard]] std::string_view name_of_output_format(int32_t code);

// The code of a format name (the first 8 characters of keyword, trailing
// blanks ignored); nothing for a word that is no format name.
std::optional<output_format> find_output_format(std::string_view keyword);

// read_output_format: a format name given as a command
//
// Returns true when keyword is a format name (it is then taken, also after
// an error): the code goes into state words 1 and 17. "lsdyna3d" reads one
// more word at " fixed or keyword:" ("fixed" 8, "keyword" 9); an escape
// there, or any other answer (" error - illegal LS-DYNA3D output option" and
// report_input_error), leaves both words as they were. Any other keyword
// returns false, having read nothing.
[[nodiscard]] bool read_output_format(run::run_context& rc, const std::string& keyword);

}  // namespace hf::solver
