/*
 * Shows the in-game distribution dialog by tying widgets to its view model. Setup supplies the row
 * factory, and Wire then binds the buttons, the row collection, the points label and the help
 * button's visibility. Through the collection binding, CreateSlotStat makes rows, PlaceStat names
 * them, RemoveStat takes them away and Reposition lays out the table. Rows made are also kept in
 * _items, which BuildAnimationIn walks to stagger their entrance.
 */
#include "UI/Screens/APDistribution/InGameDistributionView.h"

#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::APDistribution {

namespace Bindings = UIIoC::Common::Views::Bindings;
using DialogViewRef = ferrox::Ref<InGameDistributionView>;

VORN_DESCRIBE_SHELL_DELEGATE(InGameStatViewFactory)

FERROX_DESCRIBE(InGameDistributionView) {
    VORN_INGAMEDISTRIBUTIONVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Start);
}

// Has to run before the first row is made, since CreateSlotStat raises a null reference without a
// row factory. Returns the view itself so that calls can be chained.
InGameDistributionView*
InGameDistributionView::Setup(ferrox::Ref<GeneralPlayerInfoFactory> generalInfoFactory,
                              ferrox::Ref<InGameStatViewFactory> statFactory) {
    _generalInfoFactory = std::move(generalInfoFactory);
    _statFactory = std::move(statFactory);
    return this;
}

ferrox::Ref<StatView> InGameDistributionView::CreateSlotStat(InGameStatRef row) {
    if (!_statFactory)
        ferrox::RaiseNullReference();
    ferrox::Ref<StatView> view = _statFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    // Without a table the row is still made and bound, but it keeps the parent and transform it
    // came with.
    if (table) {
        ferrox::Ref<OndraEngine::Transform> place = view->get_transform();
        // Attached without keeping the world position; the local position, rotation and scale are
        // then reset, so the row starts from the table's own frame whatever its prefab held.
        place->SetParent(table->get_transform().Get(), false);
        view->get_gameObject()->set_layer(table->get_gameObject()->get_layer());
        place->set_localPosition(OndraEngine::Vector3::zero());
        place->set_localRotation(OndraEngine::Quaternion::identity());
        place->set_localScale(OndraEngine::Vector3::one());
    }
    view->set_viewModel(ferrox::Ref<IStatRowViewModel>(row.Get()));
    _items.push_back(view);
    return view;
}

// Index 3 gives "b03". The zero padding keeps text order equal to number order: "b02" sorts before
// "b10", while "b2" would sort after it. The buffer has room for six digits, and snprintf cuts
// anything longer.
void InGameDistributionView::PlaceStat(ferrox::Ref<StatView> view, std::int32_t index) {
    char name[8];
    std::snprintf(name, sizeof name, "b%02d", index);
    view->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

void InGameDistributionView::RemoveStat(ferrox::Ref<StatView> view, std::int32_t) {
    // The row may already be gone, for example when the whole dialog is torn down first.
    if (!OndraEngine::IsAlive(view))
        return;
    // Hidden and detached before it is destroyed, so a following Reposition doesn't count the row
    // among the table's children, whenever the destruction takes effect.
    view->get_gameObject()->SetActive(false);
    view->get_transform()->SetParent(nullptr, false);
    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(view->get_gameObject().Get());
}

void InGameDistributionView::Reposition() {
    if (table)
        table->Reposition();
}

// The number is set as non-localized text, so it isn't looked up as a translation key.
void InGameDistributionView::ShowPoints(std::int32_t points) {
    if (availablePoints)
        availablePoints->set_nonLocalizedText(ferrox::NewString(std::to_string(points).c_str()));
}

void InGameDistributionView::ShowHelpButton(bool visible) {
    if (HelpButton)
        HelpButton->get_gameObject()->SetActive(visible);
}

void InGameDistributionView::BuildAnimationIn() {
    namespace GA = ::Vorn::UI::GameActions;
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    float delay = 0.25f;
    for (const ferrox::Ref<StatView>& view : _items) {
        // _items keeps entries for removed rows, so dead views are skipped here. The delay still
        // grows for them: with the second of three rows gone, the others enter at 0.25 and 0.35 s.
        if (OndraEngine::IsAlive(view))
            view->AddEntrance(*accord, delay);
        delay += 0.05f;
    }
    sequence->Add(ferrox::Ref<GA::GameAction>(accord));
    sequence->Start();
}

void InGameDistributionView::Wire() {
    const DialogViewRef self(this);
    const ferrox::Ref<IInGameDistributionViewModel> vm = get_viewModel();
    using Binding = Bindings::ObservableCollectionBinding<InGameStatRef, ferrox::Ref<StatView>>;
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IInGameDistributionViewModel::Close>(vm)));
    // The factory and remover need this view and are bound to it, while PlaceStat is static and
    // works from its arguments alone. The last action lays out the table again.
    AddBinding(Binding::Create(
        vm->stats(), Binding::Factory::Create<&InGameDistributionView::CreateSlotStat>(self),
        Binding::Placer::Static(&InGameDistributionView::PlaceStat),
        Binding::Remover::Create<&InGameDistributionView::RemoveStat>(self),
        System::Action<>::Create<&InGameDistributionView::Reposition>(self)));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&InGameDistributionView::ShowPoints>(self),
        vm->availableAp()));
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&InGameDistributionView::ShowHelpButton>(self),
        vm->isHelpButtonVisible()));
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IInGameDistributionViewModel::ShowHelp>(vm)));
    // Comes after the collection binding because it animates the rows found in _items at this
    // moment; rows added later get no entrance from it.
    BuildAnimationIn();
}

void InGameDistributionView::Start() {
    Reposition();
}

void RegisterInGameDistributionViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<InGameStatViewFactory>(image, kAPDistributionNamespace);
    ferrox::RegisterClass<InGameDistributionView>(image, kAPDistributionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::APDistribution
