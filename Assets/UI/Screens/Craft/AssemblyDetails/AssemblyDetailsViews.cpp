/*
 * Turns the view models of a craft dialog into label text, colours and visibility, for the dialog
 * itself and for each required component in its table. Both views work the same way: Setup stores
 * the shared factories, then Wire ties every view model value to a small Show method or lambda and
 * ties button presses back to the view model. The dialog's collection binding calls CreateRow for
 * new items, names, removes and destroys rows, and asks for a new layout through Reposition. Setup
 * has to come before Wire, because the bindings use the stored factories.
 */
#include "UI/Screens/Craft/AssemblyDetails/AssemblyDetailsViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Craft/CraftLaboratoryViews.h"
#include "UI/Screens/Craft/CraftViewHelpers.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails {

namespace Bindings = UIIoC::Common::Views::Bindings;
using Localization::Strings;
using Mappers = UIIoC::Game::Common::Mappers::RarityToColor;
using TextureFactory = UIIoC::Game::Common::Asset::TextureBindingFactory;
using ObjectRef = ferrox::Ref<System::Object>;
using namespace Craft::ViewHelpers;

namespace {

// Switches the button's whole game object on or off, unlike the row's canClick binding, which
// leaves the button visible and only changes isEnabled. A missing button is skipped.
template <class B> void ShowButton(const ferrox::Ref<B>& button, bool shown) {
    if (button)
        button->get_gameObject()->SetActive(shown);
}

} // namespace

// A null caption counts as empty text, so the colon and the clock still appear. The bold and
// colour tags close before the clock, so they cover the caption only.
ferrox::StringRef DurationText(std::int64_t seconds) {
    const ferrox::StringRef caption = Strings::GetString("IDS_CRAFTING_TIME");
    return ferrox::NewString(("[00ffff][b]" + (caption ? caption->ToUtf8() : std::string()) +
                              ":[/b][-] " + CraftClock(seconds)->ToUtf8())
                                 .c_str());
}

// Only the slash and the required count sit inside the tags: 3 owned of 5 gives
// "3[sub][fcc800]/5[-][/sub]", which leaves the 3 in the label's own style.
ferrox::StringRef ComponentCountText(std::int32_t owned, std::int32_t required) {
    return ferrox::NewString(
        (std::to_string(owned) + "[sub][fcc800]/" + std::to_string(required) + "[-][/sub]")
            .c_str());
}

// Zero padding makes text order match index order for 0 to 99: 7 gives "zov_component 07", while
// 100 gives "zov_component 100", which sorts before "zov_component 11".
ferrox::StringRef ComponentRowName(std::int32_t index) {
    // The prefix takes 14 characters, the longest 32-bit number 11 and the terminator 1, so 26 of
    // the 32 bytes are the most that can be used.
    char text[32];
    std::snprintf(text, sizeof text, "zov_component %02d", index);
    return ferrox::NewString(text);
}

// ---- one component row

FERROX_DESCRIBE(RequiredComponentView){VORN_REQUIREDCOMPONENTVIEW_FIELDS(FERROX_RECORD_FIELD)}

// Starting colours are green or red behind the needed text, and blue or red behind the row.
// ShowEnough reads these fields on each call, so a colour assigned later shows from the next call
// on.
RequiredComponentView::RequiredComponentView()
    : EnoughNeededBackgroundColor(0.0f, 1.0f, 0.0f, 1.0f),
      NotEnoughNeededBackgroundColor(1.0f, 0.0f, 0.0f, 1.0f),
      EnoughBackgroundColor(0.0f, 0.0f, 1.0f, 1.0f),
      NotEnoughBackgroundColor(1.0f, 0.0f, 0.0f, 1.0f) {}

void RequiredComponentView::Setup(ObjectRef textureBindingFactory, ObjectRef rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _rarityToColor = std::move(rarityToColor);
}

void RequiredComponentView::ShowRarity(Rarity rarity) {
    ShowRarityOn(_rarityToColor, RarityFrame, RarityBackground, rarity);
}

void RequiredComponentView::ShowEnough(bool enough) {
    SetColor(NeededBackgroundSprite,
             enough ? EnoughNeededBackgroundColor : NotEnoughNeededBackgroundColor);
    SetColor(BackgroundSprite, enough ? EnoughBackgroundColor : NotEnoughBackgroundColor);
}

// The needed count matters only when enough is false: false with 4 formats IDS_NEED with "4",
// while true shows IDS_OWNED whatever the number is.
void RequiredComponentView::ShowNeeded(bool enough, std::int32_t needed) {
    SetText(NeededLabel, enough ? Strings::GetString("IDS_OWNED")
                                : Strings::GetStringFormat("IDS_NEED", {std::to_string(needed)}));
}

void RequiredComponentView::ShowCounts(std::int32_t owned, std::int32_t required) {
    SetText(OwnedAndRequiredLabel, ComponentCountText(owned, required));
}

