// SPDX-License-Identifier: Apache-2.0
#include "serve/doc_page.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace torva::serve {
namespace {

// The page's body: what the document became.
std::string bodyOf(const std::string& markdown) {
  const std::string page = documentPage(markdown, "T", "?token=0");
  const std::string open = "<body class=\"document\">\n", close = "</body>";
  const std::size_t from = page.find(open) + open.size();
  return page.substr(from, page.find(close) - from);
}

// Every tag of a body is one the renderer writes; a tag of the document would show here.
void expectOnlyOwnTags(const std::string& body) {
  static const std::regex own(
      R"re(<(/?(p|ul|ol|li|strong|em|code|pre|table|tr|th|td|h[1-4]|a)|ol start="[0-9]+"|pre class="(formula|doc)")re"
      R"re(|table class="doc"|a href="#[a-z0-9-]+"|a id="[a-z0-9-]+")>)re");
  for (std::size_t at = body.find('<'); at != std::string::npos; at = body.find('<', at + 1)) {
    const std::size_t end = body.find('>', at);
    ASSERT_NE(end, std::string::npos) << body.substr(at);
    const std::string tag = body.substr(at, end - at + 1);
    EXPECT_TRUE(std::regex_match(tag, own)) << tag;
  }
}

TEST(DocumentPage, MarkdownOfTheMethodsDocument) {
  struct Case {
    const char* markdown;
    const char* html;
  };
  const std::vector<Case> cases = {
      {"<a id=\"method-7\"></a>\n## 7 ICP/MTD", "<a id=\"method-7\"></a>\n<h2>7 ICP/MTD</h2>\n"},
      // Emphasis may run over a line break; code is taken as written.
      {"**Reference.** A, *Design of\nPiles*, `max**Unit*` x.",
       "<p><strong>Reference.</strong> A, <em>Design of\nPiles</em>, <code>max**Unit*</code> x.</p>\n"},
      {"**bold with *italic* and [a link](#cpt-clay)**",
       "<p><strong>bold with <em>italic</em> and <a href=\"#cpt-clay\">a link</a></strong></p>\n"},
      // The stars of R* are no emphasis, neither is a star before a space.
      {"R* = √(D²/4), h/R*)^−0.2, 4·R* above; 2 * 3 * 4", "<p>R* = √(D²/4), h/R*)^−0.2, 4·R* above; 2 * 3 * 4</p>\n"},
      // Another document is not served: its link is its text.
      {"see [checks](checks.md) and [a key](input.md#design-actions).", "<p>see checks and a key.</p>\n"},
      // A list straight after a paragraph's line; an item's next lines, indented or not.
      {"**Departures.**\n- one\n  two\n- three\nfour\n\nafter",
       "<p><strong>Departures.</strong></p>\n<ul>\n<li>one\ntwo</li>\n<li>three\nfour</li>\n</ul>\n<p>after</p>\n"},
      {"1. a\n   b\n2. c", "<ol>\n<li>a\nb</li>\n<li>c</li>\n</ol>\n"},
      {"3. c\n- d", "<ol start=\"3\">\n<li>c</li>\n</ol>\n<ul>\n<li>d</li>\n</ul>\n"},
      // A formula keeps its columns (and its stars), set off by blank lines.
      {"r = h/R*;\n\n  compression: f = 0.08·r^−0.9\n  tension:     f = *x*\n\nClay.",
       "<p>r = h/R*;</p>\n<pre class=\"formula\">compression: f = 0.08·r^−0.9\ntension:     f = *x*\n</pre>\n<p>Clay.</p>\n"},
      {"| A | B |\n|---|:-:|\n| 1 | **2** |\n| 3 |\n| 4 | 5 | 6 |",
       "<table class=\"doc\">\n<tr><th>A</th><th>B</th></tr>\n<tr><td>1</td><td><strong>2</strong></td></tr>\n"
       "<tr><td>3</td></tr>\n<tr><td>4</td><td>5</td><td>6</td></tr>\n</table>\n"},
      // What the renderer does not know is shown as written.
      {"| a | b |\n| c |", "<pre class=\"doc\">| a | b |\n| c |\n</pre>\n"},
      {"> quoted\n##### deep\n---\n***", "<p>&gt; quoted\n##### deep\n---\n***</p>\n"},
      // Hostile lines: every tag, target and unclosed mark is text.
      {"<script>alert(1)</script> [x](javascript:alert(1)) **unclosed *open `tick",
       "<p>&lt;script&gt;alert(1)&lt;/script&gt; [x](javascript:alert(1)) **unclosed *open `tick</p>\n"},
      {"[a](#Upper) [b](http://e.com) [c](/x.md) [d](#a\"onclick=\"y) [<img src=x>](#ok)",
       "<p>[a](#Upper) [b](http://e.com) [c](/x.md) [d](#a&quot;onclick=&quot;y) <a href=\"#ok\">&lt;img src=x&gt;</a></p>\n"},
      {"<a id=\"x\" onclick=\"y\"></a>\n# <b>T</b>",
       "<p>&lt;a id=&quot;x&quot; onclick=&quot;y&quot;&gt;&lt;/a&gt;</p>\n<h1>&lt;b&gt;T&lt;/b&gt;</h1>\n"},
      {"  <pre>\n\n| <td> |\n|---|\n| </table> |",
       "<pre class=\"formula\">&lt;pre&gt;\n</pre>\n<table class=\"doc\">\n<tr><th>&lt;td&gt;</th></tr>\n"
       "<tr><td>&lt;/table&gt;</td></tr>\n</table>\n"},
  };
  for (const Case& c : cases) {
    const std::string body = bodyOf(c.markdown);
    EXPECT_EQ(body, c.html) << c.markdown;
    expectOnlyOwnTags(body);
  }
}

TEST(DocumentPage, DeepNestingStaysBoundedAndKeepsTheText) {
  std::string deep;
  for (int i = 0; i < 5000; ++i) deep += "**[*";
  deep += "x";
  for (int i = 0; i < 5000; ++i) deep += "*](#a)**";
  const std::string body = bodyOf(deep + "\r\n");
  expectOnlyOwnTags(body);
  EXPECT_NE(body.find('x'), std::string::npos);
}

// The methods document itself: all of it understood, every link leads to an anchor it sets.
TEST(DocumentPage, TheMethodsDocumentRendersWhole) {
  std::ifstream in(std::string(TORVA_SOURCE_DIR) + "/docs/methods.md");
  std::stringstream text;
  text << in.rdbuf();
  const std::string body = bodyOf(text.str());
  expectOnlyOwnTags(body);
  std::set<std::string> ids, targets;
  const std::regex id(R"(<a id="([a-z0-9-]+)\">)"), href(R"(<a href="#([a-z0-9-]+)\">)");
  for (auto m = std::sregex_iterator(body.begin(), body.end(), id); m != std::sregex_iterator(); ++m) ids.insert((*m)[1]);
  for (auto m = std::sregex_iterator(body.begin(), body.end(), href); m != std::sregex_iterator(); ++m) targets.insert((*m)[1]);
  EXPECT_TRUE(targets.count("method-7") && targets.count("cpt-clay"));
  for (const std::string& t : targets) EXPECT_TRUE(ids.count(t)) << t;
  // No mark of emphasis or link is left as text; the table of departures has all its rows.
  for (const char* mark : {"**", "](", "|---"}) EXPECT_EQ(body.find(mark), std::string::npos) << mark;
  EXPECT_EQ(body.find("<pre class=\"doc\">"), std::string::npos);
  std::size_t rows = 0;
  for (std::size_t at = body.find("<tr><td>"); at != std::string::npos; at = body.find("<tr><td>", at + 1)) ++rows;
  std::size_t tableLines = 0;
  for (std::string line; std::getline(text, line);) tableLines += line.starts_with('|');
  EXPECT_EQ(rows, tableLines - 2);   // less the header and the row under it
  EXPECT_GE(rows, 12u);
  EXPECT_NE(body.find("<pre class=\"formula\">compression, r &gt; 4: f = 0.08"), std::string::npos);
}

}  // namespace
}  // namespace torva::serve
