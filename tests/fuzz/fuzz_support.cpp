// The command context of the fuzz targets that drive a command, set up as
// the run driver starts a run.
#include "fuzz_support.h"

#include "commands/command_context.h"
#include "commands/driver/run_setup.h"
#include "expr/expression_hooks.h"

namespace hf::fuzz {

std::unique_ptr<commands::command_context> make_command_context() {
  (void)private_folder();  // TMPDIR set for the scratch files
  auto cc = std::make_unique<commands::command_context>();
  run::run_context& rc = cc->run;
  if (!rc.ws.allocate(fuzz_work_space_words, fuzz_work_space_limit_words)) return nullptr;
  rc.ws.set_claim_limit(rc.ws.length());
  if (!commands::open_scratch_units(rc) || !commands::set_up_run_state(rc)) return nullptr;
  expr::install_expression_hooks(rc, cc->expressions);
  return cc;
}

}  // namespace hf::fuzz
