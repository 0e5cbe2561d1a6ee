// What the shared dialogs' tests stand on: the play rules over a small reference (an upsell that
// prices money at half its amount in gold, agents of four rarities and a mystery box over them),
// a player with money and gold, a timer ticked by hand, an order double that runs each order's
// operation on the rules (or refuses it), and recording doubles of the navigation, the audio
// manager and the cross-promotion service, all in one container.
#pragma once

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Ads/PlayHavenService.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Shell/Audio/AudioManager.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing {

// What the doubles saw, in order: "hide", "hideMainbar", "nav:<event class>", "notEnoughGold",
// "bank:<focus>", "sound <id>", "crossPromotion", "order:<what>", "enable:<bool>", and what the
// tests' own recording actions name ("purchase", "close").
std::vector<std::string>& Seen();
std::int32_t Count(const std::string& entry);

// Each order runs the rules' own operation, as a local order does; `refuse` drops every order.
class RulesOrders final : public System::Object,
                          public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(RulesOrders, System::Object)
public:
    RulesOrders() = default;
    bool refuse = false;
    void PurchaseResourcesForHCOrder(
        Tarnwick::Game::Play::PlayOrdersTypes::ResourceMap required,
        ferrox::Ref<Tarnwick::Game::Model::Enums::AnalyticSinkInfo> sinkInfo) override;
    void BuyStoreItem(ferrox::StringRef itemId, std::int32_t count, bool canUseFree) override;
    void UseStoreItem(ferrox::StringRef itemId) override;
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

struct World {
    // extraRecords are added to the reference's records.
    explicit World(const std::string& extraRecords = "");
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void SetMoney(std::int32_t money);
    void SetGold(std::int32_t gold);
    std::int32_t Money();
    std::int32_t Gold();
    // Adds money through the rules, then raises the state change as an order does.
    void Earn(std::int32_t money);
    // The events dispatched to "UINavigation" so far, by class name.
    std::vector<std::string> Dispatched() const;
    template <class E> ferrox::Ref<E> Last() const {
        for (auto it = navigation->events.rbegin(); it != navigation->events.rend(); ++it)
            if (auto* evt = dynamic_cast<E*>(it->Get()))
                return ferrox::Ref<E>(evt);
        return nullptr;
    }

    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<Tarnwick::Game::Model::State::PlayState> state;
    ferrox::Ref<ClientKit::Common::Timer> timer;
    ferrox::Ref<RulesOrders> orders;
    ferrox::Ref<NavigationDouble> navigation;
    ferrox::Ref<DI::Container> container;
    // The close action the last not-enough-gold command was given.
    ferrox::Ref<System::Action<>> goldNotificationClose;
    static inline World* s_World = nullptr;
};

// An action that records `entry`.
ferrox::Ref<System::Action<>> Recording(const char* entry);

void RegisterDialogsTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Testing
