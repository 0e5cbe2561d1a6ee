// The notification wrappers over a real player state: ids, which pending wrapper a new one
// retires (only its own class, by the wrapped notifications), closing a state notification (all
// records of its id leave the state, one close order is queued unless emulating), and closing
// alliance and war notifications touching nothing.
#include "Services/Notifications/InGameNotifications.h"

#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Directive/StoreOrders.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "RulesTestSupport.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Notifications::Tests {

// Records what is queued; Enqueue answers with the queue itself.
class RecordingQueue final : public System::Object, public ClientKit::Operations::IOperationsQueue {
    FERROX_CLASS(RecordingQueue, System::Object)
public:
    RecordingQueue() = default;
    // Counts calls of Enqueue; Insert leaves it alone, so an operation put in that way would not
    // show up in the tests' totals.
    int enqueued = 0;
    void add_OnException(ferrox::Ref<ClientKit::Operations::OperationExceptionHandler>) override {}
    void
    remove_OnException(ferrox::Ref<ClientKit::Operations::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<ClientKit::Operations::OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<ClientKit::Operations::OperationHandler>) override {}
    ferrox::Ref<ClientKit::Operations::QueueEntryList> Entries() override { return {}; }
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object>) override {
        ++enqueued;
        // Answering with itself gives Close a non-null result whose identity a test can check,
        // which tells a queued close from an emulated one.
        return ferrox::Ref<System::Object>(this);
    }
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> op) override { return op; }
    void WaitForAllDispatched(ferrox::Ref<ClientKit::Operations::OnAllDispatchedHandler>) override {
    }
    void ClearQueue() override {}
    void StopTimer() override {}
};

// Answers ResolvingContainer with the container a test puts in, so the order-command factory
// registered in SetUp is the one the wrappers reach.
class ContainerFactories final : public System::Object, public ClientKit::Common::IFactoryFactory {
    FERROX_CLASS(ContainerFactories, System::Object)
public:
    ContainerFactories() = default;
    // Has to be set before a wrapper closes with these factories; SetUp does it right after
    // creating the object.
    ferrox::Ref<DI::Container> container;

protected:
    ferrox::Ref<DI::Container> ResolvingContainer() override { return container; }
};

FERROX_DESCRIBE(RecordingQueue) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperationsQueue>());
}
FERROX_DESCRIBE(ContainerFactories) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::IFactoryFactory>());
}

} // namespace Vorn::Tarnwick::Notifications::Tests

void RegisterOrdersTestClasses(ferrox::Image& image);

// Registers the order classes, the two interfaces and the wrappers along with the two test
// doubles, whose descriptions refer to those interfaces.
void RegisterNotificationTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    RegisterOrdersTestClasses(image);
    Tarnwick::Game::Model::Orders::RegisterDirectiveOrderClasses(image);
    ferrox::RegisterInterface<ClientKit::Operations::IOperationsQueue>(image,
                                                                       "Vorn.ClientKit.Operations");
    ferrox::RegisterInterface<ClientKit::Common::IFactoryFactory>(image, "Vorn.ClientKit.Common");
    Tarnwick::Notifications::RegisterInGameNotificationClasses(image);
    ferrox::RegisterClass<Tarnwick::Notifications::Tests::RecordingQueue>(image, "Services.Tests");
    ferrox::RegisterClass<Tarnwick::Notifications::Tests::ContainerFactories>(image,
                                                                              "Services.Tests");
}

