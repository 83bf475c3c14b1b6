// Output format selection: the table of format names and codes and the
// output-format command that the common commands offer every keyword that
// nothing earlier took.
#include "solver/output_format.h"

#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {

// Format names in the order they are compared; the names differ, so the
// order does not change the result.
constexpr output_format_name format_names[] = {
    {"autodyn", output_format::autodyn},
    {"autodyne", output_format::autodyn},
    {"lsnike3d", output_format::lsnike3d},
    {"nike3d", output_format::nike3d},
    {"fnike3d", output_format::nike3d},
    {"dyna3d", output_format::dyna3d},
    {"onike3d", output_format::onike3d},
    {"nnike3d", output_format::onike3d},
    {"nastran", output_format::nastran},
    {"lsdyna3d", output_format::lsdyna3d_fixed},  // asks " fixed or keyword:"
    {"enike3d", output_format::enike3d},
    {"topaz3d", output_format::topaz3d},
    {"es3d", output_format::es3d},
    {"ale3d", output_format::ale3d},
    {"poly3d", output_format::poly3d},
    {"tascflow", output_format::tascflow},
    {"universa", output_format::universal},
    {"abaqus", output_format::abaqus},
    {"ansys", output_format::ansys},
    {"cfx4", output_format::cfx4},
    {"flow3d", output_format::cfx4},
    {"neutral", output_format::neutral},
    {"marc", output_format::marc},
    {"nekton3d", output_format::nekton3d},
    {"nekton2d", output_format::nekton2d},
    {"gridgen3", output_format::gridgen3},
    {"fluent", output_format::fluent},
    {"gemini", output_format::gemini},
    {"plot3d", output_format::plot3d},
    {"refleqs", output_format::refleqs},
    {"cfd_ace", output_format::cfd_ace},
    {"cfd-ace", output_format::cfd_ace},
    {"starcd", output_format::starcd},
    {"fidap", output_format::fidap},
    {"iri", output_format::iri},
    {"viewpoin", output_format::viewpoint},
};

// The answer to " fixed or keyword:"; nothing after an escape or an error
// (reported here).
std::optional<output_format> read_lsdyna3d_form(run::command_io& io) {
  std::string answer;
  // Any nonzero status ends the question without a message from here. Only an answer that was read
  // but not recognised is reported below.
  if (run::read_keyword(io, " fixed or keyword:", answer) != 0) return std::nullopt;
  if (run::keyword_is(answer, "fixed")) return output_format::lsdyna3d_fixed;
  if (run::keyword_is(answer, "keyword")) return output_format::lsdyna3d_keyword;
  run::write_message(io, " error - illegal LS-DYNA3D output option");
  run::report_input_error(io);
  return std::nullopt;
}

}  // namespace

std::span<const output_format_name> output_format_names() { return format_names; }

std::string_view name_of_output_format(int32_t code) {
  // The table has no entry for the keyword form, so code 9 is turned into 8 before the search.
  // Without this it would yield an empty name.
  if (code == static_cast<int32_t>(output_format::lsdyna3d_keyword)) code = static_cast<int32_t>(output_format::lsdyna3d_fixed);
  for (const output_format_name& f : format_names) {
    // The first entry with the code wins, so among aliases the table order decides: code 29 gives
    // "cfx4" and not "flow3d", code 6 gives "onike3d" and not "nnike3d".
    if (static_cast<int32_t>(f.code) == code) return f.name;
  }
  // Codes 0 and 30 end here, as neither has an entry in the table.
  return {};
}

std::optional<output_format> find_output_format(std::string_view keyword) {
  // Cutting the word first is what lets longer spellings match the shortened table names:
  // "universal" becomes "universa" and "viewpoint" becomes "viewpoin".
  const std::string_view word = keyword.substr(0, run::keyword_length);
  // The comparison below is exact, so the blanks that pad a keyword must be dropped. A wholly
  // blank keyword becomes an empty view and matches nothing.
  const std::string_view used = word.substr(0, static_cast<std::size_t>(run::trimmed_length(word)));
  for (const output_format_name& f : format_names) {
    // The whole name is required: "dyna" does not select "dyna3d".
    if (f.name == used) return f.code;
  }
  return std::nullopt;
}

bool read_output_format(run::run_context& rc, const std::string& keyword) {
  std::optional<output_format> code = find_output_format(keyword);
  if (!code) return false;
  // In the table this code belongs to "lsdyna3d" alone, so it doubles as the sign that the form
  // still has to be asked for.
  if (*code == output_format::lsdyna3d_fixed) {
    code = read_lsdyna3d_form(rc.io);
    if (!code) return true;
  }
  // Both words are set only once the form is settled, so an abandoned question cannot leave one of
  // them changed without the other.
  rc.state.set_state_word(run::state_word::output_format, static_cast<int32_t>(*code));
  rc.state.set_state_word(run::state_word::solver_code, static_cast<int32_t>(*code));
  return true;
}

}  // namespace hf::solver
