#pragma once
// The sample's entity catalogue: a few linked entities of every family (the game `GameRef`
// "default" among them) as the XML document of tables ("reference", the text resource) and as
// its LZ4 block container ("reference.lzh", served).

#include <cstdint>
#include <string>
#include <vector>

namespace sample_content {

// Records over all the family tables: three per table, every id they name exists.
inline constexpr size_t kReferenceRecords = 99;

std::string ReferenceXmlText();
// The names the generated factions, gear and boss events are given (their records carry none),
// in record order: each a text key of the records and its English text ("IDS_FACTION_RAVEN_2",
// "Raven 2"; "IDS_GEAR_NAME_LOCK_PICK", "Lock pick"; "IDS_BOSS_EVENT_HARBOUR_RING").
struct GeneratedName {
    std::string key;
    std::string english;
};
const std::vector<GeneratedName>& GeneratedFactionNames();
// The generated factions' descriptions, one a name, each under its name's key and "_DESC".
const std::vector<GeneratedName>& GeneratedFactionDescriptions();
const std::vector<GeneratedName>& GeneratedGearNames();
// The generated gear's descriptions, one a name, each under its name's key and "_DESC".
const std::vector<GeneratedName>& GeneratedGearDescriptions();
const std::vector<GeneratedName>& GeneratedBossEventNames();
// How many factions the document holds (the factions screen's carousel has a page for each).
size_t ReferenceFactionCount();
// The player classes of the reference data (the class shop's plates, one page dot each).
size_t ReferencePlayerClassCount();
// The damaged forms for the readers' tests: the container cut to half its size, and the
// document with the first record's class renamed to kUnknownRefClass.
inline constexpr const char* kUnknownRefClass = "SampleUnknownRef";
std::vector<uint8_t> TruncatedReferenceContainer(const std::string& xml);
std::string UnknownRefClassXml(const std::string& xml);
std::vector<uint8_t> ReferenceContainer(const std::string& xml);

} // namespace sample_content
