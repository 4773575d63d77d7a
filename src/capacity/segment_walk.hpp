#pragma once
// Locating a vertical depth among the segments by accumulating their thicknesses from the top,
// as the tip routine and the General method do.

#include "engine/context.hpp"

namespace torva {

struct SegmentLocation {
  int index = 1;       // the segment that holds the depth
  double top = 0;      // its accumulated top
  double thickness = 0;
};

// The first segment whose accumulated bottom is within 1e-6 of the depth or below it; a depth
// below the whole grid takes the deepest segment (its straight line is then extended).
inline SegmentLocation locateSegment(const AnalysisContext& ctx, double depth) {
  SegmentLocation at;
  const int n = ctx.grid.segmentCount < kMaxSegments ? ctx.grid.segmentCount : kMaxSegments;
  double accumulated = 0;
  for (int i = 1; i <= n; ++i) {
    const Segment& s = ctx.grid.segments[i];
    at.index = i;
    at.top = accumulated;
    at.thickness = s.bottom - s.top;
    accumulated += at.thickness;
    if (depth - accumulated <= 1e-6) break;
  }
  return at;
}

}  // namespace torva
