#include "run/files.hpp"

#include <system_error>

namespace torva {

namespace fs = std::filesystem;

fs::path resolveRunPath(const fs::path& folder, const std::string& name) {
  fs::path p(name);
  if (p.is_absolute() || folder.empty()) return p;
  return folder / p;
}

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  std::error_code ea, eb;
  const fs::path ca = fs::weakly_canonical(a, ea);
  const fs::path cb = fs::weakly_canonical(b, eb);
  if (!ea && !eb) return ca == cb;
  return fs::absolute(a, ea).lexically_normal() == fs::absolute(b, eb).lexically_normal();
}

}  // namespace torva
