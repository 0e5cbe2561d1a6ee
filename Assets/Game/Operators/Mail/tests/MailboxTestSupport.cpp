/*
 * Supplies the fixture and test doubles that let mailbox tests run without a backend. The body
 * builders write mail JSON, Message wraps a body as a backend message, and Page gathers messages
 * into a reply. MakeMailbox connects a real Mailbox to RecordingMailCommands, which keeps every
 * command the mailbox asks for, so a test can inspect the request and use the stored handlers
 * itself. SetUp must run before MakeMailbox, because the mailbox and its queues share the
 * fixture's timer, port, queue and commands.
 */
#include "MailboxTestSupport.h"

#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/VornOnRegistration.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "UI/Framework/GameActions/GameActionsRegistration.h"
#include "Vornon/Api/VornonMessage.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>

void RegisterMailboxTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterServiceMessageClasses(image);
    Vornon::RegisterVornonMessageClass(image);
    ClientKit::Common::RegisterTimerClasses(image);
    ClientKit::Issues::RegisterIssuesClasses(image);
    UI::GameActions::RegisterGameActionClasses(image);
    ClientKit::VornOn::RegisterVornOnClasses(image);
    Tarnwick::Game::Model::Alliances::Rules::RegisterAllianceRulesClasses(image);
    Tarnwick::Game::Model::Chat::RegisterChatClasses(image);
    Tarnwick::Game::Model::Mailing::RegisterMailClasses(image);
    Tarnwick::Game::Operators::RegisterMailboxClasses(image);
    namespace T = Tarnwick::Game::Operators::Tests;
    // The doubles are registered like the production classes; the FERROX_DESCRIBE blocks below
    // declare which interface each one stands in for.
    ferrox::RegisterClass<T::FakePort>(image, "Vorn.Tarnwick.Game.Operators.Tests");
    ferrox::RegisterClass<T::ScriptedCommand>(image, "Vorn.Tarnwick.Game.Operators.Tests");
    ferrox::RegisterClass<T::RecordingMailCommands>(image, "Vorn.Tarnwick.Game.Operators.Tests");
    // Each test program registers its own classes too.
    T::RegisterMailboxTestCaseClasses(image);
}

namespace Vorn::Tarnwick::Game::Operators::Tests {

FERROX_DESCRIBE(FakePort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}
FERROX_DESCRIBE(ScriptedCommand) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
}
FERROX_DESCRIBE(RecordingMailCommands) {
    builder.AddInterface(ferrox::ClassOf<IMailCommands>());
}

// Joins the kinds in the order the commands were made: "A" then "B" gives "A,B", and no commands
// give an empty string.
std::string RecordingMailCommands::Kinds() const {
    std::string out;
    // The parentheses around the conditional matter: + binds tighter than ?:, so without them the
    // first pass would append only "" and the result would stay empty for good.
    for (const auto& command : made)
        out += (out.empty() ? "" : ",") + command->kind;
    return out;
}

// Sends nothing. The same object is recorded in made and returned, so what a test reads there is
// the very command the mailbox received.
ferrox::Ref<System::Object> RecordingMailCommands::Make(const char* kind, ferrox::ObjectRef request,
                                                        ferrox::ObjectRef onResponse,
                                                        ferrox::Ref<CommandFailed> onFail) {
    auto command = ferrox::New<ScriptedCommand>();
    command->kind = kind;
    command->request = std::move(request);
    command->onResponse = std::move(onResponse);
    command->onFail = std::move(onFail);
    made.push_back(command);
    return ferrox::Ref<System::Object>(command.Get());
}

// An empty from leaves fromPlayerInfo null, which the mailbox takes as mail from the game. Any
// other id counts as another player's client, unless it is the local player's own.
ferrox::Ref<Vornon::MailMessage> Message(const std::string& id, const std::string& body,
                                         const std::string& from, bool isRead) {
    auto message = ferrox::New<Vornon::MailMessage>();
    message->id = ferrox::NewString(id.c_str());
    message->body = ferrox::NewString(body.c_str());
    message->subject = S("subject");
    message->isRead = isRead;
    if (!from.empty()) {
        message->fromPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
        message->fromPlayerInfo->playerId = ferrox::NewString(from.c_str());
    }
    return message;
}

// A larger minute gives a newer mail, which is how tests control the newest-first order. Minute 5
// ends in "12:05:00"; keep to 0–59, since 75 would give "12:75:00" rather than roll over to the
// next hour.
static std::string Stamp(int minute) {
    char text[32];
    std::snprintf(text, sizeof text, "2026-03-01 12:%02d:00", minute);
    return text;
}

// The raw string ends just after the timestamp's opening quote; the last piece closes both that
// quote and the object.
std::string NotificationBody(int minute) {
    return R"({"@type":"NotificationMail","notificationMessage":"hello","timestamp":")" +
           Stamp(minute) + "\"}";
}

// Acceptable only as game mail: wrapped by Message with another player's id, this body is refused
// and counted as rejected.
std::string ReportBody(int minute) {
    return R"({"@type":"PvPReportMail","attackerName":"Rex","won":true,"timestamp":")" +
           Stamp(minute) + "\"}";
}

// The text passes through the chat model's own encoder and may hold quotes, but sender is pasted
// into the JSON as it is, so it must contain no quote or backslash.
std::string PrivateBody(const std::string& sender, const std::string& text, int minute) {
    const std::string encoded =
        U(Model::Chat::TextMessage::EncodeMessage(ferrox::NewString(text.c_str()).Get()));
    // timeData grows with the minute, as the timestamp does: minute 0 gives 1 and minute 2 gives
    // 1200000001. The LL suffix keeps the product in 64 bits; a 32-bit int would overflow from
    // minute 4 on.
    return R"({"@type":"PrivateChatMail","message":{"@type":"TextMessage","textBase64":")" +
           encoded + R"(","senderNickname":"Nick )" + sender + R"(","senderId":")" + sender +
           R"(","timeData":)" + std::to_string(600000000LL * minute + 1) +
           R"(},"targetId":"me","timestamp":")" + Stamp(minute) + "\"}";
}

// The totals are independent of the messages passed, so a reply can announce more pages than it
// carries. With no messages the list is empty, not null.
ferrox::Ref<Vornon::GetMailResponse> Page(std::int64_t totalSize, std::int32_t totalPages,
                                          std::vector<ferrox::Ref<Vornon::MailMessage>> messages) {
    auto page = ferrox::New<Vornon::GetMailResponse>();
    page->totalSize = totalSize;
    page->totalPages = totalPages;
    page->messages = System::Collections::Generic::List<ferrox::Ref<Vornon::MailMessage>>::New();
    for (auto& message : messages)
        page->messages->Add(message);
    return page;
}

void MailboxTest::SetUp() {
    RulesTest::SetUp();
    // The timer and port come first because the queue is constructed from both.
    timer = ferrox::New<ClientKit::Common::Timer>();
    timer->Ctor();
    port = ferrox::New<FakePort>();
    queue = ClientKit::Operations::MainQueue::New(ferrox::Ref<System::Object>(timer.Get()),
                                                  ferrox::Ref<System::Object>(port.Get()), false);
    commands = ferrox::New<RecordingMailCommands>();
}

// Queues are stopped while the timer they were built on still exists; only then are the references
// released. The check on queue covers a setup that ended before making one.
void MailboxTest::TearDown() {
    if (queue)
        queue->StopTimer();
    for (auto& made : madeQueues)
        made->StopTimer();
    madeQueues.clear();
    queue = nullptr;
    commands = nullptr;
    port = nullptr;
    timer = nullptr;
}

// The offline flag reaches only the mailbox; the queues are built with false either way. The setup
// delegate is null, so merged mail gets no services here.
ferrox::Ref<Mailbox> MailboxTest::MakeMailbox(bool offline) {
    using Factory = ClientKit::Operations::IOperationsQueueFactory;
    // The closure finds its captures by position: 0 is the timer and 1 the port, so the order in
    // Capture must match the Get calls.
    auto factory =
        Factory::Bind(System::Runtime::CompilerServices::Capture(timer, port),
                      [](System::Runtime::CompilerServices::Closure* c, ferrox::StringRef name) {
                          auto made = ClientKit::Operations::OperationsQueue::New(
                              ferrox::Ref<System::Object>(c->Get<System::Object>(0)),
                              ferrox::Ref<System::Object>(c->Get<System::Object>(1)), false);
                          // The name the mailbox asks for, such as "GetPrivateMail", becomes the
                          // queue's id, where a test can check it.
                          made->set_id(std::move(name));
                          return made;
                      });
    auto* json = Model::Rules::Tests::Json();
    auto mailbox = Mailbox::New(20, ferrox::Ref<System::Object>(queue.Get()),
                                ferrox::Ref<System::Object>(commands.Get()), factory, nullptr,
                                ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(json)),
                                ferrox::Ref<System::Object>(port.Get()), offline);
    return mailbox;
}

// Keeps the list's own order, so one string comparison checks both content and sorting: "b,a"
// means b is held as the newer mail.
std::string MailboxTest::Ids(MailList& list) {
    std::string out;
    for (const auto& mail : list)
        out += (out.empty() ? "" : ",") + U(mail->messageId);
    return out;
}

} // namespace Vorn::Tarnwick::Game::Operators::Tests
