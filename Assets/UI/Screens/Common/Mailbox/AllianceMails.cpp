/*
 * Drives the alliance mail and alliance invitation screens. The view models take the first mail of
 * a set, check its type, and expose its content as cached values that the views bind to labels,
 * buttons and icons. An invitation also fetches the player's current invites from the player
 * digest, blocking the screen meanwhile, and accepting one sends an order whose answer either
 * deletes the mail or opens an error dialog. Events from the play rules and the digest make the
 * view models signal changes, and both subscriptions are undone on destruction. InitAlliance has
 * to succeed before any reader is used, because the readers dereference the mail unchecked.
 */
#include "UI/Screens/Common/Mailbox/AllianceMails.h"

#include "ClientKit/Operations/IOperation.h"
#include "Game/Model/Mail/GameMails.h"
#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Widgets/LabelMarkup.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage {

namespace {

using ClientKit::Operations::IOperation;
using ClientKit::Operations::OperationStatus;
using Localization::Strings;
using Tarnwick::Game::Model::Rules::PlayRules;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using InfoMailRef = ferrox::Ref<AllianceInfoMailViewModel>;
using MailVMRef = ferrox::Ref<AllianceMailViewModel>;
using InviteVMRef = ferrox::Ref<AllianceInviteMailViewModel>;
using ValidationResult = Tarnwick::Game::Model::Terms::ValidationResult;

// Escapes text that should appear as written, so that markup characters in a player or alliance
// name are not taken as formatting. Null becomes an empty string, so callers can pass a field
// without testing it.
ferrox::StringRef MailLiteral(const System::String* text) {
    if (!text)
        return ferrox::NewString("");
    return ferrox::NewStringUtf16(::Vorn::UI::Widgets::EscapeMarkup(text->View()));
}

// Gives null for a missing digest and for one that is no player digest, which lets every caller
// treat the digest as optional. The result does not own the object.
Services::IPlayerAllianceDigest* PlayerDigestOf(System::Object* digest) {
    return dynamic_cast<Services::IPlayerAllianceDigest*>(digest);
}

// For labels driven by a localization component: the text goes in as non-localized, so finished
// text is not handled as a string key. Null clears the label.
void SetLiteral(const ferrox::Ref<UIIoC::Common::Localization::LabelLocalization>& label,
                ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}

// The counterpart of SetLiteral for a plain label without a localization component, with the same
// handling of null.
void SetLabel(const ferrox::Ref<UILabel>& label, ferrox::StringRef text) {
    if (label)
        label->set_text(text ? std::move(text) : ferrox::NewString(""));
}

} // namespace

// The text on screen is the enumerator's own name, so renaming an AllyRank value changes what the
// player sees.
ferrox::StringRef SenderRankName(AllyRank rank) {
    return ferrox::NewString(ferrox::corlib::EnumName(rank));
}

// --- the alliance panel from the mail

FERROX_DESCRIBE(AllianceInfoMailViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCEINFOMAILVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadIcon);
    FERROX_METHOD(builder, ReadAllianceName);
    FERROX_METHOD(builder, ReadDescription);
    FERROX_METHOD(builder, ReadMemberCount);
    FERROX_METHOD(builder, ReadBattleRank);
    FERROX_METHOD(builder, ReadLeaderName);
}

InfoMailRef
AllianceInfoMailViewModel::New(ferrox::Ref<Tarnwick::Game::Model::Mailing::AllianceMail> mail) {
    // Rejecting null here is what allows the Read methods to use _inviteMail without a check.
    if (!mail)
        ferrox::corlib::ThrowArgumentNull("inviteMail");
    InfoMailRef vm = ferrox::New<AllianceInfoMailViewModel>();
    vm->_inviteMail = std::move(mail);
    return vm;
}

// Defines one accessor that caches the named reader, bound to this view model. For example, the
// battleRank entry yields battleRank(), whose value comes from ReadBattleRank. A new entry also
// needs its reader recorded in the class description above.
#define VORN_INFOMAIL_CACHED(Type_, Name_, Read_)                                                  \
    Readable<Type_> AllianceInfoMailViewModel::Name_() {                                           \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AllianceInfoMailViewModel::Read_>(InfoMailRef(this)));    \
    }
VORN_INFOMAIL_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_INFOMAIL_CACHED(ferrox::StringRef, allianceName, ReadAllianceName)
VORN_INFOMAIL_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_INFOMAIL_CACHED(std::int32_t, memberCount, ReadMemberCount)
VORN_INFOMAIL_CACHED(std::int32_t, battleRank, ReadBattleRank)
VORN_INFOMAIL_CACHED(ferrox::StringRef, leaderName, ReadLeaderName)
#undef VORN_INFOMAIL_CACHED

Readable<bool> AllianceInfoMailViewModel::canEditAlliance() {
    // Uses a static function because the answer is constant and needs no view model to be held.
    return Cache<bool>(System::Func<bool>::Static([] { return false; }));
}

// Applies the same rule as the digest-based panel: a null or empty banner is replaced by the
// default one.
ferrox::StringRef AllianceInfoMailViewModel::ReadIcon() {
    const ferrox::StringRef& banner = _inviteMail->allianceBanner;
    return banner && banner->GetLength() > 0 ? banner
                                             : ferrox::NewString(AllianceOld::kDefaultBanner);
}
ferrox::StringRef AllianceInfoMailViewModel::ReadAllianceName() {
    return MailLiteral(_inviteMail->allianceDisplayName.Get());
}
// This source gives no description, so a panel with a description label shows it blank.
ferrox::StringRef AllianceInfoMailViewModel::ReadDescription() {
    return ferrox::NewString("");
}
std::int32_t AllianceInfoMailViewModel::ReadMemberCount() {
    return _inviteMail->membersCount;
}
// Unlike the digest-based view model, which throws for the battle rank, this one can answer from
// the mail.
std::int32_t AllianceInfoMailViewModel::ReadBattleRank() {
    return _inviteMail->battleRank;
}
ferrox::StringRef AllianceInfoMailViewModel::ReadLeaderName() {
    return MailLiteral(_inviteMail->allianceLeaderName.Get());
}

// --- an alliance mail

FERROX_DESCRIBE(IAllianceMailViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AllianceMailViewModel) {
    VORN_ALLIANCEMAILVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ViewProfile);
    FERROX_METHOD(builder, ReadSenderRank);
    FERROX_METHOD(builder, ReadSenderTagName);
    FERROX_METHOD(builder, ReadMailText);
    FERROX_METHOD(builder, HandleStateChanged);
}

// Creation and setup are separate so that the invitation view model can run InitAlliance on an
// instance of its own type.
MailVMRef AllianceMailViewModel::New(const AllianceMailServices& s) {
    MailVMRef vm = ferrox::New<AllianceMailViewModel>();
    vm->InitAlliance(s);
    return vm;
}

void AllianceMailViewModel::InitAlliance(const AllianceMailServices& s) {
    // The holder is created empty before anything else, so allianceInfoVM has an object to offer
    // even while the rest of the setup runs. Its value is filled in at the end.
    _allianceInfoVM = UIIoC::Common::ViewModels::ValueHolder<InfoRef>::New(nullptr);
    // Has to come before First() below, since this call hands over the mails.
    Init(s.mails, s.mailbox, s.enableScreen, s.onExit, s.showMessage);
    _playInfo = s.playInfo;
    _playerDigest = s.playerDigest;
    _allianceOrders = s.allianceOrders;
    _enableScreenCommand = s.enableScreen;
    _messageDialogCommand = s.showMessage;
    // The cast gives null when there is no first mail or when it is of another kind, and both end
    // in the exception below. That happens before the subscription, so a rejected mail leaves no
    // handler on the play rules.
    _allianceMail = ferrox::Ref<Tarnwick::Game::Model::Mailing::AllianceMail>(
        dynamic_cast<Tarnwick::Game::Model::Mailing::AllianceMail*>(First().Get()));
    if (!_allianceMail)
        ferrox::Throw<System::ArgumentException>("The first mail is no alliance mail.");
    // Updates are optional: if the play info is not a PlayRules object, the view model works but
    // gets no state change events.
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->add_OnSomeStateChanged(
            System::Action<>::Create<&AllianceMailViewModel::HandleStateChanged>(MailVMRef(this)));
    // Comes after the type check because AllianceInfoMailViewModel::New throws on a null mail.
    _allianceInfoVM->set_value(InfoRef(AllianceInfoMailViewModel::New(_allianceMail)));
}

void AllianceMailViewModel::HandleStateChanged() {
    // Holds a reference for the length of the call, since a listener reacting to the signal may
    // drop the last other one.
    const MailVMRef keep(this);
    SignalStuffThatChanged();
}

Readable<AllyRank> AllianceMailViewModel::senderRank() {
    return Cache<AllyRank>(
        System::Func<AllyRank>::Create<&AllianceMailViewModel::ReadSenderRank>(MailVMRef(this)));
}
Readable<ferrox::StringRef> AllianceMailViewModel::senderTagName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AllianceMailViewModel::ReadSenderTagName>(
            MailVMRef(this)));
}
Readable<ferrox::StringRef> AllianceMailViewModel::mailText() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AllianceMailViewModel::ReadMailText>(
            MailVMRef(this)));
}

// Relies on InitAlliance, which throws rather than leave _allianceMail null.
AllyRank AllianceMailViewModel::ReadSenderRank() {
    return _allianceMail->senderRank;
}
ferrox::StringRef AllianceMailViewModel::ReadSenderTagName() {
    return MailLiteral(_allianceMail->GetSenderNickname().Get());
}
// Replaces a null text with an empty string, so bound views receive a string object in both cases.
ferrox::StringRef AllianceMailViewModel::ReadMailText() {
    ferrox::StringRef text = _allianceMail->GetText();
    return text ? text : ferrox::NewString("");
}

void AllianceMailViewModel::OnDestroyed() {
    // Removal uses the same cast as the subscription, so it is skipped exactly when nothing was
    // subscribed. The delegate is rebuilt from the same method and target in order to match the
    // one added in InitAlliance.
    if (auto* rules = dynamic_cast<PlayRules*>(_playInfo.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&AllianceMailViewModel::HandleStateChanged>(MailVMRef(this)));
    IAllianceMailViewModel::OnDestroyed();
}

// --- an invitation

FERROX_DESCRIBE(IAllianceInviteMailViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AllianceInviteMailViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCEINVITEMAILVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, AcceptInvite);
    FERROX_METHOD(builder, ReadHasInvite);
    FERROX_METHOD(builder, ReadInviteState);
    FERROX_METHOD(builder, ReadSummary);
    FERROX_METHOD(builder, ReadInviteTitle);
    FERROX_METHOD(builder, ReadLeaderTrainingLevel);
    FERROX_METHOD(builder, ReadLeaderIconId);
    FERROX_METHOD(builder, ReadRarity);
    FERROX_METHOD(builder, HandleOnInvitesSynced);
    FERROX_METHOD(builder, HandleAccepted);
}

InviteVMRef AllianceInviteMailViewModel::New(const AllianceMailServices& s) {
    InviteVMRef vm = ferrox::New<AllianceInviteMailViewModel>();
    // InitAlliance already requires an AllianceMail, and the cast below narrows the same mail to
    // an invitation. The first mail must therefore pass both checks.
    vm->InitAlliance(s);
    vm->_inviteMail = ferrox::Ref<Tarnwick::Game::Model::Mailing::AllianceInviteMail>(
        dynamic_cast<Tarnwick::Game::Model::Mailing::AllianceInviteMail*>(vm->First().Get()));
    if (!vm->_inviteMail)
        ferrox::Throw<System::ArgumentException>("The first mail is no alliance invitation.");
    // The handler is attached before the fetch starts, so an invites change raised right after the
    // request is not missed.
    if (auto* digest = PlayerDigestOf(vm->_playerDigest.Get()))
        digest->add_OnInvitesChanged(
            System::Action<>::Create<&AllianceInviteMailViewModel::HandleOnInvitesSynced>(vm));
    vm->RequestInvites();
    return vm;
}

// Starts a fetch and blocks the screen only if there is an operation to wait for. Without a player
// digest, or when the digest returns no operation, the screen stays usable. The block is given
// back by HandleOnInvitesSynced or, failing that, by OnDestroyed.
void AllianceInviteMailViewModel::RequestInvites() {
    auto* digest = PlayerDigestOf(_playerDigest.Get());
    _operation = digest ? digest->RequestInvites() : nullptr;
    if (_operation && _enableScreenCommand)
        m_InvitesBlock = Common::ScreenBlock::Take(_enableScreenCommand);
}

void AllianceInviteMailViewModel::HandleOnInvitesSynced() {
    const InviteVMRef keep(this);
    // The event can also fire when no fetch of this view model is pending. A set _operation marks
    // the pending one: the first change releases the block and clears the field, and later changes
    // only signal.
    if (_operation) {
        m_InvitesBlock.Release();
        _operation = nullptr;
    }
    SignalStuffThatChanged();
}

// Same pattern as the cached accessors of the mail panel, bound to the invitation view model:
// hasInvite() caches ReadHasInvite, and so on.
#define VORN_INVITE_CACHED(Type_, Name_, Read_)                                                    \
    Readable<Type_> AllianceInviteMailViewModel::Name_() {                                         \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AllianceInviteMailViewModel::Read_>(InviteVMRef(this)));  \
    }
VORN_INVITE_CACHED(bool, hasInvite, ReadHasInvite)
VORN_INVITE_CACHED(InviteStateRef, inviteState, ReadInviteState)
VORN_INVITE_CACHED(ferrox::StringRef, summary, ReadSummary)
VORN_INVITE_CACHED(ferrox::StringRef, inviteTitle, ReadInviteTitle)
VORN_INVITE_CACHED(std::int32_t, leaderTrainingLevel, ReadLeaderTrainingLevel)
VORN_INVITE_CACHED(ferrox::StringRef, leaderIconId, ReadLeaderIconId)
VORN_INVITE_CACHED(Rarity, rarity, ReadRarity)
#undef VORN_INVITE_CACHED

InviteStateRef AllianceInviteMailViewModel::ReadInviteState() {
    auto* digest = PlayerDigestOf(_playerDigest.Get());
    // Null means that no matching invite is known: the digest is absent, its invites are not valid
    // yet, or the mail has no alliance id. The id is tested here so that GetInvite is not called
    // with null.
    if (!digest || !digest->HasValidInvites() || !_inviteMail->allianceId)
        return nullptr;
    auto info = digest->GetInfo();
    // The invite is looked up by the mail's alliance id on every read, so an invite that is gone
    // after a later sync turns into null.
    return info ? info->GetInvite(_inviteMail->allianceId) : nullptr;
}

// Stricter than ReadInviteState, because a player who already has an alliance gets false even if
// the invite still exists. In that case inviteState holds the invite while hasInvite is false,
// which disables the accept button.
bool AllianceInviteMailViewModel::ReadHasInvite() {
    auto* digest = PlayerDigestOf(_playerDigest.Get());
    if (!_inviteMail->allianceId || !digest || digest->get_HasAlliance() ||
        !digest->HasValidInvites())
        return false;
    return ReadInviteState() != nullptr;
}

// The summary names the inviting player and the alliance as they typed them.
ferrox::StringRef AllianceInviteMailViewModel::ReadSummary() {
    return MailLiteral(_inviteMail->GetSummary().Get());
}
ferrox::StringRef AllianceInviteMailViewModel::ReadInviteTitle() {
    ferrox::StringRef text = _inviteMail->GetTitle();
    return text ? text : ferrox::NewString("");
}
std::int32_t AllianceInviteMailViewModel::ReadLeaderTrainingLevel() {
    return _inviteMail->trainintLevel;
}
// The default icon covers both a mail without a sender agent and an agent without an icon.
ferrox::StringRef AllianceInviteMailViewModel::ReadLeaderIconId() {
    const auto& agent = _inviteMail->senderAgent;
    return agent && agent->icon ? agent->icon : ferrox::NewString(kDefaultLeaderIcon);
}
// A mail without a sender agent is shown with the Common rarity.
Rarity AllianceInviteMailViewModel::ReadRarity() {
    const auto& agent = _inviteMail->senderAgent;
    return agent ? agent->rarity : Rarity::Common;
}

// Both requirements, the invite and the order interface, are checked before the screen is blocked,
// so a throw from either check leaves no block behind.
void AllianceInviteMailViewModel::AcceptInvite() {
    const InviteVMRef keep(this);
    InviteStateRef invite = inviteState()->get_value();
    if (!invite)
        ferrox::corlib::ThrowInvalidOperation("[AllianceInviteMailViewModel] inviteState is null");
    auto* orders = dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders*>(_allianceOrders.Get());
    if (!orders)
        ferrox::corlib::ThrowArgumentNull("allianceOrders");
    // The block is taken before the order is sent, so that an answer delivered during the call
    // finds it in place and can release it. It is kept apart from the invites block because the
    // two waits end independently.
    if (_enableScreenCommand)
        m_AcceptBlock = Common::ScreenBlock::Take(_enableScreenCommand);
    // The callback is bound to a counted reference to this view model, not to a bare pointer.
    orders->AllianceAcceptInvite(std::move(invite),
                                 Tarnwick::Game::Operators::ValidationAnswer::Create<
                                     &AllianceInviteMailViewModel::HandleAccepted>(keep));
}

void AllianceInviteMailViewModel::HandleAccepted(
    ferrox::Ref<Tarnwick::Game::Model::Orders::ValidatedResponse> response) {
    const InviteVMRef keep(this);
    // Released first, so the screen is usable again both when the mail is deleted and when the
    // error dialog opens.
    m_AcceptBlock.Release();
    // Success needs a response that is present and Passed. The mail is then deleted and no dialog
    // is shown.
    if (response && response->validationResult == ValidationResult::Passed) {
        DeleteMessage();
        return;
    }
    // A failed order keeps the mail. With no response at all, the dialog shows the text for
    // InvalidArgs; otherwise it shows the text for the result received. The dialog's callback is
    // empty because nothing follows when it closes.
    if (_messageDialogCommand)
        _messageDialogCommand->Invoke(
            Strings::GetString("IDS_ORDER_FAILED"),
            Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(
                response ? response->validationResult : ValidationResult::InvalidArgs),
            System::Action<>::Static([] {}));
}

// Tears down in a fixed order: stop the fetch, give back the screen, unsubscribe, then let the
// base class finish. The local reference keeps the object alive while Terminate runs other code.
void AllianceInviteMailViewModel::OnDestroyed() {
    const InviteVMRef keep(this);
    // An operation that is already finalized is not terminated again.
    if (auto* running = dynamic_cast<IOperation*>(_operation.Get());
        running && running->Status() != OperationStatus::Finalized)
        running->Terminate(nullptr);
    // Whatever the fetch does on its termination, the screen is given back once, here.
    _operation = nullptr;
    // Either block may be empty here, for example when no fetch was started or it was already
    // answered, so Release has to accept an empty block.
    m_InvitesBlock.Release();
    m_AcceptBlock.Release();
    // Unsubscribes with a delegate equal to the one added in New, and only if the digest is of the
    // type that allowed the subscription.
    if (auto* digest = PlayerDigestOf(_playerDigest.Get()))
        digest->remove_OnInvitesChanged(
            System::Action<>::Create<&AllianceInviteMailViewModel::HandleOnInvitesSynced>(keep));
    IAllianceInviteMailViewModel::OnDestroyed();
}

// --- the views

FERROX_DESCRIBE(BaseAllianceMailView) {
    VORN_BASEALLIANCEMAILVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowInfo);
    FERROX_METHOD(builder, ShowRank);
    FERROX_METHOD(builder, ShowName);
}

// The factory is not kept here but passed on to the nested panel, which uses it when it wires
// itself. Call this before a view model reaches that panel, or its banner stays unbound.
void BaseAllianceMailView::Setup(
    ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory) {
    if (allianceInfoView)
        allianceInfoView->Setup(std::move(textureBindingFactory));
}

void BaseAllianceMailView::Wire() {
    // The common mail bindings come first and do not depend on the cast below. A view model of
    // another type keeps those and gets none of the alliance bindings.
    MailMessageView::Wire();
    const ferrox::Ref<IAllianceMailViewModel> vm(
        dynamic_cast<IAllianceMailViewModel*>(get_viewModel().Get()));
    if (!vm)
        return;
    const ferrox::Ref<BaseAllianceMailView> self(this);
    AddBinding(ReadableBinding<InfoRef>::New(
        System::Action<InfoRef>::Create<&BaseAllianceMailView::ShowInfo>(self),
        vm->allianceInfoVM()));
    AddBinding(ReadableBinding<AllyRank>::New(
        System::Action<AllyRank>::Create<&BaseAllianceMailView::ShowRank>(self), vm->senderRank()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&BaseAllianceMailView::ShowName>(self),
        vm->senderTagName()));
}

// Handing over the view model is the whole link to the nested panel, which makes its own bindings
// for name, members and banner.
void BaseAllianceMailView::ShowInfo(InfoRef info) {
    if (allianceInfoView)
        allianceInfoView->set_viewModel(std::move(info));
}
void BaseAllianceMailView::ShowRank(AllyRank rank) {
    SetLiteral(rankLabel, SenderRankName(rank));
}
void BaseAllianceMailView::ShowName(ferrox::StringRef name) {
    SetLabel(nameLabel, std::move(name));
}

FERROX_DESCRIBE(AllianceMailView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCEMAILVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowText);
}

void AllianceMailView::Wire() {
    // The base binds the panel, rank and sender name. The view model is cast again here because
    // the base keeps its typed reference local.
    BaseAllianceMailView::Wire();
    const ferrox::Ref<IAllianceMailViewModel> vm(
        dynamic_cast<IAllianceMailViewModel*>(get_viewModel().Get()));
    if (!vm)
        return;
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceMailView::ShowText>(
            ferrox::Ref<AllianceMailView>(this)),
        vm->mailText()));
}

// Shows the mail in capitals, so "Join us" appears as "JOIN US". The invariant conversion gives
// the same result whatever the player's locale. Null skips the conversion and clears the label.
void AllianceMailView::ShowText(ferrox::StringRef text) {
    SetLiteral(textLabel, text ? System::Strings::ToUpperInvariant(text.Get()) : nullptr);
}

FERROX_DESCRIBE(AllianceInviteMailView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCEINVITEMAILVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowHasInvite);
    FERROX_METHOD(builder, ShowSummary);
    FERROX_METHOD(builder, ShowInviteTitle);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowRarity);
}

// The icon factory is read once, in Wire, while the colour mapper is consulted each time a rarity
// is shown. Set both before wiring so that the first values can use them.
void AllianceInviteMailView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> iconBindingFactory,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _iconBindingFactory = std::move(iconBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void AllianceInviteMailView::Wire() {
    // Calls the general mail wiring directly, so the panel, rank and sender name bindings of
    // BaseAllianceMailView are not made for an invitation.
    MailMessageView::Wire();
    const ferrox::Ref<IAllianceInviteMailViewModel> vm(
        dynamic_cast<IAllianceInviteMailViewModel*>(get_viewModel().Get()));
    if (!vm)
        return;
    const ferrox::Ref<AllianceInviteMailView> self(this);
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&AllianceInviteMailView::ShowHasInvite>(self),
        vm->hasInvite()));
    // The click goes straight to the view model, which checks the invite again; the view only
    // controls whether the button is enabled.
    if (acceptInviteButton)
        AddBinding(UIButtonBinding::Create(
            acceptInviteButton,
            System::Action<>::Create<&IAllianceInviteMailViewModel::AcceptInvite>(vm)));
    // Rejecting runs DeleteMessage, the same step that follows a successful accept. No order is
    // sent from here.
    if (rejectInviteButton)
        AddBinding(UIButtonBinding::Create(
            rejectInviteButton, System::Action<>::Create<&IMailMessageViewModel::DeleteMessage>(
                                    ferrox::Ref<IMailMessageViewModel>(vm))));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceInviteMailView::ShowSummary>(self),
        vm->summary()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceInviteMailView::ShowInviteTitle>(self),
        vm->inviteTitle()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&AllianceInviteMailView::ShowLevel>(self),
        vm->leaderTrainingLevel()));
    // The portrait needs both the factory and the image widget, and a null binding from the
    // factory is skipped.
    if (_iconBindingFactory && AgentImage)
        if (ferrox::Ref<System::Object> portrait = _iconBindingFactory->Invoke(
                vm->leaderIconId().Object(), AgentImage, ferrox::NewString("head")))
            AddBinding(std::move(portrait));
    AddBinding(ReadableBinding<Rarity>::New(
        System::Action<Rarity>::Create<&AllianceInviteMailView::ShowRarity>(self), vm->rarity()));
    // Closing calls Exit rather than DeleteMessage, which sets it apart from rejecting.
    if (closeButton)
        AddBinding(UIButtonBinding::Create(closeButton,
                                           System::Action<>::Create<&IMailMessageViewModel::Exit>(
                                               ferrox::Ref<IMailMessageViewModel>(vm))));
}

// Only the accept button follows this value, so an invitation that is no longer valid can still be
// rejected or closed.
void AllianceInviteMailView::ShowHasInvite(bool has) {
    if (acceptInviteButton)
        acceptInviteButton->set_isEnabled(has);
}
void AllianceInviteMailView::ShowSummary(ferrox::StringRef text) {
    SetLiteral(SummaryLabel, std::move(text));
}
void AllianceInviteMailView::ShowInviteTitle(ferrox::StringRef text) {
    SetLiteral(inviteTitleLabel, std::move(text));
}
// The level is shown as plain decimal digits, so 12 becomes "12".
void AllianceInviteMailView::ShowLevel(std::int32_t level) {
    SetLabel(LeaderTrainingLevelLabel, ferrox::NewString(std::to_string(level)));
}
// Without a mapper the frame keeps the colour it already has.
void AllianceInviteMailView::ShowRarity(Rarity rarity) {
    if (RarityFrame && _rarityToColor)
        RarityFrame->set_color(_rarityToColor->Invoke(rarity));
}

// Abstract view models and the base view are listed before the classes that build on them; put new
// classes in the same order.
void RegisterAllianceMailClasses(ferrox::Image& image) {
    const char* ns = kAllianceMailNamespace;
    ferrox::RegisterClass<AllianceInfoMailViewModel>(image, ns);
    ferrox::RegisterClass<IAllianceMailViewModel>(image, ns);
    ferrox::RegisterClass<AllianceMailViewModel>(image, ns);
    ferrox::RegisterClass<IAllianceInviteMailViewModel>(image, ns);
    ferrox::RegisterClass<AllianceInviteMailViewModel>(image, ns);
    ferrox::RegisterClass<BaseAllianceMailView>(image, ns);
    ferrox::RegisterClass<AllianceMailView>(image, ns);
    ferrox::RegisterClass<AllianceInviteMailView>(image, ns);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Alliance::MailMessage
