// SPDX-License-Identifier: Apache-2.0
#include "doc_page.hpp"

#include <vector>

#include "formats/svg_chart.hpp"

namespace torva::serve {
namespace {

// Every piece of the document's text goes through here: only the tags written below reach the
// page. (escapeHtml drops control characters, so line breaks are written by the callers.)
void appendText(std::string& o, std::string_view text) { o += formats::escapeHtml(std::string(text)); }

bool isIdChar(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'; }

// An id of the document's anchors: lower-case letters, digits and '-', nothing to escape.
bool isId(std::string_view id) {
  for (const char c : id)
    if (!isIdChar(c)) return false;
  return !id.empty();
}

// A byte of a word: emphasis does not open or close inside one (R* in h/R*, 4·R*). Bytes of
// UTF-8 sequences count as word bytes, so that a star next to a Greek letter stays a star.
bool isWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u >= 0x80;
}

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// "#ID", ID of lower-case letters, digits and '-': the only link target the page keeps.
bool isAnchorTarget(std::string_view target) { return target.starts_with('#') && isId(target.substr(1)); }

// "name.md" or "name.md#ID": another document of docs/, which the server does not serve; its
// link is shown as its text.
bool isSiblingDocument(std::string_view target) {
  const std::size_t hash = target.find('#');
  const std::string_view name = target.substr(0, hash);
  if (name.size() <= 3 || !name.ends_with(".md")) return false;
  for (const char c : name.substr(0, name.size() - 3))
    if (!isIdChar(c) && c != '_' && !(c >= 'A' && c <= 'Z')) return false;
  return hash == std::string_view::npos || isAnchorTarget(target.substr(hash));
}

// Where the `mark` closing emphasis whose text starts at `from` is: the first `mark` after some
// text that does not follow a space (and, for a single star, is not inside a word or a "**");
// npos when there is none, and the opening mark is then text.
std::size_t closingMark(std::string_view s, std::size_t from, std::string_view mark) {
  for (std::size_t j = s.find(mark, from + 1); j != std::string_view::npos; j = s.find(mark, j + 1)) {
    const std::size_t after = j + mark.size();
    if (isSpace(s[j - 1])) continue;
    const bool inWord = after < s.size() && (isWordByte(s[after]) || s[after] == '*');
    if (mark.size() == 1 && (inWord || s[j - 1] == '*')) continue;
    return j;
  }
  return std::string_view::npos;
}

// **bold**, *italic*, `code` and [text](#anchor) inside one paragraph, list item or table cell;
// anything else, unclosed marks included, is text. `depth` bounds the nesting of emphasis.
std::string renderInline(std::string_view s, int depth = 0) {
  std::string o;
  std::size_t plain = 0;   // the start of the text not yet written
  const auto markup = [&](std::size_t at) { appendText(o, s.substr(plain, at - plain)); };
  for (std::size_t i = 0; i < s.size();) {
    const char c = s[i];
    if (c == '\n') {
      markup(i);
      o += '\n';
      plain = ++i;
    } else if (c == '`') {
      const std::size_t end = s.find('`', i + 1);
      if (end == std::string_view::npos || end == i + 1) { ++i; continue; }
      markup(i);
      o += "<code>";
      appendText(o, s.substr(i + 1, end - i - 1));
      o += "</code>";
      plain = i = end + 1;
    } else if (c == '*' && depth < 8) {
      const bool strong = s.substr(i).starts_with("**");
      const std::string_view mark = strong ? "**" : "*";
      const std::size_t open = i + mark.size();
      const bool opens = open < s.size() && !isSpace(s[open]) &&
                         (strong || (s[open] != '*' && (i == 0 || !isWordByte(s[i - 1]))));
      const std::size_t end = opens ? closingMark(s, open, mark) : std::string_view::npos;
      if (end == std::string_view::npos) { i = open; continue; }
      markup(i);
      const char* tag = strong ? "strong>" : "em>";
      o.append("<").append(tag).append(renderInline(s.substr(open, end - open), depth + 1));
      o.append("</").append(tag);
      plain = i = end + mark.size();
    } else if (c == '[') {
      constexpr std::size_t npos = std::string_view::npos;
      const std::size_t close = s.find(']', i + 1);
      const std::size_t end = close == npos || s.substr(close + 1, 1) != "(" ? npos : s.find(')', close + 2);
      const std::string_view target = end == npos ? std::string_view() : s.substr(close + 2, end - close - 2);
      const bool anchor = isAnchorTarget(target);
      if (!anchor && !isSiblingDocument(target)) { ++i; continue; }   // [x](javascript:...) is text
      markup(i);
      const std::string text = renderInline(s.substr(i + 1, close - i - 1), depth + 1);
      o += anchor ? "<a href=\"" + std::string(target) + "\">" + text + "</a>" : text;
      plain = i = end + 1;
    } else {
      ++i;
    }
  }
  markup(s.size());
  return o;
}

// The id of a line that is exactly <a id="ID"></a>; empty otherwise.
std::string_view anchorOf(std::string_view line) {
  constexpr std::string_view open = "<a id=\"", close = "\"></a>";
  if (!line.starts_with(open) || !line.ends_with(close) || line.size() <= open.size() + close.size()) return {};
  const std::string_view id = line.substr(open.size(), line.size() - open.size() - close.size());
  return isId(id) ? id : std::string_view();
}

// The heading level of "# ..." to "#### ...", 0 for any other line.
std::size_t headingLevel(std::string_view line) {
  std::size_t level = 0;
  while (level < line.size() && line[level] == '#') ++level;
  return level >= 1 && level <= 4 && level < line.size() && line[level] == ' ' ? level : 0;
}

// The length of a list item's mark ("- ", "12. "), 0 when the line starts no item.
std::size_t itemMark(std::string_view line) {
  if (line.starts_with("- ")) return 2;
  std::size_t digits = 0;
  while (digits < line.size() && digits < 9 && line[digits] >= '0' && line[digits] <= '9') ++digits;
  return digits > 0 && line.substr(digits).starts_with(". ") ? digits + 2 : 0;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The cells of a table row "| a | b |".
std::vector<std::string_view> cellsOf(std::string_view row) {
  row = trimmed(row);
  row.remove_prefix(1);
  if (row.ends_with('|')) row.remove_suffix(1);
  std::vector<std::string_view> cells;
  for (std::size_t bar; (bar = row.find('|')) != std::string_view::npos; row.remove_prefix(bar + 1))
    cells.push_back(trimmed(row.substr(0, bar)));
  cells.push_back(trimmed(row));
  return cells;
}

// The row under a table's header: "|---|:--:|" (the alignment is not kept).
bool isSeparatorRow(std::string_view row) {
  return row.find('-') != std::string_view::npos && row.find_first_not_of("|:- ") == std::string_view::npos;
}

// The block being gathered: its lines (paragraph, formula, table rows) or items (lists).
struct Block {
  enum class Kind { none, paragraph, bullets, numbers, formula, table } kind = Kind::none;
  std::vector<std::string> parts;
  std::string_view firstNumber;   // of a numbered list
};

void writeBlock(std::string& o, const Block& b) {
  using Kind = Block::Kind;
  const auto asWritten = [&](const char* kind) {
    o.append("<pre class=\"").append(kind).append("\">");
    for (const std::string& line : b.parts) appendText(o, line), o += '\n';
    o += "</pre>\n";
  };
  switch (b.kind) {
    case Kind::none: return;
    case Kind::paragraph: {
      std::string lines;
      for (const std::string& p : b.parts) lines += (lines.empty() ? "" : "\n") + p;
      o += "<p>" + renderInline(lines) + "</p>\n";
      return;
    }
    case Kind::bullets:
    case Kind::numbers: {
      const bool numbers = b.kind == Kind::numbers;
      // firstNumber is digits alone: nothing to escape.
      o += !numbers ? "<ul>\n" : b.firstNumber == "1" ? "<ol>\n" : "<ol start=\"" + std::string(b.firstNumber) + "\">\n";
      for (const std::string& item : b.parts) o += "<li>" + renderInline(item) + "</li>\n";
      o += numbers ? "</ol>\n" : "</ul>\n";
      return;
    }
    case Kind::formula:   // aligned by spaces: kept as written
      return asWritten("formula");
    case Kind::table:
      if (b.parts.size() < 2 || !isSeparatorRow(b.parts[1])) return asWritten("doc");   // not a table
      o += "<table class=\"doc\">\n";
      for (std::size_t r = 0; r < b.parts.size(); ++r) {
        if (r == 1) continue;
        const char* cell = r == 0 ? "th>" : "td>";
        o += "<tr>";
        for (const std::string_view c : cellsOf(b.parts[r]))
          o.append("<").append(cell).append(renderInline(c)).append("</").append(cell);
        o += "</tr>\n";
      }
      o += "</table>\n";
      return;
  }
}

}  // namespace

std::string documentPage(std::string_view text, std::string_view title, std::string_view styles) {
  using Kind = Block::Kind;
  const std::string query(styles);
  std::string o = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                  formats::escapeHtml(std::string(title)) + "</title>\n<link rel=\"icon\" href=\"data:,\">\n<link rel=\"stylesheet\" href=\"/page.css" +
                  formats::escapeHtml(query) + "\">\n<link rel=\"stylesheet\" href=\"/serve.css" + formats::escapeHtml(query) +
                  "\">\n</head>\n<body class=\"document\">\n";
  Block b;
  const auto flush = [&] {
    writeBlock(o, b);
    b = Block();
  };
  const auto start = [&](Kind kind, std::string_view part) {
    flush();
    b.kind = kind;
    b.parts.emplace_back(part);
  };
  for (std::size_t from = 0; from < text.size();) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    from = end + 1;
    if (line.ends_with('\r')) line.remove_suffix(1);
    const bool inList = b.kind == Kind::bullets || b.kind == Kind::numbers;
    if (trimmed(line).empty()) {
      flush();
    } else if (const std::string_view id = anchorOf(line); !id.empty()) {
      flush();
      o += "<a id=\"" + std::string(id) + "\"></a>\n";
    } else if (const std::size_t level = headingLevel(line); level > 0) {
      flush();
      const char digit = static_cast<char>('0' + level);
      o.append("<h").append(1, digit).append(">").append(renderInline(line.substr(level + 1)));
      o.append("</h").append(1, digit).append(">\n");
    } else if (const std::size_t mark = itemMark(line); mark > 0) {
      // An item may follow a paragraph's line directly ("**Departures.**" then "- ...").
      const Kind kind = line[0] == '-' ? Kind::bullets : Kind::numbers;
      if (b.kind == kind) {
        b.parts.emplace_back(line.substr(mark));
      } else {
        start(kind, line.substr(mark));
        b.firstNumber = line.substr(0, mark - 2);
      }
    } else if (line.starts_with("  ") && (inList || b.kind == Kind::paragraph)) {
      b.parts.back() += "\n" + std::string(trimmed(line));   // an item's (or a paragraph's) next line
    } else if (line.starts_with("  ")) {   // a formula: set off from the text by a blank line
      if (b.kind != Kind::formula) start(Kind::formula, line.substr(2));
      else b.parts.emplace_back(line.substr(2));
    } else if (line.starts_with('|')) {
      if (b.kind != Kind::table) start(Kind::table, line);
      else b.parts.emplace_back(line);
    } else if (inList || b.kind == Kind::paragraph) {
      b.parts.back() += "\n" + std::string(line);
    } else {
      start(Kind::paragraph, line);
    }
  }
  flush();
  return o + "</body>\n</html>\n";
}

}  // namespace torva::serve
