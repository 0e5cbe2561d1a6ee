/*
 * Shows the train tab: a tab view with a virtual list, and entry views that bind labels, pictures
 * and a button to one view model each. The tab's maker calls Setup before it sets the view model,
 * so the factories and the parent are in place when Wire reads them. Wire's collection binding
 * gets its rows from CreateEntry, gives them view models as they come into use and hands removed
 * rows to the disposer. CreateEntry also records the rows in _items, which BuildAnimationIn walks
 * at the end of Wire to stagger their appearance.
 */
#include "UI/Screens/Agents/AgentTraining/AgentTrainingViews.h"

#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Framework/Views/DestructibleFerroxBehaviour.h"
#include "UI/Screens/Agents/AgentChoicesList/AgentChoicesList.h"
#include "UI/Screens/Agents/AgentScreenSupport.h"
#include "UI/Screens/Agents/AgentViewHelpers.h"
#include "UI/Screens/Agents/AgentsScreenViews.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <initializer_list>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = Vorn::UI::GameActions;
namespace Tools = Common::RegistrationTools;
namespace H = ViewHelpers;
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using ViewRef = ferrox::Ref<AgentTrainingView>;

// ---- one entry

void AgentForTrainingItemView::Setup(
    ferrox::Ref<Common::Asset::AgentIconBindingFactory> icons,
    ferrox::Ref<Common::Asset::AgentBackgroundBindingFactory> backgrounds,
    ferrox::Ref<Common::Mappers::RarityToColor> rarityToColor) {
    _iconBindingFactory = std::move(icons);
    _backgroundBindingFactory = std::move(backgrounds);
    _rarityToColor = std::move(rarityToColor);
}

// Without the mapper from Setup the widgets keep the colours they already have.
void AgentForTrainingItemView::ShowRarity(Rarity rarity) {
    if (!_rarityToColor)
        return;
    const OndraEngine::Color colour = _rarityToColor->Invoke(rarity);
    // The array and its elements may be null; gaps are passed over and the remaining widgets still
    // get the colour.
    if (RarityWidgets)
        for (std::int32_t i = 0; i < RarityWidgets.Length(); ++i)
            if (RarityWidgets[i])
                RarityWidgets[i]->set_color(colour);
    // NameLabel is the localization component, which carries the text; the colour belongs to the
    // UILabel on the same game object, so that one is looked up here.
    if (NameLabel)
        if (auto label = NameLabel->get_gameObject()->GetComponent<UILabel>())
            label->set_color(colour);
}

// Needs a view model, which it uses without a null test, and the results of Setup: with a null
// factory BindPicture adds no binding, and with a null mapper ShowRarity does nothing.
void AgentForTrainingItemView::Wire() {
    using V = AgentForTrainingItemView;
    using Str = ferrox::StringRef;
    const ferrox::Ref<IAgentForTrainingItemViewModel> vm = get_viewModel();
    // The unary plus turns the captureless lambda into the plain function pointer Bind takes. The
    // view comes in as an argument, so nothing needs to be captured.
    H::Bind<V, Str>(
        *this, vm->name(), +[](V* v, Str s) { H::SetText(v->NameLabel, H::Upper(s)); });
    H::Bind<V, Str>(
        *this, vm->factionIcon(), +[](V* v, Str s) {
            // A null icon name becomes an empty string before it reaches the sprite, as SetText
            // does for labels.
            if (v->FactionSprite)
                v->FactionSprite->set_spriteName(s ? s : ferrox::NewString(""));
        });
    // The picture factories take their value as a plain object, hence the Object() call on the
    // readable.
    H::BindPicture(*this, _iconBindingFactory, vm->photo().Object(), AgentImage, "list_item");
    H::BindPicture(*this, _backgroundBindingFactory, vm->background().Object(), BackgroundImage,
                   "list_item");
    H::Bind<V, Rarity>(
        *this, vm->rarity(), +[](V* v, Rarity r) { v->ShowRarity(r); });
    H::Bind<V, std::int32_t>(
        *this, vm->trainingLevel(),
        +[](V* v, std::int32_t n) { H::SetNumber(v->TrainingLevelLabel, n); });
    H::Bind<V, std::int32_t>(
        *this, vm->count(),
        +[](V* v, std::int32_t n) { H::SetText(v->CountLabel, AgentChoicesList::OwnedText(n)); });
    // The click goes straight to the view model held at wiring time; the view keeps no handler of
    // its own.
    if (TrainButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            TrainButton, System::Action<>::Create<&IAgentForTrainingItemViewModel::Click>(vm)));
}

// ---- the tab

void AgentTrainingView::Setup(ferrox::Ref<AgentForTrainingItemViewFactory> entries,
                              ferrox::Ref<EntryViewDisposer> disposer,
                              ferrox::Ref<UIWidget> parent) {
    // Both are stored before the view model arrives, because the rows made under Wire need them:
    // CreateEntry raises without the factory.
    _itemViewFactory = std::move(entries);
    _itemViewDisposer = std::move(disposer);
    // Without a parent the view stays where it was made and its anchor is left alone.
    if (parent) {
        get_transform()->SetParent(parent->get_transform().Get(), false);
        // The tab's anchor spans the screen's container (the kit's anchor follows it every frame).
        if (AnchoringRoot)
            AnchoringRoot->SetAnchor(parent->get_transform());
    }
}

// Makes one row for the collection binding. A missing factory or ItemsRoot raises before anything
// is spawned, and a factory that returns null raises too, so the caller gets a usable view or an
// exception.
EntryViewRef AgentTrainingView::CreateEntry() {
    if (!_itemViewFactory || !ItemsRoot)
        ferrox::RaiseNullReference();
    EntryViewRef view = _itemViewFactory->Invoke();
    if (!view)
        ferrox::RaiseNullReference();
    ferrox::Ref<OndraEngine::Transform> t = view->get_transform();
    // The row takes the layer of the list's root, whatever layer it was spawned on.
    view->get_gameObject()->set_layer(ItemsRoot->get_gameObject()->get_layer());
    t->SetParent(ItemsRoot->get_transform().Get(), false);
    // These values are relative to the parent, so they are set after SetParent; set earlier, they
    // would describe a place under the old parent.
    t->set_localPosition({0.0f, 0.0f, 0.0f});
    t->set_localRotation(OndraEngine::Quaternion::identity());
    t->set_localScale({1.0f, 1.0f, 1.0f});
    view->get_gameObject()->SetActive(true);
    // The list is made with the first row, so _items stays null while no row was ever created;
    // BuildAnimationIn allows for that.
    if (!_items)
        _items = System::Collections::Generic::List<EntryViewRef>::New();
    _items->Add(view);
    return view;
}

void AgentTrainingView::Reposition() {
    const ferrox::Ref<IAgentTrainingViewModel> vm = get_viewModel();
    // The empty mark shows only for a view model with zero agents; without a view model it is
    // hidden.
    H::SetActive(EmptyListGroup, vm && vm->agents()->get_Count() == 0);
    if (ItemsRoot)
        ItemsRoot->Reposition();
}

void AgentTrainingView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

namespace {
// Puts a curve at its start and gives it its delay. The elements are collected first, so that
// setting the time to zero can act on them. Null curves are skipped, which makes each animated
// part optional.
void Prepare(const ferrox::Ref<UIAnimationCurvesBase>& curves, float delay) {
    if (!curves)
        return;
    curves->CollectElements();
    curves->SetRelativeTime(0.0f);
    curves->Delay = delay;
}
void Join(GA::ActionAccord& accord, const ferrox::Ref<UIAnimationCurvesBase>& curves) {
    if (curves)
        accord.Add(GA::ActionCurves::New(curves, 1));
}
} // namespace

