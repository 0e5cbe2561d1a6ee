// The slot bonus and heal dialogs over the real rules and orders: their values, their views built
// as their prefabs carry them (labels, buttons, groups), the heal through a spend-money command
// that pays or refuses, the countdown and falling price on the timer, the replace and the
// dialog's closing once the agent is fit.
#include "AgentsTestWorld.h"
#include "Localization/testing/CatalogueDouble.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/Dialogs/HealAgentDialog.h"
#include "UI/Screens/Agents/SlotBonus.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing {
namespace {

namespace M = Tarnwick::Game::Model;
using GoRef = ferrox::Ref<OndraEngine::GameObject>;
using LabelRef = ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>;
using M::Enums::Resource;
using M::Enums::TeamSlot;
using SpendMoney = UIIoC::Game::Common::NotEnoughMoney::SpendMoneyDialogCommand;

const char* kPatients =
    R"(<r refClass="AgentRef" id="ada" nameId="Ada" rarity="Rare" cost_MON="1000" tDelta_O="1:1" tDelta_D="1:1"/>)";

GoRef Child(const GoRef& parent, const char* name) {
    GoRef go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

LabelRef Localized(const GoRef& parent, const char* name) {
    GoRef go = Child(parent, name);
    go->AddComponent<UILabel>();
    return go->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

std::string Literal(const LabelRef& label) {
    return Text(label->get_nonLocalizedText());
}

class AgentDialogTest : public AgentsTest {
protected:
    void SetUp() override {
        AgentsTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en", {{{"", "IDS_X_IS_RECOVERING"}, "{0} is recovering"}}}});
        Load(kPatients);
    }
    void TearDown() override {
        Localization::Strings::Destroy();
        if (root && OndraEngine::IsAlive(root))
            OndraEngine::Object::DestroyImmediate(root.Get());
        AgentsTest::TearDown();
    }
    // A spend-money command that pays at once when `pays`, else only records.
    static ferrox::Ref<SpendMoney> Spend(bool pays) {
        if (pays)
            return SpendMoney::Static([](std::int32_t amount, Resource,
                                         ferrox::Ref<System::Action<>>,
                                         ferrox::Ref<System::Action<>> onPurchase,
                                         ferrox::Ref<M::Enums::AnalyticSinkInfo> sink) {
                Log().push_back("pay " + std::to_string(amount) + " " + Text(sink->itemName) + " " +
                                Text(sink->itemCategory));
                onPurchase->Invoke();
            });
        return SpendMoney::Static([](std::int32_t amount, Resource, ferrox::Ref<System::Action<>>,
                                     ferrox::Ref<System::Action<>>,
                                     ferrox::Ref<M::Enums::AnalyticSinkInfo>) {
            Log().push_back("not enough for " + std::to_string(amount));
        });
    }
    ferrox::Ref<HealAgentViewModel> Heal(bool canReplace, bool pays,
                                         const ferrox::Ref<System::Object>& mode) {
        static ferrox::Ref<System::Object> s_mode;
        s_mode = mode;
        auto vm = HealAgentViewModel::New(
            rules, orders, Agent("ada"), System::Action<>::Static([] { Log().push_back("close"); }),
            System::Action<>::Static([] {
                WriteAgentMode(s_mode.Get(), AssignAgentMode::New(TeamSlot::Slot2, 0));
                Log().push_back("replace");
            }),
            Spend(pays), canReplace);
        vm->Setup(timer);
        return vm;
    }
    ferrox::Ref<HealAgentView> HealPanel() {
        root = OndraEngine::GameObject::New(S("HealAgentDialog").Get());
        auto view = root->AddComponent<HealAgentView>();
        view->BabbleLabel = Localized(root, "Babble");
        view->TimerLabel = Localized(root, "Timer");
        view->PriceLabel = Localized(root, "Price");
        view->HealButton = Child(root, "Heal")->AddComponent<UIButton>();
        view->ReplaceButton = Child(root, "Replace")->AddComponent<UIButton>();
        view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
        return view;
    }
    GoRef root;
};

TEST_F(AgentDialogTest, TheSlotBonusShowsTheSlotAsItWasWhenOpened) {
    const struct {
        TeamSlot slot;
        const char* title;
        bool requirements;
    } cases[] = {{TeamSlot::Slot2, "SECOND", false}, {TeamSlot::Slot4, "FOURTH LOCKED", true}};
    for (const auto& c : cases) {
        root = OndraEngine::GameObject::New(S("SlotBonusDialog").Get());
        auto view = root->AddComponent<SlotBonusView>();
        view->SlotNameLabel = Localized(root, "Name");
        view->EffectLabel = Localized(root, "Effect");
        view->RequirementsLabel = Localized(root, "Requirements");
        view->CloseButton = Child(root, "Close")->AddComponent<UIButton>();
        view->RequirementsGroup = ferrox::ArrayRef<GoRef>::New(2);
        view->RequirementsGroup[0] = Child(root, "R0");
        view->RequirementsGroup[1] = Child(root, "R1");
        auto vm = SlotBonusViewModel::New(
            rules, c.slot, System::Action<>::Static([] { Log().push_back("exit"); }));
        view->set_viewModel(vm);
        EXPECT_EQ(Literal(view->SlotNameLabel), c.title);
        EXPECT_EQ(view->RequirementsGroup[0]->get_activeSelf(), c.requirements);
        EXPECT_EQ(view->RequirementsGroup[1]->get_activeSelf(), c.requirements);
        // A slot unlocked meanwhile keeps its look: the dialog reads once.
        Unlock(c.slot);
        rules->ThrowEvent();
        EXPECT_EQ(Literal(view->SlotNameLabel), c.title);
        vm->Close();
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
    }
    EXPECT_EQ(Log(), (std::vector<std::string>{"exit", "exit"}));
    EXPECT_EQ(Text(Agents::SlotTitle(S("Ünë"), true)), "ÜNË LOCKED");
}

TEST_F(AgentDialogTest, TheHealCountsDownItsPriceFallsAndItClosesOnceTheAgentIsFit) {
    auto ada = Own("ada", {1});
    rules->IncapacitateAgent(ada);
    auto vm = Heal(true, true, NewMode());
    auto view = HealPanel();
    view->set_viewModel(vm);
    EXPECT_EQ(Literal(view->BabbleLabel), "Ada is recovering");
    EXPECT_EQ(Literal(view->TimerLabel), "30:00:00");
    EXPECT_EQ(Literal(view->PriceLabel), "216000");
    EXPECT_TRUE(view->HealButton->get_isEnabled());
    Later(108000 - 3909);
    timer->Step();
    EXPECT_EQ(Literal(view->TimerLabel), "01:05:09");
    EXPECT_EQ(Literal(view->PriceLabel), std::to_string(2 * 3909));
    // A state change while still injured keeps the dialog; once fit it closes itself.
    rules->ThrowEvent();
    EXPECT_TRUE(Log().empty());
    rules->HealAgent(ada->passport); // raises the state change
    EXPECT_EQ(Log(), std::vector<std::string>{"close"});
    timer->Step();
    EXPECT_EQ(Literal(view->PriceLabel), "0");
    EXPECT_EQ(Literal(view->TimerLabel), "");
    EXPECT_FALSE(view->HealButton->get_isEnabled());
    view->set_viewModel(nullptr);
    vm->Destroy();
}

TEST_F(AgentDialogTest, HealingPaysSendsOneOrderAndClosesAndWithoutMoneyOrdersNothing) {
    auto ada = Own("ada", {1});
    rules->IncapacitateAgent(ada);
    auto refused = Heal(false, false, NewMode());
    refused->Heal();
    EXPECT_EQ(Log(), std::vector<std::string>{"not enough for 216000"});
    EXPECT_TRUE(rules->IsAgentIncapacitated(ada.Get()));
    refused->Destroy();
    Log().clear();

    state->resources->set_Item(Resource::Money, 300000);
    auto vm = Heal(false, true, NewMode());
    vm->Heal();
    // The heal order's state change and the purchase both close; closing twice is harmless.
    ASSERT_GE(Log().size(), 3u);
    EXPECT_EQ(Log()[0], "pay 216000 HEAL AGENT");
    EXPECT_EQ(Log()[1], "heal order " + std::to_string(ada->passport));
    EXPECT_EQ(Log().back(), "close");
    EXPECT_FALSE(rules->IsAgentIncapacitated(ada.Get()));
    EXPECT_EQ(state->resources->get_Item(Resource::Money), 300000 - 216000);
    vm->Destroy();
}

TEST_F(AgentDialogTest, ReplaceIsOfferedFromASlotOnlyAndPutsTheListIntoPickingForIt) {
    auto ada = Own("ada", {1});
    rules->IncapacitateAgent(ada);
    for (bool fromSlot : {true, false}) {
        auto mode = NewMode();
        auto vm = Heal(fromSlot, true, mode);
        auto view = HealPanel();
        view->set_viewModel(vm);
        EXPECT_EQ(view->ReplaceButton->get_gameObject()->get_activeSelf(), fromSlot);
        EXPECT_EQ(view->HealButton->get_transform()->get_localPosition().x,
                  fromSlot ? -307.0f : 0.0f);
        if (fromSlot) {
            vm->ReplaceAgent();
            auto* picking = dynamic_cast<AssignAgentMode*>(ReadAgentMode(mode.Get()).Get());
            ASSERT_TRUE(picking);
            EXPECT_EQ(picking->currentSlot, TeamSlot::Slot2);
            EXPECT_EQ(Log(), (std::vector<std::string>{"replace", "close"}));
        }
        view->set_viewModel(nullptr);
        vm->Destroy();
        OndraEngine::Object::DestroyImmediate(root.Get());
        root = nullptr;
    }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::Testing
