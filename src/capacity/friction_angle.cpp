#include "capacity/friction_angle.hpp"

namespace torva {

double estimateFrictionAngle(double, double) { return 0; }

}  // namespace torva
