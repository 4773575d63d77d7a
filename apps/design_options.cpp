// SPDX-License-Identifier: Apache-2.0
#include "design_options.hpp"

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <cmath>

#include "input/input_rules.hpp"
#include "model/design_methods.hpp"

namespace torva::cli {
namespace {

std::string lowered(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<double> numberOf(std::string_view text) {
  double v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// A short name (case-blind) or a number 1 to 9, as designMethod of [design] takes it.
int methodNamed(const std::string& name) {
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return name[0] - '0';
  for (const DesignMethodInfo& info : kDesignMethods)
    if (lowered(std::string(info.shortName)) == lowered(name)) return number(info.method);
  return 0;
}

CLI::Validator byLoadingCheck(double atLeast, bool above, double most) {
  return CLI::Validator(
      [atLeast, above, most](std::string& text) -> std::string {
        ByLoading unused;
        std::string error;
        return parseByLoading(text, unused, atLeast, above, most, error) ? "" : error;
      },
      "");
}

// Each value is checked alone as it is parsed; a kind given again by a later option is refused
// once all are parsed, rather than the later value silently taken.
void refuseRepeatedKinds(const std::vector<std::string>& texts, const char* option, double atLeast, bool above,
                         double most) {
  ByLoading seen;
  for (const std::string& text : texts) {
    ByLoading one;
    std::string error;
    if (!parseByLoading(text, one, atLeast, above, most, error)) continue;   // refused as parsed
    if ((one.compression && seen.compression) || (one.tension && seen.tension))
      throw CLI::ValidationError(option, "expected compression and tension once each, found " +
                                             std::string(one.compression && seen.compression ? "compression" : "tension") +
                                             " again in " + quotedToken(text));
    if (one.compression) seen.compression = one.compression;
    if (one.tension) seen.tension = one.tension;
  }
}

}  // namespace

const char* const kDesignOptionsHelp =
    "--design-load: the design action on the pile head in kip (English runs) or kN (SI),\n"
    "compression=4000 and/or tension=800 (a bare value is taken for both; each kind once,\n"
    "at most 1e12); the run's loading decides which applies. With it the summary,\n"
    "summary.csv and the page give each method's required penetration and the utilisation\n"
    "at the tip. --safety-factor divides the capacity on the working basis (default\n"
    "compression=2.5, tension=3; from 1 to 1000); --design-basis factored compares the\n"
    "factored capacity of an LRFD run with the action. These replace the keys of [design]\n"
    "in analysis.toml (" TORVA_DOC_DIR "/input.md).\n";

bool parseByLoading(const std::string& text, ByLoading& out, double atLeast, bool above, double most,
                    std::string& error) {
  ByLoading given;   // of this text: a kind named twice is refused, not the later value taken
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string part = text.substr(start, comma - start);
    const std::size_t eq = part.find('=');
    const std::string kind = eq == std::string::npos ? "" : lowered(part.substr(0, eq));
    const std::optional<double> v = numberOf(eq == std::string::npos ? part : part.substr(eq + 1));
    if ((eq != std::string::npos && kind != "compression" && kind != "tension") || !v) {
      error = "expected compression=VALUE, tension=VALUE or a number, found " + quotedToken(part);
      return false;
    }
    if (above ? !(*v > atLeast) : !(*v >= atLeast)) {
      error = std::string("expected a value ") + (above ? "above " : "of at least ") +
              (atLeast == 0 ? "0" : "1") + ", found " + quotedToken(part);
      return false;
    }
    if (*v > most) {
      error = "expected a value of at most " + numberText(most) + ", found " + quotedToken(part);
      return false;
    }
    if ((kind != "tension" && given.compression) || (kind != "compression" && given.tension)) {
      error = "expected compression and tension once each, found " + quotedToken(text);
      return false;
    }
    if (kind != "tension") given.compression = *v;
    if (kind != "compression") given.tension = *v;
    start = comma + 1;
  }
  if (given.compression) out.compression = given.compression;
  if (given.tension) out.tension = given.tension;
  return true;
}

void addDesignOptions(CLI::App& command, DesignOptionValues& values) {
  command.add_option("--design-load", values.loads, "Design action: compression=F and/or tension=F (kip / kN)")
      ->type_name("KIND=F")
      ->allow_extra_args(false)
      ->check(byLoadingCheck(0, true, kLargestDesignAction));
  command.add_option("--safety-factor", values.factors,
                     "Global safety factor of the working basis (default compression=2.5, tension=3)")
      ->type_name("[KIND=]SF")
      ->allow_extra_args(false)
      ->check(byLoadingCheck(1, false, kLargestSafetyFactor));
  command.add_option("--design-basis", values.basis, "working (capacity / SF) or factored (LRFD capacity)")
      ->type_name("working|factored")
      ->check(CLI::IsMember({"working", "factored"}, CLI::ignore_case).description(""));
  command.add_option("--design-method", values.method,
                     "The method whose required penetration heads the summary (default: the deepest)")
      ->type_name("NAME")
      ->check(CLI::Validator(
          [](std::string& name) -> std::string {
            return methodNamed(name) ? "" : "expected a method's short name (FHWA, \"API RP 2A\" ...) or number 1 to 9, found " + quotedToken(name);
          },
          ""));
  command.parse_complete_callback([&values] {
    refuseRepeatedKinds(values.loads, "--design-load", 0, true, kLargestDesignAction);
    refuseRepeatedKinds(values.factors, "--safety-factor", 1, false, kLargestSafetyFactor);
  });
}

DesignActions designActionsOf(const DesignOptionValues& values) {
  DesignActions a;
  std::string error;
  for (const std::string& text : values.loads) parseByLoading(text, a.actions, 0, true, kLargestDesignAction, error);
  for (const std::string& text : values.factors) parseByLoading(text, a.safetyFactor, 1, false, kLargestSafetyFactor, error);
  if (!values.basis.empty())
    a.basis = lowered(values.basis) == "factored" ? DesignBasis::kFactored : DesignBasis::kWorking;
  a.designMethod = methodNamed(values.method);
  return a;
}

}  // namespace torva::cli
