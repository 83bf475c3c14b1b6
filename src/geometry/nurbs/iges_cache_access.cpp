// The look-up of an entity in the binary IGES cache in use (see the header).
#include "geometry/nurbs/iges_cache_access.h"

namespace hf::geometry {

iges_cache_status read_cached_iges_entity(const iges_cache_access* cache, int32_t key,
                                          std::vector<int32_t>& words) {
  words.clear();
  if (cache == nullptr || !cache->find_record || !cache->read_record) return iges_cache_status::not_cached;
  if (cache->find_record(key) < 0) return iges_cache_status::not_cached;
  if (!cache->read_record(key, words)) {
    words.clear();
    return iges_cache_status::unreadable;
  }
  return iges_cache_status::read;
}

}  // namespace hf::geometry