void RequiredComponentView::Wire() {
    using V = RequiredComponentView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IRequiredComponentViewModel> vm = get_viewModel();
    // The texture factory is read here, once, while the rarity mapper is read each time ShowRarity
    // runs.
    BindIcon(*this, _textureBindingFactory, vm->icon().Object(), Icon);
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, Upper(s)); });
    Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    Bind<V, bool>(
        *this, vm->isEnough(), +[](V* v, bool enough) { v->ShowEnough(enough); });
    // The text depends on two values, so one binding watches both. Sources are listed in the order
    // of ShowNeeded's parameters.
    AddBinding(Bindings::ReadableBinding<bool, std::int32_t>::New(
        System::Action<bool, std::int32_t>::Create<&V::ShowNeeded>(self), vm->isEnough(),
        vm->neededCount()));
    // Both sources have the same type, so swapping them would still compile and would show 3 of 5
    // as 5 of 3.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowCounts>(self), vm->ownedCount(),
        vm->requiredCount()));
    Bind<V, bool>(
        *this, vm->canClick(), +[](V* v, bool can) {
            if (v->Button)
                v->Button->set_isEnabled(can);
        });
    // The button is tested once, at wiring. A button assigned afterwards would follow canClick,
    // which tests on each change, but would have no click action.
    if (Button)
        AddBinding(Bindings::UIButtonBinding::Create(
            Button, System::Action<>::Create<&IRequiredComponentViewModel::Click>(vm)));
}

// ---- the dialog

VORN_DESCRIBE_SHELL_DELEGATE(RequiredComponentViewFactory)

FERROX_DESCRIBE(AssemblyDetailsView) {
    // Records OnEnable under this string next to the fields. Renaming the C++ method alone does
    // not change the recorded name.
    VORN_ASSEMBLYDETAILSVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&AssemblyDetailsView::OnEnable>("OnEnable");
}

using ViewRef = ferrox::Ref<AssemblyDetailsView>;

void AssemblyDetailsView::Setup(ObjectRef textureBindingFactory,
                                ferrox::Ref<RequiredComponentViewFactory> componentFactory,
                                ObjectRef rarityToColor) {
    _textureBindingFactory = std::move(textureBindingFactory);
    _componentFactory = std::move(componentFactory);
    _rarityToColor = std::move(rarityToColor);
}

// Reposition does nothing while the view is inactive, so changes made in that time leave the table
// as it was. Asking again on enable catches up with them.
void AssemblyDetailsView::OnEnable() {
    Reposition();
}

void AssemblyDetailsView::Reposition() {
    if (!get_isActiveAndEnabled())
        return;
    // The action holds a reference to the view. RepositionNow tests LayoutTable when it runs, not
    // when it is scheduled, and does not look at the active state again.
    Schedule(1, System::Action<>::Create<&AssemblyDetailsView::RepositionNow>(ViewRef(this)));
}

void AssemblyDetailsView::RepositionNow() {
    if (LayoutTable)
        LayoutTable->Reposition();
}

// Needs the factory from Setup. The row goes under the table first and receives its view model
// last; without a LayoutTable it stays where the factory left it.
ferrox::Ref<RequiredComponentView>
AssemblyDetailsView::CreateRow(ferrox::Ref<IRequiredComponentViewModel> item) {
    ferrox::Ref<RequiredComponentView> row = _componentFactory->Invoke();
    if (LayoutTable)
        PutUnder(row->get_gameObject().Get(), LayoutTable->get_gameObject().Get());
    row->set_viewModel(std::move(item));
    return row;
}

void AssemblyDetailsView::ShowRarity(Rarity rarity) {
    ShowRarityOn(_rarityToColor, RarityFrame, RarityBackground, rarity);
}

void AssemblyDetailsView::ShowOwned(std::int32_t owned, std::int32_t afterCrafting, bool crafting) {
    if (OwnedLabel) {
        // The number and the caption follow different tests. With 0 owned and a craft running, the
        // number is visible while the caption still says IDS_NOT_OWNED on red; with 0 owned and no
        // craft, the number is hidden; with 2 owned, it is visible and the caption is green.
        OwnedLabel->get_gameObject()->SetActive(crafting || owned > 0);
        OwnedLabel->set_nonLocalizedText(OwnedText(owned, afterCrafting, crafting));
    }
    SetText(OwnedCaption, Strings::GetString(owned != 0 ? "IDS_OWNED" : "IDS_NOT_OWNED"));
    SetColor(OwnedCaptionBG, owned != 0 ? Bytes(0, 178, 110, 255) : Bytes(255, 66, 60, 255));
}

// Exactly one of the two buttons is switched on. The lock state plays no part here, so CraftButton
// is switched on for a locked recipe too.
void AssemblyDetailsView::ShowCrafting(bool crafting) {
    SetActive(TimerGroup, crafting);
    ShowButton(SpeedUpButton, crafting);
    ShowButton(CraftButton, !crafting);
}

// Hidden when either flag is set. LockedGroup and TimerGroup each follow one flag, so a recipe
// that is both locked and crafting shows those two groups together.
void AssemblyDetailsView::ShowNormal(bool locked, bool crafting) {
    SetActive(NormalGroup, !locked && !crafting);
}

void AssemblyDetailsView::Wire() {
    using V = AssemblyDetailsView;
    const ViewRef self(this);
    const ferrox::Ref<IAssemblyDetailsViewModel> vm = get_viewModel();
    {
        using Binding =
            Bindings::ObservableCollectionBinding<ferrox::Ref<IRequiredComponentViewModel>,
                                                  ferrox::Ref<RequiredComponentView>>;
        AddBinding(Binding::Create(
            vm->items(), Binding::Factory::Create<&V::CreateRow>(self),
            Binding::Placer::Static([](ferrox::Ref<RequiredComponentView> row, std::int32_t i) {
                // The name comes from the position the binding passes in, not from the item.
                row->get_gameObject()->set_name(ComponentRowName(i).Get());
            }),
            Binding::Remover::Static([](ferrox::Ref<RequiredComponentView> row, std::int32_t) {
                // The row is hidden and detached before Destroy, so it has already left the
                // table's hierarchy whenever the destruction itself takes effect.
                ferrox::Ref<OndraEngine::GameObject> go = row->get_gameObject();
                go->SetActive(false);
                go->get_transform()->SetParent(nullptr);
                row->Destroy();
            }),
            System::Action<>::Create<&V::Reposition>(self)));
    }
    Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { SetText(v->NameLabel, Upper(s)); });
    BindIcon(*this, _textureBindingFactory, vm->icon().Object(), Icon);
    Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { SetText(v->DescriptionLabel, s); });
    // The string key decides the wording the player reads: the attack number appears under
    // IDS_SPEED and the defence number below under IDS_STEALTH.
    Bind<V, std::int32_t>(
        *this, vm->attackStat(),
        +[](V* v, std::int32_t n) { SetText(v->AttackLabel, StatText("IDS_SPEED", n)); });
    Bind<V, std::int32_t>(
        *this, vm->defenceStat(),
        +[](V* v, std::int32_t n) { SetText(v->DefenceLabel, StatText("IDS_STEALTH", n)); });
    // The two counts share a type, so their order must match ShowOwned's parameters. isCrafting
    // also feeds ShowCrafting and ShowNormal through bindings of their own.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, bool>::New(
        System::Action<std::int32_t, std::int32_t, bool>::Create<&V::ShowOwned>(self),
        vm->ownedCount(), vm->afterCraftingAmount(), vm->isCrafting()));
    Bind<V, std::int64_t>(
        *this, vm->craftingDuration(),
        +[](V* v, std::int64_t s) { SetText(v->DurationLabel, DurationText(s)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->lockReason(),
        +[](V* v, ferrox::StringRef s) { SetText(v->LockReasonLabel, Upper(s)); });
    Bind<V, std::int32_t>(
        *this, vm->speedUpPrice(), +[](V* v, std::int32_t n) {
            SetText(v->SpeedUpPriceLabel, ferrox::NewString(std::to_string(n).c_str()));
        });
    Bind<V, bool>(
        *this, vm->isLocked(), +[](V* v, bool locked) { SetActive(v->LockedGroup, locked); });
    Bind<V, bool>(
        *this, vm->isCrafting(), +[](V* v, bool crafting) { v->ShowCrafting(crafting); });
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&V::ShowNormal>(self), vm->isLocked(),
        vm->isCrafting()));
    Bind<V, std::int64_t>(
        *this, vm->remainingTime(),
        +[](V* v, std::int64_t s) { SetText(v->RemainingTimeLabel, CountdownText(s)); });
    Bind<V, float>(
        *this, vm->craftingProgress(), +[](V* v, float p) {
            if (v->TimerBar)
                v->TimerBar->set_value(p);
        });
    // Each of the three buttons is optional and is tested once, here. Clicks go straight to the
    // view model fetched at the top of this method, without passing through the view.
    if (CraftButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CraftButton, System::Action<>::Create<&IAssemblyDetailsViewModel::Craft>(vm)));
    if (SpeedUpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            SpeedUpButton, System::Action<>::Create<&IAssemblyDetailsViewModel::SpeedUp>(vm)));
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IAssemblyDetailsViewModel::Close>(vm)));
}

void RegisterAssemblyDetailsViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<RequiredComponentView>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<RequiredComponentViewFactory>(image, kAssemblyDetailsNamespace);
    ferrox::RegisterClass<AssemblyDetailsView>(image, kAssemblyDetailsNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Craft::AssemblyDetails
