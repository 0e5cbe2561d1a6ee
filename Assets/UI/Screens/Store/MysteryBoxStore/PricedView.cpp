/*
 * Turns one store item's prices and sale flag into bindable values and shows them on labels.
 * PricedViewModel holds the item and wraps its Read methods in delegates, so its getters hand out
 * readables, not numbers. PricedView::Wire joins those readables to the Show methods, which format
 * each value and write it to the labels. A model should come from New, which rejects a null item,
 * and the view needs its view model before Wire runs.
 */
#include "UI/Screens/Store/MysteryBoxStore/PricedView.h"

#include "Foundation/Plexa/CompositeFormat.h"
#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cmath>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore {

namespace Bindings = UIIoC::Common::Views::Bindings;

namespace {

// Turns a missing item into a null reference exception instead of undefined behaviour. The result
// refers into the object held by the Ref, so use it only while that Ref is held.
const StoreItemRef& Priced(const ferrox::Ref<StoreItemRef>& priced) {
    if (!priced)
        ferrox::RaiseNullReference();
    return *priced;
}

// A label that isn't assigned is skipped, so a layout may leave some out; SetActive treats objects
// the same way.
void SetText(const ferrox::Ref<VORN_PRICEDVIEW_LABEL>& label, const ferrox::StringRef& text) {
    if (label)
        label->set_nonLocalizedText(text);
}

void SetActive(const ferrox::Ref<OndraEngine::GameObject>& go, bool active) {
    if (go)
        go->SetActive(active);
}

ferrox::StringRef Decimal(std::int32_t n) {
    return ferrox::NewString(std::to_string(n).c_str());
}

} // namespace

FERROX_DESCRIBE(IPricedViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(PricedViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The methods recorded after the fields are the ones this file builds delegates on. Add a new
    // reader both here and to its getter.
    VORN_PRICEDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ReadIsOnSale);
    FERROX_METHOD(builder, ReadTimeRemaining);
    FERROX_METHOD(builder, Always);
    FERROX_METHOD(builder, ReadCurentPrice);
    FERROX_METHOD(builder, ReadCurentPrice3);
    FERROX_METHOD(builder, ReadCurentPrice10);
    FERROX_METHOD(builder, ReadCommonPrice);
    FERROX_METHOD(builder, ReadCommonPrice3);
    FERROX_METHOD(builder, ReadCommonPrice10);
}

ferrox::Ref<PricedViewModel> PricedViewModel::New(ferrox::Ref<StoreItemRef> priced) {
    if (!priced)
        ferrox::corlib::ThrowArgumentNull("priced");
    ferrox::Ref<PricedViewModel> vm = ferrox::New<PricedViewModel>();
    vm->_priced = std::move(priced);
    return vm;
}

bool PricedViewModel::ReadIsOnSale() {
    // Without an item this answers false, whereas the price readers below raise an exception
    // through Priced.
    return _priced && _priced->isOnSale;
}
System::TimeSpan PricedViewModel::ReadTimeRemaining() {
    return System::TimeSpan::Zero();
}
bool PricedViewModel::Always() {
    return true;
}
std::int32_t PricedViewModel::ReadCurentPrice() {
    const StoreItemRef& item = Priced(_priced);
    // The sale flag is looked at on each read, so the price follows it. With price_HC 300 and
    // saleprice_HC 200, the result is 200 during a sale and 300 otherwise, while ReadCommonPrice
    // gives 300 both times.
    return item.isOnSale ? item.saleprice_HC : item.price_HC;
}
std::int32_t PricedViewModel::ReadCurentPrice3() {
    const StoreItemRef& item = Priced(_priced);
    return item.isOnSale ? item.saleprice_HC3 : item.price_HC3;
}
std::int32_t PricedViewModel::ReadCurentPrice10() {
    const StoreItemRef& item = Priced(_priced);
    return item.isOnSale ? item.saleprice_HC10 : item.price_HC10;
}
std::int32_t PricedViewModel::ReadCommonPrice() {
    return Priced(_priced).price_HC;
}
std::int32_t PricedViewModel::ReadCommonPrice3() {
    return Priced(_priced).price_HC3;
}
std::int32_t PricedViewModel::ReadCommonPrice10() {
    return Priced(_priced).price_HC10;
}

// Each expansion defines one getter that passes its reader on as a delegate and reads no price
// itself. Member_ and Reader_ are pasted as they stand, so they must match the declared names
// letter for letter.
#define VORN_PRICED_CACHED(Type_, Member_, Reader_)                                                \
    Readable<Type_> PricedViewModel::Member_() {                                                   \
        return Cache<Type_>(System::Func<Type_>::Create<&PricedViewModel::Reader_>(                \
            ferrox::Ref<PricedViewModel>(this)));                                                  \
    }

VORN_PRICED_CACHED(bool, isOnSale, ReadIsOnSale)
VORN_PRICED_CACHED(std::int32_t, curentPrice, ReadCurentPrice)
VORN_PRICED_CACHED(std::int32_t, curentPrice3, ReadCurentPrice3)
VORN_PRICED_CACHED(std::int32_t, curentPrice10, ReadCurentPrice10)
VORN_PRICED_CACHED(std::int32_t, commonPrice, ReadCommonPrice)
VORN_PRICED_CACHED(std::int32_t, commonPrice3, ReadCommonPrice3)
VORN_PRICED_CACHED(std::int32_t, commonPrice10, ReadCommonPrice10)

Readable<System::TimeSpan> PricedViewModel::timeRemaining() {
    const ferrox::Ref<PricedViewModel> self(this);
    // Without a timer there are no updates to follow: the value is read when signalled.
    if (!timer())
        return Cache<System::TimeSpan>(
            System::Func<System::TimeSpan>::Create<&PricedViewModel::ReadTimeRemaining>(self));
    // The condition is a static function and needs no model, hence Func::Static; the reader is
    // bound to self.
    return CacheVolatile<System::TimeSpan>(
        System::Func<bool>::Static(&PricedViewModel::Always),
        System::Func<System::TimeSpan>::Create<&PricedViewModel::ReadTimeRemaining>(self));
}

FERROX_DESCRIBE(PricedView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_PRICEDVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowSale);
    FERROX_METHOD(builder, ShowCurentPrice);
    FERROX_METHOD(builder, ShowCommonPrice);
    FERROX_METHOD(builder, ShowTimeRemaining);
}

ferrox::StringRef PricedView::CommonPriceText(std::int32_t price, bool strike) {
    const std::string digits = std::to_string(price);
    // The temporary string lives until the end of the full expression, so the pointer from c_str()
    // stays valid while NewString runs.
    return ferrox::NewString((strike ? "[s]" + digits + "[-]" : digits).c_str());
}

ferrox::StringRef PricedView::Clock(System::TimeSpan remaining) {
    // Takes total hours, not the hours within a day, so longer spans don't lose their days: 1 day,
    // 2:03:04 is about 26.05 hours, cut to 26, and gives 26:03:04.
    const auto hours = static_cast<std::int64_t>(std::trunc(remaining.TotalHours()));
    return ferrox::NewString(
        Plexa::CompositeFormat("{0:00}:{1:00}:{2:00}",
                               {hours, remaining.Minutes(), remaining.Seconds()})
            .c_str());
}

void PricedView::ShowSale(bool onSale) {
    // The two parts get opposite states, so the sale and the normal layout never show together
    // when both are assigned.
    SetActive(SalePart, onSale);
    SetActive(NonSalePart, !onSale);
}

void PricedView::ShowCurentPrice(std::int32_t price) {
    SetText(CurentPriceLabel, Decimal(price));
}

void PricedView::ShowCommonPrice(std::int32_t price) {
    // Both labels are filled whatever the sale state, so ShowSale only has to switch the parts.
    // Only CommonPriceLabel can get the strike marks.
    SetText(PriceLabel, Decimal(price));
    SetText(CommonPriceLabel, CommonPriceText(price, strikeCommonPrice));
}

void PricedView::ShowTimeRemaining(System::TimeSpan remaining) {
    const std::string clock = ferrox::ToUtf8(Clock(remaining).Get());
    SetText(TimerLabel, Localization::Strings::GetStringFormat("IDS_OFFER_ENDS_IN", {clock}));
}

void PricedView::Wire() {
    // The model is fetched once, so all four bindings belong to the same one. The values ending in
    // 3 and 10 are not bound here.
    const ferrox::Ref<IPricedViewModel> vm = get_viewModel();
    const ferrox::Ref<PricedView> self(this);
    AddBinding(Bindings::ReadableBinding<bool>::New(
        System::Action<bool>::Create<&PricedView::ShowSale>(self), vm->isOnSale()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&PricedView::ShowCurentPrice>(self),
        vm->curentPrice()));
    AddBinding(Bindings::ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&PricedView::ShowCommonPrice>(self),
        vm->commonPrice()));
    AddBinding(Bindings::ReadableBinding<System::TimeSpan>::New(
        System::Action<System::TimeSpan>::Create<&PricedView::ShowTimeRemaining>(self),
        vm->timeRemaining()));
}

void RegisterPricedClasses(ferrox::Image& image) {
    // The interface is registered ahead of PricedViewModel, which derives from it.
    ferrox::RegisterClass<IPricedViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<PricedViewModel>(image, kMysteryBoxStoreNamespace);
    ferrox::RegisterClass<PricedView>(image, kMysteryBoxStoreNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Store::MysteryBoxStore
