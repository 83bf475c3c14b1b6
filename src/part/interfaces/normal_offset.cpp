// The normal offset of an interface face.
#include "part/interfaces/normal_offset.h"
#include "run/utilities/vector_arithmetic.h"

#include <cmath>
#include <vector>

namespace hf::part {
namespace {

using run::cross;
using run::dot;
using run::sub;

using vec = std::array<float, 3>;

}  // namespace

// The step s must be at least 1, since the loops advance by it.
void offset_face_along_normal(const offset_grid& g, const std::array<int32_t, 6>& box, float distance,
                              const std::array<float, 4>& orientation, int32_t s) {
    const int spans = (box[3] > box[0] ? 1 : 0) + (box[4] > box[1] ? 1 : 0) + (box[5] > box[2] ? 1 : 0);
    if (spans != 2) return;
    // The in-plane directions in ascending order: (j, k) on an i face, (i, k) on a j face, (i, j)
    // on a k face. Their order fixes which way the unturned normal points.
    const std::size_t du = box[3] > box[0] ? 0 : 1, dv = box[5] > box[2] ? 2 : 1;
    const auto index = [&](const std::array<int32_t, 3>& n) {
        return static_cast<std::size_t>((n[0] - 1) + g.d1 * ((n[1] - 1) + g.d2 * (n[2] - 1)));
    };
    // The positions before any move.
    std::vector<vec> before(g.x.size());
    // Nodes visited later have neighbours that were already moved; reading those from the grid
    // would tilt their normals and make the result depend on the visiting order.
    for (std::size_t n = 0; n < before.size(); ++n) before[n] = {g.x[n], g.y[n], g.z[n]};
    const auto at = [&](std::array<int32_t, 3> n, std::size_t d, int32_t offset) {
        n[d] += offset;
        return before[index(n)];
    };
    // Tested against the box, not the grid: with step 1, a corner node of the face uses one cell,
    // an edge node two and an interior node four.
    const auto inside = [&](const std::array<int32_t, 3>& n, std::size_t d, int32_t offset) {
        const int32_t v = n[d] + offset;
        return v >= box[d] && v <= box[d + 3];
    };
    for (int32_t k = box[2]; k <= box[5]; k += (dv == 2 ? s : 1)) {
        for (int32_t j = box[1]; j <= box[4]; j += ((du == 1 || dv == 1) ? s : 1)) {
            for (int32_t i = box[0]; i <= box[3]; i += (du == 0 ? s : 1)) {
                const std::array<int32_t, 3> n{i, j, k};
                const vec p = before[index(n)];
                vec normal{0, 0, 0};
                for (const int32_t su : {-s, s}) {
                    for (const int32_t sv : {-s, s}) {
                        if (!inside(n, du, su) || !inside(n, dv, sv)) continue;
                        const vec eu = sub(at(n, du, su), p), ev = sub(at(n, dv, sv), p);
                        // Ordered so that every cell's normal points along +u x +v.
                        const vec c = (su > 0) == (sv > 0) ? cross(eu, ev) : cross(ev, eu);
                        // Dividing by the length makes a large cell count no more than a small
                        // one.
                        const float l = std::sqrt(dot(c, c));
                        if (l > 0.0F) {
                            for (std::size_t d = 0; d < 3; ++d) normal[d] += c[d] / l;
                        }
                    }
                }
                const vec towards{orientation[1] - p[0], orientation[2] - p[1], orientation[3] - p[2]};
                const float mode = orientation[0];
                if (mode == 2.0F || (mode == 1.0F && dot(towards, normal) < 0.0F) ||
                    (mode == -1.0F && dot(towards, normal) > 0.0F)) {
                    for (float& c : normal) c = -c;
                }
                // The sum is scaled back to unit length, so two normals at right angles (length
                // 1.41) still give a move of exactly distance. Normals that cancel leave the node
                // in place.
                const float l = std::sqrt(dot(normal, normal));
                if (!(l > 0.0F)) continue;
                const std::size_t m = index(n);
                g.x.set(m, p[0] + normal[0] * distance / l);
                g.y.set(m, p[1] + normal[1] * distance / l);
                g.z.set(m, p[2] + normal[2] * distance / l);
            }
        }
    }
}

}  // namespace hf::part
