// The bundle dialog: one store bundle with its name, description and price, a card per agent
// and per gear item it grants and a line per other gain (currencies, free mystery boxes,
// recombinators, energy refills, in that fixed order). Buy pays the price through the
// hard-currency check, then buys and closes; a player who already holds the bundle uses it.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/Reference/Items/ItemRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Common/BundleDialog/BundleOfferPanel.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"

namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog {

inline constexpr const char* kBundleDialogPrefab = "BundleDialog";
inline constexpr const char* kBundleContentItemPrefab = "BundleContentItemView";
inline constexpr const char* kBundleItemStatPrefab = "BundleItemStat";

using Rarity = Tarnwick::Game::Model::Enums::Rarity;

// --- a card of the contents: an agent, a gear item, or (unknown kind) neither

class IBundleContentItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    // The runtime macro names the class and its base. It must match the C++ base, because the card
    // view is typed on this abstract class and sees nothing of the class that implements it.
    FERROX_CLASS(IBundleContentItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleContentItemViewModel() = default;
    // The kind is told by two separate flags, because an item of an unknown kind answers false to
    // both. A false isAgent therefore does not prove that the item is gear.
    virtual Readable<bool> isAgent() = 0;
    virtual Readable<bool> isGear() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
    // The icon comes as two strings, one per kind, because the card view has one texture for an
    // agent and another for gear and holds two separate binding factories. A reader should pick
    // the string by the kind flags.
    virtual Readable<ferrox::StringRef> iconAgent() = 0;
    virtual Readable<ferrox::StringRef> iconGear() = 0;
    virtual Readable<std::int32_t> defense() = 0;
    virtual Readable<std::int32_t> offense() = 0;
    // How many copies the bundle grants. It travels next to the item and is not read from it, so
    // the same item can have another count in another bundle.
    virtual Readable<std::int32_t> count() = 0;
    virtual Readable<Rarity> rarity() = 0;
};

// The field list takes a macro F, so that one list can both declare the members in the class and
// describe them to the runtime. A member declared by hand in the class would be missing from the
// description. The item is kept under its kind, as an agent or as gear, and both references stay
// null for anything else.
#define VORN_BUNDLECONTENTITEMVIEWMODEL_FIELDS(F)                                                  \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Agents::AgentRef>, _agentRef,          \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Gear::GearRef>, _gearRef,              \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _count, ferrox::kFieldPrivate)

class BundleContentItemViewModel final : public IBundleContentItemViewModel {
    FERROX_CLASS(BundleContentItemViewModel, IBundleContentItemViewModel)
public:
    // Expands the list into real members. Since _info is a plain System::Object, it has to be cast
    // to the rules type before use, and the compiler cannot tell whether the right object was
    // stored.
    VORN_BUNDLECONTENTITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleContentItemViewModel() = default;
    // info: the PlayRules (ArgumentNullException without); item: an agent, a gear item or
    // anything else (then neither).
    static ferrox::Ref<BundleContentItemViewModel>
    New(ferrox::Ref<System::Object> info,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef> item,
        std::int32_t count);
    // These hand the view observable values, while the Read methods below return the same values
    // plainly. Keep the two sets in step: a new property needs its abstract declaration, its
    // override and its read.
    Readable<bool> isAgent() override;
    Readable<bool> isGear() override;
    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> iconAgent() override;
    Readable<ferrox::StringRef> iconGear() override;
    Readable<std::int32_t> defense() override;
    Readable<std::int32_t> offense() override;
    Readable<std::int32_t> count() override;
    Readable<Rarity> rarity() override;

    // The plain reads, one for each Readable above and with the same value type. They take no
    // arguments, so whatever they answer has to come from the fields set by New.
    bool ReadIsAgent();
    bool ReadIsGear();
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIconAgent();
    ferrox::StringRef ReadIconGear();
    std::int32_t ReadDefense();
    std::int32_t ReadOffense();
    std::int32_t ReadCount();
    Rarity ReadRarity();
};

// --- a line of the other gains

class IBundleItemStatViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBundleItemStatViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleItemStatViewModel() = default;
    // A line has just a sprite name and a finished text. The amount has no property of its own, so
    // a view that wants the bare number cannot get it from here.
    virtual Readable<ferrox::StringRef> icon() = 0;
    virtual Readable<ferrox::StringRef> name() = 0;
};

// The amount is stored as a number and becomes text only when the name is read. Keeping the three
// parts apart leaves the colour markup in one place, the read of the name.
#define VORN_BUNDLEITEMSTATVIEWMODEL_FIELDS(F)                                                     \
    F(ferrox::StringRef, _icon, ferrox::kFieldPrivate)                                             \
    F(ferrox::StringRef, _name, ferrox::kFieldPrivate)                                             \
    F(std::int32_t, _amount, ferrox::kFieldPrivate)

class BundleItemStatViewModel final : public IBundleItemStatViewModel {
    FERROX_CLASS(BundleItemStatViewModel, IBundleItemStatViewModel)
public:
    VORN_BUNDLEITEMSTATVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleItemStatViewModel() = default;
    // The icon comes first here, whereas StatItem::New takes the name first. Both are strings, so
    // arguments in the wrong order compile and put the sprite name into the label.
    static ferrox::Ref<BundleItemStatViewModel> New(ferrox::StringRef icon, ferrox::StringRef name,
                                                    std::int32_t amount);
    Readable<ferrox::StringRef> icon() override;
    // "[0CFEFE]×<amount>[-] <name>".
    Readable<ferrox::StringRef> name() override;
    // The sprite name goes out without any amount or markup, because it has to match a sprite and
    // is not shown as text.
    ferrox::StringRef ReadIcon();
    // Puts the amount before the name and wraps only the amount in the colour markup; the closing
    // [-] ends the colour, so the name keeps the label's own. An amount of 5 with the name Refill
    // gives [0CFEFE]×5[-] Refill.
    ferrox::StringRef ReadName();
};

// --- the dialog

#define VORN_BUNDLESTATITEM_FIELDS(F)                                                              \
    F(ferrox::StringRef, name, ferrox::kFieldPublic)                                               \
    F(ferrox::StringRef, icon, ferrox::kFieldPublic)                                               \
    F(std::int32_t, amount, ferrox::kFieldPublic)

// One of the other gains: its text (empty for a currency), its sprite and its amount.
class StatItem final : public System::Object {
    // Derives from System::Object because the list of gains and the collection over it hold it by
    // reference. It is plain data; the text of the line is made later, by the line's view model.
    FERROX_CLASS(StatItem, System::Object)
public:
    VORN_BUNDLESTATITEM_FIELDS(FERROX_DECLARE_FIELD)
    StatItem() = default;
    // The name comes before the icon, the reverse of the order in BundleItemStatViewModel::New.
    // Code that turns a StatItem into a line must swap the two.
    static ferrox::Ref<StatItem> New(ferrox::StringRef name, ferrox::StringRef icon,
                                     std::int32_t amount);
};

// The item is held under the base type of all items, so one entry class serves agents and gear
// alike. The kind is found out only when the card's view model is made.
#define VORN_BUNDLECONTENTENTRY_FIELDS(F)                                                          \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, item,                 \
      ferrox::kFieldPublic)                                                                        \
    F(std::int32_t, count, ferrox::kFieldPublic)

// An (item, count) entry of the bundle's agents or gear.
class BundleContentEntry final : public System::Object {
    // There is no New here as there is in StatItem: the fields are public and whoever creates an
    // entry fills them afterwards. An entry fresh from its constructor has no item yet.
    FERROX_CLASS(BundleContentEntry, System::Object)
public:
    VORN_BUNDLECONTENTENTRY_FIELDS(FERROX_DECLARE_FIELD)
    BundleContentEntry() = default;
};

using BundleContentItems =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<BundleContentEntry>,
                                                  ferrox::Ref<IBundleContentItemViewModel>>;
using BundleStatItems =
    UIIoC::Common::ViewModels::DelegateCollection<ferrox::Ref<StatItem>,
                                                  ferrox::Ref<IBundleItemStatViewModel>>;
using StatItemList = System::Collections::Generic::List<ferrox::Ref<StatItem>>;
using ContentEntryList = System::Collections::Generic::List<ferrox::Ref<BundleContentEntry>>;

// All that the dialog's view may know of the dialog: single values as Readables, lists as
// collections that can report changes, and two commands without arguments that fit a button. The
// view is typed on this class, so another implementation can stand behind the same view.
class IBundleDialogViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBundleDialogViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleDialogViewModel() = default;
    // The offer panel's view model: empty here (a host may fill it).
    virtual Readable<ferrox::Ref<IBundleViewModel>> bundle() = 0;
    // Agents and gear have the same entry type and the same card type, and differ only in what
    // fills the collection. They stay two collections so that each kind keeps its own run of
    // indexes, starting at 0, and its own name prefix when placed.
    virtual ferrox::Ref<BundleContentItems> bundleContentAgents() = 0;
    virtual ferrox::Ref<BundleContentItems> bundleContentGear() = 0;
    // The gains have their own element type, as a line needs only a sprite and a text and none of
    // a card's icons, rarity or combat values.
    virtual ferrox::Ref<BundleStatItems> bundleStats() = 0;
    virtual Readable<ferrox::StringRef> bundleName() = 0;
    virtual Readable<ferrox::StringRef> bundleDescription() = 0;
    // A bare number; the wording around it belongs to the view, whose label for it is a localized
    // one.
    virtual Readable<std::int32_t> numOfAdditionalItems() = 0;
    virtual Readable<std::int32_t> bundlePrice() = 0;
    // What a click leads to depends on whether the bundle is held, and that is decided behind this
    // call. The view need not know which case applies, and should not assume that the dialog is
    // closed when the call returns.
    virtual void ClickPurchase() = 0;
    virtual void Close() = 0;
};

// (view model) → the "BundleDialog" object bound to it in a stacked dialog appearance; one
// function for the whole container hierarchy.
using BundleDialogAppearanceFunction =
    System::Func<ferrox::Ref<System::Object>, ferrox::Ref<IBundleDialogViewModel>>;

// The rules, the orders and the spend dialog are kept as plain System::Object, so this header
// needs none of their headers; the implementation has to cast them at each use. _bundle is a
// holder and not a plain reference because its content can change while the view is bound. _stats
// keeps the gains listed by New, so later reads need not work them out again.
#define VORN_BUNDLEDIALOGVIEWMODEL_FIELDS(F)                                                       \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef>, _bundleItem,     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleContentItemViewModelFactory>, \
      _bundleContentFactory, ferrox::kFieldPrivate)                                                \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleItemStatViewModelFactory>,    \
      _bundleItemStatFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<System::Object>, _spendDialog, ferrox::kFieldPrivate)                            \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _orders, ferrox::kFieldPrivate)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemBundleRef>, _content,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::IBundleViewModel>>>,    \
      _bundle, ferrox::kFieldPrivate)                                                              \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::StatItemList>, _stats,      \
      ferrox::kFieldPrivate)

// Sits between the game and the view: it reads from the rules, sends commands through the orders
// and offers the results as observables. The factories are injected, so it never has to know how a
// card's or a line's view model gets its own dependencies.
class BundleDialogViewModel final : public IBundleDialogViewModel {
    FERROX_CLASS(BundleDialogViewModel, IBundleDialogViewModel)
public:
    VORN_BUNDLEDIALOGVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleDialogViewModel() = default;
    // info: the PlayRules; orders: the IPlayOrders; spendDialog: the SpendGoldDialogCommand;
    // bundleItem and both factories required (ArgumentNullException otherwise); onClose may be
    // null. The gains are listed here, once, from the bundle's first content record.
    static ferrox::Ref<BundleDialogViewModel>
    New(ferrox::Ref<System::Object> info, ferrox::Ref<System::Object> orders,
        ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef> bundleItem,
        ferrox::Ref<BundleContentItemViewModelFactory> contentFactory,
        ferrox::Ref<BundleItemStatViewModelFactory> statFactory,
        ferrox::Ref<System::Object> spendDialog, ferrox::Ref<System::Action<>> onClose);

    // Gives out the holder that ShowOffer fills. A view can be bound before there is a panel, so
    // it has to cope with null at first and with a panel arriving or changing later.
    Readable<ferrox::Ref<IBundleViewModel>> bundle() override;
    ferrox::Ref<BundleContentItems> bundleContentAgents() override;
    ferrox::Ref<BundleContentItems> bundleContentGear() override;
    ferrox::Ref<BundleStatItems> bundleStats() override;
    Readable<ferrox::StringRef> bundleName() override;
    Readable<ferrox::StringRef> bundleDescription() override;
    Readable<std::int32_t> numOfAdditionalItems() override;
    Readable<std::int32_t> bundlePrice() override;
    // Held: uses the bundle and stays. Else the price check; once paid: buys, then closes.
    void ClickPurchase() override;
    void Close() override;

    // Both reads return the same list type, so giving the gear read to the agent collection would
    // compile and show the wrong cards. Check the pairing when touching either collection.
    ferrox::Ref<ContentEntryList> ReadAgents();
    ferrox::Ref<ContentEntryList> ReadGear();
    // The gains keep the fixed order they were listed in, and that order decides the index each
    // line gets when it is placed.
    ferrox::Ref<StatItemList> ReadStats();
    ferrox::StringRef ReadBundleName();
    ferrox::StringRef ReadBundleDescription();
    std::int32_t ReadNumOfAdditionalItems();
    std::int32_t ReadBundlePrice();
    // These two turn a list element into its view model through the injected factories. Their
    // parameter and result types have to match the type pairs of BundleContentItems and
    // BundleStatItems, because the collections call them.
    ferrox::Ref<IBundleContentItemViewModel> MakeContentItem(ferrox::Ref<BundleContentEntry> entry);
    ferrox::Ref<IBundleItemStatViewModel> MakeStatItem(ferrox::Ref<StatItem> stat);
    // The accept action of the price check.
    void Buy();
    // The offer panel of the bundle, as the dialog's host supplies it (null: none); the dialog
    // destroys it with itself, and a panel replaced.
    void ShowOffer(ferrox::Ref<IBundleViewModel> panel);

protected:
    // The dialog owns the panel handed to ShowOffer, so this is where its ownership ends. A host
    // that has handed over a panel must not destroy it as well.
    void OnDestroyed() override;
};

// --- views

#define VORN_BUNDLECONTENTITEMVIEW_FIELDS(F)                                                       \
    F(ferrox::Ref<OndraEngine::GameObject>, AgentGroup, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<OndraEngine::GameObject>, GearGroup, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      NameLabelAgent, ferrox::kFieldPublic)                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      NameLabelGear, ferrox::kFieldPublic)                                                         \
    F(ferrox::Ref<UIWidget>, NameWidgetAgent, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIWidget>, NameWidgetGear, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UITexture>, IconAgent, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UITexture>, IconGear, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<UILabel>, OffenseLabelGear, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, DefenseLabelGear, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UILabel>, OffenseLabelAgent, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UILabel>, DefenseLabelAgent, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<UIWidget>, IconGlowWidget, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::AgentIconBindingFactory>,          \
      _agentIconBindingFactory, ferrox::kFieldPrivate)                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Asset::TextureBindingFactory>,            \
      _textureBindingFactory, ferrox::kFieldPrivate)                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::RarityToColor>, _rarityToColor,  \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<UILabel>, AmountAgent, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<UILabel>, AmountGear, ferrox::kFieldPublic)

// One prefab draws both kinds of card. Name, icon, offence, defence and amount exist once for
// agents and once for gear, so each value shown has to reach the part of the right kind, or of
// both.
class BundleContentItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBundleContentItemViewModel> {
    FERROX_CLASS(BundleContentItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBundleContentItemViewModel>)
public:
    VORN_BUNDLECONTENTITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleContentItemView() = default;
    // Hands over the three helpers that the prefab itself cannot supply. Call it before a view
    // model is set, since the bindings for icons and rarity colour have nothing else to draw on.
    void Setup(ferrox::Ref<Asset::AgentIconBindingFactory> agentIcons,
               ferrox::Ref<Asset::TextureBindingFactory> textures,
               ferrox::Ref<Mappers::RarityToColor> rarityToColor);
    // Takes only the agent flag, so to this method an item of an unknown kind looks the same as
    // gear: false in both cases.
    void ShowIsAgent(bool isAgent);
    // One name arrives here for two labels, NameLabelAgent and NameLabelGear. Anyone adding a
    // third kind of card has to extend this method and the other Show methods as well as the field
    // list.
    void ShowName(ferrox::StringRef name);
    void ShowRarity(Rarity rarity);
    void ShowDefense(std::int32_t value);
    void ShowOffense(std::int32_t value);
    void ShowCount(std::int32_t value);

protected:
    void Wire() override;
};

#define VORN_BUNDLEITEMSTATVIEW_FIELDS(F)                                                          \
    F(ferrox::Ref<UISprite>, statIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<UILabel>, statLabel, ferrox::kFieldPublic)

// A line with one sprite and one label. The amount and the name share the label, so the view does
// no formatting and needs no Setup.
class BundleItemStatView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBundleItemStatViewModel> {
    FERROX_CLASS(BundleItemStatView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBundleItemStatViewModel>)
public:
    VORN_BUNDLEITEMSTATVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleItemStatView() = default;
    void ShowIcon(ferrox::StringRef icon);
    void ShowName(ferrox::StringRef name);

protected:
    void Wire() override;
};

// The member BundleView has the same name as its type. The type is therefore written out from the
// global namespace: C++ does not let a short name mean the type first and the member later within
// one class. The public fields are parts of the prefab; the two private factories come through
// Setup.
#define VORN_BUNDLEDIALOGVIEW_FIELDS(F)                                                            \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleView>, BundleView,    \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UIButton>, BuyButton, ferrox::kFieldPublic)                                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      AdditionalContentLabel, ferrox::kFieldPublic)                                                \
    F(ferrox::Ref<UIScrollView>, ScrollView, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<UIWidgetTable>, ItemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>, BundleName,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization>,               \
      BundleDescription, ferrox::kFieldPublic)                                                     \
    F(ferrox::Ref<UILabel>, BundlePrice, ferrox::kFieldPublic)                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<                                                                                 \
          ::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleContentItemViewFactory>,      \
      _bundleContentItemViewFactory, ferrox::kFieldPrivate)                                        \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog::BundleItemStatViewFactory>, \
      _bundleItemStatViewFactory, ferrox::kFieldPrivate)

class BundleDialogView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBundleDialogViewModel> {
    FERROX_CLASS(BundleDialogView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBundleDialogViewModel>)
public:
    VORN_BUNDLEDIALOGVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleDialogView() = default;
    // Both factories are needed as soon as the first card or line is made, so call this before the
    // view model is set.
    void Setup(ferrox::Ref<BundleContentItemViewFactory> contentItems,
               ferrox::Ref<BundleItemStatViewFactory> statItems);
    // Passes the offer panel's view model on to the nested BundleView. Null is a normal value here
    // and means that there is no panel.
    void ShowBundle(ferrox::Ref<IBundleViewModel> bundle);
    void ShowAdditional(std::int32_t count);
    void ShowName(ferrox::StringRef name);
    void ShowDescription(ferrox::StringRef description);
    void ShowPrice(std::int32_t price);
    // Takes no arguments so that it can serve as a plain action. Cards and lines share one table,
    // ItemsRoot, so a change in any of the three collections moves what follows it.
    void RepositionItems();
    // Belongs after RepositionItems, because the start of the scroll area is only known once the
    // items have their places. BundleView queues its own pair of the same names in that order.
    void ResetScroll();

    // Serves the agent and the gear collection alike, since both deliver the same card view model;
    // the card finds out its kind from the flags.
    ferrox::Ref<BundleContentItemView> MakeContentItem(ferrox::Ref<IBundleContentItemViewModel> vm);
    ferrox::Ref<BundleItemStatView> MakeStatItem(ferrox::Ref<IBundleItemStatViewModel> vm);

protected:
    void Wire() override;
    // Only the dialog view has an Unwire of its own among the views here, and only it contains
    // another view, BundleView, which would otherwise keep the view model given to it.
    void Unwire() override;
};

// The name of a placed item's object: its index in the custom number format `prefix` "00"
// ("00" for agents, "10" for gear, "30" for gains): agent 0 → 0000, gear 12 → 11200.
std::string PlacedName(const char* prefix, std::int32_t index);

// "PromoBundle" (the first bundle on sale), BundleUIStateFactory, the dialog's view-model
// function, the offer panel's factories, the card and line view and view-model factories and the
// "BundleDialog" object.
namespace BundleDialogRegistrationSteps {
void Register(const ferrox::Ref<DI::Container>& container);
}

// Lets the container's start-up call the steps through the common registrator interface. It gets a
// raw container pointer, while the steps take a counted reference, so the method has to convert.
class BundleDialogRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(BundleDialogRegistration, System::Object)
public:
    BundleDialogRegistration() = default;
    void Register(DI::Container* container) override;
};

void RegisterBundleDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::BundleDialog
