// Replication commands: levels, active levels, copy increments and the
// numbered transformation tables.
#include "commands/definitions/replication_commands.h"

#include <cassert>

#include "commands/command_context.h"
#include "part/options/part_options.h"
#include "part/replication/replication_levels.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/text/text_utilities.h"

namespace hf::commands {

// Needs cc.part set, since it is dereferenced without a test, as in the other handlers here. The
// result of activate_level is dropped, so the keyword counts as taken even when no level was
// activated.
handled_code push_level_command(command_context& cc, const std::string&) {
  (void)part::activate_level(cc.run, cc.part->active_levels);
  return handled_code::taken;
}

handled_code pop_level_command(command_context& cc, const std::string&) {
  // Works on the same active_levels that push_level_command hands to activate_level, so the two
  // must keep sharing that one object.
  part::deactivate_level(cc.run.io, cc.part->active_levels);
  return handled_code::taken;
}

handled_code level_command(command_context& cc, const std::string&) {
  (void)part::read_level_command(cc.run, cc.part->services);
  return handled_code::taken;
}

// gmi, gsii, lmi, lsii: the value read is stored unchecked.
handled_code increment_command(command_context& cc, const std::string&, int32_t which) {
  part::replication_increments& inc = cc.part->increments;
  struct increment {
    std::string_view prompt;
    // A pointer to member holds no part, so one constant table serves whichever part is current.
    int32_t part::replication_increments::*value;
  };
  // Row order must follow increment_row, because which is used directly as the index: 2
  // (local_material) picks the third row and so local_material_increment.
  static constexpr increment increments[] = {
      {" global material increment:", &part::replication_increments::global_material_increment},
      {" global sliding interface increment:", &part::replication_increments::global_slide_increment},
      {" local material increment:", &part::replication_increments::local_material_increment},
      {" local sliding interface increment:", &part::replication_increments::local_slide_increment},
  };
  assert(which >= 0 && which < 4 && "the table hands only the four increments here");
  const increment& r = increments[static_cast<std::size_t>(which)];
  int32_t value = 0;
  // The number is read into a local first, so a failed read leaves the increment at its former
  // value instead of 0.
  if (run::read_integer_value(cc.run.io, r.prompt, value)) inc.*(r.value) = value;
  return handled_code::taken;
}

handled_code global_transformation_command(command_context& cc, const std::string&) {
  (void)part::define_global_transformations(cc.run, cc.part->services);
  return handled_code::taken;
}

handled_code local_transformation_command(command_context& cc, const std::string&) {
  (void)part::define_local_transformations(cc.run, cc.part->services);
  return handled_code::taken;
}

}  // namespace hf::commands
