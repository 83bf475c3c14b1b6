// The binary IGES cache handed to the IGES surface and curve definitions: the
// look-up and read of an entity's stored words in the cache useiges opened.
#pragma once

namespace hf::commands {

struct command_context;

// Fills the cache calls of the IGES evaluation state; called at the start of
// each run.
void install_iges_cache_access(command_context& cc);

}  // namespace hf::commands
