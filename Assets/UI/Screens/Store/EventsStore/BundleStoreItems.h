// One offer of the events store: a bundle store item with the name, the first content item's
// portrait or texture, speed, stealth and rarity colour, the price and the time left. Its
// button buys a bundle of one agent or one gear at once and opens the bundle dialog for any
// other bundle.
#pragma once

#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Shell/Dialogs/SpendGold.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/TimeSpan.h"

#include <cstdint>

namespace Vorn::Tarnwick::Game::Model::Reference::Items {
class ItemRef;
class StoreItemBundleRef;
} // namespace Vorn::Tarnwick::Game::Model::Reference::Items

namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore {

using OfferRef = ferrox::Ref<Tarnwick::Game::Model::Reference::Items::StoreItemRef>;
using OpenOffer = System::Action<OfferRef>;
using Rarity = Tarnwick::Game::Model::Enums::Rarity;

class IBundleStoreItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IBundleStoreItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IBundleStoreItemViewModel() = default;
    virtual Readable<ferrox::StringRef> name() = 0;
    virtual Readable<ferrox::StringRef> iconAgent() = 0;
    virtual Readable<ferrox::StringRef> iconGear() = 0;
    virtual Readable<ferrox::Ref<IPricedViewModel>> price() = 0;
    virtual Readable<std::int32_t> defense() = 0;
    virtual Readable<std::int32_t> offense() = 0;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<Rarity> rarity() = 0;
    virtual Readable<bool> isSingleItem() = 0;
    virtual Readable<std::int32_t> priceValue() = 0;
    // Follows the timer; below zero once the offer has ended.
    virtual Readable<System::TimeSpan> timeLeft() = 0;
    virtual void Open() = 0;
};

#define VORN_BUNDLESTOREITEMVIEWMODEL_FIELDS(F)                                                    \
    F(::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::OfferRef, _itemRef,                   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemBundleRef>, _bundle,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::OpenOffer>, _doOpen,      \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::ItemRef>, _firstItem,           \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::ValueHolder<                        \
          ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::IPricedViewModel>>>,  \
      _price, ferrox::kFieldPrivate)                                                               \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::SpendGoldDialogCommand>, _spendDialog,    \
      ferrox::kFieldPrivate)

class BundleStoreItemViewModel final : public IBundleStoreItemViewModel {
    FERROX_CLASS(BundleStoreItemViewModel, IBundleStoreItemViewModel)
public:
    VORN_BUNDLESTOREITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    BundleStoreItemViewModel() = default;
    // info: the play rules; playOrders: an IPlayOrders; offer required.
    static ferrox::Ref<BundleStoreItemViewModel> New(ferrox::Ref<System::Object> info,
                                                     ferrox::Ref<System::Object> playOrders,
                                                     OfferRef offer, ferrox::Ref<OpenOffer> open);

    Readable<ferrox::StringRef> name() override;
    Readable<ferrox::StringRef> iconAgent() override;
    Readable<ferrox::StringRef> iconGear() override;
    Readable<ferrox::Ref<IPricedViewModel>> price() override { return _price; }
    Readable<std::int32_t> defense() override;
    Readable<std::int32_t> offense() override;
    Readable<ferrox::StringRef> description() override;
    Readable<Rarity> rarity() override;
    Readable<bool> isSingleItem() override;
    Readable<std::int32_t> priceValue() override;
    Readable<System::TimeSpan> timeLeft() override;
    // One agent or one gear: bought at once (through the spend-gold command when given: too
    // little gold shows the not-enough-gold notification instead of a tap that does nothing);
    // else the bundle dialog.
    void Open() override;
    void UseSpendDialog(ferrox::Ref<Common::SpendGoldDialogCommand> spendDialog) {
        _spendDialog = std::move(spendDialog);
    }
    void BuySingleItem();

    ferrox::StringRef ReadName();
    ferrox::StringRef ReadIconAgent();
    ferrox::StringRef ReadIconGear();
    std::int32_t ReadDefense();
    std::int32_t ReadOffense();
    ferrox::StringRef ReadDescription();
    Rarity ReadRarity();
    bool ReadIsSingleItem();
    System::TimeSpan ReadTimeLeft();
    static bool Always() { return true; }

    // Kept between the list's openings: its price block suspended with it. Taken again: the
    // offer's content read again, as a new entry reads it, and what changed signalled.
    void Suspend() override;
    void Resume() override;

protected:
    void OnDestroyed() override;

private:
    // The offer's first part and its first agent or gear.
    void ReadContent();
};

#define VORN_BUNDLESTOREITEM_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

#define VORN_BUNDLESTOREITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<::UIButton>, OpenButton, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, NameLabel, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::PricedView>, PricePart,   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<::UIWidget>, NameWidget, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UIWidget>, IconGlowWidget, ferrox::kFieldPublic)                               \
    F(ferrox::Ref<::UITexture>, IconAgent, ferrox::kFieldPublic)                                   \
    F(ferrox::Ref<::UITexture>, IconGear, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<OndraEngine::GameObject>, oneItemGroup, ferrox::kFieldPublic)                    \
    F(ferrox::Ref<OndraEngine::GameObject>, bundleGroup, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, OffenseLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, DefenseLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, PriceLabel, ferrox::kFieldPublic)                   \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, OneItemDescriptionLabel, ferrox::kFieldPublic)      \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, TimeLeft, ferrox::kFieldPublic)                     \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, BundleDescriptionLabel, ferrox::kFieldPublic)       \
    F(ferrox::Ref<VORN_BUNDLESTOREITEM_LABEL>, BundleButtonLabel, ferrox::kFieldPublic)            \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, PositionCurve, ferrox::kFieldPublic)               \
    F(ferrox::Ref<::UIAnimationCurvesPosition>, _slideCurve, ferrox::kFieldPrivate)                \
    F(bool, _slideCurveSought, ferrox::kFieldPrivate)                                              \
    F(ferrox::Ref<System::Object>, _iconBindingFactory, ferrox::kFieldPrivate)                     \
    F(ferrox::Ref<System::Object>, _textureBindingFactory, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<System::Object>, _rarityToColor, ferrox::kFieldPrivate)

class BundleStoreItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IBundleStoreItemViewModel> {
    FERROX_CLASS(BundleStoreItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IBundleStoreItemViewModel>)
public:
    VORN_BUNDLESTOREITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    BundleStoreItemView() = default;
    // A TextureBindingFactory, an AgentIconBindingFactory and a RarityToColor (each may be null).
    void Setup(ferrox::Ref<System::Object> textureBindingFactory,
               ferrox::Ref<System::Object> iconBindingFactory,
               ferrox::Ref<System::Object> rarityToColor);

protected:
    void Wire() override;
};

// () → a new entry view ("BundleStoreItem").
VORN_SHELL_DELEGATE(
    BundleStoreItemViewFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::BundleStoreItemView>)

// The three arguments of "IDS_TIME_LEFT_BUNDLE": whole hours (days counted in), minutes,
// seconds.
struct HoursMinutesSeconds {
    std::int64_t hours, minutes, seconds;
};
HoursMinutesSeconds SplitTimeLeft(System::TimeSpan left);

void RegisterBundleStoreItemClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore

namespace Vorn::Tarnwick::UIIoC::Game::Store {

// (offer) → its entry.
VORN_SHELL_DELEGATE(
    BundleStoreItemViewModelFactory,
    ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::IBundleStoreItemViewModel>,
    ::Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore::OfferRef)

} // namespace Vorn::Tarnwick::UIIoC::Game::Store
