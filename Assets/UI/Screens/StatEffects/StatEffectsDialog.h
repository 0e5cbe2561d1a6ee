// The stat effects dialog ("StatEffectsDialog"): one core stat's icon, name, maximum and the bonus
// effects add, and one entry per source of an active effect on it. It closes on its button, and
// by itself once the last attribute point is spent if it opened with points to spend.
#pragma once

#include "Foundation/DI/Container.h"
#include "Foundation/DI/Interfaces.h"
#include "Game/Model/Effects/EffectsStack.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "UI/Framework/Labels/LabelLocalization.h"
#include "UI/Framework/ScrollViews/UIWidgetTable.h"
#include "UI/Framework/ViewModels/BaseViewModel.h"
#include "UI/Framework/ViewModels/Collections.h"
#include "UI/Framework/ViewModels/ObservableValues.h"
#include "UI/Framework/Views/DelayDelegateCall.h"
#include "UI/Framework/Views/FerroxBehaviourView.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/ShellDelegate.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIScrolling.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Objects/GameObject.h"

#include <cstdint>

namespace ferrox {
// Only a reference to Image appears in this header, in the registration function at the end, so a
// forward declaration is enough.
class Image;
}

namespace Vorn::Tarnwick::UIIoC::Game::StatEffects {

template <class T> using Readable = UIIoC::Common::ViewModels::ReadableRef<T>;
using CoreStat = Tarnwick::Game::Model::Enums::CoreStat;
using ContributorRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Effects::EffectContributor>;

// What the view of one list entry binds to. The item view is typed on this interface and not on
// the effect contributor, so the model type can change without touching the view.
class IStatEffectsItemViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStatEffectsItemViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStatEffectsItemViewModel() = default;
    virtual Readable<ferrox::StringRef> description() = 0;
    virtual Readable<ferrox::StringRef> source() = 0;
};

using EntryRef = ferrox::Ref<IStatEffectsItemViewModel>;
using EntryCollection = UIIoC::Common::ViewModels::DelegateCollection<ContributorRef, EntryRef>;

// (contributor): a list entry's view model.
VORN_SHELL_DELEGATE(StatEffectsItemViewModelFactory,
                    ::Vorn::Tarnwick::UIIoC::Game::StatEffects::EntryRef,
                    ::Vorn::Tarnwick::UIIoC::Game::StatEffects::ContributorRef)

#define VORN_STATEFFECTSITEMVIEWMODEL_FIELDS(F)                                                    \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(::Vorn::Tarnwick::UIIoC::Game::StatEffects::ContributorRef, _c, ferrox::kFieldPrivate)

class StatEffectsItemViewModel final : public IStatEffectsItemViewModel {
    FERROX_CLASS(StatEffectsItemViewModel, IStatEffectsItemViewModel)
public:
    // The field list is a macro so that one list can be expanded more than once: here it declares
    // the members, and a class description can expand it again to record them. Add a field to the
    // list, not to the class body.
    VORN_STATEFFECTSITEMVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StatEffectsItemViewModel() = default;
    // Entries should be made here: the default constructor takes neither the info nor the
    // contributor.
    static ferrox::Ref<StatEffectsItemViewModel> New(ferrox::Ref<System::Object> info,
                                                     ContributorRef contributor);
    Readable<ferrox::StringRef> description() override;
    Readable<ferrox::StringRef> source() override;
    // The Read functions return plain text, while description() and source() return observables of
    // the same type. Keep each pair's types in step when one changes.
    ferrox::StringRef ReadDescription();
    ferrox::StringRef ReadSource();
};

// What StatEffectsView binds to. The single values are observables, stats() is a collection that
// pairs each contributor with an entry view model, and Close() is the one command.
class IStatEffectsViewModel : public UIIoC::Common::ViewModels::BaseViewModel {
    FERROX_CLASS(IStatEffectsViewModel, UIIoC::Common::ViewModels::BaseViewModel)
public:
    IStatEffectsViewModel() = default;
    virtual ferrox::Ref<EntryCollection> stats() = 0;
    virtual Readable<ferrox::StringRef> statName() = 0;
    virtual Readable<ferrox::StringRef> statDescription() = 0;
    // Value and bonus stay separate numbers here, and the view has a label for each, StatValue and
    // StatDelta; nothing at this level adds them together.
    virtual Readable<std::int32_t> statValue() = 0;
    virtual Readable<std::int32_t> statBonus() = 0;
    virtual Readable<CoreStat> stat() = 0;
    virtual void Close() = 0;
};

// `_info` is the play rules.
#define VORN_STATEFFECTSVIEWMODEL_FIELDS(F)                                                        \
    F(bool, _hasPoints, ferrox::kFieldPrivate)                                                     \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::Common::Mappers::CoreStatMapper>,                 \
      _coreStatMapper, ferrox::kFieldPrivate)                                                      \
    F(::Vorn::Tarnwick::Game::Model::Enums::CoreStat, _stat, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Object>, _info, ferrox::kFieldPrivate)                                   \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Game::StatEffects::StatEffectsItemViewModelFactory>,    \
      _statFactory, ferrox::kFieldPrivate)                                                         \
    F(ferrox::Ref<System::Action<>>, _onClose, ferrox::kFieldPrivate)

// View model of the dialog for the one stat passed to New. It holds the play rules as a plain
// object, like the entries do, and gets its entries through the factory, so it needs no container.
class StatEffectsViewModel final : public IStatEffectsViewModel {
    FERROX_CLASS(StatEffectsViewModel, IStatEffectsViewModel)
public:
    // `_hasPoints` has no matching argument in New. It belongs to the rule that closes the dialog
    // by itself: opened with 2 points, spending the first only signals and spending the second
    // closes; opened with 0, a state change does not close it.
    VORN_STATEFFECTSVIEWMODEL_FIELDS(FERROX_DECLARE_FIELD)
    StatEffectsViewModel() = default;
    // info: the play rules; every argument is required (ArgumentNullException).
    static ferrox::Ref<StatEffectsViewModel>
    New(ferrox::Ref<System::Object> info, CoreStat stat,
        ferrox::Ref<StatEffectsItemViewModelFactory> factory,
        ferrox::Ref<Common::Mappers::CoreStatMapper> mapper, ferrox::Ref<System::Action<>> onClose);
    ferrox::Ref<EntryCollection> stats() override;
    Readable<ferrox::StringRef> statName() override;
    Readable<ferrox::StringRef> statDescription() override;
    Readable<std::int32_t> statValue() override;
    Readable<std::int32_t> statBonus() override;
    Readable<CoreStat> stat() override;
    // New refuses a null onClose, so the dialog cannot be built without a way out, unlike the
    // bank, whose close action may be null.
    void Close() override;

    // Supplies the contributors in the element type that stats() is keyed on; MakeEntry then has
    // the matching shape, one contributor in and one entry out.
    ferrox::Ref<System::Collections::Generic::List<ContributorRef>> ReadContributors();
    EntryRef MakeEntry(ContributorRef contributor);
    ferrox::StringRef ReadName();
    ferrox::StringRef ReadDescription();
    std::int32_t ReadValue();
    std::int32_t ReadBonus();
    // Answers from the field alone, so it does not depend on the play rules as a value read from
    // them would.
    CoreStat ReadStat() { return _stat; }
    // Closes once the points opened with are all spent; else signals.
    void HandleStateChanged();

protected:
    void OnDestroyed() override;
};

// The field lists below are expanded elsewhere than where they are written, so this long type is
// spelled from the global namespace and means the same at each place.
#define VORN_STATEFFECTS_LABEL ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization
// View fields are recorded public, while the view models record theirs private.
#define VORN_STATEFFECTSITEMVIEW_FIELDS(F)                                                         \
    F(ferrox::Ref<VORN_STATEFFECTS_LABEL>, DescriptionLabel, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<VORN_STATEFFECTS_LABEL>, SourceLabel, ferrox::kFieldPublic)

// View of one entry. Its view model is the entry interface, so it can show whatever the factory
// returns.
class StatEffectsItemView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStatEffectsItemViewModel> {
    FERROX_CLASS(StatEffectsItemView,
                 UIIoC::Common::Views::FerroxBehaviourView<IStatEffectsItemViewModel>)
public:
    VORN_STATEFFECTSITEMVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StatEffectsItemView() = default;

protected:
    // The entry view overrides Wire alone; it adds no Unwire of its own, unlike the dialog's view.
    void Wire() override;
};

// ItemPrefab is a plain GameObject, while CreateEntry returns a StatEffectsItemView, so a prefab
// used here needs that component on it.
#define VORN_STATEFFECTSVIEW_FIELDS(F)                                                             \
    F(ferrox::Ref<UIScrollView>, ItemsScroll, ferrox::kFieldPublic)                                \
    F(ferrox::Ref<UIWidgetTable>, ItemsRoot, ferrox::kFieldPublic)                                 \
    F(ferrox::Ref<VORN_STATEFFECTS_LABEL>, StatName, ferrox::kFieldPublic)                         \
    F(ferrox::Ref<VORN_STATEFFECTS_LABEL>, StatDescription, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<UISprite>, StatIcon, ferrox::kFieldPublic)                                       \
    F(ferrox::Ref<VORN_STATEFFECTS_LABEL>, StatValue, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<VORN_STATEFFECTS_LABEL>, StatDelta, ferrox::kFieldPublic)                        \
    F(ferrox::Ref<OndraEngine::GameObject>, NoEffectsGroup, ferrox::kFieldPublic)                  \
    F(ferrox::Ref<OndraEngine::GameObject>, HasEffectsGroup, ferrox::kFieldPublic)                 \
    F(ferrox::Ref<UIButton>, CloseButton, ferrox::kFieldPublic)                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::UIIoC::Common::Views::DelayDelegateCall>, DelayCall,           \
      ferrox::kFieldPublic)                                                                        \
    F(ferrox::Ref<OndraEngine::GameObject>, ItemPrefab, ferrox::kFieldPublic)

// View of the whole dialog. Its public helpers split the work into making an entry, reacting to a
// change, showing the icon and placing the list, so that each can also be called alone.
class StatEffectsView final
    : public UIIoC::Common::Views::FerroxBehaviourView<IStatEffectsViewModel> {
    FERROX_CLASS(StatEffectsView, UIIoC::Common::Views::FerroxBehaviourView<IStatEffectsViewModel>)
public:
    VORN_STATEFFECTSVIEW_FIELDS(FERROX_DECLARE_FIELD)
    StatEffectsView() = default;
    // Takes nothing: the dialog needs nothing from the container.
    void Setup() {}
    // Takes the entry's view model and returns the view for it, one call for one entry.
    ferrox::Ref<StatEffectsItemView> CreateEntry(EntryRef entry);
    void AfterChange();
    // StatEffectsIcon below maps a stat to its icon and raises for a stat it does not know. A
    // value added to CoreStat therefore needs an icon there before the dialog is opened on it.
    void ShowIcon(CoreStat stat);
    // Reposition and ResetScroll take no arguments, so either fits a parameterless action and can
    // be run later as well as at once.
    void Reposition();
    void ResetScroll();

protected:
    void Wire() override;
    // Counterpart of Wire: a subscription added there has to be dropped here, or a view whose view
    // model has changed would still hear the old one.
    void Unwire() override;
};

// The dialog's icon of a stat (NotImplementedException "Unknown core stat '<name>'" for others).
const char* StatEffectsIcon(CoreStat stat);

class StatEffectsRegistration final : public System::Object, public DI::IRegistrator {
    FERROX_CLASS(StatEffectsRegistration, System::Object)
public:
    StatEffectsRegistration() = default;
    // StatEffectsUIStateFactory and StatEffectsItemViewModelFactory.
    void Register(DI::Container* container) override;
};

// Called by RegisterStatEffectsEventClasses before it registers its own classes. Start-up code
// that calls that function should not call this one too, or the dialog's classes are registered
// twice.
void RegisterStatEffectsDialogClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::StatEffects
