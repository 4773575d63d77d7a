// SPDX-License-Identifier: Apache-2.0
#include "serve_api.hpp"

#include <nlohmann/json.hpp>

#include <chrono>
#include <sstream>
#include <utility>
#include <vector>

#include "formats/ags4_cpt.hpp"
#include "formats/analysis_file.hpp"
#include "formats/cpt_import.hpp"
#include "formats/csv_export.hpp"
#include "formats/gef_cpt.hpp"
#include "formats/html_report.hpp"
#include "formats/springs_export.hpp"
#include "formats/summary.hpp"
#include "formats/summary_table.hpp"
#include "formats/toml_design.hpp"
#include "formats/toml_schema.hpp"
#include "formats/toml_schema2.hpp"
#include "input/data_file.hpp"
#include "input/plausibility.hpp"
#include "model/design_methods.hpp"
#include "page_links.hpp"
#include "pdf_print.hpp"
#include "run/output_file.hpp"
#include "run/output_guard.hpp"
#include "toml_json.hpp"
#include "torva/input.hpp"

namespace torva::serve {
namespace fs = std::filesystem;
// Ordered: a tree keeps the order of its file's keys on its way to the page and back.
using json = nlohmann::ordered_json;

namespace {

// A body the API cannot take: a 400 with its message.
struct BadRequest {
  std::string message;
};

struct Request {
  json tree;
  std::vector<double> settlements;   // head loads at these settlements, in / mm
};

Request parseRequest(std::string_view body) {
  if (jsonDepth(body) > kMaxTreeDepth)
    throw BadRequest{"the body nests deeper than " + std::to_string(kMaxTreeDepth) + " levels"};
  json doc;
  try {
    doc = json::parse(body);
  } catch (const json::exception& e) {   // a syntax error, a number out of range
    throw BadRequest{std::string("the body is not JSON: ") + e.what()};
  }
  if (!doc.is_object() || !doc.contains("tree"))
    throw BadRequest{"expected a JSON object {\"tree\": {...}} holding the analysis"};
  Request r;
  r.tree = std::move(doc["tree"]);
  if (!r.tree.is_object()) throw BadRequest{"expected \"tree\" to be an object, found " + std::string(r.tree.type_name())};
  if (doc.contains("settlements")) {
    const json& s = doc["settlements"];
    if (!s.is_array() || s.size() > 20) throw BadRequest{"expected \"settlements\" as a list of up to 20 numbers"};
    for (const json& v : s) {
      if (!v.is_number() || !(v.get<double>() > 0 && v.get<double>() < 1e6))
        throw BadRequest{"expected each settlement as a number above 0"};
      r.settlements.push_back(v.get<double>());
    }
  }
  return r;
}

const char* severityName(Severity s) {
  return s == Severity::Error ? "error" : s == Severity::Warning ? "warning" : "note";
}

json problemJson(const Problem& p) {
  return json{{"severity", severityName(p.severity)}, {"field", p.field}, {"path", p.path},
              {"message", p.message}, {"rule", p.rule}, {"text", p.describe()}};
}

// Whether `name` leads out of the folder it resolves in: absolute, a ".." part, or a link that
// ends outside it.
bool leavesFolder(const fs::path& folder, const std::string& name) {
  const fs::path p(name);
  if (p.is_absolute() || name.find('\0') != std::string::npos) return true;
  for (const fs::path& part : p)
    if (part == "..") return true;
  std::error_code ec;
  const fs::path base = fs::weakly_canonical(folder, ec);
  const fs::path target = fs::weakly_canonical(folder / p, ec);
  if (ec) return true;
  const fs::path rel = target.lexically_relative(base);
  return rel.empty() || *rel.begin() == "..";
}

// The analysis a tree holds, read and checked as `torva check` checks a file.
struct Evaluated {
  formats::TomlAnalysis analysis;
  std::vector<Problem> problems;
  bool read = false;   // the reader found no problem: the values are complete
  bool runnable() const {
    if (!read) return false;
    for (const Problem& p : problems)
      if (p.isError()) return false;
    return true;
  }
};

// What TOML text the tree is read from: the messages name its keys, not its lines, since the
// user never sees that text.
Problem withoutLine(Problem p, const std::string& generated) {
  if (p.file == generated) {
    p.file.clear();
    p.line = 0;
  }
  return p;
}

// The analysis as `torva convert` writes it, in the schema it was read in: a file in the words
// of a soil report (schema 2) stays in them.
std::string fileText(const formats::TomlAnalysis& a) {
  return a.schema == 2 ? formats::writeAnalysisToml2(a) : formats::writeAnalysisToml(a);
}

// A problem of the reader names its key as its field: the page finds the value by it.
Problem withPath(Problem p) {
  if (p.path.empty()) p.path = p.field;
  return p;
}

Evaluated evaluate(const json& tree, const fs::path& folder, const std::string& name) {
  Evaluated e;
  // The reader opens the CPT file a tree names: only one inside the folder of the started file.
  if (const auto cpt = tree.find("cpt"); cpt != tree.end() && cpt->is_object()) {
    if (const auto file = cpt->find("file"); file != cpt->end() && file->is_string() &&
                                             leavesFolder(folder, file->get<std::string>())) {
      e.problems.emplace_back("", 0, "cpt.file", "cpt.file",
                              "expected a file in the folder of " + name + ", found '" + file->get<std::string>() + "'");
      return e;
    }
  }
  std::string text;
  try {
    text = jsonToTomlText(tree);
  } catch (const TreeError& x) {
    e.problems.emplace_back("", 0, "", "", x.what());
    return e;
  }
  try {
    formats::TomlRead read = formats::readAnalysisToml(text, name, folder);
    bool errors = false;
    for (const Problem& p : read.problems) {
      e.problems.push_back(withoutLine(withPath(p), name));
      errors = errors || p.isError();
    }
    if (errors) return e;
    e.analysis = std::move(read.analysis);
  } catch (const InputError& err) {
    e.problems.push_back(withoutLine(Problem::fromError(err, err.field), name));
    return e;
  }
  e.read = true;
  for (const Problem& p : checkInput(e.analysis.input, e.analysis.cpt, e.analysis.acceptedWarnings))
    e.problems.push_back(withoutLine(p, name));
  return e;
}

json problemsJson(const std::vector<Problem>& problems) {
  json out = json::array();
  for (const Problem& p : problems) out.push_back(problemJson(p));
  return out;
}

json summaryJson(const formats::RunSummary& s) {
  json methods = json::array();
  for (const formats::MethodSummary& m : s.methods) {
    json heads = json::array();
    for (const formats::HeadLoadAt& h : m.headLoads)
      heads.push_back({{"settlement", h.settlement}, {"withinCurve", h.withinCurve}, {"headLoad", h.headLoad}});
    methods.push_back({{"designMethod", m.designMethod}, {"shortName", m.shortName}, {"title", m.title},
                       {"selected", m.selected}, {"loadTransferMethod", m.loadTransferMethod},
                       {"penetration", m.penetration}, {"skinFriction", m.skinFriction},
                       {"tipResistance", m.tipResistance}, {"selfWeight", m.selfWeight},
                       {"ultimateCapacity", m.ultimateCapacity}, {"plugFlag", m.plugFlag}, {"headLoads", heads}});
  }
  // The design actions and the penetration each method needs for them (none without actions).
  const DesignCheck& d = s.design;
  json required = json::array();
  for (const RequiredPenetration& rp : d.methods)
    required.push_back({{"designMethod", rp.designMethod}, {"shortName", rp.shortName}, {"selected", rp.selected},
                        {"factor", rp.factor}, {"demand", rp.demand}, {"status", designStatusWord(rp.status)},
                        {"penetration", rp.penetration}, {"utilisation", rp.utilisation}, {"reason", rp.reason}});
  const json design = {{"applies", d.applies}, {"tension", d.tension}, {"action", d.action},
                       {"governingMethod", d.governingMethod}, {"governingName", d.governingName},
                       {"status", designStatusWord(d.status)}, {"designPenetration", d.designPenetration},
                       {"methods", required}, {"notes", d.notes}};
  return {{"completionCode", s.completionCode}, {"design", design}, {"stopReason", s.stopReason}, {"title", s.title},
          {"lengthUnit", s.lengthUnit}, {"forceUnit", s.forceUnit}, {"movementUnit", s.movementUnit},
          {"tension", s.tension}, {"factored", s.factored}, {"basis", formats::capacityBasis(s)},
          {"loadTransferMethod", s.loadTransferMethod}, {"settlementPerformed", s.settlementPerformed},
          {"methods", methods}};
}

Reply jsonReply(const json& body, int status = 200) {
  Reply r;
  r.status = status;
  r.body = body.dump(-1, ' ', false, json::error_handler_t::replace);
  return r;
}

// A run of the tree's analysis in memory, when it has no error.
struct Ran {
  Evaluated e;
  InputRun run;
  bool ran = false;
  std::string errors;   // what the run itself refused
};

Ran runTree(const Request& req, const fs::path& folder, const std::string& name) {
  Ran r{evaluate(req.tree, folder, name), {}, false, {}};
  if (!r.e.runnable()) return r;
  std::ostringstream errors;
  RunOptions options;
  options.workingFolder = folder;
  options.errors = &errors;
  r.run = formats::runAnalysisInMemory(r.e.analysis, options);
  r.ran = true;
  r.errors = errors.str();
  return r;
}

Reply attachment(std::string name, std::string body, const char* type) {
  Reply r;
  r.contentType = type;
  r.body = std::move(body);
  r.fileName = std::move(name);
  return r;
}

}  // namespace

Reply errorReply(int status, const std::string& message) { return jsonReply(json{{"error", message}}, status); }

Api::Api(fs::path file, Printing printing) : file_(std::move(file)), printing_(std::move(printing)) {
  folder_ = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  name_ = file_.filename().string();
}

Reply Api::analysis() const {
  const DataFileText read = readDataFile(file_, "a readable analysis.toml");
  if (!read.ok()) return errorReply(404, name_ + ": " + (read.found ? read.problem : "no such file"));
  json out{{"file", name_}};
  try {
    out["tree"] = tomlTextToJson(read.text);
  } catch (const TreeError& e) {
    out["tree"] = json::object();
    out["problems"] = json::array({problemJson(Problem(name_, 0, "", "", e.what()))});
    return jsonReply(out);
  }
  // The same analysis as `torva convert` writes it: every key, with its default, to edit.
  try {
    const formats::AnalysisFile f = formats::readAnalysisFile(file_);
    out["problems"] = json::array();
    bool errors = false;
    for (const Problem& p : f.problems) {
      out["problems"].push_back(problemJson(withPath(p)));
      errors = errors || p.isError();
    }
    try {
      if (!errors) out["complete"] = tomlTextToJson(fileText(f.analysis));
    } catch (const InputError&) {   // a value the schema cannot write: the page edits the file as it is
    }
  } catch (const InputError& e) {
    out["problems"] = json::array({problemJson(Problem::fromError(e, e.field))});
  } catch (const TreeError&) {
  }
  return jsonReply(out);
}

Reply Api::vocabulary() const {
  json methods = json::array();
  for (const DesignMethod m : kMethodsByNumber) {
    const DesignMethodInfo& info = designMethodInfo(m);
    methods.push_back({{"number", number(m)}, {"shortName", std::string(info.shortName)},
                       {"title", std::string(info.title)}, {"echo", std::string(info.echoLine)}});
  }
  json rules = json::array();
  for (const PlausibilityRule& r : plausibilityRules())
    rules.push_back({{"id", std::string(r.id)}, {"subject", std::string(r.subject)}});
  json csv = json::array();
  for (const char* n : formats::kCsvFileNames) csv.push_back(n);
  json springs = json::object();
  for (const auto& [word, format] : {std::pair{"csv", formats::SpringsFormat::Csv}, {"json", formats::SpringsFormat::Json},
                                     {"opensees-tcl", formats::SpringsFormat::OpenSeesTcl},
                                     {"openseespy", formats::SpringsFormat::OpenSeesPy}}) {
    json names = json::array();
    for (const char* n : formats::springsFileNames(format)) names.push_back(n);
    springs[word] = names;
  }
  // The coded words of the file, from the tables the reader reads them by: each key's table and
  // name in schema 2 and in schema 1 (where the code is written as a number).
  const auto wordsOf = [](formats::CodeWords list) {
    json out = json::array();
    for (const formats::CodeWord& w : list) out.push_back({{"code", w.code}, {"word", std::string(w.word)}});
    return out;
  };
  const auto classic = [](std::string_view dotted) {
    const std::size_t dot = dotted.find('.');
    return std::pair{std::string(dotted.substr(0, dot)), std::string(dotted.substr(dot + 1))};
  };
  json words = json::array();
  for (const formats::WordKey& k : formats::kWordKeys) {
    const auto [table1, key1] = classic(k.classic);
    words.push_back({{"table", std::string(k.table)}, {"key", std::string(k.key)}, {"table1", table1}, {"key1", key1},
                     {"words", wordsOf(k.words)}});
  }
  // The keys whose value is one of a few words, written as the word in both schemas (the same
  // table and key in each), from the tables their readers compare by; `caseBlind` where the
  // reader takes the word in any case.
  json wordValues = json::array();
  const auto wordValue = [&wordValues](std::string table, std::string key, const auto& list, bool caseBlind) {
    json names = json::array();
    for (const auto& w : list) names.push_back(std::string(w.word));
    wordValues.push_back({{"table", table}, {"key", key}, {"table1", table}, {"key1", key}, {"words", names},
                          {"caseBlind", caseBlind}});
  };
  wordValue("design", "basis", formats::kDesignBasisWords, true);
  wordValue("cpt", "format", formats::kCptFormatWords, true);
  wordValue("cpt", "resistance", formats::kCptResistanceWords, true);
  json methodKeys = json::array();
  for (const formats::MethodKey& k : formats::kMethodKeys) {
    const auto [table1, key1] = k.classic.empty() ? std::pair{std::string(k.table), std::string(k.key)} : classic(k.classic);
    methodKeys.push_back({{"table", std::string(k.table)}, {"key", std::string(k.key)}, {"table1", table1}, {"key1", key1}});
  }
  // The values a [[layer]] may hold, in the order of the reader's table, with the soil types
  // each belongs to.
  json layerKeys = json::array();
  for (const formats::LayerKey& k : formats::kLayerKeys) {
    json types = json::array();
    for (const formats::CodeWord& w : formats::kSoilTypeWords)
      if (k.types & formats::soilTypeBit(w.code)) types.push_back(std::string(w.word));
    layerKeys.push_back({{"name", std::string(k.name)}, {"types", types}});
  }
  // The PDF only when a Chromium was found to print it.
  json files = json::array({"analysis.toml", "page.html"});
  if (!printing_.chromium.empty()) files.push_back("page.pdf");
  for (const char* f : {"report.out", "plot.plt", "input.inp", "profile.cpt"}) files.push_back(f);
  return jsonReply({{"methods", methods},
                    {"soilTypes", wordsOf(formats::kSoilTypeWords)},
                    {"words", words},
                    {"wordValues", wordValues},
                    {"methodKeys", methodKeys},
                    {"layerKeys", layerKeys},
                    {"unitSystems",
                     json::array({{{"name", "si"}, {"length", "m"}, {"section", "mm"}, {"stress", "kPa"}, {"force", "kN"},
                                   {"unitWeight", "kN/m3"}, {"movement", "mm"}},
                                  {{"name", "english"}, {"length", "ft"}, {"section", "in"}, {"stress", "ksf"},
                                   {"force", "kip"}, {"unitWeight", "pcf"}, {"movement", "in"}}})},
                    {"plausibilityRules", rules},
                    {"downloads", {{"csv", csv}, {"springs", springs},
                                   {"pdf", !printing_.chromium.empty()}, {"files", files}}}});
}

Reply Api::check(std::string_view body) const {
  try {
    const Evaluated e = evaluate(parseRequest(body).tree, folder_, name_);
    return jsonReply({{"runnable", e.runnable()}, {"problems", problemsJson(e.problems)}});
  } catch (const BadRequest& b) {
    return errorReply(400, b.message);
  }
}

Reply Api::run(std::string_view body) const {
  const auto start = std::chrono::steady_clock::now();
  Request req;
  try {
    req = parseRequest(body);
  } catch (const BadRequest& b) {
    return errorReply(400, b.message);
  }
  Ran r = runTree(req, folder_, name_);
  std::vector<Problem> problems = r.e.problems;
  json out{{"ran", r.ran}};
  if (r.ran) {
    const AnalysisResults& res = r.run.results;
    // The run's own warnings (those of the values were found by the check): once each.
    for (const Problem& w : res.warnings) {
      bool known = false;
      for (const Problem& p : problems) known = known || (p.rule == w.rule && p.message == w.message);
      if (!known) problems.push_back(withoutLine(w, name_));
    }
    std::istringstream errors(r.errors);
    for (std::string line; std::getline(errors, line);)
      if (!line.empty()) problems.emplace_back("", 0, "", "", line);
    const formats::RunSummary s = formats::summarize(res, req.settlements);
    formats::HtmlOptions page;   // its links to methods.md lead to the server's copy (the page's script)
    page.settlements = req.settlements;
    out["completionCode"] = r.run.completionCode;
    out["stopReason"] = res.stopReason;
    out["summary"] = summaryJson(s);
    out["summaryHtml"] = formats::summarySection(res, s, page);
    json charts = json::array();
    for (const formats::PageChart& c : formats::pageCharts(res)) charts.push_back({{"name", c.name}, {"svg", c.svg}});
    out["charts"] = charts;
    out["cptAccount"] = res.cptImportAccount;
  }
  out["problems"] = problemsJson(problems);
  out["serverMs"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  return jsonReply(out);
}

Reply Api::save(std::string_view body) const {
  Evaluated e;
  try {
    e = evaluate(parseRequest(body).tree, folder_, name_);
  } catch (const BadRequest& b) {
    return errorReply(400, b.message);
  }
  // A file that does not read back is not saved: the one on disk stays as it was.
  if (!e.read) return jsonReply({{"saved", false}, {"problems", problemsJson(e.problems)}}, 422);
  std::string text;
  try {
    text = fileText(e.analysis);
  } catch (const InputError& err) {
    return jsonReply({{"saved", false}, {"problems", json::array({problemJson(withoutLine(Problem::fromError(err), name_))})}}, 422);
  }
  OutputGuard guard;
  if (!e.analysis.cptSource.file.empty()) guard.reads(folder_ / e.analysis.cptSource.file, e.analysis.cptSource.file);
  if (const std::optional<InputError> refused = guard.writes(file_, name_, "save", "the analysis file"))
    return jsonReply({{"saved", false}, {"problems", json::array({problemJson(Problem::fromError(*refused))})}}, 409);
  std::string error;
  if (!writeFileAtomically(file_, text, error))
    return jsonReply({{"saved", false}, {"problems", json::array({problemJson(Problem(name_, 0, "", "", error))})}}, 500);
  return jsonReply({{"saved", true}, {"file", name_}, {"bytes", text.size()}});
}

Reply Api::download(std::string_view what, std::string_view body) const {
  Request req;
  try {
    req = parseRequest(body);
  } catch (const BadRequest& b) {
    return errorReply(400, b.message);
  }
  const std::string kind(what);
  if (kind == "analysis.toml") {
    const Evaluated e = evaluate(req.tree, folder_, name_);
    if (!e.read) return jsonReply({{"problems", problemsJson(e.problems)}}, 422);
    try {
      return attachment(name_, fileText(e.analysis), "application/toml; charset=utf-8");
    } catch (const InputError& err) {
      return errorReply(422, err.describe());
    }
  }
  Ran r = runTree(req, folder_, name_);
  if (!r.ran) return jsonReply({{"problems", problemsJson(r.e.problems)}}, 422);
  const AnalysisResults& res = r.run.results;
  const std::string stem = fs::path(name_).stem().string();
  if (kind == "page.html") {
    formats::HtmlOptions page;
    page.settlements = req.settlements;
    cli::datePageAndLinkDocs(page);   // a page kept or printed is dated; its links outlive the server
    return attachment(stem + ".html", formats::htmlReport(res, page), "text/html; charset=utf-8");
  }
  if (kind == "page.pdf") {
    if (printing_.chromium.empty())
      return errorReply(404, "no PDF: the server found no Chromium on the PATH when it started "
                             "(Debian: apt-get install chromium, then start it again)");
    formats::HtmlOptions page;
    page.settlements = req.settlements;
    cli::datePageAndLinkDocs(page);   // a page kept or printed is dated; its links outlive the server
    const cli::Printed printed = cli::printToMemory(printing_.chromium, formats::htmlReport(res, page),
                                                    cli::paperOfUnits(res.units.unitSystem), printing_.limit,
                                                    printing_.stop.get());
    if (printed.timedOut) {
      std::ostringstream why;
      why << printed.problem << " (--pdf-time-limit " << printing_.limit.count() / 1000.0 << " s); the server goes on";
      return errorReply(503, why.str());
    }
    if (!printed.ok) return errorReply(500, "no PDF: " + printed.problem);
    return attachment(stem + ".pdf", printed.pdf, "application/pdf");
  }
  if (kind == "report.out") return attachment(stem + ".out", r.run.report, "text/plain; charset=utf-8");
  if (kind == "plot.plt") return attachment(stem + ".plt", r.run.plot, "text/plain; charset=utf-8");
  try {
    if (kind == "input.inp") return attachment(stem + ".inp", writeInput(r.e.analysis.input), "text/plain; charset=utf-8");
    if (kind == "profile.cpt") {
      if (r.e.analysis.cpt.points.empty()) return errorReply(404, "the analysis has no CPT profile");
      return attachment(stem + ".cpt", writeCptProfile(r.e.analysis.cpt), "text/plain; charset=utf-8");
    }
  } catch (const InputError& err) {
    return errorReply(422, err.describe());
  }
  if (kind.starts_with("csv/")) {
    const std::string file = kind.substr(4);
    const char* type = "text/csv; charset=utf-8";
    if (file == "summary.csv") return attachment(file, formats::summaryCsv(formats::summarize(res, req.settlements)), type);
    if (file == "capacity.csv") return attachment(file, formats::capacityCsv(res), type);
    if (file == "load_settlement.csv") return attachment(file, formats::loadSettlementCsv(res), type);
    if (file == "load_distribution.csv") return attachment(file, formats::loadDistributionCsv(res), type);
    if (file == "tz_curves.csv") return attachment(file, formats::tzCurvesCsv(res), type);
    if (file == "tip_curve.csv") return attachment(file, formats::tipCurveCsv(res), type);
  }
  if (kind.starts_with("springs/")) {
    // springs/FORMAT/FILE: one file of the springs in that form.
    const std::string rest = kind.substr(8);
    const std::size_t slash = rest.find('/');
    const auto format = formats::springsFormatNamed(rest.substr(0, slash));
    if (format && slash != std::string::npos) {
      for (auto& [file, text] : formats::springsFiles(res, *format))
        if (file == rest.substr(slash + 1)) return attachment(file, std::move(text), "text/plain; charset=utf-8");
      if (!res.settlementPerformed) return errorReply(404, "the run made no load-settlement solution, so no springs");
    }
  }
  return errorReply(404, "no download named '" + kind + "' (GET /api/vocabulary lists them)");
}

// A JSON object body, bounded in depth; throws BadRequest.
static json parseObject(std::string_view body) {
  if (jsonDepth(body) > kMaxTreeDepth)
    throw BadRequest{"the body nests deeper than " + std::to_string(kMaxTreeDepth) + " levels"};
  try {
    json doc = json::parse(body);
    if (!doc.is_object()) throw BadRequest{"expected a JSON object"};
    return doc;
  } catch (const json::exception& e) {   // a syntax error, a number out of range
    throw BadRequest{std::string("the body is not JSON: ") + e.what()};
  }
}

static std::string textOf(const json& doc, const char* key) {
  const auto v = doc.find(key);
  if (v == doc.end() || !v->is_string()) throw BadRequest{std::string("expected \"") + key + "\" as text"};
  return v->get<std::string>();
}

Reply Api::parse(std::string_view body) const {
  try {
    const json doc = parseObject(body);
    return jsonReply({{"tree", tomlTextToJson(textOf(doc, "toml"))}});
  } catch (const BadRequest& b) {
    return errorReply(400, b.message);
  } catch (const TreeError& e) {
    return errorReply(422, std::string("not an analysis.toml: ") + e.what());
  }
}

Reply Api::importCpt(std::string_view body) const {
  try {
    json doc = parseObject(body);
    const std::string name = fs::path(textOf(doc, "name")).filename().string();
    const std::string text = textOf(doc, "text");
    if (!doc.contains("tree") || !doc["tree"].is_object()) throw BadRequest{"expected \"tree\": the analysis the CPT goes into"};
    Evaluated e = evaluate(doc["tree"], folder_, name_);
    if (!e.read) return jsonReply({{"error", "the analysis has errors: mend them before a CPT goes in"},
                                   {"problems", problemsJson(e.problems)}}, 422);
    const formats::CptFormat format = formats::cptFormatOfFile(name);
    if (format == formats::CptFormat::kClassic) return errorReply(422, "expected an AGS4 (.ags) or GEF (.gef) file, found '" + name + "'");
    formats::CptImportOptions options;
    options.unitSystem = e.analysis.input.unitSystem;
    try {
      const formats::ImportedCpt cpt = format == formats::CptFormat::kGef ? formats::readGefCpt(text, name, options)
                                                                          : formats::readAgs4Cpt(text, name, options);
      // The points go into the analysis as inline lists, in the units its file writes them in.
      e.analysis.cpt = formats::cptDataOf(cpt, name);
      e.analysis.cptSource = formats::TomlCptSource{};
      e.analysis.cptImport = formats::ImportedCpt{};
      const json written = tomlTextToJson(fileText(e.analysis));
      return jsonReply({{"cpt", written.value("cpt", json::object())}, {"account", formats::accountText(cpt.account)}});
    } catch (const InputError& err) {
      return errorReply(422, err.describe());
    }
  } catch (const BadRequest& b) {
    return errorReply(400, b.message);
  } catch (const TreeError& t) {
    return errorReply(422, t.what());
  }
}

}  // namespace torva::serve
