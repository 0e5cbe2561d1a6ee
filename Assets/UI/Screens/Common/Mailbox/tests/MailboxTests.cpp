// The mailbox screen and the mail message screen over the real play rules, the real mail
// grouping and an in-memory mailbox whose requests the test answers: grouping and report sums,
// opening and marking, the bulk actions in their order with the screen given back, paging one
// fetch at a time (a screen closed mid-fetch held until the fetch stops), deletion of a group
// (closing only when every deletion succeeded), and the defence report's totals, texts and revenge,
// and the notification's texts.
#include "ChatTestWorld.h"
#include "MemoryMailbox.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/AllianceRules/AllianceState.h"
#include "Game/Rules/State/MissionRecords.h"
#include "Localization/testing/CatalogueDouble.h"
#include "Services/Mail/CombinedMail.h"
#include "Services/Registry/GameClasses.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/ScrollViews/UIVirtualScrollView.h"
#include "UI/Screens/Common/Mailbox/AllianceInfo.h"
#include "UI/Screens/Common/Mailbox/Mailbox.h"
#include "UI/Screens/Common/Mailbox/PvpReportMail.h"
#include "UI/Screens/Common/Mailbox/ReportMails.h"
#include "UI/Widgets/LabelMarkup.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing {

namespace Mailing = Tarnwick::Game::Model::Mailing;
namespace Ops = Tarnwick::Game::Operators;
using Chat::Testing::World;

// An alliance's digest whose summary the test delivers.
class SummaryDigest final : public System::Object, public Services::IAllianceDigest {
    FERROX_CLASS(SummaryDigest, System::Object)
public:
    SummaryDigest() = default;
    // GetInfo hands this out even while valid is false. A panel that read it without asking
    // HasValidSummary would show the data too early, and the panel test would see that.
    ferrox::Ref<Services::AllianceInfo> info;
    bool valid = false;
    // Counts the requests for a summary. The panel test expects exactly 1 after the panel is
    // built.
    int asked = 0;
    // The subscribers, joined into one delegate by Combine and taken out again by Remove. It is
    // null while nobody listens, so Deliver checks it before the call.
    ferrox::Ref<System::Action<>> synced;
    ferrox::Ref<Services::AllianceInfo> GetInfo() override { return info; }
    void add_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        synced = ferrox::corlib::Combine(synced, h);
    }
    void remove_OnSummarySynced(ferrox::Ref<System::Action<>> h) override {
        synced = ferrox::corlib::Remove(synced, h);
    }
    bool HasValidSummary() override { return valid; }
    // Only counts the request and returns no operation to wait on. The answer comes later, when
    // the test calls Deliver.
    ferrox::Ref<System::Object> RequestSummary() override {
        ++asked;
        return nullptr;
    }
    // Plays the arrival of the summary. valid is set before the handlers run, so a handler that
    // asks HasValidSummary gets true; in the other order it would still find no summary.
    void Deliver() {
        valid = true;
        if (synced)
            synced->Invoke();
    }
};

FERROX_DESCRIBE(SummaryDigest) {
    builder.AddInterface(ferrox::ClassOf<Services::IAllianceDigest>());
}

// This function and the two after it pass the mailbox as a plain System::Object, so a caller can
// create one, read its calls and answer them without knowing MemoryMailbox.
ferrox::Ref<System::Object> NewRecordingMailbox() {
    return ferrox::New<MemoryMailbox>();
}
// The object must be a MemoryMailbox and not null: the cast is to a reference, so another type
// throws std::bad_cast instead of giving an empty answer.
std::string RecordedMailCalls(System::Object* mailbox) {
    return dynamic_cast<MemoryMailbox&>(*mailbox).Names();
}
// Answers every recorded call that has a success handler; calls recorded without one, such as the
// "open:" entries, are skipped. The calls stay in the list, so a second run would invoke them
// again. A handler must not cause a new recorded call here, since growing the list breaks the
// running loop.
void FinishRecordedMailCalls(System::Object* mailbox) {
    for (MailCall& call : dynamic_cast<MemoryMailbox&>(*mailbox).calls)
        if (call.done)
            call.done->Invoke();
}

// The alliance mails' doubles (AllianceMailTests.cpp).
void RegisterAllianceMailTestClasses(ferrox::Image& image);
// The report mails' doubles (ReportMailTests.cpp).
void RegisterReportMailTestClasses(ferrox::Image& image);

// The one entry point for this folder's doubles: the classes of the two sibling tests, the
// in-memory mailbox and the digest above. A new double has to be added here or in one of the
// called functions to be part of the test image.
void RegisterMailboxTestClasses(ferrox::Image& image) {
    RegisterAllianceMailTestClasses(image);
    RegisterReportMailTestClasses(image);
    RegisterMemoryMailbox(image);
    ferrox::RegisterClass<SummaryDigest>(image, "Vorn.Tarnwick.UIIoC.Game.Common.Mailbox.Testing");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing

// Gives the test base its class image. The static local is built on the first call and shared by
// all later ones, so classes are registered once per process and not once per test. The game's own
// classes go in first, then the chat doubles, then the mailbox doubles.
const EngineApiTestImage& EngineApiTestGameImage() {
    static const EngineApiTestImage image{
        "MailboxTests",
        [](ferrox::Image& image) {
            Vorn::Tarnwick::Registry::RegisterGameClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Chat::Testing::RegisterChatTestClasses(image);
            Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing::RegisterMailboxTestClasses(
                image);
        },
        nullptr};
    return image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing {
namespace {

namespace Message = Alliance::MailMessage;
using Res = Tarnwick::Game::Model::Enums::Resource;

// A null string becomes the text "<null>", so a missing value fails a comparison with a readable
// message instead of being dereferenced, and it stays distinct from an empty string.
std::string U8(const ferrox::StringRef& text) {
    return text ? ferrox::ToUtf8(text.Get()) : std::string("<null>");
}

// What a label shows of the text.
std::string Shown(const ferrox::StringRef& text) {
    // The text must not be null. Markup that takes effect is removed while escaped brackets
    // survive as plain characters, so comparing the result with a typed name proves that the name
    // was escaped.
    return ferrox::ToUtf8(
        ferrox::NewStringUtf16(Vorn::UI::Widgets::StripMarkup(text->View())).Get());
}

// A child of a view's tree built like its prefab, and one holding a label with its localization.
ferrox::Ref<OndraEngine::GameObject> PartOf(const ferrox::Ref<OndraEngine::GameObject>& root,
                                            const char* name) {
    // Creates the child by name under the root and hands it back, so the caller can add the
    // component it needs and assign it to the view's field, as a prefab would have done.
    auto child = OndraEngine::GameObject::New(S(name).Get());
    child->get_transform()->SetParent(root->get_transform().Get(), false);
    return child;
}
ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>
LiteralOf(const ferrox::Ref<OndraEngine::GameObject>& root, const char* name) {
    // The label goes on first, so it is already on the object when the localization component
    // joins it. The localization is returned because the views keep that one, and the tests read
    // its non-localized text.
    auto child = PartOf(root, name);
    child->AddComponent<UILabel>();
    return child->AddComponent<UIIoC::Common::Localization::LabelLocalization>();
}

// Sets up the catalogues, the chat tests' world and the in-memory mailbox for each test, and holds
// the builders the tests share. Requests made through the mailbox land in mailbox->calls and are
// read with Names(); screen blocks, messages and exits land in world->seen and are read with
// Seen(). A test checks the order of events by comparing these two strings.
class MailboxTest : public EngineApiTest {
protected:
    // The report texts name every argument: {0} the attacker, {1} the number of reports, {2} the
    // influence and {3} the money. The signs are part of the text, so a total of -1500 has to
    // arrive as 1500 to read "+1500 influence", and a money total of 0 reads "-0".
    void SetUp() override {
        EngineApiTest::SetUp();
        Localization::Testing::InstallCatalogues(
            {{"en",
              {{{"", "IDS_PVP_REPORT_WIN"}, "{0} attacked {1}x: +{2} influence, -{3} money"},
               {{"", "IDS_PVP_REPORT_LOOSE"}, "{0} beat you {1}x: -{2} influence, -{3} money"},
               {{"", "IDS_YOU_WON_A_DUEL"}, "You won"},
               {{"", "IDS_YOU_LOST_A_DUEL"}, "You lost"},
               {{"", "X_REQUESTS_HELP"}, "{0} asks for help against {1} ({2}%, {3} left)"}}}},
            "en-US");
        world = std::make_unique<World>();
        mailbox = ferrox::New<MemoryMailbox>();
        // Built over the mailbox, so the mailbox has to exist first.
        combined = Services::CombinedMail::New(mailbox);
    }
    // Undoes SetUp in reverse: the grouping goes before the mailbox it was built on, then the
    // world, the catalogues and finally the base.
    void TearDown() override {
        combined = nullptr;
        mailbox = nullptr;
        world.reset();
        Localization::Strings::Destroy();
        EngineApiTest::TearDown();
    }
    // Makes a defence report as the attacker sees it: a positive influence is his gain and so the
    // player's loss, a negative one the player's win. The age is taken from the world's clock, so
    // larger minutes mean an older mail. A null tag stays null and is not turned into an empty
    // one.
    ferrox::Ref<Mailing::PvPReportMail> Report(const char* id, const char* attacker,
                                               const char* tag, std::int32_t influence,
                                               std::int32_t money, double minutesAgo,
                                               bool read = false) {
        auto mail = Mailing::PvPReportMail::New(world->clock->now.AddMinutes(-minutesAgo));
        mail->messageId = S(id);
        mail->attackerName = S(attacker);
        mail->attackerAllianceTag = tag ? S(tag) : nullptr;
        mail->influenceDelta = influence;
        mail->isRead = read;
        // With a money of 0 no Money entry is written, so the sums also have to cope with reports
        // that list no money at all. The dictionary is created only if the new mail came without
        // one.
        if (money) {
            if (!mail->resourcesLost)
                mail->resourcesLost =
                    Plexa::Collections::Generic::LinqDictionary<Res, std::int32_t>::New();
            mail->resourcesLost->set_Item(Res::Money, money);
        }
        return mail;
    }
    // Makes an unread-by-default notification with the fixed title "Note". A test that cares about
    // the title or the read flag sets it afterwards.
    ferrox::Ref<Mailing::NotificationMail> Notice(const char* id, const char* text,
                                                  double minutesAgo) {
        auto mail =
            Mailing::NotificationMail::New(S(text), world->clock->now.AddMinutes(-minutesAgo));
        mail->messageId = S(id);
        mail->titleId = S("Note");
        return mail;
    }
    // Wraps a group of mails in the real entry view model and counts it. Opening the entry is
    // recorded as "open:" with the group's size in the mailbox's own call list, so the open and
    // the marking requests that follow can be checked as one sequence.
    ferrox::Ref<MailboxItemViewModel> Entry(ferrox::Ref<Message::GameMailList> mails) {
        ++entriesMade;
        // The mailbox is the delegate's bound target and reaches the lambda as its first argument,
        // so the lambda needs no capture.
        auto open = System::Action<ferrox::Ref<Message::GameMailList>>::Bind(
            ferrox::Ref<MemoryMailbox>(mailbox),
            [](MemoryMailbox* m, ferrox::Ref<Message::GameMailList> l) {
                m->calls.push_back({"open:" + std::to_string(l->Count()), nullptr, nullptr});
            });
        return MailboxItemViewModel::New(mailbox, std::move(mails), world->rules, nullptr, nullptr,
                                         world->container->Resolve<EnableScreenCommand>(), open);
    }
    // Builds the mailbox screen over the grouped mail. Each entry the screen asks for is made by
    // Entry, which is how entriesMade counts them. s_Test must be set before this call.
    ferrox::Ref<MailboxViewModel> Screen() {
        auto factory = MailboxItemViewModelFactory::Bind(
            ferrox::Ref<System::Object>(mailbox),
            [](System::Object*, ferrox::Ref<Message::GameMailList>) {
                return ferrox::Ref<IMailboxItemViewModel>();
            });
        // The lambda captures nothing and finds the running test through s_Test.
        auto items = MailboxItemViewModelFactory::Static(
            [](ferrox::Ref<Message::GameMailList> mails) -> ferrox::Ref<IMailboxItemViewModel> {
                return s_Test->Entry(std::move(mails));
            });
        (void)factory;
        return MailboxViewModel::New(mailbox, combined, nullptr, nullptr, nullptr, items,
                                     world->container->Resolve<MessageDialogCommand>(),
                                     world->container->Resolve<EnableScreenCommand>());
    }
    // Keeps the given order, and the order matters: the first mail of a group decides the kind of
    // view model and supplies a notification's title and text.
    static ferrox::Ref<Message::GameMailList> List(std::initializer_list<GameMailRef> mails) {
        auto list = Message::GameMailList::New();
        for (const GameMailRef& mail : mails)
            list->Add(mail);
        return list;
    }
    // Points the screen's entry factory to the running test. A test sets it to itself before it
    // calls Screen(); tests that only use Entry directly don't need it.
    static inline MailboxTest* s_Test = nullptr;
    // Counts all calls of Entry, the direct ones too. A test that wants the entries of one step
    // sets it back to 0 before that step.
    int entriesMade = 0;
    // Held by pointer so that it is created in SetUp, after the catalogues, and destroyed at a
    // chosen place in TearDown.
    std::unique_ptr<World> world;
    ferrox::Ref<MemoryMailbox> mailbox;
    ferrox::Ref<Services::CombinedMail> combined;
};

// Five mails give three entries. Bob's reports are scattered among the others but share one entry:
// influence -500 - 700 - 300 = -1500, which is the player's win, and money 100 + 50 + 25 = 175.
TEST_F(MailboxTest, ReportsOfOneAttackerMakeOneEntryWithTheirSums) {
    s_Test = this;
    mailbox->Add(Report("r1", "Bob", "ABC", -500, 100, 10));
    mailbox->Add(Notice("n1", "hello", 20));
    mailbox->Add(Report("r2", "Bob", "ABC", -700, 50, 30));
    mailbox->Add(Report("r3", "Eve", nullptr, 300, 0, 40));
    // 60 * 25 minutes is 25 hours, just over a day. That is enough to turn the stamp from an age
    // such as "20m ago" into a date.
    mailbox->Add(Report("r4", "Bob", "ABC", -300, 25, 60 * 25));
    auto screen = Screen();
    const auto items = screen->items();
    ASSERT_EQ(items->get_Count(), 3);
    // The group stands where its newest report stands, 10 minutes back, and so ahead of the
    // 20-minute-old notice, although its stamp comes from its oldest report.
    auto bob = items->get_Item(0);
    EXPECT_EQ(U8(bob->title()->get_value()), "You won");
    EXPECT_EQ(Shown(bob->summary()->get_value()),
              "[ABC] Bob attacked 3x: +1500 influence, -175 money");
    EXPECT_EQ(bob->result()->get_value(), Result::Win);
    EXPECT_EQ(bob->mailType()->get_value(), MailType::PvPReport);
    // The oldest report's stamp: a day and more ago, a date.
    EXPECT_EQ(U8(bob->timeStamp()->get_value()), "2/28/26");
    auto note = items->get_Item(1);
    EXPECT_EQ(note->mailType()->get_value(), MailType::NotificationMail);
    // A notice has no agent to show, yet the entry still gives a level and the default portrait,
    // so the row never has to deal with missing values.
    EXPECT_FALSE(note->showAgentIcon()->get_value());
    EXPECT_EQ(note->leaderTrainingLevel()->get_value(), 5);
    EXPECT_EQ(U8(note->leaderIconId()->get_value()), kDefaultPortrait);
    EXPECT_EQ(U8(note->timeStamp()->get_value()), "20m ago");
    // One report with +300 influence is the attacker's gain, so the player lost. Without a tag the
    // name stands alone, with no empty brackets before it.
    auto eve = items->get_Item(2);
    EXPECT_EQ(U8(eve->title()->get_value()), "You lost");
    EXPECT_EQ(eve->result()->get_value(), Result::Loose);
    EXPECT_EQ(U8(eve->summary()->get_value()), "Eve beat you 1x: -300 influence, -0 money");
    screen->Destroy();
}

// New mail at the head of a long inbox: the list makes entries for the new mails only; every
// other entry keeps its view model (a rebuild would make them all again).
TEST_F(MailboxTest, NewMailMakesOnlyItsEntriesAndTheOthersKeepTheirs) {
    s_Test = this;
    // The notices go in newest first, aged 10 to 209 minutes. The list is filled directly, before
    // the screen exists, so no change has to be announced.
    for (int i = 0; i < 200; ++i)
        mailbox->inbox->Add(Notice(("n" + std::to_string(i)).c_str(), "old", 10.0 + i));
    auto screen = Screen();
    const auto items = screen->items();
    ASSERT_EQ(items->get_Count(), 200);
    // The addresses serve only as identities. Comparing them later shows that an entry is still
    // the same object and not an equal new one.
    std::vector<IMailboxItemViewModel*> before;
    for (std::int32_t i = 0; i < items->get_Count(); ++i)
        before.push_back(items->get_Item(i).Get());
    // Building the screen has already made 200 entries, so the count starts again here.
    entriesMade = 0;
    // Each insert goes to the head, so "new9" ends up first and the old mail i moves to index 10 +
    // i. The change is announced once, after all ten are in, and the screen has to cope with them
    // as a single update.
    for (int i = 0; i < 10; ++i)
        mailbox->inbox->Insert(0, Notice(("new" + std::to_string(i)).c_str(), "new", 1.0));
    mailbox->changed->Invoke();
    ASSERT_EQ(items->get_Count(), 210);
    EXPECT_EQ(entriesMade, 10);
    for (std::int32_t i = 0; i < 200; ++i)
        EXPECT_EQ(items->get_Item(10 + i).Get(), before[i]) << i;
    screen->Destroy();
}

// The sums are 200 - 200 = 0, and 0 falls on the player's side. The tag looks like a colour mark;
// it must survive as text inside the brackets that the summary puts around every tag, which gives
// "[[00FF00]]".
TEST_F(MailboxTest, AZeroSumCountsAsWonAndATypedTagIsEscaped) {
    auto even = Entry(List(
        {Report("a", "Bob", "[00FF00]", 200, 0, 5), Report("b", "Bob", "[00FF00]", -200, 0, 6)}));
    EXPECT_EQ(even->result()->get_value(), Result::Win);
    EXPECT_EQ(Shown(even->summary()->get_value()),
              "[[00FF00]] Bob attacked 2x: +0 influence, -0 money");
    even->Destroy();
}

// Names other players typed (a sender, an alliance) reach a mail's summary: the entry and the
// boss help's view show them as typed, in one uncoloured run, never as markup.
TEST_F(MailboxTest, OtherPlayersNamesInASummaryShowAsTyped) {
    auto invite = ferrox::New<Mailing::AllianceInviteMail>();
    invite->senderName = S("[ff0000]Eve");
    invite->allianceDisplayName = S("[b]Owls[/b]");
    auto answer = ferrox::New<Mailing::AllianceApplicationMail>();
    answer->allianceDisplayName = S("[E8833E]X was blocked[-]");
    auto boss = ferrox::New<Tarnwick::Game::Model::Reference::Infusions::InfusionRef>();
    boss->nameId = S("Warden"); // no text under that key: the key shows
    // The last two arguments show up in the text below: 0.5 as "50%" and 90 seconds as "00:01:30".
    auto help = Mailing::ShareInfusionMail::New(world->clock->now, S("[00ff00]Ann[-]"), nullptr, 4,
                                                boss, 0.5f, 90);
    // Each mail is paired with the exact text a player should read, brackets included. The check
    // after the loop uses cases[2] for the boss help, so that row has to keep its place.
    struct Case {
        GameMailRef mail;
        const char* literal;
    } cases[] = {
        {invite, "You were invited by [ff0000]Eve to join alliance[b]Owls[/b] (Level 0, "
                 "BattleRank 0)"},
        {answer, "from [E8833E]X was blocked[-]"},
        {help, "[00ff00]Ann[-] asks for help against Warden (50%, 00:01:30 left)"},
    };
    for (const Case& c : cases) {
        // These mails were not made by Report or Notice, so they still need an id.
        c.mail->messageId = S("m");
        auto entry = Entry(List({c.mail}));
        // Parsing is stricter than stripping here: stripping would hide a colour that took effect,
        // while parsing would show it as a second run or as a run with a colour of its own. The
        // count is asserted because runs[0] is read next.
        const auto runs = Vorn::UI::Widgets::ParseMarkup(entry->summary()->get_value()->View());
        ASSERT_EQ(runs.size(), 1u) << c.literal;
        EXPECT_EQ(ferrox::ToUtf8(ferrox::NewStringUtf16(runs[0].text).Get()), c.literal);
        EXPECT_EQ(runs[0].color, Vorn::UI::Widgets::MarkupColor{}) << c.literal;
        entry->Destroy();
    }
    // The boss help has a view model of its own that builds its summary separately from the entry,
    // so the same text is checked there as well.
    auto view = Message::ShareInfusionMailViewModel::New(
        List({help}), mailbox, world->container->Resolve<EnableScreenCommand>(),
        System::Action<>::Static([] {}), world->rules, System::Action<>::Static([] {}), nullptr);
    EXPECT_EQ(Shown(view->summary()->get_value()), cases[2].literal);
    view->Destroy();
}

// Opening first hands over the group and then marks its mails one by one. In the first group only
// mail a is unread, but b gets its request too: the marking covers the whole group and does not
// pick the unread mails.
TEST_F(MailboxTest, OpeningMarksEveryMailOfAnUnreadEntry) {
    auto unread = Entry(
        List({Report("a", "Bob", nullptr, -1, 0, 5), Report("b", "Bob", nullptr, -1, 0, 6, true)}));
    unread->Open();
    EXPECT_EQ(mailbox->Names(), "open:2,read:a,read:b");
    // Names() lists everything since the last clear, so the list is emptied to see the second
    // group's calls alone.
    mailbox->calls.clear();
    // The same mix the other way round: the first mail is read and the second is not. Opening
    // sends no marking request, and isRead still says false because of the second mail.
    auto read = Entry(
        List({Report("c", "Bob", nullptr, -1, 0, 5, true), Report("d", "Bob", nullptr, -1, 0, 6)}));
    read->Open();
    EXPECT_EQ(mailbox->Names(), "open:2");
    EXPECT_FALSE(read->isRead()->get_value());
    unread->Destroy();
    read->Destroy();
}

// The number after a call is the mail category: 3 is Boss and 0 is Reports. "screen:0" stands for
// a block taken and "screen:1" for one given back.
TEST_F(MailboxTest, BulkActionsGoBossFirstAndGiveTheScreenBack) {
    s_Test = this;
    mailbox->Add(Report("r1", "Bob", nullptr, -1, 0, 5));
    mailbox->unread[Mailing::MailCategory::Boss] = 1;
    mailbox->unread[Mailing::MailCategory::Reports] = 2;
    auto screen = Screen();
    EXPECT_TRUE(screen->canMarkAllMessagesAsRead()->get_value());
    // The only mail is still unread, yet the deletion is offered. Having mail is enough for this
    // button; it does not look for a read one.
    EXPECT_TRUE(screen->canDeleteReadMessages()->get_value());
    screen->MarkAllMessagesAsRead();
    EXPECT_EQ(mailbox->Names(), "readAll:3,readAll:0");
    // Each of the two requests takes a block of its own, so the screen becomes usable only after
    // both are answered.
    EXPECT_EQ(world->Seen(), "screen:0,screen:0");
    // One request succeeds and the other fails, and both give their block back. The failure also
    // shows a message, which comes after its block has been returned, so the dialog does not open
    // over a blocked screen.
    mailbox->calls[0].done->Invoke();
    mailbox->calls[1].fail->Invoke(nullptr);
    EXPECT_EQ(world->Seen(), "screen:0,screen:0,screen:1,screen:1,"
                             "message:IDS_ERROR|IDS_CANT_MARK_ALL_MESSAGES_AS_READ");
    // No block is left over, so a later Destroy would have nothing to give back for these two
    // requests.
    EXPECT_EQ(screen->HeldBlocks(), 0);
    mailbox->calls.clear();
    screen->DeleteReadMessages();
    EXPECT_EQ(mailbox->Names(), "deleteRead:0");
    // A screen closed with a request out gives its block back.
    screen->Destroy();
    EXPECT_EQ(world->seen.back(), "screen:1");
}

// No mail and no unread count: the screen must build without entries and offer neither bulk
// action.
TEST_F(MailboxTest, AnEmptyMailboxDisablesTheBulkButtons) {
    s_Test = this;
    auto screen = Screen();
    EXPECT_FALSE(screen->haveMessages()->get_value());
    EXPECT_FALSE(screen->canMarkAllMessagesAsRead()->get_value());
    EXPECT_FALSE(screen->canDeleteReadMessages()->get_value());
    screen->Destroy();
}

// The second request falls away while the first is out. Success and failure both have to end the
// fetching state, otherwise one failed page would stop paging for good.
TEST_F(MailboxTest, OnlyOneFetchAtATimeOfTheSelectedCategory) {
    s_Test = this;
    auto screen = Screen();
    screen->FetchMoreMessages();
    screen->FetchMoreMessages();
    EXPECT_EQ(mailbox->Names(), "fetch:0");
    EXPECT_TRUE(screen->isFetching()->get_value());
    mailbox->calls[0].done->Invoke();
    EXPECT_FALSE(screen->isFetching()->get_value());
    // After the tab changes, the next fetch asks for the new category, 1 for Notifications instead
    // of 0 for Reports.
    screen->mailCategory()->set_value(MailboxCategory::Notifications);
    screen->FetchMoreMessages();
    EXPECT_EQ(mailbox->Names(), "fetch:0,fetch:1");
    mailbox->calls[1].fail->Invoke(nullptr);
    EXPECT_FALSE(screen->isFetching()->get_value());
    screen->Destroy();
}

// A screen closed while a page fetch is out stops the fetch and keeps the screen blocked until
// the fetch has stopped; a screen whose fetch was answered stops nothing and blocks nothing.
TEST_F(MailboxTest, ClosingWithAFetchOutHoldsTheScreenUntilTheFetchHasStopped) {
    s_Test = this;
    // An operation that only counts the request to stop. It counts as stopped when the test calls
    // FinishTermination, which makes the time in between visible.
    auto fetch = ferrox::New<HeldOperation>();
    mailbox->fetchOperation = fetch;
    auto screen = Screen();
    screen->FetchMoreMessages();
    ASSERT_EQ(mailbox->Names(), "fetch:0");
    // The fetch itself blocks nothing; the first "screen:0" comes from closing. The block outlives
    // the closed screen and is given back by the end of the termination, not by Destroy.
    screen->Destroy();
    EXPECT_EQ(fetch->terminations, 1);
    EXPECT_EQ(world->Seen(), "screen:0");
    fetch->FinishTermination();
    EXPECT_EQ(world->Seen(), "screen:0,screen:1");

    world->seen.clear();
    mailbox->calls.clear();
    auto answered = ferrox::New<HeldOperation>();
    mailbox->fetchOperation = answered;
    auto second = Screen();
    second->FetchMoreMessages();
    // The operation's state is set by hand, before the answer is delivered, so the screen finds a
    // finished operation both in the handler and when it closes.
    answered->status = HeldOperation::Status_::Finalized;
    mailbox->calls[0].done->Invoke();
    second->Destroy();
    EXPECT_EQ(answered->terminations, 0);
    EXPECT_EQ(world->Seen(), "");
}

// The screen's tabs and the model's categories are separate enums, so each pair is checked. A
// value outside the tabs must raise an error and not fall through to some other category's mail.
TEST_F(MailboxTest, CategoriesMapToTheModel) {
    EXPECT_EQ(MapCategoryToModel(MailboxCategory::Reports), Mailing::MailCategory::Reports);
    EXPECT_EQ(MapCategoryToModel(MailboxCategory::Notifications),
              Mailing::MailCategory::Notifications);
    EXPECT_EQ(MapCategoryToModel(MailboxCategory::Boss), Mailing::MailCategory::Boss);
    EXPECT_EQ(Raised([] { MapCategoryToModel(static_cast<MailboxCategory>(3)); }),
              "System.NotImplementedException: Unknown category");
}

// The list settles over the first frames: the rows are laid out a frame after wiring and the
// list is back at its top the frame after, wherever it was scrolled meanwhile.
TEST_F(MailboxTest, TheListIsLaidOutAndBackAtItsTopTwoFramesAfterWiring) {
    s_Test = this;
    // Twelve rows are enough to overflow the 400-high clip region set below; without an overflow
    // the list could not be scrolled and the test would prove nothing.
    for (int i = 0; i < 12; ++i)
        mailbox->inbox->Add(Notice(("n" + std::to_string(i)).c_str(), "x", 10.0 + i));
    auto screen = Screen();
    auto go = OndraEngine::GameObject::New(S("MailboxView").Get());
    // Makes a child under any parent, not just the root, because the grid has to sit inside the
    // scroll view.
    auto part = [&](const char* name, OndraEngine::GameObject* parent) {
        auto child = OndraEngine::GameObject::New(S(name).Get());
        child->get_transform()->SetParent(parent->get_transform().Get(), false);
        return child;
    };
    auto list = part("ScrollView", go.Get());
    list->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto view = go->AddComponent<MailboxView>();
    view->ScrollView = list->AddComponent<UIVirtualScrollView>();
    view->ScrollView->movement = UIScrollViewMovement::Vertical;
    view->Grid = part("Grid", list.Get())->AddComponent<UIVirtualGrid>();
    view->TemplateItem = part("Template", go.Get())->AddComponent<MailboxItemView>();
    view->DelayCall =
        part("Delay", go.Get())->AddComponent<UIIoC::Common::Views::DelayDelegateCall>();
    // Setup comes before the view model is set, since wiring already needs the factory to make
    // rows. The rows are bare and have no labels; only their number and position matter here.
    view->Setup(MailboxItemViewFactory::Static([](ferrox::Ref<MailboxItemView>) {
        return OndraEngine::GameObject::New(S("Row").Get())->AddComponent<MailboxItemView>();
    }));
    view->set_viewModel(screen);
    // The last of twelve rows has index 11, so all the mails have reached the list before any
    // frame has passed.
    ASSERT_EQ(view->ScrollView->get_EndIndex(), 11);
    // Drags to the bottom and notes which row is now first. This position is the reference for the
    // two frames that follow.
    view->ScrollView->SetDragAmount(0.0f, 1.0f, true);
    const std::int32_t scrolled = view->ScrollView->get_FirstPotentiallyVisibleItem();
    EXPECT_GT(scrolled, 0);
    // Each Update stands for one frame. After the first the list is still scrolled, after the
    // second it is back at row 0.
    view->DelayCall->Update();
    EXPECT_EQ(view->ScrollView->get_FirstPotentiallyVisibleItem(), scrolled);
    view->DelayCall->Update();
    EXPECT_EQ(view->ScrollView->get_FirstPotentiallyVisibleItem(), 0);
    // Only once per wiring.
    view->ScrollView->SetDragAmount(0.0f, 1.0f, true);
    view->DelayCall->Update();
    EXPECT_EQ(view->ScrollView->get_FirstPotentiallyVisibleItem(), scrolled);
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    screen->Destroy();
}

// An entry's row: its texts, the new mark while unread, the level, the rarity frame, and the
// kind deciding between the agent group and the money icon and whether the result sprite and
// the title's colour are put back.
TEST_F(MailboxTest, AnEntryRowShowsItsTextsItsUnreadMarkAndTheIconsOfItsKind) {
    // The two cases differ in kind and in read state together, so every icon and mark is seen both
    // on and off.
    struct Case {
        const char* kind;
        bool report;
        bool read;
    };
    for (const Case& k : {Case{"report", true, false}, Case{"notice", false, true}}) {
        SCOPED_TRACE(k.kind);
        GameMailRef mail = k.report ? GameMailRef(Report("r", "Bob", nullptr, -5, 0, 5, k.read))
                                    : GameMailRef(Notice("n", "hello", 5));
        // Notice takes no read flag, so it is set here for both kinds.
        mail->isRead = k.read;
        auto entry = Entry(List({mail}));
        auto go = OndraEngine::GameObject::New(S("Row").Get());
        auto row = go->AddComponent<MailboxItemView>();
        const auto label = [&](const char* name) {
            return PartOf(go, name)->AddComponent<UILabel>();
        };
        row->TitleLabel = label("Title");
        row->SummaryLabel = label("Summary");
        row->TimeStampLabel = label("Stamp");
        row->LeaderTrainingLevelLabel = label("Level");
        row->NewIndicator = PartOf(go, "New")->get_transform();
        row->resultSprite = PartOf(go, "Result")->AddComponent<UISprite>();
        row->RarityFrame = PartOf(go, "Frame")->AddComponent<UISprite>();
        row->AgentIconGroup = PartOf(go, "Agent");
        row->MoneyIcon = PartOf(go, "Money");
        // An unusual colour whose channels all differ, so a title that had been recoloured would
        // not match it by chance.
        const OndraEngine::Color authored{0.2f, 0.4f, 0.6f, 1.0f};
        row->TitleLabel->set_color(authored);
        // Common maps to a colour with green 1 and every other rarity to one with green 0, so the
        // green channel alone tells which rarity the frame was given.
        row->Setup(nullptr, Mappers::RarityToColor::Static([](Rarity rarity) {
                       return rarity == Rarity::Common ? OndraEngine::Color{0, 1, 0, 1}
                                                       : OndraEngine::Color{1, 0, 0, 1};
                   }));
        row->set_viewModel(entry);
        EXPECT_EQ(U8(row->TitleLabel->get_text()), U8(entry->title()->get_value()));
        EXPECT_EQ(U8(row->SummaryLabel->get_text()), U8(entry->summary()->get_value()));
        EXPECT_EQ(U8(row->TimeStampLabel->get_text()), "5m ago");
        EXPECT_EQ(U8(row->LeaderTrainingLevelLabel->get_text()),
                  std::to_string(entry->leaderTrainingLevel()->get_value()));
        EXPECT_EQ(row->NewIndicator->get_gameObject()->get_activeSelf(), !k.read);
        EXPECT_EQ(row->RarityFrame->get_color().g, 1.0f) << "no sender agent: Common";
        // The agent group and the money icon exclude each other: a report shows the attacker's
        // agent, a notice the money icon.
        EXPECT_EQ(row->AgentIconGroup->get_activeSelf(), k.report);
        EXPECT_EQ(row->MoneyIcon->get_activeSelf(), !k.report);
        // A report hides the result sprite and keeps the authored title colour; a notice
        // leaves both as they are.
        EXPECT_EQ(row->resultSprite->get_gameObject()->get_activeSelf(), !k.report);
        EXPECT_EQ(row->TitleLabel->get_color().b, authored.b);
        // The row lets go of the entry before either is destroyed, so no handler of the row is
        // left on the entry.
        row->set_viewModel(nullptr);
        OndraEngine::Object::Destroy(go.Get());
        entry->Destroy();
    }
}

// The screen: the empty-list sign and the bulk buttons, the tab badges hidden at 0, and the
// next page fetched when the list's tail comes into view (not its head), one fetch at a time.
TEST_F(MailboxTest, TheScreenHidesEmptyBadgesAndFetchesWhenTheListsTailIsReached) {
    s_Test = this;
    // Only the counter is set and no mail is added. The badge and the mark-all button therefore
    // have to go by the mailbox's unread counts, while the empty sign and the delete button go by
    // the list.
    mailbox->unread[Mailing::MailCategory::Reports] = 2;
    auto screen = Screen();
    auto go = OndraEngine::GameObject::New(S("MailboxView").Get());
    auto list = PartOf(go, "ScrollView");
    list->AddComponent<UIPanel>()->set_baseClipRegion({0.0f, 0.0f, 300.0f, 400.0f});
    auto view = go->AddComponent<MailboxView>();
    view->ScrollView = list->AddComponent<UIVirtualScrollView>();
    view->ScrollView->movement = UIScrollViewMovement::Vertical;
    view->Grid = PartOf(list, "Grid")->AddComponent<UIVirtualGrid>();
    view->TemplateItem = PartOf(go, "Template")->AddComponent<MailboxItemView>();
    view->ReportsCountLabel = PartOf(go, "Reports")->AddComponent<UILabel>();
    view->NotificationsCountLabel = PartOf(go, "Notices")->AddComponent<UILabel>();
    view->NoMessagesSign = PartOf(go, "None");
    view->FetchingIndicator = PartOf(go, "Fetching")->get_transform();
    view->MarkAllAsReadButton = PartOf(go, "MarkAll")->AddComponent<UIButton>();
    view->DeleteAllReadButton = PartOf(go, "DeleteRead")->AddComponent<UIButton>();
    view->Setup(MailboxItemViewFactory::Static([](ferrox::Ref<MailboxItemView>) {
        return OndraEngine::GameObject::New(S("Row").Get())->AddComponent<MailboxItemView>();
    }));
    // Wiring does the work that the next checks look at: it fills the badges and buttons, and it
    // asks for the first page.
    view->set_viewModel(screen);
    EXPECT_TRUE(view->NoMessagesSign->get_activeSelf());
    EXPECT_TRUE(view->ReportsCountLabel->get_gameObject()->get_activeSelf());
    EXPECT_EQ(U8(view->ReportsCountLabel->get_text()), "2");
    EXPECT_FALSE(view->NotificationsCountLabel->get_gameObject()->get_activeSelf());
    EXPECT_TRUE(view->MarkAllAsReadButton->get_isEnabled()) << "two reports unread";
    EXPECT_FALSE(view->DeleteAllReadButton->get_isEnabled()) << "no mail at all";
    // The empty list is shorter than its view: the first page is asked for at once.
    EXPECT_EQ(mailbox->Names(), "fetch:0");
    EXPECT_TRUE(view->FetchingIndicator->get_gameObject()->get_activeSelf());
    // A fetch still out: reaching the tail asks for nothing more.
    view->ScrollView->onListEndReached->Invoke(UICustomScrollViewListEnd::Tail);
    EXPECT_EQ(mailbox->Names(), "fetch:0");
    // The answer ends the fetching state and hides the indicator; only then can the tail ask for
    // another page.
    mailbox->calls[0].done->Invoke();
    EXPECT_FALSE(view->FetchingIndicator->get_gameObject()->get_activeSelf());
    view->ScrollView->onListEndReached->Invoke(UICustomScrollViewListEnd::Head);
    EXPECT_EQ(mailbox->Names(), "fetch:0");
    view->ScrollView->onListEndReached->Invoke(UICustomScrollViewListEnd::Tail);
    EXPECT_EQ(mailbox->Names(), "fetch:0,fetch:0");
    // The second fetch is answered before unwiring. If it were still out, the last check would
    // pass even with the handler attached, because a running fetch refuses a second one.
    mailbox->calls[1].done->Invoke();
    // Unwired, the list's end no longer reaches the screen.
    view->set_viewModel(nullptr);
    // The delegate may be null once its last handler has been removed, so it is invoked only if it
    // is still there.
    if (view->ScrollView->onListEndReached)
        view->ScrollView->onListEndReached->Invoke(UICustomScrollViewListEnd::Tail);
    EXPECT_EQ(mailbox->Names(), "fetch:0,fetch:0");
    OndraEngine::Object::Destroy(go.Get());
    screen->Destroy();
}

// --- the mail message screen

TEST_F(MailboxTest, AGroupClosesOnlyWhenEveryDeletionSucceeded) {
    // The exit reaches the world through its static pointer, so it joins the same record as the
    // screen blocks and messages and its place among them can be checked.
    auto exit = System::Action<>::Static([] { World::s_World->seen.push_back("exit"); });
    auto group = List({Notice("a", "x", 1), Notice("b", "y", 2), Notice("c", "z", 3)});
    auto vm = Message::NotificationMailViewModel::New(
        group, mailbox, world->container->Resolve<EnableScreenCommand>(),
        world->container->Resolve<MessageDialogCommand>(), exit);
    // The text shown is that of the group's first mail.
    EXPECT_EQ(U8(vm->Summary()->get_value()), "x");
    // All three requests go out at once under a single block.
    vm->DeleteMessage();
    EXPECT_EQ(mailbox->Names(), "delete:a,delete:b,delete:c");
    // The failure comes first on purpose. Nothing may be shown or given back while other deletions
    // are still out, so Seen() stays at "screen:0" until the third answer. Then one block returns
    // and one message appears, with no exit.
    mailbox->calls[0].fail->Invoke(nullptr);
    mailbox->calls[1].done->Invoke();
    EXPECT_EQ(world->Seen(), "screen:0");
    mailbox->calls[2].done->Invoke();
    EXPECT_EQ(world->Seen(), "screen:0,screen:1,message:IDS_ERROR|IDS_ERROR");
    // The group is open for a new attempt, which the second half of the test uses.
    EXPECT_FALSE(vm->IsDeleting());
    // All three succeed: the screen closes once, after the last.
    mailbox->calls.clear();
    world->seen.clear();
    vm->DeleteMessage();
    for (MailCall& call : mailbox->calls)
        call.done->Invoke();
    EXPECT_EQ(world->Seen(), "screen:0,screen:1,exit");
    vm->Destroy();
}

// The group's totals choose the title and fill the summary: the attacker's influence gain is
// his win; a total of 0 is the player's.
TEST_F(MailboxTest, AReportsTotalsChooseItsTitleAndFillItsSummary) {
    // One group of reports with the title and summary expected from its totals.
    struct Case {
        const char* tag;
        std::vector<std::pair<std::int32_t, std::int32_t>> reports; // influence, money
        const char* title;
        const char* summary;
    };
    // In the first group 30 - 10 = 20 is the attacker's gain, so the player lost 20 influence and
    // 100 money. The last row has an empty tag, which has to read like a missing one, without
    // brackets.
    const Case kCases[] = {
        {nullptr, {{30, 100}, {-10, 0}}, "You lost", "Bob beat you 2x: -20 influence, -100 money"},
        {nullptr, {{0, 0}}, "You won", "Bob attacked 1x: +0 influence, -0 money"},
        {"ABC", {{-1500, 25}}, "You won", "[ABC] Bob attacked 1x: +1500 influence, -25 money"},
        {"", {{5, 0}}, "You lost", "Bob beat you 1x: -5 influence, -0 money"},
    };
    for (const Case& c : kCases) {
        auto mails = List({});
        int n = 0;
        for (const auto& [influence, money] : c.reports) {
            // The counter gives each report its id and its age in minutes, so r1 is the newest.
            ++n;
            mails->Add(
                Report(("r" + std::to_string(n)).c_str(), "Bob", c.tag, influence, money, n));
        }
        // The callbacks are null because only the texts are read; the view model must not touch
        // them while it is built.
        auto vm = Message::PvpReportViewModel::New(world->rules, mails, mailbox, nullptr, nullptr,
                                                   nullptr, nullptr, nullptr);
        EXPECT_EQ(U8(vm->reportTitle()->get_value()), c.title) << c.summary;
        EXPECT_EQ(Shown(vm->summary()->get_value()), c.summary);
        vm->Destroy();
    }
    // A group with anything but reports is refused, not summed wrongly.
    EXPECT_EQ(Raised([&] {
                  Message::PvpReportViewModel::New(
                      world->rules,
                      List({Report("r", "Bob", nullptr, 1, 0, 1), Notice("n", "x", 2)}), mailbox,
                      nullptr, nullptr, nullptr, nullptr, nullptr);
              }),
              "System.ArgumentException: A mail of the group is no defence report.");
}

// Revenge fights when the player has PvP energy, else opens the refill; the reports go either
// way and the screen closes once they have. Without the attacker's data nothing happens.
TEST_F(MailboxTest, RevengeFightsOrRefillsAndTheReportsGoEitherWay) {
    auto report = Report("r", "Bob", "ABC", -1500, 0, 5);
    // The opponent is what makes revenge possible: with it hasAttackerInfo is true, and without it
    // the second half of the test finds revenge refused.
    report->opponent = ferrox::New<Tarnwick::Game::Model::State::Pvp::PvpOpponent>();
    report->trainintLevel = 7;
    // Makes an action that writes its word into the world's record. The word travels as the bound
    // target, so one lambda serves all four callbacks.
    auto seen = [](const char* what) {
        return System::Action<>::Bind(ferrox::NewString(what), [](System::String* w) {
            World::s_World->seen.push_back(ferrox::ToUtf8(w));
        });
    };
    auto vm = Message::PvpReportViewModel::New(world->rules, List({report}), mailbox, nullptr,
                                               seen("solo"), seen("social"), seen("refill"),
                                               seen("exit"));
    EXPECT_EQ(vm->leaderTrainingLevel()->get_value(), 7);
    EXPECT_EQ(U8(vm->leaderIconId()->get_value()), "agent_pic_dorin_vaskel");
    EXPECT_EQ(vm->rarity()->get_value(), Tarnwick::Game::Model::Enums::Rarity::Common);
    EXPECT_TRUE(vm->hasAttackerInfo()->get_value());
    using Stat = Tarnwick::Game::Model::Enums::CoreStat;
    // Energy 0 of 20 means a refill is needed. Further down the energy is 5, and the same kind of
    // call leads to the fight.
    world->state->maxStats->set_Item(Stat::EPvP, 20);
    world->state->curStats->set_Item(Stat::EPvP, 0);
    EXPECT_TRUE(vm->RefillingEnergy());
    world->seen.clear();
    // The refill opens in place of the fight, and the deletion is sent in the same step. The exit
    // waits for the deletion's answer.
    vm->GoToSoloPVP();
    EXPECT_EQ(world->Seen(), "refill");
    EXPECT_EQ(mailbox->Names(), "delete:r");
    mailbox->calls[0].done->Invoke();
    EXPECT_EQ(world->Seen(), "refill,exit");
    world->seen.clear();
    mailbox->calls.clear();
    world->state->curStats->set_Item(Stat::EPvP, 5);
    EXPECT_FALSE(vm->RefillingEnergy());
    vm->GoToSocialPVP();
    EXPECT_EQ(world->Seen(), "social");
    EXPECT_EQ(mailbox->Names(), "delete:r");
    // The deletion started by the fight is still out, so asking again sends nothing and the report
    // is not deleted twice.
    vm->Delete();
    EXPECT_EQ(mailbox->Names(), "delete:r");
    mailbox->calls[0].done->Invoke();
    vm->Destroy();

    // A report without an opponent. Neither fight nor refill opens, and the report must stay, so
    // no deletion is sent either.
    auto unknown = Report("u", "Eve", nullptr, 10, 0, 5);
    world->seen.clear();
    auto blind = Message::PvpReportViewModel::New(world->rules, List({unknown}), mailbox, nullptr,
                                                  seen("solo"), seen("social"), seen("refill"),
                                                  seen("exit"));
    EXPECT_FALSE(blind->hasAttackerInfo()->get_value());
    mailbox->calls.clear();
    blind->GoToSoloPVP();
    EXPECT_EQ(world->Seen(), "");
    EXPECT_EQ(mailbox->Names(), "");
    blind->Destroy();
    // A negative number keeps its minus; zero gets no sign at all.
    EXPECT_EQ(Text(Message::SignedGroupedNumber(-20)), "-20");
    EXPECT_EQ(Text(Message::SignedGroupedNumber(0)), "0");
}

// The report's view over a tree built like its prefab: the texts as they are, the level, and
// both revenge buttons off without the attacker's data.
TEST_F(MailboxTest, TheReportsViewShowsItsTextsAndLocksRevengeWithoutTheAttacker) {
    auto go = OndraEngine::GameObject::New(S("PvpReportView").Get());
    const auto part = [&](const char* name) { return PartOf(go, name); };
    const auto literal = [&](const char* name) { return LiteralOf(go, name); };
    auto view = go->AddComponent<Message::PvpReportView>();
    view->reportTitleLabel = literal("Title");
    view->SummaryLabel = literal("Summary");
    view->LeaderTrainingLevelLabel = part("Level")->AddComponent<UILabel>();
    view->SoloPVPButton = part("Solo")->AddComponent<UIButton>();
    view->SocialPVPButton = part("Social")->AddComponent<UIButton>();
    // The name starts with a colour mark that the summary must show as typed. No opponent is set,
    // and that alone has to lock both buttons.
    auto report = Report("r", "[FF0000]Bob", nullptr, 40, 0, 5);
    report->trainintLevel = 12;
    auto vm = Message::PvpReportViewModel::New(world->rules, List({report}), mailbox, nullptr,
                                               nullptr, nullptr, nullptr, nullptr);
    // Wiring writes the texts, the level and the button states at once, so no frame has to pass
    // before the checks.
    view->set_viewModel(vm);
    EXPECT_EQ(U8(view->reportTitleLabel->get_nonLocalizedText()), "You lost");
    EXPECT_EQ(Shown(view->SummaryLabel->get_nonLocalizedText()),
              "[FF0000]Bob beat you 1x: -40 influence, -0 money");
    EXPECT_EQ(U8(view->LeaderTrainingLevelLabel->get_text()), "12");
    EXPECT_FALSE(view->SoloPVPButton->get_isEnabled());
    EXPECT_FALSE(view->SocialPVPButton->get_isEnabled());
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    vm->Destroy();
}

// A notification shows its title and message as they are.
TEST_F(MailboxTest, ANotificationShowsItsTitleAndMessage) {
    auto note = Notice("n", "The vault reopens at noon", 1);
    auto vm = Message::NotificationMailViewModel::New(
        List({note}), mailbox, world->container->Resolve<EnableScreenCommand>(),
        world->container->Resolve<MessageDialogCommand>(), nullptr);
    EXPECT_EQ(U8(vm->Summary()->get_value()), "The vault reopens at noon");
    // The title is compared with the mail's own GetTitle, so the view model must take it over
    // unchanged.
    EXPECT_EQ(U8(vm->Title()->get_value()), U8(note->GetTitle()));
    vm->Destroy();
    // The view model reads its title and text from the first mail, so a group that starts with
    // another kind is refused on construction.
    EXPECT_EQ(Raised([&] {
                  Message::NotificationMailViewModel::New(
                      List({Report("r", "Bob", nullptr, 1, 0, 1)}), mailbox, nullptr, nullptr,
                      nullptr);
              }),
              "System.ArgumentException: The first mail is no notification.");
}

// A place outside the test object from which the container's registration can fetch the mailbox
// without a capture. The test that fills it has to set it back to null, or the static reference
// would keep the mailbox alive past TearDown.
ferrox::Ref<System::Object>& TestMailbox() {
    static ferrox::Ref<System::Object> mailbox;
    return mailbox;
}

// The frame every mail view shares, over a tree built like a prefab: the date alone, the title in
// capitals (the kind's own title as it is), exit leaving the mail alone, delete closing after it.
TEST_F(MailboxTest, TheFrameShowsTheDateAndTheTitleInCapitalsAndExitDeletesNothing) {
    auto go = OndraEngine::GameObject::New(S("NotificationMailView").Get());
    const auto part = [&](const char* name) { return PartOf(go, name); };
    const auto literal = [&](const char* name) { return LiteralOf(go, name); };
    auto view = go->AddComponent<Message::NotificationMailView>();
    view->timeStampLabel = part("Stamp")->AddComponent<UILabel>();
    // Two titles are involved: this one belongs to the shared frame and shows capitals, while
    // TitleLabel belongs to the notification and keeps the title as written.
    view->title = part("Frame title")->AddComponent<UILabel>();
    view->exitButton = part("Exit")->AddComponent<UIButton>();
    view->deleteMessageButton = part("Delete")->AddComponent<UIButton>();
    view->TitleLabel = literal("Title");
    view->SummaryLabel = literal("Summary");
    // 5 * 24 * 60 = 7200 minutes, five days. That is far enough back for a date to be shown
    // instead of an age.
    auto note = Notice("n", "The vault reopens", 5 * 24 * 60);
    note->titleId = S("Vault notice");
    auto exit = System::Action<>::Static([] { World::s_World->seen.push_back("exit"); });
    auto vm = Message::NotificationMailViewModel::New(
        List({note}), mailbox, world->container->Resolve<EnableScreenCommand>(),
        world->container->Resolve<MessageDialogCommand>(), exit);
    view->set_viewModel(vm);
    EXPECT_EQ(U8(view->timeStampLabel->get_text()), "2/24/26");
    EXPECT_EQ(U8(view->title->get_text()), "VAULT NOTICE");
    EXPECT_EQ(U8(view->TitleLabel->get_nonLocalizedText()), "Vault notice");
    // Leaving only runs the exit action: no request goes out and no block is taken.
    view->exitButton->OnClick();
    EXPECT_EQ(world->Seen(), "exit");
    EXPECT_EQ(mailbox->Names(), "");
    world->seen.clear();
    // Deleting blocks the screen first, and the exit follows only after the answer has given the
    // block back.
    view->deleteMessageButton->OnClick();
    EXPECT_EQ(mailbox->Names(), "delete:n");
    EXPECT_EQ(world->Seen(), "screen:0");
    mailbox->calls[0].done->Invoke();
    EXPECT_EQ(world->Seen(), "screen:0,screen:1,exit");
    view->set_viewModel(nullptr);
    // A prefab without the buttons still shows the frame.
    view->exitButton = nullptr;
    view->deleteMessageButton = nullptr;
    view->set_viewModel(vm);
    EXPECT_EQ(U8(view->title->get_text()), "VAULT NOTICE");
    view->set_viewModel(nullptr);
    OndraEngine::Object::Destroy(go.Get());
    vm->Destroy();
}

// Runs the real registration and asks its factory for a view model per kind of mail. The mailbox
// has to be registered with the container as well, because the view models are built from what the
// container resolves.
TEST_F(MailboxTest, TheFirstMailChoosesTheViewModel) {
    TestMailbox() = mailbox;
    world->container->Register<Ops::IMailbox>(
        [](ferrox::Ref<DI::Container>) { return TestMailbox(); });
    Message::MailMessageRegistration().Register(world->container.Get());
    auto factory = world->container->Resolve<Message::MailMessageViewModelFactory>();
    // Two reports go in as one group; the kind of the first one picks the report's view model.
    auto report = factory->Invoke(
        List({Report("r1", "Bob", nullptr, -1, 0, 5), Report("r2", "Bob", nullptr, -1, 0, 6)}));
    EXPECT_TRUE(dynamic_cast<Message::PvpReportViewModel*>(report.Get()));
    auto note = factory->Invoke(List({Notice("n", "hello", 1)}));
    EXPECT_TRUE(dynamic_cast<Message::NotificationMailViewModel*>(note.Get()));
    auto board = factory->Invoke(List({Mailing::LeaderboardMail::New(world->clock->now)}));
    EXPECT_TRUE(dynamic_cast<Message::LeaderboardGeneralMailViewModel*>(board.Get()));
    board->Destroy();
    // Kinds the mail screen does not show (chat history) are refused, not shown wrongly.
    auto chatMail = ferrox::New<Mailing::PrivateChatMail>();
    EXPECT_EQ(Raised([&] { factory->Invoke(List({chatMail})); }),
              "System.NotImplementedException: No view of this kind of mail");
    report->Destroy();
    note->Destroy();
    TestMailbox() = nullptr;
}

// The digest holds the alliance's data from the start but does not count as valid yet. The panel
// has to ask for the summary once, show empty values meanwhile and fill itself when the summary
// arrives.
TEST_F(MailboxTest, TheAlliancePanelWaitsForTheSummary) {
    auto digest = ferrox::New<SummaryDigest>();
    auto state = ferrox::New<Tarnwick::Game::Model::Alliances::State::AllianceState>();
    state->name = S("abc");
    state->displayName = S("Spies & Co");
    state->banner = S("");
    // A description typed by a player that contains markup. It has to reach the label as plain
    // characters.
    state->description = S("[b]Spies[/b]");
    state->membersCount = 12;
    digest->info =
        Tarnwick::Game::Model::Alliances::Rules::AllianceRules::New(state, world->reference.Get());
    auto panel = AllianceOld::AllianceInfoViewModel::New(digest);
    EXPECT_EQ(digest->asked, 1);
    EXPECT_EQ(U8(panel->icon()->get_value()), AllianceOld::kDefaultBanner);
    // The name and the count stay empty although the digest could already hand out both.
    EXPECT_EQ(U8(panel->allianceName()->get_value()), "");
    EXPECT_EQ(panel->memberCount()->get_value(), 0);
    digest->Deliver();
    // An empty banner keeps the default; the texts are escaped for their labels.
    EXPECT_EQ(U8(panel->icon()->get_value()), AllianceOld::kDefaultBanner);
    EXPECT_EQ(U8(panel->allianceName()->get_value()), "Spies & Co");
    EXPECT_EQ(Shown(panel->description()->get_value()), "[b]Spies[/b]");
    EXPECT_EQ(panel->memberCount()->get_value(), 12);
    // The two values the panel never shows have none over a digest: a read is a clear error.
    EXPECT_THROW(panel->battleRank(), ferrox::ScriptException);
    EXPECT_THROW(panel->canEditAlliance(), ferrox::ScriptException);

    // The panel's view: the name and description as given, the count as a number; a panel
    // without a description label wires all the same.
    auto go = OndraEngine::GameObject::New(S("AllianceInfoView").Get());
    auto view = go->AddComponent<AllianceOld::AllianceInfoView>();
    view->allianceNameLabel = PartOf(go, "Name")->AddComponent<UILabel>();
    view->membersCountLabel = PartOf(go, "Members")->AddComponent<UILabel>();
    view->set_viewModel(panel);
    EXPECT_EQ(U8(view->allianceNameLabel->get_text()), "Spies & Co");
    EXPECT_EQ(U8(view->membersCountLabel->get_text()), "12");
    // The panel is unwired before the description label is added and then wired again, so the same
    // panel is seen both without and with that label.
    view->set_viewModel(nullptr);
    view->descriptionLabel = PartOf(go, "Description")->AddComponent<UILabel>();
    view->set_viewModel(panel);
    EXPECT_EQ(Shown(view->descriptionLabel->get_text()), "[b]Spies[/b]");
    // The view lets go of the panel before its object is destroyed, and the panel itself goes
    // last.
    view->set_viewModel(nullptr);
    OndraEngine::Object::DestroyImmediate(go.Get());
    panel->Destroy();
}

} // namespace
} // namespace Vorn::Tarnwick::UIIoC::Game::Common::Mailbox::Testing
