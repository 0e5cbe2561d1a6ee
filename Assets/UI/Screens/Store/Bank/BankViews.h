// The bank's views: the list of pack rows (the first four slide in; a focused row is scrolled to
// on the third frame), a pack's row (loading or priced, sale and badges, a bundle collapsed to
// two lines or expanded entry by entry) and one entry of a bundle.
#pragma once

#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Store/Bank/BankViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Objects/Transform.h"

#include <cstdint>

namespace Vorn::Tarnwick::UIIoC::Game::Bank {

// Shortens the label type for the field lists below. The macro isn't undefined at the end of this
// header, so it also reaches every file that includes it.
#define VORN_BANK_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The row heights: a pack without a bundle, a collapsed bundle, an expanded one (and per entry).
inline constexpr std::int32_t kPlainRowHeight = 400;
// The collapsed height is above the expanded one because the expanded height is a base without its
// entries. Counting the entry height once per entry, one entry gives 675 + 100 = 775, still below
// 800, and two give 675 + 2 * 100 = 875.
inline constexpr std::int32_t kCollapsedRowHeight = 800;
inline constexpr std::int32_t kExpandedRowHeight = 675;
inline constexpr std::int32_t kExpandedEntryHeight = 100;

// Each line names a type, a field and its visibility flag, and F decides what the line turns into.
// The class passes FERROX_DECLARE_FIELD to get its members, so a new field is added here and not
// in the class body. A type with a comma outside parentheses would split into two macro arguments,
// so it needs an alias first, as RowExpanded has.
#define VORN_BANKIAPBUNDLEITEMVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<::UITexture>, Icon, ferrox::kFieldPublic)                                        \
    F(ferrox::Ref<VORN_BANK_LABEL>, ItemLabel, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// One entry of an expanded bundle. BankIAPBundleItemViewFactory returns these views ready made, so
// the texture factory comes in through Setup and not through the constructor.
class BankIAPBundleItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBankIAPBundleItemViewModel> {
    FERROX_CLASS(BankIAPBundleItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBankIAPBundleItemViewModel>)
public:
    VORN_BANKIAPBUNDLEITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BankIAPBundleItemView() = default;
    // textureBindingFactory: a TextureBindingFactory (null: no icon).
    void Setup(ferrox::Ref<System::Object> textureBindingFactory) {
        // Only stores the reference, replacing an earlier one. Nothing is bound here.
        _textureBindingFactory = std::move(textureBindingFactory);
    }

protected:
    // Takes no arguments, so whatever the bindings need must already be in the fields, which means
    // Setup has to come first.
    void Wire() override;
};

// A new bundle entry's view.
VORN_SHELL_DELEGATE(BankIAPBundleItemViewFactory,
                    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::BankIAPBundleItemView>)

// What the list asks of a row: its object and transform.
class IBankItemView {
    FERROX_INTERFACE(IBankItemView)
public:
    virtual ~IBankItemView() = default;
    // Only the object is asked for; the transform is reached through it. Going through this
    // interface keeps the caller independent of the concrete row class.
    virtual ferrox::Ref<OndraEngine::GameObject> BankItemObject() = 0;
};

// (the row view, its new height).
using RowExpanded = System::Action<ferrox::Ref<System::Object>, std::int32_t>;

// The public entries are the row's labels, groups, buttons and textures. The private ones match
// the arguments of Setup and add_onExpanded or hold the row's own state. PositionCurve has the
// base curve type and _slideCurve the position type, so the first can't be assigned to the second
// without a cast.
#define VORN_BANKIAPITEMVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<VORN_BANK_LABEL>, GoldAmount, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_BANK_LABEL>, SaleGoldAmount, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<VORN_BANK_LABEL>, SaleOldGoldAmount, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_BANK_LABEL>, PercentFree, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<VORN_BANK_LABEL>, OldPrice, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_BANK_LABEL>, Price, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_BANK_LABEL>, upperBadgeLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_BANK_LABEL>, lowerBadgeLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_BANK_LABEL>, BadgeText, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<VORN_BANK_LABEL>, ToggleExpandLabel, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<VORN_BANK_LABEL>, CollapsedBundleTextLabel, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, LoadingGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, ContentGroup, ferrox::kFieldPublic)                    \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, NonPromoParts, ferrox::kFieldPublic) \
    F(ferrox::Ref<OndraEngine::GameObject>, upperBadgeGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, upperBadgeRed, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, upperBadgePurple, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, lowerBadgeGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<OndraEngine::GameObject>, lowerBadgeRed, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, lowerBadgePurple, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, BundlePart, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, ExpandedPart, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, NormalPriceGroup, ferrox::kFieldPublic)                \
    F(ferrox::Ref<OndraEngine::GameObject>, SalePriceGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, MoreFreeGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<OndraEngine::GameObject>, ButtonGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<::UIButton>, BuyButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::UIButton>, ToggleExpandButton, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<::UIWidgetTable>, BundleItems, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::UITexture>, bgTexture, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UITexture>, barsTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::UIAnimationCurvesBase>, PositionCurve, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, _slideCurve, ferrox::kFieldPrivate)                \
    F(bool, _slideCurveSought, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::BankIAPBundleItemViewFactory>,              \
      _bundleItemFactory, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::StringRef, _bgTextureName, ferrox::kFieldPrivate)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::RowExpanded>, onExpanded,                   \
      ferrox::kFieldPrivate)

// A pack's row. It is a view of its own view model and also an IBankItemView, which is how a list
// can reach its object without knowing this class. A change of height is reported outwards through
// the onExpanded delegate, so the row needs no reference to the list.
class BankIAPItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBankIAPItemViewModel>,
      public IBankItemView {
    FERROX_CLASS(BankIAPItemView, UIIoC::Common::Views::FerroxBehaviourView<IBankIAPItemViewModel>)
public:
    VORN_BANKIAPITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BankIAPItemView();
    // Takes the same two arguments as BankView::Setup, so a list can pass its own on to a row. The
    // first supplies the views for bundle entries, the second the factory that such an entry takes
    // in its own Setup.
    void Setup(ferrox::Ref<BankIAPBundleItemViewFactory> bundleItemFactory,
               ferrox::Ref<System::Object> textureBindingFactory);
    ferrox::Ref<OndraEngine::GameObject> BankItemObject() override { return get_gameObject(); }
    // A handler gets the row as a plain object and the new height, the same arguments as
    // BankView::HandleOnExpanded. It should be removed with the same target and method it was
    // added with.
    void add_onExpanded(ferrox::Ref<RowExpanded> handler);
    void remove_onExpanded(ferrox::Ref<RowExpanded> handler);

    void HandleIsExpanded(bool expanded);
    // Returns the entry's view as a plain object, the type that PlaceBundleItem and
    // RemoveBundleItem take back, so the three fit together as the create, place and remove steps
    // of one bound list.
    ferrox::Ref<System::Object> CreateBundleItem(BundleItemViewModelRef item);
    // Static, so it can't read the row's state: the position has to follow from the view and its
    // index alone.
    static void PlaceBundleItem(ferrox::Ref<System::Object> view, std::int32_t index);
    static void RemoveBundleItem(ferrox::Ref<System::Object> view, std::int32_t index);
    void BundleChanged();
    void RepositionBundle();
    // "NAME x 2\nNAME x 1\n..." of the first two entries (the dots for a third).
    void UpdateBundleItemsText();
    // The result is in the same units as the row height constants and has the type that
    // RowExpanded carries as its second argument.
    std::int32_t Height();

protected:
    void Wire() override;
};

// The last three entries are the list's own progress, namely an index, the transform to scroll to
// and a frame count. They belong to one list and can't be shared between two open banks.
#define VORN_BANKVIEW_FIELDS(F)                                                                    \
    F(ferrox::Ref<::UIButton>, CloseButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIButton>, VideoButton, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<::UIButton>, GetMoreButton, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<::UIButton>, HelpButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_BANK_LABEL>, GoldAmount, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::UIWidgetTable>, ItemsRoot, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UIScrollView>, ItemsScroll, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<::UIPanel>, ItemsPanel, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(float, ItemAnimationDelay, ferrox::kFieldPublic)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Bank::BankIAPBundleItemViewFactory>,              \
      _bundleItemFactory, ferrox::kFieldPrivate)                                                   \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool>, _rowPool,                \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _index, ferrox::kFieldPrivate)                                                 \
    F(ferrox::Ref<OndraEngine::Transform>, _focusTransform, ferrox::kFieldPrivate)                 \
    F(std::int32_t, _frameCount, ferrox::kFieldPrivate)

// The list of packs. CreateItemView, PlaceItemView and RemoveItemView handle single rows,
// ListChanged and ResetScroll deal with the list as a whole, and HandleOnExpanded takes the height
// a row reports.
class BankView final : public UIIoC::Common::Views::FerroxBehaviourView<IBankViewModel> {
    FERROX_CLASS(BankView, UIIoC::Common::Views::FerroxBehaviourView<IBankViewModel>)
public:
    VORN_BANKVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BankView() {
        // Only a starting value: the field is public, so a later write replaces it.
        ItemAnimationDelay = 0.6f;
        // Starts the count for the delayed scroll to a focused row, so another number here moves
        // the frame on which that scroll happens.
        _frameCount = 3;
    }
    // Keeps what the rows need, because a row is created later from its view model alone and
    // CreateItemView has no other way to get the two factories.
    void Setup(ferrox::Ref<BankIAPBundleItemViewFactory> bundleItemFactory,
               ferrox::Ref<System::Object> textureBindingFactory);

    // Rows without a bundle taken out of the list are kept in `pool` and taken again before new
    // ones are copied (null: rows are copied and destroyed).
    void UsePool(ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> pool) {
        // Swaps the reference only. Rows that already lie in an earlier pool are not moved to the
        // new one.
        _rowPool = std::move(pool);
    }

    ferrox::Ref<System::Object> CreateItemView(BankItemViewModelRef item);
    static void PlaceItemView(ferrox::Ref<System::Object> view, std::int32_t index);
    // Not static, unlike the row's RemoveBundleItem, because a row taken out may go back to
    // _rowPool, which is a member.
    void RemoveItemView(ferrox::Ref<System::Object> view, std::int32_t index);
    void ListChanged();
    void ResetScroll();
    // The first argument is typed as a plain object to fit RowExpanded, so the row's own type has
    // to be recovered by a cast.
    void HandleOnExpanded(ferrox::Ref<System::Object> row, std::int32_t height);
    // Takes no arguments, so the delayed scroll has to keep its progress between calls in
    // _frameCount and _focusTransform.
    void Update();
    // Returns the reference by value, so a caller can't replace the field through it.
    ferrox::Ref<OndraEngine::Transform> FocusTransform() const { return _focusTransform; }

protected:
    void Wire() override;
};

// Takes the image by reference because registration adds the classes to it, as
// RegisterBundleStoreItemClasses does for the bundle offers.
void RegisterBankViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Bank
