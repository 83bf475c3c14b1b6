// Re-mapping of part data: the lay-out of the node arrays from the index and
// coordinate lists and the replay of the position records of region list 5.
#include "part/completion/part_remap.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>

#include "part/index_space/index_progression.h"
#include "part/index_space/part_history.h"
#include "part/interpolation/region_node_flags.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/live_tests.h"
#include "part/region_commands/node_placement_commands.h"
#include "part/spacing/edge_distribution.h"
#include "part/transformations/coordinate_transformations.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part {
namespace {

using position_fields = std::array<int32_t, node_placement_record_fields>;

// Fields of a position record (field n at [n - 1]).
constexpr std::size_t kind_field = 6;
constexpr std::array<std::size_t, 3> flag_fields{7, 9, 11};    // 8, 10, 12: 0 the coordinate is given
constexpr std::array<std::size_t, 3> value_fields{8, 10, 12};  // 9, 11, 13
constexpr std::size_t matrix_field = 13;                       // 14-22
constexpr std::size_t translation_field = 22;                  // 23-25

// The status bit of a known coordinate of a partly given vertex: -13 - m.
constexpr std::array<int32_t, 3> known_bits{1, 2, 4};
constexpr int32_t all_known = 7;

// The record keeps reals as bit patterns in integer words, so the bits are reinterpreted, not
// converted: the word 1065353216 is 1.0.
float real_field(const position_fields& f, std::size_t n) { return std::bit_cast<float>(f[n]); }

// The status of a partly given vertex after coordinate c became known;
// every other code stays.
int32_t with_known_coordinate(int32_t code, int c) {
    if (!status_is_dead(code)) return code;
    // The code is turned back into its bit mask, the new bit is added and the mask is coded again.
    // From -14 (x known, mask 1), learning y gives mask 3 and code -16; learning z then gives 7,
    // which becomes given_corner. Setting a coordinate that is already known changes nothing.
    const int32_t m = (node_status::dead_last - code) | known_bits[static_cast<std::size_t>(c)];
    return m == all_known ? node_status::given_corner : node_status::dead_last - m;
}

// Vertices with partly given coordinates are left out of a transformation.
bool may_transform(int32_t code) { return !status_is_dead(code); }

// The box of an index progression (reduced indices) and its three lists.
struct progression_box {
    // The spans in lists view the arrays in saved, so a box is filled and used in place; the views
    // in a copy would still point into the first box.
    index_progression saved;
    std::array<std::span<const int32_t>, 3> lists{};
    std::array<int32_t, 3> low{}, high{};
};

// Replays the records of the position list one after another. run puts the current record in f_,
// and the methods that act on vertices, nodes and progressions read it from there instead of
// taking it as an argument. A transformation record also has to go through load_transformation
// before the first transform_node. The context and the node arrays are held by reference and must
// outlive the object.
class position_replay {
 public:
    position_replay(const position_replay_context& ctx, part_node_arrays& nodes)
        : ctx_(ctx),
          nodes_(nodes),
          space_(ctx.lists.space),
          flags_{ctx.element_order, ctx.lists.lists.region_skip_threshold} {}

    // Records take effect in list order, each on the positions its predecessors left, so a move
    // that follows a set shifts the newly set position. A mode other than replay_vertices is taken
    // as a replay on all nodes.
    remap_status run(int32_t mode) {
        rewind_region_list(ctx_.lists.lists, region_list::node_positions);
        for (;;) {
            int32_t sequence = 0;
            int32_t end_flag = 0;
            if (next_region_with_sequence(ctx_.lists, region_list::node_positions, sequence, end_flag) !=
                region_list_status::ok) {
                // The replay stops at the fault; the records before it have already changed the
                // nodes.
                return remap_status::list_fault;
            }
            if (end_flag != 0) return remap_status::done;
            std::copy_n(space_.current_region.begin(), f_.size(), f_.begin());
            if (mode == replay_vertices) {
                replay_on_vertices(sequence);
            } else {
                replay_on_nodes(sequence);
            }
        }
    }

 private:
    // The count is capped at the length of the map arrays, so an index accepted against it can be
    // used to read them.
    int32_t count(std::size_t d) const { return std::min(space_.reduced_index_counts[d], max_indices_per_direction); }
    int32_t extent(std::size_t d) const { return d == 0 ? nodes_.ni : d == 1 ? nodes_.nj : nodes_.nk; }

    // The full index of reduced index r of direction d; 0 for a null
    // partition, an index outside the direction or outside the node arrays.
    int32_t full(std::size_t d, int32_t r) const {
        // One result, 0, covers every reason for having no node, so callers need a single test
        // before they form a word position.
        if (r < 1 || r > count(d)) return 0;
        const int32_t f = std::abs(space_.reduced_index_maps[d][static_cast<std::size_t>(r - 1)]);
        return f <= extent(d) ? f : 0;
    }
    std::size_t word(int32_t I, int32_t J, int32_t K) const { return nodes_.node_position(I, J, K); }

    // --- what a record does to one node ---

    void set_node(std::size_t w) {
        std::array<real_words*, 3> arrays{&nodes_.x, &nodes_.y, &nodes_.z};
        for (int c = 0; c < 3; ++c) {
            const std::size_t cs = static_cast<std::size_t>(c);
            // A non-zero flag means the record does not give this coordinate: both its value and
            // its known bit are left alone.
            if (f_[flag_fields[cs]] != 0) continue;
            arrays[cs]->set(w, real_field(f_, value_fields[cs]));
            // The status advances with each coordinate, so a record that gives x and y takes a
            // vertex from -13 through -14 to -16.
            nodes_.status[w] = with_known_coordinate(nodes_.status[w], c);
        }
    }
    void move_node(std::size_t w) {
        // Only coordinates change here. Unlike set_node, a move makes no coordinate known, so a
        // partly given vertex keeps its code.
        std::array<real_words*, 3> arrays{&nodes_.x, &nodes_.y, &nodes_.z};
        for (std::size_t c = 0; c < 3; ++c) {
            if (f_[flag_fields[c]] != 0) continue;
            arrays[c]->set(w, (*arrays[c])[w] + real_field(f_, value_fields[c]));
        }
    }
    // Through Cartesian coordinates in a cylindrical or spherical part; the
    // single node is converted whatever its status.
    void transform_node(std::size_t w) {
        // A matrix can mix all three coordinates, so one unknown coordinate would spoil the known
        // ones.
        if (!may_transform(nodes_.status[w])) return;
        // A stand-alone live status goes to the conversions in place of the node's own, which is
        // neither consulted by them nor changed.
        int32_t live_code = node_status::plain;
        part_node_arrays one;
        // These are one-word views into the part's arrays, so the set calls below write straight
        // back to the node.
        one.x = real_words(nodes_.x.words().subspan(w, 1));
        one.y = real_words(nodes_.y.words().subspan(w, 1));
        one.z = real_words(nodes_.z.words().subspan(w, 1));
        one.status = std::span<int32_t>(&live_code, 1);
        const grid_line line{1, 1, 1, 0, 0, 0, 1};
        std::array<float, 3> store{};
        // When the conversion does not succeed, the matrix is not applied to the node.
        if (line_to_cartesian(ctx_.coordinate_kind, one, line, store) != coordinate_status::ok) return;
        const std::array<float, 3> moved =
            apply_transformation(std::span<const float, 9>(matrix_), std::span<const float, 3>(translation_),
                                 {one.x[0], one.y[0], one.z[0]});
        one.x.set(0, moved[0]);
        one.y.set(0, moved[1]);
        one.z.set(0, moved[2]);
        (void)line_from_cartesian(ctx_.coordinate_kind, one, line, store, ctx_.zero_tolerance);
    }
    void load_transformation() {
        // With m = 0 this reads f_[13], field 14 of the record; the last translation word is
        // f_[24], field 25. The values stay in place until the next transformation record replaces
        // them.
        for (std::size_t m = 0; m < matrix_.size(); ++m) matrix_[m] = real_field(f_, matrix_field + m);
        for (std::size_t t = 0; t < translation_.size(); ++t) translation_[t] = real_field(f_, translation_field + t);
    }

    void reset_flags_around(int32_t I1, int32_t J1, int32_t K1, int32_t I2, int32_t J2, int32_t K2) {
        reset_region_node_flags(flags_, nodes_.status, nodes_.ni, nodes_.nj, nodes_.nk, 0, I1, -1, J1, -1, K1, -1, I2,
                                1, J2, 1, K2, 1);
    }

    // --- mode 1: vertices only ---

    void replay_on_vertices(int32_t sequence) {
        const int32_t kind = f_[kind_field];
        // A copy is taken out first because its fields 4-6 name the source vertex; the loops below
        // would read them as upper bounds.
        if (kind == static_cast<int32_t>(node_placement_code::copy)) {
            copy_vertex();
            return;
        }
        // Loaded once for each record, before act runs, since transform_node takes the matrix from
        // the members.
        if (kind == static_cast<int32_t>(node_placement_code::transform) ||
            kind == static_cast<int32_t>(node_placement_code::transform_progression)) {
            load_transformation();
        }
        const auto act = [this, kind](std::size_t w) {
            switch (static_cast<node_placement_code>(kind)) {
                case node_placement_code::set:
                    set_node(w);
                    break;
                case node_placement_code::move:
                case node_placement_code::move_progression:
                    move_node(w);
                    break;
                case node_placement_code::transform:
                case node_placement_code::transform_progression:
                    transform_node(w);
                    break;
                default:
                    break;
            }
        };
        // Of the kinds left, these three hold a box in fields 1-6. Reversed bounds give loops that
        // do not run.
        if (kind == static_cast<int32_t>(node_placement_code::set) ||
            kind == static_cast<int32_t>(node_placement_code::move) ||
            kind == static_cast<int32_t>(node_placement_code::transform)) {
            // Indices outside the direction have no vertex: the loops stay inside it.
            const auto first = [this](std::size_t d) { return std::max(f_[d], 1); };
            const auto last = [this](std::size_t d) { return std::min(f_[d + 3], count(d)); };
            for (int32_t i = first(0); i <= last(0); ++i) {
                const int32_t I = full(0, i);
                if (I == 0) continue;
                for (int32_t j = first(1); j <= last(1); ++j) {
                    const int32_t J = full(1, j);
                    if (J == 0) continue;
                    for (int32_t k = first(2); k <= last(2); ++k) {
                        const int32_t K = full(2, k);
                        if (K != 0) act(word(I, J, K));
                    }
                }
            }
            return;
        }
        if (kind != static_cast<int32_t>(node_placement_code::move_progression) &&
            kind != static_cast<int32_t>(node_placement_code::transform_progression)) {
            return;  // not a position kind
        }
        progression_box box;
        // A progression that cannot be restored drops this record only; run goes on with the next
        // one.
        if (!restore_progression(sequence, box)) return;
        for (int32_t i = box.low[0]; i <= box.high[0]; ++i) {
            const int32_t I = full(0, i);
            if (I == 0) continue;
            for (int32_t j = box.low[1]; j <= box.high[1]; ++j) {
                const int32_t J = full(1, j);
                if (J == 0) continue;
                for (int32_t k = box.low[2]; k <= box.high[2]; ++k) {
                    const int32_t K = full(2, k);
                    if (K == 0) continue;
                    // The box spans the smallest to the largest listed index, so it also holds
                    // vertices that are not in the progression and have to be tested one by one.
                    // The three zeros ask about a vertex, an entity with no extent. In these
                    // records f_[0] is passed to the test and is not a lower bound.
                    if (entity_in_progression(f_[0], i, j, k, 0, 0, 0, box.lists[0], box.lists[1], box.lists[2]) == 0) {
                        continue;
                    }
                    act(word(I, J, K));
                }
            }
        }
    }

    // q: the source vertex's coordinates onto the target vertex. True when copied.
    bool copy_vertex() {
        // Fields 1-3 are the target and 4-6 the source, so the data runs from the second triple to
        // the first.
        const int32_t I = full(0, f_[0]), J = full(1, f_[1]), K = full(2, f_[2]);
        const int32_t Is = full(0, f_[3]), Js = full(1, f_[4]), Ks = full(2, f_[5]);
        if (I == 0 || J == 0 || K == 0 || Is == 0 || Js == 0 || Ks == 0) return false;
        const std::size_t to = word(I, J, K), from = word(Is, Js, Ks);
        // The coordinates are copied without the status, so the target keeps the code it had.
        nodes_.x.set(to, nodes_.x[from]);
        nodes_.y.set(to, nodes_.y[from]);
        nodes_.z.set(to, nodes_.z[from]);
        return true;
    }

    // The progression saved under the record's command, and its box.
    bool restore_progression(int32_t sequence, progression_box& box) {
        std::array<std::span<int32_t>, 3> lists{};
        for (std::size_t d = 0; d < 3; ++d) lists[d] = std::span<int32_t>(box.saved.lists[d]);
        if (restore_index_progression(ctx_.lists.ws, sequence, lists, box.saved.counts) != history_status::ok) {
            return false;
        }
        for (std::size_t d = 0; d < 3; ++d) {
            // The restored count is clamped before it becomes a span length, so the view cannot
            // run past the stored list.
            const auto n = static_cast<std::size_t>(std::clamp(box.saved.counts[d], 0, progression_list_entries));
            box.lists[d] = std::span<const int32_t>(box.saved.lists[d].data(), n);
            // These starting values make the box empty when the list has no non-zero entry: low
            // stays above high and the loops do not run.
            box.low[d] = std::numeric_limits<int32_t>::max();
            box.high[d] = 0;
            for (const int32_t v : box.lists[d]) {
                if (v == 0) continue;
                // Entries may be signed, and the box needs the index alone: 3, 0, -7 gives low 3
                // and high 7.
                box.low[d] = std::min(box.low[d], std::abs(v));
                box.high[d] = std::max(box.high[d], std::abs(v));
            }
            // Capping high is enough: if low too lies beyond the direction, it ends up above high
            // and the box is empty.
            box.high[d] = std::min(box.high[d], count(d));
        }
        return true;
    }

    // --- mode 2: every node of each region ---

    // The full box of the record's region, each bound on a null partition
    // moved one index inward once; false when a bound still has no full index.
    bool full_region_box(std::array<int32_t, 3>& lo, std::array<int32_t, 3>& hi) const {
        for (std::size_t d = 0; d < 3; ++d) {
            int32_t a = f_[d], b = f_[d + 3];
            // In this mode a bound outside the direction drops the whole record, whereas
            // replay_on_vertices clips the box to the direction.
            if (a < 1 || a > count(d) || b < 1 || b > count(d)) return false;
            // With map entries 1, 5, 0, 9, 13, the box 3-5 starts at index 4 and covers nodes
            // 9-13, and the box 1-3 ends at index 2 and covers nodes 1-5. Only one step is taken,
            // so two null entries in a row at a bound make the result false.
            if (full(d, a) == 0 && a < count(d)) ++a;
            if (full(d, b) == 0 && b > 1) --b;
            lo[d] = full(d, a);
            hi[d] = full(d, b);
            if (lo[d] == 0 || hi[d] == 0) return false;
        }
        return true;
    }

    void replay_on_nodes(int32_t sequence) {
        const int32_t kind = f_[kind_field];
        std::array<int32_t, 3> lo{}, hi{};
        switch (static_cast<node_placement_code>(kind)) {
            case node_placement_code::set:
            case node_placement_code::move: {
                if (!full_region_box(lo, hi)) return;
                const bool set = kind == static_cast<int32_t>(node_placement_code::set);
                for (int32_t K = lo[2]; K <= hi[2]; ++K) {
                    for (int32_t J = lo[1]; J <= hi[1]; ++J) {
                        // The loops take each node between the bounds, also those between two
                        // partitions that the reduced indices step over.
                        for (int32_t I = lo[0]; I <= hi[0]; ++I) {
                            if (set) {
                                set_node(word(I, J, K));
                            } else {
                                move_node(word(I, J, K));
                            }
                            reset_flags_around(I, J, K, I, J, K);
                        }
                    }
                }
                return;
            }
            case node_placement_code::copy:
                // Flags are reset only if the copy took place. The target's indices are then known
                // to be non-zero, so looking them up again needs no test.
                if (copy_vertex()) {
                    const int32_t I = full(0, f_[0]), J = full(1, f_[1]), K = full(2, f_[2]);
                    reset_flags_around(I, J, K, I, J, K);
                }
                return;
            case node_placement_code::transform: {
                if (!full_region_box(lo, hi)) return;
                load_transformation();
                for (int32_t K = lo[2]; K <= hi[2]; ++K) {
                    for (int32_t J = lo[1]; J <= hi[1]; ++J) {
                        for (int32_t I = lo[0]; I <= hi[0]; ++I) transform_node(word(I, J, K));
                    }
                }
                // The reset comes after the loops, so each node is tested by may_transform with
                // the status it had before this record.
                reset_flags_around(lo[0], lo[1], lo[2], hi[0], hi[1], hi[2]);
                return;
            }
            case node_placement_code::move_progression:
            case node_placement_code::transform_progression:
                replay_progression_on_nodes(sequence, kind);
                return;
            default:
                return;
        }
    }

    // Eight passes over the entities of the progression: vertices, i-, j-
    // and k-edges, ij-, jk- and ik-faces, blocks; each acts on the nodes
    // strictly inside its entities. No node flags are reset.
    void replay_progression_on_nodes(int32_t sequence, int32_t kind) {
        progression_box box;
        if (!restore_progression(sequence, box)) return;
        const bool transform = kind == static_cast<int32_t>(node_placement_code::transform_progression);
        if (transform) load_transformation();
        // Vertices, edge interiors, face interiors and block interiors have no node in common, so
        // each node is acted on at most once. Closed boxes would move a vertex shared by two edges
        // twice.
        constexpr std::array<std::array<int32_t, 3>, 8> passes{
            {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}}};
        for (const auto& e : passes) {
            for (int32_t i = box.low[0]; i <= box.high[0]; ++i) {
                for (int32_t j = box.low[1]; j <= box.high[1]; ++j) {
                    for (int32_t k = box.low[2]; k <= box.high[2]; ++k) {
                        std::array<int32_t, 3> lo{}, hi{};
                        // An extended entity at the last index of a direction has no second map
                        // entry; full returns 0 for it and the entity is skipped here.
                        if (!entity_nodes({i, j, k}, e, lo, hi)) continue;
                        if (entity_in_progression(f_[0], i, j, k, e[0], e[1], e[2], box.lists[0], box.lists[1],
                                                  box.lists[2]) == 0) {
                            continue;
                        }
                        for (int32_t K = lo[2]; K <= hi[2]; ++K) {
                            for (int32_t J = lo[1]; J <= hi[1]; ++J) {
                                for (int32_t I = lo[0]; I <= hi[0]; ++I) {
                                    if (transform) {
                                        transform_node(word(I, J, K));
                                    } else {
                                        move_node(word(I, J, K));
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // The full nodes strictly inside the entity at reduced r with extents e:
    // an extended direction runs F(r) + 1 .. F(r + 1) - 1, another is F(r).
    // False when a map entry it needs is 0.
    bool entity_nodes(const std::array<int32_t, 3>& r, const std::array<int32_t, 3>& e, std::array<int32_t, 3>& lo,
                      std::array<int32_t, 3>& hi) const {
        for (std::size_t d = 0; d < 3; ++d) {
            const int32_t a = full(d, r[d]);
            if (a == 0) return false;
            if (e[d] == 0) {
                lo[d] = hi[d] = a;
                continue;
            }
            const int32_t b = full(d, r[d] + 1);
            if (b == 0) return false;
            // Map entries 5 and 9 give the nodes 6-8. Neighbouring entries 5 and 6 give lo 6 and
            // hi 5: the entity counts as valid, but the loops over it do nothing.
            lo[d] = a + 1;
            hi[d] = b - 1;
        }
        return true;
    }

    const position_replay_context& ctx_;
    part_node_arrays& nodes_;
    const part_index_space& space_;
    node_flag_settings flags_;
    // The record being replayed, overwritten by run at each step; field n of the record is f_[n -
    // 1].
    position_fields f_{};
    std::array<float, matrix_words_per_transformation> matrix_{};
    std::array<float, translation_words_per_transformation> translation_{};
};

bool holds_part(const part_node_arrays& nodes) {
    // The product is formed in 64 bits because the extents can pass the 32-bit range: 2000 x 2000
    // x 1000 is 4000000000. A zero product is refused by the test below. The replay and
    // place_vertices index the arrays without a check of their own and rely on this one.
    const std::size_t n = static_cast<std::size_t>(int64_t{nodes.ni} * nodes.nj * nodes.nk);
    return n > 0 && nodes.x.size() >= n && nodes.y.size() >= n && nodes.z.size() >= n && nodes.status.size() >= n;
}

// Every vertex from the coordinate lists, with the status of the lists given.
void place_vertices(const part_index_space& space, part_node_arrays& nodes) {
    // The code is built the way with_known_coordinate reads it, so that a later set record can
    // supply what the lists leave out. Lists for x and y give -13 - 1 - 2 = -16, and a record that
    // sets z then completes the vertex.
    int32_t code = node_status::dead_last;
    for (std::size_t d = 0; d < 3; ++d) {
        if (space.coordinate_list_flags[d] != 0) code -= known_bits[d];
    }
    // All three lists would give -20, one below the partly given codes, so a complete vertex gets
    // given_corner instead.
    if (code == node_status::dead_last - all_known) code = node_status::given_corner;
    const std::array<int32_t, 3> extents{nodes.ni, nodes.nj, nodes.nk};
    const auto full = [&](std::size_t d, int32_t r) {
        const int32_t f = std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)]);
        return f <= extents[d] ? f : 0;
    };
    const auto count = [&](std::size_t d) {
        return std::min(space.reduced_index_counts[d], max_indices_per_direction);
    };
    for (int32_t k = 1; k <= count(2); ++k) {
        const int32_t K = full(2, k);
        if (K == 0) continue;
        for (int32_t j = 1; j <= count(1); ++j) {
            const int32_t J = full(1, j);
            if (J == 0) continue;
            for (int32_t i = 1; i <= count(0); ++i) {
                const int32_t I = full(0, i);
                if (I == 0) continue;
                const std::size_t w = nodes.node_position(I, J, K);
                nodes.status[w] = code;
                // All three coordinates are written even if a list was not given; the status code
                // tells which of them count.
                nodes.x.set(w, space.reduced_index_coordinates[0][static_cast<std::size_t>(i - 1)]);
                nodes.y.set(w, space.reduced_index_coordinates[1][static_cast<std::size_t>(j - 1)]);
                nodes.z.set(w, space.reduced_index_coordinates[2][static_cast<std::size_t>(k - 1)]);
            }
        }
    }
}

}  // namespace

// Replaying is not repeatable: a second call on the same nodes would add the offsets of the move
// records again.
remap_status apply_position_records(const position_replay_context& ctx, part_node_arrays& nodes, int32_t mode) {
    if (!holds_part(nodes)) return remap_status::arrays_too_short;
    position_replay replay(ctx, nodes);
    return replay.run(mode);
}

remap_status remap_part_index_space(run::run_context& rc, part_phase_state& st) {
    const auto& n = st.sizes.full_index_counts;
    part_node_arrays nodes = node_arrays_of(rc.ws, n[0], n[1], n[2]);
    if (!holds_part(nodes)) return remap_status::arrays_too_short;
    const std::size_t count = static_cast<std::size_t>(int64_t{n[0]} * n[1] * n[2]);
    const position_replay_context ctx{{rc.ws, st.lists, st.space},
                                      coordinate_kind_of(st.copy.part_coordinate_kind),
                                      rc.settings.element_order,
                                      rc.settings.zero_tolerance};
    remap_status result = remap_status::done;
    // A threshold of 0 builds the part anew from its lists, so only vertices have positions and
    // the records act on them alone. Otherwise the node arrays come from the snapshot, interior
    // nodes included, and the records must act on every node of their regions.
    if (st.lists.region_skip_threshold == 0) {
        reset_status_on_workers(nodes, rc.thread_count);
        // This must come after the status reset, which would otherwise wipe the vertex codes, and
        // before the replay, which needs the list coordinates to move or copy.
        place_vertices(st.space, nodes);
        result = apply_position_records(ctx, nodes, replay_vertices);
    } else {
        edge_spacing_ratio_tables ratios = edge_spacing_ratios_of(rc.ws, st.space, 3);
        const int32_t m = ratios.nri * ratios.nrj * ratios.nrk;
        // The ratio sections are checked before the snapshot is read, so a section that is too
        // short ends the work with the node arrays untouched.
        for (const real_words& section : ratios.sections) {
            if (static_cast<int64_t>(section.size()) < m) return remap_status::arrays_too_short;
        }
        // A failed read has been reported; the arrays hold what was read.
        if (run::restore_part_snapshot_3d(rc, nodes.x.words(), nodes.y.words(), nodes.z.words(), nodes.status,
                                          static_cast<int32_t>(count), ratios.sections[0].words(),
                                          ratios.sections[1].words(), ratios.sections[2].words(), m) != run::io_ok) {
            result = remap_status::snapshot_failed;
        }
        // Codes from ratio_stamp to on_curve, both included, are reduced to the one code
        // interpolated before the replay. The pass covers the part's own nodes only, as the status
        // words may run on beyond them.
        for (int32_t& code : nodes.status.first(count)) {
            if (code >= node_status::ratio_stamp && code <= node_status::on_curve) code = node_status::interpolated;
        }
        const remap_status replayed = apply_position_records(ctx, nodes, replay_all_nodes);
        // A failed snapshot read keeps its own result even if the replay fails as well; the replay
        // is still carried out.
        if (result == remap_status::done) result = replayed;
    }
    const attribute_reader attributes(rc.ws, st.space, st.sizes.attribute_sections);
    // Deleted nodes are marked last, and also after a failed read or replay. Marks made before
    // place_vertices would be lost, because it overwrites the status of the vertices it places.
    mark_deleted_nodes(nodes.status, n[0], n[1], n[2], st.space, attributes, rc.settings.element_order);
    return result;
}

}  // namespace hf::part
