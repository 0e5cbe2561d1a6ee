// The shell's prefabs read back on the booted engine with the shell's classes: each loads by the
// resource path its registration uses from "sharedassets0.assets", instantiates, and its view's
// stored fields name the widgets the view drives (the view's own operations reach them); the
// stored fields are exactly those the engine selects; the keys the screens name are in both
// catalogues.
#include "SampleAtlas.h"
#include "SampleContent.h"
#include "SampleShellPrefabs.h"
#include "ScriptFieldBytes.h"
#include "SharedSample.h"

#include "Camera/CameraModule.h"
#include "Camera/ScriptBindings/CameraBindings.h"
#include "ClientKit/Common/SerializerRegistration.h"
#include "ClientKit/Issues/IssuesRegistration.h"
#include "ClientKit/Operations/OperationsRegistration.h"
#include "ClientKit/Orders/OrdersRegistration.h"
#include "ClientKit/Reference/Reference.h"
#include "ClientKit/Timer/TimerRegistration.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/ObjectTypeTree.h"
#include "Core/Files/FileUtilities.h"
#include "EngineApiTest.h"
#include "Ferrox/FerroxBehaviour.h"
#include "Ferrox/FerroxScript.h"
#include "Ferrox/ScriptFields/ScriptFieldsModule.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/Plexa/PlexaRegistration.h"
#include "Game/Model/ModelRegistration.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/Commands/GameServerSeams.h"
#include "Localization/PortableObject.h"
#include "Persistence/PersistentManager.h"
#include "Physics/Collider.h"
#include "Physics/PhysicsModule.h"
#include "Player/ResourceManager.h"
#include "Scene/CloneObject.h"
#include "Scene/DestroyObject.h"
#include "Scene/Transform.h"
#include "Serialize/TypeTree.h"
#include "Services/Events/GameEvents.h"
#include "Shaders/ScriptBindings/ShaderBindings.h"
#include "Shaders/ShadersModule.h"
#include "Textures/ScriptBindings/TextureBindings.h"
#include "Textures/TexturesModule.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Common/ShellComponents.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "UI/Shell/Dialogs/TweenedDialogAppearance.h"
#include "UI/Shell/Screens/DownloadingDialog.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "UI/Shell/Screens/StartupScreen.h"
#include "UI/Shell/Views/ScreenBlockerView.h"
#include "UI/Shell/Views/SimpleItems.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Shaders/Material.h"
#include "engine-api/Textures/Texture.h"
#include "Json/JSON/JSONCodec.h"
#include "Json/MarlJSON/JSONCodec.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <unistd.h>

namespace sample_shell_testing {

// The registration tests' classes (SampleShellRegistrationTests.cpp).
void RegisterShellRegistrationTestClasses(ferrox::Image& image);

// Counts the closes a dialog's buttons ask for.
struct CloseCount final : System::Object {
    FERROX_CLASS(CloseCount, System::Object)
public:
    // Public and default so that ferrox::New can make one; the tests hold it in a Ref and read
    // closes after the clicks.
    CloseCount() = default;
    int closes = 0;
    // Binds this object to a callback that adds one to closes, so one count can serve several
    // buttons of a dialog. It wraps `this` in a Ref, so call it on an object made with
    // ferrox::New, as the tests do, and not on one on the stack.
    ferrox::Ref<Vorn::Tarnwick::UIIoC::Game::Common::DialogAction> Action() {
        return Vorn::Tarnwick::UIIoC::Game::Common::DialogAction::Bind(
            ferrox::Ref<CloseCount>(this), [](CloseCount* c) { ++c->closes; });
    }
};
FERROX_DESCRIBE(CloseCount) {}

} // namespace sample_shell_testing

// Supplies the script image the engine is booted with. The function-local static builds it on the
// first call, and later calls return the same object. The registrations have to cover each class a
// prefab's behaviours are bound to: EveryPrefabLoadsByItsPathAndBindsItsClasses fails on a
// behaviour left without an instance. A new component class in a prefab therefore needs its
// registration here too.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "SampleShellPrefabTests",
        [](ferrox::Image& image) {
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::Plexa::RegisterPlexaClasses(image);
            Vorn::JSON::RegisterJSONClasses(image);
            Vorn::MarlJSON::RegisterMarlJSONClasses(image);
            Vorn::ClientKit::Common::RegisterClientKitCommonClasses(image);
            Vorn::ClientKit::Reference::RegisterReferenceClasses(image);
            Vorn::ClientKit::Orders::RegisterOrdersClasses(image);
            Vorn::Tarnwick::Game::Model::RegisterModelClasses(image);
            Vorn::ClientKit::Common::RegisterTimerClasses(image);
            Vorn::ClientKit::Operations::RegisterOperationsClasses(image);
            Vorn::ClientKit::Issues::RegisterIssuesClasses(image);
            Vorn::Tarnwick::Game::Model::Rules::RegisterRulesInterfaces(image);
            // ISettings is registered by itself, with its namespace given by hand, where the
            // neighbouring calls register a whole group of classes.
            ferrox::RegisterInterface<Vorn::Tarnwick::Services::ISettings>(
                image, "Vorn.Tarnwick.Services");
            Vorn::Tarnwick::Services::Analytics::RegisterGameEventsClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterShellClasses(image);
            Vorn::Tarnwick::Registry::RegisterUIShellRegistrationClasses(image);
            // The dialog tests create CloseCount with ferrox::New, so it is registered in the
            // image like the shell's own classes.
            ferrox::RegisterClass<sample_shell_testing::CloseCount>(image, "Tests");
            sample_shell_testing::RegisterShellRegistrationTestClasses(image);
        },
        nullptr,
        {&ScriptFieldsModule(), &CameraModule(), &CameraBindingsModule(), &TextureBindingsModule(),
         &ShadersModule(), &ShaderBindingsModule(), &TexturesModule(), &PhysicsModule()}};
    return image;
}

