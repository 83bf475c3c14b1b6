// NURBS surfaces by number: sizes, scratch data, transformation and the
// following of offset and trimmed surfaces (see the header).
#include "geometry/nurbs/nurbs_object_table.h"

#include <cstddef>
#include <limits>

#include "run/units/unit_files.h"

namespace hf::geometry {
namespace {

// Selects n through the NURBS list: the entity index, 0 when none.
int32_t select_listed(const iges_evaluation_context& ctx, int32_t n) {
  // Besides returning the index, this sets the shared selection in ctx that the functions below
  // read and modify, so it has to come before they use the selected position or type. Entities are
  // counted from 1, which leaves 0 free to mean none.
  const int32_t k = iges_tables::list_entry(ctx.tables.nurbs_list, n);
  if (!ctx.tables.has_entity(k)) return 0;
  select_nurbs_surface(ctx, n, k);
  return k;
}

// Reads consecutive records into one run of doubles. The last read asks just for what remains, so
// two and a half records' worth takes three reads and does not write past count. A count of 0
// succeeds without reading; a failure leaves the earlier records in out.
bool read_run(run::unit_files& units, run::run_unit unit, double* out, int32_t count, int32_t first_record) {
  int64_t record = first_record;
  int32_t done = 0;
  while (done < count) {
    const int32_t take = std::min(count - done, iges_scratch_record_doubles);
    const std::span<std::byte> bytes(reinterpret_cast<std::byte*>(out + done),
                                     static_cast<std::size_t>(take) * sizeof(double));
    if (units.read_record(run::unit_number(unit), record, bytes) != run::io_ok) return false;
    done += take;
    ++record;
  }
  return true;
}

}  // namespace

bool find_nurbs_surface_entity(const iges_evaluation_context& ctx, int32_t n, int32_t& position, int32_t& offset) {
  const iges_selection& s = ctx.selection->nurbs;
  // The shortcut trusts the selection when its number matches. The test n > 0 keeps a cleared
  // selection, whose number is 0, from matching a request for number 0. One trimmed level is
  // followed here, so the caller gets the surface beneath.
  if (n == s.number && n > 0) {
    position = s.position;
    offset = s.directory_offset;
    if (ctx.selection->shared_type == iges_trimmed_surface) {
      const int32_t base = ctx.tables.block_at(position).int_word(28);
      position = ctx.tables.block_position(base);
      offset = iges_directory_words * (base - 1);
    }
    return true;
  }
  const iges_tables& t = ctx.tables;
  for (int32_t k = 1; k <= t.entity_count(); ++k) {
    const iges_block b = t.entity_block(k);
    const bool trimmed = t.entity_type(k) == iges_trimmed_surface;
    // A trimmed surface is matched by the type held in its word 40, so it qualifies when that
    // names a B-spline surface. The first entity with number n wins, and for a trimmed one the
    // position returned is that of word 28's entity.
    const int32_t candidate = trimmed ? b.int_word(40) : t.entity_type(k);
    if (candidate != iges_bspline_surface || b.object_number() != n) continue;
    const int32_t found = trimmed ? b.int_word(28) : k;
    position = t.block_position(found);
    // Directory offsets count from 0 while entities count from 1, so entity 1 has offset 0.
    offset = iges_directory_words * (found - 1);
    return true;
  }
  report_missing_object(ctx, n, "nurbs surface");
  return false;
}

// Moves the shared selection down from a trimmed surface to an offset surface and from there to
// its base, then reads the sizes from the B-spline block reached. The order matters, because the
// search that follows starts from the selection as left here. After a failure the selection may
// already have been moved.
bool get_nurbs_surface_sizes(const iges_evaluation_context& ctx, int32_t n, nurbs_surface_sizes& sz,
                             nurbs_offset_state& offset) {
  const int32_t k = select_listed(ctx, n);
  offset.is_offset = false;
  if (k == 0) {
    report_missing_object(ctx, n, "nurbs surface");
    return false;
  }
  iges_selection& s = ctx.selection->nurbs;
  // A trimmed surface over an offset surface has the sizes of the offset
  // surface beneath it; its B-spline surface is one step further down.
  if (ctx.selection->shared_type == iges_trimmed_surface) {
    const int32_t base = ctx.tables.block_at(s.position).int_word(28);
    if (ctx.tables.has_entity(base) && ctx.tables.entity_type(base) == iges_offset_surface) {
      s.position = ctx.tables.block_position(base);
      s.directory_offset = iges_directory_words * (base - 1);
      ctx.selection->shared_type = iges_offset_surface;
    }
  }
  if (ctx.selection->shared_type == iges_offset_surface) {
    // The position of the offset block is kept before the selection moves on to the base;
    // load_nurbs_surface needs it later for the distance, indicator and sign.
    offset.offset_position = s.position;
    const int32_t base = ctx.tables.block_at(s.position).int_word(36);
    s.position = ctx.tables.block_position(base);
    s.type = ctx.tables.entity_type(base);
    s.directory_offset = iges_directory_words * (base - 1);
    // The shared type must follow the base: if that is itself trimmed, find_nurbs_surface_entity
    // takes the further step down.
    ctx.selection->shared_type = s.type;
    offset.is_offset = true;
  }
  int32_t position = 0, dir = 0;
  if (!find_nurbs_surface_entity(ctx, n, position, dir)) return false;
  const iges_block b = ctx.tables.block_at(position);
  // The shortcut in the search does not look at the type, so it is tested here before the words
  // are read as B-spline data.
  if (b.type() != iges_bspline_surface) {
    report_missing_object(ctx, n, "nurbs surface");
    return false;
  }
  const int64_t k1 = b.int_word(28), k2 = b.int_word(29), m1 = b.int_word(30), m2 = b.int_word(31);
  // Both directions' knots and four values per control point are counted. With k1 = k2 = 3 and m1
  // = m2 = 3 this gives 8 + 8 = 16 knots and 4 * 4 * 4 = 64 values. The sums are formed in 64 bits
  // and compared with the limit before being narrowed.
  const int64_t nk = (k1 + m1 + 2) + (k2 + m2 + 2), nw = 4 * (k1 + 1) * (k2 + 1);
  // A degree above the last control point index would mean fewer control points than the order,
  // which no B-spline basis allows.
  if (k1 < 0 || k2 < 0 || m1 < 0 || m2 < 0 || m1 > k1 || m2 > k2 || nk + nw > std::numeric_limits<int32_t>::max() / 2) {
    report_missing_object(ctx, n, "nurbs surface");
    return false;
  }
  sz.ou = static_cast<int32_t>(m1 + 1), sz.ov = static_cast<int32_t>(m2 + 1);
  sz.nu = static_cast<int32_t>(k1 + 1), sz.nv = static_cast<int32_t>(k2 + 1);
  sz.nk = static_cast<int32_t>(nk), sz.nw = static_cast<int32_t>(nw);
  sz.prop3 = b.int_word(34);
  sz.u0 = b.double_word(42), sz.u1 = b.double_word(44), sz.v0 = b.double_word(46), sz.v1 = b.double_word(48);
  sz.records = {b.int_word(37), b.int_word(38), b.int_word(39), b.int_word(40)};
  // Leaves n recorded with the position found, so a later search for the same number can take the
  // shortcut.
  s.number = n;
  return true;
}

bool read_iges_scratch_doubles(run::unit_files& units, std::vector<double>& x, int32_t nk, int32_t nw,
                               const std::array<int32_t, 4>& records) {
  if (nk < 0 || nw < 0) return false;
  // Knots and control points share one array, knots first, and load_nurbs_surface splits it at nk.
  // They come from two units, each with its own start record; if the knots fail, the points are
  // not read.
  x.assign(static_cast<std::size_t>(nk) + static_cast<std::size_t>(nw), 0.0);
  return read_run(units, run::run_unit::nurbs_knots, x.data(), nk, records[0]) &&
         read_run(units, run::run_unit::nurbs_points, x.data() + nk, nw, records[2]);
}

void get_nurbs_surface_data_span(const iges_evaluation_context& ctx, int32_t n, int32_t& w11, int32_t& w12) {
  const int32_t k = select_listed(ctx, n);
  // These are the directory words of the listed entity itself; for a trimmed or offset surface the
  // one beneath is not consulted.
  w11 = ctx.tables.directory_word(k, 11);
  w12 = ctx.tables.directory_word(k, 12);
  // Clearing the number makes the next search by number scan the entities instead of relying on
  // this selection.
  ctx.selection->nurbs.number = 0;
}

// A trimmed surface gives the transformation of the surface beneath it. Unlike
// get_nurbs_surface_sizes, this does not step from an offset surface to its base.
bool get_nurbs_surface_transform(const iges_evaluation_context& ctx, int32_t n, iges_transform& m) {
  if (select_listed(ctx, n) == 0) return false;
  int32_t position = 0, dir = 0;
  if (!find_nurbs_surface_entity(ctx, n, position, dir)) return false;
  m = ctx.tables.block_at(position).transform();
  ctx.selection->nurbs.number = n;
  return true;
}

// False covers both a surface that is not listed and one that is not trimmed; neither is reported
// here, and out is left alone.
bool resolve_nurbs_surface_entity(const iges_evaluation_context& ctx, int32_t n, trimmed_surface_boundaries& out) {
  if (select_listed(ctx, n) == 0) return false;
  int32_t r = ctx.selection->nurbs.position;
  if (ctx.selection->shared_type == iges_offset_surface) r = follow_offset_surface(ctx, r);
  if (ctx.selection->shared_type != iges_trimmed_surface) return false;
  get_trimmed_surface_boundaries(ctx, ctx.tables.block_at(r), out);
  return true;
}

nurbs_load_status load_nurbs_surface(const iges_evaluation_context& ctx, run::unit_files& units, int32_t n,
                                     loaded_nurbs_surface& s) {
  nurbs_offset_state offset;
  if (!get_nurbs_surface_sizes(ctx, n, s.sizes, offset)) return nurbs_load_status::missing;
  if (!read_iges_scratch_doubles(units, s.values, s.sizes.nk, s.sizes.nw, s.sizes.records)) {
    return nurbs_load_status::unreadable;
  }
  const nurbs_surface_sizes& z = s.sizes;
  // The spans view s.values rather than owning data, so they hold just as long as that vector is
  // neither resized nor destroyed. The first nk doubles are the knots, the rest the control
  // points.
  s.data = {z.ou, z.ov, z.nu, z.nv, z.prop3, z.u0, z.u1, z.v0, z.v1,
            std::span<const double>(s.values.data(), static_cast<std::size_t>(z.nk)),
            std::span<const double>(s.values.data() + z.nk, static_cast<std::size_t>(z.nw))};
  s.is_offset = offset.is_offset;
  // A plain surface returns here with its offset fields and nets not set, so is_offset has to be
  // checked before they are used.
  if (!s.is_offset) return nurbs_load_status::loaded;
  s.offset_position = offset.offset_position;
  const iges_block b = ctx.tables.block_at(offset.offset_position);
  s.offset.indicator = {b.double_word(28), b.double_word(30), b.double_word(32)};
  s.offset.distance = b.double_word(34);
  s.offset.sign = b.int_word(38);
  // The reference parameters are the middles of the ranges in words 40 to 46: 0 and 4 give 2.
  s.offset.u_ref = (b.double_word(40) + b.double_word(42)) * 0.5;
  s.offset.v_ref = (b.double_word(44) + b.double_word(46)) * 0.5;
  build_nurbs_derivative_nets(s.data, s.nets);
  return nurbs_load_status::loaded;
}

void evaluate_loaded_nurbs(const iges_evaluation_context& ctx, loaded_nurbs_surface& s, std::span<const double> u,
                           std::span<const double> v, std::span<double> x, std::span<double> y,
                           std::span<double> z) {
  if (!s.is_offset) {
    load_nurbs_object(s.data, u, v, x, y, z);
    return;
  }
  // Noted before the call, which receives s.offset by pointer and can fill in the sign. A newly
  // found sign is then written to word 38 of the offset block, where later loads of the surface
  // pick it up.
  const bool undetermined = s.offset.sign == 0;
  load_nurbs_object(s.data, u, v, x, y, z, &s.nets, &s.offset);
  if (undetermined) ctx.tables.block_at(s.offset_position).set_int_word(38, s.offset.sign);
}

bool evaluate_loaded_nurbs_grid(const iges_evaluation_context& ctx, loaded_nurbs_surface& s, double ua, double ub,
                                double va, double vb, int32_t start, bspline_grid_limits& limits,
                                bspline_point_grid& grid) {
  const nurbs_surface_sizes& z = s.sizes;
  bspline_surface b;
  // This description carries orders, counts, knots and the window; the points themselves come from
  // the lines callback below.
  b.ord1 = z.ou, b.ord2 = z.ov, b.m1 = z.nu, b.m2 = z.nv;
  b.knots.assign(s.data.knots.begin(), s.data.knots.end());
  b.polynomial = !s.data.is_rational();
  b.ua = ua, b.ub = ub, b.va = va, b.vb = vb;
  // A plain surface shares the basis rows across a pass's lines; an offset
  // surface is evaluated a line at a time.
  nurbs_line_scratch scratch;
  // Kept outside the callback so that their storage is reused from line to line. The z coordinates
  // go into w because z already names the sizes.
  std::vector<double> x, y, w;
  const bspline_lines_evaluator lines = [&](std::span<const double> at, std::span<const double> across,
                                            bool lines_at_u, std::span<std::array<double, 3>> out) {
    if (!s.is_offset) {
      load_nurbs_lines(s.data, at, across, lines_at_u, out, scratch);
      return;
    }
    const std::size_t count = across.size();
    for (std::size_t k = 0; k < at.size(); ++k) {
      const std::span<const double> one(&at[k], 1);
      x.assign(count, 0.0), y.assign(count, 0.0), w.assign(count, 0.0);
      evaluate_loaded_nurbs(ctx, s, lines_at_u ? one : across, lines_at_u ? across : one, x, y, w);
      for (std::size_t i = 0; i < count; ++i) out[k * count + i] = {x[i], y[i], w[i]};
    }
  };
  // The limits grow by half up to 4,000,000 points and 100,000 lines.
  constexpr bspline_grid_growth growth{.max_points = 4'000'000, .max_lines = 100'000, .factor_num = 3, .factor_den = 2};
  return evaluate_nurbs_surface_grid_growing(b, 2.5e-5f, start, limits, growth, grid, lines);
}

}  // namespace hf::geometry
