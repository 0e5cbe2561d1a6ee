// The purchase service's test world: the client kit's backend world (the loopback peer, the
// stepped timer, the main queue) with the "IAPValidate" command registered, play rules over a
// reference with three products, the purchase bridge over a recording native kit, and a log of
// everything the service tells the game.
#pragma once

#include "BackendWorld.h"

#include "ClientKit/Reference/Reference.h"
#include "Foundation/DI/Container.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Platform/Purchases/PurchaseKit.h"
#include "Services/Events/GameEvents.h"
#include "Services/Purchases/IAPService.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Services::Tests {

// Stands in for the native store: records each call as a line.
class RecordingKit final : public IAP::PurchaseKit {
public:
    std::vector<std::string> calls;
    void IAPSetCallbacks(IAPProductCallback, IAPTransactionCallback, IAPRestoreCallback) override {}
    void IAPValidateProducts(const char** ids, std::int32_t count) override;
    void IAPBuyWithProductID(const char* productId, std::int32_t quantity) override;
    void IAPRestoreTransactions() override { calls.push_back("restore"); }
    void IAPFinalizeTransaction(const char* transactionId) override;
    void IAPStartProcessing() override { calls.push_back("start"); }
    void IAPStopProcessing() override { calls.push_back("stop"); }
    std::int32_t IAPIsEnabled() override { return 1; }
};

// The game server behind the peer: records each "IAPValidate" payload and answers with
// `accept` when set; otherwise the peer's queued failure answers.
struct GameServer {
    std::mutex lock;
    std::vector<std::string> payloads;
    std::optional<std::string> accept;
    std::size_t Count() {
        std::lock_guard guard(lock);
        return payloads.size();
    }
    std::string Payload(std::size_t index) {
        std::lock_guard guard(lock);
        return index < payloads.size() ? payloads[index] : std::string();
    }
    void Accept(std::optional<std::string> answer) {
        std::lock_guard guard(lock);
        accept = std::move(answer);
    }
};

class PurchaseWorld : public ClientKit::Testing::BackendWorld {
protected:
    void SetUp() override;
    void TearDown() override;
    // Authenticated against the peer, with an online main queue.
    void Online();
    // An offline port and an offline main queue.
    void Offline();
    // A new service over the world (as after a start of the process: the store's class-wide
    // handlers are dropped first).
    ferrox::Ref<IAPService> NewService();
    // The store answers a validation with these product ids (4.99 each), then ends it.
    static void StoreValidates(const std::vector<const char*>& productIds);
    // The store reports a validation failure.
    static void StoreValidationFails(const char* message, std::int32_t code);
    // The store reports a transaction.
    static void StorePaid(const char* productId, const char* transactionId, const char* receipt);
    static void StoreCancelled(const char* productId);
    static void StoreFailed(const char* productId, std::int32_t code, const char* message);
    // Opens `service`: starts it and lets the store validate both products.
    void Open(IAPService& service);
    // Buys a product, logging the caller's callbacks as "<tag> complete" and so on.
    void Buy(IAPService& service, const char* productId, const std::string& tag);
    // Pumps frames until the game server has seen `count` validations and the queue is idle.
    bool ServerGot(std::size_t count);
    // Pumps frames until the log holds `line`.
    bool LogHas(const std::string& line);
    std::int32_t HC();
    ferrox::Ref<Game::Model::Reference::Items::IAPRef> Product(const char* id);

    RecordingKit kit;
    std::unique_ptr<ScopedServiceInstall<IAP::PurchaseKit>> installKit;
    std::shared_ptr<GameServer> server;
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<System::Object> portObject;
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<Game::Model::State::PlayState> state;
    ferrox::Ref<Analytics::GameEvents> gameEvents;
    int resyncs = 0;
};

// What the service told the game, in order: "ended <product> <transaction> <STATE>",
// "success <product> <transaction>", "fail <product> <transaction> <code> <error type>",
// "cancel clicked <product> <transaction>", the buyers' callbacks, "opened", "closed",
// "resync".
std::vector<std::string>& Log();

// What a test program built over this world registers in the game image besides the world's
// own classes (set before the tests run, e.g. by a static initializer).
void (*&ExtraPurchaseTestClasses())(ferrox::Image&);

} // namespace Vorn::Tarnwick::Services::Tests
