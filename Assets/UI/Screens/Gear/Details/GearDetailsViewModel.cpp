/*
 * Turns one gear's record and the play rules into values a dialog can observe, and carries out its
 * purchase and speed-up. The values are cached readers, apart from the amount to buy, a holder
 * that the commands write; a change of the rules' state or of the amount signals them to be read
 * again. Both payments take the same path: read the price, fill a sink record, and hand the
 * spend-money step a continuation that places the order and then shows a ribbon. Objects must come
 * from New, which checks the dependencies and subscribes to the rules; OnDestroyed takes the
 * subscription back.
 */
#include "UI/Screens/Gear/Details/GearDetailsViewModel.h"

#include "Foundation/Logging/LoggerSingleton.h"
#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Reference/Gear/GearRefs.h"
#include "Game/Model/State/Durables/Durables.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details {

namespace M = Tarnwick::Game::Model;
using M::Enums::AnalyticItemInfo;
using M::Enums::AnalyticSinkInfo;
using M::Enums::AnalyticSourceInfo;
using M::Enums::GearType;
using M::Enums::ItemCategory;
using M::Enums::ItemCurrency;
using M::Enums::ItemSource;
using M::Enums::ItemSourceType;
using M::Rules::PlayRules;
using M::State::Activities::Delivery;
using VMRef = ferrox::Ref<GearDetailsViewModel>;

namespace {

// The rules are held as a plain System::Object, so each use casts them back here. A null reference
// and an object of another type end the same way, in a null reference exception; New has already
// ruled out both.
PlayRules& Rules(const ferrox::Ref<System::Object>& info) {
    auto* rules = dynamic_cast<PlayRules*>(info.Get());
    if (!rules)
        ferrox::RaiseNullReference();
    return *rules;
}

// Shared by ReadCanBeBought and ReadCanPurchase, so that the two cannot disagree on which types
// are for sale.
bool Sold(GearType type) {
    return type == GearType::Regular || type == GearType::Special;
}

// A string_view need not end in a zero byte, so it is copied into a std::string before c_str is
// taken.
ferrox::StringRef Code(std::string_view code) {
    return ferrox::NewString(std::string(code).c_str());
}

// A null id gives the suffix alone instead of failing; an id of "helm" with "_up" gives "helm_up".
ferrox::StringRef Suffixed(const ferrox::StringRef& id, const char* suffix) {
    return ferrox::NewString(((id ? id->ToUtf8() : std::string()) + suffix).c_str());
}

class GearDetailsLogger : public Diagnostics::LoggerSingleton<GearDetailsLogger> {
public:
    static constexpr std::string_view kClassName = "GearDetailsViewModel";
    GearDetailsLogger() {
        SetLoggerName("Vorn.Tarnwick.UIIoC.Game.Gear.Details.GearDetailsViewModel");
    }
};

} // namespace

// The keys are written out in full because they cannot all be built from the enumerator's name:
// QItems has a key spelled differently.
ferrox::StringRef HowToObtainHintOf(GearType type) {
    switch (type) {
    case GearType::Regular:
        return Localization::Strings::GetString("IDS_GEARTYPE_REGULAR_HINT");
    case GearType::Special:
        return Localization::Strings::GetString("IDS_GEARTYPE_SPECIAL_HINT");
    case GearType::Secret:
        return Localization::Strings::GetString("IDS_GEARTYPE_SECRET_HINT");
    case GearType::QItems:
        return Localization::Strings::GetString("IDS_GEARTYPE_VESKITEMS_HINT");
    case GearType::Reputation:
        return Localization::Strings::GetString("IDS_GEARTYPE_REPUTATION_HINT");
    case GearType::Gift:
        return Localization::Strings::GetString("IDS_GEARTYPE_GIFT_HINT");
    }
    // Reached only by a value that no case lists. Leaving out a default label lets a compiler that
    // checks switches point at an enumerator added later.
    ferrox::Throw<System::NotImplementedException>("Unknown gear type");
}

// With 30 of 120 seconds left the result is 0.75. It is not clamped, so it lies between 0 and 1
// only while the remaining time lies between 0 and the duration.
float DeliveryProgress(std::int32_t remainingSeconds, std::int32_t durationSeconds) {
    if (durationSeconds <= 0)
        return 1.0f;
    // Both operands are cast before dividing: in integers 30 / 120 is 0, and the bar would look
    // full from the first second on.
    return 1.0f - static_cast<float>(remainingSeconds) / static_cast<float>(durationSeconds);
}

FERROX_DESCRIBE(IGearDetailsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

// The fields come from the same list that declares them, so the two cannot drift apart. The
// methods are listed by hand, and a new command needs its own line.
FERROX_DESCRIBE(GearDetailsViewModel) {
    VORN_GEARDETAILSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, Purchase);
    FERROX_METHOD(builder, IncreaseAmount);
    FERROX_METHOD(builder, DecreaseAmount);
    FERROX_METHOD(builder, Speedup);
}

// All arguments are checked before anything is created or written, so a failed call leaves neither
// a seen mark nor a subscription behind. For those passed as System::Object the check is a cast,
// so an object of the wrong type is reported just like a null.
VMRef GearDetailsViewModel::New(
    GearRefPtr gear, ferrox::Ref<System::Object> playInfo, ferrox::Ref<System::Object> orders,
    ferrox::Ref<System::Action<>> onClose, ferrox::Ref<System::Action<>> showStarted,
    ferrox::Ref<ShowDeliveredDelegate> showDelivered, ferrox::Ref<System::Object> playerPrefs,
    ferrox::Ref<System::Object> gameEvents, ferrox::Ref<SpendMoneyStep> spendMoney) {
    if (!gear)
        ferrox::corlib::ThrowArgumentNull("gear");
    if (!dynamic_cast<PlayRules*>(playInfo.Get()))
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    if (!showStarted)
        ferrox::corlib::ThrowArgumentNull("showStarted");
    if (!showDelivered)
        ferrox::corlib::ThrowArgumentNull("showDelivered");
    auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(playerPrefs.Get());
    if (!prefs)
        ferrox::corlib::ThrowArgumentNull("playerPrefs");
    if (!dynamic_cast<Services::Analytics::GameEvents*>(gameEvents.Get()))
        ferrox::corlib::ThrowArgumentNull("gameEvents");
    if (!spendMoney)
        ferrox::corlib::ThrowArgumentNull("spendMoney");
    VMRef vm = ferrox::New<GearDetailsViewModel>();
    vm->_amountToBuy = UIIoC::Common::ViewModels::ValueHolder<std::int32_t>::New();
    // Opening the details marks the gear as seen, even when the dialog closes at once.
    prefs->SetInt(gear->id, 1);
    // This moves gear away, so the seen mark above has to read gear->id first.
    vm->_gearRef = std::move(gear);
    vm->_info = std::move(playInfo);
    vm->_orders = std::move(orders);
    vm->_onClose = std::move(onClose);
    vm->_showStarted = std::move(showStarted);
    vm->_showDelivered = std::move(showDelivered);
    vm->_gameEvents = std::move(gameEvents);
    vm->_spendMoney = std::move(spendMoney);
    // One piece is the lower end of the range, and price multiplies by this amount, so it must be
    // set before anything reads the price.
    vm->_amountToBuy->set_value(1);
    // Subscribing comes last, so that a change raised at once meets an object with all its fields
    // set.
    Rules(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&GearDetailsViewModel::HandleChanged>(vm));
    return vm;
}

// The delegate is built anew from the same method and target as in New, so the removal depends on
// delegates being compared by these two and not by instance. Both places must name the same
// handler.
void GearDetailsViewModel::OnDestroyed() {
    VMRef keep(this);
    // Casts directly instead of calling Rules, which would raise on a null: an object that never
    // went through New has nothing to unsubscribe and simply passes on to the base.
    if (auto* rules = dynamic_cast<PlayRules*>(_info.Get()))
        rules->remove_OnSomeStateChanged(
            System::Action<>::Create<&GearDetailsViewModel::HandleChanged>(keep));
    IGearDetailsViewModel::OnDestroyed();
}

// Each macro writes one getter from a value type, the getter's name and the reader's name. The
// volatile one also passes ReadCachedActivity, which tells whether a delivery is running. Both are
// undefined after the list below.
#define VORN_GEARDETAILS_CACHED(Type_, Getter_, Reader_)                                           \
    Readable<Type_> GearDetailsViewModel::Getter_() {                                              \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&GearDetailsViewModel::Reader_>(VMRef(this)));             \
    }
// Without a timer a countdown cannot follow time: it is read again when the state changes.
#define VORN_GEARDETAILS_VOLATILE(Type_, Getter_, Reader_)                                         \
    Readable<Type_> GearDetailsViewModel::Getter_() {                                              \
        if (!timer())                                                                              \
            return Cache<Type_>(                                                                   \
                System::Func<Type_>::Create<&GearDetailsViewModel::Reader_>(VMRef(this)));         \
        return CacheVolatile<Type_>(                                                               \
            System::Func<bool>::Create<&GearDetailsViewModel::ReadCachedActivity>(VMRef(this)),    \
            System::Func<Type_>::Create<&GearDetailsViewModel::Reader_>(VMRef(this)));             \
    }
// The volatile entries are the three that move with the clock during a delivery: progress,
// remaining time and speed-up price. The others change only with the rules' state or the chosen
// amount. A new time-dependent value declared as cached would stand still until the next state
// change.
VORN_GEARDETAILS_CACHED(ferrox::StringRef, name, ReadName)
VORN_GEARDETAILS_CACHED(ferrox::StringRef, icon, ReadIcon)
VORN_GEARDETAILS_CACHED(Rarity, rarity, ReadRarity)
VORN_GEARDETAILS_CACHED(ferrox::StringRef, description, ReadDescription)
VORN_GEARDETAILS_CACHED(std::int32_t, statAttack, ReadAttack)
VORN_GEARDETAILS_CACHED(std::int32_t, statDefence, ReadDefence)
VORN_GEARDETAILS_CACHED(bool, HasActivity, ReadHasActivity)
VORN_GEARDETAILS_CACHED(State, state, ReadState)
VORN_GEARDETAILS_CACHED(std::int32_t, price, ReadPrice)
VORN_GEARDETAILS_CACHED(std::int32_t, ownedCount, ReadOwned)
VORN_GEARDETAILS_CACHED(bool, canBeBought, ReadCanBeBought)
VORN_GEARDETAILS_CACHED(ferrox::StringRef, howToObtainHint, ReadHint)
VORN_GEARDETAILS_VOLATILE(float, progress, ReadProgress)
VORN_GEARDETAILS_VOLATILE(std::int64_t, remainingTime, ReadRemaining)
VORN_GEARDETAILS_VOLATILE(std::int32_t, speedUpPrice, ReadSpeedUpPrice)
VORN_GEARDETAILS_CACHED(std::int32_t, afterDeliveryAmount, ReadAfterDelivery)
VORN_GEARDETAILS_CACHED(bool, canIncreaseAmount, ReadCanIncrease)
VORN_GEARDETAILS_CACHED(bool, canDecreaseAmount, ReadCanDecrease)
VORN_GEARDETAILS_CACHED(bool, canPurchase, ReadCanPurchase)
#undef VORN_GEARDETAILS_CACHED
#undef VORN_GEARDETAILS_VOLATILE

Readable<std::int32_t> GearDetailsViewModel::amountToBuy() {
    // Returns the holder itself and not a cache over it, so what IncreaseAmount and DecreaseAmount
    // write is what observers read.
    return _amountToBuy;
}

ferrox::StringRef GearDetailsViewModel::ReadName() {
    return _gearRef->get_name();
}
ferrox::StringRef GearDetailsViewModel::ReadIcon() {
    return _gearRef->icon;
}
Rarity GearDetailsViewModel::ReadRarity() {
    return _gearRef->rarity;
}
ferrox::StringRef GearDetailsViewModel::ReadDescription() {
    return _gearRef->get_description();
}
std::int32_t GearDetailsViewModel::ReadAttack() {
    return _gearRef->statBoostAttack;
}
std::int32_t GearDetailsViewModel::ReadDefence() {
    return _gearRef->statBoostDefence;
}
bool GearDetailsViewModel::ReadHasActivity() {
    return static_cast<bool>(Rules(_info).GetGearDelivery(_gearRef.Get()));
}
// Gives the cached flag the plain bool function shape that the volatile values need, without
// asking the rules again.
bool GearDetailsViewModel::ReadCachedActivity() {
    return HasActivity()->get_value();
}
State GearDetailsViewModel::ReadState() {
    return HasActivity()->get_value() ? State::Delivery : State::Normal;
}
// This is the total, not the price of one piece: a cost of 250 with an amount of 4 gives 1000.
// Purchase therefore passes it on without multiplying again.
std::int32_t GearDetailsViewModel::ReadPrice() {
    return Rules(_info).GetEffectiveGearCost(_gearRef.Get()) * _amountToBuy->get_value();
}
std::int32_t GearDetailsViewModel::ReadOwned() {
    return Rules(_info).GetSpecificGearCount(_gearRef.Get());
}
bool GearDetailsViewModel::ReadCanBeBought() {
    return Sold(_gearRef->gearType);
}
ferrox::StringRef GearDetailsViewModel::ReadHint() {
    return HowToObtainHintOf(_gearRef->gearType);
}
// No delivery reads as an empty bar, while a delivery without a duration reads as a full one
// through DeliveryProgress.
float GearDetailsViewModel::ReadProgress() {
    PlayRules& rules = Rules(_info);
    ferrox::Ref<Delivery> d = rules.GetGearDelivery(_gearRef.Get());
    if (!d)
        return 0.0f;
    return DeliveryProgress(rules.GetActivityRemainingSeconds(d.Get()),
                            PlayRules::GetActivityDurationSeconds(d.Get()));
}
std::int64_t GearDetailsViewModel::ReadRemaining() {
    PlayRules& rules = Rules(_info);
    ferrox::Ref<Delivery> d = rules.GetGearDelivery(_gearRef.Get());
    return d ? rules.GetActivityRemainingSeconds(d.Get()) : 0;
}
std::int32_t GearDetailsViewModel::ReadSpeedUpPrice() {
    PlayRules& rules = Rules(_info);
    ferrox::Ref<Delivery> d = rules.GetGearDelivery(_gearRef.Get());
    return d ? rules.GetHCPriceForSpeedup(d.Get()) : 0;
}
// With 3 owned and a delivery of 5 the result is 8; without a delivery it is the owned count.
std::int32_t GearDetailsViewModel::ReadAfterDelivery() {
    PlayRules& rules = Rules(_info);
    const std::int32_t owned = rules.GetSpecificGearCount(_gearRef.Get());
    if (!HasActivity()->get_value())
        return owned;
    ferrox::Ref<Delivery> d = rules.GetGearDelivery(_gearRef.Get());
    // The flag checked above is cached and the delivery is looked up fresh, so it can be gone
    // already; then the owned count stands alone.
    return d ? d->amount + owned : owned;
}
// The test looks at the amount before the step: 9 may still go to 10, and 10 may not go on. A
// price of zero or less switches the step off as well.
bool GearDetailsViewModel::ReadCanIncrease() {
    return _gearRef->isInShop && _amountToBuy->get_value() <= 9 && price()->get_value() > 0;
}
// The counterpart at the low end: 2 may go to 1, and 1 stays.
bool GearDetailsViewModel::ReadCanDecrease() {
    return _gearRef->isInShop && _amountToBuy->get_value() >= 2 && price()->get_value() > 0;
}
// Stricter than canBeBought, which looks at the type alone. IsAnyGearCrafting is not given this
// gear, so its answer does not concern this gear alone.
bool GearDetailsViewModel::ReadCanPurchase() {
    return _gearRef->isInShop && !Rules(_info).IsAnyGearCrafting() && Sold(_gearRef->gearType);
}

void GearDetailsViewModel::Close() {
    _onClose->Invoke();
}

// The upper limit is not applied here but in ReadCanIncrease, so a caller has to consult
// canIncreaseAmount first.
void GearDetailsViewModel::IncreaseAmount() {
    _amountToBuy->set_value(_amountToBuy->get_value() + 1);
    // The price and the can-increase and can-decrease flags are computed from the amount but
    // cached, so they must be told to read it again.
    SignalStuffThatChanged();
}

// The lower limit lies in ReadCanDecrease in the same way; canDecreaseAmount has to be consulted
// before the call.
void GearDetailsViewModel::DecreaseAmount() {
    _amountToBuy->set_value(_amountToBuy->get_value() - 1);
    SignalStuffThatChanged();
}

// Only prepares the payment. The order is placed in the continuation, which the spend-money step
// runs once the player can pay.
void GearDetailsViewModel::Purchase() {
    const std::int32_t cost = price()->get_value();
    ferrox::Ref<AnalyticSinkInfo> sink = AnalyticSinkInfo::New();
    sink->itemName = Suffixed(_gearRef->id, "_up");
    sink->itemCategory = Code(ItemCategory::CONSUMABLES);
    // The view model travels as the delegate's target and arrives as the parameter, so the lambda
    // captures nothing.
    auto purchase = System::Action<>::Bind(VMRef(this), [](GearDetailsViewModel* vm) {
        PlayRules& rules = Rules(vm->_info);
        // The order takes a map from gear to number of pieces; here it has a single entry.
        auto gears = Plexa::Collections::Generic::LinqDictionary<GearRefPtr, std::int32_t>::New();
        gears->set_Item(vm->_gearRef, vm->_amountToBuy->get_value());
        // A cast to a reference throws instead of giving null; New has checked that the object is
        // an IPlayOrders.
        dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*vm->_orders)
            .PurchaseGearOrder(gears, false);
        // The started ribbon only when the order really started a delivery: a refused order
        // (validation, funds) leaves the dialog as it was.
        if (!rules.GetGearDelivery(vm->_gearRef.Get())) {
            VORN_LOG_WARN(GearDetailsLogger, "Gear purchase of {0} refused: no delivery started",
                          vm->_gearRef->id ? vm->_gearRef->id->ToUtf8() : std::string());
            return;
        }
        vm->_showStarted->Invoke();
    });
    // The empty action is the step's onClose: leaving the payment dialog changes nothing here, and
    // the details stay open.
    _spendMoney->Invoke(cost, Resource::Money, System::Action<>::Static([] {}), purchase, sink);
}

void GearDetailsViewModel::Speedup() {
    ferrox::Ref<Delivery> delivery;
    // The delivery is matched by identity of the item record, not by its id. The gear pointer is
    // first converted to the item base class, so that both sides have the same type.
    for (const auto& d : Rules(_info).GetOngoingDurables<Delivery>())
        if (d->item.Get() == static_cast<M::Reference::Items::ItemRef*>(_gearRef.Get())) {
            delivery = d;
            break;
        }
    // Nothing to speed up (the delivery ended between the look and the tap): no payment asked.
    if (!delivery)
        return;
    // The continuation runs later and takes no arguments, so the delivery and the price are kept
    // in fields for it.
    _speedupDelivery = delivery;
    // The same number is charged and later reported in the analytics event; reading the price
    // again afterwards could give another one, as it moves with the countdown.
    _speedupPrice = speedUpPrice()->get_value();
    ferrox::Ref<AnalyticSinkInfo> sink = AnalyticSinkInfo::New();
    sink->itemName = Suffixed(delivery->item ? delivery->item->id : nullptr, "_speedup");
    sink->itemCategory = Code(ItemCategory::CONSUMABLES);
    _spendMoney->Invoke(_speedupPrice, Resource::HC, System::Action<>::Static([] {}),
                        System::Action<>::Create<&GearDetailsViewModel::FinishSpeedup>(VMRef(this)),
                        sink);
}

// Relies on the fields Speedup has set; without a stored delivery it returns before any order or
// event.
void GearDetailsViewModel::FinishSpeedup() {
    ferrox::Ref<Delivery> delivery(dynamic_cast<Delivery*>(_speedupDelivery.Get()));
    if (!delivery)
        return;
    dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_orders).SpeedupDurable(delivery->passport);
    auto& events = dynamic_cast<Services::Analytics::GameEvents&>(*_gameEvents);
    // The event is null when nobody listens; the order above and the ribbon below do not depend on
    // it.
    if (events.OnSpeedUp) {
        ferrox::Ref<AnalyticSourceInfo> source = AnalyticSourceInfo::New();
        source->source = Code(ItemSource::GEAR);
        source->sourceType = Code(ItemSourceType::STORE);
        source->itemCurrency = ItemCurrency::HC;
        source->currencyAmount = _speedupPrice;
        ferrox::Ref<AnalyticItemInfo> item = AnalyticItemInfo::New(source);
        item->itemName = Suffixed(delivery->item ? delivery->item->id : nullptr, "_speedup");
        item->itemCategory = Code(ItemCategory::CONSUMABLES);
        // Counts the speed-up itself, whatever the number of pieces in the delivery.
        item->quantity = 1;
        events.OnSpeedUp->Invoke(item);
    }
    // The held reference keeps the amount readable after the order, so a delivery of 5 pieces is
    // announced as 5.
    _showDelivered->Invoke(delivery->amount);
}

// Every type goes under the same namespace constant; a type added to this view model needs its own
// line here.
void RegisterGearDetailsViewModelClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<State>(image, kGearDetailsViewModelNamespace);
    ferrox::RegisterClass<ShowDeliveredDelegate>(image, kGearDetailsViewModelNamespace);
    ferrox::RegisterClass<IGearDetailsViewModel>(image, kGearDetailsViewModelNamespace);
    ferrox::RegisterClass<GearDetailsViewModel>(image, kGearDetailsViewModelNamespace);
}

// The counterpart of the VORN_SHELL_DELEGATE declaration in the header; it stands outside the
// registration function, at namespace level.
VORN_DESCRIBE_SHELL_DELEGATE(ShowDeliveredDelegate)

} // namespace Vorn::Tarnwick::UIIoC::Game::Gear::Details
