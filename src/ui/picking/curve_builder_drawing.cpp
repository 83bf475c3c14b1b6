// Curve builder drawing: chord-length cubic splines split at repeated
// points, the polygon through the defined points, crosses and the box.
#include "ui/picking/curve_builder_drawing.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/drawing.h"
#include "platform/graphics_services.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/point_list_window.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace curve_drawing_detail {

// Fits cubic splines through lists of points and draws them, with the straight polygon, crosses
// and a box, through the callbacks of a curve_pen. For a spline, chord lengths go into t, the list
// is cut into runs at repeated points, second derivatives are solved per run into s, and the
// pieces are then sampled and sent in batches. The array t is shared by two uses: the spline keeps
// the bits of reals in it, the polygon signed integer ranks, so it must be refilled when the use
// changes. Point numbers start at 1, and 0 means that no point was found.
constexpr float present_limit = 0.99e30f;
// One more than the largest number of pieces, because spline_pieces subtracts 1 after applying
// this limit.
constexpr int32_t max_pieces_plus_one = 500;

// Parameters are kept as integer words that hold the bits of a real. These two functions change
// the type and not the bits, so a parameter copied from one entry to another compares equal as a
// word.
float real_of(int32_t w) { return std::bit_cast<float>(w); }
int32_t word_of(float v) { return std::bit_cast<int32_t>(v); }
bool undefined(int32_t w) { return w == undefined_word; }

float coordinate(std::span<const float> a, int32_t p, int32_t c) {
  // Three coordinates per point, p from 1 and c from 0: p = 2 with c = 1 is entry 4.
  return a[static_cast<std::size_t>(3 * (p - 1) + c)];
}
float& coordinate(std::span<float> a, int32_t p, int32_t c) { return a[static_cast<std::size_t>(3 * (p - 1) + c)]; }

// An undefined second derivative (an unsolved entry) counts as zero.
float derivative(std::span<const float> s, int32_t p, int32_t c) {
  const float v = coordinate(s, p, c);
  return is_undefined_word(v) ? 0.0f : v;
}
float derivative_length(std::span<const float> s, int32_t p) {
  const float a = derivative(s, p, 0), b = derivative(s, p, 1), c = derivative(s, p, 2);
  return std::sqrt(a * a + b * b + c * c);
}

// Vertices sent in batches of the drawing layer's capacity; a new batch
// starts at the last point of the one drawn.
class batched_polyline {
 public:
  // At least 2, since a new batch already begins with one vertex; with less, a batch could not
  // contain a segment. The pen is held by reference and must outlive this object.
  explicit batched_polyline(const curve_pen& pen) : pen_(pen), capacity_(std::max(pen.vertex_capacity, 2)) {}
  void add(float x, float y, float z) {
    const std::array<float, 2> px = pen_.to_pixel(x, y, z);
    xy_.push_back(px[0]);
    xy_.push_back(px[1]);
    // The vector holds two numbers per vertex. With a capacity of 4 and six vertices, the first
    // batch is 1 to 4 and the second starts again at 4, so no gap appears between them.
    if (static_cast<int32_t>(xy_.size() / 2) >= capacity_) {
      send();
      xy_.assign({px[0], px[1]});
    }
  }
  void finish() {
    // Four numbers are two vertices. After a full batch the shared vertex may be left alone, and
    // that is no line to draw.
    if (xy_.size() >= 4) send();
    xy_.clear();
  }

 private:
  void send() {
    if (pen_.polyline) pen_.polyline(xy_);
  }
  const curve_pen& pen_;
  int32_t capacity_;
  std::vector<float> xy_;
};

void draw_segment(const curve_pen& pen, std::array<float, 2> a, std::array<float, 2> b) {
  if (!pen.polyline) return;
  const std::array<float, 4> xy{a[0], a[1], b[0], b[1]};
  pen.polyline(xy);
}

std::array<float, 2> pixel_of(const curve_pen& pen, std::span<const float> points, int32_t p) {
  return pen.to_pixel(coordinate(points, p, 0), coordinate(points, p, 1), coordinate(points, p, 2));
}

void draw_box(const curve_pen& pen, const std::array<float, 3>& at) {
  if (!pen.polyline) return;
  const std::array<float, 2> c = pen.to_pixel(at[0], at[1], at[2]);
  // The offsets are in pixels, so the box measures 10 by 10 at any zoom. The first corner is
  // repeated as fifth vertex to close it.
  const std::array<float, 10> xy{c[0] - 5, c[1] - 5, c[0] + 5, c[1] - 5, c[0] + 5,
                                 c[1] + 5, c[0] - 5, c[1] + 5, c[0] - 5, c[1] - 5};
  pen.polyline(xy);
}

bool defined_triple(const std::array<float, 3>& p) {
  return !is_undefined_word(p[0]) && !is_undefined_word(p[1]) && !is_undefined_word(p[2]);
}

// The spline pieces of one pair of points; 1 to 499.
int32_t spline_pieces(float h, float m, float g) {
  // A chord over a step e departs from the curve by about m * e * e / 8, so this count keeps the
  // error near half a pixel. With h = 10, m = 0.25 and g = 16 the root is 2, k is 10 and 11 pieces
  // result. With m = 0 it is one straight piece.
  const double k = std::trunc(0.5 * static_cast<double>(h) * std::sqrt(static_cast<double>(m) * g));
  if (!(k >= 0)) return 1;  // NaN or negative scale: one straight piece
  // The limit is applied before the conversion to an integer, so even an infinite k gives 499
  // pieces.
  return static_cast<int32_t>(std::min(k + 2.0, static_cast<double>(max_pieces_plus_one))) - 1;
}

void draw_spline(const curve_pen& pen, std::span<const int32_t> t, std::span<const float> points,
                 std::span<const float> s, int32_t n) {
  int32_t p = find_next_defined_point(t, 1, n);
  // A curve needs two defined points; with fewer, nothing is sent to the pen.
  if (p == 0 || find_next_defined_point(t, p + 1, n) == 0) return;
  batched_polyline line(pen);
  line.add(coordinate(points, p, 0), coordinate(points, p, 1), coordinate(points, p, 2));
  float mp = derivative_length(s, p);
  for (int32_t q = find_next_defined_point(t, p + 1, n); q != 0; q = find_next_defined_point(t, q + 1, n)) {
    const float h = real_of(t[static_cast<std::size_t>(q - 1)]) - real_of(t[static_cast<std::size_t>(p - 1)]);
    // Equal parameters mark a repeated point, where one run ends and the next begins. There is no
    // length to draw, but p must move on, because the next piece needs the second derivatives
    // solved for the new run.
    if (h == 0.0f) {
      p = q;
      continue;
    }
    const float mq = derivative_length(s, q);
    // The larger of the two end values is used; the second derivative is linear along a piece, so
    // its length does not exceed this in between.
    const int32_t pieces = spline_pieces(h, std::max(mp, mq), pen.pixel_scale);
    const float h2 = h * h / 6.0f;
    // Just the inner points are computed; the end is added from the stored coordinates, so the
    // curve meets its points without rounding error. The cubic terms are the departure from the
    // chord: with h = 2 and second derivatives of 2 at both ends, the middle lies (-0.375 * 2 * 2)
    // * 4 / 6 = -1 off it.
    for (int32_t i = 1; i < pieces; ++i) {
      const float b = static_cast<float>(i) / static_cast<float>(pieces), a = 1.0f - b;
      std::array<float, 3> v{};
      for (int32_t c = 0; c < 3; ++c)
        v[static_cast<std::size_t>(c)] =
            a * coordinate(points, p, c) + b * coordinate(points, q, c) +
            ((a * a * a - a) * derivative(s, p, c) + (b * b * b - b) * derivative(s, q, c)) * h2;
      line.add(v[0], v[1], v[2]);
    }
    line.add(coordinate(points, q, 0), coordinate(points, q, 1), coordinate(points, q, 2));
    mp = mq;
    p = q;
  }
  line.finish();
}

}  // namespace curve_drawing_detail

namespace cdd = curve_drawing_detail;

// Compares bits instead of values, so it works even for a pattern that reads as NaN, which would
// not equal itself as a real.
bool is_undefined_word(float v) { return std::bit_cast<int32_t>(v) == undefined_word; }
float undefined_real() { return std::bit_cast<float>(undefined_word); }

