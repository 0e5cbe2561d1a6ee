// What the chat screens' tests share: the play rules over a small reference (a leader agent, the
// message length 40, a window of 3 mini-chat messages, the alliance from level 5), the real chat
// service and rooms over recording doubles of the room requests and chat orders (the test
// answers each call), a fixed clock, and a container with the chat's registrations over them.
#pragma once

#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Operators/Chat/ChatService.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"

#include <map>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing {

namespace Ops = Tarnwick::Game::Operators;

class FixedClock final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FixedClock, System::Object)
public:
    FixedClock() = default;
    System::DateTime now;
    System::DateTime GetUtcTime() override { return now; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return nullptr;
    }
    void SetUtcTime(System::DateTime utcTime) override { now = utcTime; }
    void FreezeTimeSync() override {}
    void UnfreezeTimeSync() override {}
};

class FakePort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(FakePort, System::Object)
public:
    FakePort() = default;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(S("me"), S("Me"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

class NoMail final : public System::Object, public Ops::NullMailboxMembers {
    FERROX_CLASS(NoMail, System::Object)
public:
    NoMail() = default;
};

class PrefsDouble final : public System::Object, public Services::NullPlayerPrefsMembers {
    FERROX_CLASS(PrefsDouble, System::Object)
public:
    PrefsDouble() = default;
    std::map<std::string, std::int32_t> ints;
    std::int32_t GetInt(ferrox::StringRef key) override {
        auto found = ints.find(Text(key));
        return found == ints.end() ? 0 : found->second;
    }
    void SetInt(ferrox::StringRef key, std::int32_t value) override { ints[Text(key)] = value; }
    void MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object>) override {}
};

struct Call {
    std::string name;
    std::string arg;
    ferrox::ObjectRef payload;
    ferrox::ObjectRef onSuccess;
    ferrox::Ref<Ops::ChatFailed> onFail;
};

// The room requests and chat orders: each call is kept for the test to answer.
class ChatBackend final : public System::Object,
                          public Ops::ChatRoomRequests,
                          public Ops::ChatOrders {
    FERROX_CLASS(ChatBackend, System::Object)
public:
    ChatBackend() = default;
    std::vector<Call> calls;
    void JoinRoom(ferrox::StringRef room, ferrox::Ref<Ops::ChatDone> done,
                  ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("JoinRoom", room, nullptr, done, fail);
    }
    void LeaveRoom(ferrox::StringRef room, ferrox::Ref<Ops::ChatDone> done,
                   ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("LeaveRoom", room, nullptr, done, fail);
    }
    void SendRoomMessage(ferrox::StringRef room, ferrox::Ref<Ops::TextMessage> message,
                         ferrox::Ref<Ops::ChatDone> done,
                         ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("SendRoomMessage", room, message, done, fail);
    }
    void GetPlayersInRoom(ferrox::StringRef room, ferrox::Ref<Ops::PlayersReceived> done,
                          ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("GetPlayersInRoom", room, nullptr, done, fail);
    }
    void GetGeneralChatRoomName(ferrox::StringRef prefix, ferrox::Ref<Ops::RoomNameAssigned> done,
                                ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("GetGeneralChatRoomName", prefix, nullptr, done, fail);
    }
    void SendPrivateChatMail(ferrox::Ref<Tarnwick::Game::Model::Mailing::PrivateChatMail> mail,
                             ferrox::Ref<Ops::ChatDone> done,
                             ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("SendPrivateChatMail", nullptr, mail, done, fail);
    }
    void BlockChatUser(ferrox::StringRef id, ferrox::Ref<Ops::PlayerBlocked> done,
                       ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("BlockChatUser", id, nullptr, done, fail);
    }
    void UnblockChatUser(ferrox::StringRef id, ferrox::Ref<Ops::ChatDone> done,
                         ferrox::Ref<Ops::ChatFailed> fail) override {
        Record("UnblockChatUser", id, nullptr, done, fail);
    }
    // The calls' names with their argument, comma-separated.
    std::string Names() const;
    // The last call of that name (a failed test when there is none).
    Call& Last(const std::string& name);
    static void Done(Call& call);
    static void Fail(Call& call);

private:
    void Record(const char* name, const ferrox::StringRef& arg, ferrox::ObjectRef payload,
                ferrox::ObjectRef done, ferrox::Ref<Ops::ChatFailed> fail);
};

struct World {
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<FixedClock> clock;
    ferrox::Ref<Tarnwick::Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<Tarnwick::Game::Model::State::PlayState> state;
    ferrox::Ref<ChatBackend> backend;
    ferrox::Ref<FakePort> port;
    ferrox::Ref<PrefsDouble> prefs;
    ferrox::Ref<Ops::ChatRoomServices> services;
    ferrox::Ref<Ops::ChatService> service;
    ferrox::Ref<DI::Container> container;
    // Holds the service's JSON serializer (the private rooms it saves).
    ferrox::Ref<DI::Container> json;
    // What the shell's commands were asked, in order: "screen:0"/"screen:1",
    // "message:<caption>|<text>", "confirm:<caption>|<text>", "hide", "nav:<event>".
    std::vector<std::string> seen;
    ferrox::Ref<System::Action<>> confirmed;
    ferrox::Ref<System::Action<>> closeDialog;

    // Player level 6 (alliances allowed); `offlineRooms` makes the rooms offline (they join,
    // but answer a send with nothing); `extraRecords` go into the reference after the small set;
    // `offlineService` makes the chat service offline too (it joins no room, as the game's
    // offline start).
    explicit World(bool offlineRooms = false, std::int32_t playerLevel = 6,
                   const std::string& extraRecords = std::string(), bool offlineService = false);
    ~World();
    static inline World* s_World = nullptr;

    ferrox::Ref<Ops::BaseChatRoom> JoinGeneral();
    ferrox::Ref<Ops::BaseChatRoom> JoinAlliance(const char* allianceId);
    // A text from `sender` (`nickname`) sent `minutesAgo` before the clock's now.
    ferrox::Ref<Ops::TextMessage> Say(const char* sender, const char* nickname, const char* text,
                                      double minutesAgo = 1, const char* leader = "");
    std::string Seen() const;
};

void RegisterChatTestClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing
