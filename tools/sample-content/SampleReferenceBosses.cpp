/*
 * Splices a fixed block of XML, one boss with its stages, targets and click reward, into a
 * catalogue document the caller already holds as text. The records are linked by id alone: the
 * boss lists its stages, each stage its targets, and clickRewardRefId points into the second
 * table. The class ids and box_0 are not defined in the block, so the document has to supply them.
 */
#include "SampleReferenceBosses.h"

#include <stdexcept>

namespace sample_content {

namespace {
// A day to live and an hour of cool-down, so that a run started at any time finds it running.
// The first stage holds two targets of the generated classes, the second one leader.
constexpr const char* kSampleBosses =
    "<sampleBosses><records>\n"
    "<r refClass=\"InfusionRef\" id=\"boss_sample\" nameId=\"IDS_BOSS_SAMPLE\" "
    "icon=\"boss_courier\" background=\"boss_lair\" "
    "eventType=\"Boss\" stageIds=\"boss_sample_stage_1,boss_sample_stage_2\" "
    "lifeTimeSec=\"86400\" coolDownTimeSec=\"3600\" maxParticipantsCount=\"10\" "
    "rewardIds=\"1:box_0\" clickRewardRefId=\"boss_sample_click\"/>\n"
    "<r refClass=\"InfusionStageRef\" id=\"boss_sample_stage_1\" "
    "targetIds=\"boss_sample_guard,boss_sample_courier\"/>\n"
    "<r refClass=\"InfusionStageRef\" id=\"boss_sample_stage_2\" "
    "targetIds=\"boss_sample_leader\"/>\n"
    "<r refClass=\"InfusionTargetRef\" id=\"boss_sample_guard\" nameId=\"IDS_BOSS_SAMPLE_GUARD\" "
    "icon=\"boss_guard\" "
    "playerClassId=\"class_0\" maxPoints=\"4\" attack=\"2\" defence=\"1\" "
    "defaultDamageProbability=\"50\"/>\n"
    "<r refClass=\"InfusionTargetRef\" id=\"boss_sample_courier\" icon=\"boss_courier\" "
    "nameId=\"IDS_BOSS_SAMPLE_COURIER\" playerClassId=\"class_1\" maxPoints=\"4\" attack=\"2\" "
    "defence=\"1\" defaultDamageProbability=\"50\"/>\n"
    "<r refClass=\"InfusionTargetRef\" id=\"boss_sample_leader\" icon=\"boss_leader\" "
    "nameId=\"IDS_BOSS_SAMPLE_LEADER\" playerClassId=\"class_0\" maxPoints=\"8\" attack=\"3\" "
    "defence=\"2\" defaultDamageProbability=\"50\"/>\n"
    "</records></sampleBosses>\n"
    "<sampleBossRewards><records>\n"
    "<r refClass=\"RewardRef\" id=\"boss_sample_click\" rewardMON=\"5\"/>\n"
    "</records></sampleBossRewards>\n";
} // namespace

// Edits the string in place; a second call would insert the same ids again.
void AddSampleBosses(std::string& xml, const char* documentEnd) {
    // The last match counts, so an earlier occurrence of the same text is passed over.
    const size_t end = xml.rfind(documentEnd);
    if (end == std::string::npos)
        throw std::runtime_error("sample reference: the document has no end for the bosses");
    // In "<reference></reference>" the tag is found at 11; the tables go in there and the tag
    // stays last, so AddDialogEntities can still find it.
    xml.insert(end, kSampleBosses);
}

} // namespace sample_content
