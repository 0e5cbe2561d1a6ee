/*
 * Lets view models cache values that can signal a change, and walks those values to make them
 * signal. Entries sit in two append-only tables: SignalStuffThatChanged walks the ordinary one on
 * request, and the timer's update event walks the volatile one. A timer must be supplied, by
 * injection or Setup, before anything subscribes to it. Suspend unhooks the timer and Resume hooks
 * it again and catches up on both tables, while Destroy ends by disposing the entries. Commands
 * pair an action with a value telling whether it can run.
 */
#include "UI/Framework/ViewModels/BaseViewModel.h"

#include "ClientKit/Timer/ITimer.h"
#include "Foundation/DI/Container.h"
#include "Foundation/DI/Injector.h"
#include "ferrox/corlib/System/ObjectOps.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

namespace {

// The timer field is typed as a plain object, so each use casts it here. A null timer raises a
// null reference and an object of another type an invalid cast. The returned reference lasts only
// as long as the caller's field holds the object.
ClientKit::Common::ITimer& TimerEvents(System::Object* timer) {
    if (!timer)
        ferrox::RaiseNullReference();
    auto* events = dynamic_cast<ClientKit::Common::ITimer*>(timer);
    if (!events)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return *events;
}

} // namespace

// Destructible

FERROX_DESCRIBE(IDestructible) {}

FERROX_DESCRIBE(Destructible) {
    builder.AddInterface(ferrox::ClassOf<IDestructible>());
    VORN_DESTRUCTIBLE_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Destroy, ferrox::kMethodVirtual);
}

void Destructible::add_onDestroyed(ferrox::Ref<OnDestroyedDelegate> handler) {
    Listeners::Add(onDestroyed, handler);
}
void Destructible::remove_onDestroyed(ferrox::Ref<OnDestroyedDelegate> handler) {
    Listeners::Remove(onDestroyed, handler);
}
void Destructible::Destroy() {
    // A listener may drop the last outside reference, so this one keeps the object alive until
    // OnDestroyed has run.
    ferrox::Ref<Destructible> keep(this);
    OnDestroying();
    // Listeners run before OnDestroyed, so they still find a view model whose entries have not
    // been disposed.
    Listeners::Raise(onDestroyed);
    OnDestroyed();
}

// SignallableTable

FERROX_DESCRIBE(SignallableTable){VORN_SIGNALLABLETABLE_FIELDS(FERROX_RECORD_FIELD)}

// The keys, entries, hashes and signallables are parallel lists: position i in each describes the
// same entry, so they must grow together.
ferrox::Ref<SignallableTable> SignallableTable::New() {
    // Room for a view model's usual handful of entries from the start.
    constexpr std::int32_t kRoom = 8;
    ferrox::Ref<SignallableTable> table = ferrox::New<SignallableTable>();
    table->_keys = System::Collections::Generic::List<ferrox::Ref<System::Object>>::New(kRoom);
    table->_entries = System::Collections::Generic::List<ferrox::Ref<System::Object>>::New(kRoom);
    table->m_Hashes.reserve(kRoom);
    table->m_Signallables.reserve(kRoom);
    return table;
}

// Must agree with KeysEqual: keys that compare equal need the same hash, or Find misses them.
// Delegates therefore use their own hash here and their own Equals there.
std::uint32_t SignallableTable::KeyHash(System::Object* key) {
    if (auto* callback = dynamic_cast<System::Delegate*>(key))
        return static_cast<std::uint32_t>(callback->GetHashCode());
    return static_cast<std::uint32_t>(ferrox::corlib::ObjectHashCode(key));
}

bool SignallableTable::KeysEqual(System::Object* a, System::Object* b) {
    if (a == b)
        return true;
    auto* da = dynamic_cast<System::Delegate*>(a);
    auto* db = dynamic_cast<System::Delegate*>(b);
    // A delegate equals only another delegate, so a mixed pair is unequal without asking either
    // object.
    if (da || db)
        return da && db && da->Equals(db);
    return ferrox::corlib::ObjectEquals(a, b);
}

// Expects the hash KeyHash gives for this key, and returns null when there is no match. Small
// tables are scanned, comparing hashes first to spare the costlier key comparison; larger ones go
// through the index.
ferrox::Ref<System::Object> SignallableTable::Find(System::Object* key, std::uint32_t hash) const {
    if (m_Hashes.size() <= kScannedEntries) {
        for (std::size_t i = 0; i < m_Hashes.size(); ++i)
            if (m_Hashes[i] == hash && KeysEqual((*_keys)[static_cast<std::int32_t>(i)].Get(), key))
                return (*_entries)[static_cast<std::int32_t>(i)];
        return nullptr;
    }
    // Different keys can share a hash, so each position filed under it is checked against the key
    // itself.
    auto [first, last] = m_Index.equal_range(hash);
    for (auto it = first; it != last; ++it)
        if (KeysEqual((*_keys)[it->second].Get(), key))
            return (*_entries)[it->second];
    return nullptr;
}

// Does not look for an equal key already present; that is for the caller to do with Find. Both
// checks on the entry come before the first push, so a rejected entry leaves the parallel lists
// aligned.
void SignallableTable::Add(ferrox::Ref<System::Object> key, ferrox::Ref<System::Object> entry,
                           std::uint32_t hash) {
    if (!entry)
        ferrox::RaiseNullReference();
    auto* signallable = dynamic_cast<ISignallable*>(entry.Get());
    if (!signallable)
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    m_Signallables.push_back(signallable);
    m_Hashes.push_back(hash);
    // The index starts when the table outgrows the limit Find scans up to, so it is complete
    // whenever Find uses it. With a limit of n, adding entry n + 1 first files positions 0 to n -
    // 1, then the new one at n.
    if (m_Hashes.size() > kScannedEntries) {
        if (m_Index.empty()) // outgrown the scan: index every entry so far
            for (std::size_t i = 0; i + 1 < m_Hashes.size(); ++i)
                m_Index.emplace(m_Hashes[i], static_cast<std::int32_t>(i));
        // The key is appended only below, so the count is still the position the new entry will
        // get. Adding the key first would make this one too high.
        m_Index.emplace(hash, _keys->Count());
    }
    _keys->Add(std::move(key));
    _entries->Add(std::move(entry));
}

// BaseViewModel

FERROX_DESCRIBE(BaseViewModel) {
    VORN_BASEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, SignalStuffThatChanged);
}

BaseViewModel::BaseViewModel() = default;

// The tables are created on first use, so a view model that caches nothing allocates none. Code
// that only reads them must test the field for null and not call this, which would create one.
SignallableTable& BaseViewModel::Signallables() {
    if (!_signallables)
        _signallables = SignallableTable::New();
    return *_signallables;
}

SignallableTable& BaseViewModel::VolatileSignallables() {
    if (!_volatileSignallables)
        _volatileSignallables = SignallableTable::New();
    return *_volatileSignallables;
}

void BaseViewModel::InjectAsViewModel(const ferrox::Ref<BaseViewModel>& vm) {
    DI::Injector::Inject<BaseViewModel>(vm);
}

void BaseViewModel::InjectTimer(ferrox::Ref<DI::Container> container,
                                ferrox::Ref<BaseViewModel> vm) {
    vm->_timer = container->Resolve<ClientKit::Common::ITimer>();
}

// Supplies the timer directly, in place of injection. It belongs before any subscription, because
// unhooking goes to whichever timer the field holds at that moment.
void BaseViewModel::Setup(ferrox::Ref<System::Object> timer) {
    _timer = std::move(timer);
}

// Makes a new delegate on each call, so removing the handler relies on delegates being equal by
// target and method, not on being the same object.
ferrox::Ref<System::Action<>> BaseViewModel::UpdateHandler() {
    return System::Action<>::Create<&BaseViewModel::HandleUpdate>(ferrox::Ref<BaseViewModel>(this));
}

void BaseViewModel::SubscribeForTimerIfNeeded() {
    if (_subscribedForTimer)
        return;
    TimerEvents(_timer.Get()).add_OnUpdate(UpdateHandler());
    // Set only after the handler is added, so a missing timer that raises above does not leave the
    // view model marked as subscribed.
    _subscribedForTimer = true;
}

void BaseViewModel::HandleUpdate() {
    // Handlers run by the loop may release this view model or its table, so both are held locally
    // until it ends.
    ferrox::Ref<BaseViewModel> keep(this);
    ferrox::Ref<SignallableTable> table = _volatileSignallables;
    if (!table)
        return;
    // Entries a handler adds meanwhile are first signalled by the next update.
    const std::int32_t count = table->Count();
    for (std::int32_t i = 0; i < count; ++i)
        table->SignallableAt(i).SignalIfChanged();
}

void BaseViewModel::SignalStuffThatChanged() {
    if (!_signallables) {
        // Nothing cached yet (nothing to call, so nothing to keep alive): the scratch copy is the
        // empty one an empty table would give.
        if (!_signallablesCopy)
            _signallablesCopy = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(0);
        return;
    }
    ferrox::Ref<BaseViewModel> keep(this);
    ferrox::Ref<SignallableTable> table = _signallables;
    const std::int32_t count = table->Count();
    // The scratch array is reused between passes and replaced only when too short. Going from 3
    // entries to 5 allocates an array of 5 and copies from position 0; later passes at 5 neither
    // allocate nor copy.
    if (!_signallablesCopy || _signallablesCopy.Length() < count) {
        _signallablesCopy = ferrox::ArrayRef<ferrox::Ref<System::Object>>::New(count);
        m_CopiedCount = 0;
    }
    if (m_CopiedCount != count) {
        for (std::int32_t i = m_CopiedCount; i < count; ++i)
            _signallablesCopy[i] = table->EntryAt(i);
        m_CopiedCount = count;
    }
    // The copy keeps this pass's entries alive; entries made during it wait for the next pass.
    ferrox::ArrayRef<ferrox::Ref<System::Object>> copy = _signallablesCopy;
    for (std::int32_t i = 0; i < count; ++i)
        table->SignallableAt(i).SignalIfChanged();
}

void BaseViewModel::Suspend() {
    if (m_Suspended)
        return;
    m_Suspended = true;
    // Has to be read before the flag is cleared below, since Resume uses it to decide whether to
    // hook the timer again.
    m_TimerHookedBeforeSuspend = _subscribedForTimer;
    if (_subscribedForTimer) {
        TimerEvents(_timer.Get()).remove_OnUpdate(UpdateHandler());
        _subscribedForTimer = false;
    }
}

void BaseViewModel::Resume() {
    if (!m_Suspended)
        return;
    ferrox::Ref<BaseViewModel> keep(this);
    m_Suspended = false;
    // A view model that was not hooked before stays unhooked, so resuming it needs no timer.
    if (m_TimerHookedBeforeSuspend)
        SubscribeForTimerIfNeeded();
    m_TimerHookedBeforeSuspend = false;
    // Changes made while suspended were not signalled by the timer, so both tables are walked now;
    // the volatile entries need not wait for the next update.
    SignalStuffThatChanged();
    HandleUpdate();
}

void BaseViewModel::OnDestroyed() {
    // Unhooking comes first, so no later update reaches disposed entries. A suspended view model
    // is already unhooked and skips this.
    if (_subscribedForTimer)
        TimerEvents(_timer.Get()).remove_OnUpdate(UpdateHandler());
    // Either table may never have been created, which the loop condition allows for. Entries that
    // are not disposable are passed over.
    for (SignallableTable* table : {_signallables.Get(), _volatileSignallables.Get()})
        for (std::int32_t i = 0; table && i < table->Count(); ++i)
            if (auto* disposable = dynamic_cast<System::IDisposable*>(table->EntryAt(i).Get()))
                disposable->Dispose();
}

// BaseViewModelRegistration

FERROX_DESCRIBE(BaseViewModelRegistration) {
    VORN_BASEVIEWMODELREGISTRATION_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Register);
}

void BaseViewModelRegistration::Register(ferrox::Ref<DI::Container> container) {
    using Injection = DI::Injection<BaseViewModel>;
    // The injection is built once and reused if Register is called again, for instance with
    // another container. The field is typed more widely, so the cast below relies on it holding
    // exactly this kind of injection.
    if (!_injection)
        _injection = Injection::Static(&BaseViewModel::InjectTimer);
    container->RegisterInjection<BaseViewModel>(
        {}, ferrox::Ref<Injection>(static_cast<Injection*>(_injection.Get())));
}

// DelegateCommand

FERROX_DESCRIBE(ICommand) {}

FERROX_DESCRIBE(DelegateCommand) {
    builder.AddInterface(ferrox::ClassOf<ICommand>());
    VORN_DELEGATECOMMAND_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Execute, ferrox::kMethodVirtual);
}

// A null action is refused here, so Execute can invoke it unchecked. Without a canExecute the
// command gets a value that is always true, so _canExecute is set either way.
ferrox::Ref<DelegateCommand> DelegateCommand::New(ferrox::Ref<System::Action<>> action,
                                                  ferrox::Ref<DelegateValue<bool>> canExecute) {
    if (!action)
        ferrox::corlib::ThrowArgumentNull("action");
    ferrox::Ref<DelegateCommand> command = ferrox::New<DelegateCommand>();
    command->_executeDelegate = std::move(action);
    command->_canExecute =
        canExecute ? std::move(canExecute)
                   : DelegateValue<bool>::New(System::Func<bool>::Static([] { return true; }));
    return command;
}

// Runs the action without consulting _canExecute, so a caller that wants the condition respected
// has to check it first.
void DelegateCommand::Execute() {
    _executeDelegate->Invoke();
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels
