// The main bar's view over a real bar: a bar object built like the "MainBar" prefab (the widgets
// the tests look at), its reactions to a spend and a gain, the badges, the title in upper case,
// the strips, the selected button, the tutorial's disabling, the notification banner, and the
// state "MainBarUIState" showing a new instance under "UI2D" and destroying view and bar when
// left.
#include "MainBarTestWorld.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/State/Notifications/Notifications.h"
#include "Game/Rules/State/Exclusions.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Notifications/InGameNotifications.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/SmallWidgets/SmallWidgets.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/PrefabFactory/PrefabFactory.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Screens/MainBar/MainBarView.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UITweens.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/LayerMask.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing {

using GoRef = ferrox::Ref<OndraEngine::GameObject>;

namespace {

// Objects made here hang below the given parent, so destroying the bar's root takes them along and
// no test has to track them one by one.
GoRef Child(const GoRef& parent, const char* name) {
    GoRef child = OndraEngine::GameObject::New(S(name).Get());
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    return child;
}

// Returns the component and not its object, so the result can go straight into a field of the
// view; the object is still reachable through get_gameObject().
template <class T> ferrox::Ref<T> Widget(const GoRef& parent, const char* name) {
    return Child(parent, name)->AddComponent<T>();
}

ferrox::Ref<UIIoC::Common::Localization::LabelLocalization> Badge(const GoRef& parent,
                                                                  const char* name) {
    // Label and localization share one object. The view shows or hides a badge by switching that
    // object, so both parts go together.
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// A navigation button with its parts, set before it wakes.
ferrox::Ref<UIIoC::Common::Views::MainBarButton> NavButton(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    // A component added to an inactive object does not wake until the object is activated. On an
    // active one the button would wake inside AddComponent, with all its fields still null.
    go->SetActive(false);
    auto button = go->AddComponent<UIIoC::Common::Views::MainBarButton>();
    button->Label = Widget<UILabel>(go, "Label");
    button->SpriteNormal = Widget<UISprite>(go, "Normal");
    button->SpriteSelected = Widget<UISprite>(go, "Selected");
    button->ButtonSprite = Widget<UISprite>(go, "Sprite");
    button->Button = go->AddComponent<UIButton>();
    // The button wakes here, with its label, its three sprites and its UIButton in place.
    go->SetActive(true);
    return button;
}

} // namespace

// The bar as its prefab holds it: the root carries the view, a child per widget.
GoRef BuildMainBar(System::String* name) {
    GoRef root = OndraEngine::GameObject::New(name);
    auto view = root->AddComponent<MainBarView>();
    // The strips are separate objects because the bar shows and hides them independently; every
    // widget below hangs under one of them and disappears with it.
    view->TopBar = Child(root, "TopBar");
    view->BottomBar = Child(root, "BottomBar");
    GoRef top = view->TopBar;
    GoRef bottom = view->BottomBar;
    view->TitleLabel = Widget<UILabel>(top, "TitleLabel");
    GoRef money = Child(top, "MoneyCountLabel");
    view->MoneyCountLabel = money->AddComponent<UIIoC::Common::Views::FloatingInfoLabel>();
    // The floating label and the UILabel it writes to sit on the same object, unlike the other
    // counters, which are plain labels.
    view->MoneyCountLabel->InfoLabel = money->AddComponent<UILabel>();
    view->FloatingMoneyLabel = Widget<UILabel>(top, "FloatingMoneyLabel");
    view->PveEnergyLabel = Widget<UILabel>(top, "PveEnergyLabel");
    view->PveEnergyMaxLabel = Widget<UILabel>(top, "PveEnergyMaxLabel");
    view->FloatingEnergyLabel = Widget<UILabel>(top, "FloatingEnergyLabel");
    view->XpLabel = Widget<UILabel>(top, "XpLabel");
    view->XpMaxLabel = Widget<UILabel>(top, "XpMaxLabel");
    view->BankButton = Widget<UIButton>(top, "BankButton");
    view->MailCountLabel = Badge(bottom, "MailCountLabel");
    view->StoreSaleBadge = Child(bottom, "StoreSaleBadge");
    view->StoreCountBadge = Badge(bottom, "StoreCountBadge");
    view->BackButton = Widget<UIButton>(bottom, "BackButton");
    view->LairButton = NavButton(bottom, "LairButton");
    view->ObjectivesButton = NavButton(bottom, "ObjectivesButton");
    GoRef centre = Child(top, "NotificationCenterView");
    view->NotificationCenterView = centre->AddComponent<Notifications::NotificationCenterView>();
    // The banner is a child of the centre's object, so it can be switched off while the centre
    // stays active. Its tap button is on the banner object itself and goes with it.
    GoRef banner = Child(centre, "NotificationView");
    auto text = banner->AddComponent<Notifications::NotificationView>();
    text->TextLabel = Widget<UILabel>(banner, "TextLabel");
    text->OpenButton = banner->AddComponent<UIButton>();
    view->NotificationCenterView->NotificationView = text;
    GoRef chat = Child(top, "ChatView");
    view->ChatView = chat->AddComponent<Chat::MiniChatView>();
    view->ChatView->UnreadMessageCountBubble = Child(chat, "UnreadMessageCountBubble");
    // The reaction groups for money and energy are left unset: the view has to work without them,
    // and the test that looks at reactions adds its own.
    return root;
}

// Serves "MainBar" built as above.
class MainBarPrefabs final : public System::Object,
                             public UIIoC::Common::Views::PrefabFactory::IPrefabFactory {
    FERROX_CLASS(MainBarPrefabs, System::Object)
public:
    MainBarPrefabs() = default;
    // The name only becomes the object's name; whatever is asked for, a main bar is built.
    GoRef CreatePrefab(System::String* name) override { return BuildMainBar(name); }
    // Builds a new bar on each call, so two entries of the state never share an instance.
    GoRef CreateInstance(System::String* name, OndraEngine::Transform* parent) override {
        GoRef go = BuildMainBar(name);
        go->get_transform()->SetParent(parent, false);
        return go;
    }
    // Hands back the object it was given, without a copy and without using the parent.
    GoRef InstantiatePrefab(OndraEngine::GameObject* prefab, OndraEngine::Transform*) override {
        return GoRef(prefab);
    }
};
FERROX_DESCRIBE(MainBarPrefabs) {
    builder.AddInterface(ferrox::ClassOf<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>());
}

// Called while the shared test image is being built, so the factory class is known to the runtime
// before a test creates one.
void RegisterMainBarViewTestClasses(ferrox::Image& image) {
    ferrox::RegisterClass<MainBarPrefabs>(image, "MainBarTests");
}

namespace {

namespace Shell = UIIoC::Game::Common;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace N = Tarnwick::Game::Model::State::Notifications;
using Tarnwick::Game::Model::Rules::CoreStat;
using Tarnwick::Game::Model::Rules::Resource;
using Tarnwick::Game::Model::Tutorial::Enums::UIElement;

class MainBarViewTest : public EngineApiTest {
protected:
    void TearDown() override {
        // The root is null in tests that let the state build the bar, and a test may have
        // destroyed it already, so both are checked. The World is a local of the test body and is
        // gone by now: the view is destroyed after it.
        if (root && OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
        // Texts installed by the banner's test would otherwise remain for the next one.
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Builds the widgets first and binds the bar last, because binding is when the view takes over
    // the bar's values. The root is kept in the fixture so that TearDown can destroy it. A test
    // that must prepare something before binding does these steps itself.
    ferrox::Ref<MainBarView> Show(World& w) {
        root = BuildMainBar(S("MainBar").Get());
        ferrox::Ref<MainBarView> view = root->GetComponent<MainBarView>();
        view->set_viewModel(w.container->Resolve<IMainBar>());
        return view;
    }
    // A label never set reads as empty.
    static std::string LabelText(const ferrox::Ref<UILabel>& label) {
        // get_text() may give null, which is caught here before the text is converted.
        ferrox::StringRef text = label->get_text();
        return text ? Text(text) : std::string();
    }
    GoRef root;
};

TEST_F(MainBarViewTest, ASpendFloatsTheNegativeFigureAndAGainLeavesItAlone) {
    World w;
    auto view = Show(w);
    // The first binding shows 1000 without floating anything: there is no earlier value to compare
    // with, so it must not look like a change.
    EXPECT_FLOAT_EQ(view->MoneyCountLabel->get_FollowingValue(), 1000.0f);
    EXPECT_EQ(LabelText(view->FloatingMoneyLabel), "");
    w.rules->ConsumeResource(Resource::Money, 100, {});
    EXPECT_FLOAT_EQ(view->MoneyCountLabel->get_FollowingValue(), 900.0f);
    EXPECT_EQ(LabelText(view->FloatingMoneyLabel), "-100");
    w.rules->GainResource(Resource::Money, 50, {});
    EXPECT_FLOAT_EQ(view->MoneyCountLabel->get_FollowingValue(), 950.0f);
    // A gain does not write to the floating label; it keeps the last spend.
    EXPECT_EQ(LabelText(view->FloatingMoneyLabel), "-100");
    // A spend of thousands is grouped.
    w.rules->GainResource(Resource::Money, 5000, {});
    // The money goes 950 + 5000 = 5950, then down by 1250. The label shows the difference, -1,250,
    // and not the new total of 4700.
    w.rules->ConsumeResource(Resource::Money, 1250, {});
    EXPECT_EQ(LabelText(view->FloatingMoneyLabel), "-1,250");
    // A stat: its value and maximum, and a plain negative figure.
    EXPECT_EQ(LabelText(view->PveEnergyLabel), "50");
    EXPECT_EQ(LabelText(view->PveEnergyMaxLabel), "/50");
    EXPECT_EQ(LabelText(view->FloatingEnergyLabel), "");
    // Writing to the stats does not go through the rules' spending, so the event has to be raised
    // by hand for the bar to read the 30.
    w.state->curStats->set_Item(CoreStat::EPvE, 30);
    w.rules->ThrowEvent();
    EXPECT_EQ(LabelText(view->PveEnergyLabel), "30");
    // 30 - 50 = -20: the figure comes from comparing the new value with the one shown before, not
    // from an amount passed along.
    EXPECT_EQ(LabelText(view->FloatingEnergyLabel), "-20");
    EXPECT_EQ(LabelText(view->XpMaxLabel),
              "/" + std::to_string(w.rules->GetPlayerXPRequiredForLevel(2)));
}

// A rise plays the gained reaction and a fall the spent one, each from its start; a value that
// stays plays neither.
TEST_F(MainBarViewTest, ARiseAndAFallPlayTheirOwnReaction) {
    World w;
    auto view = Show(w);
    // One curve per reaction group, added once the bar is wired.
    auto reaction = [&](const char* name) {
        GoRef go = Child(root, name);
        auto curve = go->AddComponent<UIAnimationCurvesScale>();
        auto group = go->AddComponent<UIAnimationCurvesGroup>();
        // One curve per group is enough: whether the group plays can then be read from that single
        // curve.
        auto members = CurvesArray::New(1);
        members[0] = curve;
        group->Curves = members;
        // Returns the curve; the callers go through its object to get the group, which is what the
        // view's fields hold.
        return curve;
    };
    view->MoneyGainedReaction =
        reaction("MoneyGained")->get_gameObject()->GetComponent<UIAnimationCurvesGroup>();
    view->MoneySpentReaction =
        reaction("MoneySpent")->get_gameObject()->GetComponent<UIAnimationCurvesGroup>();
    view->EnergyGainedCurve =
        reaction("EnergyGained")->get_gameObject()->GetComponent<UIAnimationCurvesGroup>();
    view->EnergySpentCurve =
        reaction("EnergySpent")->get_gameObject()->GetComponent<UIAnimationCurvesGroup>();
    auto playing = [](const ferrox::Ref<UIAnimationCurvesGroup>& group) {
        return group->Curves[0]->get_Playing();
    };
    // No frame runs between the cases, so a curve once started would still count as playing.
    // Without this stop the spent reaction of the first case would show up in the second.
    auto stopAll = [&] {
        for (const auto& group : {view->MoneyGainedReaction, view->MoneySpentReaction,
                                  view->EnergyGainedCurve, view->EnergySpentCurve})
            group->Curves[0]->Stop();
    };
    // What is done and which of the four reactions must be playing right after it; the name
    // appears in the failure text.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool moneyGained, moneySpent, energyGained, energySpent;
    };
    // The cases share one World and build on each other, so their order matters. Money goes 1000,
    // 900, 940; energy goes 50, 30, 45. The last case raises the event with both unchanged, which
    // must not restart anything.
    const Case cases[] = {
        {"money spent", [&] { w.rules->ConsumeResource(Resource::Money, 100, {}); }, false, true,
         false, false},
        {"money gained", [&] { w.rules->GainResource(Resource::Money, 40, {}); }, true, false,
         false, false},
        {"energy spent",
         [&] {
             w.state->curStats->set_Item(CoreStat::EPvE, 30);
             w.rules->ThrowEvent();
         },
         false, false, false, true},
        {"energy gained",
         [&] {
             // 45 is below the maximum of 50 but above the 30 of the case before, so it is a gain:
             // the comparison is with the last value, not with the maximum.
             w.state->curStats->set_Item(CoreStat::EPvE, 45);
             w.rules->ThrowEvent();
         },
         false, false, true, false},
        {"nothing changed", [&] { w.rules->ThrowEvent(); }, false, false, false, false},
    };
    for (const Case& c : cases) {
        stopAll();
        c.change();
        EXPECT_EQ(playing(view->MoneyGainedReaction), c.moneyGained) << c.what;
        EXPECT_EQ(playing(view->MoneySpentReaction), c.moneySpent) << c.what;
        EXPECT_EQ(playing(view->EnergyGainedCurve), c.energyGained) << c.what;
        EXPECT_EQ(playing(view->EnergySpentCurve), c.energySpent) << c.what;
    }
}

TEST_F(MainBarViewTest, TheBadges) {
    World w;
    auto view = Show(w);
    struct StoreCase {
        bool sale;
        std::int32_t count;
        bool saleShown, countShown;
    };
    // The sale badge wins over the count: a sale with 3 shows only the sale. Without a sale the
    // count shows from 1 upwards, and 0 hides both.
    for (const StoreCase& c : {StoreCase{true, 3, true, false}, StoreCase{false, 0, false, false},
                               StoreCase{false, 2, false, true}}) {
        view->ShowStoreBadges(c.sale, c.count);
        // The failure text runs the two inputs together: "13" is a sale with count 3.
        EXPECT_EQ(view->StoreSaleBadge->get_activeSelf(), c.saleShown) << c.sale << c.count;
        EXPECT_EQ(view->StoreCountBadge->get_gameObject()->get_activeSelf(), c.countShown)
            << c.sale << c.count;
    }
    // Bound: the rules' store count (the unopened box on sale counts twice), no sale.
    view->ShowStoreBadges(false, 0);
    w.rules->ThrowEvent();
    // Taking the bar away and binding it again makes the view show the bar's own count in place of
    // the zero set by hand above.
    view->set_viewModel(nullptr);
    view->set_viewModel(w.container->Resolve<IMainBar>());
    EXPECT_TRUE(view->StoreCountBadge->get_gameObject()->get_activeSelf());
    // The count is set as plain text, not as a key to look up in a catalogue.
    EXPECT_EQ(Text(view->StoreCountBadge->get_nonLocalizedText()), "2");
    view->ShowMailCount(0);
    // Zero hides the whole badge object, so no "0" is ever seen.
    EXPECT_FALSE(view->MailCountLabel->get_gameObject()->get_activeSelf());
    view->ShowMailCount(12);
    EXPECT_TRUE(view->MailCountLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(Text(view->MailCountLabel->get_nonLocalizedText()), "12");
}

TEST_F(MainBarViewTest, TitleStripsAndTheSelectedButtonFollowTheDelegates) {
    World w;
    auto view = Show(w);
    EXPECT_EQ(LabelText(view->TitleLabel), "TITLE NOT SET");
    w.container->Resolve<Shell::SetMainbarTitle>()->Invoke(S("Factions"));
    // Upper case is the view's doing: the bar itself keeps the title as it was given.
    EXPECT_EQ(LabelText(view->TitleLabel), "FACTIONS");
    w.container->Resolve<Shell::SetMainBarVisibility>()->Invoke(false, true);
    EXPECT_FALSE(view->TopBar->get_activeSelf());
    EXPECT_TRUE(view->BottomBar->get_activeSelf());
    // Checked before the mode is set, so that the next check proves a change and not a sprite that
    // was on from the start.
    EXPECT_FALSE(view->LairButton->SpriteSelected->get_gameObject()->get_activeSelf());
    w.container->Resolve<Shell::SetMainBarMode>()->Invoke(MainBarMode::Home);
    EXPECT_TRUE(view->LairButton->SpriteSelected->get_gameObject()->get_activeSelf());
    // Only the button of the current mode shows its selected sprite.
    EXPECT_FALSE(view->ObjectivesButton->SpriteSelected->get_gameObject()->get_activeSelf());
}

TEST_F(MainBarViewTest, DisabledByTheTutorialOnlyTheButtonsItEnablesStayEnabled) {
    World w;
    auto view = Show(w);
    EXPECT_TRUE(view->BankButton->get_isEnabled());
    // The first exclusion switches off the whole bar and the second takes one button out of that.
    // The view has to follow both without a raised event or a frame.
    w.rules->AddExclusion(Ex::UI_DisableElement::Create(UIElement::MainBar));
    w.rules->AddExclusion(Ex::UI_EnableElement::Create(UIElement::MainBackButton));
    EXPECT_TRUE(view->BackButton->get_isEnabled());
    EXPECT_FALSE(view->BankButton->get_isEnabled());
    // A navigation button is disabled through the UIButton it holds, so that is where the state is
    // read.
    EXPECT_FALSE(view->LairButton->Button->get_isEnabled());
    EXPECT_FALSE(view->ObjectivesButton->Button->get_isEnabled());
    // A click on a disabled button does nothing; the back button still goes back.
    view->LairButton->Button->OnClick();
    view->BackButton->OnClick();
    // OnClick is called directly here, so the button itself has to refuse the click while
    // disabled; it cannot rely on the click never arriving.
    EXPECT_EQ(Count("nav:NavigateToHomeCommand"), 0);
    EXPECT_EQ(Count("nav:NavigateBack"), 1);
    w.rules->RemoveAllExclusions();
    // With the exclusions gone the buttons come back by themselves, without binding the view
    // again.
    EXPECT_TRUE(view->BankButton->get_isEnabled());
}

TEST_F(MainBarViewTest, TheBannerShowsTheCentresTextBanner) {
    Localization::Testing::InstallCatalogues(
        {{"en", {{{"", "IDS_YOU_REACHED_LEVEL_X"}, "Level {0} reached"}}}});
    World w;
    auto view = Show(w);
    auto banner = view->NotificationCenterView->NotificationView;
    EXPECT_FALSE(banner->get_gameObject()->get_activeSelf());
    // Done before anything is appended, so that the centre may show a banner when the notification
    // arrives.
    w.container->Resolve<Shell::EnableNotifications>()->Invoke(true);
    auto payload = ferrox::New<N::LevelUpNotification>();
    payload->newPlayerLevel = 4;
    auto n = Tarnwick::Notifications::PlayRulesNotification::New(nullptr, nullptr, w.rules, true);
    // The payload has to be in place before Append, because the banner is expected right after it,
    // without a frame, and takes the level from the payload.
    n->notification = payload;
    w.digest->Append(n);
    EXPECT_TRUE(banner->get_gameObject()->get_activeSelf());
    EXPECT_EQ(LabelText(banner->TextLabel), "Level 4 reached");
    // A tap reads it; nothing else is pending, so the banner hides.
    banner->OpenButton->OnClick();
    // One tap does both: it takes the notification out of the digest and, with nothing left to
    // show, hides the banner.
    EXPECT_EQ(w.digest->GetDigest()->Count(), 0);
    EXPECT_FALSE(banner->get_gameObject()->get_activeSelf());
}

TEST_F(MainBarViewTest, TheIntroTweensWaitForTheTopStripThenStartAfterThreeQuarters) {
    World w;
    // Show() is not used: the tween has to be under the strip, and the strip hidden, before the
    // view is bound.
    root = BuildMainBar(S("MainBar").Get());
    GoRef intro = Child(root->GetComponent<MainBarView>()->TopBar, "Intro");
    intro->AddComponent<UISprite>();
    ferrox::Ref<TweenAlpha> tween = intro->AddComponent<TweenAlpha>();
    ferrox::Ref<MainBarView> view = root->GetComponent<MainBarView>();
    // No bar exists yet, so this call builds one with its top strip hidden; the binding below then
    // gets that same bar.
    w.container->Resolve<Shell::SetMainBarVisibility>()->Invoke(false, true);
    view->set_viewModel(w.container->Resolve<IMainBar>());
    EXPECT_FALSE(tween->get_enabled());
    // 100 frames of 0.02 s are 2 s, well past the delay of 0.75 s, so the tween staying off shows
    // that the wait does not run while the strip is hidden.
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_FALSE(tween->get_enabled());
    w.container->Resolve<Shell::SetMainBarVisibility>()->Invoke(true, true);
    for (int i = 0; i < 36; ++i) // 0.72 s of 0.02 s frames
        Frame();
    EXPECT_FALSE(tween->get_enabled());
    // 36 + 3 = 39 frames make 0.78 s, just past 0.75 s. Together with the check at 0.72 s this
    // pins the start to within three frames, so a change of the delay or the frame length has to
    // be carried over here.
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(tween->get_enabled());
}

TEST_F(MainBarViewTest, BlurMovesTheTopStripOnlyToALayerThatExists) {
    World w;
    auto view = Show(w);
    // Taken before either call, as the value to expect if the project has no such layer.
    const std::int32_t before = view->TitleLabel->get_gameObject()->get_layer();
    EXPECT_EQ(Raised([&] { view->EnableBlur(true); }), "");
    EXPECT_EQ(Raised([&] { view->EnableBlur(false); }), "");
    const std::int32_t front = OndraEngine::LayerMask::NameToLayer(S("UIForeground").Get());
    // NameToLayer gives a negative number for an unknown name. That is not a valid layer for an
    // object, so the strip must then stay on the one it had.
    EXPECT_EQ(view->TitleLabel->get_gameObject()->get_layer(), front < 0 ? before : front);
}

// The bar's appearance hands the mini chat's entry factory to the strip's view, and the strip's
// view shows the bar's mini chat.
TEST_F(MainBarViewTest, TheMiniChatStripShowsTheBarsMiniChat) {
    World w;
    GoRef ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
    // The factory lambdas capture nothing, so the root reaches them through a static. It is
    // cleared at the end, so it does not hold the object beyond this test.
    static GoRef s_chatRoot;
    s_chatRoot = ui2d;
    w.container->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> {
            return ferrox::New<MainBarPrefabs>();
        });
    // The state finds its parent by this name, so the transform and the prefab factory are both
    // registered before the state is resolved.
    w.container->Register<OndraEngine::Transform>(
        S("UI2D"), [](ferrox::Ref<DI::Container>) { return s_chatRoot->get_transform(); });
    auto state = w.container->Resolve<UIIoC::Common::Fsm::IState>(S("MainBarUIState"));
    auto& bar = dynamic_cast<UIIoC::Common::Fsm::IState&>(*state);
    bar.Enter();
    // Fatal on failure, because the next line takes child 0.
    ASSERT_EQ(ui2d->get_transform()->get_childCount(), 1);
    ferrox::Ref<MainBarView> view = ui2d->get_transform()->GetChild(0)->GetComponent<MainBarView>();
    ASSERT_TRUE(view && view->ChatView);
    ferrox::Ref<Chat::IMiniChatViewModel> chat = view->get_viewModel()->chat()->get_value();
    ASSERT_TRUE(chat);
    EXPECT_EQ(view->ChatView->get_viewModel().Get(), chat.Get());
    // BuildMainBar does not set the factory, so if it is there, entering the state must have
    // supplied it.
    EXPECT_TRUE(view->ChatView->_itemFactory);
    // No unread message: the badge is hidden.
    EXPECT_FALSE(view->ChatView->UnreadMessageCountBubble->get_activeSelf());
    bar.Exit();
    // Leaving the state destroys the view's object, which takes effect as the frame runs; the root
    // is removed only after that.
    Frame();
    s_chatRoot = nullptr;
    OndraEngine::Object::DestroyImmediate(ui2d.Get());
}

TEST_F(MainBarViewTest, TheStateShowsANewBarUnderTheRootAndDestroysItWhenLeft) {
    World w;
    GoRef ui2d = OndraEngine::GameObject::New(S("UI2D").Get());
    static GoRef s_ui2d;
    s_ui2d = ui2d;
    w.container->Register<UIIoC::Common::Views::PrefabFactory::IPrefabFactory>(
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> {
            return ferrox::New<MainBarPrefabs>();
        });
    w.container->Register<OndraEngine::Transform>(
        S("UI2D"), [](ferrox::Ref<DI::Container>) { return s_ui2d->get_transform(); });
    auto state = w.container->Resolve<UIIoC::Common::Fsm::IState>(S("MainBarUIState"));
    auto& bar = dynamic_cast<UIIoC::Common::Fsm::IState&>(*state);
    bar.Enter();
    ASSERT_EQ(ui2d->get_transform()->get_childCount(), 1);
    ferrox::Ref<MainBarView> view = ui2d->get_transform()->GetChild(0)->GetComponent<MainBarView>();
    ASSERT_TRUE(view);
    // Kept to compare with the bar resolved after leaving the state.
    ferrox::Ref<IMainBar> shown = view->get_viewModel();
    // The state binds the remembered bar and not one of its own, so delegates that act on the
    // current bar reach the one on screen.
    EXPECT_EQ(shown.Get(), w.container->Resolve<IMainBar>().Get());
    EXPECT_EQ(LabelText(view->TitleLabel), "TITLE NOT SET");
    bar.Exit();
    Frame();
    // The reference itself does not become null when the engine destroys the object, so IsAlive
    // has to be asked.
    EXPECT_FALSE(OndraEngine::IsAlive(view));
    // The bar went with its view: the next entry shows a new one.
    EXPECT_NE(w.container->Resolve<IMainBar>().Get(), shown.Get());
    bar.Enter();
    // Still one child: the first instance is gone and has not been left beside the new one.
    EXPECT_EQ(ui2d->get_transform()->get_childCount(), 1);
    bar.Exit();
    Frame();
    OndraEngine::Object::DestroyImmediate(ui2d.Get());
    s_ui2d = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::MainBar::Testing
