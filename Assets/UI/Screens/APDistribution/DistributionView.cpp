/*
 * Builds the profile screen as one table of item views and wires each to its part of the view
 * model. Setup stores five factories; assigning a view model then leads to Wire, which makes the
 * fixed sections "a", "c", "d" and "e" and binds the stat collection, whose rows go through
 * CreateSlotStat, PlaceStat and RemoveStat. The table's order rests on object names, not on the
 * order of creation. Reposition and ResetScroll run from Start and again through delayCall, with
 * the layout coming first each time.
 */
#include "UI/Screens/APDistribution/DistributionView.h"

#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = ::Vorn::UI::GameActions;
using ProfileViewRef = ferrox::Ref<DistributionView>;

VORN_DESCRIBE_SHELL_DELEGATE(GeneralPlayerInfoFactory)
VORN_DESCRIBE_SHELL_DELEGATE(StatViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(StatisticViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(TopInventoryViewFactory)
VORN_DESCRIBE_SHELL_DELEGATE(RechargersViewFactory)

FERROX_DESCRIBE(DistributionView) {
    // The header's field list also declares the members, so a field added to that list is recorded
    // here without a second edit.
    VORN_DISTRIBUTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}

// Only stores the factories and checks none of them: a missing one shows up later, in Wire or, for
// the stat rows, in CreateSlotStat.
DistributionView* DistributionView::Setup(ferrox::Ref<GeneralPlayerInfoFactory> generalInfo,
                                          ferrox::Ref<StatViewFactory> stats,
                                          ferrox::Ref<StatisticViewFactory> statistic,
                                          ferrox::Ref<TopInventoryViewFactory> topInventory,
                                          ferrox::Ref<RechargersViewFactory> rechargers) {
    _generalInfoFactory = std::move(generalInfo);
    _statFactory = std::move(stats);
    _statisticFactory = std::move(statistic);
    _topInventoryFactory = std::move(topInventory);
    _rechargersFactory = std::move(rechargers);
    return this;
}

// A null item raises a null reference. Without a table the item stays where it is but still gets
// its name; a null name leaves the current one.
void DistributionView::PutUnderTable(OndraEngine::Component* item, const char* name) {
    if (!item)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go = item->get_gameObject();
    if (table) {
        ferrox::Ref<OndraEngine::Transform> place = go->get_transform();
        place->SetParent(table->get_transform().Get(), false);
        go->set_layer(table->get_gameObject()->get_layer());
        // Clears whatever local offset, rotation or scale the item came with, so that its place
        // depends on the table alone.
        place->set_localPosition(OndraEngine::Vector3::zero());
        place->set_localRotation(OndraEngine::Quaternion::identity());
        place->set_localScale(OndraEngine::Vector3::one());
    }
    if (name)
        go->set_name(ferrox::NewString(name).Get());
}

// The row gets no name here, since PlaceStat names it by its index.
ferrox::Ref<StatView> DistributionView::CreateSlotStat(StatRef row) {
    if (!_statFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<StatView> view = _statFactory->Invoke();
    PutUnderTable(view.Get(), nullptr);
    view->set_viewModel(ferrox::Ref<IStatRowViewModel>(row.Get()));
    // Only the first two rows a view makes come in animated.
    if (_index > 1)
        return view;
    // The entrance has to be in the accord before the sequence that wraps it is started.
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    view->AddEntrance(*accord, ItemAnimationDelay);
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(ferrox::Ref<GA::GameAction>(accord));
    sequence->Start();
    // With the default 0.8 the first row enters after 0.8 and the second after 0.87. _index is
    // then 2, so later rows return early; removing rows does not lower it.
    ItemAnimationDelay += 0.07f;
    ++_index;
    return view;
}

// Index 3 gives "b03". The zero padding keeps text order equal to index order up to 99: "b02"
// sorts before "b10", while "b2" would sort after it.
void DistributionView::PlaceStat(ferrox::Ref<StatView> view, std::int32_t index) {
    char name[8];
    std::snprintf(name, sizeof name, "b%02d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// Does nothing for a view that is already gone.
void DistributionView::RemoveStat(ferrox::Ref<StatView> view, std::int32_t) {
    if (!OndraEngine::IsAlive(view))
        return;
    // Hidden and detached before destruction, so a following Reposition no longer finds the row
    // under the table.
    view->get_gameObject()->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

void DistributionView::Reposition() {
    if (table)
        table->Reposition();
}

void DistributionView::ResetScroll() {
    if (ScrollView)
        ScrollView->ResetPosition();
}

// Lays out first, so that the scroll reset works on placed items.
void DistributionView::Start() {
    Reposition();
    ResetScroll();
}

void DistributionView::Wire() {
    const ProfileViewRef self(this);
    const ferrox::Ref<IDistributionViewModel> vm = get_viewModel();
    // Checked before anything is created, so a missing factory leaves no half-built table.
    if (!_generalInfoFactory || !_statisticFactory || !_rechargersFactory || !_topInventoryFactory)
        ferrox::RaiseNullReference();

    ferrox::Ref<GeneralPlayerInfoView> info = _generalInfoFactory->Invoke();
    PutUnderTable(info.Get(), "a");
    // The value is read once, here; no binding follows later changes of it. The other fixed
    // sections are filled the same way.
    info->set_viewModel(vm->generalPlayerInfoViewModel()->get_value());

    using Rows = Bindings::ObservableCollectionBinding<StatRef, ferrox::Ref<StatView>>;
    // Creating needs the view's own state, so it is bound to self; placing and removing are
    // static. Reposition is passed along as the binding's action for laying the table out again.
    AddBinding(Rows::Create(vm->stats(),
                            Rows::Factory::Create<&DistributionView::CreateSlotStat>(self),
                            Rows::Placer::Static(&DistributionView::PlaceStat),
                            Rows::Remover::Static(&DistributionView::RemoveStat),
                            System::Action<>::Create<&DistributionView::Reposition>(self)));

    ferrox::Ref<StatisticView> statistic = _statisticFactory->Invoke();
    PutUnderTable(statistic.Get(), "c");
    statistic->set_viewModel(vm->statisticViewModel()->get_value());

    ferrox::Ref<RechargersView> rechargers = _rechargersFactory->Invoke();
    PutUnderTable(rechargers.Get(), "d");
    rechargers->set_viewModel(vm->rechargersViewModel()->get_value());

    ferrox::Ref<TopInventoryView> top = _topInventoryFactory->Invoke();
    PutUnderTable(top.Get(), "e");
    top->set_viewModel(vm->topInventoryViewModel()->get_value());

    // Queues the same pair as Start, Reposition with the lower number and ResetScroll with the
    // higher, and restarts only after both are added.
    if (delayCall) {
        delayCall->Add(1, System::Action<>::Create<&DistributionView::Reposition>(self));
        delayCall->Add(2, System::Action<>::Create<&DistributionView::ResetScroll>(self));
        delayCall->Restart();
    }
}

// Drops queued layout calls so that they do not run for a view that has been unwired.
void DistributionView::Unwire() {
    if (delayCall)
        delayCall->Clear();
}

void RegisterDistributionViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<GeneralPlayerInfoFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<StatViewFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<StatisticViewFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<TopInventoryViewFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<RechargersViewFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<DistributionView>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
