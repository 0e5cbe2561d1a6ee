/*
 * Backs a dialog announcing loyalty points won with a faction. New stores the amount and the
 * faction id, then subscribes to the rules' state changes; OnDestroyed undoes the subscription.
 * The faction itself is not stored: icon and name are looked up by id through Faction at each
 * read, so a signalled change can bring in new data. Close is guarded by a flag, since several
 * triggers may ask for it.
 */
#include "UI/Screens/Pve/LoyaltyGained/LoyaltyGainedViewModel.h"

#include "Game/Model/Reference/Factions/FactionRef.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
using VMRef = ferrox::Ref<LoyaltyGainedViewModel>;
// Turns null into an empty string, so the icon and name readers never hand null to the view.
ferrox::StringRef FactionText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
} // namespace

FERROX_DESCRIBE(ILoyaltyGainedViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(LoyaltyGainedViewModel) {
    VORN_LOYALTYGAINEDVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
LoyaltyGainedViewModel::LoyaltyGainedViewModel() = default;
LoyaltyGainedViewModel::~LoyaltyGainedViewModel() = default;

VMRef LoyaltyGainedViewModel::New(ferrox::Ref<System::Object> info, std::int32_t amount,
                                  ferrox::StringRef factionId,
                                  ferrox::Ref<System::Action<>> onClose) {
    // A null reference and an object that is not the play rules both give null here, and both
    // throw. The faction id is not checked, since Faction copes with a null one.
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    VMRef vm = ferrox::New<LoyaltyGainedViewModel>();
    vm->_info = ferrox::Ref<M::Rules::PlayRules>(rules);
    vm->_loyaltyGain = amount;
    vm->_onClose = std::move(onClose);
    vm->_factionId = std::move(factionId);
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&LoyaltyGainedViewModel::HandleStateChanged>(vm));
    return vm;
}

void LoyaltyGainedViewModel::OnDestroyed() {
    // Holds this object while its handler is removed, as the subscription may own the last other
    // reference. The delegate is built from the same method and target as in New, which is what
    // lets the removal find it.
    VMRef keep(this);
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&LoyaltyGainedViewModel::HandleStateChanged>(keep));
    ILoyaltyGainedViewModel::OnDestroyed();
}

// Returns null for a null id or when nothing matches. Ids are compared as UTF-8 text, so two
// separate string objects with the same content match; null factions and factions without an id
// are passed over, and the first match wins.
ferrox::Ref<M::Reference::Factions::FactionRef> LoyaltyGainedViewModel::Faction() {
    if (!_factionId)
        return nullptr;
    const std::string id = ferrox::ToUtf8(_factionId.Get());
    for (const auto& faction : _info->GetFactions())
        if (faction && faction->id && ferrox::ToUtf8(faction->id.Get()) == id)
            return faction;
    return nullptr;
}
ferrox::StringRef LoyaltyGainedViewModel::ReadFactionIconId() {
    auto faction = Faction();
    return faction ? FactionText(faction->icon) : FactionText(nullptr);
}
ferrox::StringRef LoyaltyGainedViewModel::ReadFactionName() {
    auto faction = Faction();
    return faction ? FactionText(faction->get_name()) : FactionText(nullptr);
}

Readable<ferrox::StringRef> LoyaltyGainedViewModel::factionIconId() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&LoyaltyGainedViewModel::ReadFactionIconId>(
            VMRef(this)));
}
// The amount is set in New and no method here changes it, so a re-read gives the same number.
Readable<std::int32_t> LoyaltyGainedViewModel::loyaltyGain() {
    return Cache<std::int32_t>(
        System::Func<std::int32_t>::Create<&LoyaltyGainedViewModel::ReadLoyaltyGain>(VMRef(this)));
}
Readable<ferrox::StringRef> LoyaltyGainedViewModel::factionName() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&LoyaltyGainedViewModel::ReadFactionName>(
            VMRef(this)));
}

void LoyaltyGainedViewModel::Close() {
    if (_closed)
        return;
    // Set before the action runs, so a Close called from within the action returns at once instead
    // of invoking it again.
    _closed = true;
    // The local reference keeps the action alive during the call, even if the action causes this
    // view model to be released.
    if (ferrox::Ref<System::Action<>> onClose = _onClose)
        onClose->Invoke();
}

void RegisterLoyaltyGainedClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ILoyaltyGainedViewModel>(image, kLoyaltyGainedNamespace);
    ferrox::RegisterClass<LoyaltyGainedViewModel>(image, kLoyaltyGainedNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::LoyaltyGained
