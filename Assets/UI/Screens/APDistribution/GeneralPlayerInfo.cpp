/*
 * Turns the play rules and alliance digest into readable values and shows them in the profile's
 * head. The view model listens to both sources through HandleChanged, and each cached getter is
 * backed by a Read method that queries the source afresh. The view's Wire binds those values to
 * Show methods, which tolerate missing widgets and null text. The motto runs the other way: the
 * input writes it into a shared holder, FilterMotto rewrites it there, and OnSubmit sends it
 * through SubmitMotto and then refreshes the displayed line.
 */
#include "UI/Screens/APDistribution/GeneralPlayerInfo.h"

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Model/Reference/PlayerClasses/PlayerClassRefs.h"
#include "Game/Model/Reference/Pvp/PvpRefs.h"
#include "Game/Operators/Chat/ChatSeams.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/LabelMarkup.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace M = Tarnwick::Game::Model;
namespace Bindings = UIIoC::Common::Views::Bindings;
using M::Rules::PlayRules;
using UIIoC::Common::ViewModels::ValueHolder;
using InfoRef = ferrox::Ref<GeneralPlayerInfoViewModel>;
using ViewRef = ferrox::Ref<GeneralPlayerInfoView>;

namespace {

// Fields hold plain objects, so the type is recovered at each use. Null and an object of another
// type both end in a null reference.
PlayRules& InfoRules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Null becomes an empty string, so callers can pass the result on without a check.
ferrox::StringRef Upper(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// The one path by which the Show methods write labels: a missing label is skipped, and null text
// clears the label instead of being passed on.
void SetText(const ferrox::Ref<VORN_GPI_LABEL>& label, ferrox::StringRef text) {
    if (label)
        label->set_nonLocalizedText(text ? std::move(text) : ferrox::NewString(""));
}

ferrox::StringRef Digits(std::int32_t value) {
    return ferrox::NewString(std::to_string(value).c_str());
}

} // namespace

ferrox::StringRef ShownLiterally(const ferrox::StringRef& text) {
    if (!text)
        return nullptr;
    // Works on UTF-16 text from end to end, so no conversion touches the characters.
    return ferrox::NewStringUtf16(Vorn::UI::Widgets::EscapeMarkup(text->View()));
}

FERROX_DESCRIBE(IGeneralPlayerInfoViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(GeneralPlayerInfoViewModel) {
    VORN_GENERALPLAYERINFOVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SubmitMotto);
    FERROX_METHOD(builder, ShowHelp);
}
FERROX_DESCRIBE(GeneralPlayerInfoView){VORN_GENERALPLAYERINFOVIEW_FIELDS(FERROX_RECORD_FIELD)}

// Checks the required arguments before creating anything, so a failed call leaves no subscription
// behind. The filter and the digest are not checked, because their users cope without them.
InfoRef GeneralPlayerInfoViewModel::New(ferrox::Ref<System::Object> info,
                                        ferrox::Ref<System::Object> orders,
                                        ferrox::Ref<System::Object> profanityFilter,
                                        ferrox::Ref<System::Object> digest,
                                        ferrox::Ref<System::Action<>> showHelp) {
    // The cast yields null for a null argument and for one of the wrong type, so both are reported
    // as a null argument.
    if (!dynamic_cast<PlayRules*>(info.Get()))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!showHelp)
        ferrox::corlib::ThrowArgumentNull("showHelp");
    InfoRef vm = ferrox::New<GeneralPlayerInfoViewModel>();
    vm->_motto = ValueHolder<ferrox::StringRef>::New();
    vm->_info = std::move(info);
    vm->_orders = std::move(orders);
    vm->_profanityFilter = std::move(profanityFilter);
    vm->_digest = std::move(digest);
    vm->_showHelp = std::move(showHelp);
    // One delegate serves both sources: a change of play state and a synced alliance summary each
    // lead to HandleChanged.
    auto changed = System::Action<>::Create<&GeneralPlayerInfoViewModel::HandleChanged>(vm);
    InfoRules(vm->_info).add_OnSomeStateChanged(changed);
    if (auto* alliance = dynamic_cast<Services::IAllianceDigest*>(vm->_digest.Get()))
        alliance->add_OnSummarySynced(changed);
    // Set before FilterMotto is attached, so loading the stored motto does not run the filter;
    // only later changes do.
    vm->_motto->set_value(InfoRules(vm->_info).GetPlayerMotto());
    vm->_motto->add_onValueChanged(
        System::Action<>::Create<&GeneralPlayerInfoViewModel::FilterMotto>(vm));
    return vm;
}

