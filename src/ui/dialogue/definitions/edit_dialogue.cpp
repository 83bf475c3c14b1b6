// EDIT: a command from the history reopened in its dialogue. The tables are
// written only after the command matched its definition and the build fits,
// so a failure leaves an open dialogue as it was.
#include "ui/dialogue/definitions/edit_dialogue.h"

#include <memory>
#include <string>

#include "platform/entry_glue.h"
#include "ui/dialogue/definition_files.h"
#include "ui/dialogue/definitions/command_matching.h"
#include "ui/dialogue/definitions/table_building.h"
#include "ui/dialogue/dialogue_opening.h"
#include "ui/dialogue/dialogue_window.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

int32_t open_edit_dialogue(window_interface& wi, std::string_view command, definition_tree& tree,
                           definition_indexes& indexes) {
  namespace st = definition_status;
  std::string keyword;
  if (scan_command_token('o', command, 0, keyword) < 0) return st::no_command_word;
  if (keyword.size() > static_cast<std::size_t>(max_edit_keyword_chars)) return st::no_dialogue;
  for (char& c : keyword)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');

  // The handle removes the store's temporary copy when it goes; a file
  // beside the executable is only read.
  definition_file file = find_dialogue_definitions(wi.program_folder, keyword, wi.interface_phase_word);
  if (!file.found()) return st::no_dialogue;
  definition_reader reader;
  if (!reader.open(file.path())) return st::no_dialogue;
  const int32_t status = match_command_to_definition(reader, command, tree, indexes);
  reader.close();
  if (status != st::ok) return status;

  flush_drawing(wi.registry, 0);
  if (build_dialogue_tables(wi, tree) != build_ok) return build_refused;
  const dialogue_placement p = dialogue_window_placement(wi);
  const bool missing = get_window_handle(wi.registry, kind_number(window_kind::dialogue)) == 0;
  set_dialogue_name(wi, "EDIT");
  build_dialogue_window(wi, p.x0, p.x1, p.y0, p.y1, p.left, p.right, p.bottom, p.top, "EDIT", 4, missing ? 1 : 0);
  show_opened_dialogue(wi, 0);
  return st::ok;
}

int32_t edit_command_in_dialogue(window_interface& wi, std::string_view command) {
  platform::show_busy_cursor();
  auto tree = std::make_unique<definition_tree>();
  definition_indexes indexes;
  const int32_t status = open_edit_dialogue(wi, command, *tree, indexes);
  platform::show_arrow_cursor();
  return status;
}

}  // namespace hf::ui
