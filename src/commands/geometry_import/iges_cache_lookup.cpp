// The binary IGES cache handed to the IGES surface and curve definitions (see
// the header). A read whose length differs from the index entry is refused
// as unreadable, so a damaged cache never yields a short or overlong record.
#include "commands/geometry_import/iges_cache_lookup.h"

#include <memory>

#include "commands/command_context.h"
#include "io/iges/iges_binary_cache.h"
#include "run/messages/messages.h"

namespace hf::commands {

void install_iges_cache_access(command_context& cc) {
  geometry::iges_cache_access& access = cc.surface_definitions.iges_evaluation.cache;
  // The entry last found: a read follows the look-up of the same key.
  struct last_found {
    int32_t key = 0;
    int32_t words = -1;
  };
  const auto last = std::make_shared<last_found>();
  access.find_record = [&cc, last](int32_t key) {
    int32_t n = 0;
    const int32_t entry = io::find_cached_iges_record(cc.run, cc.iges.cache, key, n);
    *last = {key, entry < 0 ? -1 : n};
    return last->words;
  };
  access.read_record = [&cc, last](int32_t key, std::vector<int32_t>& words) {
    int32_t n = last->words;
    if (last->key != key || n < 0) {
      if (io::find_cached_iges_record(cc.run, cc.iges.cache, key, n) < 0) n = -1;
    }
    if (io::read_iges_cache_entity(cc.run, cc.iges.cache, key, words) != 0) return false;
    if (n < 0 || words.size() != static_cast<std::size_t>(n)) {
      run::write_message(cc.run.io, " error - cannot read IGES binary file");
      run::report_input_error(cc.run.io);
      return false;
    }
    return true;
  };
}

}  // namespace hf::commands
