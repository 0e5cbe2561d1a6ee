/*
 * Registers the services the client needs to start, restart and check its version, and holds the
 * content server address behind a lock. Register stores factories under type and name keys. The
 * level-start injection then invokes the restart action, which resets downloads, navigation,
 * blockers and queues before it resolves a new start-up service. The URL entries build on one
 * another: server and game version give the root URL, and root URL and build tag give the client
 * configuration URL handed to the status tracker. Entries with Hierarchy scope are shared, while
 * those without a scope are built at each resolve.
 */
#include "Services/Registry/MainRegistration.h"

#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Timer/ITimer.h"
#include "ClientKit/VornOn/Queue/OperationsQueue.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "DLC/AssetsDownloader.h"
#include "DLC/Downloading.h"
#include "DLC/Providers/AssetsProviders.h"
#include "DLC/Registration/NativeServices.h"
#include "Foundation/DI/Container.h"
#include "Game/Play/ISystemOperations.h"
#include "Platform/BuildInfo/BuildInfo.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Issues/IssuesRegistration.h"
#include "Services/Registry/RegistryTools.h"
#include "Services/Registry/StartupServiceFactory.h"
#include "Services/Startup/IStartupService.h"
#include "Services/Startup/StartupNames.h"
#include "Services/Startup/StartupStatus.h"
#include "Services/Status/StatusTracker.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/IAssetsProvider.h"
#include "UI/Shell/Common/Blockers.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Screens/DownloadingDialog.h"
#include "UI/Shell/Screens/StartupScreen.h"
#include "engine-api/Input/Input.h"
#include "engine-api/Resources/Resources.h"
#include "engine-api/Resources/TextAsset.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <mutex>

namespace Vorn::Tarnwick::Junk {

namespace {

using namespace Registry::Tools;
namespace CK = ClientKit;
namespace DLCS = ClientKit::DLC::Services;
namespace Startup = Services::Startup;
using StringMap = System::Collections::Generic::Dictionary<ferrox::StringRef, ferrox::StringRef>;
using Blocker = UIIoC::Game::Common::IResourceBlocker;

// Guards the string returned by Server(). ContentServer and SetContentServer both hold it for the
// whole access.
std::mutex g_serverLock;
// The function-local static is built on the first call, so the address is usable even from another
// file's static initialisation. The result is a reference to the shared string, so the caller must
// already hold g_serverLock.
std::string& Server() {
    static std::string server = "https://content.tarnwick.example";
    return server;
}

// Cuts whitespace from both ends and keeps it inside: for " b42\n" first is 1 and the last kept
// index is 3, so substr(1, 3) gives "b42".
std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(space);
    // Empty or all-blank text has no first character to keep; without this return, substr would be
    // called with npos and throw std::out_of_range.
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// Unwraps a registration whose resolved object carries a native value in its value member. The
// resolved object is dereferenced unchecked, so K must be registered.
template <class K> typename K::Value Native(DI::Container* c) {
    return c->Resolve<K>()->value;
}

// Every step resolves its target when it runs: a registration replaced since (a screen's own,
// a test's) is the one used.
void RestartClient(DI::Container* c) {
    OndraEngine::Input::set_multiTouchEnabled(false);
    Native<DLCS::IAssetsDownloader>(c)->Reset();
    c->Resolve<ForgetMainBarDelegate>()->Invoke();
    As<UIIoC::Common::Fsm::IState>(
        c->Resolve<UIIoC::Common::Fsm::IState>(Name(UIIoC::Game::Common::kUINavigation)))
        ->Enter();
    As<Blocker>(c->Resolve<Blocker>(Name("screenBlocker")))->Reset();
    As<Blocker>(c->Resolve<Blocker>(Name("inputBlocker")))->Reset();
    Native<DLCS::IPacksCache>(c)->Reset();
    Native<DLCS::PackAssetsProvider>(c)->Reset();
    // This is the same named set that Register scopes to the hierarchy, so it is emptied for the
    // next start rather than replaced.
    c->Resolve<CK::Operations::OperationSet>(Name(kStartupOperation))->CleanUp();
    As<CK::Operations::IOperationsQueue>(c->Resolve<CK::Operations::IOperationsQueue>())
        ->ClearQueue();
    // The tracker's own factory resolves the restart action. That makes no loop, because building
    // the action only binds RestartClient and does not run it.
    As<Services::IStatusTracker>(c->Resolve<Services::IStatusTracker>())->Disable();
    // No lifetime: a new service, kept alive by its own subscriptions.
    c->Resolve<Services::IStartupService>();
}

// Does not restart at once: it raises a version-changed issue, and the restart runs when that
// issue's OnRetry is invoked.
void ResyncVersion(DI::Container* c) {
    ferrox::Ref<CK::Issues::Issue> issue = c->Resolve<CK::Issues::IssueFactory>()->Invoke(
        Name(Registry::IssuesRegistration::VERSION_CHANGED));
    // Combine adds the restart to the callbacks the factory may already have set, where a plain
    // assignment would drop them. It has to happen before Dispatch hands the issue over.
    issue->OnRetry = ferrox::corlib::Combine(
        issue->OnRetry, CK::Issues::IssueCallback::Bind(ContainerRef(c), [](DI::Container* from) {
            from->Resolve<System::Action<>>(Name(Startup::kRestartClient))->Invoke();
        }));
    As<CK::Issues::IIssueDispatcher>(c->Resolve<CK::Issues::IIssueDispatcher>())->Dispatch(issue);
}

// Binds the container as the step's argument. The step is a plain function pointer, so it can
// capture nothing and must reach everything through the container.
ferrox::Ref<System::Action<>> ContainerAction(DI::Container* c, void (*step)(DI::Container*)) {
    return System::Action<>::Bind(ContainerRef(c), step);
}

} // namespace

// Returns a copy, so the caller keeps no reference to the shared string once the lock is released.
std::string ContentServer() {
    std::lock_guard<std::mutex> lock(g_serverLock);
    return Server();
}

// The root URL picks up a new address at its next resolve. The client configuration URL is scoped,
// so the address must be set before that one is first resolved to appear in it.
void SetContentServer(std::string address) {
    std::lock_guard<std::mutex> lock(g_serverLock);
    Server() = std::move(address);
}

// A tag other than "NOT_TAGGED" is returned exactly as built in; otherwise the tag comes from a
// text resource, and a missing resource throws.
std::string ResolveBuildTag() {
    std::string tag = OndraBuildSystem::BuildInfo::buildTag();
    if (tag != "NOT_TAGGED")
        return tag;
    ferrox::Ref<OndraEngine::TextAsset> text =
        OndraEngine::Resources::Load<OndraEngine::TextAsset>(Name(kLocalBuildTag).Get());
    if (!text)
        ferrox::Throw<System::Exception>(
            "untagged build without the text resource \"local_build_tag\": no build tag");
    // The tag ends the client configuration URL, so a line break at the end of the text file must
    // not survive into it.
    return Trim(ferrox::ToUtf8(text->get_text().Get()));
}

// The interface and the attribute mark this class as a registration class for the container.
FERROX_DESCRIBE(MainRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void MainRegistration::Register(DI::Container* container) {
    using UIIoC::Game::Common::LevelStart;
    // The first scene's level start: install the asset provider and (re)start the client.
    // Resolving IAssetsProvider installs the content layer's provider (resources first, then
    // the loaded packs) as the static one.
    container->RegisterInjection<LevelStart>(
        Name(Startup::kEnvStart), [](ContainerRef c, ferrox::Ref<LevelStart>) {
            c->Resolve<CK::DLC::IAssetsProvider>();
            c->Resolve<System::Action<>>(Name(Startup::kRestartClient))->Invoke();
        });
    // The start-up's state and the start-up service.
    container
        ->Register<Startup::Status>([](ContainerRef) { return ferrox::New<Startup::Status>(); })
        ->Scoped(DI::Scope::Hierarchy);
    RegisterStartupServiceFactory(container);
    container
        ->Register<CK::Operations::OperationSet>(
            Name(kStartupOperation),
            [](ContainerRef) { return CK::Operations::OperationSet::New(); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<Services::ClientConfiguration>(
            [](ContainerRef) { return Services::ClientConfiguration::New(); })
        ->Scoped(DI::Scope::Hierarchy);
    // Starts empty and is shared through its scope, so entries added by one user are seen by the
    // others.
    container
        ->Register<StringMap>(Name(kABTestingResolution),
                              [](ContainerRef) { return ferrox::New<StringMap>(); })
        ->Scoped(DI::Scope::Hierarchy);
    // Recomputed at each resolve.
    container->Register<System::String>(Name(kRootUrl), [](ContainerRef c) {
        // No separator is added here, so kContentPath must supply the slashes on both sides: the
        // default server address has none at its end.
        return ferrox::NewString(
            ContentServer() + kContentPath +
            ferrox::ToUtf8(c->Resolve<System::String>(Name(kGameVersion)).Get()));
    });
    container->Register<System::String>(Name(kGameVersion), [](ContainerRef) {
        return ferrox::NewString(OndraBuildSystem::BuildInfo::bundleShortVersionString());
    });
    // The status tracker.
    container
        ->Register<Services::IStatusTracker>([](ContainerRef c) {
            auto configuration = c->Resolve<Services::ClientConfiguration>();
            ObjectRef dispatcher = c->Resolve<CK::Issues::IIssueDispatcher>();
            auto issues = c->Resolve<CK::Issues::IssueFactory>();
            ObjectRef system = c->Resolve<Game::Play::ISystemOperations>();
            // The tracker receives the action object itself, while the steps inside it still look
            // up their targets at each invocation.
            auto restart = c->Resolve<System::Action<>>(Name(Startup::kRestartClient));
            ferrox::StringRef configUrl = c->Resolve<System::String>(Name(kClientConfigUrl));
            ferrox::StringRef tag = c->Resolve<System::String>(Name(kBuildTag));
            ObjectRef timer = c->Resolve<CK::Common::ITimer>();
            auto events = c->Resolve<Services::Analytics::GameEvents>();
            auto tracker = Services::StatusTracker::New(configuration, dispatcher, issues, system,
                                                        restart, configUrl, tag, timer, events,
                                                        c->Resolve<CK::Common::ISerializer>());
            // The event factory is optional: TryResolve, unlike the Resolve calls above, lets the
            // tracker be built when none is registered.
            tracker->SetConfigEventFactory(c->TryResolve<Services::ConfigEventFactory>());
            return AsObject(tracker);
        })
        ->Scoped(DI::Scope::Hierarchy);
    // The build's identity and the client version record.
    container
        ->Register<System::String>(
            Name(kBuildTag), [](ContainerRef) { return ferrox::NewString(ResolveBuildTag()); })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<System::String>(
            Name(kClientConfigUrl),
            [](ContainerRef c) {
                // With root URL R and tag "b42" the result is R/Clients/b42.
                return ferrox::NewString(
                    ferrox::ToUtf8(c->Resolve<System::String>(Name(kRootUrl)).Get()) + "/Clients/" +
                    ferrox::ToUtf8(c->Resolve<System::String>(Name(kBuildTag)).Get()));
            })
        ->Scoped(DI::Scope::Hierarchy);
    container
        ->Register<CK::VornOn::ClientVersion>(
            [](ContainerRef) { return ferrox::New<CK::VornOn::ClientVersion>(); })
        ->Scoped(DI::Scope::Hierarchy);
    // The two control actions, closures over the container.
    container
        ->Register<System::Action<>>(
            Name(kResyncVersion),
            [](ContainerRef c) { return ContainerAction(c.Get(), &ResyncVersion); })
        ->Scoped(DI::Scope::Hierarchy);
    // The scope shares only the action object; each Invoke runs RestartClient again from its first
    // step.
    container
        ->Register<System::Action<>>(
            Name(Startup::kRestartClient),
            [](ContainerRef c) { return ContainerAction(c.Get(), &RestartClient); })
        ->Scoped(DI::Scope::Hierarchy);
    // With the status record, "StartupOperation" and the settings registered, the start-up
    // screen and the downloading dialogs replace the navigation's empty stand-ins (the shell's
    // registration runs before this one).
    const ContainerRef c(container);
    UIIoC::Game::Startup::StartupRegistration::Register(c);
    UIIoC::Game::DownloadingDialog::DownloadingDialogRegistration::Register(c);
}

// The place of this call in RegisterGameClasses matters: registration classes added to the image
// later can replace keys set here.
void RegisterMainRegistrationClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MainRegistration>(image, "Vorn.Tarnwick.Junk");
}

} // namespace Vorn::Tarnwick::Junk
