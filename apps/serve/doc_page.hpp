// SPDX-License-Identifier: Apache-2.0
#pragma once
// A document of the project (docs/methods.md, compiled into the server) as a page the summary's
// links can open at a section. The markdown that document uses is set: headings, the anchors it
// sets (<a id="method-7">), paragraphs with **bold**, *italic*, `code` and [links](#anchor),
// "- " and "1. " lists, formulas indented by two spaces (kept in their columns) and tables.
// Every piece of its text is escaped and only this renderer's tags reach the page; a link is kept
// only to an anchor of the document (one to another docs/ file becomes its text); whatever is not
// understood is shown as written.

#include <string>
#include <string_view>

namespace torva::serve {

// The page of markdown text `text`; `styles` the query that loads the page's style sheets
// ("?token=...").
std::string documentPage(std::string_view text, std::string_view title, std::string_view styles);

}  // namespace torva::serve