bool is_defined_point(std::span<const float> points, int32_t p) {
  for (int32_t c = 0; c < 3; ++c)
    if (is_undefined_word(cdd::coordinate(points, p, c))) return false;
  return true;
}

int32_t find_next_defined_point(std::span<const int32_t> t, int32_t first, int32_t last) {
  // The range is clamped to the array, so callers can go on with p + 1 after the last point and
  // get the 0 that ends their loops.
  first = std::max(first, 1);
  last = std::min(last, static_cast<int32_t>(t.size()));
  for (int32_t p = first; p <= last; ++p)
    if (!cdd::undefined(t[static_cast<std::size_t>(p - 1)])) return p;
  return 0;
}

int32_t find_last_defined_point(std::span<const int32_t> t, int32_t last) {
  for (int32_t p = std::min(last, static_cast<int32_t>(t.size())); p >= 1; --p)
    if (!cdd::undefined(t[static_cast<std::size_t>(p - 1)])) return p;
  return 0;
}

void fill_undefined(std::span<int32_t> a, int32_t m) {
  // m counts array entries, not points, hence the 3 * m of the callers. A negative m fills nothing
  // and one that is too large stops at the end of the array.
  std::fill_n(a.begin(), std::clamp<std::size_t>(static_cast<std::size_t>(std::max(m, 0)), 0, a.size()),
              undefined_word);
}
void fill_undefined(std::span<float> a, int32_t m) {
  std::fill_n(a.begin(), std::clamp<std::size_t>(static_cast<std::size_t>(std::max(m, 0)), 0, a.size()),
              undefined_real());
}

// Each defined point gets the distance travelled along the straight chords so far, and a repeat of
// the point before it gets the same parameter. The points (0,0,0), (3,4,0), (3,4,0), (3,4,12) give
// 0, 5, 5, 17 and the result 3. An undefined point is marked and passed over, so the chord runs
// from the last defined point before it. A later return to an earlier position counts as a new
// point.
int32_t chord_length_parameters(std::span<int32_t> t, int32_t n, std::span<const float> points) {
  int32_t distinct = 0, last = 0;
  for (int32_t p = 1; p <= n; ++p) {
    t[static_cast<std::size_t>(p - 1)] = undefined_word;
    if (!is_defined_point(points, p)) continue;
    if (distinct == 0) {
      t[static_cast<std::size_t>(p - 1)] = cdd::word_of(0.0f);
      last = p;
      distinct = 1;
      continue;
    }
    float d = 0;
    for (int32_t c = 0; c < 3; ++c) {
      const float e = cdd::coordinate(points, p, c) - cdd::coordinate(points, last, c);
      d += e * e;
    }
    const float tl = cdd::real_of(t[static_cast<std::size_t>(last - 1)]);
    if (d > 0) {
      t[static_cast<std::size_t>(p - 1)] = cdd::word_of(tl + std::sqrt(d));
      last = p;
      ++distinct;
    } else {
      t[static_cast<std::size_t>(p - 1)] = cdd::word_of(tl);
    }
  }
  return distinct;
}

bool end_derivative_present(const std::array<float, 3>& d) {
  // The first component decides for all three. For positive reals the order of the bit patterns is
  // the order of the values, and a negative real has a negative word, so it counts as present
  // whatever its size.
  return std::bit_cast<int32_t>(d[0]) <= std::bit_cast<int32_t>(cdd::present_limit);
}

