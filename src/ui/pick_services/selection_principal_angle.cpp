// The angle of the principal axis of a selection's screen moments.
#include "ui/pick_services/selection_principal_angle.h"

namespace hf::ui {

float principal_axis_angle(const selection_moments& sums) {
    const float sxx = sums.moments[0], sxy = sums.moments[1], syy = sums.moments[3];
    // The smaller eigenvalue of the moment matrix; the row of (M - lambda I)
    // of larger norm lies along the principal axis.
    const float lambda = ((sxx + syy) - std::sqrt((sxx - syy) * (sxx - syy) + 4.0f * sxy * sxy)) * 0.5f;
    const float a = sxx - lambda, d = syy - lambda;
    const float p = a * a + sxy * sxy, q = d * d + sxy * sxy;
    float vx = 0, vy = 0;
    if (p >= q) {
        if (!(p > 0.0f) || !std::isfinite(p)) return 0.0f;
        const float s = std::sqrt(p);
        vx = a / s;
        vy = sxy / s;
    } else {
        if (!std::isfinite(q)) return 0.0f;
        const float s = std::sqrt(q);
        vx = sxy / s;
        vy = d / s;
    }
    if (sums.sum_x * vx + sums.sum_y * vy <= 0.0f) {
        // No negative zero: a line to the left gives 180, not -180.
        vx = vx == 0.0f ? 0.0f : -vx;
        vy = vy == 0.0f ? 0.0f : -vy;
    }
    return std::atan2(vy, vx) * 90.0f / std::atan2(1.0f, 0.0f);
}

}  // namespace hf::ui
