// Menus and the prefab factory over real game objects.
#include "EngineApiTest.h"
#include "UI/Framework/Menu/Menu.h"
#include "UI/Framework/ViewModels/ViewModelsRegistration.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Framework/Views/ViewsRegistration.h"
#include "UI/Widgets/WidgetsRegistration.h"
#include "engine-api/Objects/GameObject.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::MenuTesting {

using namespace Views::Menu;
using MenuComponent = Views::Menu::Menu;
using Appearances::GameObjectAppearance;
using PrefabFactory::PrefabFactory;

// One log shared by the fixture, the shelf and handlers without captures. It outlives a single
// test, so SetUp clears it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

// Prefabs by name: game objects kept inactive.
class PrefabShelf final : public System::Object, public ClientKit::DLC::IAssetsProvider {
    FERROX_CLASS(PrefabShelf, System::Object)
public:
    std::vector<ferrox::Ref<OndraEngine::GameObject>> prefabs;
    ferrox::Ref<OndraEngine::Object> LoadObject(System::String* name, System::Type*) override {
        // Logged before the search, so a miss leaves an entry too.
        Events().push_back("load " + ferrox::ToUtf8(name));
        // The first prefab with the name wins, and the requested type is ignored.
        for (auto& p : prefabs)
            if (ferrox::ToUtf8(p->get_name().Get()) == ferrox::ToUtf8(name))
                return p;
        // Null is how the shelf says "not found"; PrefabFactory turns it into the
        // ArgumentException that the tests expect.
        return nullptr;
    }
};
FERROX_DESCRIBE(PrefabShelf) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::DLC::IAssetsProvider>());
}

class MenuTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        Events().clear();
    }
    void TearDown() override {
        // Destroying a parent takes its children along. In the clone test "Parent" comes before
        // its clone in the list, so the clone is already dead when its turn comes and has to be
        // skipped.
        for (auto& o : made)
            if (OndraEngine::IsAlive(o))
                OndraEngine::Object::DestroyImmediate(o.Get());
        EngineApiTest::TearDown();
    }
    ferrox::Ref<OndraEngine::GameObject> Make(const char* name) {
        made.push_back(OndraEngine::GameObject::New(S(name).Get()));
        return made.back();
    }
    std::vector<ferrox::Ref<OndraEngine::GameObject>> made;
};

TEST_F(MenuTest, APrefabIsClonedUnderItsParentWithANeutralTransform) {
    auto shelf = ferrox::New<PrefabShelf>();
    auto prefab = Make("Row");
    // Neither scale nor position is neutral, so a clone that merely copied them would be noticed.
    prefab->get_transform()->set_localScale({3, 3, 3});
    prefab->get_transform()->set_localPosition({5, 6, 7});
    prefab->set_layer(5);
    shelf->prefabs.push_back(prefab);
    auto factory = PrefabFactory::New(shelf);
    auto parent = Make("Parent");
    // The parent's scale tells a reset from other outcomes: copying the prefab would give a local
    // scale of 3, keeping its world size would give 3 / 2 = 1.5, and only a reset gives 1.
    parent->get_transform()->set_localScale({2, 2, 2});
    // CreatePrefab answers the shelf's own object, while CreateInstance below answers a copy of
    // it.
    EXPECT_EQ(factory->CreatePrefab(S("Row").Get()).Get(), prefab.Get());
    auto clone = factory->CreateInstance(S("Row").Get(), parent->get_transform().Get());
    made.push_back(clone);
    ASSERT_TRUE(OndraEngine::IsAlive(clone));
    EXPECT_NE(clone.Get(), prefab.Get());
    EXPECT_EQ(clone->get_transform()->get_parent().Get(), parent->get_transform().Get());
    EXPECT_EQ(clone->get_transform()->get_localScale().x, 1.0f);
    EXPECT_EQ(clone->get_transform()->get_localPosition().z, 0.0f);
    // The layer is not reset with the transform: the clone keeps the prefab's 5.
    EXPECT_EQ(clone->get_layer(), 5);
}

TEST_F(MenuTest, AMissingPrefabFailsWithItsNameAndClonesNothing) {
    auto factory = PrefabFactory::New(ferrox::New<PrefabShelf>());
    auto parent = Make("Parent");
    EXPECT_EQ(
        Raised([&] { factory->CreateInstance(S("Nope").Get(), parent->get_transform().Get()); }),
        "System.ArgumentException: Prefab 'Nope' does not exist");
    // The failure comes before anything is put under the parent.
    EXPECT_EQ(parent->get_transform()->get_childCount(), 0);
    EXPECT_EQ(Raised([&] { factory->CreatePrefab(S("Nope").Get()); }),
              "System.ArgumentException: Prefab 'Nope' does not exist");
}

// Items made by the test's tweened item factory: a game object with a tween and the item.
ferrox::Ref<System::Object> MakeItem(System::Object*, ferrox::Ref<OndraEngine::Transform> parent) {
    auto go = OndraEngine::GameObject::New(S("Item").Get());
    go->get_transform()->set_parent(parent.Get());
    // The game object is active, so Awake runs inside AddComponent and finds no button to wire.
    // These items serve only to show their delays.
    auto item = go->AddComponent<TweenedMenuItem>();
    item->tweener = go->AddComponent<TweenAlpha>();
    return item;
}

