/*
 * Registers the player-facing issues and the services around them with the container. A constant
 * table holds one row per issue, and each row gets its own factory function, registered under the
 * row's key. Resolving a key copies the row into a new Issue, then adds the environment table and,
 * for maintenance, a configured text. The second registrator supplies that environment table
 * together with two resynchronisation callbacks, and both of those end in ApplyResync. Factories
 * look up their services when they run, so registration itself needs none of them to be present.
 */
#include "Services/Issues/IssuesRegistration.h"

#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/OrderCommand/OrderCGSCommand.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Play/ISystemOperations.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <array>

namespace Vorn::Tarnwick::Registry {

namespace {

using ClientKit::Issues::Issue;
using ClientKit::Issues::IssueEnvironmentMap;
using Container = DI::Container;

// Used by the two authentication rows; the text after it serves the two message rows and the
// download row. The tests compare how the messages begin, so a change of wording has to be made
// there too.
constexpr const char* kNetworkTryAgain =
    "Network error has occurred. Check your internet connection and try again.";
constexpr const char* kNetworkTryLater =
    "Network error has occured. Please check your internet connection and try again later.";

// Each value is a bit of its own, so a row can combine them: Retry | Warning | HelpShift is 1 + 8
// + 4 = 13.
enum Flag : unsigned {
    Retry = 1,
    Skip = 2,
    HelpShift = 4,
    Warning = 8,
};

// Holds only pointers to string constants, which lets the table be constexpr and leaves nothing to
// free.
struct IssueRow {
    const char* key;
    const char* source;
    const char* sourceCode;
    const char* issueCode;
    const char* message;
    unsigned flags;
};

// In registration order; "UnsupportedDevice" is made without the container.
constexpr std::array<IssueRow, 11> kIssues{{
    {IssuesRegistration::UNHANDLED_EXCEPTION, "Client", "10", "10",
     "Error has occured. Restart is required.", Skip | HelpShift},
    {IssuesRegistration::AUTHENTICATION_FAILED, "VornOn", "50", "11", kNetworkTryAgain,
     Retry | HelpShift},
    {IssuesRegistration::AUTHENTICATION_TIMEOUT, "VornOn", "50", "12", kNetworkTryAgain,
     Retry | HelpShift},
    {IssuesRegistration::VORNON_MESSAGE_TIMEOUT, "VornOn", "50", "13", kNetworkTryLater,
     Retry | HelpShift},
    {IssuesRegistration::VORNON_MESSAGE_FAILED, "VornOn", "50", "14", kNetworkTryLater,
     Retry | HelpShift},
    {IssuesRegistration::DOWNLOADING_FAILED, "Client", "10", "15", kNetworkTryLater,
     Retry | HelpShift},
    {IssuesRegistration::UNSUPPORTED_DEVICE, "Client", "10", "16",
     "DEVICE NOT SUPPORTED\n\nThe iPod Touch (4th generation) is not supported at this time, due "
     "to memory requirements.",
     Warning},
    {IssuesRegistration::MAINTENANCE, "Client", "10", "17",
     "The server is undergoing maintenance. Please, try again later", Retry | Warning | HelpShift},
    {IssuesRegistration::FORCED_UPDATE_REQUIRED, "Client", "10", "18",
     "A new version of the game is required. Please update the game to continue playing.",
     Retry | Warning | HelpShift},
    {IssuesRegistration::FILE_ERROR, "Client", "10", "19",
     "YOU'RE OUT OF SPACE! PLEASE REMOVE SOME APPS TO CLEAR UP SPACE ON YOUR DISK AND TRY AGAIN.",
     Retry | HelpShift},
    {IssuesRegistration::VERSION_CHANGED, "Client", "10", "20",
     "New content is available. The game will restart now.", Retry | Warning | HelpShift},
}};

ferrox::StringRef Str(const char* text) {
    return ferrox::NewString(text);
}

// Copies the part of a row that needs no container. The HelpShift bit is not read here but in
// MakeTableIssue, after the unsupported-device case has returned.
ferrox::Ref<Issue> MakeIssue(const IssueRow& row) {
    ferrox::Ref<Issue> issue = Issue::New();
    issue->SourceName = Str(row.source);
    issue->SourceCode = Str(row.sourceCode);
    issue->IssueName = Str(row.key);
    issue->IssueCode = Str(row.issueCode);
    issue->Message = Str(row.message);
    // With flags 13, 13 & Retry is 1 and gives true, while 13 & Skip is 0 and gives false.
    issue->CanBeRetried = (row.flags & Retry) != 0;
    issue->CanBeSkipped = (row.flags & Skip) != 0;
    issue->justWarning = (row.flags & Warning) != 0;
    return issue;
}

// The maintenance text the configuration names, when it translates to something.
void ApplyMaintenanceMessage(Container* container, Issue& issue) {
    // The configuration must have been applied by now; until then making a maintenance issue
    // throws, which the tests expect.
    ferrox::Ref<Services::ClientConfiguration> holder =
        container->Resolve<Services::ClientConfiguration>();
    ferrox::Ref<Configuration::ClientCfg> cfg = holder->Get();
    // A configuration without a Status counts as one without a message key, so the table's text
    // stays.
    const ferrox::StringRef key =
        cfg->Status ? cfg->Status->MaintenanceMessage : ferrox::StringRef();
    if (!key)
        return;
    ferrox::StringRef text = Localization::Strings::GetString(key.Get());
    // A missing or empty translation also keeps the table's text, so the dialog is never blank.
    if (text && !text->View().empty())
        issue.Message = text;
}

// Completes a row into the issue the container hands out. The order matters: the
// unsupported-device case leaves before anything is resolved, so it works even when backend
// services are not registered.
ferrox::Ref<Issue> MakeTableIssue(Container* container, const IssueRow& row) {
    ferrox::Ref<Issue> issue = MakeIssue(row);
    // The string_view makes this compare the characters; two plain const char pointers would
    // compare addresses.
    if (row.key == std::string_view(IssuesRegistration::UNSUPPORTED_DEVICE)) {
        issue->Environment = IssueEnvironmentMap::New();
        return issue;
    }
    // Resolving by name runs BuildEnvironment, so the table describes the moment the issue is made
    // and is not shared between issues.
    issue->Environment =
        container->Resolve<IssueEnvironmentMap>(Str(IssuesHandlingRegistration::ISSUE_ENVIRONMENT));
    issue->HelpShiftAvailable = (row.flags & HelpShift) != 0;
    if (row.key == std::string_view(IssuesRegistration::MAINTENANCE))
        ApplyMaintenanceMessage(container, *issue);
    return issue;
}

// The row index is a template argument, so every row has a separate plain function that can be
// registered without carrying state.
template <std::size_t I> ferrox::Ref<Issue> TableFactory(ferrox::Ref<Container> container) {
    return MakeTableIssue(container.Get(), kIssues[I]);
}

template <std::size_t... I> void RegisterTable(Container* container, std::index_sequence<I...>) {
    (container->Register<Issue>(Str(kIssues[I].key), &TableFactory<I>), ...);
}

// Replaces only a null reference; an empty string is kept as it is.
ferrox::StringRef OrNullText(const ferrox::StringRef& value) {
    return value ? value : Str("null");
}

// Collects seven entries, a number the tests check. The environment and the port are required and
// fetched with Resolve.
ferrox::Ref<IssueEnvironmentMap> BuildEnvironment(ferrox::Ref<Container> c) {
    using Build = OndraBuildSystem::BuildInfo;
    auto environment = c->Resolve<ClientKit::VornOn::VornOnEnvironment>();
    // The document may leave its game server out: the table then says "null" rather than
    // failing, which would leave every issue (and its dialog) unbuilt.
    ferrox::StringRef mainCgsId = c->TryResolve<System::String>(Str("mainCgsId"));
    ferrox::Ref<System::Object> port = c->Resolve<ClientKit::VornOn::IVornOnPort>();
    // There may be no player yet, or one without an id; both appear as "null" in the table.
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> player =
        ClientKit::VornOn::AsPort(port.Get()).PlayerInfo();
    auto table = IssueEnvironmentMap::New();
    table->Add(Str("Build Tag"), ferrox::NewString(Build::buildTag()));
    table->Add(Str("Build ID"), ferrox::NewString(Build::bundleId()));
    table->Add(Str("Build Version"), ferrox::NewString(Build::bundleVersion()));
    table->Add(Str("VornOn Edge URI"), OrNullText(environment->EdgeUri));
    table->Add(Str("VornOn Main CGS Id"), OrNullText(mainCgsId));
    table->Add(Str("VornOn Game Id"), OrNullText(environment->GameId));
    table->Add(Str("VornOn Player Id"),
               OrNullText(player ? player->PlayerId : ferrox::StringRef()));
    return table;
}

// The common end of both resynchronisations. Null means the answer was absent or, on the command
// path, of another type; throwing keeps that from passing as a successful resync.
void ApplyResync(Container* container, Game::Model::Orders::ResyncOrderResponse* answer) {
    if (!answer)
        ferrox::Throw<System::InvalidCastException>("The answer is not a ResyncOrderResponse");
    ferrox::Ref<Game::Model::Rules::PlayRules> rules =
        container->Resolve<Game::Model::Rules::PlayRules>();
    rules->ApplyPatches(answer->patches);
}

// Nothing is asked of the backend here. The returned callback carries the container and resolves
// ISystemOperations only when it is invoked.
ferrox::Ref<ClientKit::Issues::ResyncClient> MakeResyncClient(ferrox::Ref<Container> c) {
    return ClientKit::Issues::ResyncClient::Bind(c, [](Container* from) {
        // Keeps the service alive while the raw interface pointer below is in use.
        ferrox::Ref<System::Object> held = from->Resolve<Game::Play::ISystemOperations>();
        auto* system = dynamic_cast<Game::Play::ISystemOperations*>(held.Get());
        if (!system)
            ferrox::Throw<System::InvalidCastException>("ISystemOperations is not registered");
        // The answer arrives later, so the inner handler holds its own reference to the container
        // and resolves the play rules at that point.
        system->SoftResync(Game::Play::ResyncResponseHandler::Bind(
            ferrox::Ref<Container>(from),
            [](Container* to, ferrox::Ref<Game::Model::Orders::ResyncOrderResponse> answer) {
                ApplyResync(to, answer.Get());
            }));
    });
}

// Builds the same resync as a command for the caller to use. Here the answer comes as the general
// OrderResponse, so it has to be cast, and a failed cast reaches ApplyResync as null.
ferrox::Ref<ClientKit::VornOn::ResyncFactory> MakeResyncCommandFactory(ferrox::Ref<Container> c) {
    return ClientKit::VornOn::ResyncFactory::Bind(c, [](Container* from) {
        ferrox::Ref<ClientKit::Orders::OrderCGSCommandFactory> factory =
            from->Resolve<ClientKit::Orders::OrderCGSCommandFactory>();
        auto onAnswer = ClientKit::Orders::OrderResponseHandler::Bind(
            ferrox::Ref<Container>(from),
            [](Container* to, ferrox::Ref<ClientKit::Orders::OrderResponse> answer) {
                ApplyResync(to,
                            dynamic_cast<Game::Model::Orders::ResyncOrderResponse*>(answer.Get()));
            });
        // A failed order is ignored at this point, but the factory is still given a handler object
        // instead of null.
        auto onError = ClientKit::Orders::OrderFailHandler::Static([] {});
        ferrox::Ref<ClientKit::Orders::Order> order(Game::Model::Orders::ResyncOrder::New().Get());
        return ferrox::Ref<System::Object>(factory->Invoke(order, onAnswer, onError).Get());
    });
}

} // namespace

FERROX_DESCRIBE(IssuesRegistration) {
    FERROX_METHOD(builder, Register);
}
FERROX_DESCRIBE(IssuesHandlingRegistration) {
    FERROX_METHOD(builder, Register);
}

void IssuesRegistration::Register(DI::Container* container) {
    RegisterTable(container, std::make_index_sequence<kIssues.size()>());
}

void IssuesHandlingRegistration::Register(DI::Container* container) {
    // The dispatcher over the two dialog commands, then the IssueFactory.
    ClientKit::Issues::RegisterIssueServices(container);
    // Registered under the same constant that MakeTableIssue resolves; the two must stay in step,
    // or every issue that asks for the table would fail.
    container->Register<IssueEnvironmentMap>(Str(ISSUE_ENVIRONMENT), &BuildEnvironment);
    // The Hierarchy scope shares one callback, so resolving it twice gives the same object. The
    // environment table above has no scope set and is built anew for each issue.
    container->Register<ClientKit::Issues::ResyncClient>(&MakeResyncClient)
        ->Scoped(DI::Scope::Hierarchy);
    container->Register<ClientKit::VornOn::ResyncFactory>(Str(RESYNC), &MakeResyncCommandFactory);
}

void RegisterIssuesRegistrationClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.Tarnwick.Registry";
    ferrox::RegisterClass<IssuesRegistration>(image, ns);
    ferrox::RegisterClass<IssuesHandlingRegistration>(image, ns);
}

} // namespace Vorn::Tarnwick::Registry
