/*
 * Plays the narrative dialog's phrases as sequences of steps, and registers the factories that
 * create the dialog. Wire binds the view model and starts the first phrase; a tap then advances
 * the view model or, on the last phrase, starts the closing sequence. UpdatePhrase picks its steps
 * from what the previous phrase left in the fields: which panels have been shown, who stood on
 * either side and which side spoke. _animationActive is raised before a sequence starts and holds
 * off taps until SequenceDone clears it. Update copies the materials on a fixed frame, for which
 * the first phrase waits.
 */
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogView.h"

#include "Game/Model/State/Rules/IPlayInfo.h"
#include "UI/Animation/Materials/CustomWidgets.h"
#include "UI/Animation/Materials/MaterialComponents.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"
#include "UI/Framework/GameActions/GameActionKinds.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/Pve/PveViewHelpers.h"
#include "UI/Screens/Pve/StepCards/CardShade.h"
#include "UI/Shell/Common/AssetFactories.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Common/UIStates.h"
#include "UI/Shell/Dialogs/DialogAppearanceFactories.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog {

namespace {
namespace Bindings = UIIoC::Common::Views::Bindings;
namespace GA = ::Vorn::UI::GameActions;
namespace Anim = ::Vorn::UIAnimation;
namespace Shade = Pvp::StepCards;
using namespace ViewHelpers;
using V = NarrativeDialogView;
using ViewRef = ferrox::Ref<NarrativeDialogView>;
using ActionRef = ferrox::Ref<GA::GameAction>;
using CurvesRef = ferrox::Ref<::UIAnimationCurvesBase>;
using ObjectRef = ferrox::Ref<System::Object>;
using GORef = ferrox::Ref<OndraEngine::GameObject>;
using CRef = ferrox::Ref<DI::Container>;

// The building blocks of a phrase's sequence; an unset curve or text adds nothing.
struct Steps {
    ViewRef view;
    // Makes a step that calls a view method when the sequence reaches it, not while the sequence
    // is being built. Work that depends on an earlier step, such as timing a text after Actualize,
    // therefore has to be a step too and not plain code in UpdatePhrase.
    template <void (V::*M)()> ActionRef Call() const {
        return GA::ActionCallCustom::New(GA::ActionCallback::Create<M>(view));
    }
    // Direction 1 brings a panel in or enlarges it, -1 takes that back. An unset curve gives null,
    // which the Add overloads below drop, so results of this go through Add and not straight into
    // a sequence.
    static ActionRef Curves(const CurvesRef& curve, std::int32_t direction) {
        return curve ? ActionRef(GA::ActionCurves::New(curve, direction)) : ActionRef();
    }
    // The start value is the caller's; nothing here reads it from the materials. UpdatePhrase
    // passes 0.5 to 1.0 for the panel that begins to speak and 1.0 to 0.5 for the one that falls
    // silent.
    ActionRef ShadeLeft(float from, float to) const {
        return Shade::ActionCardShadeFactor::New(
            view, Shade::SetShadeFactor::Create<&V::SetLeftShadeFactor>(view), 0.25f, from, to);
    }
    ActionRef ShadeRight(float from, float to) const {
        return Shade::ActionCardShadeFactor::New(
            view, Shade::SetShadeFactor::Create<&V::SetRightShadeFactor>(view), 0.25f, from, to);
    }
};

void Add(GA::ActionSequence& sequence, const ActionRef& action) {
    if (action)
        sequence.Add(action);
}
void Add(GA::ActionAccord& accord, const ActionRef& action) {
    if (action)
        accord.Add(action);
}

// Compares the characters, not the references, so two string objects holding the same id count as
// the same speaker and the panel stays in place.
bool SameId(const ferrox::StringRef& a, const ferrox::StringRef& b) {
    return ferrox::ToUtf8(a.Get()) == ferrox::ToUtf8(b.Get());
}

ferrox::Ref<OndraEngine::Material> CopyOf(const ferrox::Ref<OndraEngine::Material>& source) {
    return source ? Anim::CopyMaterial(source.Get()) : ferrox::Ref<OndraEngine::Material>();
}
} // namespace

// The header's constants are start values for these fields, and the code reads the fields.
// kShadeInitial has no field of its own; Update uses it directly.
NarrativeDialogView::NarrativeDialogView()
    : _shadeBlack(kShadeBlack), _tapToContinueAlpha(kTapToContinueAlpha),
      _printFactor(kPrintFactor) {}

FERROX_DESCRIBE(NarrativeDialogView) {
    VORN_NARRATIVEDIALOGVIEW_FIELDS(FERROX_RECORD_FIELD)
    builder.Def<&NarrativeDialogView::Update>("Update");
}

void NarrativeDialogView::Setup(ObjectRef iconBindingFactory) {
    _iconBindingFactory = std::move(iconBindingFactory);
}

void NarrativeDialogView::SetTapAlphaDim() {
    if (TapToContinueLabel)
        TapToContinueLabel->set_alpha(_tapToContinueAlpha);
}
void NarrativeDialogView::SetTapAlphaFull() {
    if (TapToContinueLabel)
        TapToContinueLabel->set_alpha(1.0f);
}
void NarrativeDialogView::HideLeftText() {
    ShowObjectOf(LeftText.Get(), false);
}
void NarrativeDialogView::HideRightText() {
    ShowObjectOf(RightText.Get(), false);
}
void NarrativeDialogView::ShowLeftText() {
    ShowObjectOf(LeftText.Get(), true);
}
void NarrativeDialogView::ShowRightText() {
    ShowObjectOf(RightText.Get(), true);
}
// Runs as a step after Actualize, since the duration depends on the length of the text then in the
// label. Measured while the sequence is built, it would be that of the previous phrase.
void NarrativeDialogView::TimeLeftTyping() {
    if (LeftTextTyping)
        LeftTextTyping->duration = TypingDuration(
            LeftText ? LeftText->get_nonLocalizedText() : ferrox::StringRef(), _printFactor);
}
void NarrativeDialogView::TimeRightTyping() {
    if (RightTextTyping)
        RightTextTyping->duration = TypingDuration(
            RightText ? RightText->get_nonLocalizedText() : ferrox::StringRef(), _printFactor);
}
// Runs in the middle of a sequence, by which time the view model may have been taken away, hence
// the check.
void NarrativeDialogView::Actualize() {
    if (ferrox::Ref<INarrativeDialogViewModel> vm = get_viewModel())
        vm->ActualizePhrase();
}
// Lets taps through again once the phrase has been played to its end.
void NarrativeDialogView::SequenceDone(ActionRef) {
    _animationActive = false;
}
// Leaves _animationActive set, so a tap that arrives after the closing sequence cannot start it a
// second time.
void NarrativeDialogView::ClosingDone(ActionRef) {
    if (ferrox::Ref<INarrativeDialogViewModel> vm = get_viewModel())
        vm->Close();
}

// Builds and starts the sequence for the view model's current phrase. Wire calls it for the first
// phrase and the next-phrase event for later ones. It does not look at _animationActive itself;
// OnBackgroundTap does that before it advances.
void NarrativeDialogView::UpdatePhrase() {
    const ferrox::Ref<INarrativeDialogViewModel> vm = get_viewModel();
    if (!vm || vm->IsEmpty())
        return;
    const Steps b{ViewRef(this)};
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    // The materials are copied, and both sides set to the initial shade, on the third update. Five
    // frames of waiting put the first shade step after that; started at once, it would find empty
    // lists and its result would then be overwritten.
    if (_isFirst)
        for (int i = 0; i < 5; ++i)
            sequence->Add(GA::ActionWait1Frame::New(b.view));
    sequence->Add(b.Call<&V::SetTapAlphaDim>());
    // The side is read now, while the sequence is built, and decides the steps. The tests below
    // see the fields as the previous phrase left them, because they are updated only after the
    // last step has been added.
    const bool left = vm->isLeft()->get_value();
    if (left) {
        // First appearance on this side: the content is brought up to date and the text hidden
        // before the panel slides in, so the panel does not arrive with a finished speech.
        if (!_leftVisible) {
            sequence->Add(b.Call<&V::Actualize>());
            sequence->Add(b.Call<&V::HideLeftText>());
            Add(*sequence, Steps::Curves(LeftPosition, 1));
            ferrox::Ref<GA::ActionAccord> group = GA::ActionAccord::New();
            Add(*group, Steps::Curves(LeftScale, 1));
            group->Add(b.ShadeLeft(_shadeBlack, 1.0f));
            // The other panel steps back only if it has been shown. One that has not spoken yet
            // was never enlarged or lit.
            if (_rightVisible) {
                Add(*group, Steps::Curves(RightScale, -1));
                group->Add(b.ShadeRight(1.0f, _shadeBlack));
            }
            sequence->Add(group);
        } else if (!_lastLeft) {
            ferrox::Ref<GA::ActionAccord> group = GA::ActionAccord::New();
            Add(*group, Steps::Curves(LeftScale, 1));
            group->Add(b.ShadeLeft(_shadeBlack, 1.0f));
            Add(*group, Steps::Curves(RightScale, -1));
            group->Add(b.ShadeRight(1.0f, _shadeBlack));
            sequence->Add(group);
        }
        if (!_leftVisible) {
            sequence->Add(b.Call<&V::Actualize>());
        } else {
            sequence->Add(b.Call<&V::HideLeftText>());
            // For a new speaker, Actualize stands between sliding out and sliding in, so that
            // portrait and name change while the panel is away. For the same speaker the panel
            // stays and just the text is replaced, hidden meanwhile.
            if (!SameId(_lastLeftId, vm->leftPersonId()->get_value())) {
                Add(*sequence, Steps::Curves(LeftPosition, -1));
                sequence->Add(b.Call<&V::Actualize>());
                Add(*sequence, Steps::Curves(LeftPosition, 1));
            } else {
                sequence->Add(b.Call<&V::Actualize>());
            }
        }
        sequence->Add(b.Call<&V::ShowLeftText>());
        sequence->Add(b.Call<&V::TimeLeftTyping>());
        if (LeftTextTyping)
            sequence->Add(GA::ActionUIAnimation::New(LeftTextTyping));
    } else {
        // The same steps with the sides exchanged; a change to one branch belongs in the other.
        // Example for speakers A left, B right, C left: A slides in and lights up; B slides in
        // while A shrinks and is shaded; for C the sides first exchange size and shade, then the
        // left panel slides out with A and in with C, whose id differs from the one kept in
        // _lastLeftId.
        if (!_rightVisible) {
            sequence->Add(b.Call<&V::Actualize>());
            sequence->Add(b.Call<&V::HideRightText>());
            Add(*sequence, Steps::Curves(RightPosition, 1));
            ferrox::Ref<GA::ActionAccord> group = GA::ActionAccord::New();
            Add(*group, Steps::Curves(RightScale, 1));
            group->Add(b.ShadeRight(_shadeBlack, 1.0f));
            if (_leftVisible) {
                Add(*group, Steps::Curves(LeftScale, -1));
                group->Add(b.ShadeLeft(1.0f, _shadeBlack));
            }
            sequence->Add(group);
        } else if (_lastLeft) {
            ferrox::Ref<GA::ActionAccord> group = GA::ActionAccord::New();
            Add(*group, Steps::Curves(RightScale, 1));
            group->Add(b.ShadeRight(_shadeBlack, 1.0f));
            Add(*group, Steps::Curves(LeftScale, -1));
            group->Add(b.ShadeLeft(1.0f, _shadeBlack));
            sequence->Add(group);
        }
        if (!_rightVisible) {
            sequence->Add(b.Call<&V::Actualize>());
        } else {
            sequence->Add(b.Call<&V::HideRightText>());
            if (!SameId(_lastRightId, vm->rightPersonId()->get_value())) {
                Add(*sequence, Steps::Curves(RightPosition, -1));
                sequence->Add(b.Call<&V::Actualize>());
                Add(*sequence, Steps::Curves(RightPosition, 1));
            } else {
                sequence->Add(b.Call<&V::Actualize>());
            }
        }
        sequence->Add(b.Call<&V::ShowRightText>());
        sequence->Add(b.Call<&V::TimeRightTyping>());
        if (RightTextTyping)
            sequence->Add(GA::ActionUIAnimation::New(RightTextTyping));
    }
    // The last step, after the typing: the label brightens as taps begin to count again.
    sequence->Add(b.Call<&V::SetTapAlphaFull>());

    // The group is made active before the sequence starts, so its steps work on an active panel.
    // Wire has put the position curves at their start, which is where a new panel waits for its
    // slide.
    if (left) {
        SetActive(LeftGroup, true);
        _leftVisible = true;
    } else {
        SetActive(RightGroup, true);
        _rightVisible = true;
    }
    // Both ids are kept whichever side speaks, so the next phrase is compared with what the view
    // model reported for that side at this one.
    _lastLeftId = vm->leftPersonId()->get_value();
    _lastRightId = vm->rightPersonId()->get_value();
    _lastLeft = left;
    _isFirst = false;
    // Set before Start: if the sequence finished inside that call, SequenceDone would run first
    // and a flag set afterwards would stay up, ignoring taps for good. _sequence keeps a reference
    // to the running sequence beyond this method.
    _animationActive = true;
    sequence->add_OnFinish(GA::GameActionHandler::Create<&V::SequenceDone>(b.view));
    _sequence = sequence;
    sequence->Start();
}

void NarrativeDialogView::OnBackgroundTap() {
    const ferrox::Ref<INarrativeDialogViewModel> vm = get_viewModel();
    // A phrase can be neither skipped nor hurried, nor the closing repeated.
    if (!vm || _animationActive)
        return;
    // Advance does not play anything from here; the next phrase starts when the view model raises
    // the event that Wire connected to UpdatePhrase.
    if (vm->isLastPhrase()->get_value())
        FinishDialog();
    else
        vm->Advance();
}

// Plays the panels out in two groups, one after the other, and closes the view model from
// ClosingDone when the sequence has finished, not before, so the dialog stays up while they leave.
void NarrativeDialogView::FinishDialog() {
    SetActive(TapToContinueGroup, false);
    const Steps b{ViewRef(this)};
    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    ferrox::Ref<GA::ActionAccord> out = GA::ActionAccord::New();
    // Only the panel that spoke last is enlarged and lit, so it alone is shrunk and shaded. With
    // _lastLeft set, that is LeftScale backwards and the left shade from 1.0 to 0.5.
    Add(*out, Steps::Curves(_lastLeft ? LeftScale : RightScale, -1));
    out->Add(_lastLeft ? b.ShadeLeft(1.0f, _shadeBlack) : b.ShadeRight(1.0f, _shadeBlack));
    sequence->Add(out);
    ferrox::Ref<GA::ActionAccord> away = GA::ActionAccord::New();
    Add(*away, Steps::Curves(LeftPosition, -1));
    Add(*away, Steps::Curves(RightPosition, -1));
    sequence->Add(away);
    _animationActive = true;
    sequence->add_OnFinish(GA::GameActionHandler::Create<&V::ClosingDone>(b.view));
    _sequence = sequence;
    sequence->Start();
}

// Reaches the widgets that OverrideMaterials has listed; before the third update the lists are
// empty and a call changes nothing. Either of a widget's two materials may be null and is then
// passed over.
void NarrativeDialogView::SetShade(const ferrox::Ref<WidgetList>& list, float factor) {
    if (!list)
        return;
    const ferrox::StringRef name = ferrox::NewString("_Factor");
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        auto* widget = dynamic_cast<Anim::IOverridableMaterial*>((*list)[i].Get());
        if (!widget)
            continue;
        if (ferrox::Ref<OndraEngine::Material> drawn = widget->get_dynamicMaterial())
            drawn->SetFloat(name.Get(), factor);
        if (ferrox::Ref<OndraEngine::Material> over = widget->get_overrideMaterial())
            over->SetFloat(name.Get(), factor);
    }
}
void NarrativeDialogView::SetLeftShadeFactor(float factor) {
    SetShade(_leftMaterials, factor);
}
void NarrativeDialogView::SetRightShadeFactor(float factor) {
    SetShade(_rightMaterials, factor);
}

// Gives the widgets under root their own material copies and lists the widgets for SetShade. Both
// sides start from the same RewardMaterial, so without separate copies shading one panel would
// shade the other as well. Each call appends to the list, so it should run once per Wire.
void NarrativeDialogView::OverrideMaterials(const GORef& root,
                                            const ferrox::Ref<WidgetList>& list) {
    if (!root || !list)
        return;
    auto apply = [&](auto widgets, const ferrox::Ref<OndraEngine::Material>& source) {
        if (!widgets)
            return;
        for (std::int32_t i = 0; i < widgets.Length(); ++i) {
            auto& widget = widgets[i];
            if (!widget)
                continue;
            ferrox::Ref<OndraEngine::Material> copy = CopyOf(source);
            // The copy brings the source's main texture with it; the widget's own has to be put
            // back before the copy is assigned, or the widget would show the wrong picture.
            if (copy)
                if (ferrox::Ref<OndraEngine::Material> drawn = widget->get_dynamicMaterial())
                    copy->set_mainTexture(drawn->get_mainTexture().Get());
            // Without a source material this assigns null, yet the widget is still listed, and
            // SetShade can then work on its dynamic material alone.
            widget->set_overrideMaterial(copy);
            list->Add(ObjectRef(widget.Get()));
        }
    };
    apply(root->GetComponentsInChildren<Anim::UISpriteCustom>(false), RewardMaterial);
    apply(root->GetComponentsInChildren<Anim::UITextureCustom>(false), RewardMaterial);
    apply(root->GetComponentsInChildren<Anim::UILabelCustom>(false), RewardMaterialText);
}

// Counts the widgets listed for one side: 0 before Wire has made the lists and until the third
// update has filled them.
std::int32_t NarrativeDialogView::OverriddenCount(bool left) {
    const ferrox::Ref<WidgetList>& list = left ? _leftMaterials : _rightMaterials;
    return list ? list->Count() : 0;
}

void NarrativeDialogView::Update() {
    // Holds the view for the length of the call, since Close below may lead to its last other
    // reference being dropped.
    const ViewRef keep(this);
    Base::Update();
    if (_closePending) {
        // A dialog without phrases leaves on its first update, outside the state's entry.
        _closePending = false;
        if (ferrox::Ref<INarrativeDialogViewModel> vm = get_viewModel())
            vm->Close();
        return;
    }
    // The count starts at 0 in Wire and rises at the end of an update, so the updates see 0, 1, 2
    // and this runs on the third one, once per Wire. The shade comes after the copying because it
    // needs the filled lists.
    if (_frameCount == 2) {
        OverrideMaterials(LeftGroup, _leftMaterials);
        OverrideMaterials(RightGroup, _rightMaterials);
        SetLeftShadeFactor(kShadeInitial);
        SetRightShadeFactor(kShadeInitial);
    }
    ++_frameCount;
}

// Resets the state, binds the view model and starts the first phrase. It uses the view model
// without a check, so one must have been set.
void NarrativeDialogView::Wire() {
    const ViewRef self(this);
    const ferrox::Ref<INarrativeDialogViewModel> vm = get_viewModel();
    _isFirst = true;
    _frameCount = 0;
    _animationActive = false;
    _leftVisible = _rightVisible = _lastLeft = false;
    _lastLeftId = ferrox::NewString("");
    _lastRightId = ferrox::NewString("");
    // New lists on each wiring, so widgets from an earlier one are not listed twice.
    _leftMaterials = WidgetList::New();
    _rightMaterials = WidgetList::New();
    SetTapAlphaDim();
    // The curves collect their elements before the two position curves are sampled. Sampling at 0
    // places both panels at the start of their slide, from where direction 1 brings them in.
    for (const CurvesRef* c :
         {&LeftAlpha, &LeftPosition, &LeftScale, &RightAlpha, &RightPosition, &RightScale})
        if (*c)
            (*c)->CollectElements();
    if (LeftPosition)
        LeftPosition->Sample(0.0f);
    if (RightPosition)
        RightPosition->Sample(0.0f);
    BindPicture<UIIoC::Game::Common::Asset::AgentIconBindingFactory>(
        *this, _iconBindingFactory, vm->leftIcon().Object(), LeftImage, "dossier");
    Bind<V, ferrox::StringRef>(
        *this, vm->leftText(), +[](V* v, ferrox::StringRef t) { SetText(v->LeftText, t); });
    Bind<V, ferrox::StringRef>(
        *this, vm->leftName(), +[](V* v, ferrox::StringRef t) { SetText(v->LeftName, t); });
    BindPicture<UIIoC::Game::Common::Asset::AgentIconBindingFactory>(
        *this, _iconBindingFactory, vm->rightIcon().Object(), RightImage, "dossier");
    Bind<V, ferrox::StringRef>(
        *this, vm->rightText(), +[](V* v, ferrox::StringRef t) { SetText(v->RightText, t); });
    Bind<V, ferrox::StringRef>(
        *this, vm->rightName(), +[](V* v, ferrox::StringRef t) { SetText(v->RightName, t); });
    if (BackgroundButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            BackgroundButton, System::Action<>::Create<&V::OnBackgroundTap>(self)));
    vm->add_OnNextPhrase(System::Action<>::Create<&V::UpdatePhrase>(self));
    // Closing is left to the next Update through the flag. The event is already connected by now,
    // but UpdatePhrase returns at once for an empty dialog.
    if (vm->IsEmpty()) {
        _closePending = true;
        return;
    }
    UpdatePhrase();
}

// The action is created anew, so removal relies on actions with the same method and view being
// equal. It is done before the base class unwires, while get_viewModel still returns the model
// that was connected.
void NarrativeDialogView::Unwire() {
    if (ferrox::Ref<INarrativeDialogViewModel> vm = get_viewModel())
        vm->remove_OnNextPhrase(System::Action<>::Create<&V::UpdatePhrase>(ViewRef(this)));
    Base::Unwire();
}

// ---- the registration

namespace {
using System::Runtime::CompilerServices::Capture;
using System::Runtime::CompilerServices::Closure;
using Tarnwick::Game::Model::Rules::IPlayInfo;

// Joins two factories into the dialog's state: one turns the show event into a view model, the
// other turns that view model into an appearance. Captured values are fetched by position,
// container at 0 and onClose at 1, so the order in Capture must match the Get calls.
ObjectRef MakeState(DI::Container* c, CloseAction onClose) {
    auto models = Common::StartedViewModelFactory::Bind(
        Capture(CRef(c), onClose), [](Closure* k, ObjectRef evt) -> ObjectRef {
            auto* show = dynamic_cast<EvtShowNarrativeDialog*>(evt.Get());
            if (!show)
                ferrox::RaiseNullReference();
            // Wraps onClose so that the view model can always invoke its close action: without an
            // onClose the wrapper does nothing. The extra reference keeps the action alive while
            // it runs.
            auto close = System::Action<>::Bind(
                Capture(ObjectRef(k->Get<System::Object>(1))), [](Closure* a) {
                    if (auto* then = static_cast<System::Action<>*>(a->Get<System::Object>(0)))
                        ferrox::Ref<System::Action<>>(then)->Invoke();
                });
            return k->Get<DI::Container>(0)
                ->Resolve<NarrativeDialogRegistration::ViewModelFactory>()
                ->Invoke(show->dialogRef, close);
        });
    auto appearances = Common::ViewAppearanceFactory::Bind(
        CRef(c), [](DI::Container* c, ObjectRef vm) -> ObjectRef {
            return c->Resolve<NarrativeDialogRegistration::AppearanceFactory>()->Invoke(
                ferrox::Ref<INarrativeDialogViewModel>(
                    dynamic_cast<INarrativeDialogViewModel*>(vm.Get())));
        });
    return Common::StartableUIState::New<EvtShowNarrativeDialog>(models, appearances);
}

// Gets the dialog's object by name, hands the view what it needs and wraps the object in a stacked
// appearance. A missing object and an object without the view component end in the same exception.
AppearanceRef MakeAppearance(DI::Container* c, ferrox::Ref<INarrativeDialogViewModel> vm) {
    GORef go = c->Resolve<OndraEngine::GameObject>(ferrox::NewString("NarrativeDialogView"));
    ferrox::Ref<NarrativeDialogView> view =
        go ? go->GetComponent<NarrativeDialogView>() : ferrox::Ref<NarrativeDialogView>();
    if (!view)
        ferrox::Throw<System::NullReferenceException>(
            "Prefab 'NarrativeDialogView' does not contain component of type "
            "'NarrativeDialogView'");
    // Setup comes before the view model is set, because Wire passes the icon factory on to the
    // portrait bindings.
    view->Setup(c->TryResolve<UIIoC::Game::Common::Asset::AgentIconBindingFactory>());
    view->set_viewModel(std::move(vm));
    return c->Resolve<UIIoC::Game::Common::TweenedStackedDialogAppearanceFactory>()->Invoke(go);
}
} // namespace

FERROX_DESCRIBE(NarrativeDialogViewsRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
namespace NarrativeDialogRegistration {
VORN_DESCRIBE_SHELL_DELEGATE(ViewModelFactory)
VORN_DESCRIBE_SHELL_DELEGATE(AppearanceFactory)
} // namespace NarrativeDialogRegistration

// Registers factories, not finished objects: the view model's play info is resolved when a dialog
// is made, not here.
void NarrativeDialogViewsRegistration::Register(DI::Container* container) {
    const CRef c(container);
    c->Register<NarrativeDialogUIStateFactory>(
        [](CRef c) { return NarrativeDialogUIStateFactory::Bind(c, &MakeState); });
    c->Register<NarrativeDialogRegistration::ViewModelFactory>([](CRef c) {
        return NarrativeDialogRegistration::ViewModelFactory::Bind(
            c,
            [](DI::Container* c, PveDialogRefRef dialog,
               CloseAction onClose) -> ferrox::Ref<INarrativeDialogViewModel> {
                return NarrativeDialogViewModel::New(c->Resolve<IPlayInfo>(), std::move(dialog),
                                                     std::move(onClose));
            });
    });
    c->Register<NarrativeDialogRegistration::AppearanceFactory>([](CRef c) {
        return NarrativeDialogRegistration::AppearanceFactory::Bind(c, &MakeAppearance);
    });
    // The name under which MakeAppearance asks for the object is the same as the prefab's name
    // here; renaming one side alone breaks the lookup.
    c->Register<OndraEngine::GameObject>(
        ferrox::NewString("NarrativeDialogView"), [](CRef c) -> GORef {
            return UIIoC::Game::Common::RegistrationDetail::Instantiate(
                *c, ferrox::NewString("NarrativeDialogView").Get());
        });
}

void RegisterNarrativeDialogViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<NarrativeDialogView>(image, kNarrativeDialogNamespace);
    // Scripts know them as nested in the registration.
    ferrox::RegisterClass<NarrativeDialogRegistration::ViewModelFactory>(
        image, kNarrativeDialogNamespace, "NarrativeDialogRegistration/ViewModelFactory");
    ferrox::RegisterClass<NarrativeDialogRegistration::AppearanceFactory>(
        image, kNarrativeDialogNamespace, "NarrativeDialogRegistration/AppearanceFactory");
    ferrox::RegisterClass<NarrativeDialogViewsRegistration>(image, kNarrativeDialogNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog
