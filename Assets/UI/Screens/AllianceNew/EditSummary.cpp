/*
 * Lets a member edit the alliance's description, banner and recruitment terms, and sends only the
 * groups that changed. New copies the current values twice, into editable holders and into initial
 * fields; comparing the two decides whether applying is possible and what is sent. ApplyChanges
 * asks for confirmation, Confirmed sends up to two independent orders, each with its own flag and
 * block, and their answers meet in TryExit, which leaves the screen. Being removed from the
 * alliance cuts this short and leads to the landing page. The view binds widgets to the holders,
 * and the registration builds both on demand.
 */
#include "UI/Screens/AllianceNew/EditSummary.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceEditors.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using SummaryVMRef = ferrox::Ref<EditSummaryViewModel>;
using Tarnwick::Game::Model::Rules::PlayRules;
using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
using Localization::Strings;
namespace Tools = Common::RegistrationTools;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;
using TextInput = UIIoC::Common::Views::Bindings::UIInputBinding<ferrox::Ref<System::String>>;
using IntInput = UIIoC::Common::Views::Bindings::UIInputBinding<std::int32_t>;

// Skips a label that is not set and writes finished text, not a string key.
void SetSummaryText(const ferrox::Ref<Label>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text));
}
std::string SummaryUtf8(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}
// Compares contents, not references. Two nulls are equal, but null and an empty string are not.
bool SameText(const System::String* a, const System::String* b) {
    if (!a || !b)
        return a == b;
    return a->View() == b->View();
}
// D is resolved when the action runs, not when it is made, so the view model can be built before
// the navigation command is needed. The action keeps the container until then.
template <class D> ferrox::Ref<System::Action<>> SummaryLater(DI::Container* c) {
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}
// Has no default case, so a value outside the four policies falls through to null. ShowPolicy
// takes that as the sign to blank both of its texts.
const char* PolicyDescriptionKey(RecruitmentPolicy policy) {
    switch (policy) {
    case RecruitmentPolicy::Open:
        return "IDS_ANY_PLAYER_CAN_JOIN_ALLIANCE";
    case RecruitmentPolicy::Apply:
        return "IDS_PLAYERS_APPLY_FOR_MEMBERSHIP";
    case RecruitmentPolicy::Invite:
        return "IDS_MEMBERS_INVITE_OTHER_MEMBERS";
    case RecruitmentPolicy::Closed:
        return "IDS_NO_ONE_CAN_JOIN";
    }
    return nullptr;
}
} // namespace

FERROX_DESCRIBE(IEditSummaryViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(EditSummaryViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // Uses the list that also declares the fields, so declaration and description cannot drift
    // apart.
    VORN_EDITSUMMARYVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Exit);
    FERROX_METHOD(builder, ApplyChanges);
    FERROX_METHOD(builder, ShowRecruitment);
    FERROX_METHOD(builder, NextBanner);
    FERROX_METHOD(builder, PrevBanner);
    FERROX_METHOD(builder, ReadName);
    FERROX_METHOD(builder, ReadLevel);
    FERROX_METHOD(builder, ReadBanner);
    FERROX_METHOD(builder, ReadCanApply);
    FERROX_METHOD(builder, ReadDescriptionIsValid);
    FERROX_METHOD(builder, Confirmed);
    FERROX_METHOD(builder, DoNothing);
    FERROX_METHOD(builder, HandleChanged);
    FERROX_METHOD(builder, HandleSummaryChanged);
    FERROX_METHOD(builder, HandleRecruitmentChanged);
    FERROX_METHOD(builder, HandleSummaryUnanswered);
    FERROX_METHOD(builder, HandleRecruitmentUnanswered);
    FERROX_METHOD(builder, HandlePlayerKickedFromAlliance);
}

