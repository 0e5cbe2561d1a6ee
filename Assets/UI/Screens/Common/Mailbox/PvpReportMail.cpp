/*
 * Presents a group of defence reports as one message, with summed results and buttons to fight
 * back. New checks the group, adds up its totals once and keeps them; the texts and flags the view
 * shows are then derived from those totals and from the first report. The view binds these values
 * to widgets on top of the wiring of its base class, and sends its buttons back to the view model.
 * Both ways of fighting back go through Revenge, which checks the attacker's data and the energy
 * before it starts anything, and then deletes the reports.
 */
#include "UI/Screens/Common/Mailbox/PvpReportMail.h"

#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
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
using ReportRef = ferrox::Ref<PvpReportViewModel>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;
namespace Mailing = Tarnwick::Game::Model::Mailing;

// Writes the text as already localized, so it is not looked up as a key. Null becomes an empty
// string, and a missing label is skipped.
void ShowReportText(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& label,
                    ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}
} // namespace

FERROX_DESCRIBE(IPvpReportViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(PvpReportViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PVPREPORTVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, GoToSoloPVP);
    FERROX_METHOD(builder, GoToSocialPVP);
    FERROX_METHOD(builder, Delete);
    FERROX_METHOD(builder, RefillingEnergy);
    // The Read methods are recorded because the cached values further down use them as delegate
    // targets.
    FERROX_METHOD(builder, ReadSummary);
    FERROX_METHOD(builder, ReadReportTitle);
    FERROX_METHOD(builder, ReadLeaderTrainingLevel);
    FERROX_METHOD(builder, ReadLeaderIconId);
    FERROX_METHOD(builder, ReadRarity);
    FERROX_METHOD(builder, ReadHasAttackerInfo);
}

// Checks its input before creating the object, so a refused group leaves no half-built view model
// behind.
ReportRef PvpReportViewModel::New(
    ferrox::Ref<System::Object> playInfo, ferrox::Ref<GameMailList> mails,
    ferrox::Ref<System::Object> mailbox, ferrox::Ref<EnableScreenCommand> enableScreen,
    ferrox::Ref<System::Action<>> goToSoloPVP, ferrox::Ref<System::Action<>> goToSocialPVP,
    ferrox::Ref<System::Action<>> refillEnergy, ferrox::Ref<System::Action<>> onExit,
    ferrox::Ref<MessageDialogCommand> showMessage) {
    // The rules come in as a plain object. Null and an object of another type both give null from
    // the cast, so both are reported as a missing playInfo.
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    // The totals take every mail as a report: anything else is refused here.
    for (std::int32_t i = 0; mails && i < mails->Count(); ++i)
        if (!dynamic_cast<Mailing::PvPReportMail*>((*mails)[i].Get()))
            ferrox::Throw<System::ArgumentException>("A mail of the group is no defence report.");
    ReportRef vm = ferrox::New<PvpReportViewModel>();
    // The list is passed without std::move because it is needed again below, for the stored group
    // and for the totals. The other arguments are used once and can be given away.
    vm->Init(mails, std::move(mailbox), std::move(enableScreen), std::move(onExit),
             std::move(showMessage));
    vm->_playInfo = ferrox::Ref<PlayRules>(rules);
    vm->_goToSoloPVP = std::move(goToSoloPVP);
    vm->_goToSocialPVP = std::move(goToSocialPVP);
    vm->_refillEnergy = std::move(refillEnergy);
    vm->_pvpReport = mails;
    // The sums are taken here and stored, so later reads do not go through the mails again.
    // Whether the attacker won is decided from the totals of the group, not from one report.
    const ReportTotals totals = SumReports(*mails);
    vm->_totalInfl = totals.influence;
    vm->_totalMoney = totals.money;
    vm->_attackerHasWon = totals.attackerWon();
    return vm;
}

// The unchecked cast relies on New having refused any mail that is not a PvPReportMail. The group
// must also hold at least one mail, since the result is dereferenced at once.
Mailing::PvPReportMail& PvpReportViewModel::FirstReport() {
    return static_cast<Mailing::PvPReportMail&>(*First());
}

