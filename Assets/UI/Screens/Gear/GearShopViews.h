// The gear shop's views: the screen (tabs with badges, the header picture of the tab, one list of
// categories of differing heights with a scroll to the chosen category three frames after it is
// asked for), a category (header, arrow, and its items drawn from the screen's shared pool) and
// an item (stats, price, owned count, lock and delivery).
#pragma once

#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UICustomScrollView.h"
#include "UI/Framework/ScrollViews/UINestedGridVisibilityProvider.h"
#include "UI/Framework/ScrollViews/UIVirtualGrid.h"
#include "UI/Framework/Views/Bindings/ItemVisibility.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/Pool/Pool.h"
#include "UI/Screens/Gear/GearShopViewModels.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"
#include "ferrox/runtime/Array.h"

#include <cstdint>

namespace OndraEngine {
// A forward declaration is enough here, because this header names Texture solely inside
// ferrox::Ref fields; code that looks into a texture needs the full type.
class Texture;
}

namespace Vorn::Tarnwick::UIIoC::Game::Gear {

// Begins with :: so that the field lists below name the same label type whatever namespace they
// are expanded in. The macro is not undefined at the end of the header, so it stays visible to
// files that include it.
#define VORN_GS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// F is applied to each entry with its type, its name and its access flag, so one list can both
// declare the members and describe them to the runtime. The entries become members in this order,
// and the constructor's initialiser list has to keep to it: NormalNameColor before
// LockedNameColor.
#define VORN_GEARSHOPITEMVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIButton>, openButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, icon, ferrox::kFieldPublic)                                          \
    F(ferrox::Ref<UISprite>, rarityFrame, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_GS_LABEL>, gearName, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<VORN_GS_LABEL>, attack, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UISprite>, attackBG, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<VORN_GS_LABEL>, defence, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UISprite>, defenceBG, ferrox::kFieldPublic)                                      \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, priceGroup, ferrox::kFieldPublic)    \
    F(ferrox::Ref<VORN_GS_LABEL>, price, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_GS_LABEL>, ownedLabel, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_GS_LABEL>, mainLockReason, ferrox::kFieldPublic)                            \
    F(ferrox::Ref<OndraEngine::GameObject>, normalGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::GameObject>, timerGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, lockGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<OndraEngine::GameObject>, unlockedGroup, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_GS_LABEL>, remainingTime, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UISlider>, timerSlider, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<VORN_GS_LABEL>, ownedValueLabel, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UISprite>, ownedValueLabelBG, ferrox::kFieldPublic)                              \
    F(OndraEngine::Color, NormalNameColor, ferrox::kFieldPublic)                                   \
    F(OndraEngine::Color, LockedNameColor, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)                          \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)

// Shows one gear item. These views live in a pool shared by the categories, so one instance can
// show different items in turn: whatever the Show methods set for one item has to be set again, or
// cleared, for the next. The shell's two helpers are held as plain System::Object, which keeps
// their types out of this header.
class GearShopItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IGearShopItemViewModel> {
    // The base named here repeats the one in the inheritance clause above; the two have to be
    // changed together.
    FERROX_CLASS(GearShopItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IGearShopItemViewModel>)
public:
    // The constructor below gives the two name colours their defaults: opaque white for a normal
    // item and opaque blue (0, 0, 1, 1) for a locked one.
    VORN_GEARSHOPITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearShopItemView()
        : NormalNameColor(1.0f, 1.0f, 1.0f, 1.0f), LockedNameColor(0.0f, 0.0f, 1.0f, 1.0f) {}
    // textureBindingFactory: the shell's TextureBindingFactory; rarityToColor: its RarityToColor.
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);

protected:
    void Wire() override;

public:
    void ShowOwned(std::int32_t owned, std::int32_t afterDelivery, bool delivering);
    // Lock and delivery come in together because the look depends on the pair: normalGroup,
    // timerGroup, lockGroup and unlockedGroup are separate objects, and one flag alone could not
    // tell the states apart.
    void ShowLook(bool locked, bool delivering);
    void ShowRarity(Rarity rarity);
};

using ItemPool = UIIoC::Common::Views::Pool::Pool<ferrox::Ref<GearShopItemView>>;

// Declared ahead because GearShopCategoryView gives this class a nested alias before its
// definition further down; an alias is content with an incomplete type.
class GearShopCategoryImaginaryView;

