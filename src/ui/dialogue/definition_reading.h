// Reading a dialogue's definition into the dialogue tables: the keyword line
// becomes the header, each top-level item's text is gathered from its lines
// into the character store and cut into entries (titles, prompts, choices,
// literals) and display lines. The item texts keep their compact form: the
// suboption blocks ("@N names@") stay in the store for the choices.
#pragma once

#include <cstdint>

#include "ui/dialogue/definition_files.h"

namespace hf::ui {

struct dialogue_item_tables;
struct dialogue_session;

// The template text may not reach the first number slot.
inline constexpr int32_t max_template_chars = 79'979;

// Reads the dialogue whose keyword line is in hand (`keyword_line`, the
// dialogue name taking its first name_length columns) from the lines that
// follow it in `reader`, into the session's tables, resetting the load words
// of the session first. Returns 0 when read, 1 when refused: an item the
// keyword line names is never defined, the keyword line holds more names than
// the header takes, or the text passes 2500 entries, 2500 lines or the
// template limit; -1 on a read error of the file. A refused dialogue leaves
// the session as it was.
int32_t read_dialogue_lines(dialogue_session& s, definition_reader& reader, const definition_line& keyword_line,
                            int32_t name_length);

// How an item text is cut into entries and lines.
struct item_cut_options {
  int32_t item = 0;          // top-level item number (marks "1"/"2"); 0 for suboption items
  int32_t depth_offset = 0;  // 2500 * (depth - 1) added to every new line's first entry
  bool opens_fields = true;  // the first field becomes current; "#%" sets entry_mode to 0
};

// Cuts the text at store positions first .. last into entries from
// entry_count + 1 and lines from line_count + 1 (both counters advanced).
// Returns false, with the counters unchanged, when the entries or lines
// would pass 2500 (the entries' words may then have been written). With
// opts.opens_fields the first field made while no field is current becomes
// the current field, with typing open.
bool cut_item_text(dialogue_item_tables& t, int32_t first, int32_t last, const item_cut_options& opts);

}  // namespace hf::ui