// Undoes the subscriptions made in New. The guards let it run on a view model whose fields were
// never filled.
void GeneralPlayerInfoViewModel::OnDestroyed() {
    InfoRef keep(this);
    // A new delegate, not the one New added, so removal has to match by target and method rather
    // than by identity.
    auto changed = System::Action<>::Create<&GeneralPlayerInfoViewModel::HandleChanged>(keep);
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(changed);
    if (auto* alliance = dynamic_cast<Services::IAllianceDigest*>(_digest.Get()))
        alliance->remove_OnSummarySynced(changed);
    if (_motto)
        _motto->remove_onValueChanged(
            System::Action<>::Create<&GeneralPlayerInfoViewModel::FilterMotto>(keep));
    // The base class goes last, after the sources can no longer call back.
    IGeneralPlayerInfoViewModel::OnDestroyed();
}

// Generates a getter that hands Cache a delegate to the Read method instead of a finished value,
// so the value can be read again after a change. A new shown value needs a line here, a Read
// method and the virtual in the interface.
#define VORN_GPI_CACHED(Type_, Getter_, Reader_)                                                   \
    InfoValue<Type_> GeneralPlayerInfoViewModel::Getter_() {                                       \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&GeneralPlayerInfoViewModel::Reader_>(InfoRef(this)));     \
    }
VORN_GPI_CACHED(ferrox::StringRef, leaderIconId, ReadLeaderIcon)
VORN_GPI_CACHED(std::int32_t, leaderTier, ReadLeaderTier)
VORN_GPI_CACHED(ferrox::StringRef, playerName, ReadName)
VORN_GPI_CACHED(std::int32_t, playerLevel, ReadLevel)
VORN_GPI_CACHED(ferrox::StringRef, allianceName, ReadAlliance)
VORN_GPI_CACHED(ferrox::StringRef, factionName, ReadFactionName)
VORN_GPI_CACHED(ferrox::StringRef, factionIconId, ReadFactionIcon)
VORN_GPI_CACHED(std::int32_t, availableAp, ReadPoints)
VORN_GPI_CACHED(std::int32_t, tarnwickRank, ReadRank)
VORN_GPI_CACHED(ferrox::StringRef, tarnwickRankIcon, ReadRankIcon)
VORN_GPI_CACHED(ferrox::StringRef, className, ReadClassName)
VORN_GPI_CACHED(ferrox::StringRef, classIcon, ReadClassIcon)
#undef VORN_GPI_CACHED

ferrox::StringRef GeneralPlayerInfoViewModel::ReadLeaderIcon() {
    // Both the leader and its agentRef may be missing; either case gives an empty id.
    auto leader = InfoRules(_info).GetActiveTeamLeader();
    return leader && leader->agentRef ? leader->agentRef->icon : ferrox::NewString("");
}
std::int32_t GeneralPlayerInfoViewModel::ReadLeaderTier() {
    auto leader = InfoRules(_info).GetActiveTeamLeader();
    // Without a leader the tier is 0, which ShowTier displays as the digit 0.
    return leader ? PlayRules::GetTrainingLevel(leader.Get()) : 0;
}
ferrox::StringRef GeneralPlayerInfoViewModel::ReadName() {
    return InfoRules(_info).GetPlayerNickname();
}
std::int32_t GeneralPlayerInfoViewModel::ReadLevel() {
    return InfoRules(_info).GetPlayerLevel();
}
ferrox::StringRef GeneralPlayerInfoViewModel::ReadAlliance() {
    auto* alliance = dynamic_cast<Services::IAllianceDigest*>(_digest.Get());
    // HasValidSummary is asked before GetInfo. No digest, no valid summary and no info all give an
    // empty name.
    if (!alliance || !alliance->HasValidSummary())
        return ferrox::NewString("");
    auto rules = alliance->GetInfo();
    return rules ? rules->GetDisplayName() : ferrox::NewString("");
}
ferrox::StringRef GeneralPlayerInfoViewModel::ReadFactionName() {
    auto faction = InfoRules(_info).GetActiveFaction();
    return faction ? faction->get_name() : ferrox::NewString("");
}
ferrox::StringRef GeneralPlayerInfoViewModel::ReadFactionIcon() {
    auto faction = InfoRules(_info).GetActiveFaction();
    return faction ? faction->icon : ferrox::NewString("");
}
std::int32_t GeneralPlayerInfoViewModel::ReadPoints() {
    return InfoRules(_info).GetAttributePoints();
}
std::int32_t GeneralPlayerInfoViewModel::ReadRank() {
    return InfoRules(_info).GetPlayerBattleRank();
}
ferrox::StringRef GeneralPlayerInfoViewModel::ReadRankIcon() {
    // Goes through ReadRank, so the icon is looked up for the same rank number that is shown as
    // text.
    auto rank = InfoRules(_info).GetInfluenceRankByRank(ReadRank());
    return rank ? rank->icon : ferrox::NewString("");
}
ferrox::StringRef GeneralPlayerInfoViewModel::ReadClassName() {
    auto playerClass = InfoRules(_info).GetActivePlayerClass();
    // The one name here that falls back to a visible text: with no class chosen the label shows
    // the localized "not selected" string, which ShowClass then uppercases.
    return playerClass ? playerClass->get_name()
                       : Localization::Strings::GetString("IDS_NOT_SELECTED");
}
ferrox::StringRef GeneralPlayerInfoViewModel::ReadClassIcon() {
    auto playerClass = InfoRules(_info).GetActivePlayerClass();
    // A class without an icon counts the same as no class: the empty result makes ShowClassIcon
    // hide the sprite.
    return playerClass && playerClass->icon ? playerClass->icon : ferrox::NewString("");
}

// Runs on changes of _motto and writes the result back to that same holder, so the bound input and
// SubmitMotto both work with filtered text. Without a filter the text stays as typed.
void GeneralPlayerInfoViewModel::FilterMotto() {
    if (auto* filter =
            dynamic_cast<Tarnwick::Game::Operators::IProfanityFilter*>(_profanityFilter.Get()))
        _motto->set_value(filter->FilterText(_motto->get_value()));
}

// Sends nothing when the motto is null, empty or only white space, so a blank line cannot replace
// the player's motto this way.
void GeneralPlayerInfoViewModel::SubmitMotto() {
    ferrox::StringRef text = _motto->get_value();
    if (!text)
        return;
    ferrox::StringRef trimmed = System::Strings::Trim(text.Get());
    if (!trimmed || trimmed->GetLength() == 0)
        return;
    // The reference cast would throw on a wrong type, but New has already refused such an object.
    // Only the sent copy is trimmed: "  Hold fast " goes out as "Hold fast" while _motto keeps its
    // spaces.
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).ChangeMotto(trimmed);
}

void GeneralPlayerInfoViewModel::ShowHelp() {
    _showHelp->Invoke();
}

// ---- view

