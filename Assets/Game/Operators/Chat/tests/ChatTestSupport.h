// The chat's test world over the mailbox's: the play rules of a real player state, a clock the
// test sets, the word filter, history files in a fresh temporary folder, and recording doubles of
// the room requests, the chat orders and the screen blocker whose calls the test answers.
#pragma once

#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/Chat/ChatRooms.h"
#include "Game/Operators/Chat/testing/StandInChatRoomHistory.h"
#include "MailboxTestSupport.h"

#include <functional>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Operators::Tests {

// One recorded call: its name, its text argument, and its callbacks.
struct ChatCall {
    std::string name;
    std::string arg;
    ferrox::ObjectRef payload;
    ferrox::ObjectRef onSuccess;
    ferrox::Ref<ChatFailed> onFail;
};

class RecordingChatBackend final : public System::Object,
                                   public ChatRoomRequests,
                                   public ChatOrders,
                                   public IChatService {
    FERROX_CLASS(RecordingChatBackend, System::Object)
public:
    RecordingChatBackend() = default;
    std::vector<ChatCall> calls;
    int savedPrivateRooms = 0;
    std::vector<bool> screen;

    void JoinRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onJoined,
                  ferrox::Ref<ChatFailed> onFailed) override {
        Record("JoinRoom", roomName, nullptr, onJoined, onFailed);
    }
    void LeaveRoom(ferrox::StringRef roomName, ferrox::Ref<ChatDone> onLeft,
                   ferrox::Ref<ChatFailed> onFailed) override {
        Record("LeaveRoom", roomName, nullptr, onLeft, onFailed);
    }
    void SendRoomMessage(ferrox::StringRef roomName, ferrox::Ref<TextMessage> message,
                         ferrox::Ref<ChatDone> onResponse,
                         ferrox::Ref<ChatFailed> onFail) override {
        Record("SendRoomMessage", roomName, message, onResponse, onFail);
    }
    void GetPlayersInRoom(ferrox::StringRef roomName, ferrox::Ref<PlayersReceived> onResponse,
                          ferrox::Ref<ChatFailed> onFail) override {
        Record("GetPlayersInRoom", roomName, nullptr, onResponse, onFail);
    }
    void GetGeneralChatRoomName(ferrox::StringRef prefix, ferrox::Ref<RoomNameAssigned> onResponse,
                                ferrox::Ref<ChatFailed> onFail) override {
        Record("GetGeneralChatRoomName", prefix, nullptr, onResponse, onFail);
    }
    void SendPrivateChatMail(ferrox::Ref<Model::Mailing::PrivateChatMail> mail,
                             ferrox::Ref<ChatDone> onSuccess,
                             ferrox::Ref<ChatFailed> onFail) override {
        Record("SendPrivateChatMail", mail->targetId, mail, onSuccess, onFail);
    }
    void BlockChatUser(ferrox::StringRef targetId, ferrox::Ref<PlayerBlocked> onResponse,
                       ferrox::Ref<ChatFailed> onFail) override {
        Record("BlockChatUser", targetId, nullptr, onResponse, onFail);
    }
    void UnblockChatUser(ferrox::StringRef targetId, ferrox::Ref<ChatDone> onResponse,
                         ferrox::Ref<ChatFailed> onFail) override {
        Record("UnblockChatUser", targetId, nullptr, onResponse, onFail);
    }
    void SavePrivateRooms() override { ++savedPrivateRooms; }

    // "Name(arg)" of every call so far, comma-separated.
    std::string Calls() const;
    ChatCall& Last() { return calls.back(); }
    // Answers a call whose success callback takes no argument.
    static void Done(ChatCall& call);
    static void Fail(ChatCall& call);
    ferrox::Ref<EnableScreenCommand> Screen();

private:
    void Record(const char* name, const ferrox::StringRef& arg, ferrox::ObjectRef payload,
                ferrox::ObjectRef onSuccess, ferrox::Ref<ChatFailed> onFail);
};

// Records a room's events in order.
class RoomEvents final : public System::Object {
    FERROX_CLASS(RoomEvents, System::Object)
public:
    RoomEvents() = default;
    std::vector<std::string> seen;
    void Attach(BaseChatRoom& room);
    std::string Text() const;
};

// The player's alliance cache as a sending room reads it: whether there is an alliance, whether
// its summary is valid, and the information it holds (which may outlive the alliance).
class ChatAllianceDigest final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(ChatAllianceDigest, System::Object)
public:
    ChatAllianceDigest() = default;
    bool hasAlliance = true, validSummary = true;
    ferrox::Ref<Services::AllianceInfo> info;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return info; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    bool HasValidSummary() override { return validSummary; }
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return true; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return hasAlliance; }
};

class ChatTest : public MailboxTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The message's text, or its class name for other messages.
    static std::string Show(const ferrox::Ref<ChatMessage>& message);
    static std::string Shown(MessageList& messages);
    // A text from `sender` at minute `minute` of the test's day.
    ferrox::Ref<TextMessage> Text(const std::string& sender, const std::string& text, int minute);
    ferrox::Ref<ChatRoomHistory> History(const std::string& roomName);
    ferrox::Ref<ChatRoom> MakeRoom(RoomType type, const std::string& name, int maxEntries,
                                   bool withHistory = true, bool offline = false,
                                   ferrox::Ref<System::Object> playerDigest = nullptr);
    ferrox::Ref<GeneralChatRoom> MakeGeneral(const std::string& prefix, int maxEntries,
                                             bool withHistory = true);
    ferrox::Ref<PrivateChatRoom> MakePrivate(const std::string& playerId,
                                             const std::string& nickname, int maxEntries);

    std::unique_ptr<Model::Rules::Tests::World> world;
    ferrox::Ref<RecordingChatBackend> backend;
    ferrox::Ref<WordListProfanityFilter> filter;
    std::string folder;
};

} // namespace Vorn::Tarnwick::Game::Operators::Tests
