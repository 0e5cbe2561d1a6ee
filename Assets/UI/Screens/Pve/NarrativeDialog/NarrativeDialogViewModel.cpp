/*
 * Plays a scripted dialog one phrase at a time, splitting each step in two. New subscribes to the
 * play rules and selects phrase 0 silently; Advance then selects the next phrase, updates that
 * side's speaker id at once, signals the change and invokes OnNextPhrase. The name, icon and text
 * getters read _leftPhrase and _rightPhrase, which stay unchanged until ActualizePhrase copies
 * _currentPhrase into its side. Close runs the close action at most once, and OnDestroyed undoes
 * the subscription made in New.
 */
#include "UI/Screens/Pve/NarrativeDialog/NarrativeDialogViewModel.h"

#include "Game/Model/Reference/Pve/PveRefs.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog {

namespace {
namespace M = ::Vorn::Tarnwick::Game::Model;
using VMRef = ferrox::Ref<NarrativeDialogViewModel>;
// Replaces a null reference, so the readers below return a usable string for a phrase or actor
// that lacks the value.
ferrox::StringRef PhraseText(const ferrox::StringRef& text) {
    return text ? text : ferrox::NewString("");
}
} // namespace

// With the default factor of 0.03, a text of 40 units takes 1.2 seconds; a null text takes 0.
float TypingDuration(const ferrox::StringRef& text, float printFactor) {
    return printFactor * static_cast<float>(text ? text->GetLength() : 0);
}

FERROX_DESCRIBE(INarrativeDialogViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(NarrativeDialogViewModel) {
    // The same list declares these fields in the header, so a field added there is both declared
    // and recorded.
    VORN_NARRATIVEDIALOGVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, ActualizePhrase);
    FERROX_METHOD(builder, Advance);
    FERROX_METHOD(builder, Close);
}
NarrativeDialogViewModel::NarrativeDialogViewModel() = default;
NarrativeDialogViewModel::~NarrativeDialogViewModel() = default;

// Builds a ready view model: the id holders and the index must be set before the NextPhrase call
// at the end, which uses them.
VMRef NarrativeDialogViewModel::New(ferrox::Ref<System::Object> info, PveDialogRefRef dialog,
                                    ferrox::Ref<System::Action<>> onClose) {
    // The cast yields null both for a null info and for an object of another type, so either case
    // ends in the same exception.
    auto* rules = dynamic_cast<M::Rules::PlayRules*>(info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    VMRef vm = ferrox::New<NarrativeDialogViewModel>();
    vm->_leftPersonId =
        UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>::New(ferrox::NewString(""));
    vm->_rightPersonId =
        UIIoC::Common::ViewModels::ValueHolder<ferrox::StringRef>::New(ferrox::NewString(""));
    // Starts with an action that does nothing, so there is something to invoke before a handler is
    // added.
    vm->OnNextPhrase = System::Action<>::Static([] {});
    vm->_info = ferrox::Ref<M::Rules::PlayRules>(rules);
    vm->_dialogRef = std::move(dialog);
    vm->_onClose = std::move(onClose);
    rules->add_OnSomeStateChanged(
        System::Action<>::Create<&NarrativeDialogViewModel::HandleStateChanged>(vm));
    // One before the first phrase, because NextPhrase increments before it reads: -1 becomes 0.
    vm->_currentPhraseIndex = -1;
    // This branch just logs; neither Close nor _onClose is called during construction.
    if (vm->IsEmpty())
        OndraEngine::Debug::LogWarning(
            ferrox::NewString(
                ("Narrative dialog " +
                 (vm->_dialogRef && vm->_dialogRef->id ? ferrox::ToUtf8(vm->_dialogRef->id.Get())
                                                       : std::string("(none)")) +
                 " has no phrase to play; it closes at once")
                    .c_str())
                .Get());
    // Without notification, the first speaker id is set but no phrase is shown yet: both sides
    // stay null until ActualizePhrase is called.
    vm->NextPhrase(false);
    return vm;
}

void NarrativeDialogViewModel::OnDestroyed() {
    // Serves as the delegate's target and holds a reference to this object until the base call has
    // returned.
    VMRef keep(this);
    // Removal uses a new delegate with the same target and method as the one added in New, so the
    // two must be kept in step.
    _info->remove_OnSomeStateChanged(
        System::Action<>::Create<&NarrativeDialogViewModel::HandleStateChanged>(keep));
    BaseViewModel::OnDestroyed();
}

void NarrativeDialogViewModel::add_OnNextPhrase(ferrox::Ref<System::Action<>> handler) {
    OnNextPhrase = ferrox::corlib::Combine(OnNextPhrase, handler);
}
void NarrativeDialogViewModel::remove_OnNextPhrase(ferrox::Ref<System::Action<>> handler) {
    OnNextPhrase = ferrox::corlib::Remove(OnNextPhrase, handler);
}

// A null dialog and a null phrase list both count as zero, which lets IsEmpty and NextPhrase work
// without null checks of their own.
std::int32_t NarrativeDialogViewModel::PhraseCount() {
    return _dialogRef && _dialogRef->phrases ? _dialogRef->phrases->Count() : 0;
}
bool NarrativeDialogViewModel::IsEmpty() {
    return PhraseCount() == 0;
}

// With three phrases the index runs 0, 1, 2; a further call makes it 3 and returns, leaving
// _currentPhrase on the last phrase and sending no signal. In an empty dialog the first call moves
// -1 to 0, which is already past the end.
void NarrativeDialogViewModel::NextPhrase(bool notify) {
    const std::int32_t previous = _currentPhraseIndex;
    _currentPhraseIndex = previous + 1;
    // Past the end (and any index of an empty dialog) changes nothing else.
    if ((previous >= 0 && _currentPhraseIndex >= PhraseCount()) ||
        _currentPhraseIndex >= PhraseCount())
        return;
    _currentPhrase = _dialogRef->phrases->get_Item(_currentPhraseIndex);
    // A null entry still uses up its index and clears _currentPhrase, but changes no speaker and
    // notifies nobody; the next Advance moves on from it.
    if (!_currentPhrase)
        return;
    (_currentPhrase->isLeft ? _leftPersonId : _rightPersonId)
        ->set_value(PhraseText(_currentPhrase->actorId));
    if (notify) {
        // The signal goes out before the handlers run. The local copy keeps the action alive even
        // if a handler changes OnNextPhrase meanwhile.
        SignalStuffThatChanged();
        if (ferrox::Ref<System::Action<>> next = OnNextPhrase)
            next->Invoke();
    }
}

void NarrativeDialogViewModel::Advance() {
    NextPhrase(true);
}

// Replaces the phrase on the speaking side and leaves the other side's last phrase in place.
// Calling it again before Advance assigns the same phrase.
void NarrativeDialogViewModel::ActualizePhrase() {
    if (!_currentPhrase)
        return;
    (_currentPhrase->isLeft ? _leftPhrase : _rightPhrase) = _currentPhrase;
    SignalStuffThatChanged();
}

void NarrativeDialogViewModel::Close() {
    if (_closed)
        return;
    // Set before the action is invoked, so a Close call made from inside that action returns at
    // once.
    _closed = true;
    if (ferrox::Ref<System::Action<>> onClose = _onClose)
        onClose->Invoke();
}

ferrox::StringRef NarrativeDialogViewModel::ReadLeftName() {
    return _leftPhrase && _leftPhrase->actor ? PhraseText(_leftPhrase->actor->get_name())
                                             : PhraseText(nullptr);
}
ferrox::StringRef NarrativeDialogViewModel::ReadLeftIcon() {
    return _leftPhrase && _leftPhrase->actor ? PhraseText(_leftPhrase->actor->icon)
                                             : PhraseText(nullptr);
}
// Needs just the phrase: a line without an actor still shows its text, while name and icon fall
// back.
ferrox::StringRef NarrativeDialogViewModel::ReadLeftText() {
    return _leftPhrase ? PhraseText(_leftPhrase->get_text()) : PhraseText(nullptr);
}
ferrox::StringRef NarrativeDialogViewModel::ReadRightName() {
    return _rightPhrase && _rightPhrase->actor ? PhraseText(_rightPhrase->actor->get_name())
                                               : PhraseText(nullptr);
}
ferrox::StringRef NarrativeDialogViewModel::ReadRightIcon() {
    return _rightPhrase && _rightPhrase->actor ? PhraseText(_rightPhrase->actor->icon)
                                               : PhraseText(nullptr);
}
ferrox::StringRef NarrativeDialogViewModel::ReadRightText() {
    return _rightPhrase ? PhraseText(_rightPhrase->get_text()) : PhraseText(nullptr);
}
// Follows the selected phrase, not the shown one, so it can change sides before ActualizePhrase is
// called. With no phrase selected it answers left.
bool NarrativeDialogViewModel::ReadIsLeft() {
    return _currentPhrase ? _currentPhrase->isLeft : true;
}
// The comparison is >= so that it stays true past the end: with three phrases, indexes 2 and 3
// both qualify. An empty dialog gives 0 >= -1, also true.
bool NarrativeDialogViewModel::ReadIsLastPhrase() {
    return _currentPhraseIndex >= PhraseCount() - 1;
}

// Each getter wraps its reader in a delegate bound to this object. The two person ids need no such
// getter because they return their holders directly.
#define VORN_NARRATIVE_CACHED(Type_, Getter_, Reader_)                                             \
    Readable<Type_> NarrativeDialogViewModel::Getter_() {                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&NarrativeDialogViewModel::Reader_>(VMRef(this)));         \
    }
VORN_NARRATIVE_CACHED(ferrox::StringRef, leftName, ReadLeftName)
VORN_NARRATIVE_CACHED(ferrox::StringRef, leftIcon, ReadLeftIcon)
VORN_NARRATIVE_CACHED(ferrox::StringRef, leftText, ReadLeftText)
VORN_NARRATIVE_CACHED(ferrox::StringRef, rightName, ReadRightName)
VORN_NARRATIVE_CACHED(ferrox::StringRef, rightIcon, ReadRightIcon)
VORN_NARRATIVE_CACHED(ferrox::StringRef, rightText, ReadRightText)
VORN_NARRATIVE_CACHED(bool, isLeft, ReadIsLeft)
VORN_NARRATIVE_CACHED(bool, isLastPhrase, ReadIsLastPhrase)
#undef VORN_NARRATIVE_CACHED

void RegisterNarrativeDialogClasses(ferrox::Image& image) {
    ferrox::RegisterClass<INarrativeDialogViewModel>(image, kNarrativeDialogNamespace);
    ferrox::RegisterClass<NarrativeDialogViewModel>(image, kNarrativeDialogNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve::NarrativeDialog