// Every check comes before the first event subscription, including the later ones for an alliance
// and a valid summary. A throw therefore leaves no handler attached to the rules or the digest.
SummaryVMRef EditSummaryViewModel::New(const EditSummaryServices& s) {
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(s.reference.Get());
    if (!reference)
        ferrox::corlib::ThrowArgumentNull("reference");
    auto* rules = dynamic_cast<PlayRules*>(s.info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(s.digest.Get());
    if (!digest)
        ferrox::corlib::ThrowArgumentNull("digest");
    if (!dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders*>(s.orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    SummaryVMRef vm = ferrox::New<EditSummaryViewModel>();
    // -1 stands for no banner. The holders start with neutral values and receive the real ones
    // further down, once the digest has been checked.
    vm->_bannerNum = -1;
    vm->_allianceDescription = SummaryHolder<ferrox::Ref<System::String>>::New(nullptr);
    vm->_recruitmentPolicy = SummaryHolder<RecruitmentPolicy>::New(RecruitmentPolicy::Open);
    vm->_recruitmentLevel = SummaryHolder<std::int32_t>::New(0);
    vm->_recruitmentBattleRank = SummaryHolder<std::int32_t>::New(0);
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_allianceDigest = s.digest;
    vm->_allianceOrders = s.orders;
    vm->_enableScreenCommand = s.enableScreen;
    vm->_messageDialog = s.messageDialog;
    vm->_navigateToAllianceLandingPage = s.landingPage;
    vm->_onExit = s.onExit;
    vm->_askConfirmation = s.askConfirmation;
    vm->_banners = System::Collections::Generic::List<ferrox::StringRef>::New();
    // A banner list that cannot be read must not stop the rest of the screen, so a script
    // exception ends in an empty list. Clear drops the entries added before the failure, so the
    // player never gets half a list.
    try {
        auto banners =
            reference
                ->GetAll<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AllianceBannerRef>();
        // A null result from the reference data is handled by the loop condition and also gives an
        // empty list.
        for (std::int32_t i = 0; banners && i < banners->Count(); ++i)
            vm->_banners->Add((*banners)[i]->icon);
    } catch (const ferrox::ScriptException&) {
        vm->_banners->Clear();
    }
    // Unlike the missing services above, these are wrong moments to open the screen, hence the
    // invalid operation and not a null argument.
    if (!digest->get_HasAlliance())
        ferrox::corlib::ThrowInvalidOperation("[EditSummaryViewModel] There is no alliance");
    auto info = digest->GetInfo();
    // The editor compares against the current values, so it cannot start before the summary has
    // arrived.
    if (!digest->HasValidSummary() || !info)
        ferrox::corlib::ThrowInvalidOperation("[EditSummaryViewModel] There is no valid summary");
    ferrox::StringRef description = info->GetDescription();
    // The same text goes into the holder and the initial field, so the description counts as
    // unchanged until it is edited.
    vm->_allianceDescription->set_value(description);
    vm->_initialDescription = description;
    ferrox::StringRef banner = info->GetBanner();
    vm->_initialBannerNum = -1;
    // Looks the alliance's banner up by its text in the list. The first match is taken if an icon
    // appears twice; without a match the initial number stays -1.
    for (std::int32_t i = 0; i < vm->_banners->Count(); ++i)
        if (SameText((*vm->_banners)[i].Get(), banner.Get())) {
            vm->_initialBannerNum = i;
            break;
        }
    // An unknown banner shows the first (and counts as a change); with no banners in the
    // configuration there is nothing to show or change.
    vm->_bannerNum = vm->_initialBannerNum >= 0  ? vm->_initialBannerNum
                     : vm->_banners->Count() > 0 ? 0
                                                 : -1;
    // The helper joins the alliance's recruitment settings into one policy value. Confirmed splits
    // it again into a status and a policy for the order.
    vm->_initialRecruitmentExclusivity =
        RecruitmentExclusivityHelper::GetRecruitmentExclusivity(digest);
    vm->_recruitmentPolicy->set_value(vm->_initialRecruitmentExclusivity);
    vm->_initialRecruitmentLevel = info->GetPlayerLevelRequired();
    vm->_recruitmentLevel->set_value(vm->_initialRecruitmentLevel);
    vm->_initialRecruitmentBattleRank = info->GetBattleRankRequired();
    vm->_recruitmentBattleRank->set_value(vm->_initialRecruitmentBattleRank);
    vm->SignalStuffThatChanged();
    // The member can be removed from the alliance while editing, so the screen has to listen for
    // it as long as it is open.
    digest->add_OnPlayerKickedFromAlliance(
        System::Action<>::Create<&EditSummaryViewModel::HandlePlayerKickedFromAlliance>(vm));
    // One delegate serves the rules and the four editable holders, so an edit of any of them
    // renews canApply and descriptionIsValid. It is added after the holders have their starting
    // values, so filling them does not call it.
    auto changed = System::Action<>::Create<&EditSummaryViewModel::HandleChanged>(vm);
    rules->add_OnSomeStateChanged(changed);
    vm->_allianceDescription->add_onValueChanged(changed);
    vm->_recruitmentLevel->add_onValueChanged(changed);
    vm->_recruitmentBattleRank->add_onValueChanged(changed);
    vm->_recruitmentPolicy->add_onValueChanged(changed);
    return vm;
}

// Ties each public accessor to its Read method, wrapped by Cache in the readable that the view
// binds to.
#define VORN_SUMMARY_CACHED(Type_, Name_, Read_)                                                   \
    SummaryReadable<Type_> EditSummaryViewModel::Name_() {                                         \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&EditSummaryViewModel::Read_>(SummaryVMRef(this)));        \
    }
VORN_SUMMARY_CACHED(ferrox::StringRef, name, ReadName)
VORN_SUMMARY_CACHED(std::int32_t, level, ReadLevel)
VORN_SUMMARY_CACHED(ferrox::StringRef, banner, ReadBanner)
VORN_SUMMARY_CACHED(bool, canApply, ReadCanApply)
VORN_SUMMARY_CACHED(bool, descriptionIsValid, ReadDescriptionIsValid)
#undef VORN_SUMMARY_CACHED

ferrox::StringRef EditSummaryViewModel::ReadName() {
    auto info = dynamic_cast<Services::IAllianceDigest&>(*_allianceDigest).GetInfo();
    return info ? info->GetDisplayName() : ferrox::NewString("");
}
// Without alliance rules the level reads as 0.
std::int32_t EditSummaryViewModel::ReadLevel() {
    auto info = dynamic_cast<Services::IAllianceDigest&>(*_allianceDigest).GetInfo();
    return info ? info->GetLevel() : 0;
}
// The range test covers the -1 used when there are no banners; the result is then null and not an
// access outside the list.
ferrox::StringRef EditSummaryViewModel::ReadBanner() {
    if (_bannerNum < 0 || _bannerNum >= _banners->Count())
        return nullptr;
    return (*_banners)[_bannerNum];
}
// With banners A, B and C and B in use, the initial number is 1. Stepping on to C gives 2 and
// counts as a change; stepping back to B makes it unchanged again. An unknown banner has initial
// number -1 but shows 0, so it is a change from the start.
bool EditSummaryViewModel::SummaryWasChanged() {
    return !SameText(_initialDescription.Get(), _allianceDescription->get_value().Get()) ||
           _initialBannerNum != _bannerNum;
}
// Compares the values, not whether they were touched: raising the level from 5 to 6 and putting it
// back to 5 leaves nothing to send.
bool EditSummaryViewModel::RecruitmentWasChanged() {
    return _recruitmentPolicy->get_value() != _initialRecruitmentExclusivity ||
           _recruitmentLevel->get_value() != _initialRecruitmentLevel ||
           _recruitmentBattleRank->get_value() != _initialRecruitmentBattleRank;
}
// Refuses text that already holds an escaped break. Real line breaks are fine, as Confirmed passes
// the description through EscapeBreaks before sending.
bool EditSummaryViewModel::ReadDescriptionIsValid() {
    return !AllianceNames::HasEscapedBreak(_allianceDescription->get_value().Get());
}
// Both groups count, so a change of recruitment alone is enough. A refused description still
// blocks everything, even when only the recruitment was changed.
bool EditSummaryViewModel::ReadCanApply() {
    return (SummaryWasChanged() || RecruitmentWasChanged()) && ReadDescriptionIsValid();
}

void EditSummaryViewModel::HandleChanged() {
    SignalStuffThatChanged();
}

// Wraps at the end: with three banners, number 2 leads to 0. The banner number is a plain field
// and not a holder, so the signal has to be given by hand.
void EditSummaryViewModel::NextBanner() {
    const std::int32_t count = _banners->Count();
    if (count == 0)
        return;
    _bannerNum = _bannerNum + 1 >= count ? 0 : _bannerNum + 1;
    SignalStuffThatChanged();
}
// Wraps the other way: with three banners, number 0 leads to 2. The test for an empty list comes
// first, since count - 1 would otherwise give -1.
void EditSummaryViewModel::PrevBanner() {
    const std::int32_t count = _banners->Count();
    if (count == 0)
        return;
    _bannerNum = _bannerNum < 1 ? count - 1 : _bannerNum - 1;
    SignalStuffThatChanged();
}
// Steps to the next policy and from the last back to the first: (3 + 1) % 4 = 0. This relies on
// the policies being numbered 0 to 3, so a further policy needs a new divisor.
void EditSummaryViewModel::ShowRecruitment() {
    _recruitmentPolicy->set_value(static_cast<RecruitmentPolicy>(
        (static_cast<int>(_recruitmentPolicy->get_value()) + 1) % 4));
    SignalStuffThatChanged();
}
void EditSummaryViewModel::Exit() {
    // The local reference keeps the action alive while it runs, since leaving the screen can end
    // this view model.
    if (ferrox::Ref<System::Action<>> exit = _onExit)
        exit->Invoke();
}

// Only asks the question; the orders go out from Confirmed. Without a confirmation dialog nothing
// is sent at all.
void EditSummaryViewModel::ApplyChanges() {
    // A refused description sends nothing (the apply button is off then).
    if (!ReadDescriptionIsValid() || !_askConfirmation)
        return;
    // Both dialog actions hold the view model, so it stays alive while the question is open, even
    // if the screen goes away.
    const SummaryVMRef self(this);
    _askConfirmation->Invoke(Strings::GetString("IDS_PLEASE_CONFIRM"),
                             Strings::GetString("IDS_DO_YOU_REALLY_WANT_TO_APPLY_CHANGES"),
                             System::Action<>::Create<&EditSummaryViewModel::Confirmed>(self),
                             System::Action<>::Create<&EditSummaryViewModel::DoNothing>(self));
}

void EditSummaryViewModel::Confirmed() {
    const SummaryVMRef keep(this);
    // Checked again, because the text can change between the question and the answer. The two
    // flags also stop a second confirmation from sending while orders are still on their way.
    if (_summaryChanging || _recruitmentChanging || !ReadDescriptionIsValid())
        return;
    // Both groups are judged before the first order goes out, so nothing that happens while
    // sending can change what is sent. Clearing _anyRefused gives a new attempt a fresh start
    // after an earlier refusal.
    const bool summary = SummaryWasChanged();
    const bool recruitment = RecruitmentWasChanged();
    _anyRefused = false;
    auto& orders = dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders&>(*_allianceOrders);
    if (summary) {
        // A part that was not changed is passed as null. If only the banner moved, the order
        // carries the new icon and a null description.
        ferrox::StringRef description =
            SameText(_allianceDescription->get_value().Get(), _initialDescription.Get())
                ? ferrox::StringRef()
                : AllianceNames::EscapeBreaks(_allianceDescription->get_value().Get());
        ferrox::StringRef banner =
            _bannerNum == _initialBannerNum ? ferrox::StringRef() : ReadBanner();
        // Set before sending, so that an answer arriving during the call finds the flag set and
        // clears it. Set afterwards, it would stay on and block every later confirmation.
        _summaryChanging = true;
        // The lambda captures locals by reference and so may run only within this call; the
        // callbacks inside it carry their own reference to the view model.
        if (!SendUnderBlock(m_SummaryBlock, _enableScreenCommand, _messageDialog.Get(), [&] {
                orders.ChangeAllianceSummaryOrderOrFail(
                    banner, description,
                    Answer::Create<&EditSummaryViewModel::HandleSummaryChanged>(keep),
                    System::Action<>::Create<&EditSummaryViewModel::HandleSummaryUnanswered>(keep));
            })) {
            // The order did not go out, so no callback will clear the flag. The recruitment order
            // is not tried either, and the player can confirm again.
            _summaryChanging = false;
            return;
        }
    }
    if (recruitment) {
        // Read once, so that the status and the policy in the order come from the same value.
        const RecruitmentPolicy policy = _recruitmentPolicy->get_value();
        _recruitmentChanging = true;
        if (!SendUnderBlock(m_RecruitmentBlock, _enableScreenCommand, _messageDialog.Get(), [&] {
                orders.AllianceChangeRecruitmentPolicyOrFail(
                    RecruitmentExclusivityHelper::GetRecruitmentStatus(policy),
                    RecruitmentExclusivityHelper::GetRecruitmentPolicy(policy),
                    _recruitmentLevel->get_value(), _recruitmentBattleRank->get_value(),
                    Answer::Create<&EditSummaryViewModel::HandleRecruitmentChanged>(keep),
                    System::Action<>::Create<&EditSummaryViewModel::HandleRecruitmentUnanswered>(
                        keep));
            }))
            _recruitmentChanging = false;
    }
}

// The flag and the block are cleared before TryExit, which would otherwise still see this order as
// pending. A refusal is shown at once, without waiting for the other order, and a null response
// goes the same way if Passed turns it down.
void EditSummaryViewModel::HandleSummaryChanged(ResponseRef response) {
    const SummaryVMRef keep(this);
    _summaryChanging = false;
    m_SummaryBlock.Release();
    if (!Passed(response)) {
        _anyRefused = true;
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
    }
    TryExit();
}

// Mirrors HandleSummaryChanged with its own flag and block, so the two answers can arrive in
// either order without touching each other's state.
void EditSummaryViewModel::HandleRecruitmentChanged(ResponseRef response) {
    const SummaryVMRef keep(this);
    _recruitmentChanging = false;
    m_RecruitmentBlock.Release();
    if (!Passed(response)) {
        _anyRefused = true;
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
    }
    TryExit();
}

// An order that ends unanswered counts as refused: its block goes, the screen stays.
void EditSummaryViewModel::HandleSummaryUnanswered() {
    const SummaryVMRef keep(this);
    // A free block means the order is already settled, by an answer or by removal from the
    // alliance. Returning here keeps a late callback from showing a failure for it.
    if (!m_SummaryBlock.IsHeld())
        return;
    _summaryChanging = false;
    _anyRefused = true;
    ReleaseUnanswered(m_SummaryBlock, _messageDialog.Get());
    TryExit();
}

// The same rule for the recruitment order. The block is tested before anything is changed, so a
// call after the order is settled has no effect.
void EditSummaryViewModel::HandleRecruitmentUnanswered() {
    const SummaryVMRef keep(this);
    if (!m_RecruitmentBlock.IsHeld())
        return;
    _recruitmentChanging = false;
    _anyRefused = true;
    ReleaseUnanswered(m_RecruitmentBlock, _messageDialog.Get());
    TryExit();
}

// Called after each order ends. If the recruitment order passes first, _summaryChanging is still
// true and nothing happens; when the summary passes too, the screen closes. Had either been
// refused, _anyRefused would keep it open for another try.
void EditSummaryViewModel::TryExit() {
    // Mended: the screen decides once every order sent has answered, and leaves only when all
    // of them passed (a refusal keeps it open whichever order answers last).
    if (_summaryChanging || _recruitmentChanging || _anyRefused)
        return;
    Exit();
}

// Edits have lost their purpose here, so both blocks and flags are cleared before leaving. The
// order matters: navigating can end the screen, and the local reference keeps the view model alive
// until the call returns.
void EditSummaryViewModel::HandlePlayerKickedFromAlliance() {
    const SummaryVMRef keep(this);
    m_SummaryBlock.Release();
    m_RecruitmentBlock.Release();
    _summaryChanging = false;
    _recruitmentChanging = false;
    if (ferrox::Ref<System::Action<>> landing = _navigateToAllianceLandingPage)
        landing->Invoke();
}

// Gives 0, 1 or 2, since each order has a block of its own.
std::int32_t EditSummaryViewModel::HeldBlocks() const {
    return static_cast<std::int32_t>(m_SummaryBlock.IsHeld()) +
           static_cast<std::int32_t>(m_RecruitmentBlock.IsHeld());
}

// Releases the blocks first, as orders may still be unanswered when the screen ends, then undoes
// each subscription made in New. The null tests cover a view model that was created but not
// filled.
void EditSummaryViewModel::OnDestroyed() {
    const SummaryVMRef keep(this);
    m_SummaryBlock.Release();
    m_RecruitmentBlock.Release();
    if (auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(_allianceDigest.Get()))
        digest->remove_OnPlayerKickedFromAlliance(
            System::Action<>::Create<&EditSummaryViewModel::HandlePlayerKickedFromAlliance>(keep));
    // Built anew from the same method and object as in New, so the delegate itself need not be
    // stored. One delegate again serves the rules and the holders.
    auto changed = System::Action<>::Create<&EditSummaryViewModel::HandleChanged>(keep);
    if (_info)
        _info->remove_OnSomeStateChanged(changed);
    if (_allianceDescription)
        _allianceDescription->remove_onValueChanged(changed);
    if (_recruitmentLevel)
        _recruitmentLevel->remove_onValueChanged(changed);
    if (_recruitmentBattleRank)
        _recruitmentBattleRank->remove_onValueChanged(changed);
    if (_recruitmentPolicy)
        _recruitmentPolicy->remove_onValueChanged(changed);
    // The base class runs last, once no event points here any more.
    IEditSummaryViewModel::OnDestroyed();
}

// --- the view

FERROX_DESCRIBE(EditSummaryView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EDITSUMMARYVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowNameLevel);
    FERROX_METHOD(builder, ShowPolicy);
    FERROX_METHOD(builder, ShowCanApply);
}

// Has to run before Wire, which leaves the banner unbound when the factory is missing.
void EditSummaryView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> factory) {
    _textureBindingFactory = std::move(factory);
}

// Adds one binding per widget or shown value. Buttons and inputs that are not set are passed over,
// so the prefab decides which of them the screen offers.
void EditSummaryView::Wire() {
    const ferrox::Ref<EditSummaryView> self(this);
    const ferrox::Ref<IEditSummaryViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef, std::int32_t>::Create<&EditSummaryView::ShowNameLevel>(
            self),
        vm->name(), vm->level()));
    // The factory may return null, in which case there is no binding to keep.
    if (_textureBindingFactory && BannerTexture)
        if (ObjectRef texture = _textureBindingFactory->Invoke(vm->banner().Object(), BannerTexture,
                                                               ferrox::NewString("Banners/")))
            AddBinding(std::move(texture));
    AddBinding(ReadableBinding<RecruitmentPolicy>::New(
        System::Action<RecruitmentPolicy>::Create<&EditSummaryView::ShowPolicy>(self),
        vm->recruitmentPolicy()));
    if (NextBannerButton)
        AddBinding(UIButtonBinding::Create(
            NextBannerButton, System::Action<>::Create<&IEditSummaryViewModel::NextBanner>(vm)));
    if (PrevBannerButton)
        AddBinding(UIButtonBinding::Create(
            PrevBannerButton, System::Action<>::Create<&IEditSummaryViewModel::PrevBanner>(vm)));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&EditSummaryView::ShowCanApply>(self), vm->canApply()));
    // Text needs no conversion, so one function that returns its argument serves both directions.
    auto same = TextInput::ToText::Static([](ferrox::Ref<System::String> s) { return s; });
    // Comes before the binding, so it is already in force when the binding first writes the
    // description into the input.
    ShowInputLiterally(DescriptionInput.Get());
    if (DescriptionInput)
        AddBinding(TextInput::New(vm->description(), DescriptionInput, same, same,
                                  UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    auto toText = IntInput::ToText::Static(
        [](std::int32_t v) { return ferrox::StringRef(ferrox::NewString(std::to_string(v))); });
    // Shared by the level and rank inputs. std::stoi takes leading digits, so "25x" gives 25;
    // empty text, plain words and numbers too large for an int throw and end up as 0. Clearing the
    // field therefore sets the requirement to 0.
    auto fromText =
        IntInput::FromText::Static([](ferrox::Ref<System::String> text) -> std::int32_t {
            try {
                return text ? std::stoi(ferrox::ToUtf8(text.Get())) : 0;
            } catch (...) {
                return 0;
            }
        });
    if (MinLevelInput)
        AddBinding(IntInput::New(vm->recruitmentLevel(), MinLevelInput, toText, fromText,
                                 UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    if (MinRankInput)
        AddBinding(IntInput::New(vm->recruitmentBattleRank(), MinRankInput, toText, fromText,
                                 UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    if (CloseButton)
        AddBinding(UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IEditSummaryViewModel::Exit>(vm)));
    if (ApplyButton)
        AddBinding(UIButtonBinding::Create(
            ApplyButton, System::Action<>::Create<&IEditSummaryViewModel::ApplyChanges>(vm)));
    // Despite the method's name, a press moves to the next policy; ShowPolicy then redraws the
    // texts and dots.
    if (ChangePolicyButton)
        AddBinding(UIButtonBinding::Create(
            ChangePolicyButton,
            System::Action<>::Create<&IEditSummaryViewModel::ShowRecruitment>(vm)));
}

void EditSummaryView::ShowNameLevel(ferrox::StringRef name, std::int32_t level) {
    // Upper case over every letter, not only ASCII: names are typed in any script.
    const std::string upper =
        name ? SummaryUtf8(System::Strings::ToUpperInvariant(name.Get()).Get()) : std::string();
    const std::string lvl =
        SummaryUtf8(Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {level}).Get());
    // Literal is applied to the name alone, after the change to upper case. The colour tags come
    // later and stay markup, so they colour the level and end with it.
    SetSummaryText(NameLevelLabel, SummaryUtf8(Literal(ferrox::NewString(upper).Get()).Get()) +
                                       " [39A2FA]" + lvl + "[-]");
}

void EditSummaryView::ShowPolicy(RecruitmentPolicy policy) {
    // The description key also serves as the test for a known policy: when it is null, the policy
    // name is blanked as well, so the two labels never disagree.
    const char* description = PolicyDescriptionKey(policy);
    SetSummaryText(
        PolicyLabel,
        description
            ? SummaryUtf8(
                  Strings::GetString(RecruitmentExclusivityHelper::PolicyTextKey(policy)).Get())
            : std::string());
    SetSummaryText(PolicyDescriptionLabel, description
                                               ? SummaryUtf8(Strings::GetString(description).Get())
                                               : std::string());
    // The policy's number is the index of its dot, so with number 2 only the third dot is on. Each
    // dot is set on every call, which turns the earlier one off; unset entries are skipped.
    if (PolicyDots)
        for (std::int32_t i = 0; i < PolicyDots.Length(); ++i)
            if (PolicyDots[i])
                PolicyDots[i]->SetActive(i == static_cast<std::int32_t>(policy));
}

// Follows canApply, so the button is off while nothing differs or the description is refused.
void EditSummaryView::ShowCanApply(bool can) {
    if (ApplyButton)
        ApplyButton->set_isEnabled(can);
}

// --- the registration

FERROX_DESCRIBE(EditSummaryRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {
// The four services that New checks are resolved firmly, the commands with TryResolve, as the
// screen can open without them.
ferrox::Ref<IEditSummaryViewModel> MakeSummaryViewModel(DI::Container* c) {
    EditSummaryServices s;
    s.reference = c->Resolve<ClientKit::Reference::IReference>();
    s.info = c->Resolve<PlayRules>();
    s.digest = c->Resolve<Services::IPlayerAllianceDigest>();
    s.orders = c->Resolve<Tarnwick::Game::Operators::IAllianceOrders>();
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    s.messageDialog = c->TryResolve<Common::MessageDialogCommand>();
    // Both navigation steps are looked up only when they are taken, so building the view model
    // does not need them yet.
    s.landingPage = SummaryLater<Common::NavigateToAllianceLandingPage>(c);
    s.onExit = SummaryLater<Common::NavigateBack>(c);
    // If this is missing, ApplyChanges returns without sending, so the screen can be read but not
    // applied.
    s.askConfirmation = c->TryResolve<Common::ConfirmationDialogCommand>();
    return EditSummaryViewModel::New(s);
}
// The factory is optional: without it the view works but shows no banner.
void SetupSummaryView(DI::Container* c, ferrox::Ref<EditSummaryView> view) {
    view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
}
} // namespace

// The lambda runs when the named state is resolved. It binds the two functions above to the
// container and leaves calling them to the screen state.
void EditSummaryRegistration::Register(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("EditSummaryUIState"), [](CRef c) -> ObjectRef {
            auto viewModels = Tools::Factory<IEditSummaryViewModel>::Bind(c, &MakeSummaryViewModel);
            auto setup = Tools::ViewSetup<EditSummaryView>::Bind(c, &SetupSummaryView);
            ObjectRef screen = Tools::CreateScreenUIState<IEditSummaryViewModel, EditSummaryView>(
                c, ferrox::NewString("EditSummaryScreen"), viewModels, setup);
            return Tools::AddTitle(c, ferrox::NewString("Edit Alliance Info"), screen);
        });
}

// Registers the abstract view model before the class derived from it, then the view and the
// registration.
void RegisterEditSummaryClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IEditSummaryViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<EditSummaryViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<EditSummaryView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<EditSummaryRegistration>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
