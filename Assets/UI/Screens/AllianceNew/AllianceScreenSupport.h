// What the alliance screens share: the screen-side recruitment policy with its mapping from an
// alliance's terms, the literal form of other players' text in labels, the failure dialog of a
// refused order and the sending of an alliance order under a screen block.
#pragma once

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/State/Terms/ValidationResult.h"
#include "UI/Shell/Common/ScreenBlock.h"
#include "UI/Shell/Dialogs/SmallDialogs.h"
#include "ferrox/runtime/Declare.h"
#include "ferrox/runtime/String.h"

#include <cstdint>

class UIInput;
#include <functional>

namespace ferrox {
class Image;
}
namespace Vorn::Tarnwick::Game::Model::Orders {
class ValidatedResponse;
}

namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew {

// How an alliance recruits, as the screens show it.
enum class RecruitmentPolicy : std::int32_t { Open = 0, Apply = 1, Invite = 2, Closed = 3 };
FERROX_ENUM(RecruitmentPolicy);

namespace RecruitmentExclusivityHelper {
using ModelPolicy = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentPolicy;
using ModelStatus = ::Vorn::Tarnwick::Game::Model::Alliances::Terms::RecruitmentStatus;
// Open while the digest's summary is not valid or its status is open; else by its policy.
RecruitmentPolicy GetRecruitmentExclusivity(Services::IAllianceDigest* digest);
// Applications for Apply, InvitesOnly for Invite, Closed for Open and Closed.
ModelPolicy GetRecruitmentPolicy(RecruitmentPolicy policy);
// Open for Open, Closed for the others.
ModelStatus GetRecruitmentStatus(RecruitmentPolicy policy);
// The setting's localized label ("IDS_OPEN", "IDS_OPEN_WITH_APPROVAL", "IDS_INVITE_ONLY",
// "IDS_CLOSED"); the empty text outside the enumeration.
ferrox::StringRef ToString(RecruitmentPolicy policy);
// The localization key of the policy's text; NotImplementedException "Unknown application
// policy." outside the enumeration.
const char* PolicyTextKey(RecruitmentPolicy policy);
} // namespace RecruitmentExclusivityHelper

// `text` as a label shows it letter for letter: other players' names and descriptions go into
// labels that read markup. Null gives the empty text.
ferrox::StringRef Literal(const System::String* text);
// An input that edits other players' text (an alliance's name or description) shows its value
// letter for letter: its label reads no markup (escaping the value instead would change what is
// edited and sent). Nothing without an input or a label.
void ShowInputLiterally(UIInput* input);

using ValidationResult = ::Vorn::Tarnwick::Game::Model::Terms::ValidationResult;
using Answer = ::Vorn::Tarnwick::Game::Operators::ValidationAnswer;
using ResponseRef = ferrox::Ref<::Vorn::Tarnwick::Game::Model::Orders::ValidatedResponse>;

// The refusal dialog: caption "IDS_ORDER_FAILED", the result's localized text, closing does
// nothing. Nothing without a dialog command.
void ShowOrderFailed(Common::MessageDialogCommand* dialog, ValidationResult result);
// The result a response carries (InvalidArgs for none).
ValidationResult ResultOf(const ResponseRef& response);
// An order's command ended without an answer: when `block` is still held it is released and the
// refusal dialog shows (as for a missing answer); an order already answered changes nothing.
void ReleaseUnanswered(Common::ScreenBlock& block, Common::MessageDialogCommand* dialog);
// True when the response passed its validation.
bool Passed(const ResponseRef& response);

// Takes `block` through the command and runs `send`. When `send` raises (the order facade
// refuses alliance orders in offline emulation before anything goes out), the block is
// released at once and the refusal dialog shows the reason (offline: "IDS_NETWORK_NEEDED");
// false then.
bool SendUnderBlock(Common::ScreenBlock& block, ferrox::Ref<Common::EnableScreenCommand> enable,
                    Common::MessageDialogCommand* dialog, const std::function<void()>& send);

void RegisterAllianceScreenSupportClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::UIIoC::Game::AllianceNew
