// The base of every view model. Destructible runs the destroy protocol (OnDestroying, the
// onDestroyed event, OnDestroyed; no destroyed flag). BaseViewModel memoises one observable
// object per getter: Cache, the mapping Cache and CacheCollection file theirs in the table
// signalled by SignalStuffThatChanged (after model events), CacheVolatile in the table signalled
// on every OnUpdate of the client-kit timer. Keys are the getter delegates, equal when they call
// the same method on the same target. Destruction unhooks the timer and disposes the entries.
#pragma once

#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Vorn::DI {
class Container;
}

namespace Vorn::Tarnwick::UIIoC::Common::ViewModels {

using OnDestroyedDelegate = System::Action<>;

class IDestructible {
    FERROX_INTERFACE(IDestructible)
public:
    virtual ~IDestructible() = default;
    virtual void add_onDestroyed(ferrox::Ref<OnDestroyedDelegate> handler) = 0;
    virtual void remove_onDestroyed(ferrox::Ref<OnDestroyedDelegate> handler) = 0;
    virtual void Destroy() = 0;
};

#define VORN_DESTRUCTIBLE_FIELDS(F)                                                                \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::OnDestroyedDelegate>, onDestroyed,  \
      ferrox::kFieldPrivate)

class Destructible : public System::Object, public IDestructible {
    FERROX_CLASS(Destructible, System::Object)
public:
    VORN_DESTRUCTIBLE_FIELDS(FERROX_DECLARE_FIELD)
    Destructible() = default;

    void add_onDestroyed(ferrox::Ref<OnDestroyedDelegate> handler) override;
    void remove_onDestroyed(ferrox::Ref<OnDestroyedDelegate> handler) override;
    // OnDestroying, onDestroyed, OnDestroyed; a second call repeats all three.
    void Destroy() override;

protected:
    virtual void OnDestroying() {}
    virtual void OnDestroyed() {}
};

// An insertion-ordered table from a key object to a signallable entry. Delegate keys are equal
// when they call the same method on the same target; other keys by the object's equality.
#define VORN_SIGNALLABLETABLE_FIELDS(F)                                                            \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _keys,         \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _entries,      \
      ferrox::kFieldPrivate)

class SignallableTable final : public System::Object {
    FERROX_CLASS(SignallableTable, System::Object)
public:
    VORN_SIGNALLABLETABLE_FIELDS(FERROX_DECLARE_FIELD)
    SignallableTable() = default;
    static ferrox::Ref<SignallableTable> New();

    std::int32_t Count() const noexcept { return _entries ? _entries->Count() : 0; }
    // The entry filed under `key`, or null.
    ferrox::Ref<System::Object> Find(System::Object* key) const { return Find(key, KeyHash(key)); }
    // Files `entry` under `key` (the caller has checked that it is absent); an entry that is not
    // signallable raises InvalidCastException and files nothing.
    void Add(ferrox::Ref<System::Object> key, ferrox::Ref<System::Object> entry) {
        const std::uint32_t hash = KeyHash(key.Get());
        Add(std::move(key), std::move(entry), hash);
    }
    // The same two with the key's hash (KeyHash) worked out once by the caller, for a look-up
    // followed by the filing of what was not found.
    static std::uint32_t KeyHash(System::Object* key);
    ferrox::Ref<System::Object> Find(System::Object* key, std::uint32_t hash) const;
    void Add(ferrox::Ref<System::Object> key, ferrox::Ref<System::Object> entry,
             std::uint32_t hash);
    ferrox::Ref<System::Object> EntryAt(std::int32_t index) const { return (*_entries)[index]; }
    // The signallable face of entry `index` (entries are never removed, so it stays valid while
    // the table lives).
    ISignallable& SignallableAt(std::int32_t index) const {
        return *m_Signallables[static_cast<std::size_t>(index)];
    }

private:
    // A view model's table holds a handful of entries: up to this many it is searched by the
    // keys' hashes in order, beyond it through the hash index, made when it first grows past.
    static constexpr std::size_t kScannedEntries = 16;
    static bool KeysEqual(System::Object* a, System::Object* b);
    std::vector<std::uint32_t> m_Hashes;
    std::unordered_multimap<std::uint32_t, std::int32_t> m_Index;
    std::vector<ISignallable*> m_Signallables;
};

#define VORN_BASEVIEWMODEL_FIELDS(F)                                                               \
    F(ferrox::Ref<System::Object>, _timer, ferrox::kFieldPrivate)                                  \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::SignallableTable>, _signallables,   \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::SignallableTable>,                  \
      _volatileSignallables, ferrox::kFieldPrivate)                                                \
    F(bool, _subscribedForTimer, ferrox::kFieldPrivate)                                            \
    F(ferrox::ArrayRef<ferrox::Ref<System::Object>>, _signallablesCopy, ferrox::kFieldPrivate)

class BaseViewModel : public Destructible {
    FERROX_CLASS(BaseViewModel, Destructible)
public:
    VORN_BASEVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)

    // No tables yet: each is made when the first entry goes into it (a list of thousands of
    // item view models makes only the tables its bound rows use). A view model gets its timer from
    // the container's injection for BaseViewModel (MakeViewModel) or from Setup.
    BaseViewModel();

    // Makes a view model and has the process-wide container inject it as a BaseViewModel (the
    // registered injection hands it the container's ITimer); the container's injection error
    // propagates when none is registered.
    template <class VM, class... A> static ferrox::Ref<VM> MakeViewModel(A&&... args) {
        ferrox::Ref<VM> vm = ferrox::New<VM>(std::forward<A>(args)...);
        InjectAsViewModel(vm);
        return vm;
    }

    // Stores the timer (an ITimer object); a subscription already made stays where it is.
    void Setup(ferrox::Ref<System::Object> timer);
    ferrox::Ref<System::Object> timer() const { return _timer; }

    // The registered injection: resolves ITimer from the container.
    static void InjectTimer(ferrox::Ref<DI::Container> container, ferrox::Ref<BaseViewModel> vm);

    // Set aside while nothing shows it (an item kept between a list's openings): the timer is
    // unhooked, the cached entries stay. A derived view model also lets go of the events it
    // follows and suspends the view models it owns.
    virtual void Suspend();
    // Back in use after Suspend: the timer hooked again when it was, then every cached and every
    // volatile entry signalled once, so each value that changed meanwhile is pushed and no other.
    // A derived view model also follows its events again, resumes what it owns and puts its own
    // state back as a new one starts.
    virtual void Resume();
    bool IsSuspended() const { return m_Suspended; }

protected:
    template <class T> ferrox::Ref<DelegateValue<T>> Cache(ferrox::Ref<System::Func<T>> retriever);
    template <class TModel, class TViewModel>
    ferrox::Ref<MappingDelegateValue<TModel, TViewModel>>
    Cache(ferrox::Ref<System::Func<TModel>> retriever,
          ferrox::Ref<System::Func<TViewModel, TModel>> map,
          ferrox::Ref<System::Action<TViewModel>> destroy);
    template <class T>
    ferrox::Ref<DelegateValue<T>> CacheVolatile(ferrox::Ref<System::Func<bool>> predicate,
                                                ferrox::Ref<System::Func<T>> retriever);
    template <class TModel, class TViewModel>
    ferrox::Ref<DelegateCollection<TModel, TViewModel>> CacheCollection(
        ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Query> query,
        ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Comparer> comparer,
        ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Factory> viewModelFactory,
        ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Remover> viewModelRemover);

    // The entry filed under `key` as T; null when none; InvalidCastException for another kind.
    template <class T>
    static ferrox::Ref<T> RememberCached(System::Object* key, const SignallableTable& container);
    // `found` as T (null stays null); InvalidCastException for another kind.
    template <class T> static ferrox::Ref<T> CachedAs(ferrox::Ref<System::Object> found);
    // The entry filed under `key`, made by `signallableFactory` and filed first when there is
    // none (an error of the factory files nothing).
    template <class T, class F>
    static ferrox::Ref<T> Remember(const ferrox::Ref<System::Object>& key, F&& signallableFactory,
                                   SignallableTable& container);

    // Signals every cached entry once, in the order of creation; entries made meanwhile wait
    // for the next call. Volatile entries are left alone.
    void SignalStuffThatChanged();
    // Unhooks the timer, then disposes the disposable entries of both tables.
    void OnDestroyed() override;