namespace Vorn::Tarnwick::Notifications::Tests {
namespace {

using namespace Game::Model::State::Notifications;
using Game::Model::Rules::Tests::S;
using Game::Model::Rules::Tests::U;

// The close orders the order-command factory was asked for, by their notification id.
std::vector<std::string> g_CloseOrders;

// Gives each test its own world, queue, container and factories. The recorded close orders are the
// exception: they sit in a variable outside the fixture, where the captureless lambdas of SetUp
// can reach them.
class InGameNotificationsTest : public Game::Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        // The list outlives a single test, so ids left by an earlier one would break the exact
        // comparisons made later.
        g_CloseOrders.clear();
        world = std::make_unique<Game::Model::Rules::Tests::World>();
        queue = ferrox::New<RecordingQueue>();
        container = DI::Container::New();
        // Two steps are involved: the outer lambda is the container's resolver and returns a
        // factory delegate, and the inner one runs for each order that is to become a command.
        container->Register<ClientKit::Orders::OrderCGSCommandFactory>(
            [](ferrox::Ref<DI::Container>) {
                return ClientKit::Orders::OrderCGSCommandFactory::Static(
                    [](ferrox::Ref<ClientKit::Orders::Order> order,
                       ferrox::Ref<ClientKit::Orders::OrderResponseHandler> onAnswer,
                       ferrox::Ref<ClientKit::Orders::OrderFailHandler> onFail) {
                        // An order of another type fails the expectation below but does not stop
                        // the test, so "?" is recorded for it instead of reading through the null
                        // pointer.
                        auto* close =
                            dynamic_cast<Game::Model::Orders::CloseNotificationOrder*>(order.Get());
                        EXPECT_NE(close, nullptr);
                        // Close has to pass both an answer and a failure handler, even though
                        // neither is called in these tests.
                        EXPECT_TRUE(onAnswer && onFail);
                        g_CloseOrders.push_back(close ? U(close->args->notificationId) : "?");
                        // An empty command is enough, because RecordingQueue ignores what it is
                        // given and just counts.
                        return ferrox::Ref<ClientKit::Orders::OrderCGSCommand>();
                    });
            });
        factories = ferrox::New<ContainerFactories>();
        factories->container = container;
    }
    // Releases the world here and not in the fixture's destructor, which gtest runs after
    // TearDown.
    void TearDown() override { world.reset(); }

    // Builds a wrapper that can really be closed, with queue, factories and rules in place. New
    // takes no notification, so it is assigned afterwards, as a public field.
    ferrox::Ref<PlayRulesNotification> StateWrapper(ferrox::Ref<Notification> n, bool emulate) {
        auto wrapper =
            PlayRulesNotification::New(ferrox::ObjectRef(queue.Get()),
                                       ferrox::ObjectRef(factories.Get()), world->rules, emulate);
        wrapper->notification = std::move(n);
        return wrapper;
    }
    // The level goes into the id: LevelUp(5) has the id "levelUp+5". Two calls with the same level
    // give two objects that share one id.
    static ferrox::Ref<Notification> LevelUp(int level) {
        auto n = ferrox::New<LevelUpNotification>();
        n->newPlayerLevel = level;
        return n;
    }
    // Both numbers go into the id: AgentLevelUp(1, 2) has the id "agent[1] levelUp+2".
    static ferrox::Ref<Notification> AgentLevelUp(int agent, int level) {
        auto n = ferrox::New<AgentLevelUpNotification>();
        n->agentId = agent;
        n->newAgentLevel = level;
        return n;
    }
    // Lists the ids in the order of the state's list, so comparing with a vector checks the order
    // of the remaining records as well as their presence.
    std::vector<std::string> PendingIds() {
        std::vector<std::string> out;
        for (std::int32_t i = 0; i < world->state->pendingNotifications->get_Count(); ++i)
            out.push_back(U(world->state->pendingNotifications->get_Item(i)->GetId()));
        return out;
    }
    void Pend(const std::vector<ferrox::Ref<Notification>>& notifications) {
        for (const auto& n : notifications)
            world->state->pendingNotifications->Add(n);
    }

    std::unique_ptr<Game::Model::Rules::Tests::World> world;
    ferrox::Ref<RecordingQueue> queue;
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<ContainerFactories> factories;
};

// Any kind other than "alliance" and "war" gives a state wrapper. That one is made without queue,
// factories or rules, so it serves the tests of GetId and Invalidate; tests that close a state
// notification use StateWrapper or the container-backed factory.
ferrox::ObjectRef Wrap(const char* kind, ferrox::Ref<Notification> n) {
    const std::string k = kind;
    if (k == "alliance")
        return MakeAllianceNotificationFactory()->Invoke(std::move(n));
    if (k == "war")
        return MakeWarfareNotificationFactory()->Invoke(std::move(n));
    auto wrapper = ferrox::New<PlayRulesNotification>();
    wrapper->notification = std::move(n);
    return ferrox::ObjectRef(wrapper.Get());
}

TEST_F(InGameNotificationsTest, IdsComeFromTheWrappedNotificationOrAreEmpty) {
    for (const char* kind : {"alliance", "war", "state"}) {
        ferrox::ObjectRef with = Wrap(kind, LevelUp(7));
        auto* id = dynamic_cast<ClientKit::Notifications::INotification*>(with.Get());
        ASSERT_NE(id, nullptr) << kind;
        EXPECT_EQ(U(id->GetId()), "levelUp+7") << kind;
        // The wrapper exists but its notification is null, and the id must then be an empty
        // string.
        ferrox::ObjectRef empty = Wrap(kind, nullptr);
        EXPECT_EQ(U(dynamic_cast<ClientKit::Notifications::INotification*>(empty.Get())->GetId()),
                  "")
            << kind;
    }
}

TEST_F(InGameNotificationsTest, ANewWrapperRetiresOnlyAnOlderOneOfItsOwnClass) {
    struct Case {
        const char* newer;
        const char* older;
        ferrox::Ref<Notification> newNotification, oldNotification;
        // The expected result of Invalidate: true leaves the older wrapper pending, false retires
        // it.
        bool keepsOlder;
    };
    // Agent 4 reaching level 3 retires agent 4 reaching level 2, but not agent 5 reaching level 2.
    // The player's own level-ups do not retire each other, so level 3 leaves level 2 pending.
    const Case cases[] = {
        // An agent's level-up retires the same agent's lower one, within one wrapper class.
        {"state", "state", AgentLevelUp(4, 3), AgentLevelUp(4, 2), false},
        {"alliance", "alliance", AgentLevelUp(4, 3), AgentLevelUp(4, 2), false},
        {"war", "war", AgentLevelUp(4, 3), AgentLevelUp(4, 2), false},
        {"state", "state", AgentLevelUp(4, 3), AgentLevelUp(5, 2), true},
        {"state", "state", LevelUp(3), LevelUp(2), true},
        // Never across classes.
        {"alliance", "state", AgentLevelUp(4, 3), AgentLevelUp(4, 2), true},
        {"alliance", "war", AgentLevelUp(4, 3), AgentLevelUp(4, 2), true},
        {"state", "alliance", AgentLevelUp(4, 3), AgentLevelUp(4, 2), true},
        {"war", "alliance", AgentLevelUp(4, 3), AgentLevelUp(4, 2), true},
        // A wrapper without a notification retires nothing and is never retired.
        {"state", "state", nullptr, AgentLevelUp(4, 2), true},
        {"state", "state", AgentLevelUp(4, 3), nullptr, true},
    };
    for (const Case& c : cases) {
        ferrox::ObjectRef newer = Wrap(c.newer, c.newNotification);
        ferrox::ObjectRef older = Wrap(c.older, c.oldNotification);
        auto* asking =
            dynamic_cast<ClientKit::Notifications::IInvalidatingNotification*>(newer.Get());
        ASSERT_NE(asking, nullptr);
        // Invalidate is given the older wrapper and not the bare notification, since the wrapper's
        // class is part of the decision.
        EXPECT_EQ(asking->Invalidate(older), c.keepsOlder) << c.newer << " over " << c.older;
    }
}

TEST_F(InGameNotificationsTest,
       ClosingAStateNotificationRemovesEveryRecordOfItsIdAndTellsTheBackend) {
    // Two separate objects with the same id "levelUp+5"; closing the wrapper of the first must
    // also remove the second, which shows that records are matched by id and not by identity.
    auto first = LevelUp(5);
    auto twin = LevelUp(5);
    Pend({LevelUp(4), first, AgentLevelUp(1, 2), twin});
    auto wrapper = StateWrapper(first, false);
    auto other = StateWrapper(twin, false);
    ferrox::ObjectRef queued = wrapper->Close();
    // Of four records the two with id "levelUp+5" are gone, and the other two keep their order.
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{"levelUp+4", "agent[1] levelUp+2"}));
    EXPECT_EQ(g_CloseOrders, (std::vector<std::string>{"levelUp+5"}));
    EXPECT_EQ(queue->enqueued, 1);
    // Close passes on what Enqueue returned, here the queue itself. The cast brings both sides to
    // the same base pointer type.
    EXPECT_EQ(queued.Get(), static_cast<System::Object*>(queue.Get()));
    // The other wrapper of the same id still closes; nothing is left to remove.
    other->Close();
    EXPECT_EQ(PendingIds().size(), 2u);
    // The second close found no record to remove and still queued an order, so queuing does not
    // depend on a removal.
    EXPECT_EQ(queue->enqueued, 2);
}

TEST_F(InGameNotificationsTest, UnderEmulationTheStateChangesAndNothingIsQueued) {
    auto n = LevelUp(9);
    Pend({n, LevelUp(10)});
    // With emulation on, Close returns null because there is no queued operation to hand back.
    EXPECT_EQ(StateWrapper(n, true)->Close(), nullptr);
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{"levelUp+10"}));
    EXPECT_EQ(queue->enqueued, 0);
    EXPECT_TRUE(g_CloseOrders.empty());
}

TEST_F(InGameNotificationsTest, AllianceAndWarNotificationsCloseWithoutEffect) {
    auto n = LevelUp(3);
    // The notification is pending in the player's state too, so a close that wrongly touched the
    // state would show up in the ids below.
    Pend({n});
    for (const char* kind : {"alliance", "war"}) {
        ferrox::ObjectRef wrapper = Wrap(kind, n);
        auto* closing =
            dynamic_cast<ClientKit::Notifications::ICloseableNotification*>(wrapper.Get());
        ASSERT_NE(closing, nullptr);
        EXPECT_EQ(closing->Close(), nullptr);
    }
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{"levelUp+3"}));
    EXPECT_EQ(queue->enqueued, 0);
}

TEST_F(InGameNotificationsTest, TheStateFactoryResolvesItsServicesFromTheContainer) {
    // The resolvers below capture nothing, so they reach the fixture through this static pointer.
    // It is assigned separately because a static's initialiser runs just once, while a repeated
    // test has a new fixture.
    static InGameNotificationsTest_TheStateFactoryResolvesItsServicesFromTheContainer_Test* self;
    self = this;
    container->Register<ClientKit::Operations::IOperationsQueue>(
        [](ferrox::Ref<DI::Container>) { return ferrox::ObjectRef(self->queue.Get()); });
    container->Register<ClientKit::Common::IFactoryFactory>(
        [](ferrox::Ref<DI::Container>) { return ferrox::ObjectRef(self->factories.Get()); });
    container->Register<Game::Model::Rules::PlayRules>(
        [](ferrox::Ref<DI::Container>) { return self->world->rules; });
    auto n = LevelUp(2);
    Pend({n});
    // The services are resolved during Invoke, so the registrations above must be in place by
    // then.
    ferrox::ObjectRef made = MakePlayRulesNotificationFactory(container)->Invoke(n);
    auto* wrapper = dynamic_cast<PlayRulesNotification*>(made.Get());
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->notification.Get(), n.Get());
    wrapper->Close(); // "useOfflineEmulation" is not registered: false
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_EQ(queue->enqueued, 1);
    // Registered after the first wrapper was made, so it affects just the wrapper made next.
    container->Register<bool>(ferrox::NewString("useOfflineEmulation"),
                              [](ferrox::Ref<DI::Container>) { return true; });
    ferrox::ObjectRef emulated = MakePlayRulesNotificationFactory(container)->Invoke(n);
    dynamic_cast<PlayRulesNotification*>(emulated.Get())->Close();
    // The count stays at 1: the emulated wrapper closed without queuing, so the flag came from the
    // container.
    EXPECT_EQ(queue->enqueued, 1);
}

} // namespace
} // namespace Vorn::Tarnwick::Notifications::Tests
