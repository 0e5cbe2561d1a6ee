// The DLC texture loader on the booted engine, injected from the process-wide container: one
// request at Start, disposal on destruction (also before Start), and no load without injection.
#include "EngineApiTest.h"
#include "Foundation/Async/AOps/Operation.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/DIRegistration.h"
#include "Foundation/DI/Injector.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/DLCHelpers/DlcTextureLoader.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Shell/Icons/AssetRegistrations.h"
#include "UI/Shell/Icons/NativeDelegate.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::Tests {

namespace Asset = ::Vorn::Tarnwick::UIIoC::Game::Common::Asset;

// What the setters and the indicator were asked, in order.
std::vector<std::string>& Calls() {
    // Built on first use and shared by the indicator and the factory lambdas, so the order between
    // them can be checked. It outlives a test, which is why SetUp empties it.
    static std::vector<std::string> calls;
    return calls;
}

class RecordingIndicator final : public System::Object, public Asset::IProgressIndicator {
    FERROX_CLASS(RecordingIndicator, System::Object)
public:
    RecordingIndicator() = default;
    // A bare "show" is the indicator; "show" followed by a file name is an icon put into the
    // texture. The widget passed in is not recorded.
    void ShowProgress(ferrox::Ref<UIWidget>) override { Calls().push_back("show"); }
    void HideProgress() override { Calls().push_back("hide"); }
};

FERROX_DESCRIBE(RecordingIndicator) {
    builder.AddInterface(ferrox::ClassOf<Asset::IProgressIndicator>());
}

void RegisterLoaderTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordingIndicator>(image, "Vorn.Tests.DLCHelpers");
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::Tests

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "DlcHelpersTests",
        [](ferrox::Image& image) {
            // The DI classes go in ahead of the loader's, because the loader's registration names
            // a DI interface and a DI attribute in its class record.
            RegisterWidgetKitClasses(image);
            Vorn::AOps::RegisterAOpsClasses(image);
            Vorn::DI::RegisterDIClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::RegisterAssetFactoryClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Asset::RegisterIconClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Asset::RegisterIconRegistrationClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::RegisterDlcTextureLoaderClasses(
                image);
            Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::Tests::RegisterLoaderTestClasses(
                image);
        },
        [] { Vorn::DI::Injector::ResetForTests(); }};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::Tests {
namespace {

using Stub = AOps::StubOperation::StubOperation<Asset::Progress, ferrox::Ref<Asset::Icon>>;

// Fixture that puts recording factories into the process-wide container, the one Awake injects
// from. It does not call DlcTextureLoaderRegistration::Register itself; the tests rely on the
// injector's container knowing that registration.
class DlcTextureLoaderTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Calls().clear();
        DI::Injector::ResetForTests();
        container = DI::Injector::GetContainerInstance();
        // The file names given here are what the recorded "show" entries print, so they tell the
        // fallback from the loaded icon.
        placeholder = Asset::Icon::New(nullptr, Asset::IconDescription::Full("placeholder"));
        arrived = Asset::Icon::New(nullptr, Asset::IconDescription::Full("arrived"));
        // The real setter over loads the test finishes by hand; the indicator records.
        auto pending = &this->pending;
        // The lambdas hold a pointer to the fixture's list, not a copy, so the test sees the
        // operations they add. The fixture must therefore outlive their use.
        Asset::RegisterFactory<Asset::IconSetterFactory>(
            container.Get(), S("Textures"), [pending](ferrox::Ref<DI::Container> c) {
                auto assets = Asset::NativeDelegate<Asset::IconAssetFactory, ferrox::ObjectRef,
                                                    ferrox::StringRef, ferrox::StringRef>(
                    [pending](ferrox::StringRef id, ferrox::StringRef type) -> ferrox::ObjectRef {
                        Calls().push_back("load " + Text(id) + " " + Text(type));
                        // Every load gets an unfinished operation, and the test decides when it
                        // ends. The list shares ownership with the IconOperation, so the test can
                        // still finish it after the loader is gone.
                        pending->push_back(std::make_shared<Stub>());
                        return Asset::IconOperation::New(pending->back());
                    });
                auto setter = Asset::NativeDelegate<Asset::IconSetterFactory, ferrox::ObjectRef,
                                                    ferrox::Ref<UITexture>, ferrox::ObjectRef>(
                    [assets](ferrox::Ref<UITexture> target, ferrox::ObjectRef indicator) {
                        Calls().push_back(target ? "setter" : "setter without texture");
                        return ferrox::ObjectRef(Asset::IconSetter::New(
                            target, assets, indicator,
                            Asset::NativeDelegate<Asset::SetIconToTexture, void,
                                                  ferrox::Ref<UITexture>, ferrox::ObjectRef>(
                                [](ferrox::Ref<UITexture>, ferrox::ObjectRef icon) {
                                    // The cast is unchecked and needs a non-null Asset::Icon; the
                                    // placeholder and the arrived icon both are.
                                    Calls().push_back("show " +
                                                      static_cast<Asset::Icon*>(icon.Get())
                                                          ->iconDescription.filename);
                                })));
                    });
                return setter;
            });
        // Registered without a name, since the loader resolves the indicator by type alone.
        container->Register<Asset::IProgressIndicator>(
            [](ferrox::Ref<DI::Container>) -> ferrox::ObjectRef {
                return ferrox::New<RecordingIndicator>();
            });
        // Captures a reference of its own, so the factory hands out the same placeholder without
        // reaching into the fixture.
        auto fallback = placeholder;
        Asset::RegisterFactory<Asset::Icon>(
            container.Get(), S("Dummy"),
            [fallback](ferrox::Ref<DI::Container>) { return fallback; });
    }
    void TearDown() override {
        // Some tests destroy their object themselves, so only live ones are destroyed here. This
        // comes before the base TearDown, so that OnDestroy still runs on the engine the test
        // used.
        for (auto& go : objects)
            if (OndraEngine::IsAlive(go))
                OndraEngine::Object::DestroyImmediate(go.Get());
        DI::Injector::ResetForTests();
        EngineApiTest::TearDown();
    }
    ferrox::Ref<DlcTextureLoader> AddLoader(bool withTexture = true) {
        auto go = OndraEngine::GameObject::New(S("Portrait").Get());
        objects.push_back(go);
        if (withTexture)
            go->AddComponent<UITexture>();
        // Adding a component to an inactive object does not wake it, so both fields are set before
        // Awake, as they would be for a component filled in by the editor.
        go->SetActive(false);
        auto loader = go->AddComponent<DlcTextureLoader>();
        loader->IconId = S("agent7");
        loader->IconType = S("face");
        go->SetActive(true); // Awake now, Start with the next frame
        return loader;
    }
    std::string Joined() const {
        std::string all;
        // The separator goes before an entry only when text is already there: "setter" and "hide"
        // give "setter, hide", and an empty list gives "".
        for (const std::string& c : Calls())
            all += (all.empty() ? "" : ", ") + c;
        return all;
    }
    ferrox::Ref<DI::Container> container;
    ferrox::Ref<Asset::Icon> placeholder;
    ferrox::Ref<Asset::Icon> arrived;
    std::vector<std::shared_ptr<Stub>> pending;
    std::vector<ferrox::Ref<OndraEngine::GameObject>> objects;
};

