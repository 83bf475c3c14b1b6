// The beam record file as the element deletion reads and marks it: records of
// 30 words (ends in words 1-2, the orientation node in word 3, the material in
// word 4), numbered from 1 in file order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

namespace hf::merge {

inline constexpr int beam_access_record_words = 30;
using beam_access_record = std::array<int32_t, beam_access_record_words>;

// Every member unset: the model has no beam records to read, so no beam is
// deleted and the node bits count no beam. read_next answers false when no
// record is left or a read failed; rewrite writes record n in its place.
struct beam_record_access {
  std::function<int32_t()> size;
  std::function<void()> rewind;
  std::function<bool(beam_access_record& record)> read_next;
  std::function<bool(int32_t n, const beam_access_record& record)> rewrite;

  bool is_set() const { return size && rewind && read_next && rewrite; }
};

}  // namespace hf::merge
