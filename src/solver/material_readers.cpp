// The material commands of the solvers. Their type readers are not built
// yet: each reader takes its own command words, as the routing expects, and
// refuses them as a command that is not available in this version (an input
// error), so a material command is never mistaken for an unknown keyword.
#include "solver/material_readers.h"

#include <initializer_list>
#include <string_view>

#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {

bool refuse_own_keyword(run::run_context& rc, const std::string& keyword,
                        std::initializer_list<std::string_view> own) {
  for (std::string_view word : own) {
    if (!run::keyword_is(keyword, word)) continue;
    run::refuse_not_available(rc.io, word);
    return true;
  }
  return false;
}

bool refuse_current_keyword(run::run_context& rc, std::initializer_list<std::string_view> own) {
  return refuse_own_keyword(rc, rc.settings.current_command_keyword, own);
}

}  // namespace

bool read_dyna3d_material(run::run_context& rc) { return refuse_current_keyword(rc, {"dynamats", "dynaeos"}); }
bool read_nike3d_material(run::run_context& rc) { return refuse_current_keyword(rc, {"nikemats"}); }
bool read_lsnike3d_material(run::run_context& rc) { return refuse_current_keyword(rc, {"lsnkmats"}); }

bool read_nastran_material(run::run_context& rc, const std::string& keyword) {
  return refuse_own_keyword(rc, keyword, {"nastmats"});
}
bool read_topaz3d_material(run::run_context& rc, const std::string& keyword) {
  return refuse_own_keyword(rc, keyword, {"tz3dmats", "es3dmats", "mat"});
}
bool read_abaqus_material(run::run_context& rc, const std::string& keyword) {
  return refuse_own_keyword(rc, keyword, {"abaqmats"});
}
bool read_ansys_material(run::run_context& rc, const std::string& keyword) {
  return refuse_own_keyword(rc, keyword, {"ansymats", "ansynl"});
}
bool read_patran_material(run::run_context& rc, const std::string& keyword) {
  return refuse_own_keyword(rc, keyword, {"patmats"});
}

}  // namespace hf::solver