namespace TARNWICK_TEST_UNIT {

namespace fs = std::filesystem;
namespace game = Vorn::Tarnwick::UIIoC::Game;
using Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;

// Opens the sample once for the suite and points the engine at its Data folder for each test.
// Tests get prefabs through Stored, which reads the asset itself, or Instance, which clones it and
// remembers the clone for TearDown. A test may change its instance freely; the stored object is
// shared through the persistent manager and is only read.
class SampleShellPrefabTest : public EngineApiTest {
protected:
    // The sample is opened before the base class sets up its suite. A failure is only recorded
    // here; SetUp asserts s_Written, so each test fails with the text of s_Error in place of a
    // later, less telling error.
    static void SetUpTestSuite() {
        s_Written = sample_content::tests::OpenSample("sample-shell-prefabs", s_Root, s_Error);
        EngineApiTest::SetUpTestSuite();
    }
    // Undone in the reverse order of SetUpTestSuite: the base's suite ends first, and the sample
    // its tests read from is closed after it.
    static void TearDownTestSuite() {
        EngineApiTest::TearDownTestSuite();
        sample_content::tests::CloseSample(s_Root);
    }
    // After the base set-up the steps build on one another: the current directory, the allowed
    // root and the remap are in place before the first ReadObject, which asks for "mainData" by a
    // relative name.
    void SetUp() override {
        EngineApiTest::SetUp();
        ASSERT_TRUE(s_Written) << s_Error;
        const std::string data = (s_Root / "Data").string();
        SetCurrentDirectory(data);
        PersistentManager& persistent = *GetPersistentManager();
        persistent.AddAllowedRoot(data);
        // The built-in resource file is asked for under a library path; the remap leads that name
        // to the copy in the sample's Data folder. PrefabsShareTheAtlasTexture expects the atlas
        // texture to come from the built-in file.
        persistent.SetPathRemap("library/ondra default resources",
                                data + "/ondra default resources");
        // The resource manager is the object with local ID 7 in mainData. The cast gives null both
        // when nothing is read and when the object is of another type, and the assertion below
        // stops the test in either case, before Stored can use the pointer.
        m_Resources = dynamic_cast<ResourceManager*>(
            persistent.ReadObject(persistent.InstanceIDFromPathAndLocalID("mainData", 7)));
        ASSERT_NE(m_Resources, nullptr);
    }
    // GoogleTest runs this also after a fatal failure in SetUp or in the test body, so instances
    // made before a failed ASSERT are still destroyed. They go before the base class tears down,
    // and the current directory is reset to the empty path in between.
    void TearDown() override {
        for (GameObject* made : m_Made)
            DestroyObjectHighLevel(made);
        SetCurrentDirectory(std::string());
        EngineApiTest::TearDown();
    }

    // The stored prefab at a resource path; null when the resources do not list it.
    GameObject* Stored(const std::string& path) {
        // The lookup is made in lower case: "NetworkErrorDialog" is asked for as
        // "networkerrordialog". Callers can so pass the path as the registrations spell it.
        std::string key = path;
        std::transform(key.begin(), key.end(), key.begin(), ::tolower);
        const ResourceManager::Range range = m_Resources->GetPathRange(key);
        // An empty range means the path is not listed. With several entries under one path the
        // first is taken.
        if (range.first == range.second)
            return nullptr;
        // Null also when the object listed under the path is not a GameObject.
        return dynamic_cast<GameObject*>(
            GetPersistentManager()->ReadObject(range.first->second.instanceID));
    }
    // A woken instance of the prefab, destroyed after the test.
    GameObject* Instance(const std::string& path) {
        // Null when the path is not listed or when the clone is not a GameObject. Clones of one
        // prefab are separate objects, so a test may ask for the same path more than once.
        GameObject* stored = Stored(path);
        if (stored == nullptr)
            return nullptr;
        auto* made = dynamic_cast<GameObject*>(CloneObject(*stored));
        // Recorded at once, so a caller that fails an assertion on the instance still leaves it
        // for TearDown to destroy.
        if (made != nullptr)
            m_Made.push_back(made);
        return made;
    }

    // Static because GoogleTest makes a new fixture object for each test, while the sample is
    // opened once for the suite. The two members after these belong to one test.
    static inline fs::path s_Root;
    static inline bool s_Written = false;
    static inline std::string s_Error;
    ResourceManager* m_Resources = nullptr;
    std::vector<GameObject*> m_Made;
};

// The name of the serialized file an object was read from, such as "sharedassets0.assets". The
// result is empty when the remapper does not know the instance ID or knows it without a file, so a
// comparison with a file name then fails and nothing is looked up with index -1.
std::string FileOf(int32_t instanceID) {
    PersistentManager& persistent = *GetPersistentManager();
    ObjectIdentifier identifier;
    if (!persistent.GetRemapper().InstanceIDToIdentifier(instanceID, identifier) ||
        identifier.serializedFileIndex == -1)
        return std::string();
    return persistent.PathIndexToPathName(identifier.serializedFileIndex);
}

// Walks down from `from` one path segment at a time, matching child names exactly. For
// "Content/ActionLabel" (19 characters) the first pass takes 0 to 7, "Content", and sets begin to
// 8; the second takes 8 to 19, "ActionLabel", and sets begin to 20, which ends the loop. Objects
// are found whether active or not, which the tests of hidden groups rely on. The name of `from`
// itself is not part of the path.
GameObject* Find(GameObject& from, const std::string& path) {
    Transform* at = static_cast<Transform*>(from.GetTransformComponent());
    size_t begin = 0;
    while (at != nullptr && begin <= path.size()) {
        // find gives npos on the last segment; the minimum turns that into the end of the path.
        const size_t end = std::min(path.find('/', begin), path.size());
        const std::string name = path.substr(begin, end - begin);
        // Stays null when no child has the name, which ends the walk and makes the result null.
        // Among children of the same name the first is taken.
        Transform* next = nullptr;
        for (int i = 0; i < at->GetChildCount() && next == nullptr; ++i)
            if (name == at->GetChild(i)->GetGameObjectPtr()->GetName())
                next = at->GetChild(i);
        at = next;
        begin = end + 1;
    }
    return at == nullptr ? nullptr : at->GetGameObjectPtr();
}

// Finds the script object of type T behind the object's behaviours, or null. The dynamic_cast also
// accepts classes derived from T, so InstanceOn<UIWidget> finds whichever widget class a button's
// face is. When several fit, the first in component order is returned. A behaviour without an
// instance is passed over, since casting null gives null.
template <class T> T* InstanceOn(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i)))
            if (auto* instance =
                    dynamic_cast<T*>(static_cast<System::Object*>(behaviour->GetInstance())))
                return instance;
    return nullptr;
}

// An empty path means the root itself. It has to be handled here, because Find would take an empty
// path as one segment and look for a child with an empty name.
template <class T> T* InstanceAt(GameObject& root, const std::string& path) {
    GameObject* go = path.empty() ? &root : Find(root, path);
    return go == nullptr ? nullptr : InstanceOn<T>(*go);
}

// A null string reads as empty, so the comparisons in the tests report a missing text as a
// difference and do not dereference null.
std::string Text(System::String* text) {
    return text == nullptr ? std::string() : ferrox::ToUtf8(text);
}

// Every behaviour in the tree bound to a class of the image, with an instance.
void ExpectEveryBehaviourBound(GameObject& go, const std::string& path) {
    // Components that are not script behaviours, such as colliders, are passed over. The path is
    // carried along for the messages.
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i))) {
            // Fatal because the next lines call through the script pointer. The ASSERT returns
            // from this call only: the rest of this object and its children are skipped, while the
            // caller goes on with the siblings.
            ASSERT_NE(behaviour->GetScript(), nullptr) << path;
            EXPECT_EQ(behaviour->GetScript()->GetAssemblyName(), "Tarnwick.dll");
            EXPECT_NE(behaviour->GetInstance(), nullptr)
                << path << ": " << behaviour->GetScript()->GetScriptClassName();
        }
    // The recursion covers inactive children as well, so groups and buttons stored hidden are
    // checked too.
    Transform& at = *static_cast<Transform*>(go.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i)
        ExpectEveryBehaviourBound(*at.GetChild(i)->GetGameObjectPtr(),
                                  path + "/" + at.GetChild(i)->GetGameObjectPtr()->GetName());
}

