// The copy into a file written in place (replacement_stream::in_place_file):
// its new content is whole in the file aside; the target's new length is
// reserved before its first byte changes, then the content is copied in
// with the ending signals held and the target cut to its length.
#pragma once

#include "run/units/unit_files.h"

namespace hf::run {

// The first step: the content aside flushed and the target's new length
// reserved (where the aside beside the target takes the room it needs, the
// aside is moved to the scratch folder first). Else io_old_file_whole + the
// error, the target untouched; a lack of room is told in r.notes.
[[nodiscard]] int prepare_in_place_copy(replacement_stream& r);

// The second step: the copy, the cut to the new length and the sync. A
// failure cuts the target where the copy stopped (r.cut_at): io_file_cut +
// the error; io_old_file_whole + the error when nothing was written yet;
// io_content_not_synced + the error when only the sync failed.
[[nodiscard]] int copy_in_place(replacement_stream& r);

}  // namespace hf::run
