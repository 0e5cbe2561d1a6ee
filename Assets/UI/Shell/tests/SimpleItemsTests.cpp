// The simple item tiles: the three view models' values with and without their entity, the
// click, the view's bindings (count shown above one, upper-case texts, the icon binding before
// the texture binding, missing widgets) and the registered factories.
#include "Foundation/DI/Container.h"
#include "Localization/testing/CatalogueDouble.h"
#include "ScreensTestSupport.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/CatalogueTypes.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/ShellRegistration.h"
#include "UI/Shell/Screens/RegionLocked.h"
#include "UI/Shell/Views/SimpleItems.h"
#include "UI/Widgets/EventDelegate.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

namespace Items = Common::SimpleItems;
namespace Reference = Tarnwick::Game::Model::Reference;
using UIIoC::Common::Localization::LabelLocalization;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;

// Checks the simple item tiles from view model to widget with recording factories in place of real
// picture loading. The click action, the two binding factories and the prefab factory append what
// they were asked to this one string, and Take hands it out and empties it between steps. Setup
// gives a view its factories, and assigning the view model then makes the bindings, so Setup has
// to come first. The registration tests take the same path through a container. Log and tile root
// are file statics because the capture-free factory functions have to reach them.
static std::string s_itemsLog;

// T must offer nameId, descriptionId and icon. Ctor runs before the fields are filled, so it
// cannot overwrite them. The description follows from the name: "Knife" gets "Knife desc".
template <class T> ferrox::Ref<T> Entity(const char* name, const char* icon) {
    auto entity = ferrox::New<T>();
    entity->Ctor();
    entity->nameId = S(name);
    entity->descriptionId = S((std::string(name) + " desc").c_str());
    entity->icon = S(icon);
    return entity;
}

ferrox::Ref<Items::ClickAction> Recorder() {
    return Items::ClickAction::Static([](ObjectRef entity) {
        s_itemsLog +=
            "click " +
            (entity ? Text(static_cast<ClientKit::Reference::EntityRef*>(entity.Get())->nameId)
                    : std::string("<none>")) +
            "; ";
    });
}

// A binding that says which factory made it and for what.
class RecordedBinding final : public System::Object, public System::IDisposable {
    FERROX_CLASS(RecordedBinding, System::Object)
public:
    RecordedBinding() = default;
    // There is nothing to release; the method exists because a binding has to be disposable.
    void Dispose() override {}
};
// Repeats the C++ base for the runtime's own class description.
FERROX_DESCRIBE(RecordedBinding) {
    builder.AddInterface(ferrox::ClassOf<System::IDisposable>());
}

// Writes kind, current id and extra text, for example "icon knife [bust_15:19]; ". The id must be
// a readable string value, since the result of the cast is used without a check. An empty extra
// still leaves its brackets, so it can be seen in the log.
ObjectRef Record(const char* kind, const ObjectRef& iconId, const ferrox::StringRef& extra) {
    auto* value =
        dynamic_cast<UIIoC::Common::ViewModels::IReadableValue<ferrox::StringRef>*>(iconId.Get());
    s_itemsLog += std::string(kind) + " " + Text(value->get_value()) + " [" + Text(extra) + "]; ";
    return ferrox::New<RecordedBinding>();
}

// The third argument is the icon type given to the view, and it is logged between the brackets.
ferrox::Ref<Common::Asset::IconBindingFactory> IconFactory() {
    return Common::Asset::IconBindingFactory::Static(
        [](ObjectRef id, ferrox::Ref<UITexture>, ferrox::StringRef type) -> ObjectRef {
            return Record("icon", id, type);
        });
}
// Has the same shape as the icon factory, but its third argument is a prefix. The word "texture"
// in the log tells the two apart.
ferrox::Ref<Common::Asset::TextureBindingFactory> TextureFactory() {
    return Common::Asset::TextureBindingFactory::Static(
        [](ObjectRef id, ferrox::Ref<UITexture>, ferrox::StringRef prefix) -> ObjectRef {
            return Record("texture", id, prefix);
        });
}

// A tile with every widget, or only the name label.
ferrox::Ref<Items::SimpleItemView> Tile(const ferrox::Ref<OndraEngine::GameObject>& go,
                                        bool complete) {
    auto view = go->AddComponent<Items::SimpleItemView>();
    // UILabel is added before LabelLocalization, so the label is already there when the component
    // that writes to it arrives.
    auto label = [&](const char* name) {
        auto child = Child(go, name);
        child->AddComponent<UILabel>();
        return child->AddComponent<LabelLocalization>();
    };
    view->NameLabel = label("Name");
    // An incomplete tile leaves the button, the image and the other three labels null, which is
    // the case the view has to cope with.
    if (!complete)
        return view;
    view->ClickButton = Child(go, "Button")->AddComponent<UIButton>();
    view->ItemImage = Child(go, "Image")->AddComponent<UITexture>();
    view->DisplayNameLabel = label("Display");
    view->CountLabel = label("Count");
    view->DescLabel = label("Desc");
    return view;
}

// Stands in for the prefab loader by building a complete tile in code, whatever name is asked for.
class TilePrefabs final : public System::Object,
                          public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(TilePrefabs, System::Object)
public:
    TilePrefabs() = default;
    // Does not log, so the "spawn" entry appears only for tiles made through CreateInstance.
    ferrox::Ref<OndraEngine::GameObject> CreatePrefab(System::String* name) override {
        auto go = OndraEngine::GameObject::New(name);
        Tile(go, true);
        return go;
    }
    ferrox::Ref<OndraEngine::GameObject> CreateInstance(System::String* name,
                                                        OndraEngine::Transform* parent) override {
        auto go = CreatePrefab(name);
        // With false the tile keeps its local position and scale under the new parent, instead of
        // its place in the world.
        go->get_transform()->SetParent(parent, false);
        s_itemsLog += "spawn " + ferrox::ToUtf8(name) + "; ";
        return go;
    }
    // Makes no copy and ignores the parent: the caller gets back the very object it passed in.
    ferrox::Ref<OndraEngine::GameObject> InstantiatePrefab(OndraEngine::GameObject* prefab,
                                                           OndraEngine::Transform*) override {
        return ferrox::Ref<OndraEngine::GameObject>(prefab);
    }
};
FERROX_DESCRIBE(TilePrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Parent of the tiles. Destroying it in TearDown also removes tiles that a failed test left
// behind.
static ferrox::Ref<OndraEngine::GameObject> s_tileRoot;

class SimpleItemsTest : public EngineApiTest {
protected:
    void SetUp() override {
        EngineApiTest::SetUp();
        // IDS_CROSS is the sign in front of a count, so a quantity of 2 reads "x2".
        Localization::Testing::InstallCatalogues({{"en", {{{"", "IDS_CROSS"}, "x"}}}});
        s_itemsLog.clear();
        s_tileRoot = OndraEngine::GameObject::New(S("UI2D").Get());
    }
    void TearDown() override {
        if (OndraEngine::IsAlive(s_tileRoot))
            OndraEngine::Object::DestroyImmediate(s_tileRoot.Get());
        // The static would otherwise keep a reference to the destroyed object after the test.
        s_tileRoot = nullptr;
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Emptying the log on each read means that an expectation covers only what happened since the
    // one before.
    static std::string Take() {
        std::string s = s_itemsLog;
        s_itemsLog.clear();
        return s;
    }
    static std::string Shown(const ferrox::Ref<LabelLocalization>& label) {
        return Text(label->get_nonLocalizedText());
    }
};

TEST_F(SimpleItemsTest, EachKindFallsBackAsItsTableSays) {
    auto agent = Entity<Reference::Agents::AgentRef>("Agent Ada", "ada_icon");
    // Only the agent's display name is put together from first and last name; its plain name still
    // comes from nameId, hence "Agent Ada" beside "Ada Kent".
    agent->firstNameId = S("Ada");
    agent->lastNameId = S("Kent");
    struct Case {
        const char* kind;
        ferrox::Ref<Items::ISimpleItemViewModel> vm;
        const char *name, *description, *icon, *display;
    };
    // Without an entity the three texts become "_" and the icon id is empty, except for the agent,
    // whose icon id is "_" as well.
    const Case cases[] = {
        {"item",
         Items::SimpleItemViewModel::New(Entity<Reference::Items::ItemRef>("Knife", "knife"), 1,
                                         nullptr),
         "Knife", "Knife desc", "knife", "Knife"},
        {"no item", Items::SimpleItemViewModel::New(nullptr, 1, nullptr), "_", "_", "", "_"},
        {"agent", Items::SimpleAgentItemViewModel::New(agent, 1, nullptr), "Agent Ada",
         "Agent Ada desc", "ada_icon", "Ada Kent"},
        {"no agent", Items::SimpleAgentItemViewModel::New(nullptr, 1, nullptr), "_", "_", "_", "_"},
        {"gear",
         Items::SimpleGearItemViewModel::New(Entity<Reference::Gear::GearRef>("Vest", "vest"), 3,
                                             nullptr),
         "Vest", "Vest desc", "vest", "Vest"},
        {"no gear", Items::SimpleGearItemViewModel::New(nullptr, 1, nullptr), "_", "_", "", "_"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Text(k.vm->name()->get_value()), k.name) << k.kind;
        EXPECT_EQ(Text(k.vm->description()->get_value()), k.description) << k.kind;
        EXPECT_EQ(Text(k.vm->iconId()->get_value()), k.icon) << k.kind;
        EXPECT_EQ(Text(k.vm->displayName()->get_value()), k.display) << k.kind;
        // One cached value per property, whatever its kind.
        EXPECT_EQ(k.vm->iconId().Object(), k.vm->iconId().Object()) << k.kind;
        // Each property has its own object even where the texts are equal, as in the "no agent"
        // row, where both are "_".
        EXPECT_NE(k.vm->iconId().Object(), k.vm->displayName().Object()) << k.kind;
    }
    // Index 4 is the "gear" row, the only one with a quantity other than 1, so a row added above
    // it shifts this index.
    EXPECT_EQ(cases[4].vm->count()->get_value(), 3);
}

TEST_F(SimpleItemsTest, AClickPassesTheEntityOrDoesNothingWithoutAnAction) {
    auto knife = Entity<Reference::Items::ItemRef>("Knife", "knife");
    // With no action the click must be harmless, even though there is an entity to pass.
    Items::SimpleItemViewModel::New(knife, 1, nullptr)->Click();
    EXPECT_EQ(Take(), "");
    Items::SimpleItemViewModel::New(knife, 1, Recorder())->Click();
    Items::SimpleGearItemViewModel::New(nullptr, 1, Recorder())->Click();
    EXPECT_EQ(Take(), "click Knife; click <none>; ");
}

TEST_F(SimpleItemsTest, TheTileShowsItsCountAboveOneAndUpperCaseTexts) {
    for (int quantity : {1, 2}) {
        auto go = Child(s_tileRoot, "Tile");
        auto view = Tile(go, true);
        // Must precede the view model, because assigning that already calls the factories.
        view->Setup(TextureFactory(), IconFactory(), S("bust_15:19"));
        auto vm = Items::SimpleItemViewModel::New(
            Entity<Reference::Items::ItemRef>("Knife", "knife"), quantity, Recorder());
        view->set_viewModel(vm);
        // At a quantity of 1 the label is hidden, yet its text is still set to "x1", so both
        // visibility and text are checked.
        EXPECT_EQ(view->CountLabel->get_gameObject()->get_activeSelf(), quantity > 1);
        EXPECT_EQ(Shown(view->CountLabel), "x" + std::to_string(quantity));
        EXPECT_EQ(Shown(view->NameLabel), "KNIFE");
        EXPECT_EQ(Shown(view->DisplayNameLabel), "KNIFE");
        EXPECT_EQ(Shown(view->DescLabel), "KNIFE DESC");
        // Both bindings are made for the same image, the icon first. The icon type goes only to
        // the icon factory, and the texture prefix is empty.
        EXPECT_EQ(Take(), "icon knife [bust_15:19]; texture knife []; ") << "icon binding first";
        EventDelegate::Execute(view->ClickButton->onClick.Get());
        EXPECT_EQ(Take(), "click Knife; ");
        view->Destroy();
    }
}

// The bare tile gets no Setup either, so it has no factories. The name still binds, and the count
// of 5 has no label to go to.
TEST_F(SimpleItemsTest, ATileWithoutItsWidgetsBindsWhatIsThere) {
    auto view = Tile(Child(s_tileRoot, "Bare"), false);
    auto vm = Items::SimpleAgentItemViewModel::New(nullptr, 5, Recorder());
    view->set_viewModel(vm);
    EXPECT_EQ(Shown(view->NameLabel), "_");
    EXPECT_EQ(Take(), "");
    view->Destroy();
}

TEST_F(SimpleItemsTest, TheRegisteredFactoriesMakeTheViewModelsAndTheTwoTiles) {
    CRef c = DI::Container::New();
    c->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](CRef) -> ObjectRef { return ferrox::New<TilePrefabs>(); });
    c->Register<OndraEngine::Transform>(S(Common::kUI2D),
                                        [](CRef) { return s_tileRoot->get_transform(); });
    // The icon factory is registered under a name and the texture factory without one, so a lookup
    // has to use the matching form.
    c->Register<Common::Asset::IconBindingFactory>(S("HumanCharacter"),
                                                   [](CRef) { return IconFactory(); });
    c->Register<Common::Asset::TextureBindingFactory>([](CRef) { return TextureFactory(); });
    SimpleItems::SimpleItemsRegistration::Register(c);

    auto items = c->Resolve<Items::SimpleItemViewModelFactory>();
    // Two resolves give the same object, so the factory is shared by everyone who asks this
    // container.
    EXPECT_EQ(items, c->Resolve<Items::SimpleItemViewModelFactory>()) << "made once";
    ObjectRef vm =
        items->Invoke(Entity<Reference::Items::ItemRef>("Knife", "knife"), 2, Recorder());
    ASSERT_TRUE(ferrox::IsInstanceOf(vm.Get(), ferrox::ClassOf<Items::SimpleItemViewModel>()));
    ObjectRef agentVm = c->Resolve<Items::SimpleAgentItemViewModelFactory>()->Invoke(
        Entity<Reference::Agents::AgentRef>("Ada", "ada"), 1, nullptr);
    EXPECT_TRUE(
        ferrox::IsInstanceOf(agentVm.Get(), ferrox::ClassOf<Items::SimpleAgentItemViewModel>()));
    // Another kind of entity is refused.
    EXPECT_EQ(Raised([&] {
                  // The raised text starts with the exception's type name. Searching backwards
                  // from position 0 can match only at the start, so a result of 0 means "begins
                  // with".
                  c->Resolve<Items::SimpleGearItemViewModelFactory>()->Invoke(
                      Entity<Reference::Agents::AgentRef>("Ada", "ada"), 1, nullptr);
              }).rfind("System.InvalidCastException", 0),
              0u);

    struct Case {
        const char* name;
        const char* log;
    };
    // Both tiles show the same agent view model. The difference in the log thus comes from the
    // view's registered name: SimpleAgent uses only the icon binding, SimpleGear only the texture
    // binding.
    for (const Case& k : {Case{"SimpleAgent", "spawn SimpleAgentItem; icon ada [bust_15:19]; "},
                          Case{"SimpleGear", "spawn SimpleGearItem; texture ada []; "}}) {
        ObjectRef made = c->Resolve<Items::SimpleItemViewFactory>(S(k.name))->Invoke();
        ASSERT_TRUE(ferrox::IsInstanceOf(made.Get(), ferrox::ClassOf<Items::SimpleItemView>()));
        auto* view = static_cast<Items::SimpleItemView*>(made.Get());
        // The tile must hang under the transform registered as kUI2D, which is the test's root.
        EXPECT_EQ(view->get_transform()->get_parent().Get(), s_tileRoot->get_transform().Get());
        view->set_viewModel(ferrox::Ref<Items::ISimpleItemViewModel>(
            static_cast<Items::ISimpleItemViewModel*>(agentVm.Get())));
        EXPECT_EQ(Take(), k.log) << k.name;
        // Destroyed within the loop, so the first tile is gone before the second is made.
        view->Destroy();
    }
}