// Defines the accessor for one view model value by handing the matching Read method to Cache. The
// delegate holds a counted reference to this view model, so the view model is still there when the
// method is called. A new value needs a Read method, a line below and an entry in the description
// above.
#define VORN_PVPREPORT_CACHED(Type_, Name_, Read_)                                                 \
    Readable<Type_> PvpReportViewModel::Name_() {                                                  \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&PvpReportViewModel::Read_>(ReportRef(this)));             \
    }
VORN_PVPREPORT_CACHED(ferrox::StringRef, summary, ReadSummary)
VORN_PVPREPORT_CACHED(ferrox::StringRef, reportTitle, ReadReportTitle)
VORN_PVPREPORT_CACHED(std::int32_t, leaderTrainingLevel, ReadLeaderTrainingLevel)
VORN_PVPREPORT_CACHED(ferrox::StringRef, leaderIconId, ReadLeaderIconId)
VORN_PVPREPORT_CACHED(Rarity, rarity, ReadRarity)
VORN_PVPREPORT_CACHED(bool, hasAttackerInfo, ReadHasAttackerInfo)
#undef VORN_PVPREPORT_CACHED

ferrox::StringRef PvpReportViewModel::ReadSummary() {
    // Puts the two stored sums back into the form ReportSummaryText expects. The count and the
    // sums cover the whole group, while the single report passed along is its first.
    ReportTotals totals;
    totals.influence = _totalInfl;
    totals.money = _totalMoney;
    return ReportSummaryText(FirstReport(), _pvpReport->Count(), totals);
}

// The flag is about the attacker and the title addresses the player, so the meaning flips: an
// attacker who won gives the text for a lost duel.
ferrox::StringRef PvpReportViewModel::ReadReportTitle() {
    return Strings::GetString(_attackerHasWon ? "IDS_YOU_LOST_A_DUEL" : "IDS_YOU_WON_A_DUEL");
}

std::int32_t PvpReportViewModel::ReadLeaderTrainingLevel() {
    return FirstReport().trainintLevel;
}

// Falls back to a fixed portrait both when the report has no sender agent and when the agent has
// no icon, so the icon binding gets a name to work with in either case.
ferrox::StringRef PvpReportViewModel::ReadLeaderIconId() {
    const auto& agent = FirstReport().senderAgent;
    return agent && agent->icon ? agent->icon : ferrox::NewString("agent_pic_dorin_vaskel");
}

// A report without a sender agent counts as Common, which gives the frame a colour even then.
Rarity PvpReportViewModel::ReadRarity() {
    const auto& agent = FirstReport().senderAgent;
    return agent ? agent->rarity : Rarity::Common;
}

// Decides whether fighting back is possible: the view uses it to enable the buttons, and Revenge
// checks it again.
bool PvpReportViewModel::ReadHasAttackerInfo() {
    return FirstReport().opponent != nullptr;
}

// Answers whether the energy had to be refilled, and starts the refill if so. With a stat of 3 it
// returns false and the fight can go ahead; with 0 it calls the refill action and returns true. It
// returns true without a refill action as well, so a player without energy is held back either
// way.
bool PvpReportViewModel::RefillingEnergy() {
    if (_playInfo->GetEffectiveCoreCurStat(Tarnwick::Game::Model::Enums::CoreStat::EPvP) > 0)
        return false;
    // The action is copied to a local reference, which keeps it alive during the call even if the
    // field changes meanwhile.
    if (ferrox::Ref<System::Action<>> refill = _refillEnergy)
        refill->Invoke();
    return true;
}

// Shared path of both fight buttons; they differ only in the action passed as go.
void PvpReportViewModel::Revenge(const ferrox::Ref<System::Action<>>& go) {
    // The buttons are disabled without the attacker's data; a direct call fights no one.
    if (!ReadHasAttackerInfo())
        return;
    // The energy check stands first because it has an effect of its own: it must run, and possibly
    // start the refill, even when go is empty. With no energy left, go is not called.
    if (!RefillingEnergy() && go)
        go->Invoke();
    // The reports are answered either way: they go, and the screen closes once they have.
    DeleteMessage();
}

void PvpReportViewModel::GoToSoloPVP() {
    Revenge(_goToSoloPVP);
}

void PvpReportViewModel::GoToSocialPVP() {
    Revenge(_goToSocialPVP);
}

// --- the view

FERROX_DESCRIBE(PvpReportView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PVPREPORTVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowReportTitle);
    FERROX_METHOD(builder, ShowSummary);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowRarity);
    FERROX_METHOD(builder, EnableRevenge);
}

// Has to be called before Wire, which makes the portrait binding only if the icon factory is
// already there. The colour mapping is read later, each time a rarity is shown.
void PvpReportView::Setup(ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
                          ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void PvpReportView::Wire() {
    // The base class is wired first, and its part stays in effect even if the view model turns out
    // to be of another kind and the method returns below.
    MailMessageView::Wire();
    const ferrox::Ref<IPvpReportViewModel> vm(
        dynamic_cast<IPvpReportViewModel*>(get_viewModel().Get()));
    if (!vm)
        return;
    const ferrox::Ref<PvpReportView> self(this);
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&PvpReportView::ShowReportTitle>(self),
        vm->reportTitle()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&PvpReportView::ShowSummary>(self),
        vm->summary()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&PvpReportView::ShowLevel>(self),
        vm->leaderTrainingLevel()));
    // The portrait needs both the factory and the image, and the factory may still return nothing;
    // a binding is added only when there is one.
    if (_iconBindingFactory && AgentImage)
        if (ferrox::Ref<System::Object> portrait = _iconBindingFactory->Invoke(
                vm->leaderIconId().Object(), AgentImage, ferrox::NewString("head")))
            AddBinding(std::move(portrait));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&PvpReportView::EnableRevenge>(self), vm->hasAttackerInfo()));
    AddBinding(ReadableBinding<Rarity>::New(
        System::Action<Rarity>::Create<&PvpReportView::ShowRarity>(self), vm->rarity()));
    if (SoloPVPButton)
        AddBinding(UIButtonBinding::Create(
            SoloPVPButton, System::Action<>::Create<&IPvpReportViewModel::GoToSoloPVP>(vm)));
    if (SocialPVPButton)
        AddBinding(UIButtonBinding::Create(
            SocialPVPButton, System::Action<>::Create<&IPvpReportViewModel::GoToSocialPVP>(vm)));
    // Deleting and closing are commands of the general message interface, so the delegates need a
    // reference of that type. It points to the same view model as vm.
    const ferrox::Ref<IMailMessageViewModel> frame(vm);
    if (deleteButton)
        AddBinding(UIButtonBinding::Create(
            deleteButton, System::Action<>::Create<&IMailMessageViewModel::DeleteMessage>(frame)));
    if (closeButton)
        AddBinding(UIButtonBinding::Create(
            closeButton, System::Action<>::Create<&IMailMessageViewModel::Exit>(frame)));
}

void PvpReportView::ShowReportTitle(ferrox::StringRef text) {
    ShowReportText(reportTitleLabel, std::move(text));
}
void PvpReportView::ShowSummary(ferrox::StringRef text) {
    ShowReportText(SummaryLabel, std::move(text));
}
void PvpReportView::ShowLevel(std::int32_t level) {
    if (LeaderTrainingLevelLabel)
        LeaderTrainingLevelLabel->set_text(ferrox::NewString(std::to_string(level)));
}
// Without a frame or a colour mapping the frame keeps the colour it has.
void PvpReportView::ShowRarity(Rarity rarity) {
    if (RarityFrame && _rarityToColor)
        RarityFrame->set_color(_rarityToColor->Invoke(rarity));
}
// Both buttons follow the same flag. The loop goes over pointers to the fields, which avoids
// copying the references, and skips a button that is not assigned.
void PvpReportView::EnableRevenge(bool enabled) {
    for (const ferrox::Ref<UIButton>* button : {&SoloPVPButton, &SocialPVPButton})
        if (*button)
            (*button)->set_isEnabled(enabled);
}

// The interface is registered ahead of the view model class, and the view comes last; all three
// share one namespace name.
void RegisterPvpReportClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IPvpReportViewModel>(image, kPvpReportNamespace);
    ferrox::RegisterClass<PvpReportViewModel>(image, kPvpReportNamespace);
    ferrox::RegisterClass<PvpReportView>(image, kPvpReportNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage
