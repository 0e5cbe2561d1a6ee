/*
 * Two alliance screens are built here, one for founding an alliance and one for renaming it. Typed
 * text flows from the view's inputs into text holders on the view model, whose change events
 * trigger a signal, and bound readers feed validity, cost and limits back to the widgets. On
 * submission a view model checks gold first, then the entries, and sends the order while m_Block
 * is held. The answer callbacks and OnDestroyed release that block. The registrations at the end
 * tie services, view model, view and title together as named UI states.
 */
#include "UI/Screens/AllianceNew/AllianceEditors.h"

#include "ClientKit/Reference/IReference.h"
#include "Game/Model/Enums/ModelEnums.h"
#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/IPlayOrders.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Model/Reference/Alliances/AllianceRefs.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Localization/Strings.h"
#include "Services/Events/GameEvents.h"
#include "Services/Profanity/ProfanityFilter.h"
#include "UI/Framework/ViewModels/Fsm/Fsm.h"
#include "UI/Framework/Views/Bindings/ReadableBinding.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Shell/Common/RegistrationTools.h"
#include "UI/Shell/Navigation/NavigationCommands.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/corlib/System/Strings.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace {
using CRef = ferrox::Ref<DI::Container>;
using ObjectRef = ferrox::Ref<System::Object>;
using CreateRef = ferrox::Ref<CreateAllianceViewModel>;
using RenameRef = ferrox::Ref<EditAllianceNameViewModel>;
using Tarnwick::Game::Model::Rules::PlayRules;
using AllianceRules = ::Vorn::Tarnwick::Game::Model::Alliances::Rules::AllianceRules;
namespace Terms = ::Vorn::Tarnwick::Game::Model::Alliances::Terms;
using Localization::Strings;
namespace Tools = Common::RegistrationTools;
using UIIoC::Common::Views::Bindings::ReadableBinding;
using UIIoC::Common::Views::Bindings::UIButtonBinding;
using Label = ::Vorn::Tarnwick::UIIoC::Common::Localization::LabelLocalization;
using TextInput = UIIoC::Common::Views::Bindings::UIInputBinding<ferrox::Ref<System::String>>;

// Any Unicode white space, as the typed names are trimmed of.
bool IsBlank(char16_t c) {
    return System::CharInfo::IsWhiteSpace(c);
}

// The filter arrives as a plain object and is used only if it really is a
// Services::ProfanityFilter. A null filter, or one of another type, makes this return false, so no
// name is refused on this ground.
bool IsProfane(System::Object* filter, const ferrox::StringRef& name) {
    auto* profanity = dynamic_cast<Services::ProfanityFilter*>(filter);
    return profanity && profanity->HasProfanities(name, true);
}

// The text is set as non-localized, because it is already final: a number or an alliance name and
// not a string key. A label that is not assigned is skipped.
void SetEditorText(const ferrox::Ref<Label>& label, const std::string& text) {
    if (label)
        label->set_nonLocalizedText(ferrox::NewString(text));
}
// Null becomes an empty string, so callers can join the result with other text without testing it
// first.
std::string EditorUtf8(const System::String* text) {
    return text ? ferrox::ToUtf8(text) : std::string();
}
// Stands in where a message dialog wants a callback but nothing has to follow when it is
// dismissed.
ferrox::Ref<System::Action<>> Nothing() {
    return System::Action<>::Static([] {});
}
void InvokeEditorAction(const ferrox::Ref<System::Action<>>& action) {
    if (action)
        action->Invoke();
}
// D is resolved when the action is invoked, not when it is made. The view model can therefore be
// built before the navigation command exists, and each invocation asks the container again.
template <class D> ferrox::Ref<System::Action<>> EditorLater(DI::Container* c) {
    return System::Action<>::Bind(CRef(c), [](DI::Container* c) { c->Resolve<D>()->Invoke(); });
}
// An identity converter for text inputs: what is typed reaches the view model unchanged. Trimming
// and escaping are left to the moment of sending, so the field does not alter under the user's
// cursor.
TextInput::ToText* Same() {
    // Made once and held by the static reference, which is what keeps the raw pointer returned
    // below valid after the call.
    static const ferrox::Ref<TextInput::ToText> same =
        TextInput::ToText::Static([](ferrox::Ref<System::String> s) { return s; });
    return same.Get();
}
} // namespace

namespace AllianceNames {

// Yields a new string and never null. White space inside the name stays: "  Red Fox " becomes "Red
// Fox", while a text of three spaces becomes "". Validation and sending both go through this, so
// the name that was checked is the name that is sent.
ferrox::StringRef Trimmed(const System::String* text) {
    if (!text)
        return ferrox::NewString("");
    std::u16string_view view = text->View();
    // Only the view shrinks here; the characters are copied once, at the return. The empty test
    // must come before front() and back(), since a text of nothing but white space shrinks to
    // nothing.
    while (!view.empty() && IsBlank(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && IsBlank(view.back()))
        view.remove_suffix(1);
    return ferrox::NewStringUtf16(std::u16string(view));
}

// Looks for the two characters backslash and n, not for a real line break. A description with a
// real break passes here and is turned into that pair later by EscapeBreaks.
bool HasEscapedBreak(const System::String* text) {
    return text && text->View().find(u"\\n") != std::u16string_view::npos;
}

// Each line feed becomes the two characters backslash and n, so "a", line feed, "b" grows from
// three units to four. Other characters, carriage returns included, are copied as they are, and
// null gives an empty string. The mapping can be undone only because ReadNameIsValid refuses
// descriptions that already hold the pair.
ferrox::StringRef EscapeBreaks(const System::String* text) {
    std::u16string out;
    if (text)
        for (char16_t c : text->View()) {
            if (c == u'\n')
                out += u"\\n";
            else
                out += c;
        }
    return ferrox::NewStringUtf16(out);
}

} // namespace AllianceNames

// ---- founding

FERROX_DESCRIBE(ICreateAllianceViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(CreateAllianceViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    // The field list macro applies the recorder to its own entries, so the fields need no lines
    // here, whereas the methods below are named one by one.
    VORN_CREATEALLIANCEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, CreateAlliance);
    FERROX_METHOD(builder, NextBanner);
    FERROX_METHOD(builder, PrevBanner);
    FERROX_METHOD(builder, ReadAllianceBanner);
    FERROX_METHOD(builder, ReadAllianceCreationCost);
    FERROX_METHOD(builder, ReadNameIsValid);
    FERROX_METHOD(builder, ReadMaxNameLength);
    FERROX_METHOD(builder, HandleTextChanged);
    FERROX_METHOD(builder, HandleCreated);
    FERROX_METHOD(builder, HandleCreateFailed);
}

// The four services the screen cannot work without are cast to their types first, and a null or
// wrongly typed one throws before any view model exists. The others are stored unchecked, which is
// why their later uses test for null.
CreateRef CreateAllianceViewModel::New(const CreateAllianceServices& s) {
    auto* reference = dynamic_cast<ClientKit::Reference::IReference*>(s.reference.Get());
    if (!reference)
        ferrox::corlib::ThrowArgumentNull("reference");
    auto* rules = dynamic_cast<PlayRules*>(s.info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    if (!dynamic_cast<Tarnwick::Game::Play::IPlayOrders*>(s.playOrders.Get()))
        ferrox::corlib::ThrowArgumentNull("playOrders");
    auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(s.digest.Get());
    if (!digest)
        ferrox::corlib::ThrowArgumentNull("digest");
    CreateRef vm = ferrox::New<CreateAllianceViewModel>();
    // Both texts start as null rather than empty, so the readers have to accept null:
    // ReadNameIsValid answers false for such a name, and HasEscapedBreak and EscapeBreaks take a
    // null description.
    vm->_allianceDisplayName = TextHolder::New(nullptr);
    vm->_allianceDescription = TextHolder::New(nullptr);
    vm->_bannerNum = -1;
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_playOrders = s.playOrders;
    vm->_digest = s.digest;
    vm->_profanityFilter = s.profanityFilter;
    vm->_navigateToAllianceLandingPage = s.landingPage;
    vm->_messageDialog = s.messageDialog;
    vm->_notEnoughHCCommand = s.notEnoughHC;
    vm->_enableScreenCommand = s.enableScreen;
    vm->_gameEvents = s.gameEvents;
    // Taken once, at construction. The name checks and the length limit use this object for as
    // long as the view model lives.
    vm->_allianceInfo = digest->GetInfo();
    vm->_banners = System::Collections::Generic::List<ferrox::StringRef>::New();
    // A configuration without banners founds alliances without one (the banner sent is null).
    try {
        auto banners =
            reference
                ->GetAll<::Vorn::Tarnwick::Game::Model::Reference::Alliances::AllianceBannerRef>();
        // A null list ends the loop at once and leaves no banners to choose from.
        for (std::int32_t i = 0; banners && i < banners->Count(); ++i)
            vm->_banners->Add((*banners)[i]->icon);
    } catch (const ferrox::ScriptException&) {
        // An exception may come after some icons were added. Clearing them means the choice offers
        // either the full set or none, not a part of it.
        vm->_banners->Clear();
    }
    // Index 0 is set even when the list is empty; ReadAllianceBanner then finds it out of range
    // and returns null.
    vm->_bannerNum = 0;
    // One handler serves both texts. It is attached after the fields are filled, and OnDestroyed
    // has to detach it from both holders.
    auto changed = System::Action<>::Create<&CreateAllianceViewModel::HandleTextChanged>(vm);
    vm->_allianceDisplayName->add_onValueChanged(changed);
    vm->_allianceDescription->add_onValueChanged(changed);
    return vm;
}

// The description matters here as much as the name, because ReadNameIsValid looks at both.
void CreateAllianceViewModel::HandleTextChanged() {
    SignalStuffThatChanged();
}

// The range test covers an empty banner list, for which every index is out of range. The null it
// returns is also what CreateAlliance then sends as the banner.
ferrox::StringRef CreateAllianceViewModel::ReadAllianceBanner() {
    if (_bannerNum < 0 || _bannerNum >= _banners->Count())
        return nullptr;
    return (*_banners)[_bannerNum];
}
std::int32_t CreateAllianceViewModel::ReadAllianceCreationCost() {
    return _info->GetAllianceCreationCostHC();
}
// Decides for the whole form and not for the name alone. The one typed name has to pass as
// alliance id and as display name, then the profanity filter, and the description must not hold an
// escaped break. CreateAlliance asks this again before it sends, so the button state and the
// sending rule cannot drift apart.
bool CreateAllianceViewModel::ReadNameIsValid() {
    ferrox::StringRef name = _allianceDisplayName->get_value();
    if (!name || name->GetLength() == 0 || !_allianceInfo)
        return false;
    // The length test above sees the raw text, so a name of spaces gets past it, is trimmed to ""
    // here and is left for the validators to judge.
    ferrox::StringRef trimmed = AllianceNames::Trimmed(name.Get());
    if (_allianceInfo->ValidateAllianceId(trimmed) != ValidationResult::Passed)
        return false;
    if (_allianceInfo->ValidateDisplayName(trimmed) != ValidationResult::Passed)
        return false;
    if (IsProfane(_profanityFilter.Get(), trimmed))
        return false;
    // A typed backslash-n would come back as a line break: refused rather than changed.
    return !AllianceNames::HasEscapedBreak(_allianceDescription->get_value().Get());
}
std::int32_t CreateAllianceViewModel::ReadMaxNameLength() {
    // The digest's rules and its information are the same object.
    return _allianceInfo ? _allianceInfo->GetMaxAllianceIdLength() : 0;
}

// Writes the public accessor that wraps a Read method as a cached readable. Name_ is what the view
// binds to and Read_ is what computes the value. The macro serves both view models and is
// undefined after the last use, so new accessors belong above that point.
#define VORN_EDIT_CACHED(Class_, Type_, Name_, Read_)                                              \
    EditReadable<Type_> Class_::Name_() {                                                          \
        return Cache<Type_>(                                                                       \
            System::Func<Type_>::Create<&Class_::Read_>(ferrox::Ref<Class_>(this)));               \
    }
VORN_EDIT_CACHED(CreateAllianceViewModel, ferrox::StringRef, allianceBanner, ReadAllianceBanner)
VORN_EDIT_CACHED(CreateAllianceViewModel, std::int32_t, allianceCreationCost,
                 ReadAllianceCreationCost)
VORN_EDIT_CACHED(CreateAllianceViewModel, bool, nameIsValid, ReadNameIsValid)
VORN_EDIT_CACHED(CreateAllianceViewModel, std::int32_t, maxNameLength, ReadMaxNameLength)

void CreateAllianceViewModel::NextBanner() {
    // With no banners there is nothing to step through, and the return also keeps the index at 0.
    const std::int32_t count = _banners->Count();
    if (count == 0)
        return;
    // Wraps at the end: with three banners the index runs 0, 1, 2 and then 0 again, since 2 + 1 >=
    // 3. With a single banner it stays at 0.
    _bannerNum = _bannerNum + 1 >= count ? 0 : _bannerNum + 1;
    SignalStuffThatChanged();
}

void CreateAllianceViewModel::PrevBanner() {
    const std::int32_t count = _banners->Count();
    if (count == 0)
        return;
    // Wraps at the start: with three banners, index 0 is below 1 and goes to 2, and index 2 goes
    // to 1.
    _bannerNum = _bannerNum < 1 ? count - 1 : _bannerNum - 1;
    SignalStuffThatChanged();
}

// The gold check comes before the name check, so a player who is short of gold gets that dialog
// even if the entries are not valid yet. Nothing is sent on either early return.
void CreateAllianceViewModel::CreateAlliance() {
    // Holds a reference for the length of the call, so that the view model outlives it even if a
    // command invoked below closes the screen. The answer callbacks are bound to the same
    // reference.
    const CreateRef keep(this);
    const std::int32_t cost = _info->GetAllianceCreationCostHC();
    const std::int32_t held = _info->GetPlayerHC();
    // Exact funds are enough. With a cost of 500 and 420 held, the command gets the missing 80,
    // not the full price; with 500 held the order goes on.
    if (cost > held) {
        if (_notEnoughHCCommand)
            _notEnoughHCCommand->Invoke(cost - held);
        return;
    }
    // The view keeps the button off while the entries are refused; a call that comes anyway
    // sends nothing.
    if (!ReadNameIsValid())
        return;
    // The description has its line breaks escaped but is not trimmed, unlike the name.
    ferrox::StringRef description =
        AllianceNames::EscapeBreaks(_allianceDescription->get_value().Get());
    // Kept in a field because HandleCreated needs it later: the name recorded in the digest must
    // be the one that was sent, whatever the text holder contains by then.
    _sentName = AllianceNames::Trimmed(_allianceDisplayName->get_value().Get());
    ferrox::StringRef banner = ReadAllianceBanner();
    // The reference cast throws on a mismatch, but New has already refused any service that is not
    // an IPlayOrders.
    auto& orders = dynamic_cast<Tarnwick::Game::Play::IPlayOrders&>(*_playOrders);
    // The lambda captures the locals by reference, so it has to run before this method returns.
    // The callbacks are different: they carry their own reference to the view model and may arrive
    // later.
    SendUnderBlock(m_Block, _enableScreenCommand, _messageDialog.Get(), [&] {
        orders.AllianceCreateOrFail(
            _sentName, banner, Terms::RecruitmentStatus::Open,
            Terms::RecruitmentPolicy::Applications, description,
            Tarnwick::Game::Play::AllianceOrderValidated::Create<
                &CreateAllianceViewModel::HandleCreated>(keep),
            System::Action<>::Create<&CreateAllianceViewModel::HandleCreateFailed>(keep));
    });
}

// The block is released before the result is looked at, so that neither the dialog nor the landing
// page opens with it still held.
void CreateAllianceViewModel::HandleCreated(ResponseRef response) {
    const CreateRef keep(this);
    m_Block.Release();
    const ValidationResult result = ResultOf(response);
    if (result == ValidationResult::Passed) {
        // The digest learns of the new alliance before the event is raised and before navigation,
        // so whatever those two steps start already finds it there.
        dynamic_cast<Services::IPlayerAllianceDigest&>(*_digest).SetAlliance(_sentName, false);
        if (_gameEvents)
            Services::Analytics::Raise(_gameEvents->OnAllianceCreated);
        InvokeEditorAction(_navigateToAllianceLandingPage);
        return;
    }
    if (!_messageDialog)
        return;
    // AllianceIdInvalid gets the general error title, since the entry is at fault; other results
    // are titled as a failed order. The message itself comes from the result code in both cases,
    // and dismissing the dialog leads nowhere, so the player stays on the form.
    _messageDialog->Invoke(
        Strings::GetString(result == ValidationResult::AllianceIdInvalid ? "IDS_ERROR"
                                                                         : "IDS_ORDER_FAILED"),
        Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(result), Nothing());
}

void CreateAllianceViewModel::HandleCreateFailed() {
    // If the block is no longer held, an answer has been handled or the screen has gone, and no
    // dialog is wanted. When it is held there is still no response object to read, hence the null
    // given to ResultOf.
    const CreateRef keep(this);
    // No answer will come: the screen is released and the refusal shown.
    if (!m_Block.IsHeld())
        return;
    m_Block.Release();
    ShowOrderFailed(_messageDialog.Get(), ResultOf(nullptr));
}

void CreateAllianceViewModel::OnDestroyed() {
    const CreateRef keep(this);
    // A creation still out when the screen goes: its answer finds no screen to release.
    m_Block.Release();
    // The handler was not stored, so an equal one is built from the same method and target.
    // Removal depends on delegates being matched by those two and not by identity; a change to the
    // handler in New has to be repeated here.
    auto changed = System::Action<>::Create<&CreateAllianceViewModel::HandleTextChanged>(keep);
    if (_allianceDisplayName)
        _allianceDisplayName->remove_onValueChanged(changed);
    if (_allianceDescription)
        _allianceDescription->remove_onValueChanged(changed);
    ICreateAllianceViewModel::OnDestroyed();
}

FERROX_DESCRIBE(CreateAllianceView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_CREATEALLIANCEVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowMaxLength);
    FERROX_METHOD(builder, ShowValid);
    FERROX_METHOD(builder, ShowCost);
    FERROX_METHOD(builder, OnSubmit);
}

// Has to run before Wire, which binds the banner only if a factory is present. The factory may be
// null, and the screen then works without the picture.
void CreateAllianceView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> factory) {
    _textureBindingFactory = std::move(factory);
}

// Connects the widgets that are assigned and passes over the rest. The length limit is bound ahead
// of the name input, so the limit is known before text is put into the field.
void CreateAllianceView::Wire() {
    const ferrox::Ref<CreateAllianceView> self(this);
    const ferrox::Ref<ICreateAllianceViewModel> vm = get_viewModel();
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&CreateAllianceView::ShowMaxLength>(self),
        vm->maxNameLength()));
    if (createAllianceButton)
        AddBinding(UIButtonBinding::Create(
            createAllianceButton,
            System::Action<>::Create<&ICreateAllianceViewModel::CreateAlliance>(vm)));
    if (allianceNameInput)
        AddBinding(TextInput::New(vm->allianceDisplayName(), allianceNameInput, Same(), Same(),
                                  UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    if (allianceDescriptionInput)
        AddBinding(TextInput::New(vm->allianceDescription(), allianceDescriptionInput, Same(),
                                  Same(), UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&CreateAllianceView::ShowValid>(self), vm->nameIsValid()));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&CreateAllianceView::ShowCost>(self),
        vm->allianceCreationCost()));
    if (nextBannerButton)
        AddBinding(UIButtonBinding::Create(
            nextBannerButton, System::Action<>::Create<&ICreateAllianceViewModel::NextBanner>(vm)));
    if (prevBannerButton)
        AddBinding(UIButtonBinding::Create(
            prevBannerButton, System::Action<>::Create<&ICreateAllianceViewModel::PrevBanner>(vm)));
    // The factory gets the readable itself and not its present value, along with the folder prefix
    // for the icon name. If it returns null, no binding is added.
    if (_textureBindingFactory && bannerTexture)
        if (ObjectRef texture = _textureBindingFactory->Invoke(
                vm->allianceBanner().Object(), bannerTexture, ferrox::NewString("Banners/")))
            AddBinding(std::move(texture));
    if (allianceNameInput)
        allianceNameInput->set_isSelected(true);
    // Tab goes round between the two fields, which makes sense only when both exist.
    if (allianceNameInput && allianceDescriptionInput) {
        allianceNameInput->selectOnTab = allianceDescriptionInput->get_gameObject();
        allianceDescriptionInput->selectOnTab = allianceNameInput->get_gameObject();
    }
    // The delegate is remembered because Unwire needs this very object to take it off the input's
    // list again.
    if (allianceNameInput)
        _eventDelegate =
            EventDelegate::Add(allianceNameInput->OnSubmitList().Get(),
                               System::Action<>::Create<&CreateAllianceView::OnSubmit>(self));
}

// Undoes the one subscription that Wire makes outside AddBinding. Clearing the field afterwards
// makes a second call harmless.
void CreateAllianceView::Unwire() {
    if (allianceNameInput && _eventDelegate)
        EventDelegate::Remove(allianceNameInput->OnSubmitList().Get(),
                              static_cast<EventDelegate*>(_eventDelegate.Get()));
    _eventDelegate = nullptr;
}

// Submitting the name moves the selection on to the description instead of founding the alliance,
// which happens through the button alone.
void CreateAllianceView::OnSubmit() {
    if (allianceNameInput && allianceNameInput->get_isSelected() && allianceDescriptionInput)
        allianceDescriptionInput->set_isSelected(true);
}

void CreateAllianceView::ShowMaxLength(std::int32_t length) {
    if (allianceNameInput)
        allianceNameInput->characterLimit = length;
}
// One flag drives two widgets in opposite ways: the button is enabled exactly when the warning is
// hidden.
void CreateAllianceView::ShowValid(bool valid) {
    if (createAllianceButton)
        createAllianceButton->set_isEnabled(valid);
    if (invalidLabelObject)
        invalidLabelObject->SetActive(!valid);
}
void CreateAllianceView::ShowCost(std::int32_t cost) {
    SetEditorText(createAllianceCostLabel, std::to_string(cost));
}

// ---- renaming

FERROX_DESCRIBE(IEditAllianceNameViewModel) {
    builder.AddFlags(ferrox::kClassAbstract);
}
FERROX_DESCRIBE(EditAllianceNameViewModel) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EDITALLIANCENAMEVIEWMODEL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Close);
    FERROX_METHOD(builder, ApplyChanges);
    FERROX_METHOD(builder, ResetName);
    FERROX_METHOD(builder, ReadCurrentName);
    FERROX_METHOD(builder, ReadLevel);
    FERROX_METHOD(builder, ReadBanner);
    FERROX_METHOD(builder, ReadCanApply);
    FERROX_METHOD(builder, ChangesWereMade);
    FERROX_METHOD(builder, ReadCost);
    FERROX_METHOD(builder, ValuesAreValid);
    FERROX_METHOD(builder, ReadMaxNameLength);
    FERROX_METHOD(builder, HandleChanged);
    FERROX_METHOD(builder, HandleRenamed);
    FERROX_METHOD(builder, HandleRenameUnanswered);
}

// Besides the three required services, the player must already be in an alliance with a valid
// summary, or this throws. Both subscriptions are made after the last check, so a refused
// construction leaves no handler behind on the shared rules object.
RenameRef EditAllianceNameViewModel::New(const EditAllianceNameServices& s) {
    auto* rules = dynamic_cast<PlayRules*>(s.info.Get());
    if (!rules)
        ferrox::corlib::ThrowArgumentNull("info");
    auto* digest = dynamic_cast<Services::IPlayerAllianceDigest*>(s.digest.Get());
    if (!digest)
        ferrox::corlib::ThrowArgumentNull("digest");
    if (!dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders*>(s.orders.Get()))
        ferrox::corlib::ThrowArgumentNull("orders");
    RenameRef vm = ferrox::New<EditAllianceNameViewModel>();
    vm->_editableName = TextHolder::New(ferrox::NewString(""));
    vm->_info = ferrox::Ref<PlayRules>(rules);
    vm->_digest = s.digest;
    vm->_allianceOrders = s.orders;
    vm->_profanityFilter = s.profanityFilter;
    vm->_enableScreenCommand = s.enableScreen;
    vm->_messageDialog = s.messageDialog;
    vm->_notEnoughHCCommand = s.notEnoughHC;
    vm->_onExit = s.onExit;
    vm->_allianceInfo = digest->GetInfo();
    if (!digest->get_HasAlliance())
        ferrox::corlib::ThrowInvalidOperation("[EditAllianceNameViewModel] There is no alliance");
    if (!digest->HasValidSummary() || !vm->_allianceInfo)
        ferrox::corlib::ThrowInvalidOperation(
            "[EditAllianceNameViewModel] There is no valid summary");
    // This name is the baseline for the whole visit: ChangesWereMade compares against it and
    // ResetName restores it. It is not read again, even if the digest changes meanwhile. The field
    // is filled before the handler is attached, so this first value does not trigger
    // HandleChanged.
    vm->_initialDisplayName = vm->_allianceInfo->GetDisplayName();
    vm->_editableName->set_value(vm->_initialDisplayName);
    auto changed = System::Action<>::Create<&EditAllianceNameViewModel::HandleChanged>(vm);
    // Changes in the rules object are followed as well as typing, because shown values such as the
    // cost are read from there.
    rules->add_OnSomeStateChanged(changed);
    vm->_editableName->add_onValueChanged(changed);
    return vm;
}

void EditAllianceNameViewModel::HandleChanged() {
    SignalStuffThatChanged();
}

// Reads from the digest on each call, so the heading can follow a change while the edit baseline
// stays put. Without a valid summary the name is empty, the level 0 and the banner null.
ferrox::StringRef EditAllianceNameViewModel::ReadCurrentName() {
    auto& digest = dynamic_cast<Services::IAllianceDigest&>(*_digest);
    if (!digest.HasValidSummary() || !digest.GetInfo())
        return ferrox::NewString("");
    return digest.GetInfo()->GetDisplayName();
}
std::int32_t EditAllianceNameViewModel::ReadLevel() {
    auto& digest = dynamic_cast<Services::IAllianceDigest&>(*_digest);
    return digest.HasValidSummary() && digest.GetInfo() ? digest.GetInfo()->GetLevel() : 0;
}
ferrox::StringRef EditAllianceNameViewModel::ReadBanner() {
    auto& digest = dynamic_cast<Services::IAllianceDigest&>(*_digest);
    return digest.HasValidSummary() && digest.GetInfo() ? digest.GetInfo()->GetBanner()
                                                        : ferrox::StringRef();
}
// Compares trimmed text, unit by unit: against "Wolves", the entry "Wolves " is no change but
// "wolves" is one. An emptied field counts as a change, so it can be reset although it cannot be
// applied. A null text is no change.
bool EditAllianceNameViewModel::ChangesWereMade() {
    ferrox::StringRef name = _editableName->get_value();
    if (!name)
        return false;
    ferrox::StringRef trimmed = AllianceNames::Trimmed(name.Get());
    return !_initialDisplayName || _initialDisplayName->View() != trimmed->View();
}
// Renaming checks the display name and profanity but not the alliance id, which founding does
// check. An unchanged name can be valid here; ReadCanApply adds the demand for a change.
bool EditAllianceNameViewModel::ValuesAreValid() {
    ferrox::StringRef name = _editableName->get_value();
    if (!name || name->GetLength() == 0)
        return false;
    ferrox::StringRef trimmed = AllianceNames::Trimmed(name.Get());
    if (_allianceInfo->ValidateDisplayName(trimmed) != ValidationResult::Passed)
        return false;
    return !IsProfane(_profanityFilter.Get(), trimmed);
}
bool EditAllianceNameViewModel::ReadCanApply() {
    return ChangesWereMade() && ValuesAreValid();
}
std::int32_t EditAllianceNameViewModel::ReadCost() {
    return _info->GetAllianceNameEditCostHC();
}
std::int32_t EditAllianceNameViewModel::ReadMaxNameLength() {
    // The digest's rules and its information are the same object.
    return _allianceInfo ? _allianceInfo->GetMaxAllianceIdLength() : 0;
}

// Note that canReset is read from ChangesWereMade alone, so the reset button also works for a name
// that is not valid, while canApply needs both conditions.
VORN_EDIT_CACHED(EditAllianceNameViewModel, ferrox::StringRef, currentName, ReadCurrentName)
VORN_EDIT_CACHED(EditAllianceNameViewModel, std::int32_t, level, ReadLevel)
VORN_EDIT_CACHED(EditAllianceNameViewModel, ferrox::StringRef, banner, ReadBanner)
VORN_EDIT_CACHED(EditAllianceNameViewModel, bool, canApply, ReadCanApply)
VORN_EDIT_CACHED(EditAllianceNameViewModel, bool, canReset, ChangesWereMade)
VORN_EDIT_CACHED(EditAllianceNameViewModel, std::int32_t, cost, ReadCost)
VORN_EDIT_CACHED(EditAllianceNameViewModel, bool, isNameValid, ValuesAreValid)
VORN_EDIT_CACHED(EditAllianceNameViewModel, std::int32_t, maxNameLength, ReadMaxNameLength)
#undef VORN_EDIT_CACHED

void EditAllianceNameViewModel::Close() {
    InvokeEditorAction(_onExit);
}

// Puts back the name read at construction, not whatever the digest reports now.
void EditAllianceNameViewModel::ResetName() {
    _editableName->set_value(_initialDisplayName);
    SignalStuffThatChanged();
}

// Follows the same order as founding: gold, then entries, then sending. The player's gold is not
// part of ReadCanApply, so the button can be enabled without enough of it, and the shortage is
// explained only on pressing.
void EditAllianceNameViewModel::ApplyChanges() {
    const RenameRef keep(this);
    const std::int32_t cost = _info->GetAllianceNameEditCostHC();
    const std::int32_t held = _info->GetPlayerHC();
    // With a cost of 300 and 250 held, the command is told the missing 50; 300 held is enough.
    if (held < cost) {
        if (_notEnoughHCCommand)
            _notEnoughHCCommand->Invoke(cost - held);
        return;
    }
    // Only a real, valid change is sent (the button is off otherwise).
    if (!ReadCanApply())
        return;
    ferrox::StringRef name = AllianceNames::Trimmed(_editableName->get_value().Get());
    auto& orders = dynamic_cast<Tarnwick::Game::Operators::IAllianceOrders&>(*_allianceOrders);
    SendUnderBlock(m_Block, _enableScreenCommand, _messageDialog.Get(), [&] {
        orders.ChangeAllianceNameOrderOrFail(
            name, Answer::Create<&EditAllianceNameViewModel::HandleRenamed>(keep),
            System::Action<>::Create<&EditAllianceNameViewModel::HandleRenameUnanswered>(keep));
    });
}

// Given to the order as its second callback. It receives no response, so there is no result to
// pass on, just the block and the dialog.
void EditAllianceNameViewModel::HandleRenameUnanswered() {
    const RenameRef keep(this);
    ReleaseUnanswered(m_Block, _messageDialog.Get());
}

// A refusal shows the dialog and leaves the screen open with the typed name, so the player can
// correct it. Success leaves through the same exit as Close. Unlike founding, nothing is written
// to the digest here.
void EditAllianceNameViewModel::HandleRenamed(ResponseRef response) {
    const RenameRef keep(this);
    m_Block.Release();
    if (!Passed(response)) {
        ShowOrderFailed(_messageDialog.Get(), ResultOf(response));
        return;
    }
    InvokeEditorAction(_onExit);
}

void EditAllianceNameViewModel::OnDestroyed() {
    const RenameRef keep(this);
    m_Block.Release();
    // The rules object comes from outside and can outlive this screen, so the handler must be
    // taken off it here, or state changes would go on reaching a destroyed view model. As in the
    // founding view model, an equal delegate is built anew for the removal.
    auto changed = System::Action<>::Create<&EditAllianceNameViewModel::HandleChanged>(keep);
    if (_info)
        _info->remove_OnSomeStateChanged(changed);
    if (_editableName)
        _editableName->remove_onValueChanged(changed);
    IEditAllianceNameViewModel::OnDestroyed();
}

FERROX_DESCRIBE(EditAllianceNameView) {
    builder.AddFlags(ferrox::kClassSealed);
    VORN_EDITALLIANCENAMEVIEW_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, Setup);
    FERROX_METHOD(builder, ShowNameLevel);
    FERROX_METHOD(builder, ShowValid);
    FERROX_METHOD(builder, ShowCanApply);
    FERROX_METHOD(builder, ShowCanReset);
    FERROX_METHOD(builder, ShowCost);
    FERROX_METHOD(builder, ShowMaxLength);
}

void EditAllianceNameView::Setup(ferrox::Ref<Common::Asset::TextureBindingFactory> factory) {
    _textureBindingFactory = std::move(factory);
}

void EditAllianceNameView::Wire() {
    const ferrox::Ref<EditAllianceNameView> self(this);
    const ferrox::Ref<IEditAllianceNameViewModel> vm = get_viewModel();
    // Name and level share one label, so they are bound as a pair and either change redraws the
    // whole text.
    AddBinding(ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef,
                       std::int32_t>::Create<&EditAllianceNameView::ShowNameLevel>(self),
        vm->currentName(), vm->level()));
    if (_textureBindingFactory && BannerTexture)
        if (ObjectRef texture = _textureBindingFactory->Invoke(vm->banner().Object(), BannerTexture,
                                                               ferrox::NewString("Banners/")))
            AddBinding(std::move(texture));
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&EditAllianceNameView::ShowCost>(self), vm->cost()));
    // The limit is in place before the field shows the name.
    AddBinding(ReadableBinding<std::int32_t>::New(
        System::Action<std::int32_t>::Create<&EditAllianceNameView::ShowMaxLength>(self),
        vm->maxNameLength()));
    ShowInputLiterally(NameInput.Get());
    if (NameInput)
        AddBinding(TextInput::New(vm->editableName(), NameInput, Same(), Same(),
                                  UIIoC::Common::Views::Bindings::UpdateEvent::OnChange));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&EditAllianceNameView::ShowCanApply>(self), vm->canApply()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&EditAllianceNameView::ShowValid>(self), vm->isNameValid()));
    AddBinding(ReadableBinding<bool>::New(
        System::Action<bool>::Create<&EditAllianceNameView::ShowCanReset>(self), vm->canReset()));
    if (ResetNameButton)
        AddBinding(UIButtonBinding::Create(
            ResetNameButton, System::Action<>::Create<&IEditAllianceNameViewModel::ResetName>(vm)));
    if (ApplyChangesButton)
        AddBinding(UIButtonBinding::Create(
            ApplyChangesButton,
            System::Action<>::Create<&IEditAllianceNameViewModel::ApplyChanges>(vm)));
    // Cancelling goes through Close, which runs the exit action and sends nothing; the typed text
    // is simply dropped.
    if (CancelButton)
        AddBinding(UIButtonBinding::Create(
            CancelButton, System::Action<>::Create<&IEditAllianceNameViewModel::Close>(vm)));
}

// The name is put in upper case first and passed through Literal after that, so the case change
// cannot touch anything Literal adds. The colour tags go round the level part only: for "Red Fox"
// the label holds RED FOX, a space, and then the tagged level text. A null name leaves just the
// level.
void EditAllianceNameView::ShowNameLevel(ferrox::StringRef name, std::int32_t level) {
    // Upper case over every letter, not only ASCII: names are typed in any script.
    const std::string upper =
        name ? EditorUtf8(System::Strings::ToUpperInvariant(name.Get()).Get()) : std::string();
    const std::string lvl =
        EditorUtf8(Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {level}).Get());
    SetEditorText(NameLevelLabel, EditorUtf8(Literal(ferrox::NewString(upper).Get()).Get()) +
                                      " [39A2FA]" + lvl + "[-]");
}
// The indicator follows validity alone, so it stays hidden for an unchanged valid name even though
// the apply button is off.
void EditAllianceNameView::ShowValid(bool valid) {
    if (InvalidNameIndicator)
        InvalidNameIndicator->SetActive(!valid);
}
void EditAllianceNameView::ShowCanApply(bool can) {
    if (ApplyChangesButton)
        ApplyChangesButton->set_isEnabled(can);
}
void EditAllianceNameView::ShowCanReset(bool can) {
    if (ResetNameButton)
        ResetNameButton->set_isEnabled(can);
}
void EditAllianceNameView::ShowCost(std::int32_t cost) {
    SetEditorText(CostLabel, std::to_string(cost));
}
void EditAllianceNameView::ShowMaxLength(std::int32_t length) {
    if (NameInput)
        NameInput->characterLimit = length;
}

// ---- registrations

FERROX_DESCRIBE(CreateAllianceRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}
FERROX_DESCRIBE(EditAllianceNameRegistration) {
    builder.AddInterface(ferrox::ClassOf<DI::IRegistrator>());
    builder.AddAttribute(ferrox::ClassOf<DI::DefaultRegistratorAttribute>());
}

namespace {
// Uses Resolve for the services that New insists on and TryResolve for those the view model can do
// without. A service that changes from optional to required has to be changed in both places.
ferrox::Ref<ICreateAllianceViewModel> MakeCreateViewModel(DI::Container* c) {
    CreateAllianceServices s;
    s.reference = c->Resolve<ClientKit::Reference::IReference>();
    s.info = c->Resolve<PlayRules>();
    s.playOrders = c->Resolve<Tarnwick::Game::Play::IPlayOrders>();
    s.digest = c->Resolve<Services::IPlayerAllianceDigest>();
    s.profanityFilter = c->TryResolve<Tarnwick::Game::Operators::IProfanityFilter>();
    // Wrapped to be resolved later, so opening the form does not create the navigation command.
    s.landingPage = EditorLater<Common::NavigateToAllianceLandingPage>(c);
    s.messageDialog = c->TryResolve<Common::MessageDialogCommand>();
    s.notEnoughHC = c->TryResolve<Common::SpendGoldDialogCommandShort>();
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    s.gameEvents = c->TryResolve<Services::Analytics::GameEvents>();
    return CreateAllianceViewModel::New(s);
}
void SetupCreateView(DI::Container* c, ferrox::Ref<CreateAllianceView> view) {
    view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
}
ferrox::Ref<IEditAllianceNameViewModel> MakeRenameViewModel(DI::Container* c) {
    EditAllianceNameServices s;
    s.info = c->Resolve<PlayRules>();
    s.digest = c->Resolve<Services::IPlayerAllianceDigest>();
    s.orders = c->Resolve<Tarnwick::Game::Operators::IAllianceOrders>();
    s.profanityFilter = c->TryResolve<Tarnwick::Game::Operators::IProfanityFilter>();
    s.enableScreen = c->TryResolve<Common::EnableScreenCommand>();
    s.messageDialog = c->TryResolve<Common::MessageDialogCommand>();
    s.notEnoughHC = c->TryResolve<Common::SpendGoldDialogCommandShort>();
    // The exit is a step back in navigation, used both for cancelling and after a successful
    // rename, and resolved only when it is needed.
    s.onExit = EditorLater<Common::NavigateBack>(c);
    return EditAllianceNameViewModel::New(s);
}
void SetupRenameView(DI::Container* c, ferrox::Ref<EditAllianceNameView> view) {
    view->Setup(c->TryResolve<Common::Asset::TextureBindingFactory>());
}
} // namespace

// Registers a recipe under the state's name. The lambda captures nothing and works from the
// container it is handed, so the screen is put together when the state is built and not during
// registration.
void CreateAllianceRegistration::Register(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("CreateAllianceUIState"), [](CRef c) -> ObjectRef {
            // Bound, not called: the view model and its service checks come into play when the
            // screen asks the factory for one.
            auto viewModels =
                Tools::Factory<ICreateAllianceViewModel>::Bind(c, &MakeCreateViewModel);
            auto setup = Tools::ViewSetup<CreateAllianceView>::Bind(c, &SetupCreateView);
            ObjectRef screen =
                Tools::CreateScreenUIState<ICreateAllianceViewModel, CreateAllianceView>(
                    c, ferrox::NewString("CreateAllianceScreen"), viewModels, setup);
            return Tools::AddTitle(c, Strings::GetString("IDS_MAINBARTITLE_CREATE_ALLIANCE"),
                                   screen);
        });
}

// Built in the same way as the founding state, with its own view model, view and screen name.
void EditAllianceNameRegistration::Register(DI::Container* container) {
    container->Register<UIIoC::Common::Fsm::IState>(
        ferrox::NewString("EditAllianceNameUIState"), [](CRef c) -> ObjectRef {
            auto viewModels =
                Tools::Factory<IEditAllianceNameViewModel>::Bind(c, &MakeRenameViewModel);
            auto setup = Tools::ViewSetup<EditAllianceNameView>::Bind(c, &SetupRenameView);
            ObjectRef screen =
                Tools::CreateScreenUIState<IEditAllianceNameViewModel, EditAllianceNameView>(
                    c, ferrox::NewString("EditAllianceNameScreen"), viewModels, setup);
            // The title is given as fixed text here, whereas the founding screen takes its title
            // from the string table.
            return Tools::AddTitle(c, ferrox::NewString("Change Alliance Name"), screen);
        });
}

// Each abstract view model is registered ahead of the class that derives from it. A new class in
// this group needs its own line here as well as its FERROX_DESCRIBE block.
void RegisterAllianceEditorClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ICreateAllianceViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<CreateAllianceViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<CreateAllianceView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<IEditAllianceNameViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<EditAllianceNameViewModel>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<EditAllianceNameView>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<CreateAllianceRegistration>(image, kAllianceNewNamespace);
    ferrox::RegisterClass<EditAllianceNameRegistration>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
