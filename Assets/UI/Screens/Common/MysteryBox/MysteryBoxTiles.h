// The tiles that list what a mystery box, a bundle or a reward holds: an agent (portrait, name,
// faction, rarity colour, copies owned; a tap opens its dossier), a non-agent item (icon, name,
// description, count), and the group of a box's agents of one rarity.
#pragma once

#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Prizes/PrizeRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetGrid.h"
#include "UI/Framework/ScrollViews/WidgetFitting.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/ColorValueEquality.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Framework/Views/Pool/RowPool.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "engine-api/Values/Color.h"

#include <cstdint>

namespace ferrox {
// A forward declaration is enough, since the image is only passed by reference in this header.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog {

// The view models hand out these handles instead of plain values, so a view binds once and is told
// of later changes.
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using DialogTypes::AgentRef;
using DialogTypes::ItemRef;
using DialogTypes::MysteryBoxRef;
using DialogTypes::Rarity;
using PackageItemRef = Tarnwick::Game::Model::Reference::Items::PackageItemRef;
using Asset::AgentIconBindingFactory;
using Mappers::RarityToColor;

// What an agent tile view knows of its data. The view and the group depend on this base alone, so
// another implementation can be supplied through the tile factory.
class IMysteryBoxAgentItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMysteryBoxAgentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxAgentItemViewModel() = default;
    // The name as the model has it; the upper-casing is done by the view.
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    // Can hold null, which the implementation here returns for an agent without a faction.
    virtual Readable<ferrox::StringRef> factionIcon() = 0;
    virtual Readable<OndraEngine::Color> rarityColor() = 0;
    // Zero means not owned. The view derives its status text, its background colour and the
    // visibility of the level label from this one number.
    virtual Readable<std::int32_t> ownedCount() = 0;
    virtual void Click() = 0;
    // Reads the tile's values again, signalling what changed.
    virtual void Refresh() {}
};

// What the tile of a non-agent item shows. It is display only: unlike the agent tile it has no
// click and no refresh.
class IMysteryBoxCommonItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMysteryBoxCommonItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxCommonItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> iconId() = 0;
    // The view shows the number only when it is above 1.
    virtual Readable<std::int32_t> count() = 0;
};

using AgentItemCollection =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<PackageItemRef>,
                                                  ferrox::Ref<IMysteryBoxAgentItemViewModel>>;

// One rarity's section of the box: its heading values and the collection of its agent tiles. The
// group view follows the collection, so tiles come and go there without the group being wired
// again.
class IMysteryBoxAgentRarityViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IMysteryBoxAgentRarityViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IMysteryBoxAgentRarityViewModel() = default;
    // The collection makes its tiles from package entries and destroys the ones it drops, so views
    // must not destroy the tile view models themselves.
    virtual ferrox::Ref<AgentItemCollection> mysteryBoxAgentItems() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<OndraEngine::Color> rarityColor() = 0;
    virtual Readable<std::int32_t> chance() = 0;
    // Reads the group's values and tiles again, signalling what changed (a group kept between
    // openings is refreshed before it is shown again).
    virtual void Refresh() {}
};

// The single list of the fields: expanded with FERROX_DECLARE_FIELD it declares the members, and
// with FERROX_RECORD_FIELD it records them in the class description. _playInfo is typed as
// System::Object, so this header does not need the PlayRules type; the .cpp file casts it at each
// use.
#define VORN_MYSTERYBOXAGENTITEMVIEWMODEL_FIELDS(F)                                                \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _onClick, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Action<>>, _stateChanged, ferrox::kFieldPrivate)

// The tile of one agent. While it lives, the rules' state event refers to it through
// _stateChanged, so its owner must end it with Destroy and not merely drop its reference.
class MysteryBoxAgentItemViewModel final : public IMysteryBoxAgentItemViewModel {
    FERROX_CLASS(MysteryBoxAgentItemViewModel, IMysteryBoxAgentItemViewModel)
public:
    VORN_MYSTERYBOXAGENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxAgentItemViewModel() = default;
    // playInfo: the PlayRules; rarityToColor may be null (white); onClick may be null.
    static ferrox::Ref<MysteryBoxAgentItemViewModel> New(ferrox::Ref<System::Object> playInfo,
                                                         ferrox::Ref<RarityToColor> rarityToColor,
                                                         ferrox::Ref<AgentRef> agent,
                                                         ferrox::Ref<System::Action<>> onClick);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<ferrox::StringRef> factionIcon() override;
    Readable<OndraEngine::Color> rarityColor() override;
    Readable<std::int32_t> ownedCount() override;
    void Click() override;
    // Does the same as HandleStateChanged, but at the caller's request; the group uses it to bring
    // kept tiles up to date.
    void Refresh() override { SignalStuffThatChanged(); }

