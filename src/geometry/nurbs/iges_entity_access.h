// Access to the IGES tables the reader leaves in the work space: directory
// entries and parameter blocks addressed by entity index and relative block
// position, doubles stored as two words, the per-kind entity lists, the
// selection words of the current curve, surface, plane and NURBS surface, and
// the 3 x 4 transformations of the blocks.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "geometry/iges_model/iges_entity_records.h"
#include "geometry/nurbs/iges_cache_access.h"

namespace hf::geometry {

// Point by the whole transformation, in place.
inline void apply_transform(const iges_transform& m, double& x, double& y, double& z) {
  transform_iges_point(m, x, y, z);
}
// Vector by the rotation only, in place.
void rotate_vector(const iges_transform& m, double& x, double& y, double& z);

// A parameter block: word 1 its length, 2 its type, 3 the object number,
// 4-27 the transformation, parameters from word 28. Words count from 1. A
// view is valid until the next growth of the work space.
struct iges_block {
  std::span<int32_t> words;

  bool has_word(int32_t w) const { return w >= 1 && static_cast<std::size_t>(w) <= words.size(); }
  int32_t int_word(int32_t w) const { return has_word(w) ? words[static_cast<std::size_t>(w - 1)] : 0; }
  void set_int_word(int32_t w, int32_t v) const {
    if (has_word(w)) words[static_cast<std::size_t>(w - 1)] = v;
  }
  // The double in words w, w + 1 (memory order); 0 outside the block.
  double double_word(int32_t w) const {
    if (!has_word(w) || !has_word(w + 1)) return 0.0;
    double d;
    std::memcpy(&d, &words[static_cast<std::size_t>(w - 1)], sizeof d);
    return d;
  }
  void set_double_word(int32_t w, double d) const {
    if (!has_word(w) || !has_word(w + 1)) return;
    std::memcpy(&words[static_cast<std::size_t>(w - 1)], &d, sizeof d);
  }
  // The k-th double (from 1) of a run starting at word w.
  double double_at(int32_t w, int32_t k) const { return double_word(w + 2 * (k - 1)); }
  int32_t type() const { return int_word(2); }
  int32_t object_number() const { return int_word(3); }
  iges_transform transform() const;
  void set_transform(const iges_transform& m) const;
};

// The selection of one kind: number (-1 none), directory offset 14(k - 1),
// type and relative block position.
struct iges_selection {
  int32_t number = -1;
  int32_t directory_offset = 0;
  int32_t type = 0;
  int32_t position = 0;
};

// The selections of the evaluation, one a kind, with the current composite's
// member words. The IGES surface, plane and NURBS selections share one type
// word (the type last selected by any of them).
struct iges_selection_state {
  iges_selection curve;
  int32_t curve_type = 0;
  int32_t member_count = 0;         // of the current composite; 0 otherwise
  int32_t member_weight_word = 0;   // block word of its member weights
  int32_t curve_word_12 = 0;        // directory word 12 of the curve last selected
  iges_selection surface, plane, nurbs;
  int32_t shared_type = 0;
};

// The IGES tables: the directory (slot 64, 14 words an entity), the
// parameter words (slot 65; the block at relative position r begins at
// element r + 2) and the four entity lists (word n: the entity index of the
// n-th entity of the kind). Built afresh from the work space before each use.
struct iges_tables {
  std::span<int32_t> directory;
  std::span<int32_t> parameters;
  int32_t directory_length = 0;  // used words of the directory
  std::span<const int32_t> nurbs_list, surface_list, plane_list, curve_list;

  int32_t entity_count() const { return directory_length / iges_directory_words; }
  bool has_entity(int32_t k) const { return k >= 1 && k <= entity_count(); }
  // Directory word w (from 1) of entity k; 0 for a missing entity.
  int32_t directory_word(int32_t k, int32_t w) const;
  void set_directory_word(int32_t k, int32_t w, int32_t v) const;
  int32_t entity_type(int32_t k) const { return directory_word(k, 1); }
  int32_t block_position(int32_t k) const { return directory_word(k, 2); }
  // The block at relative position r; empty when it lies outside slot 65.
  iges_block block_at(int32_t r) const;
  iges_block entity_block(int32_t k) const { return has_entity(k) ? block_at(block_position(k)) : iges_block{}; }
  // Entity index of word n of a list; 0 when n is outside it.
  static int32_t list_entry(std::span<const int32_t> list, int32_t n);
};

// The evaluation context: the tables, the selection words, the matrix option
// ("igesfx"), the writer of the missing-object report (an input error) and
// the binary IGES cache in use (null: none).
struct iges_evaluation_context {
  iges_tables tables;
  iges_selection_state* selection = nullptr;
  int32_t matrix_option = 0;
  std::function<void(std::string_view message)> report_missing;
  const iges_cache_access* cache = nullptr;
};

// "Could not find object number nnn of type <text>", then the input-error
// report of the context.
void report_missing_object(const iges_evaluation_context& ctx, int32_t n, std::string_view text);

// The transformation of a block in single precision: T, and R column by
// column (matrix option 0) or row by row (option 1).
void transform_to_single(const iges_transform& m, int32_t matrix_option, std::array<float, 3>& t,
                         std::array<float, 9>& r);

}  // namespace hf::geometry
