// libFuzzer target: arbitrary bytes as an input data file and as a CPT data file. The readers
// must end every input either with their records filled or with an InputError, never writing
// past a limit.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/context.hpp"
#include "input/input_error.hpp"
#include "input/input_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto ctx = std::make_unique<torva::AnalysisContext>();
  try {
    torva::readInputFile(*ctx, text, "fuzz.inp");
  } catch (const torva::InputError&) {
  }
  try {
    torva::readCptFile(*ctx, text, "fuzz.cpt");
  } catch (const torva::InputError&) {
  }
  return 0;
}
