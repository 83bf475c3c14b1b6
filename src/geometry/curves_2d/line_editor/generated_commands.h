// The command lines the line editor generates for the 2D curve store: "ILD"
// (points inserted after a node), "MLD" (a node moved) and "DLD" (a range of
// nodes deleted). Each finished edit is queued; the command-line reader then
// takes the lines one per request, as if they had been typed.
#pragma once

#include <cstdint>
#include <string>

#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

inline constexpr int32_t editor_command_source = 14;  // the reader's line source while commands wait
inline constexpr int generated_line_chars = 80;

// start_generated_commands  operation first last
//
// Queues one command (operation an editor_command_kind) behind those already
// waiting, so that edits reach the store in the order they were made, and
// asks the reader to serve the queue (line source 14). The coordinates the
// command writes are taken from the editor's copy now, while its node
// numbers still name them.
void start_generated_commands(line_editor_session& s, int32_t operation, int32_t first_node, int32_t last_node);

// Writes the next line of the queue into line (80 characters, blank after
// the text) and its significant length; returns 1 when a line was written,
// 0 when nothing waits (the reader then goes back to the keyboard). A
// command whose first node cannot be valid produces nothing and is dropped.
int32_t next_generated_command(line_editor_session& s, std::string& line, int32_t& length);

// True while a command waits to be produced.
bool has_generated_commands(const line_editor_session& s);

// A real in 12 columns, one digit before the point and five after (1PE12.5).
std::string format_editor_real(float value);

}  // namespace hf::geometry