ferrox::Ref<System::Object> MakePlainMenu(System::Object*, ferrox::Ref<MenuItemFactory> items) {
    auto go = OndraEngine::GameObject::New(S("Menu").Get());
    auto menu = go->AddComponent<MenuComponent>();
    // The menu's own transform is the root for items, so its child count is the number of items
    // made.
    menu->menuItemsRoot = go->get_transform();
    menu->SetMenuItemFactory(std::move(items));
    // The appearance is made during this call, from the game object of the menu.
    menu->ApplyAppearance(AppearanceFactory::Static(
        [](ferrox::Ref<OndraEngine::GameObject> g) -> ferrox::Ref<System::Object> {
            return GameObjectAppearance::New(g);
        }));
    return menu;
}

TEST_F(MenuTest, ATweenedMenuStaggersItsItems) {
    ferrox::Ref<System::Object> none;
    auto tweened = TweenedMenu::New(MenuFactory::Bind(none, &MakePlainMenu),
                                    TweenedMenuItemFactory::Bind(none, &MakeItem), 0.1f);
    auto* menu = dynamic_cast<MenuComponent*>(tweened->_aggregatedMenu.Get());
    ASSERT_NE(menu, nullptr);
    // This object was not made through Make, so it is added by hand for TearDown; the items go
    // with it as its children.
    made.push_back(menu->get_gameObject());
    std::vector<float> delays;
    for (int i = 0; i < 4; ++i) {
        // The call goes through the wrapped menu's CreateItem to CreateTweenedItem, which calls
        // MakeItem and then sets the delay.
        auto item = tweened->CreateItem();
        delays.push_back(static_cast<TweenedMenuItem*>(item.Get())->tweener->delay);
    }
    ASSERT_EQ(delays.size(), 4u);
    EXPECT_FLOAT_EQ(delays[0], 0.0f);
    EXPECT_FLOAT_EQ(delays[1], 0.1f);
    EXPECT_FLOAT_EQ(delays[2], 0.2f);
    // Three items came before the fourth, so its delay is 3 * 0.1.
    EXPECT_FLOAT_EQ(delays[3], 0.3f);
    EXPECT_EQ(menu->get_transform()->get_childCount(), 4);
}

TEST_F(MenuTest, ClosingAMenuReportsAfterItsAppearanceAndDestroysItsObject) {
    ferrox::Ref<System::Object> none;
    auto object = MakePlainMenu(nullptr, MenuItemFactory::Bind(none, &MakeItem));
    ferrox::Ref<MenuComponent> menu(static_cast<MenuComponent*>(object.Get()));
    auto go = menu->get_gameObject();
    made.push_back(go);
    menu->Open();
    menu->add_onClosed(MenuEvent::Static([] { Events().push_back("menu closed"); }));
    // Added after the menu's handler, yet it is logged first. Close subscribes the menu's own step
    // behind this handler, and only that step raises the menu's onClosed.
    FaceOf<Appearances::IAppearance>(menu->_appearance.Get()).add_onClosed(MenuEvent::Static([] {
        Events().push_back("appearance closed");
    }));
    menu->Close();
    EXPECT_EQ(Events(), (std::vector<std::string>{"appearance closed", "menu closed"}));
    // Closing the appearance deactivates the object at once, whereas its destruction waits for the
    // end of the frame that Frame runs.
    EXPECT_FALSE(go->get_activeSelf());
    EXPECT_TRUE(OndraEngine::IsAlive(go)); // destroyed at the end of the frame
    Frame();
    EXPECT_FALSE(OndraEngine::IsAlive(go));
}

TEST_F(MenuTest, AnItemRaisesItsClickAndShowsItsTextLiterally) {
    auto go = Make("Item");
    auto label = go->AddComponent<UILabel>();
    auto button = go->AddComponent<UIButton>();
    auto localization = go->AddComponent<Localization::LabelLocalization>();
    // While the object is inactive, adding the item does not run Awake. On an active object Awake
    // would run before the button is assigned, and the click below would never reach onClick.
    go->SetActive(false);
    auto item = go->AddComponent<TweenedMenuItem>();
    item->button = button;
    item->labelLocalization = localization;
    go->SetActive(true); // Awake runs with the references set
    item->add_onClick(MenuEvent::Static([] { Events().push_back("click"); }));
    button->OnClick();
    // The text looks like label markup and must still arrive character for character.
    item->SetText(S("[b]Quit"));
    EXPECT_EQ(Text(label->get_text()), "[b]Quit");
    EXPECT_EQ(Events(), (std::vector<std::string>{"click"}));
}

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::MenuTesting

const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "UiMenusTests",
        [](ferrox::Image& image) {
            // TweenedMenuItem refers to widgets and to LabelLocalization, and the tests use the
            // views' appearance and prefab factory, so their classes are registered beside the
            // menu's own.
            RegisterWidgetKitClasses(image);
            Vorn::Tarnwick::UIIoC::Common::ViewModels::RegisterViewModelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::RegisterViewClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Localization::RegisterLabelClasses(image);
            Vorn::Tarnwick::UIIoC::Common::Views::Menu::RegisterMenuClasses(image);
            // The shelf is a script class of these tests, made with ferrox::New, so it is
            // registered here as well.
            ferrox::RegisterClass<Vorn::Tarnwick::UIIoC::Common::Views::MenuTesting::PrefabShelf>(
                image, "Vorn.Tests");
        },
        nullptr};
    return image;
}
