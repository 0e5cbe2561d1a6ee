/*
 * Builds the view models and views for two kinds of mail, a leaderboard result and a boss share.
 * Each New hands the mails to the base through Init, checks the first mail's type and throws when
 * it is wrong. Read methods derive values from that mail, and getters hand them to the base's
 * Cache as readables. Wire in the view binds those readables to its Show methods and its buttons
 * to the view model's commands. A claim sends the order, marks the mail as read and then signals
 * the change, so that the buttons follow.
 */
#include "UI/Screens/Common/Mailbox/ReportMails.h"

#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayState.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

namespace {
using Localization::Strings;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using BoardMailRef = ferrox::Ref<LeaderboardGeneralMailViewModel>;
using ShareMailRef = ferrox::Ref<ShareInfusionMailViewModel>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
namespace Mailing = Tarnwick::Game::Model::Mailing;

// Writes text that is already final, so the label takes it literally and not as a string key. A
// null text becomes an empty string, which clears whatever the label showed before; an unset label
// is skipped.
void ReportLiteral(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& label,
                   ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}

// Shows or hides one reward and writes its amount. The label is written even when the item is
// hidden: with grouped false, 3 gives an active item with "+3" and 0 gives an inactive one with
// "+0".
void ShowReward(const ferrox::Ref<OndraEngine::GameObject>& item,
                const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& label,
                std::int32_t value, bool grouped) {
    if (item)
        item->SetActive(value > 0);
    ReportLiteral(label, RewardAmountText(value, grouped));
}
} // namespace

ferrox::StringRef RewardAmountText(std::int32_t value, bool grouped) {
    if (!grouped)
        return ferrox::NewString("+" + std::to_string(value));
    // "+{0:N0}": the sign always, the locale's grouping of the absolute value.
    const ferrox::StringRef signed_ = SignedGroupedNumber(value);
    // A positive amount comes back with its sign, so 1500 is returned as it stands. For zero or
    // less the plus is put in front here, which keeps a zero from appearing bare.
    return value > 0 ? signed_ : ferrox::NewString("+" + ferrox::ToUtf8(signed_.Get()));
}

// --- the leaderboard result

FERROX_DESCRIBE(ILeaderboardGeneralMailViewModel) {
    // The C++ class has pure virtual members, so its runtime description is marked abstract as
    // well.
    builder.AddFlags(ferrox::kClassAbstract);
}

// Describes the class to the ferrox runtime. The field macro is the same list the header expands
// to declare the fields, so a field added there is declared and recorded together. Methods have no
// such list and are named one by one.
FERROX_DESCRIBE(LeaderboardGeneralMailViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_LEADERBOARDGENERALMAILVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ClickLeaderboard);
    FERROX_METHOD(builder, ClickClaimReward);
    FERROX_METHOD(builder, ReadScore);
    FERROX_METHOD(builder, ReadRank);
    FERROX_METHOD(builder, ReadMoneyReward);
    FERROX_METHOD(builder, ReadIntelReward);
    FERROX_METHOD(builder, ReadHcReward);
    FERROX_METHOD(builder, ReadMysteryBoxCount);
    FERROX_METHOD(builder, ReadCanClaimReward);
}

BoardMailRef LeaderboardGeneralMailViewModel::New(
    ferrox::Ref<GameMailList> mails, ferrox::Ref<System::Object> playInfo,
    ferrox::Ref<System::Object> orders, ferrox::Ref<System::Object> mailbox,
    ferrox::Ref<System::Action<>> onClickLeaderboard, ferrox::Ref<System::Action<>> onExit,
    ferrox::Ref<EnableScreenCommand> enableScreen, ferrox::Ref<MessageDialogCommand> showMessage) {
    BoardMailRef vm = ferrox::New<LeaderboardGeneralMailViewModel>();
    // Init comes before First(), because the base must hold the mails before it can be asked for
    // the first of them.
    vm->Init(std::move(mails), std::move(mailbox), std::move(enableScreen), std::move(onExit),
             std::move(showMessage));
    // The first mail is cast once and kept under its real type, so the Read methods need no cast.
    // They use _mail without a null check and rely on the throw below, which stops a view model
    // without a leaderboard mail from reaching the caller.
    vm->_mail = ferrox::Ref<Mailing::LeaderboardMail>(
        dynamic_cast<Mailing::LeaderboardMail*>(vm->First().Get()));
    if (!vm->_mail)
        ferrox::Throw<System::ArgumentException>("The first mail is no leaderboard result.");
    // Both services are stored as plain objects and cast where they are used. A null one, or one
    // of another type, makes the step that needs it do nothing, or makes the reward count as not
    // claimable.
    vm->_playInfo = std::move(playInfo);
    vm->_playOrders = std::move(orders);
    vm->_onClickLeaderboard = std::move(onClickLeaderboard);
    return vm;
}

// Defines one getter per value: the matching Read method is wrapped in a delegate and given to the
// base's Cache. The delegate holds a counted reference to this view model, so it cannot outlive
// the object it reads from.
#define VORN_BOARDMAIL_CACHED(Type_, Name_, Read_)                                                 \
    Readable<Type_> LeaderboardGeneralMailViewModel::Name_() {                                     \
        return Cache<Type_>(System::Func<Type_>::Create<&LeaderboardGeneralMailViewModel::Read_>(  \
            BoardMailRef(this)));                                                                  \
    }
VORN_BOARDMAIL_CACHED(std::int64_t, score, ReadScore)
VORN_BOARDMAIL_CACHED(std::int32_t, rank, ReadRank)
VORN_BOARDMAIL_CACHED(std::int32_t, moneyReward, ReadMoneyReward)
VORN_BOARDMAIL_CACHED(std::int32_t, intelReward, ReadIntelReward)
VORN_BOARDMAIL_CACHED(std::int32_t, hcReward, ReadHcReward)
VORN_BOARDMAIL_CACHED(std::int32_t, mysteryBoxCount, ReadMysteryBoxCount)
VORN_BOARDMAIL_CACHED(bool, canClaimReward, ReadCanClaimReward)
#undef VORN_BOARDMAIL_CACHED

std::int64_t LeaderboardGeneralMailViewModel::ReadScore() {
    return _mail->score;
}
std::int32_t LeaderboardGeneralMailViewModel::ReadRank() {
    return _mail->rank;
}
// A mail without a reward reads as 0, which ShowReward turns into a hidden money item.
std::int32_t LeaderboardGeneralMailViewModel::ReadMoneyReward() {
    return _mail->reward ? _mail->reward->rewardMON : 0;
}
std::int32_t LeaderboardGeneralMailViewModel::ReadHcReward() {
    return _mail->reward ? _mail->reward->rewardHC : 0;
}
// The reward and its box list can each be null; either case counts as no boxes.
std::int32_t LeaderboardGeneralMailViewModel::ReadMysteryBoxCount() {
    return _mail->reward && _mail->reward->mysteryBoxes ? _mail->reward->mysteryBoxes->Count() : 0;
}
// A reward is claimable while three things hold: the mail is unread, it carries a reward, and the
// play state still lists that reward. The first two are tested early because they need no play
// rules.
bool LeaderboardGeneralMailViewModel::ReadCanClaimReward() {
    if (_mail->isRead || !_mail->reward)
        return false;
    // With no play rules, no play state or no reward list the answer is false, so the claim button
    // stays disabled and deleting sends no claim.
    auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get());
    auto state = rules ? rules->GetPlayState() : nullptr;
    return state && state->leaderboardRewards && state->leaderboardRewards->Contains(_mail->reward);
}

void LeaderboardGeneralMailViewModel::ClickLeaderboard() {
    // The local reference keeps the delegate alive during the call, even if the handler makes the
    // screen drop this view model. Without a delegate the click does nothing.
    if (ferrox::Ref<System::Action<>> open = _onClickLeaderboard)
        open->Invoke();
}

void LeaderboardGeneralMailViewModel::ClickClaimReward() {
    // Holds the view model for the whole method: the order or the mailbox call may lead others to
    // release it, and the later lines still use its members.
    const BoardMailRef keep(this);
    if (auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_playOrders.Get()))
        orders->RewardLeaderboard(_mail->reward);
    // The read mark closes the claim on the mail's side: ReadCanClaimReward answers false for a
    // read mail, whatever the play state still lists.
    if (auto* mailbox = dynamic_cast<Tarnwick::Game::Operators::IMailbox*>(_mailbox.Get()))
        mailbox->MarkAsRead(_mail, false, nullptr, nullptr);
    // Comes last, so that values are read again only after the order and the read mark have been
    // sent. ShowCanClaim can then disable the claim button and enable the delete button.
    SignalStuffThatChanged();
}

