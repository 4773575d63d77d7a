// SPDX-License-Identifier: Apache-2.0
#pragma once
// The input of one analysis as named, typed values: the whole content of the input data file
// (AnalysisInput) and of the CPT data file (CptData), with the values as the files hold them,
// before any conversion of units or defaults. Read them from the classic text, change them,
// check them, write them back, or run an analysis from them without files.
//
// Field names are those of the data model. Lists count from 0 (soil[0] is the first soil row,
// which messages call "soil row 1"); methods.methodOn[k - 1] is the switch of design method k
// (1 FHWA ... 9 UWA).

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "torva/input_error.hpp"
#include "torva/problem.hpp"
#include "torva/results.hpp"
#include "torva/torva.hpp"

namespace torva {

// Where the values were read from: the file name for messages and the line of every field
// (by its dotted name). Empty for an input built in code. It takes no part in comparisons:
// two inputs with the same values are equal wherever they came from.
struct InputSource {
  std::string file;
  std::map<std::string, int, std::less<>> lines;
  // The lines of the CPT points' depth and cone resistance ("points[k].depth" ...), kept apart
  // from `lines`: a profile has thousands of points.
  std::vector<std::array<int, 2>> pointLines;
  // What the reader took as written but a person rarely means: values left over at the end of a
  // record's line, a decimal comma. A run reads on; `torva check` shows them as warnings.
  struct Warning {
    int line = 0;
    std::string field;     // empty when the line names no single field
    std::string message;
  };
  std::vector<Warning> warnings;
  // A file that names the values in other words than the fields (schema 2 of analysis.toml):
  // for each field it filled, the key that gave it, so that the checks of the field name that
  // key and give its value as the file wrote it. Empty for the classic files and schema 1. The
  // points of a CPT share one key per value ("points[].coneResistance"): thousands of points.
  struct Key {
    std::string name;        // "layer[1].undrainedShearStrength", "pile.wallThickness"
    int shift = 0;           // the field holds the key's value times 10^shift (0.002 m as 2 mm)
    std::string unit;        // of the key: "m", "ksf"; empty for a count, a factor or a code
    std::vector<std::pair<int, std::string>> words;   // a code's words: {0, "off"}, {1, "on"}
  };
  std::map<std::string, Key, std::less<>> keys;
  // The fields given a value by setField since the file was read: the file no longer holds
  // them, so their checks name them by the dotted name they were set by ("pile.outsideDiameter")
  // in the field's own unit, and give no line.
  std::set<std::string, std::less<>> assigned;

  // The line of a field, 0 when not known.
  int lineOf(std::string_view field) const;
  bool operator==(const InputSource&) const { return true; }
};

// Records 1-3: the first 72 characters of each title line.
struct InputTitles {
  std::string title;
  std::string designer;
  std::string jobNumber;
  bool operator==(const InputTitles&) const = default;
};

struct OutputControl {
  int printInterval = 1;   // the capacity tables print every printInterval-th point
  bool operator==(const OutputControl&) const = default;
};

// The pile as read (records 4 to 7, 9, 13 and 14). Lengths in ft / m, small lengths in in / mm,
// areas in in2 / m2, modulus in psi / kPa, angles in degrees.
struct PileInput {
  int pileType = 0;                      // 1 steel pipe ... 7 tapered monotube
  int endCondition = 0;                  // 0 open-ended, 1 closed-ended
  double perimeter = 0;                  // noncircular section; 0 for a circular pile
  double tipArea = 0;                    // noncircular section, in2 / m2
  double outsideDiameter = 0;
  double insideDiameter = 0;
  double elasticModulus = 0;
  double totalLength = 0;
  double stickupLength = 0;
  double enhancedEndLength = 0;          // below 1e-5: no enhanced end
  double enhancedEndInsideDiameter = 0;
  double batterAngle = 0;
  double zeroFrictionLength = 0;
  double lengthIncrement = 0;
  double taperAngle = 0;
  int plugCondition = 0;                 // 0 computed, 1 plugged, 2 unplugged
  double crossSectionArea = 0;
  int areaMode = 0;                      // 0 computed, 1 crossSectionArea, 2+ area table
  bool operator==(const PileInput&) const = default;
};

// Records 7, 8, 13 and 15: the design methods and their options.
struct MethodInput {
  std::array<int, 9> methodOn{};         // [k - 1]: 1 = design method k is selected
  int loadTransferMethod = 0;            // design method of the t-z curves, 1..9
  int cptMethods = 0;
  int reducedSideFriction = 0;
  int icpDrainedClay = 0;
  int longPileOption = 0;
  int criticalDepthMethod = 0;
  double criticalDepth = 0;
  bool operator==(const MethodInput&) const = default;
};

// Record 12.
struct LoadCase {
  int loadingType = 0;                   // 1 tension, otherwise compression
  double tensionReductionFactor = 1.0;
  bool operator==(const LoadCase&) const = default;
};

// One soil row (records 10a and 10b) in the file's units: stresses in psf / kPa, unit weight in
// pcf / kN/m3. As in the file, a sand row (soilType 1) carries its blow count in the
// remoldedShearStrength column.
struct SoilRow {
  double depth = 0;
  double soilType = 0;                   // 1 sand, 2 clay, 3 silt
  double lateralEarthPressure = 0;
  double effectiveUnitWeight = 0;
  double frictionAngle = 0;
  double bearingCapacityFactor = 0;
  double maxUnitFriction = 0;
  double maxUnitBearing = 0;
  double undrainedShearStrength = 0;
  double remoldedShearStrength = 0;
  double blowCount = 0;
  double plasticityIndex = 0;
  double coneResistance = 0;
  double userUnitFriction = 0;
  double userUnitBearing = 0;
  double lrfdFrictionFactor = 0;
  double lrfdBearingFactor = 0;
  double tipMovementParameter = 0;
  bool operator==(const SoilRow&) const = default;
};

// One row of the area table (record 14a).
struct AreaRow {
  double distance = 0;
  double area = 0;
  bool operator==(const AreaRow&) const = default;
};

// The whole input data file.
struct AnalysisInput {
  InputTitles titles;
  int unitSystem = 0;                    // 1 English, 2 SI
  OutputControl output;
  PileInput pile;
  MethodInput methods;
  double bottomDepth = 0;                // depth of the deepest soil profile (record 9)
  std::vector<SoilRow> soil;             // 2 to 80 rows
  std::vector<double> verificationDepths;   // up to 100; empty: no verification t-z curves
  LoadCase load;
  std::vector<AreaRow> areaTable;        // up to 100 rows
  InputSource source;
  bool operator==(const AnalysisInput&) const = default;
};

// One point of the CPT profile: depth in ft / m, cone resistance in psf / kPa.
struct CptPoint {
  double depth = 0;
  double coneResistance = 0;
  bool operator==(const CptPoint&) const = default;
};

// The whole CPT data file: a reserved number (read and not used) and up to 1000 points.
struct CptData {
  int reserved = 0;
  std::vector<CptPoint> points;
  InputSource source;
  bool operator==(const CptData&) const = default;
};

// The classic texts. The readers throw InputError ("file:line: field: message", the same line
// a run reports) and record the line of every field in `source`; `fileName` names the file in
// messages. The writers give text the readers read back to the same values exactly (reals in
// their shortest exact form); they throw InputError for a value no file can hold (a number
// that is not finite, a title with a line break or longer than 72 characters).
TORVA_API AnalysisInput readInput(std::string_view text, const std::string& fileName = "input");
TORVA_API CptData readCptProfile(std::string_view text, const std::string& fileName = "cpt");

// The readers as above, giving every problem instead of throwing the first, as the reader of
// analysis.toml does. A value read and refused (a unit system, a print interval, a length
// increment, a title with a line break) is a problem and the reading goes on. The reading stops,
// with that problem last, where the records after cannot be found: a value that is not a number,
// the end of the file, or a count of rows refused. The values are complete only without problems.
struct InputRead {
  AnalysisInput input;
  std::vector<Problem> problems;
};
struct CptRead {
  CptData cpt;
  std::vector<Problem> problems;
};
TORVA_API InputRead readInputProblems(std::string_view text, const std::string& fileName = "input");
TORVA_API CptRead readCptProfileProblems(std::string_view text, const std::string& fileName = "cpt");
TORVA_API std::string writeInput(const AnalysisInput& input);
TORVA_API std::string writeCptProfile(const CptData& profile);

// Every problem that stops a run of these values, in the order of the files. A run reports the
// first one with completion code 2; `torva check` lists them all in the same words.
TORVA_API std::vector<InputProblem> validateInput(const AnalysisInput& input, const CptData& cpt);
// The problems of the CPT data alone (the second part of validateInput).
TORVA_API std::vector<InputProblem> validateCptProfile(const CptData& cpt);
// Every problem `torva check` lists for these values, in every input form: the warnings of the
// readers (values left over on a line, a decimal comma), the errors of validateInput and the
// checks an engineer would make of the values a run accepts (a zero unit weight, a soil profile
// that stops above two diameters below the tip, a load-transfer method that is not computed ...)
// as errors, warnings or notes, in the order of the files' lines; then, when validateInput finds
// nothing (the values a run judges), the plausibility warnings (docs/checks.md) of every rule
// not in `accepted` ("W012"), as a run gives them.
TORVA_API std::vector<Problem> checkInput(const AnalysisInput& input, const CptData& cpt,
                                          const std::vector<std::string>& accepted = {});

// Fields by dotted name: "unitSystem", "pile.outsideDiameter", "methods.methodOn[3]",
// "soil[2].frictionAngle", "verificationDepths[0]", "areaTable[1].area", "titles.title".
// Setting a field forgets its source line and key, and those of the fields that follow from it
// (the inside diameter a wall thickness gave, once the outside diameter changes; every key in a
// unit, once the unit system changes): its checks name it by `name`. A number for a text field,
// a real that is not a whole number for an integer field, or text a file could not hold for the
// field is refused;
// text for a numeric field is read as the input file would read it ("1.5D3"). An unknown
// name or an index past the end of its list throws FieldError naming the field.
using FieldValue = std::variant<int, double, std::string>;

class TORVA_API FieldError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

TORVA_API FieldValue getField(const AnalysisInput& input, std::string_view name);
TORVA_API void setField(AnalysisInput& input, std::string_view name, const FieldValue& value);
// Every field name of this input, in file order (list entries for the rows it has).
TORVA_API std::vector<std::string> fieldNames(const AnalysisInput& input);

// One analysis of structured values, without files. `files` names the files in the report
// heading and in messages as a run from names.dat would (the names of `source` when empty).
struct InputRun {
  int32_t completionCode = 0;
  std::string report;
  std::string plot;
  AnalysisResults results;
};
TORVA_API InputRun runInput(const AnalysisInput& input, const CptData& cpt, const RunOptions& options,
                  const RunFiles& files = {});

}  // namespace torva
