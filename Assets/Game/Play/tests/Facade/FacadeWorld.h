// The world of the order facade's tests: a rules world with the directive records, the client's
// real order executor over its pipeline (wrapped to record each run), a real operations queue
// that never runs (its list is what the facade enqueued), the real order-command and game-server
// command factories, and the game's JSON serializer (wrapped to record the request texts). The
// facade is resolved through its registration.
#pragma once

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Orders/OrderExecutor.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "DirectiveTestSupport.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/PlayOrders.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Play {

// The routings, for the tests.
struct PlayOrdersTestAccess {
    static void ExecuteOrder(PlayOrders& f, ferrox::Ref<ClientKit::Orders::Order> order) {
        f.ExecuteOrder(std::move(order));
    }
    static void ExecutePvPOrder(PlayOrders& f, ferrox::Ref<Model::Orders::PvPOrder> order,
                                ferrox::Ref<PvPResponseHandler> onResponse) {
        f.ExecutePvPOrder(std::move(order), std::move(onResponse));
    }
    static void ExecutePlayerRequestOrder(PlayOrders& f,
                                          ferrox::Ref<Model::Orders::PlayerOrder> order,
                                          ferrox::Ref<PlayerResponseHandler> onResponse) {
        f.ExecutePlayerRequestOrder(std::move(order), std::move(onResponse));
    }
    static void ExecuteAllianceOrder(PlayOrders& f,
                                     ferrox::Ref<Model::Orders::Alliances::AllianceOrder> order,
                                     ferrox::Ref<AllianceOrderValidated> onResponse) {
        f.ExecuteAllianceOrder(std::move(order), std::move(onResponse));
    }
};

namespace Tests {

using Game::Orders::Tests::ArgsJson;
using Game::Orders::Tests::DirectiveRecords;
using Game::Orders::Tests::S;
using Game::Orders::Tests::U;
using Game::Orders::Tests::World;

// One local run of the order executor: the order, and how many commands the queue held then.
struct LocalRun {
    ferrox::Ref<ClientKit::Orders::Order> order;
    std::int32_t queuedBefore = 0;
};

// The real order executor, recording each order it runs.
class RecordingExecutor final : public System::Object, public ClientKit::Orders::OrderExecutor {
    FERROX_CLASS(RecordingExecutor, System::Object)
public:
    RecordingExecutor() = default;
    ferrox::Ref<System::Object> real;
    ferrox::Ref<ClientKit::Operations::OperationsQueue> queue;
    std::vector<LocalRun> runs;
    ferrox::Ref<System::Object> Execute(ferrox::Ref<ClientKit::Orders::Order> order) override;
};

// The game's serializer, recording every text it writes.
class RecordingSerializer final : public System::Object, public ClientKit::Common::ISerializer {
    FERROX_CLASS(RecordingSerializer, System::Object)
public:
    RecordingSerializer() = default;
    std::vector<std::string> written;
    ferrox::StringRef SerializeObject(System::Object* payload) override;
    ferrox::ObjectRef DeserializeObject(const System::String* payload,
                                        const ferrox::Class* type) override;
};

// Counts the deletions of every preference.
class RecordingPrefs final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(RecordingPrefs, System::Object)
public:
    RecordingPrefs() = default;
    std::int32_t deleteAlls = 0;
    void DeleteAll() override { ++deleteAlls; }
};

class FacadeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Builds the container and resolves the facade, online or in offline emulation.
    void Make(bool offline);

    // What the queue holds, head first.
    std::vector<ferrox::Ref<System::Object>> Queued() const;
    // The order commands the queue holds, head first.
    std::vector<ferrox::Ref<ClientKit::Orders::OrderCGSCommand>> OrderCommands() const;
    // The request texts the serializer wrote for order commands, in order.
    std::vector<std::string> OrderRequests() const;
    // Hands an order command the server's reply text holding `result`.
    void Reply(ClientKit::Orders::OrderCGSCommand& command,
               const ferrox::Ref<ClientKit::Orders::OrderResponse>& result);

    std::unique_ptr<World> world;
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<System::Object> timer;
    ferrox::Ref<ClientKit::Operations::OperationsQueue> queue;
    ferrox::Ref<RecordingExecutor> executor;
    ferrox::Ref<RecordingSerializer> serializer;
    ferrox::Ref<RecordingPrefs> prefs;
    ferrox::Ref<Services::Analytics::GameEvents> events;
    ferrox::Ref<System::Object> facadeObject;
    IPlayOrders* facade = nullptr;
    std::string logPath;
};

} // namespace Tests
} // namespace Vorn::Tarnwick::Game::Play