// The pool is the last entry and the one private field: it is handed over in code through Setup,
// while the entries above it are public fields.
#define VORN_GEARSHOPCATEGORYVIEW_FIELDS(F)                                                        \
    F(ferrox::Ref<UIButton>, button, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<VORN_GS_LABEL>, label, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIVirtualGrid>, itemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UINestedGridVisibilityProvider>, visibilityProvider, ferrox::kFieldPublic)       \
    F(ferrox::Ref<UISprite>, arrowSprite, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIWidget>, boundWidget, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::ItemPool>, _itemsPool, ferrox::kFieldPrivate)

// Shows one category and the items under it. It does not own a fixed set of item views: they are
// drawn from the pool given to Setup, where PlaceItem deals with a view's position and BindItem
// with what it shows. The height calculation is static and needs just a view model, so a
// category's height can be known without a view for it.
class GearShopCategoryView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IGearShopCategoryViewModel> {
    FERROX_CLASS(GearShopCategoryView,
                 UIIoC::Common::Views::FerroxBehaviourView<IGearShopCategoryViewModel>)
public:
    // The nested name of the placeholder, declared beside the class as the script image holds it.
    using ImaginaryView = GearShopCategoryImaginaryView;
    // The header and footer make up the 124 that remains when the category is collapsed (108 +
    // 16). An open category adds 320 for each item, which means one item per row: with three items
    // it is 108 + 3 * 320 + 16 = 1084.
    static constexpr std::int32_t HeaderHeight = 108;
    static constexpr std::int32_t ItemHeight = 320;
    static constexpr std::int32_t FooterHeight = 16;
    VORN_GEARSHOPCATEGORYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearShopCategoryView() = default;
    // Takes over the caller's reference without touching the pool. It has to run before item views
    // are asked for, since the default constructor sets no pool.
    void Setup(ferrox::Ref<ItemPool> pool) { _itemsPool = std::move(pool); }
    // 124 while collapsed, else 124 + 320 per item.
    static std::int32_t CalculateBounds(IGearShopCategoryViewModel* viewModel);

protected:
    void Wire() override;

public:
    void UpdateBounds();
    void Reposition();
    void ShowCollapsed(bool collapsed);
    // Position and content are separate steps: this one gets the index but no view model, BindItem
    // gets the view model but no index. A view can therefore be moved without being bound again.
    void PlaceItem(ferrox::Ref<GearShopItemView> view, std::int32_t index);
    void BindItem(ferrox::Ref<GearShopItemView> view, ferrox::Ref<IGearShopItemViewModel> vm);
    // Both limits are ignored on purpose of the signature: whatever range is passed, the bounds
    // are worked out again from what the view already holds.
    void SetItemsLimits(std::int32_t, std::int32_t) { UpdateBounds(); }
};

// Stands for one category in the list while no view is made for it: its size follows the
// category's collapse and its item count.
#define VORN_GEARSHOPCATEGORYIMAGINARYVIEW_FIELDS(F)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::IGearShopCategoryViewModel>, _viewModel,    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler>, SizeChanged,                \
      ferrox::kFieldPrivate)

// A plain object and not a behaviour, so a category outside the visible part of the list needs no
// scene object. Through ISized the list can ask for the size and hear of its changes. That size
// has to agree with the height of the real view, or the list would jump when one takes the place
// of the other.
class GearShopCategoryImaginaryView final : public System::Object,
                                            public UIIoC::Common::Views::Bindings::ISized,
                                            public System::IDisposable {
    FERROX_CLASS(GearShopCategoryImaginaryView, System::Object)
public:
    VORN_GEARSHOPCATEGORYIMAGINARYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearShopCategoryImaginaryView() = default;
    // Use New to get a placeholder that has its category; the default constructor takes no view
    // model and leaves that field unset.
    static ferrox::Ref<GearShopCategoryImaginaryView>
    New(ferrox::Ref<IGearShopCategoryViewModel> viewModel);
    void
    add_SizeChanged(ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler> l) override;
    void
    remove_SizeChanged(ferrox::Ref<UIIoC::Common::Views::Bindings::SizeChangedHandler> l) override;
    // No field stores the size, so it has to be worked out from the view model on each call and
    // cannot go stale after a collapse or a new item count.
    std::int32_t get_Size() override;
    void Dispose() override;
    void HandleChanged();
};

// Given the item-view pool, a new category view.
VORN_SHELL_DELEGATE(CategoryFactory, ferrox::Ref<GearShopCategoryView>, ferrox::Ref<ItemPool>)
using ItemViewFunc = System::Func<ferrox::Ref<GearShopItemView>>;

