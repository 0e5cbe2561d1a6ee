/*
 * Draws the bastion map and its markers and passes touches on to the motion. BastionMapView binds
 * the view model's collections to MakeMarker, which puts each marker under the layout anchor whose
 * index is the structure's number. Drag events change the speed or scale in m_Motion, FixedUpdate
 * damps the speed, and Update writes the resulting position and scale to the content widget. Setup
 * has to run before Wire on both views, because Wire uses what Setup stored; Unwire undoes the
 * event subscriptions and the delayed call. Sizes must be measured by DefineMoveScaleParams before
 * the motion can compute proper limits.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViews.h"

#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "engine-api/Application/Debug.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Ngui = UIIoC::Common::Views::NguiComponents;
using namespace WarViews;
using ObjectRef = ferrox::Ref<System::Object>;

// ---- a marker

FERROX_DESCRIBE(BastionMapItemView){VORN_BASTIONMAPITEMVIEW_FIELDS(FERROX_RECORD_FIELD)}

// Three default colour sets of label, outline and name background: blue tones for own structures,
// red for the opponent's, and gold with black text for the one the player is in. ShowColours picks
// one whole set.
BastionMapItemView::BastionMapItemView()
    : ourColorLabel(1.0f, 1.0f, 1.0f, 1.0f), ourColorOutline(0.0f, 0.8f, 1.0f, 1.0f),
      ourNameBackColor(0.0f, 0.25f, 0.4f, 0.8f), opponentColorLabel(1.0f, 1.0f, 1.0f, 1.0f),
      opponentColorOutline(1.0f, 0.25f, 0.2f, 1.0f), opponenNameBackColor(0.4f, 0.05f, 0.05f, 0.8f),
      playerColorLabel(0.0f, 0.0f, 0.0f, 1.0f), playerColorOutline(1.0f, 0.8f, 0.0f, 1.0f),
      playerNameBackColor(1.0f, 0.8f, 0.0f, 0.9f) {}

// Only the building part is moved, not the marker's root. The texture factory is kept for Wire,
// which needs it for both pictures.
void BastionMapItemView::Setup(OndraEngine::Vector3 position, ObjectRef textureBindingFactory) {
    if (building)
        building->set_localPosition(position);
    _textureBindingFactory = std::move(textureBindingFactory);
}

void BastionMapItemView::ShowName(ferrox::StringRef name) {
    SetText(structureName, Upper(name));
}

void BastionMapItemView::ShowNumber(std::int32_t number) {
    if (!tutorialArrowDummy)
        return;
    // The tutorial finds its arrow's anchor by this name.
    const bool opponent = get_viewModel() && get_viewModel()->isOpponent()->get_value();
    // The side comes from the view model, and without one the own form is used. Number 3 gives
    // "3WarehouseItem_ArrowDummy" for an own structure and "opponent3WarehouseItem_ArrowDummy" for
    // the opponent's.
    tutorialArrowDummy->set_name(
        ferrox::NewString(
            ((opponent ? "opponent" : "") + std::to_string(number) + "WarehouseItem_ArrowDummy")
                .c_str())
            .Get());
}

// Only -1 leaves the label empty; a structure with no one alive shows "0".
void BastionMapItemView::ShowCount(std::int32_t count) {
    SetText(countLabel, count == -1 ? std::string() : std::to_string(count));
}

// An inactive structure loses just its outline; the marker itself stays visible.
void BastionMapItemView::ShowActive(bool active) {
    SetWidgetActive(outlineWidget, active);
}

// The player's presence is tested before the side, so the player set wins over the other two. Each
// widget is optional and is skipped if the layout lacks it.
void BastionMapItemView::ShowColours(bool isOpponent, bool isPlayerInside) {
    const OndraEngine::Color& label = isPlayerInside ? playerColorLabel
                                      : isOpponent   ? opponentColorLabel
                                                     : ourColorLabel;
    const OndraEngine::Color& outline = isPlayerInside ? playerColorOutline
                                        : isOpponent   ? opponentColorOutline
                                                       : ourColorOutline;
    const OndraEngine::Color& back = isPlayerInside ? playerNameBackColor
                                     : isOpponent   ? opponenNameBackColor
                                                    : ourNameBackColor;
    if (outlineWidget)
        outlineWidget->set_color(outline);
    if (structureName)
        structureName->set_color(label);
    if (structureNameBackground)
        structureNameBackground->set_color(back);
    // The count follows the name label's colour, so this must come after the name has been
    // coloured. Without a name label the count keeps its own colour.
    if (countLabel && structureName)
        countLabel->set_color(structureName->get_color());
}

// Needs a view model to be set, as vm is used without a check. Each binding links one readable to
// one Show method, so a changed value touches only its own part of the marker.
void BastionMapItemView::Wire() {
    using V = BastionMapItemView;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IBastionMapItemViewModel> vm = get_viewModel();
    Bind<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) { v->ShowName(s); });
    Bind<V, std::int32_t>(
        *this, vm->structureNumber(), +[](V* v, std::int32_t n) { v->ShowNumber(n); });
    Bind<V, std::int32_t>(
        *this, vm->agentCount(), +[](V* v, std::int32_t n) { v->ShowCount(n); });
    // The click goes straight to the view model, where the tutorial and war checks are made; the
    // view decides nothing.
    if (button)
        AddBinding(Bindings::UIButtonBinding::Create(
            button, System::Action<>::Create<&IBastionMapItemViewModel::Click>(vm)));
    Bind<V, bool>(
        *this, vm->isActive(), +[](V* v, bool a) { v->ShowActive(a); });
    // The colours depend on two values, so both feed a single binding and ShowColours gets them
    // together, side first.
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&V::ShowColours>(self), vm->isOpponent(),
        vm->isPlayerInside()));
    Bind<V, bool>(
        *this, vm->isPlayerInside(), +[](V* v, bool b) { v->Ignore(b); });
    // TextureBinding can return null, and then no binding is added. The picture and its frame use
    // the same folder and differ only in the id.
    if (ObjectRef picture = TextureBinding(_textureBindingFactory, vm->iconId().Object(),
                                           BuildingTex, "AllianceWar/Buildings/"))
        AddBinding(std::move(picture));
    if (ObjectRef frame = TextureBinding(_textureBindingFactory, vm->iconFrameId().Object(),
                                         BuildingFrameTex, "AllianceWar/Buildings/"))
        AddBinding(std::move(frame));
}

// ---- the map

VORN_DESCRIBE_SHELL_DELEGATE(BastionMapItemViewFactory)

FERROX_DESCRIBE(BastionMapView) {
    VORN_BASTIONMAPVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, FixedUpdate);
    FERROX_METHOD(builder, DefineMoveScaleParams);
}

// With a maxScale of 1 the map cannot be enlarged beyond its own size.
BastionMapView::BastionMapView() : maxScale(1.0f), dampCoef(0.9f) {}

void BastionMapView::Setup(ObjectRef dragEventProvider, ferrox::Ref<UIWidget> parentWidget,
                           ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
                           ObjectRef textureBindingFactory) {
    _dragEventProvider = std::move(dragEventProvider);
    _parentWidget = std::move(parentWidget);
    _itemViewFactory = std::move(itemViewFactory);
    _textureBindingFactory = std::move(textureBindingFactory);
    // A provider of another type, or none, is accepted: the map then shows its markers but does
    // not react to drags. Unwire switches the processing off again.
    if (auto* provider = dynamic_cast<Ngui::IDragEventProvider*>(_dragEventProvider.Get()))
        provider->EnableGenericEventProcessing();
}

ferrox::Ref<BastionMapItemView>
BastionMapView::MakeMarker(const AnchorArray& anchors,
                           const ferrox::Ref<IBastionMapItemViewModel>& item, bool isOpponent) {
    // The value -1 stands for a missing item and fails the range check below, so it is handled
    // like a number without an anchor.
    const std::int32_t number = item ? item->structureNumber()->get_value() : -1;
    ferrox::Ref<OndraEngine::GameObject> anchor;
    // The structure number is used directly as the index, without an offset: with 12 anchors the
    // numbers 0 to 11 have a place and 12 has none. An array slot may also be empty, which the
    // next check catches.
    if (anchors && number >= 0 && number < anchors.Length())
        anchor = anchors[number];
    if (!anchor || !_itemViewFactory) {
        // A structure the layout has no place for gets no marker rather than a broken map.
        OndraEngine::Debug::LogWarning(
            ferrox::NewString(std::string("Bastion map: no anchor for ") +
                              (isOpponent ? "opponent " : "") + "structure number " +
                              std::to_string(number))
                .Get());
        return nullptr;
    }
    // The view is made without a parent, so it has to be attached to the anchor before it appears
    // in the right place.
    ferrox::Ref<BastionMapItemView> view = _itemViewFactory->Invoke();
    if (!view)
        return nullptr;
    PutUnder(view->get_gameObject().Get(), anchor.Get());
    ferrox::Ref<OndraEngine::Transform> place = anchor->get_transform();
    // The anchor's first child serves as the mark for the building's place, and its local position
    // is handed to Setup.
    const OndraEngine::Vector3 position = place->get_childCount() > 0
                                              ? place->GetChild(0)->get_localPosition()
                                              : OndraEngine::Vector3(0.0f, 0.0f, 0.0f);
    // Setup comes before the view model is set, because the marker's Wire reads both the texture
    // factory and the view model.
    view->Setup(position, _textureBindingFactory);
    view->set_viewModel(item);
    return view;
}

ferrox::Ref<BastionMapItemView>
BastionMapView::CreateItemView(ferrox::Ref<IBastionMapItemViewModel> item) {
    return MakeMarker(ourStructureTransforms, item, false);
}

// Differs from CreateItemView in the anchor array and in the side, which MakeMarker uses only for
// its warning.
ferrox::Ref<BastionMapItemView>
BastionMapView::CreateOpponentItemView(ferrox::Ref<IBastionMapItemViewModel> item) {
    return MakeMarker(opponentStructureTransforms, item, true);
}

// The view can be null, because MakeMarker returns null for a structure without an anchor, or it
// may already have been destroyed by the engine. In both cases there is nothing left to dispose
// of. The index is not needed.
void BastionMapView::RemoveItemView(ferrox::Ref<BastionMapItemView> view, std::int32_t) {
    if (!view || !OndraEngine::IsAlive(view))
        return;
    DisposeWarRow(view->get_gameObject().Get());
}

// Changes only the speed held by the motion; the content itself moves in the next Update.
void BastionMapView::HandleSingleMove(Ngui::TouchDelta delta) {
    m_Motion.SingleMove({delta.prevPos.x, delta.prevPos.y}, {delta.thisPos.x, delta.thisPos.y},
                        OndraEngine::Time::get_deltaTime());
}

// The points are passed finger by finger, previous before current. A swap would change the
// distances from which the motion derives the scale.
void BastionMapView::HandleDoubleMove(Ngui::TouchDelta a, Ngui::TouchDelta b) {
    m_Motion.DoubleMove({a.prevPos.x, a.prevPos.y}, {a.thisPos.x, a.thisPos.y},
                        {b.prevPos.x, b.prevPos.y}, {b.thisPos.x, b.thisPos.y});
}

void BastionMapView::DefineMoveScaleParams() {
    if (!rootWidget || !_parentWidget)
        return;
    ferrox::Ref<OndraEngine::Transform> content = rootWidget->get_transform();
    // The motion works in two dimensions, so z is taken from the current position and put back
    // unchanged.
    const OndraEngine::Vector3 p = content->get_localPosition();
    // The parent widget is the viewport and the root widget is the map; both sizes are read here,
    // so a later resize has no effect until this runs again.
    const MapPoint placed =
        m_Motion.Define(static_cast<float>(_parentWidget->get_width()),
                        static_cast<float>(_parentWidget->get_height()),
                        static_cast<float>(rootWidget->get_width()),
                        static_cast<float>(rootWidget->get_height()), maxScale, {p.x, p.y});
    content->set_localPosition(OndraEngine::Vector3(placed.x, placed.y, p.z));
}

// Damping runs on the fixed step rather than per frame, so the pan slows down at the same rate
// whatever the frame rate.
void BastionMapView::FixedUpdate() {
    m_Motion.FixedStep(dampCoef);
}

void BastionMapView::Update() {
    if (!rootWidget)
        return;
    ferrox::Ref<OndraEngine::Transform> content = rootWidget->get_transform();
    // The position is read back from the transform every frame and not stored here, so the motion
    // continues from wherever the content now is.
    const OndraEngine::Vector3 p = content->get_localPosition();
    const ferrox::Ref<IBastionMapViewModel> vm = get_viewModel();
    const bool pinTop = vm && vm->scrollToTop()->get_value();
    const MapPoint moved = m_Motion.Frame({p.x, p.y}, OndraEngine::Time::get_deltaTime(), pinTop);
    content->set_localPosition(OndraEngine::Vector3(moved.x, moved.y, p.z));
    // Read after Frame, which clamps the scale; taken earlier, it could lie outside the allowed
    // range for this frame. Only x and y are scaled.
    const float scale = m_Motion.Scale();
    content->set_localScale(OndraEngine::Vector3(scale, scale, 1.0f));
}

// Like the marker's Wire, this needs a view model to be set. Collections are bound first, then the
// drag events, and finally the sizes are measured.
void BastionMapView::Wire() {
    using Binding = Bindings::ObservableCollectionBinding<ferrox::Ref<IBastionMapItemViewModel>,
                                                          ferrox::Ref<BastionMapItemView>>;
    const ferrox::Ref<BastionMapView> self(this);
    const ferrox::Ref<IBastionMapViewModel> vm = get_viewModel();
    AddBinding(Binding::Create(vm->mapItems(),
                               Binding::Factory::Create<&BastionMapView::CreateItemView>(self),
                               Binding::Placer::Create<&BastionMapView::PlaceItemView>(self),
                               Binding::Remover::Create<&BastionMapView::RemoveItemView>(self),
                               System::Action<>::Static(&BastionMapView::ItemsChanged)));
    // A layout without opponent anchors skips this binding altogether, so no opponent markers are
    // made and no warning is logged for each of them.
    if (opponentStructureTransforms && opponentStructureTransforms.Length() > 0)
        AddBinding(
            Binding::Create(vm->opponentMapItems(),
                            Binding::Factory::Create<&BastionMapView::CreateOpponentItemView>(self),
                            Binding::Placer::Create<&BastionMapView::PlaceItemView>(self),
                            Binding::Remover::Create<&BastionMapView::RemoveItemView>(self),
                            System::Action<>::Static(&BastionMapView::ItemsChanged)));
    if (auto* provider = dynamic_cast<Ngui::IDragEventProvider*>(_dragEventProvider.Get())) {
        // Both delegates are kept in fields so that Unwire can remove the very ones that were
        // added.
        _singleMove = Ngui::SingleMoveEvent::Create<&BastionMapView::HandleSingleMove>(self);
        _doubleMove = Ngui::DoubleMoveEvent::Create<&BastionMapView::HandleDoubleMove>(self);
        provider->add_onSingleMove(_singleMove);
        provider->add_onDoubleMove(_doubleMove);
    }
    // The sizes are measured a frame later, once the widgets have their layout.
    if (delayCall) {
        delayCall->Add(1, System::Action<>::Create<&BastionMapView::DefineMoveScaleParams>(self));
        delayCall->Restart();
    } else {
        // Without a delayCall component the sizes are measured at once, with whatever the widgets
        // report at this moment.
        DefineMoveScaleParams();
    }
}

// Undoes what Wire set up by hand: the drag subscriptions and the delayed call. It uses the same
// cast as Wire, so a map without a drag provider skips the first part.
void BastionMapView::Unwire() {
    if (auto* provider = dynamic_cast<Ngui::IDragEventProvider*>(_dragEventProvider.Get())) {
        provider->DisableGenericEventProcessing();
        provider->remove_onSingleMove(_singleMove);
        provider->remove_onDoubleMove(_doubleMove);
    }
    // Cleared only after the removal above, which still needs them.
    _singleMove = nullptr;
    _doubleMove = nullptr;
    // Drops a measuring call that has not run yet, so that it cannot fire after the view has been
    // unwired.
    if (delayCall)
        delayCall->Clear();
}

// Covers both views and the marker factory's delegate type, which is described above with its own
// macro.
void RegisterBastionMapViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<BastionMapItemView>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<BastionMapItemViewFactory>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<BastionMapView>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
