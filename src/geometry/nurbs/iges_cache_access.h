// The binary IGES cache as the IGES surface and curve definitions see it: a
// look-up by entity key and a read of the stored words. The layer that keeps
// the cache fills the two calls; left empty, no cache is in use and every
// entity is evaluated.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace hf::geometry {

struct iges_cache_access {
  // Data words stored under key in the cache in use; -1 when the key is not
  // there or no cache is in use.
  std::function<int32_t(int32_t key)> find_record;
  // Reads the data words of key; false after the cache's own error report
  // (its message written and an input error reported), also when the record
  // read is not as long as the index says.
  std::function<bool(int32_t key, std::vector<int32_t>& words)> read_record;
};

enum class iges_cache_status : int32_t {
  not_cached = 0,  // evaluate the entity
  read = 1,        // words hold the stored record
  unreadable = 2,  // the entity is cached but its record could not be read (reported)
};

// Looks key up in the cache (null or empty: not cached) and reads its words.
[[nodiscard]] iges_cache_status read_cached_iges_entity(const iges_cache_access* cache, int32_t key,
                                                        std::vector<int32_t>& words);

}  // namespace hf::geometry
