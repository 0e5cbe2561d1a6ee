// A backend command built with the base's second form (with an error handler): it sends one
// custom-game-server message and answers "emulated" offline.
#pragma once

#include "ClientKit/VornOn/VornOnCGSCommand.h"

namespace Vorn::ClientKit::VornOn::Tests {

class TestCommand final : public VornOnCommand {
    FERROX_CLASS(TestCommand, VornOnCommand)
public:
    TestCommand() = default;
    // Creation takes two steps, a default-constructed object and then Init with everything it
    // needs. Going through Make keeps a command from being used between the two.
    static ferrox::Ref<TestCommand> Make(ferrox::Ref<System::Object> port,
                                         ferrox::Ref<System::Object> timer,
                                         ferrox::Ref<System::Object> dispatcher,
                                         ferrox::Ref<Issues::IssueFactory> issues,
                                         ferrox::Ref<CommandResponseHandler> onResponse,
                                         ferrox::Ref<CommandErrorHandler> errorHandler) {
        auto command = ferrox::New<TestCommand>();
        // The references are moved on, so the parameters are empty after this call. The message is
        // not built here: the factory lambda builds it when it is invoked.
        command->Init(std::move(port), std::move(timer), std::move(dispatcher), std::move(issues),
                      VornOnCommandFlow::Directive, VornonMessageFactory::Static([] {
                          return VornOnCGSCommand::MakeMessage(ferrox::NewString("{}"),
                                                               ferrox::NewString("cgs-main"));
                      }),
                      std::move(onResponse), {}, std::move(errorHandler));
        return command;
    }
    // Ignores the request and gives a fixed answer, so a test can recognise the offline path by
    // its payload.
    ferrox::Ref<VornonResponse>
    EmulateMessageResponse(ferrox::Ref<Vornon::AbstractVornonMessage>) override {
        auto response = ferrox::New<Vornon::CustomGameServerMessageResponse>();
        // The payload is an object reference, so the string is wrapped as a general object.
        response->payload = ferrox::ObjectRef(ferrox::NewString("emulated").Get());
        return ferrox::Ref<VornonResponse>(response.Get());
    }
};

} // namespace Vorn::ClientKit::VornOn::Tests
