#include "SampleReferencePvp.h"

#include <stdexcept>
#include <string>

namespace sample_content {

namespace {

constexpr const char* kBotRecord = "refClass=\"BotGameRef\" id=\"";
// Bots' nicknames, in the order of the generated records (more bots reuse them, numbered).
constexpr const char* kBotNames[] = {"Sparrow", "Wren", "Finch"};
// Two finishing moves: a sure one and a risky one that pays more, each costing one energy; the
// risky one opens at the second player level.
constexpr const char* kFinishingMoves =
    "<pvpExecutionsMore><records>\n"
    "<r refClass=\"PvpExecutionRef\" id=\"execution_pin\" nameId=\"IDS_EXECUTION_PIN\" "
    "icon=\"execution_pin\" baseSuccessRate=\"100\" rewardId=\"reward_0\" "
    "bonusRewardId=\"reward_1\" bonusRewardChance=\"0\" successRateGainChance=\"0\" "
    "pvpEnergyCost=\"1\"/>\n"
    "<r refClass=\"PvpExecutionRef\" id=\"execution_sweep\" nameId=\"IDS_EXECUTION_SWEEP\" "
    "icon=\"execution_sweep\" unlockPlayerLevel=\"2\" baseSuccessRate=\"40\" "
    "rewardId=\"reward_1\" bonusRewardId=\"reward_2\" bonusRewardChance=\"25\" "
    "successRateGainChance=\"10\" pvpEnergyCost=\"1\"/>\n"
    "</records></pvpExecutionsMore>\n";
constexpr const char* kPvpDocumentEnd = "</reference>";

} // namespace

void AddPvpRecords(std::string& xml) {
    std::size_t bots = 0;
    for (std::size_t at = xml.find(kBotRecord); at != std::string::npos;
         at = xml.find(kBotRecord, at + 1), ++bots) {
        const std::size_t idStart = at + std::char_traits<char>::length(kBotRecord);
        const std::size_t idEnd = xml.find('"', idStart);
        if (idEnd == std::string::npos)
            throw std::runtime_error("sample reference: a bot without an id");
        const std::string id = xml.substr(idStart, idEnd - idStart);
        std::string name = kBotNames[bots % std::size(kBotNames)];
        if (bots >= std::size(kBotNames))
            name += " " + std::to_string(bots / std::size(kBotNames) + 1);
        xml.insert(idEnd + 1, " name=\"" + name + "\" playerId=\"" + id + "\"");
    }
    if (bots == 0)
        throw std::runtime_error("sample reference: the generated document has no bot");
    const std::size_t end = xml.rfind(kPvpDocumentEnd);
    if (end == std::string::npos)
        throw std::runtime_error("sample reference: the document has no end");
    xml.insert(end, kFinishingMoves);
}

} // namespace sample_content
