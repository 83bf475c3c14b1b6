// The node-set commands shared by every phase: the listing ("nsetinfo"), the
// description ("nsetc") and the deletion ("delnset") of named node sets.
#pragma once

#include "run/run_context.h"

namespace hf::merge {

// nsetinfo
//
// Writes " Node Set " name " Has " count " Nodes" for every set from 2 on
// whose name does not begin with a blank, each followed by its description
// when one was stored under that name; " There Are No Node Sets" when no set
// was listed.
void list_node_sets(run::run_context& rc);

// nsetc  name  description text
//
// Stores the rest of the line as typed (leading blanks skipped, at most 80
// characters) as the description of the name; the set need not exist.
// Returns 1 when the name could not be read or the work space ran out, else 0.
[[nodiscard]] int describe_node_set(run::run_context& rc);

// delnset  name
//
// Reads the name (" set name:") and deletes the set of that name; an unknown
// name is silent. Returns 1 when the name could not be read, else 0.
[[nodiscard]] int delete_node_set_command(run::run_context& rc);

}  // namespace hf::merge
