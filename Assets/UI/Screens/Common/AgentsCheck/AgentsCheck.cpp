/*
 * Builds and shows a scrolling list of reference records, and registers the factories that open
 * it. A show command dispatches an event; the state factory answers it by creating the screen view
 * model, which reads bosses and agents out of the reference data once, formats and sorts them. The
 * view then wires a virtual grid to the view model's item collection, creating rows from a prefab
 * and binding an item view model to each. Each row passes the icon id to an icon factory once per
 * art variant and shows the text in a label. Scroll position is shared state: the view model holds
 * it and the view polls it against the panel each frame, writing changes back through the view
 * model to the preferences.
 */
#include "UI/Screens/Common/AgentsCheck/AgentsCheck.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Reference/Agents/AgentRefs.h"
#include "Game/Model/Reference/Infusions/InfusionRefs.h"
#include "Game/Model/State/Rules/IPlayInfo.h"
#include "Game/Play/PlayOrdersSeams.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/GameSeams.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "UI/Shell/Navigation/NavigationOps.h"
#include "UI/Widgets/NGUITools.h"
#include "UI/Widgets/UITweens.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace Tools = Common::RegistrationTools;
namespace R = Tarnwick::Game::Model::Reference;
using Tarnwick::Game::Model::Rules::PlayRules;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using InfoRef = ferrox::Ref<AgentCheckInfo>;
using ItemVMRef = ferrox::Ref<IAgentsCheckItemViewModel>;
using ItemViewRef = ferrox::Ref<AgentsCheckItemView>;
using VM = AgentsCheckViewModel;
using VMRef = ferrox::Ref<VM>;

namespace {

// A null string becomes an empty one, so a record lacking a name or icon still yields an entry,
// with that part of its text blank.
std::string Utf8(const ferrox::StringRef& text) {
    return text ? text->ToUtf8() : std::string();
}

// The texts in the order of the root collation, the culture-aware order every locale starts
// from (the process's default locale may be the POSIX one, whose order is the ordinal one);
// ordinal when the collation does not open.
void SortByText(std::vector<InfoRef>& entries) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCollator, void (*)(UCollator*)> collator(ucol_open("", &status), &ucol_close);
    // On failure the pointer is emptied, and the comparison below takes that as its sign to fall
    // back to plain byte order. An empty unique_ptr doesn't run its deleter, so ucol_close isn't
    // called for it.
    if (U_FAILURE(status))
        collator.reset();
    // The sort is stable: entries whose texts compare equal keep the order in which they were
    // collected.
    std::stable_sort(entries.begin(), entries.end(), [&](const InfoRef& a, const InfoRef& b) {
        const std::string x = Utf8(a->name), y = Utf8(b->name);
        if (!collator)
            return x < y;
        // ICU calls do nothing when handed a status that already holds a failure, so each
        // comparison starts with a fresh one.
        UErrorCode error = U_ZERO_ERROR;
        return ucol_strcollUTF8(collator.get(), x.data(), static_cast<std::int32_t>(x.size()),
                                y.data(), static_cast<std::int32_t>(y.size()), &error) == UCOL_LESS;
    });
}

// The ten art variants of an entry, in the order of its texture fields.
constexpr const char* kVariants[] = {"full",   "list_item", "dossier", "head",  "mbox",
                                     "bfight", "bcreate",   "slot1",   "slot2", "slot3"};

} // namespace

// --- entries

FERROX_DESCRIBE(IAgentsCheckItemViewModel) {
    // The native class has pure virtual methods, so its runtime description is marked abstract as
    // well.
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentsCheckItemViewModel){VORN_AGENTSCHECKITEMVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)}

// The only place that fills _agentInfo. Rejecting null here is what lets ReadIconId and ReadName
// use the record without a check, so build instances through this method and not with a bare
// ferrox::New.
ferrox::Ref<AgentsCheckItemViewModel> AgentsCheckItemViewModel::New(InfoRef info) {
    if (!info)
        ferrox::corlib::ThrowArgumentNull("info");
    auto vm = ferrox::New<AgentsCheckItemViewModel>();
    vm->_agentInfo = std::move(info);
    return vm;
}

