/*
 * Feeds the objectives screen, its rows and the completion popup from their view models. Each
 * view's Wire takes its model from get_viewModel and registers bindings whose callbacks write to
 * the widgets, skipping those that aren't assigned. The screen gives the virtual collection
 * binding the functions to create, name, bind, unbind and remove rows, and CreateRow uses the
 * shared _firstIndices and ItemAnimationDelay to stagger the entries. Setup has to run before
 * Wire, which reads the picture factories it stores. In the popup the end of the animation, the
 * countdown and a click all lead to CloseNow.
 */
#include "UI/Screens/Objectives/ObjectivesViews.h"

#include "Localization/Strings.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Widgets/EventDelegate.h"
#include "UI/Widgets/NGUITools.h"
#include "engine-api/Objects/Transform.h"
#include "engine-api/Utilities/Time.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <cstdio>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Objectives {

namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = ::Vorn::UI::GameActions;
namespace Pictures = UIIoC::Game::Common::Asset;
using Localization::Strings;
using ObjectRef = ferrox::Ref<System::Object>;
using RowRef = ferrox::Ref<ObjectivesItemView>;
using CurvesRef = ferrox::Ref<::UIAnimationCurvesBase>;

// Expanding the same field lists that declare the members keeps the recorded fields and the real
// ones in step. Update is the only method registered by name here.
FERROX_DESCRIBE(ObjectivesItemView){
    VORN_OBJECTIVESITEMVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ObjectivesView){
    VORN_OBJECTIVESVIEW_FIELDS(FERROX_RECORD_FIELD)} FERROX_DESCRIBE(ObjectiveCompleteView) {
    VORN_OBJECTIVECOMPLETEVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&ObjectiveCompleteView::Update>("Update");
}
VORN_DESCRIBE_SHELL_DELEGATE(ObjectivesItemViewFactory)

namespace {

// Null becomes an empty string, so the label callbacks can pass on the result without a check. The
// invariant conversion gives the same capitals whatever the device's language.
ferrox::StringRef UpperText(const ferrox::StringRef& text) {
    return text ? System::Strings::ToUpperInvariant(text.Get()) : ferrox::NewString("");
}

// The sign is put in front unconditionally: 25 gives "+25" and 0 gives "+0".
ferrox::StringRef Plus(std::int32_t value) {
    return ferrox::NewString(("+" + std::to_string(value)).c_str());
}

// Channels come in as 0 to 255 and go out as 0 to 1, so an alpha of 51 becomes 0.2.
OndraEngine::Color Rgba(int r, int g, int b, int a) {
    return OndraEngine::Color(static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                              static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f);
}

// The handler is a plain function pointer, which is why callers put + before their lambdas. Such a
// lambda can't capture, so the view reaches it as the first argument through the bound Ref.
template <class V, class T>
void BindValue(V& view, UIIoC::Common::ViewModels::ReadableRef<T> value, void (*show)(V*, T)) {
    view.AddBinding(Bindings::ReadableBinding<T>::New(
        System::Action<T>::Bind(ferrox::Ref<V>(&view), show), std::move(value)));
}

template <class TFactory, class V>
void BindPictureOf(V& view, const ObjectRef& factory, const ObjectRef& id,
                   const ferrox::Ref<UITexture>& target, const char* folder) {
    // The factory is stored as a plain object, so its type is settled here. A null or different
    // object, or an unassigned texture, leaves the picture unbound and raises nothing.
    auto* pictures = dynamic_cast<TFactory*>(factory.Get());
    if (!pictures || !target)
        return;
    // A null result means there is no binding to keep, and nothing is added to the view.
    if (ObjectRef binding = pictures->Invoke(id, target, ferrox::NewString(folder)))
        view.AddBinding(std::move(binding));
}

// Rewinds a curve to its first moment after gathering its elements. Unassigned curves are skipped,
// so callers may pass optional fields straight in.
void ResetCurve(const CurvesRef& curves) {
    if (curves) {
        curves->CollectElements();
        curves->SetRelativeTime(0.0f);
    }
}

} // namespace

// ---- a row

