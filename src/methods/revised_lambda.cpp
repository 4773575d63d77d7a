#include "methods/revised_lambda.hpp"

namespace torva {

void runRevisedLambda(AnalysisContext&) {}

}  // namespace torva
