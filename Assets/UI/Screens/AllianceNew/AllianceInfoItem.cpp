/*
 * Shows one alliance as a row with its name, level, banner, rank icon, members, joining policy and
 * requirements, and opens that alliance's screen when the row's button is pressed. The view model
 * reads from an alliance digest, returns fallback values until a valid summary is there, and
 * signals its readables when the digest reports a sync. The view's Wire ties those readables to
 * the Show methods, which build the label texts and skip widgets that are not set. The
 * registration supplies container factories for both halves; MakeRowView places a row under a
 * parent, and GiveBackRowView detaches it and hands it to a disposer.
 */
#include "UI/Screens/AllianceNew/AllianceInfoItem.h"

#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using ItemVMRef = ferrox::Ref<AllianceInfoItemViewModel>;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using Localization::Strings;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;

constexpr const char* kItemPrefab = "AllianceInfoItemViewNew";

// Writes the text as already finished, so translated parts have to be looked up by the caller
// first. An absent label is skipped.
void SetItemText(const ferrox::Ref<Label>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text));
}
// Turns a null string into empty text, so the results can be joined without further checks.
std::string ItemUtf8(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}
void Activate(const ferrox::Ref<OndraEngine::GameObject>& go, bool on) {
    if (go)
        go->SetActive(on);
}
} // namespace

FERROX_DESCRIBE(IAllianceInfoItemViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
// Apart from Open, the methods recorded here are the readers that VORN_ITEM_CACHED binds and the
// handler of the digest's sync event. A new reader needs a line here and one in the macro's list.
FERROX_DESCRIBE(AllianceInfoItemViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCEINFOITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Open);
    FERROX_METHOD(builder, ReadIcon);
    FERROX_METHOD(builder, ReadRankIcon);
    FERROX_METHOD(builder, ReadAllianceName);
    FERROX_METHOD(builder, ReadAllianceBattleRank);
    FERROX_METHOD(builder, ReadMembersCount);
    FERROX_METHOD(builder, ReadMembersCap);
    FERROX_METHOD(builder, ReadRecruitmentExclusivity);
    FERROX_METHOD(builder, ReadIsLocked);
    FERROX_METHOD(builder, ReadRequiredBattleRank);
    FERROX_METHOD(builder, ReadRequiredMemberLevel);
    FERROX_METHOD(builder, ReadAllianceLevel);
    FERROX_METHOD(builder, HandleSummarySynced);
}

ItemVMRef AllianceInfoItemViewModel::New(ObjectRef digest,
                                         ferrox::Ref<OpenAlliance> showAllianceScreen) {
    // The cast gives null both for a null digest and for an object that is not an IAllianceDigest,
    // so either one raises the argument exception before anything is subscribed.
    auto* alliance = dynamic_cast<Services::IAllianceDigest*>(digest.Get());
    if (!alliance)
        ferrox::corlib::ThrowArgumentNull("digest");
    ItemVMRef vm = ferrox::New<AllianceInfoItemViewModel>();
    // After the move the local raw pointer is still good, because the view model now holds the
    // reference that keeps the digest alive.
    vm->_digest = std::move(digest);
    vm->_showAllianceScreen = std::move(showAllianceScreen);
    // Subscribing comes before the request below, so an answer that arrives at once is not missed.
    alliance->add_OnSummarySynced(
        System::Action<>::Create<&AllianceInfoItemViewModel::HandleSummarySynced>(vm));
    if (!alliance->HasValidSummary())
        alliance->RequestSummary();
    return vm;
}

// The reference cast would throw on a wrong type, but New has already tested the same object. Call
// it only when _digest is set, which New guarantees and OnDestroyed checks for itself.
Services::IAllianceDigest& AllianceInfoItemViewModel::Digest() {
    return dynamic_cast<Services::IAllianceDigest&>(*_digest);
}
// Both halves are needed: the readers go straight through GetInfo(), which would be a null
// dereference if only the summary flag were tested.
bool AllianceInfoItemViewModel::Valid() {
    return Digest().HasValidSummary() && Digest().GetInfo();
}

