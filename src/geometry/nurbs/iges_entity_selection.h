// Selection of IGES entities by the number under which the rest of the
// program names them (curves, surfaces, planes, NURBS surfaces): the
// look-ups through the entity lists, the directory scans for a number that is
// not selected, the following of offset and trimmed surfaces, the resets and
// the running object numbers the reader gives new blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/nurbs/iges_entity_access.h"

namespace hf::geometry {

// Selection from directory entry k under number n.
void select_iges_curve_entity(const iges_evaluation_context& ctx, int32_t n, int32_t k);
void select_iges_surface(const iges_evaluation_context& ctx, int32_t n, int32_t k);
void select_iges_plane(const iges_evaluation_context& ctx, int32_t n, int32_t k);
void select_nurbs_surface(const iges_evaluation_context& ctx, int32_t n, int32_t k);

// Selects curve n through its list; its type and directory word 12. A
// composite reports its member count and the block word of its member
// weights. False when n is not in the list.
bool select_iges_curve(const iges_evaluation_context& ctx, int32_t n, int32_t& type, int32_t& word_12);
// For n > 0 selects curve n; the current curve's block position r, type and
// directory offset.
void get_iges_curve_data_span(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& type,
                              int32_t& offset);
int32_t get_iges_curve_dir_word_13(const iges_evaluation_context& ctx, int32_t n);

// Block position r, type (the base type for a trimmed surface) and directory
// offset of IGES surface n: the selection when n is selected, else a scan of
// the directory. False (after the missing-object report) when no entity
// carries n.
bool find_iges_surface_entity(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& type,
                              int32_t& offset);
bool find_iges_plane_entity(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& offset);
// Directory words 11 and 12 and the type of IGES surface n; leaves the
// surface number 0.
void get_iges_surface_data_span(const iges_evaluation_context& ctx, int32_t n, int32_t& w11, int32_t& type,
                                int32_t& w12);

// The base's block position of the offset surface at r; the shared type word
// becomes the base's type.
int32_t follow_offset_surface(const iges_evaluation_context& ctx, int32_t r);

// The boundaries of a trimmed surface.
struct trimmed_surface_boundaries {
  int32_t base_number = 0;
  int32_t inner_count = 0;
  int32_t outer_p_curve = 0, outer_m_curve = 0;
  std::vector<int32_t> inner_p_curves, inner_m_curves;
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
};
void get_trimmed_surface_boundaries(const iges_evaluation_context& ctx, const iges_block& b,
                                    trimmed_surface_boundaries& out);
// True for a trimmed surface (its boundaries in out).
bool resolve_iges_surface_entity(const iges_evaluation_context& ctx, int32_t n, trimmed_surface_boundaries& out);

void reset_iges_curve_cache(const iges_evaluation_context& ctx);
void reset_iges_surface_cache(const iges_evaluation_context& ctx);
void reset_nurbs_surface_cache(const iges_evaluation_context& ctx);

// Each advances its counter, stores it as the block's object number and sets
// the transformation to the identity: curves, analytic surfaces, curves on
// surfaces (142), planes.
void new_identity_transform(iges_entity_serials& serials, const iges_block& b);
void new_identity_transform_b(iges_entity_serials& serials, const iges_block& b);
void new_identity_transform_c(iges_entity_serials& serials, const iges_block& b);
void new_identity_transform_d(iges_entity_serials& serials, const iges_block& b);

}  // namespace hf::geometry
