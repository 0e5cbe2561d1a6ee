// The chat's view models over the real chat service and rooms: the rows' texts, notices, markup
// escaping, heights and times; the dialog's send button, sending (answered, failed and retried,
// offline), quoting at the length cap, categories and their badges; the message actions'
// buttons, blocking and the summary wait that always gives the screen back.
#include "ChatTestWorld.h"

#include "ClientKit/Operations/IOperation.h"
#include "Game/Model/Chat/ChatMessages.h"
#include "Game/Model/Chat/ChatRules.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Screens/Common/Chat/ChatActions.h"
#include "UI/Screens/Common/Chat/ChatScreen.h"
#include "UI/Widgets/LabelMarkup.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>
#include <unicode/ucal.h>

#include <cstddef>
#include <cstdlib>
#include <ctime>
#include <iterator>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing {

// The player's alliance digest as the message actions read it: a summary request whose
// operation the test finishes.
class SummaryOperation final : public System::Object, public ClientKit::Operations::IOperation {
    FERROX_CLASS(SummaryOperation, System::Object)
public:
    SummaryOperation() = default;
    // Starts as Executing, so an operation fresh from RequestSummary counts as still running until
    // the test calls Finish.
    ClientKit::Operations::OperationStatus status =
        ClientKit::Operations::OperationStatus::Executing;
    // Handlers are kept in the order they were added and a handler added twice is held twice, so
    // it would also be told twice.
    std::vector<ferrox::Ref<ClientKit::Operations::StatusChangedHandler>> listeners;
    // Sets the status before telling anyone, so a handler that asks Status() sees Finalized. The
    // handlers run from a copy because one may remove itself while it is being called, and erasing
    // from the vector under the loop would invalidate the iteration.
    void Finish() {
        status = ClientKit::Operations::OperationStatus::Finalized;
        auto copy = listeners;
        for (auto& listener : copy)
            listener->Invoke(status);
    }
    void add_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> h) override {
        listeners.push_back(h);
    }
    void
    remove_OnStatusChanged(ferrox::Ref<ClientKit::Operations::StatusChangedHandler> h) override {
        // Looks for the handler with Equals and not by address, so a second delegate object that
        // counts as equal is found too. It takes out the first match and returns at once, since
        // erase invalidates the iterator; a handler that was not added is ignored.
        for (auto it = listeners.begin(); it != listeners.end(); ++it)
            if ((*it)->Equals(h.Get())) {
                listeners.erase(it);
                return;
            }
    }
    // Execute, Terminate and Assign do nothing: the operation moves on through Finish alone, so a
    // test decides when the wait ends.
    void Execute() override {}
    void Terminate(ferrox::Ref<ClientKit::Operations::TerminatedHandler>) override {}
    void Assign(ferrox::Ref<System::Object>) override {}
    ClientKit::Operations::OperationStatus Status() override { return status; }
    ferrox::StringRef Name() override { return S("summary"); }
    ferrox::StringRef Code() override { return S("summary"); }
    ferrox::Ref<System::Object> Queue() override { return nullptr; }
    std::int64_t TotalSize() override { return 0; }
    float Progress() override { return 0; }
    ferrox::StringRef ProgressLabelLocalized() override { return nullptr; }
};

// The digest as plain fields that a test sets before it builds the view model. With the defaults
// there is an alliance but no valid summary, which makes ChatActionsViewModel request one while it
// is being constructed; a test that does not want that wait sets validSummary to true.
class DigestDouble final : public System::Object, public Services::IPlayerAllianceDigest {
    FERROX_CLASS(DigestDouble, System::Object)
public:
    DigestDouble() = default;
    bool hasAlliance = true;
    bool validSummary = false;
    // Null until the first RequestSummary, then the latest request's operation. A later request
    // replaces it, so Finish through this field ends the newest wait.
    ferrox::Ref<SummaryOperation> summary;
    ferrox::Ref<Services::AllianceInfo> info;
    ferrox::Ref<Tarnwick::Game::Model::Alliances::State::AllyState> player;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return info; }
    ferrox::Ref<Tarnwick::Game::Model::Alliances::State::AllyState> GetPlayer() override {
        return player;
    }
    // The synced handlers are dropped and the event is not raised here, so a waiting view model
    // can learn of the end from the requested operation's status alone.
    void add_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>>) override {}
    bool HasValidSummary() override { return validSummary; }
    // Makes a new operation for each request and hands the same object to the caller and to the
    // test, so the Finish the test calls reaches the handlers the caller added.
    ferrox::Ref<System::Object> RequestSummary() override {
        summary = ferrox::New<SummaryOperation>();
        return summary;
    }
    void add_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    void remove_OnInviteRemoved(ferrox::Ref<Services::InviteRemovedHandler>) override {}
    bool HasValidInvites() override { return true; }
    void ClientCheckDurables() override {}
    bool get_HasAlliance() override { return hasAlliance; }
};

// The alliance orders of the invitation: records each invitation and keeps its answer and
// its unanswered callback for the test to call; `offline` refuses as the facade does offline.
class InviteOrdersDouble final : public System::Object, public Ops::IAllianceOrders {
    FERROX_CLASS(InviteOrdersDouble, System::Object)
public:
    InviteOrdersDouble() = default;
    bool offline = false;
    // One entry per order that went out, as "alliance>target", for example "abc>p2".
    std::vector<std::string> sent;
    // This and the unanswered callback belong to the last order sent. Both are null until then,
    // and an offline refusal leaves them as they were, so a test may invoke them only after an
    // order was recorded.
    ferrox::Ref<Ops::ValidationAnswer> answer;
    ferrox::Ref<OrderFailed> unanswered;
    void AllianceRejectInvite(ferrox::StringRef,
                              ferrox::Ref<Ops::ValidationResultCallback>) override {}
    void AllianceSendInviteOrFail(ferrox::StringRef allianceId, ferrox::StringRef target,
                                  ferrox::Ref<Ops::ValidationAnswer> onAnswer,
                                  ferrox::Ref<OrderFailed> onUnanswered) override {
        // The refusal is thrown before anything is recorded: after it, sent is still empty and no
        // callback is held, which is what the offline case of the invitation test relies on.
        if (offline)
            ferrox::corlib::ThrowInvalidOperation("offline");
        sent.push_back(ferrox::ToUtf8(allianceId.Get()) + ">" + ferrox::ToUtf8(target.Get()));
        answer = std::move(onAnswer);
        unanswered = std::move(onUnanswered);
    }
};

// The interface is named in the runtime's class description as well as in the C++ base list; the
// two other doubles below do the same for theirs.
FERROX_DESCRIBE(InviteOrdersDouble) {
    builder.AddInterface(ferrox::ClassOf<Ops::IAllianceOrders>());
}