// Both classes are created with ferrox::New in the tests above; another managed test class in this
// file belongs here too.
void RegisterSimpleItemTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RecordedBinding>(image, "Tests");
    ferrox::RegisterClass<TilePrefabs>(image, "Tests");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting

namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting {

// Runs the shell's whole registration on an empty container, without the recording factories. It
// only asks that the entries resolve to something and invokes none of them, so no tile or dialog
// is made.
TEST_F(SimpleItemsTest, TheShellsDefaultRegistrationOffersTheTilesMappersAndRegionLock) {
    CRef c = DI::Container::New();
    ferrox::New<Registry::UIShellRegistration>()->Register(c.Get());
    EXPECT_TRUE(c->Resolve<Items::SimpleItemViewModelFactory>());
    // Tile factories are looked up by kind, so the name is part of what is checked here.
    EXPECT_TRUE(c->Resolve<Items::SimpleItemViewFactory>(S("SimpleGear")));
    EXPECT_TRUE(c->Resolve<Common::Mappers::RarityToColor>());
    EXPECT_TRUE(c->Resolve<Common::Mappers::CoreStatMapper>());
    EXPECT_TRUE(c->Resolve<RegionLocked::ShowRegionLockedDialogCommand>());
    EXPECT_TRUE(c->Resolve<RegionLocked::RegionLockedUIStateFactory>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::ScreenTesting
