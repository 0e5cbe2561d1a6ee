/*
 * Converts recruitment settings between the model and the screens, prepares other players' text
 * for labels, and carries alliance orders from sending to refusal. The model keeps a status and a
 * policy, the screens a single value: one function folds the pair together and two split it again.
 * For orders, SendUnderBlock blocks the screen and sends, ResultOf and Passed read the response,
 * and ReleaseUnanswered cleans up when none came. Refusals end in the same kind of message dialog.
 */
#include "UI/Screens/AllianceNew/AllianceScreenSupport.h"

#include "Game/Model/Orders/OrderKinds.h"
#include "Game/Model/Play/ValidationResultToLocalizedString.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "Localization/Strings.h"
#include "UI/Screens/AllianceNew/AllianceScreenDelegates.h"
#include "UI/Widgets/LabelMarkup.h"
#include "UI/Widgets/UIControls.h"
#include "UI/Widgets/UIWidget.h"
#include "engine-api/Application/Debug.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/Exception.h"

#include <string>

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

namespace Terms = ::Vorn::Tarnwick::Game::Model::Alliances::Terms;
using Localization::Strings;

namespace RecruitmentExclusivityHelper {

RecruitmentPolicy GetRecruitmentExclusivity(Services::IAllianceDigest* digest) {
    if (!digest || !digest->HasValidSummary())
        return RecruitmentPolicy::Open;
    auto info = digest->GetInfo();
    // Status wins over policy: with status Open and policy InvitesOnly the result is Open. The
    // policy below counts only when the status is something else.
    if (!info || info->GetRecruitmentStatus() == Terms::RecruitmentStatus::Open)
        return RecruitmentPolicy::Open;
    switch (info->GetRecruitmentPolicy()) {
    case Terms::RecruitmentPolicy::Applications:
        return RecruitmentPolicy::Apply;
    case Terms::RecruitmentPolicy::InvitesOnly:
        return RecruitmentPolicy::Invite;
    case Terms::RecruitmentPolicy::Closed:
        return RecruitmentPolicy::Closed;
    }
    // Reached only by a policy value that has no case above, since each case returns.
    ferrox::Throw<System::NotImplementedException>("Unknown recruitment policy.");
}

// Use it together with GetRecruitmentStatus, because the policy alone cannot tell Open from
// Closed. Open becomes policy Closed with status Open, and GetRecruitmentExclusivity reads that
// pair back as Open because it checks the status first. Apply becomes Applications with status
// Closed and reads back as Apply.
ModelPolicy GetRecruitmentPolicy(RecruitmentPolicy policy) {
    switch (policy) {
    case RecruitmentPolicy::Apply:
        return ModelPolicy::Applications;
    case RecruitmentPolicy::Invite:
        return ModelPolicy::InvitesOnly;
    default:
        return ModelPolicy::Closed;
    }
}

ModelStatus GetRecruitmentStatus(RecruitmentPolicy policy) {
    return policy == RecruitmentPolicy::Open ? ModelStatus::Open : ModelStatus::Closed;
}

ferrox::StringRef ToString(RecruitmentPolicy policy) {
    switch (policy) {
    case RecruitmentPolicy::Open:
        return Strings::GetString("IDS_OPEN");
    case RecruitmentPolicy::Apply:
        return Strings::GetString("IDS_OPEN_WITH_APPROVAL");
    case RecruitmentPolicy::Invite:
        return Strings::GetString("IDS_INVITE_ONLY");
    case RecruitmentPolicy::Closed:
        return Strings::GetString("IDS_CLOSED");
    }
    // An unknown value gives a blank label here, while PolicyTextKey raises for the same value.
    return ferrox::NewString("");
}

const char* PolicyTextKey(RecruitmentPolicy policy) {
    switch (policy) {
    case RecruitmentPolicy::Open:
        return "IDS_FREE_TO_JOIN";
    case RecruitmentPolicy::Apply:
        return "IDS_BY_APPLICATION";
    case RecruitmentPolicy::Invite:
        return "IDS_BY_INVITE";
    case RecruitmentPolicy::Closed:
        return "IDS_PRIVATE";
    }
    ferrox::Throw<System::NotImplementedException>("Unknown application policy.");
}

} // namespace RecruitmentExclusivityHelper

ferrox::StringRef Literal(const System::String* text) {
    if (!text)
        return ferrox::NewString("");
    return ferrox::NewStringUtf16(::Vorn::UI::Widgets::EscapeMarkup(text->View()));
}

void ShowInputLiterally(UIInput* input) {
    if (input != nullptr && OndraEngine::IsAlive(input->label))
        input->label->set_supportEncoding(false);
}

void ShowOrderFailed(Common::MessageDialogCommand* dialog, ValidationResult result) {
    if (!dialog)
        return;
    dialog->Invoke(Strings::GetString("IDS_ORDER_FAILED"),
                   Tarnwick::Game::Play::ValidationResultToLocalizedString::Convert(result),
                   System::Action<>::Static([] {}));
}

ValidationResult ResultOf(const ResponseRef& response) {
    // A missing response thus counts as a refusal, in line with Passed, which is false for null.
    return response ? response->validationResult : ValidationResult::InvalidArgs;
}

void ReleaseUnanswered(Common::ScreenBlock& block, Common::MessageDialogCommand* dialog) {
    // A block still held is the sign that no answer was handled. Once it has been released this
    // does nothing, so the player does not get a second dialog.
    if (!block.IsHeld())
        return;
    // Released before the dialog opens, so the dialog does not appear over a blocked screen.
    block.Release();
    ShowOrderFailed(dialog, ResultOf(nullptr));
}

bool Passed(const ResponseRef& response) {
    return response && response->validationResult == ValidationResult::Passed;
}

bool SendUnderBlock(Common::ScreenBlock& block, ferrox::Ref<Common::EnableScreenCommand> enable,
                    Common::MessageDialogCommand* dialog, const std::function<void()>& send) {
    // Without the command the order is still sent, only without blocking the screen.
    if (enable)
        block = Common::ScreenBlock::Take(std::move(enable));
    try {
        send();
        // True means only that send did not raise; whether the order passed is told by the
        // response. The block is not released here, that is left to whoever handles the answer or
        // to ReleaseUnanswered.
        return true;
    } catch (const ferrox::ScriptException& e) {
        // Nothing went out and no answer will come: the screen must not stay blocked.
        block.Release();
        // The exception may carry no object, and the reason is then the empty text. The cast below
        // also gives null in that case, so it does not count as offline.
        ferrox::StringRef reason =
            e.Get() ? e.Get()->get_Message() : ferrox::StringRef(ferrox::NewString(""));
        OndraEngine::Debug::LogWarning(reason.Get());
        // The facade's refusal offline is a developer's text: the player reads that the order
        // needs the network.
        const bool offline = dynamic_cast<System::InvalidOperationException*>(e.Get()) != nullptr;
        // The log above keeps the original message in both cases. The dialog shows
        // IDS_NETWORK_NEEDED for an InvalidOperationException and the exception's own message for
        // others.
        if (dialog)
            dialog->Invoke(Strings::GetString("IDS_ORDER_FAILED"),
                           offline ? Strings::GetString("IDS_NETWORK_NEEDED") : reason,
                           System::Action<>::Static([] {}));
        // False also when there was no dialog command and the player saw nothing.
        return false;
    }
}

void RegisterAllianceScreenSupportClasses(ferrox::Image& image) {
    ferrox::RegisterEnum<RecruitmentPolicy>(image, kAllianceNewNamespace);
}

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
