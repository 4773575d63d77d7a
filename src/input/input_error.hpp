#pragma once
// A fatal input error: the file, the line (1-based, 0 when not known), the field, and what was
// expected against what was found. Thrown by the readers and caught by the run, which ends with
// completion code 2; it never leaves the engine.

#include <string>

namespace torva {

struct InputError {
  std::string file;
  int line = 0;
  std::string field;
  std::string message;   // "expected ..., found ..."

  // "file:line: field: message"
  std::string describe() const {
    std::string s = file;
    if (line > 0) {
      s += ':';
      s += std::to_string(line);
    }
    s += ": ";
    if (!field.empty()) {
      s += field;
      s += ": ";
    }
    s += message;
    return s;
  }
};

}  // namespace torva
