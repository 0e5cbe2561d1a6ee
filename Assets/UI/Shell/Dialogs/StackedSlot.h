// The one stack every dialog is shown through. Pushing a full-size dialog hides the dialogs it
// covers (a small one may stand over a full-size one); when the top goes away the one under it
// is shown again. Only the slot decides what is visible: while hides are running it shows
// nothing, and the first moment none runs it shows the top (or tells that it is empty).
// A dialog's appearance joins the stack through StackedDialogAppearance, which pushes itself on
// Open and pops itself on Close.
#pragma once

#include "UI/Framework/Views/Appearances/Appearances.h"
#include "ferrox/corlib/System/Collections/Generic/List.h"
#include "ferrox/corlib/System/Delegate.h"
#include "ferrox/runtime/Declare.h"

#include <cstdint>

namespace ferrox {
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Common {

inline constexpr const char* kDialogsNamespace = "Vorn.Tarnwick.UIIoC.Game.Common";

using StackEvent = System::Action<>;
// The appearance event accessors name the listener lists by this path.
namespace ViewModels = ::Vorn::Tarnwick::UIIoC::Common::ViewModels;

// An entry of the stack.
class IStacked {
    FERROX_INTERFACE(IStacked)
public:
    virtual ~IStacked() = default;
    // Raised when a requested hide has finished (at once or later).
    virtual void add_onHidden(ferrox::Ref<StackEvent> handler) = 0;
    virtual void remove_onHidden(ferrox::Ref<StackEvent> handler) = 0;
    // A small dialog may stand over a full-size one.
    virtual bool get_small() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    // Taken out of the stack without being hidden again: it disposes of itself.
    virtual void NotifyRemovedInvisible() = 0;
};

class IStackedSlot {
    FERROX_INTERFACE(IStackedSlot)
public:
    virtual ~IStackedSlot() = default;
    virtual void add_onEmpty(ferrox::Ref<StackEvent> handler) = 0;
    virtual void remove_onEmpty(ferrox::Ref<StackEvent> handler) = 0;
    virtual void add_onFilled(ferrox::Ref<StackEvent> handler) = 0;
    virtual void remove_onFilled(ferrox::Ref<StackEvent> handler) = 0;
    // The entry is an object that is an IStacked.
    virtual void Push(ferrox::Ref<System::Object> stacked) = 0;
    virtual void Pop(ferrox::Ref<System::Object> stacked) = 0;
};

#define VORN_STACKEDSLOT_FIELDS(F)                                                                 \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _stack,        \
      ferrox::kFieldPrivate)                                                                       \
    F(std::int32_t, _hidingStacked, ferrox::kFieldPrivate)                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::StackEvent>, onEmpty,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::StackEvent>, onFilled,                    \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Collections::Generic::List<ferrox::Ref<System::Object>>>, _hides,        \
      ferrox::kFieldPrivate)

class StackedSlot : public System::Object, public IStackedSlot {
    FERROX_CLASS(StackedSlot, System::Object)
public:
    VORN_STACKEDSLOT_FIELDS(FERROX_DECLARE_FIELD)
    StackedSlot() = default;
    static ferrox::Ref<StackedSlot> New();
    void add_onEmpty(ferrox::Ref<StackEvent> handler) override;
    void remove_onEmpty(ferrox::Ref<StackEvent> handler) override;
    void add_onFilled(ferrox::Ref<StackEvent> handler) override;
    void remove_onFilled(ferrox::Ref<StackEvent> handler) override;
    void Push(ferrox::Ref<System::Object> stacked) override;
    void Pop(ferrox::Ref<System::Object> stacked) override;

    std::int32_t Count() const { return _stack->Count(); }
    std::int32_t HidesRunning() const { return _hidingStacked; }
    // Called by a hide's watcher when that entry's hide has finished.
    void HideFinished(System::Object* watch);

    // Played when a small entry is shown: "PopUpWindow" through the live UI audio manager
    // (nothing while none exists). Tests put their own recorder here.
    using SmallShownSound = void (*)();
    static SmallShownSound s_smallShownSound;
    static void PlaySmallShownSound();

private:
    void StartHiding(const ferrox::Ref<System::Object>& entry);
    void ShowTop();
    void RemoveInvisible(const ferrox::Ref<System::Object>& entry);
    bool m_Pushing = false;
};

#define VORN_STACKEDDIALOGAPPEARANCE_FIELDS(F)                                                     \
    F(ferrox::Ref<System::Object>, _decoratedAppearance, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<System::Object>, _stackedSlot, ferrox::kFieldPrivate)                            \
    F(bool, _small, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::StackEvent>, onHidden,                    \
      ferrox::kFieldPrivate)                                                                       \
    VORN_APPEARANCE_EVENT_FIELDS(F)

// A dialog's appearance as an entry of the stack: opening pushes it, closing pops it; the slot
// opens and closes the dialog's own appearance.
class StackedDialogAppearance final : public System::Object,
                                      public UIIoC::Common::Views::Appearances::IAppearance,
                                      public IStacked {
    FERROX_CLASS(StackedDialogAppearance, System::Object)
public:
    using AppearanceEvent = UIIoC::Common::Views::Appearances::AppearanceEvent;
    VORN_STACKEDDIALOGAPPEARANCE_FIELDS(FERROX_DECLARE_FIELD)
    StackedDialogAppearance() = default;
    // `slot` is an object that is an IStackedSlot.
    static ferrox::Ref<StackedDialogAppearance>
    New(UIIoC::Common::Views::Appearances::AppearanceRef decorated,
        ferrox::Ref<System::Object> slot, bool small = false);
    VORN_APPEARANCE_EVENT_ACCESSORS
    void Open() override;
    void Close() override;
    void Destroy() override;
    void add_onHidden(ferrox::Ref<StackEvent> handler) override;
    void remove_onHidden(ferrox::Ref<StackEvent> handler) override;
    bool get_small() override { return _small; }
    void Show() override { m_Decorated->Open(); }
    void Hide() override { m_Decorated->Close(); }
    void NotifyRemovedInvisible() override;

    // Steps the decorated appearance's events run.
    void RaiseHidden();
    void RaiseOpenedOnce();
    void RaiseClosedOnce();
    void DestroyDecorated() { DestroyDecoratedAppearance(); }

private:
    // Destroys the dialog's own appearance and lets go of its events: they held this object,
    // which holds the appearance, and neither would ever be freed.
    void DestroyDecoratedAppearance();

    IStackedSlot& Slot();
    UIIoC::Common::Views::Appearances::AppearanceFace m_Decorated; // of _decoratedAppearance
};

void RegisterStackedSlotClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Common
