// Part start. The part phase is not part of this build yet: a part keyword is
// refused as an input error, and the part count taken for it is given back.
#include "commands/part_start.h"

#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {

void start_part(command_context& cc, const std::string& keyword, int& leave) {
  run::run_context& rc = cc.run;
  rc.state.set_state_word(run::state_word::parts_started,
                          rc.state.get_state_word(run::state_word::parts_started) - 1);
  run::write_message(rc.io, " error - part keyword " + run::pad_right(keyword, 8) +
                                " is not available in this version");
  run::report_input_error(rc.io);
  if (rc.io.run_ended) leave = 1;
}

}  // namespace hf::commands
