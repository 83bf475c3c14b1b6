// Readers of the beam record file for the merge phase.
#include "merge/beam_records/beam_file_readers.h"

#include <algorithm>

#include "run/scratch/scratch_record_files.h"

namespace hf::merge {
namespace {

// Serves the beam record file to the merge phase as pairs of callbacks, one pair passing on the
// first four words of a record and the other the whole of it. Both pairs work on the same scratch
// file, so a rewind or a read through one moves the other too.
bool read_next_beam(run::run_context& rc, run::beam_record& record) {
  if (rc.scratch.beams.at_end()) return false;
  return rc.scratch.beams.read_next(record) == 0 && !rc.io.run_ended;
}

}  // namespace

beam_record_reader beam_file_reader(run::run_context& rc) {
  // The callbacks hold rc by reference, so rc must outlive the reader.
  return {.rewind = [&rc] { rc.scratch.beams.rewind(); },
          .read_next = [&rc](std::array<int32_t, 4>& first_words) {
            run::beam_record record{};
            if (!read_next_beam(rc, record)) return false;
            std::copy_n(record.begin(), first_words.size(), first_words.begin());
            return true;
          }};
}

mass_beam_records beam_file_mass_records(run::run_context& rc) {
  return {.rewind = [&rc] { rc.scratch.beams.rewind(); },
          .read_next = [&rc](std::array<int32_t, beam_record_words>& record) {
            run::beam_record r{};
            if (!read_next_beam(rc, r)) return false;
            std::copy(r.begin(), r.end(), record.begin());
            return true;
          }};
}

}  // namespace hf::merge
