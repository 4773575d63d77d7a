#include "torva/torva.hpp"

namespace torva {

int32_t runAnalysis(const RunFiles&, const RunOptions&) { return 1; }
int32_t runFromNamesFile(const RunOptions&) { return 1; }
const char* versionString() { return TORVA_VERSION; }

}  // namespace torva

extern "C" int32_t ITORVA(int32_t callCode) {
  if (callCode != 3) return 1;
  return torva::runFromNamesFile(torva::RunOptions{});
}