TEST_F(DlcTextureLoaderTest, AsksItsSetterOnceAtStartWithThePlaceholder) {
    auto loader = AddLoader();
    EXPECT_EQ(Joined(), "setter"); // Awake: injected, nothing asked yet
    // Start runs in the first frame. The second frame is there to show that no further request
    // follows.
    Frame();
    Frame();
    // The load is requested first; as the stub has not finished, the placeholder then goes into
    // the texture and the indicator appears.
    EXPECT_EQ(Joined(), "setter, load agent7 face, show placeholder, show");
    ASSERT_EQ(pending.size(), 1u);
    // Finishing reaches the setter within this call, with no frame between: the arrived icon is
    // drawn, then the indicator is hidden.
    pending[0]->Finish(arrived);
    EXPECT_EQ(Joined(), "setter, load agent7 face, show placeholder, show, show arrived, hide");
}

TEST_F(DlcTextureLoaderTest, DestroyedBeforeStartItDisposesTheSetterAndNeverAsks) {
    auto loader = AddLoader();
    // Destroys the component alone, and before a frame has passed: Awake has made the setter, but
    // Start has not used it.
    OndraEngine::Object::DestroyImmediate(loader.Get());
    Frame();
    // There is a "hide" without a "show" before it, because disposing the setter hides the
    // indicator even when no load began.
    EXPECT_EQ(Joined(), "setter, hide");
    EXPECT_TRUE(pending.empty());
}

TEST_F(DlcTextureLoaderTest, DestroyedWhileLoadingTheArrivalNoLongerTouchesTheTexture) {
    auto loader = AddLoader();
    Frame();
    ASSERT_EQ(pending.size(), 1u);
    // Destroys the whole game object, which takes the loader with it. The "hide" checked next
    // comes from disposing the setter, since the load is still open.
    OndraEngine::Object::DestroyImmediate(loader->get_gameObject().Get());
    EXPECT_EQ(Joined(), "setter, load agent7 face, show placeholder, show, hide");
    // The test still owns the operation and can finish it. The unchanged list proves that neither
    // "show arrived" nor a second "hide" follows.
    pending[0]->Finish(arrived);
    EXPECT_EQ(Joined(), "setter, load agent7 face, show placeholder, show, hide");
}

TEST_F(DlcTextureLoaderTest, WithoutItsInjectionTheLoadNeverStarts) {
    DI::Injector::ResetForTests();
    // Awake looks in this static field, so replacing the container takes away the loader's
    // registration as well as the factories made in SetUp.
    DI::Injector::_container = DI::Container::New(); // a container without the registration
    auto loader = AddLoader();
    // The error raised in Awake does not come out of SetActive; it ends up in the engine's log, so
    // the test searches there.
    EXPECT_NE(Logged().find("Injection"), std::string::npos) << Logged();
    Frame();
    // Not even "setter" is recorded: Setup was not reached, so the factory was never invoked, and
    // with a null _iconSetter a frame brings no request.
    EXPECT_EQ(Joined(), "");
    EXPECT_EQ(loader->_iconSetter, nullptr);
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Common::Views::DLCHelpers::Tests
