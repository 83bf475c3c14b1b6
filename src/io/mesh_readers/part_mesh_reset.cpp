// The part commands, part reset and freedom codes of the mesh readers.
#include "io/mesh_readers/part_mesh_reset.h"

#include <algorithm>

#include "part/index_space/partition_regions.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::io {

bool read_mesh_part_file(run::command_io& io, std::string_view file_prompt, std::string_view part_prompt,
                         std::string_view illegal_command, std::string& name) {
  if (run::read_word(io, file_prompt, name) != 0) return false;
  // The length is held at zero or more because a negative one would become huge in the cast. A
  // blank answer leaves an empty name and still goes on to the part keywords.
  name.resize(static_cast<std::size_t>(std::max(run::trimmed_length(name), 0)));
  for (;;) {
    // Tested on every pass, so a refused keyword does not lead to another prompt once the run has
    // ended.
    if (io.run_ended) return false;
    std::string keyword;
    if (run::read_keyword(io, part_prompt, keyword) != 0) return false;
    if (run::keyword_is(keyword, "abort")) return false;
    if (run::keyword_is(keyword, "endpart")) return true;
    run::report_input_error(io, illegal_command);
  }
}

bool reset_part_mesh_arrays(run::work_space& ws) { return part::release_part_work_arrays(ws); }

bool digits_to_dof_flags(int32_t code, int32_t& packed) {
  if (code < 0) return false;
  int32_t flags = 0;
  // Digits are taken from the right; code 0 skips the loop and packs to 0.
  for (int32_t rest = code; rest > 0; rest /= 10) {
    const int32_t d = rest % 10;
    if (d < 1 || d > 6) return false;
    // Code 123 sets 64, 8 and 1, giving 73.
    flags |= 1 << (3 * (d - 1));
  }
  packed = flags;
  return true;
}

}  // namespace hf::io
