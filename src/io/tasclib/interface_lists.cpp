// Interfaces: TWINT1 checks a pair of faces and appends its node, face and
// block-off entries to the interface lists; TWINTF writes the lists as a
// topology section of the GRD file and frees them.
#include "io/tasclib/interface_lists.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "io/tasclib/grd_records.h"
#include "io/tasclib/library_internals.h"
#include "io/tasclib/region_records.h"
#include "io/tasclib/tasclib.h"

namespace hf::io::tasclib {

namespace {

// Which corner of the second face meets corners 1-4 of the first, by ordering.
constexpr std::array<std::array<int, 4>, 8> corner_orderings = {{
    {1, 2, 3, 4}, {3, 4, 1, 2}, {4, 3, 2, 1}, {2, 1, 4, 3}, {1, 4, 3, 2}, {3, 2, 1, 4}, {4, 1, 2, 3}, {2, 3, 4, 1},
}};

// One workspace array of the interface lists. A width of 1 marks a plain list of words; a larger
// width marks a pointer array with one item per interface. The two lines are the failure texts for
// a missing array that cannot be allocated and for an existing one that cannot be grown.
struct list_array {
  std::string_view name;
  int32_t words_per_item;
  std::string_view allocate_line, grow_line;
};
// Each two-word pointer array stands directly before the list it points into. Its item holds the
// 1-based start of the interface's words in that list and the number of its nodes or cells, not of
// its words. MICTFE items add the two subgrid numbers.
constexpr list_array interface_arrays[] = {
    {"MINTRF", 2, "Not enough INTEGER workspace for interface node pointers - cannot allocate.",
     "Not enough INTEGER workspace for interface node pointers - cannot grow."},
    {"INTREF", 1, "Not enough INTEGER workspace for interface nodes - cannot allocate.",
     "Not enough INTEGER workspace for interface nodes - cannot grow."},
    {"MIFACE", 2, "Not enough INTEGER workspace for interface face pointers - cannot allocate.",
     "Not enough INTEGER workspace for interface face pointers - cannot grow."},
    {"IFACE", 1, "Not enough INTEGER workspace for interface faces - cannot allocate.",
     "Not enough INTEGER workspace for interface faces - cannot grow."},
    {"MICTFE", 4, "Not enough INTEGER workspace for interface block-off pointers - cannot allocate.",
     "Not enough INTEGER workspace for interface block-off pointers - cannot grow."},
};
// These values index interface_arrays, so the order here and the order of the table must change
// together.
enum array_index { mintrf, intref, miface, iface, mictfe };

// Makes the array hold at least `length` words (pointer arrays: items of
// their width); allocates a missing one. 0, or the line of its failure.
std::string_view ensure_length(tasclib& t, const list_array& a, int64_t length) {
  // Rounds up to whole items: 9 words of MICTFE at width 4 become 3 items, or 12 words.
  const int32_t w = a.words_per_item;
  const int64_t items = (length + w - 1) / w;
  // Extents are 32-bit, so a longer list is refused here before the cast below could cut its size.
  if (items > INT32_MAX) return a.grow_line;
  // Pointer arrays carry their item count in the second extent, which is where cut_lists reads it;
  // plain lists carry their length in the first.
  const extents5 ext = w == 1 ? extents5{static_cast<int32_t>(items), 1, 1, 1, 1}
                              : extents5{w, static_cast<int32_t>(items), 1, 1, 1};
  int32_t pos = 0;
  const work_array_entry* e = find_work_array(t.arrays, a.name);
  if (e == nullptr) {
    return allocate_work_array(t.arrays, pos, ext, a.name, integer_list_kind) == 0 ? std::string_view{} : a.allocate_line;
  }
  // An array that is already long enough is left as it is, so space reserved through
  // allocate_interface_arrays is kept and never shrunk here.
  if (e->length() >= items * w) return {};
  return grow_work_array(t.arrays, pos, ext, a.name, integer_list_kind, t.ws) == 0 ? std::string_view{} : a.grow_line;
}

// A plane piece of a subgrid block. Directions a and b are the two that vary, with a the
// lower-numbered one, and na and nb count the nodes along them.
struct face {
  std::array<int32_t, 6> lim{};  // i1, i2, j1, j2, k1, k2 ordered
  int flat = 0;                  // 0 I, 1 J, 2 K
  int a = 0, b = 0;              // the free directions
  int32_t na = 0, nb = 0;
  std::array<std::array<int32_t, 3>, 4> corners{};
};

face make_face(const std::array<int32_t, 6>& lim) {
  face f;
  f.lim = lim;
  for (int d = 0; d < 3; ++d) {
    if (lim[static_cast<std::size_t>(2 * d)] == lim[static_cast<std::size_t>(2 * d + 1)]) f.flat = d;
  }
  f.a = f.flat == 0 ? 1 : 0;
  f.b = f.flat == 2 ? 1 : 2;
  f.na = lim[static_cast<std::size_t>(2 * f.a + 1)] - lim[static_cast<std::size_t>(2 * f.a)] + 1;
  f.nb = lim[static_cast<std::size_t>(2 * f.b + 1)] - lim[static_cast<std::size_t>(2 * f.b)] + 1;
  auto corner = [&](bool a_high, bool b_high) {
    std::array<int32_t, 3> c{lim[0], lim[2], lim[4]};
    c[static_cast<std::size_t>(f.a)] = lim[static_cast<std::size_t>(2 * f.a + (a_high ? 1 : 0))];
    c[static_cast<std::size_t>(f.b)] = lim[static_cast<std::size_t>(2 * f.b + (b_high ? 1 : 0))];
    return c;
  };
  // The corners go round the face as (low a, low b), (low, high), (high, high), (high, low). From
  // corner 1 to 2 only b changes and from 2 to 3 only a. Both corner_orderings and the steps
  // worked out in twint1 rest on this order.
  f.corners = {corner(false, false), corner(false, true), corner(true, true), corner(true, false)};
  return f;
}

std::string dims_text(const face& f) { return std::to_string(f.na) + "x" + std::to_string(f.nb); }

std::string face_text(const face& f) {
  const auto& l = f.lim;
  return region_text("", l[0], l[1], l[2], l[3], l[4], l[5]);
}

// Reports a warning of the pair at once; the call goes on.
void report_warning(tasclib& t, std::initializer_list<std::string> lines) {
  // Code 0 stores the lines without making them a failure of the call, and TGPERR then reports
  // them under 30807. The caller's ierr is not affected.
  set_failure(t, 0, lines);
  TGPERR(t, 0, 30807);
}

// Checks both faces, finds the way they fit together by comparing corner positions, then appends
// the node pairs, cell pairs and an empty block-off item. Parameter errors return before the
// interface is counted, so they leave the lists unchanged.
int32_t twint1(tasclib& t, const face_limits& first, int32_t n1, const face_limits& second, int32_t n2) {
  if (!check_library_state(t, "INIT")) return 30801;
  if (!t.dimensions_complete) {
    return set_failure(t, 30802, {"Grid dimensions not fully defined.", "TWGDIM must be called for each subgrid first."});
  }
  // With no registered blocks the limit is still 1, so a grid of a single block is addressed as
  // number 1.
  const int32_t blocks = std::max(registry_block_count(t), 1);
  std::array<subgrid_record, 2> rec{};
  const std::array<int32_t, 2> nblk{n1, n2};
  for (int s = 0; s < 2; ++s) {
    const int32_t n = nblk[static_cast<std::size_t>(s)];
    if (n < 1 || n > blocks) {
      return set_failure(t, 30803, {"Input parameter error.",
                                    std::string(s == 0 ? "Illegal first" : "Illegal second") +
                                        " subgrid block index = " + std::to_string(n),
                                    "Must lie between 1 and " + std::to_string(blocks)});
    }
    std::string label;
    if (const int found = block_record(t, n, label, rec[static_cast<std::size_t>(s)]); found == 1) {
      return set_failure(t, 30800, {"Unable to find subgrid number " + std::to_string(n),
                                    std::string("Parameter ") + (s == 0 ? "N1" : "N2") + " is probably out of range."});
    } else if (found == 2) {
      return set_failure(t, 30800, {"Internal error in TWINT1 for subgrid " + std::to_string(n),
                                    "Could not retrieve subgrid information."});
    }
  }
  std::array<face, 2> f{};
  for (int s = 0; s < 2; ++s) {
    const face_limits& in = s == 0 ? first : second;
    std::array<int32_t, 6> lim{};
    for (std::size_t d = 0; d < 3; ++d) {
      // Limits may be given in either order. Sorting them drops the direction the caller wrote,
      // which does no harm because the orientation is found from the coordinates below.
      lim[2 * d] = std::min(in[2 * d], in[2 * d + 1]);
      lim[2 * d + 1] = std::max(in[2 * d], in[2 * d + 1]);
    }
    const subgrid_record& r = rec[static_cast<std::size_t>(s)];
    // Words 0, 5 and 10 of a subgrid record are its node counts in I, J and K.
    const std::array<int32_t, 3> n{r[0], r[5], r[10]};
    for (std::size_t d = 0; d < 3; ++d) {
      if (lim[2 * d] < 1 || lim[2 * d + 1] > n[d]) {
        return set_failure(t, 30803, {"Input parameter error.",
                                      "Illegal interface subregion: " + region_text("", lim[0], lim[1], lim[2], lim[3], lim[4], lim[5]),
                                      "Subregion limits out of bounds - subgrid block dimensions are: " +
                                          std::to_string(n[0]) + "x" + std::to_string(n[1]) + "x" + std::to_string(n[2])});
      }
    }
    int flat_count = 0;
    for (std::size_t d = 0; d < 3; ++d) flat_count += lim[2 * d] == lim[2 * d + 1] ? 1 : 0;
    // No flat direction would be a volume, and two or three a line or a point; make_face can
    // describe none of these.
    if (flat_count != 1) return set_failure(t, 30803, {"Input parameter error.", "Subregion is not 2-dimensional."});
    f[static_cast<std::size_t>(s)] = make_face(lim);
  }
  const face& p = f[0];
  const face& q = f[1];
  int first_ordering = 0, last_ordering = 0;
  // Orderings 1 to 4 match a with a and b with b, while 5 to 8 exchange them. Faces of 3x5 and 3x5
  // try 1 to 4, 3x5 and 5x3 try 5 to 8, and two 4x4 faces try all eight, since the counts cannot
  // tell the directions apart.
  if (p.na == q.na && p.nb == q.nb) {
    first_ordering = 1;
    last_ordering = p.na == p.nb && q.na == q.nb ? 8 : 4;
  } else if (p.na == q.nb && p.nb == q.na) {
    first_ordering = 5;
    last_ordering = 8;
  } else {
    return set_failure(t, 30804, {"Mis-matched numbers of nodes at interface.",
                                  "First  interface: " + face_text(p) + "  has dimensions" + dims_text(p),
                                  "Second interface: " + face_text(q) + "  has dimensions" + dims_text(q)});
  }
  subgrid_record g{};
  if (GRDREG_fetch(t, "", g) != 0) {
    return set_failure(t, 30800, {"Internal error in TWINT1 for global grid.", "Could not retrieve grid dimensions."});
  }
  const std::span<const float> xs = real_array(t.arrays, t.ws, "X");
  const std::span<const float> ys = real_array(t.arrays, t.ws, "Y");
  const std::span<const float> zs = real_array(t.arrays, t.ws, "Z");
  if (xs.empty() || ys.empty() || zs.empty()) {
    return set_failure(t, 30805, {"Grid coordinates not found in workspace.",
                                  "TWSSCL must be called to supply coordinates before TWINT1 is called."});
  }
  auto position = [&](int s, const std::array<int32_t, 3>& l) {
    const auto gi = global_index(rec[static_cast<std::size_t>(s)], l[0], l[1], l[2]);
    const std::size_t at =
        static_cast<std::size_t>((gi[0] - 1) + int64_t{g[0]} * ((gi[1] - 1) + int64_t{g[5]} * (gi[2] - 1)));
    return std::array<float, 3>{xs[at], ys[at], zs[at]};
  };
  // The squared distance, without a root; the sums, the tolerance and the separations in the
  // warnings are therefore all squared lengths.
  auto distance2 = [](const std::array<float, 3>& u, const std::array<float, 3>& v) {
    float s = 0.0f;
    for (std::size_t d = 0; d < 3; ++d) s += (u[d] - v[d]) * (u[d] - v[d]);
    return s;
  };
  float best = 1.0e20f, worst = 0.0f;
  int chosen = first_ordering;
  for (int o = first_ordering; o <= last_ordering; ++o) {
    float sum = 0.0f;
    for (std::size_t c = 0; c < 4; ++c) {
      const int partner = corner_orderings[static_cast<std::size_t>(o - 1)][c];
      sum += distance2(position(0, p.corners[c]), position(1, q.corners[static_cast<std::size_t>(partner - 1)]));
    }
    // The strict comparison keeps the earliest ordering when two fit equally well.
    if (sum < best) {
      best = sum;
      chosen = o;
    }
    worst = std::max(worst, sum);
  }
  // The tolerance scales with the worst fit tried, so it needs no length unit. With a worst sum of
  // 8 it is 0.0008; being a ratio of squares, 1.0e-4 amounts to one hundredth in length.
  const float tolerance = 1.0e-4f * worst;
  // A poor match is only reported. The interface is still stored, with the best ordering found.
  if (best > tolerance) {
    report_warning(t, {"WARNING: Corner nodes at interface do not match precisely.", "  Separation = " + real_to_text(best),
                       "  exceeds distance tolerance of  " + real_to_text(tolerance)});
  }

  // Storage: the interface is counted first; a failure leaves it counted.
  const int32_t count = ++t.interface_count;
  // After the reordering, c2[c] is the corner of the second face that meets c1[c], so one pair of
  // loop counters can walk both faces together.
  std::array<std::array<int32_t, 3>, 4> c1 = p.corners, c2{};
  for (std::size_t c = 0; c < 4; ++c) {
    c2[c] = q.corners[static_cast<std::size_t>(corner_orderings[static_cast<std::size_t>(chosen - 1)][c] - 1)];
  }
  // Index change per node along a and b of the first face, for each block: 1, -1 or 0. If the
  // second face starts at J = 5 and ends at J = 1 over nb = 5 nodes, its J step is (1 - 5) / 4 =
  // -1. The counts of the first face serve both, since the matched edges have equal lengths.
  std::array<int32_t, 3> step_a1{}, step_b1{}, step_a2{}, step_b2{};
  for (std::size_t d = 0; d < 3; ++d) {
    step_a1[d] = p.na > 1 ? (c1[2][d] - c1[1][d]) / (p.na - 1) : 0;
    step_b1[d] = p.nb > 1 ? (c1[1][d] - c1[0][d]) / (p.nb - 1) : 0;
    step_a2[d] = p.na > 1 ? (c2[2][d] - c2[1][d]) / (p.na - 1) : 0;
    step_b2[d] = p.nb > 1 ? (c2[1][d] - c2[0][d]) / (p.nb - 1) : 0;
  }
  auto node = [](const std::array<int32_t, 3>& origin, const std::array<int32_t, 3>& sa, const std::array<int32_t, 3>& sb,
                 int32_t ii, int32_t jj) {
    return std::array<int32_t, 3>{origin[0] + (ii - 1) * sa[0] + (jj - 1) * sb[0],
                                  origin[1] + (ii - 1) * sa[1] + (jj - 1) * sb[1],
                                  origin[2] + (ii - 1) * sa[2] + (jj - 1) * sb[2]};
  };
  // Start of this interface's entries in a list: the next start that the
  // previous interface left in the pointer array (1 for the first).
  auto next_start = [&](const list_array& ptr) -> int32_t {
    // The pointer arrays hold one item more than there are interfaces, and the first word of that
    // last item is where the next interface begins. It has to be read before this call writes its
    // own item.
    if (count == 1) return 1;
    const std::span<const int32_t> words = integer_array(t.arrays, t.ws, ptr.name);
    const std::size_t at = static_cast<std::size_t>((count - 1) * ptr.words_per_item);
    return at < words.size() ? words[at] : 1;
  };
  const list_array& a_mintrf = interface_arrays[mintrf];
  const list_array& a_intref = interface_arrays[intref];
  const int32_t node_start = next_start(a_mintrf);
  // The last word used, with 13 words a node pair. A first interface of 3x5 nodes starts at 1 and
  // ends at 195. The product is formed in 64 bits, so that an oversized list reaches the check in
  // ensure_length instead of wrapping.
  const int64_t node_end = node_start - 1 + 13 * int64_t{p.na} * p.nb;
  // The pointer array gets count + 1 items, the last one for the start of the next interface.
  for (const auto& [a, length] : {std::pair{a_mintrf, int64_t{2} * (count + 1)}, std::pair{a_intref, node_end}}) {
    if (const std::string_view line = ensure_length(t, a, length); !line.empty()) {
      return set_failure(t, 30806, {std::string(line)});
    }
  }
  {
    const std::span<int32_t> words = integer_array(t.arrays, t.ws, "INTREF");
    int64_t at = node_start - 1;
    int32_t exceeding = 0;
    float largest = 0.0f;
    // Direction a runs fastest, and the cell loop below uses the same order.
    for (int32_t jj = 1; jj <= p.nb; ++jj) {
      for (int32_t ii = 1; ii <= p.na; ++ii) {
        const auto l1 = node(c1[0], step_a1, step_b1, ii, jj);
        const auto l2 = node(c2[0], step_a2, step_b2, ii, jj);
        // Each half holds the subgrid number and the block's own I, J, K of the node, first face
        // before second.
        const std::array<int32_t, 13> entry{2, n1, l1[0], l1[1], l1[2], 0, 0, n2, l2[0], l2[1], l2[2], 0, 0};
        std::copy(entry.begin(), entry.end(), words.begin() + at);
        at += 13;
        const float d = distance2(position(0, l1), position(1, l2));
        // A single pair is held to the tolerance taken from the four-corner sums. Misses are
        // counted and reported once after the loop, not node by node.
        if (d > tolerance) {
          ++exceeding;
          largest = std::max(largest, d);
        }
      }
    }
    const std::span<int32_t> ptr = integer_array(t.arrays, t.ws, "MINTRF");
    ptr[static_cast<std::size_t>(2 * (count - 1))] = node_start;
    ptr[static_cast<std::size_t>(2 * (count - 1) + 1)] = p.na * p.nb;
    // Opens the next item with the first free word. For the 3x5 example that is 196, which
    // next_start returns for the second interface and cut_lists uses to find the used length.
    ptr[static_cast<std::size_t>(2 * count)] = static_cast<int32_t>(at + 1);
    if (at != node_end) {
      return set_failure(t, 30800, {"INTERNAL ERROR: Consistency check failed.", "MI = " + std::to_string(at + 1),
                                    "INTRFS = " + std::to_string(node_end)});
    }
    if (exceeding > 0) {
      report_warning(t, {"WARNING: Interior nodes at interface do not match precisely.",
                         std::to_string(exceeding) + " nodes exceed distance tolerance of  " + real_to_text(tolerance),
                         "Maximum separation = " + real_to_text(largest)});
    }
  }
  const list_array& a_miface = interface_arrays[miface];
  const list_array& a_iface = interface_arrays[iface];
  const int32_t face_start = next_start(a_miface);
  // A cell pair takes 12 words, and there is one cell fewer than nodes in each direction: 3x5
  // nodes give 2 * 4 = 8 cells and 96 words.
  const int64_t face_end = face_start - 1 + 12 * int64_t{p.na - 1} * (p.nb - 1);
  for (const auto& [a, length] : {std::pair{a_miface, int64_t{2} * (count + 1)}, std::pair{a_iface, std::max<int64_t>(face_end, 1)}}) {
    if (const std::string_view line = ensure_length(t, a, length); !line.empty()) {
      return set_failure(t, 30806, {std::string(line)});
    }
  }
  {
    const std::span<int32_t> words = integer_array(t.arrays, t.ws, "IFACE");
    int64_t at = face_start - 1;
    // The second face's cell lies below its node where a step runs backwards.
    std::array<int32_t, 3> lower{};
    // A cell carries the index of its lower node. Going backwards from J = 5 to 4, the cell
    // between them is 4, hence the node index less one. The flat direction has step 0 and keeps
    // its index. The first face needs no such shift, as its steps always run upward.
    for (std::size_t d = 0; d < 3; ++d) lower[d] = (step_a2[d] < 0 || step_b2[d] < 0) ? 1 : 0;
    for (int32_t jj = 1; jj < p.nb; ++jj) {
      for (int32_t ii = 1; ii < p.na; ++ii) {
        const auto l1 = node(c1[0], step_a1, step_b1, ii, jj);
        const auto l2 = node(c2[0], step_a2, step_b2, ii, jj);
        // The face directions are stored from 1, so 1, 2 and 3 stand for I, J and K.
        const std::array<int32_t, 12> entry{n1, 1, n2, 1, l1[0], l1[1], l1[2], p.flat + 1,
                                            l2[0] - lower[0], l2[1] - lower[1], l2[2] - lower[2], q.flat + 1};
        std::copy(entry.begin(), entry.end(), words.begin() + at);
        at += 12;
      }
    }
    const std::span<int32_t> ptr = integer_array(t.arrays, t.ws, "MIFACE");
    ptr[static_cast<std::size_t>(2 * (count - 1))] = face_start;
    ptr[static_cast<std::size_t>(2 * (count - 1) + 1)] = (p.na - 1) * (p.nb - 1);
    ptr[static_cast<std::size_t>(2 * count)] = static_cast<int32_t>(at + 1);
    if (at != face_end) {
      return set_failure(t, 30800, {"INTERNAL ERROR: Consistency check failed.", "MI = " + std::to_string(at + 1),
                                    "IFACES = " + std::to_string(face_end)});
    }
  }
  if (const std::string_view line = ensure_length(t, interface_arrays[mictfe], int64_t{4} * (count + 1)); !line.empty()) {
    return set_failure(t, 30806, {std::string(line)});
  }
  {
    const std::span<int32_t> ptr = integer_array(t.arrays, t.ws, "MICTFE");
    // No block-off entries are added, so the start read here is passed on unchanged to the next
    // item.
    const int32_t start = count == 1 ? 1 : ptr[static_cast<std::size_t>(4 * (count - 1))];
    // Two items are written at once: this interface's start, entry count 0 and subgrid numbers,
    // then the opening of the following item. That is why the array was sized for count + 1 items.
    const std::array<int32_t, 8> items{start, 0, n1, n2, start, 0, 0, 0};
    std::copy(items.begin(), items.end(), ptr.begin() + 4 * (count - 1));
  }
  // The list "ICTFFE" never exists: its length 0 stands in one temporary
  // parameter for every interface of the section.
  std::string value;
  int32_t missing = 1;
  get_tasclib_parameter(t.parameters, "_TOPOL_ICTFFE", value, missing);
  // The parameter is defined by the first interface and found again by later ones; twintf deletes
  // it after the section is written.
  if (missing != 0 && define_temporary_parameter(t.parameters, "_TOPOL_ICTFFE", "0") != 0) {
    return set_failure(t, 30800, {"Internal limit on number of parameters has been exceeded.",
                                  "Temporary parameter _TOPOL_ICTFFE cannot be defined."});
  }
  return 0;
}

// Reserves room for np interfaces, nn node pairs and nc cell pairs in total, so that later TWINT1
// calls need not grow the arrays. A count below 1 skips its arrays. For np = 2, nn = 30 and nc =
// 16 the sizes are 6, 390, 6, 192 and 12 words. The interface count is not touched.
int32_t allocate_arrays(tasclib& t, int32_t np, int32_t nn, int32_t nc) {
  if (!check_library_state(t, "INIT")) return 30701;
  const std::array<std::pair<int, int64_t>, 5> sizes{{{mintrf, np >= 1 ? 2 * (int64_t{np} + 1) : 0},
                                                      {intref, nn >= 1 ? 13 * int64_t{nn} : 0},
                                                      {miface, np >= 1 ? 2 * (int64_t{np} + 1) : 0},
                                                      {iface, nc >= 1 ? 12 * int64_t{nc} : 0},
                                                      {mictfe, np >= 1 ? 4 * (int64_t{np} + 1) : 0}}};
  for (const auto& [a, length] : sizes) {
    if (length == 0) continue;
    if (const std::string_view line = ensure_length(t, interface_arrays[static_cast<std::size_t>(a)], length);
        !line.empty()) {
      return set_failure(t, 30702, {std::string(line)});
    }
  }
  return 0;
}

// Cuts a pointer array to `count` items and its list to what is used.
int32_t cut_lists(tasclib& t, const list_array& ptr, const list_array* list, int32_t count) {
  // A missing pointer array counts as nothing to cut, not as an error.
  const work_array_entry* e = find_work_array(t.arrays, ptr.name);
  if (e == nullptr) return 0;
  const int32_t items = e->extents[1];
  // The item after the last interface must exist, because its first word tells how much of the
  // list is in use.
  if (items <= count) {
    return set_failure(t, 30900, {"INTERNAL ERROR: " + std::string(ptr.name) + " array too short.",
                                  "NINTRD = " + std::to_string(items)});
  }
  // This has to be read before the cut, which drops that closing item. With one 3x5 interface the
  // word is 196, so 195 words of INTREF are kept.
  const int32_t used = integer_array(t.arrays, t.ws, ptr.name)[static_cast<std::size_t>(ptr.words_per_item * count)] - 1;
  int32_t pos = 0;
  (void)allocate_work_array(t.arrays, pos, {ptr.words_per_item, count, 1, 1, 1}, ptr.name, integer_list_kind);
  if (list != nullptr && used >= 1) {
    (void)allocate_work_array(t.arrays, pos, {used, 1, 1, 1, 1}, list->name, integer_list_kind);
  }
  return 0;
}

// Trims the lists to their used size, writes them as one section, then frees them. With no
// interfaces, or with one of the five arrays absent, it returns 0 and writes nothing; a second
// call in a row ends that way, since the first has freed the arrays.
int32_t twintf(tasclib& t) {
  if (!check_library_state(t, "INIT")) return 30901;
  if (!t.grd.open) return set_failure(t, 30902, {"Node coordinates not yet written to GRD file."});
  if (t.interface_count < 1) return 0;
  for (const std::string_view name : {"MINTRF", "INTREF", "MIFACE", "IFACE", "MICTFE"}) {
    if (find_work_array(t.arrays, name) == nullptr) return 0;
  }
  const int32_t count = t.interface_count;
  // The cuts come before the padding group is hidden and before the first record goes out, so a
  // failure here can return with nothing to restore.
  if (const int32_t s = cut_lists(t, interface_arrays[mintrf], &interface_arrays[intref], count); s != 0) return s;
  if (const int32_t s = cut_lists(t, interface_arrays[miface], &interface_arrays[iface], count); s != 0) return s;
  if (const int32_t s = cut_lists(t, interface_arrays[mictfe], nullptr, count); s != 0) return s;
  // The padding group was written with the subgrid table: hidden meanwhile.
  const bool has_padding = rename_work_array(t.arrays, "IJSTFE", "IJSTFE_SAVE") == 0;
  record_writer w(t.io->units, t.grd.unit, t.grd.form == 1);
  const int written = write_topology_section(t, w, "GRD");
  // The arrays, the parameter and the padding group's name are put in order whether or not the
  // write succeeded; its result is looked at only afterwards.
  for (const std::string_view name : {"MINTRF", "INTREF", "MIFACE", "IFACE", "MICTFE", "ICTFFE"}) {
    (void)free_work_array(t.arrays, name, 0);
  }
  int32_t ignored = 0;
  delete_tasclib_parameter(t.parameters, "_TOPOL_ICTFFE", ignored);
  if (has_padding) (void)rename_work_array(t.arrays, "IJSTFE_SAVE", "IJSTFE");
  if (written != 0) return set_failure(t, 30903, {"Error writing interface descriptions to GRD file."});
  return 0;
}

// The fixed-point text of x (0, or 1 <= |x| < 2.0E9).
std::string fixed_point_text(double x) {
  const bool negative = x < 0;
  double ax = std::fabs(x);
  double ip = std::floor(ax);
  int digits_before = 0;
  // Counts the digits of the whole part: 4 for 1234.5, and 0 for zero.
  for (double v = ip; v >= 1.0; v = std::floor(v / 10.0)) ++digits_before;
  // Limits the text to about seven significant digits. For 1234.5 decimals stop once the remainder
  // is 0.001 or less. With seven digits before the point the threshold is 1, so no decimals follow
  // and 1234567.875 becomes 1234567.0.
  const double threshold = std::pow(10.0, digits_before - 7);
  double rest = ax - ip;
  double unit = 1.0;
  std::vector<int> digits;
  while (static_cast<int>(digits.size()) < 7 && rest > threshold) {
    unit /= 10.0;
    // Rounding in the division can give 10; the bound keeps each entry a single digit.
    const int d = std::min(9, static_cast<int>(rest / unit));
    digits.push_back(d);
    rest -= d * unit;
  }
  // Rounds the last digit up and carries leftwards. 2.9999999999 yields six nines, which all turn
  // to 0, so the carry reaches the whole part and the text is 3.0.
  if (!digits.empty() && rest > 0.5 * unit) {
    std::size_t k = digits.size();
    while (k > 0 && ++digits[k - 1] == 10) {
      digits[k - 1] = 0;
      --k;
    }
    if (k == 0) ip += 1.0;
  }
  while (!digits.empty() && digits.back() == 0) digits.pop_back();
  std::string text = negative ? "-" : "";
  text += std::to_string(static_cast<long long>(ip)) + ".";
  if (digits.empty()) return text + "0";
  for (const int d : digits) text += static_cast<char>('0' + d);
  return text;
}

}  // namespace

// Zero and magnitudes from 1 up to 2.0e9 are written in fixed point; others are scaled to a
// mantissa with an exponent, so 0.25 becomes 2.5E-1.
std::string real_to_text(float xf) {
  const double x = xf;
  if (x == 0.0 || (std::fabs(x) >= 1.0 && std::fabs(x) < 2.0e9)) return fixed_point_text(x);
  double m = x;
  int e = 0;
  // A nonzero magnitude of 1.0e-30 or less is not scaled: its mantissa prints as 0.0 and the
  // exponent stays 0, giving 0.0E0.
  if (std::fabs(x) > 1.0e-30) {
    while (std::fabs(m) >= 10.0 && e <= 41) {
      m *= 0.1;
      ++e;
    }
    while (std::fabs(m) < 1.0 && e >= -41) {
      m *= 10.0;
      --e;
    }
  }
  // Finite floats end near 3.4e38, so their exponent stays within 40. An infinite value never
  // drops below 10 and leaves the loop with e = 42.
  if (e > 40 || e < -40) return x < 0 ? "-Infinity" : "Infinity";
  return fixed_point_text(m) + "E" + std::to_string(e);
}

// TGPERR is called with the resulting code on success as well, here and in the two entries below.
void allocate_interface_arrays(tasclib& t, int32_t np, int32_t nn, int32_t nc, int32_t& ierr) {
  ierr = allocate_arrays(t, np, nn, nc);
  TGPERR(t, 0, ierr);
}

// An ierr of 0 can still mean that the nodes did not match within the tolerance, as those warnings
// have already been reported separately.
void TWINT1(tasclib& t, const face_limits& first, int32_t n1, const face_limits& second, int32_t n2, int32_t& ierr) {
  ierr = twint1(t, first, n1, second, n2);
  TGPERR(t, 0, ierr);
}

void TWINTF(tasclib& t, int32_t& ierr) {
  ierr = twintf(t);
  TGPERR(t, 0, ierr);
}

}  // namespace hf::io::tasclib