void ObjectivesItemView::ShowState(bool completed, bool claimed) {
    // Claimed wins over completed. With neither flag the button is hidden, with completed alone it
    // is enabled and reads IDS_CLAIM, and with claimed it is disabled and reads IDS_CLAIMED,
    // whatever completed says.
    const bool normal = !claimed;
    if (ObjectiveNameLabel)
        ObjectiveNameLabel->set_color(claimed ? Rgba(0, 9, 131, 255) : Rgba(255, 255, 255, 255));
    // One tint serves both back sprites: black at 82/255, about 32%, for a claimed row and white
    // at 20% otherwise.
    const OndraEngine::Color back = claimed ? Rgba(0, 0, 0, 82) : Rgba(255, 255, 255, 51);
    if (BackSprite1)
        BackSprite1->set_color(back);
    if (BackSprite2)
        BackSprite2->set_color(back);
    if (ClaimedGroup)
        ClaimedGroup->SetActive(claimed);
    if (NormalGroup)
        NormalGroup->SetActive(normal);
    if (ClaimButton) {
        ClaimButton->get_gameObject()->SetActive(claimed || completed);
        ClaimButton->set_isEnabled(completed && !claimed);
    }
    // While the button is hidden the label keeps its last text; the next completed or claimed
    // state overwrites it.
    if (ClaimButtonLabel && (claimed || completed))
        ClaimButtonLabel->set_nonLocalizedText(
            Strings::GetString(claimed ? "IDS_CLAIMED" : "IDS_CLAIM"));
}

void ObjectivesItemView::ShowProgress(float progress) {
    if (ProgressSlider) {
        // Zero progress switches the whole fill object off, and a positive value has to switch it
        // on again, for instance when the value goes from 0 to 0.1.
        if (ferrox::Ref<UIWidget> fg = ProgressSlider->get_foregroundWidget())
            fg->get_gameObject()->SetActive(progress > 0.0f);
        ProgressSlider->set_value(progress);
    }
    // The percentage goes in as a number, so the catalogue's format decides its digits.
    if (ProgressLabel)
        ProgressLabel->set_text(
            Strings::GetStringFormat("IDS_PROGRESS_COMPLETE", {progress * 100.0f}));
}

void ObjectivesItemView::AnimateIn(float delay) {
    // All three curves are rewound and given their delay in this first loop, and started in a
    // second one, so none is running while another is still at an old position.
    for (const CurvesRef* c : {&AlphaCurve, &PositionCurve, &BrightnessCurve})
        if (*c) {
            ResetCurve(*c);
            (*c)->Delay = delay;
        }
    for (const CurvesRef* c : {&AlphaCurve, &BrightnessCurve, &PositionCurve})
        if (*c)
            (*c)->Play();
}

void ObjectivesItemView::Wire() {
    using V = ObjectivesItemView;
    const ferrox::Ref<IObjectivesItemViewModel> vm = get_viewModel();
    BindValue<V, ferrox::StringRef>(
        *this, vm->name(), +[](V* v, ferrox::StringRef s) {
            if (v->ObjectiveName)
                v->ObjectiveName->set_text(UpperText(s));
        });
    BindValue<V, ferrox::StringRef>(
        *this, vm->description(), +[](V* v, ferrox::StringRef s) {
            // This field is a LabelLocalization and not a plain UILabel like ObjectiveName, so
            // finished text goes in through set_nonLocalizedText.
            if (v->ObjectiveDescription)
                v->ObjectiveDescription->set_nonLocalizedText(UpperText(s));
        });
    BindValue<V, std::int32_t>(
        *this, vm->hcReward(), +[](V* v, std::int32_t n) {
            if (v->GoldRewardLabel)
                v->GoldRewardLabel->set_nonLocalizedText(Plus(n));
        });
    BindValue<V, ferrox::StringRef>(
        *this, vm->id(), +[](V* v, ferrox::StringRef id) {
            if (!v->ArrowDummy)
                return;
            const std::string current = ferrox::ToUtf8(v->ArrowDummy->get_name().Get());
            v->ArrowDummy->set_name(
                ferrox::NewString(((id ? id->ToUtf8() : std::string()) + current).c_str()).Get());
        });
    // The click goes straight to the view model. The button's look follows later, through the
    // isCompleted and isClaimed binding below.
    if (ClaimButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ClaimButton, System::Action<>::Create<&IObjectivesItemViewModel::ClickClaim>(vm)));
    BindValue<V, float>(
        *this, vm->progressValue(), +[](V* v, float x) { v->ShowProgress(x); });
    // Both flags share one binding because ShowState needs them together: the button and its text
    // depend on the pair.
    AddBinding(Bindings::ReadableBinding<bool, bool>::New(
        System::Action<bool, bool>::Create<&V::ShowState>(ferrox::Ref<V>(this)), vm->isCompleted(),
        vm->isClaimed()));
}

// ---- the screen

ObjectivesView::ObjectivesView() : ItemAnimationDelay(0.5f) {}

// The picture factories are stored without a type check. Wire casts them later, so a wrong object
// shows up there as a missing picture and not as an error here.
void ObjectivesView::Setup(ObjectRef agentIcons, ObjectRef textures,
                           ferrox::Ref<ObjectivesItemViewFactory> rows) {
    _agentBindingFactory = std::move(agentIcons);
    _backgroundBindingFactory = std::move(textures);
    _rowFactory = std::move(rows);
}

// Prefers the prefab and turns to the row factory only if the prefab is missing or has no
// ObjectivesItemView on it.
RowRef ObjectivesView::CreateRow() {
    RowRef row;
    // The parent is null when no grid is assigned; a row from the factory then stays unparented.
    OndraEngine::GameObject* parent = ItemsGrid ? ItemsGrid->get_gameObject().Get() : nullptr;
    if (ItemPrefab && ItemPrefab->GetComponent<ObjectivesItemView>())
        row = NGUITools::AddChild(parent, ItemPrefab.Get())->GetComponent<ObjectivesItemView>();
    else if (_rowFactory) {
        row = _rowFactory->Invoke();
        // AddChild is given the parent for prefab rows, but the factory takes no argument, so the
        // parent and the layer have to be set here.
        if (row && parent) {
            row->get_transform()->SetParent(parent->get_transform().Get(), false);
            NGUITools::SetLayer(row->get_gameObject().Get(), parent->get_layer());
        }
    }
    // Raising here means callers never get a null row; NameRow, BindRow and the others use theirs
    // unchecked.
    if (!row)
        ferrox::RaiseNullReference();
    // The first four rows slide in one after the other; later ones just appear.
    if (_firstIndices < 4) {
        // With the constructor's 0.5 the first four rows wait 0.5, 0.6, 0.7 and 0.8 s. The field
        // ends near 0.9 and then stays there.
        row->AnimateIn(ItemAnimationDelay);
        ItemAnimationDelay += 0.1f;
    }
    // Counts every row made, animated or not. RemoveRow doesn't lower it, so a row created later
    // in the screen's life gets no entry animation.
    ++_firstIndices;
    return row;
}

void ObjectivesView::Reposition() {
    if (ItemsGrid)
        ItemsGrid->Reposition();
}

void ObjectivesView::ResetScroll() {
    if (ItemsScroll)
        ItemsScroll->ResetPosition();
}

namespace {

// Padding to four digits makes names sort like indices up to 9999: 7 becomes "0007" and comes
// before "0012". The buffer has room for the longest 32-bit value, 11 characters and the
// terminator.
void NameRow(RowRef row, std::int32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "%04d", index);
    row->get_gameObject()->set_name(ferrox::NewString(name).Get());
}

// The object is hidden and taken out of the grid before Destroy, so a layout that runs in between
// no longer finds it among the children.
void RemoveRow(RowRef row) {
    ferrox::Ref<OndraEngine::GameObject> go = row->get_gameObject();
    go->SetActive(false);
    go->get_transform()->SetParent(nullptr);
    row->Destroy();
}

void BindRow(RowRef row, ferrox::Ref<IObjectivesItemViewModel> vm) {
    // Activation comes before the model, and UnbindRow clears the model before deactivating, so a
    // row's model changes only while its object is active.
    row->get_gameObject()->SetActive(true);
    row->set_viewModel(std::move(vm));
}

// The row is only hidden and stays in the grid, so BindRow can show it again with another model.
void UnbindRow(RowRef row) {
    row->set_viewModel(nullptr);
    row->get_gameObject()->SetActive(false);
}

} // namespace

