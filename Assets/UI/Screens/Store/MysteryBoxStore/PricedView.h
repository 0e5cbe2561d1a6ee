// The price block of a store item (a mystery box or a bundle): the sale and regular gold prices
// of one, three and ten items, and the view that shows them with the regular price struck
// through while the item is on sale.
#pragma once

#include "Game/Model/Reference/Items/ItemRefs.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/corlib/System/TimeSpan.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore {

inline constexpr const char* kMysteryBoxStoreNamespace =
    "Vorn.Tarnwick.UIIoC.Game.Store.MysteryBoxStore";

using StoreItemRef = Tarnwick::Game::Model::Reference::Items::StoreItemRef;
template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;

// Every amount is in gold. "On sale" is the store item's isOnSale flag.
class IPricedViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IPricedViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IPricedViewModel() = default;
    virtual Readable<bool> isOnSale() = 0;
    // Re-read on every timer update (when the view model has a timer); always a zero duration.
    virtual Readable<System::TimeSpan> timeRemaining() = 0;
    virtual Readable<std::int32_t> curentPrice() = 0;
    virtual Readable<std::int32_t> curentPrice3() = 0;
    virtual Readable<std::int32_t> curentPrice10() = 0;
    virtual Readable<std::int32_t> commonPrice() = 0;
    virtual Readable<std::int32_t> commonPrice3() = 0;
    virtual Readable<std::int32_t> commonPrice10() = 0;
};

#define VORN_PRICEDVIEWMODEL_FIELDS(F)                                                             \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Reference::Items::StoreItemRef>, _priced,         \
      ferrox::kFieldPrivate)

class PricedViewModel final : public IPricedViewModel {
    FERROX_CLASS(PricedViewModel, IPricedViewModel)
public:
    VORN_PRICEDVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    PricedViewModel() = default;
    // priced: the box or bundle (ArgumentNullException without one).
    static ferrox::Ref<PricedViewModel> New(ferrox::Ref<StoreItemRef> priced);

    Readable<bool> isOnSale() override;
    Readable<System::TimeSpan> timeRemaining() override;
    Readable<std::int32_t> curentPrice() override;
    Readable<std::int32_t> curentPrice3() override;
    Readable<std::int32_t> curentPrice10() override;
    Readable<std::int32_t> commonPrice() override;
    Readable<std::int32_t> commonPrice3() override;
    Readable<std::int32_t> commonPrice10() override;

    bool ReadIsOnSale();
    System::TimeSpan ReadTimeRemaining();
    static bool Always();
    std::int32_t ReadCurentPrice();
    std::int32_t ReadCurentPrice3();
    std::int32_t ReadCurentPrice10();
    std::int32_t ReadCommonPrice();
    std::int32_t ReadCommonPrice3();
    std::int32_t ReadCommonPrice10();
};

#define VORN_PRICEDVIEW_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization

// strikeCommonPrice is true in a new view.
#define VORN_PRICEDVIEW_FIELDS(F)                                                                  \
    F(bool, strikeCommonPrice, ferrox::kFieldPublic)                                               \
    F(ferrox::Ref<VORN_PRICEDVIEW_LABEL>, TimerLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_PRICEDVIEW_LABEL>, CurentPriceLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_PRICEDVIEW_LABEL>, CommonPriceLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<VORN_PRICEDVIEW_LABEL>, PriceLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, SalePart, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, NonSalePart, ferrox::kFieldPublic)

class PricedView final : public UIIoC::Common::Views::FerroxBehaviourView<IPricedViewModel> {
    FERROX_CLASS(PricedView, UIIoC::Common::Views::FerroxBehaviourView<IPricedViewModel>)
public:
    VORN_PRICEDVIEW_FIELDS(FERROX_DECLARE_FIELD)
    PricedView() { strikeCommonPrice = true; }

    void ShowSale(bool onSale);
    void ShowCurentPrice(std::int32_t price);
    void ShowCommonPrice(std::int32_t price);
    void ShowTimeRemaining(System::TimeSpan remaining);

    // The common price as the label shows it: "[s]" price "[-]" when struck, else the number.
    static ferrox::StringRef CommonPriceText(std::int32_t price, bool strike);
    // "{0:00}:{1:00}:{2:00}" of the whole total hours, the minutes and the seconds.
    static ferrox::StringRef Clock(System::TimeSpan remaining);

protected:
    void Wire() override;
};

void RegisterPricedClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore
