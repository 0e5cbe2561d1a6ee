/*
 * Shows the More menu by binding views to view models. MoreView::Wire connects the items
 * collection to CreateItem, PlaceItem and RemoveItem, which copy the tile resource into the grid,
 * name the copy by index and take it out again. Giving a new tile its view model leads to that
 * tile's own Wire, which connects the button and the badge and picks the art. The menu's grid must
 * be assigned before its view model is set, because Wire raises without it.
 */
#include "UI/Screens/Common/More/MoreViews.h"

#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Resources/Resources.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::More {

namespace {
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
} // namespace

// --- a tile

FERROX_DESCRIBE(IMoreItemView) {}

FERROX_DESCRIBE(MoreItemView) {
    // C++ inheritance alone does not tell the runtime of the interface; this call does.
    builder.AddInterface(ferrox::ClassOf<IMoreItemView>());
    VORN_MOREITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowNotificationsCount);
    FERROX_METHOD(builder, ChooseType);
}

void MoreItemView::Wire() {
    const ferrox::Ref<MoreItemView> self(this);
    const ferrox::Ref<IMoreItemViewModel> vm = get_viewModel();
    // The click goes straight to the view model. The delegate names the interface's virtual Click,
    // so it works with any implementation of a tile.
    AddBinding(
        UIButtonBinding::Create(Button, System::Action<>::Create<&IMoreItemViewModel::Click>(vm)));
    // Bound rather than read once, because the count can change while the tile is on screen.
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&MoreItemView::ShowNotificationsCount>(self),
        vm->helpshiftNotificationsCount()));
    // Read once, without a binding, because the type stays fixed for the life of a view model. A
    // view given another view model is wired again and chooses anew.
    ChooseType(vm->type()->get_value());
}

void MoreItemView::ShowNotificationsCount(std::int32_t count) {
    if (!HelpShiftNotificationsCountLabel)
        return;
    // A count of 3 shows the label with "3". A count of 0 hides it and still sets the text to "0",
    // so no old number is left on the hidden label.
    HelpShiftNotificationsCountLabel->get_gameObject()->SetActive(count != 0);
    HelpShiftNotificationsCountLabel->set_text(ferrox::NewString(std::to_string(count).c_str()));
}

void MoreItemView::ChooseType(MoreItemType type) {
    // Pairs each art object with its type by hand. A new type needs a row here: without one, its
    // tile would show no art, as every object listed is switched off.
    const std::pair<OndraEngine::GameObject*, MoreItemType> tiles[] = {
        {PlayerProfile.Get(), MoreItemType::PlayerProfile},
        {PlayerHealing.Get(), MoreItemType::PlayerHealing},
        {RateMe.Get(), MoreItemType::RateMe},
        {Leaderboards.Get(), MoreItemType::Leaderboards},
        {Help.Get(), MoreItemType::Help},
        {Forums.Get(), MoreItemType::Forums},
        {CustomerCare.Get(), MoreItemType::CustomerCare},
        {AccountManagement.Get(), MoreItemType::AccountManagement},
        {GameSettings.Get(), MoreItemType::GameSettings},
        {GameCenter.Get(), MoreItemType::GameCenter},
        {PrivacyTerms.Get(), MoreItemType::PrivacyTerms}};
    // Switches off as well as on, so a view passed from CustomerCare to Help loses the old art.
    // Objects the prefab leaves unassigned are skipped.
    for (const auto& [tile, tileType] : tiles)
        if (tile)
            tile->SetActive(tileType == type);
}

// --- the menu

FERROX_DESCRIBE(MoreView) {
    VORN_MOREVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateItem);
    FERROX_METHOD(builder, RemoveItem);
    FERROX_METHOD(builder, RepositionGrid);
    FERROX_METHOD(builder, ResetScroll);
}

void MoreView::Wire() {
    const ferrox::Ref<MoreView> self(this);
    // Checked before anything is bound, because CreateItem uses the grid without a test of its
    // own.
    if (!ItemsGrid)
        ferrox::RaiseNullReference();
    using Binding =
        UIIoC::Common::Views::Bindings::ObservableCollectionBinding<ferrox::Ref<IMoreItemViewModel>,
                                                                    ferrox::Ref<MoreItemView>>;
    // PlaceItem touches only the tile and is passed as a static function. The other callbacks need
    // this menu's grid or its list of tiles.
    AddBinding(Binding::Create(get_viewModel()->items(),
                               Binding::Factory::Create<&MoreView::CreateItem>(self),
                               Binding::Placer::Static(&MoreView::PlaceItem),
                               Binding::Remover::Create<&MoreView::RemoveItem>(self),
                               System::Action<>::Create<&MoreView::RepositionGrid>(self)));
    // The layout is added ahead of the scroll reset and with the smaller delay, so that the reset
    // works on tiles already in place. Restart comes once both calls are queued. Without a
    // DelayCall, the layout rests on the action given to the binding.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&MoreView::RepositionGrid>(self));
        DelayCall->Add(2, System::Action<>::Create<&MoreView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

ferrox::Ref<MoreItemView> MoreView::CreateItem(ferrox::Ref<IMoreItemViewModel> item) {
    ferrox::Ref<OndraEngine::GameObject> prefab =
        OndraEngine::Resources::Load<OndraEngine::GameObject>(
            ferrox::NewString(kMoreItemViewResource).Get());
    // Raised with the resource's name, because a bare null reference would not tell which asset is
    // missing.
    if (!prefab) {
        ferrox::Throw<System::NullReferenceException>(std::string("More menu: no resource \"") +
                                                      kMoreItemViewResource + "\"");
    }
    ferrox::Ref<OndraEngine::GameObject> go =
        NGUITools::AddChild(ItemsGrid->get_gameObject().Get(), prefab.Get());
    ferrox::Ref<MoreItemView> view = go->GetComponent<MoreItemView>();
    if (!view)
        ferrox::RaiseNullReference();
    // Set only once the copy hangs under the grid. This wires the tile, so its button, badge and
    // art are ready before the binding gets the view back.
    view->set_viewModel(std::move(item));
    // Made with the first tile; until then the null list counts as empty.
    if (!_items)
        _items = MoreItemViewList::New();
    _items->Add(view);
    return view;
}

// Index 5 becomes "05", so sorting the names as text gives the tile order up to 99. From 100 on
// that breaks, as "100" sorts before "11". The buffer holds any 32-bit index, which takes at most
// 11 characters and the terminator.
void MoreView::PlaceItem(ferrox::Ref<MoreItemView> view, std::int32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d", static_cast<int>(index));
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// The index is not needed: the tile is found in the list by reference.
void MoreView::RemoveItem(ferrox::Ref<MoreItemView> view, std::int32_t) {
    if (_items)
        _items->Remove(view);
    // A tile whose engine object is already gone, for example together with its parent, is dropped
    // from the list above but must not be touched any further.
    if (!OndraEngine::IsAlive(view))
        return;
    IMoreItemView& tile = *view;
    // The object may outlive the Destroy call for a while. Switched off and detached beforehand,
    // it is neither shown nor counted among the grid's children: with 7 tiles, 6 remain as soon as
    // this returns.
    tile.gameObject()->SetActive(false);
    tile.transform()->SetParent(nullptr);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(tile.gameObject().Get());
}

void MoreView::RepositionGrid() {
    // Tested again although Wire checked it, since this also runs later, from the binding and from
    // the delayed call.
    if (ItemsGrid)
        ItemsGrid->Reposition();
}

void MoreView::ResetScroll() {
    // The scroll view is optional, unlike the grid: Wire does not insist on it.
    if (MainScroll)
        MainScroll->ResetPosition();
}

void RegisterMoreViewClasses(ferrox::Image& image) {
    // Registered ahead of MoreItemView, whose description refers to this interface.
    ferrox::RegisterInterface<IMoreItemView>(image, kMoreNamespace);
    ferrox::RegisterClass<MoreItemView>(image, kMoreNamespace);
    ferrox::RegisterClass<MoreView>(image, kMoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::More
