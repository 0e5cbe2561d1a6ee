// The mailbox's test world: the run time with the mail, chat and backend message classes, a real
// operations queue on a client-kit timer stepped by hand, a port double with a fixed player, and a
// recording double of the mail commands whose commands the test answers or fails.
#pragma once

#include "ClientKit/Timer/Timer.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "FakeEngine.h"
#include "Game/Operators/Mail/Mailbox.h"
#include "RulesTestSupport.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::Game::Operators::Tests {

using Model::Rules::Tests::S;
using Model::Rules::Tests::U;

// A backend port with a fixed authenticated player and no backend facade.
class FakePort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(FakePort, System::Object)
public:
    FakePort() = default;
    std::string playerId = "me";
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override {
        return ClientKit::VornOn::VornOnPlayerInfo::New(ferrox::NewString(playerId.c_str()),
                                                        S("Me"));
    }
    bool Authenticated() override { return true; }
    void Init() override {}
    bool Initialized() override { return true; }
    void SetServerTime(System::DateTime) override {}
};

// One recorded command: an operation the test answers (Reply) or fails (Fail).
class ScriptedCommand final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(ScriptedCommand, System::Object)
public:
    ScriptedCommand() = default;
    std::string kind;
    ferrox::ObjectRef request;
    ferrox::ObjectRef onResponse;
    ferrox::Ref<CommandFailed> onFail;
    ClientKit::Operations::OperationStatus status = ClientKit::Operations::OperationStatus::Pending;
    ferrox::Ref<System::Object> queue;

    template <class Handler, class Response> void Reply(const ferrox::Ref<Response>& response) {
        status = ClientKit::Operations::OperationStatus::Finalized;
        if (onResponse)
            static_cast<Handler*>(onResponse.Get())->Invoke(response);
    }
    void Fail() {
        status = ClientKit::Operations::OperationStatus::Finalized;
        if (onFail)
            onFail->Invoke();
    }
    template <class T> T& Request() { return *static_cast<T*>(request.Get()); }

    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {}
    void remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler>) override {
    }
    void Execute() override { status = ClientKit::Operations::OperationStatus::Executing; }
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler>) override {}
    void Assign(ferrox::Ref<System::Object> q) override { queue = std::move(q); }
    ClientKit::Operations::OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return ferrox::NewString(kind.c_str()); }
    ferrox::StringRef Code() override { return Name(); }
    ferrox::Ref<System::Object> Queue() override { return queue; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0; }
    ferrox::StringRef ProgressLabelLocalized() override { return nullptr; }
};

class RecordingMailCommands final : public System::Object, public IMailCommands {
    FERROX_CLASS(RecordingMailCommands, System::Object)
public:
    RecordingMailCommands() = default;
    std::vector<ferrox::Ref<ScriptedCommand>> made;

    ferrox::Ref<System::Object> GetMail(ferrox::Ref<Vornon::GetMailRequest> args,
                                        ferrox::Ref<GetMailReply> onResponse,
                                        ferrox::Ref<CommandFailed> onFail) override {
        return Make("GetMail", args, onResponse, onFail);
    }
    ferrox::Ref<System::Object> GetInboxStatus(ferrox::Ref<Vornon::GetInboxStatusRequest> args,
                                               ferrox::Ref<InboxStatusReply> onResponse,
                                               ferrox::Ref<CommandFailed> onFail) override {
        return Make("GetInboxStatus", args, onResponse, onFail);
    }
    ferrox::Ref<System::Object> MarkMailAsRead(ferrox::Ref<Vornon::MarkMailAsReadRequest> args,
                                               ferrox::Ref<MarkMailAsReadReply> onResponse,
                                               ferrox::Ref<CommandFailed> onFail) override {
        return Make("MarkMailAsRead", args, onResponse, onFail);
    }
    ferrox::Ref<System::Object>
    MarkMailMessagesAsRead(ferrox::Ref<Vornon::MarkMailMessagesAsReadRequest> args,
                           ferrox::Ref<MarkMailMessagesAsReadReply> onResponse,
                           ferrox::Ref<CommandFailed> onFail) override {
        return Make("MarkMailMessagesAsRead", args, onResponse, onFail);
    }
    ferrox::Ref<System::Object> DeleteMail(ferrox::Ref<Vornon::DeleteMailRequest> args,
                                           ferrox::Ref<DeleteMailReply> onResponse,
                                           ferrox::Ref<CommandFailed> onFail) override {
        return Make("DeleteMail", args, onResponse, onFail);
    }
    ferrox::Ref<System::Object>
    DeleteReadMailMessages(ferrox::Ref<Vornon::DeleteReadMailMessagesRequest> args,
                           ferrox::Ref<DeleteReadMailMessagesReply> onResponse,
                           ferrox::Ref<CommandFailed> onFail) override {
        return Make("DeleteReadMailMessages", args, onResponse, onFail);
    }

    // The kinds of the commands made so far, comma-separated.
    std::string Kinds() const;
    ferrox::Ref<ScriptedCommand> Last() const { return made.back(); }

private:
    ferrox::Ref<System::Object> Make(const char* kind, ferrox::ObjectRef request,
                                     ferrox::ObjectRef onResponse,
                                     ferrox::Ref<CommandFailed> onFail);
};

// A backend mail message with a body, sent by `from` (empty: no sender).
ferrox::Ref<Vornon::MailMessage> Message(const std::string& id, const std::string& body,
                                         const std::string& from = "", bool isRead = false);
// The JSON body of a game-server notification mail stamped at that minute of 2026-03-01 12:xx.
std::string NotificationBody(int minute);
// The JSON body of a PvP report, stamped likewise.
std::string ReportBody(int minute);
// The JSON body of a private chat text from `sender` (its body's claim) to "me".
std::string PrivateBody(const std::string& sender, const std::string& text, int minute);
// A page reply holding the messages.
ferrox::Ref<Vornon::GetMailResponse> Page(std::int64_t totalSize, std::int32_t totalPages,
                                          std::vector<ferrox::Ref<Vornon::MailMessage>> messages);

// The test program's own classes (each program that uses this support defines it).
void RegisterMailboxTestCaseClasses(ferrox::Image& image);

class MailboxTest : public Model::Rules::Tests::RulesTest {
protected:
    void SetUp() override;
    void TearDown() override;
    ferrox::Ref<Mailbox> MakeMailbox(bool offline = false);
    // The ids of the mails in a list, comma-separated.
    static std::string Ids(MailList& list);

    ClientKit::Testing::FakeEngine engine;
    ferrox::Ref<ClientKit::Common::Timer> timer;
    ferrox::Ref<FakePort> port;
    ferrox::Ref<ClientKit::Operations::MainQueue> queue;
    ferrox::Ref<RecordingMailCommands> commands;
    std::vector<ferrox::Ref<ClientKit::Operations::OperationsQueue>> madeQueues;
    std::vector<std::string> events;
};

} // namespace Vorn::Tarnwick::Game::Operators::Tests
