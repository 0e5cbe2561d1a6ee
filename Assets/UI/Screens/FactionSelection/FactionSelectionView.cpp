/*
 * Shows the faction cards: it creates them inside the grid, binds each to its view model and plays
 * their staggered appearance. The screen's Wire hands CreateItem, PlaceItem and RemoveItem to a
 * collection binding, then lays out the grid and starts the animation. CreateItem and RemoveItem
 * keep _items in step with the cards, and StartAnimation walks that list. Setup has to come first
 * on both views, since CreateItem and the card's Wire raise the null-reference error without their
 * factories.
 */
#include "UI/Screens/FactionSelection/FactionSelectionView.h"

#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Values/Quaternion.h"
#include "engine-api/Values/Vector3.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection {

namespace {
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
} // namespace

VORN_DESCRIBE_SHELL_DELEGATE(FactionViewFactory)

// --- a card

FERROX_DESCRIBE(FactionView) {
    VORN_FACTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
    FERROX_METHOD(builder, ShowSmallIcon);
}

void FactionView::Wire() {
    const ferrox::Ref<FactionView> self(this);
    const ferrox::Ref<IFactionViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&FactionView::ShowName>(self), vm->name()));
    AddBinding(ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&FactionView::ShowSmallIcon>(self),
        vm->smallIcon()));
    if (!_textureBindingFactory)
        ferrox::RaiseNullReference();
    // The view model's icon names the picture and the last argument gives its folder. A null
    // result means there is nothing to bind, so no binding is added.
    if (ferrox::Ref<System::Object> picture = _textureBindingFactory->Invoke(
            vm->icon().Object(), Icon, ferrox::NewString("Factions/")))
        AddBinding(std::move(picture));
    // The click goes straight to the view model's Choose; the view has no handler of its own.
    AddBinding(UIButtonBinding::Create(ChooseButton,
                                       System::Action<>::Create<&IFactionViewModel::Choose>(vm)));
}

void FactionView::ShowName(ferrox::StringRef name) {
    if (!NameLabel)
        ferrox::RaiseNullReference();
    NameLabel->set_text(std::move(name));
}

void FactionView::ShowSmallIcon(ferrox::StringRef spriteName) {
    if (!SmallIcon)
        ferrox::RaiseNullReference();
    SmallIcon->set_spriteName(std::move(spriteName));
}

// --- the screen

FERROX_DESCRIBE(FactionSelectionView) {
    VORN_FACTIONSELECTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, PlaceItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, AfterChanged);
    FERROX_METHOD(builder, StartAnimation);
}

void FactionSelectionView::Wire() {
    const ferrox::Ref<FactionSelectionView> self(this);
    // Checked once up front because CreateItem uses Grid without a test.
    if (!Grid)
        ferrox::RaiseNullReference();
    using Binding =
        UIIoC::Common::Views::Bindings::ObservableCollectionBinding<ferrox::Ref<IFactionViewModel>,
                                                                    ferrox::Ref<FactionView>>;
    AddBinding(
        Binding::Create(get_viewModel()->factions(),
                        Binding::Factory::Create<&FactionSelectionView::CreateItem>(self),
                        Binding::Placer::Static(&FactionSelectionView::PlaceItem),
                        Binding::Remover::Create<&FactionSelectionView::RemoveItem>(self),
                        System::Action<>::Create<&FactionSelectionView::AfterChanged>(self)));
    // Both calls follow the binding because they work on cards that already exist: the grid
    // arranges its children and StartAnimation reads _items.
    Grid->Reposition();
    StartAnimation();
}

ferrox::Ref<FactionView>
FactionSelectionView::CreateItem(ferrox::Ref<IFactionViewModel> viewModel) {
    if (!_factionViewFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<FactionView> card = _factionViewFactory->Invoke();
    if (!card)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> place = card->get_transform();
    // Parenting comes before the local values below, so the card ends at the grid's origin,
    // unrotated and at scale 1, whatever the prefab held. Reposition then spreads the cards out.
    place->SetParent(Grid->get_transform().Get(), false);
    card->get_gameObject()->set_layer(Grid->get_gameObject()->get_layer());
    place->set_localPosition(OndraEngine::Vector3::zero());
    place->set_localRotation(OndraEngine::Quaternion::identity());
    place->set_localScale(OndraEngine::Vector3::one());
    // Comes after the maker's Setup call and the placement, so the card is complete when its
    // bindings are made.
    card->set_viewModel(std::move(viewModel));
    // The list is made with the first card. Until then ItemCount gives 0, so StartAnimation never
    // reaches ItemAt, which does not test for null.
    if (!_items)
        _items = FactionViewList::New();
    _items->Add(card);
    return card;
}

void FactionSelectionView::PlaceItem(ferrox::Ref<FactionView> card, std::int32_t index) {
    char name[16];
    // Zero padding keeps names in display order when sorted as text: 2 becomes "02" and stays
    // ahead of "10". The buffer fits any 32-bit value, at most 11 characters and the terminator.
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(index));
    card->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

void FactionSelectionView::RemoveItem(ferrox::Ref<FactionView> card, std::int32_t) {
    if (_items)
        _items->Remove(card);
    // The engine may have destroyed the card's object already while the reference is still set, so
    // it is tested for life, not just for null. The list entry is dropped either way.
    if (OndraEngine::IsAlive(card))
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(card->get_gameObject().Get());
}

void FactionSelectionView::StartAnimation() {
    // With the default of 0.5 s, four cards start at 0.50, 0.57, 0.64 and 0.71 s.
    float delay = ItemAnimationDelay;
    for (std::int32_t i = 0; i < ItemCount(); ++i) {
        const ferrox::Ref<FactionView> card = ItemAt(i);
        for (UIAnimationCurvesBase* curve :
             {static_cast<UIAnimationCurvesBase*>(card->AlphaCurve.Get()),
              static_cast<UIAnimationCurvesBase*>(card->PositionCurve.Get())}) {
            if (!curve)
                continue;
            // The curve is put at its start before playing, so the card waits out its delay in its
            // starting look.
            curve->CollectElements();
            curve->SetRelativeTime(0.0f);
            curve->Delay = delay;
            curve->Play(1);
        }
        // Advances once per card, outside the curve loop, so colour and position move together and
        // a missing curve does not shift later cards.
        delay += kItemAnimationStep;
    }
}

void RegisterFactionSelectionViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<FactionViewFactory>(image, kFactionSelectionNamespace);
    ferrox::RegisterClass<FactionView>(image, kFactionSelectionNamespace);
    ferrox::RegisterClass<FactionSelectionView>(image, kFactionSelectionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::FactionSelection