// The badge labels are listed as gadgets, vehicles, clothes, weapons, while the textures and the
// tab buttons run gadgets, clothes, vehicles, weapons. Match them by name and not by position. The
// constructor initialises the last fields in list order, so a moved entry means a changed
// initialiser list.
#define VORN_GEARSHOPSCREENVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UITexture>, HeaderTexture, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<OndraEngine::Texture>, GadgetsTexture, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::Texture>, ClothesTexture, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::Texture>, VehiclesTexture, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::Texture>, WeaponsTexture, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<OndraEngine::Transform>, itemsRoot, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<UICustomScrollView>, scrollView, ferrox::kFieldPublic)                           \
    F(ferrox::Ref<UIPanel>, itemsPanel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<OndraEngine::Transform>, ItemPoolRoot, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<UIToggle>, gadgetsButtonView, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIToggle>, clothesButtonView, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<UIToggle>, vehiclesButtonView, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UIToggle>, weaponsButtonView, ferrox::kFieldPublic)                              \
    F(ferrox::Ref<VORN_GS_LABEL>, GadgetsBadgeCountLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_GS_LABEL>, VehiclesBadgeCountLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_GS_LABEL>, ClothesBadgeCountLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<VORN_GS_LABEL>, WeaponsBadgeCountLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<UIButton>, HelpButton, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UIIoC::Common::Views::DelayDelegateCall>, delayDelegateCall,                     \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, autoScrollOffsetFromTop, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::CategoryFactory>, _categoryFactory,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _listBinding, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Gear::ItemPool>, _pool, ferrox::kFieldPrivate)    \
    F(bool, _firstTime, ferrox::kFieldPrivate)                                                     \
    F(std::int32_t, _categoryIndexDelay, ferrox::kFieldPrivate)                                    \
    F(std::int32_t, _categoryIndex, ferrox::kFieldPrivate)

// The screen owns what the categories share: the item pool, the list binding and the one pending
// scroll. Category views are made by the factory from Setup, which is given that pool, and pass
// through the create, bind, unbind and remove methods below. A scroll is not done at once: the
// index and its countdown wait in two fields that Update works through.
class GearShopScreenView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IGearShopScreenViewModel> {
    FERROX_CLASS(GearShopScreenView,
                 UIIoC::Common::Views::FerroxBehaviourView<IGearShopScreenViewModel>)
public:
    // The nested name of the factory, declared beside the class as the script image holds it.
    using CategoryFactory = ::Vorn::Tarnwick::UIIoC::Game::Gear::CategoryFactory;
    // _categoryIndex starts at -1, which is no list index, so 0 stays free for the first category.
    // The field types are written out in full because the nested alias above reuses the outer name
    // CategoryFactory.
    VORN_GEARSHOPSCREENVIEW_FIELDS(FERROX_DECLARE_FIELD)
    GearShopScreenView()
        : autoScrollOffsetFromTop(100), _firstTime(true), _categoryIndexDelay(0),
          _categoryIndex(-1) {}
    // Of the two arguments just the category factory has a field of its own; the item views reach
    // the categories by way of _pool.
    void Setup(ferrox::Ref<CategoryFactory> categoryFactory, ferrox::Ref<ItemViewFunc> newItemView);
    // The pending scroll, one frame at a time.
    void Update();
    // The vertical position the pending scroll goes to (1000 for the top).
    float ScrollTarget();

protected:
    void Wire() override;
    // Of the three views in this header, the screen is the one that also overrides Unwire, as the
    // counterpart of Wire.
    void Unwire() override;

public:
    // This and the next three methods form two pairs: create and remove deal with the view itself,
    // bind and unbind with the category it shows. A view can thus lose its category without being
    // removed.
    ferrox::Ref<GearShopCategoryView> CreateCategoryView();
    void RemoveCategoryView(ferrox::Ref<GearShopCategoryView> view);
    void BindCategoryView(ferrox::Ref<GearShopCategoryView> view,
                          ferrox::Ref<IGearShopCategoryViewModel> vm);
    void UnbindCategoryView(ferrox::Ref<GearShopCategoryView> view);
    void ReleaseItemView(ferrox::Ref<GearShopItemView> view);
    void ShowHeader(UIGearClass tab);
    void HandleTabChanged(UIGearClass tab);
    // There is a single index and a single countdown, so no more than one scroll can be pending at
    // a time.
    void ScheduleScroll(std::int32_t index);
    void ResetScroll();
};

// Describes the classes of this header to the given image; a view class added above needs its
// entry there as well.
void RegisterGearShopViewClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear
