#include "SampleReferenceDialogs.h"

#include <stdexcept>
#include <string>

namespace sample_content {

namespace {

// The generated agents by id, each with the text keys of its names: the code name every screen
// shows it by (the entity's own name, the catalogue's English of "IDS_NICK_0" is "Ghost"; the
// code names sort as the ids do, so that the agents list, which orders agents alike by name, keeps
// the first agent first), the first and last names ("IDS_MARA" is "Mara").
struct AgentNames {
    const char* id;
    const char* names;
};
constexpr AgentNames kAgentNames[] = {
    {"agent_0", "nameId=\"IDS_NICK_0\" firstNameId=\"IDS_MARA\" lastNameId=\"IDS_VOSS\" "
                "icon=\"agent_mara\" "},
    {"agent_1", "nameId=\"IDS_NICK_1\" firstNameId=\"IDS_ILYA\" lastNameId=\"IDS_BRANDT\" "
                "icon=\"agent_ilya\" "},
    {"agent_2", "nameId=\"IDS_NICK_2\" firstNameId=\"IDS_NOOR\" lastNameId=\"IDS_CASTELL\" "
                "icon=\"agent_noor\" "},
};

// Tables of the dialogs' own: regular gear of its own class (the weapons tab lists no other
// regular gear), with no level lock, so that a new player's shop offers it; a recombinator.
constexpr const char* kMoreTables =
    "<dialogGearMore><records>\n"
    "<r refClass=\"GearRef\" id=\"gear_rifle\" nameId=\"IDS_GEAR_RIFLE\" "
    "gearClass=\"Handguns\" gearType=\"Regular\" rarity=\"Epic\" statBoostAttack=\"14\" "
    "statBoostDefence=\"3\" priceSC=\"9000\" priceHC=\"0\" purchaseDurationSec=\"600\"/>\n"
    "</records></dialogGearMore>\n"
    // The recombinator an evolution of an epic agent (every generated agent) spends.
    "<dialogRecombinators><records>\n"
    "<r refClass=\"RecombinatorRef\" id=\"evo_3\" nameId=\"IDS_RECOMBINATOR_EPIC\" "
    "rarity=\"Epic\"/>\n"
    "</records></dialogRecombinators>\n";

// The sample bundle's content item (its offer panel's entry shows its name, description and
// picture: the icon the characters' registry names).
constexpr const char* kBundleItem = "refClass=\"ItemRef\" id=\"item_0\" ";
constexpr const char* kBundleItemTexts =
    "nameId=\"IDS_FIELD_RADIO\" descriptionId=\"IDS_FIELD_RADIO_DESC\" icon=\"item_field_radio\" ";

// The bonus of the new player's first agent names gear a new player owns (the generated one names
// a gear class, which the dossier leaves out), so that its dossier shows the gear item whose tap
// opens the gear's effects.
constexpr const char* kFirstAgentBonus = "gearEffects=\"Melee:gear_bonus_0\"";
constexpr const char* kFirstAgentGearBonus = "gearEffects=\"gear_0:gear_bonus_0\"";

constexpr const char* kDialogsDocumentEnd = "</reference>";

} // namespace

void AddDialogEntities(std::string& xml) {
    for (const AgentNames& agent : kAgentNames) {
        const std::string record = std::string("refClass=\"AgentRef\" id=\"") + agent.id + "\" ";
        const size_t at = xml.find(record);
        if (at == std::string::npos)
            throw std::runtime_error(std::string("sample reference: no agent ") + agent.id);
        xml.insert(at + record.size(), agent.names);
    }
    const size_t agent = xml.find("refClass=\"AgentRef\" id=\"agent_0\" ");
    const size_t bonus = agent == std::string::npos ? agent : xml.find(kFirstAgentBonus, agent);
    if (bonus == std::string::npos || bonus > xml.find("/>", agent))
        throw std::runtime_error("sample reference: agent_0 has no gear bonus");
    xml.replace(bonus, std::char_traits<char>::length(kFirstAgentBonus), kFirstAgentGearBonus);
    const size_t item = xml.find(kBundleItem);
    if (item == std::string::npos)
        throw std::runtime_error("sample reference: no bundle item item_0");
    xml.insert(item + std::char_traits<char>::length(kBundleItem), kBundleItemTexts);
    const size_t end = xml.rfind(kDialogsDocumentEnd);
    if (end == std::string::npos)
        throw std::runtime_error("sample reference: the document has no end");
    xml.insert(end, kMoreTables);
}

} // namespace sample_content
