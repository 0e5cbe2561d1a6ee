#include "SampleReferencePvp.h"

#include <stdexcept>
#include <string>

namespace sample_content {

namespace {

constexpr const char* kBotRecord = "refClass=\"BotGameRef\" id=\"";
// Bots' nicknames, in the order of the generated records (more bots reuse them, numbered).
constexpr const char* kBotNames[] = {"Sparrow", "Wren", "Finch"};
// Two finishing moves: a sure one and a risky one that pays more, each costing one energy; the
// risky one opens at the second player level. Each pays influence, experience and money, which
// its result lists.
constexpr const char* kFinishingMoves =
    "<pvpExecutionsMore><records>\n"
    "<r refClass=\"PvpExecutionRef\" id=\"execution_pin\" nameId=\"IDS_EXECUTION_PIN\" "
    "icon=\"execution_pin\" baseSuccessRate=\"100\" rewardId=\"reward_execution_pin\" "
    "bonusRewardId=\"reward_1\" bonusRewardChance=\"0\" successRateGainChance=\"0\" "
    "pvpEnergyCost=\"1\"/>\n"
    "<r refClass=\"PvpExecutionRef\" id=\"execution_sweep\" nameId=\"IDS_EXECUTION_SWEEP\" "
    "icon=\"execution_sweep\" unlockPlayerLevel=\"2\" baseSuccessRate=\"40\" "
    "rewardId=\"reward_execution_sweep\" bonusRewardId=\"reward_2\" bonusRewardChance=\"25\" "
    "successRateGainChance=\"10\" pvpEnergyCost=\"1\"/>\n"
    "</records></pvpExecutionsMore>\n"
    "<pvpExecutionRewards><records>\n"
    "<r refClass=\"RewardRef\" id=\"reward_execution_pin\" rewardINF=\"5\" rewardXP=\"2\" "
    "rewardMON=\"150\"/>\n"
    "<r refClass=\"RewardRef\" id=\"reward_execution_sweep\" rewardINF=\"12\" rewardXP=\"3\" "
    "rewardMON=\"400\"/>\n"
    "</records></pvpExecutionRewards>\n";
// The generated bots stand at levels from 0 and hold no influence, so a duel read "Lvl: 0" and
// "Rank: 0" for them: each plays a level up (from 1), in the first influence rank, with a little
// influence (what a duel's rank line reads for an opponent).
constexpr const char* kBotLevel = " level=\"";
constexpr const char* kBotStanding = " rank=\"1\" influence=\"1\"";
constexpr const char* kPvpDocumentEnd = "</reference>";
// The tutorial's duel takes its opponent from the bots kept for it alone (the rules' bots-only
// search), beaten within a finishing move's reach from the start, as the generated bots are.
constexpr const char* kTutorialBot =
    "\n<r refClass=\"BotGameRef\" id=\"bot_tutorial\" name=\"Magpie\" playerId=\"bot_tutorial\" "
    "isTutorialOnly=\"true\" rank=\"1\" influence=\"1\" level=\"1\" agentIds=\"agent_0:1\" "
    "gearIds=\"gear_0:1\"/>";

} // namespace

void AddPvpRecords(std::string& xml) {
    std::size_t bots = 0;
    std::size_t lastBotEnd = std::string::npos;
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
        xml.insert(idEnd + 1, " name=\"" + name + "\" playerId=\"" + id + "\"" + kBotStanding);
        const std::size_t level = xml.find(kBotLevel, at);
        if (level != std::string::npos && level < xml.find("/>", at)) {
            const std::size_t digits = level + std::char_traits<char>::length(kBotLevel);
            const std::size_t digitsEnd = xml.find('"', digits);
            const std::string generated = xml.substr(digits, digitsEnd - digits);
            if (generated.empty() || generated.find_first_not_of("0123456789") != std::string::npos)
                throw std::runtime_error("sample reference: a bot's level is not a number");
            xml.replace(digits, generated.size(), std::to_string(std::stoi(generated) + 1));
        }
        lastBotEnd = xml.find("/>", at) + 2;
    }
    if (bots == 0)
        throw std::runtime_error("sample reference: the generated document has no bot");
    xml.insert(lastBotEnd, kTutorialBot);
    const std::size_t end = xml.rfind(kPvpDocumentEnd);
    if (end == std::string::npos)
        throw std::runtime_error("sample reference: the document has no end");
    xml.insert(end, kFinishingMoves);
}

} // namespace sample_content