// The reference is the component `T` on the object at `path` under the prefab's root.
template <class R, class T = R>
void ExpectOn(const ferrox::Ref<R>& field, GameObject& root, const std::string& path,
              const char* name) {
    // T, the type looked up at the path, is the field's own type unless the caller names another.
    // An empty path checks the root.
    T* expected = InstanceAt<T>(root, path);
    // Has to come before the comparison: with nothing at the path, an unset field would compare
    // equal to the null that was found and the check would pass.
    ASSERT_NE(expected, nullptr) << name << ": nothing at " << path;
    // Compares identity, not content: the field must hold the very object on that child of this
    // instance. Both sides are cast to System::Object so that R and T may differ. A field still
    // pointing into the stored prefab after cloning would fail here.
    EXPECT_EQ(static_cast<System::Object*>(field.Get()), static_cast<System::Object*>(expected))
        << name;
}

TEST_F(SampleShellPrefabTest, EveryPrefabLoadsByItsPathAndBindsItsClasses) {
    std::vector<sample_content::ShellPrefab> prefabs;
    std::string error;
    // Asks the tool for its own list of prefabs, which is then held against the paths written out
    // below.
    ASSERT_TRUE(sample_content::SampleShellPrefabs(prefabs, error)) << error;
    // The paths the registrations and views load.
    const std::vector<std::string> paths = {game::Startup::kStartupPrefab,
                                            game::DownloadingDialog::kDownloadingDialogPrefab,
                                            game::RegionLocked::kRegionLockedPrefab,
                                            "NetworkErrorDialog",
                                            "FatalErrorDialog",
                                            "NotEnoughResourcesDialog",
                                            "MessageDialog",
                                            "SimpleAgentItem",
                                            "SimpleGearItem",
                                            "ProgressIndicator"};
    // Fatal because the loop indexes both lists with the same i. The order counts too:
    // prefabs[i].path has to equal paths[i].
    ASSERT_EQ(prefabs.size(), paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        EXPECT_EQ(prefabs[i].path, paths[i]);
        GameObject* stored = Stored(paths[i]);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(FileOf(stored->GetInstanceID()), "sharedassets0.assets");
        // The object is named after the last segment of its path. For a path without a slash rfind
        // gives npos, and npos + 1 wraps to 0, so the whole path is compared: "MessageDialog"
        // stays "MessageDialog".
        EXPECT_EQ(std::string(stored->GetName()), paths[i].substr(paths[i].rfind('/') + 1));
        GameObject* made = Instance(paths[i]);
        ASSERT_NE(made, nullptr);
        ExpectEveryBehaviourBound(*made, made->GetName());
    }
    // Read after all prefabs have been loaded and cloned, so a message logged by one of them fails
    // the test even when its objects came out non-null. The whole log is printed with the failure.
    EXPECT_EQ(Logged().find("corrupted"), std::string::npos) << Logged();
    EXPECT_EQ(Logged().find("Exception"), std::string::npos) << Logged();
}

// The start-up screen brings its own root and event camera; the intro shows one group at a
// time, the short intro also the content (the labels), which is stored hidden.
TEST_F(SampleShellPrefabTest, StartupScreenViewDrivesItsGroupsAndLabels) {
    // Compares the view's fields with the widgets in the tree first, then calls the view's methods
    // and looks at the same objects. That order separates a wrongly stored reference from a wrong
    // method.
    GameObject* root = Instance(game::Startup::kStartupPrefab);
    ASSERT_NE(root, nullptr);
    auto* view = InstanceOn<game::Startup::StartupView>(*root);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(InstanceOn<UIRoot>(*root), nullptr);
    EXPECT_NE(InstanceAt<UICamera>(*root, "Camera"), nullptr);
    ExpectOn(view->ActionLabel, *root, "Content/ActionLabel", "ActionLabel");
    ExpectOn(view->PercentageLabel, *root, "Content/PercentageLabel", "PercentageLabel");
    ExpectOn(view->TipLabel, *root, "Content/TipLabel", "TipLabel");
    // Fatal because the three references are dereferenced right below.
    ASSERT_TRUE(view->VisibilityRoot && view->FirstGroup && view->SecondGroup);
    // VisibilityRoot refers to a transform, the two groups to game objects. They are the script
    // side's objects and Find returns the engine's, so instance IDs are compared, not pointers.
    EXPECT_EQ(view->VisibilityRoot->GetInstanceID(),
              Find(*root, "Content")->GetTransformComponent()->GetInstanceID());
    EXPECT_EQ(view->FirstGroup->GetInstanceID(), Find(*root, "FirstGroup")->GetInstanceID());
    EXPECT_EQ(view->SecondGroup->GetInstanceID(), Find(*root, "SecondGroup")->GetInstanceID());
    EXPECT_FALSE(Find(*root, "Content")->IsSelfActive()) << "hidden until the short sequence";
    // The argument picks the sequence: true leaves the first group alone on show, false swaps to
    // the second group and brings up the content. Calling both in turn on one view also shows that
    // the second call undoes the first.
    view->HandleIntro(true);
    EXPECT_TRUE(Find(*root, "FirstGroup")->IsSelfActive());
    EXPECT_FALSE(Find(*root, "SecondGroup")->IsSelfActive());
    EXPECT_FALSE(Find(*root, "Content")->IsSelfActive());
    view->HandleIntro(false);
    EXPECT_TRUE(Find(*root, "Content")->IsSelfActive());
    EXPECT_FALSE(Find(*root, "FirstGroup")->IsSelfActive());
    EXPECT_TRUE(Find(*root, "SecondGroup")->IsSelfActive());
    // The action name goes in as "Loading" and is read back from the label in capitals.
    view->ShowActionName(ferrox::NewString("Loading"));
    EXPECT_EQ(Text(view->ActionLabel->get_text().Get()), "LOADING");
}

// The counterpart of InstanceOn for the engine's own components: it casts the component itself,
// where InstanceOn casts the script object behind a behaviour. BoxCollider is looked up this way.
template <class T> T* NativeOn(GameObject& go) {
    for (int i = 0; i < go.GetComponentCount(); ++i)
        if (auto* component = dynamic_cast<T*>(go.GetComponentAtIndex(i)))
            return component;
    return nullptr;
}