// The delays set the order of appearance: the character at 0.1 s, the dialogue box and its label
// at 0.3 s, the entries from 0.4 s. Everything goes into one accord, so a part is moved in time by
// its delay, not by its place in the calls.
void AgentTrainingView::BuildAnimationIn() {
    Prepare(CharacterAlphaCurve, 0.1f);
    Prepare(CharacterPositionCurve, 0.1f);
    Prepare(DialogueBoxAlphaCurve, 0.3f);
    Prepare(DialogueBoxBrightnessCurve, 0.3f);
    Prepare(DialogueBoxScaleCurve, 0.3f);
    Prepare(LabelAlphaCurve, 0.3f);
    if (LabelTypingText) {
        LabelTypingText->SetDelayBeforeStart(0.3f);
        LabelTypingText->delayAfterStart = 0.3f;
    }
    ferrox::Ref<GA::ActionAccord> accord = GA::ActionAccord::New();
    for (const auto& curves : {DialogueBoxAlphaCurve, DialogueBoxBrightnessCurve,
                               DialogueBoxScaleCurve, CharacterAlphaCurve, CharacterPositionCurve})
        Join(*accord, curves);
    if (LabelTypingText)
        accord->Add(GA::ActionUIAnimation::New(
            ferrox::Ref<Vorn::UIAnimation::UIAnimation>(LabelTypingText)));
    Join(*accord, LabelAlphaCurve);
    // Entries come in 0.4 s, 0.5 s, then 0.1 s apart.
    float delay = 0.4f;
    // Only rows that exist by now are animated; rows the list creates later, while scrolling, are
    // not part of this accord.
    const std::int32_t made = _items ? _items->get_Count() : 0;
    for (std::int32_t i = 0; i < made; ++i) {
        EntryViewRef entry = _items->get_Item(i);
        // A null row takes no time slot: with rows A, null, B, the delays are 0.4 s for A and 0.5
        // s for B.
        if (!entry)
            continue;
        // The three curves of a row share one delay and so start together.
        for (const auto& curves :
             {entry->ItemAlphaCurve, entry->ItemScaleCurve, entry->ItemRotationCurve}) {
            Prepare(curves, delay);
            Join(*accord, curves);
        }
        delay += 0.1f;
    }
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New({accord});
    // The view holds the sequence in a field, so a reference to it remains after this method
    // returns.
    _animation = sequence;
    sequence->Start();
}

// The list binding is added before BuildAnimationIn, because the animation can only include rows
// already recorded in _items.
void AgentTrainingView::Wire() {
    using V = AgentTrainingView;
    // The delegates below are bound to this counted reference rather than to a bare pointer.
    const ViewRef self(this);
    const ferrox::Ref<IAgentTrainingViewModel> vm = get_viewModel();
    if (HelpButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            HelpButton, System::Action<>::Create<&IAgentTrainingViewModel::ShowHelp>(vm)));
    if (VisibilityProvider) {
        namespace B = Bindings;
        AddBinding(B::CreateVirtualCollectionBinding<EntryRef, EntryViewRef>(
            vm->agents(), VisibilityProvider,
            B::RowFactoryDelegate<EntryViewRef>::Create<&V::CreateEntry>(self),
            B::ItemPlacementDelegate<EntryViewRef>::Static([](EntryViewRef view, std::int32_t i) {
                // Pads the index to three digits: 7 becomes "007", 42 becomes "042", and 1234
                // stays as it is. Up to 999 the names therefore sort as text in index order.
                std::string name = std::to_string(i);
                if (name.size() < 3)
                    name.insert(0, 3 - name.size(), '0');
                view->get_gameObject()->set_name(ferrox::NewString(name).Get());
            }),
            B::RowRemoverDelegate<EntryViewRef>::Bind(self,
                                                      [](AgentTrainingView* v, EntryViewRef view) {
                                                          // The row is hidden and detached from the list
                                                          // before it is disposed of, so the grid no longer
                                                          // has it as a child. Without a disposer it stays
                                                          // hidden and parentless.
                                                          view->get_gameObject()->SetActive(false);
                                                          view->get_transform()->SetParent(nullptr);
                                                          if (v->_itemViewDisposer)
                                                              v->_itemViewDisposer->Invoke(view);
                                                      }),
            B::ItemBinderDelegate<EntryRef, EntryViewRef>::Static(
                [](EntryViewRef view, EntryRef model) {
                    // The model is set while the row may still be hidden, so that it is not shown
                    // with an earlier agent's data.
                    view->set_viewModel(model);
                    view->get_gameObject()->SetActive(true);
                }),
            B::ItemUnbinderDelegate<EntryViewRef>::Static([](EntryViewRef view) {
                // Clearing the model releases the row's agent but keeps the row itself; the binder
                // above can fill and show it again.
                view->set_viewModel(nullptr);
                view->get_gameObject()->SetActive(false);
            }),
            System::Action<>::Create<&V::Reposition>(self)));
    }
    // Sets the empty mark and the layout at once, also when there is no VisibilityProvider and so
    // no list binding.
    Reposition();
    if (DelayCall) {
        DelayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        // Restarted only after both calls are added.
        DelayCall->Restart();
    }
    BuildAnimationIn();
}

void AgentTrainingView::Unwire() {
    // Drops the queued Reposition and ResetScroll calls, which would otherwise still reach a view
    // that has been unwired.
    if (DelayCall)
        DelayCall->Clear();
}

// ---- the registration

namespace {

ObjectRef MakeTrainingView(DI::Container* c, ModeViewModelRef vm, ferrox::Ref<UIWidget> parent) {
    ViewRef view = ResolveView<AgentTrainingView>(c, "AgentTrainingView");
    // The entry factory is looked up in the container at each call, not once here, so making the
    // tab does not itself make an entry.
    view->Setup(AgentForTrainingItemViewFactory::Bind(
                    CRef(c),
                    [](DI::Container* c) {
                        return c->Resolve<AgentForTrainingItemViewFactory>()->Invoke();
                    }),
                EntryViewDisposer::Static([](EntryViewRef entry) {
                    // Destroys the row's whole game object, not just its view component.
                    UIIoC::Common::Views::DestructibleFerroxBehaviour::Destroy(
                        entry->get_gameObject().Get());
                }),
                std::move(parent));
    // The screen passes its tabs' view models under their shared base type. The cast gives null
    // for another tab's model, and the view then gets no model.
    view->set_viewModel(
        ferrox::Ref<IAgentTrainingViewModel>(dynamic_cast<IAgentTrainingViewModel*>(vm.Get())));
    return view;
}

} // namespace

void AgentTrainingViewRegistration::Register(const CRef& c) {
    RegisterViewObject(c, "AgentTrainingView");
    c->Register<AgentTrainingViewFactory>(
        [](CRef c) { return AgentTrainingViewFactory::Bind(c, &MakeTrainingView); });
    c->Register<AgentForTrainingItemViewFactory>([](CRef c) {
        return AgentForTrainingItemViewFactory::Bind(c, [](DI::Container* c) {
            EntryViewRef entry = Tools::Spawn<AgentForTrainingItemView>(
                CRef(c), ferrox::NewString("AgentForTrainingItemView"));
            // The lookups may find nothing: the entry then goes without the pictures or the rarity
            // colour, and its texts and button still work.
            entry->Setup(c->TryResolve<Common::Asset::AgentIconBindingFactory>(),
                         c->TryResolve<Common::Asset::AgentBackgroundBindingFactory>(),
                         c->TryResolve<Common::Mappers::RarityToColor>());
            return entry;
        });
    });
}

// ---- reflection

VORN_DESCRIBE_SHELL_DELEGATE(AgentForTrainingItemViewFactory)

FERROX_DESCRIBE(AgentForTrainingItemView){
    VORN_AGENTFORTRAININGITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(AgentTrainingView) {
    VORN_AGENTTRAININGVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// Covers the three classes described above. EntryViewDisposer is missing because it is an alias of
// a System::Action and not a class of its own.
void RegisterAgentTrainingViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<AgentForTrainingItemViewFactory>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<AgentForTrainingItemView>(image, kAgentTrainingNamespace);
    ferrox::RegisterClass<AgentTrainingView>(image, kAgentTrainingNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Agents::AgentTraining
