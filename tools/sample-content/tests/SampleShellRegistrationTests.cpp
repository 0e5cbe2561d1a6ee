// The sample's system dialogs through the shell's own registrations: a prefab factory over the
// sample's resources stands where the content's asset provider will, the catalogue is the one
// the tool wrote, and the commands the issue dispatcher resolves show the dialogs under "UI2D",
// fill them and report the player's answer.
#include "SampleContent.h"
#include "SampleDialogSlide.h"
#include "SharedSample.h"

#include "ClientKit/Issues/Issue.h"
#include "ClientKit/Operations/EmptyOperation.h"
#include "ClientKit/Operations/IOperation.h"
#include "ClientKit/Operations/OperationSet.h"
#include "ClientKit/Timer/Timer.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/Object.h"
#include "Core/Files/FileUtilities.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxScriptingBridge.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "Foundation/Plexa/Collections/Generic/LinqList.h"
#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Localization/LocalizationManager.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Persistence/PersistentManager.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Services/Events/GameEvents.h"
#include "Services/Startup/StartupStatus.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/Appearances/Appearances.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/Blockers.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/InputCommands.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/SystemDialogs.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Shell/Screens/DownloadingDialog.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "UI/Shell/Screens/StartupScreen.h"
#include "UI/Shell/Views/ScreenBlockerView.h"
#include "UI/Shell/Views/SimpleItems.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace sample_shell_testing {

namespace appearances = Vorn::Tarnwick::UIIoC::Common::Views::Appearances;
namespace prefabs = Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory;
// The names the appearance event macros use.
namespace ViewModels = Vorn::Tarnwick::UIIoC::Common::ViewModels;
using appearances::AppearanceEvent;

// The fakes and callbacks append short tokens here, each ended by a space, so a test can compare a
// whole run of events as one string, order included. SetUp empties it, and tests clear it again
// just before the step they check so that earlier tokens don't mix in.
static std::string s_log;
// Set by SetUp from the sample's "mainData" before any test body runs. The prefab factory reads it
// through this pointer, so no prefab can be asked for before that.
static ResourceManager* s_resources = nullptr;
// The last object the prefab factory made.
static ferrox::Ref<OndraEngine::GameObject> s_made;

// The click blocker behind the dialogs.
class LoggedBlocker final : public System::Object, public appearances::IAppearance {
    // Stands in for the real click blocker and only records when it is opened and closed. That
    // lets a test check the order against other tokens, for example that the blocker closes before
    // the answer is reported.
    FERROX_CLASS(LoggedBlocker, System::Object)
public:
    LoggedBlocker() = default;
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override { s_log += "blocker-open "; }
    void Close() override { s_log += "blocker-close "; }
    void Destroy() override {}
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_DECLARE_FIELD)
};
FERROX_DESCRIBE(LoggedBlocker) {
    VORN_APPEARANCE_EVENT_FIELDS(FERROX_RECORD_FIELD)
    builder.AddInterface(ferrox::ClassOf<appearances::IAppearance>());
}

// Instantiates the sample's prefab resources by name, as the content's prefab factory does.
class SamplePrefabFactory final : public System::Object, public prefabs::IPrefabFactory {
    FERROX_CLASS(SamplePrefabFactory, System::Object)
public:
    SamplePrefabFactory() = default;
    // Looks a prefab up in the resource map and returns the scripting wrapper of the stored object
    // itself, not a copy. The result is null when the name is unknown or when the resource found
    // is not a GameObject.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        std::string key = ferrox::ToUtf8(name);
        // The lookup key is the lowered name: "RegionLockedDialog" is searched as
        // "regionlockeddialog". Callers can therefore keep the mixed-case names.
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        // The range can hold several resources under one path. Only its first entry is tried, so
        // if that one is of another type the answer is null even when a later entry would fit.
        const ResourceManager::Range range = s_resources->GetPathRange(key);
        if (range.first == range.second)
            return nullptr;
        auto* stored = dynamic_cast<GameObject*>(
            GetPersistentManager()->ReadObject(range.first->second.instanceID));
        return stored == nullptr
                   ? nullptr
                   : OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(stored));
    }
    // Lookup and cloning in one call. An unknown name gives null and leaves s_made as it was,
    // since InstantiatePrefab is then not reached.
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        ferrox::Ref<OndraEngine::GameObject> prefab = CreatePrefab(name);
        return prefab ? InstantiatePrefab(prefab.Get(), parent) : nullptr;
    }
    ferrox::Ref<OndraEngine::GameObject>
    InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform* parent) override {
        // The wrapper is turned back into the native object through its instance ID, because
        // CloneObject works on the native side. A null prefab, an ID that finds nothing and an
        // object of another type all end up as a null "stored", and so as a null result.
        auto* stored = dynamic_cast<GameObject*>(
            prefab == nullptr ? nullptr : FindObjectByInstanceIDNoLock(prefab->GetInstanceID()));
        auto* native =
            stored == nullptr ? nullptr : dynamic_cast<GameObject*>(CloneObject(*stored));
        if (native == nullptr)
            return nullptr;
        ferrox::Ref<OndraEngine::GameObject> made =
            OndraEngine::As<OndraEngine::GameObject>(GetScriptingWrapperForObject(native));
        // Passing false keeps the prefab's own local position, rotation and scale under the new
        // parent instead of preserving its place in the world. With a null parent the clone stays
        // at the root of the scene, which the start-up screen test checks.
        made->get_transform()->SetParent(parent, false);
        // Kept for objects that are not placed under "UI2D", which Shown() cannot find. Each
        // successful instantiation overwrites it, so it must be read before another prefab is
        // made.
        s_made = made;
        return made;
    }
};
FERROX_DESCRIBE(SamplePrefabFactory) {
    builder.AddInterface(ferrox::ClassOf<prefabs::IPrefabFactory>());
}

// A download whose status and progress the test sets.
class SampleOperation final : public System::Object,
                              public Vorn::ClientKit::Operations::IOperation {
    // Nothing is downloaded: Execute, Terminate and Assign are empty. A test moves the operation
    // along by writing the fields, which notifies nobody, or by calling SetStatus, which does
    // notify.
    FERROX_CLASS(SampleOperation, System::Object)
public:
    using Status_ = Vorn::ClientKit::Operations::OperationStatus;
    SampleOperation() = default;
    Status_ status = Status_::Executing;
    float progress = 0.0f;
    std::int64_t totalSize = 0;
    ferrox::Ref<Vorn::ClientKit::Operations::StatusChangedHandler> onStatusChanged;
    // The new status is stored before the handlers run, so a handler that asks Status() already
    // gets it. The handlers run inside this call, which lets a test check what has or has not
    // happened by the time it returns.
    void SetStatus(Status_ next) {
        status = next;
        if (onStatusChanged)
            onStatusChanged->Invoke(next);
    }
    void
    add_OnStatusChanged(ferrox::Ref<Vorn::ClientKit::Operations::StatusChangedHandler> h) override {
        // The handler starts out null, and Combine with null yields the added handler alone.
        // Removing the last one brings it back to null, hence the check in SetStatus.
        onStatusChanged = ferrox::corlib::Combine(onStatusChanged, h);
    }
    void remove_OnStatusChanged(
        ferrox::Ref<Vorn::ClientKit::Operations::StatusChangedHandler> h) override {
        onStatusChanged = ferrox::corlib::Remove(onStatusChanged, h);
    }
    void Execute() override {}
    void Terminate(ferrox::Ref<Vorn::ClientKit::Operations::TerminatedHandler>) override {}
    void Assign(ferrox::Ref<System::Object>) override {}
    Status_ Status() override { return status; }
    ferrox::StringRef Name() override { return ferrox::NewString("sample"); }
    ferrox::StringRef Code() override { return ferrox::NewString("sample"); }
    ferrox::Ref<System::Object> Queue() override { return nullptr; }
    std::int64_t TotalSize() override { return totalSize; }
    float Progress() override { return progress; }
    ferrox::StringRef ProgressLabelLocalized() override { return ferrox::NewString(""); }
};
FERROX_DESCRIBE(SampleOperation) {
    builder.AddInterface(ferrox::ClassOf<Vorn::ClientKit::Operations::IOperation>());
}

// Settings with nothing set: the A/B testing value reads as null and writes are dropped, so a
// value written by the code under test does not come back.
class QuietSettings final : public System::Object, public Vorn::Tarnwick::Services::ISettings {
    FERROX_CLASS(QuietSettings, System::Object)
public:
    QuietSettings() = default;
    ferrox::StringRef get_abTesting() override { return nullptr; }
    void set_abTesting(ferrox::StringRef) override {}
};
FERROX_DESCRIBE(QuietSettings) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Services::ISettings>());
}

// What an icon or texture binding factory hands back.
class NoteBinding final : public System::Object, public System::IDisposable {
    // Has nothing to release. The factories log at the moment of binding and return this only
    // because they must hand back a disposable object.
    FERROX_CLASS(NoteBinding, System::Object)
public:
    NoteBinding() = default;
    void Dispose() override {}
};
FERROX_DESCRIBE(NoteBinding) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
}

// "UINavigation" as a screen sees it: it notes the events dispatched to it.
class NoteNavigation final : public System::Object,
                             public Vorn::Tarnwick::UIIoC::Common::Fsm::IState {
    FERROX_CLASS(NoteNavigation, System::Object)
public:
    NoteNavigation() = default;
    void Enter() override {}
    void Exit() override {}
    // Logs the full class name of the event and reports it as handled, whatever the event is.
    // Tests search the log for the short class name, as the full one may carry a namespace. The
    // event must not be null, since its class is read.
    bool DispatchEvent(Vorn::Tarnwick::UIIoC::Common::Fsm::EventKind,
                       const ferrox::Ref<System::Object>& evt) override {
        s_log += std::string(evt->GetClass()->FullName()) + " ";
        return true;
    }
};
FERROX_DESCRIBE(NoteNavigation) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Common::Fsm::IState>());
}

namespace reference = Vorn::Tarnwick::Game::Model::Reference;

// The rules as the region-locked dialog reads them: where each mission is played.
class MissionPlaces final : public System::Object,
                            public Vorn::Tarnwick::Game::Model::Rules::IPlayInfo {
    FERROX_CLASS(MissionPlaces, System::Object)
public:
    MissionPlaces() = default;
    // Keyed by the mission object's address, not by its id, so two missions with equal ids are
    // separate entries. The map does not keep the mission alive; the test has to hold a reference
    // to it for as long as it is looked up.
    std::map<reference::Pve::PveMissionRef*, ferrox::Ref<reference::World::LocationRef>> where;
    ferrox::Ref<System::Action<>> changed;
    std::int32_t GetFacilityCount() override { return 0; }
    std::int32_t GetFacilityIncomePerHour() override { return 0; }
    ferrox::Ref<reference::World::LocationRef> GetLocationById(ferrox::StringRef) override {
        return nullptr;
    }
    float GetLocationProgress(ferrox::Ref<reference::World::LocationRef>) override { return 0; }
    bool IsLocationUnlocked(ferrox::Ref<reference::World::LocationRef>) override { return false; }
    ferrox::Ref<reference::Factions::FactionRef> GetActiveFaction() override { return nullptr; }
    std::int32_t GetPlayerHC() override { return 0; }
    void add_OnSomeStateChanged(const ferrox::Ref<System::Action<>>& h) override {
        changed = ferrox::corlib::Combine(changed, h);
    }
    void remove_OnSomeStateChanged(const ferrox::Ref<System::Action<>>& h) override {
        changed = ferrox::corlib::Remove(changed, h);
    }
    // The one rule with real data behind it; the other queries answer zero, false or null. A
    // mission that was not put into the map has no location and gives null.
    ferrox::Ref<reference::World::LocationRef>
    GetMissionLocation(reference::Pve::PveMissionRef* mission) override {
        auto it = where.find(mission);
        return it == where.end() ? nullptr : it->second;
    }
};
FERROX_DESCRIBE(MissionPlaces) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::Game::Model::Rules::IPlayInfo>());
}

using LocationHolder = Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<
    ferrox::Ref<reference::World::LocationRef>>;

class NoteGlobe final : public System::Object, public Vorn::Tarnwick::UIIoC::Game::Globe::IGlobe {
    FERROX_CLASS(NoteGlobe, System::Object)
public:
    NoteGlobe() = default;
    // The test and the dialog share this holder: the dialog writes the region into it, and the
    // test then reads it back to see where the globe was turned.
    ferrox::Ref<LocationHolder> center = LocationHolder::New();
    ferrox::Ref<System::Object> get_centerLocation() override { return center; }
};
FERROX_DESCRIBE(NoteGlobe) {
    builder.AddInterface(ferrox::ClassOf<Vorn::Tarnwick::UIIoC::Game::Globe::IGlobe>());
}

// An object without state that serves as the target when a handler is bound. The bound functions
// ignore it and write to s_log.
struct AnswerLog final : System::Object {
    FERROX_CLASS(AnswerLog, System::Object)
public:
    AnswerLog() = default;
};
FERROX_DESCRIBE(AnswerLog) {}

// Every fake defined in this namespace is registered here, so a class added above belongs in this
// list as well.
void RegisterShellRegistrationTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<LoggedBlocker>(image, "Tests");
    ferrox::RegisterClass<SamplePrefabFactory>(image, "Tests");
    ferrox::RegisterClass<AnswerLog>(image, "Tests");
    ferrox::RegisterClass<SampleOperation>(image, "Tests");
    ferrox::RegisterClass<QuietSettings>(image, "Tests");
    ferrox::RegisterClass<NoteBinding>(image, "Tests");
    ferrox::RegisterClass<NoteNavigation>(image, "Tests");
    ferrox::RegisterClass<MissionPlaces>(image, "Tests");
    ferrox::RegisterClass<NoteGlobe>(image, "Tests");
}

} // namespace sample_shell_testing

namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;
namespace common = Vorn::Tarnwick::UIIoC::Game::Common;
namespace issues = Vorn::ClientKit::Issues;
using sample_shell_testing::s_log;
using CRef = ferrox::Ref<Vorn::DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Reads the whole file in binary mode, so the bytes and line endings arrive as they are on disk. A
// file that cannot be opened yields an empty string rather than an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// These objects live outside the fixture because the factories registered in the container capture
// nothing and read them when they are called. SetUp fills them and TearDown clears them, so no
// test sees the objects of the one before.
ferrox::Ref<OndraEngine::GameObject> s_ui2D;
ferrox::Ref<sample_shell_testing::LoggedBlocker> s_blocker;
ferrox::Ref<Vorn::Tarnwick::Services::Analytics::GameEvents> s_events;
ferrox::Ref<Vorn::ClientKit::Common::Timer> s_timer;
ferrox::Ref<sample_shell_testing::SampleOperation> s_download;

// The sample content is written once for the whole suite, while the container, catalogue, 2D root
// and fakes are built anew for each test. Each test then resolves a command or factory from the
// container, drives it with clicks, frames or timer calls, and reads labels and s_log.
class SampleShellRegistrationTest : public EngineApiTest {
protected:
    static void SetUpTestSuite() {
        // The outcome is only stored here; SetUp asserts it, so each test reports the reason held
        // in s_Error when the sample could not be written.
        s_Written = sample_content::tests::OpenSample("sample-shell-dialogs", s_Root, s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    static void TearDownTestSuite() {
        // The engine side is taken down first, and the sample directory its files were read from
        // is closed after it.
        EngineApiTest::TearDownTestSuite();
        sample_content::tests::CloseSample(s_Root);
    }
    void SetUp() override {
        EngineApiTest::SetUp();
        // A fatal failure in SetUp makes the test framework skip the test body but still run
        // TearDown. TearDown therefore has to cope with fields that were never filled.
        ASSERT_TRUE(s_Written) << s_Error;
        const std::string data = (s_Root / "Data").string();
        // The object is read below by the relative name "mainData", so the current directory and
        // the allowed root both point at the sample's Data folder before that read.
        SetCurrentDirectory(data);
        PersistentManager& persistent = *GetPersistentManager();
        persistent.AddAllowedRoot(data);
        // The cast gives null both when nothing was read and when the object is of another type.
        // The assertion then stops the test before the prefab factory could use the pointer.
        sample_shell_testing::s_resources = dynamic_cast<ResourceManager*>(
            persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
        ASSERT_NE(sample_shell_testing::s_resources, nullptr);
        // The tool's own English catalogue.
        namespace L = Vorn::Localization;
        // The catalogue is served from memory under the name the manager itself uses for "en", and
        // no other language is provided. The getter is in place before the locale is chosen. The
        // texts the tests expect, such as "Error" or "LOADING", come from the sample's en.txt.
        auto files = std::make_shared<L::Testing::MemoryStreamGetter>();
        files->files[L::LocalizationManager::GetFileName("en")] =
            ReadFile(s_Root / "resources" / "Localization" / "en.txt");
        auto manager = std::make_shared<L::LocalizationManager>();
        manager->StreamGetter = files;
        L::Strings::SetManager(manager);
        L::Strings::RegisterLocaleListener(manager);
        L::Strings::SetLocale("en");

        s_log.clear();
        // A fresh container for each test, so a registration that one test adds or replaces does
        // not reach the next.
        c = Vorn::DI::Container::New();
        // The 2D root as the scene layout has it: 720 units high on every screen.
        s_ui2D = OndraEngine::GameObject::New(ferrox::NewString(common::kUI2D).Get());
        ferrox::Ref<UIRoot> uiRoot = s_ui2D->AddComponent<UIRoot>();
        uiRoot->scalingStyle = UIRootScaling::FixedSize;
        uiRoot->manualHeight = 720;
        s_blocker = ferrox::New<sample_shell_testing::LoggedBlocker>();
        c->Register<Vorn::Tarnwick::UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef {
                return ferrox::New<sample_shell_testing::SamplePrefabFactory>();
            });
        c->Register<OndraEngine::Transform>(ferrox::NewString(common::kUI2D),
                                            [](CRef) { return s_ui2D->get_transform(); });
        // The dialogs find the click blocker by this name. The factory returns the one shared
        // fake, so opening and closing act on the same object.
        c->Register<Vorn::Tarnwick::UIIoC::Common::Views::Appearances::IAppearance>(
            ferrox::NewString("clickBlockerAppearance"),
            [](CRef) -> ObjectRef { return s_blocker; });
        s_events = Vorn::Tarnwick::Services::Analytics::GameEvents::New();
        c->Register<Vorn::Tarnwick::Services::Analytics::GameEvents>([](CRef) { return s_events; });
        // What the layout and the main bar register for the sliding dialogs.
        c->Register<std::int32_t>(ferrox::NewString("MAIN_BAR_TOP_HEIGHT"),
                                  [](CRef) { return std::int32_t(96); });
        // Logs whether input is switched on or off. The region-locked test uses this to show that
        // input is held before the blocker opens.
        c->Register<common::EnableInputCommand>([](CRef c) {
            return common::EnableInputCommand::Bind(
                c, [](Vorn::DI::Container*, bool on) { s_log += on ? "input-on " : "input-off "; });
        });
        c->Register<common::OnDialogAppearing>(
            [](CRef c) { return common::OnDialogAppearing::Bind(c, [](Vorn::DI::Container*) {}); });
        // The confirmation dialog is not registered here: its test first replaces the main bar's
        // height and then registers the dialog itself.
        common::DialogAppearanceFactoryRegistration::Register(c);
        common::FatalErrorDialogRegistration::Register(c);
        common::NetworkErrorDialogRegistration::Register(c);
        common::NotEnoughResourcesDialogRegistration::Register(c);
        // What the start-up download needs of the client.
        s_timer = ferrox::New<Vorn::ClientKit::Common::Timer>();
        // Ctor() is called by hand after New, as it is for the reference objects further down. The
        // download test drives this timer itself by invoking OnTick and OnUpdate.
        s_timer->Ctor();
        s_download = ferrox::New<sample_shell_testing::SampleOperation>();
        c->Register<Vorn::ClientKit::Common::ITimer>([](CRef) -> ObjectRef { return s_timer; });
        c->Register<Vorn::Tarnwick::Services::ISettings>(
            [](CRef) -> ObjectRef { return ferrox::New<sample_shell_testing::QuietSettings>(); });
        c->Register<Vorn::ClientKit::Operations::IOperation>(
            ferrox::NewString("InitialDownloading"), [](CRef) -> ObjectRef { return s_download; });
        c->Register<Vorn::ClientKit::Operations::IOperation>(
            ferrox::NewString("InitialBackgroundDownloading"), [](CRef) -> ObjectRef {
                // The token is written when the container calls this factory, so the log shows the
                // moment the background download is asked for. The operation handed out is an
                // empty one.
                s_log += "background ";
                return Vorn::ClientKit::Operations::EmptyOperation::New();
            });
        Vorn::Tarnwick::UIIoC::Game::DownloadingDialog::DownloadingDialogRegistration::Register(c);
        // The tiles' picture bindings: which factory bound the tile's picture, with what.
        namespace asset = common::Asset;
        // The two picture factories differ in key and token: this one is registered under
        // "HumanCharacter" and logs "icon", the next has no name and logs "texture". A test can
        // thus tell from the log which one a view used, and on which object.
        c->Register<asset::IconBindingFactory>(ferrox::NewString("HumanCharacter"), [](CRef) {
            return asset::IconBindingFactory::Static(
                [](ObjectRef, ferrox::Ref<UITexture> target, ferrox::StringRef type) -> ObjectRef {
                    s_log += "icon " + ferrox::ToUtf8(type.Get()) + " on " +
                             ferrox::ToUtf8(target->get_gameObject()->get_name().Get()) + " ";
                    return ferrox::New<sample_shell_testing::NoteBinding>();
                });
        });
        c->Register<asset::TextureBindingFactory>([](CRef) {
            return asset::TextureBindingFactory::Static([](ObjectRef, ferrox::Ref<UITexture> target,
                                                           ferrox::StringRef prefix) -> ObjectRef {
                // The prefix stands in brackets so that an empty one still shows, as in "texture
                // [] on ItemImage ".
                s_log += "texture [" + ferrox::ToUtf8(prefix.Get()) + "] on " +
                         ferrox::ToUtf8(target->get_gameObject()->get_name().Get()) + " ";
                return ferrox::New<sample_shell_testing::NoteBinding>();
            });
        });
        Vorn::Tarnwick::UIIoC::Game::SimpleItems::SimpleItemsRegistration::Register(c);
    }
    void TearDown() override {
        // The root may be missing when SetUp stopped early, so it is destroyed only if alive.
        // Destroying it also takes down the dialogs and tiles still under it.
        if (OndraEngine::IsAlive(s_ui2D))
            OndraEngine::Object::DestroyImmediate(s_ui2D.Get());
        // The references are static and would outlive the test, so they are dropped by hand, all
        // of them before the engine's own TearDown runs.
        s_ui2D = nullptr;
        s_blocker = nullptr;
        s_events = nullptr;
        s_timer = nullptr;
        s_download = nullptr;
        sample_shell_testing::s_made = nullptr;
        c = nullptr;
        Vorn::Localization::Strings::Destroy();
        SetCurrentDirectory(std::string());
        EngineApiTest::TearDown();
    }
    // The answer is logged as the number of its enum value: in these tests restart gives "answer:2
    // " and retry gives "answer:0 ".
    static ferrox::Ref<issues::IssueResultHandler> Handler() {
        return issues::IssueResultHandler::Bind(
            ferrox::New<sample_shell_testing::AnswerLog>(),
            [](sample_shell_testing::AnswerLog*, issues::IssueDialogResult r) {
                s_log += "answer:" + std::to_string(static_cast<int>(r)) + " ";
            });
    }
    // Makes a callback that logs which button was answered. Only the exact text "instant" selects
    // the first function; any other text gives the one that logs "cancel ".
    static common::DialogCallback Note(const char* what) {
        struct Noted {
            static void Instant(sample_shell_testing::AnswerLog*) { s_log += "instant "; }
            static void Cancel(sample_shell_testing::AnswerLog*) { s_log += "cancel "; }
        };
        return System::Action<>::Bind(ferrox::New<sample_shell_testing::AnswerLog>(),
                                      std::string(what) == "instant" ? &Noted::Instant
                                                                     : &Noted::Cancel);
    }
    // The dialog component of the only object under "UI2D".
    template <class T> ferrox::Ref<T> Shown() {
        ferrox::Ref<OndraEngine::Transform> root = s_ui2D->get_transform();
        // Null unless there is exactly one child, so a dialog that was not shown and a second one
        // left beside it both fail the caller's assertion. Tests that open several dialogs in turn
        // take the last child instead.
        if (root->get_childCount() != 1)
            return nullptr;
        return root->GetChild(0)->get_gameObject()->GetComponent<T>();
    }
    // A label whose text is null reads as an empty string, so a comparison fails normally instead
    // of following a null pointer.
    static std::string Text(const ferrox::Ref<UILabel>& label) {
        return label->get_text() ? ferrox::ToUtf8(label->get_text().Get()) : std::string();
    }

    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
    CRef c;
};

TEST_F(SampleShellRegistrationTest, NetworkErrorDialogShowsTheIssueAndAnswersRestart) {
    auto issue = issues::Issue::New();
    issue->SourceCode = ferrox::NewString("S7");
    issue->IssueCode = ferrox::NewString("42");
    issue->Message = ferrox::NewString("no connection");
    issue->CanBeRetried = false;
    issue->HelpShiftAvailable = false;
    // The command is looked up by the name the issue dispatcher uses. It shows the dialog before
    // it returns, so the labels can be read without running a frame.
    c->Resolve<issues::IssueDialogCommand>(ferrox::NewString("openNetworkErrorDialogCommand"))
        ->Invoke(issue, Handler());
    ferrox::Ref<common::NetworkErrorDialog> dialog = Shown<common::NetworkErrorDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->get_gameObject()->get_activeSelf());
    // The sample's texts, through the prefab's labels.
    EXPECT_EQ(Text(dialog->TitleLabel), "Error");
    // Source code and issue code are joined with a space: "S7" and "42" become "S7 42". The
    // message is shown in capitals, so "no connection" is expected as "NO CONNECTION".
    EXPECT_EQ(Text(dialog->ErrorCodeLabel), "Error code: S7 42");
    EXPECT_EQ(Text(dialog->MessageLabel), "NO CONNECTION");
    // An action the issue does not allow has its button hidden here. The fatal error dialog leaves
    // its buttons in place and disables them, which is why that test checks get_isEnabled instead.
    EXPECT_FALSE(dialog->RetryButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(dialog->SupportButton->get_gameObject()->get_activeSelf());
    EXPECT_FALSE(dialog->DetailsButton->get_gameObject()->get_activeSelf());
    EventDelegate::Execute(dialog->RestartButton->onClick.Get());
    // The whole log is compared, so this also proves that the network dialog did not open the
    // click blocker, unlike the fatal error dialog.
    EXPECT_EQ(s_log, "answer:2 ");
}

TEST_F(SampleShellRegistrationTest, FatalErrorDialogStacksOverTheBlockerAndAnswersRetry) {
    auto issue = issues::Issue::New();
    issue->SourceCode = ferrox::NewString("S7");
    issue->IssueCode = ferrox::NewString("42");
    issue->CanBeRetried = true;
    issue->CanBeSkipped = false;
    issue->CanBeHalted = true;
    c->Resolve<issues::IssueDialogCommand>(ferrox::NewString("openFatalErrorDialogCommand"))
        ->Invoke(issue, Handler());
    ferrox::Ref<common::FatalErrorDialog> dialog = Shown<common::FatalErrorDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(s_log, "blocker-open ");
    EXPECT_EQ(Text(dialog->captionLabel), "Something went wrong");
    const std::string report = Text(dialog->messageLabel);
    // The report is searched for fragments rather than compared whole, because it also has a
    // section describing the environment.
    EXPECT_NE(report.find("Error code: S7 42"), std::string::npos) << report;
    EXPECT_NE(report.find("Environment:"), std::string::npos) << report;
    EXPECT_TRUE(dialog->retryButton->get_isEnabled());
    EXPECT_FALSE(dialog->skipButton->get_isEnabled());
    s_log.clear();
    EventDelegate::Execute(dialog->retryButton->onClick.Get());
    // The order matters: the blocker is closed before the answer is reported, so whoever handles
    // the answer no longer finds it open.
    EXPECT_EQ(s_log, "blocker-close answer:0 ");
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// The small dialog slides up from -920 on its own tween and answers after its close.
TEST_F(SampleShellRegistrationTest, NotEnoughResourcesDialogSlidesInAndAnswers) {
    // Pairs the button to press with the token expected in the log. The cross has no callback of
    // its own and answers as cancel.
    struct Case {
        const char* button;
        const char* answer;
    };
    for (const Case& k :
         {Case{"instant", "instant "}, Case{"cancel", "cancel "}, Case{"close", "cancel "}}) {
        SCOPED_TRACE(k.button);
        // A script exception is turned into a test failure that names its text and class, and the
        // test ends there.
        try {
            c->Resolve<common::NotEnoughResourcesDialogCommand>()->Invoke(
                ferrox::NewString("Short of gold"), ferrox::NewString("Buy the rest?"), 150,
                ferrox::NewString("Finish now"), ferrox::NewString("Later"), Note("instant"),
                Note("cancel"));
        } catch (const ferrox::ScriptException& e) {
            FAIL() << ferrox::corlib::ObjectToUtf8(e.Get()) << " "
                   << e.Get()->GetClass()->FullName();
        }
        ferrox::Ref<OndraEngine::Transform> root = s_ui2D->get_transform();
        ASSERT_GE(root->get_childCount(), 1);
        // The three rounds share one root, and a dialog that has slid out may still be a child of
        // it. The newest dialog is the last child, so Shown(), which wants exactly one, would not
        // do here.
        ferrox::Ref<OndraEngine::GameObject> go =
            root->GetChild(root->get_childCount() - 1)->get_gameObject();
        ferrox::Ref<common::NotEnoughResourcesDialog> dialog =
            go->GetComponent<common::NotEnoughResourcesDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(ferrox::ToUtf8(dialog->captionLocalization->get_nonLocalizedText().Get()),
                  "SHORT OF GOLD");
        EXPECT_EQ(ferrox::ToUtf8(dialog->hcPrice->get_nonLocalizedText().Get()), "150");
        // Checked before any frame has run, so this is the start of the slide. Forty frames, 0.8 s
        // at the 0.02 s a frame that the start-up test counts with, then cover the whole way to 0.
        EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, -920.0f);
        for (int i = 0; i < 40; ++i)
            Frame();
        EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, 0.0f);
        s_log.clear();
        ferrox::Ref<UIButton> button = k.button == std::string("instant")  ? dialog->instantButton
                                       : k.button == std::string("cancel") ? dialog->cancelButton
                                                                           : dialog->closeButton;
        EventDelegate::Execute(button->onClick.Get());
        // The log may also hold input and blocker tokens from the closing, so it is searched
        // rather than compared. The next check makes sure the opposite answer was not given as
        // well.
        EXPECT_NE(s_log.find(k.answer), std::string::npos) << s_log;
        EXPECT_EQ(s_log.find(k.answer == std::string("instant ") ? "cancel" : "instant"),
                  std::string::npos)
            << s_log;
        for (int i = 0; i < 40; ++i)
            Frame();
        // Passes whether the closed dialog was destroyed or only switched off.
        EXPECT_FALSE(OndraEngine::IsAlive(go) && go->get_activeSelf()) << "slid out";
    }
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// The yes/no dialog is opened two ways: by its command (the plain dialog factory slides it up
// by the room under the main bar, its bounding widget that high) and through its factory (the
// small dialogs' factory slides it up from far below to 0, its bounding widget the screen's
// height). Either way its frame comes to rest whole between the main bar's strips, its middle on
// the middle between them, and its buttons still answer.
TEST_F(SampleShellRegistrationTest, TheConfirmationRestsBetweenTheBarsOpenedEitherWay) {
    // The main bar's own top height: the room under it is what the command's slide rises by.
    c->Register<std::int32_t>(ferrox::NewString("MAIN_BAR_TOP_HEIGHT"), [](CRef) {
        // The bar's height is the UI height less the room under the bar, so taking it from the UI
        // height again gives back that room, where the command's slide must end. This registration
        // has to take the place of the 96 from SetUp under the same name.
        return static_cast<std::int32_t>(sample_content::kUIHeight -
                                         sample_content::RoomUnderTheMainBar());
    });
    common::ConfirmationDialogRegistration::Register(c);
    const float room = sample_content::RoomUnderTheMainBar();
    const float middle = sample_content::RestingMiddle(room);
    // Where the dialog's root rests depends on how it was opened: at the height of the room by the
    // command, at 0 through the factory. The frame inside must end at the same place in both
    // cases.
    const struct {
        bool byCommand;
        float rootAtRest;
    } openings[] = {{true, room}, {false, 0.0f}};
    for (const auto& opening : openings) {
        SCOPED_TRACE(opening.byCommand ? "by its command" : "through its factory");
        if (opening.byCommand) {
            c->Resolve<common::ConfirmationDialogCommand>()->Invoke(
                ferrox::NewString("Leave?"), ferrox::NewString("Sure?"), Note("instant"),
                Note("cancel"));
        } else {
            ferrox::ObjectRef appearance =
                c->Resolve<common::ConfirmationDialogFactory>(
                     ferrox::NewString("ConfirmationDialogFactory"))
                    ->Invoke(ferrox::NewString("Leave?"), ferrox::NewString("Sure?"),
                             Note("instant"), Note("cancel"));
            // The factory only builds the dialog and hands it back as a plain object. It has to be
            // opened through its appearance interface, a step the command takes by itself.
            auto* face =
                dynamic_cast<Vorn::Tarnwick::UIIoC::Common::Views::Appearances::IAppearance*>(
                    appearance.Get());
            ASSERT_NE(face, nullptr);
            face->Open();
        }
        ferrox::Ref<OndraEngine::Transform> ui = s_ui2D->get_transform();
        ASSERT_GE(ui->get_childCount(), 1);
        ferrox::Ref<OndraEngine::GameObject> go =
            ui->GetChild(ui->get_childCount() - 1)->get_gameObject();
        ferrox::Ref<common::ConfirmationDialog> dialog =
            go->GetComponent<common::ConfirmationDialog>();
        ASSERT_TRUE(dialog);
        for (int i = 0; i < 40; ++i)
            Frame();
        EXPECT_FLOAT_EQ(go->get_transform()->get_localPosition().y, opening.rootAtRest);
        ferrox::Ref<OndraEngine::Transform> content =
            go->get_transform()->Find(ferrox::NewString("Content").Get());
        ASSERT_TRUE(content);
        ferrox::Ref<OndraEngine::Transform> frame =
            content->Find(ferrox::NewString("Backdrop").Get());
        ASSERT_TRUE(frame);
        ferrox::Ref<UIWidget> panel = frame->get_gameObject()->GetComponent<UIWidget>();
        ASSERT_TRUE(panel);
        const auto corners = panel->get_localCorners();
        // Corner 0 supplies the lower edge and corner 2 the upper one. Both go from the frame's
        // space through world space into that of "UI2D", so the two openings, whose roots rest at
        // different heights, can be held against the same limits.
        const float bottom = ui->InverseTransformPoint(frame->TransformPoint(corners[0])).y;
        const float top = ui->InverseTransformPoint(frame->TransformPoint(corners[2])).y;
        EXPECT_NEAR((bottom + top) / 2.0f, middle, 0.5f);
        // The distance between the converted edges equals the widget's own height only if nothing
        // between the frame and "UI2D" scales it.
        EXPECT_NEAR(top - bottom, static_cast<float>(panel->get_height()), 0.5f);
        EXPECT_LE(top, sample_content::kTopBarLowerEdge);
        EXPECT_GE(bottom, sample_content::kBottomBarUpperEdge);
        s_log.clear();
        EventDelegate::Execute(dialog->yesButton->onClick.Get());
        // The frames run before both checks, so the answer may arrive at any point while the
        // dialog slides out.
        for (int i = 0; i < 40; ++i)
            Frame();
        EXPECT_NE(s_log.find("instant "), std::string::npos) << s_log;
        EXPECT_FALSE(OndraEngine::IsAlive(go) && go->get_activeSelf()) << "slid out";
    }
}

// The start-up download's state shows the sample's dialog with the standard dialog appearance:
// the figure follows the download, there is no cancel, and the dialog closes on the timer
// update after the download has finished.
TEST_F(SampleShellRegistrationTest, StartupDownloadShowsTheSampleDialogUntilTheDownloadEnds) {
    namespace dd = Vorn::Tarnwick::UIIoC::Game::DownloadingDialog;
    // The size is 5.5 times 1048576 bytes and so shows as "5.5MB". The progress of 0.456 is 45.6
    // percent and is rounded up to "46%".
    s_download->totalSize = 5767168;
    s_download->progress = 0.456f;
    ObjectRef state = c->Resolve<common::StartupDownloadingDialogUIStateFactory>()->Invoke(
        System::Action<>::Static([] { s_log += "closed "; }));
    auto& face = Vorn::Tarnwick::UIIoC::Common::Fsm::AsState(state.Get());
    face.Enter();
    ferrox::Ref<dd::DownloadingDialogView> view = Shown<dd::DownloadingDialogView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(view->LoadingProgress), "5.5MB - 46%");
    EXPECT_FALSE(view->CancelButton->get_gameObject()->get_activeSelf());
    for (int i = 0; i < 40; ++i)
        Frame();
    s_download->progress = 0.5f;
    // Writing the progress raises no event, so the label changes only when the dialog reads the
    // download again. Invoking the timer by hand brings that about: 0.5 becomes "50%".
    s_timer->OnTick->Invoke(0.02f);
    s_timer->OnUpdate->Invoke();
    EXPECT_EQ(Text(view->LoadingProgress), "5.5MB - 50%");
    s_log.clear();
    s_download->SetStatus(Vorn::ClientKit::Operations::OperationStatus::Finalized);
    // SetStatus has already called the handlers when it returns, so an empty log means the dialog
    // only took note of the end. Closing is left to the next timer update.
    EXPECT_EQ(s_log, "") << "never inside the download's own notification";
    s_timer->OnTick->Invoke(0.02f);
    s_timer->OnUpdate->Invoke();
    // The dialog reports that it has closed first, and only then is the background download asked
    // for.
    EXPECT_EQ(s_log, "closed background ");
    face.Exit();
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

// The tile factories spawn the sample's tiles under "UI2D" set up with their picture binding;
// a view model binds every widget (the count with the catalogue's cross).
TEST_F(SampleShellRegistrationTest, TileFactoriesSpawnTheSampleTilesAndBindThem) {
    namespace items = Vorn::Tarnwick::UIIoC::Game::Common::SimpleItems;
    struct Case {
        const char* factory;
        const char* picture;
    };
    // The agent tile gets its picture from the icon factory and the gear tile from the texture
    // factory, here with an empty prefix.
    for (const Case& k : {Case{"SimpleAgent", "icon bust_15:19 on ItemImage "},
                          Case{"SimpleGear", "texture [] on ItemImage "}}) {
        SCOPED_TRACE(k.factory);
        ObjectRef made =
            c->Resolve<items::SimpleItemViewFactory>(ferrox::NewString(k.factory))->Invoke();
        auto* view = dynamic_cast<items::SimpleItemView*>(made.Get());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->get_transform()->get_parent().Get(), s_ui2D->get_transform().Get());
        // Cleared after the tile is made, so the log compared below holds only what setting the
        // view model caused.
        s_log.clear();
        // The view model carries a count of 3 and nothing else. The count appears as "x3", and
        // without a name the label shows "_".
        view->set_viewModel(items::SimpleItemViewModel::New(nullptr, 3, nullptr));
        EXPECT_EQ(s_log, k.picture);
        EXPECT_TRUE(view->CountLabel->get_gameObject()->get_activeSelf());
        EXPECT_EQ(ferrox::ToUtf8(view->CountLabel->get_nonLocalizedText().Get()), "x3");
        EXPECT_EQ(ferrox::ToUtf8(view->NameLabel->get_nonLocalizedText().Get()), "_");
        // The tile is removed before the next round, so the two are never under the root together.
        OndraEngine::Object::DestroyImmediate(view->get_gameObject().Get());
    }
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

ferrox::Ref<Vorn::Tarnwick::Services::StartupStatus> s_status;

// The start-up screen's state makes the sample's screen at the root of the scene: the full logo
// sequence plays each group for 2.5 s of frames, and once the client has loaded the screen asks
// "UINavigation" for the start-up download.
TEST_F(SampleShellRegistrationTest, StartupScreenPlaysItsLogosAtTheSceneRootAndMovesOn) {
    namespace startup = Vorn::Tarnwick::UIIoC::Game::Startup;
    s_status = ferrox::New<Vorn::Tarnwick::Services::StartupStatus>();
    c->Register<Vorn::Tarnwick::Services::StartupStatus>([](CRef) { return s_status; });
    c->Register<Vorn::Tarnwick::UIIoC::Common::Fsm::IState>(
        ferrox::NewString(common::kUINavigation),
        [](CRef) -> ObjectRef { return ferrox::New<sample_shell_testing::NoteNavigation>(); });
    // An operation set with nothing in it, so no start-up work is pending and the test alone
    // decides, through OnClientLoaded, when the client counts as loaded.
    c->Register<Vorn::ClientKit::Operations::OperationSet>(
        ferrox::NewString(startup::kStartupOperation),
        [](CRef) { return Vorn::ClientKit::Operations::OperationSet::New(); });
    startup::StartupRegistration::Register(c);
    ObjectRef state = c->Resolve<common::StartupUIStateFactory>()->Invoke();
    auto& face = Vorn::Tarnwick::UIIoC::Common::Fsm::AsState(state.Get());
    face.Enter();
    // The screen is not under "UI2D", so it is taken from the factory's record of the last object
    // made. That holds as long as Enter makes no other prefab after it.
    ferrox::Ref<OndraEngine::GameObject> screen = sample_shell_testing::s_made;
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->get_transform()->get_parent()) << "at the root of the scene";
    ferrox::Ref<startup::StartupView> view = screen->GetComponent<startup::StartupView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(view->ActionLabel), "LOADING");
    EXPECT_EQ(Text(view->PercentageLabel), "0 %");
    EXPECT_FALSE(Text(view->TipLabel).empty());
    EXPECT_TRUE(view->FirstGroup->get_activeSelf());
    EXPECT_FALSE(view->SecondGroup->get_activeSelf());
    const auto frames = [](float seconds) {
        // Turns seconds into frames of 0.02 s. Adding a half rounds to the nearest count: 2.6 s
        // gives 130.5 and so 130 frames, where a division landing just under 130 would otherwise
        // lose one.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i)
            Frame();
    };
    frames(2.6f);
    EXPECT_FALSE(view->FirstGroup->get_activeSelf());
    EXPECT_TRUE(view->SecondGroup->get_activeSelf());
    s_log.clear();
    // The client has loaded while the second group is still playing. The screen has to remember
    // this and move on only after the logos, so nothing may be logged yet.
    s_events->OnClientLoaded->Invoke();
    EXPECT_EQ(s_log, "") << "the logos have not ended";
    // Together with the first wait this makes 5.2 s, just past the 5 s that two groups of 2.5 s
    // take.
    frames(2.6f);
    EXPECT_NE(s_log.find("EvtShowStartupDownloading"), std::string::npos) << s_log;
    EXPECT_TRUE(s_status->introShown);
    face.Exit();
    s_status = nullptr;
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

namespace reference = sample_shell_testing::reference;
ferrox::Ref<sample_shell_testing::MissionPlaces> s_places;

// Builds a region with a name, an icon and a fresh, empty list of required missions, so the caller
// can add missions at once.
ferrox::Ref<reference::World::LocationRef> Location(const char* name, const char* icon) {
    auto location = ferrox::New<reference::World::LocationRef>();
    location->Ctor();
    location->nameId = ferrox::NewString(name);
    location->icon = ferrox::NewString(icon);
    location->reqMissions = Vorn::Plexa::Collections::Generic::LinqList<
        ferrox::Ref<reference::Pve::PveMissionRef>>::New();
    return location;
}

// The globe's dialog state shows the sample's region-locked dialog with the standard dialog
// appearance: the picture bound from "Locations/", the texts of the tool's catalogue, and the
// cross turns the globe to the region to play before the exit event.
TEST_F(SampleShellRegistrationTest, RegionLockedDialogShowsTheRegionsAndTurnsTheGlobe) {
    namespace region = Vorn::Tarnwick::UIIoC::Game::RegionLocked;
    s_places = ferrox::New<sample_shell_testing::MissionPlaces>();
    c->Register<Vorn::Tarnwick::Game::Model::Rules::IPlayInfo>(
        [](CRef) -> ObjectRef { return s_places; });
    c->Register<Vorn::Tarnwick::UIIoC::Common::Fsm::IState>(
        ferrox::NewString(common::kUINavigation),
        [](CRef) -> ObjectRef { return ferrox::New<sample_shell_testing::NoteNavigation>(); });
    region::RegionLockedRegistration::Register(c);
    ferrox::Ref<reference::World::LocationRef> locked = Location("Havana", "loc_havana");
    ferrox::Ref<reference::World::LocationRef> oslo = Location("Oslo", "loc_oslo");
    auto mission = ferrox::New<reference::Pve::PveMissionRef>();
    mission->Ctor();
    mission->id = ferrox::NewString("m1");
    // The dialog finds the region to play in two steps: the locked region lists mission "m1", and
    // the rules say "m1" is played in Oslo. Without the entry in the map the lookup would give
    // null and there would be no region to send the player to.
    locked->reqMissions->Add(mission);
    s_places->where[mission.Get()] = oslo;
    auto globe = ferrox::New<sample_shell_testing::NoteGlobe>();

    ObjectRef state = c->Resolve<region::RegionLockedUIStateFactory>()->Invoke(nullptr);
    auto& face = Vorn::Tarnwick::UIIoC::Common::Fsm::AsState(state.Get());
    face.Enter();
    auto evt = ferrox::New<region::EvtShowRegionLocked>();
    evt->location = locked;
    evt->globe = globe;
    s_log.clear();
    // Entering the state is not enough, as the event is what carries the region and the globe. The
    // log is cleared just before, so the tokens checked below all come from handling this event.
    face.Dispatch(evt);
    // The picture bound, then the slide in over the click blocker, input held while it runs.
    EXPECT_EQ(s_log, "texture [Locations/] on Image input-off blocker-open ");
    ferrox::Ref<region::RegionLockedView> view = Shown<region::RegionLockedView>();
    ASSERT_TRUE(view);
    EXPECT_EQ(Text(view->RegionNameLabel), "HAVANA");
    EXPECT_EQ(Text(view->RegionRequiredLabel),
              "HAVANA is not yet available. Complete missions in OSLO to unlock it.");
    EXPECT_EQ(Text(view->GoToRegionLabel), "Go to\n[sub]OSLO[/sub]");
    s_log.clear();
    EventDelegate::Execute(view->CrossButton->onClick.Get());
    // Compares the objects, not their names: the globe must be given the very region that the
    // rules returned for the mission.
    EXPECT_EQ(globe->center->get_value().Get(), oslo.Get());
    EXPECT_NE(s_log.find("EvtExitFromRegionLocked"), std::string::npos) << s_log;
    face.Exit();
    s_places = nullptr;
}

} // namespace TARNWICK_TEST_UNIT

namespace TARNWICK_TEST_UNIT {

ObjectRef s_screenBlocker;

// The region-locked dialog's screen-blocker view binds itself when the engine starts it, through
// the process-wide container, and shows its layer exactly while "screenBlocker" is held.
TEST_F(SampleShellRegistrationTest, TheDialogsScreenBlockerBindsWhenStartedAndFollowsTheBlocker) {
    namespace blocking = Vorn::Tarnwick::UIIoC::Game::ScreenBlocker;
    // The blocker's two callbacks are left empty, since the test watches only the layer that the
    // view shows.
    auto blocker = common::ResourceBlocker::New(ferrox::NewString(blocking::kScreenBlockerName),
                                                System::Action<>::Static([] {}),
                                                System::Action<>::Static([] {}));
    s_screenBlocker = blocker;
    // The view looks up its view model in the process-wide container, so the blocker and the
    // view's registration go there and not into the fixture's own container.
    CRef process = Vorn::DI::Injector::GetContainerInstance();
    process->Register<common::IResourceBlocker>(ferrox::NewString(blocking::kScreenBlockerName),
                                                [](CRef) { return s_screenBlocker; });
    blocking::ScreenBlockerRegistration::Register(process);

    // The prefab is instantiated straight from the factory, without the dialog's state or command.
    // Nothing but the engine's start can therefore bind the view.
    ferrox::Ref<OndraEngine::GameObject> dialog =
        ferrox::New<sample_shell_testing::SamplePrefabFactory>()->CreateInstance(
            ferrox::NewString("RegionLockedDialog").Get(), s_ui2D->get_transform().Get());
    ASSERT_TRUE(dialog);
    ferrox::Ref<blocking::ScreenBlockerView> view =
        dialog->get_transform()
            ->Find(ferrox::NewString("ScreenBlocker").Get())
            ->get_gameObject()
            ->GetComponent<blocking::ScreenBlockerView>();
    ASSERT_TRUE(view);
    ferrox::Ref<OndraEngine::GameObject> layer = view->VisibilityRoot->get_gameObject();
    EXPECT_FALSE(view->get_viewModel()) << "bound only when started";
    // The first frame starts the component, and that is when it gets its view model. The layer
    // begins hidden because nothing holds the blocker yet.
    Frame();
    ASSERT_TRUE(view->get_viewModel());
    EXPECT_FALSE(layer->get_activeSelf());
    blocker->Block();
    // Holds are counted: two blocks bring the count to 2, the first release to 1 with the layer
    // still shown, and the second to 0, which hides it. A plain on/off flag would fail the check
    // after the first release.
    blocker->Block();
    EXPECT_TRUE(layer->get_activeSelf());
    blocker->Release();
    EXPECT_TRUE(layer->get_activeSelf());
    blocker->Release();
    EXPECT_FALSE(layer->get_activeSelf());
    OndraEngine::Object::DestroyImmediate(dialog.Get());
    s_screenBlocker = nullptr;
}

} // namespace TARNWICK_TEST_UNIT
