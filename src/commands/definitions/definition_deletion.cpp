// Deleting and copying definitions: the numbers and lists of the deletions,
// and the copies of 3D curves under the command transformation.
#include "commands/definitions/definition_deletion.h"

#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

#include "commands/command_context.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {

namespace {

// A row of the deletion table: one number or a list, the reader's prompt (a
// list's item name), the owner's deletion and the handled code.
struct deletion_row {
  std::string_view keyword;
  bool reads_list;
  std::string_view prompt;
  // A pointer to member rather than a function, so the constant table can name a hook that is
  // looked up in the caller's state only when the command runs.
  std::function<void(int32_t)> definition_deletion_services::*deletion;
  // Returned once the numbers are read; a failed read gives taken instead, since nothing was
  // deleted.
  handled_code handled;
};

// A keyword added here also needs a row in the second set's table that leads to
// definition_deletion_row, or no phase reaches it.
constexpr deletion_row deletion_rows[] = {
    {"delsd", false, " surface number:", &definition_deletion_services::delete_surface, handled_code::picture_changed},
    {"delsds", true, "surface definition number", &definition_deletion_services::delete_surface,
     handled_code::picture_changed},
    {"delcd", false, " 3D curve number:", &definition_deletion_services::delete_3d_curve,
     handled_code::picture_changed},
    {"delcds", true, "3D curve definition number", &definition_deletion_services::delete_3d_curve,
     handled_code::picture_changed},
    {"delld", false, " 2D curve number:", &definition_deletion_services::delete_2d_curve, handled_code::taken},
    {"dellds", true, "2D curve definition number", &definition_deletion_services::delete_2d_curve,
     handled_code::taken},
};

// Reads a list of numbers and ranges; false when the reader did not end it
// with ";" (it has reported).
bool read_listed_numbers(run::command_io& io, std::string_view item_name, std::vector<int32_t>& numbers) {
  numbers.assign(max_deletion_list_items, 0);
  int32_t count = 0;
  const int status = run::read_integer_list(io, item_name, numbers, count);
  // The buffer was sized to the limit for the reader to fill; this cuts the unused zeros, which
  // would otherwise pass as number 0. With a count of 3 the first three entries remain. The clamp
  // keeps a count outside the limits from growing the list.
  numbers.resize(static_cast<std::size_t>(std::clamp(count, 0, max_deletion_list_items)));
  return status == run::list_ok;
}

}  // namespace

// Reads the complete input before the first deletion, so a list that fails halfway deletes
// nothing.
handled_code definition_deletion_command(command_context& cc, const definition_deletion_state& state,
                                         const std::string& keyword) {
  for (const deletion_row& row : deletion_rows) {
    if (!run::keyword_is(keyword, row.keyword)) continue;
    std::vector<int32_t> numbers;
    if (row.reads_list) {
      if (!read_listed_numbers(cc.run.io, row.prompt, numbers)) return handled_code::taken;
    } else {
      int32_t n = 0;
      if (!run::read_integer_value(cc.run.io, row.prompt, n)) return handled_code::taken;
      numbers.push_back(n);
    }
    const std::function<void(int32_t)>& deletion = state.services.*(row.deletion);
    // Calling an empty std::function would throw, so an unset hook leaves the numbers read and
    // unused.
    if (deletion) {
      for (const int32_t n : numbers) deletion(n);
    }
    return row.handled;
  }
  return handled_code::taken;
}

// Takes the curve list first, then the transformation, which is read straight into the state and
// so outlasts the command.
handled_code copy_3d_curves_command(command_context& cc, definition_deletion_state& state,
                                    const std::string& keyword) {
  run::command_io& io = cc.run.io;
  std::vector<int32_t> curves;
  if (!read_listed_numbers(io, "curve number", curves)) return handled_code::taken;

  command_transformation& t = state.transformation;
  int32_t completed = 1;
  const part::transformation_read_status status = part::read_transformation_sequence(
      io, cc.part->services, t.matrix, t.translation, completed, part::normal_offset_span(t.normal_offset));
  if (status != part::transformation_read_status::complete || completed < 1) return handled_code::taken;

  // Tested only after the transformation is read, so that its input is consumed even when there is
  // nothing to copy.
  if (curves.empty()) return handled_code::taken;
  if (!state.services.define_3d_curve) {
    run::refuse_not_available(io, keyword);
    return handled_code::taken;
  }
  for (const int32_t m : curves) {
    // A nonzero result ends the copying, but earlier copies stay: for curves 5, 6, 7 with a
    // failure at 6, 5 is copied and 7 is not tried.
    if (state.services.define_3d_curve("cpcds", 0, m, t) != 0) break;
  }
  return handled_code::taken;
}

}  // namespace hf::commands
