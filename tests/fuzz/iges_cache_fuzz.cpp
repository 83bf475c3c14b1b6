// Fuzz target of the binary IGES cache: the input is the file of a "useiges"
// command, opened and indexed, then every entity of its index (a bounded
// number) read back as the surface and curve look-ups read it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "io/iges/iges_binary_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace hf;
  constexpr int32_t max_entities_read = 64;
  const std::string path = fuzz::write_input_file("model.igb", data, size);
  const auto rc = fuzz::make_part_run();
  if (!rc) return 0;
  io::iges_cache_state cache;
  if (io::open_iges_cache_file(*rc, cache, path) == 0) {
    // Index entries: key, file, start position, data words + 2.
    const int32_t offset = rc->ws.get_ws_array_offset(run::ws_slot::iges_cache_index);
    std::vector<int32_t> keys;
    for (int32_t e = 0; e < cache.entry_count && e < max_entities_read; ++e) {
      keys.push_back(rc->ws.word(offset + e * io::iges_cache_index_words));
    }
    std::vector<int32_t> words;
    for (int32_t key : keys) {
      int32_t n = 0;
      if (io::find_cached_iges_record(*rc, cache, key, n) >= 0) (void)io::read_iges_cache_entity(*rc, cache, key, words);
    }
  }
  io::reset_iges_cache_reading(cache);
  return 0;
}
