// IGES reference resolution and validation: at the terminate line, every DE
// pointer of the file's entities becomes an entity index; entities whose
// required references are missing are discarded with warnings (the curves
// and surfaces after them renumbered); transformation chains are composed
// into each entity's matrix, and the derived words of composites, surfaces
// of revolution, tabulated cylinders, offset and trimmed surfaces filled.
#include <vector>

#include "io/iges/iges_file_reader.h"
#include "run/messages/messages.h"
#include "run/state/state_table.h"
#include "run/text/number_text.h"

namespace hf::io {
namespace {

using geometry::iges_directory_words;

// The file's entities: index k from 1 within the file.
class file_entities {
 public:
  file_entities(run::run_context& run, iges_reader_state& st, int32_t before, int32_t count)
      : run_(run), st_(st), before_(before), count_(count) {
    geometry::refresh_iges_pointers(run.ws, st.model.positions);
  }
  int32_t count() const { return count_; }
  int32_t before() const { return before_; }
  // Directory word w of the entity of index e (over the run).
  int32_t& dir(int32_t e, int32_t w) {
    return run_.ws.word(geometry::iges_directory_word(st_.model.positions, e, w));
  }
  bool has_block(int32_t e) { return dir(e, 14) != 0; }
  int32_t type(int32_t e) { return dir(e, 1); }
  int32_t& block(int32_t e, int32_t w) {
    return run_.ws.word(geometry::iges_block_word(st_.model.positions, dir(e, 2), w));
  }
  std::span<int32_t> block_span(int32_t e) {
    const int32_t first = geometry::iges_block_word(st_.model.positions, dir(e, 2), 1);
    return run_.ws.word_range(first, block(e, 1));
  }
  double get_double(int32_t e, int32_t w) { return geometry::block_double(block_span(e), w); }
  void set_double(int32_t e, int32_t w, double d) { geometry::set_block_double(block_span(e), w, d); }

 private:
  run::run_context& run_;
  iges_reader_state& st_;
  int32_t before_;
  int32_t count_;
};

void resolve_pointer(file_entities& f, iges_scanner& sc, int32_t& pointer, bool mark) {
  if (pointer <= 0) return;
  const int32_t d = pointer;
  const int32_t k = std::min(d / 2 + 1, f.count());
  for (int32_t j = k; j >= 1; --j) {
    if (f.dir(f.before() + j, 7) == d) {
      pointer = j + f.before();
      if (mark) f.dir(pointer, 13) = 1;
      return;
    }
  }
  report_missing_directory_entry(sc, d);
  pointer = 0;
}

// The reference fields of an entity's block: (first word, count, marked).
struct reference_field {
  int32_t first, count;
  bool marked;
};

std::vector<reference_field> reference_fields(file_entities& f, int32_t e) {
  switch (f.type(e)) {
    case 102: return {{29, f.block(e, 28), true}};
    case 108: return {{36, 1, true}};
    case 118: case 120: return {{28, 2, true}};
    case 122: return {{28, 1, true}};
    case 140: return {{36, 1, true}};
    case 142: return {{29, 3, true}};
    case 144: return {{28, 1, true}, {31, 1, false}, {41, std::max(0, f.block(e, 30)), false}};
    case 402: return {{5, f.block(e, 4), false}};
    default: return {};
  }
}

// A reference the validation accepts: an entity of the run with a type.
// The evaluated references of curves and analytic surfaces must name an
// entity; the others may be null (-1).
bool is_good(file_entities& f, int32_t ref) { return ref > 0 && f.type(ref) != 0; }
bool is_null_or_good(file_entities& f, int32_t ref) { return ref < 0 || is_good(f, ref); }

// Drops the serial of a discarded curve or surface: the kind's count and
// every higher serial of the file's entities of that kind go down by one.
void drop_serial(file_entities& f, int32_t e, int32_t& counter, bool curves) {
  const int32_t serial = f.block(e, 3);
  --counter;
  for (int32_t k = 1; k <= f.count(); ++k) {
    const int32_t o = f.before() + k;
    if (o == e || !f.has_block(o)) continue;
    const int32_t t = f.type(o);
    const bool same_kind = curves ? geometry::is_iges_curve_type(t, f.dir(o, 9))
                                  : geometry::is_iges_analytic_surface_type(t);
    if (same_kind && f.block(o, 3) > serial) --f.block(o, 3);
  }
}

void unmark(file_entities& f, int32_t ref) {
  if (ref > 0) f.dir(ref, 13) = 0;
}

// The model-space curve of a boundary that is a curve on a surface.
void unmark_model_curve(file_entities& f, int32_t boundary) {
  if (boundary > 0 && f.type(boundary) == 142 && f.has_block(boundary)) unmark(f, f.block(boundary, 31));
}

bool is_bad(file_entities& f, int32_t e) {
  const int32_t t = f.type(e);
  auto ref = [&](int32_t w) { return f.block(e, w); };
  switch (t) {
    case 100: return ref(48) != 0;
    case 104: return ref(29) != 0;
    case 102:
      for (int32_t j = 0; j < ref(28); ++j) {
        const int32_t m = ref(29 + j);
        if (!is_good(f, m)) return true;
        // A point member has no block and weighs nothing; any other member
        // without a block cannot be evaluated.
        if (!f.has_block(m) && f.type(m) != geometry::iges_point) return true;
      }
      return false;
    case 118: case 120: return !is_good(f, ref(28)) || !is_good(f, ref(29));
    case 122: case 140: return !is_good(f, ref(t == 122 ? 28 : 36));
    case 142: return !is_null_or_good(f, ref(29)) || !is_null_or_good(f, ref(30));
    case 144:
      if (!is_null_or_good(f, ref(28)) || !is_null_or_good(f, ref(31))) return true;
      for (int32_t j = 0; j < ref(30); ++j) {
        if (!is_null_or_good(f, ref(41 + j))) return true;
      }
      return false;
    case 402:
      for (int32_t j = 0; j < ref(4); ++j) {
        if (!is_null_or_good(f, ref(5 + j))) return true;
      }
      return false;
    default:
      return false;
  }
}

std::string_view discard_warning(int32_t type) {
  switch (type) {
    case 100: return " warning - illegal IGES circular arc, DE";
    case 104: return " warning - illegal IGES conic arc, DE";
    case 102: return " warning - illegal IGES composite curve, DE";
    case 118: return " warning - illegal IGES ruled surface DE";
    case 120: return " warning - illegal IGES surface of revolution DE";
    case 122: return " warning - illegal IGES tabulated surface DE";
    case 140: return " warning - illegal IGES offset surface DE";
    case 142: return " warning - illegal IGES curve on a parametric surface, DE";
    case 144: return " warning - illegal IGES trimmed parametric surface entity, DE";
    default: return " warning - illegal IGES group associativityentity, DE";
  }
}

void validate_iges_references(file_entities& f, iges_reader_state& st, iges_scanner& sc) {
  auto& serials = st.model.serials;
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t k = 1; k <= f.count(); ++k) {
      const int32_t e = f.before() + k;
      const int32_t t = f.type(e);
      if (t == 0 || !f.has_block(e) || !is_bad(f, e)) continue;
      run::write_message(sc.io, std::string(discard_warning(t)) + run::format_integer(k, 6));
      if (t == 100 || t == 102 || t == 104) drop_serial(f, e, serials.curves, true);
      if (t == 118 || t == 120 || t == 122) drop_serial(f, e, serials.surfaces, false);
      if (t == 142) unmark(f, f.block(e, 31));
      if (t == 144) {
        unmark(f, f.block(e, 28));
        unmark_model_curve(f, f.block(e, 31));
        for (int32_t j = 0; j < f.block(e, 30); ++j) unmark_model_curve(f, f.block(e, 41 + j));
      }
      f.dir(e, 1) = 0;
      changed = true;
    }
  }
}

