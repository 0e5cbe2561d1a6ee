// Generated player states for the independent single-precision reference of the effects engine
// (Assets/Game/Model/Effects/tests/effects_reference.py). Each case is a random state (facilities
// built at random levels or not, agents at random training levels in random slots, owned gear
// that feeds the effect counters); the generator lists the effects that state must gather
// (its own bookkeeping, not the rules' stack), with their ranks and counters, and the rules'
// maximum HP before rounding. The script recomputes the value from that list. The rules'
// effective HP must be that value rounded, or the generator fails.
#include "Foundation/Plexa/Math.h"
#include "Game/Model/Effects/EffectRules.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Facilities/FacilityRefs.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "RulesTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <random>
#include <sstream>

namespace Vorn::Tarnwick::Game::Model::Rules::Tests {
namespace {

// Effects are split by index: 0 and 1 belong to slots, 2 to 7 to facilities, 8 to 11 to talents.
// The id arithmetic below relies on this split, so kFacilities cannot grow without moving the
// talents' range.
constexpr int kEffects = 12;
constexpr int kFacilities = 6;
constexpr int kAgents = 4;

// The generator's own copy of what it writes into an effect record. operation is an index into
// kOperations, values[0] is the value at rank 1, and counted means the effect is scaled by the
// counter.
struct EffectSpec {
    int operation;
    bool stacked;
    bool counted;
    int values[3];
};

// Writes the float's bit pattern as a decimal integer, so no digits are lost in text: 1.0f becomes
// 1065353216.
std::string Bits(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return std::to_string(bits);
}

// Builds one world and reuses it for every case. Returns 1 at the first mismatch, when the lines
// of earlier cases are already printed; a count of zero or less prints nothing and returns 0.
int Run(int count) {
    EnsureRuntime();
    // The fixed seed repeats the same cases with the same standard library. An added, removed or
    // reordered pick changes the values drawn after it.
    std::mt19937 random(20260301u);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // The order matters: the index also goes to the output as the operation's number.
    static const char* kOperations[] = {"SetFixed", "SetPercent", "DeltaFixed", "DeltaPercent"};
    std::vector<EffectSpec> effects(kEffects);
    std::string records;
    for (int i = 0; i < kEffects; ++i) {
        EffectSpec& e = effects[static_cast<std::size_t>(i)];
        e.operation = i < 2 ? pick(0, 3) : pick(2, 3); // few setters: they dominate otherwise
        e.stacked = pick(0, 1) == 1;
        e.counted = pick(0, 3) == 0;
        for (int& v : e.values)
            v = pick(-40, 60);
        records += "<r refClass=\"EffectRef\" id=\"e" + std::to_string(i) +
                   "\" target=\"HP\" operation=\"" + kOperations[e.operation] +
                   "\" impact=\"Persistent\" domainsIds=\"None\" stacked=\"" +
                   (e.stacked ? "true" : "false") + "\" values=\"1:" + std::to_string(e.values[0]) +
                   ",2:" + std::to_string(e.values[1]) + ",3:" + std::to_string(e.values[2]) +
                   "\"" + (e.counted ? " counterGroupTags=\"gym\"" : "") + "/>";
    }
    // Facility f carries effect 2 + f; agent a's talent carries effects 8 + a % 4; slot 2
    // carries effect 0 (with a description), slot 1 effect 1.
    for (int f = 0; f < kFacilities; ++f)
        records += "<r refClass=\"FacilityRef\" id=\"fac" + std::to_string(f) + "\" tag=\"fac" +
                   std::to_string(f) + "\"" + (f % 2 ? " tags=\"gym\"" : "") + " effectIds=\"e" +
                   std::to_string(2 + f) + "\"/>" + "<r refClass=\"FacilityUpgradeRef\" id=\"fac" +
                   std::to_string(f) + "_1\" tag=\"fac" + std::to_string(f) + "\" level=\"1\"/>" +
                   "<r refClass=\"FacilityUpgradeRef\" id=\"fac" + std::to_string(f) +
                   "_2\" tag=\"fac" + std::to_string(f) + "\" level=\"2\"/>" +
                   "<r refClass=\"FacilityUpgradeRef\" id=\"fac" + std::to_string(f) +
                   "_3\" tag=\"fac" + std::to_string(f) + "\" level=\"3\"/>";
    records += R"(<r refClass="AgentRarityRef" id="common" rarity="Common"/>
        <r refClass="GearRef" id="dumbbell" tags="gym"/>)";
    for (int a = 0; a < kAgents; ++a)
        records += "<r refClass=\"AgentTalentRef\" id=\"tal" + std::to_string(a) +
                   "\" effectIds=\"e" + std::to_string(8 + a % 4) +
                   "\" descriptionId=\"T\"/><r refClass=\"AgentRef\" id=\"ag" + std::to_string(a) +
                   "\" talentIds=\"tal" + std::to_string(a) +
                   "\" tDelta_O=\"1:1\" tDelta_D=\"1:1\"" + (a == 0 ? " tags=\"gym\"" : "") + "/>";

    // Slot 1 gets e1 and slot 2 gets e0, crosswise; the expected list below repeats this pairing.
    World w(records, "", R"(effectIds="e1")", R"(effectIds="e0" descriptionId="S")");
    // Every slot open for the cases.
    for (int i = 0; i < 5; ++i)
        w.state->teamSlotLockStates->set_Item(i, false);
    auto dumbbell = w.Get<Reference::Items::ItemRef>("dumbbell");
    // Agents are added once and stay owned through all cases; only their training levels and seats
    // change.
    std::vector<ferrox::Ref<AgentState>> agents;
    for (int a = 0; a < kAgents; ++a)
        agents.push_back(w.AddAgent(("ag" + std::to_string(a)).c_str()));

    for (int c = 0; c < count; ++c) {
        // The state of this case.
        const int maxHp = pick(20, 400);
        w.state->maxStats->set_Item(CoreStat::HP, maxHp);
        const int dumbbells = pick(0, 3);
        // Cleared first, so a draw of 0 leaves no dumbbell entry from the case before.
        w.state->inventory->Clear();
        if (dumbbells > 0)
            w.state->inventory->set_Item(dumbbell, dumbbells);
        w.state->facilities->Clear();
        // Level 0 entries are kept too: such a facility gives no effect but still counts if it is
        // tagged.
        std::vector<std::pair<int, int>> built; // facility, level (0: not built)
        for (int f = 0; f < kFacilities; ++f) {
            if (pick(0, 2) == 0)
                continue;
            // Level 0 adds the facility without an upgrade, unlike the skip above, which leaves it
            // out altogether.
            const int level = pick(0, 3);
            auto facility = ferrox::New<State::FacilityState>();
            facility->facility =
                w.Get<Reference::Facilities::FacilityRef>(("fac" + std::to_string(f)).c_str());
            if (level > 0)
                facility->upgrade = w.Get<Reference::Facilities::FacilityUpgradeRef>(
                    ("fac" + std::to_string(f) + "_" + std::to_string(level)).c_str());
            w.state->facilities->Add(facility);
            built.emplace_back(f, level);
        }
        std::vector<int> seats(5, -1);
        for (int a = 0; a < kAgents; ++a) {
            agents[static_cast<std::size_t>(a)]->trainingLevels->set_Item(0, pick(1, 3));
            // Draws 5 and 6 leave the agent without a seat, and so does a slot already taken: if
            // agents 0 and 1 both draw 2, agent 0 keeps it.
            const int slot = pick(0, 6);
            if (slot < 5 && seats[static_cast<std::size_t>(slot)] < 0)
                seats[static_cast<std::size_t>(slot)] = a;
        }
        // All five slots are written, with passport 0 for an empty one, so nobody stays seated
        // from the previous case.
        for (int s = 0; s < 5; ++s)
            w.Seat(s, seats[static_cast<std::size_t>(s)] < 0
                          ? 0
                          : agents[static_cast<std::size_t>(seats[static_cast<std::size_t>(s)])]
                                ->passport);
        // The rules cache gathered effects until this raise. Without it the reads below could
        // still see the previous case's state.
        w.rules->ThrowEvent();

        // What the state must gather, from this generator's own bookkeeping.
        int gymFacilities = 0;
        // Odd facilities are the ones tagged "gym" in the records.
        for (auto [f, level] : built)
            gymFacilities += f % 2;
        // For example, 2 dumbbells with fac1 and fac3 present give 2 + 2 + 1 = 5. The count is at
        // least 1, so a counted effect is never scaled by zero.
        const int counter = dumbbells + gymFacilities + 1; // agent 0 is tagged and always owned
        std::vector<std::pair<int, int>> expected;         // effect, rank
        for (int s = 0; s < 5; ++s) {
            const int a = seats[static_cast<std::size_t>(s)];
            if (a < 0)
                continue;
            expected.emplace_back(8 + a % 4,
                                  agents[static_cast<std::size_t>(a)]->trainingLevels->get_Item(0));
            // A slot's effect counts only while someone sits there, and at rank 1 whatever the
            // agent's training level.
            if (s == 0)
                expected.emplace_back(1, 1);
            if (s == 1)
                expected.emplace_back(0, 1);
        }
        for (auto [f, level] : built)
            if (level > 0)
                expected.emplace_back(2 + f, level);

        // Uses the stack the rules gathered, not the expected list, and keeps the unrounded result
        // for the output. The final false lets no chance effect roll, which matches the empty
        // rolls and 0 draws written below.
        const float value = w.rules->GetEffectRules()->ModifyTargetValue(
            w.rules->GetPlayerEffectsAll(), Effects::EffectTarget::HP, Effects::EffectDomain::None,
            static_cast<float>(maxHp), nullptr, false);
        if (w.rules->GetEffectiveHP() != Plexa::Math::RoundToInt(value)) {
            std::cerr << "case " << c << ": effective HP is not the rounded value\n";
            return 1;
        }
        std::ostringstream line;
        line << "{\"base\":" << Bits(static_cast<float>(maxHp))
             << ",\"canProc\":false,\"target\":8,\"domain\":0,\"tags\":null,"
                "\"condition\":[0,0,0],\"rolls\":[],\"draws\":0,\"result\":"
             << Bits(value) << ",\"effects\":[";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const EffectSpec& e = effects[static_cast<std::size_t>(expected[i].first)];
            // An effect without counter tags has a ratio of exactly 1, whatever the state owns.
            const float ratio = e.counted ? static_cast<float>(counter) : 1.0f;
            line << (i ? "," : "") << "{\"target\":8,\"operation\":" << e.operation
                 << ",\"impact\":0,\"stacked\":" << (e.stacked ? "true" : "false")
                 << ",\"domains\":[0],\"conditionParam\":0,\"conditionTest\":0,"
                    "\"conditionValue\":0,\"values\":{\"1\":"
                 << e.values[0] << ",\"2\":" << e.values[1] << ",\"3\":" << e.values[2]
                 << "},\"chances\":{},\"groupTags\":null,\"rank\":" << expected[i].second
                 << ",\"ratio\":" << Bits(ratio) << "}";
        }
        line << "]}";
        // One JSON object per line, printed only once the rounding check has passed.
        std::cout << line.str() << "\n";
    }
    return 0;
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Model::Rules::Tests

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 300;
    try {
        return Vorn::Tarnwick::Game::Model::Rules::Tests::Run(count);
    } catch (const ferrox::ScriptException& e) {
        // A script exception ends with the same status as a mismatch; only the text on the error
        // stream tells them apart.
        std::cerr << ferrox::ExceptionMessage(e.Get()) << "\n";
        return 1;
    }
}
