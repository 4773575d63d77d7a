// SPDX-License-Identifier: Apache-2.0
#pragma once
// The design check on the results page: the design penetration heading the summary, each
// method's safety factor, required penetration and utilisation in the summary table, and on the
// capacity chart the action line and the point where each curve reaches it.

#include <string>

#include "formats/page_units.hpp"
#include "formats/summary.hpp"
#include "formats/svg_chart.hpp"
#include "torva/results.hpp"

namespace torva::formats {

// The lines under the capacity basis: the design penetration and the action it is for, or why
// there is none; empty without design actions.
std::string designHeading(const RunSummary& s, const PageUnits& u);

// The header cells and one row's cells of the summary table's design columns; empty when the
// run's loading has no action.
std::string designHeaderCells(const RunSummary& s, const PageUnits& u);
std::string designCells(const RunSummary& s, const MethodSummary& m);

// The notes under the table: what a plain crossing does not say (a weaker layer, not reached).
std::string designNotes(const RunSummary& s);

// The demand line (action x factor) and each selected method's required penetration on the
// capacity chart, whose depths are vertical depths.
void addDesignMarks(const AnalysisResults& r, ChartSpec& capacity);

// The style of the capacity line of a method's own panel: black and solid, as it reads first.
inline constexpr int kMethodPanelCapacityStyle = 42;

// On a method's own panel: its demand line (a method may have a safety factor of its own) and
// its required penetration on its capacity curve.
void addMethodDesignMarks(const AnalysisResults& r, const MethodCurves& m, ChartSpec& panel);

}  // namespace torva::formats
