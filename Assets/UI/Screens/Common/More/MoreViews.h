// The More menu's views: the menu (the prefab "MoreView") lays a tile per item out in its grid,
// named by index; a tile (the resource "MoreItemView") shows the art of its type, and the
// customer-care tile its unread-message badge.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/More/MoreViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

namespace Vorn::Tarnwick::UIIoC::Game::More {

// Passed to Resources::Load by MoreView::CreateItem. The object found under this name must carry a
// MoreItemView, or CreateItem raises.
inline constexpr const char* kMoreItemViewResource = "MoreItemView";

// What the menu holds of a tile: its object and transform, and its two curve animations (which
// nothing in this menu plays).
class IMoreItemView {
    FERROX_INTERFACE(IMoreItemView)
public:
    virtual ~IMoreItemView() = default;
    virtual ferrox::Ref<OndraEngine::GameObject> gameObject() = 0;
    virtual ferrox::Ref<OndraEngine::Transform> transform() = 0;
    // Both curve getters hand out the fields as they are, so an unassigned animation comes back as
    // null.
    virtual ferrox::Ref<UIAnimationCurvesBase> appearCurves() = 0;
    virtual ferrox::Ref<UIAnimationCurvesBase> colorCurves() = 0;
};

// The eleven objects from PlayerProfile to PrivacyTerms match the values of MoreItemType one to
// one. Art for a new type needs a field here and a row in ChooseType. The art objects and the
// count label may be left unassigned; the code that switches them tests for null.
#define VORN_MOREITEMVIEW_FIELDS(F)                                                                \
    F(ferrox::Ref<UIButton>, Button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesAppear, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<UIAnimationCurvesBase>, ColorAppear, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, PlayerProfile, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, PlayerHealing, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, RateMe, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::GameObject>, Leaderboards, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, Help, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::GameObject>, Forums, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<OndraEngine::GameObject>, CustomerCare, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, AccountManagement, ferrox::kFieldPublic)               \
    F(ferrox::Ref<OndraEngine::GameObject>, GameSettings, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, GameCenter, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, PrivacyTerms, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UILabel>, HelpShiftNotificationsCountLabel, ferrox::kFieldPublic)

// One tile on screen. It gets its data through set_viewModel, which leads to Wire, and the same
// view can later be given another view model, whose type and count it then shows. MoreView makes
// one for each item by copying the resource.
class MoreItemView final : public UIIoC::Common::Views::FerroxBehaviourView<IMoreItemViewModel>,
                           public IMoreItemView {
    FERROX_CLASS(MoreItemView, UIIoC::Common::Views::FerroxBehaviourView<IMoreItemViewModel>)
public:
    VORN_MOREITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MoreItemView() = default;
    // Forwards to the behaviour's own getter, so that the menu can switch off, detach and destroy
    // a tile through the interface alone.
    ferrox::Ref<OndraEngine::GameObject> gameObject() override { return get_gameObject(); }
    ferrox::Ref<OndraEngine::Transform> transform() override { return get_transform(); }
    ferrox::Ref<UIAnimationCurvesBase> appearCurves() override { return CurvesAppear; }
    ferrox::Ref<UIAnimationCurvesBase> colorCurves() override { return ColorAppear; }
    // The badge is shown exactly when the count is not 0.
    void ShowNotificationsCount(std::int32_t count);
    // Each type's object is active exactly when it is the tile's type.
    void ChooseType(MoreItemType type);

protected:
    // Runs with the view model already set: it reads get_viewModel() without a null test.
    void Wire() override;
};

using MoreItemViewList = System::Collections::Generic::List<ferrox::Ref<MoreItemView>>;

// Only ItemsGrid is required, as Wire raises without it; MainScroll and DelayCall may be missing.
// _items is working state that CreateItem fills at run time, so it is kept out of serialization.
#define VORN_MOREVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<UIScrollView>, MainScroll, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIWidgetGrid>, ItemsGrid, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIAnimationCurvesBase>, CurvesBlackOverlay, ferrox::kFieldPublic)                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::More::MoreItemViewList>, _items,                  \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)

// The menu on screen. The grid's children and _items stay in step because CreateItem adds to both
// and RemoveItem takes from both. _items follows the order of creation; the index given to
// PlaceItem goes only into the object's name.
class MoreView final : public UIIoC::Common::Views::FerroxBehaviourTimerView<IMoreViewModel> {
    FERROX_CLASS(MoreView, UIIoC::Common::Views::FerroxBehaviourTimerView<IMoreViewModel>)
public:
    VORN_MOREVIEW_FIELDS(FERROX_DECLARE_FIELD)
    MoreView() = default;

    // The binding's factory. It returns a tile that is already wired and listed, and does not
    // return null: a missing resource or component raises instead.
    ferrox::Ref<MoreItemView> CreateItem(ferrox::Ref<IMoreItemViewModel> item);
    // Expects a tile that exists, as it uses the view without a test.
    static void PlaceItem(ferrox::Ref<MoreItemView> view, std::int32_t index);
    // The index is there for the binding's signature; removal goes by the view itself.
    void RemoveItem(ferrox::Ref<MoreItemView> view, std::int32_t index);
    void RepositionGrid();
    void ResetScroll();
    // Gives 0 before the first tile is made, when the list does not exist yet.
    std::int32_t ItemCount() const { return _items ? _items->Count() : 0; }
    // Takes an index from 0 to ItemCount() - 1. The list is used without a null test, so ask
    // ItemCount() first.
    ferrox::Ref<MoreItemView> ItemAt(std::int32_t index) const { return (*_items)[index]; }

protected:
    void Wire() override;
};

void RegisterMoreViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::More