FERROX_DESCRIBE(SummaryOperation) {
    builder.AddInterface(ferrox::ClassOf<ClientKit::Operations::IOperation>());
}
FERROX_DESCRIBE(DigestDouble) {
    builder.AddInterface(ferrox::ClassOf<Services::IPlayerAllianceDigest>());
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing

const EngineApiTestImage& EngineApiTestGameImage() {
    // A function-local static: the image is set up once, on the first call, and the returned
    // reference stays valid for the rest of the run.
    static const EngineApiTestImage image{
        "ChatTests",
        [](ferrox::Image& image) {
            // The game's own classes come first, then those the shared chat test world declares,
            // then the three doubles declared above. A new FERROX_CLASS double in this file has to
            // be added to this list as well.
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            namespace T = Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing;
            T::RegisterChatTestClasses(image);
            ferrox::RegisterClass<T::SummaryOperation>(
                image, "Vorn.Tarnwick.UIIoC.Game.Common.Chat.Testing");
            ferrox::RegisterClass<T::DigestDouble>(image,
                                                   "Vorn.Tarnwick.UIIoC.Game.Common.Chat.Testing");
            ferrox::RegisterClass<T::InviteOrdersDouble>(
                image, "Vorn.Tarnwick.UIIoC.Game.Common.Chat.Testing");
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing {
namespace {

namespace Model = Tarnwick::Game::Model::Chat;
using ChatActions::ChatActionsViewModel;

// Null becomes "<null>" so that expectations can tell it from an empty string. A notice's row, for
// instance, has an empty alliance name but a null picture, and a message field that was sent is
// null and not empty.
std::string U8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

class ChatTest : public EngineApiTest {
protected:
    void SetUp() override {
        // The base fixture comes up before the time zone and the catalogue are set, and TearDown
        // goes the other way round.
        EngineApiTest::SetUp();
        // Expected times below are written in UTC, so the machine's zone must not show through.
        // The C library takes the zone from TZ when tzset runs, while ICU keeps a default of its
        // own, so both are set.
        setenv("TZ", "UTC", 1);
        tzset();
        // ICU calls return without doing anything when they are handed a failure code, so the
        // status has to start as U_ZERO_ERROR.
        UErrorCode status = U_ZERO_ERROR;
        ucal_setDefaultTimeZone(u"UTC", &status);
        // Just the texts whose placeholders matter get an entry. An id without one is shown as
        // itself, which is why expectations read "IDS_ERROR" in one place and "From level 5" in
        // another.
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_X_WAS_BLOCKED"}, "{0} was blocked"},
               {{"", "IDS_X_WAS_UNBLOCKED"}, "{0} was unblocked"},
               {{"", "IDS_YOUR_MESSAGES_WERE_BLOCKED_BY_X"}, "Blocked by {0}"},
               {{"", "IDS_CONNECTED_TO_CHANNEL_X"}, "Channel {0}"},
               {{"", "IDS_FEATURE_LOCKED_ALLIANCE"}, "From level {0}"}}}});
    }
    void TearDown() override {
        // The installed texts are dropped before the base fixture goes down, so the next test
        // starts from its own SetUp.
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }

    // Makes a row without a menu action. Without a room, which is the default, the row has no
    // source of change reports, so whatever it should show must be set on the message before this
    // call.
    static ferrox::Ref<ChatItemViewModel> Item(World& w, ferrox::Ref<Model::GeneralMessage> message,
                                               ferrox::Ref<Ops::BaseChatRoom> room = nullptr) {
        return ChatItemViewModel::New(w.rules, w.service, std::move(room), w.clock,
                                      std::move(message), nullptr);
    }
    static ferrox::Ref<ChatViewModel> NewDialog(World& w) {
        // The screen, message and confirmation commands come from the world's container, so what
        // they are asked ends up in World::seen, and closing adds "close" there. The argument
        // after the message factory opens a private room's actions; it is null here, so a test
        // that needs it builds its own dialog.
        return ChatViewModel::New(
            w.rules, ferrox::Ref<System::Object>(w.container->Resolve<Model::ChatRules>()),
            w.service, System::Action<>::Static([] { World::s_World->seen.push_back("close"); }),
            w.container->Resolve<MessageFactory>(), nullptr,
            w.container->Resolve<EnableScreenCommand>(),
            w.container->Resolve<MessageDialogCommand>(),
            w.container->Resolve<ConfirmationDialogCommand>(), nullptr);
    }
    // Joins the shown texts with "|" in list order, so one comparison checks the number, the order
    // and the content of the rows. An empty list gives an empty string.
    static std::string Texts(const ferrox::Ref<MessageCollection>& items) {
        std::string out;
        for (std::int32_t i = 0; i < items->get_Count(); ++i)
            out += (out.empty() ? "" : "|") + U8(items->get_Item(i)->text()->get_value());
        return out;
    }
};

// --- rows

TEST_F(ChatTest, ARowShowsTheSenderLeaderAllianceAndDelivery) {
    World w;
    // The last argument is the leader's id, and the picture and background names expected below
    // are made with it. The level 7 and the alliance ABC are not set in this test; they come with
    // the message that Say makes.
    auto other = w.Say("p2", "Bob", "hello", 1, "leader");
    auto mine = w.Say("me", "Me", "hi", 1);
    // Set before the row is built, because a row without a room is not told of later changes.
    mine->isDeliveredToServer = true;
    auto bob = Item(w, other);
    EXPECT_EQ(U8(bob->name()->get_value()), "Bob");
    EXPECT_FALSE(bob->isMe()->get_value());
    EXPECT_EQ(U8(bob->agentPhoto()->get_value()), "agent_pic_leader");
    EXPECT_EQ(U8(bob->agentBackground()->get_value()), "bg_leader");
    EXPECT_EQ(bob->agentTrainingLevel()->get_value(), 7);
    EXPECT_EQ(U8(bob->allianceName()->get_value()), "ABC");
    EXPECT_FALSE(bob->isDelivered()->get_value());
    auto me = Item(w, mine);
    EXPECT_TRUE(me->isMe()->get_value());
    EXPECT_TRUE(me->isDelivered()->get_value());
    // No leader: no pictures, the level as sent.
    EXPECT_EQ(U8(me->agentPhoto()->get_value()), "<null>");
    EXPECT_EQ(U8(me->agentBackground()->get_value()), "<null>");
    EXPECT_EQ(me->agentTrainingLevel()->get_value(), 7);
}

TEST_F(ChatTest, NoticesAreColouredAndTheirNamesEscaped) {
    World w;
    // One fixed moment for all four notices; their texts do not depend on it.
    const auto now = w.clock->now;
    auto blocked = Model::PlayerBlockedMessage::New(now);
    blocked->blockedPlayerNickname = S("Bob");
    blocked->blockedStatus = true;
    auto unblocked = Model::PlayerBlockedMessage::New(now);
    unblocked->blockedPlayerNickname = S("[00FF00]Eve");
    unblocked->blockedStatus = false;
    auto ignore = Model::IgnoreMessage::New(now);
    ignore->senderNickname = S("Zed");
    auto channel = Model::ChatChannelMessage::New(now);
    channel->channelNumber = 12;
    // The expected texts show both steps: the name is escaped, then the finished sentence is
    // wrapped in the notice's colour. An opening bracket becomes "[[]" and a closing one stays, so
    // "[00FF00]Eve" turns into "[[]00FF00]Eve" and the row reads "[E8833E][[]00FF00]Eve was
    // unblocked[-]". Were the name left unescaped, its own tag would recolour the rest of the
    // notice.
    struct Case {
        ferrox::Ref<Model::GeneralMessage> message;
        std::string text;
    } cases[] = {
        {blocked, "[E8833E]Bob was blocked[-]"},
        {unblocked, "[E8833E][[]00FF00]Eve was unblocked[-]"},
        {ignore, "[E8833E]Blocked by Zed[-]"},
        {channel, "[E8833E]Channel 12[-]"},
    };
    for (const Case& c : cases) {
        auto item = Item(w, c.message);
        EXPECT_EQ(U8(item->text()->get_value()), c.text);
        // A notice has no sender details to show: level 0, an empty alliance name and no picture,
        // where a text message would bring its own.
        EXPECT_EQ(item->agentTrainingLevel()->get_value(), 0);
        EXPECT_EQ(U8(item->allianceName()->get_value()), "");
        EXPECT_EQ(U8(item->agentPhoto()->get_value()), "<null>");
    }
    // The escaped name shows literally, inside the notice's colour.
    auto runs = Vorn::UI::Widgets::ParseMarkup(Item(w, unblocked)->text()->get_value()->View());
    // An assertion that stops the test, because runs[0] must not be read from an empty list. One
    // run also shows that neither the colour tag nor the closing "[-]" leaves a piece of text
    // behind.
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, u"[00FF00]Eve was unblocked");
    // The tag E8833E read as three hex pairs gives red E8, green 83 and blue 3E, with full alpha.
    EXPECT_EQ(runs[0].color, (Vorn::UI::Widgets::MarkupColor{0xE8, 0x83, 0x3E, 255}));
}

TEST_F(ChatTest, ATypedNoticeShowsLiterally) {
    World w;
    // The text is exactly what a real notice would carry, colour tag included. Escaping keeps it
    // as typed characters in the default colour, so a player cannot write something that looks
    // like the game's own notice.
    auto fake = Item(w, w.Say("p2", "[E8833E]Bob", "[E8833E]X was blocked[-]"));
    const ferrox::StringRef text = fake->text()->get_value();
    auto runs = Vorn::UI::Widgets::ParseMarkup(text->View());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, u"[E8833E]X was blocked[-]");
    EXPECT_EQ(runs[0].color, (Vorn::UI::Widgets::MarkupColor{}));
    // The alliance name is escaped too.
    auto message = w.Say("p2", "Bob", "hi");
    // Changed on the message after Say and before the row is built, so the row picks up the new
    // name.
    message->allianceName = S("[FF0000]Red");
    EXPECT_EQ(U8(Item(w, message)->allianceName()->get_value()), "[[]FF0000]Red");
}

TEST_F(ChatTest, HeightsFollowTheWrappedLines) {
    World w;
    // The heights grow by 70 a line from 238: three lines give 238 + 2 x 70 = 378 and four give
    // 448. An empty text still takes the one-line height, so no row shrinks below it.
    struct Case {
        const char* text;
        std::int32_t height;
    } cases[] = {{"one line", 238}, {"one\ntwo\nthree", 378}, {"1\n2\n3\n4", 448}, {"", 238}};
    for (const Case& c : cases) {
        auto item = Item(w, w.Say("p2", "Bob", c.text));
        EXPECT_EQ(ChatItemView::CalculateHeight(item), c.height) << c.text;
        auto row = ChatItemImaginaryView::New(item);
        EXPECT_EQ(row->get_Size(), c.height + 24) << c.text;
        row->Dispose();
    }
    // A typed tag takes no line of its own: the escaped text measures as it shows.
    auto tagged = Item(w, w.Say("p2", "Bob", "[b]a\nb\nc[/b]"));
    EXPECT_EQ(ChatItemView::CalculateHeight(tagged), 378);
}

TEST_F(ChatTest, ATimeWithinADayADateFromADay) {
    World w;
    // The world's clock stands at noon, so 23 hours back is 13:00 on the day before and 24 hours
    // back is noon of that day. The en-US time has a narrow no-break space (U+202F) before PM; a
    // plain space there would not match.
    struct Case {
        double minutesAgo;
        const char* locale;
        std::string shown;
    } cases[] = {
        {23 * 60, "en-US", "1:00\u202fPM"}, {24 * 60, "en-US", "2/28/26"},
        {23 * 60, "de-DE", "13:00"},        {24 * 60, "de-DE", "28.02.26"},
        {23 * 60, "ja-JP", "13:00"},        {24 * 60, "ja-JP", "2026/02/28"},
    };
    for (const Case& c : cases) {
        const System::DateTime sent = w.clock->now.AddMinutes(-c.minutesAgo);
        // LocalStampText is told which form to use, so the test works out the choice itself. The
        // limit belongs to the date: 24 x 60 minutes is exactly 1.0 day and shows a date, while 23
        // hours, about 0.96 of a day, shows a time.
        const bool date = (w.clock->now - sent).TotalDays() >= 1.0;
        EXPECT_EQ(LocalStampText(sent, date, c.locale), c.shown) << c.locale << c.minutesAgo;
    }
    // The row reads the clock once: it keeps its form until it is signalled.
    Localization::Strings::SetLocale("de-DE");
    // Unlike the table above, the row is given no locale; it follows the one just set for the
    // strings.
    auto item = Item(w, w.Say("p2", "Bob", "x", 23 * 60));
    EXPECT_EQ(U8(item->timeStamp()->get_value()), "13:00");
    // The message is now 25 hours old and would show a date if the row looked at the clock again,
    // so the unchanged "13:00" proves that it does not.
    w.clock->now = w.clock->now.AddHours(2);
    EXPECT_EQ(U8(item->timeStamp()->get_value()), "13:00");
}

// The room's report of a change re-reads the row of that very message only.
TEST_F(ChatTest, ARowFollowsTheRoomsChangesOfItsOwnMessageOnly) {
    World w;
    auto room = w.JoinGeneral();
    auto mine = w.Say("p2", "Bob", "hello");
    auto other = w.Say("p3", "Ann", "hi");
    // The room is passed this time, which is what lets the row hear OnMessageChanged.
    auto item = Item(w, mine, room);
    EXPECT_FALSE(item->isDelivered()->get_value());
    EXPECT_EQ(U8(item->timeStamp()->get_value()),
              U8(ChatTimeText(w.clock->now, mine->GetTimeStamp())));
    // The flag and the clock both change before any report goes out. The report about the other
    // message must then leave the row as it was, and the one about its own message must refresh
    // delivery and time together.
    mine->isDeliveredToServer = true;
    w.clock->now = w.clock->now.AddDays(2);
    room->OnMessageChanged->Invoke(ferrox::Ref<ClientKit::Chat::ChatMessage>(other.Get()));
    EXPECT_FALSE(item->isDelivered()->get_value()) << "another message changed";
    room->OnMessageChanged->Invoke(ferrox::Ref<ClientKit::Chat::ChatMessage>(mine.Get()));
    EXPECT_TRUE(item->isDelivered()->get_value());
    // After two days the same stamp is past the one-day limit, so the refreshed row moves from a
    // time to a date.
    EXPECT_EQ(U8(item->timeStamp()->get_value()),
              U8(ChatTimeText(w.clock->now, mine->GetTimeStamp())))
        << "a date now";
    item->Destroy();
}

TEST_F(ChatTest, OnlyTextsOpenTheirMenu) {
    World w;
    int opened = 0;
    struct Counter final {};
    // Both rows share this action, which writes a "menu" entry into the backend's list of calls.
    // Reading "menu()" exactly once at the end therefore shows that the text opened its menu, that
    // the notice did not, and that neither sent a request.
    auto count = System::Action<>::Bind(ferrox::Ref<ChatBackend>(w.backend), [](ChatBackend* b) {
        b->calls.push_back({"menu", "", nullptr, nullptr, nullptr});
    });
    auto text = ChatItemViewModel::New(w.rules, w.service, nullptr, w.clock,
                                       w.Say("p2", "Bob", "x"), count);
    auto notice = ChatItemViewModel::New(w.rules, w.service, nullptr, w.clock,
                                         Model::IgnoreMessage::New(w.clock->now), count);
    text->ShowMenu();
    notice->ShowMenu();
    EXPECT_EQ(w.backend->Names(), "menu()");
    (void)opened;
}

// Makes a named object already placed under its parent, so a component added to the result is part
// of the parent's hierarchy from the start, and destroying the parent takes the child along.
ferrox::Ref<OndraEngine::GameObject> Child(const ferrox::Ref<OndraEngine::GameObject>& parent,
                                           const char* name) {
    auto go = OndraEngine::GameObject::New(S(name).Get());
    go->get_transform()->SetParent(parent->get_transform().Get(), false);
    return go;
}

// A row view as the prefab "ChatItem" holds it: labels, the delivered mark, the resizable
// background and frame.
ferrox::Ref<ChatItemView> MakeRowView() {
    // Stands in for loading the prefab. Tests use it both for a single row and as the factory of
    // the message list.
    auto go = OndraEngine::GameObject::New(S("ChatItem").Get());
    auto view = go->AddComponent<ChatItemView>();
    view->NameLabel = Child(go, "Name")->AddComponent<UILabel>();
    view->AllianceName = Child(go, "Alliance")->AddComponent<UILabel>();
    view->TrainingLevelLabel = Child(go, "Level")->AddComponent<UILabel>();
    view->MessageLabel = Child(go, "Message")->AddComponent<UILabel>();
    view->TimeStampLabel = Child(go, "Time")->AddComponent<UILabel>();
    view->DeliveredIndicator = Child(go, "Delivered");
    // The order is relied on by the tests: index 0 is the background and index 1 the frame. Both
    // must follow the message's height.
    auto widgets = ferrox::ArrayRef<ferrox::Ref<UIWidget>>::New(2);
    widgets[0] = Child(go, "Background")->AddComponent<UISprite>();
    widgets[1] = Child(go, "Frame")->AddComponent<UISprite>();
    view->ResizableWidgets = widgets;
    // Called last, when the labels and widgets it may work with are in place.
    view->Setup(nullptr, nullptr);
    return view;
}

TEST_F(ChatTest, ARowViewShowsItsMessageAndTakesItsHeight) {
    World w;
    auto view = MakeRowView();
    auto other = Item(w, w.Say("p2", "[b]Bob", "one\ntwo\nthree", 5));
    view->set_viewModel(other);
    // The name is escaped first and upper-cased afterwards, so the letter inside the escaped tag
    // changes as well: "[b]Bob" becomes "[[]b]Bob" and then "[[]B]BOB".
    EXPECT_EQ(Text(view->NameLabel->get_text()), "[[]B]BOB");
    EXPECT_EQ(Text(view->MessageLabel->get_text()), "one\ntwo\nthree");
    EXPECT_EQ(Text(view->AllianceName->get_text()), "ABC");
    EXPECT_EQ(Text(view->TrainingLevelLabel->get_text()), "7");
    EXPECT_FALSE(view->DeliveredIndicator->get_activeSelf());
    EXPECT_EQ(view->ResizableWidgets[0]->get_height(), 378);
    EXPECT_EQ(view->ResizableWidgets[1]->get_height(), 378);
    // The player's own one-line message: "ME" and the smallest row.
    auto mine = w.Say("me", "Me", "hi", 1);
    mine->isDeliveredToServer = true;
    auto own = Item(w, mine);
    // The same view takes a second message, as it does when the list recycles rows. The height
    // must come back down from 378 to 238 and the delivered mark must turn on, so nothing of the
    // first message may stay.
    view->set_viewModel(own);
    EXPECT_EQ(Text(view->NameLabel->get_text()), "ME");
    EXPECT_TRUE(view->DeliveredIndicator->get_activeSelf());
    EXPECT_EQ(view->ResizableWidgets[0]->get_height(), 238);
    // The view lets go of its row before either is destroyed, so no view is left bound to a
    // destroyed view model.
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(view->get_gameObject().Get());
    other->Destroy();
    own->Destroy();
}

// --- the dialog

TEST_F(ChatTest, TheSendButtonNeedsTextThatIsNotBlank) {
    World w;
    // With a room joined, the typed text is the one thing left that can hold back a send.
    w.JoinGeneral();
    auto chat = NewDialog(w);
    struct Case {
        const char* typed;
        bool canSend;
    } cases[] = {{nullptr, false}, {"", false}, {"   ", false}, {" \n\t ", false}, {" hi ", true}};
    for (const Case& c : cases) {
        // Null and empty are separate cases, because the field is null after a successful send and
        // may be empty after the player deletes the text.
        chat->messageToSend()->set_value(c.typed ? S(c.typed) : nullptr);
        EXPECT_EQ(chat->canSendMessage()->get_value(), c.canSend) << (c.typed ? c.typed : "null");
    }
    chat->messageToSend()->set_value(S("   "));
    // Called directly, past the disabled button: the method has to check for blank text itself.
    // Nothing goes to the backend, the screen is not blocked and no dialog appears.
    chat->SendMessage();
    // Searches for the name and does not compare the whole list, since joining the room has left
    // calls of its own there.
    EXPECT_EQ(w.backend->Names().find("SendRoomMessage"), std::string::npos);
    EXPECT_EQ(w.Seen(), "");
    chat->Destroy();
}

TEST_F(ChatTest, ASendBlocksUntilAnsweredAndAFailureOffersARetry) {
    World w;
    w.JoinGeneral();
    auto chat = NewDialog(w);
    // The padding shows two things: the message goes out trimmed as "hello", while the field keeps
    // "  hello  " as typed when the send fails.
    chat->messageToSend()->set_value(S("  hello  "));
    chat->SendMessage();
    // A reference into the backend's vector, valid only until another call is recorded. That is
    // why the later steps ask for Last again and do not reuse it.
    Call& send = w.backend->Last("SendRoomMessage");
    EXPECT_EQ(U8(static_cast<Model::TextMessage*>(send.payload.Get())->GetText()), "hello");
    EXPECT_EQ(w.Seen(), "screen:0");
    // A second press while the first is out sends nothing more.
    chat->SendMessage();
    // The order in the log matters: the screen is given back first and the retry question comes
    // after it, since a question on a blocked screen could not be answered.
    ChatBackend::Fail(w.backend->Last("SendRoomMessage"));
    EXPECT_EQ(w.Seen(), "screen:0,screen:1,confirm:IDS_ERROR|IDS_ERROR_SENDING_MESSAGE_RETRY");
    EXPECT_EQ(U8(chat->messageToSend()->get_value()), "  hello  ");
    // Stops the test if the dialog was opened without an action, as the next line would call
    // through null.
    ASSERT_TRUE(w.confirmed);
    w.confirmed->Invoke();
    // Last now finds the retry, so this answers the second send and not the one that has already
    // failed.
    ChatBackend::Done(w.backend->Last("SendRoomMessage"));
    EXPECT_EQ(w.Seen(), "screen:0,screen:1,confirm:IDS_ERROR|IDS_ERROR_SENDING_MESSAGE_RETRY,"
                        "screen:0,screen:1");
    // A successful send clears the field to null, not to an empty string.
    EXPECT_EQ(U8(chat->messageToSend()->get_value()), "<null>");
    // Two sends are right: the first and the confirmed retry. A third would mean that the press
    // made during the wait had gone out.
    std::size_t sends = 0;
    for (const Call& call : w.backend->calls)
        sends += call.name == "SendRoomMessage";
    EXPECT_EQ(sends, 2u);
    chat->Destroy();
}

// Offline nothing goes out: the send says chat needs the network, leaves the screen usable and
// keeps the text, with a room and without one (offline the service joins none).
TEST_F(ChatTest, AnOfflineSendSaysTheNetworkIsNeededLeavesTheScreenUsableAndKeepsTheText) {
    for (const bool joined : {true, false}) {
        // A fresh world for each pass. The rooms are offline in both; in the second the service is
        // offline too and no room is joined, so the dialog opens without a current room.
        World w(/*offlineRooms=*/true, 6, "", /*offlineService=*/!joined);
        if (joined)
            w.JoinGeneral();
        auto chat = NewDialog(w);
        // Checks the setup before the behaviour: if the dialog had a room in the second pass, or
        // none in the first, both passes would test the same path.
        ASSERT_EQ(static_cast<bool>(chat->currentRoom()), joined);
        chat->messageToSend()->set_value(S("hello"));
        // The button follows the text and not the connection; the refusal comes when the player
        // presses it.
        EXPECT_TRUE(chat->canSendMessage()->get_value()) << "joined " << joined;
        chat->SendMessage();
        // The log holds the message alone. Without a "screen:0" the screen was not blocked at any
        // point, so there is nothing to give back.
        EXPECT_EQ(w.Seen(), "message:IDS_TITLE_ATTENTION|IDS_NETWORK_NEEDED")
            << "joined " << joined;
        EXPECT_FALSE(chat->IsSending());
        EXPECT_EQ(U8(chat->messageToSend()->get_value()), "hello");
        for (const Call& call : w.backend->calls)
            EXPECT_NE(call.name, "SendRoomMessage");
        chat->Destroy();
    }
}

TEST_F(ChatTest, QuotesAreCutAtTheLengthCap) {
    World w;
    w.JoinGeneral();
    auto chat = NewDialog(w);
    chat->QuoteMessage(w.Say("p2", "Bob", "short"));
    EXPECT_EQ(U8(chat->messageToSend()->get_value()), "Bob wrote 'short'");
    // The second quote goes onto a new line below the first. The cap holds for each quote and not
    // for the whole field: 17 characters, a line break and 40 more make 58.
    chat->QuoteMessage(w.Say("p2", "Bob", "a very long message that will not fit in forty"));
    const std::string typed = U8(chat->messageToSend()->get_value());
    const std::string second = typed.substr(typed.find('\n') + 1);
    // The sender and opening quote mark "Bob wrote '" take 11 characters and the ending "...'"
    // takes 4, which leaves 40 - 15 = 25 for the message. The closing quote mark is counted in, so
    // a cut quote still ends properly.
    EXPECT_EQ(second.size(), 40u);
    EXPECT_EQ(second.substr(36), "...'");
    EXPECT_EQ(typed.substr(0, typed.find('\n')), "Bob wrote 'short'");
    chat->Destroy();
}

TEST_F(ChatTest, TheListHoldsTheCurrentRoomsTextsAndTheBadgesCountTheirCategory) {
    World w;
    auto general = w.JoinGeneral();
    auto alliance = w.JoinAlliance("a1");
    // Joining the alliance may have changed the current room, and the dialog takes its first
    // category from that room, so the general one is set explicitly.
    w.service->SetCurrentRoom(general);
    general->RecieveMessage(w.Say("p2", "Bob", "one", 3));
    // The notice goes into the general room next to the text, yet the list is expected to hold
    // "one" alone.
    general->RecieveMessage(Model::IgnoreMessage::New(w.clock->now.AddMinutes(-2)));
    alliance->RecieveMessage(w.Say("p3", "Ann", "ally", 2));
    alliance->RecieveMessage(w.Say("p3", "Ann", "ally2", 1));
    auto chat = NewDialog(w);
    EXPECT_EQ(chat->mode()->get_value(), Mode::General);
    EXPECT_EQ(Texts(chat->messages()), "one");
    // Messages that arrived before the dialog opened count as unread for the alliance, while the
    // category on show has none.
    EXPECT_EQ(chat->unreadAllianceMessagesCount()->get_value(), 2);
    EXPECT_EQ(chat->unreadGeneralMessagesCount()->get_value(), 0);
    // Setting the mode does more than change the view: it makes the alliance room the service's
    // current one, swaps the list and clears that category's badge.
    chat->mode()->set_value(Mode::Alliance);
    EXPECT_EQ(w.service->GetCurrentRoom().Get(), alliance.Get());
    EXPECT_EQ(Texts(chat->messages()), "ally|ally2");
    EXPECT_EQ(chat->unreadAllianceMessagesCount()->get_value(), 0);
    // No private rooms: the list stays hidden and the service's default room comes back.
    chat->mode()->set_value(Mode::Private);
    EXPECT_FALSE(chat->roomListVisible()->get_value());
    // A mode that was set is a wish and may be replaced, so code that needs the real category has
    // to read it back.
    EXPECT_EQ(chat->mode()->get_value(), Mode::Alliance);
    chat->Destroy();
}

TEST_F(ChatTest, TheAllianceCategoryIsLockedBelowItsLevel) {
    // Level 1 lies below the level 5 from which the reference allows alliances; the world's
    // default of 6 would pass.
    World w(false, /*playerLevel=*/1);
    w.JoinGeneral();
    auto chat = NewDialog(w);
    chat->mode()->set_value(Mode::Alliance);
    // The title has no catalogue entry and shows as its id. The body comes from "From level {0}"
    // with the reference's 5 filled in.
    EXPECT_EQ(w.Seen(), "message:IDS_FEATURE_LOCKED|From level 5");
    // No alliance room: the general room stays current.
    EXPECT_EQ(chat->mode()->get_value(), Mode::General);
    chat->Destroy();
}

TEST_F(ChatTest, RoomModesMapBothWays) {
    EXPECT_EQ(RoomTypeToMode(RoomType::General), Mode::General);
    EXPECT_EQ(RoomTypeToMode(RoomType::Alliance), Mode::Alliance);
    EXPECT_EQ(RoomTypeToMode(RoomType::Private), Mode::Private);
    EXPECT_EQ(ModeToRoomType(Mode::Private), RoomType::Private);
    // This room type has no category of its own, so the mapping throws and does not fall back to
    // one. Raised turns the exception into "type: message" for comparison.
    EXPECT_EQ(Raised([] { RoomTypeToMode(RoomType::AllianceNotifications); }),
              "System.NotImplementedException: Unknown room type");
    // The value 3 matches none of the three modes. The exact text is compared, including the full
    // stop that the message of the other direction lacks.
    EXPECT_EQ(Raised([] { ModeToRoomType(static_cast<Mode>(3)); }),
              "System.NotImplementedException: Unknown mode.");
}

// --- the message actions

TEST_F(ChatTest, TheActionButtonsFollowTheSender) {
    World w;
    struct Case {
        const char* sender;
        bool blocked;
        bool other;
        const char* label;
    } cases[] = {
        {"me", false, false, "BLOCK"}, {"p2", false, true, "BLOCK"}, {"p3", true, true, "UNBLOCK"}};
    // The blocked list is matched by player id; the entry carries no nickname. It has to be in the
    // list before the view models are built below.
    auto shortcut = ferrox::New<Model::PlayerShortcut>();
    shortcut->playerId = S("p3");
    w.state->blockedUsers->Add(shortcut);
    for (const Case& c : cases) {
        // The arguments are the player's own id, the chat service, the quote action, the alliance
        // digest, the alliance orders, the screen command, the message dialog command, the message
        // and the close action. Nulls are enough here because the test reads properties and starts
        // nothing.
        auto vm = ChatActionsViewModel::New(S("me"), w.service, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, w.Say(c.sender, "[b]Bob", "x"), nullptr);
        EXPECT_EQ(vm->isBlocked()->get_value(), c.blocked) << c.sender;
        EXPECT_EQ(vm->canSendPrivateMessage()->get_value(), c.other) << c.sender;
        EXPECT_EQ(vm->canToggleBlock()->get_value(), c.other) << c.sender;
        EXPECT_TRUE(vm->canCopy()->get_value());
        // Without an alliance nobody can be invited.
        EXPECT_FALSE(vm->canSendInvite()->get_value());
        // The nickname is escaped but keeps its case, unlike in the row view, which upper-cases
        // it.
        EXPECT_EQ(U8(vm->nickname()->get_value()), "[[]b]Bob");
        vm->Destroy();
    }
}

TEST_F(ChatTest, BlockingHoldsTheScreenUntilAnsweredAndReportsAFailure) {
    World w;
    auto closed = System::Action<>::Static([] { World::s_World->seen.push_back("close"); });
    auto vm = ChatActionsViewModel::New(
        S("me"), w.service, nullptr, nullptr, nullptr, w.container->Resolve<EnableScreenCommand>(),
        w.container->Resolve<MessageDialogCommand>(), w.Say("p2", "Bob", "x"), closed);
    // Bob is not on the blocked list, so the toggle turns into a BlockChatUser call; for a blocked
    // player it would have to go the other way.
    vm->ToggleBlock();
    EXPECT_EQ(w.Seen(), "screen:0");
    // The failure gives the screen back, closes the actions and only then shows the message.
    ChatBackend::Fail(w.backend->Last("BlockChatUser"));
    EXPECT_EQ(w.Seen(),
              "screen:0,screen:1,close,message:IDS_OPERATION_FAILED|IDS_FAILED_TO_BLOCK_PLAYER");
    EXPECT_FALSE(vm->IsScreenBlocked());
    vm->Destroy();
}

TEST_F(ChatTest, TheSummaryWaitEndsWithTheRequestHoweverItEnds) {
    World w;
    // Left at its defaults on purpose: without a valid summary the view model asks for one during
    // construction, and this test is about that wait.
    auto digest = ferrox::New<DigestDouble>();
    auto vm = ChatActionsViewModel::New(S("me"), w.service, nullptr, digest, nullptr,
                                        w.container->Resolve<EnableScreenCommand>(), nullptr,
                                        w.Say("p2", "Bob", "x"), nullptr);
    // Nothing but the constructor has run, so the block was put on by the construction itself.
    EXPECT_EQ(w.Seen(), "screen:0");
    digest->summary->Finish();
    EXPECT_EQ(w.Seen(), "screen:0,screen:1");
    // Destroying the view model after the answer must not add a second "screen:1", because the
    // block is already lifted.
    vm->Destroy();
    EXPECT_EQ(w.Seen(), "screen:0,screen:1");
    // Destroyed before the answer: released once, and the late answer releases nothing more.
    auto early = ChatActionsViewModel::New(S("me"), w.service, nullptr, digest, nullptr,
                                           w.container->Resolve<EnableScreenCommand>(), nullptr,
                                           w.Say("p2", "Bob", "x"), nullptr);
    early->Destroy();
    // The second view model's request replaced the digest's operation, so this finishes the wait
    // that was just abandoned. Destroy has already lifted the block, and a further release here
    // could free a screen that something else had blocked by then.
    digest->summary->Finish();
    EXPECT_EQ(w.Seen(), "screen:0,screen:1,screen:0,screen:1");
}