ViewRef GeneralPlayerInfoView::Setup(ferrox::Ref<System::Object> iconBindingFactory,
                                     ferrox::Ref<System::Object> factionsIconFactory) {
    // Kept as plain objects; Wire casts them and leaves out a picture whose factory does not
    // match.
    _iconBindingFactory = std::move(iconBindingFactory);
    _factionsIconFactory = std::move(factionsIconFactory);
    return ViewRef(this);
}

void GeneralPlayerInfoView::ShowName(ferrox::StringRef name) {
    SetText(playerName, std::move(name));
}
void GeneralPlayerInfoView::ShowLevel(std::int32_t level) {
    SetText(playerLevel, Localization::Strings::GetStringFormat("IDS_LEVEL_X", {level}));
}
// Uppercased before escaping, so the escaping is applied last and case conversion cannot alter
// what it inserted.
void GeneralPlayerInfoView::ShowAlliance(ferrox::StringRef name) {
    // Another player's text: shown as written, never as markup.
    SetText(playerAlliance, ShownLiterally(Upper(name)));
}
void GeneralPlayerInfoView::ShowFaction(ferrox::StringRef name) {
    SetText(factionName, Upper(name));
}
void GeneralPlayerInfoView::ShowPoints(std::int32_t points) {
    SetText(availablePoints, Digits(points));
}
void GeneralPlayerInfoView::ShowTier(std::int32_t tier) {
    SetText(agentTier, Digits(tier));
}
void GeneralPlayerInfoView::ShowClass(ferrox::StringRef name) {
    SetText(className, Upper(name));
}
void GeneralPlayerInfoView::ShowClassIcon(ferrox::StringRef icon) {
    if (!classIcon)
        return;
    const bool shown = icon && icon->GetLength() > 0;
    // An empty icon hides the whole object, and the old sprite name stays on it. A later non-empty
    // icon shows it again and sets the new name.
    classIcon->get_gameObject()->SetActive(shown);
    if (shown)
        classIcon->set_spriteName(icon);
}
void GeneralPlayerInfoView::ShowRank(std::int32_t rank) {
    const ferrox::StringRef caption = Localization::Strings::GetString("IDS_RANK");
    // Joins caption and number with a space: "Rank" and 7 give "Rank 7". A missing caption counts
    // as empty, leaving " 7".
    SetText(tarnwickRank, ferrox::NewString((caption ? caption->ToUtf8() : std::string()) + " " +
                                            std::to_string(rank)));
}
void GeneralPlayerInfoView::ShowRankIcon(ferrox::StringRef icon) {
    if (tarnwickRankIcon)
        tarnwickRankIcon->set_spriteName(icon ? icon : ferrox::NewString(""));
}

// Copies the motto into the display line, either in quotes or as a localized prompt when there is
// none. It is called from Wire and OnSubmit, not bound to the motto, so typing does not change
// this line until submission.
void GeneralPlayerInfoView::UpdateMotto() {
    const ferrox::Ref<IGeneralPlayerInfoViewModel> vm = get_viewModel();
    // Tolerates an absent view model, which then shows the prompt.
    ferrox::StringRef motto = vm ? vm->motto()->get_value() : nullptr;
    if (!motto || motto->GetLength() == 0) {
        SetText(fakeMottoInput,
                Localization::Strings::GetString("IDS_TAP_CHANGE_TO_ENTER_YOUR_MOTTO"));
        return;
    }
    // Others read the motto: shown as written, never as markup.
    SetText(fakeMottoInput, ferrox::NewString("\"" + ShownLiterally(motto)->ToUtf8() + "\""));
}

void GeneralPlayerInfoView::OnSubmit() {
    if (const ferrox::Ref<IGeneralPlayerInfoViewModel> vm = get_viewModel())
        vm->SubmitMotto();
    // Refreshes even if SubmitMotto sent nothing, so the line matches what the holder now
    // contains.
    UpdateMotto();
}

// Expects a view model to be present, since it is used without a check. The optional widgets and
// factories are each tested before their binding is made.
void GeneralPlayerInfoView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<IGeneralPlayerInfoViewModel> vm = get_viewModel();
    using Asset = UIIoC::Game::Common::Asset::AgentIconBindingFactory;
    using Icons = UIIoC::Game::Common::Asset::IconBindingFactory;
    // The factory makes the binding between the icon id and the texture; a null result adds
    // nothing.
    if (auto* portrait = dynamic_cast<Asset*>(_iconBindingFactory.Get()))
        if (ferrox::Ref<System::Object> binding = portrait->Invoke(
                vm->leaderIconId().Object(), agentImage, ferrox::NewString("head")))
            AddBinding(std::move(binding));
    if (auto* emblem = dynamic_cast<Icons*>(_factionsIconFactory.Get()))
        if (ferrox::Ref<System::Object> binding = emblem->Invoke(
                vm->factionIconId().Object(), factionIcon, ferrox::NewString("head")))
            AddBinding(std::move(binding));
// Ties one readable value of the view model to one Show method. The value type must match that
// method's parameter.
#define VORN_GPI_BIND(Type_, Show_, Value_)                                                        \
    AddBinding(Bindings::ReadableBinding<Type_>::New(                                              \
        System::Action<Type_>::Create<&GeneralPlayerInfoView::Show_>(self), vm->Value_()))
    VORN_GPI_BIND(ferrox::StringRef, ShowClassIcon, classIcon);
    VORN_GPI_BIND(ferrox::StringRef, ShowName, playerName);
    VORN_GPI_BIND(std::int32_t, ShowLevel, playerLevel);
    VORN_GPI_BIND(ferrox::StringRef, ShowAlliance, allianceName);
    VORN_GPI_BIND(ferrox::StringRef, ShowFaction, factionName);
    if (mottoInput) {
        using Input = Bindings::UIInputBinding<ferrox::Ref<System::String>>;
        // Both sides are strings, so the converters return their argument unchanged. With OnChange
        // each edit reaches the holder and thereby FilterMotto, without waiting for submission.
        AddBinding(
            Input::New(vm->motto(), mottoInput,
                       Input::ToText::Static([](ferrox::Ref<System::String> s) { return s; }),
                       Input::FromText::Static([](ferrox::Ref<System::String> s) { return s; }),
                       Bindings::UpdateEvent::OnChange));
    }
    VORN_GPI_BIND(std::int32_t, ShowPoints, availableAp);
    VORN_GPI_BIND(std::int32_t, ShowTier, leaderTier);
    VORN_GPI_BIND(ferrox::StringRef, ShowClass, className);
    VORN_GPI_BIND(std::int32_t, ShowRank, tarnwickRank);
    VORN_GPI_BIND(ferrox::StringRef, ShowRankIcon, tarnwickRankIcon);
#undef VORN_GPI_BIND
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IGeneralPlayerInfoViewModel::ShowHelp>(vm)));
    // Called by hand because no binding feeds the display line.
    UpdateMotto();
    if (mottoInput)
        _eventDelegate =
            EventDelegate::Add(mottoInput->OnSubmitList().Get(),
                               System::Action<>::Create<&GeneralPlayerInfoView::OnSubmit>(self));
}

// Unhooked with every unwiring (not only at destruction): an unwired view's input leaves the
// shown motto line alone.
void GeneralPlayerInfoView::Unwire() {
    if (mottoInput && _eventDelegate)
        EventDelegate::Remove(mottoInput->OnSubmitList().Get(), _eventDelegate.Get());
    // Cleared so that a second Unwire, or one without a preceding Wire, removes nothing.
    _eventDelegate = nullptr;
}

// The abstract base is registered ahead of the view model derived from it.
void RegisterGeneralPlayerInfoClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IGeneralPlayerInfoViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<GeneralPlayerInfoViewModel>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<GeneralPlayerInfoView>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
