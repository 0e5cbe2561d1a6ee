/*
 * Fills the two grids of a team group and sets its height. Wire takes the view model's two
 * collections and gives each to BindSide, which builds one virtual collection binding out of small
 * delegates that make, name, bind, unbind and destroy item views. The Group template holds these
 * steps for both agents and gear. The player's side also drives the bounding widget, through
 * UpdateBounds. Setup has to supply the item factory before the first row is made.
 */
#include "UI/Screens/Pvp/TeamGroupViews.h"

#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <algorithm>
#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::Pvp {

namespace Bindings = UIIoC::Common::Views::Bindings;
using OndraEngine::GameObject;

VORN_DESCRIBE_SHELL_DELEGATE(PvpAgentItemViewMaker)
VORN_DESCRIBE_SHELL_DELEGATE(PvpGearItemViewMaker)

FERROX_DESCRIBE(AgentGroupView){VORN_PVPAGENTGROUPVIEW_FIELDS(FERROX_RECORD_FIELD)}

FERROX_DESCRIBE(GearGroupView) {
    VORN_GEARGROUPVIEW_FIELDS(FERROX_RECORD_FIELD)
}

namespace {

// The widget kit's put-under: parented in place, in the parent's layer.
void PutInGrid(GameObject* child, GameObject* parent) {
    child->get_transform()->SetParent(parent->get_transform().Get(), false);
    NGUITools::SetLayer(child, parent->get_layer());
}

// Both groups bind alike; only the item types and the header differ.
template <class View, class ItemView> struct Group {
    using ItemRef = ferrox::Ref<ItemView>;

    // Raises if Setup has not supplied a factory. The row comes without a view model; BindUnder
    // gives it one later.
    static ItemRef Make(View* view) {
        if (!view->_itemFactory)
            ferrox::RaiseNullReference();
        return view->_itemFactory->Invoke();
    }
    // Names the row by its index, padded so that text order equals number order up to 999: 7
    // becomes "007" and 12 becomes "012".
    static void Place(View*, ItemRef item, std::int32_t index) {
        // Room for any 32-bit index: the longest text, "-2147483648", takes 11 characters and the
        // terminator.
        char name[16];
        std::snprintf(name, sizeof name, "%03d", static_cast<int>(index));
        item->get_gameObject()->set_name(ferrox::NewString(name).Get());
    }
    static void Remove(View*, ItemRef item) {
        UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(item->get_gameObject().Get());
    }
    // Parent first, then the view model, and activation last, so the row does not become active
    // while still empty. Without a grid it stays under its present parent.
    template <class VM> static void BindUnder(UIVirtualGrid* grid, ItemRef item, VM vm) {
        GameObject* go = item->get_gameObject().Get();
        if (grid)
            PutInGrid(go, grid->get_gameObject().Get());
        item->set_viewModel(std::move(vm));
        go->SetActive(true);
    }
    // Runs in the reverse order of BindUnder: the row is hidden before it loses its view model,
    // and it is not destroyed, so it can be bound again.
    static void Unbind(View*, ItemRef item) {
        item->get_gameObject()->SetActive(false);
        item->set_viewModel(nullptr);
    }
    static void RepositionOur(View* view) {
        if (view->OurGrid)
            view->OurGrid->Reposition();
    }
    static void RepositionTheir(View* view) {
        if (view->TheirGrid)
            view->TheirGrid->Reposition();
    }

    template <class VM, class C>
    static void BindSide(View& view, const ferrox::Ref<C>& items,
                         const ferrox::Ref<UINestedGridVisibilityProvider>& provider, bool ours) {
        // A side without a visibility provider gets no binding at all; the other side is still
        // bound.
        if (!provider)
            return;
        const ferrox::Ref<View> self(&view);
        auto limits =
            ours ? Bindings::LimitsSetterDelegate::Bind(
                       self, [](View* v, std::int32_t a, std::int32_t b) { v->UpdateBounds(a, b); })
                 : Bindings::LimitsSetterDelegate::Static([](std::int32_t, std::int32_t) {});
        // The two binders differ just in the grid they name. The side is settled here, once, and
        // not looked up for each row.
        auto binder = ours ? Bindings::ItemBinderDelegate<VM, ItemRef>::Bind(
                                 self,
                                 [](View* v, ItemRef item, VM vm) {
                                     BindUnder(v->OurGrid.Get(), std::move(item), std::move(vm));
                                 })
                           : Bindings::ItemBinderDelegate<VM, ItemRef>::Bind(
                                 self, [](View* v, ItemRef item, VM vm) {
                                     BindUnder(v->TheirGrid.Get(), std::move(item), std::move(vm));
                                 });
        view.AddBinding(Bindings::CreateVirtualCollectionBinding<VM, ItemRef>(
            items, provider, std::move(limits),
            Bindings::RowFactoryDelegate<ItemRef>::Bind(self, &Make),
            Bindings::ItemPlacementDelegate<ItemRef>::Bind(self, &Place),
            Bindings::RowRemoverDelegate<ItemRef>::Bind(self, &Remove), std::move(binder),
            Bindings::ItemUnbinderDelegate<ItemRef>::Bind(self, &Unbind),
            System::Action<>::Bind(self, ours ? &RepositionOur : &RepositionTheir)));
    }
};

// A missing view model counts as no items, so the height falls back to header and footer.
template <class VM> std::int32_t Longer(VM* vm) {
    if (!vm)
        return 0;
    return std::max(vm->ourItems()->get_Count(), vm->theirItems()->get_Count());
}

} // namespace

// With 4 agents against 2 this gives 4 * 300 + 73 + 32 = 1305, and with a null view model 105.
std::int32_t AgentGroupView::CalculateBounds(IAgentGroupViewModel* vm) {
    return Longer(vm) * ItemHeight + HeaderHeight + FooterHeight;
}

// Ignores the range it is passed and recounts both collections, so the opponent's longer list is
// honoured although the player's side makes the call.
void AgentGroupView::UpdateBounds(std::int32_t, std::int32_t) {
    if (BoundingWidget)
        BoundingWidget->set_height(CalculateBounds(get_viewModel().Get()));
}

void AgentGroupView::Wire() {
    const ferrox::Ref<IAgentGroupViewModel> vm = get_viewModel();
    using G = Group<AgentGroupView, PvpAgentItemView>;
    // The flag picks the grid and makes this side set the height; the opponent's side below gets a
    // limits setter that does nothing.
    G::BindSide<ferrox::Ref<IPvpAgentItemViewModel>>(*this, vm->ourItems(), OurVisibilityProvider,
                                                     true);
    G::BindSide<ferrox::Ref<IPvpAgentItemViewModel>>(*this, vm->theirItems(),
                                                     TheirVisibilityProvider, false);
}

// The gear header makes the fixed part 107, so 3 pieces against 1 give 1007.
std::int32_t GearGroupView::CalculateBounds(IGearGroupViewModel* vm) {
    return Longer(vm) * ItemHeight + HeaderHeight + FooterHeight;
}

void GearGroupView::UpdateBounds(std::int32_t, std::int32_t) {
    if (BoundingWidget)
        BoundingWidget->set_height(CalculateBounds(get_viewModel().Get()));
}

// Reads the view model once and binds both sides from it, the player's first.
void GearGroupView::Wire() {
    const ferrox::Ref<IGearGroupViewModel> vm = get_viewModel();
    using G = Group<GearGroupView, PvpGearItemView>;
    G::BindSide<ferrox::Ref<IPvpGearItemViewModel>>(*this, vm->ourItems(), OurVisibilityProvider,
                                                    true);
    G::BindSide<ferrox::Ref<IPvpGearItemViewModel>>(*this, vm->theirItems(),
                                                    TheirVisibilityProvider, false);
}

// Registers the two maker delegates ahead of the views that have fields of those types.
void RegisterTeamGroupViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PvpAgentItemViewMaker>(image, kPvpNamespace);
    ferrox::RegisterClass<PvpGearItemViewMaker>(image, kPvpNamespace);
    ferrox::RegisterClass<AgentGroupView>(image, kPvpNamespace);
    ferrox::RegisterClass<GearGroupView>(image, kPvpNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pvp
