#pragma once
// Reals as the shortest text that reads back to the same value (1.5, 0.1, 1e-07, 29000000).

#include <charconv>
#include <string>

namespace torva::formats {

inline std::string shortestNumberText(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace torva::formats