// Hands out a readable whose value comes from ReadIconId through a delegate bound to this object,
// so the field is read by the delegate and not copied here.
Readable<ferrox::StringRef> AgentsCheckItemViewModel::iconId() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AgentsCheckItemViewModel::ReadIconId>(
            ferrox::Ref<AgentsCheckItemViewModel>(this)));
}

Readable<ferrox::StringRef> AgentsCheckItemViewModel::name() {
    return Cache<ferrox::StringRef>(
        System::Func<ferrox::StringRef>::Create<&AgentsCheckItemViewModel::ReadName>(
            ferrox::Ref<AgentsCheckItemViewModel>(this)));
}

// Relies on the non-null record that New guarantees. The icon itself may be null and is passed on
// as it is.
ferrox::StringRef AgentsCheckItemViewModel::ReadIconId() {
    return _agentInfo->icon;
}

ferrox::StringRef AgentsCheckItemViewModel::ReadName() {
    return _agentInfo->name;
}

// --- screen view model

FERROX_DESCRIBE(IAgentsCheckViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}

FERROX_DESCRIBE(AgentsCheckViewModel) {
    VORN_AGENTSCHECKVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, SavePosition);
    FERROX_METHOD(builder, Close);
}

// Checks its required arguments before creating anything, then fills the fields, gathers and sorts
// the entries, and lastly loads the stored scroll position. The caller thus receives a view model
// whose list and position are both ready to be bound.
VMRef VM::New(ObjectRef playInfo, ferrox::Ref<AgentsCheckItemViewModelFactory> itemFactory,
              ObjectRef playerPrefs, ferrox::Ref<System::Action<>> onClose) {
    // The cast gives null both for a null argument and for an object of another type, so either
    // case raises the same argument error.
    auto* rules = dynamic_cast<PlayRules*>(playInfo.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("playInfo");
    if (!itemFactory)
        ferrox::corlib::ThrowArgumentNull("itemFactory");
    VMRef vm = ferrox::New<VM>();
    vm->key = ferrox::NewString(kScrollPositionKey);
    vm->_agents = AgentCheckList::New();
    vm->_scrollPosition = UIIoC::Common::ViewModels::ValueHolder<float>::New(0.0f);
    // The raw rules pointer taken above stays usable after this move, because the object it points
    // to is now held by _playInfo.
    vm->_playInfo = std::move(playInfo);
    vm->_itemFactory = std::move(itemFactory);
    vm->_playerPrefs = std::move(playerPrefs);
    vm->_onClose = std::move(onClose);
    std::vector<InfoRef> entries;
    if (ClientKit::Reference::IReference* reference = rules->GetReference()) {
        // A catalogue without records of a kind lists none of it (asking it for all of a kind it
        // lacks raises).
        const bool hasBosses =
            reference->TrySortedEntities(ferrox::ClassOf<R::Infusions::InfusionTargetRef>());
        const bool hasAgents = reference->TrySortedEntities(ferrox::ClassOf<R::Agents::AgentRef>());
        // An empty list stands in when there are no records of this kind, so the loop below runs
        // zero times and needs no special case.
        auto bosses =
            hasBosses
                ? reference->GetAll<R::Infusions::InfusionTargetRef>()
                : ClientKit::Reference::IReference::List<R::Infusions::InfusionTargetRef>::New();
        for (std::int32_t i = 0; i < bosses->Count(); ++i) {
            const auto& boss = (*bosses)[i];
            // Three lines of text: name, id with a marker, icon. Name "Ada", id "a1" and icon "ic"
            // give "Ada", then "a1[ffff00] BOSS[-]", then "ic". The bracketed codes are NGUI
            // colour markup: yellow from [ffff00] until [-] restores the previous colour. The text
            // serves as the sort key too, so changing its layout can change the order of the list.
            entries.push_back(AgentCheckInfo::New(
                boss->icon, ferrox::NewString(Utf8(boss->get_name()) + "\n" + Utf8(boss->id) +
                                              "[ffff00] BOSS[-]\n" + Utf8(boss->icon))));
        }
        auto agents = hasAgents
                          ? reference->GetAll<R::Agents::AgentRef>()
                          : ClientKit::Reference::IReference::List<R::Agents::AgentRef>::New();
        for (std::int32_t i = 0; i < agents->Count(); ++i) {
            const auto& agent = (*agents)[i];
            // Same layout as for a boss but without the marker: "Ada", "a1", "ic" on three lines.
            entries.push_back(AgentCheckInfo::New(
                agent->icon, ferrox::NewString(Utf8(agent->get_name()) + "\n" + Utf8(agent->id) +
                                               "\n" + Utf8(agent->icon))));
        }
    }
    // Sorting waits until both kinds are collected, so bosses and agents end up mixed by text and
    // not in two blocks.
    SortByText(entries);
    for (InfoRef& entry : entries)
        vm->_agents->Add(std::move(entry));
    // Without a preferences service the cast gives null and the position keeps the 0 it was
    // created with.
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(vm->_playerPrefs.Get()))
        vm->_scrollPosition->set_value(prefs->GetFloat(vm->key));
    return vm;
}

// Returns the list itself, not a copy. It is filled in New, and no other method here changes it.
ferrox::Ref<AgentCheckList> VM::ReadAgents() {
    return _agents;
}

// Called by the item collection for an entry that needs a view model. The factory is the injected
// delegate, which Register points at AgentsCheckItemViewModel::New.
ItemVMRef VM::MakeItem(InfoRef info) {
    return _itemFactory->Invoke(std::move(info));
}

// Ties the entry list to item view models: ReadAgents supplies the source, MakeItem turns a record
// into a view model, and the remover destroys one that is dropped. Records are compared by
// identity, so two records with the same text still count as different items.
ferrox::Ref<AgentsCheckItems> VM::items() {
    return CacheCollection<InfoRef, ItemVMRef>(
        AgentsCheckItems::Query::Create<&VM::ReadAgents>(VMRef(this)),
        AgentsCheckItems::Comparer::Static([](InfoRef a, InfoRef b) { return a.Get() == b.Get(); }),
        AgentsCheckItems::Factory::Create<&VM::MakeItem>(VMRef(this)),
        AgentsCheckItems::Remover::Static([](ItemVMRef item) {
            if (item)
                item->Destroy();
        }));
}

Readable<float> VM::scrollPosition() {
    return Readable<float>(_scrollPosition);
}

// Updates the in-memory value first and whether or not preferences exist. The view's CheckScroll
// compares the panel with this value, so without the update it would go on seeing a difference and
// saving again.
void VM::SavePosition(float x) {
    _scrollPosition->set_value(x);
    if (auto* prefs = dynamic_cast<Services::IPlayerPrefsWrapper*>(_playerPrefs.Get()))
        prefs->SetFloat(key, x);
}

void VM::Close() {
    // The local reference keeps the callback alive while it runs, even if the call leads to this
    // view model letting go of _onClose.
    if (ferrox::Ref<System::Action<>> close = _onClose)
        close->Invoke();
}

// --- entry view

FERROX_DESCRIBE(AgentsCheckItemView) {
    VORN_AGENTSCHECKITEMVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ShowName);
}

void AgentsCheckItemView::Setup(
    ferrox::Ref<Asset::CharactersIconBindingWithShiftingFactory> iconFactory) {
    _iconFactory = std::move(iconFactory);
}

// Empties the slots before a row is bound to a model, so art from an earlier entry doesn't show
// while the new art is on its way. Slots left unassigned in the prefab are skipped.
void AgentsCheckItemView::ClearTextures() {
    for (const ferrox::Ref<UITexture>& texture :
         {Full, ListItem, Dossier, Head, MysteryBox, BFight, BCreate, Slot1, Slot2, Slot3})
        if (texture)
            texture->set_mainTexture(nullptr);
}

// Creates the row's bindings: one icon binding per art slot and one that feeds the label. It needs
// a view model to be set, and Setup to have run earlier if icons are wanted.
void AgentsCheckItemView::Wire() {
    const ferrox::Ref<IAgentsCheckItemViewModel> vm = get_viewModel();
    // Must stay in step with kVariants, as the two are paired by index: position 4, for example,
    // joins MysteryBox with "mbox". Adding or moving a slot means changing both arrays.
    const ferrox::Ref<UITexture> textures[] = {Full,   ListItem, Dossier, Head,  MysteryBox,
                                               BFight, BCreate,  Slot1,   Slot2, Slot3};
    // The icon factory is resolved as optional, so it can be null; the row then shows its text
    // alone. A null result for a single variant skips just that binding.
    if (_iconFactory)
        for (std::size_t i = 0; i < std::size(textures); ++i)
            if (ObjectRef binding = _iconFactory->Invoke(vm->iconId().Object(), textures[i],
                                                         ferrox::NewString(kVariants[i])))
                AddBinding(binding);
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef>::New(
        System::Action<ferrox::StringRef>::Create<&AgentsCheckItemView::ShowName>(
            ferrox::Ref<AgentsCheckItemView>(this)),
        vm->name()));
}

void AgentsCheckItemView::ShowName(ferrox::StringRef name) {
    // Upper-casing applies to the whole text, colour codes included; NGUI reads hex digits in
    // either case, so "[FFFF00]" still means yellow.
    if (Name)
        Name->set_nonLocalizedText(name ? System::Strings::ToUpperInvariant(name.Get())
                                        : ferrox::NewString(""));
}

// --- screen view

FERROX_DESCRIBE(AgentsCheckView) {
    VORN_AGENTSCHECKVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Update);
    FERROX_METHOD(builder, CheckScroll);
    FERROX_METHOD(builder, RepositionItems);
}

// The save counter starts full, so the first save takes as many counted frames as later full
// countdowns do. The scroll counter of 3 is used up once per view and never refilled here.
AgentsCheckView::AgentsCheckView() : _saveDelayPeriod(30), _saveDelay(30), _scrollDelay(3) {}

void AgentsCheckView::Setup(
    ferrox::Ref<Asset::CharactersIconBindingWithShiftingFactory> iconFactory) {
    _iconFactory = std::move(iconFactory);
}

// Creates a row for the virtual grid. The prefab, the root and the row component on the prefab are
// all required, and a missing one raises a null reference error at once.
ItemViewRef AgentsCheckView::CreateItem() {
    if (!AgentsCheckItemPrefab || !AgentsRoot)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::GameObject> go =
        NGUITools::AddChild(AgentsRoot->get_gameObject().Get(), AgentsCheckItemPrefab.Get());
    ItemViewRef item = go->GetComponent<AgentsCheckItemView>();
    if (!item)
        ferrox::RaiseNullReference();
    // Has to come before the row gets its view model, because the row's Wire reads the icon
    // factory when it creates its bindings.
    item->Setup(_iconFactory);
    return item;
}

void AgentsCheckView::RepositionItems() {
    if (AgentsRoot)
        AgentsRoot->Reposition();
}

// Connects the controls that are assigned in the prefab and passes over those that are not. The
// view model itself must be set, since its items are read without a check.
void AgentsCheckView::Wire() {
    using View = AgentsCheckView;
    const ferrox::Ref<IAgentsCheckViewModel> vm = get_viewModel();
    const ferrox::Ref<View> self(this);
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IAgentsCheckViewModel::Close>(vm)));
    if (AgentsScrollGrid) {
        namespace B = Bindings;
        AddBinding(B::CreateVirtualCollectionBinding<ItemVMRef, ItemViewRef>(
            vm->items(), AgentsScrollGrid,
            B::RowFactoryDelegate<ItemViewRef>::Create<&View::CreateItem>(self),
            B::ItemPlacementDelegate<ItemViewRef>::Static([](ItemViewRef item, std::int32_t index) {
                // Names the row after its index, padded to at least two digits: 3 becomes "03", 12
                // stays "12" and 100 stays "100".
                std::string name = std::to_string(index);
                if (name.size() < 2)
                    name.insert(0, 2 - name.size(), '0');
                item->get_gameObject()->set_name(ferrox::NewString(name).Get());
            }),
            B::RowRemoverDelegate<ItemViewRef>::Static([](ItemViewRef item) {
                // Hidden and detached right away, so the grid root no longer has the row among its
                // children by the time the destruction is carried out.
                ferrox::Ref<OndraEngine::GameObject> go = item->get_gameObject();
                go->SetActive(false);
                go->get_transform()->SetParent(nullptr);
                // The view unwires, then its game object goes (detached, it would linger at
                // the root).
                UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(go.Get());
            }),
            B::ItemBinderDelegate<ItemVMRef, ItemViewRef>::Static(
                [](ItemViewRef item, ItemVMRef model) {
                    // Clearing comes first: done after the model is set, it could wipe textures
                    // that the new bindings had already put in place.
                    item->ClearTextures();
                    item->get_gameObject()->SetActive(true);
                    item->set_viewModel(model);
                }),
            B::ItemUnbinderDelegate<ItemViewRef>::Static([](ItemViewRef item) {
                // The row is only hidden and parted from its model here, not destroyed, so the
                // binder above can show it again with another entry.
                item->get_gameObject()->SetActive(false);
                item->set_viewModel(nullptr);
            }),
            System::Action<>::Create<&View::RepositionItems>(self)));
    }
    // Schedules one more layout pass through the delay helper, besides the one handed to the grid
    // binding.
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&View::RepositionItems>(self));
        DelayCall->Restart();
    }
}

void AgentsCheckView::Update() {
    CheckScroll();
}

// Works in two phases. While _scrollDelay is running it only counts down to the restore;
// afterwards it compares the panel with the stored position and counts down to a save. Frames
// without a view model, scroll view or panel return early and don't advance either counter.
void AgentsCheckView::CheckScroll() {
    const ferrox::Ref<IAgentsCheckViewModel> vm = get_viewModel();
    if (!vm || !AgentsScroll)
        return;
    ferrox::Ref<UIPanel> panel = AgentsScroll->get_panel();
    if (!panel)
        return;
    const float saved = vm->scrollPosition()->get_value();
    // Starting from 3, the calls leave 2, 1 and 0, and the third starts a spring towards the
    // stored x with strength 10. Returning during this phase keeps the panel's initial position
    // from being saved over the stored one.
    if (_scrollDelay >= 1) {
        if (--_scrollDelay == 0)
            SpringPanel::Begin(panel->get_gameObject().Get(), {saved, 0.0f, 0.0f}, 10.0f);
        return;
    }
    // A drag suspends the countdown but doesn't reset it: _saveDelay keeps its value until the
    // drag ends.
    if (AgentsScroll->get_isDragging())
        return;
    const float x = panel->get_transform()->get_localPosition().x;
    // Exact float comparison is enough, since SavePosition stores the very value read from the
    // panel.
    if (x == saved)
        return;
    // Reached with 0 after an earlier save. This frame only refills the counter, so a later save
    // comes on the 31st counted frame, while the first one comes on the 30th.
    if (_saveDelay < 1) {
        _saveDelay = _saveDelayPeriod;
        return;
    }
    if (--_saveDelay == 0)
        vm->SavePosition(x);
}

// --- registration

namespace {

// Assembles the dialog state from two delegates: one builds the view model when the show event
// arrives, the other hands the view its icon factory.
ObjectRef MakeState(DI::Container* c, ferrox::Ref<System::Action<>> onClose) {
    using System::Runtime::CompilerServices::Closure;
    auto viewModels = Tools::StartedFactory<IAgentsCheckViewModel, EvtShowAgentsCheck>::Bind(
        System::Runtime::CompilerServices::Capture(CRef(c), onClose),
        [](Closure* captured,
           ferrox::Ref<EvtShowAgentsCheck>) -> ferrox::Ref<IAgentsCheckViewModel> {
            // Captured values are fetched by position, so the indices must follow the order of the
            // Capture call: 0 is the container, 1 the close callback.
            DI::Container* from = captured->Get<DI::Container>(0);
            // Play info and item factory use Resolve because VM::New refuses to work without them;
            // preferences use TryResolve because it accepts null there.
            return VM::New(from->Resolve<Tarnwick::Game::Model::Rules::IPlayInfo>(),
                           from->Resolve<AgentsCheckItemViewModelFactory>(),
                           from->TryResolve<Services::IPlayerPrefsWrapper>(),
                           ferrox::Ref<System::Action<>>(captured->Get<System::Action<>>(1)));
        });
    auto setup = Tools::ViewSetup<AgentsCheckView>::Bind(
        CRef(c), [](DI::Container* c, ferrox::Ref<AgentsCheckView> view) {
            view->Setup(c->TryResolve<Asset::CharactersIconBindingWithShiftingFactory>());
        });
    return Tools::CreateFullscreenDialogStartableUIState<IAgentsCheckViewModel, AgentsCheckView,
                                                         EvtShowAgentsCheck>(
        CRef(c), ferrox::NewString(kAgentsCheckPrefab), viewModels, setup);
}

} // namespace

// Registers the three delegates that make the screen reachable. Opening goes through an event: the
// show command only dispatches EvtShowAgentsCheck, the same event type that the state built by
// MakeState starts from.
void AgentsCheckRegistrationSteps::Register(const CRef& container) {
    container->Register<ShowAgentsCheck>([](CRef c) {
        return ShowAgentsCheck::Bind(c, [](DI::Container* c) {
            Common::Dispatch(CRef(c), ferrox::New<EvtShowAgentsCheck>());
        });
    });
    container->Register<AgentsCheckUIStateFactory>(
        [](CRef c) { return AgentsCheckUIStateFactory::Bind(c, &MakeState); });
    container->Register<AgentsCheckItemViewModelFactory>([](CRef) {
        // Needs nothing from the container, hence a static delegate where the two above are bound
        // to it.
        return AgentsCheckItemViewModelFactory::Static([](InfoRef info) -> ItemVMRef {
            return AgentsCheckItemViewModel::New(std::move(info));
        });
    });
}

// Records the registrator interface and the default-registrator attribute in the runtime
// description, in addition to the native base class.
FERROX_DESCRIBE(AgentsCheckRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

void AgentsCheckRegistration::Register(DI::Container* container) {
    AgentsCheckRegistrationSteps::Register(CRef(container));
}

VORN_DESCRIBE_SHELL_DELEGATE(AgentsCheckItemViewModelFactory)

void RegisterAgentsCheckClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentsCheckItemViewModelFactory>(image, kAgentsCheckNamespace);
    ferrox::RegisterClass<IAgentsCheckItemViewModel>(image, kAgentsCheckNamespace);
    ferrox::RegisterClass<AgentsCheckItemViewModel>(image, kAgentsCheckNamespace);
    ferrox::RegisterClass<IAgentsCheckViewModel>(image, kAgentsCheckNamespace);
    ferrox::RegisterClass<AgentsCheckViewModel>(image, kAgentsCheckNamespace);
    ferrox::RegisterClass<AgentsCheckItemView>(image, kAgentsCheckNamespace);
    ferrox::RegisterClass<AgentsCheckView>(image, kAgentsCheckNamespace);
    // Goes under a different namespace from the screen's own classes, so a lookup by full name has
    // to use this one.
    ferrox::RegisterClass<AgentsCheckRegistration>(image, "Vorn.Tarnwick.Registry");
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Common::AgentsCheck