// The sprite's name is one of its atlas's sprites, with the sample atlas's rectangle and
// border (a bordered one stored sliced), drawn from the atlas's generated texture.
void ExpectSpriteResolves(UISprite& sprite, const std::string& path) {
    // The ASSERTs below leave this helper only, so a caller looping over sprites goes on with its
    // next one; the trace names the path in each failure.
    SCOPED_TRACE(path);
    ferrox::Ref<UIAtlas> atlas = sprite.get_atlas();
    ASSERT_TRUE(OndraEngine::IsAlive(atlas));
    const std::string name = Text(sprite.get_spriteName().Get());
    ferrox::Ref<UISpriteData> data = atlas->GetSprite(sprite.get_spriteName().Get());
    ASSERT_TRUE(data) << name;
    // The expected values come from the tool's own sprite table, found by the name the stored
    // sprite carries, so a changed sprite size needs no change here.
    const sample_content::AtlasSprite* drawn = sample_content::FindAtlasSprite(name);
    ASSERT_NE(drawn, nullptr) << name;
    EXPECT_EQ(data->width, drawn->width);
    EXPECT_EQ(data->height, drawn->height);
    EXPECT_EQ(data->borderLeft, drawn->border);
    // The stored type follows from the border: a border of 0 expects Simple, a border above 0
    // expects Sliced.
    EXPECT_EQ(sprite.get_type(),
              drawn->border > 0 ? UIBasicSpriteType::Sliced : UIBasicSpriteType::Simple);
    // Follows the chain the sprite is drawn through, atlas to material to main texture. Each link
    // is checked to be alive before the next call is made on it.
    ferrox::Ref<OndraEngine::Material> material = atlas->get_spriteMaterial();
    ASSERT_TRUE(OndraEngine::IsAlive(material));
    ferrox::Ref<OndraEngine::Texture> texture = material->get_mainTexture();
    ASSERT_TRUE(OndraEngine::IsAlive(texture));
    EXPECT_EQ(texture->get_width(), sample_content::SampleAtlasWidth());
    EXPECT_EQ(texture->get_height(), sample_content::SampleAtlasHeight());
}

// The start-up screen's look as stored: a full-screen backdrop, the logos as sprites of the
// screen's own atlas, the labels' boxes, type and places below the logos.
TEST_F(SampleShellPrefabTest, StartupScreenCarriesItsLook) {
    GameObject* root = Instance(game::Startup::kStartupPrefab);
    ASSERT_NE(root, nullptr);
    struct Expected {
        // One label's expected values; y is the local position under its parent, Content, not a
        // place on the screen.
        const char* path;
        int width, height, fontSize;
        float y;
    };
    for (const Expected& e : {Expected{"Content/ActionLabel", 800, 40, 28, -180.0f},
                              Expected{"Content/PercentageLabel", 400, 32, 24, -230.0f},
                              Expected{"Content/TipLabel", 1000, 60, 20, -300.0f}}) {
        SCOPED_TRACE(e.path);
        auto* label = InstanceAt<UILabel>(*root, e.path);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->get_width(), e.width);
        EXPECT_EQ(label->get_height(), e.height);
        EXPECT_EQ(label->get_fontSize(), e.fontSize);
        EXPECT_EQ(label->get_pivot(), UIWidgetPivot::Center);
        EXPECT_EQ(label->get_effectStyle(), UILabelEffect::Shadow);
        const auto* at = static_cast<Transform*>(Find(*root, e.path)->GetTransformComponent());
        // Compared exactly, which works because the expected values are whole numbers that a float
        // holds without rounding.
        EXPECT_EQ(at->GetLocalPosition().y, e.y);
    }
    EXPECT_EQ(InstanceAt<UILabel>(*root, "Content/TipLabel")->get_maxLineCount(), 2);
    for (const char* path : {"Backdrop", "FirstGroup/Logo", "SecondGroup/Logo"}) {
        auto* sprite = InstanceAt<UISprite>(*root, path);
        ASSERT_NE(sprite, nullptr) << path;
        ExpectSpriteResolves(*sprite, path);
    }
    auto* backdrop = InstanceAt<UISprite>(*root, "Backdrop");
    EXPECT_EQ(backdrop->get_width(), 1600);
    EXPECT_EQ(backdrop->get_height(), 720);
    // The lower depth keeps the backdrop behind the logo; with equal or swapped depths the
    // full-screen sprite could cover it.
    EXPECT_LT(backdrop->get_depth(), InstanceAt<UISprite>(*root, "FirstGroup/Logo")->get_depth());
    EXPECT_EQ(Text(InstanceAt<UISprite>(*root, "FirstGroup/Logo")->get_spriteName().Get()),
              "StartupLogo");
}

// Each prefab carries its own atlas node, but every one draws with the one material and texture
// of the built-in resource file: loading more prefabs loads no more atlas pixels.
TEST_F(SampleShellPrefabTest, PrefabsShareTheAtlasTexture) {
    // Collects the instance ID of the texture each prefab ends up with. Equal IDs mean one shared
    // object, where equal sizes or names would also fit copies.
    std::vector<int32_t> textures;
    for (const char* path : {game::Startup::kStartupPrefab, "NetworkErrorDialog", "MessageDialog",
                             game::RegionLocked::kRegionLockedPrefab}) {
        SCOPED_TRACE(path);
        GameObject* root = Instance(path);
        ASSERT_NE(root, nullptr);
        // The atlas is a child of the prefab itself, so it is looked up in each instance; the
        // sharing starts at the material.
        auto* atlas = InstanceAt<UIAtlas>(*root, sample_content::kAtlasNode);
        ASSERT_NE(atlas, nullptr);
        ferrox::Ref<OndraEngine::Material> material = atlas->get_spriteMaterial();
        ASSERT_TRUE(OndraEngine::IsAlive(material));
        ferrox::Ref<OndraEngine::Texture> texture = material->get_mainTexture();
        ASSERT_TRUE(OndraEngine::IsAlive(texture));
        EXPECT_EQ(FileOf(texture->GetInstanceID()), data_folder_writer::kBuiltinResourceFileName);
        textures.push_back(texture->GetInstanceID());
    }
    // A fatal failure above leaves the test, so the list has one entry for each of the four
    // prefabs and front() is valid here.
    for (int32_t texture : textures)
        EXPECT_EQ(texture, textures.front());
}

// The kit's event camera hits box colliders only: every button carries one the size of its face.
TEST_F(SampleShellPrefabTest, ButtonsCarryABoxTheSizeOfTheirFace) {
    GameObject* root = Instance("NetworkErrorDialog");
    ASSERT_NE(root, nullptr);
    for (const char* path : {"DetailsButton", "SupportButton", "RetryButton", "RestartButton"}) {
        SCOPED_TRACE(path);
        GameObject* button = Find(*root, path);
        ASSERT_NE(button, nullptr);
        // The collider is a native component and the face a script widget, so the two are found by
        // different helpers on the same object.
        auto* box = NativeOn<BoxCollider>(*button);
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->GetEnabled());
        // The first widget on the button object itself; a widget on one of its children would not
        // be found and would not count as the face.
        auto* face = InstanceOn<UIWidget>(*button);
        ASSERT_NE(face, nullptr);
        // Width and height are whole numbers, so the conversion to float is exact for such sizes
        // and the comparison needs no tolerance.
        EXPECT_EQ(box->GetSize().x, static_cast<float>(face->get_width()));
        EXPECT_EQ(box->GetSize().y, static_cast<float>(face->get_height()));
    }
}

