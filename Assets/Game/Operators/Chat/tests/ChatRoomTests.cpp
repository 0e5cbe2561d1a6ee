// The chat rooms as scripted scenarios: history kept across runs in hex-named files, censoring,
// duplicates, time order, trimming (the general room over its two lists), unread counts, the send
// path and its event order, the general room's channels, blocked-player notices, private rooms,
// pause and resume, and offline sends.
#include "ChatTestSupport.h"

#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/Strings.h"

#include <filesystem>
#include <fstream>

namespace Vorn::Tarnwick::Game::Operators::Tests {

void RegisterChatTestSupportClasses(ferrox::Image& image);
void RegisterChatServiceTestClasses(ferrox::Image& image);
void RegisterMailboxTestCaseClasses(ferrox::Image& image) {
    RegisterChatTestSupportClasses(image);
    RegisterChatServiceTestClasses(image);
}

namespace {

using Model::Chat::ChatChannelMessage;
using Model::Chat::PlayerBlockedMessage;

// The room name holds slashes, dots and a two-byte letter, so it would point outside the folder if
// it were used as a path.
TEST_F(ChatTest, AHistoryFileIsNamedByHexAndBringsTheRoomBackCensored) {
    const std::string name = "Alliance@../../etc/p\xc3\xa9";
    auto room = MakeRoom(RoomType::Alliance, name, 100);
    EXPECT_EQ(room->GetMessages()->Count(), 0);
    EXPECT_EQ(room->unreadMessagesCount(), 0);
    room->RecieveMessage(Text("p1", "hello", 1));
    room->RecieveMessage(Text("p2", "what the heck", 2));
    EXPECT_EQ(Shown(*room->GetMessages()), "hello,what the ****");
    // Leaving is what writes the history here: no tick, pause or direct write comes before the
    // file is checked. Both callbacks may be null.
    room->Leave(nullptr, nullptr);
    EXPECT_EQ(backend->Calls(), "LeaveRoom(" + name + ")");

    const std::string file = ChatRoomHistory::FileNameFor(ferrox::NewString(name.c_str()).Get());
    // Reads as pairs: 41 is "A", 40 is "@", 2e2e2f is "../", and c3a9 at the end is the accented
    // letter's two UTF-8 bytes.
    EXPECT_EQ(file, "chat_416c6c69616e6365402e2e2f2e2e2f6574632f70c3a9.json");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / file));
    // Exactly one entry in the folder also shows that the temporary file was renamed and not left
    // beside the real one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1);

    // A new run: the room shows its saved messages, censored again, and the saved unread count.
    filter = WordListProfanityFilter::New({"hello"});
    auto events = ferrox::New<RoomEvents>();
    auto again = ChatRoom::New(RoomType::Alliance, ferrox::NewString(name.c_str()), 100,
                               world->rules, backend, backend, backend->Screen(), timer, port,
                               world->clock, History(name), filter, nullptr, false);
    // The file keeps the text as it was sent. With only "hello" listed now, "what the heck" comes
    // back in full, which it could not do if the stars had been saved.
    EXPECT_EQ(Shown(*again->GetMessages()), "*****,what the heck");
    // Neither message was marked as read before the room was left, so the saved count is 2.
    EXPECT_EQ(again->unreadMessagesCount(), 2);
    EXPECT_EQ(U(again->GetMessages()->get_Item(1)->senderId), "p2");
}

TEST_F(ChatTest, ADamagedHistoryFileLeavesTheRoomEmpty) {
    const std::string name = "Alliance@a1";
    {
        // The file has to be in place under the room's encoded name before MakeRoom, since the
        // history is read while the room is being made.
        std::ofstream out(std::filesystem::path(folder) /
                          ChatRoomHistory::FileNameFor(ferrox::NewString(name.c_str()).Get()));
        // The JSON breaks off inside the first message, so it cannot be decoded.
        out << "{\"messages\":[{\"@type\":\"Nope\"";
    }
    auto room = MakeRoom(RoomType::Alliance, name, 100);
    EXPECT_EQ(room->GetMessages()->Count(), 0);
    // The room must still work after the failed read, not merely open empty.
    room->RecieveMessage(Text("p1", "x", 1));
    EXPECT_EQ(room->GetMessages()->Count(), 1);
}

TEST_F(ChatTest, MessagesStayInTimeOrderWithoutDuplicatesAndWithinTheLimit) {
    struct Case {
        int maxEntries;
        const char* expected;
    };
    // Four messages against a limit of 3 lose the oldest, "a". A limit of 0 means no limit, so all
    // four stay.
    const Case cases[] = {{3, "b,c,d"}, {0, "a,b,c,d"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxEntries);
        auto room = MakeRoom(RoomType::Alliance, "Alliance@x", c.maxEntries, false);
        auto events = ferrox::New<RoomEvents>();
        events->Attach(*room);
        // The arrival order is 30, 10, 20, so the expected a, b, c can only come from sorting by
        // time.
        room->RecieveMessage(Text("p1", "c", 30));
        room->RecieveMessage(Text("p1", "a", 10));
        room->RecieveMessage(Text("p2", "b", 20));
        // Cleared after the setup, so the empty text below proves that the dropped duplicate
        // raised no event at all.
        events->seen.clear();
        room->RecieveMessage(Text("p1", "a again", 10)); // same sender and time: dropped
        EXPECT_EQ(events->Text(), "");
        room->RecieveMessage(Text("p3", "d", 40));
        EXPECT_EQ(Shown(*room->GetMessages()), c.expected);
    }
}

// The limit of 2 caps the list and the unread count together.
TEST_F(ChatTest, UnreadCountsSkipChannelNoticesAndNeverExceedTheMessages) {
    auto room = MakeRoom(RoomType::Alliance, "Alliance@x", 2, false);
    auto events = ferrox::New<RoomEvents>();
    events->Attach(*room);
    room->RecieveMessage(Text("p1", "a", 1));
    room->RecieveMessage(Text("p1", "b", 2));
    EXPECT_EQ(room->unreadMessagesCount(), 2);
    events->seen.clear();
    room->RecieveMessage(Text("p1", "c", 3)); // trimmed to 2: the count stays 2
    EXPECT_EQ(room->unreadMessagesCount(), 2);
    // There is no "unread" event because the count was 2 before and after, although the list
    // itself changed.
    EXPECT_EQ(events->Text(), "state,recieved");
    // Brings the count to 0 first, so the 0 after the notice shows that the notice was not
    // counted.
    room->ResetUnreadMessagesCount();
    auto notice = ChatChannelMessage::New(Model::Rules::Tests::At(2026, 3, 1, 12, 9, 0));
    room->RecieveMessage(ferrox::Ref<ChatMessage>(notice.Get()));
    EXPECT_EQ(room->unreadMessagesCount(), 0);
    // A reset at zero changes nothing and must stay silent.
    events->seen.clear();
    room->ResetUnreadMessagesCount();
    EXPECT_EQ(events->Text(), "");
}

// The backend only records requests, so the test decides when and how each one is answered and can
// look at the room in between.
TEST_F(ChatTest, ASuccessfulSendShowsTheOwnMessageAndRaisesEventsInOrder) {
    auto room = MakeRoom(RoomType::Alliance, "Alliance@x", 10, false);
    auto events = ferrox::New<RoomEvents>();
    events->Attach(*room);
    world->clock->now = Model::Rules::Tests::At(2026, 3, 1, 12, 30, 0);
    auto answered = ferrox::New<RoomEvents>();
    room->SendMessage(
        S("hi all"), ChatDone::Bind(answered, [](RoomEvents* e) { e->seen.push_back("response"); }),
        nullptr);
    ASSERT_EQ(backend->Calls(), "SendRoomMessage(Alliance@x)");
    // The recorded payload is held under a more general type. The cast relies on SendRoomMessage
    // having been the last call, which the assertion before it ensures.
    auto* sent = static_cast<TextMessage*>(backend->Last().payload.Get());
    EXPECT_EQ(U(sent->senderId), "me");
    EXPECT_EQ(U(sent->senderNickname), "Me");
    EXPECT_EQ(U(sent->GetText()), "hi all");
    // Until the backend answers, the message is not shown and no event is raised.
    EXPECT_EQ(events->Text(), "");
    RecordingChatBackend::Done(backend->Last());
    // The own message raises the same "state" and "recieved" events as a message from another
    // player, with "unread" before them and "changed" after them.
    EXPECT_EQ(events->Text(), "unread,state,recieved,changed");
    EXPECT_EQ(answered->Text(), "response");
    EXPECT_EQ(Shown(*room->GetMessages()), "hi all");

    // A failed send calls the failure only and changes nothing.
    auto failed = ferrox::New<RoomEvents>();
    // The success callback may be null even when a failure callback is given.
    room->SendMessage(S("again"), nullptr,
                      ChatFailed::Bind(failed, [](RoomEvents* e) { e->seen.push_back("failed"); }));
    RecordingChatBackend::Fail(backend->Last());
    EXPECT_EQ(failed->Text(), "failed");
    // Still only "hi all" from the first send.
    EXPECT_EQ(room->GetMessages()->Count(), 1);
}

// The name is sent only when three things hold at once: the sender has an alliance, its summary is
// valid and its information is there. Each row after the first takes away one of them.
TEST_F(ChatTest, ASentTextNamesTheSendersAllianceOnlyWhileItIsKnown) {
    auto alliance = Model::Alliances::Rules::AllianceRules::New(nullptr, world->reference.Get());
    alliance->ApplyDefaultAllianceState();
    alliance->GetState()->displayName = S("Night Owls");
    struct Case {
        const char* what;
        bool hasAlliance, validSummary, withInfo;
        const char* name; // nullptr: none
    };
    const Case cases[] = {
        {"a member with a summary", true, true, true, "Night Owls"},
        {"the summary not yet arrived", true, false, true, nullptr},
        {"left the alliance, its information still held", false, true, true, nullptr},
        {"a member without information", true, true, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new digest and room for each row keep one case's state out of the next.
        auto digest = ferrox::New<ChatAllianceDigest>();
        digest->hasAlliance = c.hasAlliance;
        digest->validSummary = c.validSummary;
        if (c.withInfo)
            digest->info = alliance;
        auto room = MakeRoom(RoomType::Alliance, "Alliance@x", 10, false, false, digest);
        room->SendMessage(S("hi"), nullptr, nullptr);
        auto* sent = static_cast<TextMessage*>(backend->Last().payload.Get());
        // Without a known alliance the name must be null, not an empty string.
        if (c.name)
            EXPECT_EQ(U(sent->allianceName), c.name);
        else
            EXPECT_FALSE(sent->allianceName);
    }
}

TEST_F(ChatTest, OfflineASendDoesNothing) {
    // The last argument puts the room offline.
    auto room = MakeRoom(RoomType::Alliance, "Alliance@x", 10, false, true);
    auto answered = ferrox::New<RoomEvents>();
    room->SendMessage(S("hi"),
                      ChatDone::Bind(answered, [](RoomEvents* e) { e->seen.push_back("r"); }),
                      ChatFailed::Bind(answered, [](RoomEvents* e) { e->seen.push_back("f"); }));
    // The request never reaches the backend, and neither callback is called, so a caller gets no
    // answer at all. Both callbacks write to one recorder, so a single empty text covers them.
    EXPECT_EQ(backend->Calls(), "");
    EXPECT_EQ(answered->Text(), "");
}

// Follows one room through two channels with a limit of 5. Messages of earlier channels sit in a
// list of their own, and GetMessages shows that list first, then the current one.
TEST_F(ChatTest, TheGeneralRoomMovesChannelsAndTrimsItsTwoLists) {
    auto room = MakeGeneral("General@[en]", 5, false);
    EXPECT_EQ(U(room->GetId()), "General@[en]");
    int joined = 0;
    auto onJoined =
        RoomCallback::Bind(backend, [](RecordingChatBackend* b, ferrox::Ref<BaseChatRoom>) {
            ++b->savedPrivateRooms; // counts joins in this test
        });
    room->Join(onJoined, nullptr);
    // Joining takes two steps: the backend first assigns a numbered channel for the general name,
    // and then the room joins under the assigned name. The test has to answer each request in
    // turn.
    ASSERT_EQ(backend->Calls(), "GetGeneralChatRoomName(General@[en])");
    // The success callback is stored under a general type and must be cast to the type this
    // request uses; a request for a name answers with RoomNameAssigned, not ChatDone.
    static_cast<RoomNameAssigned*>(backend->Last().onSuccess.Get())->Invoke(S("General@[en]#1"));
    EXPECT_EQ(backend->Last().name + "(" + backend->Last().arg + ")", "JoinRoom(General@[en]#1)");
    RecordingChatBackend::Done(backend->Last());
    joined = backend->savedPrivateRooms;
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(U(room->GetRoomName()), "General@[en]#1");
    // The first channel already adds a notice, which does not count as unread.
    EXPECT_EQ(Shown(*room->GetMessages()), "ChatChannelMessage");
    EXPECT_EQ(room->unreadMessagesCount(), 0);
    room->RecieveMessage(Text("p1", "a", 1));

    // The same channel again: no notice.
    room->Join(nullptr, nullptr);
    // Only the name is answered. The notices depend on the assigned name, so the join itself need
    // not be answered here.
    static_cast<RoomNameAssigned*>(backend->Last().onSuccess.Get())->Invoke(S("General@[en]#1"));
    EXPECT_EQ(Shown(*room->GetMessages()), "ChatChannelMessage,a");

    // Another channel: the current messages become the earlier ones, and a notice is added.
    room->Join(nullptr, nullptr);
    static_cast<RoomNameAssigned*>(backend->Last().onSuccess.Get())->Invoke(S("General@[en]#2"));
    // The first notice and "a" moved to the earlier list; the new notice is alone in the current
    // one.
    EXPECT_EQ(room->OldMessages()->Count(), 2);
    EXPECT_EQ(Shown(*room->GetMessages()), "ChatChannelMessage,a,ChatChannelMessage");
    // Items 0 and 2 are the notices of the two channels, with "a" between them, so the casts fit.
    auto* first = static_cast<ChatChannelMessage*>(room->GetMessages()->get_Item(0).Get());
    auto* second = static_cast<ChatChannelMessage*>(room->GetMessages()->get_Item(2).Get());
    EXPECT_NE(first->channelNumber, second->channelNumber);

    // Limit 5 with two earlier and four current after a receive: one earlier message goes.
    for (int m = 2; m <= 4; ++m)
        room->RecieveMessage(Text("p1", std::string(1, char('a' + m - 1)), m));
    // The loop adds b, c and d, which makes two earlier messages and four current ones. That is
    // one over the limit, and the first notice goes because the earlier list is trimmed first.
    EXPECT_EQ(Shown(*room->GetMessages()), "a,ChatChannelMessage,b,c,d");
    EXPECT_EQ(room->OldMessages()->Count(), 1);

    // One earlier and six current: the earlier one and the oldest current one go.
    room->RecieveMessage(Text("p1", "e", 5));
    room->RecieveMessage(Text("p1", "f", 6));
    // With e and f the total would be seven, two over the limit. "a" empties the earlier list, and
    // the second notice is then the oldest current message, which leaves b to f.
    EXPECT_EQ(room->OldMessages()->Count(), 0);
    EXPECT_EQ(Shown(*room->GetMessages()), "b,c,d,e,f");
}

// The room can only name a blocked player whom it finds in its own player list, so the list is
// fetched first.
TEST_F(ChatTest, BlockedPlayerNoticesAreAddedOnlyForPlayersOfTheRoom) {
    auto room = MakeRoom(RoomType::Alliance, "Alliance@x", 10, false);
    room->UpdatePlayersList();
    ASSERT_EQ(backend->Calls(), "GetPlayersInRoom(Alliance@x)");
    // A refresh passes no failure callback, so a failed one is not reported.
    EXPECT_FALSE(backend->Last().onFail);
    auto players = ShortcutList::New();
    auto player = ferrox::New<PlayerShortcut>();
    player->playerId = S("p5");
    player->nickname = S("Rex");
    players->Add(player);
    static_cast<PlayersReceived*>(backend->Last().onSuccess.Get())->Invoke(players);
    // Kept across the second refresh to show that the room goes on using the same list object.
    ferrox::Ref<ShortcutList> held = room->GetPlayersList();
    EXPECT_EQ(held->Count(), 1);

    // "stranger" is not in the list, so no notice appears.
    room->AddPlayerBlockedMessage(S("stranger"), true);
    EXPECT_EQ(room->GetMessages()->Count(), 0);
    room->AddPlayerBlockedMessage(S("p5"), true);
    ASSERT_EQ(room->GetMessages()->Count(), 1);
    auto* notice = dynamic_cast<PlayerBlockedMessage*>(room->GetMessages()->get_Item(0).Get());
    ASSERT_TRUE(notice);
    EXPECT_EQ(U(notice->blockedPlayerNickname), "Rex");
    EXPECT_TRUE(notice->blockedStatus);
    // The notice is made locally in the player's own name, though it tells of someone else.
    EXPECT_EQ(U(notice->senderId), "me");
    EXPECT_EQ(backend->Calls(), "GetPlayersInRoom(Alliance@x)") << "nothing is sent";

    // A refresh replaces the list in place, so holders see it.
    static_cast<PlayersReceived*>(backend->Last().onSuccess.Get())->Invoke(nullptr);
    EXPECT_EQ(held->Count(), 0);
}

// A private room has no channel on the backend: it is between the player and one other, and its
// messages travel as mail.
TEST_F(ChatTest, APrivateRoomFollowsItsInterlocutorAndSendsPrivateMail) {
    auto room = MakePrivate("p7", "Rex", 100);
    EXPECT_EQ(U(room->GetNameLocalized()), "Rex");
    auto joined = ferrox::New<RoomEvents>();
    room->Join(
        RoomCallback::Bind(
            joined, [](RoomEvents* e, ferrox::Ref<BaseChatRoom>) { e->seen.push_back("joined"); }),
        nullptr);
    // Joining succeeds at once, without a request to wait for.
    EXPECT_EQ(joined->Text(), "joined");
    EXPECT_EQ(backend->Calls(), "");

    // Only general messages; a new nickname of the interlocutor is taken and saved.
    room->RecieveMessage(ChatMessage::New(Model::Rules::Tests::At(2026, 3, 1, 12, 1, 0)));
    EXPECT_EQ(room->GetMessages()->Count(), 0);
    // The nickname is replaced before the message is received, so the room sees a name other than
    // "Rex".
    auto renamed = Text("p7", "hi", 2);
    renamed->senderNickname = S("Rex II");
    room->RecieveMessage(renamed);
    EXPECT_EQ(U(room->GetNameLocalized()), "Rex II");
    EXPECT_EQ(backend->savedPrivateRooms, 1);
    room->RecieveMessage(Text("p7", "hi again", 3)); // "Nick p7": renamed again
    EXPECT_EQ(backend->savedPrivateRooms, 2);

    // A fixed clock lets the mail's timestamp be compared exactly below.
    world->clock->now = Model::Rules::Tests::At(2026, 3, 1, 12, 30, 0);
    room->SendMessage(S("yo"), nullptr, nullptr);
    ASSERT_EQ(backend->Last().name, "SendPrivateChatMail");
    EXPECT_EQ(backend->Last().arg, "p7");
    auto* mail = static_cast<Model::Mailing::PrivateChatMail*>(backend->Last().payload.Get());
    EXPECT_EQ(U(mail->message->senderId), "me");
    EXPECT_EQ(mail->timestamp, world->clock->now);
    RecordingChatBackend::Done(backend->Last());
    // Item 2 follows the two received messages "hi" and "hi again"; the plain ChatMessage was
    // never added.
    EXPECT_EQ(Show(room->GetMessages()->get_Item(2)), "yo");

    // Notices carry "me" as their sender, just like the sent "yo". A new time keeps the notice
    // from looking like a duplicate, which is decided by sender and time.
    world->clock->now = Model::Rules::Tests::At(2026, 3, 1, 12, 31, 0);
    // "p8" is not the other player of this room, so the count stays 3. The notice for "p7" is
    // added although it reports an unblocking, since both directions are shown.
    room->AddPlayerBlockedMessage(S("p8"), true);
    EXPECT_EQ(room->GetMessages()->Count(), 3);
    room->AddPlayerBlockedMessage(S("p7"), false);
    EXPECT_EQ(room->GetMessages()->Count(), 4);
    EXPECT_EQ(room->GetPlayersList()->Count(), 1);
}

// The room and its history both listen to the same timer, so one pause has to leave the room on
// the backend and save the file.
TEST_F(ChatTest, PauseLeavesAndWritesResumeRejoinsBehindABlockedScreen) {
    // The history is held here as well, so that its mark and write count can be read after the
    // room has let go of it.
    auto history = History("Alliance@x");
    auto room = ChatRoom::New(RoomType::Alliance, S("Alliance@x"), 10, world->rules, backend,
                              backend, backend->Screen(), timer, port, world->clock, history,
                              filter, nullptr, false);
    room->RecieveMessage(Text("p1", "a", 1));
    EXPECT_TRUE(history->IsMarked());
    timer->OnApplicationPause(true);
    EXPECT_EQ(backend->Calls(), "LeaveRoom(Alliance@x)");
    EXPECT_FALSE(history->IsMarked());
    // Checks for at least one write, so the test does not depend on how many listeners save during
    // the pause.
    EXPECT_GE(history->Writes(), 1);
    timer->OnApplicationPause(false);
    // False means the screen is blocked. It stays blocked until the rejoin is answered, whether
    // that succeeds or fails; otherwise a lost connection would lock the player out.
    EXPECT_EQ(backend->screen, std::vector<bool>{false});
    EXPECT_EQ(backend->Last().name, "JoinRoom");
    RecordingChatBackend::Fail(backend->Last()); // a failed resume still unblocks
    EXPECT_EQ(backend->screen, (std::vector<bool>{false, true}));

    // After leaving, receives still show but nothing is saved.
    room->Leave(nullptr, nullptr);
    // Taken after leaving, so the final save made by Leave is not mistaken for a later one.
    const int writes = history->Writes();
    // The history no longer listens to the timer, so this pause must not write again.
    timer->OnApplicationPause(true);
    room->RecieveMessage(Text("p1", "b", 2));
    EXPECT_EQ(room->GetMessages()->Count(), 2);
    EXPECT_FALSE(room->HasHistoryStore());
    EXPECT_EQ(history->Writes(), writes);
}

// Drives the history alone, with no room, so each write counted here comes from a tick.
TEST_F(ChatTest, TheHistoryWritesOnTicksOnceTheIntervalHasPassed) {
    auto history = History("Alliance@y");
    auto messages = MessageList::New();
    messages->Add(ferrox::Ref<ChatMessage>(Text("p1", "a", 1).Get()));
    history->MarkForSave(messages);
    // Each update adds 10 seconds. Two updates give 20, which is too early, and the third gives
    // 30, which reaches the interval.
    engine.deltaTime = 10.0f;
    timer->Update();
    timer->Update();
    EXPECT_EQ(history->Writes(), 0);
    timer->Update();
    EXPECT_EQ(history->Writes(), 1);
    // The write cleared the mark and set the waiting time back to 0, so this tick has two reasons
    // not to write.
    timer->Update();
    EXPECT_EQ(history->Writes(), 1) << "nothing marked: nothing written";
}

TEST_F(ChatTest, RoomNamesShownByType) {
    // Set first because the shown names are compared with English text.
    Localization::Strings::SetLocale("en");
    EXPECT_EQ(U(MakeGeneral("General@[en]", 1, false)->GetNameLocalized()), "General (EN)");
    EXPECT_EQ(U(MakeRoom(RoomType::Alliance, "a", 1, false)->GetNameLocalized()), "Alliance");
    // This type shows its plain type name, not a translated one.
    EXPECT_EQ(U(MakeRoom(RoomType::AllianceNotifications, "n", 1, false)->GetNameLocalized()),
              "AllianceNotifications");
    // The value 9 is not a type the room handles. The call sits in a lambda so that MessageOf can
    // run it, catch the exception and return its type and message as text.
    EXPECT_EQ(Model::Rules::Tests::MessageOf(
                  [&] { MakeRoom(static_cast<RoomType>(9), "z", 1, false)->GetNameLocalized(); }),
              "InvalidOperationException: Unhandled state");
}

} // namespace
} // namespace Vorn::Tarnwick::Game::Operators::Tests
