// Grid snapping of the point-set editing.
#include "ui/windows/snap_spacing.h"

#include <cmath>

namespace hf::ui {

// Keeps one fifth of a step as the spacing and rounds coordinates to its multiples: step 5 gives
// spacing 1, which takes 2.6 to 3.
void set_snap_spacing(snap_grid& g, float step) {
  const float spacing = 0.2f * step;
  g.spacing = std::isfinite(spacing) && spacing > 0 ? spacing : 0.0f;
}

float snap_to_grid(const snap_grid& g, float value) {
  if (!(g.spacing > 0) || !std::isfinite(value)) return value;
  const double steps = std::round(static_cast<double>(value) / g.spacing);
  const double snapped = steps * g.spacing;
  // The bound lies just below float's maximum, so the narrowing cannot overflow.
  if (!std::isfinite(snapped) || std::fabs(snapped) > 3.4e38) return value;
  return static_cast<float>(snapped);
}

}  // namespace hf::ui
