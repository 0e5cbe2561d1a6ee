/*
 * Supplies the shared pieces of the chat tests: a backend that records requests, a collector of
 * room events, and a fixture that builds messages, histories and rooms. A room made by the fixture
 * sends its requests to the recording backend, which stores the callbacks without running them.
 * The test then answers through Done or Fail and reads the outcome from the room, the collector or
 * the call log. SetUp has to run before the room builders, because they use its world, backend,
 * filter and folder.
 */
#include "ChatTestSupport.h"

#include "ferrox/runtime/ClassBuilder.h"

#include <filesystem>
#include <random>

namespace Vorn::Tarnwick::Game::Operators::Tests {

// One object plays three roles, so every request lands in a single log and its order across the
// interfaces can be checked.
FERROX_DESCRIBE(RecordingChatBackend) {
    builder.AddInterface(ferrox::ClassOf<ChatRoomRequests>());
    builder.AddInterface(ferrox::ClassOf<ChatOrders>());
    builder.AddInterface(ferrox::ClassOf<IChatService>());
}
FERROX_DESCRIBE(RoomEvents) {}
FERROX_DESCRIBE(ChatAllianceDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}

// Registers the room and history classes the fixture builds, followed by the test classes declared
// for it.
void RegisterChatTestSupportClasses(ferrox::Image& image) {
    RegisterChatRoomClasses(image);
    RegisterChatHistoryClasses(image);
    ferrox::RegisterClass<RecordingChatBackend>(image, "Vorn.Tarnwick.Game.Operators.Tests");
    ferrox::RegisterClass<RoomEvents>(image, "Vorn.Tarnwick.Game.Operators.Tests");
    ferrox::RegisterClass<ChatAllianceDigest>(image, "Vorn.Tarnwick.Game.Operators.Tests");
}

// Stores the request and returns without calling back, so a test can look at the state between a
// request and its answer. The argument is copied as text, and a null one is logged as "null".
void RecordingChatBackend::Record(const char* name, const ferrox::StringRef& arg,
                                  ferrox::ObjectRef payload, ferrox::ObjectRef onSuccess,
                                  ferrox::Ref<ChatFailed> onFail) {
    calls.push_back({name, arg ? U(arg) : std::string("null"), std::move(payload),
                     std::move(onSuccess), std::move(onFail)});
}

// Writes the log as name(arg) entries in call order, for example "JoinRoom(Alliance@a1)".
std::string RecordingChatBackend::Calls() const {
    std::string out;
    for (const auto& call : calls)
        out += (out.empty() ? "" : ",") + call.name + "(" + call.arg + ")";
    return out;
}

// Valid only for calls whose success callback is a ChatDone, because the cast is unchecked.
// Callbacks with arguments, such as the one for BlockChatUser, have to be invoked by the test. A
// call without a callback is ignored.
void RecordingChatBackend::Done(ChatCall& call) {
    if (call.onSuccess)
        static_cast<ChatDone*>(call.onSuccess.Get())->Invoke();
}
// Needs no cast, since the failure callback is stored with its own type.
void RecordingChatBackend::Fail(ChatCall& call) {
    if (call.onFail)
        call.onFail->Invoke();
}

// Each call binds a new command, but they append to the same screen list, so the on and off
// requests of several rooms appear there in order.
ferrox::Ref<EnableScreenCommand> RecordingChatBackend::Screen() {
    return EnableScreenCommand::Bind(
        ferrox::Ref<RecordingChatBackend>(this),
        [](RecordingChatBackend* b, bool enabled) { b->screen.push_back(enabled); });
}

// Subscribes to five events of the room and records one word for each. The words do not name the
// room, so attaching one collector to several rooms mixes their events.
void RoomEvents::Attach(BaseChatRoom& room) {
    ferrox::Ref<RoomEvents> self(this);
    room.add_OnStateChanged(
        RoomEvent::Bind(self, [](RoomEvents* e) { e->seen.push_back("state"); }));
    room.add_OnUnreadMessagesCountChanged(
        RoomEvent::Bind(self, [](RoomEvents* e) { e->seen.push_back("unread"); }));
    room.add_OnMessageRecieved(RoomMessageEvent::Bind(
        self, [](RoomEvents* e, ferrox::Ref<ChatMessage>) { e->seen.push_back("recieved"); }));
    room.add_OnMessageChanged(RoomMessageEvent::Bind(
        self, [](RoomEvents* e, ferrox::Ref<ChatMessage>) { e->seen.push_back("changed"); }));
    // Recorded as "history" rather than "recieved", so a test can tell restored messages from new
    // ones.
    room.add_OnHistoryMessageRecieved(RoomMessageEvent::Bind(
        self, [](RoomEvents* e, ferrox::Ref<ChatMessage>) { e->seen.push_back("history"); }));
}

std::string RoomEvents::Text() const {
    std::string out;
    for (const auto& s : seen)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

// The mailbox fixture is set up first, since this one builds on it.
void ChatTest::SetUp() {
    MailboxTest::SetUp();
    world = std::make_unique<Model::Rules::Tests::World>();
    backend = ferrox::New<RecordingChatBackend>();
    filter = WordListProfanityFilter::New({"darn", "heck"});
    // A random folder name keeps test runs from reading each other's history files.
    std::random_device random;
    folder = (std::filesystem::temp_directory_path() /
              ("tarnwick-chat-" + std::to_string(random()) + std::to_string(random())))
                 .string();
    std::filesystem::create_directories(folder);
}

// Deletes the folder and releases the objects made in SetUp before the base fixture is taken down.
void ChatTest::TearDown() {
    std::error_code ignored;
    // The overload with an error code does not throw, so a file that cannot be deleted does not
    // fail the test.
    std::filesystem::remove_all(folder, ignored);
    filter = nullptr;
    backend = nullptr;
    world.reset();
    MailboxTest::TearDown();
}

// Shows a text message by its text and other kinds by their class name. The message must not be
// null, because the fallback dereferences it.
std::string ChatTest::Show(const ferrox::Ref<ChatMessage>& message) {
    if (auto* text = dynamic_cast<TextMessage*>(message.Get()))
        return U(text->GetText());
    return message->GetClass()->name;
}

std::string ChatTest::Shown(MessageList& messages) {
    std::string out;
    for (const auto& m : messages)
        out += (out.empty() ? "" : ",") + Show(m);
    return out;
}

// Makes a text sent at 12:minute on a fixed day, so minute should stay within 0 to 59. Equal
// arguments give equal content, which the repeat case relies on; sender "p7" gets the nickname
// "Nick p7".
ferrox::Ref<TextMessage> ChatTest::Text(const std::string& sender, const std::string& text,
                                        int minute) {
    auto message = TextMessage::New(ferrox::NewString(text.c_str()), S("agent_a"), 1, nullptr,
                                    Model::Rules::Tests::At(2026, 3, 1, 12, minute, 0));
    message->senderId = ferrox::NewString(sender.c_str());
    message->senderNickname = ferrox::NewString(("Nick " + sender).c_str());
    return message;
}

// The folder and room name identify the history, so a second call with the same name addresses the
// same stored data within a test.
ferrox::Ref<ChatRoomHistory> ChatTest::History(const std::string& roomName) {
    auto* json = Model::Rules::Tests::Json();
    return ChatRoomHistory::New(folder, ferrox::NewString(roomName.c_str()), 30.0f,
                                ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(json)),
                                ferrox::Ref<System::Object>(timer.Get()));
}

// Passes the one backend in several roles. Without withHistory the history stays null and the room
// is built with none.
ferrox::Ref<ChatRoom> ChatTest::MakeRoom(RoomType type, const std::string& name, int maxEntries,
                                         bool withHistory, bool offline,
                                         ferrox::Ref<System::Object> playerDigest) {
    ferrox::Ref<System::Object> history;
    if (withHistory)
        history = History(name);
    return ChatRoom::New(type, ferrox::NewString(name.c_str()), maxEntries, world->rules, backend,
                         backend, backend->Screen(), timer, port, world->clock, history, filter,
                         std::move(playerDigest), offline);
}

// Takes a prefix rather than a full room name, and the history is filed under that prefix.
ferrox::Ref<GeneralChatRoom> ChatTest::MakeGeneral(const std::string& prefix, int maxEntries,
                                                   bool withHistory) {
    ferrox::Ref<System::Object> history;
    if (withHistory)
        history = History(prefix);
    return GeneralChatRoom::New(ferrox::NewString(prefix.c_str()), maxEntries, world->rules,
                                backend, backend, backend->Screen(), timer, port, world->clock,
                                history, filter, nullptr, false);
}

// Always attaches a history, unlike the other two builders. Player "p7" gives the room and its
// history the name "Private@p7".
ferrox::Ref<PrivateChatRoom> ChatTest::MakePrivate(const std::string& playerId,
                                                   const std::string& nickname, int maxEntries) {
    auto interlocutor = ferrox::New<PlayerShortcut>();
    interlocutor->playerId = ferrox::NewString(playerId.c_str());
    interlocutor->nickname = ferrox::NewString(nickname.c_str());
    const std::string name = "Private@" + playerId;
    return PrivateChatRoom::New(interlocutor, ferrox::NewString(name.c_str()), maxEntries,
                                world->rules, backend, port, world->clock, History(name), backend,
                                filter, nullptr, false);
}

} // namespace Vorn::Tarnwick::Game::Operators::Tests
