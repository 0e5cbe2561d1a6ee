// The mail commands seam over the real backend command classes: the mailbox's page and status
// requests become GetMail and GetInboxStatus commands made by their registered factories, and an
// offline queue answers them one second after it starts them.
#include "MailboxTestSupport.h"

#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Timer/FactoryFactory.h"
#include "FakeEngineTime.h"
#include "Foundation/DI/Container.h"
#include "Game/Operators/Mail/FactoryMailCommands.h"
#include "Game/Play/Commands/BackendCommands.h"

namespace Vorn::Tarnwick::Game::Operators::Tests {
namespace {

// The service lambdas registered in SetUp capture nothing, so they reach the current test's
// objects through these references. SetUp fills them before anything is resolved.
ferrox::ObjectRef s_Port, s_Timer, s_Dispatcher;

class FactoryMailCommandsTest : public MailboxTest {
protected:
    void SetUp() override {
        MailboxTest::SetUp();
        container = DI::Container::New();
        s_Port = ferrox::ObjectRef(port.Get());
        s_Timer = ferrox::ObjectRef(timer.Get());
        // Both dialog commands ignore the issue and its result handler, so an issue raised during
        // the test gets no answer through them.
        s_Dispatcher =
            ferrox::ObjectRef(ClientKit::Issues::IssueDispatcher::New(
                                  ClientKit::Issues::IssueDialogCommand::Static(
                                      [](ferrox::Ref<ClientKit::Issues::Issue>,
                                         ferrox::Ref<ClientKit::Issues::IssueResultHandler>) {}),
                                  ClientKit::Issues::IssueDialogCommand::Static(
                                      [](ferrox::Ref<ClientKit::Issues::Issue>,
                                         ferrox::Ref<ClientKit::Issues::IssueResultHandler>) {}))
                                  .Get());
        container->Register<ClientKit::VornOn::IVornOnPort>(
            [](ferrox::Ref<DI::Container>) { return s_Port; });
        container->Register<ClientKit::Common::ITimer>(
            [](ferrox::Ref<DI::Container>) { return s_Timer; });
        container->Register<ClientKit::Issues::IIssueDispatcher>(
            [](ferrox::Ref<DI::Container>) { return s_Dispatcher; });
        container->Register<ClientKit::Issues::IssueFactory>([](ferrox::Ref<DI::Container>) {
            return ClientKit::Issues::IssueFactory::Static([](ferrox::StringRef key) {
                auto issue = ClientKit::Issues::Issue::New();
                issue->IssueName = std::move(key);
                return issue;
            });
        });
        Play::Commands::RegisterBackendCommandServices(container.Get());
        // The commands run on an offline queue: each answers one second after it starts.
        queue->StopTimer();
        // The base fixture built its queue with false as the last argument; this one passes true.
        // Storing it in the same member lets MailboxTest::TearDown stop it.
        queue =
            ClientKit::Operations::MainQueue::New(ferrox::Ref<System::Object>(timer.Get()),
                                                  ferrox::Ref<System::Object>(port.Get()), true);
    }
    // Drops the file-level references and the container first, so neither keeps the port or timer
    // alive once the base fixture lets go of them.
    void TearDown() override {
        s_Port = s_Timer = s_Dispatcher = {};
        container = nullptr;
        MailboxTest::TearDown();
    }
    ferrox::Ref<DI::Container> container;
    UI::GameActions::Testing::FakeEngineTime clock;
};

TEST_F(FactoryMailCommandsTest, TheMailboxsRequestsBecomeRealCommandsAnsweredOffline) {
    auto factories = ClientKit::Common::FactoryFactory::New(container);
    auto mailCommands = FactoryMailCommands::New(factories);
    // The mailbox itself is online although the queue is offline: an offline mailbox would return
    // null for a page and an EmptyOperation for the status, and no real command would be made.
    auto box = Mailbox::New(
        20, ferrox::Ref<System::Object>(queue.Get()), mailCommands, nullptr, nullptr,
        ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(Model::Rules::Tests::Json())),
        port, false);
    struct Counter final {
        static int& Value() {
            static int value = 0;
            return value;
        }
    };
    // The static outlives the test body, so a repeated run in the same process must start again
    // from zero.
    Counter::Value() = 0;
    auto onFinished = MailFinished::Static([] { ++Counter::Value(); });

    auto page = box->FetchHead(MailCategory::Reports, onFinished, nullptr);
    ASSERT_TRUE(dynamic_cast<Play::Commands::GetMail*>(page.Get()));
    auto status = box->FetchInboxStatus(MailCategory::Reports, onFinished, nullptr);
    ASSERT_TRUE(dynamic_cast<Play::Commands::GetInboxStatus*>(status.Get()));
    // FetchHead and FetchInboxStatus only build their commands; nothing runs until the test
    // enqueues them.
    ClientKit::Operations::AsQueue(queue.Get()).Enqueue(page);
    ClientKit::Operations::AsQueue(queue.Get()).Enqueue(status);
    engine.deltaTime = 0.25f;
    // Each frame moves time by 0.25 s, so a one-second answer takes about 4 frames and two in a
    // row about 8. The limit of 40 frames (10 s) ends the loop if an answer never comes.
    for (int frame = 0; frame < 40 && Counter::Value() < 2; ++frame) {
        clock.Advance(0.25f);
        timer->Update();
    }
    // Both commands share one callback, so 2 means that each of them finished.
    EXPECT_EQ(Counter::Value(), 2);
    // The offline answers: no messages at all, zero counts.
    EXPECT_EQ(box->GetInboxFetched(), 0);
    EXPECT_EQ(box->GetInboxReportedByCategory(MailCategory::Reports), 0);
    // Sums the Notifications, Reports and Boss counts, so a stray count in any of these would
    // show.
    EXPECT_EQ(box->GetInboxUnread(), 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Operators::Tests
