/*
 * Shows what makes up one core stat: its clean value, its bonus and a list of the contributors to
 * it. A show event carries the stat to MakeDialog, which builds the dialog's view model on the
 * shared play rules. The view model reads its values from those rules through cached readables and
 * signals them again whenever the rules report a change, or asks to be closed once the last
 * attribute point is spent. The views bind labels to the readables, and a collection binding keeps
 * one entry view per contributor. The view model stays subscribed to the rules until it is
 * destroyed, so its owner has to destroy it.
 */
#include "UI/Screens/StatEffects/StatEffectsDialog.h"

#include "Foundation/Plexa/Collections/Generic/LinqDictionary.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/Views/Bindings/CollectionBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentViewHelpers.h"
#include "UI/Screens/StatEffects/StatEffectsEvents.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UIWidgetAnchor.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::StatEffects {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace H = Agents::ViewHelpers;
using Agents::IsRules;
using Agents::RulesOf;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ContributorList = System::Collections::Generic::List<ContributorRef>;
using VmRef = ferrox::Ref<StatEffectsViewModel>;
using EntryVmRef = ferrox::Ref<StatEffectsItemViewModel>;
using ViewRef = ferrox::Ref<StatEffectsView>;
using EntryViewRef = ferrox::Ref<StatEffectsItemView>;

namespace {
// Passed to the cached collection as its remover, so an entry view model is destroyed when its
// contributor drops out. A null entry is ignored.
void DestroyEntry(EntryRef entry) {
    if (entry)
        entry->Destroy();
}
// Compares by identity, not content: two contributors with the same text still count as two
// entries.
bool SameContributor(ContributorRef a, ContributorRef b) {
    return a.Get() == b.Get();
}
// A null map and a stat missing from the map both read as 0, so callers need no check of their
// own. A delta map without HP, for example, gives a bonus of 0, which the view then hides.
std::int32_t EntryOf(const Tarnwick::Game::Model::Rules::StatMap& map, CoreStat stat) {
    std::int32_t value = 0;
    if (map)
        map->TryGetValue(stat, &value);
    return value;
}
} // namespace

// Covers just the five stats listed. A stat added to the enum needs a case here before the dialog
// can show it, as any other value throws.
const char* StatEffectsIcon(CoreStat stat) {
    switch (stat) {
    case CoreStat::Offense:
        return "ui_iconGlbl_speed";
    case CoreStat::Defense:
        return "ui_iconGlbl_stealth";
    case CoreStat::EPvE:
        return "ui_iconGlbl_energy";
    case CoreStat::EPvP:
        return "ui_iconGlbl_stamina";
    case CoreStat::HP:
        return "ui_iconGlbl_power";
    default:
        break;
    }
    // Reached only through the default case. It throws, so the function needs no return value
    // here.
    ferrox::Throw<System::NotImplementedException>("Unknown core stat '" +
                                                   ferrox::corlib::EnumName(stat) + "'");
}

// ---- one entry

EntryVmRef StatEffectsItemViewModel::New(ObjectRef info, ContributorRef contributor) {
    // ReadDescription and ReadSource use the contributor without a check, so a null one is refused
    // before the view model exists.
    if (!contributor)
        ferrox::corlib::ThrowArgumentNull("contributor");
    EntryVmRef vm = ferrox::New<StatEffectsItemViewModel>();
    vm->_info = std::move(info);
    vm->_c = std::move(contributor);
    return vm;
}
// The readable is bound to this view model and gets its value by calling ReadDescription.
Readable<ferrox::StringRef> StatEffectsItemViewModel::description() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&StatEffectsItemViewModel::ReadDescription>(
            EntryVmRef(this)));
}
Readable<ferrox::StringRef> StatEffectsItemViewModel::source() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&StatEffectsItemViewModel::ReadSource>(
            EntryVmRef(this)));
}
// Null becomes an empty string, so a contributor without a description gives the label an empty
// text to show.
ferrox::StringRef StatEffectsItemViewModel::ReadDescription() {
    return _c->description ? _c->description : ferrox::NewString("");
}
ferrox::StringRef StatEffectsItemViewModel::ReadSource() {
    // Two things may be missing, the entity and its name. Both cases end in an empty string.
    ferrox::StringRef name = _c->entityRef ? _c->entityRef->get_name() : nullptr;
    return name ? name : ferrox::NewString("");
}

// ---- the dialog's view model

VmRef StatEffectsViewModel::New(ObjectRef info, CoreStat stat,
                                ferrox::Ref<StatEffectsItemViewModelFactory> factory,
                                ferrox::Ref<Common::Mappers::CoreStatMapper> mapper,
                                ferrox::Ref<System::Action<>> onClose) {
    // The other methods hand _info to RulesOf unchecked, so whatever IsRules refuses must be
    // stopped here. All four checks run before the subscription, so a failed call leaves no
    // handler behind on the rules.
    if (!IsRules(info))
        ferrox::corlib::ThrowArgumentNull("info");
    if (!factory)
        ferrox::corlib::ThrowArgumentNull("factory");
    if (!mapper)
        ferrox::corlib::ThrowArgumentNull("mapper");
    if (!onClose)
        ferrox::corlib::ThrowArgumentNull("onClose");
    VmRef vm = ferrox::New<StatEffectsViewModel>();
    vm->_info = std::move(info);
    vm->_stat = stat;
    vm->_statFactory = std::move(factory);
    vm->_coreStatMapper = std::move(mapper);
    vm->_onClose = std::move(onClose);
    // Remembers whether there were points to spend when the dialog opened. It is set once and
    // decides whether running out of points closes the dialog.
    vm->_hasPoints = RulesOf(vm->_info).GetAttributePoints() > 0;
    // Subscribes last, when all fields are filled, because the handler uses _info, _hasPoints and
    // _onClose as soon as a change is reported.
    RulesOf(vm->_info).add_OnSomeStateChanged(
        System::Action<>::Create<&StatEffectsViewModel::HandleStateChanged>(vm));
    return vm;
}

void StatEffectsViewModel::OnDestroyed() {
    // Gives the delegate below its target and holds a reference to this object until the base
    // class has finished its own clean-up.
    VmRef keep(this);
    // Removes the handler through a newly made delegate, which works because delegates match by
    // target and method. Method and target must therefore stay the same as in New, or the rules
    // would go on calling a destroyed view model.
    if (IsRules(_info))
        RulesOf(_info).remove_OnSomeStateChanged(
            System::Action<>::Create<&StatEffectsViewModel::HandleStateChanged>(keep));
    IStatEffectsViewModel::OnDestroyed();
}

void StatEffectsViewModel::HandleStateChanged() {
    // Closes only on the way from some points to none. Opened with 2 points, the dialog refreshes
    // at 1 and closes at 0; opened with 0, it never closes for this reason and only refreshes. The
    // return skips the refresh, as the dialog is about to go.
    if (_hasPoints && RulesOf(_info).GetAttributePoints() == 0) {
        _onClose->Invoke();
        return;
    }
    SignalStuffThatChanged();
}

// Builds a new list on each call, in the order the rules supply. A stat without contributors gives
// an empty list, which later switches the view to its "no effects" group.
ferrox::Ref<ContributorList> StatEffectsViewModel::ReadContributors() {
    ferrox::Ref<ContributorList> list = ContributorList::New();
    for (const auto& contributor : RulesOf(_info).GetStatEffectContributors(_stat))
        list->Add(contributor);
    return list;
}

EntryRef StatEffectsViewModel::MakeEntry(ContributorRef contributor) {
    return _statFactory->Invoke(std::move(contributor));
}

// Ties the collection together: the query supplies the current contributors, the comparer tells
// which are already known, the factory makes an entry for a new one and the remover destroys the
// entry of one that is gone.
ferrox::Ref<EntryCollection> StatEffectsViewModel::stats() {
    return CacheCollection<ContributorRef, EntryRef>(
        EntryCollection::Query::Create<&StatEffectsViewModel::ReadContributors>(VmRef(this)),
        EntryCollection::Comparer::Static(&SameContributor),
        EntryCollection::Factory::Create<&StatEffectsViewModel::MakeEntry>(VmRef(this)),
        EntryCollection::Remover::Static(&DestroyEntry));
}

// Defines a public getter that returns a cached readable fed by the named private reader. A new
// value needs one line below and a reader of the matching type.
#define VORN_STAT_EFFECTS_CACHE(Member_, Type_, Reader_)                                           \
    Readable<Type_> StatEffectsViewModel::Member_() {                                              \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&StatEffectsViewModel::Reader_>(VmRef(this)));             \
    }
VORN_STAT_EFFECTS_CACHE(statName, ferrox::StringRef, ReadName)
VORN_STAT_EFFECTS_CACHE(statDescription, ferrox::StringRef, ReadDescription)
VORN_STAT_EFFECTS_CACHE(statValue, std::int32_t, ReadValue)
VORN_STAT_EFFECTS_CACHE(statBonus, std::int32_t, ReadBonus)
VORN_STAT_EFFECTS_CACHE(stat, CoreStat, ReadStat)
#undef VORN_STAT_EFFECTS_CACHE

ferrox::StringRef StatEffectsViewModel::ReadName() {
    // The mapper supplies the display name for the stat, which is then put in capitals.
    return H::Upper(_coreStatMapper->Invoke(_stat));
}
// The dialog's description line is a fixed text of the content as it stands.
ferrox::StringRef StatEffectsViewModel::ReadDescription() {
    return ferrox::NewString("SOME DESCRIPTIOIN");
}
std::int32_t StatEffectsViewModel::ReadValue() {
    return EntryOf(RulesOf(_info).GetCleanCoreMaxStats(), _stat);
}
// Can be negative when effects lower the stat. Zero also stands for a stat missing from the map,
// and the view hides the bonus in that case.
std::int32_t StatEffectsViewModel::ReadBonus() {
    return EntryOf(RulesOf(_info).GetDeltaCoreMaxStats(), _stat);
}
// Only asks the owner to close the dialog. The unsubscribing happens later, in OnDestroyed.
void StatEffectsViewModel::Close() {
    _onClose->Invoke();
}

// ---- the views

void StatEffectsItemView::Wire() {
    using V = StatEffectsItemView;
    const ferrox::Ref<IStatEffectsItemViewModel> vm = get_viewModel();
    // The plus sign turns the lambda into a plain function pointer. It can capture nothing, which
    // is why the view comes in as the parameter v.
    H::Bind<V, ferrox::StringRef>(
        *this, vm->description(),
        +[](V* v, ferrox::StringRef s) { H::SetText(v->DescriptionLabel, H::Upper(s)); });
    H::Bind<V, ferrox::StringRef>(
        *this, vm->source(),
        +[](V* v, ferrox::StringRef s) { H::SetText(v->SourceLabel, H::Upper(s)); });
}

EntryViewRef StatEffectsView::CreateEntry(EntryRef entry) {
    // A view without its prefab or list root cannot show entries, so this fails at once with a
    // null reference error.
    if (!ItemPrefab || !ItemsRoot)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go =
        NGUITools::AddChild(ItemsRoot->get_gameObject().Get(), ItemPrefab.Get());
    // Looks on the created object itself, so the prefab must carry StatEffectsItemView on its root
    // object.
    EntryViewRef view = go->GetComponent<StatEffectsItemView>();
    if (!view)
        ferrox::RaiseNullReference();
    view->set_viewModel(std::move(entry));
    return view;
}

void StatEffectsView::AfterChange() {
    const ferrox::Ref<IStatEffectsViewModel> vm = get_viewModel();
    // Without a view model the list counts as empty. Exactly one of the two groups is then
    // switched on, and the list is laid out again because its children may have changed.
    const bool any = vm && vm->stats()->get_Count() > 0;
    H::SetActive(HasEffectsGroup, any);
    H::SetActive(NoEffectsGroup, !any);
    Reposition();
}

void StatEffectsView::Reposition() {
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void StatEffectsView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

// The icon keeps the atlas sprite's size and ends 20 units inside the right edge of what it is
// anchored to, so that names of any length never push it off the dialog.
void StatEffectsView::ShowIcon(CoreStat stat) {
    // Looked up before the check for the icon widget, so an unknown stat throws even in a view
    // that has no icon.
    const ferrox::StringRef sprite = ferrox::NewString(StatEffectsIcon(stat));
    if (!StatIcon)
        return;
    StatIcon->set_spriteName(sprite);
    // If the atlas or the sprite is not found, the icon keeps its present size and the anchoring
    // below works with that.
    if (ferrox::Ref<UIAtlas> atlas = StatIcon->get_atlas())
        if (ferrox::Ref<UISpriteData> data = atlas->GetSprite(sprite.Get())) {
            StatIcon->set_width(data->width);
            StatIcon->set_height(data->height);
        }
    if (ferrox::Ref<UIWidgetAnchor> anchor =
            StatIcon->get_gameObject()->GetComponent<UIWidgetAnchor>()) {
        // Needs the width set just above. For a sprite 40 wide, the left edge goes to -(40 + 20) =
        // -60 and the right edge to -20, so the icon stays 40 wide. Anchoring before the resize
        // would use the old width.
        anchor->leftAbsolute = -(StatIcon->get_width() + 20);
        anchor->rightAbsolute = -20;
        anchor->UpdateAnchors();
    }
}

void StatEffectsView::Wire() {
    using V = StatEffectsView;
    const ViewRef self(this);
    const ferrox::Ref<IStatEffectsViewModel> vm = get_viewModel();
    H::Bind<V, ferrox::StringRef>(
        *this, vm->statName(),
        +[](V* v, ferrox::StringRef s) { H::SetText(v->StatName, H::Upper(s)); });
    H::Bind<V, ferrox::StringRef>(
        *this, vm->statDescription(),
        +[](V* v, ferrox::StringRef s) { H::SetText(v->StatDescription, H::Upper(s)); });
    H::Bind<V, std::int32_t>(
        *this, vm->statValue(), +[](V* v, std::int32_t n) { H::SetNumber(v->StatValue, n); });
    H::Bind<V, std::int32_t>(
        *this, vm->statBonus(), +[](V* v, std::int32_t n) {
            // A malus keeps its own sign: "+-5" would read as a typo.
            const std::string text = n < 0 ? std::to_string(n) : "+" + std::to_string(n);
            H::SetText(v->StatDelta, ferrox::NewString(text.c_str()));
            // Zero would read "+0", so the label's object is switched off instead. It comes back
            // on when a later change makes the bonus 5 ("+5") or -5 ("-5").
            if (v->StatDelta)
                v->StatDelta->get_gameObject()->SetActive(n != 0);
        });
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IStatEffectsViewModel::Close>(vm)));
    {
        using Binding = Bindings::ObservableCollectionBinding<EntryRef, EntryViewRef>;
        // Four callbacks serve the list: one creates an entry view, one names it by position, one
        // removes it, and AfterChange runs to update the groups and the layout.
        AddBinding(
            Binding::Create(vm->stats(), Binding::Factory::Create<&V::CreateEntry>(self),
                            Binding::Placer::Static([](EntryViewRef view, std::int32_t i) {
                                // Pads the position to two digits so that sorting by name matches
                                // the list order: 2 becomes "02" and comes before "10", while a
                                // bare "2" would come after it. This holds for positions up to 99.
                                std::string name = std::to_string(i);
                                if (name.size() < 2)
                                    name.insert(0, 2 - name.size(), '0');
                                view->get_gameObject()->set_name(ferrox::NewString(name).Get());
                            }),
                            Binding::Remover::Static([](EntryViewRef view, std::int32_t) {
                                // Fetched first, while the view is still intact, because the
                                // object is needed after the view has been destroyed.
                                ferrox::Ref<OndraEngine::GameObject> go = view->get_gameObject();
                                // Hidden and detached before it is destroyed, so the next layout
                                // of the list no longer counts it, even if the engine removes the
                                // object only later.
                                go->SetActive(false);
                                go->get_transform()->SetParent(nullptr);
                                view->Destroy();
                                OndraEngine::Object::Destroy(go.Get());
                            }),
                            System::Action<>::Create<&V::AfterChange>(self)));
    }
    // Sets the groups for the starting contents, so that an empty list shows its "no effects"
    // group without waiting for a change.
    AfterChange();
    H::Bind<V, CoreStat>(
        *this, vm->stat(), +[](V* v, CoreStat s) { v->ShowIcon(s); });
    // Repeats the layout and then resets the scroll position after a delay. The layout has the
    // smaller delay because the scroll position depends on where the entries end up.
    if (DelayCall) {
        DelayCall->Add(2, System::Action<>::Create<&V::Reposition>(self));
        DelayCall->Add(3, System::Action<>::Create<&V::ResetScroll>(self));
        DelayCall->Restart();
    }
}

void StatEffectsView::Unwire() {
    // The queued calls are bound to this view, so they are dropped here to keep them from running
    // after the view has let go of its view model.
    if (DelayCall)
        DelayCall->Clear();
}

// ---- the registration

namespace {

ferrox::Ref<IStatEffectsViewModel> MakeDialog(System::Runtime::CompilerServices::Closure* h,
                                              ferrox::Ref<EvtShowStatEffects> e) {
    if (!e)
        ferrox::corlib::ThrowArgumentNull("e");
    // The closure's slots follow the order of the Capture call in Register: 0 is the container and
    // 1 the close action. Changing one place means changing the other.
    DI::Container* c = h->Get<DI::Container>(0);
    // The registered entry factory is resolved inside the lambda, so the lookup happens each time
    // an entry is made and not when the dialog opens.
    auto entries = StatEffectsItemViewModelFactory::Bind(
        CRef(c), [](DI::Container* c, ContributorRef contributor) {
            return c->Resolve<StatEffectsItemViewModelFactory>()->Invoke(std::move(contributor));
        });
    return StatEffectsViewModel::New(c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), e->stat,
                                     entries, c->Resolve<Common::Mappers::CoreStatMapper>(),
                                     ferrox::Ref<System::Action<>>(h->Get<System::Action<>>(1)));
}

} // namespace

void StatEffectsRegistration::Register(DI::Container* container) {
    // The show and exit dispatchers come with the distribution's registration.
    const CRef c(container);
    // Works in stages: resolving gives a factory, invoking that with a close action gives the UI
    // state, and the view model is made by MakeDialog from the show event. The close action is
    // known only at the second stage, so it is captured there.
    c->Register<StatEffectsUIStateFactory>([](CRef c) {
        return StatEffectsUIStateFactory::Bind(
            c, [](DI::Container* c, ferrox::Ref<System::Action<>> onClose) -> ObjectRef {
                const CRef container(c);
                auto viewModels =
                    Tools::StartedFactory<IStatEffectsViewModel, EvtShowStatEffects>::Bind(
                        System::Runtime::CompilerServices::Capture(container, onClose),
                        &MakeDialog);
                auto setup =
                    Tools::ViewSetup<StatEffectsView>::Static([](ViewRef view) { view->Setup(); });
                return Tools::CreateDialogStartableUIState<IStatEffectsViewModel, StatEffectsView,
                                                           EvtShowStatEffects>(
                    container, ferrox::NewString("StatEffectsDialog"), viewModels, setup);
            });
    });
    // MakeDialog depends on this registration for its entries. It may come after the state factory
    // because it is resolved only when an entry is made.
    c->Register<StatEffectsItemViewModelFactory>([](CRef c) {
        return StatEffectsItemViewModelFactory::Bind(c, [](DI::Container* c, ContributorRef k) {
            return EntryRef(StatEffectsItemViewModel::New(
                c->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(), std::move(k)));
        });
    });
}

// ---- reflection

VORN_DESCRIBE_SHELL_DELEGATE(StatEffectsItemViewModelFactory)

FERROX_DESCRIBE(IStatEffectsItemViewModel) {
    // Marks the interface class as abstract in the reflection data, as only the class derived from
    // it is meant to be created.
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(StatEffectsItemViewModel){VORN_STATEFFECTSITEMVIEWMODEL_FIELDS(
    FERROX_RECORD_FIELD)} FERROX_DESCRIBE(IStatEffectsViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(StatEffectsViewModel) {
    VORN_STATEFFECTSVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
}
FERROX_DESCRIBE(StatEffectsItemView){
    VORN_STATEFFECTSITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StatEffectsView){
    VORN_STATEFFECTSVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(StatEffectsRegistration) {
    // The interface and the attribute describe this class as a default registrator in the
    // reflection data, which a plain C++ base class would not show there.
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

// A class defined for this dialog must be listed here to be part of the image. The registration
// class goes into the registry's namespace, not the dialog's, so a lookup by full name has to use
// that one.
void RegisterStatEffectsDialogClasses(ferrox::Image& image) {
    const char* ns = kStatEffectsNamespace;
    ferrox::RegisterClass<StatEffectsItemViewModelFactory>(image, ns);
    ferrox::RegisterClass<IStatEffectsItemViewModel>(image, ns);
    ferrox::RegisterClass<StatEffectsItemViewModel>(image, ns);
    ferrox::RegisterClass<IStatEffectsViewModel>(image, ns);
    ferrox::RegisterClass<StatEffectsViewModel>(image, ns);
    ferrox::RegisterClass<StatEffectsItemView>(image, ns);
    ferrox::RegisterClass<StatEffectsView>(image, ns);
    ferrox::RegisterClass<StatEffectsRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::StatEffects