TEST_F(SampleShellPrefabTest, DownloadingDialogShowsProgressAndHidesCancel) {
    GameObject* root = Instance(game::DownloadingDialog::kDownloadingDialogPrefab);
    ASSERT_NE(root, nullptr);
    auto* view = InstanceOn<game::DownloadingDialog::DownloadingDialogView>(*root);
    ASSERT_NE(view, nullptr);
    ExpectOn(view->LoadingProgress, *root, "LoadingProgress", "LoadingProgress");
    ExpectOn(view->CancelButton, *root, "CancelButton", "CancelButton");
    // 5767168 bytes divided by 1048576 is 5.5, shown with one decimal, and the first argument is
    // the percentage: "5.5MB - 46%".
    view->ShowProgress(46, 5767168);
    EXPECT_EQ(Text(view->LoadingProgress->get_text().Get()), "5.5MB - 46%");
    // The whole button object is switched off, so its collider goes with its face.
    view->ShowCancel(false);
    EXPECT_FALSE(Find(*root, "CancelButton")->IsSelfActive());
}

TEST_F(SampleShellPrefabTest, RegionLockedDialogLabelsButtonsAndScreenBlocker) {
    GameObject* root = Instance(game::RegionLocked::kRegionLockedPrefab);
    ASSERT_NE(root, nullptr);
    auto* view = InstanceOn<game::RegionLocked::RegionLockedView>(*root);
    ASSERT_NE(view, nullptr);
    ExpectOn(view->RegionNameLabel, *root, "RegionNameLabel", "RegionNameLabel");
    ExpectOn(view->RegionRequiredLabel, *root, "RegionRequiredLabel", "RegionRequiredLabel");
    // Laid out by the general builder: each widget on the child named after its field.
    ExpectOn(view->GoToRegionLabel, *root, "GoToRegionLabel", "GoToRegionLabel");
    ExpectOn(view->Image, *root, "Image", "Image");
    ExpectOn(view->CrossButton, *root, "CrossButton", "CrossButton");
    ExpectOn(view->CloseButton, *root, "CloseButton", "CloseButton");
    // The region's name is put on the label in capitals, like the action name of the start-up
    // screen.
    view->ShowRegionName(ferrox::NewString("Lisbon"));
    EXPECT_EQ(Text(view->RegionNameLabel->get_text().Get()), "LISBON");
    view->ShowGoTo(ferrox::NewString("Oslo"));
    const std::string goTo = Text(view->GoToRegionLabel->get_text().Get());
    // Looks only for the second line, the capitalised name between the sub tags. The text before
    // the line break is left open, and the full text is printed if the search fails.
    EXPECT_NE(goTo.find("\n[sub]OSLO[/sub]"), std::string::npos) << goTo;

    auto* blocker = InstanceAt<game::ScreenBlocker::ScreenBlockerView>(*root, "ScreenBlocker");
    ASSERT_NE(blocker, nullptr);
    ASSERT_TRUE(blocker->VisibilityRoot);
    // The blocker switches the Layer child and not its own object, so the object that carries the
    // view stays as it is while blocking is off.
    GameObject& layer = *Find(*root, "ScreenBlocker/Layer");
    EXPECT_EQ(blocker->VisibilityRoot->GetInstanceID(),
              layer.GetTransformComponent()->GetInstanceID());
    // Off and then on, so the result does not depend on how the layer was stored.
    blocker->ShowBlocked(false);
    EXPECT_FALSE(layer.IsSelfActive());
    blocker->ShowBlocked(true);
    EXPECT_TRUE(layer.IsSelfActive());
}

// The slide the dialog appearances set up: the limits go to the root's own position tween, the
// player and the bounding background are the dialog's.
TEST_F(SampleShellPrefabTest, SlidingDialogsCarryTheirAppearance) {
    namespace dialogs = game::Common::Dialogs;
    // The dialog and the widget bounding its slide (the general builder's).
    const struct {
        // `path` is the prefab to load; `bounds` is looked up below that prefab's root.
        const char* path;
        const char* bounds;
    } table[] = {{game::DownloadingDialog::kDownloadingDialogPrefab, "Bounds"},
                 {game::RegionLocked::kRegionLockedPrefab, "Bounds"},
                 {"NotEnoughResourcesDialog", "Bounds"}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        GameObject* root = Instance(row.path);
        ASSERT_NE(root, nullptr);
        auto* appearance = InstanceOn<dialogs::UpTweenedDialogAppearance>(*root);
        ASSERT_NE(appearance, nullptr);
        // The empty path stands for the root: player and position tween sit on the same object as
        // the appearance.
        ExpectOn(appearance->tweenPlayer, *root, "", "tweenPlayer");
        ExpectOn(appearance->tweenPosition, *root, "", "tweenPosition");
        ExpectOn<UIWidget>(appearance->boundingWidget, *root, row.bounds, "boundingWidget");
        // These dialogs slide without fading, so the alpha tween is expected to be unset.
        EXPECT_EQ(appearance->tweenAlpha, nullptr);
        EXPECT_FALSE(appearance->tweenPosition->get_enabled()) << "still until played";
        // The first argument is where the slide starts and the second where it ends. The limits
        // reach the tween's y: from -920, below the resting place, up to 0.
        appearance->SetTweenLimits(game::Common::kSmallDialogTweenBottom, 0);
        EXPECT_FLOAT_EQ(appearance->tweenPosition->from.y, -920.0f);
        EXPECT_FLOAT_EQ(appearance->tweenPosition->to.y, 0.0f);
        // The curve is a stored field as well; it is checked for null before Evaluate is called on
        // it. Halfway through, it has to give half the way.
        ASSERT_NE(appearance->tweenPosition->animationCurve, nullptr);
        EXPECT_FLOAT_EQ(appearance->tweenPosition->animationCurve->Evaluate(0.5f), 0.5f);
    }
}

