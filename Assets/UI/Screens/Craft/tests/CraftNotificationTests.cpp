// The craft notification over the real reference loader and play rules: its values, the
// rarity colours and fixed texts of its view, closing, and its registration's state.
#include "ClientKit/Operations/TimeProvider.h"
#include "ClientKit/Reference/Reference.h"
#include "EngineApiTest.h"
#include "Foundation/DI/Container.h"
#include "Game/Model/Reference/Game/GameRef.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Craft/CraftNotification/CraftNotification.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <span>
#include <string>
#include <vector>

// The image is a function-local static, so it is built on the first call and later calls hand back
// the same object. Its callback registers the game classes, among them the ones these tests create
// and type-check.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "CraftNotificationTests",
        [](ferrox::Image& image) { Vorn::Tarnwick::Registry::RegisterGameClasses(image); },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification::Testing {
namespace {

namespace M = Tarnwick::Game::Model;
using CRef = ferrox::Ref<DI::Container>;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using ObjectRef = ferrox::Ref<System::Object>;
using Label = UIIoC::Common::Localization::LabelLocalization;

// A null string becomes "<null>", so it can't pass for an empty one. The test without an assembly
// depends on this when it expects "" for the name.
std::string Text(const ferrox::StringRef& s) {
    return s ? s->ToUtf8() : std::string("<null>");
}

// The knife's name is in mixed case so that the view's upper-casing shows, and its rarity is
// Legendary so that a value really read differs from Common, which the view model gives without an
// assembly.
const char* kRecords =
    R"(<r refClass="GameRef" id="default" newgame_FCLT="" minNicknameLength="3" maxNicknameLength="8"/>
    <r refClass="GearRef" id="knife" nameId="Silent Knife" icon="knife_icon" rarity="Legendary"/>)";

class CraftNotificationTest : public EngineApiTest {
protected:
    // The order matters: the tables must be parsed before the game row can be fetched, and
    // PlayRules needs that row, the reference and the clock. The knife comes from the same parsed
    // tables.
    void SetUp() override {
        EngineApiTest::SetUp();
        // Points the static at this fixture's log, because the close actions are captureless
        // lambdas and can't reach the member themselves.
        s_log = &log;
        // The parser receives only a span over this string's bytes, so the string has to live
        // until ParseTablesBytes returns.
        const std::string xml =
            std::string("<reference><t><records>") + kRecords + "</records></t></reference>";
        reference = ferrox::New<ClientKit::Reference::Reference>();
        reference->ParseTablesBytes(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(xml.data()), xml.size()));
        clock = ferrox::New<ClientKit::Common::PlayTimeOffline>();
        rules = M::Rules::PlayRules::New(
            reference->Get<M::Reference::Game::GameRef>(ferrox::NewString("default")),
            reference.Get(), clock.Get(), nullptr);
        knife = reference->Get<M::Reference::Gear::GearRef>(ferrox::NewString("knife"));
    }
    // Clears the static pointer, which would otherwise outlast the log it points to. A logging
    // close action must not run after this, since it dereferences s_log. The rules and the
    // reference are released before the base fixture is torn down.
    void TearDown() override {
        s_log = nullptr;
        rules = nullptr;
        reference = nullptr;
        EngineApiTest::TearDown();
    }
    // Each run of the close action appends one "close", so the length of the log tells how often
    // the notification was closed and not merely that it was.
    ferrox::Ref<CraftNotificationViewModel> Notification(EventType type) {
        return CraftNotificationViewModel::New(
            rules, knife, type, System::Action<>::Static([] { s_log->push_back("close"); }));
    }
    // The new object hangs under the root, and the tests destroy only the root at their end.
    GoRef Child(const GoRef& root, const char* name) {
        GoRef go = OndraEngine::GameObject::New(S(name).Get());
        go->get_transform()->SetParent(root->get_transform().Get(), false);
        return go;
    }
    ferrox::Ref<ClientKit::Reference::Reference> reference;
    ferrox::Ref<ClientKit::Common::PlayTimeOffline> clock;
    ferrox::Ref<M::Rules::PlayRules> rules;
    ferrox::Ref<M::Reference::Gear::GearRef> knife;
    std::vector<std::string> log;
    // Static so that a lambda without captures can use it; it is valid only between SetUp and
    // TearDown.
    static inline std::vector<std::string>* s_log = nullptr;
};

TEST_F(CraftNotificationTest, TheNotificationReadsTheAssemblyAndClosesThroughItsAction) {
    auto vm = Notification(EventType::Finished);
    EXPECT_EQ("Silent Knife", Text(vm->name()->get_value()));
    EXPECT_EQ("knife_icon", Text(vm->icon()->get_value()));
    EXPECT_EQ(Rarity::Legendary, vm->rarity()->get_value());
    EXPECT_EQ(EventType::Finished, vm->eventType()->get_value());
    // The log is read right after this call, so Close has to run the action synchronously.
    vm->Close();
    EXPECT_EQ(std::vector<std::string>{"close"}, log);
    // Without an assembly the view model still has usable values: an empty, non-null name and
    // Common rarity. Its close action does nothing, so the log stays as it was.
    auto none = CraftNotificationViewModel::New(rules, nullptr, EventType::Started,
                                                System::Action<>::Static([] {}));
    EXPECT_EQ("", Text(none->name()->get_value()));
    EXPECT_EQ(Rarity::Common, none->rarity()->get_value());
    vm->Destroy();
    none->Destroy();
}

TEST_F(CraftNotificationTest, TheViewTintsByRarityWritesItsFixedLineAndClosesAnEmptyRibbon) {
    // Each expected value fits 0.8 + 0.2 × channel: 0 gives 0.8, 0.5 gives 0.9 and 1 gives 1.0.
    // Alpha follows the same rule, so a fully transparent input comes out at 0.8.
    const OndraEngine::Color background = RarityBackgroundColor({0.0f, 0.5f, 1.0f, 0.0f});
    EXPECT_FLOAT_EQ(0.8f, background.r);
    EXPECT_FLOAT_EQ(0.9f, background.g);
    EXPECT_FLOAT_EQ(1.0f, background.b);
    EXPECT_FLOAT_EQ(0.8f, background.a);
    EXPECT_STREQ("YOU NOW HAVE", CraftOperationText(EventType::Finished));
    EXPECT_STREQ("INITIATED CRAFTING OF", CraftOperationText(EventType::Started));

    auto vm = Notification(EventType::Started);
    GoRef root = OndraEngine::GameObject::New(S("CraftNotificationDialog").Get());
    auto view = root->AddComponent<CraftNotificationView>();
    // Puts the UILabel and the localization component on one object and returns the latter, which
    // is the type the view's label fields take.
    const auto label = [&](const char* name) {
        GoRef go = Child(root, name);
        go->AddComponent<UILabel>();
        return go->AddComponent<Label>();
    };
    view->OperationLabel = label("OperationLabel");
    view->AssemblyNameLabel = label("AssemblyNameLabel");
    view->RaritySprite = Child(root, "RaritySprite")->AddComponent<UISprite>();
    view->RarityBackground = Child(root, "RarityBackground")->AddComponent<UISprite>();
    view->CloseButton = Child(root, "CloseButton")->AddComponent<UIButton>();
    // Only Legendary maps to a colour with green at 0.5; other rarities give black. The sprite
    // check below therefore fails if the mapper is skipped or is given another rarity.
    view->Setup(nullptr, Common::Mappers::RarityToColor::Static([](Rarity r) {
                    return r == Rarity::Legendary ? OndraEngine::Color(1.0f, 0.5f, 0.0f, 1.0f)
                                                  : OndraEngine::Color(0.0f, 0.0f, 0.0f, 1.0f);
                }));
    // The widgets and the mapper are in place before this call, and the results are read straight
    // after it, so binding has to write the current values at once.
    view->set_viewModel(vm);
    EXPECT_EQ("SILENT KNIFE", Text(view->AssemblyNameLabel->get_nonLocalizedText()));
    EXPECT_EQ("INITIATED CRAFTING OF", Text(view->OperationLabel->get_nonLocalizedText()));
    // The rarity sprite takes the mapped colour unchanged, while the background takes its
    // lightened form: green 0.5 becomes 0.8 + 0.1 = 0.9 and blue 0 becomes 0.8.
    EXPECT_FLOAT_EQ(0.5f, view->RaritySprite->get_color().g);
    EXPECT_FLOAT_EQ(0.9f, view->RarityBackground->get_color().g);
    EXPECT_FLOAT_EQ(0.8f, view->RarityBackground->get_color().b);
    // No curves in this prefab: the ribbon ends, and closes, at once.
    EXPECT_EQ(std::vector<std::string>{"close"}, log);
    // The click adds a second entry, so an earlier close by the ribbon does not block the button.
    view->CloseButton->OnClick();
    EXPECT_EQ((std::vector<std::string>{"close", "close"}), log);
    // The view lets go of the view model before its object is destroyed, and the view model is
    // destroyed last.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

// The countdown closes the notification once, 4.5 s of frames after it was wired (here after the
// empty ribbon already closed it once), and never again.
TEST_F(CraftNotificationTest, TheCountdownClosesOnceAfterFourAndAHalfSeconds) {
    // No widget is assigned and Setup is not called here, so this test also needs the view to bind
    // with all of them unset.
    auto vm = Notification(EventType::Finished);
    GoRef root = OndraEngine::GameObject::New(S("CraftNotificationDialog").Get());
    auto view = root->AddComponent<CraftNotificationView>();
    view->set_viewModel(vm);
    // An ASSERT, because the counts below build on this first entry from the ribbon.
    ASSERT_EQ(std::vector<std::string>{"close"}, log);
    // 220 frames for 4.4 s means 0.02 s a frame. The next ten bring the total to 230 frames, or
    // 4.6 s, so the 4.5 s limit falls inside that second loop.
    for (int frame = 0; frame < 220; ++frame) // 4.4 s
        Frame();
    EXPECT_EQ(std::vector<std::string>{"close"}, log);
    for (int frame = 0; frame < 10; ++frame) // past 4.5 s
        Frame();
    EXPECT_EQ((std::vector<std::string>{"close", "close"}), log);
    // One more second of frames, to show that the countdown does not start again.
    for (int frame = 0; frame < 50; ++frame)
        Frame();
    EXPECT_EQ((std::vector<std::string>{"close", "close"}), log);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(root.Get());
    vm->Destroy();
}

TEST_F(CraftNotificationTest, TheRegistrationMakesANewStartableStateEachTime) {
    CRef c = DI::Container::New();
    ferrox::New<CraftNotificationRegistration>()->Register(c.Get());
    auto factory = c->Resolve<CraftNotificationUIStateFactory>();
    ASSERT_TRUE(factory);
    // Two calls on one resolved factory must give different objects, so a state is not shared
    // between two showings.
    ObjectRef first = factory->Invoke(System::Action<>::Static([] {}));
    ObjectRef second = factory->Invoke(System::Action<>::Static([] {}));
    ASSERT_TRUE(first);
    EXPECT_NE(first.Get(), second.Get());
    EXPECT_TRUE(ferrox::IsInstanceOf(first.Get(), ferrox::ClassOf<Common::StartableUIState>()));
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::CraftNotification::Testing
