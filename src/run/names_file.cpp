#include "run/names_file.hpp"

#include <memory>

#include "input/input_error.hpp"
#include "input/run_control.hpp"
#include "model/context.hpp"

namespace torva {

std::optional<RunFiles> readNamesFile(const std::filesystem::path& folder, std::string& error) {
  auto ctx = std::make_unique<AnalysisContext>();   // the console streams stay null
  try {
    readRunControl(*ctx, folder / "names.dat");
  } catch (const InputError& e) {
    error = e.describe();
    return std::nullopt;
  }
  return ctx->files;
}

}  // namespace torva
