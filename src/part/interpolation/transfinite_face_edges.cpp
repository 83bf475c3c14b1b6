// Transfinite face interpolation, step 1: the parameters of the corner
// nodes on the four boundary edges of a face, by the spacing law of each
// direction. The law comes from the spacing records of region lists 12 and
// 22 and the recorded edge ratios; both edges of a direction share it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "part/interpolation/node_grid.h"
#include "part/interpolation/transfinite_face_kernels.h"
#include "part/spacing/spacing_laws.h"
#include "run/utilities/word_conversions.h"

namespace hf::part::interpolation_detail {
namespace {

using run::as_index;

constexpr int32_t ratio_record_kind = 1;  // res and cpl: field 7 holds the ratio
constexpr std::size_t ratio_field = 6;    // field 7
constexpr std::size_t kind_field = 8;     // field 9
// A geometric ratio this close to 1 is taken as 1.
constexpr float unit_ratio_tolerance = 1.0e-5F;
// Absolute zero of a chord component.
constexpr double chord_zero = 3.16e-18F;

enum class edge_law { geometric_forward, geometric_backward, chord_forward, chord_backward };

// The four working ratios: R1 the u-edge at vmin, R2 at vmax, R3 the v-edge
// at umin, R4 at umax. 0 means none given; a negative value asks for chord
// lengths.
struct face_ratios {
    float r1 = 0.0F, r2 = 0.0F, r3 = 0.0F, r4 = 0.0F;
};

// A spacing record in the face's terms (reduced indices).
struct record_lines {
    int32_t ulo, uhi, vlo, vhi;
};

// as, das, nds and drs records: their lines only ask for chord lengths.
void apply_thickness_record(const record_lines& l, const tf_face_bounds& r, face_ratios& ratios) {
    if (l.ulo == l.uhi) {  // a line along v
        if (r.vmin < l.vhi && l.vlo < r.vmax) {
            if (l.ulo == r.umin) {
                ratios.r1 = -1.0F;
            } else if (l.ulo == r.umax) {
                ratios.r2 = -1.0F;
            }
        }
        return;
    }
    if (l.vlo == l.vhi && l.uhi > r.umin && l.ulo < r.umax) {  // a line along u
        if (l.vlo == r.vmin) {
            ratios.r3 = -1.0F;
        } else if (l.vlo == r.vmax) {
            ratios.r4 = -1.0F;
        }
    }
}

// res and cpl records: a line that is exactly one of the face's edges
// gives that edge its ratio.
void apply_ratio_record(const record_lines& l, float ratio, const tf_face_bounds& r, face_ratios& ratios) {
    const bool spans_v = l.vlo == r.vmin && l.vhi == r.vmax;
    const bool spans_u = l.ulo == r.umin && l.uhi == r.umax;
    if (l.ulo == l.uhi && l.ulo == r.umin && spans_v) {
        ratios.r3 = ratio;
    } else if (l.ulo == l.uhi && l.ulo == r.umax && spans_v) {
        ratios.r4 = ratio;
    } else if (l.vlo == l.vhi && l.vlo == r.vmin && spans_u) {
        ratios.r1 = ratio;
    } else if (l.vlo == l.vhi && l.vlo == r.vmax && spans_u) {
        ratios.r2 = ratio;
    }
}

// Walks the list from its head; every record in the face's plane goes to apply.
template <typename Apply>
void scan_list(region_list_context lists, region_list n, const face_axes& axes, const tf_face_bounds& r, Apply apply) {
    const auto& f = lists.space.current_region;
    rewind_region_list(lists.lists, n);
    for (;;) {
        int32_t end_flag = 0;
        if (next_region(lists, n, end_flag) != region_list_status::ok || end_flag == 1) return;
        if (!axes.planar && (f[as_index(axes.fixed)] != r.fixed || f[as_index(axes.fixed + 3)] != r.fixed)) continue;
        const record_lines l{f[as_index(axes.u)], f[as_index(axes.u + 3)], f[as_index(axes.v)], f[as_index(axes.v + 3)]};
        apply(l, f[kind_field], std::bit_cast<float>(f[ratio_field]));
    }
}

face_ratios read_face_ratios(region_list_context lists, const face_axes& axes, const tf_face_bounds& r,
                             const edge_ratio_arrays& recorded) {
    face_ratios ratios;
    scan_list(lists, region_list::node_spacing, axes, r, [&](const record_lines& l, int32_t kind, float ratio) {
        if (kind == ratio_record_kind) {
            apply_ratio_record(l, ratio, r, ratios);
        } else {
            apply_thickness_record(l, r, ratios);
        }
    });
    scan_list(lists, region_list::spacing_functions, axes, r,
              [&](const record_lines& l, int32_t, float) { apply_thickness_record(l, r, ratios); });

    // The recorded ratio of a face one reduced interval wide; 1.0 when none.
    const auto recorded_at = [&](int d, int32_t u, int32_t v) {
        index3 node{};
        node[as_index(axes.fixed)] = axes.planar ? 1 : r.fixed;
        node[as_index(axes.u)] = u;
        node[as_index(axes.v)] = v;
        const float value = recorded.at(d, node[0], node[1], node[2]);
        return value == 0.0F ? 1.0F : value;
    };
    if (r.umin + 1 == r.umax) {
        if (ratios.r1 == 0.0F) ratios.r1 = recorded_at(axes.u, r.umin, r.vmin);
        if (ratios.r2 == 0.0F) ratios.r2 = recorded_at(axes.u, r.umin, r.vmax);
    }
    if (r.vmin + 1 == r.vmax) {
        if (ratios.r3 == 0.0F) ratios.r3 = recorded_at(axes.v, r.umin, r.vmin);
        if (ratios.r4 == 0.0F) ratios.r4 = recorded_at(axes.v, r.umax, r.vmin);
    }
    return ratios;
}

// One boundary edge of the face: the nodes base + m * step along direction d
// from lo to hi.
struct face_edge {
    index3 base;  // the node at lo
    int d;
    int32_t lo, hi, step;

    index3 node(int32_t n) const { return with(base, d, n); }
};

class edge_measure {
 public:
    edge_measure(const coordinate_frame& frame, const part_node_arrays& nodes, bool planar)
        : frame_(frame), nodes_(nodes), planar_(planar) {}

    // Squared Cartesian length from node p to the node `offset` further
    // along direction d.
    double squared_length(const index3& p, int d, int32_t offset) const {
        index3 o{0, 0, 0};
        o[as_index(d)] = offset;
        double dx = 0.0, dy = 0.0, dz = 0.0;
        if (planar_) {
            node_difference_vector_2d(frame_, nodes_, p[0], p[1], o[0], o[1], dx, dy, chord_zero);
        } else {
            node_difference_vector(frame_, nodes_, p[0], p[1], p[2], o[0], o[1], o[2], dx, dy, dz, chord_zero);
        }
        return dx * dx + dy * dy + dz * dz;
    }
    double length(const index3& p, int d, int32_t offset) const {
        const double sum = squared_length(p, d, offset);
        return sum > 0.0 ? std::sqrt(sum) : 0.0;
    }

 private:
    const coordinate_frame& frame_;
    const part_node_arrays& nodes_;
    bool planar_;
};

edge_law choose_law(int32_t spacing_flag, float ra, float rb, const edge_measure& measure, const face_edge& first,
                    const face_edge& second) {
    if (spacing_flag != 1) return edge_law::chord_forward;
    if (ra <= 0.0F || rb <= 0.0F) {
        // Chord lengths, summed from the end whose first segment is shorter.
        const double l1 = measure.squared_length(first.node(first.lo), first.d, first.step);
        const double l2 = measure.squared_length(first.node(first.hi), first.d, -first.step);
        const double l3 = measure.squared_length(second.node(second.lo), second.d, second.step);
        const double l4 = measure.squared_length(second.node(second.hi), second.d, -second.step);
        return l1 < l2 || l3 < l4 ? edge_law::chord_forward : edge_law::chord_backward;
    }
    if ((ra == 1.0F && rb == 1.0F) || (ra >= 1.0F && rb >= 1.0F)) return edge_law::geometric_forward;
    if (ra <= 1.0F && rb <= 1.0F) return edge_law::geometric_backward;
    if (ra > 1.0F) return 1.0F / rb > ra ? edge_law::geometric_forward : edge_law::geometric_backward;
    return 1.0F / ra > rb ? edge_law::geometric_forward : edge_law::geometric_backward;
}

// Geometric parameters from the start end (forward: lo, backward: hi).
void geometric_parameters(real_words& par, const node_grid& grid, const face_edge& e, float ratio, bool forward) {
    const int32_t n = (e.hi - e.lo) / e.step;
    const double r = std::fabs(1.0F - ratio) < unit_ratio_tolerance ? 1.0 : double{ratio};
    const int32_t start = forward ? e.lo : e.hi;
    const int32_t end = forward ? e.hi : e.lo;
    const int32_t step = forward ? e.step : -e.step;
    par.set(grid.at(e.node(start)), 0.0F);
    for (int32_t m = 1; m < n; ++m) {
        par.set(grid.at(e.node(start + m * step)), static_cast<float>(progression_fraction(std::log(r), m, n)));
    }
    par.set(grid.at(e.node(end)), 1.0F);
}

// Chord-length parameters from the start end, normalised to end at 1.
void chord_parameters(real_words& par, const node_grid& grid, const edge_measure& measure, const face_edge& e,
                      bool forward) {
    const int32_t n = (e.hi - e.lo) / e.step;
    const int32_t start = forward ? e.lo : e.hi;
    const int32_t end = forward ? e.hi : e.lo;
    const int32_t step = forward ? e.step : -e.step;
    const auto word = [&](int32_t m) { return grid.at(e.node(start + m * step)); };
    // The running lengths in double, each parameter rounded once.
    std::vector<double> walked(static_cast<std::size_t>(std::max(n, 0)) + 1, 0.0);
    for (int32_t m = 1; m <= n; ++m) {
        const auto at = static_cast<std::size_t>(m);
        walked[at] = walked[at - 1] + measure.length(e.node(start + m * step), e.d, -step);
    }
    const bool measured = n >= 1 && static_cast<float>(walked.back()) > 0.0F;
    par.set(word(0), 0.0F);
    for (int32_t m = 1; m <= n; ++m) {
        const double t = measured ? walked[static_cast<std::size_t>(m)] / walked.back() : static_cast<double>(m) / n;
        par.set(word(m), static_cast<float>(t));
    }
    par.set(grid.at(e.node(end)), 1.0F);
}

// Both edges of one direction under the law chosen for them.
void parameterise_direction(real_words par, const node_grid& grid, const edge_measure& measure,
                            int32_t spacing_flag, float ra, float rb, const face_edge& first,
                            const face_edge& second) {
    const edge_law law = choose_law(spacing_flag, ra, rb, measure, first, second);
    switch (law) {
    case edge_law::geometric_forward:
        geometric_parameters(par, grid, first, ra, true);
        geometric_parameters(par, grid, second, rb, true);
        return;
    case edge_law::geometric_backward:
        geometric_parameters(par, grid, first, 1.0F / ra, false);
        geometric_parameters(par, grid, second, 1.0F / rb, false);
        return;
    case edge_law::chord_forward:
    case edge_law::chord_backward:
        chord_parameters(par, grid, measure, first, law == edge_law::chord_forward);
        chord_parameters(par, grid, measure, second, law == edge_law::chord_forward);
        return;
    }
}

}  // namespace

bool face_is_usable(const part_node_arrays& nodes, const face_axes& axes, const tf_face_bounds& full,
                    const tf_face_parameters& params, int32_t step_u, int32_t step_v) {
    const node_grid grid(nodes, axes.planar);
    if (!grid.holds_part() || !covers_grid(params.u, grid) || !covers_grid(params.v, grid)) return false;
    if (step_u < 1 || step_v < 1) return false;
    const int32_t fixed = axes.planar ? 1 : full.fixed;
    if (fixed < 1 || fixed > grid.count(axes.fixed)) return false;
    if (full.umin < 1 || full.umax > grid.count(axes.u) || full.umin >= full.umax) return false;
    if (full.vmin < 1 || full.vmax > grid.count(axes.v) || full.vmin >= full.vmax) return false;
    return (full.umax - full.umin) % step_u == 0 && (full.vmax - full.vmin) % step_v == 0;
}

void face_edge_parameters(region_list_context lists, const coordinate_frame& frame, const part_node_arrays& nodes,
                          const face_axes& axes, const tf_face_bounds& full, const tf_face_bounds& reduced,
                          tf_face_parameters params, const edge_ratio_arrays& ratios, int32_t step_u, int32_t step_v,
                          int32_t spacing_flag) {
    if (!face_is_usable(nodes, axes, full, params, step_u, step_v)) return;
    const node_grid grid(nodes, axes.planar);
    const edge_measure measure(frame, nodes, axes.planar);
    const face_ratios r =
        spacing_flag == 1 ? read_face_ratios(lists, axes, reduced, ratios) : face_ratios{};

    index3 corner{};
    corner[as_index(axes.fixed)] = axes.planar ? 1 : full.fixed;
    corner[as_index(axes.u)] = full.umin;
    corner[as_index(axes.v)] = full.vmin;
    const face_edge u_low{corner, axes.u, full.umin, full.umax, step_u};
    const face_edge u_high{with(corner, axes.v, full.vmax), axes.u, full.umin, full.umax, step_u};
    const face_edge v_low{corner, axes.v, full.vmin, full.vmax, step_v};
    const face_edge v_high{with(corner, axes.u, full.umax), axes.v, full.vmin, full.vmax, step_v};
    parameterise_direction(params.u, grid, measure, spacing_flag, r.r1, r.r2, u_low, u_high);
    parameterise_direction(params.v, grid, measure, spacing_flag, r.r3, r.r4, v_low, v_high);
}

}  // namespace hf::part::interpolation_detail
