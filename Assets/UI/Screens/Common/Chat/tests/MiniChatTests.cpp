// The main bar's mini chat over the real chat service and rooms: the window of the newest texts,
// room switches, the badge's text, the strip's stored visibility and the tutorial's hiding, the
// entry texts, and the bar's factory with and without a chat service.
#include "ChatTestWorld.h"

#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Rules/State/Exclusions.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Screens/MainBar/Chat/MiniChat.h"
#include "UI/Screens/MainBar/Chat/MiniChatViews.h"
#include "UI/Screens/MainBar/MainBarRegistration.h"
#include "UI/Shell/Navigation/ScreenSeams.h"
#include "engine-api/Objects/Transform.h"

#include <gtest/gtest.h>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing {
namespace {

namespace Model = Tarnwick::Game::Model::Chat;
namespace Ex = Tarnwick::Game::Model::Tutorial::Exclusions;
namespace Mini = UIIoC::Game::Chat;

// Joins the window's texts in item order with "|", so a single string comparison checks count,
// order and content. A null text adds an empty string, and the separator depends on out being
// non-empty, so an empty text in first place leaves no mark: "", "b" gives "b", while "b", ""
// gives "b|".
std::string Shown(Mini::IMiniChatViewModel& chat) {
    std::string out;
    const ferrox::Ref<Mini::MiniChatItems> items = chat.items();
    for (std::int32_t i = 0; i < items->get_Count(); ++i) {
        const ferrox::StringRef text = items->get_Item(i)->text()->get_value();
        out += (out.empty() ? "" : "|") + (text ? ferrox::ToUtf8(text.Get()) : std::string());
    }
    return out;
}

class MiniChatTest : public EngineApiTest {
protected:
    // Goes through the registered factory as the bar does, then casts to the concrete class so
    // tests can call its own methods. The cast gives null if the factory made another kind of view
    // model. Each caller calls Destroy on the result itself.
    static ferrox::Ref<Mini::MiniChatViewModel> Make(World& w) {
        Mini::RegisterMiniChat(w.container);
        auto made = w.container->Resolve<MainBar::MiniChatViewModelFactory>()->Invoke();
        return ferrox::Ref<Mini::MiniChatViewModel>(
            dynamic_cast<Mini::MiniChatViewModel*>(made.Get()));
    }
};

TEST_F(MiniChatTest, TheWindowHoldsTheNewestThreeTexts) {
    World w;
    auto room = w.JoinGeneral();
    const char* texts[] = {"t1", "t2", "t3", "t4", "t5"};
    double minute = 20;
    for (const char* text : texts) {
        // The falling minute makes each message newer than the one before: t1 to t4 take 20, 19,
        // 18 and 17, the notice after t4 takes 16, and t5 takes 15.
        room->RecieveMessage(w.Say("p2", "Bob", text, minute--));
        // This notice sits between two texts, so a window that merely took the last messages of
        // the room would lose one of its three places to it.
        if (std::string(text) == "t4")
            room->RecieveMessage(Model::IgnoreMessage::New(w.clock->now.AddMinutes(-minute--)));
    }
    room->RecieveMessage(Model::IgnoreMessage::New(w.clock->now.AddMinutes(-minute--)));
    // Made only after the room is filled, so the first check covers the initial read of the room's
    // history and the later ones cover live messages.
    auto chat = Make(w);
    ASSERT_TRUE(chat);
    EXPECT_EQ(Shown(*chat), "t3|t4|t5");
    // A new text drops the oldest; a notice changes nothing.
    room->RecieveMessage(w.Say("p3", "Ann", "t6", 0.5));
    EXPECT_EQ(Shown(*chat), "t4|t5|t6");
    room->RecieveMessage(Model::IgnoreMessage::New(w.clock->now.AddMinutes(-0.2)));
    EXPECT_EQ(Shown(*chat), "t4|t5|t6");
    chat->Destroy();
}

TEST_F(MiniChatTest, ARoomSwitchReplacesTheWindowAndNoRoomStopsListening) {
    World w;
    auto general = w.JoinGeneral();
    general->RecieveMessage(w.Say("p2", "Bob", "g1", 5));
    auto alliance = w.JoinAlliance("a1");
    alliance->RecieveMessage(w.Say("p3", "Ann", "a1", 4));
    alliance->RecieveMessage(w.Say("p3", "Ann", "a2", 3));
    // Sets the starting room explicitly, so the first check does not depend on which room the
    // joins left current.
    w.service->SetCurrentRoom(general);
    auto chat = Make(w);
    EXPECT_EQ(Shown(*chat), "g1");
    w.service->SetCurrentRoom(alliance);
    EXPECT_EQ(Shown(*chat), "a1|a2");
    // Calls the handler directly with no room. The texts already shown must stay.
    chat->HandleOnCurrentRoomChanged(nullptr);
    EXPECT_EQ(Shown(*chat), "a1|a2");
    // The window holds only two of three texts here, so if the view model were still listening to
    // the room, this message would show as "a1|a2|late".
    alliance->RecieveMessage(w.Say("p3", "Ann", "late", 1));
    EXPECT_EQ(Shown(*chat), "a1|a2");
    chat->Destroy();
}

TEST_F(MiniChatTest, TheBadgeReadsTheCountUpTo99) {
    // 99 is the last count written out in full and 100 the first that is capped, so the pair pins
    // the boundary.
    struct Case {
        std::int32_t count;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const Case& c : cases)
        EXPECT_EQ(Text(Mini::UnreadBadgeText(c.count)), c.text) << c.count;
    World w;
    auto general = w.JoinGeneral();
    auto alliance = w.JoinAlliance("a1");
    w.service->SetCurrentRoom(general);
    auto chat = Make(w);
    // The current room is general, so these two texts arrive in a room the player is not looking
    // at and count as unread.
    alliance->RecieveMessage(w.Say("p3", "Ann", "a1", 4));
    alliance->RecieveMessage(w.Say("p3", "Ann", "a2", 3));
    EXPECT_EQ(chat->unreadMessagesCount()->get_value(), w.service->GetTotalUnreadMessagesCount());
    // The comparison with the service's total would also pass if both were zero; this lower bound
    // rules that out.
    EXPECT_GE(chat->unreadMessagesCount()->get_value(), 2);
    chat->Destroy();
}

TEST_F(MiniChatTest, TheStripStartsHiddenAndATogglePersistsAtOnce) {
    World w;
    w.JoinGeneral();
    auto chat = Make(w);
    EXPECT_FALSE(chat->chatVisible()->get_value());
    chat->ToggleChatVisible();
    EXPECT_TRUE(chat->chatVisible()->get_value());
    // Checked before Destroy, so the value must have been written by the toggle itself. The at()
    // call throws if the key was never stored.
    EXPECT_EQ(w.prefs->ints.at(Mini::MINI_CHAT_VISIBILITY), 1);
    chat->Destroy();
    // A new bar reads it back.
    auto again = Make(w);
    EXPECT_TRUE(again->chatVisible()->get_value());
    // The tutorial's UI_HideChat hides it, and a toggle cannot show it.
    w.rules->AddExclusion(ferrox::New<Ex::UI_HideChat>());
    EXPECT_FALSE(again->chatVisible()->get_value());
    again->ToggleChatVisible();
    EXPECT_FALSE(again->chatVisible()->get_value());
    // The toggle still flips the stored choice from 1 to 0, although the strip stays hidden
    // throughout.
    EXPECT_EQ(w.prefs->ints.at(Mini::MINI_CHAT_VISIBILITY), 0);
    again->Destroy();
}

TEST_F(MiniChatTest, EntriesNameTheSenderInTheirColour) {
    // One's own texts show ME instead of the name, in a different colour. The last case has a
    // colour tag inside a name: its opening bracket becomes "[[]", so the name shows as typed and
    // cannot recolour the entry.
    struct Case {
        const char* name;
        const char* text;
        bool isMe;
        const char* shown;
    } cases[] = {
        {"Me", "hi", true, "[e9843e]ME:[-] hi"},
        {"Bob", "yo", false, "[fde198]Bob:[-] yo"},
        {"[ff0000]Eve", "x", false, "[fde198][[]ff0000]Eve:[-] x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text(Mini::MiniChatEntryText(S(c.name).Get(), S(c.text).Get(), c.isMe)), c.shown);
}

ferrox::Ref<OndraEngine::GameObject> Part(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                          const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    // Passing false keeps the child's local transform instead of preserving its world position. As
    // a child, the part is also destroyed along with the parent.
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// The strip as the main bar holds it: the badge, the hide button and the slide.
TEST_F(MiniChatTest, TheStripsBadgeFollowsTheCountAndAClickDuringTheSlideIsIgnored) {
    World w;
    auto general = w.JoinGeneral();
    auto alliance = w.JoinAlliance("a1");
    w.service->SetCurrentRoom(general);
    auto chat = Make(w);
    auto go = OndraEngine::GameObject::New(S("MiniChat").Get());
    auto view = go->AddComponent<Mini::MiniChatView>();
    view->UnreadMessageCountBubble = Part(go, "Bubble");
    auto count = Part(go, "Count");
    count->AddComponent<UILabel>();
    view->UnreadMessageCountLabel =
        count->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
    view->HideButton = Part(go, "Hide")->AddComponent<UIButton>();
    view->TweenPosition = Part(go, "Slide")->AddComponent<TweenPosition>();
    // The parts are assigned before this call because it wires the view to them and starts the
    // first slide.
    view->set_viewModel(chat);
    EXPECT_FALSE(view->UnreadMessageCountBubble->get_activeSelf());
    alliance->RecieveMessage(w.Say("p3", "Ann", "a1", 4));
    EXPECT_TRUE(view->UnreadMessageCountBubble->get_activeSelf());
    EXPECT_EQ(Text(view->UnreadMessageCountLabel->get_nonLocalizedText()),
              std::to_string(chat->unreadMessagesCount()->get_value()));
    // Wiring slid the strip to its stored place: until the slide ends a click does nothing.
    EXPECT_TRUE(view->IsTweenPlaying());
    view->HandleHideClicked();
    EXPECT_FALSE(chat->chatVisible()->get_value());
    // Ends the slide by hand, since the test runs no frames. The same click that was ignored above
    // now goes through.
    view->OnTweenFinished();
    view->HandleHideClicked();
    EXPECT_TRUE(chat->chatVisible()->get_value());
    EXPECT_EQ(w.prefs->ints.at(Mini::MINI_CHAT_VISIBILITY), 1);
    // The toggle starts the next slide.
    EXPECT_TRUE(view->IsTweenPlaying());
    // Detaches the view from the view model while both still exist, before either is destroyed.
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    chat->Destroy();
}

TEST_F(MiniChatTest, AnEntryWithoutAFontToMeasureKeepsItsWholeText) {
    // With no font there is nothing to measure against, so the text comes back uncut with its
    // colour tags intact.
    EXPECT_EQ(Text(Mini::FitToOneLine(nullptr, S("[fde198]Bob:[-] a long line").Get())),
              "[fde198]Bob:[-] a long line");
    EXPECT_EQ(Text(Mini::FitToOneLine(nullptr, nullptr)), "");
}

TEST_F(MiniChatTest, WithoutAChatServiceTheBarGetsAnEmptyMiniChat) {
    World w;
    // A separate container with only the mini chat registered, so the factory finds no chat
    // service, whatever the World's own container holds.
    auto bare = DI::Container::New();
    Mini::RegisterMiniChat(bare);
    auto made = bare->Resolve<MainBar::MiniChatViewModelFactory>()->Invoke();
    ASSERT_TRUE(made);
    EXPECT_TRUE(dynamic_cast<Mini::NullMiniChatViewModel*>(made.Get()));
    EXPECT_EQ(made->items()->get_Count(), 0);
    EXPECT_FALSE(made->chatVisible()->get_value());
    made->Destroy();
    bare->Dispose();
}

// Holds the state machine in a static so that the container's factory lambda, which captures
// nothing, can reach it.
ferrox::Ref<UIIoC::Common::Fsm::Fsm>& Navigation() {
    static ferrox::Ref<UIIoC::Common::Fsm::Fsm> navigation;
    return navigation;
}

TEST_F(MiniChatTest, TheBarsChatButtonOpensTheChatThroughTheNavigation) {
    World w;
    using UIIoC::Common::Fsm::Reaction;
    Navigation() = UIIoC::Common::Fsm::Fsm::New();
    Navigation()
        ->StartsIn(UIIoC::Common::Fsm::DelegateState::New())
        ->On<Common::EvtShowChat>(
            Reaction<Common::EvtShowChat>::Static([](ferrox::Ref<Common::EvtShowChat>) {
                // The reaction is a static one without captures, so it finds the current World
                // through s_World.
                World::s_World->seen.push_back("EvtShowChat");
            }));
    Navigation()->Enter();
    w.container->Register<UIIoC::Common::Fsm::IState>(
        S("UINavigation"),
        [](ferrox::Ref<DI::Container>) -> ferrox::Ref<System::Object> { return Navigation(); });
    Mini::RegisterMiniChat(w.container);
    w.container->Resolve<MainBar::ShowChat>()->Invoke();
    // The second call shows that the resolved action can be used again: each call sends one event.
    w.container->Resolve<MainBar::ShowChat>()->Invoke();
    EXPECT_EQ(w.Seen(), "EvtShowChat,EvtShowChat");
    // The static outlives the test, so the reference is dropped here and the state machine does
    // not carry over.
    Navigation() = nullptr;
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing
