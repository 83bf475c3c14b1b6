// Program entry: splits the command line, installs the signal handlers, hands
// the upward calls of the lower layers their implementations, and runs the
// driver.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "commands/run_driver.h"
#include "platform/command_line.h"
#include "platform/program_entry.h"
#include "platform/system_services.h"
#include "commands/command_context.h"
#include "expr/expression_hooks.h"

namespace {

// Without windows the end of a run ends the process, with status 0 after a
// normal and 1 after an error termination.
void end_process(int status) {
  std::fflush(stdout);
  std::exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  hf::platform::read_clock_seconds();  // fixes the base of the seconds clock
  hf::platform::split_command_line(argc, argv);
  hf::platform::install_signal_handlers();

  auto cc = std::make_unique<hf::commands::command_context>();
  hf::expr::install_expression_hooks(cc->run, cc->expressions);
  // Counters read by the built-in parameter names, each from its owner.
  hf::commands::command_context& context = *cc;
  cc->expressions.counters.highest_material_number = [&context] { return context.run.counts.highest_material; };
  cc->run.io.hooks.on_run_end = end_process;

  const int status = hf::commands::demonstration_driver(*cc);
  std::fflush(stdout);
  return status;
}
