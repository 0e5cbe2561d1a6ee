/*
 * Shows the alliance screen and its action rows by binding view model properties to Show methods
 * that write labels, sprites and the XP bar. Setup supplies the factories, Wire then creates the
 * bindings, and from there values flow from the view model to the widgets while clicks go straight
 * back to it. Rows follow the view model's action collection: CreateRow, PlaceRow and RemoveRow
 * handle single rows and Reposition lays out the grid. Label texts are put together as UTF-8 with
 * inline markup, so text written by players is escaped before it is joined in. Most widgets are
 * optional, and a missing one is skipped.
 */
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/AllianceNew/AllianceScreen.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using Localization::Strings;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;

// Takes UTF-8 and hands it to the label as it is, without escaping. Callers must pass
// player-written text through Literal first.
void SetText(const ferrox::Ref<Label>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text));
}

// Null becomes the empty string, so callers can concatenate without a check.
std::string Utf8(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}

// Pads to at least three digits: 7 gives "007", 42 gives "042", 1234 stays "1234". Up to 999 the
// names therefore sort as text in numeric order. The buffer has room for the longest 32-bit value,
// 11 characters with its sign, and the terminator.
std::string Digits3(std::int32_t index) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", static_cast<int>(index));
    return digits;
}

// Upper case as the row titles show it, accented letters included.
std::string Upper(const System::String* text) {
    // Goes through the runtime's string function because in UTF-8 an accented letter takes several
    // bytes, which upper-casing byte by byte would miss.
    return text ? ferrox::ToUtf8(System::Strings::ToUpperInvariant(text).Get()) : std::string();
}
} // namespace

// --- a row

FERROX_DESCRIBE(AllianceActionView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCEACTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowTitle);
    FERROX_METHOD(builder, ShowAdditionalInfo);
    FERROX_METHOD(builder, ShowIndex);
}
VORN_DESCRIBE_SHELL_DELEGATE(AllianceActionViewFactory)

void AllianceActionView::Wire() {
    // The view model must be set before this runs, as its properties are read without a check. The
    // bindings keep calling this row's Show methods with the values.
    const ferrox::Ref<AllianceActionView> self(this);
    const ferrox::Ref<IAllianceActionViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceActionView::ShowTitle>(self),
        vm->title()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceActionView::ShowAdditionalInfo>(self),
        vm->additionalInfo()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&AllianceActionView::ShowIndex>(self), vm->index()));
    // The click is bound to the view model's OnClick directly, with no step in the view. A row
    // without a button is still shown, it just cannot be clicked.
    if (Button)
        AddBinding(UIButtonBinding::Create(
            Button, System::Action<>::Create<&IAllianceActionViewModel::OnClick>(vm)));
}

void AllianceActionView::ShowTitle(ferrox::StringRef title) {
    // Upper case is applied only for display; the view model's title keeps its own spelling.
    SetText(TitleLabel, Upper(title.Get()));
}

void AllianceActionView::ShowAdditionalInfo(ferrox::StringRef info) {
    SetText(AdditionalInfoLabel, Utf8(info.Get()));
}

// Puts the row's index into the object's name: index 4 gives "004AllianceBaseButton_ArrowDummy".
// The value arrives from PlaceRow through the view model's index, so the name follows the row when
// it moves.
void AllianceActionView::ShowIndex(std::int32_t index) {
    if (TutorialArrowDummy)
        TutorialArrowDummy->set_name(
            ferrox::NewString(Digits3(index) + "AllianceBaseButton_ArrowDummy").Get());
}

// --- the screen

FERROX_DESCRIBE(AllianceScreenView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_ALLIANCESCREENVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, OnEnable);
    FERROX_METHOD(builder, ShowNameLevel);
    FERROX_METHOD(builder, ShowMembers);
    FERROX_METHOD(builder, ShowPolicy);
    FERROX_METHOD(builder, ShowRequirements);
    FERROX_METHOD(builder, ShowDescription);
    FERROX_METHOD(builder, ShowRankIcon);
    FERROX_METHOD(builder, ShowLevel);
    FERROX_METHOD(builder, ShowXp);
    FERROX_METHOD(builder, CreateRow);
    FERROX_METHOD(builder, PlaceRow);
    FERROX_METHOD(builder, RemoveRow);
    FERROX_METHOD(builder, Reposition);
    FERROX_METHOD(builder, ScrollForTutorial);
}

// Must run before Wire, which looks at the texture factory once; a factory set later would leave
// the banner unbound. The row factory is used as soon as CreateRow is called for a first item.
void AllianceScreenView::Setup(
    ferrox::Ref<Common::Asset::TextureBindingFactory> textureBindingFactory,
    ferrox::Ref<AllianceActionViewFactory> itemViewFactory) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _itemViewFactory = std::move(itemViewFactory);
}

void AllianceScreenView::Wire() {
    const ferrox::Ref<AllianceScreenView> self(this);
    const ferrox::Ref<IAllianceScreenViewModel> vm = get_viewModel();
    using Two = ReadableBinding<std::int32_t, std::int32_t>;
    // Name and level share one label, so they are bound together and the whole text is rebuilt
    // from both. The level is bound once more below for its own label.
    AddBinding(ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef, std::int32_t>::Create<&AllianceScreenView::ShowNameLevel>(
            self),
        vm->allianceName(), vm->allianceLevel()));
    AddBinding(Two::New(
        System::Action<std::int32_t, std::int32_t>::Create<&AllianceScreenView::ShowMembers>(self),
        vm->memberCount(), vm->maxMemberCount()));
    // Needs both the factory and the banner widget. The factory may also return null, and then
    // there is no binding to add.
    if (_textureBindingFactory && Banner)
        if (ferrox::Ref<System::Object> texture = _textureBindingFactory->Invoke(
                vm->allianceBanner().Object(), Banner, ferrox::NewString("Banners/")))
            AddBinding(std::move(texture));
    AddBinding(ReadableBinding<RecruitmentPolicy>::New(
        System::Action<RecruitmentPolicy>::Create<&AllianceScreenView::ShowPolicy>(self),
        vm->recruitmentPolicy()));
    AddBinding(Two::New(
        System::Action<std::int32_t, std::int32_t>::Create<&AllianceScreenView::ShowRequirements>(
            self),
        vm->requiredMemberLevel(), vm->requiredBattleRank()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceScreenView::ShowDescription>(self),
        vm->description()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AllianceScreenView::ShowRankIcon>(self),
        vm->allianceRankIcon()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&AllianceScreenView::ShowLevel>(self),
        vm->allianceLevel()));
    AddBinding(Two::New(
        System::Action<std::int32_t, std::int32_t>::Create<&AllianceScreenView::ShowXp>(self),
        vm->allianceXP(), vm->allianceXPMax()));
    // CreateRow reads Grid without a check and relies on this test: without a grid the collection
    // is not bound and no row is requested.
    if (Grid) {
        using Binding = UIIoC::Common::Views::Bindings::ObservableCollectionBinding<
            ferrox::Ref<IAllianceActionViewModel>, ferrox::Ref<AllianceActionView>>;
        // The binding owns the calls: the factory makes a row for an item, the placer tells it its
        // index, the remover disposes of it, and the last action lays out the grid.
        AddBinding(Binding::Create(
            vm->actions(), Binding::Factory::Create<&AllianceScreenView::CreateRow>(self),
            Binding::Placer::Create<&AllianceScreenView::PlaceRow>(self),
            Binding::Remover::Create<&AllianceScreenView::RemoveRow>(self),
            System::Action<>::Create<&AllianceScreenView::Reposition>(self)));
    }
    if (HelpButton)
        AddBinding(UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IAllianceScreenViewModel::ShowHelp>(vm)));
}

void AllianceScreenView::ShowNameLevel(ferrox::StringRef name, std::int32_t level) {
    // Only the name is escaped, before the markup is added. Escaping the finished text would print
    // the colour and subscript tags as letters, and not escaping the name would let a player's
    // tags restyle the label.
    ferrox::StringRef lvl = Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {level});
    SetText(AllianceNameLevelLabel,
            Utf8(Literal(name.Get()).Get()) + " [39a2fa][sub]" + Utf8(lvl.Get()) + "[/sub][-]");
}

// For 37 of 50 the text is "37[fdc900][sub]/50[/sub][-]": the count keeps the label's own colour,
// while the slash and the maximum are coloured and set as subscript.
void AllianceScreenView::ShowMembers(std::int32_t count, std::int32_t max) {
    SetText(MembersCountLabel,
            std::to_string(count) + "[fdc900][sub]/" + std::to_string(max) + "[/sub][-]");
}

// Must cover the same values as RecruitmentExclusivityHelper::PolicyTextKey, since ShowPolicy
// calls both for one policy.
OndraEngine::Color AllianceScreenView::PolicyToColor(RecruitmentPolicy policy) {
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
    ferrox::Throw<System::NotImplementedException>("Unknown application policy.");
}

void AllianceScreenView::ShowPolicy(RecruitmentPolicy policy) {
    // The key is looked up before the label is touched, so an unknown policy raises here with
    // label and colour unchanged.
    SetText(ApplicationPolicyLabel,
            Utf8(Strings::GetString(RecruitmentExclusivityHelper::PolicyTextKey(policy)).Get()));
    if (ApplicationPolicySprite)
        ApplicationPolicySprite->set_color(PolicyToColor(policy));
}

// The plus signs mark both numbers as minimums: level 20 and battle rank 5 show as "20+" and "5+"
// with a slash between them. Each coloured piece closes its own tag with [-], so the pieces do not
// colour one another. The words come from localization, only the numbers from the view model.
void AllianceScreenView::ShowRequirements(std::int32_t level, std::int32_t battleRank) {
    const std::string required = Utf8(Strings::GetString("IDS_REQUIRED").Get());
    const std::string levelText = Utf8(Strings::GetString("IDS_LEVEL").Get());
    const std::string rankText = Utf8(Strings::GetString("IDS_BATTLE_RANK").Get());
    SetText(RequirementsLabel, "[ffffff]" + required + "[-] [438ad9]" + levelText +
                                   ":[-] [fdc900]" + std::to_string(level) +
                                   "+[-] [ffffff]/[-] [438ad9]" + rankText + ":[-] [fdc900]" +
                                   std::to_string(battleRank) + "+[-]");
}

// Descriptions are written by players, so they are escaped and their tags show as plain letters.
void AllianceScreenView::ShowDescription(ferrox::StringRef description) {
    SetText(DescriptionLabel, Utf8(Literal(description.Get()).Get()));
}

void AllianceScreenView::ShowRankIcon(ferrox::StringRef icon) {
    // A missing icon sets an empty sprite name, so the icon of an earlier value does not stay.
    if (BattleRankSprite)
        BattleRankSprite->set_spriteName(icon ? icon : ferrox::StringRef(ferrox::NewString("")));
}

void AllianceScreenView::ShowLevel(std::int32_t level) {
    SetText(LevelLabel, std::to_string(level));
}

// Both numbers are cast to float before dividing, because an integer division would give 0 for
// every value below the maximum: 250 of 1000 fills the bar to 0.25.
void AllianceScreenView::ShowXp(std::int32_t xp, std::int32_t max) {
    SetText(XpLabel, std::to_string(xp) + "[sub][FDC900]/" + std::to_string(max) + "[-][/sub]");
    // Before the summary both are 0: the bar shows empty rather than a division by zero.
    if (XpBar)
        XpBar->set_value(max > 0 ? static_cast<float>(xp) / static_cast<float>(max) : 0.0f);
}

ferrox::Ref<AllianceActionView>
AllianceScreenView::CreateRow(ferrox::Ref<IAllianceActionViewModel> item) {
    // A missing factory, or a factory that returns nothing, raises at once instead of handing the
    // binding an empty row.
    if (!_itemViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<AllianceActionView> view = _itemViewFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
    place->SetParent(Grid->get_transform().Get(), false);
    // The prefab arrives with its own layer. Cameras choose what they draw by layer, so the row
    // takes over the grid's.
    view->get_gameObject()->set_layer(Grid->get_gameObject()->get_layer());
    // These values are relative to the parent, so they are reset after the row was attached to the
    // grid. The final position comes from Reposition.
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
    // Given last, so that the row already hangs in its place under the grid when its content is
    // connected.
    view->set_viewModel(std::move(item));
    return view;
}

// Names the row by position and passes the index on to its view model, from where it comes back to
// ShowIndex. Index 2 names the row "002" and its arrow object "002AllianceBaseButton_ArrowDummy".
void AllianceScreenView::PlaceRow(ferrox::Ref<AllianceActionView> view, std::int32_t index) {
    view->get_gameObject()->set_name(ferrox::NewString(Digits3(index)).Get());
    if (auto vm = view->get_viewModel())
        vm->SetIndex(index);
}

void AllianceScreenView::RemoveRow(ferrox::Ref<AllianceActionView> view, std::int32_t) {
    // The row may already be destroyed, for instance together with the screen; there is then
    // nothing left to detach.
    if (!OndraEngine::IsAlive(view))
        return;
    ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
    // Hidden and taken out of the grid before it is destroyed, so that a Reposition that follows
    // does not leave a gap for it, even if the object lives on for a moment.
    go->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
}

// The grid goes first, because the scroll view's reset depends on where the rows now lie.
void AllianceScreenView::Reposition() {
    if (Grid)
        Grid->Reposition();
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

// Can run before a view model is set, hence the check. The tutorial flag is read only here, so a
// change while the screen is open takes effect the next time it is enabled.
void AllianceScreenView::OnEnable() {
    Reposition();
    const ferrox::Ref<IAllianceScreenViewModel> vm = get_viewModel();
    // The scroll is delayed and must come after Reposition, whose ResetPosition would undo it.
    if (vm && vm->forceScroll()->get_value())
        Schedule(3, System::Action<>::Create<&AllianceScreenView::ScrollForTutorial>(
                        ferrox::Ref<AllianceScreenView>(this)));
}

void AllianceScreenView::ScrollForTutorial() {
    // Three wheel steps down, so that the tutorial's row comes into view.
    if (ItemsScroll)
        ItemsScroll->Scroll(-3.0f);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
