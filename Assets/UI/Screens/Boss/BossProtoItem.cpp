/*
 * Turns a boss prototype into a list entry whose values are read on demand from the prototype
 * itself, the play rules and the boss lobby. New checks its collaborators and sets up the timer;
 * the getters generated near the end then wrap the Read and Get methods in cached or
 * time-following values. The lock state steers the rest: it blocks Click, and together with a
 * run-out countdown it makes GetUnlockTime ask the lobby again and signal a re-read.
 */
#include "UI/Screens/Boss/BossProtoItem.h"

#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Rules/Infusions/InfusionRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Screens/Home/InfusionLobby.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/TimeSpan.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Boss {

namespace {
using ProtoRef = ferrox::Ref<BossProtoItemViewModel>;
// Bindings get an empty string in place of null when the prototype lacks a text.
ferrox::StringRef ProtoText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
} // namespace

FERROX_DESCRIBE(IBossBaseItemViewModel) {}
FERROX_DESCRIBE(IBossProtoItemViewModel) {}
FERROX_DESCRIBE(BossProtoItemViewModel) {
    VORN_BOSSPROTOITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Click);
}
VORN_DESCRIBE_SHELL_DELEGATE(BossProtoItemViewModelFactory)

ferrox::Ref<BossProtoItemViewModel> BossProtoItemViewModel::New(
    ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules> info,
    ferrox::Ref<System::Object> lobby, ferrox::Ref<Services::BossTypes::InfusionRef> infusionRef,
    ferrox::Ref<System::Action<>> navigateToCreate, ferrox::Ref<System::Object> timer) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    // Rejects a lobby of the wrong type as well as a null one. The later reference casts to
    // IInfusionLobby rely on this check; without it they would throw in the middle of a value
    // read.
    if (!dynamic_cast<Services::IInfusionLobby*>(lobby.Get()))
        ferrox::corlib::ThrowArgumentNull("lobby");
    if (!infusionRef)
        ferrox::corlib::ThrowArgumentNull("infusionRef");
    ProtoRef vm = ferrox::New<BossProtoItemViewModel>();
    vm->_info = std::move(info);
    vm->_lobby = std::move(lobby);
    vm->_infusionRef = std::move(infusionRef);
    vm->_navigateToCreate = std::move(navigateToCreate);
    // The timer may be null, and so may navigateToCreate: neither is checked here because the
    // volatile getters and Click test for them.
    vm->Setup(std::move(timer));
    return vm;
}

ferrox::StringRef BossProtoItemViewModel::ReadName() {
    return ProtoText(_infusionRef->get_name());
}
ferrox::StringRef BossProtoItemViewModel::ReadIcon() {
    return ProtoText(_infusionRef->icon);
}
ferrox::StringRef BossProtoItemViewModel::ReadBack() {
    return ProtoText(_infusionRef->background);
}

// Gives 0 both when the lobby has no table of times and when the table has no entry for this
// prototype.
std::int32_t BossProtoItemViewModel::GetBestTime() {
    auto best = dynamic_cast<Services::IInfusionLobby&>(*_lobby).get_bestTimeMS();
    std::int32_t value = 0;
    if (best && best->TryGetValue(_infusionRef, &value))
        return value;
    return 0;
}

// Either source alone locks the entry: a personal boss known to the play rules or one the lobby
// lists as created by the player. The lobby is asked only when the rules report none.
bool BossProtoItemViewModel::IsLocked() {
    return _info->HasAnyPersonalBosses() ||
           dynamic_cast<Services::IInfusionLobby&>(*_lobby).HasAnyCreatedByMe();
}

std::int32_t BossProtoItemViewModel::GetUnlockTime() {
    auto& lobby = dynamic_cast<Services::IInfusionLobby&>(*_lobby);
    // All three conditions matter: an unlocked entry has nothing to ask, a countdown of 1 or more
    // is still running, and the flag stops the signal below from leading back into this branch
    // through a value that re-reads the countdown.
    if (!m_Rereading && IsLocked() && lobby.get_timeToUnlock() < 1) {
        lobby.RequestCreationAbbility();
        // Declared before restore and therefore destroyed after it, so the flag is reset while the
        // view model is still held, even if a listener drops its own reference or throws.
        const ProtoRef keep(this);
        m_Rereading = true;
        struct Restore {
            bool& flag;
            ~Restore() { flag = false; }
        } restore{m_Rereading};
        SignalStuffThatChanged();
    }
    // Read again after the request and the signal, so a countdown the lobby has renewed in the
    // meantime is returned at once.
    return lobby.get_timeToUnlock();
}

void BossProtoItemViewModel::Click() {
    if (IsLocked() || !_navigateToCreate)
        return;
    _navigateToCreate->Invoke();
}

// Kind_ is the name of a macro and is expanded only when a row below is used. That is why the two
// kinds may be defined after this one, but they must exist before the first row.
#define VORN_BOSSPROTO_VALUE(Type_, Getter_, Reader_, Kind_)                                       \
    Readable<Type_> BossProtoItemViewModel::Getter_() {                                            \
        return Kind_(Reader_, Type_);                                                              \
    }
#define VORN_BOSSPROTO_CACHED(Reader_, Type_)                                                      \
    Cache<Type_>(System::Func<Type_>::Create<&BossProtoItemViewModel::Reader_>(ProtoRef(this)))
// Without a timer the value cannot follow time: it is read when the view model signals.
#define VORN_BOSSPROTO_VOLATILE(Reader_, Type_)                                                    \
    timer() ? CacheVolatile<Type_>(                                                                \
                  System::Func<bool>::Static(&BossProtoItemViewModel::Always),                     \
                  System::Func<Type_>::Create<&BossProtoItemViewModel::Reader_>(ProtoRef(this)))   \
            : VORN_BOSSPROTO_CACHED(Reader_, Type_)
// The first three values come from the prototype and do not follow the clock, so they are cached;
// the last three depend on the lobby and are re-read with the timer.
VORN_BOSSPROTO_VALUE(ferrox::StringRef, name, ReadName, VORN_BOSSPROTO_CACHED)
VORN_BOSSPROTO_VALUE(ferrox::StringRef, icon, ReadIcon, VORN_BOSSPROTO_CACHED)
VORN_BOSSPROTO_VALUE(ferrox::StringRef, back, ReadBack, VORN_BOSSPROTO_CACHED)
VORN_BOSSPROTO_VALUE(std::int32_t, bestTime, GetBestTime, VORN_BOSSPROTO_VOLATILE)
VORN_BOSSPROTO_VALUE(std::int32_t, unlockTime, GetUnlockTime, VORN_BOSSPROTO_VOLATILE)
VORN_BOSSPROTO_VALUE(bool, isLocked, IsLocked, VORN_BOSSPROTO_VOLATILE)
#undef VORN_BOSSPROTO_VOLATILE
#undef VORN_BOSSPROTO_CACHED
#undef VORN_BOSSPROTO_VALUE

namespace BossTimeTexts {

// The integer division drops the milliseconds before the conversion: 3723999 becomes 3723 seconds
// and prints as 01:02:03. Dividing as double would keep the remainder, and the time span would
// print a fraction.
ferrox::StringRef BestTime(std::int32_t timeMS) {
    return System::TimeSpan::FromSeconds(static_cast<double>(timeMS / 1000)).ToString();
}

// Unlike BestTime this takes seconds, not milliseconds, and leaves the format to the infusion
// rules, which count days into the hours.
ferrox::StringRef Countdown(std::int32_t seconds) {
    return ::Vorn::Tarnwick::Game::Model::Infusions::InfusionRules::GetTimeString(
        System::TimeSpan::FromSeconds(static_cast<double>(seconds)));
}

} // namespace BossTimeTexts

void RegisterBossProtoItemClasses(ferrox::Image& image) {
    ferrox::RegisterClass<IBossBaseItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<IBossProtoItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossProtoItemViewModel>(image, kBossNamespace);
    ferrox::RegisterClass<BossProtoItemViewModelFactory>(image, kBossNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Boss
