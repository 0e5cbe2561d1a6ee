#include "LoopbackChat.h"

#include "Manifests/Manifests.h"

namespace Tarnwick::LoopbackBackend {

namespace {

using Vorn::ClientKit::Orders::Parameters;
namespace Host = Vorn::Tarnwick::Game::Orders::Host;

std::string PrefixOf(Parameters& parameters) {
    const ferrox::StringRef key =
        ferrox::NewString(::ChatRoomNameGeneratorManifest::Parameters::Prefix);
    if (!parameters.contains(key) || !parameters.get(key))
        return {};
    const ferrox::StringRef prefix = parameters.getAs<ferrox::StringRef>(key);
    return prefix ? prefix->ToUtf8() : std::string();
}

} // namespace

std::string GeneralRoomName(const std::string& prefix) {
    return (prefix.empty() ? std::string("general") : prefix) + "-1";
}

void InstallChatRoomNames(Host::OrderHost& host) {
    host.SetProcessor(
        ferrox::ClassOf<::ChatRoomNameGeneratorManifest>(),
        [](Host::OrderHost&, Parameters& parameters, Host::DynamicProcessorContext& context) {
            context.set(
                ferrox::NewString("name"),
                ferrox::ObjectRef(ferrox::NewString(GeneralRoomName(PrefixOf(parameters))).Get()));
        });
}

void AnswerRoomJoins(Vorn::VornonTests::EdgePeer& peer) {
    peer.SetAnswer("jrm", {"jrmx", {}, {}});
}

} // namespace Tarnwick::LoopbackBackend