TEST_F(ChatTest, InvitingNeedsAnAllianceARecordAnotherSenderAndTheRank) {
    World w;
    namespace AS = Tarnwick::Game::Model::Alliances::State;
    using Rank = Tarnwick::Game::Model::Alliances::Terms::AllyRank;
    // The alliance behind the digest's info. Its name is also what an invitation is sent under, as
    // the "abc>p2" of the next test shows.
    auto state = ferrox::New<AS::AllianceState>();
    state->name = S("abc");
    auto rules =
        Tarnwick::Game::Model::Alliances::Rules::AllianceRules::New(state, w.reference.Get());
    // Makes the player's own record in the alliance; the rank is what the last rows of the table
    // vary.
    auto ally = [](Rank rank) {
        auto made = ferrox::New<AS::AllyState>();
        made->playerId = S("me");
        made->rank = rank;
        return made;
    };
    // Each refusing row breaks one condition and keeps the others: no alliance, no record of the
    // player, the player's own message, too low a rank. The two rows that pass show that both
    // Officer and Leader may invite, so a failure points at one condition.
    struct Case {
        bool alliance;
        bool record;
        const char* sender;
        Rank rank;
        bool canInvite;
    } cases[] = {
        {false, true, "p2", Rank::Officer, false}, {true, false, "p2", Rank::Officer, false},
        {true, true, "me", Rank::Officer, false},  {true, true, "p2", Rank::Member, false},
        {true, true, "p2", Rank::Officer, true},   {true, true, "p2", Rank::Leader, true},
    };
    for (const Case& c : cases) {
        auto digest = ferrox::New<DigestDouble>();
        digest->hasAlliance = c.alliance;
        // With a valid summary the constructor has nothing to wait for, and the null screen
        // command below is not needed.
        digest->validSummary = true;
        digest->info = rules;
        digest->player = c.record ? ally(c.rank) : nullptr;
        auto vm = ChatActionsViewModel::New(S("me"), w.service, nullptr, digest, nullptr, nullptr,
                                            nullptr, w.Say(c.sender, "Bob", "x"), nullptr);
        EXPECT_EQ(vm->canSendInvite()->get_value(), c.canInvite)
            << c.alliance << c.record << c.sender << static_cast<int>(c.rank);
        vm->Destroy();
    }
}

// The invitation goes out under a block that every ending lifts: a passed answer says so, a
// refusal shows its reason, a command that ends unanswered and the offline refusal show theirs;
// the action dialog stays open in every case.
TEST_F(ChatTest, AnInvitationIsAnsweredRefusedOrLostAndTheDialogStaysOpen) {
    World w;
    namespace AS = Tarnwick::Game::Model::Alliances::State;
    using Tarnwick::Game::Model::Orders::ValidatedResponse;
    using Tarnwick::Game::Model::Terms::ValidationResult;
    auto state = ferrox::New<AS::AllianceState>();
    state->name = S("abc");
    auto rules =
        Tarnwick::Game::Model::Alliances::Rules::AllianceRules::New(state, w.reference.Get());
    auto ally = ferrox::New<AS::AllyState>();
    ally->playerId = S("me");
    ally->rank = Tarnwick::Game::Model::Alliances::Terms::AllyRank::Officer;
    // The expected reason is taken from the converter itself, so the test checks that the reason
    // is shown without fixing its wording.
    const std::string refusal = U8(Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
        ValidationResult::RequesterIsNotInAlliance));
    enum class Ending { Passed, Refused, Unanswered, Offline };
    // Every ending has the same beginning: one block and one release, then the message. The close
    // action would write "close" into the same log, so its absence from all four lines is the
    // check that the dialog stays open.
    struct Case {
        Ending ending;
        const char* sent;
        std::string seen;
    } cases[] = {
        {Ending::Passed, "abc>p2", "screen:0,screen:1,message:IDS_SUCCESS|IDS_PLAYER_WAS_INVITED"},
        {Ending::Refused, "abc>p2", "screen:0,screen:1,message:IDS_ORDER_FAILED|" + refusal},
        {Ending::Unanswered, "abc>p2", "screen:0,screen:1,message:IDS_ORDER_FAILED|IDS_ERROR"},
        {Ending::Offline, "", "screen:0,screen:1,message:IDS_ORDER_FAILED|IDS_NETWORK_NEEDED"},
    };
    auto closed = System::Action<>::Static([] { World::s_World->seen.push_back("close"); });
    for (const Case& c : cases) {
        // The world is shared by the four cases, so the log is emptied to keep one case's entries
        // out of the next.
        w.seen.clear();
        auto digest = ferrox::New<DigestDouble>();
        digest->validSummary = true;
        digest->info = rules;
        digest->player = ally;
        auto orders = ferrox::New<InviteOrdersDouble>();
        orders->offline = c.ending == Ending::Offline;
        auto vm = ChatActionsViewModel::New(S("me"), w.service, nullptr, digest, orders,
                                            w.container->Resolve<EnableScreenCommand>(),
                                            w.container->Resolve<MessageDialogCommand>(),
                                            w.Say("p2", "Bob", "x"), closed);
        // Stops here if the invitation is not allowed, because the steps below call through
        // callbacks that exist only once an order was sent.
        ASSERT_TRUE(vm->canSendInvite()->get_value());
        vm->SendInvite();
        // In the offline case the list is empty, and front() on an empty vector is undefined,
        // hence the check first.
        EXPECT_EQ(orders->sent.empty() ? "" : orders->sent.front(), std::string(c.sent));
        auto response = ferrox::New<ValidatedResponse>();
        // The result and the passed flag are set to agree, so the outcome does not depend on which
        // of the two is read.
        response->validationResult = c.ending == Ending::Passed
                                         ? ValidationResult::Passed
                                         : ValidationResult::RequesterIsNotInAlliance;
        response->validationPassed = c.ending == Ending::Passed;
        // The offline case enters neither branch: its refusal came as an exception during
        // SendInvite, the double holds no callbacks, and the view model must have finished on its
        // own.
        if (c.ending == Ending::Passed || c.ending == Ending::Refused) {
            orders->answer->Invoke(response);
            orders->unanswered->Invoke(); // an answered order lifts nothing more
        } else if (c.ending == Ending::Unanswered) {
            orders->unanswered->Invoke();
        }
        EXPECT_EQ(w.Seen(), c.seen) << static_cast<int>(c.ending);
        EXPECT_FALSE(vm->IsScreenBlocked());
        vm->Destroy();
    }
}

// The message dialog's view: the nickname, "BLOCK" or "UNBLOCK" by the blocked list, the buttons
// enabled by the sender; the private room dialog's view shows the name upper-cased. A tap on a
// button runs its command.
TEST_F(ChatTest, TheActionViewsShowTheSenderAndTheRoomAndRunTheirButtons) {
    World w;
    using ChatActions::ChatActionsView;
    using ChatPrivateRoomActions::ChatPrivateRoomActionsView;
    using ChatPrivateRoomActions::ChatPrivateRoomActionsViewModel;
    // p3 is blocked and p2 is not, which gives the table its two labels.
    auto shortcut = ferrox::New<Model::PlayerShortcut>();
    shortcut->playerId = S("p3");
    w.state->blockedUsers->Add(shortcut);
    auto go = OndraEngine::GameObject::New(S("ChatActionsDialog").Get());
    auto view = go->AddComponent<ChatActionsView>();
    view->NicknameLabel = Child(go, "Nickname")->AddComponent<UILabel>();
    view->BlockButtonLabel = Child(go, "BlockLabel")->AddComponent<UILabel>();
    view->CloseButton = Child(go, "Close")->AddComponent<UIButton>();
    view->PrivateMessageButton = Child(go, "Private")->AddComponent<UIButton>();
    view->BlockButton = Child(go, "Block")->AddComponent<UIButton>();
    view->CopyButton = Child(go, "Copy")->AddComponent<UIButton>();
    view->InviteButton = Child(go, "Invite")->AddComponent<UIButton>();
    auto quote = System::Action<>::Static([] { World::s_World->seen.push_back("quote"); });
    auto closed = System::Action<>::Static([] { World::s_World->seen.push_back("close"); });
    struct Case {
        const char* sender;
        const char* label;
        bool other;
    } cases[] = {{"p3", "UNBLOCK", true}, {"p2", "BLOCK", true}, {"me", "BLOCK", false}};
    // One view is bound to three view models in turn. The order takes the label from UNBLOCK back
    // to BLOCK and the buttons from enabled to disabled, so a value left over from the previous
    // binding would show.
    for (const Case& c : cases) {
        auto vm = ChatActionsViewModel::New(S("me"), w.service, quote, nullptr, nullptr, nullptr,
                                            nullptr, w.Say(c.sender, "Bob", "x"), closed);
        view->set_viewModel(vm);
        EXPECT_EQ(Text(view->NicknameLabel->get_text()), "Bob");
        EXPECT_EQ(Text(view->BlockButtonLabel->get_text()), c.label) << c.sender;
        EXPECT_EQ(view->PrivateMessageButton->get_isEnabled(), c.other) << c.sender;
        EXPECT_EQ(view->BlockButton->get_isEnabled(), c.other) << c.sender;
        EXPECT_TRUE(view->CopyButton->get_isEnabled());
        EXPECT_FALSE(view->InviteButton->get_isEnabled()); // no alliance
        // Unbinds the view before its view model is destroyed, so the view is free for the next
        // case.
        view->set_viewModel(nullptr);
        vm->Destroy();
    }
    auto vm = ChatActionsViewModel::New(S("me"), w.service, quote, nullptr, nullptr, nullptr,
                                        nullptr, w.Say("p2", "Bob", "x"), closed);
    view->set_viewModel(vm);
    // Copy runs the quote action and then closes, and the Close button adds the second "close",
    // which gives "quote,close,close".
    view->CopyButton->OnClick();
    view->CloseButton->OnClick();
    EXPECT_EQ(w.Seen(), "quote,close,close");
    view->set_viewModel(nullptr);
    vm->Destroy();
    OndraEngine::Object::Destroy(go.Get());

    w.seen.clear();
    auto roomGo = OndraEngine::GameObject::New(S("ChatPrivateRoomActionsDialog").Get());
    auto roomView = roomGo->AddComponent<ChatPrivateRoomActionsView>();
    roomView->NameLabel = Child(roomGo, "Name")->AddComponent<UILabel>();
    roomView->CloseButton = Child(roomGo, "Close")->AddComponent<UIButton>();
    // The room's name is treated like a sender's in a row: escaped, then upper-cased, so "Bob [b]"
    // shows as "BOB [[]B]".
    auto room = ChatPrivateRoomActionsViewModel::New(w.service, nullptr, S("Bob [b]"), closed);
    roomView->set_viewModel(room);
    EXPECT_EQ(Text(roomView->NameLabel->get_text()), "BOB [[]B]");
    roomView->CloseButton->OnClick();
    EXPECT_EQ(w.Seen(), "close");
    roomView->set_viewModel(nullptr);
    room->Destroy();
    OndraEngine::Object::Destroy(roomGo.Get());
}

TEST_F(ChatTest, QuotingFromTheActionsAppendsAndCloses) {
    World w;
    w.JoinGeneral();
    auto chat = NewDialog(w);
    auto message = w.Say("p2", "Bob", "hey");
    // The closure finds its captures by position: 0 is the dialog and 1 the message. The types
    // asked for in the body must follow the order given to Capture, so the two have to be changed
    // together.
    auto quote = System::Action<>::Bind(
        System::Runtime::CompilerServices::Capture(chat, ferrox::Ref<System::Object>(message)),
        [](System::Runtime::CompilerServices::Closure* c) {
            c->Get<ChatViewModel>(0)->QuoteMessage(
                ferrox::Ref<Model::TextMessage>(c->Get<Model::TextMessage>(1)));
        });
    auto closed = System::Action<>::Static([] { World::s_World->seen.push_back("close"); });
    auto vm = ChatActionsViewModel::New(S("me"), w.service, quote, nullptr, nullptr, nullptr,
                                        nullptr, message, closed);
    // Goes the full way a player takes: the actions run the quote, the dialog adds it to its
    // field, and the actions close.
    vm->Copy();
    EXPECT_EQ(U8(chat->messageToSend()->get_value()), "Bob wrote 'hey'");
    EXPECT_EQ(w.Seen(), "close");
    vm->Destroy();
    chat->Destroy();
}

// --- the message list

// A long room (600 texts: the benchmark opens 5,000, which under the sanitizers takes minutes)
// opens in a 1,200-high window: every row is measured without a view, and views are made only
// for the rows the window shows (the smallest row with its padding is 262 high, so at most five
// are seen at once, and one more while a row enters).
TEST_F(ChatTest, ALongRoomOpensWithViewsForTheVisibleRowsOnly) {
    World w;
    auto alliance = w.JoinAlliance("a1");
    w.service->SetCurrentRoom(alliance);
    constexpr std::int32_t kTexts = 600;
    // The texts are put straight into the room's own list, so the dialog opens on them as on a
    // history that was there before.
    const ferrox::Ref<Ops::MessageList> held = alliance->GetMessages();
    // Every third text, starting with the first, has three lines: 200 tall rows and 400 short
    // ones, so positions cannot be worked out from a single height. The age falls by a minute a
    // step, from 10,000 to 9,401, which keeps the list oldest first.
    for (std::int32_t i = 0; i < kTexts; ++i)
        held->Add(w.Say("p2", "Bob", i % 3 ? "short" : "one\ntwo\nthree", 10000.0 - i));
    auto chat = NewDialog(w);
    chat->mode()->set_value(Mode::Alliance);
    ASSERT_EQ(chat->messages()->get_Count(), kTexts);

    auto go = OndraEngine::GameObject::New(S("ChatDialog").Get());
    auto list = Child(go, "Messages");
    auto panel = list->AddComponent<UIPanel>();
    // The region is given by its centre and size: centred at -600 and 1,200 high, it reaches from
    // 0 down to -1,200, where the rows run.
    panel->set_baseClipRegion({0.0f, -600.0f, 974.0f, 1200.0f});
    auto scroll = list->AddComponent<UICustomScrollView>();
    scroll->movement = UIScrollViewMovement::Vertical;
    auto rows = Child(list, "Rows");
    auto view = go->AddComponent<ChatView>();
    view->MessagesPanel = panel;
    view->MessagesScrollView = scroll;
    view->MessagesRoot = rows->get_transform();
    // The factory's lambda captures nothing, so the counter has to be static. It is set back
    // separately, because a static's initialiser runs once and a repeated test would go on from
    // the old count.
    static int s_made = 0;
    s_made = 0;
    // The factories have to be known before the view model is set, since binding it already asks
    // for the first row views.
    view->Setup(
        ChatViewMessageFactory::Static([] {
            ++s_made;
            return MakeRowView();
        }),
        ChatViewInterlocutorFactory::Static([] {
            return OndraEngine::GameObject::New(S("Tab").Get())->AddComponent<ChatRoomButtonView>();
        }));
    // With rows of at least 238 + 24 = 262, the bound checked next is 600 x 262 = 157,200. The 200
    // three-line rows take 402 each, so the whole list comes to 185,200 and lies well beyond it.
    view->set_viewModel(chat);
    // Measured, all of them: the list spans every row's height.
    EXPECT_LE(scroll->get_StartCoord(),
              -kTexts * (ChatItemView::MinimumSize + ChatItemView::RowPadding));
    EXPECT_GE(s_made, 1);
    EXPECT_LE(s_made, 6);
    // Counts active children alone, since a recycled view may stay under the root while it is
    // hidden.
    std::int32_t shown = 0;
    for (std::int32_t i = 0; i < rows->get_transform()->get_childCount(); ++i)
        shown += rows->get_transform()->GetChild(i)->get_gameObject()->get_activeSelf() ? 1 : 0;
    EXPECT_LE(shown, 6);
    // Scrolling through five hundred rows recycles the views instead of making new ones.
    for (int step = 0; step < 100; ++step)
        scroll->MoveRelative({0.0f, 1310.0f, 0.0f});
    // One step of 1,310 is five of the smallest rows and more than the window's 1,200, so the rows
    // seen before are entirely out of view after it. The views they used must be taken again; a
    // view made for each new row would exceed 7 within a few steps.
    EXPECT_LE(s_made, 7);
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(go.Get());
    chat->Destroy();
}

// The private rooms are the tabs of their category, in the order of their names, their views
// named "000", "001" in that order under the grid; a tab's long tap opens the actions of a
// private room only; a tab whose room the service leaves is destroyed and the rest renamed.
TEST_F(ChatTest, PrivateRoomsAreTabsInNameOrderAndOnlyTheirLongTapOpensTheirActions) {
    World w;
    w.JoinGeneral();
    // Joined against the order of their names, Zed before Amy, so the tabs below cannot come out
    // right merely by following the order of joining.
    auto zed = w.service->JoinPrivateRoom(S("p3"), S("Zed"), nullptr, nullptr);
    auto amy = w.service->JoinPrivateRoom(S("p2"), S("Amy"), nullptr, nullptr);
    // Static because the command's lambda captures nothing, and cleared so that a repeated run
    // starts empty.
    static std::vector<std::string> s_opened;
    s_opened.clear();
    // Built by hand and not with NewDialog, because the action that opens a private room's menu is
    // what this test watches.
    auto chat = ChatViewModel::New(
        w.rules, ferrox::Ref<System::Object>(w.container->Resolve<Model::ChatRules>()), w.service,
        nullptr, w.container->Resolve<MessageFactory>(),
        ChatPrivateRoomActions::ShowChatPrivateRoomActionsCommand::Static(
            [](ChatRoomRef room, ferrox::StringRef name) {
                s_opened.push_back(U8(room->GetId()) + "|" + U8(name));
            }),
        w.container->Resolve<EnableScreenCommand>(), w.container->Resolve<MessageDialogCommand>(),
        w.container->Resolve<ConfirmationDialogCommand>(), nullptr);
    ASSERT_EQ(chat->mode()->get_value(), Mode::General);
    // The rooms are those of the category on show: one general room, although two private ones
    // have been joined.
    ASSERT_EQ(chat->rooms()->get_Count(), 1);
    EXPECT_FALSE(chat->roomListVisible()->get_value());
    // A long tap on the general room must open nothing, even though the command is there to be
    // called.
    chat->rooms()->get_Item(0)->ShowMenu();
    EXPECT_TRUE(s_opened.empty());

    auto go = OndraEngine::GameObject::New(S("ChatDialog").Get());
    auto grid = Child(go, "Tabs")->AddComponent<UIWidgetGrid>();
    auto view = go->AddComponent<ChatView>();
    view->InterlocutorsGrid = grid;
    view->Setup(
        ChatViewMessageFactory::Static([] { return MakeRowView(); }),
        ChatViewInterlocutorFactory::Static([] {
            return OndraEngine::GameObject::New(S("Tab").Get())->AddComponent<ChatRoomButtonView>();
        }));
    view->set_viewModel(chat);
    // Reads the tabs from the hierarchy and not from the view model, as "object name:room name" in
    // child order. It checks that the numbering, the child order and the binding agree.
    const auto tabs = [&] {
        std::string out;
        ferrox::Ref<OndraEngine::Transform> under = grid->get_transform();
        for (std::int32_t i = 0; i < under->get_childCount(); ++i) {
            auto tab = under->GetChild(i)->get_gameObject()->GetComponent<ChatRoomButtonView>();
            out += (out.empty() ? "" : ",") + U8(tab->get_gameObject()->get_name()) + ":" +
                   U8(tab->get_viewModel()->name()->get_value());
        }
        return out;
    };
    // Now there are private rooms, so the category holds and its tab list becomes visible.
    chat->mode()->set_value(Mode::Private);
    EXPECT_EQ(chat->mode()->get_value(), Mode::Private);
    EXPECT_TRUE(chat->roomListVisible()->get_value());
    EXPECT_EQ(tabs(), "000:Amy,001:Zed");
    // A tap selects the room; a long tap opens its actions with its name.
    chat->rooms()->get_Item(0)->Select();
    EXPECT_EQ(w.service->GetCurrentRoom().Get(), amy.Get());
    // Index 1 is Zed by name order, although Zed was joined first.
    chat->rooms()->get_Item(1)->ShowMenu();
    EXPECT_EQ(s_opened, std::vector<std::string>{U8(zed->GetId()) + "|Zed"});
    // Amy's is the current room at this point, so leaving it changes what the service shows. The
    // private category is asked for again before the tabs are read, and Zed moves from "001" to
    // "000".
    w.service->LeaveRoom(amy, nullptr, nullptr);
    chat->mode()->set_value(Mode::Private);
    EXPECT_EQ(tabs(), "000:Zed");
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(go.Get());
    chat->Destroy();
}

// The message area lies over the container the room list chooses, edge for edge, whatever the
// pivots of the two and wherever their parents stand (copying the container's position put a
// centred area's middle on a container's corner), and stays anchored to it: a later move or
// resize of the container is followed on the next frame.
TEST_F(ChatTest, TheMessageAreaTakesItsContainersRectangle) {
    using Pivot = UIWidget::Pivot;
    struct Case {
        // The pivots of the small container, the big container and the message area. The rows mix
        // centres, edges and corners, because equal pivots would also pass if positions were
        // simply copied.
        Pivot small, big, area;
    };
    const Case cases[] = {{Pivot::Center, Pivot::Center, Pivot::Center},
                          {Pivot::TopLeft, Pivot::Bottom, Pivot::Center},
                          {Pivot::Center, Pivot::TopRight, Pivot::BottomLeft},
                          {Pivot::Left, Pivot::Top, Pivot::TopLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.area));
        auto go = OndraEngine::GameObject::New(S("ChatDialog").Get());
        auto view = go->AddComponent<ChatView>();
        view->InterlocutorsGroup = Child(go, "Tabs");
        // Makes a container or the area. The position is set last, so a shift that setting the
        // pivot or the size might cause cannot move the widget away from the given x and y.
        const auto widget = [&](const ferrox::Ref<OndraEngine::GameObject>& parent,
                                const char* name, Pivot pivot, float x, float y, int w, int h) {
            auto made = Child(parent, name)->AddComponent<UISprite>();
            made->set_pivot(pivot);
            made->set_width(w);
            made->set_height(h);
            made->get_transform()->set_localPosition({x, y, 0.0f});
            return ferrox::Ref<UIWidget>(made.Get());
        };
        view->SmallContainer = widget(go, "Small", c.small, 120.0f, -40.0f, 800, 500);
        view->BigContainer = widget(go, "Big", c.big, -10.0f, 30.0f, 1100, 600);
        // The area hangs under a parent that is itself offset by (37, -21), unlike the containers.
        // Local positions of the two therefore do not compare, and a copied one would be off by
        // that much.
        auto holder = Child(go, "Holder");
        holder->get_transform()->set_localPosition({37.0f, -21.0f, 0.0f});
        // Starts as a 10 by 10 square, unlike either container, so a matching size must have been
        // taken over.
        view->MessagesArea = widget(holder, "Area", c.area, 5.0f, 5.0f, 10, 10);
        // Small, big, small, big. The first two steps check the placement right after
        // ShowRoomList, without a frame in between; the last two change the container after it has
        // been chosen.
        const bool steps[] = {true, false, true, false};
        for (std::size_t step = 0; step < std::size(steps); ++step) {
            const bool tabs = steps[step];
            view->ShowRoomList(tabs);
            EXPECT_EQ(view->InterlocutorsGroup->get_activeSelf(), tabs);
            // The tabs take room from the messages, so the small container goes with a visible
            // room list and the big one with a hidden list.
            const ferrox::Ref<UIWidget>& frame = tabs ? view->SmallContainer : view->BigContainer;
            EXPECT_TRUE(view->MessagesArea->get_isAnchored());
            // The second time round the chosen container moves and grows once anchored to.
            if (step >= 2) {
                // ShowRoomList is not called again after this, so the anchors alone can carry the
                // area along. The small container grows from 800 to 864 wide and the big one from
                // 1,100 to 1,164.
                frame->get_transform()->set_localPosition({-30.0f, 12.0f, 0.0f});
                frame->set_width(frame->get_width() + 64);
                // Anchors are followed on the next frame, so one has to pass before the corners
                // are compared.
                Frame();
            }
            EXPECT_EQ(view->MessagesArea->get_width(), frame->get_width());
            EXPECT_EQ(view->MessagesArea->get_height(), frame->get_height());
            // The corners are local to each widget, so both sets go through their own transform
            // before they are compared. The small tolerance allows for rounding in the transforms.
            auto want = frame->get_localCorners();
            auto got = view->MessagesArea->get_localCorners();
            for (std::int32_t i = 0; i < 4; ++i) {
                const OndraEngine::Vector3 a = frame->get_transform()->TransformPoint(want[i]);
                const OndraEngine::Vector3 b =
                    view->MessagesArea->get_transform()->TransformPoint(got[i]);
                EXPECT_NEAR(b.x, a.x, 0.01f) << "corner " << i << (tabs ? " small" : " big");
                EXPECT_NEAR(b.y, a.y, 0.01f) << "corner " << i << (tabs ? " small" : " big");
            }
        }
        OndraEngine::Object::DestroyImmediate(go.Get());
    }
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing
