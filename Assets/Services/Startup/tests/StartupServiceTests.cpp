// The online start-up over recording system operations, main queue, status tracker and backend
// port, with the play rules' fixture (a real reference and player state): the order in which the
// chain asks for its steps and the main queue receives them, the versions taken from the A/B-test
// answer, the unsupported devices that make no request, a status that stops the chain, a missing
// path that fails the step, and a restart that repeats every phase without initialising anything
// again and with one notification handler on the rules.
#include "Services/Startup/StartupService.h"
#include "Services/Startup/StartupServiceOffline.h"

#include "ClientKit/Common/MarlJSONSerializer.h"
#include "ClientKit/Issues/IssueDispatcher.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Notifications/NotificationDigest.h"
#include "ClientKit/Operations/DelegateOperation.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Pushes/ClientPushTransmitter.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/Timer.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "ClientKit/VornOn/IVornOnPort.h"
#include "ClientKit/VornOn/VornOnCGSCommand.h"
#include "DLC/AssetsDownloader.h"
#include "DLC/Providers/AssetsProviders.h"
#include "DLC/Registration/NativeServices.h"
#include "FakeEngine.h"
#include "Foundation/Logging/Logging.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Orders/Directive/DirectiveOrders.h"
#include "Game/Model/Orders/Directive/SyncOrders.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Play/Tutorial.h"
#include "Game/Model/Pushes/GamePushes.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Operators/Queries/VornOnRequests.h"
#include "Game/Play/ISystemOperations.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/State/TutorialState.h"
#include "Localization/LocalizationManager.h"
#include "Localization/Strings.h"
#include "RulesTestSupport.h"
#include "Services/Configuration/ClientCfg.h"
#include "Services/Configuration/ClientConfiguration.h"
#include "Services/Events/GameEvents.h"
#include "Services/Notifications/InGameNotifications.h"
#include "Services/Startup/StartupSteps.h"
#include "Services/Startup/StartupSubscriptions.h"
#include "Services/Status/StatusTracker.h"
#include "Vornon/Api/VornonNotifications.h"
#include "Vornon/Client/VornonClient.h"
#include "Vornon/Facade/VornonImpl.h"
#include "Vornon/Messages/ServiceMessages.h"
#include "Vornon/Protocol/Frames.h"
#include "Vornon/Protocol/Messages.h"
#include "Vornon/Serialization/Bson.h"
#include "ferrox/corlib/System/Collections/Generic/Dictionary.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/InternalCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Vorn::Tarnwick::Services::StartupTests {

using namespace Game::Play;
namespace Ops = ClientKit::Operations;
using Game::Model::State::Notifications::LevelUpNotification;
using Game::Model::State::Notifications::Notification;
using OndraEngine::iPhoneGeneration;
using Ops::OperationStatus;

// Everything the start-up asks of its collaborators, in order.
std::vector<std::string> g_Log;
// Read by Generation() at the moment the start-up asks, so a test may change it between two
// builds.
std::int32_t g_Generation = static_cast<std::int32_t>(iPhoneGeneration::iPhone6);

ferrox::StringRef S(const std::string& text) {
    return ferrox::NewString(text);
}
// Writes a null string as "<null>", so that in the log it can be told from an empty one.
std::string U(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}
// A new operation that does nothing. The fakes return it for each request, which is why the
// queues' entries for those requests read "EmptyOperation".
ferrox::ObjectRef Op() {
    return ferrox::ObjectRef(Ops::EmptyOperation::New().Get());
}

// Plays the backend: a recorded request writes one log entry, keeps the caller's callback where a
// test needs it, and returns at once. Nothing is answered until a test invokes the saved callback,
// so each test decides when, in which order and with what content the answers arrive.
class RecordingSystem final : public System::Object, public ISystemOperations {
    FERROX_CLASS(RecordingSystem, System::Object)
public:
    RecordingSystem() = default;
    // Holds the handler of the latest request, as `onState` does; a second pass overwrites it.
    ferrox::Ref<TextMapHandler> onABTests;
    ferrox::Ref<LoadStateHandler> onState;
    // Keeps all text loads in the order they were asked, each with its file name. The same name
    // can appear twice after a retry or a restart.
    std::vector<std::pair<std::string, ferrox::Ref<TextHandler>>> texts;

    // The handler is dropped, so authentication is never answered. The chain is still expected to
    // go on and ask for the A/B tests.
    ferrox::ObjectRef VornOnAuthenticate(ferrox::Ref<AuthenticatedHandler>) override {
        g_Log.push_back("authenticate");
        return Op();
    }
    ferrox::ObjectRef ABTestingResolve(ferrox::Ref<TextMapHandler> onResolved) override {
        g_Log.push_back("ab tests");
        onABTests = onResolved;
        return Op();
    }
    ferrox::ObjectRef LoadAndUnzipConfiguration(ferrox::StringRef url, ferrox::StringRef name,
                                                ferrox::Ref<TextHandler> onLoaded) override {
        g_Log.push_back("unzip " + U(name) + " " + U(url));
        texts.emplace_back(U(name), onLoaded);
        return Op();
    }
    ferrox::ObjectRef LoadConfiguration(ferrox::StringRef url, ferrox::StringRef name,
                                        ferrox::Ref<TextHandler> onLoaded) override {
        g_Log.push_back("load " + U(name) + " " + U(url));
        texts.emplace_back(U(name), onLoaded);
        return Op();
    }
    ferrox::ObjectRef LoadAndUnzipConfigurationOf(ferrox::StringRef, ferrox::StringRef,
                                                  const ferrox::Class*,
                                                  ferrox::Ref<ValueHandler>) override {
        return Op();
    }
    // The entry also carries the type's name and, when `front` is set, the words " at the front",
    // so a change of either shows up as a different log line.
    ferrox::ObjectRef LoadConfigurationOf(ferrox::StringRef url, ferrox::StringRef name,
                                          const ferrox::Class* type, ferrox::Ref<ValueHandler>,
                                          bool front) override {
        g_Log.push_back("load " + U(name) + " " + U(url) + " as " + type->name +
                        (front ? " at the front" : ""));
        return Op();
    }
    ferrox::ObjectRef LoadETaggedFile(ferrox::StringRef, ferrox::StringRef,
                                      ferrox::Ref<BytesHandler>, ferrox::Ref<ErrorHandler>,
                                      bool) override {
        return Op();
    }
    // Saves the success callback and ignores the failure one; these tests answer a player state
    // request with a state or not at all.
    ferrox::ObjectRef LoadPlayState(ferrox::Ref<LoadStateHandler> onLoaded,
                                    ferrox::Ref<ReplyFailHandler>) override {
        g_Log.push_back("player state");
        onState = onLoaded;
        return Op();
    }
    ferrox::ObjectRef GetServerTime(ferrox::Ref<ServerTimeHandler>,
                                    ferrox::Ref<ReplyFailHandler>) override {
        return Op();
    }
    ferrox::ObjectRef SoftResync(ferrox::Ref<ResyncResponseHandler>,
                                 ferrox::Ref<ReplyFailHandler>) override {
        return Op();
    }
};
// Lists the interface in the run time's own description of the class; the C++ base class alone
// does not put it there.
FERROX_DESCRIBE(RecordingSystem) {
    builder.AddInterface(ferrox::ClassOf<ISystemOperations>());
}

// The main queue and the named queues: what is enqueued, by name.
class RecordingQueue final : public System::Object, public Ops::IOperationsQueue {
    FERROX_CLASS(RecordingQueue, System::Object)
public:
    RecordingQueue() = default;
    // Prefix of the log entries: the pack cacher put on this queue appears as "main queue:
    // PackCacher".
    std::string name = "main";
    void add_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void remove_OnException(ferrox::Ref<Ops::OperationExceptionHandler>) override {}
    void add_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    void remove_OnBeforeExecution(ferrox::Ref<Ops::OperationHandler>) override {}
    ferrox::Ref<Ops::QueueEntryList> Entries() override { return {}; }
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> op) override {
        auto* operation = dynamic_cast<Ops::IOperation*>(op.Get());
        g_Log.push_back(name + " queue: " + (operation ? U(operation->Name()) : "<none>"));
        // Handed back without being run, so whatever the start-up puts on the main queue has no
        // effect beyond its log entry.
        return op;
    }
    ferrox::Ref<System::Object> Insert(ferrox::Ref<System::Object> op) override { return op; }
    void WaitForAllDispatched(ferrox::Ref<Ops::OnAllDispatchedHandler>) override {}
    void ClearQueue() override {}
    void StopTimer() override {}
};
FERROX_DESCRIBE(RecordingQueue) {
    builder.AddInterface(ferrox::ClassOf<Ops::IOperationsQueue>());
}

// A named queue of the factory: records what is enqueued (it runs nothing).
class NamedQueue final : public Ops::OperationsQueue {
    FERROX_CLASS(NamedQueue, Ops::OperationsQueue)
public:
    NamedQueue() = default;
    std::string name;
    // A queue can itself be queued as an operation under this name: the entry "postStartupChain
    // queue: mailboxChain" is one named queue placed in another.
    ferrox::StringRef Name() override { return S(name); }
    // Holds the queued operations, so a test can execute chosen ones later and watch what they
    // raise.
    std::vector<ferrox::Ref<System::Object>> entries;
    ferrox::Ref<System::Object> Enqueue(ferrox::Ref<System::Object> op) override {
        auto* operation = dynamic_cast<Ops::IOperation*>(op.Get());
        g_Log.push_back(name + " queue: " + (operation ? U(operation->Name()) : "<none>"));
        entries.push_back(op);
        return op;
    }
};
FERROX_DESCRIBE(NamedQueue) {}
// The named queues the factory made, newest last.
std::vector<ferrox::Ref<NamedQueue>> g_Queues;

// Answers the status check with `passes`. Set to false before the chain reaches the check, it ends
// the chain there.
class FakeTracker final : public System::Object, public IStatusTracker {
    FERROX_CLASS(FakeTracker, System::Object)
public:
    FakeTracker() = default;
    bool passes = true;
    bool CheckStatus() override {
        g_Log.push_back("status check");
        return passes;
    }
    void CheckConfigurationAndStatus() override {}
    // Logged separately from the check, which shows that tracking is switched on after the status
    // has passed and not before.
    void Enable() override { g_Log.push_back("status tracking on"); }
    void Disable() override {}
};
FERROX_DESCRIBE(FakeTracker) {
    builder.AddInterface(ferrox::ClassOf<IStatusTracker>());
}

// Reports no connection, no player and no authentication. Init is its one visible trace, so the
// tests can place it between the status check and the authentication.
class FakePort final : public System::Object, public ClientKit::VornOn::IVornOnPort {
    FERROX_CLASS(FakePort, System::Object)
public:
    FakePort() = default;
    void add_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    void remove_onAuthenticated(ferrox::Ref<ClientKit::VornOn::AuthenticatedHandler>) override {}
    Vornon::Vornon* VornOn() override { return nullptr; }
    ferrox::Ref<ClientKit::VornOn::VornOnPlayerInfo> PlayerInfo() override { return {}; }
    bool Authenticated() override { return false; }
    void Init() override { g_Log.push_back("port init"); }
    bool Initialized() override { return false; }
    void SetServerTime(System::DateTime) override {}
};
FERROX_DESCRIBE(FakePort) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::VornOn::IVornOnPort>());
}

// Logs when the start-up freezes, sets and unfreezes the time. The freeze belongs to building the
// service and the unfreeze comes just before the store opens, so the two entries frame a complete
// pass.
class FakeTime final : public System::Object, public ClientKit::Common::ITimeProvider {
    FERROX_CLASS(FakeTime, System::Object)
public:
    FakeTime() = default;
    System::DateTime GetUtcTime() override { return {}; }
    bool HasValidUtcTime() override { return true; }
    ferrox::Ref<System::Object>
    RequestUtcTime(bool, ferrox::Ref<ClientKit::Common::TimeRequestFinished>) override {
        return Op();
    }
    // The first entry expected once the player state has arrived, ahead of the initialisations
    // that follow it.
    void SetUtcTime(System::DateTime) override { g_Log.push_back("utc time"); }
    void FreezeTimeSync() override { g_Log.push_back("time frozen"); }
    void UnfreezeTimeSync() override { g_Log.push_back("time unfrozen"); }
};
FERROX_DESCRIBE(FakeTime) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Common::ITimeProvider>());
}

class FakeDigest final : public System::Object,
                         public ClientKit::Notifications::INotificationDigest {
    FERROX_CLASS(FakeDigest, System::Object)
public:
    FakeDigest() = default;
    // Counts the appended entries without keeping them; that is enough to tell one subscribed
    // handler from two.
    int appended = 0;
    void
    add_OnPendingChanged(ferrox::Ref<ClientKit::Notifications::PendingChangedHandler>) override {}
    void
    remove_OnPendingChanged(ferrox::Ref<ClientKit::Notifications::PendingChangedHandler>) override {
    }
    ferrox::Ref<ClientKit::Notifications::NotificationList> GetDigest() override { return {}; }
    ferrox::Ref<System::Object> GetPending() override { return {}; }
    void Append(ferrox::Ref<System::Object>) override { ++appended; }
    void MarkAsRead(ferrox::Ref<System::Object>) override {}
    void Reset() override { appended = 0; }
};
FERROX_DESCRIBE(FakeDigest) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Notifications::INotificationDigest>());
}

// The base class supplies the remaining members. The sync of pending pushes is the one operation
// logged here, because both the start-up and an admin push are expected to ask for it.
class FakeOrders final : public System::Object, public NullPlayOrdersMembers {
    FERROX_CLASS(FakeOrders, System::Object)
public:
    FakeOrders() = default;
    ferrox::Ref<System::Object> SyncPendingPushes() override {
        g_Log.push_back("sync pushes");
        return Op();
    }
};
FERROX_DESCRIBE(FakeOrders) {
    builder.AddInterface(ferrox::ClassOf<IPlayOrders>());
}

// Logs which mail category is asked for and in what order; the base class supplies the members not
// overridden here.
class FakeMailbox final : public System::Object, public Game::Operators::NullMailboxMembers {
    FERROX_CLASS(FakeMailbox, System::Object)
public:
    FakeMailbox() = default;
    ferrox::Ref<System::Object>
    FetchInboxStatus(Category category, ferrox::Ref<Game::Operators::MailFinished> done,
                     ferrox::Ref<Game::Operators::MailFailed>) override {
        g_Log.push_back(std::string("inbox status ") +
                        Game::Model::Mailing::MailCategoryName(category));
        // Answers from inside the call. The head fetch made by the callback is therefore logged
        // and queued before the status operation below has even been returned to its caller.
        if (done)
            done->Invoke();
        return Op();
    }
    ferrox::Ref<System::Object> FetchHead(Category category,
                                          ferrox::Ref<Game::Operators::MailFinished>,
                                          ferrox::Ref<Game::Operators::MailFailed>) override {
        g_Log.push_back(std::string("head ") + Game::Model::Mailing::MailCategoryName(category));
        return Op();
    }
};
FERROX_DESCRIBE(FakeMailbox) {
    builder.AddInterface(ferrox::ClassOf<Game::Operators::IMailbox>());
}

// Shows that the new player's inventory was marked as shown; the online start does this on the
// first pass and the offline start on each one.
class FakePrefs final : public System::Object, public NullPlayerPrefsMembers {
    FERROX_CLASS(FakePrefs, System::Object)
public:
    FakePrefs() = default;
    void MarkDefaultPlayerInventoryAsShown(ferrox::Ref<System::Object>) override {
        g_Log.push_back("inventory shown");
    }
};
FERROX_DESCRIBE(FakePrefs) {
    builder.AddInterface(ferrox::ClassOf<IPlayerPrefsWrapper>());
}

// Counts subscriptions minus removals and keeps the newest handler. The count shows whether a
// restart subscribed again, and the handler lets a test deliver a push by hand.
class FakeTransmitter final : public System::Object,
                              public ClientKit::Pushes::IClientPushTransmitter {
    FERROX_CLASS(FakeTransmitter, System::Object)
public:
    FakeTransmitter() = default;
    int handlers = 0;
    ferrox::Ref<ClientKit::Pushes::ClientPushHandler> last;
    void add_onClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPushHandler> handler) override {
        ++handlers;
        last = handler;
    }
    // Does not compare the handler with those added: each removal lowers the count by one.
    void remove_onClientPushed(ferrox::Ref<ClientKit::Pushes::ClientPushHandler>) override {
        --handlers;
    }
};
FERROX_DESCRIBE(FakeTransmitter) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Pushes::IClientPushTransmitter>());
}

namespace GO = Game::Operators;
// The alliance request is the one query that is logged and whose answer can be given later. The
// other queries return an empty operation and drop their callbacks, so a caller waiting for one of
// them hears nothing.
class FakeRequests final : public System::Object, public GO::IVornOnRequests {
    FERROX_CLASS(FakeRequests, System::Object)
public:
    FakeRequests() = default;
    using Obj = ferrox::Ref<System::Object>;
    template <class T> using R = ferrox::Ref<T>;
    // While this stays unanswered, `inited_pt5` must stay false. RunPass answers it and clears it.
    R<GO::TextHandler> onAlliance;
    Obj FindAlliances(std::int32_t, std::int32_t, ferrox::StringRef, R<GO::DigestListHandler>,
                      R<GO::QueryFail>) override {
        return Op();
    }
    Obj SuggestAlliances(std::int32_t, R<GO::DigestListHandler>, R<GO::QueryFail>) override {
        return Op();
    }
    Obj RequestInvites(R<GO::InviteListHandler>, R<GO::QueryFail>) override { return Op(); }
    Obj RequestApplications(R<GO::ApplicationListHandler>, R<GO::QueryFail>) override {
        return Op();
    }
    Obj FindPlayerByNickname(ferrox::StringRef, R<GO::TextHandler>, R<GO::QueryFail>,
                             R<GO::QueryDone>) override {
        return Op();
    }
    Obj GetPlayersInRoom(ferrox::StringRef, R<GO::ShortcutListHandler>, R<GO::QueryFail>) override {
        return Op();
    }
    Obj SendRoomMessage(ferrox::StringRef, R<Game::Model::Chat::TextMessage>, R<GO::QueryDone>,
                        R<GO::QueryFail>) override {
        return Op();
    }
    Obj LeaveRoom(ferrox::StringRef, R<GO::QueryDone>, R<GO::QueryFail>) override { return Op(); }
    Obj JoinRoom(ferrox::StringRef, R<GO::QueryDone>, R<GO::QueryFail>) override { return Op(); }
    Obj GetPlayerAlliance(R<GO::TextHandler> onResponse, R<GO::QueryFail>) override {
        g_Log.push_back("player alliance");
        onAlliance = onResponse;
        return Op();
    }
    Obj RequestAllianceRoster(ferrox::StringRef, std::int32_t, std::int32_t, R<GO::RosterHandler>,
                              R<GO::QueryFail>) override {
        return Op();
    }
    Obj RequestAllianceStateAttributes(ferrox::StringRef, R<GO::StringList>,
                                       R<GO::AttributesHandler>, R<GO::QueryFail>) override {
        return Op();
    }
    Obj RequestPlayerAllyState(ferrox::StringRef, R<GO::AllyStateHandler>,
                               R<GO::QueryFail>) override {
        return Op();
    }
    Obj GetAttributesForPlayers(R<GO::StringList>, R<GO::StringList>,
                                R<GO::PlayersAttributesHandler>, R<GO::QueryFail>) override {
        return Op();
    }
};
FERROX_DESCRIBE(FakeRequests) {
    builder.AddInterface(ferrox::ClassOf<GO::IVornOnRequests>());
}

