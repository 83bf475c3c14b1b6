// Save As and Load Set of the set-editing panel: the set becomes an "nset"
// command text, written in chunks of about 100 numbers, one chunk a refresh
// pass; an existing node set of the merge phase is loaded into the panel.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hf::ui {

struct pick_context;

// The first 8 characters of a name without trailing blanks, lower case (as
// the "nset" command keeps names).
[[nodiscard]] std::string set_editing_name(std::string_view name);

// A non-blank name starts a save (the header line, then the chunks follow
// through bit 31 of the pending refresh word); a blank name writes the next
// chunk of the save in progress. An empty set writes nothing and beeps.
void write_nset_command(pick_context& pc, std::string_view name);

// The group text of one run: " f", " f l" or " f:l".
[[nodiscard]] std::string nset_run_text(int32_t first, int32_t last);

// Replaces the set by the node set of that name: its index, 0 when none.
[[nodiscard]] int32_t load_node_set_into_panel(pick_context& pc, std::string_view name);

}  // namespace hf::ui
