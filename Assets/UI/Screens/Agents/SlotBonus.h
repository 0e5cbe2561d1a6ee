// The slot bonus dialog ("SlotBonusDialog" in the state "SlotBonusUIState"): a team slot's name
// (marked when locked), its bonus and what unlocks it, read once when the dialog opens.
#pragma once

#include "Foundation/DI/Container.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "engine-api/Objects/GameObject.h"
#include "ferrox/runtime/Array.h"
#include "ferrox/runtime/String.h"

namespace ferrox {
// A forward declaration is enough, as this header only names the image by reference.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::Agents {

// The view reaches the dialog's data through this class alone, so another model can stand behind
// the same view.
class ISlotBonusViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(ISlotBonusViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    ISlotBonusViewModel() = default;
    // The name as the rules give it; upper case and the lock mark are added in the view by
    // SlotTitle.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> slotName() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> bonusDescription() = 0;
    // Read for open slots too. The lock state does not blank this text; it switches the view's
    // RequirementsGroup objects.
    virtual UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> unlockDescription() = 0;
    virtual UIIoC::Common::ViewModels::ReadableRef<bool> isLocked() = 0;
    virtual void Close() = 0;
};

// `_playInfo` is the play rules.
#define VORN_SLOTBONUSVIEWMODEL_FIELDS(F)                                                          \
    F(ferrox::Ref<System::Object>, _playInfo, ferrox::kFieldPrivate)                               \
    F(::Vorn::Tarnwick::Game::Model::Enums::TeamSlot, _teamSlot, ferrox::kFieldPrivate)            \
    F(ferrox::Ref<System::Action<>>, _onExit, ferrox::kFieldPrivate)

// Make it through New. A default-constructed object has neither rules nor exit action, and the
// readers and Close use both without a check.
class SlotBonusViewModel final : public ISlotBonusViewModel {
    FERROX_CLASS(SlotBonusViewModel, ISlotBonusViewModel)
public:
    VORN_SLOTBONUSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    SlotBonusViewModel() = default;
    // Needs an info that passes IsRules and a non-null onExit, and throws an argument exception
    // otherwise. The slot may be TeamSlot::Undefined, which is what a missing event produces.
    static ferrox::Ref<SlotBonusViewModel> New(ferrox::Ref<System::Object> info,
                                               ::Vorn::Tarnwick::Game::Model::Enums::TeamSlot slot,
                                               ferrox::Ref<System::Action<>> onExit);
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> slotName() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> bonusDescription() override;
    UIIoC::Common::ViewModels::ReadableRef<ferrox::StringRef> unlockDescription() override;
    UIIoC::Common::ViewModels::ReadableRef<bool> isLocked() override;
    void Close() override;

    // The readers do the work behind the cached getters. They are separate members without
    // arguments so that each can be bound as a delegate; calling one directly asks the rules
    // again.
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadBonus();
    ferrox::StringRef ReadUnlock();
    bool ReadLocked();
};

// Written with its full name so that it means the same type in the field list below and in the
// source file that uses it for a parameter.
#define VORN_SLOTBONUS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
#define VORN_SLOTBONUSVIEW_FIELDS(F)                                                               \
    F(ferrox::Ref<VORN_SLOTBONUS_LABEL>, SlotNameLabel, ferrox::kFieldPublic)                      \
    F(ferrox::Ref<VORN_SLOTBONUS_LABEL>, EffectLabel, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_SLOTBONUS_LABEL>, RequirementsLabel, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<UIButton>, CloseButton2, ferrox::kFieldPublic)                                   \
    F(ferrox::ArrayRef<ferrox::Ref<OndraEngine::GameObject>>, RequirementsGroup,                   \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<UITable>, CenteringTable, ferrox::kFieldPublic)                                  \
    F(ferrox::Ref<UIScrollView>, CenteringScrollView, ferrox::kFieldPublic)

// The widgets are public fields set from outside. Any of them may be left unassigned: the methods
// check a widget before touching it, so a dialog without a second close button or a scroll view
// still works.
class SlotBonusView final : public UIIoC::Common::Views::FerroxBehaviourView<ISlotBonusViewModel> {
    FERROX_CLASS(SlotBonusView, UIIoC::Common::Views::FerroxBehaviourView<ISlotBonusViewModel>)
public:
    VORN_SLOTBONUSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    SlotBonusView() = default;
    // Lays the content out again on enabling; recorded with the runtime under this name, so a
    // rename must change both.
    void OnEnable();
    // Call it after a change of text or of visible objects. Missing layout widgets are skipped.
    void Recenter();
    void ShowName(ferrox::StringRef name, bool locked);
    void ShowBonus(ferrox::StringRef text);
    void ShowUnlock(ferrox::StringRef text);
    // True shows the requirement objects, false hides them; the title's lock mark comes from
    // ShowName instead.
    void ShowLocked(bool locked);

protected:
    // Reads the view model at once and without a null check, so one must be set before this runs.
    void Wire() override;
};

// The slot name as the dialog shows it: upper case, "{0} LOCKED" when locked.
ferrox::StringRef SlotTitle(const ferrox::StringRef& name, bool locked);

namespace SlotBonusRegistration {
// "SlotBonusUIState" (its show and exit delegates are the agents screen's dispatchers).
void Register(const ferrox::Ref<DI::Container>& container);
} // namespace SlotBonusRegistration

void RegisterSlotBonusClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents
