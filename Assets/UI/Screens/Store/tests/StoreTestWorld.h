// What the store screens' tests stand on: the play rules over a small reference (refill store
// items, a money upsell in two brackets with a gap between them, a Safe with two upgrades), a
// player with stats, money and gold, the real orders run through the client's order executor,
// and recording doubles of the navigation, the shell's commands and the audio manager, all in
// one container. The real spend-gold and spend-money commands are registered over them.
#pragma once

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Shell/Audio/AudioManager.h"
#include "UI/Shell/Audio/testing/RecordingAudioManager.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing {

// What the doubles saw, in order: "nav:<event class>", "hideMainbar", "hideSuper",
// "notEnoughGold", "bank:<focus>", "globe", "matchmaking", "facilities", "help:<topic>",
// "sound <id>", "block", "unblock", "order:<what>", and the tests' own entries.
std::vector<std::string>& Seen();
std::int32_t Count(const std::string& entry);
// An action that records `entry`.
ferrox::Ref<System::Action<>> Recording(const char* entry);

// The order facade: each order is recorded ("order:buy <id> <count>[ free]", "order:use <id>",
// "order:heal <cost>", "order:money <amount>") and then run by the real order through the
// executor, as a local order is; "order:agent <id>" and "order:gear <id>x<count>[ instant]"
// are only recorded.
class ExecutedOrders final : public System::Object,
                             public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(ExecutedOrders, System::Object)
public:
    ExecutedOrders() = default;
    ferrox::Ref<System::Object> executor;
    void BuyStoreItem(ferrox::StringRef itemId, std::int32_t count, bool canUseFree) override;
    void UseStoreItem(ferrox::StringRef itemId) override;
    void PurchaseHeal(std::int32_t cost) override;
    void PurchaseResourcesForHCOrder(
        Tarnwick::Game::Play::PlayOrdersTypes::ResourceMap required,
        ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo> sinkInfo) override;
    void PurchaseAgent(ferrox::StringRef agentRefId) override;
    // "order:ability <id>[ instant]", then run.
    void UpgradePlayerClassAbility(
        ferrox::Ref<Tarnwick::Game::Play::PlayOrdersTypes::R::PlayerClasses::PlayerClassAbilityRef>
            abilityRef,
        bool isInstant) override;
    void PurchaseGearOrder(Tarnwick::Game::Play::PlayOrdersTypes::GearMap gears,
                           bool instant) override;
    // The rules' offers; an offer whose start is not saved yet gets "order:offer <id>" and the
    // real save order, as the facade does.
    Tarnwick::Game::Play::PlayOrdersTypes::BundleList GetBundlesOnSale() override;
    // "order:class <id>", then run.
    void SetActivePlayerClass(
        ferrox::Ref<Tarnwick::Game::Play::PlayOrdersTypes::R::PlayerClasses::PlayerClassRef>
            playerClassRef) override;
    void Run(const ferrox::Ref<System::Object>& order);
};

class NavigationDouble final : public System::Object, public UIIoC::Common::Fsm::IState {
    FERROX_CLASS(NavigationDouble, System::Object)
public:
    NavigationDouble() = default;
    std::vector<ferrox::Ref<System::Object>> events;
    void Enter() override {}
    void Exit() override {}
    bool DispatchEvent(UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override;
};

class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};

// The reference's records besides extraRecords: GameRef "default" (energyRefillCost 10,
// energyRefillMax 50, healingCoef 0.5), the refills "pveRefill" and "pvpRefill" (10 gold each,
// in the store), the money upsell
// brackets 0..1000 (0..100 gold) and 2000..10000 (200..1000 gold), and the Safe "safe" with the
// upgrades "safe1" (lockCapacity 500) and "safe2" (lockCapacity 5000). The player is at level
// 10 with 1000 money and 500 gold, HP 100/100, PvE energy 50/50, PvP energy 20/20.
struct World {
    explicit World(const std::string& extraRecords = "");
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    std::int32_t Money();
    std::int32_t Gold();
    void SetMoney(std::int32_t money);
    void SetGold(std::int32_t gold);
    void SetStat(Tarnwick::Game::Model::Enums::CoreStat stat, std::int32_t current);
    void Give(const char* itemId, std::int32_t count);
    std::int32_t Owned(const char* itemId);
    // Owns the Safe at the upgrade ("safe1", "safe2").
    void OwnSafe(const char* upgradeId);
    // Raises the rules' state change, as an order's execution does.
    void Changed();
    std::vector<std::string> Dispatched() const;

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<Tarnwick::Game::Model::State::PlayState> state;
    ferrox::Ref<ExecutedOrders> orders;
    ferrox::Ref<NavigationDouble> navigation;
    // Its sounds are echoed to Seen() as "sound X".
    ferrox::Ref<Audio::Testing::RecordingAudioManager> audio;
    ferrox::Ref<DI::Container> container;
    // The close action the last not-enough-gold command was given.
    ferrox::Ref<System::Action<>> goldNotificationClose;
    static inline World* s_World = nullptr;
};

void RegisterStoreTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::Testing
