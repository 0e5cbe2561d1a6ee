// Vorn.Tarnwick.Game.Play.Commands: the backend commands over the backend's own requests (chat
// rooms, groups, player search and mail). Each command sends one request, waits for its reply
// and hands it to the caller's handler as the command's response class (nothing when the reply
// has another class); in offline emulation it answers one second later with a fixed local
// answer. A command is made by its Factory delegate, which the command's registration puts in
// the container (scope Hierarchy) and which resolves the backend port, the timer, the issue
// dispatcher and the issue factory afresh at every call.
#pragma once

#include "ClientKit/VornOn/VornOnCommand.h"
#include "Foundation/DI/Interfaces.h"
#include "Vornon/Messages/Generated/ChatMessages.h"
#include "Vornon/Messages/Generated/GroupMessages.h"
#include "Vornon/Messages/Generated/MailMessages.h"
#include "Vornon/Messages/Generated/PlayerMessages.h"

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::Game::Play::Commands {

using CommandFail = System::Action<>;

// The members every backend command class of this namespace shares; Name_ is the command, its
// request and response the backend's Name_Request and Name_Response.
#define VORN_PLAY_COMMAND_COMMON(Name_)                                                            \
    FERROX_CLASS(Name_, ::Vorn::ClientKit::VornOn::VornOnCommand)                                  \
public:                                                                                            \
    using Request = ::Vorn::Vornon::Name_##Request;                                                \
    using Response = ::Vorn::Vornon::Name_##Response;                                              \
    using ResponseHandler = System::Action<ferrox::Ref<Response>>;                                 \
    Name_() = default;                                                                             \
    ferrox::Ref<::Vorn::ClientKit::VornOn::VornonResponse> EmulateMessageResponse(                 \
        ferrox::Ref<::Vorn::Vornon::AbstractVornonMessage> request) override;

// A command whose factory takes (args, onResponse, onFail).
#define VORN_PLAY_COMMAND(Name_)                                                                   \
    class Name_ final : public ::Vorn::ClientKit::VornOn::VornOnCommand {                          \
        VORN_PLAY_COMMAND_COMMON(Name_)                                                            \
        using Factory = System::Func<ferrox::Ref<Name_>, ferrox::Ref<Request>,                     \
                                     ferrox::Ref<ResponseHandler>, ferrox::Ref<CommandFail>>;      \
        static ferrox::Ref<Name_>                                                                  \
        New(ferrox::Ref<System::Object> vornon, ferrox::Ref<System::Object> timer,                 \
            ferrox::Ref<System::Object> issueDispatcher,                                           \
            ferrox::Ref<::Vorn::ClientKit::Issues::IssueFactory> issueFactory,                     \
            ferrox::Ref<Request> request, ferrox::Ref<ResponseHandler> onResponse,                 \
            ferrox::Ref<CommandFail> onFail);                                                      \
    };                                                                                             \
    VORN_PLAY_COMMAND_REGISTRATION(Name_)

// A command whose factory also takes an error handler: (failed reply) → true when the caller
// has handled the failure (the command then ends without an issue).
#define VORN_PLAY_COMMAND_WITH_ERROR_HANDLER(Name_)                                                \
    class Name_ final : public ::Vorn::ClientKit::VornOn::VornOnCommand {                          \
        VORN_PLAY_COMMAND_COMMON(Name_)                                                            \
        using ErrorHandler = System::Func<bool, ferrox::Ref<Response>>;                            \
        using Factory =                                                                            \
            System::Func<ferrox::Ref<Name_>, ferrox::Ref<Request>, ferrox::Ref<ResponseHandler>,   \
                         ferrox::Ref<CommandFail>, ferrox::Ref<ErrorHandler>>;                     \
        static ferrox::Ref<Name_>                                                                  \
        New(ferrox::Ref<System::Object> vornon, ferrox::Ref<System::Object> timer,                 \
            ferrox::Ref<System::Object> issueDispatcher,                                           \
            ferrox::Ref<::Vorn::ClientKit::Issues::IssueFactory> issueFactory,                     \
            ferrox::Ref<Request> request, ferrox::Ref<ResponseHandler> onResponse,                 \
            ferrox::Ref<CommandFail> onFail, ferrox::Ref<ErrorHandler> errorHandler);              \
    };                                                                                             \
    VORN_PLAY_COMMAND_REGISTRATION(Name_)

// The default registration class of a command: registers its Factory once, when the container
// is built.
#define VORN_PLAY_COMMAND_REGISTRATION(Name_)                                                      \
    class Name_##Registration final : public System::Object, public ::Vorn::DI::IRegistrator {     \
        FERROX_CLASS(Name_##Registration, System::Object)                                          \
    public:                                                                                        \
        Name_##Registration() = default;                                                           \
        void Register(::Vorn::DI::Container* container) override;                                  \
    };

// The commands, in one list (X-macro): X(Name) for the plain form, E(Name) for the form with an
// error handler.
#define VORN_PLAY_BACKEND_COMMANDS(X, E)                                                           \
    X(GetPlayersInRoom)                                                                            \
    X(JoinRoom)                                                                                    \
    X(LeaveRoom)                                                                                   \
    E(SendRoomMessage)                                                                             \
    X(GetAttributesForPlayers)                                                                     \
    X(GetGroupAttributes)                                                                          \
    X(GetGroupMemberAttributes)                                                                    \
    X(GetGroupStatus)                                                                              \
    X(GetGroupsMetaData)                                                                           \
    X(GetMyGroupMemberAttributes)                                                                  \
    X(GetMyGroupMembers)                                                                           \
    X(GetMyGroups)                                                                                 \
    X(GetMyReceivedGroupInvites)                                                                   \
    E(GetPaginatedGroupMemberAttributes)                                                           \
    X(GetRandomGroups)                                                                             \
    X(GetReceivedJoinGroupRequests)                                                                \
    X(SearchForGroups)                                                                             \
    X(SearchForPlayers)                                                                            \
    X(DeleteMail)                                                                                  \
    X(DeleteReadMailMessages)                                                                      \
    X(GetInboxStatus)                                                                              \
    X(GetMail)                                                                                     \
    X(MarkMailAsRead)                                                                              \
    X(MarkMailMessagesAsRead)                                                                      \
    X(SendMail)

VORN_PLAY_BACKEND_COMMANDS(VORN_PLAY_COMMAND, VORN_PLAY_COMMAND_WITH_ERROR_HANDLER)

// The texts of the offline answers' sample alliance and members.
struct OfflineSamples {
    static constexpr const char* kAllianceName = "Night Owls";
    static constexpr const char* kAllianceTag = "[OWL]";
    static constexpr const char* kAllianceMotto = "We watch while they sleep.";
    static constexpr const char* kLeaderId = "000001";
    static constexpr const char* kLeaderNick = "Raven";
    static constexpr const char* kOfficerId = "000002";
    static constexpr const char* kOfficerNick = "Magpie";
};

// The command and registration classes of this file.
void RegisterBackendCommandClasses(ferrox::Image& image);
// Runs every registration of this file on the container (what the composition root does).
void RegisterBackendCommandServices(DI::Container* container);

} // namespace Vorn::Tarnwick::Game::Play::Commands
