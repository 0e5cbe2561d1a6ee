/*
 * Connects the labels and buttons of the dialog to an IPostAttackDialogModel. Wire sets up the
 * bindings; values that belong in one text or decide one another arrive together in a Show method,
 * while single values go through small lambdas that receive the view. Clicks travel the other way,
 * into the model's Close, ChangeAttack and Repeat. The view stores nothing but its widgets, so the
 * screen shows whatever the model last pushed.
 */
#include "UI/Screens/AllianceNew/AllianceBastion/StructureAttack/PostAttackDialog.h"

#include "Localization/Strings.h"
#include "UI/Framework/Views/Bindings/WidgetBindings.h"
#include "UI/Screens/AllianceNew/AllianceBastion/WarViewHelpers.h"
#include "ferrox/runtime/ClassBuilder.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion {

namespace Bindings = UIIoC::Common::Views::Bindings;
using namespace WarViews;
using Localization::Strings;

namespace {
// Replaces null with an empty string before Upper is reached, because ShowClassPower calls ToUtf8
// on the result without testing it.
ferrox::StringRef PostUpper(const ferrox::StringRef& s) {
    return s ? Upper(s) : ferrox::NewString("");
}
} // namespace

// Uses the same list that declares the fields in the header, so the recorded fields and the real
// members stay in step.
FERROX_DESCRIBE(PostAttackDialog) {
    VORN_POSTATTACKDIALOG_FIELDS(FERROX_RECORD_FIELD)
}

void PostAttackDialog::ShowDamage(std::int32_t healthReceived, std::int32_t damageDealt,
                                  std::int32_t damageReceived) {
    // Any non-zero health counts as a heal, and the heal shares the label otherwise used for
    // damage dealt. With (25, 0, 0) that label gets 25 and the method ends; with (0, 40, 12) the
    // two labels get 40 and 12.
    if (healthReceived != 0) {
        SetText(damageDealtLabel,
                Strings::GetStringFormat("IDS_HEALTH_RECEIVED", {std::to_string(healthReceived)}));
        return;
    }
    SetText(damageDealtLabel,
            Strings::GetStringFormat("IDS_DAMAGE DEALT", {std::to_string(damageDealt)}));
    SetText(damageReceivedLabel,
            Strings::GetStringFormat("IDS_DAMAGE RECEIVED", {std::to_string(damageReceived)}));
}

void PostAttackDialog::ShowOwnHealth(std::int32_t health, std::int32_t healthMax) {
    // The order of the two values matters to the format: current health first, maximum second, as
    // in 350 and 500.
    SetText(ourHealthLabel,
            Strings::GetStringFormat("IDS_MY_HEALTH_X_FROM_Y",
                                     {std::to_string(health), std::to_string(healthMax)}));
}

void PostAttackDialog::ShowClassPower(ferrox::StringRef name, std::int32_t level) {
    // The model reports level 0 when no class power was used, so the whole part is hidden then;
    // from level 1 it is shown. The name label is still written in both cases.
    SetActive(ClassPowerPart, level > 0);
    const ferrox::StringRef lvl =
        Strings::GetStringFormat("IDS_LVL_X_IN_BRACKETS", {std::to_string(level)});
    // A missing level text is treated as empty, which leaves the name followed by one space.
    SetText(ClassPowerName, PostUpper(name)->ToUtf8() + " " + (lvl ? lvl->ToUtf8() : ""));
}

void PostAttackDialog::Wire() {
    using V = PostAttackDialog;
    const ferrox::Ref<V> self(this);
    const ferrox::Ref<IPostAttackDialogModel> vm = get_viewModel();
    if (closeButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            closeButton, System::Action<>::Create<&IPostAttackDialogModel::Close>(vm)));
    if (changeAttackButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            changeAttackButton,
            System::Action<>::Create<&IPostAttackDialogModel::ChangeAttack>(vm)));
    // The plus sign turns the lambda into a plain function pointer, which works only while it
    // captures nothing; that is why the view comes in as the argument v.
    Bind<V, bool>(
        *this, vm->canRepeat(), +[](V* v, bool can) {
            if (v->repeatButton)
                v->repeatButton->set_isEnabled(can);
        });
    if (repeatButton)
        AddBinding(Bindings::UIButtonBinding::Create(
            repeatButton, System::Action<>::Create<&IPostAttackDialogModel::Repeat>(vm)));
    Bind<V, std::int32_t>(
        *this, vm->opponentCurrentHp(), +[](V* v, std::int32_t n) {
            SetText(v->currentHp, WarText("IDS_HP") + ":" + std::to_string(n));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->opponentName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->opponentNameLabel, s); });
    // The three values share one binding because ShowDamage needs healthReceived to decide what to
    // do with the other two; bound separately, a damage value could overwrite a heal text.
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t, std::int32_t>::Create<&V::ShowDamage>(self),
        vm->healthReceived(), vm->damageDealt(), vm->damageReceived()));
    Bind<V, std::int32_t>(
        *this, vm->points(), +[](V* v, std::int32_t n) {
            SetText(v->pointsLabel, WarText("IDS_POINTS") + ":" + std::to_string(n));
        });
    Bind<V, ferrox::StringRef>(
        *this, vm->additionalInfo(),
        +[](V* v, ferrox::StringRef s) { SetText(v->additionalInfoLabel, s); });
    AddBinding(Bindings::ReadableBinding<std::int32_t, std::int32_t>::New(
        System::Action<std::int32_t, std::int32_t>::Create<&V::ShowOwnHealth>(self), vm->health(),
        vm->healthMax()));
    Bind<V, ferrox::StringRef>(
        *this, vm->playerClassName(),
        +[](V* v, ferrox::StringRef s) { SetText(v->PlayerClassName, PostUpper(s)); });
    Bind<V, ferrox::StringRef>(
        *this, vm->playerClassDesc(),
        +[](V* v, ferrox::StringRef s) { SetText(v->PlayerClassDesc, PostUpper(s)); });
    AddBinding(Bindings::ReadableBinding<ferrox::StringRef, std::int32_t>::New(
        System::Action<ferrox::StringRef, std::int32_t>::Create<&V::ShowClassPower>(self),
        vm->classPowerName(), vm->classPowerLevel()));
    Bind<V, ferrox::StringRef>(
        *this, vm->classPowerDesc(),
        +[](V* v, ferrox::StringRef s) { SetText(v->ClassPowerDesc, PostUpper(s)); });
    // The label is tested once, before binding, so a prefab without it gets no binding for the
    // debug text at all.
    if (DebugLabel)
        Bind<V, ferrox::StringRef>(
            *this, vm->debugText(), +[](V* v, ferrox::StringRef s) { SetText(v->DebugLabel, s); });
}

// Registers the view alone; the model and its interface are registered by
// RegisterPostAttackDialogClasses.
void RegisterPostAttackDialogViewClasses(ferrox::Image& image) {
    ferrox::RegisterClass<PostAttackDialog>(image, kAllianceBastionNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew::AllianceBastion