void LeaderboardGeneralMailViewModel::DeleteMessage() {
    const BoardMailRef keep(this);
    // The claim has to go out before the base deletes the mail, since the reward is reached
    // through it. The test keeps a reward claimed earlier from being ordered a second time; with
    // nothing to claim this is a plain delete.
    if (canClaimReward()->get_value())
        if (auto* orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(_playOrders.Get()))
            orders->RewardLeaderboard(_mail->reward);
    MailMessageViewModel::DeleteMessage();
}

// --- the boss share

FERROX_DESCRIBE(IShareInfusionMailViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(ShareInfusionMailViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_SHAREINFUSIONMAILVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GoToBoss);
    FERROX_METHOD(builder, ReadSummary);
    FERROX_METHOD(builder, ReadReportTitle);
    FERROX_METHOD(builder, ReadLeaderTrainingLevel);
    FERROX_METHOD(builder, ReadLeaderIconId);
    FERROX_METHOD(builder, ReadRarity);
}

ShareMailRef ShareInfusionMailViewModel::New(ferrox::Ref<GameMailList> mails,
                                             ferrox::Ref<System::Object> mailbox,
                                             ferrox::Ref<EnableScreenCommand> enableScreen,
                                             ferrox::Ref<System::Action<>> onExit,
                                             ferrox::Ref<System::Object> playInfo,
                                             ferrox::Ref<System::Action<>> goToBoss,
                                             ferrox::Ref<MessageDialogCommand> showMessage) {
    ShareMailRef vm = ferrox::New<ShareInfusionMailViewModel>();
    // The list is copied into Init and not moved, because the same reference is stored in
    // _shareMail below.
    vm->Init(mails, std::move(mailbox), std::move(enableScreen), std::move(onExit),
             std::move(showMessage));
    // The type is checked once here so that Share() can later cast to a reference.
    if (!dynamic_cast<Mailing::ShareInfusionMail*>(vm->First().Get()))
        ferrox::Throw<System::ArgumentException>("The first mail is no boss share.");
    vm->_shareMail = std::move(mails);
    vm->_playInfo = std::move(playInfo);
    vm->_goToBoss = std::move(goToBoss);
    return vm;
}

// A failed cast to a reference throws std::bad_cast and does not give null. New has already
// checked the first mail, so the cast holds as long as that mail stays first in the list.
Mailing::ShareInfusionMail& ShareInfusionMailViewModel::Share() {
    return dynamic_cast<Mailing::ShareInfusionMail&>(*First());
}

// Follows the leaderboard getters: each one wraps a Read method, with a counted reference to this
// view model, for the base's Cache.
#define VORN_SHAREMAIL_CACHED(Type_, Name_, Read_)                                                 \
    Readable<Type_> ShareInfusionMailViewModel::Name_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&ShareInfusionMailViewModel::Read_>(ShareMailRef(this)));  \
    }
VORN_SHAREMAIL_CACHED(ferrox::StringRef, summary, ReadSummary)
VORN_SHAREMAIL_CACHED(ferrox::StringRef, reportTitle, ReadReportTitle)
VORN_SHAREMAIL_CACHED(std::int32_t, leaderTrainingLevel, ReadLeaderTrainingLevel)
VORN_SHAREMAIL_CACHED(ferrox::StringRef, leaderIconId, ReadLeaderIconId)
VORN_SHAREMAIL_CACHED(Rarity, rarity, ReadRarity)
#undef VORN_SHAREMAIL_CACHED

ferrox::StringRef ShareInfusionMailViewModel::ReadSummary() {
    // It names its sender, another player.
    return ShownMailSummary(Share());
}
// A missing title becomes an empty string, so callers get no null text.
ferrox::StringRef ShareInfusionMailViewModel::ReadReportTitle() {
    ferrox::StringRef text = Share().GetTitle();
    return text ? text : ferrox::NewString("");
}
std::int32_t ShareInfusionMailViewModel::ReadLeaderTrainingLevel() {
    return Share().trainingLevel;
}
// Falls back to a fixed portrait id when the mail has no sender agent or the agent has no icon, so
// the portrait binding has an id to work with.
ferrox::StringRef ShareInfusionMailViewModel::ReadLeaderIconId() {
    const auto& agent = Share().senderAgent;
    return agent && agent->icon ? agent->icon : ferrox::NewString("agent_pic_dorin_vaskel");
}
// Without a sender agent the frame takes the colour of Common.
Rarity ShareInfusionMailViewModel::ReadRarity() {
    const auto& agent = Share().senderAgent;
    return agent ? agent->rarity : Rarity::Common;
}

void ShareInfusionMailViewModel::GoToBoss() {
    // Held locally for the length of the call, as in ClickLeaderboard, because leaving for another
    // screen may release this view model.
    if (ferrox::Ref<System::Action<>> go = _goToBoss)
        go->Invoke();
}

// --- the views

FERROX_DESCRIBE(LeaderboardGeneralMailView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_LEADERBOARDGENERALMAILVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowCanClaim);
    FERROX_METHOD(builder, ShowResult);
    FERROX_METHOD(builder, ShowMoney);
    FERROX_METHOD(builder, ShowIntel);
    FERROX_METHOD(builder, ShowHc);
    FERROX_METHOD(builder, ShowBoxes);
    FERROX_METHOD(builder, RepositionRewards);
}

void LeaderboardGeneralMailView::Wire() {
    // The base wires its own part first. If the view model is null or of another kind, the return
    // below leaves just those base bindings in place.
    MailMessageView::Wire();
    const ferrox::Ref<ILeaderboardGeneralMailViewModel> vm(
        dynamic_cast<ILeaderboardGeneralMailViewModel*>(get_viewModel().Get()));
    if (!vm)
        return;
    // The delegates below take this counted reference, so the view stays alive as long as a
    // binding can still call it.
    const ferrox::Ref<LeaderboardGeneralMailView> self(this);
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&LeaderboardGeneralMailView::ShowCanClaim>(self),
        vm->canClaimReward()));
    // Score and rank share one binding because ShowResult puts both into a single sentence.
    AddBinding(ReadableBinding<std::int64_t, std::int32_t>::New(
        System::Action<std::int64_t, std::int32_t>::Create<&LeaderboardGeneralMailView::ShowResult>(
            self),
        vm->score(), vm->rank()));
    // Buttons are optional: an unset one gets no binding. The click goes to the view model's
    // interface, so the view does not depend on the concrete class.
    if (ClaimRewardButton)
        AddBinding(UIButtonBinding::Create(
            ClaimRewardButton,
            System::Action<>::Create<&ILeaderboardGeneralMailViewModel::ClickClaimReward>(vm)));
    if (LeaderboardButton)
        AddBinding(UIButtonBinding::Create(
            LeaderboardButton,
            System::Action<>::Create<&ILeaderboardGeneralMailViewModel::ClickLeaderboard>(vm)));
// The four rewards differ just in their readable and their Show method, so one macro writes the
// bindings.
#define VORN_REWARD_BINDING(Value_, Show_)                                                         \
    AddBinding(ReadableBinding<std::int32_t>::New(                                                 \
        System::Action<std::int32_t>::Create<&LeaderboardGeneralMailView::Show_>(self),            \
        vm->Value_()));
    VORN_REWARD_BINDING(moneyReward, ShowMoney)
    VORN_REWARD_BINDING(intelReward, ShowIntel)
    VORN_REWARD_BINDING(hcReward, ShowHc)
    VORN_REWARD_BINDING(mysteryBoxCount, ShowBoxes)
#undef VORN_REWARD_BINDING
    if (DelayCall) {
        // Queues one more layout of the rewards grid in addition to those the Show methods make.
        // The call is added before Restart, so that the restarted helper already has it.
        DelayCall->Add(
            1, System::Action<>::Create<&LeaderboardGeneralMailView::RepositionRewards>(self));
        DelayCall->Restart();
    }
}

// Claim and delete are enabled in opposition: true gives claim on and delete off, false the
// reverse. DeleteMessage keeps its own claim test for a delete that does not come through this
// button.
void LeaderboardGeneralMailView::ShowCanClaim(bool can) {
    if (ClaimRewardButton)
        ClaimRewardButton->set_isEnabled(can);
    // While a reward waits the mail cannot be deleted from the button.
    if (deleteMessageButton)
        deleteMessageButton->set_isEnabled(!can);
}

void LeaderboardGeneralMailView::ShowResult(std::int64_t score, std::int32_t rank) {
    // The order of the arguments matters: score first, then rank. Both are plain digits without
    // grouping, so a score of 12500 is passed as "12500".
    ReportLiteral(ResultLabel,
                  Strings::GetStringFormat("IDS_LEADERBOARD_INFO_STRING",
                                           {std::to_string(score), std::to_string(rank)}));
}

void LeaderboardGeneralMailView::ShowMoney(std::int32_t value) {
    ShowReward(RewardMoneyItem, RewardMoney, value, true);
    // The layout follows ShowReward because SetActive may just have shown or hidden an item; the
    // other reward methods keep the same order.
    RepositionRewards();
}
void LeaderboardGeneralMailView::ShowIntel(std::int32_t value) {
    ShowReward(RewardIntelItem, RewardIntel, value, true);
    RepositionRewards();
}
void LeaderboardGeneralMailView::ShowHc(std::int32_t value) {
    ShowReward(RewardHCItem, RewardHC, value, true);
    RepositionRewards();
}
void LeaderboardGeneralMailView::ShowBoxes(std::int32_t value) {
    // Boxes are a small count, so grouping is off: 3 shows as "+3".
    ShowReward(RewardMysteryBoxItem, RewardMysteryBox, value, false);
    RepositionRewards();
}
void LeaderboardGeneralMailView::RepositionRewards() {
    if (RewardsGrid)
        RewardsGrid->Reposition();
}

FERROX_DESCRIBE(ShareInfusionMailView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_SHAREINFUSIONMAILVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowSummary);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowRarity);
}

// Has to run before Wire, which reads the icon factory once. Without it the mail still opens, but
// with no portrait and with the rarity frame's colour untouched.
void ShareInfusionMailView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void ShareInfusionMailView::Wire() {
    MailMessageView::Wire();
    const ferrox::Ref<IShareInfusionMailViewModel> vm(
        dynamic_cast<IShareInfusionMailViewModel*>(get_viewModel().Get()));
    if (!vm)
        return;
    const ferrox::Ref<ShareInfusionMailView> self(this);
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&ShareInfusionMailView::ShowSummary>(self),
        vm->summary()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&ShareInfusionMailView::ShowLevel>(self),
        vm->leaderTrainingLevel()));
    // The portrait needs both the factory and the image widget, and the factory may still return
    // null; in each of these cases no binding is added. It receives the readable itself and not
    // its current value.
    if (_iconBindingFactory && AgentImage)
        if (ferrox::Ref<System::Object> portrait = _iconBindingFactory->Invoke(
                vm->leaderIconId().Object(), AgentImage, ferrox::NewString("head")))
            AddBinding(std::move(portrait));
    AddBinding(ReadableBinding<Rarity>::New(
        System::Action<Rarity>::Create<&ShareInfusionMailView::ShowRarity>(self), vm->rarity()));
    // DeleteMessage and Exit belong to the base interface, so their delegates need a reference of
    // that type.
    const ferrox::Ref<IMailMessageViewModel> frame(vm);
    if (GoToBossButton)
        AddBinding(UIButtonBinding::Create(
            GoToBossButton, System::Action<>::Create<&IShareInfusionMailViewModel::GoToBoss>(vm)));
    if (deleteButton)
        AddBinding(UIButtonBinding::Create(
            deleteButton, System::Action<>::Create<&IMailMessageViewModel::DeleteMessage>(frame)));
    if (closeButton)
        AddBinding(UIButtonBinding::Create(
            closeButton, System::Action<>::Create<&IMailMessageViewModel::Exit>(frame)));
}

void ShareInfusionMailView::ShowSummary(ferrox::StringRef text) {
    ReportLiteral(SummaryLabel, std::move(text));
}
void ShareInfusionMailView::ShowLevel(std::int32_t level) {
    if (LeaderTrainingLevelLabel)
        LeaderTrainingLevelLabel->set_text(ferrox::NewString(std::to_string(level)));
}
void ShareInfusionMailView::ShowRarity(Rarity rarity) {
    // Either part may be missing; the frame then keeps the colour it has.
    if (RarityFrame && _rarityToColor)
        RarityFrame->set_color(_rarityToColor->Invoke(rarity));
}

// Registers both mail kinds, each under its own runtime namespace. Within a kind, the abstract
// view model goes in before the class derived from it.
void RegisterReportMailClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ILeaderboardGeneralMailViewModel>(image, kLeaderboardMailNamespace);
    ferrox::RegisterClass<LeaderboardGeneralMailViewModel>(image, kLeaderboardMailNamespace);
    ferrox::RegisterClass<LeaderboardGeneralMailView>(image, kLeaderboardMailNamespace);
    ferrox::RegisterClass<IShareInfusionMailViewModel>(image, kShareInfusionMailNamespace);
    ferrox::RegisterClass<ShareInfusionMailViewModel>(image, kShareInfusionMailNamespace);
    ferrox::RegisterClass<ShareInfusionMailView>(image, kShareInfusionMailNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage
