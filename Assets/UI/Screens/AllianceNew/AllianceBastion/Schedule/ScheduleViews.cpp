/*
 * Shows the war schedule dialog: its buttons, its virtual list of slot rows and the text of a
 * slot's time. Setup must run before rows are made, because CreateRow takes both the row maker and
 * the time locale from it. Wire then ties the buttons and the list to the view model, and the list
 * calls back here to create, name, bind, unbind and remove rows. A row follows its own view model
 * in the same way, turning the slot's local time into text with ICU.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/Schedule/ScheduleViews.h"

#include "Localization/Strings.h"
#include "UI/Framework/ScrollViews/VirtualListBindings.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "engine-api/Objects/Transform.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <unicode/udat.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace WarViews;
using ScheduleRowViewRef = ferrox::Ref<ScheduleSlotView>;
using ScheduleRowRef = ferrox::Ref<IScheduleSlotViewModel>;

// Formats through ICU, and each ICU failure ends in the "t" form, so the caller gets text even for
// a locale ICU rejects.
std::string ShortLocalTime(System::DateTime localTime, const std::string& locale) {
    std::string icuLocale = locale;
    // ICU locale ids join their parts with an underscore, so "de-DE" becomes "de_DE".
    std::replace(icuLocale.begin(), icuLocale.end(), '-', '_');
    // The value already is the wall-clock time: format it in a zone that shifts nothing.
    static const UChar kUtc[] = {'U', 'T', 'C', 0};
    UErrorCode status = U_ZERO_ERROR;
    UDateFormat* format =
        udat_open(UDAT_SHORT, UDAT_NONE, icuLocale.c_str(), kUtc, -1, nullptr, 0, &status);
    if (U_FAILURE(status) || !format) {
        if (format)
            udat_close(format);
        return localTime.Format("t");
    }
    // DateTime ticks are 100 ns steps from year 1, while ICU wants milliseconds from 1970. 21:30
    // on 1 January 1970 lies 774,000,000,000 ticks past this constant, which gives 77,400,000 ms.
    constexpr std::int64_t kEpochTicks = 621355968000000000LL;
    const double millis = static_cast<double>(localTime.Ticks() - kEpochTicks) / 10000.0;
    UChar buffer[64];
    const std::int32_t length = udat_format(format, millis, buffer, 64, nullptr, &status);
    udat_close(format);
    // udat_format returns the length it needs even when that exceeds the buffer, so a length of 64
    // or more is refused before it is used to read the buffer.
    if (U_FAILURE(status) || length < 0 || length >= 64)
        return localTime.Format("t");
    // At most 63 UTF-16 units arrive here, at no more than 3 bytes each, so 189 bytes is the most
    // this has to hold.
    char utf8[256];
    std::int32_t utf8Length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, buffer, length, &status);
    if (U_FAILURE(status))
        return localTime.Format("t");
    return std::string(utf8, static_cast<std::size_t>(utf8Length));
}

// ---- a row

FERROX_DESCRIBE(ScheduleSlotView) {
    VORN_SCHEDULESLOTVIEW_FIELDS(FERROX_RECORD_FIELD)
}

// The tag is appended without a separator, so any space before it must be part of the localized
// text. A missing tag adds nothing.
void ScheduleSlotView::ShowTime(System::DateTime localTime) {
    const ferrox::StringRef tag = Localization::Strings::GetString("IDS_LOCAL_TIME_TAG");
    SetText(localTimeLabel,
            ShortLocalTime(localTime, _timeFormat ? _timeFormat->ToUtf8() : std::string()) +
                (tag ? tag->ToUtf8() : std::string()));
}

// Hiding the box and disabling the toggle go together, so a member without the right can neither
// see nor use the tick.
void ScheduleSlotView::ShowCanSet(bool can) {
    SetActive(boxGroup, can);
    if (checkToggle)
        checkToggle->set_enabled(can);
}

// Needs the view model to be set already, since it is read without a check.
void ScheduleSlotView::Wire() {
    using V = ScheduleSlotView;
    const ScheduleRowRef vm = get_viewModel();
    Bind<V, System::DateTime>(
        *this, vm->localTimeSlot(), +[](V* v, System::DateTime t) { v->ShowTime(t); });
    Bind<V, bool>(
        *this, vm->canSetTime(), +[](V* v, bool can) { v->ShowCanSet(can); });
    if (checkToggle)
        AddBinding(Bindings::UIToggleCheckBoxBinding::Create(vm->selected(), checkToggle));
}

// ---- the dialog

VORN_DESCRIBE_SHELL_DELEGATE(ScheduleSlotViewFactory)

FERROX_DESCRIBE(ScheduleDialog) {
    VORN_SCHEDULEDIALOG_FIELDS(FERROX_RECORD_FIELD)
}

void ScheduleDialog::Setup(ferrox::Ref<ScheduleSlotViewFactory> itemViewFactory) {
    _itemViewFactory = std::move(itemViewFactory);
    _timeFormat = ferrox::NewString(Localization::Strings::Locale().c_str());
    if (debugToggle)
        debugToggle->get_gameObject()->SetActive(false);
}

// A row gets its parent, is activated and receives the time locale before it is returned, so
// ShowTime finds the locale once a view model is bound. A missing row maker, or one that returns
// null, raises a null reference.
ScheduleRowViewRef ScheduleDialog::CreateRow() {
    ScheduleRowViewRef row = _itemViewFactory ? _itemViewFactory->Invoke() : ScheduleRowViewRef();
    if (!row)
        ferrox::RaiseNullReference();
    if (itemsRoot)
        PutUnder(row->get_gameObject().Get(), itemsRoot->get_gameObject().Get());
    row->get_gameObject()->SetActive(true);
    row->Setup(_timeFormat);
    return row;
}

void ScheduleDialog::Reposition() {
    if (itemsRoot)
        itemsRoot->Reposition();
}

void ScheduleDialog::ResetScroll() {
    if (itemsScroll)
        itemsScroll->ResetPosition();
}

namespace {

void NameRow(ScheduleRowViewRef row, std::int32_t index) {
    NameWarRow(row->get_gameObject().Get(), index);
}
void BindRow(ScheduleRowViewRef row, ScheduleRowRef vm) {
    row->get_gameObject()->SetActive(true);
    row->set_viewModel(std::move(vm));
}
// The row is only hidden and loses its view model here, so BindRow can show it again for another
// slot. RemoveRow is what disposes of it.
void UnbindRow(ScheduleRowViewRef row) {
    row->get_gameObject()->SetActive(false);
    row->set_viewModel(nullptr);
}
void RemoveRow(ScheduleRowViewRef row) {
    DisposeWarRow(row->get_gameObject().Get());
}

void EnableButton(const ferrox::Ref<UIButton>& button, bool on) {
    if (button)
        button->set_isEnabled(on);
}

} // namespace

void ScheduleDialog::Wire() {
    using V = ScheduleDialog;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IScheduleDialogModel> vm = get_viewModel();
    if (CloseButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            CloseButton, System::Action<>::Create<&IScheduleDialogModel::Close>(vm)));
    if (ApplyButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            ApplyButton, System::Action<>::Create<&IScheduleDialogModel::Apply>(vm)));
    // The right to set the schedule governs Apply alone; Close follows its own flag below.
    Bind<V, bool>(
        *this, vm->canSetTime(), +[](V* v, bool on) { EnableButton(v->ApplyButton, on); });
    Bind<V, bool>(
        *this, vm->isCloseButtonEnabled(),
        +[](V* v, bool on) { EnableButton(v->CloseButton, on); });
    if (itemsScroll)
        AddBinding(Bindings::CreateVirtualCollectionBinding<ScheduleRowRef, ScheduleRowViewRef>(
            vm->items(), itemsScroll,
            Bindings::RowFactoryDelegate<ScheduleRowViewRef>::Create<&V::CreateRow>(self),
            Bindings::ItemPlacementDelegate<ScheduleRowViewRef>::Static(&NameRow),
            Bindings::RowRemoverDelegate<ScheduleRowViewRef>::Static(&RemoveRow),
            Bindings::ItemBinderDelegate<ScheduleRowRef, ScheduleRowViewRef>::Static(&BindRow),
            Bindings::ItemUnbinderDelegate<ScheduleRowViewRef>::Static(&UnbindRow),
            System::Action<>::Create<&V::Reposition>(self)));
    // The layout is queued with 1 and the scroll reset with 2, and Restart comes after both have
    // been added.
    if (delayCall) {
        delayCall->Add(1, System::Action<>::Create<&V::Reposition>(self));
        delayCall->Add(2, System::Action<>::Create<&V::ResetScroll>(self));
        delayCall->Restart();
    }
}

// Clears the queued calls, so a later Wire does not add its pair on top of old ones.
void ScheduleDialog::Unwire() {
    if (delayCall)
        delayCall->Clear();
}

void RegisterScheduleViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<ScheduleSlotView>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<ScheduleSlotViewFactory>(image, kAllianceBastionNamespace);
    ferrox::RegisterClass<ScheduleDialog>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