// Builds a getter that passes Cache a delegate bound to the matching reader. For example, the line
// with icon and ReadIcon becomes ItemReadable<StringRef> AllianceInfoItemViewModel::icon(), whose
// value comes from ReadIcon(). The delegate holds a reference to this view model.
#define VORN_ITEM_CACHED(Type_, Name_, Read_)                                                      \
    ItemReadable<Type_> AllianceInfoItemViewModel::Name_() {                                       \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&AllianceInfoItemViewModel::Read_>(ItemVMRef(this)));      \
    }
VORN_ITEM_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_ITEM_CACHED(ferrox::StringRef, rankIcon, ReadRankIcon)
VORN_ITEM_CACHED(ferrox::StringRef, allianceName, ReadAllianceName)
VORN_ITEM_CACHED(std::int32_t, allianceBattleRank, ReadAllianceBattleRank)
VORN_ITEM_CACHED(std::int32_t, membersCount, ReadMembersCount)
VORN_ITEM_CACHED(std::int32_t, membersCap, ReadMembersCap)
VORN_ITEM_CACHED(RecruitmentPolicy, recruitmentExclusivity, ReadRecruitmentExclusivity)
VORN_ITEM_CACHED(bool, isLocked, ReadIsLocked)
VORN_ITEM_CACHED(std::int32_t, requiredBattleRank, ReadRequiredBattleRank)
VORN_ITEM_CACHED(std::int32_t, requiredMemberLevel, ReadRequiredMemberLevel)
VORN_ITEM_CACHED(std::int32_t, allianceLevel, ReadAllianceLevel)
#undef VORN_ITEM_CACHED

ferrox::StringRef AllianceInfoItemViewModel::ReadIcon() {
    // No summary and an empty banner name both end as null, so a consumer has only one "no banner"
    // case to handle.
    if (!Valid())
        return nullptr;
    ferrox::StringRef banner = Digest().GetInfo()->GetBanner();
    return banner && banner->GetLength() > 0 ? banner : ferrox::StringRef();
}
ferrox::StringRef AllianceInfoItemViewModel::ReadRankIcon() {
    // Tests only the info, not Valid(). With info present but no valid summary,
    // ReadAllianceBattleRank() returns 1, so the icon is that of the league for rank 1.
    auto info = Digest().GetInfo();
    if (!info)
        return nullptr;
    auto league = info->GetLeagueByRank(ReadAllianceBattleRank());
    return league ? league->icon : ferrox::StringRef();
}
ferrox::StringRef AllianceInfoItemViewModel::ReadAllianceName() {
    // Gives an empty string rather than null before the summary. Ranks and levels fall back to 1
    // in the same state, counts and requirements to 0.
    return Valid() ? Digest().GetInfo()->GetDisplayName() : ferrox::NewString("");
}
std::int32_t AllianceInfoItemViewModel::ReadAllianceBattleRank() {
    return Valid() ? Digest().GetInfo()->GetBattleRank() : 1;
}
std::int32_t AllianceInfoItemViewModel::ReadMembersCount() {
    return Valid() ? Digest().GetInfo()->GetMembersCount() : 0;
}
std::int32_t AllianceInfoItemViewModel::ReadMembersCap() {
    return Valid() ? Digest().GetInfo()->GetEffectiveMaxAllies() : 0;
}
RecruitmentPolicy AllianceInfoItemViewModel::ReadRecruitmentExclusivity() {
    // Passes the digest on without a Valid() test of its own, so the policy for an alliance
    // without a summary is whatever the helper decides.
    return RecruitmentExclusivityHelper::GetRecruitmentExclusivity(&Digest());
}
bool AllianceInfoItemViewModel::ReadIsLocked() {
    // Derived from the policy instead of being stored, so the row's locked colours and its policy
    // display cannot disagree.
    return ReadRecruitmentExclusivity() == RecruitmentPolicy::Closed;
}
std::int32_t AllianceInfoItemViewModel::ReadRequiredBattleRank() {
    return Valid() ? Digest().GetInfo()->GetBattleRankRequired() : 0;
}
std::int32_t AllianceInfoItemViewModel::ReadRequiredMemberLevel() {
    return Valid() ? Digest().GetInfo()->GetPlayerLevelRequired() : 0;
}
std::int32_t AllianceInfoItemViewModel::ReadAllianceLevel() {
    return Valid() ? Digest().GetInfo()->GetLevel() : 1;
}

void AllianceInfoItemViewModel::Open() {
    // A press before the summary has arrived does nothing. The info is not needed here, as the
    // digest itself is what gets passed on.
    if (!Digest().HasValidSummary())
        return;
    // The local reference keeps the delegate alive during the call, even if opening the screen
    // tears down this row's view model.
    if (ferrox::Ref<OpenAlliance> open = _showAllianceScreen)
        open->Invoke(_digest);
}

void AllianceInfoItemViewModel::HandleSummarySynced() {
    // Does not name any value: one sync may change all of them, from the name to the requirements.
    SignalStuffThatChanged();
}

void AllianceInfoItemViewModel::OnDestroyed() {
    // Removes the handler with a newly made delegate, which works because delegates are matched by
    // target and method, not by identity. Without this the digest would go on calling a destroyed
    // view model. The base clean-up runs last.
    if (_digest)
        Digest().remove_OnSummarySynced(
            System::Action<>::Create<&AllianceInfoItemViewModel::HandleSummarySynced>(
                ItemVMRef(this)));
    IAllianceInfoItemViewModel::OnDestroyed();
}

// --- the view

FERROX_DESCRIBE(AllianceInfoItemView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCEINFOITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowPolicy);
    FERROX_METHOD(builder, ShowFirstLine);
    FERROX_METHOD(builder, ShowRankIcon);
    FERROX_METHOD(builder, ShowMembers);
    FERROX_METHOD(builder, ShowRequirements);
}

void AllianceInfoItemView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> factory) {
    _textureBindingFactory = std::move(factory);
}

// The isLocked readable goes into three of the bindings as an extra value, because those texts
// choose their colours by it; a change of the lock alone has to rebuild them. The argument types
// and their order must match the Show method of each binding.
void AllianceInfoItemView::Wire() {
    const ferrox::Ref<AllianceInfoItemView> self(this);
    const ferrox::Ref<IAllianceInfoItemViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<RecruitmentPolicy>::New(
        System::Action<RecruitmentPolicy>::Create<&AllianceInfoItemView::ShowPolicy>(self),
        vm->recruitmentExclusivity()));
    AddBinding(ReadableBinding<ferrox::StringRef, std::int32_t, bool>::New(
        System::Action<ferrox::StringRef, std::int32_t,
                       bool>::Create<&AllianceInfoItemView::ShowFirstLine>(self),
        vm->allianceName(), vm->allianceLevel(), vm->isLocked()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceInfoItemView::ShowRankIcon>(self),
        vm->rankIcon()));
    // The banner is optional twice over: without a factory or a Banner widget nothing is created,
    // and a factory that returns null adds no binding.
    if (_textureBindingFactory && Banner)
        if (ObjectRef texture = _textureBindingFactory->Invoke(vm->icon().Object(), Banner,
                                                               ferrox::NewString("Banners/")))
            AddBinding(std::move(texture));
    AddBinding(ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t,
                       bool>::Create<&AllianceInfoItemView::ShowMembers>(self),
        vm->membersCount(), vm->membersCap(), vm->isLocked()));
    AddBinding(ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t,
                       bool>::Create<&AllianceInfoItemView::ShowRequirements>(self),
        vm->requiredMemberLevel(), vm->requiredBattleRank(), vm->isLocked()));
    // The button is bound straight to the view model's Open, with no view method between them, so
    // the test for a valid summary lives there.
    if (OpenButton)
        AddBinding(UIButtonBinding::Create(
            OpenButton, System::Action<>::Create<&IAllianceInfoItemViewModel::Open>(vm)));
}

OndraEngine::Color AllianceInfoItemView::PolicyToColor(RecruitmentPolicy policy) {
    switch (policy) {
    case RecruitmentPolicy::Open:
        return FreeForJoinColor;
    case RecruitmentPolicy::Apply:
        return ByApplicationColor;
    case RecruitmentPolicy::Invite:
        return ByInviteColor;
    case RecruitmentPolicy::Closed:
        return PrivateColor;
    }
    // Reached only by a value outside the four cases. The switch has no default, which lets a
    // compiler warn when a policy is added without a colour.
    ferrox::Throw<System::NotImplementedException>("Unknown application policy.");
}

// Exactly one of the four mode groups is on for a known policy. The two backgrounds exclude each
// other by the same test against Closed, so Invite, for example, shows InvitesModeGroup on
// NormalBackground.
void AllianceInfoItemView::ShowPolicy(RecruitmentPolicy policy) {
    SetItemText(
        ApplicationPolicyLabel,
        ItemUtf8(Strings::GetString(RecruitmentExclusivityHelper::PolicyTextKey(policy)).Get()));
    if (ApplicationPolicySprite)
        ApplicationPolicySprite->set_color(PolicyToColor(policy));
    Activate(OpenModeGroup, policy == RecruitmentPolicy::Open);
    Activate(ApplicationModeGroup, policy == RecruitmentPolicy::Apply);
    Activate(InvitesModeGroup, policy == RecruitmentPolicy::Invite);
    Activate(ClosedModeGroup, policy == RecruitmentPolicy::Closed);
    Activate(NormalBackground, policy != RecruitmentPolicy::Closed);
    Activate(ClosedBackground, policy == RecruitmentPolicy::Closed);
}

// Name and level form one label with a colour tag around each part, closed by "[-]". For "Wolves",
// unlocked, the text is "[ffffff]WOLVES[-] [39a2fa]", then the translated level text, then "[-]".
// Only the name goes through Literal, as it is the part typed by players; the tags must stay
// outside that call or they would no longer act as tags.
void AllianceInfoItemView::ShowFirstLine(ferrox::StringRef name, std::int32_t level, bool locked) {
    // Upper case over every letter, not only ASCII: names are typed in any script.
    const std::string upper =
        name ? ItemUtf8(System::Strings::ToUpperInvariant(name.Get()).Get()) : std::string();
    const std::string lvl =
        ItemUtf8(Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {level}).Get());
    SetItemText(AllianceFirstLineLabel,
                std::string("[") + (locked ? "000982" : "ffffff") + "]" +
                    ItemUtf8(Literal(ferrox::NewString(upper).Get()).Get()) + "[-] [" +
                    (locked ? "000982" : "39a2fa") + "]" + lvl + "[-]");
}

// A null icon becomes an empty sprite name, which replaces the icon of an earlier value instead of
// leaving it in place.
void AllianceInfoItemView::ShowRankIcon(ferrox::StringRef icon) {
    if (RankIcon)
        RankIcon->set_spriteName(icon ? icon : ferrox::StringRef(ferrox::NewString("")));
}

// Only the slash and the cap sit inside the colour and "[sub]" tags; the count keeps the label's
// own colour. With 12 of 50 and no lock the text is "12[fdc900][sub]/50[/sub][-]".
void AllianceInfoItemView::ShowMembers(std::int32_t count, std::int32_t cap, bool locked) {
    SetItemText(MembersCountLabel, std::to_string(count) + "[" + (locked ? "000000" : "fdc900") +
                                       "][sub]/" + std::to_string(cap) + "[/sub][-]");
}

// Level comes first and battle rank second, both std::int32_t, so swapping them here or in Wire
// would compile and show the wrong numbers. With level 5 and rank 3, the values appear as "5+" and
// "3+", with the plus marking a minimum.
void AllianceInfoItemView::ShowRequirements(std::int32_t level, std::int32_t battleRank,
                                            bool locked) {
    // Three colours, each with a locked variant: c2 for the heading and the slash, c3 for the
    // captions, c4 for the numbers.
    const std::string c2 = locked ? "00ffff" : "ffffff";
    const std::string c3 = locked ? "ffffff" : "438ad9";
    const std::string c4 = locked ? "000000" : "fdc900";
    SetItemText(RequirementsLabel,
                "[" + c2 + "]" + ItemUtf8(Strings::GetString("IDS_REQUIRED").Get()) + "[-] [" + c3 +
                    "]" + ItemUtf8(Strings::GetString("IDS_LEVEL").Get()) + ":[-] [" + c4 + "]" +
                    std::to_string(level) + "+[-] [" + c2 + "]/[-] [" + c3 + "]" +
                    ItemUtf8(Strings::GetString("IDS_BATTLE_RANK").Get()) + ":[-] [" + c4 + "]" +
                    std::to_string(battleRank) + "+[-]");
}

// --- the registration

FERROX_DESCRIBE(AllianceItemInfoRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// Registers factories, not finished objects, so each Invoke yields a new view model or view. The
// navigation command is resolved inside the innermost function, at the moment a row is opened, so
// creating rows does not need it.
void AllianceItemInfoRegistration::Register(DI::Container* container) {
    container->Register<AllianceInfoItemViewModelFactory>([](CRef c) {
        return AllianceInfoItemViewModelFactory::Bind(c, [](DI::Container* c, ObjectRef digest) {
            auto open = OpenAlliance::Bind(CRef(c), [](DI::Container* c, ObjectRef alliance) {
                c->Resolve<Common::NavigateToAllianceScreen>()->Invoke(std::move(alliance));
            });
            return ObjectRef(AllianceInfoItemViewModel::New(std::move(digest), std::move(open)));
        });
    });
    container->Register<AllianceInfoItemViewFactory>([](CRef c) {
        return AllianceInfoItemViewFactory::Bind(c, [](DI::Container* c) -> ObjectRef {
            auto view = Common::RegistrationTools::Spawn<AllianceInfoItemView>(
                CRef(c), ferrox::NewString(kItemPrefab));
            // TryResolve lets the row be built without a texture factory; Wire then leaves the
            // banner unbound. Setup runs straight after the spawn so that the factory is there for
            // wiring.
            view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
            return view;
        });
    });
}

// Looks up the registered factory on each call instead of once at creation, so it can be handed
// out before the registration has run.
ferrox::Ref<AllianceInfoItemViewFactory> ResolvingRowViewFactory(DI::Container* c) {
    return AllianceInfoItemViewFactory::Bind(CRef(c), [](DI::Container* c) -> ObjectRef {
        return c->Resolve<AllianceInfoItemViewFactory>()->Invoke();
    });
}

ferrox::Ref<AllianceInfoItemViewDisposer> DestroyingRowViewDisposer() {
    return AllianceInfoItemViewDisposer::Static([](ferrox::Ref<AllianceInfoItemView> row) {
        // The screen may already have destroyed the row, so only a live one is destroyed. The
        // target is the whole game object, not just the view component.
        if (OndraEngine::IsAlive(row))
            UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(row->get_gameObject().Get());
    });
}

// Raises a null reference error for a missing factory and also when the factory's result is not an
// AllianceInfoItemView, so the caller never gets a null row.
ferrox::Ref<AllianceInfoItemView> MakeRowView(AllianceInfoItemViewFactory* factory,
                                              OndraEngine::GameObject* parent) {
    if (!factory)
        ferrox::RaiseNullReference();
    ferrox::Ref<AllianceInfoItemView> view(
        dynamic_cast<AllianceInfoItemView*>(factory->Invoke().Get()));
    if (!view)
        ferrox::RaiseNullReference();
    if (parent) {
        ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
        // The parent is set before position, rotation and scale, because these are relative to it.
        // The layer is copied too, so the row is treated like its surroundings. Without a parent
        // this whole step is left out.
        place->SetParent(parent->get_transform().Get(), false);
        view->get_gameObject()->set_layer(parent->get_layer());
        place->set_localPosition(OndraEngine::Vector3::zero());
        place->set_localRotation(OndraEngine::Quaternion::identity());
        place->set_localScale(OndraEngine::Vector3::one());
    }
    // Switched on last, once the row is in place. This also revives a row that GiveBackRowView had
    // switched off.
    view->get_gameObject()->SetActive(true);
    return view;
}

// The counterpart of MakeRowView: hide, detach, then pass on. Detaching keeps the row from being
// destroyed along with its old parent. Without a disposer the row stays in existence, inactive and
// parentless, and the caller must see to it.
void GiveBackRowView(ferrox::Ref<AllianceInfoItemView> view,
                     AllianceInfoItemViewDisposer* disposer) {
    if (!OndraEngine::IsAlive(view))
        return;
    view->get_gameObject()->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    if (disposer)
        disposer->Invoke(std::move(view));
}

// The abstract view model is registered ahead of the class that derives from it. A class described
// in this file needs its line here as well.
void RegisterAllianceInfoItemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IAllianceInfoItemViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceInfoItemViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceInfoItemView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<AllianceItemInfoRegistration>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
