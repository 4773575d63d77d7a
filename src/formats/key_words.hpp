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

// What `word` stands for, compared case-blind as every coded word of analysis.toml is ("QT" is
// qt); none when it is no word of the table.
template <typename Value, std::size_t N>
constexpr std::optional<Value> valueOfWord(const KeyWord<Value> (&words)[N], std::string_view word) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (const KeyWord<Value>& w : words) {
    bool same = w.word.size() == word.size();
    for (std::size_t k = 0; same && k < word.size(); ++k) same = lower(w.word[k]) == lower(word[k]);
    if (same) return w.value;
  }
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
