// What the main bar's tests share: the play rules over a small reference (levels, a mystery box
// and an in-app purchase, the alliance at level 5), a player with money, gold and stats, a
// timer ticked by hand, the notification digest, and doubles that record what the bar asks of
// its neighbours (navigation, advertising, the game-launch trigger, the message dialog), all in
// a container with the bar's registration made over them.
#pragma once

#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Ads/PlayHavenService.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing {

// What the doubles saw, in order: "nav:<delegate>", "ad:<placement>", "launch",
// "message:<caption>|<text>", "pressed:<element>".
std::vector<std::string>& Seen();
std::int32_t Count(const std::string& entry);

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

class BundlesDouble final : public System::Object,
                            public Tarnwick::Game::Play::NullPlayOrdersMembers {
    FERROX_CLASS(BundlesDouble, System::Object)
public:
    BundlesDouble() = default;
    Tarnwick::Game::Play::PlayOrdersTypes::BundleList bundles;
    Tarnwick::Game::Play::PlayOrdersTypes::BundleList GetBundlesOnSale() override {
        return bundles;
    }
};

class PrefsDouble final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(PrefsDouble, System::Object)
public:
    PrefsDouble() = default;
    std::map<std::string, std::int32_t> ints;
    std::int32_t GetInt(ferrox::StringRef key) override;
    void SetInt(ferrox::StringRef key, std::int32_t value) override;
    void MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object>) override {}
};

class OffersDouble final : public System::Object, public Services::IPlayHavenService {
    FERROX_CLASS(OffersDouble, System::Object)
public:
    OffersDouble() = default;
    void Init() override {}
    void GameLaunch() override { Seen().push_back("launch"); }
    void BankLaunch() override {}
    void StoreLaunch() override {}
    void AgentInventoryLaunch() override {}
    void GearInventoryLaunch() override {}
    void BankClose() override {}
    void StoreClose() override {}
    void AgentInventoryClose() override {}
    void GearInventoryClose() override {}
    void OfferwallClosed() override {}
    void IAPCancelledInStore() override {}
    void TutorialEnd() override {}
    void InsufficientFundsHC() override {}
    void MissionCompleted(ferrox::StringRef) override {}
    void Abort() override {}
    void Destroy() override {}
    bool Enabled() override { return true; }
};

struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<Tarnwick::Game::Model::State::PlayState> state;
    ferrox::Ref<ClientKit::Common::Timer> timer;
    ferrox::Ref<ClientKit::Notifications::NotificationDigest> digest;
    ferrox::Ref<BundlesDouble> orders;
    ferrox::Ref<PrefsDouble> prefs;
    ferrox::Ref<DI::Container> container;

    // Money 1000, gold 20, HP 100/100, PvE energy 50/50, PvP energy 20/20, level 1, no leader.
    // `navigation`: register recording navigation delegates (else the shell's are missing).
    explicit World(bool navigation = true);
    // Runs inside NavigateBack (a screen entered on the way back sets the mode here).
    std::function<void()> onBack;
    static inline World* s_World = nullptr;
    static inline ferrox::Ref<System::Object> s_Mailbox;
    ~World();
    void Tick(float dt);
};

void RegisterMainBarTestClasses(ferrox::Image& image);
void RegisterMainBarViewTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