private:
    // The tables, made on first use.
    SignallableTable& Signallables();
    SignallableTable& VolatileSignallables();
    static void InjectAsViewModel(const ferrox::Ref<BaseViewModel>& vm);
    // OnUpdate of the timer: signals the volatile entries present when the walk began.
    void HandleUpdate();
    void SubscribeForTimerIfNeeded();
    ferrox::Ref<System::Action<>> UpdateHandler();
    // How many entries `_signallablesCopy` holds: the table only grows, in order, so the copy
    // is taken again only when the table has grown.
    std::int32_t m_CopiedCount = 0;
    bool m_Suspended = false;
    // Whether the timer was hooked when the view model was suspended.
    bool m_TimerHookedBeforeSuspend = false;
};

// Registers the injection for BaseViewModel (the container's ITimer into `_timer`).
#define VORN_BASEVIEWMODELREGISTRATION_FIELDS(F)                                                   \
    F(ferrox::Ref<System::Object>, _injection, ferrox::kFieldPrivate)
class BaseViewModelRegistration final : public System::Object {
    FERROX_CLASS(BaseViewModelRegistration, System::Object)
public:
    VORN_BASEVIEWMODELREGISTRATION_FIELDS(FERROX_DECLARE_FIELD)
    BaseViewModelRegistration() = default;
    void Register(ferrox::Ref<DI::Container> container);
};

// A command: Execute runs the action (it does not consult CanExecute); CanExecute is the
// readable flag a button binding greys itself out by.
class ICommand {
    FERROX_INTERFACE(ICommand)
public:
    virtual ~ICommand() = default;
    virtual ferrox::Ref<DelegateValue<bool>> get_CanExecute() = 0;
    virtual void Execute() = 0;
};

#define VORN_DELEGATECOMMAND_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Action<>>, _executeDelegate, ferrox::kFieldPrivate)                      \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::ViewModels::DelegateValue<bool>>, _canExecute,  \
      ferrox::kFieldPrivate)

class DelegateCommand final : public System::Object, public ICommand {
    FERROX_CLASS(DelegateCommand, System::Object)
public:
    VORN_DELEGATECOMMAND_FIELDS(FERROX_DECLARE_FIELD)
    DelegateCommand() = default;
    // Without a can-execute value the command can always execute. A missing action raises
    // ArgumentNullException.
    static ferrox::Ref<DelegateCommand> New(ferrox::Ref<System::Action<>> action,
                                            ferrox::Ref<DelegateValue<bool>> canExecute = {});
    ferrox::Ref<DelegateValue<bool>> get_CanExecute() override { return _canExecute; }
    void Execute() override;
};

// --- the memoising operations

template <class T>
ferrox::Ref<T> BaseViewModel::RememberCached(System::Object* key,
                                             const SignallableTable& container) {
    return CachedAs<T>(container.Find(key));
}

template <class T> ferrox::Ref<T> BaseViewModel::CachedAs(ferrox::Ref<System::Object> found) {
    if (!found)
        return nullptr;
    if (!ferrox::IsInstanceOf(found.Get(), ferrox::ClassOf<T>()))
        ferrox::Throw<System::InvalidCastException>("Specified cast is not valid.");
    return ferrox::Ref<T>(static_cast<T*>(found.Get()));
}

template <class T, class F>
ferrox::Ref<T> BaseViewModel::Remember(const ferrox::Ref<System::Object>& key,
                                       F&& signallableFactory, SignallableTable& container) {
    const std::uint32_t hash = SignallableTable::KeyHash(key.Get());
    if (ferrox::Ref<T> found = CachedAs<T>(container.Find(key.Get(), hash)))
        return found;
    ferrox::Ref<T> made = signallableFactory();
    container.Add(key, made, hash);
    return made;
}

template <class T>
ferrox::Ref<DelegateValue<T>> BaseViewModel::Cache(ferrox::Ref<System::Func<T>> retriever) {
    if (!retriever)
        ferrox::corlib::ThrowArgumentNull("retriever");
    return Remember<DelegateValue<T>>(
        retriever, [&] { return DelegateValue<T>::New(retriever); }, Signallables());
}

template <class TModel, class TViewModel>
ferrox::Ref<MappingDelegateValue<TModel, TViewModel>>
BaseViewModel::Cache(ferrox::Ref<System::Func<TModel>> retriever,
                     ferrox::Ref<System::Func<TViewModel, TModel>> map,
                     ferrox::Ref<System::Action<TViewModel>> destroy) {
    if (!retriever)
        ferrox::corlib::ThrowArgumentNull("retriever");
    return Remember<MappingDelegateValue<TModel, TViewModel>>(
        retriever,
        [&] { return MappingDelegateValue<TModel, TViewModel>::New(retriever, map, destroy); },
        Signallables());
}

namespace detail {
// The getter of a volatile value: the retriever's result while the predicate holds, else the
// type's default.
template <class T> class GuardedGetter final : public System::Object {
    FERROX_CLASS(GuardedGetter, System::Object)
public:
    ferrox::Ref<System::Func<bool>> predicate;
    ferrox::Ref<System::Func<T>> retriever;
    GuardedGetter() = default;
    static T Read(GuardedGetter* self) {
        return self->predicate->Invoke() ? self->retriever->Invoke() : T{};
    }
    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<GuardedGetter, T>(kViewModelsNamespace,
                                                                   "GuardedGetter`1");
    }
};
template <class T> void GuardedGetter<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("predicate", static_cast<std::uint32_t>(offsetof(GuardedGetter, predicate)),
                     ferrox::TypeOf<decltype(GuardedGetter::predicate)>(), ferrox::kFieldPrivate);
    builder.AddField("retriever", static_cast<std::uint32_t>(offsetof(GuardedGetter, retriever)),
                     ferrox::TypeOf<decltype(GuardedGetter::retriever)>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}
} // namespace detail

template <class T>
ferrox::Ref<DelegateValue<T>>
BaseViewModel::CacheVolatile(ferrox::Ref<System::Func<bool>> predicate,
                             ferrox::Ref<System::Func<T>> retriever) {
    SubscribeForTimerIfNeeded();
    if (!retriever)
        ferrox::corlib::ThrowArgumentNull("retriever");
    if (!predicate)
        ferrox::corlib::ThrowArgumentNull("predicate");
    return Remember<DelegateValue<T>>(
        retriever,
        [&] {
            auto guard = ferrox::New<detail::GuardedGetter<T>>();
            guard->predicate = predicate;
            guard->retriever = retriever;
            return DelegateValue<T>::New(
                System::Func<T>::Bind(guard, &detail::GuardedGetter<T>::Read));
        },
        VolatileSignallables());
}

template <class TModel, class TViewModel>
ferrox::Ref<DelegateCollection<TModel, TViewModel>> BaseViewModel::CacheCollection(
    ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Query> query,
    ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Comparer> comparer,
    ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Factory> viewModelFactory,
    ferrox::Ref<typename DelegateCollection<TModel, TViewModel>::Remover> viewModelRemover) {
    if (!query)
        ferrox::corlib::ThrowArgumentNull("query");
    return Remember<DelegateCollection<TModel, TViewModel>>(
        query,
        [&] {
            return DelegateCollection<TModel, TViewModel>::New(query, comparer, viewModelFactory,
                                                               viewModelRemover);
        },
        Signallables());
}

} // namespace Vorn::Tarnwick::UIIoC::Common::ViewModels

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::ViewModels::detail::GuardedGetter)
