#include "report/capacity_tables.hpp"

namespace torva {

void writeCapacityTable(AnalysisContext&, int) {}
void writeTableNotes(AnalysisContext&) {}

}  // namespace torva
