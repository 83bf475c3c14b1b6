// The list of (item, relative arc length position) pairs ended by ";" that
// the pipe and swept readers share: positions from 0 to 1 and not
// decreasing, at most a given number of pairs, at least two, and the first
// position below the last.
#include <string>

#include "geometry/surfaces/curve_built_surfaces.h"
#include "run/input/number_readers.h"

namespace hf::geometry {

bool read_position_list(surface_reader_context& ctx, surface_reader_call& call, const position_list_words& words,
                        const std::function<bool()>& read_item, std::vector<float>& positions) {
  for (;;) {
    if (!read_item()) return false;
    float s = 0.0f;
    if (!read_surface_value(ctx, words.position_prompt, s)) return false;
    if (s < 0.0f || s > 1.0f) {
      refuse_surface(ctx, call, words.outside_range, reader_status::out_of_range);
      return false;
    }
    if (!positions.empty() && s < positions.back()) {
      refuse_surface(ctx, call, " error - relative arc length positions must be monitonically increasing",
                     reader_status::out_of_range);
      return false;
    }
    positions.push_back(s);
    std::string word;
    const run::list_end end = run::read_list_end(ctx.io, words.next_prompt, word);
    if (end == run::list_end::failed) return false;
    if (end == run::list_end::ended) break;
    if (end == run::list_end::bad_terminator) {
      refuse_surface(ctx, call, words.bad_option, static_cast<reader_status>(6));
      return false;
    }
    if (positions.size() == words.max_pairs) {
      refuse_surface(ctx, call, words.too_many, static_cast<reader_status>(7));
      return false;
    }
  }
  if (positions.size() < 2) {
    refuse_surface(ctx, call, words.too_few, static_cast<reader_status>(8));
    return false;
  }
  if (!(positions.front() < positions.back())) {
    refuse_surface(ctx, call, words.zero_range, static_cast<reader_status>(9));
    return false;
  }
  return true;
}

}  // namespace hf::geometry