void ObjectivesView::Wire() {
    const ferrox::Ref<ObjectivesView> self(this);
    const ferrox::Ref<ObjectivesViewModel> vm = get_viewModel();
    BindPictureOf<Pictures::AgentIconBindingFactory>(
        *this, _agentBindingFactory, vm->personIcon().Object(), PersonTexture, "list_item");
    BindPictureOf<Pictures::TextureBindingFactory>(*this, _backgroundBindingFactory,
                                                   vm->backgroundTexture().Object(), BackTexture,
                                                   "Missions/");
    // CreateRow and Reposition are bound to the screen because they use its fields. The naming,
    // binding and removing helpers need only the row, so they are passed as static functions.
    if (ItemsGridScroll)
        AddBinding(
            Bindings::CreateVirtualCollectionBinding<ferrox::Ref<IObjectivesItemViewModel>, RowRef>(
                vm->items(), ItemsGridScroll,
                Bindings::RowFactoryDelegate<RowRef>::Create<&ObjectivesView::CreateRow>(self),
                Bindings::ItemPlacementDelegate<RowRef>::Static(&NameRow),
                Bindings::RowRemoverDelegate<RowRef>::Static(&RemoveRow),
                Bindings::ItemBinderDelegate<ferrox::Ref<IObjectivesItemViewModel>, RowRef>::Static(
                    &BindRow),
                Bindings::ItemUnbinderDelegate<RowRef>::Static(&UnbindRow),
                System::Action<>::Create<&ObjectivesView::Reposition>(self)));
    if (DelayCall) {
        // Reposition gets the smaller delay, so the grid is laid out before ResetScroll moves the
        // scroll view back. Restart comes after both calls are queued.
        DelayCall->Add(1, System::Action<>::Create<&ObjectivesView::Reposition>(self));
        DelayCall->Add(2, System::Action<>::Create<&ObjectivesView::ResetScroll>(self));
        DelayCall->Restart();
    }
}

// ---- the completion popup

ObjectiveCompleteView::ObjectiveCompleteView() : _time(4.5f) {}

// Asks the view model to close and does nothing if none is set. The local Ref holds the model for
// the length of the call.
void ObjectiveCompleteView::CloseNow() {
    if (ferrox::Ref<ObjectiveCompleteViewModel> vm = get_viewModel())
        vm->Close();
}

void ObjectiveCompleteView::AnimationDone(ferrox::Ref<GA::GameAction>) {
    CloseNow();
}

void ObjectiveCompleteView::Tick(float deltaTime) {
    // Once the countdown has run out this guard stops it from closing again. From 4.5, steps of
    // one second leave 0.5 after four ticks, and the fifth closes the popup.
    if (_time <= 0.0f)
        return;
    _time -= deltaTime;
    if (_time <= 0.0f)
        CloseNow();
}

void ObjectiveCompleteView::Update() {
    // Tick may close the popup, and this Ref keeps the view alive until the call has returned.
    const ferrox::Ref<ObjectiveCompleteView> keep(this);
    Tick(OndraEngine::Time::get_deltaTime());
}

void ObjectiveCompleteView::BuildAnimationIn() {
    // The curves of the exit are rewound along with those of the entry, so both halves begin from
    // time 0.
    for (const CurvesRef* c :
         {&SorvaneLogoAlphaCurve, &RewardPositionCurve, &ObjectiveNamePositionCurve,
          &RibbonScaleCurve, &RibbonPositionOutCurve, &RibbonBrightnessCurve, &RibbonAlphaCurve,
          &RibbonLabelPositionCurve, &BlackRectScaleCurve, &BlackRectPositionOutCurve})
        ResetCurve(*c);
    auto delay = [](const CurvesRef& c, float seconds) {
        if (c)
            c->Delay = seconds;
    };
    // These delays stagger the entry: logo at 0.1 s, ribbon and its label at 0.2, reward at 0.3,
    // black rectangle and objective name at 0.4.
    delay(SorvaneLogoAlphaCurve, 0.1f);
    delay(RibbonScaleCurve, 0.2f);
    delay(RibbonBrightnessCurve, 0.2f);
    delay(RibbonLabelPositionCurve, 0.2f);
    delay(RewardPositionCurve, 0.3f);
    delay(BlackRectScaleCurve, 0.4f);
    delay(ObjectiveNamePositionCurve, 0.4f);
    // An unassigned curve is left out of the group, so a prefab without it still gets the rest of
    // the animation.
    auto play = [](GA::ActionAccord& group, const CurvesRef& c, std::int32_t direction) {
        if (c)
            group.Add(GA::ActionCurves::New(c, direction));
    };
    ferrox::Ref<GA::ActionAccord> in = GA::ActionAccord::New();
    for (const CurvesRef* c : {&SorvaneLogoAlphaCurve, &RibbonScaleCurve, &RibbonBrightnessCurve,
                               &RibbonLabelPositionCurve, &RewardPositionCurve,
                               &BlackRectScaleCurve, &ObjectiveNamePositionCurve})
        play(*in, *c, 1);
    ferrox::Ref<GA::ActionAccord> out = GA::ActionAccord::New();
    // The exit delays are set by an action inside the exit group and not here, because
    // SorvaneLogoAlphaCurve belongs to both groups. Setting its delay to 0 now would wipe out the
    // 0.1 s it needs for the entry.
    out->Add(GA::ActionCall::New(GA::ActionCallback::Bind(
        ferrox::Ref<ObjectiveCompleteView>(this), [](ObjectiveCompleteView* v) {
            if (v->RibbonPositionOutCurve)
                v->RibbonPositionOutCurve->Delay = 0.1f;
            if (v->RibbonAlphaCurve)
                v->RibbonAlphaCurve->Delay = 0.1f;
            if (v->SorvaneLogoAlphaCurve)
                v->SorvaneLogoAlphaCurve->Delay = 0.0f;
        })));
    play(*out, BlackRectPositionOutCurve, 1);
    play(*out, RibbonPositionOutCurve, 1);
    play(*out, RibbonAlphaCurve, 1);
    // The logo has no exit curve of its own; its entry curve is added again with direction -1.
    play(*out, SorvaneLogoAlphaCurve, -1);
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(in);
    sequence->Add(out);
    auto done = GA::GameActionHandler::Create<&ObjectiveCompleteView::AnimationDone>(
        ferrox::Ref<ObjectiveCompleteView>(this));
    // The same handler serves both events, so the popup also closes if the sequence is cut short.
    // Both are attached before Start, so an early end isn't missed.
    sequence->add_OnFinish(done);
    sequence->add_OnTerminate(done);
    // The field holds on to the sequence after this method returns.
    _animationIn = sequence;
    sequence->Start();
}

void ObjectiveCompleteView::Wire() {
    using V = ObjectiveCompleteView;
    const ferrox::Ref<ObjectiveCompleteViewModel> vm = get_viewModel();
    BindValue<V, std::int32_t>(
        *this, vm->gold(), +[](V* v, std::int32_t n) {
            if (v->LoyaltyPointsValue)
                v->LoyaltyPointsValue->set_nonLocalizedText(Plus(n));
        });
    BindValue<V, ferrox::StringRef>(
        *this, vm->objectiveName(), +[](V* v, ferrox::StringRef s) {
            if (v->FactionName)
                v->FactionName->set_nonLocalizedText(UpperText(s));
        });
    if (BackgroundButton) {
        auto click =
            EventDelegate::New(System::Action<>::Create<&V::CloseNow>(ferrox::Ref<V>(this)));
        // Kept so that Unwire can take exactly this delegate off the button again.
        _backgroundButtonClick = click;
        EventDelegate::Add(BackgroundButton->OnClickList().Get(), click);
    }
    // Comes last, so the labels and the click are bound before the animation starts.
    BuildAnimationIn();
}

void ObjectiveCompleteView::Unwire() {
    if (BackgroundButton && _backgroundButtonClick)
        EventDelegate::Remove(BackgroundButton->OnClickList().Get(),
                              static_cast<EventDelegate*>(_backgroundButtonClick.Get()));
    // Dropping the delegate makes a second Unwire skip the removal; the next Wire creates a new
    // one.
    _backgroundButtonClick = nullptr;
    FerroxBehaviourView::Unwire();
}

void RegisterObjectivesViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ObjectivesItemView>(image, kObjectivesNamespace);
    ferrox::RegisterClass<ObjectivesItemViewFactory>(image, kObjectivesNamespace);
    ferrox::RegisterClass<ObjectivesView>(image, kObjectivesNamespace);
    ferrox::RegisterClass<ObjectiveCompleteView>(image, kObjectivesNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Objectives
