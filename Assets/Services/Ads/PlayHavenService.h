// Vorn.Tarnwick.Services.PlayHavenService: cross-promotion content at named placements through
// the offers facade. Nothing is requested while a store purchase or an alliance war is in
// progress, nor before the tutorial is complete; every request still tells the game-event hub
// which placement was asked for. Repeated mission completions ask for a placement numbered by
// the completion, up to the configured count, kept in the player preferences.
#pragma once

#include "Services/Configuration/ClientCfg.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Services::Analytics {
class GameEvents;
}

namespace Vorn::Tarnwick::Services {

class ClientConfiguration;
class IPlayerPrefsWrapper;

class IPlayHavenService {
    FERROX_INTERFACE(IPlayHavenService)
public:
    virtual ~IPlayHavenService() = default;
    virtual void Init() = 0;
    virtual void GameLaunch() = 0;
    virtual void BankLaunch() = 0;
    virtual void StoreLaunch() = 0;
    virtual void AgentInventoryLaunch() = 0;
    virtual void GearInventoryLaunch() = 0;
    virtual void BankClose() = 0;
    virtual void StoreClose() = 0;
    virtual void AgentInventoryClose() = 0;
    virtual void GearInventoryClose() = 0;
    virtual void OfferwallClosed() = 0;
    virtual void IAPCancelledInStore() = 0;
    virtual void TutorialEnd() = 0;
    virtual void InsufficientFundsHC() = 0;
    virtual void MissionCompleted(ferrox::StringRef missionId) = 0;
    virtual void Abort() = 0;
    virtual void Destroy() = 0;
    virtual bool Enabled() = 0;
};

using TutorialCompleteTest = System::Func<bool>;

#define VORN_PLAYHAVENSERVICE_FIELDS(F)                                                            \
    F(std::int32_t, _maxMissionCompletedCount, ferrox::kFieldPrivate)                              \
    F(bool, _enabled, ferrox::kFieldPrivate)                                                       \
    F(bool, _isInterfaceOpen, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::ClientConfiguration>, _cfg, ferrox::kFieldPrivate)   \
    F(ferrox::Ref<System::Object>, _playerPrefsWrapper, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::Analytics::GameEvents>, _gameEvents,                 \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Services::TutorialCompleteTest>, _isTutorialComplete,          \
      ferrox::kFieldPrivate)                                                                       \
    F(bool, _isIAPTransactionStarted, ferrox::kFieldPrivate)                                       \
    F(bool, _isAllianceWarStarted, ferrox::kFieldPrivate)

class PlayHavenService final : public System::Object, public IPlayHavenService {
    FERROX_CLASS(PlayHavenService, System::Object)
public:
    static constexpr const char* MISSION_COUNTER_KEY = "mission_{0}_completed";
    static constexpr const char* MISSION_PLACEMENT = "mission_{0}_completed_{1}";
    static constexpr const char* AD_NAME = "PLAYHAVEN";

    VORN_PLAYHAVENSERVICE_FIELDS(FERROX_DECLARE_FIELD)
    PlayHavenService() = default;
    // playerPrefs: the IPlayerPrefsWrapper; isTutorialComplete: true once the tutorial is past
    // FinalDialog. Inert until Init.
    static ferrox::Ref<PlayHavenService> New(ferrox::Ref<ClientConfiguration> cfg,
                                             ferrox::Ref<System::Object> playerPrefs,
                                             ferrox::Ref<Analytics::GameEvents> gameEvents,
                                             ferrox::Ref<TutorialCompleteTest> isTutorialComplete);

    // Reads the document's Playhaven section (missing: switched off).
    void Init() override;
    void GameLaunch() override;
    void BankLaunch() override;
    void StoreLaunch() override;
    void AgentInventoryLaunch() override;
    void GearInventoryLaunch() override;
    void BankClose() override;
    void StoreClose() override;
    void AgentInventoryClose() override;
    void GearInventoryClose() override;
    void OfferwallClosed() override;
    void IAPCancelledInStore() override;
    void TutorialEnd() override;
    void InsufficientFundsHC() override;
    void MissionCompleted(ferrox::StringRef missionId) override;
    void Abort() override;
    void Destroy() override;
    bool Enabled() override { return _enabled; }
    // Neither a purchase nor an alliance war is in progress.
    bool isAvailable() const { return !_isIAPTransactionStarted && !_isAllianceWarStarted; }

    // The facade's content events.
    void OnWillDisplayContent(ferrox::StringRef placement);
    void OnDismisContent(ferrox::StringRef placement);

private:
    void ContentRequest(const std::string& placement, bool testTutorial);
    void ReportPurchase(const ferrox::StringRef& productId, std::int32_t resolution);
};

void RegisterPlayHavenServiceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Services