TEST_F(SampleShellPrefabTest, NotEnoughResourcesDialogAnswersThroughItsButtons) {
    GameObject* root = Instance("NotEnoughResourcesDialog");
    ASSERT_NE(root, nullptr);
    auto* dialog = InstanceOn<game::Common::NotEnoughResourcesDialog>(*root);
    ASSERT_NE(dialog, nullptr);
    // Laid out by the general builder as a small dialog: each widget on the child named after
    // its field, under the content that follows the slide's bounds.
    ExpectOn(dialog->captionLocalization, *root, "Content/captionLocalization",
             "captionLocalization");
    ExpectOn(dialog->messageLocalization, *root, "Content/messageLocalization",
             "messageLocalization");
    ExpectOn(dialog->hcPrice, *root, "Content/hcPrice", "hcPrice");
    ExpectOn(dialog->hcPriceLabel, *root, "Content/hcPriceLabel", "hcPriceLabel");
    ExpectOn(dialog->cancelButtonLabel, *root, "Content/cancelButtonLabel", "cancelButtonLabel");
    ExpectOn(dialog->closeButton, *root, "Content/closeButton", "closeButton");
    ExpectOn(dialog->instantButton, *root, "Content/instantButton", "instantButton");
    ExpectOn(dialog->cancelButton, *root, "Content/cancelButton", "cancelButton");

    // Of the two texts only the caption is put in capitals: "Short" reads back as "SHORT", "Not
    // enough" stays as given. They are read as the non-localized text of the label's localization,
    // because the dialog was handed finished strings and no keys.
    dialog->SetMessage(ferrox::NewString("Short"), ferrox::NewString("Not enough"));
    // The price goes in as a number and comes back as plain digits, 25 as "25", on a label of its
    // own beside the button's caption.
    dialog->SetHCButton(25, ferrox::NewString("Pay"));
    dialog->SetCancelButton(ferrox::NewString("Cancel"));
    EXPECT_EQ(Text(dialog->captionLocalization->get_nonLocalizedText().Get()), "SHORT");
    EXPECT_EQ(Text(dialog->messageLocalization->get_nonLocalizedText().Get()), "Not enough");
    EXPECT_EQ(Text(dialog->hcPrice->get_nonLocalizedText().Get()), "25");
    EXPECT_EQ(Text(dialog->hcPriceLabel->get_nonLocalizedText().Get()), "Pay");
    EXPECT_EQ(Text(dialog->cancelButtonLabel->get_nonLocalizedText().Get()), "Cancel");
    // Awake put the dialog's handlers on the stored buttons: the cancel button and the cross
    // only close, the instant button records the choice and closes.
    auto count = ferrox::New<sample_shell_testing::CloseCount>();
    // The close action is handed over before the first click, as the handlers report through it.
    dialog->Setup(count->Action());
    dialog->cancelButton->OnClick();
    dialog->closeButton->OnClick();
    // One close for each of the two clicks. The flag is read here, before the instant button is
    // pressed, to show that neither of them set it; the third click then sets it and brings the
    // count to 3.
    EXPECT_EQ(count->closes, 2);
    EXPECT_FALSE(dialog->get_clickInstant());
    dialog->instantButton->OnClick();
    EXPECT_TRUE(dialog->get_clickInstant());
    EXPECT_EQ(count->closes, 3);
}

TEST_F(SampleShellPrefabTest, SystemDialogsReachTheirWidgets) {
    GameObject* network = Instance("NetworkErrorDialog");
    ASSERT_NE(network, nullptr);
    auto* dialog = InstanceOn<game::Common::NetworkErrorDialog>(*network);
    ASSERT_NE(dialog, nullptr);
    // Checks that the children exist before the fields are compared with the components on them,
    // so a renamed child is reported by its name.
    for (const char* label : {"TitleLabel", "MessageLabel", "ErrorCodeLabel"})
        ASSERT_NE(Find(*network, label), nullptr) << label;
    ExpectOn(dialog->TitleLabel, *network, "TitleLabel", "TitleLabel");
    ExpectOn(dialog->MessageLabel, *network, "MessageLabel", "MessageLabel");
    ExpectOn(dialog->ErrorCodeLabel, *network, "ErrorCodeLabel", "ErrorCodeLabel");
    ExpectOn(dialog->DetailsButton, *network, "DetailsButton", "DetailsButton");
    ExpectOn(dialog->SupportButton, *network, "SupportButton", "SupportButton");
    ExpectOn(dialog->RetryButton, *network, "RetryButton", "RetryButton");
    ExpectOn(dialog->RestartButton, *network, "RestartButton", "RestartButton");
    // As stored: the message first (not the details) and Retry until a button answers.
    EXPECT_FALSE(dialog->showDetails);
    EXPECT_EQ(dialog->result, Vorn::ClientKit::Issues::IssueDialogResult::Retry);
    // Awake hid the details and put the answers on the buttons.
    EXPECT_FALSE(Find(*network, "DetailsButton")->IsSelfActive());
    auto count = ferrox::New<sample_shell_testing::CloseCount>();
    // This dialog is given its close action through the field, where NotEnoughResourcesDialog
    // takes it through Setup.
    dialog->_closeAction = count->Action();
    // Restart is pressed first because the stored result is already Retry: pressing Retry first
    // would prove nothing. The second click then has a Restart to change back, and the two clicks
    // together give two closes.
    dialog->RestartButton->OnClick();
    EXPECT_EQ(dialog->result, Vorn::ClientKit::Issues::IssueDialogResult::Restart);
    dialog->RetryButton->OnClick();
    EXPECT_EQ(dialog->result, Vorn::ClientKit::Issues::IssueDialogResult::Retry);
    EXPECT_EQ(count->closes, 2);

    GameObject* fatal = Instance("FatalErrorDialog");
    ASSERT_NE(fatal, nullptr);
    auto* halt = InstanceOn<game::Common::FatalErrorDialog>(*fatal);
    ASSERT_NE(halt, nullptr);
    // Laid out by the general builder: each widget on the child named after its field.
    ExpectOn(halt->captionLabel, *fatal, "captionLabel", "captionLabel");
    ExpectOn(halt->messageLabel, *fatal, "messageLabel", "messageLabel");
    ExpectOn(halt->retryButton, *fatal, "retryButton", "retryButton");
    ExpectOn(halt->skipButton, *fatal, "skipButton", "skipButton");
    ExpectOn(halt->haltButton, *fatal, "haltButton", "haltButton");
    // Read before a button is pressed, so this is the answer the dialog starts with.
    EXPECT_EQ(halt->result, Vorn::ClientKit::Issues::IssueDialogResult::Retry);

    GameObject* message = Instance("MessageDialog");
    ASSERT_NE(message, nullptr);
    auto* notice = InstanceOn<game::Common::MessageDialog>(*message);
    ASSERT_NE(notice, nullptr);
    // Laid out by the general builder: each widget on the child named after its field.
    ExpectOn(notice->captionLocalization, *message, "captionLocalization", "captionLocalization");
    ExpectOn(notice->messageLocalization, *message, "messageLocalization", "messageLocalization");
    ExpectOn(notice->closeButton, *message, "closeButton", "closeButton");
    ExpectOn(notice->crossButton, *message, "crossButton", "crossButton");
}

// Every label and button of a widget tree with its rectangle about the tree's root (the sum of
// the local positions down to it, the widget's box about its centre).
struct Placed {
    // Relative to the root, without the root's own name; used in the failure messages.
    std::string path;
    // x0 and y0 are the smaller edges, x1 and y1 the larger, in the root's coordinates. A widget
    // 400 wide centred on x = 10 runs from -190 to 210.
    float x0, y0, x1, y1;
};
// x and y are the place of `go` about the root, so the first call passes 0, 0 and an empty path.
// `go` itself is not collected, only what lies below it. Only positions are added up, so the
// rectangles hold for trees laid out without scale or rotation.
void CollectPlaced(GameObject& go, const std::string& path, float x, float y,
                   std::vector<Placed>& out) {
    auto& at = *static_cast<Transform*>(go.GetTransformComponent());
    for (int i = 0; i < at.GetChildCount(); ++i) {
        GameObject& child = *at.GetChild(i)->GetGameObjectPtr();
        const auto local =
            static_cast<Transform*>(child.GetTransformComponent())->GetLocalPosition();
        const std::string named = path.empty() ? child.GetName() : path + "/" + child.GetName();
        const float cx = x + local.x, cy = y + local.y;
        // Active or not is not asked, so a button hidden by Awake, such as DetailsButton, is
        // measured as well. An object that is both label and button is added once.
        if (InstanceOn<UILabel>(child) != nullptr || InstanceOn<UIButton>(child) != nullptr) {
            auto* widget = InstanceOn<UIWidget>(child);
            // A button may have no widget of its own and then has no rectangle to record; its
            // children are still visited below.
            if (widget != nullptr)
                out.push_back({named, cx - widget->get_width() / 2.0f,
                               cy - widget->get_height() / 2.0f, cx + widget->get_width() / 2.0f,
                               cy + widget->get_height() / 2.0f});
        }
        // Runs for each child, recorded or not, since labels may sit under plain grouping objects
        // such as Content.
        CollectPlaced(child, named, cx, cy, out);
    }
}

// The shell's laid-out dialogs read as dialogs: a frame no taller than the room between the main
// bar's strips, and every label and button (captions included) inside it.
TEST_F(SampleShellPrefabTest, SystemDialogsKeepTheirWidgetsInsideTheirFrame) {
    // A small dialog keeps its frame and widgets under the content that follows its slide.
    const struct {
        // `path` is the prefab; `frame` is the backdrop below its root that the widgets have to
        // fit into.
        const char* path;
        const char* frame;
        // NetworkErrorDialog, for example, has three labels and four buttons in its view, which
        // makes 7.
        size_t widgets; // at least: the view's labels and buttons
    } table[] = {{game::DownloadingDialog::kDownloadingDialogPrefab, "Backdrop", 2},
                 {game::RegionLocked::kRegionLockedPrefab, "Backdrop", 5},
                 {"NetworkErrorDialog", "Backdrop", 7},
                 {"FatalErrorDialog", "Backdrop", 5},
                 {"NotEnoughResourcesDialog", "Content/Backdrop", 8},
                 {"MessageDialog", "Backdrop", 4}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.path);
        GameObject* root = Instance(row.path);
        ASSERT_NE(root, nullptr);
        std::vector<Placed> placed;
        CollectPlaced(*root, "", 0.0f, 0.0f, placed);
        GameObject* backdrop = Find(*root, row.frame);
        ASSERT_NE(backdrop, nullptr);
        auto* panel = InstanceOn<UIWidget>(*backdrop);
        ASSERT_NE(panel, nullptr);
        // The limit is on the height alone; the width is checked only through the widgets that
        // have to fit in it.
        EXPECT_LE(panel->get_height(), 510);
        // The frame's middle about the root.
        float atX = 0.0f, atY = 0.0f;
        // Sums the positions from the frame up to the root, leaving out the root's own, just as
        // CollectPlaced starts at 0, 0. Both sets of rectangles so share one origin. For
        // "Content/Backdrop" the sum is Backdrop's position plus Content's.
        for (Transform* t = static_cast<Transform*>(backdrop->GetTransformComponent());
             t != nullptr && t->GetGameObjectPtr() != root; t = t->GetParent()) {
            atX += t->GetLocalPosition().x;
            atY += t->GetLocalPosition().y;
        }
        const float x0 = atX - panel->get_width() / 2.0f, x1 = atX + panel->get_width() / 2.0f;
        const float y0 = atY - panel->get_height() / 2.0f, y1 = atY + panel->get_height() / 2.0f;
        // A minimum, because captions inside buttons are collected too. Without it an empty list
        // would pass the loop below unnoticed.
        EXPECT_GE(placed.size(), row.widgets);
        for (const Placed& p : placed) {
            // Touching the frame's edge is allowed; only a widget reaching past it fails.
            EXPECT_GE(p.x0, x0) << p.path;
            EXPECT_LE(p.x1, x1) << p.path;
            EXPECT_GE(p.y0, y0) << p.path;
            EXPECT_LE(p.y1, y1) << p.path;
        }
    }
}

TEST_F(SampleShellPrefabTest, SimpleItemTilesBindEveryWidget) {
    // Both tiles use the same view class and child names, so one body checks the two prefabs.
    for (const char* path : {"SimpleAgentItem", "SimpleGearItem"}) {
        SCOPED_TRACE(path);
        GameObject* root = Instance(path);
        ASSERT_NE(root, nullptr);
        auto* view = InstanceOn<game::Common::SimpleItems::SimpleItemView>(*root);
        ASSERT_NE(view, nullptr);
        ExpectOn(view->ClickButton, *root, "ClickButton", "ClickButton");
        ExpectOn(view->ItemImage, *root, "ItemImage", "ItemImage");
        ExpectOn(view->DisplayNameLabel, *root, "DisplayNameLabel", "DisplayNameLabel");
        ExpectOn(view->CountLabel, *root, "CountLabel", "CountLabel");
        ExpectOn(view->NameLabel, *root, "NameLabel", "NameLabel");
        ExpectOn(view->DescLabel, *root, "DescLabel", "DescLabel");
        // A single item hides its count and two or more show it; 1 and 2 are the values on either
        // side of that change.
        view->ShowCount(1);
        EXPECT_FALSE(Find(*root, "CountLabel")->IsSelfActive());
        view->ShowCount(2);
        EXPECT_TRUE(Find(*root, "CountLabel")->IsSelfActive());
        const std::string count = Text(view->CountLabel->get_nonLocalizedText().Get());
        // Only the last character is checked, so the test leaves open what stands before the
        // number.
        EXPECT_EQ(count.back(), '2') << count;
        view->ShowName(ferrox::NewString("Rook"));
        EXPECT_EQ(Text(view->NameLabel->get_nonLocalizedText().Get()), "ROOK");
    }
}