    // The Read methods work out their value at each call, and the accessors above wrap them as
    // readables. Keep them free of side effects, as they may run again on any state change.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIconId();
    ferrox::StringRef ReadFactionIcon();
    OndraEngine::Color ReadRarityColor();
    std::int32_t ReadOwnedCount();
    void HandleStateChanged();

protected:
    // Unsubscribes from the rules before the base does its own clean-up.
    void OnDestroyed() override;
};

// The count is stored as a holder because it is handed out directly as a readable, without a Read
// method of its own.
#define VORN_MYSTERYBOXCOMMONITEMVIEWMODEL_FIELDS(F)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, _commonItem,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<std::int32_t>>, _count, \
      ferrox::kFieldPrivate)

// The tile of one non-agent item. Its item and count are set once in New and it listens to no
// event, so it needs no clean-up of its own.
class MysteryBoxCommonItemViewModel final : public IMysteryBoxCommonItemViewModel {
    FERROX_CLASS(MysteryBoxCommonItemViewModel, IMysteryBoxCommonItemViewModel)
public:
    VORN_MYSTERYBOXCOMMONITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxCommonItemViewModel() = default;
    // A null item reads "_" for its name, description and icon.
    static ferrox::Ref<MysteryBoxCommonItemViewModel> New(ferrox::Ref<ItemRef> item,
                                                          std::int32_t count);
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> iconId() override;
    Readable<std::int32_t> count() override;

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadIconId();
};

// The box, the rarity and the rules feed the agent query, and the factory turns its entries into
// tiles. The chance and the colour map serve only the group's own values.
#define VORN_MYSTERYBOXAGENTRARITYVIEWMODEL_FIELDS(F)                                              \
    F(std::int32_t, _chance, ferrox::kFieldPrivate)                                                \
    F(::Vorn::Tarnwick::Game::Model::Enums::Rarity, _rarity, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Prizes::MysteryBoxRef>,                \
      _mysteryBoxRef, ferrox::kFieldPrivate)                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::AgentItemViewModelFactory>,     \
      _agentViewModelFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)

// The group of one rarity. It does not subscribe to the rules itself, only its tiles do: an owned
// count changes on its tile at once, while the order by count is worked out again when the group
// is refreshed.
class MysteryBoxAgentRarityViewModel final : public IMysteryBoxAgentRarityViewModel {
    FERROX_CLASS(MysteryBoxAgentRarityViewModel, IMysteryBoxAgentRarityViewModel)
public:
    VORN_MYSTERYBOXAGENTRARITYVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    MysteryBoxAgentRarityViewModel() = default;
    // A null box, or one without a package, gives a group with no tiles. The play info must be the
    // PlayRules as soon as there are entries to query, and the factory is called for each agent
    // entry that needs a tile. A null colour map gives white.
    static ferrox::Ref<MysteryBoxAgentRarityViewModel>
    New(ferrox::Ref<MysteryBoxRef> box, Rarity rarity, std::int32_t chance,
        ferrox::Ref<RarityToColor> rarityToColor, ferrox::Ref<AgentItemViewModelFactory> factory,
        ferrox::Ref<System::Object> playInfo);
    ferrox::Ref<AgentItemCollection> mysteryBoxAgentItems() override;
    Readable<Rarity> rarity() override;
    Readable<OndraEngine::Color> rarityColor() override;
    Readable<std::int32_t> chance() override;
    // The tiles first (their owned counts), then the group's own values and the tiles' order.
    void Refresh() override;

    // The box's package entries of agents of this rarity, fewest copies owned first.
    ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<PackageItemRef>>> QueryAgents();
    // Raises without a tile factory. The entry must hold an agent, as those from QueryAgents do.
    ferrox::Ref<IMysteryBoxAgentItemViewModel> MakeTile(ferrox::Ref<PackageItemRef> entry);
    // Static, like DestroyTile, because neither looks at the group.
    static bool SameEntry(ferrox::Ref<PackageItemRef> a, ferrox::Ref<PackageItemRef> b);
    static void DestroyTile(ferrox::Ref<IMysteryBoxAgentItemViewModel> tile);
    Rarity ReadRarity();
    OndraEngine::Color ReadRarityColor();
    std::int32_t ReadChance();
};

// Shortens the field lists below while keeping the fully qualified name, so the lists can be
// expanded in any namespace.
#define VORN_MYSTERYBOX_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// The public fields are the prefab's widgets and the private factory comes from Setup. NameLabel
// takes the text and RealNameLabel takes the rarity colour.
#define VORN_MYSTERYBOXAGENTITEMVIEW_FIELDS(F)                                                     \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, NameLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UILabel>, RealNameLabel, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<UIButton>, DossierButton, ferrox::kFieldPublic)                                  \
    F(ferrox::ArrayRef<ferrox::Ref<UISprite>>, ImageFrames, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UITexture>, Image, ferrox::kFieldPublic)                                         \
    F(ferrox::Ref<UILabel>, LevelLabel, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, StatusLabel, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UISprite>, StatusLabelBackground, ferrox::kFieldPublic)                          \
    F(ferrox::Ref<::WidgetScaler>, PossessionScaler, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<::WidgetCenter>, PossessionCenter, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<UISprite>, FactionIcon, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)

// The component of the "MysteryBoxAgentItem" prefab.
class MysteryBoxAgentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxAgentItemViewModel> {
    FERROX_CLASS(MysteryBoxAgentItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxAgentItemViewModel>)
public:
    VORN_MYSTERYBOXAGENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr const char* ICON_TYPE_ID = "list_item";
    MysteryBoxAgentItemView() = default;
    // To be called before the view is wired, as Wire reads the factory once. A factory set later
    // has no effect until the next wiring.
    void Setup(ferrox::Ref<AgentIconBindingFactory> iconBindingFactory);
    void ShowName(ferrox::StringRef name);
    void ShowFactionIcon(ferrox::StringRef icon);
    void ShowRarityColor(OndraEngine::Color color);
    // Drives every widget that depends on ownership together, so the level, the status and its
    // background cannot disagree.
    void ShowOwnedCount(std::int32_t count);

protected:
    void Wire() override;
};

// The labels are localization components, which receive ready text here and not string keys. The
// icon factory is private and set through Setup.
#define VORN_MYSTERYBOXCOMMONITEMVIEW_FIELDS(F)                                                    \
    F(ferrox::Ref<UITexture>, ItemImage, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, NameLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, DescLabel, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, CountLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _iconBindingFactory, ferrox::kFieldPrivate)

// The component of the "MysteryBoxCommonItem" prefab; every widget may be absent.
class MysteryBoxCommonItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxCommonItemViewModel> {
    FERROX_CLASS(MysteryBoxCommonItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxCommonItemViewModel>)
public:
    VORN_MYSTERYBOXCOMMONITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr const char* ICON_TYPE_ID = "list_item";
    MysteryBoxCommonItemView() = default;
    // Must come before the wiring, otherwise the item's image gets no binding even though the
    // widget is there.
    void Setup(ferrox::Ref<AgentIconBindingFactory> iconBindingFactory);
    // Requires CountLabel to exist; Wire checks for it before it binds this method.
    void ShowCount(std::int32_t count);
    void ShowName(ferrox::StringRef name);
    void ShowDescription(ferrox::StringRef description);

protected:
    void Wire() override;
};

// Label takes the heading text and RealLabel its colour. DelayCall holds the layout call queued by
// Wire and cleared by Unwire. The tile factory and the pool are the two sources CreateItem draws
// tiles from, the pool first.
#define VORN_MYSTERYBOXAGENTRARITYVIEW_FIELDS(F)                                                   \
    F(ferrox::Ref<UIWidget>, RootWidget, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::UIWidgetGrid>, ItemsGrid, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<VORN_MYSTERYBOX_LABEL>, Label, ferrox::kFieldPublic)                             \
    F(ferrox::Ref<UILabel>, RealLabel, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog::                        \
                      MysteryBoxAgentItemViewFactory>,                                             \
      _agentItemViewFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::Pool::RowPool>, _rowPool,                \
      ferrox::kFieldPrivate)

// The component of the "MysteryBoxAgentRarity" prefab: a header and a two-column grid of tiles.
class MysteryBoxAgentRarityView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxAgentRarityViewModel> {
    FERROX_CLASS(MysteryBoxAgentRarityView,
                 UIIoC::Common::Views::FerroxBehaviourView<IMysteryBoxAgentRarityViewModel>)
public:
    VORN_MYSTERYBOXAGENTRARITYVIEW_FIELDS(FERROX_DECLARE_FIELD)
    static constexpr float kHeaderHeight = 120.0f;
    MysteryBoxAgentRarityView() = default;
    // The factory is needed as soon as a tile has to be made, so set it before the view is wired.
    // A missing one raises in CreateItem unless the pool still has a tile to give.
    void Setup(ferrox::Ref<MysteryBoxAgentItemViewFactory> agentItemViewFactory);
    // Tiles taken out of the group are kept in `pool` and taken again before the factory makes
    // new ones (null: tiles are made and destroyed).
    void UsePool(ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> pool) {
        // Set the pool before the wiring as well, since tiles created earlier do not come from it.
        _rowPool = std::move(pool);
    }
    ferrox::Ref<UIIoC::Common::Views::Pool::RowPool> GetPool() const { return _rowPool; }
    // Returns a tile that is already bound to its view model and placed under the grid, when there
    // is one.
    ferrox::Ref<MysteryBoxAgentItemView> CreateItem(ferrox::Ref<IMysteryBoxAgentItemViewModel> vm);
    void PlaceItem(ferrox::Ref<MysteryBoxAgentItemView> view, std::int32_t index);
    void RemoveItem(ferrox::Ref<MysteryBoxAgentItemView> view, std::int32_t index);
    // The root's height for the tiles now shown, then the grid laid out again.
    void Resize();
    void ShowRarityColor(OndraEngine::Color color);
    // Rows of two tiles times the cell height, rounded, plus the header.
    static std::int32_t GroupHeight(std::int32_t tiles, float cellHeight);

protected:
    // Binds the heading, the tiles and the colour, then queues a late layout of the grid.
    void Wire() override;
    void Unwire() override;
};

// Puts `child` under `parent` (local placement kept) on the parent's layer.
void PutUnder(OndraEngine::GameObject* child, OndraEngine::GameObject* parent);
// A view of `TView` kept by `pool` (none without one), put under `parent` on its layer.
template <class TView>
ferrox::Ref<TView> TakeKeptView(UIIoC::Common::Views::Pool::RowPool* pool,
                                OndraEngine::GameObject* parent) {
    // Null means that nothing was reused. It is an ordinary outcome, which TakeOrMakeView answers
    // by asking the factory.
    if (!pool || !parent)
        return nullptr;
    ferrox::Ref<TView> view = pool->Take<TView>(parent->get_transform().Get());
    if (view) {
        ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
        // A parked view may come back under a parent on another layer than its last one; the
        // comparison spares the call when the layer already fits.
        if (go->get_layer() != parent->get_layer())
            go->set_layer(parent->get_layer());
    }
    return view;
}
// A view of `TView` kept by `pool` under `parent`, else a new one from `factory` put under
// `parent` (when there is one); a missing factory or a factory that makes nothing raises.
template <class TView, class TFactory>
ferrox::Ref<TView> TakeOrMakeView(UIIoC::Common::Views::Pool::RowPool* pool,
                                  OndraEngine::GameObject* parent, const TFactory& factory) {
    ferrox::Ref<TView> view = TakeKeptView<TView>(pool, parent);
    if (view)
        return view;
    // Checked only after the pool had nothing to offer, so a reused view is returned even when no
    // factory was set.
    if (!factory)
        ferrox::RaiseNullReference();
    view = factory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    // Only a new view needs this step, as a pooled one was already placed by TakeKeptView.
    if (parent)
        PutUnder(view->get_gameObject().Get(), parent);
    return view;
}
// Deactivates the view's object, takes it out of its parent and destroys it.
void DestroyViewObject(OndraEngine::Component* view);
// Unbinds a live view and gives it to `pool`; without a pool, or when the pool refuses it, the
// view's object is destroyed as DestroyViewObject does.
template <class TView>
void ReleaseView(UIIoC::Common::Views::Pool::RowPool* pool, const ferrox::Ref<TView>& view) {
    // The engine object can be gone while the reference to its view still exists. Such a view is
    // not parked, since the pool could not hand it out again.
    if (pool && OndraEngine::IsAlive(view)) {
        // Unbound before it is parked, so a waiting view does not go on following its old view
        // model. CreateItem gives it a new one when it is taken out again.
        view->set_viewModel(nullptr);
        // A true result means the pool has taken the view over, so it must not be destroyed. On
        // false the code falls through to the destruction below.
        if (pool->Park(ferrox::Ref<OndraEngine::Component>(view.Get())))
            return;
    }
    DestroyViewObject(view.Get());
}

// The header text's argument: the rarity's name upper-cased ("COMMON", "LEGENDARY").
ferrox::StringRef RarityName(Rarity rarity);

void RegisterMysteryBoxTileClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::MysteryBoxDialog
