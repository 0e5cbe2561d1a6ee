/*
 * Drives the dialog that offers to end an agent's incapacity for money. New checks its inputs and
 * subscribes to the rules' state changes, and OnDestroyed takes that subscription back, so the two
 * must stay paired. The three readable values are thin wrappers over the Read methods, which ask
 * the rules afresh instead of storing results. Heal only starts the payment: it hands OnPurchase
 * to the spend-money command, and the heal order is placed when that callback runs. Both a
 * purchase and a recovery noticed in HandleStateChanged end in Close.
 */
#include "UI/Screens/Pve/HealLeader/HealLeaderViewModel.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/Enums/AnalyticCodes.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/PlayerRecords.h"
#include "UI/Screens/Common/Dialogs/SharedDialogDelegates.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
using VMRef = ferrox::Ref<HealLeaderViewModel>;
using SpendMoney = Common::NotEnoughMoney::SpendMoneyDialogCommand;
} // namespace

// The divisions run left to right, so the minutes are (s / 60) % 60. For 3725 seconds that gives 1
// hour, 62 % 60 = 2 minutes and 5 seconds, printed "01:02:05". The largest 32-bit count has 596523
// hours, 12 characters in all, so the buffer has room to spare.
std::string FormatRemaining(std::int32_t seconds) {
    const std::int64_t s = seconds < 0 ? 0 : seconds;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(s / 3600),
                  static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

// Marked abstract for the runtime as well, matching the pure virtual methods of the C++ class.
FERROX_DESCRIBE(IHealLeaderViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(HealLeaderViewModel) {
    VORN_HEALLEADERVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, Heal);
}
HealLeaderViewModel::HealLeaderViewModel() = default;
HealLeaderViewModel::~HealLeaderViewModel() = default;

VMRef HealLeaderViewModel::New(ferrox::Ref<System::Object> playInfo,
                               ferrox::Ref<System::Object> playOrders, AgentStateRef agentState,
                               ferrox::Ref<System::Action<>> close,
                               ferrox::Ref<SpendMoney> spendMoney) {
    // The cast yields null both for a null reference and for an object of another type, so either
    // one is reported as a missing argument. All three checks come before the view model is
    // created, so a failed call leaves no subscription behind.
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders*>(playOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("playOrders");
    if (!agentState)
        ferrox::corlib::ThrowArgumentNull("agentState");
    VMRef vm = ferrox::New<HealLeaderViewModel>();
    vm->_playInfo = ferrox::Ref<M::Rules::PlayRules>(rules);
    vm->_playOrders = std::move(playOrders);
    vm->_agentState = std::move(agentState);
    vm->_close = std::move(close);
    vm->_spendMoney = std::move(spendMoney);
    // Comes last, when every field is set, because the handler reads _playInfo and _agentState.
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&HealLeaderViewModel::HandleStateChanged>(vm));
    return vm;
}

void HealLeaderViewModel::OnDestroyed() {
    // Removing the handler may drop a reference to this object, so one is held until the base
    // teardown has finished. The removal passes a newly built delegate, which matches the added
    // one by method and target; changing either here or in New would leave the subscription in
    // place. _playInfo is used unchecked since New guarantees it.
    VMRef keep(this);
    _playInfo->remove_OnSomeStateChanged(
        System::Action<>::Create<&HealLeaderViewModel::HandleStateChanged>(keep));
    IHealLeaderViewModel::OnDestroyed();
}

void HealLeaderViewModel::HandleStateChanged() {
    // Close runs an outside action that may let go of this view model, so a reference is held for
    // the whole call. Signalling goes first, so readers learn of the change before the dialog is
    // asked to leave.
    VMRef keep(this);
    SignalStuffThatChanged();
    if (!_playInfo->IsAgentIncapacitated(_agentState.Get()))
        Close();
}

bool HealLeaderViewModel::ReadIsIncapacitated() {
    return _playInfo->IsAgentIncapacitated(_agentState.Get());
}
// Null, not "00:00:00", stands for an agent who is not incapacitated.
ferrox::StringRef HealLeaderViewModel::ReadRemainingTime() {
    if (!ReadIsIncapacitated())
        return nullptr;
    return ferrox::NewString(
        FormatRemaining(_playInfo->GetIncapacitationActivityRemainingSeconds(_agentState.Get()))
            .c_str());
}
// Only the Money entry counts; other resources in the result are ignored. The price is 0 when the
// agent is well, when the rules return no table, or when the table has no Money entry.
std::int32_t HealLeaderViewModel::ReadHealingPrice() {
    if (!ReadIsIncapacitated())
        return 0;
    auto resources = _playInfo->GetHealingResourcesRequired(_agentState.Get());
    std::int32_t money = 0;
    if (resources)
        resources->TryGetValue(M::Enums::Resource::Money, &money);
    return money;
}

Readable<bool> HealLeaderViewModel::isIncapacitated() {
    return Cache<bool>(
        System::Func<bool>::Create<&HealLeaderViewModel::ReadIsIncapacitated>(VMRef(this)));
}
// Both re-read on every timer tick (on state changes when no timer is set).
Readable<ferrox::StringRef> HealLeaderViewModel::incapacitationRemainingTime() {
    auto reader = System::Func<ferrox::StringRef>::Create<&HealLeaderViewModel::ReadRemainingTime>(
        VMRef(this));
    // Time passes without any state change, so a plainly cached value would stand still between
    // changes. With a timer the condition below is always true, which forces the re-read.
    if (!timer())
        return Cache<ferrox::StringRef>(reader);
    return CacheVolatile<ferrox::StringRef>(System::Func<bool>::Static([] { return true; }),
                                            reader);
}
Readable<std::int32_t> HealLeaderViewModel::healingPrice() {
    auto reader =
        System::Func<std::int32_t>::Create<&HealLeaderViewModel::ReadHealingPrice>(VMRef(this));
    if (!timer())
        return Cache<std::int32_t>(reader);
    return CacheVolatile<std::int32_t>(System::Func<bool>::Static([] { return true; }), reader);
}

// Does nothing without a close action; otherwise each call invokes it.
void HealLeaderViewModel::Close() {
    if (_close)
        _close->Invoke();
}

// Without a spend-money command this does nothing. The price is read once, at the press, and that
// number goes to the command along with the analytics details.
void HealLeaderViewModel::Heal() {
    const std::int32_t price = healingPrice()->get_value();
    auto sink = M::Enums::AnalyticSinkInfo::New();
    sink->itemName = ferrox::NewString("HEAL");
    sink->itemCategory = ferrox::NewString(std::string(M::Enums::ItemCategory::AGENT).c_str());
    auto onPurchase = System::Action<>::Create<&HealLeaderViewModel::OnPurchase>(VMRef(this));
    if (_spendMoney)
        _spendMoney->Invoke(price, M::Enums::Resource::Money, System::Action<>::Static([] {}),
                            onPurchase, sink);
}

void HealLeaderViewModel::OnPurchase() {
    VMRef keep(this);
    // The reference cast would throw on a wrong type, but New has already refused anything that is
    // not an IPlayOrders. The order goes out before Close, while the agent state is certainly
    // still held.
    dynamic_cast<::Vorn::Tarnwick::Game::Play::IPlayOrders&>(*_playOrders)
        .PurchaseAgentHeal(_agentState->passport);
    Close();
}

void RegisterHealLeaderClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IHealLeaderViewModel>(image, kHealLeaderNamespace);
    ferrox::RegisterClass<HealLeaderViewModel>(image, kHealLeaderNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::HealLeader
