// The world of the analytics game: the scripted game's world (the real backend client against
// the loopback peer, whose game server runs the orders on the order host) with a PvE mission and
// a product in both sides' records, the client's war digest over a war of "abc" against "xyz"
// (whose game-event hub is the one hub of the game), the purchase service over the store
// stand-in, and the analytics tracker with the real sender and platform bridges, whose native
// kits are the two twins. Real time moves only when the script says so.
#pragma once

#include "AnalyticsTwins.h"
#include "GameWorld.h"
#include "WarDigestTestSupport.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/WarDigest/WarDigestServices.h"
#include "Platform/Purchases/PurchaseKit.h"
#include "Services/Analytics/Tracker/AnalyticsTracker.h"
#include "Services/Purchases/IAPService.h"
#include "Storage/StorageNative.h"
#include "seams/ServiceSlot.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Analytics::GameTests {

// The native store: buying is accepted and reported by the script.
class StoreKit final : public IAP::PurchaseKit {
public:
    std::vector<std::string> calls;
    void IAPSetCallbacks(IAPProductCallback, IAPTransactionCallback, IAPRestoreCallback) override {}
    void IAPValidateProducts(const char** ids, std::int32_t count) override;
    void IAPBuyWithProductID(const char* productId, std::int32_t quantity) override;
    void IAPRestoreTransactions() override {}
    void IAPFinalizeTransaction(const char* transactionId) override;
    void IAPStartProcessing() override {}
    void IAPStopProcessing() override {}
    std::int32_t IAPIsEnabled() override { return 1; }
};

// The keychain in memory, files written for real.
class MemoryKeychain final : public StorageManagerInternals::StorageNative {
public:
    std::string GetSafeDataForKey(const std::string& key) override;
    bool SetSafeDataForKey(const std::string& key, const std::string& text) override;
    void DeleteSafeDataForKey(const std::string& key) override { records.erase(key); }
    int WriteDataToFile(const std::string& path, const void* data, int size) override;
    std::map<std::string, std::string> records;
};

// The player's alliance digest as far as the tracker reads it, over the client's copy of the
// alliance "abc" with a valid summary (the war scene has no backend summary to sync).
class PlayerDigest final : public System::Object,
                           public virtual IAllianceDigest,
                           public virtual IWarAllianceDigest {
    FERROX_CLASS(PlayerDigest, System::Object)
public:
    PlayerDigest() = default;
    ferrox::Ref<AllianceInfo> alliance;
    ferrox::Ref<AllianceInfo> GetInfo() override { return alliance; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    bool HasAlliance() override { return true; }
    bool HasValidSummary() override { return true; }
    bool HasValidBastion() override { return true; }
    ferrox::StringRef GetName() override { return ferrox::NewString("abc"); }
    ferrox::Ref<WarAllianceRules> GetRules() override { return alliance; }
    ferrox::Ref<System::Object> RequestSummary() override { return nullptr; }
    ferrox::Ref<System::Object> RequestBastion(bool) override { return nullptr; }
    void add_OnRosterSynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnRosterSynced(ferrox::Ref<System::Action<>>) override {}
    void add_OnBastionChanged(ferrox::Ref<System::Action<>>) override {}
    void remove_OnBastionChanged(ferrox::Ref<System::Action<>>) override {}
};

class AnalyticsGameWorld : public Game::Play::Tests::GameWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Authenticated against the peer; the facade raises its events on the game's hub.
    void GoOnline();
    // What the start-up does for analytics once the state is loaded: the rules report to
    // analytics, the hub tells of the loaded rules, then of the alliance digests.
    void LoadComplete();
    // The war starts (the digest's war-state answer); its announcement runs on the dispatcher.
    void StartWar();
    // The tracker over the hub, the configuration (both services on) and the twins.
    void StartTracker();
    // Real time since start-up moves to `seconds`; one frame runs.
    void At(float seconds);

    // The PvE mission "m1" through the facade, as the mission screen plays it.
    void PlayMission();
    // The product "gold" bought through the purchase service, as the bank screen buys it.
    void BuyGold();
    // Three hits on "e1" batched into a packet the game server replays, as the war screen plays.
    void HitInTheWar();
    // The war is over: the next war-state answer carries the previous war's result (won on
    // points, 40 alliance funds) and no current war.
    void EndWar();

    ferrox::Ref<GameEvents> hub;
    std::unique_ptr<Game::Operators::Tests::DigestWorld> war;
    ferrox::Ref<AnalyticsTracker> tracker;
    ferrox::Ref<IAPService> purchases;
    ferrox::Ref<PlayerDigest> playerDigest;
    KontagentTwin kontagent;
    RecordStreamTwin records;
    StoreKit store;
    MemoryKeychain keychainStore;
    std::string storageRoot;
    std::vector<std::string> purchaseLog;

private:
    // Both sides over the records with the mission and the product.
    void MakeSides();
    std::unique_ptr<ScopedServiceInstall<Vorn::Kontagent::KontagentNative>> m_InstallKontagent;
    std::unique_ptr<ScopedServiceInstall<Vorn::VornAnalytic::VornAnalyticNative>> m_InstallRecords;
    std::unique_ptr<ScopedServiceInstall<IAP::PurchaseKit>> m_InstallStore;
    std::unique_ptr<ScopedServiceInstall<StorageManagerInternals::StorageNative>> m_InstallKeychain;
};

} // namespace Vorn::Tarnwick::Services::Analytics::GameTests
