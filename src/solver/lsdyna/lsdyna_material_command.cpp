// The LS-DYNA3D material command (being written): refuses its words until
// the readers land.
#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "solver/lsdyna/lsdyna_material_types.h"
#include "solver/material_readers.h"

namespace hf::solver {

bool read_lsdyna_material(run::run_context& rc) {
  for (std::string_view word : {"lsdymats", "lsdyeos"}) {
    if (!run::keyword_is(rc.settings.current_command_keyword, word)) continue;
    run::refuse_not_available(rc.io, word);
    return true;
  }
  return false;
}

}  // namespace hf::solver