// The purchase service as the start-up sees it: a script object with StartProcessing.
class FakeStore final : public System::Object {
    FERROX_CLASS(FakeStore, System::Object)
public:
    FakeStore() = default;
    // This class is not an IAPService, so OpenStore cannot call it directly and goes through the
    // script method of the same name.
    void StartProcessing() { g_Log.push_back("store open"); }
};
FERROX_DESCRIBE(FakeStore) {
    // Registers the method under its name. Without this line OpenStore's lookup would find nothing
    // and return quietly, and "store open" would not appear in the log.
    FERROX_METHOD(builder, StartProcessing);
}

// The content layer's downloader: records the requests, answers with `next`.
class FakeDownloading final : public ClientKit::DLC::IAssetsDownloading {
public:
    OperationStatus status = OperationStatus::Pending;
    std::vector<StatusHandler> handlers;
    // Sets the status first, so a handler that asks for it sees the new value. The loop runs over
    // a copy, because a handler that subscribes another would grow the vector and invalidate its
    // iterators.
    void Move(OperationStatus to) {
        status = to;
        for (const StatusHandler& handler : std::vector<StatusHandler>(handlers))
            handler(to);
    }
    OperationStatus Status() override { return status; }
    int add_OnStatusChanged(StatusHandler handler) override {
        handlers.push_back(std::move(handler));
        // The handle is the handler's position counted from one. Removing by handle does nothing
        // here, so handlers stay for the life of the object.
        return static_cast<int>(handlers.size());
    }
    void remove_OnStatusChanged(int) override {}
    void Terminate() override {}
    float Progress() override { return 0.0f; }
    std::int64_t TotalSize() override { return 0; }
    int add_onError(ErrorHandler) override { return 0; }
    void remove_onError(int) override {}
    void StartDownloading() override {}
    void StopDownloading() override {}
    void InvalidateDownloading() override {}
    ClientKit::DLC::PackNames GetLoadedPacks() override { return {}; }
    ClientKit::DLC::PackNames GetRemainingPacks() override { return {}; }
};

class FakeDownloader final : public ClientKit::DLC::IAssetsDownloader {
public:
    // Null stands for a pack that is already present: IsAssetDownloaded then answers true and a
    // request returns no download. With an object set, the pack counts as not yet downloaded and
    // requests return that object.
    std::shared_ptr<FakeDownloading> next;
    ClientKit::DLC::DownloadingQueues queues;
    ClientKit::DLC::PackNames packs;
    bool IsAssetDownloaded(ClientKit::DLC::AssetType, const std::string&,
                           const ClientKit::DLC::OptionalString&) override {
        return next == nullptr;
    }
    std::int64_t EstimateSizeToDownloadContent(ClientKit::DLC::AssetType, const std::string&,
                                               const ClientKit::DLC::OptionalString&) override {
        return 0;
    }
    std::shared_ptr<ClientKit::DLC::IAssetsDownloading>
    RequestDownloading(ClientKit::DLC::AssetType type, const std::string& name,
                       const ClientKit::DLC::OptionalString& context,
                       ClientKit::DLC::QueuePriority priority,
                       ClientKit::DLC::QueuePosition position) override {
        // Enum values are written as numbers, giving entries such as "download 3 localization_pack
        // priority 2 position 0". The part " in ..." appears when a context is passed.
        g_Log.push_back("download " + std::to_string(static_cast<int>(type)) + " " + name +
                        (context ? " in " + *context : "") + " priority " +
                        std::to_string(static_cast<int>(priority)) + " position " +
                        std::to_string(static_cast<int>(position)));
        return next;
    }
    const ClientKit::DLC::DownloadingQueues& GetDonwloadingStatus() override { return queues; }
    const ClientKit::DLC::PackNames& GetDownloadedPacks() override { return packs; }
    void Reset() override {}
};

// Counts reloads of the texts as seen by a locale listener, which tells a finished download that
// reloads them from one that does not.
struct LocaleCount final : Localization::ILocaleListener {
    int changes = 0;
    void HandleLocaleChanged(const std::string&) override { ++changes; }
};

// Takes the place of the engine's native device query; SetUp installs it under the engine's method
// name.
std::int32_t Generation() {
    return g_Generation;
}

} // namespace Vorn::Tarnwick::Services::StartupTests

void RegisterOrdersTestClasses(ferrox::Image& image);

// The backend facade's image (the start-up names the player in it).
void RegisterStartupTestBackendImage(ferrox::Image& image) {
    using namespace Vorn;
    // These classes go into the backend facade's own image, separate from the play rules' image
    // that the next function extends.
    CoreLib::Serialization::RegisterSerializationClasses(image);
    Vornon::RegisterVornonMessageClasses(image);
    Vornon::RegisterServiceMessageClasses(image);
    Vornon::RegisterFrameClasses(image);
    Vornon::RegisterClientClasses(image);
    Vornon::RegisterFacadeClasses(image);
    Vornon::RegisterApiClasses(image);
}

// Added to the play rules' fixture image (RulesTestSupport.cpp calls it).
void RegisterStartupTestClasses(ferrox::Image& image) {
    using namespace Vorn;
    namespace T = Tarnwick::Services::StartupTests;
    // The start-up reaches many of its collaborators through run-time classes, so their
    // registrations are gathered here beside those of the service itself. A collaborator or fake
    // added to these tests needs its line here as well.
    RegisterOrdersTestClasses(image);
    Tarnwick::Game::Model::Orders::RegisterDirectiveOrderClasses(image);
    Tarnwick::Services::RegisterStartupStatusClasses(image);
    Tarnwick::Services::RegisterStartupServiceClasses(image);
    Tarnwick::Services::RegisterClientConfigurationClasses(image);
    Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
    Tarnwick::Services::RegisterStatusTrackerClasses(image);
    ClientKit::DLC::Services::RegisterNativeServiceClasses(image);
    ClientKit::Issues::RegisterIssuesClasses(image);
    ClientKit::Common::RegisterTimerClasses(image);
    Tarnwick::Game::Play::RegisterTutorialBridgeClasses(image);
    Tarnwick::Services::RegisterPlayOrdersSeamClasses(image);
    ferrox::RegisterInterface<Tarnwick::Game::Play::ISystemOperations>(image,
                                                                       "Vorn.Tarnwick.Game.Play");
    ferrox::RegisterInterface<ClientKit::Operations::IOperationsQueue>(image,
                                                                       "Vorn.ClientKit.Operations");
    ferrox::RegisterClass<ClientKit::Operations::OperationsQueue>(image,
                                                                  "Vorn.ClientKit.Operations");
    // The client configuration's backend section.
    ferrox::RegisterClass<ClientKit::VornOn::VornOnEnvironment>(image, "Vorn.ClientKit.VornOn");
    ferrox::RegisterInterface<ClientKit::Pushes::IClientPushTransmitter>(image,
                                                                         "Vorn.ClientKit.Pushes");
    ferrox::RegisterInterface<Tarnwick::Game::Operators::IVornOnRequests>(
        image, "Vorn.Tarnwick.Game.Operators");
    ferrox::RegisterInterface<Tarnwick::Game::Operators::IMailbox>(image,
                                                                   "Vorn.Tarnwick.Game.Operators");
    // The fakes get a namespace of their own in the image, so their names cannot collide with the
    // client's classes registered above.
    constexpr const char* ns = "Vorn.Tarnwick.Services.StartupTests";
    ferrox::RegisterClass<T::RecordingSystem>(image, ns);
    ferrox::RegisterClass<T::RecordingQueue>(image, ns);
    ferrox::RegisterClass<T::NamedQueue>(image, ns);
    ferrox::RegisterClass<T::FakeTracker>(image, ns);
    ferrox::RegisterClass<T::FakePort>(image, ns);
    ferrox::RegisterClass<T::FakeTime>(image, ns);
    ferrox::RegisterClass<T::FakeDigest>(image, ns);
    ferrox::RegisterClass<T::FakeOrders>(image, ns);
    ferrox::RegisterClass<T::FakeMailbox>(image, ns);
    ferrox::RegisterClass<T::FakePrefs>(image, ns);
    ferrox::RegisterClass<T::FakeTransmitter>(image, ns);
    ferrox::RegisterClass<T::FakeRequests>(image, ns);
    // Implements no interface, yet its registration matters: OpenStore finds StartProcessing
    // through this object's run-time class.
    ferrox::RegisterClass<T::FakeStore>(image, ns);
}

namespace Vorn::Tarnwick::Services::StartupTests {
namespace {

using StringMap = StartupTypes::StringMap;
using InitAction = StartupTypes::InitAction;

// Makes an initialisation action that does nothing but log: Logging("facebook") writes "init
// facebook" when invoked. The name travels as the bound object, because the function itself
// captures nothing.
ferrox::Ref<InitAction> Logging(const char* name) {
    return InitAction::Bind(ferrox::Ref<System::String>(S(name)), [](System::String* text) {
        g_Log.push_back(std::string("init ") + ferrox::ToUtf8(text));
    });
}

// Number of play-rules notifications the online fixture's factory has converted. Together with the
// digest's count it shows whether a notification was handled once or twice.
int g_Made = 0;

// Compares whole entries and not parts of them, so Count("load client.conf") would be zero while
// the entry with its address is in the log.
int Count(const std::string& entry) {
    return static_cast<int>(std::count(g_Log.begin(), g_Log.end(), entry));
}

// A small document that is accepted: both the Status and the Network section are present, and the
// maintenance switch holds one of its two allowed words.
const std::string kSoundConfiguration = R"({"Status": {"Maintenance": "OFF"}, "Network": {}})";

// Holds one set of collaborators for each test and leaves building the service to the test. A test
// can therefore change the tracker's answer, the reference writer or the frame timer first, and
// can build twice over the same collaborators to act out a restart.
class StartupServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Installs the fake device query ahead of any build, since the start-up decides from it
        // whether the device is supported.
        ferrox::AddInternalCall("OndraEngine.iPhone::get_generation()", &Generation);
        g_Generation = static_cast<std::int32_t>(iPhoneGeneration::iPhone6);
        g_Log.clear();
        steps.clear();
        // The sink captures the fixture, so it must be removed in TearDown before the fixture is
        // destroyed.
        Startup::SetStepSink([this](std::string_view step) { steps.emplace_back(step); });
        // Owned by the fixture and not by the service. Two services built in one test therefore
        // share the record, which is what makes the second one a restart and not a first start.
        status = ferrox::New<StartupStatus>();
        chain = ClientKit::Operations::OperationSet::New();
        mainQueue = ferrox::New<RecordingQueue>();
        version = ferrox::New<ClientKit::VornOn::ClientVersion>();
        configuration = ClientConfiguration::New();
        serializer = ClientKit::Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{});
        system = ferrox::New<RecordingSystem>();
        tracker = ferrox::New<FakeTracker>();
        answers = StringMap::New();
        events = Analytics::GameEvents::New();
        time = ferrox::New<FakeTime>();
        digest = ferrox::New<FakeDigest>();
        transmitter = ferrox::New<FakeTransmitter>();
        requests = ferrox::New<FakeRequests>();
        // Shows no dialog, but logs the issue's name and leaves the result handler unanswered. The
        // dispatcher gets the same command for both of its roles.
        auto show = ClientKit::Issues::IssueDialogCommand::Static(
            [](ferrox::Ref<ClientKit::Issues::Issue> issue,
               ferrox::Ref<ClientKit::Issues::IssueResultHandler>) {
                g_Log.push_back("issue " + U(issue->IssueName));
            });
        issues = ClientKit::Issues::IssueDispatcher::New(show, show);
        // Uses the key as the issue's name, so a log entry such as "issue UnsupportedDevice" names
        // the key the start-up asked for.
        issueFactory = StartupTypes::IssueFactory::Static([](ferrox::StringRef key) {
            auto issue = ClientKit::Issues::Issue::New();
            issue->IssueName = key;
            return issue;
        });
        map = std::make_shared<ClientKit::DLC::AssetsMap>();
        assetsMap = ClientKit::DLC::Services::IAssetsMap::New(map);
        // The capture copies the shared pointer, so the cacher goes on using the map made here
        // even when a test later puts another one into `map`.
        cacher = ClientKit::DLC::Services::PackCacherFactory::New([held = map] {
            return ClientKit::DLC::PackCacher::Create(held, "", {}, nullptr, nullptr, {});
        });
        // Logs each queue as it is made, before anything is put into it, and keeps it in g_Queues
        // so that a test can find it by name afterwards.
        queues = ClientKit::Operations::IOperationsQueueFactory::Static([](ferrox::StringRef name) {
            g_Log.push_back("queue " + U(name));
            auto queue = ferrox::New<NamedQueue>();
            queue->name = U(name);
            queue->set_id(name);
            g_Queues.push_back(queue);
            return ferrox::Ref<ClientKit::Operations::OperationsQueue>(queue.Get());
        });
        g_Made = 0;
        // Passes the notification through unchanged and counts it, so a digest entry can be
        // matched with one conversion.
        notifications = Notifications::PlayRulesNotificationFactory::Static(
            [](ferrox::Ref<Notifications::GameNotification> n) {
                ++g_Made;
                return ferrox::Ref<System::Object>(n.Get());
            });
    }
    // The step sink, the notification handler and the queue list are process-wide. If left in
    // place they would carry references to this test's objects into the next one, and the sink
    // would call into a destroyed fixture.
    void TearDown() override {
        Startup::SetStepSink({});
        Startup::DropRulesNotificationHandler();
        g_Queues.clear();
    }

    // Builds a service over the current fixture members. A second call gives a new service with
    // the same progress record, event set and rules, as a restart does, while the small fakes
    // created inline are new each time.
    ferrox::Ref<StartupService> Build() {
        ferrox::ObjectRef none;
        return StartupService::New(
            status, chain, ferrox::ObjectRef(mainQueue.Get()), version, configuration,
            S("https://cfg.example/Clients/tag"), Logging("analytics"), Logging("nanigans"),
            Logging("adx"), Logging("adjust"), Logging("adcolony"), Logging("flurry"),
            Logging("playhaven"), Logging("mopub"), Logging("facebook"), Logging("pushes"),
            Logging("game time"), Logging("help desk"), cacher, ferrox::ObjectRef(tracker.Get()),
            queues, ferrox::ObjectRef(system.Get()), answers, issueFactory,
            ferrox::ObjectRef(issues.Get()), ferrox::ObjectRef(time.Get()), none,
            ferrox::ObjectRef(ferrox::New<FakeStore>().Get()), {},
            ferrox::ObjectRef(world.reference.Get()),
            writer ? writer : ferrox::ObjectRef(world.reference.Get()),
            ferrox::ObjectRef(serializer.Get()), world.rules, {}, {},
            ferrox::ObjectRef(ferrox::New<FakeMailbox>().Get()), ferrox::ObjectRef(digest.Get()),
            ferrox::ObjectRef(notifications.Get()), none, none, ferrox::ObjectRef(time.Get()),
            ferrox::ObjectRef(ferrox::New<FakeOrders>().Get()), ferrox::ObjectRef(requests.Get()),
            ferrox::ObjectRef(ferrox::New<FakePort>().Get()), none,
            ferrox::ObjectRef(ferrox::New<FakePrefs>().Get()), events, {}, assetsMap, provider,
            ClientKit::DLC::Services::IAssetsDownloader::New(downloader),
            ferrox::ObjectRef(transmitter.Get()), {}, {}, frameTimer);
    }
    // Answers the newest load of "client.conf" with `text`.
    void AnswerConfiguration(const std::string& text = kSoundConfiguration) {
        // Searches from the newest load backwards. After a restart or a retry the older entry has
        // the same name, but its callback belongs to the earlier request.
        for (auto it = system->texts.rbegin(); it != system->texts.rend(); ++it)
            if (it->first == "client.conf") {
                it->second->Invoke(S(text));
                return;
            }
        FAIL() << "nothing asked for client.conf";
    }
    void AnswerABTests() {
        // A fatal assertion inside a helper leaves only the helper. The test itself runs on and
        // reports its own failures after this one.
        ASSERT_TRUE(system->onABTests);
        auto answer = StringMap::New();
        // The last part of each path serves as a version: ".../reference/1.4.2" gives the
        // reference version "1.4.2". The "colour" entry is no path and shows that other answers
        // are kept too.
        answer->Add(S("referencePath"), S("https://ref.example/reference/1.4.2"));
        answer->Add(S("clientDlcPath"), S("https://dlc.example/client/c-7"));
        answer->Add(S("contentDlcPath"), S("https://dlc.example/content/k-9"));
        answer->Add(S("colour"), S("blue"));
        system->onABTests->Invoke(answer);
    }
    void AnswerState() {
        ASSERT_TRUE(system->onState);
        auto response = ferrox::New<Game::Model::Orders::LoadStateOrderResponse>();
        // The answered state is the one from the play rules' fixture, so the steps after it work
        // on a real player.
        response->playState = world.state;
        try {
            system->onState->Invoke(response);
        } catch (const ferrox::ScriptException& e) {
            // The exception is caught here so that the failure can name the last log entry, which
            // points to the step that raised it; the bare exception would not.
            ADD_FAILURE() << "the player state's step raised " << ferrox::ExceptionMessage(e.Get())
                          << " after " << (g_Log.empty() ? "" : g_Log.back());
        }
    }
    // One whole pass: the intro, then every answer in turn.
    void RunPass() {
        // Each answer makes the chain issue the next request, so the helpers must run in this
        // order. Calling one too early fails, because its callback has not been saved yet.
        Analytics::Raise(events->OnIntroShown);
        AnswerConfiguration();
        AnswerABTests();
        AnswerState();
        // The handler is taken out and cleared before it is invoked. A restart is expected not to
        // ask for the alliance again, so a second pass finds nothing here and does not repeat the
        // old answer.
        if (ferrox::Ref<Game::Operators::TextHandler> answer = requests->onAlliance) {
            requests->onAlliance = nullptr;
            answer->Invoke(S("alliance-1"));
        }
    }

    Game::Model::Rules::Tests::World world;
    std::vector<std::string> steps;
    ferrox::Ref<StartupStatus> status;
    ferrox::Ref<ClientKit::Operations::OperationSet> chain;
    ferrox::Ref<RecordingQueue> mainQueue;
    ferrox::Ref<ClientKit::VornOn::ClientVersion> version;
    ferrox::Ref<ClientConfiguration> configuration;
    ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> serializer;
    ferrox::Ref<RecordingSystem> system;
    ferrox::Ref<FakeTracker> tracker;
    ferrox::Ref<StringMap> answers;
    ferrox::Ref<Analytics::GameEvents> events;
    ferrox::Ref<FakeTime> time;
    ferrox::Ref<FakeDigest> digest;
    ferrox::Ref<FakeTransmitter> transmitter;
    ferrox::Ref<FakeRequests> requests;
    ferrox::Ref<ClientKit::Issues::IssueDispatcher> issues;
    ferrox::Ref<StartupTypes::IssueFactory> issueFactory;
    ferrox::Ref<ClientKit::DLC::Services::IAssetsMap> assetsMap;
    std::shared_ptr<ClientKit::DLC::AssetsMap> map;
    std::shared_ptr<FakeDownloader> downloader = std::make_shared<FakeDownloader>();
    // The kind of object does not matter: a test compares it by identity to see whether the
    // start-up made it the asset bundles' provider.
    ferrox::ObjectRef provider = ferrox::ObjectRef(ferrox::New<FakeStore>().Get());
    // Empty by default, and Build then passes the world's reference. A test that sets it sends the
    // parsed tables into a store of its own.
    ferrox::ObjectRef writer;
    // Empty unless a test needs reports from other threads to be raised on a frame.
    ferrox::ObjectRef frameTimer;
    ferrox::Ref<ClientKit::DLC::Services::PackCacherFactory> cacher;
    ferrox::Ref<ClientKit::Operations::IOperationsQueueFactory> queues;
    ferrox::Ref<Notifications::PlayRulesNotificationFactory> notifications;
};

// Follows one first start in two halves, up to the request for the player state and from its
// answer to the end. The log is compared as a whole each time, so an extra, absent or moved
// request fails the test.
TEST_F(StartupServiceTest, TheChainAsksForEachStepInItsOrder) {
    ferrox::Ref<StartupService> service = Build();
    // Nothing but the frozen time sync until the intro has been shown.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"time frozen"}));
    Analytics::Raise(events->OnIntroShown);
    AnswerConfiguration();
    AnswerABTests();
    EXPECT_EQ(g_Log,
              (std::vector<std::string>{
                  "time frozen", "init facebook",
                  "load client.conf https://cfg.example/Clients/tag/client.conf", "init analytics",
                  "status check", "status tracking on", "port init", "authenticate", "ab tests",
                  "unzip reference.lzh https://ref.example/reference/1.4.2/reference.lzh",
                  "load clientAssetsMap.xml https://dlc.example/client/c-7/assetsMap.xml",
                  "load contentAssetsMap.xml https://dlc.example/content/k-9/assetsMap.xml",
                  "main queue: PackCacher", "player state"}));
    // The record shows how far the chain has come: the device check and the configuration are
    // behind it, while the player state has been asked for but not answered.
    EXPECT_TRUE(status->inited_pt1);
    EXPECT_TRUE(status->inited_pt2);
    EXPECT_FALSE(status->inited_pt3);
    EXPECT_EQ(U(version->referenceVersion), "1.4.2");
    EXPECT_EQ(U(version->clientDlcVersion), "c-7");
    EXPECT_EQ(U(version->contentDlcVersion), "k-9");
    // All four answers are kept, including the one the start-up itself has no path for.
    EXPECT_EQ(answers->Count(), 4);
    EXPECT_EQ(U(answers->get_Item(S("colour"))), "blue");

    // Cleared so that the second list holds just what the player state sets off.
    g_Log.clear();
    AnswerState();
    // (The recording mailbox answers at once, so each head fetch is queued before the status
    // fetch that asked for it.)
    const std::vector<std::string> expected = {"utc time",
                                               "init adcolony",
                                               "init flurry",
                                               "init playhaven",
                                               "init mopub",
                                               "init pushes",
                                               "init game time",
                                               "init nanigans",
                                               "init adx",
                                               "init adjust",
                                               "inventory shown",
                                               "queue postStartupChain",
                                               "player alliance",
                                               "postStartupChain queue: EmptyOperation",
                                               "postStartupChain queue: DelegateOperation",
                                               "sync pushes",
                                               "postStartupChain queue: EmptyOperation",
                                               "queue mailboxChain",
                                               "inbox status Notifications",
                                               "head Notifications",
                                               "mailboxChain queue: EmptyOperation",
                                               "mailboxChain queue: EmptyOperation",
                                               "inbox status Reports",
                                               "head Reports",
                                               "mailboxChain queue: EmptyOperation",
                                               "mailboxChain queue: EmptyOperation",
                                               "inbox status Boss",
                                               "head Boss",
                                               "mailboxChain queue: EmptyOperation",
                                               "mailboxChain queue: EmptyOperation",
                                               "postStartupChain queue: mailboxChain",
                                               "time unfrozen",
                                               "store open"};
    EXPECT_EQ(g_Log, expected);
    EXPECT_TRUE(status->inited_pt3 && status->inited_pt4 && status->inited_pt6 &&
                status->inited_pt7 && status->initComplete);
    EXPECT_FALSE(status->inited_pt5); // the alliance has not answered
    // One subscription for client pushes; the restart test checks that this number does not grow.
    EXPECT_EQ(transmitter->handlers, 1);
    ASSERT_FALSE(steps.empty());
    // Just the two ends are fixed, which leaves the step names between them free to change.
    EXPECT_EQ(steps.front(), "intro shown");
    EXPECT_EQ(steps.back(), "started");
}

// The start-up installs the exceptions filter with the client kit's timer: an exception the
// engine logs on another thread becomes an issue on the next frame, on the main thread.
TEST_F(StartupServiceTest, AnExceptionLoggedOnAnotherThreadBecomesAnIssueOnTheNextFrame) {
    ClientKit::Testing::FakeEngine engine;
    // Must be set before Build, which hands the timer to the exceptions filter.
    frameTimer = ferrox::ObjectRef(ClientKit::Common::Timer::Create().Get());
    ferrox::Ref<StartupService> service = Build();
    Analytics::Raise(events->OnIntroShown);
    g_Log.clear();
    std::thread worker([] {
        Diagnostics::OndraLogLogger::LogCallback(
            "Exception: off the main thread", "at Worker.Run ()", Diagnostics::LogType::Exception);
    });
    // Joined before the first check, so the exception has certainly been logged by then. That no
    // issue is showing yet means the report is waiting for a frame, not that the thread is late.
    worker.join();
    EXPECT_FALSE(issues->IsDispatching());
    // One frame raises the waiting report on this thread, where the issue dispatcher can then show
    // it.
    engine.Frame();
    EXPECT_TRUE(issues->IsDispatching());
    EXPECT_NE(std::find(g_Log.begin(), g_Log.end(), "issue UnhandledException"), g_Log.end());
}

TEST_F(StartupServiceTest, AnUnsupportedDeviceMakesNoRequest) {
    using G = iPhoneGeneration;
    for (G generation :
         {G::iPhone3G, G::iPhone3GS, G::iPodTouch3Gen, G::iPad1Gen, G::iPodTouch4Gen}) {
        SCOPED_TRACE(static_cast<int>(generation));
        g_Generation = static_cast<std::int32_t>(generation);
        g_Log.clear();
        // Each round gets its own record and dispatcher, because the issue shown in the round
        // before was never answered and would still be open in the old one.
        status = ferrox::New<StartupStatus>();
        auto show = ClientKit::Issues::IssueDialogCommand::Static(
            [](ferrox::Ref<ClientKit::Issues::Issue> issue,
               ferrox::Ref<ClientKit::Issues::IssueResultHandler>) {
                g_Log.push_back("issue " + U(issue->IssueName));
            });
        issues = ClientKit::Issues::IssueDispatcher::New(show, show);
        ferrox::Ref<StartupService> service = Build();
        Analytics::Raise(events->OnIntroShown);
        // The log ends with the issue: neither the social kit's initialisation nor the load of
        // client.conf has happened, and `inited_pt1` stays unset.
        EXPECT_EQ(g_Log, (std::vector<std::string>{"time frozen", "issue UnsupportedDevice"}));
        EXPECT_FALSE(status->inited_pt1);
        EXPECT_FALSE(StartupService::IsDeviceSupported(generation));
    }
    // The first iPhone and the first two iPod touch generations pass although the later iPhone 3G
    // does not. Support is thus no simple age limit, and an unknown device counts as supported.
    for (G generation : {G::Unknown, G::iPhone, G::iPodTouch1Gen, G::iPodTouch2Gen, G::iPhone4,
                         G::iPad2Gen, G::iPhone6Plus, G::iPadUnknown})
        EXPECT_TRUE(StartupService::IsDeviceSupported(generation)) << static_cast<int>(generation);
}

TEST_F(StartupServiceTest, AStatusThatStopsTheClientEndsTheChain) {
    // Set before the chain runs; the fake reads it at the moment of the check.
    tracker->passes = false;
    ferrox::Ref<StartupService> service = Build();
    Analytics::Raise(events->OnIntroShown);
    AnswerConfiguration();
    // Even switching on the status tracking, which normally follows directly, must not happen.
    EXPECT_EQ(g_Log.back(), "status check");
    EXPECT_EQ(Count("port init"), 0);
    EXPECT_EQ(Count("ab tests"), 0);
    EXPECT_TRUE(status->inited_pt2); // the configuration itself was taken
}

TEST_F(StartupServiceTest, AnUnsoundDocumentIsRefusedAndMayBeFetchedAgain) {
    // `why` is a fragment looked for in the details of the issue. The "neither" case expects the
    // Status message, so that section is checked before Network. Texts that cannot be parsed at
    // all expect the general refusal naming client.conf.
    const struct {
        const char* what;
        const char* text;
        const char* why;
    } cases[] = {{"no Status", R"({"Network": {}})", "no Status section"},
                 {"no Network", R"({"Status": {}})", "no Network section"},
                 {"neither", "{}", "no Status section"},
                 {"empty", "", "client.conf refused"},
                 {"cut short", R"({"Status": {"Maintenance": )", "client.conf refused"},
                 {"not a document", "<html>502</html>", "client.conf refused"},
                 {"a switch neither ON nor OFF",
                  R"({"Status": {"Maintenance": "YES"}, "Network": {}})",
                  "Status.Maintenance is not ON or OFF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        g_Log.clear();
        steps.clear();
        status = ferrox::New<StartupStatus>();
        configuration = ClientConfiguration::New();
        system = ferrox::New<RecordingSystem>();
        // The dialog command's function captures nothing, so the shown issue reaches the test
        // through a static, emptied at the start of each round.
        static ferrox::Ref<ClientKit::Issues::Issue> s_Shown;
        s_Shown = nullptr;
        auto show = ClientKit::Issues::IssueDialogCommand::Static(
            [](ferrox::Ref<ClientKit::Issues::Issue> issue,
               ferrox::Ref<ClientKit::Issues::IssueResultHandler>) { s_Shown = issue; });
        issues = ClientKit::Issues::IssueDispatcher::New(show, show);
        ferrox::Ref<StartupService> service = Build();
        Analytics::Raise(events->OnIntroShown);
        AnswerConfiguration(c.text);
        EXPECT_FALSE(configuration->IsLoaded());
        EXPECT_EQ(Count("status check"), 0);
        // Checked apart from the dialog: whoever watches the start's steps is told of the refusal
        // as well.
        EXPECT_NE(std::find(steps.begin(), steps.end(), "client configuration refused"),
                  steps.end());
        // Moving the issue out leaves the static empty, so it does not hold the issue beyond this
        // round.
        ferrox::Ref<ClientKit::Issues::Issue> shown = std::move(s_Shown);
        ASSERT_TRUE(shown);
        EXPECT_EQ(U(shown->IssueName), "DownloadingFailed");
        EXPECT_TRUE(shown->CanBeRetried);
        EXPECT_NE(U(shown->Details).find(c.why), std::string::npos) << U(shown->Details);
        // Retrying fetches the document again; a sound one then carries the start on.
        system->texts.clear();
        ASSERT_TRUE(shown->OnRetry);
        // The list of loads was emptied just before, so AnswerConfiguration below succeeds only if
        // the retry really asked for the document again.
        shown->OnRetry->Invoke();
        AnswerConfiguration();
        EXPECT_TRUE(configuration->IsLoaded());
        // One check in all: the refused document caused none and the sound one exactly one.
        EXPECT_EQ(Count("status check"), 1);
    }
}

TEST_F(StartupServiceTest, AMissingPathInTheAnswerFailsTheStep) {
    ferrox::Ref<StartupService> service = Build();
    Analytics::Raise(events->OnIntroShown);
    AnswerConfiguration();
    g_Log.clear();
    auto answer = StringMap::New();
    answer->Add(S("referencePath"), S("https://ref.example/reference/1.4.2"));
    // The client DLC path is left out on purpose, while the other two are given.
    answer->Add(S("contentDlcPath"), S("https://dlc.example/content/k-9"));
    EXPECT_THROW(system->onABTests->Invoke(answer), ferrox::ScriptException);
    // Not even the reference, whose path is present, has been requested. The paths are thus read
    // before the first load is asked for, and a partial answer starts no download.
    EXPECT_TRUE(g_Log.empty()); // nothing further was asked for
}

TEST_F(StartupServiceTest, ARestartRepeatsThePhasesWithoutInitialisingAgain) {
    // Kept alive while the second service runs, so the test also covers an old service that still
    // exists beside the new one.
    ferrox::Ref<StartupService> first = Build();
    RunPass();
    ASSERT_EQ(Count("store open"), 1);
    // Set because RunPass answers the alliance request. The second pass is therefore expected to
    // skip that request altogether.
    ASSERT_TRUE(status->inited_pt5);

    g_Log.clear();
    ferrox::Ref<StartupService> second = Build();
    RunPass();
    // rfind with position 0 matches at the very beginning, so any entry starting with "init " is
    // an initialisation that was wrongly repeated.
    for (const std::string& entry : g_Log)
        EXPECT_EQ(entry.rfind("init ", 0), std::string::npos) << entry;
    for (const char* once :
         {"inventory shown", "player alliance", "queue mailboxChain", "inbox status Boss"})
        EXPECT_EQ(Count(once), 0) << once;
    // These belong to each pass. The exact count of one also catches the old service reacting to
    // the second pass's events beside the new one.
    for (const char* again :
         {"load client.conf https://cfg.example/Clients/tag/client.conf", "status check",
          "port init", "authenticate", "ab tests",
          "unzip reference.lzh https://ref.example/reference/1.4.2/reference.lzh",
          "main queue: PackCacher", "player state", "utc time", "queue postStartupChain",
          "sync pushes", "time unfrozen", "store open"})
        EXPECT_EQ(Count(again), 1) << again;
    EXPECT_EQ(transmitter->handlers, 1);

    // Each service started once: a later intro event starts nothing.
    g_Log.clear();
    // Both services are still alive and share this event set, yet neither may begin its chain a
    // second time.
    Analytics::Raise(events->OnIntroShown);
    EXPECT_TRUE(g_Log.empty());

    // One handler on the rules: a new notification becomes one digest entry, not two.
    g_Made = 0;
    digest->appended = 0;
    world.rules->CreateNotification(ferrox::New<LevelUpNotification>());
    EXPECT_EQ(g_Made, 1);
    EXPECT_EQ(digest->appended, 1);
}

// A start is set off by the intro event and a restart by building a new service, so both interface
// operations answer with a script exception.
TEST_F(StartupServiceTest, TheInterfaceOperationsAreNotCarriedOut) {
    ferrox::Ref<StartupService> service = Build();
    EXPECT_THROW(service->StartupGame(), ferrox::ScriptException);
    EXPECT_THROW(service->RestartGame(), ferrox::ScriptException);
}

// The texts the chain asked for, answered by name.
void AnswerText(RecordingSystem& system, const std::string& name, const std::string& text) {
    // Takes the first load with the name, unlike AnswerConfiguration. That is enough here, because
    // the test uses a new recording system for each case and so has no older load of the same
    // name.
    for (const auto& [asked, handler] : system.texts)
        if (asked == name) {
            handler->Invoke(S(text));
            return;
        }
    // A non-fatal failure: the test continues, and its later checks show what the unanswered text
    // would have brought.
    ADD_FAILURE() << "nothing asked for " << name;
}

TEST_F(StartupServiceTest, TheConfigurationAndMapsArriveAndThePackReloadsTheTexts) {
    struct Case {
        const char* name;
        bool downloads; // false: the pack is present already
    };
    for (const Case& c : {Case{"present", false}, Case{"downloaded", true}}) {
        SCOPED_TRACE(c.name);
        g_Log.clear();
        // New for each case, so that the list of loads holds no callbacks from the previous
        // round's service.
        system = ferrox::New<RecordingSystem>();
        map = std::make_shared<ClientKit::DLC::AssetsMap>();
        assetsMap = ClientKit::DLC::Services::IAssetsMap::New(map);
        // An empty store takes the parsed tables. Finding the default game in it later proves that
        // it came from the answered text and not from the fixture's own reference.
        auto store = ferrox::New<ClientKit::Reference::Reference>();
        writer = ferrox::ObjectRef(store.Get());
        auto downloading = std::make_shared<FakeDownloading>();
        // A null download tells the fake that the pack is present; see `next` there.
        downloader->next = c.downloads ? downloading : nullptr;
        auto locale = std::make_shared<LocaleCount>();
        Localization::Strings::RegisterLocaleListener(locale);
        // The provider is process-wide. It is cleared first, so that a value found at the end can
        // only come from this round.
        ClientKit::DLC::AssetBundlesFacade::set_provider(nullptr);

        ferrox::Ref<StartupService> service = Build();
        Analytics::Raise(events->OnIntroShown);
        AnswerConfiguration();
        AnswerABTests();
        AnswerText(*system, "reference.lzh",
                   "<reference><t><records>" + Game::Model::Rules::Tests::BaseRecords() +
                       "</records></t></reference>");
        // The answered text has been parsed into the writer as soon as its callback returns.
        EXPECT_NE(
            store->FindEntity(ferrox::ClassOf<Game::Model::Reference::Game::GameRef>(), u"default"),
            nullptr);
        AnswerText(*system, "clientAssetsMap.xml",
                   R"(<AssetsMap><Pack name="client" hash="1" size="3"/></AssetsMap>)");
        // The client map alone is not enough to ask for the localization pack; the request waits
        // for the content map as well.
        EXPECT_EQ(Count("download 3 localization_pack priority 2 position 0"), 0);
        AnswerText(*system, "contentAssetsMap.xml",
                   R"(<AssetsMap><Pack name="content" hash="2" size="4"/></AssetsMap>)");
        // Both maps, client first, and then the pack at the head of the queue.
        EXPECT_EQ(map->AllPacksWithHashedName(),
                  (ClientKit::DLC::Strings{"client_1", "content_2"}));
        // Expected in both cases: a pack that is already present is requested all the same, and
        // the fake then returns no download object.
        EXPECT_EQ(Count("download 3 localization_pack priority 2 position 0"), 1);
        // A download that is merely running must not reload the texts; the reload comes with its
        // completion.
        downloading->Move(OperationStatus::Executing);
        EXPECT_EQ(locale->changes, 0);
        // In the "present" case nobody has subscribed to this object, so moving it calls no
        // handler and the expected number of changes stays zero.
        downloading->Move(OperationStatus::Finalized);
        EXPECT_EQ(locale->changes, c.downloads ? 1 : 0);
        // The provider is installed together with the reload, so in the "present" case it stays as
        // cleared above.
        EXPECT_EQ(ClientKit::DLC::AssetBundlesFacade::provider().Get(),
                  c.downloads ? provider.Get() : nullptr);
        // The listener list and the provider outlive the test, so both are restored before the
        // next round or test.
        Localization::Strings::UnregisterLocaleListener(locale.get());
        ClientKit::DLC::AssetBundlesFacade::set_provider(nullptr);
    }
}

TEST_F(StartupServiceTest, OnlyAnAdminPushSynchronisesThePendingPushes) {
    ferrox::Ref<StartupService> service = Build();
    RunPass();
    // The handler the start-up subscribed after the player state arrived; the test calls it
    // directly in place of a real push.
    ASSERT_TRUE(transmitter->last);
    g_Log.clear();
    // An ordinary notification push goes through the same handler and must leave no trace in the
    // log.
    transmitter->last->Invoke(ferrox::Ref<ClientKit::Pushes::ClientPush>(
        ferrox::New<Game::Model::Pushes::NotificationPush>().Get()));
    EXPECT_TRUE(g_Log.empty());
    transmitter->last->Invoke(ferrox::Ref<ClientKit::Pushes::ClientPush>(
        ferrox::New<Game::Model::Pushes::AdminPush>().Get()));
    // The same entry as in the start itself, now caused by the push alone, because the log was
    // emptied after the pass.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"sync pushes"}));
}

TEST_F(StartupServiceTest, ThePostStartUpQueueRaisesTheAllianceAndLoadedEvents) {
    // Static because the handlers below capture nothing; cleared in case the test is repeated in
    // one process.
    static std::vector<std::string> raised;
    raised.clear();
    // Combine adds to the handlers the event already has. A plain assignment would remove them.
    events->OnClientLoaded = ferrox::corlib::Combine(
        events->OnClientLoaded,
        System::Action<>::Static([] { raised.push_back("client loaded"); }));
    events->OnLoadComplete = ferrox::corlib::Combine(
        events->OnLoadComplete,
        Analytics::GameEventTypes::OnPlayRules::Static(
            [](ferrox::Ref<Game::Model::Rules::PlayRules> rules) {
                // The two texts differ so that an event raised without the play rules fails the
                // comparison.
                raised.push_back(rules ? "load complete with the rules" : "load complete");
            }));
    events->OnAllianceInfoRecieved =
        ferrox::corlib::Combine(events->OnAllianceInfoRecieved,
                                Analytics::GameEventTypes::OnAllianceInfo::Static(
                                    [](ferrox::Ref<System::Object>, ferrox::Ref<System::Object>) {
                                        raised.push_back("alliance info");
                                    }));
    ferrox::Ref<StartupService> service = Build();
    RunPass(); // the alliance answered too
    ferrox::Ref<NamedQueue> post;
    // Keeps the last match, and the list is in order of creation, so the newest queue of that name
    // is the one examined.
    for (const ferrox::Ref<NamedQueue>& queue : g_Queues)
        if (queue->name == "postStartupChain")
            post = queue;
    ASSERT_TRUE(post);
    // Nothing is raised until the queue runs its entries.
    EXPECT_TRUE(raised.empty());
    // Executes the delegate operations in their queued order and skips the fakes' empty operations
    // and the nested mailbox chain. The events compared below therefore come from the delegates
    // alone.
    for (const ferrox::Ref<System::Object>& entry : post->entries)
        if (dynamic_cast<Ops::DelegateOperation*>(entry.Get()))
            dynamic_cast<Ops::IOperation*>(entry.Get())->Execute();
    EXPECT_EQ(raised, (std::vector<std::string>{"client loaded", "load complete with the rules",
                                                "alliance info"}));
    EXPECT_NE(std::find(steps.begin(), steps.end(), "client loaded"), steps.end());
}

// The offline start over a data folder the sample tool wrote: its client configuration below the
// data folder and its built-in "contentAssetsMap" text (read from the tool's copy of it), with the
// real reference store, configuration reader, asset map and play rules. The "reference" text is
// the play rules' fixture game: the sample's entity catalogue cannot make a new player's state
// yet (its default game has new-game facilities without a first upgrade and no team presets),
// so the fixture's game is given the team presets a new player needs.
namespace fs = std::filesystem;

// Gives an empty string for a file that cannot be opened, so a caller cannot tell it from an empty
// file. That suits failure messages, where a log may not exist.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Read anew each time the engine is asked for its data path, so a test can point it elsewhere
// after SetUp.
fs::path g_DataPath;
ferrox::ObjectRef DataPath() {
    return ferrox::ObjectRef(ferrox::NewString(g_DataPath.string()).Get());
}
// Counts how often OnClientLoaded was raised: one for each completed start, and none when a start
// fails on the way.
int g_Loaded = 0;
int g_Made2 = 0;

// The sample content is written once for the whole suite, as running the tool for each test would
// repeat the same work. The stores, rules, configuration and events are new for each test, so one
// start cannot colour the next.
class OfflineStartupTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run at the same time out of each other's
        // folders. A folder left by an earlier process with the same id is removed first.
        s_Root = fs::temp_directory_path() / ("startup-offline-" + std::to_string(::getpid()));
        fs::remove_all(s_Root);
        // Both outputs of the tool go to a log beside the folder and not inside it: the shell
        // opens the log before the tool runs, when the folder has just been removed.
        const std::string command = std::string(TARNWICK_SAMPLE_CONTENT_TOOL) + " " +
                                    (s_Root / "sample").string() + " > " +
                                    (s_Root.string() + ".log") + " 2>&1";
        // A failure is just noted here. SetUp then fails each test and prints the tool's log as
        // the reason.
        s_Written = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() {
        fs::remove_all(s_Root);
        fs::remove(s_Root.string() + ".log");
    }
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so no test works on
        // half-written content.
        ASSERT_TRUE(s_Written) << ReadText(s_Root.string() + ".log");
        ferrox::AddInternalCall("OndraEngine.Application::get_dataPath()", &DataPath);
        g_DataPath = s_Root / "sample" / "Data";
        const fs::path sample = s_Root / "sample";
        StartupServiceOffline::SetTextResources(
            [sample](std::string_view name) -> std::optional<std::string> {
                // Logged with the other calls, which lets the first test place the two reads among
                // the remaining steps.
                g_Log.push_back("resource " + std::string(name));
                // The fixture's game entity gets an extra attribute, since a new player's state
                // needs team presets.
                if (name == "reference")
                    return "<reference><t><records>" +
                           Game::Model::Rules::Tests::BaseRecords("team_presets_count=\"3\" ") +
                           "</records></t></reference>";
                if (name == "contentAssetsMap")
                    return ReadText(sample / "served" / "contentAssetsMap.xml");
                // Any other name counts as a resource that does not exist, and the start-up turns
                // that into an exception naming it.
                return std::nullopt;
            });
        g_Log.clear();
        g_Loaded = 0;
        g_Made2 = 0;
        steps.clear();
        Startup::SetStepSink([this](std::string_view step) { steps.emplace_back(step); });
        reference = ferrox::New<ClientKit::Reference::Reference>();
        // These rules are not the world's: they read the empty store made just above, which the
        // start has to fill before a player state can be made. The world lends its clock only.
        rules = Game::Model::Rules::PlayRules::New({}, reference.Get(), world.clock.Get(), nullptr);
        configuration = ClientConfiguration::New();
        serializer = ClientKit::Serialization::MarlJSONSerializer::New(
            {}, std::vector<const ferrox::Class*>{});
        events = Analytics::GameEvents::New();
        events->OnClientLoaded =
            ferrox::corlib::Combine(events->OnClientLoaded, System::Action<>::Static([] {
                                        ++g_Loaded;
                                        // Written into the common log besides being counted, so
                                        // that its place before "store open" can be checked.
                                        g_Log.push_back("client loaded");
                                    }));
        digest = ferrox::New<FakeDigest>();
        map = std::make_shared<ClientKit::DLC::AssetsMap>();
        auto show = ClientKit::Issues::IssueDialogCommand::Static(
            [](ferrox::Ref<ClientKit::Issues::Issue>,
               ferrox::Ref<ClientKit::Issues::IssueResultHandler>) {});
        issues = ClientKit::Issues::IssueDispatcher::New(show, show);
    }
    void TearDown() override {
        // An empty function brings back the engine's resources. The source, the step sink and the
        // notification handler are all process-wide and would otherwise reach into later tests.
        StartupServiceOffline::SetTextResources({});
        Startup::SetStepSink({});
        Startup::DropRulesNotificationHandler();
    }
    // Makes a factory that logs "made ..." and returns null. For the alliance digest this also
    // takes the branch in which there is no digest to set an alliance on.
    static ferrox::Ref<StartupTypes::ObjectFactory> Made(const char* what) {
        return StartupTypes::ObjectFactory::Bind(
            ferrox::Ref<System::String>(S(what)), [](System::String* name) {
                g_Log.push_back(std::string("made ") + ferrox::ToUtf8(name));
                return ferrox::Ref<System::Object>();
            });
    }
    ferrox::Ref<StartupServiceOffline> Build() {
        ferrox::ObjectRef none;
        auto factory = Notifications::PlayRulesNotificationFactory::Static(
            [](ferrox::Ref<Notifications::GameNotification> n) {
                ++g_Made2;
                return ferrox::Ref<System::Object>(n.Get());
            });
        // One reference object is passed both as the store and as its writer, so the player state
        // finds the tables the first step parsed. The leaderboard factory is passed too, but the
        // offline start never invokes it and the expected log has no entry for it.
        return StartupServiceOffline::New(
            configuration, ClientKit::Operations::OperationSet::New(), none, StringMap::New(),
            StartupTypes::IssueFactory::Static([](ferrox::StringRef key) {
                auto issue = ClientKit::Issues::Issue::New();
                issue->IssueName = key;
                return issue;
            }),
            ferrox::ObjectRef(issues.Get()), none, none,
            ferrox::ObjectRef(ferrox::New<FakeStore>().Get()), {},
            ferrox::ObjectRef(reference.Get()), ferrox::ObjectRef(reference.Get()),
            ferrox::ObjectRef(serializer.Get()), rules, Made("alliance digest"), Made("war digest"),
            none, ferrox::ObjectRef(digest.Get()), ferrox::ObjectRef(factory.Get()),
            Made("leaderboards"), Made("push handler"), Made("game timer"), none,
            S("https://content.example/"), ferrox::ObjectRef(ferrox::New<FakePrefs>().Get()),
            ClientKit::DLC::Services::IAssetsMap::New(map), events);
    }

    // Shared by the suite's static set-up and all its tests; `s_Written` stays false unless the
    // tool has ended with status zero.
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    Game::Model::Rules::Tests::World world;
    std::vector<std::string> steps;
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<Game::Model::Rules::PlayRules> rules;
    ferrox::Ref<ClientConfiguration> configuration;
    ferrox::Ref<ClientKit::Serialization::MarlJSONSerializer> serializer;
    ferrox::Ref<Analytics::GameEvents> events;
    ferrox::Ref<FakeDigest> digest;
    std::shared_ptr<ClientKit::DLC::AssetsMap> map;
    ferrox::Ref<ClientKit::Issues::IssueDispatcher> issues;
};

TEST_F(OfflineStartupTest, TheSampleDataFolderStartsTheClientInTheConstructor) {
    ferrox::Ref<StartupServiceOffline> service;
    try {
        service = Build();
    } catch (const ferrox::ScriptException& e) {
        // Adds the steps reached so far: as each one is reported before its work, the last name is
        // the step that raised the exception.
        FAIL() << e.Get()->GetClass()->name << ": " << ferrox::ExceptionMessage(e.Get())
               << " after " << testing::PrintToString(steps) << "\n"
               << U(e.Get()->get_StackTrace());
    }
    EXPECT_EQ(g_Loaded, 1); // before any intro event
    // The list is complete: wiring the handlers and opening the store have no step name of their
    // own.
    EXPECT_EQ(steps,
              (std::vector<std::string>{"offline", "game configuration", "client configuration",
                                        "player state", "content assets map", "client loaded"}));
    // The store opens last, after the client has loaded, as online.
    EXPECT_EQ(g_Log, (std::vector<std::string>{"resource reference", "resource contentAssetsMap",
                                               "made push handler", "made game timer",
                                               "inventory shown", "made alliance digest",
                                               "made war digest", "client loaded", "store open"}));
    // The rules began without any of this, so the play state and the configuration come from the
    // start itself.
    ASSERT_TRUE(rules->GetPlayState());
    ASSERT_TRUE(rules->GetConfig());
    EXPECT_TRUE(configuration->Get());
    EXPECT_FALSE(map->AllPacksWithHashedName().empty());

    // A second start over the same store: parsed again, one notification handler.
    ferrox::Ref<StartupServiceOffline> again = Build();
    // Both starts raise the same event set, so the counter goes from one to two.
    EXPECT_EQ(g_Loaded, 2);
    rules->CreateNotification(ferrox::New<LevelUpNotification>());
    // With two handlers subscribed, this single notification would be converted and appended
    // twice.
    EXPECT_EQ(g_Made2, 1);
    EXPECT_EQ(digest->appended, 1);
}

// The host's -settled: the new player starts past the tutorial with more of every currency; a
// plain start keeps the new player's first tutorial step and the new-game amounts.
TEST_F(OfflineStartupTest, ASettledStartPutsTheNewPlayerPastTheTutorial) {
    using Game::Model::Enums::Resource;
    using Game::Model::Tutorial::Enums::TutorialStep;
    // Reads the current amount on each call. If the resources hold no money entry, the result
    // stays zero.
    const auto money = [this] {
        std::int32_t amount = 0;
        rules->GetPlayerResources()->TryGetValue(Resource::Money, &amount);
        return amount;
    };
    // The flag is process-wide, and the comparison makes sense only if the first start is a plain
    // one.
    ASSERT_FALSE(OfflineSettledStart());
    // The returned service is not needed: the start has done its work on the rules by the time
    // Build returns.
    Build();
    ASSERT_TRUE(rules->GetTutorialState());
    EXPECT_NE(rules->GetTutorialState()->currentStep, TutorialStep::Complete);
    // Saved before the second start, which gives the same rules a new default state.
    const std::int32_t newGameMoney = money();
    SetOfflineSettledStart(true);
    try {
        Build();
    } catch (const ferrox::ScriptException& e) {
        // FAIL leaves the test at once, so the flag must be switched off before it; otherwise
        // later tests would start with a settled player.
        SetOfflineSettledStart(false);
        FAIL() << e.Get()->GetClass()->name << ": " << ferrox::ExceptionMessage(e.Get());
    }
    SetOfflineSettledStart(false);
    EXPECT_EQ(rules->GetTutorialState()->currentStep, TutorialStep::Complete);
    // Compared with the first start and not with a fixed number, so the test holds for any
    // new-game amount in the fixture. If that were 1000, settling would bring it to 51000.
    EXPECT_GT(money(), newGameMoney);
}

TEST_F(OfflineStartupTest, AMissingClientConfigurationIsAClearErrorAndNothingLoads) {
    // Takes effect although SetUp has finished, since the path is read when the start-up asks for
    // it.
    g_DataPath = s_Root / "no-such-data";
    std::string message;
    try {
        Build();
    } catch (const ferrox::ScriptException& e) {
        message = ferrox::ExceptionMessage(e.Get());
    }
    // Looks for the end of the path alone, because the part before it contains the process id.
    EXPECT_NE(message.find("no-such-data/Assets/Configs/Resources/client.conf"), std::string::npos)
        << message;
    // The game configuration had already been parsed at this point, but the loaded event comes
    // after all loading steps and so was never raised.
    EXPECT_EQ(g_Loaded, 0);
}

} // namespace
} // namespace Vorn::Tarnwick::Services::StartupTests
