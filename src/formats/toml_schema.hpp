// SPDX-License-Identifier: Apache-2.0
#pragma once
// The keys of analysis.toml: for every field of the structured input its key (the field's own
// name), whether it must be given, its default, and its unit in each unit system, taken from the
// input's field tables. The reader, the writer and the documentation test all walk them.

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "formats/key_words.hpp"
#include "input/field_tables.hpp"
#include "torva/input.hpp"

namespace torva::formats {

// The keys are the fields of the input's field tables, named and typed as there.
using TomlUnit = FieldUnit;
template <typename Record>
using TomlField = FieldSpec<Record>;

// "ft", "kN/m3", "degrees"; empty for kNone.
std::string_view tomlUnitWord(TomlUnit unit, int unitSystem);

std::span<const TomlField<InputTitles>> titleKeys();
std::span<const TomlField<OutputControl>> outputKeys();
std::span<const TomlField<PileInput>> pileKeys();
std::span<const TomlField<MethodInput>> methodKeys();   // all but methodOn
std::span<const TomlField<LoadCase>> loadKeys();
std::span<const TomlField<SoilRow>> soilKeys();
std::span<const TomlField<AreaRow>> areaKeys();
std::span<const TomlField<RunFiles>> fileKeys();        // versionText and the three paths

// A record with the defaults analysis.toml gives its optional keys (a required key gets 0 or ""):
// a row added in code starts as a row of the file that gives only its required keys.
template <typename Record>
Record tomlDefaults(std::span<const TomlField<Record>> keys) {
  Record r{};
  for (const TomlField<Record>& k : keys) {
    std::visit(
        [&](auto member) {
          using Value = std::remove_reference_t<decltype(r.*member)>;
          if constexpr (std::is_same_v<Value, std::string>) r.*member = "";
          else r.*member = static_cast<Value>(k.fallback);
        },
        k.member);
  }
  return r;
}

// Keys outside those tables.
inline constexpr std::string_view kCptKeys[] = {"file", "format", "location", "test", "spacing", "seating", "resistance",
                                                "reserved", "depth", "coneResistance"};
// The words of cpt.resistance, read as written: "qt" takes the cone resistance corrected for the
// pore pressure.
inline constexpr KeyWord<bool> kCptResistanceWords[] = {{"qc", false}, {"qt", true}};

}  // namespace torva::formats