// The engine stores exactly the fields the tool's checks list, for every class the prefabs
// write a record of (its own selection over the registered class).
TEST_F(SampleShellPrefabTest, StoredFieldsAreTheEnginesSelection) {
    std::vector<sample_content::ShellPrefab> prefabs;
    std::string error;
    ASSERT_TRUE(sample_content::SampleShellPrefabs(prefabs, error)) << error;
    // A copy of the expected field lists by class name. The walk removes a class once it has been
    // compared, so what is left at the end was met in no prefab.
    std::map<std::string, std::vector<std::string>> unseen =
        sample_content::ShellPrefabClassFields();
    // Held in a std::function and captured by reference because the lambda calls itself for the
    // children.
    std::function<void(Transform&)> walk = [&](Transform& at) {
        GameObject& go = *at.GetGameObjectPtr();
        for (int i = 0; i < go.GetComponentCount(); ++i) {
            auto* behaviour = dynamic_cast<FerroxBehaviour*>(go.GetComponentAtIndex(i));
            if (behaviour == nullptr || behaviour->GetScript() == nullptr)
                continue;
            const auto listed = unseen.find(behaviour->GetScript()->GetScriptClassName());
            // Reached for a class without a list and also for one already compared, since that
            // entry is gone. Each class is therefore checked once, on the first behaviour met with
            // it.
            if (listed == unseen.end())
                continue;
            TypeTree tree;
            // Generates the layout from the live behaviour, so the field names come from the
            // engine and not from the tool's own list.
            GenerateTypeTreeOfObject(*behaviour, tree, 0);
            std::vector<std::string> stored;
            bool scriptFields = false;
            // The script's own fields are the entries after m_Name. The flag is updated after the
            // push, so m_Name itself is left out: children A, m_Name, B, C give B, C.
            for (const TypeTree& child : tree.m_Children) {
                if (scriptFields)
                    stored.push_back(child.m_Name);
                scriptFields = scriptFields || child.m_Name == "m_Name";
            }
            // Vectors are compared, so the order of the fields counts as well as their names.
            EXPECT_EQ(stored, listed->second) << listed->first;
            // Comes after the comparison because `listed` points into the map and is not valid
            // once erased.
            unseen.erase(listed);
        }
        for (int i = 0; i < at.GetChildCount(); ++i)
            walk(*at.GetChild(i));
    };
    for (const sample_content::ShellPrefab& prefab : prefabs) {
        GameObject* made = Instance(prefab.path);
        ASSERT_NE(made, nullptr) << prefab.path;
        walk(*static_cast<Transform*>(made->GetTransformComponent()));
    }
    // The pop the shell opens some screens' dialogs with is in their prefabs, not the shell's.
    unseen.erase("TweenScale");
    unseen.erase("TweenedDialogAppearance");
    // Reports each leftover class separately without stopping, so one run names them all.
    for (const auto& [className, fields] : unseen)
        ADD_FAILURE() << className << " is checked but in no prefab";
}

// Reads in binary mode, so line ends arrive unchanged. A file that cannot be opened gives an empty
// text, which the catalogue test then reports as a missing key.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The keys the shell's screens, dialogs and stat mappers look up, listed here from their code,
// not from the tool's declarations.
TEST_F(SampleShellPrefabTest, KeysTheShellNamesAreInBothCatalogues) {
    const char* const keys[] = {"IDS_CROSS",
                                "IDS_GO_TO",
                                "IDS_X_IS_NOT_YET_AVAILABLE_COMPLETE_MISSIONS_IN_Y_TO_UNLOCK_IT",
                                "IDS_ISSUE",
                                "IDS_TITLE_ATTENTION",
                                "IDS_TITLE_ERROR",
                                "IDS_ERROR_CODE",
                                "IDS_ERROR_MESSAGE",
                                "IDS_ERROR_SOURCE",
                                "IDS_ERROR_ISSUE",
                                "IDS_ERROR_DETAILS",
                                "IDS_ERROR_ENVIRONMENT",
                                "IDS_SPEED",
                                "IDS_STEALTH",
                                "IDS_ENERGY",
                                "IDS_STAMINA",
                                "IDS_POWER"};
    for (const std::string locale : {"en", sample_content::kPseudoLocale}) {
        SCOPED_TRACE(locale);
        // Made anew for each locale, so a key found in one catalogue cannot stand in for one
        // missing from the other.
        std::map<std::string, std::string> texts;
        // Entries with a context, or without an id or a text, are skipped: the keys are looked up
        // by id alone. If an id appears twice, the later text is kept.
        for (const Vorn::Localization::Entry& entry : Vorn::Localization::Parser::Parse(
                 ReadText(s_Root / "resources" / "Localization" / (locale + ".txt"))))
            if (!entry.Context && entry.Id && entry.String)
                texts[*entry.Id] = *entry.String;
        for (const char* key : keys) {
            // Fatal because at() throws for a missing key. An entry with an empty text is a
            // separate failure, and the loop goes on after it.
            ASSERT_TRUE(texts.count(key)) << key;
            EXPECT_FALSE(texts.at(key).empty()) << key;
        }
        // The report's lines fill one placeholder each.
        EXPECT_NE(texts.at("IDS_ERROR_CODE").find("{0}"), std::string::npos);
        // This text takes two values, X and Y, so the second placeholder, {1}, has to be there.
        EXPECT_NE(
            texts.at("IDS_X_IS_NOT_YET_AVAILABLE_COMPLETE_MISSIONS_IN_Y_TO_UNLOCK_IT").find("{1}"),
            std::string::npos);
    }
}

// A class whose declaration changed since the sample was written fails the writing, naming the
// class and the field.
TEST(SampleShellPrefabs, PrefabsUnlikeTheirClassesFailTheWriting) {
    // One way a class can drift from the prefabs: a field renamed or dropped. The test edits the
    // field lists in memory and needs neither the fixture nor an opened sample.
    struct Change {
        const char* className;
        const char* field;   // renamed in the class
        const char* renamed; // "" drops it
    };
    const Change table[] = {
        {"StartupView", "ActionLabel", "ActionText"},
        {"SimpleItemView", "CountLabel", ""},
        {"UIButton", "hover", "hovered"},
        {"NetworkErrorDialog", "showDetails", "details"},
        {"UpTweenedDialogAppearance", "boundingWidget", "bounds"},
        {"LabelLocalization", "placeholder", ""},
    };
    for (const Change& change : table) {
        SCOPED_TRACE(std::string(change.className) + "." + change.field);
        // A fresh copy for each row, so the changes do not add up and the error can only come from
        // the row being tried.
        sample_content::LayoutClassFields classes = sample_content::ShellPrefabClassFields();
        // For a name not in the map, operator[] adds an empty list; the search below then finds
        // nothing and the ASSERT reports the row.
        std::vector<std::string>& fields = classes[change.className];
        const auto at = std::find(fields.begin(), fields.end(), change.field);
        ASSERT_NE(at, fields.end());
        // An empty new name drops the field and shortens the list; otherwise the name is replaced
        // in place and the order is kept.
        if (*change.renamed == '\0')
            fields.erase(at);
        else
            *at = change.renamed;
        std::vector<sample_content::ShellPrefab> prefabs;
        std::string error;
        // This overload takes the class lists from the caller, which is how the edited copy gets
        // in; the other tests call the one without them.
        EXPECT_FALSE(sample_content::SampleShellPrefabs(prefabs, classes, error));
        EXPECT_NE(error.find(change.className), std::string::npos) << error;
        // The field has to be named as the prefab knows it, by the old name: for the first row
        // "ActionLabel", not "ActionText".
        EXPECT_NE(error.find(change.field), std::string::npos) << error;
    }
    // The other kind of drift: a class missing altogether. There is no field to name then, so the
    // message is a different one and is compared in full.
    sample_content::LayoutClassFields classes = sample_content::ShellPrefabClassFields();
    classes.erase("UILabel");
    std::vector<sample_content::ShellPrefab> prefabs;
    std::string error;
    EXPECT_FALSE(sample_content::SampleShellPrefabs(prefabs, classes, error));
    EXPECT_EQ(error, "no field list for UILabel");
}

} // namespace TARNWICK_TEST_UNIT
