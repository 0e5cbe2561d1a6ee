// The bastion map's views: the map (one marker per structure on its anchor, panned with
// inertia by one finger and zoomed by two over the drag provider's touches) and a marker (name,
// soldier count, the side's colours, the building's picture and its tap).
#pragma once

#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/NguiComponents/DragEventProvider.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapMotion.h"
#include "UI/Screens/AllianceNew/AllianceBastion/BastionMap/BastionMapViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

using AnchorArray = ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>;

// The marker's field list, written once as type, name and flags for a macro F to expand. The
// commas separate the macro's arguments, so a type with a comma outside parentheses would need an
// alias. The colours come in three sets of label, outline and name background, one set for each
// outcome of ShowColours. _textureBindingFactory is kept out of serialization because Setup hands
// it over at run time.
#define VORN_BASTIONMAPITEMVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UILabel>, structureName, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UILabel>, countLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UISprite>, structureNameBackground, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(OndraEngine::Color, ourColorLabel, ferrox::kFieldPublic)                                     \
    F(OndraEngine::Color, ourColorOutline, ferrox::kFieldPublic)                                   \
    F(OndraEngine::Color, ourNameBackColor, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, opponentColorLabel, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, opponentColorOutline, ferrox::kFieldPublic)                              \
    F(OndraEngine::Color, opponenNameBackColor, ferrox::kFieldPublic)                              \
    F(OndraEngine::Color, playerColorLabel, ferrox::kFieldPublic)                                  \
    F(OndraEngine::Color, playerColorOutline, ferrox::kFieldPublic)                                \
    F(OndraEngine::Color, playerNameBackColor, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIWidget>, outlineWidget, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<OndraEngine::Transform>, building, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<OndraEngine::GameObject>, tutorialArrowDummy, ferrox::kFieldPublic)              \
    F(ferrox::Ref<UITexture>, BuildingTex, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UITexture>, BuildingFrameTex, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// One marker on the map, bound to one item view model. Setup brings in what that model does not
// supply through the bindings, the picture's position and the texture factory, while the Show
// methods take plain values and so need no model of their own.
class BastionMapItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBastionMapItemViewModel> {
    FERROX_CLASS(BastionMapItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBastionMapItemViewModel>)
public:
    // Turns the list above into members, so a field is added or removed in the list and not here.
    VORN_BASTIONMAPITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BastionMapItemView();
    // Places the building's picture and keeps the shell's TextureBindingFactory.
    void Setup(OndraEngine::Vector3 position, ferrox::Ref<System::Object> textureBindingFactory);

    void ShowName(ferrox::StringRef name);
    // The structure's number and its soldier count are both std::int32_t, so the compiler does not
    // notice when this method and ShowCount are swapped in a binding.
    void ShowNumber(std::int32_t number);
    void ShowCount(std::int32_t count);
    void ShowActive(bool active);
    // Player inside wins, then the opponent's, else the own colours.
    void ShowColours(bool isOpponent, bool isPlayerInside);
    // Takes a bool and drops it, which lets it stand where a handler of that signature is required
    // but the marker has nothing to show for the value.
    void Ignore(bool) {}

protected:
    void Wire() override;
};

// The map's field list, in the same form as the marker's. A macro's names are looked up where it
// is expanded, so the anchor array and the item factory are spelled from the global namespace and
// resolve the same way in other scopes. The two anchor arrays keep the sides apart. The fields
// marked kFieldNotSerialized hold run-time objects, such as those passed to Setup, and do not come
// from saved data.
#define VORN_BASTIONMAPVIEW_FIELDS(F)                                                              \
    F(float, maxScale, ferrox::kFieldPublic)                                                       \
    F(float, dampCoef, ferrox::kFieldPublic)                                                       \
    F(ferrox::Ref<UIWidget>, rootWidget, ferrox::kFieldPublic)                                     \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AnchorArray,                    \
      ourStructureTransforms, ferrox::kFieldPublic)                                                \
    F(::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::AnchorArray,                    \
      opponentStructureTransforms, ferrox::kFieldPublic)                                           \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayCall, ferrox::kFieldPublic)       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion::BastionMapItemViewFactory>, \
      _itemViewFactory, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                       \
    F(ferrox::Ref<System::Object>, _dragEventProvider,                                             \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIWidget>, _parentWidget, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)   \
    F(ferrox::Ref<System::Object>, _textureBindingFactory,                                         \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIIoC::Common::Views::NguiComponents::SingleMoveEvent>, _singleMove,             \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    F(ferrox::Ref<UIIoC::Common::Views::NguiComponents::DoubleMoveEvent>, _doubleMove,             \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The map itself. It has two jobs that meet in this class: keeping a marker for each item of the
// two sides, through the Create, Place and Remove methods, and moving the map, where touches enter
// through the two Handle methods and the state between calls lives in m_Motion. The scale limits
// depend on measured sizes, so DefineMoveScaleParams has to wait for the layout.
class BastionMapView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBastionMapViewModel> {
    FERROX_CLASS(BastionMapView, UIIoC::Common::Views::FerroxBehaviourView<IBastionMapViewModel>)
public:
    VORN_BASTIONMAPVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BastionMapView();
    // dragEventProvider: an IDragEventProvider, which from now on sees every touch of the UI.
    void Setup(ferrox::Ref<System::Object> dragEventProvider, ferrox::Ref<UIWidget> parentWidget,
               ferrox::Ref<BastionMapItemViewFactory> itemViewFactory,
               ferrox::Ref<System::Object> textureBindingFactory);

    // A marker on the anchor of its structure number; none (logged) when that side's anchors
    // hold no object for the number.
    ferrox::Ref<BastionMapItemView> CreateItemView(ferrox::Ref<IBastionMapItemViewModel> item);
    // The opponent's counterpart of CreateItemView. The side is not part of the signature, so it
    // is the choice of method that decides between the two anchor arrays; binding the wrong one
    // would put markers on the other side's anchors.
    ferrox::Ref<BastionMapItemView>
    CreateOpponentItemView(ferrox::Ref<IBastionMapItemViewModel> item);
    // Empty on purpose: a marker stands on the anchor of its structure number, so its index in the
    // item list has no effect on where it is drawn.
    void PlaceItemView(ferrox::Ref<BastionMapItemView>, std::int32_t) {}
    void RemoveItemView(ferrox::Ref<BastionMapItemView> view, std::int32_t index);
    // Also empty, and static because it touches no view state. Markers do not depend on each
    // other's positions, so a change to the list calls for no new layout.
    static void ItemsChanged() {}

    void HandleSingleMove(UIIoC::Common::Views::NguiComponents::TouchDelta delta);
    // Both touches arrive in one call because a zoom comes from how they move relative to each
    // other, which neither delta can tell alone. Two fingers moving the same way by the same
    // amount keep their distance and so give no change of scale.
    void HandleDoubleMove(UIIoC::Common::Views::NguiComponents::TouchDelta a,
                          UIIoC::Common::Views::NguiComponents::TouchDelta b);
    // Measures the viewport and the map once they have their layout and opens zoomed out.
    void DefineMoveScaleParams();
    void FixedUpdate();
    void Update();

    // Returns a reference to the live state, not a snapshot: its values change with later touches
    // and steps, and it must not be kept longer than the view.
    const BastionMapMotion& Motion() const { return m_Motion; }

protected:
    void Wire() override;
    // The map overrides both halves of the pair, while the marker overrides Wire alone. Anything
    // Wire attaches by hand, outside the bindings the base class manages, has to be detached here.
    void Unwire() override;

private:
    // The shared part of the two Create methods. The anchors and the side are passed separately
    // because the array itself does not say whose it is, so the two arguments must agree. The
    // result is empty when there is no anchor, and callers have to allow for that.
    ferrox::Ref<BastionMapItemView> MakeMarker(const AnchorArray& anchors,
                                               const ferrox::Ref<IBastionMapItemViewModel>& item,
                                               bool isOpponent);
    // A plain C++ member outside the field list, so it is neither declared through the field macro
    // nor given serialization flags. It is held by value and lives exactly as long as the view.
    BastionMapMotion m_Motion;
};

void RegisterBastionMapViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