// Solves the tridiagonal system of the cubic spline for each coordinate in turn. The defined
// points of the run must have increasing parameters, since their differences are divisors; the
// caller ensures this by cutting runs at repeated points. s and w need room for 3 * m entries, and
// w is scratch space.
void spline_second_derivatives(std::span<const int32_t> t, std::span<const float> points, int32_t m,
                               const std::array<float, 3>& d1, const std::array<float, 3>& d2,
                               std::span<float> s, std::span<float> w) {
  fill_undefined(s, 3 * m);
  const std::span<const int32_t> run = t.first(static_cast<std::size_t>(m));
  const int32_t first = find_next_defined_point(run, 1, m);
  const int32_t last = find_last_defined_point(run, m);
  // With fewer than two points there is nothing to solve. The entries stay undefined and are read
  // as zero when drawing.
  if (first == 0 || first == last) return;
  const bool start_given = end_derivative_present(d1), end_given = end_derivative_present(d2);
  auto tv = [&](int32_t p) { return cdd::real_of(run[static_cast<std::size_t>(p - 1)]); };
  for (int32_t c = 0; c < 3; ++c) {
    auto y = [&](int32_t p) { return cdd::coordinate(points, p, c); };
    auto y2 = [&](int32_t p) -> float& { return cdd::coordinate(s, p, c); };
    auto u = [&](int32_t p) -> float& { return cdd::coordinate(w, p, c); };
    const int32_t second = find_next_defined_point(run, first + 1, m);
    // A given slope fixes the first equation; otherwise the second derivative at the start is set
    // to zero, the natural end.
    if (start_given) {
      const float h = tv(second) - tv(first);
      y2(first) = -0.5f;
      u(first) = (3.0f / h) * ((y(second) - y(first)) / h - d1[static_cast<std::size_t>(c)]);
    } else {
      y2(first) = 0.0f;
      u(first) = 0.0f;
    }
    int32_t prev = first;
    // Forward elimination: y2 holds the factor for the next unknown for now and u the reduced
    // right side. With two points second equals last and the loop is skipped. For parameters 0, 1,
    // 2 and values 0, 1, 0 with free ends, the middle gets the factor -0.25 and u = -3, so its
    // second derivative becomes -3.
    for (int32_t i = second; i != last;) {
      const int32_t next = find_next_defined_point(run, i + 1, m);
      const float sig = (tv(i) - tv(prev)) / (tv(next) - tv(prev));
      const float p = sig * y2(prev) + 2.0f;
      y2(i) = (sig - 1.0f) / p;
      u(i) = (6.0f * ((y(next) - y(i)) / (tv(next) - tv(i)) - (y(i) - y(prev)) / (tv(i) - tv(prev))) /
                  (tv(next) - tv(prev)) -
              sig * u(prev)) /
             p;
      prev = i;
      i = next;
    }
    float qn = 0.0f, un = 0.0f;
    if (end_given) {
      const float h = tv(last) - tv(prev);
      qn = 0.5f;
      un = (3.0f / h) * (d2[static_cast<std::size_t>(c)] - (y(last) - y(prev)) / h);
    }
    // prev is now the last defined point before the end. With a free end qn and un are zero, and
    // so is this second derivative.
    y2(last) = (un - qn * u(prev)) / (qn * y2(prev) + 1.0f);
    // Back substitution from the end to the start: the point after k must already hold its final
    // value when k's factor is replaced. Undefined points are stepped over, and the 0 from the
    // search ends the loop.
    for (int32_t k = prev, after = last; k != 0; after = k, k = find_last_defined_point(run, k - 1))
      y2(k) = y2(k) * y2(after) + u(k);
  }
}

void draw_spline_through_points(const curve_pen& pen, int32_t mode, std::span<int32_t> t,
                                std::span<const float> points, std::span<float> s, std::span<float> w, int32_t n,
                                const std::array<float, 3>& d1, const std::array<float, 3>& d2) {
  if (n <= 0) return;
  // Mode 1 solves and draws, and mode 2 solves and leaves the results in t and s. With another
  // mode the curve is drawn from t and s as they are, so they must have been filled before.
  if (mode == 1 || mode == 2) {
    if (chord_length_parameters(t, n, points) < 2) return;
    fill_undefined(s, 3 * n);
    constexpr std::array<float, 3> free_end{free_end_derivative, free_end_derivative, free_end_derivative};
    // Runs split at repeated points: a defined point whose parameter equals
    // the previous defined one's starts a new run (a corner).
    int32_t start = 1, prev = 0;
    // Solves one run on subspans that begin at its first point. The caller's end slopes apply just
    // at the two ends of the whole curve; at the corners between runs the ends are free.
    auto solve = [&](int32_t first, int32_t last, bool is_last) {
      const std::size_t o = static_cast<std::size_t>(first - 1);
      spline_second_derivatives(std::span<const int32_t>(t).subspan(o), points.subspan(3 * o), last - first + 1,
                                first == 1 ? d1 : free_end, is_last ? d2 : free_end, s.subspan(3 * o),
                                w.subspan(3 * o));
    };
    for (int32_t p = find_next_defined_point(t, 1, n); p != 0; p = find_next_defined_point(t, p + 1, n)) {
      // The words can be compared directly, as a repeated point received an exact copy of its
      // predecessor's parameter. Parameters 0, 5, 5, 17 give the runs 1 to 2 and 3 to 4, with a
      // corner at the repeated point.
      if (prev != 0 && t[static_cast<std::size_t>(p - 1)] == t[static_cast<std::size_t>(prev - 1)]) {
        solve(start, p - 1, false);
        start = p;
      }
      prev = p;
    }
    // The last run has no repeated point after it to trigger its solution, so it is solved here.
    solve(start, n, true);
    if (mode == 2) return;
  }
  cdd::draw_spline(pen, t, points, s, n);
}

void draw_curve_point_polygon(const curve_pen& pen, int32_t renumber, std::span<int32_t> t,
                              std::span<const float> points, int32_t n, int32_t first, int32_t last) {
  if (n <= 0) return;
  if (renumber == 1) {
    int32_t c = 1;
    for (int32_t p = 1; p <= n; ++p) {
      // A defined point gets its rank, an undefined one the negative of the rank that comes next:
      // defined, undefined, defined gives 1, -2, 2.
      t[static_cast<std::size_t>(p - 1)] = -c;
      if (is_defined_point(points, p)) t[static_cast<std::size_t>(p - 1)] = c++;
    }
  }
  first = std::max(first, 1);
  last = std::min(last, n);
  if (first > last) return;
  const int32_t tf = t[static_cast<std::size_t>(first - 1)], tl = t[static_cast<std::size_t>(last - 1)];
  // Parameters of another kind (reals, undefined words) are no ranks.
  if (tf == INT32_MIN || tl == INT32_MIN) return;
  const int32_t a = std::abs(tf), b = std::abs(tl);
  // Equal ranks at both ends mean that the range holds at most one defined point, as with -2 and
  // 2, so there is no segment.
  if (a == b) return;
  if (b == a + 1 && (tf < 0 || tl < 0)) return;
  std::array<float, 2> before{};
  bool have = false;
  for (int32_t p = first; p <= last; ++p) {
    // Undefined points are passed over without breaking the line: the next segment joins the
    // defined points on either side.
    if (t[static_cast<std::size_t>(p - 1)] <= 0) continue;
    const std::array<float, 2> at = cdd::pixel_of(pen, points, p);
    if (have) cdd::draw_segment(pen, before, at);
    before = at;
    have = true;
  }
}

// Draws the polygon around the points lo to hi, including the segments to the nearest ranked point
// on each side, and returns the widened range in lo and hi. With ranks 1 to 5 and lo = hi = 3,
// points 2 to 4 are drawn and the range becomes 2 to 4. The ranks in t must be up to date, as they
// are not renumbered here.
void redraw_polygon_near_point(const curve_pen& pen, std::span<int32_t> t, std::span<const float> points,
                               int32_t n, int32_t& lo, int32_t& hi) {
  if (n <= 0) return;
  auto ranked = [&](int32_t p) { return p >= 1 && p <= n && t[static_cast<std::size_t>(p - 1)] > 0; };
  int32_t lower = 0, upper = 0;
  // The ranked points inside the range serve as ends when there is no neighbour outside: for lo =
  // hi = 1 the line starts at point 1 itself and goes to the next ranked one.
  for (int32_t p = std::max(lo, 1); p <= std::min(hi, n); ++p)
    if (ranked(p)) {
      if (lower == 0) lower = p;
      upper = p;
    }
  bool draw = true;
  int32_t below = 0, above = 0;
  for (int32_t p = std::min(lo - 1, n); p >= 1 && below == 0; --p)
    if (ranked(p)) below = p;
  for (int32_t p = std::max(hi + 1, 1); p <= n && above == 0; ++p)
    if (ranked(p)) above = p;
  if (below != 0) {
    lower = below;
  } else if (lower == 0) {
    draw = false;
  }
  if (above != 0) {
    upper = above;
  } else if (upper == 0) {
    draw = false;
  }
  if (draw) draw_curve_point_polygon(pen, 0, t, points, n, lower, upper);
  if (lower != 0) lo = lower;
  if (upper != 0) hi = upper;
  if (lo == 1 && hi == 1 && n > 1) hi = 2;
}

