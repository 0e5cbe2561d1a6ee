// The chat service as scripted scenarios: room lists and order, the current room, unread totals,
// backend room messages (echo, dedupe, blocked senders, forged senders, alliance pushes), private
// chat mail (new conversations, ignore notices, forged senders), blocking, and the private rooms
// kept in the player preferences under "PrivateChatRooms".
#include "ChatTestSupport.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Localization/Strings.h"
#include "Vornon/Facade/VornonPlatform.h"

#include <map>

namespace Vorn::Tarnwick::Game::Operators::Tests {
namespace {

// Keeps the preferences in a plain map in place of the platform's store. The map is public so that
// a test can read what the service wrote, or put a damaged value in its place.
class MemoryPrefs final : public Vornon::PlayerPreferences {
public:
    std::map<std::string, std::string> values;
    // Counts calls to Save, which is how a test tells a repeated join that stored nothing from one
    // that wrote again.
    int saves = 0;
    std::string GetString(const std::string& key, const std::string& fallback) override {
        // Uses find rather than operator[], which would insert the key on a read and make HasKey
        // answer true afterwards. A key that holds an empty string returns that string, not the
        // fallback.
        auto found = values.find(key);
        return found == values.end() ? fallback : found->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        values[key] = value;
    }
    bool HasKey(const std::string& key) override { return values.count(key) != 0; }
    void DeleteKey(const std::string& key) override { values.erase(key); }
    void Save() override { ++saves; }
};

// Collects events as short words in the order they fire. It is a runtime object because the
// delegates' Bind takes a reference to its target.
class ServiceEvents final : public System::Object {
    FERROX_CLASS(ServiceEvents, System::Object)
public:
    ServiceEvents() = default;
    std::vector<std::string> seen;
    // Joins the words with commas, for example "list,message". With nothing seen the result is
    // empty, which the tests compare against to prove that no event fired.
    std::string Text() const {
        std::string out;
        for (const auto& s : seen)
            out += (out.empty() ? "" : ",") + s;
        return out;
    }
};

FERROX_DESCRIBE(ServiceEvents) {}

// Fixture that runs a real ChatService and Mailbox over the recording backend, the test world and
// in-memory preferences. Requests are only recorded, so a test decides when and how each one is
// answered.
class ChatServiceTest : public ChatTest {
protected:
    // The base SetUp runs first because it makes the world, backend, filter and folder used below.
    // The preferences are installed and the locale is set before the service exists, so it starts
    // with both in place.
    void SetUp() override {
        ChatTest::SetUp();
        installed = std::make_unique<ScopedServiceInstall<Vornon::PlayerPreferences>>(
            Vornon::PlayerPreferencesSlot(), prefs);
        // The general room's name contains the language, so the expected "General@[en]" depends on
        // this locale.
        Localization::Strings::SetLocale("en");
        services = ferrox::New<ChatRoomServices>();
        services->playRules = world->rules;
        services->playOrders = backend;
        services->vornOnRequests = backend;
        services->enableScreen = backend->Screen();
        services->timer = timer;
        services->vornOnPort = port;
        services->timeProvider = world->clock;
        // Json() returns a pointer to another type, so a dynamic_cast is needed to reach its
        // System::Object side.
        services->serializer =
            ferrox::Ref<System::Object>(dynamic_cast<System::Object*>(Model::Rules::Tests::Json()));
        services->profanityFilter = filter;
        // Takes services->serializer, so it must come after that field is filled. The histories go
        // to the test's own temporary folder.
        services->historyFactory = StandInHistoryFactory(folder, services->serializer, timer);
        // The mailbox has to exist before MakeService, which passes it to the service.
        mailbox = MakeMailbox();
        service = MakeService();
        events = ferrox::New<ServiceEvents>();
        // These handlers are attached to the first service only. A test that replaces it through
        // MakeService gets nothing more in events and has to subscribe again.
        service->add_OnRoomListChanged(
            RoomEvent::Bind(events, [](ServiceEvents* e) { e->seen.push_back("list"); }));
        service->add_OnChatMessageRecieved(
            ChatMessageEvent::Bind(events, [](ServiceEvents* e, ferrox::Ref<ChatMessage>) {
                e->seen.push_back("message");
            }));
        service->add_OnPlayerBlocked(PlayerBlockedEvent::Bind(
            events, [](ServiceEvents* e, ferrox::StringRef id, bool blocked) {
                // Gives "blocked:p7" or "unblocked:p7", so one handler records both directions.
                e->seen.push_back((blocked ? "blocked:" : "unblocked:") + U(id));
            }));
    }
    // Releases the service and its collaborators before the preferences are uninstalled and before
    // the base class drops the world and deletes the folder. services holds a second reference to
    // the service in chatService, so both have to be cleared.
    void TearDown() override {
        service = nullptr;
        mailbox = nullptr;
        services = nullptr;
        events = nullptr;
        installed.reset();
        ChatTest::TearDown();
    }
    // Builds a service from the fixture's current collaborators. Calling it again after Dispose
    // acts as a new run: rooms and the server id start afresh, while preferences, backend, mailbox
    // and world state carry over.
    ferrox::Ref<ChatService> MakeService() {
        auto made = ChatService::New(world->rules, backend, mailbox, services->serializer, port,
                                     world->clock, services->RoomFactory(),
                                     services->HistoryFactory(), false);
        // Points the shared services at the newest instance, so that they do not keep referring to
        // a disposed one.
        services->chatService = ferrox::Ref<System::Object>(made.Get());
        return made;
    }
    // A backend room notification from `from` carrying `text`.
    static ferrox::ObjectRef RoomNotice(const std::string& room, const std::string& from,
                                        const std::string& text) {
        auto notice = ferrox::New<Vornon::ReceiveRoomMessageNotification>();
        notice->room = ferrox::NewString(room.c_str());
        notice->message = ferrox::NewString(text.c_str());
        // An empty sender leaves fromPlayerInfo unset, which is how a notice without a backend
        // identity is made. The sender claimed inside the text is independent of this one.
        if (!from.empty()) {
            notice->fromPlayerInfo = ferrox::New<Vornon::PlayerInfo>();
            notice->fromPlayerInfo->playerId = ferrox::NewString(from.c_str());
        }
        return notice;
    }
    // Serializes a message into the body of a room notice, including the senderId it claims.
    // Pairing it with a different sender in RoomNotice gives a mismatched identity.
    std::string Json(const ferrox::Ref<TextMessage>& message) {
        return U(Model::Rules::Tests::Json()->Serialize(message));
    }
    // Joins the alliance room and answers the request with success. Returning item 0 is right only
    // while no general room is joined, because general rooms are listed before the alliance; the
    // notification room is not in the visible list and does not matter.
    ferrox::Ref<BaseChatRoom> JoinAlliance() {
        service->JoinAllianceRoom(S("a1"), nullptr, nullptr);
        // Works on the last recorded call, so nothing else may be sent between the join and this
        // line.
        RecordingChatBackend::Done(backend->Last());
        return service->GetVisibleRooms()->get_Item(0);
    }
    // Writes straight into the world's blocked list. No order is sent and no blocked event fires,
    // so the call log and events stay as they were.
    void Block(const std::string& id) {
        auto shortcut = ferrox::New<PlayerShortcut>();
        shortcut->playerId = ferrox::NewString(id.c_str());
        world->state->blockedUsers->Add(shortcut);
    }

    // Declared before installed, so it is destroyed after it and the preferences slot does not
    // outlive the object it refers to.
    MemoryPrefs prefs;
    std::unique_ptr<ScopedServiceInstall<Vornon::PlayerPreferences>> installed;
    ferrox::Ref<ChatRoomServices> services;
    ferrox::Ref<Mailbox> mailbox;
    ferrox::Ref<ChatService> service;
    ferrox::Ref<ServiceEvents> events;
};

// Lists the room types in list order, for example "General,Alliance,Private", so one comparison
// checks both content and sorting.
std::string Types(RoomList& rooms) {
    std::string out;
    for (const auto& room : rooms)
        out +=
            (out.empty() ? "" : ",") + std::string(Model::Chat::RoomTypeName(room->GetRoomType()));
    return out;
}

// Joins private, general and alliance in that order and expects another order in the list, which
// shows that the type decides and not the time of joining. No join is answered here, so rooms are
// listed and can become current before the backend replies.
TEST_F(ChatServiceTest, RoomsAreListedByTypeAndTheDefaultRoomIsTheAlliance) {
    EXPECT_FALSE(service->GetCurrentRoom()) << "no rooms, no default";
    service->JoinPrivateRoom(S("p7"), S("Rex"), nullptr, nullptr);
    EXPECT_FALSE(service->GetCurrentRoom()) << "only private rooms: no default";
    service->JoinGeneralRoom(nullptr, nullptr);
    EXPECT_EQ(backend->Last().name + "(" + backend->Last().arg + ")",
              "GetGeneralChatRoomName(General@[en])");
    auto general = service->GetCurrentRoom();
    ASSERT_TRUE(general);
    EXPECT_EQ(general->GetRoomType(), RoomType::General);
    service->JoinAllianceRoom(S("a1"), nullptr, nullptr);
    EXPECT_EQ(backend->Last().name + "(" + backend->Last().arg + ")", "JoinRoom(Alliance@a1)");
    auto notifications = service->JoinAllianceNotifcationsRoom(S("a1"), nullptr, nullptr);
    ASSERT_TRUE(notifications);
    EXPECT_EQ(U(notifications->GetRoomName()), "AllianceNotifications@a1");
    EXPECT_EQ(Types(*service->GetVisibleRooms()), "General,Alliance,Private");
    EXPECT_EQ(events->Text(), "list,list,list") << "the notification room is never a tab";

    // The notification room never counts towards the total.
    notifications->RecieveMessage(Text("p1", "x", 1));
    // Each of the two rooms now has one unread message. The expected total of 1 therefore proves
    // that the notification room is left out.
    general->RecieveMessage(Text("p1", "y", 2));
    EXPECT_EQ(service->GetTotalUnreadMessagesCount(), 1);

    // Leaving makes the default current: the alliance room once there is one.
    service->SetCurrentRoom(general);
    EXPECT_EQ(service->GetCurrentRoom(), general);
    // Has the same type as a joined room but was never given to the service. SetCurrentRoom
    // ignores it quietly, while LeaveRoom below throws.
    auto stranger = MakeRoom(RoomType::Alliance, "Alliance@zz", 5, false);
    service->SetCurrentRoom(ferrox::Ref<BaseChatRoom>(stranger.Get()));
    EXPECT_EQ(service->GetCurrentRoom(), general) << "a room the service does not hold";
    service->LeaveRoom(general, nullptr, nullptr);
    EXPECT_EQ(service->GetCurrentRoom()->GetRoomType(), RoomType::Alliance);
    // The text is compared exactly, spelling included. It names the room's type, not its full name
    // "Alliance@zz".
    EXPECT_EQ(Model::Rules::Tests::MessageOf([&] {
                  service->LeaveRoom(ferrox::Ref<BaseChatRoom>(stranger.Get()), nullptr, nullptr);
              }),
              "InvalidOperationException: [ChatService] Cant't find room Alliance");
}

// Sends one notice per row through the same room. The backend's sender and the sender claimed in
// the body are set separately, so each row can vary one of them.
TEST_F(ChatServiceTest, RoomMessagesComeFromTheBackendsSender) {
    auto room = JoinAlliance();
    const std::string name = "Alliance@a1";
    // shown means that the room's message list grew by one; event means that the service raised
    // its message event. They differ for repeats and own echoes, which raise the event without
    // adding a message.
    struct Case {
        const char* what;
        std::string from;
        std::string body;
        bool shown;
        bool event;
    };
    // The order matters: the second row is a repeat only because the first has already been
    // delivered. The later rows use new minutes and texts, so they are not dropped merely as
    // duplicates.
    const Case cases[] = {
        {"a player's text", "p1", Json(Text("p1", "hello", 1)), true, true},
        {"the same again", "p1", Json(Text("p1", "hello", 1)), false, true},
        {"own echo", "me", Json(Text("me", "mine", 2)), false, true},
        {"claims another sender", "p1", Json(Text("p2", "forged", 3)), false, false},
        {"claims to be me", "p1", Json(Text("me", "forged", 4)), false, false},
        {"no backend sender", "", Json(Text("p1", "anon", 5)), false, false},
        {"blocked sender", "p9", Json(Text("p9", "spam", 6)), false, false},
        {"not a text", "p1", R"({"@type":"ChatChannelMessage","senderId":"p1"})", false, false},
        {"no JSON", "p1", R"("@type":"TextMessage" and then garbage)", false, false},
        {"another room", "p1", "", false, false},
    };
    // The p9 row has matching senders and a valid text, so this block is the only reason for it to
    // be dropped.
    Block("p9");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the "list" event of the join before the first row, and the previous row's events
        // after that.
        events->seen.clear();
        // Comparing with the count before the notice keeps each row independent of how many
        // messages earlier rows left behind.
        const std::int32_t before = room->GetMessages()->Count();
        service->HandleIncomingMessage(RoomNotice(
            std::string(c.what) == "another room" ? "Alliance@b2" : name, c.from, c.body));
        EXPECT_EQ(room->GetMessages()->Count(), before + (c.shown ? 1 : 0));
        EXPECT_EQ(events->Text(), c.event ? "message" : "");
    }
    // Item 0 is "hello", the one message that was shown. Text() sets no backend sender, so the id
    // checked here was filled in from the notice.
    auto* shown = dynamic_cast<TextMessage*>(room->GetMessages()->get_Item(0).Get());
    ASSERT_TRUE(shown);
    EXPECT_EQ(U(shown->GetBackendSenderId()), "p1");
}

// Delivers the same push to both rooms. The notification room turns it into one message, and the
// alliance room takes nothing.
TEST_F(ChatServiceTest, AlliancePushesGoOnlyToTheNotificationRoom) {
    // Has to be set before the pushes arrive, because they are accepted only from this sender.
    service->SetGameServerId(S("cgs-main"));
    auto notifications = service->JoinAllianceNotifcationsRoom(S("a1"), nullptr, nullptr);
    auto room = JoinAlliance();
    const std::string push =
        R"({"@type":"AllianceApplicationRejectedPush","revision":4,"timestamp":"2026-03-01 12:10:00"})";
    service->HandleIncomingMessage(RoomNotice("AllianceNotifications@a1", "cgs-main", push));
    service->HandleIncomingMessage(RoomNotice("Alliance@a1", "cgs-main", push));
    ASSERT_EQ(notifications->GetMessages()->Count(), 1);
    // The push is wrapped: the room holds an AllianceNotificationMessage with the push in
    // clientPush. The JSON names no sender, so the senderId checked below comes from the notice.
    auto* message = dynamic_cast<Model::Chat::AllianceNotificationMessage*>(
        notifications->GetMessages()->get_Item(0).Get());
    ASSERT_TRUE(message);
    EXPECT_EQ(U(message->senderId), "cgs-main");
    EXPECT_TRUE(message->isDeliveredToServer);
    EXPECT_TRUE(message->clientPush);
    EXPECT_EQ(room->GetMessages()->Count(), 0);
    // The single "list" comes from joining the alliance room.
    EXPECT_EQ(events->Text(), "list") << "no message event for pushes";
}

// Only the game server's identity writes alliance pushes: the same push from the local player,
// another member, a sender differing in case or an unset server id becomes no notification.
TEST_F(ChatServiceTest, AlliancePushesFromAnyoneButTheGameServerAreDropped) {
    const std::string push =
        R"({"@type":"AllianceKickPush","revision":5,"timestamp":"2026-03-01 12:10:00","allianceId":"a1"})";
    // An empty serverId stands for a service that was never given one, and shown is the number of
    // notifications expected.
    struct Case {
        const char* label;
        const char* serverId;
        const char* sender;
        int shown;
    };
    // The first row shows that the push itself is acceptable, so the other rows fail on identity
    // alone. "CGS-MAIN" against "cgs-main" shows that the comparison is case-sensitive.
    const Case cases[] = {
        {"the game server", "cgs-main", "cgs-main", 1}, {"the local player", "cgs-main", "me", 0},
        {"another member", "cgs-main", "p7", 0},        {"another case", "cgs-main", "CGS-MAIN", 0},
        {"no server id set", "", "cgs-main", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh service per row keeps the server id, the room's messages and the dropped count
        // from leaking into the next one.
        service->Dispose();
        service = MakeService();
        // Skips the call altogether, so the row tests an id that was never set rather than one set
        // to an empty string.
        if (*c.serverId)
            service->SetGameServerId(S(c.serverId));
        auto notifications = service->JoinAllianceNotifcationsRoom(S("a1"), nullptr, nullptr);
        service->HandleIncomingMessage(RoomNotice("AllianceNotifications@a1", c.sender, push));
        EXPECT_EQ(notifications->GetMessages()->Count(), c.shown);
        // Each row sends one push, so it is either shown or counted as dropped: shown 1 gives 0
        // drops, shown 0 gives 1.
        EXPECT_EQ(service->DroppedMessageCount(), 1 - c.shown);
    }
}

// Wraps a message as mail to the local player "me". The message keeps the senderId it claims,
// while backendSender is the identity the backend vouches for; the mail is accepted only when the
// two agree.
ferrox::Ref<PrivateChatMail> PrivateMail(ferrox::Ref<Model::Chat::GeneralMessage> message,
                                         const std::string& backendSender) {
    message->SetBackendSenderId(ferrox::NewString(backendSender.c_str()));
    return PrivateChatMail::New(message, S("me"), message->GetTimeStamp());
}

// Runs through private mail by sender: a stranger's text, a stranger's ignore notice, mismatched
// senders and a blocked player. The one room opened by the first mail stays the only one, so later
// counts remain 1.
TEST_F(ChatServiceTest, PrivateMailOpensConversationsAndBlockedSendersGetAnIgnoreNotice) {
    // A text from a stranger opens a conversation under the sender's nickname and is saved.
    service->HandleOnPrivateChatMailRecieved(PrivateMail(Text("p7", "hi", 1), "p7"));
    auto rooms = service->GetVisibleRooms();
    ASSERT_EQ(rooms->Count(), 1);
    EXPECT_EQ(U(rooms->get_Item(0)->GetNameLocalized()), "Nick p7");
    EXPECT_EQ(Shown(*rooms->get_Item(0)->GetMessages()), "hi");
    // Searches the stored JSON as text, so it relies on the serializer writing no space after the
    // colon.
    EXPECT_NE(prefs.values["PrivateChatRooms"].find("\"playerId\":\"p7\""), std::string::npos);
    // The list event comes first because the room has to be opened before its message can be
    // announced.
    EXPECT_EQ(events->Text(), "list,message");

    // An ignore notice from a stranger is dropped.
    events->seen.clear();
    // Claimed and backend sender are both p8, so the notice is dropped because no conversation
    // exists and not because of its identity.
    auto ignore = Model::Chat::IgnoreMessage::New(Model::Rules::Tests::At(2026, 3, 1, 12, 2, 0));
    ignore->senderId = S("p8");
    service->HandleOnPrivateChatMailRecieved(PrivateMail(ignore, "p8"));
    EXPECT_EQ(service->GetVisibleRooms()->Count(), 1);
    EXPECT_EQ(events->Text(), "");

    // A forged sender is dropped: no room, no notice back.
    service->HandleOnPrivateChatMailRecieved(PrivateMail(Text("p6", "fake", 3), "p5"));
    EXPECT_EQ(service->GetVisibleRooms()->Count(), 1);

    // A blocked sender is never shown; each mail is answered by one ignore notice.
    Block("p9");
    // Two mails must add exactly two calls, so each mail gets one answer and nothing else is sent.
    const std::size_t before = backend->calls.size();
    service->HandleOnPrivateChatMailRecieved(PrivateMail(Text("p9", "spam", 4), "p9"));
    service->HandleOnPrivateChatMailRecieved(PrivateMail(Text("p9", "spam", 5), "p9"));
    ASSERT_EQ(backend->calls.size(), before + 2);
    EXPECT_EQ(backend->Last().name, "SendPrivateChatMail");
    EXPECT_EQ(backend->Last().arg, "p9");
    auto* notice = static_cast<PrivateChatMail*>(backend->Last().payload.Get());
    EXPECT_TRUE(dynamic_cast<Model::Chat::IgnoreMessage*>(notice->message.Get()));
    // The notice goes out in the local player's name, addressed to the blocked sender p9.
    EXPECT_EQ(U(notice->message->senderId), "me");
    EXPECT_EQ(service->GetVisibleRooms()->Count(), 1);
}

// Joins three rooms, leaves one and starts a second service on the same preferences, which is the
// only place the rooms can be restored from.
TEST_F(ChatServiceTest, PrivateRoomsAreKeptInThePreferencesAcrossRuns) {
    auto first = service->JoinPrivateRoom(S("p7"), S("Rex"), nullptr, nullptr);
    // Taken after the first join has saved, so the repeated join must leave the counter at this
    // value.
    const int saves = prefs.saves;
    auto again = service->JoinPrivateRoom(S("p7"), S("Rex"), nullptr, nullptr);
    EXPECT_EQ(first, again);
    EXPECT_EQ(prefs.saves, saves) << "the same room: no second save";
    service->JoinPrivateRoom(S("p8"), S("Ann"), nullptr, nullptr);
    service->JoinPrivateRoom(S("p9"), S("Bob"), nullptr, nullptr);
    // Private rooms are listed here in the order they were joined, so item 2 is Bob's. Leaving it
    // also has to remove it from the saved list, or it would return below.
    service->LeaveRoom(service->GetVisibleRooms()->get_Item(2), nullptr, nullptr);

    // A new run restores the two remaining rooms; the list event fires per room and once more.
    service->Dispose();
    service = MakeService();
    int listEvents = 0;
    // A new collector is needed because events is still bound to the disposed service.
    auto counter = ferrox::New<ServiceEvents>();
    service->add_OnRoomListChanged(
        RoomEvent::Bind(counter, [](ServiceEvents* e) { e->seen.push_back("list"); }));
    auto done = ferrox::New<ServiceEvents>();
    service->JoinSavedPrivateRooms(
        ChatDone::Bind(done, [](ServiceEvents* e) { e->seen.push_back("done"); }));
    listEvents = static_cast<int>(counter->seen.size());
    // Two restored rooms give two events and the closing one makes three.
    EXPECT_EQ(listEvents, 3);
    EXPECT_EQ(done->Text(), "done");
    std::string names;
    // Held in a named reference because a range-for over a dereferenced temporary would not keep
    // the returned list alive during the loop.
    const ferrox::Ref<RoomList> restored = service->GetVisibleRooms();
    for (const auto& room : *restored)
        names += U(room->GetNameLocalized()) + ";";
    EXPECT_EQ(names, "Rex;Ann;");

    // A damaged value restores nothing.
    prefs.values["PrivateChatRooms"] = "{\"players\":[{\"playerId\":";
    // The JSON breaks off in the middle of an object. Loading answers with an empty list rather
    // than null or an exception.
    EXPECT_EQ(service->LoadPrivateRoomsInfo()->Count(), 0);
    prefs.values["PrivateChatRooms"] = "";
    EXPECT_EQ(service->LoadPrivateRoomsInfo()->Count(), 0);
}

// The service raises its event when the backend answers, not when the order is sent. A block can
// also be refused through the success callback, by passing no player.
TEST_F(ChatServiceTest, BlockingRaisesTheEventOnlyForAPassedOrder) {
    auto blocked = ferrox::New<ServiceEvents>();
    service->BlockPlayer(S("p7"),
                         PlayerBlocked::Bind(blocked,
                                             [](ServiceEvents* e, ferrox::Ref<PlayerShortcut> s) {
                                                 e->seen.push_back("onBlocked:" + U(s->nickname));
                                             }),
                         nullptr);
    ASSERT_EQ(backend->Last().name, "BlockChatUser");
    auto shortcut = ferrox::New<PlayerShortcut>();
    shortcut->playerId = S("p7");
    shortcut->nickname = S("Rex");
    // Invoked by hand because this callback takes a PlayerShortcut. RecordingChatBackend::Done
    // casts to ChatDone and would be wrong here.
    static_cast<PlayerBlocked*>(backend->Last().onSuccess.Get())->Invoke(shortcut);
    EXPECT_EQ(events->Text(), "blocked:p7");
    EXPECT_EQ(blocked->Text(), "onBlocked:Rex");

    // A refused block answers without a player: no event, the caller hears the failure.
    events->seen.clear();
    blocked->seen.clear();
    auto refused = ferrox::New<ServiceEvents>();
    service->BlockPlayer(
        S("p8"),
        PlayerBlocked::Bind(
            blocked,
            [](ServiceEvents* e, ferrox::Ref<PlayerShortcut>) { e->seen.push_back("onBlocked"); }),
        ChatFailed::Bind(refused, [](ServiceEvents* e) { e->seen.push_back("failed"); }));
    // The null player arrives through onSuccess, yet the caller's failure callback is the one that
    // must run.
    static_cast<PlayerBlocked*>(backend->Last().onSuccess.Get())->Invoke(nullptr);
    EXPECT_EQ(events->Text(), "");
    EXPECT_EQ(blocked->Text(), "");
    EXPECT_EQ(refused->Text(), "failed");

    events->seen.clear();
    service->UnblockPlayer(S("p7"), nullptr, nullptr);
    // A failed unblock raises nothing, and the null callbacks passed by the caller are accepted on
    // both paths.
    RecordingChatBackend::Fail(backend->Last());
    EXPECT_EQ(events->Text(), "");
    service->UnblockPlayer(S("p7"), nullptr, nullptr);
    RecordingChatBackend::Done(backend->Last());
    EXPECT_EQ(events->Text(), "unblocked:p7");
    // Compares pointers: the service hands out the world's own list and not a copy, so changes to
    // the state are visible through it.
    EXPECT_EQ(service->GetBlockedPlayers().Get(), world->state->blockedUsers.Get());
}

// Covers both ways in for private mail: the fetched page first, then notifications pushed through
// the mailbox. Both end in the same room for p7.
TEST_F(ChatServiceTest, UnreadPrivateMailIsDeliveredThenNewMailArrivesLive) {
    auto finished = ferrox::New<ServiceEvents>();
    service->FetchPrivateMail(
        ChatDone::Bind(finished, [](ServiceEvents* e) { e->seen.push_back("done"); }), nullptr);
    auto page = commands->Last();
    ASSERT_EQ(page->kind, "GetMail");
    // Answers the recorded GetMail command. The unread message is delivered and the done callback
    // runs during this reply, so both can be checked straight after it.
    page->Reply<GetMailReply>(
        Page(1, 1, {Message("m1", PrivateBody("p7", "while away", 1), "p7")}));
    EXPECT_EQ(finished->Text(), "done");
    ASSERT_EQ(service->GetVisibleRooms()->Count(), 1);
    auto room = service->GetVisibleRooms()->get_Item(0);
    EXPECT_EQ(Shown(*room->GetMessages()), "while away");

    // From now on pushed private mail reaches its room at once; a forged body does not.
    auto push = ferrox::New<Vornon::MailMessageNotification>();
    push->message = Message("m2", PrivateBody("p7", "live", 2), "p7");
    mailbox->HandleVornOnMailMessageNotification(push);
    auto forged = ferrox::New<Vornon::MailMessageNotification>();
    // The body claims p7 while the mail itself comes from p6. It neither reaches p7's room nor
    // opens one for p6.
    forged->message = Message("m3", PrivateBody("p7", "not me", 3), "p6");
    mailbox->HandleVornOnMailMessageNotification(forged);
    EXPECT_EQ(Shown(*room->GetMessages()), "while away,live");
    EXPECT_EQ(service->GetVisibleRooms()->Count(), 1);
}

} // namespace

// ServiceEvents lives in the unnamed namespace above, so it can be registered only from here.
void RegisterChatServiceTestClasses(ferrox::Image& image) {
    RegisterChatServiceClasses(image);
    ferrox::RegisterClass<ServiceEvents>(image, "Vorn.Tarnwick.Game.Operators.Tests");
}

} // namespace Vorn::Tarnwick::Game::Operators::Tests
