// SPDX-License-Identifier: Apache-2.0
#pragma once
// The few words a key of analysis.toml may take, each with what it stands for. A reader that
// compares a value against words keeps them in such a table beside it: its check, its message
// and the menus of `torva serve` then name the same words.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace torva::formats {

template <typename Value>
struct KeyWord {
  std::string_view word;
  Value value;
};

// Two words alike but for the case of their ASCII letters, as every coded word of analysis.toml
// is compared ("QT" is qt, "api rp 2a" is API RP 2A).
constexpr bool sameWord(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (lower(a[k]) != lower(b[k])) return false;
  return true;
}

// What `word` stands for, compared case-blind; none when it is no word of the table.
template <typename Value, std::size_t N>
constexpr std::optional<Value> valueOfWord(const KeyWord<Value> (&words)[N], std::string_view word) {
  for (const KeyWord<Value>& w : words)
    if (sameWord(w.word, word)) return w.value;
  return std::nullopt;
}

// The word of `value`; empty when it has none.
template <typename Value, std::size_t N>
constexpr std::string_view wordOfValue(const KeyWord<Value> (&words)[N], Value value) {
  for (const KeyWord<Value>& w : words)
    if (w.value == value) return w.word;
  return {};
}

// "\"classic\", \"ags4\" or \"gef\"": the words for a message.
template <typename Value, std::size_t N>
std::string quotedWords(const KeyWord<Value> (&words)[N]) {
  std::string s;
  for (std::size_t k = 0; k < N; ++k) {
    if (k) s += k + 1 == N ? " or " : ", ";
    s += '"';
    s += words[k].word;
    s += '"';
  }
  return s;
}

}  // namespace torva::formats