// Whether the entity's block holds a transformation in words 4-27.
bool holds_transform(file_entities& f, int32_t e) {
  return f.has_block(e) && geometry::carries_iges_transform(f.type(e)) &&
         f.block(e, 1) >= geometry::iges_transform_last_word;
}

// Composes the chain of transformation entities into the entity's matrix;
// a chain longer than the file (a cycle) is cut with a warning. An entity
// whose block has no matrix (structure and instance entities, groups) keeps
// its block as read.
void compose_chain(file_entities& f, iges_scanner& sc, int32_t k) {
  const int32_t e = f.before() + k;
  if (!holds_transform(f, e)) return;
  geometry::iges_transform m = geometry::block_transform(f.block_span(e));
  int32_t steps = 0;
  for (int32_t t = f.dir(e, 4); t > 0; t = f.dir(t, 4)) {
    if (++steps > f.count()) {
      run::write_message(sc.io, " warning - cycling IGES transformation chain cut, DE" + run::format_integer(k, 6));
      break;
    }
    if (f.type(t) != geometry::iges_transformation_matrix || !holds_transform(f, t)) continue;
    geometry::compose_iges_transforms(m, geometry::block_transform(f.block_span(t)));
  }
  if (steps > 0) geometry::set_block_transform(f.block_span(e), m);
}

void fill_derived(run::run_context& run, iges_reader_state& st, file_entities& f, int32_t e) {
  const auto& hooks = st.hooks;
  switch (f.type(e)) {
    case 102: {
      const int32_t n = f.block(e, 28);
      const int32_t first = 30 + 2 * (n / 2);
      for (int32_t j = 0; j < n; ++j) {
        const int32_t m = f.block(e, 29 + j);
        double span = 0;
        bool have = f.type(m) == geometry::iges_point;
        if (!have && f.has_block(m) && hooks.iges_curve_parameter_span) {
          have = hooks.iges_curve_parameter_span(f.block_span(m), f.type(m), span);
        }
        if (have) f.set_double(e, first + 2 * j, span);
      }
      return;
    }
    case 120: {  // set_revolution_axis
      // The axis is a line: its end points in words 28-39.
      const int32_t axis = f.block(e, 28);
      if (!holds_transform(f, axis) || f.block(axis, 1) < 39) return;
      const geometry::iges_transform m = geometry::block_transform(f.block_span(axis));
      double p[6];
      for (int i = 0; i < 6; ++i) p[i] = f.get_double(axis, 28 + 2 * i);
      geometry::transform_iges_point(m, p[0], p[1], p[2]);
      geometry::transform_iges_point(m, p[3], p[4], p[5]);
      for (int i = 0; i < 3; ++i) {
        f.set_double(e, 34 + 2 * i, p[3 + i] - p[i]);
        f.set_double(e, 40 + 2 * i, p[i]);
      }
      return;
    }
    case 122: {  // set_generatrix_vector
      const int32_t directrix = f.block(e, 28);
      if (!hooks.evaluate_iges_curve_point || !f.has_block(directrix)) return;
      auto& sel = st.model.selections;
      sel.curve_position = f.dir(directrix, 2);
      sel.curve_type = f.type(directrix);
      sel.curve_serial = f.block(directrix, 3);
      double x = 0, y = 0, z = 0;
      const int32_t offset = geometry::iges_directory_words * (directrix - 1);
      if (!hooks.evaluate_iges_curve_point(run, st.model, offset, 0.0, x, y, z)) return;
      f.set_double(e, 36, f.get_double(e, 30) - x);
      f.set_double(e, 38, f.get_double(e, 32) - y);
      f.set_double(e, 40, f.get_double(e, 34) - z);
      return;
    }
    default:
      return;
  }
}

// Serial and domain of an offset or trimmed surface by the kind of its base.
void number_by_base(run::run_context& run, iges_reader_state& st, file_entities& f, int32_t e, int32_t base,
                    int32_t base_type, int32_t domain_word) {
  auto& serials = st.model.serials;
  int32_t serial = 0;
  std::array<double, 4> domain{};
  if (base_type == geometry::iges_bspline_surface) {
    serial = ++serials.nurbs_surfaces;
    if (f.has_block(base)) {
      for (int i = 0; i < 4; ++i) domain[static_cast<std::size_t>(i)] = f.get_double(base, 42 + 2 * i);
    }
  } else if (base_type == geometry::iges_plane) {
    serial = ++serials.planes;
  } else {
    serial = ++serials.surfaces;
    if (st.hooks.iges_surface_domain && base > 0) {
      (void)st.hooks.iges_surface_domain(run, st.model, geometry::iges_directory_words * (base - 1), domain);
    }
  }
  for (int i = 0; i < 4; ++i) f.set_double(e, domain_word + 2 * i, domain[static_cast<std::size_t>(i)]);
  f.block(e, 3) = serial;
}

}  // namespace

void resolve_iges_references(run::run_context& run, iges_reader_state& st, iges_scanner& sc,
                             int32_t entities_before, int32_t entity_count) {
  file_entities f(run, st, entities_before, entity_count);
  for (int32_t k = 1; k <= entity_count && !sc.stopped(); ++k) {
    const int32_t e = entities_before + k;
    if (f.type(e) == 0) continue;
    int32_t t = f.dir(e, 4);
    resolve_pointer(f, sc, t, false);
    f.dir(e, 4) = t;
    if (!f.has_block(e)) continue;
    for (const reference_field& r : reference_fields(f, e)) {
      for (int32_t j = 0; j < r.count; ++j) {
        int32_t pointer = f.block(e, r.first + j);
        resolve_pointer(f, sc, pointer, r.marked);
        f.block(e, r.first + j) = pointer;
      }
    }
  }
  if (sc.failed || sc.stopped()) return;
  validate_iges_references(f, st, sc);
  for (int32_t k = 1; k <= entity_count; ++k) {
    const int32_t e = entities_before + k;
    if (f.type(e) == 0 || !f.has_block(e)) continue;
    compose_chain(f, sc, k);
  }
  for (int32_t k = 1; k <= entity_count; ++k) {
    const int32_t e = entities_before + k;
    if (f.type(e) != 0 && f.has_block(e)) fill_derived(run, st, f, e);
  }
  for (int32_t k = 1; k <= entity_count; ++k) {
    const int32_t e = entities_before + k;
    if (f.type(e) != geometry::iges_offset_surface || !f.has_block(e)) continue;
    const int32_t base = f.block(e, 36);
    const int32_t base_type = base > 0 ? f.type(base) : 0;
    f.block(e, 37) = base_type;
    number_by_base(run, st, f, e, base, base_type, 40);
  }
  if (run.state.get_state_word(run::state_word::trimming_off) != 0) return;
  for (int32_t k = 1; k <= entity_count; ++k) {
    const int32_t e = entities_before + k;
    if (f.type(e) != geometry::iges_trimmed_surface || !f.has_block(e)) continue;
    int32_t base = f.block(e, 28);
    int32_t base_type = base > 0 ? f.type(base) : 0;
    f.block(e, 40) = base_type;
    if (base_type == geometry::iges_offset_surface && f.has_block(base)) {
      base_type = f.block(base, 37);
      base = f.block(base, 36);
    }
    number_by_base(run, st, f, e, base, base_type, 32);
    if (base_type == geometry::iges_bspline_surface) ++st.trimmed_nurbs_surfaces;
    else if (base_type != geometry::iges_plane) ++st.trimmed_surfaces;
  }
}

}  // namespace hf::io
