// The stand-in "HomeUIState" over the real home view: entering it shows the "HomeView"
// prefab's `HomeView` under "UI2D" with an empty view model, replacing the shell's stand-in
// registered before it; leaving it destroys the view.
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/Home/HomeStandIn.h"
#include "UI/Screens/Home/HomeView.h"
#include "UI/Shell/Common/HomeStandIn.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Home::StandInTesting {

using GoRef = ferrox::Ref<OndraEngine::GameObject>;

// Serves "HomeView" as the sample content writes it: a root carrying the home view.
class HomePrefabs final : public System::Object,
                          public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(HomePrefabs, System::Object)
public:
    HomePrefabs() = default;
    // CreateInstance comes through here too, so both ways of getting the view raise the load count
    // by exactly one.
    GoRef CreatePrefab(System::String* name) override {
        ++loads;
        GoRef go = OndraEngine::GameObject::New(name);
        go->AddComponent<HomeView>();
        return go;
    }
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = CreatePrefab(name);
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    // Hands back the object it was given instead of a copy and ignores the parent; this path
    // leaves the load count alone.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
    // Static because the container makes the factory object itself and the tests hold no reference
    // to it. SetUp sets it back to zero, as it would otherwise carry over from test to test.
    static inline int loads = 0;
};
FERROX_DESCRIBE(HomePrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Sits outside the unnamed namespace so that code in another file can call it.
void RegisterHomeStandInTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<HomePrefabs>(image, "HomeStandInTests");
}

namespace {

using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

class HomeStandInTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        HomePrefabs::loads = 0;
        ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
        c = DI::Container::New();
        c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
            [](CRef) -> ObjectRef { return ferrox::New<HomePrefabs>(); });
        // The factory lambda below captures nothing, so it can't reach the fixture's member and
        // reads the root from this static copy.
        s_ui2d = ui2d;
        c->Register<OndraEngine::Transform>(S("UI2D"),
                                            [](CRef) { return s_ui2d->get_transform(); });
    }
    void TearDown() override {
        // A test may already have destroyed the root, so it is destroyed here only while it is
        // alive. The static copy and the container are let go before the base class tears down.
        if (OndraEngine::IsAlive(ui2d))
            OndraEngine::Object::DestroyImmediate(ui2d.Get());
        s_ui2d = nullptr;
        c = nullptr;
        EngineApiTest::TearDown();
    }
    // Looks at the direct children of the root only and returns the first home view found, or null
    // when no child carries one.
    ferrox::Ref<HomeView> Shown() {
        ferrox::Ref<OndraEngine::Transform> t = ui2d->get_transform();
        for (std::int32_t i = 0; i < t->get_childCount(); ++i)
            if (ferrox::Ref<HomeView> view = t->GetChild(i)->GetComponent<HomeView>())
                return view;
        return nullptr;
    }
    GoRef ui2d;
    CRef c;
    static inline GoRef s_ui2d;
};

TEST_F(HomeStandInTest, TheStateShowsTheHomeViewOverAnEmptyViewModel) {
    // The shell's stand-in first, as the registrations run in image order.
    Common::HomeStandIn::Register(c);
    ferrox::Ref<HomeStandInRegistration> registration = ferrox::New<HomeStandInRegistration>();
    registration->Register(c.Get());
    ObjectRef state = c->Resolve<UIIoC::Common::Fsm::IState>(S("HomeUIState"));
    // The cast is to a reference, so a resolved object that isn't a state throws here instead of
    // giving a null to check.
    auto& home = dynamic_cast<UIIoC::Common::Fsm::IState&>(*state);
    home.Enter();
    ferrox::Ref<HomeView> view = Shown();
    ASSERT_TRUE(view);
    EXPECT_EQ(HomePrefabs::loads, 1);
    EXPECT_TRUE(view->get_gameObject()->get_activeSelf());
    ASSERT_TRUE(view->get_viewModel());
    EXPECT_TRUE(
        ferrox::IsInstanceOf(view->get_viewModel().Get(), ferrox::ClassOf<HomeStandInViewModel>()));
    home.Exit();
    // A frame passes between leaving and the check, so a view whose destruction waits for the end
    // of the frame also counts as gone.
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(view));
    // Entering again makes a new view and view model.
    home.Enter();
    ferrox::Ref<HomeView> again = Shown();
    ASSERT_TRUE(again);
    // The counter isn't reset between the two entries, so 2 means that the second entry loaded the
    // prefab once more and didn't reuse the first view.
    EXPECT_EQ(HomePrefabs::loads, 2);
    home.Exit();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Home::StandInTesting