void draw_point_crosses(const curve_pen& pen, std::span<const float> points, int32_t n) {
  for (int32_t p = 1; p <= n; ++p) {
    if (!is_defined_point(points, p)) continue;
    const std::array<float, 2> c = cdd::pixel_of(pen, points, p);
    // Two diagonals, each spanning 4 pixels both ways; the offsets are added after projection, so
    // the size does not follow the zoom.
    cdd::draw_segment(pen, {c[0] - 2, c[1] + 2}, {c[0] + 2, c[1] - 2});
    cdd::draw_segment(pen, {c[0] + 2, c[1] + 2}, {c[0] - 2, c[1] - 2});
  }
}

void draw_current_point_box(const curve_pen& pen, const std::array<float, 3>& point, std::array<float, 3>& held,
                            int32_t colour_switch) {
  // The box at the held point is drawn before the new one. In exclusive-or drawing this second
  // pass over the same pixels takes the old box away, so held must be exactly the point drawn last
  // time.
  if (cdd::defined_triple(held)) {
    if (colour_switch == 1 && pen.colour) pen.colour(-1);
    cdd::draw_box(pen, held);
  }
  if (cdd::defined_triple(point)) {
    if (colour_switch == 1 && pen.colour) pen.colour(1);
    cdd::draw_box(pen, point);
  }
  // Stored even when the point is undefined; the next call then finds no old box to draw over.
  held = point;
}

curve_pen physical_curve_pen(pick_context& pc) {
  curve_pen pen;
  const graphics::graphics_state& g = pc.g;
  // The callbacks keep references to the graphics state and the window interface, so the pen must
  // not be used beyond their lifetime. The projection is evaluated at each call and follows a
  // change of view.
  pen.to_pixel = [&g](float x, float y, float z) {
    const graphics::screen_point s = graphics::with_screen_shift(
        g.view, graphics::project_point_to_screen(g.view, g.matrix, x, y, z, g.view.perspective_angle,
                                                  g.view.zoom_factor));
    return std::array<float, 2>{g.device.x_scale * s.u + g.device.x_offset, g.device.y_scale * s.v + g.device.y_offset};
  };
  pen.polyline = [](std::span<const float> xy) {
    platform::draw::start_polyline();
    for (std::size_t k = 0; k + 1 < xy.size(); k += 2) platform::draw::add_vertex({xy[k], xy[k + 1]});
    platform::draw::draw_polyline();
  };
  window_interface& wi = pc.wi;
  pen.colour = [&wi](int32_t code) {
    if (wi.mouse_actions.set_face_direction_colour) wi.mouse_actions.set_face_direction_colour(code, 0);
  };
  const auto& a = g.view.axis_scales;
  // The largest axis scale is taken so that spline_pieces does not get too few pieces on a
  // stretched axis. The absolute value is needed because a negative scale would make its root NaN
  // and reduce each piece of the spline to a straight line.
  pen.pixel_scale = std::abs(g.device.x_scale * std::max({a[0], a[1], a[2]}) * g.view.model_to_view_scale *
                             g.view.zoom_factor);
  // The limit is asked of the graphics service once and then kept in the pick state; a value of 0
  // or less means it has not been asked yet.
  int32_t& capacity = pc.picks.curve.vertex_capacity;
  if (capacity <= 0)
    capacity = std::max(2, platform::get_graphics_value(static_cast<int>(platform::graphics_query::vertex_capacity)));
  pen.vertex_capacity = capacity;
  return pen;
}

// Mode 1 prepares the physical window for markers, and another mode ends this by switching the
// drawing mode back to 0 and making the point list window current. False comes back just when mode
// 1 finds no physical window; the drawing state is then untouched.
bool marker_drawing_mode(pick_context& pc, int32_t mode) {
  window_interface& wi = pc.wi;
  if (mode == 1) {
    if (get_window_handle(wi.registry, -kind_number(window_kind::physical)) == 0) return false;
    if (wi.mouse_actions.set_xor_drawing) wi.mouse_actions.set_xor_drawing(2);
    platform::draw::set_line_width(1);
    return true;
  }
  if (wi.mouse_actions.set_xor_drawing) wi.mouse_actions.set_xor_drawing(0);
  make_point_list_window_current(pc);
  return true;
}

}  // namespace hf::ui
