// Appearances: how a screen state shows, hides and finally destroys its view, whatever the way
// it is shown (a game object switched on and off, a component enabled, a legacy animation clip,
// the widget kit's tween group), and their combinations (inverted, grouped, exclusive through a
// shared slot). Events start without handlers; raising one without handlers does nothing.
#pragma once

#include "UI/Framework/ViewModels/Listeners.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Widgets/UITweens.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/corlib/System/GenericClass.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Common::Views::Appearances {

inline constexpr const char* kAppearancesNamespace = "Vorn.Tarnwick.UIIoC.Common.Views.Appearances";

using AppearanceEvent = System::Action<>;

class IAppearance {
    FERROX_INTERFACE(IAppearance)
public:
    virtual ~IAppearance() = default;
    virtual void add_onOpening(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void remove_onOpening(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void add_onOpened(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void remove_onOpened(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void add_onClosing(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void remove_onClosing(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void add_onClosed(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void remove_onClosed(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void add_onDestroyed(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void remove_onDestroyed(ferrox::Ref<AppearanceEvent> handler) = 0;
    virtual void Open() = 0;
    virtual void Close() = 0;
    virtual void Destroy() = 0;
};

// A counted reference to an object that is an appearance. Use of an empty one raises the
// null-reference error.
class AppearanceRef {
public:
    AppearanceRef() = default;
    template <class C>
    requires std::is_convertible_v<C*, IAppearance*>
    AppearanceRef(const ferrox::Ref<C>& a) // NOLINT: converts like the interface would
        : m_Object(a), m_Face(a.Get()) {}
    AppearanceRef(ferrox::Ref<System::Object> object, IAppearance* face)
        : m_Object(std::move(object)), m_Face(face) {}
    IAppearance* operator->() const {
        if (!m_Face)
            ferrox::RaiseNullReference();
        return m_Face;
    }
    explicit operator bool() const noexcept { return m_Face != nullptr; }
    const ferrox::Ref<System::Object>& Object() const noexcept { return m_Object; }
    IAppearance* Get() const noexcept { return m_Face; }

private:
    ferrox::Ref<System::Object> m_Object;
    IAppearance* m_Face = nullptr;
};

// The interface of an appearance whose object a recorded field of the holder keeps. A second
// counted reference beside that field would be one the cycle collector cannot see, so a holder
// and its appearance that refer to each other (through the appearance's events) would never be
// freed. Use of an empty one raises the null-reference error.
class AppearanceFace {
public:
    AppearanceFace() = default;
    explicit AppearanceFace(IAppearance* face) noexcept : m_Face(face) {}
    IAppearance* operator->() const {
        if (!m_Face)
            ferrox::RaiseNullReference();
        return m_Face;
    }
    explicit operator bool() const noexcept { return m_Face != nullptr; }

private:
    IAppearance* m_Face = nullptr;
};

// The five events of the kinds that own them, kept as ordered listener lists.
#define VORN_APPEARANCE_EVENT_FIELDS(F)                                                            \
    F(ferrox::Ref<AppearanceEvent>, onOpening, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<AppearanceEvent>, onOpened, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<AppearanceEvent>, onClosing, ferrox::kFieldPrivate)                              \
    F(ferrox::Ref<AppearanceEvent>, onClosed, ferrox::kFieldPrivate)                               \
    F(ferrox::Ref<AppearanceEvent>, onDestroyed, ferrox::kFieldPrivate)

#define VORN_APPEARANCE_EVENT_ACCESSORS                                                            \
    void add_onOpening(ferrox::Ref<AppearanceEvent> h) override {                                  \
        ViewModels::Listeners::Add(onOpening, h);                                                  \
    }                                                                                              \
    void remove_onOpening(ferrox::Ref<AppearanceEvent> h) override {                               \
        ViewModels::Listeners::Remove(onOpening, h);                                               \
    }                                                                                              \
    void add_onOpened(ferrox::Ref<AppearanceEvent> h) override {                                   \
        ViewModels::Listeners::Add(onOpened, h);                                                   \
    }                                                                                              \
    void remove_onOpened(ferrox::Ref<AppearanceEvent> h) override {                                \
        ViewModels::Listeners::Remove(onOpened, h);                                                \
    }                                                                                              \
    void add_onClosing(ferrox::Ref<AppearanceEvent> h) override {                                  \
        ViewModels::Listeners::Add(onClosing, h);                                                  \
    }                                                                                              \
    void remove_onClosing(ferrox::Ref<AppearanceEvent> h) override {                               \
        ViewModels::Listeners::Remove(onClosing, h);                                               \
    }                                                                                              \
    void add_onClosed(ferrox::Ref<AppearanceEvent> h) override {                                   \
        ViewModels::Listeners::Add(onClosed, h);                                                   \
    }                                                                                              \
    void remove_onClosed(ferrox::Ref<AppearanceEvent> h) override {                                \
        ViewModels::Listeners::Remove(onClosed, h);                                                \
    }                                                                                              \
    void add_onDestroyed(ferrox::Ref<AppearanceEvent> h) override {                                \
        ViewModels::Listeners::Add(onDestroyed, h);                                                \
    }                                                                                              \
    void remove_onDestroyed(ferrox::Ref<AppearanceEvent> h) override {                             \
        ViewModels::Listeners::Remove(onDestroyed, h);                                             \
    }

#define VORN_GAMEOBJECTAPPEARANCE_FIELDS(F)                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, _gameObject, ferrox::kFieldPrivate)                    \
    VORN_APPEARANCE_EVENT_FIELDS(F)

// Shows by activating the game object; everything completes within the call.
class GameObjectAppearance final : public System::Object, public IAppearance {
    FERROX_CLASS(GameObjectAppearance, System::Object)
public:
    VORN_GAMEOBJECTAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    GameObjectAppearance() = default;
    static ferrox::Ref<GameObjectAppearance> New(ferrox::Ref<OndraEngine::GameObject> gameObject);
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override;
    void Close() override;
    void Destroy() override;
};

#define VORN_FERROXBEHAVIOURAPPEARANCE_FIELDS(F)                                                   \
    F(ferrox::Ref<OndraEngine::Behaviour>, _monoBehaviour, ferrox::kFieldPrivate)                  \
    VORN_APPEARANCE_EVENT_FIELDS(F)

// Shows by enabling a component; everything completes within the call.
class FerroxBehaviourAppearance final : public System::Object, public IAppearance {
    FERROX_CLASS(FerroxBehaviourAppearance, System::Object)
public:
    VORN_FERROXBEHAVIOURAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    FerroxBehaviourAppearance() = default;
    static ferrox::Ref<FerroxBehaviourAppearance>
    New(ferrox::Ref<OndraEngine::Behaviour> behaviour);
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override;
    void Close() override;
    void Destroy() override;
};

#define VORN_ANIMATEDAPPEARANCE_FIELDS(F)                                                          \
    F(ferrox::Ref<System::String>, openAnimationName, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<System::String>, closeAnimationName, ferrox::kFieldPublic)                       \
    F(ferrox::Ref<AppearanceEvent>, _onFinished,                                                   \
      ferrox::kFieldPrivate | ferrox::kFieldNotSerialized)                                         \
    VORN_APPEARANCE_EVENT_FIELDS(F)

// Shows and hides by playing legacy animation clips on its own game object; completion is seen
// in the frame update after the clip stopped. Without an animation component opening or
// closing raises the null-reference error.
class AnimatedAppearance final : public OndraEngine::FerroxBehaviour, public IAppearance {
    FERROX_CLASS(AnimatedAppearance, OndraEngine::FerroxBehaviour)
public:
    VORN_ANIMATEDAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    AnimatedAppearance() = default;
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override;
    void Close() override;
    void Destroy() override;
    void Update();

private:
    void RaiseOpened();
    void FinishClosing();
};

#define VORN_TWEENEDAPPEARANCE_FIELDS(F)                                                           \
    F(ferrox::Ref<UIPlayTween>, _tweenPlayer, ferrox::kFieldPrivate | ferrox::kFieldNotSerialized) \
    VORN_APPEARANCE_EVENT_FIELDS(F)

// Shows and hides by playing the widget kit's tween group of its own game object: forwards two
// frames after Open, backwards at once on Close. Without a UIPlayTween opening or closing
// raises the null-reference error.
class TweenedAppearance final : public OndraEngine::FerroxBehaviour, public IAppearance {
    FERROX_CLASS(TweenedAppearance, OndraEngine::FerroxBehaviour)
public:
    VORN_TWEENEDAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    TweenedAppearance() = default;
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override;
    void Close() override;
    void Destroy() override;
    void OnClosed();

private:
    void RaiseOpened();
    ferrox::Ref<UIPlayTween> FetchPlayer();
};

#define VORN_INVERTEDAPPEARANCE_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _decoratedAppearance, ferrox::kFieldPrivate)

// Open closes the decorated appearance and Close opens it; its events are the opposite ones.
class InvertedAppearance final : public System::Object, public IAppearance {
    FERROX_CLASS(InvertedAppearance, System::Object)
public:
    VORN_INVERTEDAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    InvertedAppearance() = default;
    static ferrox::Ref<InvertedAppearance> New(AppearanceRef decorated);
    void add_onOpening(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onClosing(h); }
    void remove_onOpening(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onClosing(h); }
    void add_onOpened(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onClosed(h); }
    void remove_onOpened(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onClosed(h); }
    void add_onClosing(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onOpening(h); }
    void remove_onClosing(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onOpening(h); }
    void add_onClosed(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onOpened(h); }
    void remove_onClosed(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onOpened(h); }
    void add_onDestroyed(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onDestroyed(h); }
    void remove_onDestroyed(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onDestroyed(h); }
    void Open() override { m_D->Close(); }
    void Close() override { m_D->Open(); }
    void Destroy() override { m_D->Destroy(); }

private:
    AppearanceFace m_D; // of _decoratedAppearance
};

#define VORN_MULTIAPPEARANCE_FIELDS(F)                                                             \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _appearances,  \
      ferrox::kFieldPrivate)

// Several appearances as one: operations go to every member in order, events to the first
// member only (none: adding and removing do nothing).
class MultiAppearance final : public System::Object, public IAppearance {
    FERROX_CLASS(MultiAppearance, System::Object)
public:
    VORN_MULTIAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    MultiAppearance() = default;
    static ferrox::Ref<MultiAppearance> New();
    static ferrox::Ref<MultiAppearance> New(AppearanceRef appearance);
    static ferrox::Ref<MultiAppearance> New(std::initializer_list<AppearanceRef> appearances);
    void Add(AppearanceRef appearance);
    void add_onOpening(ferrox::Ref<AppearanceEvent> h) override;
    void remove_onOpening(ferrox::Ref<AppearanceEvent> h) override;
    void add_onOpened(ferrox::Ref<AppearanceEvent> h) override;
    void remove_onOpened(ferrox::Ref<AppearanceEvent> h) override;
    void add_onClosing(ferrox::Ref<AppearanceEvent> h) override;
    void remove_onClosing(ferrox::Ref<AppearanceEvent> h) override;
    void add_onClosed(ferrox::Ref<AppearanceEvent> h) override;
    void remove_onClosed(ferrox::Ref<AppearanceEvent> h) override;
    void add_onDestroyed(ferrox::Ref<AppearanceEvent> h) override;
    void remove_onDestroyed(ferrox::Ref<AppearanceEvent> h) override;
    void Open() override;
    void Close() override;
    void Destroy() override;

private:
    IAppearance* First();
    std::vector<AppearanceRef> Members();
    std::vector<IAppearance*> m_Faces;
};

// An occupant of an exclusive slot: told when another one took the slot.
class IExclusive {
    FERROX_INTERFACE(IExclusive)
public:
    virtual ~IExclusive() = default;
    virtual void NotifyExcluded() = 0;
};

template <class T> class IExclusiveSlot {
public:
    virtual ~IExclusiveSlot() = default;
    virtual void Put(T exclusive) = 0;
    virtual void Forget(T exclusive) = 0;
};

// Holds at most one occupant (T is a reference to a class implementing IExclusive) and does not
// own it. Put of another occupant notifies the present one first; the newcomer is stored even
// when the notified one forgot itself meanwhile.
template <class T> class ExclusiveSlot final : public System::Object, public IExclusiveSlot<T> {
    FERROX_CLASS(ExclusiveSlot, System::Object)
public:
    T _current;

    ExclusiveSlot() = default;
    static ferrox::Ref<ExclusiveSlot> New() { return ferrox::New<ExclusiveSlot>(); }
    void Put(T exclusive) override {
        ferrox::Ref<ExclusiveSlot> keep(this);
        if (_current && _current.Get() != exclusive.Get()) {
            T previous = _current;
            static_cast<IExclusive&>(*previous).NotifyExcluded();
        }
        _current = std::move(exclusive);
    }
    void Forget(T exclusive) override {
        if (_current.Get() == exclusive.Get())
            _current = nullptr;
    }
    const T& Current() const noexcept { return _current; }

    static ferrox::Class* FerroxMakeClass() {
        return ferrox::corlib::MakeClosedClassOf<ExclusiveSlot, T>(kAppearancesNamespace,
                                                                   "ExclusiveSlot`1");
    }
};

template <class T> void ExclusiveSlot<T>::FerroxDescribe(ferrox::ClassBuilder& builder) {
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"");
    builder.AddField("_current", static_cast<std::uint32_t>(offsetof(ExclusiveSlot, _current)),
                     ferrox::TypeOf<T>(), ferrox::kFieldPrivate);
    _Pragma("GCC diagnostic pop");
}

class ExclusiveAppearance;
using ExclusiveAppearanceSlot = IExclusiveSlot<ferrox::Ref<ExclusiveAppearance>>;

#define VORN_EXCLUSIVEAPPEARANCE_FIELDS(F)                                                         \
    F(ferrox::Ref<System::Object>, _decoratedAppearance, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Object>, _exclusiveAppearanceSlot, ferrox::kFieldPrivate)

// One of several appearances sharing a slot: opening it closes (and, once hidden, destroys)
// the previous holder.
class ExclusiveAppearance final : public System::Object, public IExclusive, public IAppearance {
    FERROX_CLASS(ExclusiveAppearance, System::Object)
public:
    VORN_EXCLUSIVEAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    ExclusiveAppearance() = default;
    // The slot is an object that is an IExclusiveSlot of ExclusiveAppearance.
    template <class S>
    requires std::is_convertible_v<S*, ExclusiveAppearanceSlot*>
    static ferrox::Ref<ExclusiveAppearance> New(AppearanceRef decorated,
                                                const ferrox::Ref<S>& slot) {
        return Make(std::move(decorated), slot, slot.Get());
    }
    void NotifyExcluded() override;
    void add_onOpening(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onOpening(h); }
    void remove_onOpening(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onOpening(h); }
    void add_onOpened(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onOpened(h); }
    void remove_onOpened(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onOpened(h); }
    void add_onClosing(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onClosing(h); }
    void remove_onClosing(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onClosing(h); }
    void add_onClosed(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onClosed(h); }
    void remove_onClosed(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onClosed(h); }
    void add_onDestroyed(ferrox::Ref<AppearanceEvent> h) override { m_D->add_onDestroyed(h); }
    void remove_onDestroyed(ferrox::Ref<AppearanceEvent> h) override { m_D->remove_onDestroyed(h); }
    void Open() override;
    void Close() override;
    void Destroy() override;

private:
    static ferrox::Ref<ExclusiveAppearance> Make(AppearanceRef decorated,
                                                 ferrox::Ref<System::Object> slotObject,
                                                 ExclusiveAppearanceSlot* slot);
    void OnExcludedClosed();
    ExclusiveAppearanceSlot& Slot();
    AppearanceFace m_D; // of _decoratedAppearance
    ExclusiveAppearanceSlot* m_Slot = nullptr;
};

void RegisterAppearanceClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Common::Views::Appearances

FERROX_GENERIC_SLOT1(Vorn::Tarnwick::UIIoC::Common::Views::Appearances::ExclusiveSlot)
