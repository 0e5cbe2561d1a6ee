/*
 * Builds a self-contained world for chat tests: a real chat service, rules and dependency
 * container on top of fakes for clock, port, preferences, mail and server. The fake backend
 * answers nothing by itself. It records calls with their callbacks, and a test, or a helper such
 * as JoinGeneral, completes them through Last, Done and Fail. Screen and dialog commands are
 * written to a log that Seen returns as one string. The container's factories reach the world
 * through the static s_World, so only one World can be in use at a time.
 */
#include "ChatTestWorld.h"

#include "ClientKit/Common/ISerializer.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Rules/State/Miner.h"
#include "Game/Rules/State/PlayState.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <span>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing {

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
namespace Rules = Tarnwick::Game::Model::Rules;
namespace Shell = UIIoC::Game::Common;

// A bare run of records without a root element; the constructor wraps it before parsing. Levels 1
// and 6 lie on either side of the alliance requirement of 5, and the limits are small enough to
// reach with short texts: 40 characters for a message, 3 entries for the mini chat.
const char* const kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8" alliance_player_level_required="5" maxMessageLength="40" maxMiniChatMessagesCount="3"/>
    <r refClass="StatusUpdateRef" id="su_empty"/>
    <r refClass="TeamSlotRef" id="slot1" slot="Slot1" bonusType="GainXP" unlockType="Undefined" unlockValue="0"/>
    <r refClass="PlayerLevelupRef" id="lvl1" level="1" nextLevelXp="100"/>
    <r refClass="PlayerLevelupRef" id="lvl6" level="6" nextLevelXp="600"/>
    <r refClass="AgentRarityRef" id="rare" rarity="Rare" t1_cap="5"/>
    <r refClass="AgentRef" id="leader" icon="agent_pic_leader" backgroundImage="bg_leader" rarity="Rare" tDelta_O="1:0" tDelta_D="1:0"/>)";

} // namespace

FERROX_DESCRIBE(FixedClock) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}
FERROX_DESCRIBE(FakePort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}
FERROX_DESCRIBE(PrefsDouble) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerPrefsWrapper>());
}
FERROX_DESCRIBE(NoMail) {
    builder.AddInterface(ferrox::ClassOf<Ops::IMailbox>());
}
// One object plays both server interfaces, so requests and orders end up in a single list in the
// order they were made.
FERROX_DESCRIBE(ChatBackend) {
    builder.AddInterface(ferrox::ClassOf<Ops::ChatRoomRequests>());
    builder.AddInterface(ferrox::ClassOf<Ops::ChatOrders>());
}

// Stores the call instead of carrying it out. A null argument is kept as an empty string, so it
// looks the same as an empty one in Names.
void ChatBackend::Record(const char* name, const ferrox::StringRef& arg, ferrox::ObjectRef payload,
                         ferrox::ObjectRef done, ferrox::Ref<Ops::ChatFailed> fail) {
    calls.push_back({name, arg ? ferrox::ToUtf8(arg.Get()) : std::string(), std::move(payload),
                     std::move(done), std::move(fail)});
}

// Calls are joined in the order they were recorded: A with "x" followed by B with no argument
// gives "A(x),B()".
std::string ChatBackend::Names() const {
    std::string out;
    for (const Call& call : calls)
        out += (out.empty() ? "" : ",") + call.name + "(" + call.arg + ")";
    return out;
}

Call& ChatBackend::Last(const std::string& name) {
    // The search runs backwards, so when a name was recorded several times the latest call is
    // found. After JoinGeneral and then JoinAlliance, "JoinRoom" means the alliance one. The
    // result refers into the list, so look it up again once more calls may have been recorded.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == name)
            return *it;
    ADD_FAILURE() << "no call " << name << " in " << Names();
    // The test is already marked as failed here; the empty call only gives the function something
    // to return. It has no callbacks, so Done and Fail ignore it.
    static Call none;
    return none;
}

void ChatBackend::Done(Call& call) {
    // The callback is stored as a plain object and cast without a check, so Done suits only calls
    // whose success callback is a ChatDone. The room name request takes another type, which is why
    // JoinGeneral invokes it directly.
    if (call.onSuccess)
        static_cast<Ops::ChatDone*>(call.onSuccess.Get())->Invoke();
}

void ChatBackend::Fail(Call& call) {
    if (call.onFail)
        call.onFail->Invoke();
}

World::World(bool offlineRooms, std::int32_t playerLevel, const std::string& extraRecords,
             bool offlineService) {
    // Set first, because the factories registered below take no captures and read everything
    // through this pointer when they run.
    s_World = this;
    // Extra records land inside the same records element, after the standard ones, so a test
    // passes only the record elements themselves.
    const std::string xml = std::string("<reference><t><records>") + kRecords + extraRecords +
                            "</records></t></reference>";
    reference = ferrox::New<ClientKit::Reference::Reference>();
    reference->ParseTablesBytes(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
    clock = ferrox::New<FixedClock>();
    clock->now = System::DateTime::Create(2026, 3, 1, 12, 0, 0, 0, System::DateTimeKind::Utc);
    auto cfg = reference->Get<Tarnwick::Game::Model::Reference::Game::GameRef>(S("default"));
    rules = Rules::PlayRules::New(cfg, reference.Get(), clock.Get(), nullptr);
    state = Tarnwick::Game::Model::State::PlayState::New();
    state->playerLevel = playerLevel;
    state->nickname = S("Me");
    // Every miner starts at the fixed clock's current time, so no time has passed for any of them
    // when the test begins. The loop runs over addresses in order to assign the state's own
    // fields.
    for (auto* miner : {&state->hpMiner, &state->pvpEnergyMiner, &state->pveEnergyMiner,
                        &state->awEnergyMiner, &state->bossParticipationHpMiner}) {
        *miner = Tarnwick::Game::Model::State::Miner::New();
        (*miner)->lastMineTime = clock->now;
    }
    auto preset = ferrox::New<Tarnwick::Game::Model::State::Teams::TeamPreset>();
    preset->agentPassports = Plexa::Collections::Generic::LinqList<std::int32_t>::New();
    preset->agentPassports->Add(0);
    state->teamSlotLockStates->Add(false);
    state->teamPresets->Add(preset);
    // The state is handed over only after its level, miners and team have been filled in.
    rules->AssignGame(cfg, state);

    backend = ferrox::New<ChatBackend>();
    port = ferrox::New<FakePort>();
    prefs = ferrox::New<PrefsDouble>();
    services = ferrox::New<Ops::ChatRoomServices>();
    services->playRules = rules;
    services->playOrders = backend;
    services->vornOnRequests = backend;
    services->enableScreen = Ops::EnableScreenCommand::Static([](bool) {});
    services->vornOnPort = port;
    services->timeProvider = clock;
    services->useOfflineEmulation = offlineRooms;
    // A separate container used just to obtain the serializer. It is kept as a member and disposed
    // of after the service that was given the serializer.
    json = DI::Container::New();
    ClientKit::Common::RegisterSerializers(json.Get(), ClientKit::Common::SerializerSetup{});
    const ObjectRef serializer =
        json->Resolve<ClientKit::Common::ISerializer>(ferrox::NewString("JSON_1_0_0"));
    // The service takes its room and history factories from services, so those fields are filled
    // in beforehand.
    service =
        Ops::ChatService::New(rules, backend, ferrox::New<NoMail>(), serializer, port, clock,
                              services->RoomFactory(), services->HistoryFactory(), offlineService);
    // Closes the loop: the service had to be created from services before services could be told
    // about it.
    services->chatService = ObjectRef(service.Get());

    container = DI::Container::New();
    CRef c = container;
    c->Register<Rules::PlayRules>([](CRef) { return World::s_World->rules; });
    c->Register<Ops::IChatService>([](CRef) -> ObjectRef { return World::s_World->service; });
    c->Register<Tarnwick::Game::Model::Chat::ChatRules>(
        [](CRef) { return Tarnwick::Game::Model::Chat::ChatRules::New(World::s_World->rules); });
    c->Register<ClientKit::Common::ITimeProvider>(
        [](CRef) -> ObjectRef { return World::s_World->clock; });
    c->Register<ClientKit::VornOn::IVornOnPort>(
        [](CRef) -> ObjectRef { return World::s_World->port; });
    c->Register<Services::IPlayerPrefsWrapper>(
        [](CRef) -> ObjectRef { return World::s_World->prefs; });
    c->Register<Shell::EnableScreenCommand>([](CRef) {
        return Shell::EnableScreenCommand::Static([](bool enabled) {
            World::s_World->seen.push_back(enabled ? "screen:1" : "screen:0");
        });
    });
    c->Register<Shell::MessageDialogCommand>([](CRef) {
        return Shell::MessageDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef text,
               Shell::DialogCallback) -> Shell::DialogCallback {
                World::s_World->seen.push_back("message:" + Text(caption) + "|" + Text(text));
                return nullptr;
            });
    });
    c->Register<Shell::ConfirmationDialogCommand>([](CRef) {
        return Shell::ConfirmationDialogCommand::Static(
            [](ferrox::StringRef caption, ferrox::StringRef text, Shell::DialogCallback yes,
               Shell::DialogCallback) {
                World::s_World->seen.push_back("confirm:" + Text(caption) + "|" + Text(text));
                // The dialog is never shown. Its yes callback is kept so a test can confirm by
                // invoking it; the no callback is dropped.
                World::s_World->confirmed = yes;
            });
    });
    c->Register<Shell::HideMainbarDialog>([](CRef) {
        return Shell::HideMainbarDialog::Static([] { World::s_World->seen.push_back("hide"); });
    });
    ChatRegistration().Register(container.Get());
    ChatActions::ChatActionsRegistration().Register(container.Get());
    ChatPrivateRoomActions::ChatPrivateRoomActionsRegistration().Register(container.Get());
}

World::~World() {
    // The container goes first, then the service, then the serializer's container. s_World is
    // cleared last, so a factory that runs during disposal still finds the world.
    container->Dispose();
    container = nullptr;
    service->Dispose();
    json->Dispose();
    json = nullptr;
    s_World = nullptr;
}

ferrox::Ref<Ops::BaseChatRoom> World::JoinGeneral() {
    // Joining takes two answers: first the room name, then the join itself. "JoinRoom" is looked
    // up only after the name has been delivered. The room returned is the last visible one, where
    // the new room is expected.
    service->JoinGeneralRoom(nullptr, nullptr);
    Call& name = backend->Last("GetGeneralChatRoomName");
    static_cast<Ops::RoomNameAssigned*>(name.onSuccess.Get())->Invoke(S("general_en_1"));
    ChatBackend::Done(backend->Last("JoinRoom"));
    return service->GetVisibleRooms()->get_Item(service->GetVisibleRooms()->Count() - 1);
}

ferrox::Ref<Ops::BaseChatRoom> World::JoinAlliance(const char* allianceId) {
    service->JoinAllianceRoom(S(allianceId), nullptr, nullptr);
    ChatBackend::Done(backend->Last("JoinRoom"));
    const ferrox::Ref<Ops::RoomList> rooms = service->GetVisibleRooms();
    // The room is found by its type, so its place among the visible rooms doesn't matter.
    for (std::int32_t i = 0; i < rooms->Count(); ++i)
        if ((*rooms)[i]->GetRoomType() == Ops::RoomType::Alliance)
            return (*rooms)[i];
    ADD_FAILURE() << "no alliance room";
    return nullptr;
}

ferrox::Ref<Ops::TextMessage> World::Say(const char* sender, const char* nickname, const char* text,
                                         double minutesAgo, const char* leader) {
    // Time counts back from the fixed clock, which stands at noon: 5 minutes ago gives 11:55. The
    // message is only built here, not delivered to any room.
    ferrox::Ref<Ops::TextMessage> message =
        Ops::TextMessage::New(S(text), S(leader), 7, S("ABC"), clock->now.AddMinutes(-minutesAgo));
    message->senderId = S(sender);
    message->senderNickname = S(nickname);
    return message;
}

// Entries appear in the order they happened, for example "screen:0,hide".
std::string World::Seen() const {
    std::string out;
    for (const std::string& s : seen)
        out += (out.empty() ? "" : ",") + s;
    return out;
}

// The five fakes described above are all registered here under one namespace; a new one needs an
// entry in both places.
void RegisterChatTestClasses(ferrox::Image& image) {
    const char* ns = "Vorn.Tarnwick.UIIoC.Game.Common.Chat.Testing";
    ferrox::RegisterClass<FixedClock>(image, ns);
    ferrox::RegisterClass<FakePort>(image, ns);
    ferrox::RegisterClass<NoMail>(image, ns);
    ferrox::RegisterClass<PrefsDouble>(image, ns);
    ferrox::RegisterClass<ChatBackend>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing
