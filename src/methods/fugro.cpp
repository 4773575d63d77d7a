#include "methods/fugro.hpp"

#include <algorithm>
#include <cmath>

#include "methods/cpt_common.hpp"

namespace torva {

namespace {
}  // namespace

double fugroSandFriction(double qc, double stressRatio, double r, bool tension) {
  if (tension) return 0.045 * qc * std::pow(stressRatio, 0.15) * std::pow(std::max(4.0, r), -0.85);
  double f = 0.08 * qc * std::pow(stressRatio, 0.05) * std::pow(r, -0.9);
  // Within four equivalent radii of the tip the friction falls off linearly in r.
  if (r <= 4.0) f *= 0.25 * r;
  return f;
}

void runFugro(AnalysisContext& ctx) {
  const double pa = referencePressure(ctx);
  const bool tension = ctx.load.loadingType == 1;
  const double d = ctx.pile.outsideDiameter;
  const double di = ctx.pile.enhancedEndInsideDiameter;
  const double radius = 0.5 * d * std::sqrt(1.0 - (di / d) * (di / d));

  runSandClayMethod(ctx, kCodeFugro, [&](int i, const Segment& seg) {
    double qc = coneResistanceAt(ctx, i);
    double r = std::max(1e-5, distanceToTip(ctx, i)) / radius;
    return std::pair<double, double>{fugroSandFriction(qc, seg.stressTop / pa, r, tension),
                                     fugroSandFriction(qc, seg.stressBottom / pa, r, tension)};
  });
}

}  // namespace torva
