// Look-ups and selections of IGES entities by number (see the header).
#include "geometry/nurbs/iges_entity_selection.h"

#include <string_view>

namespace hf::geometry {
namespace {

// Selects entity k (object number n) into slot and notes its type in type.
void select_entry(const iges_evaluation_context& ctx, int32_t n, int32_t k, iges_selection& slot, int32_t& type) {
  // k must be an existing entity, since k = 0 would give the offset -14; the callers in these
  // functions test has_entity first. The whole slot is replaced, and the type is also copied to
  // the word the caller names.
  slot = {n, iges_directory_words * (k - 1), ctx.tables.entity_type(k), ctx.tables.block_position(k)};
  type = slot.type;
}

// The cached selection s when it holds object n: its block position and
// directory offset.
bool take_cached(const iges_selection& s, int32_t n, int32_t& position, int32_t& offset) {
  // The test for n <= 0 keeps the marks -1 and 0 of an empty or released slot from matching a
  // request.
  if (n != s.number || n <= 0) return false;
  position = s.position;
  offset = s.directory_offset;
  return true;
}

// The block position and directory offset of entity k found by a scan for
// object n; k == 0 reports the object missing as `what`.
bool take_found(const iges_evaluation_context& ctx, int32_t n, int32_t k, std::string_view what, int32_t& position,
                int32_t& offset) {
  // The scan answers 0 for no match, and only this path writes the missing-object report.
  if (k == 0) {
    report_missing_object(ctx, n, what);
    return false;
  }
  position = ctx.tables.block_position(k);
  offset = iges_directory_words * (k - 1);
  return true;
}

// Scans the directory for the entity of the kind carrying number n; for a
// trimmed surface the candidate type is its base's (block word 40) and the
// result is the base. Returns the entity index, 0 when none.
template <class Accept>
int32_t scan_directory(const iges_tables& t, int32_t n, Accept accept, int32_t& type) {
  // The first match in directory order wins. The number compared is the object number in block
  // word 3, which is not the place in a list.
  for (int32_t k = 1; k <= t.entity_count(); ++k) {
    const iges_block b = t.entity_block(k);
    int32_t candidate = t.entity_type(k);
    const bool trimmed = candidate == iges_trimmed_surface;
    // A trimmed surface is judged by its base's type but matched by its own object number. The
    // caller then gets the base entity from word 28, so later reads go to the base's block.
    if (trimmed) candidate = b.int_word(40);
    if (!accept(candidate) || b.object_number() != n) continue;
    type = candidate;
    return trimmed ? b.int_word(28) : k;
  }
  return 0;
}

}  // namespace

void select_iges_curve_entity(const iges_evaluation_context& ctx, int32_t n, int32_t k) {
  select_entry(ctx, n, k, ctx.selection->curve, ctx.selection->curve_type);
}

// Surface, plane and NURBS selections write the same type word, so selecting one of them changes
// the type seen for the others.
void select_iges_surface(const iges_evaluation_context& ctx, int32_t n, int32_t k) {
  select_entry(ctx, n, k, ctx.selection->surface, ctx.selection->shared_type);
}

void select_iges_plane(const iges_evaluation_context& ctx, int32_t n, int32_t k) {
  select_entry(ctx, n, k, ctx.selection->plane, ctx.selection->shared_type);
}

void select_nurbs_surface(const iges_evaluation_context& ctx, int32_t n, int32_t k) {
  select_entry(ctx, n, k, ctx.selection->nurbs, ctx.selection->shared_type);
}

// Here n is the place in the curve list. On failure type and word_12 keep the caller's values.
bool select_iges_curve(const iges_evaluation_context& ctx, int32_t n, int32_t& type, int32_t& word_12) {
  const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
  iges_selection_state& s = *ctx.selection;
  // Cleared before the look-up, so neither a failed selection nor a simple curve keeps the member
  // count of an earlier composite.
  s.member_count = 0;
  if (!ctx.tables.has_entity(k)) return false;
  select_iges_curve_entity(ctx, n, k);
  type = s.curve.type;
  word_12 = ctx.tables.directory_word(k, 12);
  s.curve_word_12 = word_12;
  if (type == iges_composite_curve) {
    const iges_block b = ctx.tables.block_at(s.curve.position);
    const int32_t members = b.int_word(28);
    s.member_count = members > 0 ? members : 0;
    // The same start word as in curve_parameter_range, and the two must stay in step. With 5
    // members the weights start at word 34.
    s.member_weight_word = 30 + 2 * (s.member_count / 2);
  }
  return true;
}

void get_iges_curve_data_span(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& type,
                              int32_t& offset) {
  // With n of 0 or less, or a number that leads to no entity, nothing is selected and the answers
  // describe the curve that was current before.
  if (n > 0) {
    const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
    if (ctx.tables.has_entity(k)) select_iges_curve_entity(ctx, n, k);
  }
  position = ctx.selection->curve.position;
  type = ctx.selection->curve.type;
  offset = ctx.selection->curve.directory_offset;
}

int32_t get_iges_curve_dir_word_13(const iges_evaluation_context& ctx, int32_t n) {
  const int32_t k = iges_tables::list_entry(ctx.tables.curve_list, n);
  if (!ctx.tables.has_entity(k)) return 0;
  // The query also makes the curve current, as a side effect callers must allow for; composite
  // member words are not refreshed here.
  select_iges_curve_entity(ctx, n, k);
  return ctx.tables.directory_word(k, 13);
}

bool find_iges_surface_entity(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& type,
                              int32_t& offset) {
  if (take_cached(ctx.selection->surface, n, position, offset)) {
    type = ctx.selection->shared_type;
    // Gives the type of the base, as the scan does for a trimmed surface.
    if (type == iges_trimmed_surface) type = ctx.tables.block_at(position).int_word(40);
    return true;
  }
  // A scan does not fill the selection, so repeated requests for an unselected surface walk the
  // directory each time.
  const int32_t k = scan_directory(ctx.tables, n, is_iges_analytic_surface_type, type);
  return take_found(ctx, n, k, "IGES surface", position, offset);
}

bool find_iges_plane(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& offset) {
  if (take_cached(ctx.selection->plane, n, position, offset)) return true;
  int32_t type = 0;
  // The type is not handed on, as the predicate admits planes only. A trimmed surface whose word
  // 40 names a plane matches too and yields its base.
  const int32_t k = scan_directory(ctx.tables, n, [](int32_t t) { return t == iges_plane; }, type);
  return take_found(ctx, n, k, "IGES plane surface", position, offset);
}

void get_iges_surface_data_span(const iges_evaluation_context& ctx, int32_t n, int32_t& w11, int32_t& type,
                                int32_t& w12) {
  const int32_t k = iges_tables::list_entry(ctx.tables.surface_list, n);
  // Cleared first, so a missing surface answers zeros in all three words.
  w11 = w12 = type = 0;
  if (!ctx.tables.has_entity(k)) return;
  select_iges_surface(ctx, n, k);
  type = ctx.tables.entity_type(k);
  if (type == iges_trimmed_surface) type = ctx.tables.entity_block(k).int_word(40);
  w11 = ctx.tables.directory_word(k, 11);
  w12 = ctx.tables.directory_word(k, 12);
  // Number 0 keeps take_cached from using this selection, so the next find_iges_surface_entity
  // scans the directory. Position, offset and shared type stay set.
  ctx.selection->surface.number = 0;
}

int32_t follow_offset_surface(const iges_evaluation_context& ctx, int32_t r) {
  // Word 36 of the offset surface is the entity index of its base. Only the shared type moves to
  // the base; the surface slot still describes the offset surface. One level is followed.
  const int32_t base = ctx.tables.block_at(r).int_word(36);
  ctx.selection->shared_type = ctx.tables.entity_type(base);
  return ctx.tables.block_position(base);
}

void get_trimmed_surface_boundaries(const iges_evaluation_context& ctx, const iges_block& b,
                                    trimmed_surface_boundaries& out) {
  const iges_tables& t = ctx.tables;
  // Numbers are read through entity_block, so a reference to no entity ends as 0 instead of
  // failing.
  out.base_number = t.entity_block(b.int_word(28)).object_number();
  out.inner_count = b.int_word(30) > 0 ? b.int_word(30) : 0;
  // A boundary is an entity of its own whose words 30 and 31 refer to the two curves. Both are
  // turned from entity indices into object numbers.
  const auto curves_of = [&](int32_t boundary, int32_t& p, int32_t& m) {
    const iges_block c = t.entity_block(boundary);
    p = t.entity_block(c.int_word(30)).object_number();
    m = t.entity_block(c.int_word(31)).object_number();
  };
  curves_of(b.int_word(31), out.outer_p_curve, out.outer_m_curve);
  out.inner_p_curves.assign(static_cast<std::size_t>(out.inner_count), 0);
  out.inner_m_curves.assign(static_cast<std::size_t>(out.inner_count), 0);
  for (int32_t i = 1; i <= out.inner_count; ++i) {
    // The inner boundaries start at word 41, just after the base type in word 40.
    curves_of(b.int_word(40 + i), out.inner_p_curves[static_cast<std::size_t>(i - 1)],
              out.inner_m_curves[static_cast<std::size_t>(i - 1)]);
  }
  out.u0 = b.double_word(32);
  out.u1 = b.double_word(34);
  out.v0 = b.double_word(36);
  out.v1 = b.double_word(38);
}

bool resolve_iges_surface_entity(const iges_evaluation_context& ctx, int32_t n, trimmed_surface_boundaries& out) {
  const int32_t k = iges_tables::list_entry(ctx.tables.surface_list, n);
  if (!ctx.tables.has_entity(k)) return false;
  select_iges_surface(ctx, n, k);
  int32_t r = ctx.selection->surface.position;
  // The order matters: the selection sets the shared type, following an offset surface replaces it
  // by the base's type, and only then is it tested for a trimmed surface. On false, out is
  // untouched but the surface selection has already changed.
  if (ctx.selection->shared_type == iges_offset_surface) r = follow_offset_surface(ctx, r);
  if (ctx.selection->shared_type != iges_trimmed_surface) return false;
  get_trimmed_surface_boundaries(ctx, ctx.tables.block_at(r), out);
  return true;
}

// Only the number is cleared. The position, type and offset of the last selection can still be
// read, but no positive number matches the slot any more.
void reset_iges_curve_cache(const iges_evaluation_context& ctx) { ctx.selection->curve.number = -1; }
void reset_iges_surface_cache(const iges_evaluation_context& ctx) { ctx.selection->surface.number = -1; }
void reset_nurbs_surface_cache(const iges_evaluation_context& ctx) { ctx.selection->nurbs.number = -1; }

namespace {
// The counter is raised before use, so a counter at 0 numbers its first block 1. The block is
// const, yet the writes go through its span into the parameter words.
void number_block(int32_t& counter, const iges_block& b) {
  ++counter;
  b.set_int_word(3, counter);
  iges_transform m;
  set_identity_transform(m);
  b.set_transform(m);
}
}  // namespace

// Each kind has its own counter, so a curve and a surface can carry the same object number. This
// is why scan_directory tests the type together with the number.
void new_identity_transform(iges_entity_serials& s, const iges_block& b) { number_block(s.curves, b); }
void new_identity_transform_b(iges_entity_serials& s, const iges_block& b) { number_block(s.surfaces, b); }
void new_identity_transform_c(iges_entity_serials& s, const iges_block& b) { number_block(s.curves_on_surfaces, b); }
void new_identity_transform_d(iges_entity_serials& s, const iges_block& b) { number_block(s.planes, b); }

}  // namespace hf::geometry
