// Vorn.Tarnwick.Game.Play.Tutorial: carries the tutorial rules' requests (exclusions) to the
// screens' tutorial commands and to the orders, and answers the sticky alliance requests when the
// alliance summary synchronises or the alliance war starts or ends. It lives for the game state
// and never unsubscribes.
#pragma once

#include "Game/Model/Mail/MailServices.h"
#include "Game/Model/Play/PlayServices.h"
#include "Game/Rules/PlayRules/ExclusionInfo.h"
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"
#include "engine-api/Objects/GameObject.h"

namespace Vorn::Tarnwick::Game::Play {

namespace TutorialTypes {
using DialogAgent = Model::Rules::DialogAgent;
using UIElement = Model::Tutorial::Enums::UIElement;
} // namespace TutorialTypes

// The UI shell's tutorial commands.
using ShowTutorialDialogCommand =
    System::Action<ferrox::StringRef, ferrox::StringRef, TutorialTypes::DialogAgent, bool,
                   ferrox::Ref<System::Action<>>>;
using ShowTutorialArrowCommand = System::Action<TutorialTypes::UIElement, ferrox::StringRef>;
using ShowTutorialBlinkCommand = System::Action<TutorialTypes::UIElement, ferrox::StringRef>;
using ShowTutorialTextboxCommand =
    System::Action<ferrox::StringRef, ferrox::Ref<OndraEngine::GameObject>>;
using HideTutorialTextboxCommand = System::Action<>;
// Give the current digest (an object implementing IPlayerAllianceDigest, resp. IWarfareDigest).
using DigestFactory = System::Func<ferrox::Ref<System::Object>>;

#define VORN_TUTORIAL_FIELDS(F)                                                                    \
    F(ferrox::Ref<::Vorn::Tarnwick::Game::Model::Rules::PlayRules>, _playInfo,                     \
      ferrox::kFieldPrivate)                                                                       \
    F(ferrox::Ref<System::Object>, _playOrders, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<System::Object>, _exclusions, ferrox::kFieldPrivate)                             \
    F(ferrox::Ref<ShowTutorialDialogCommand>, _showDialog, ferrox::kFieldPrivate)                  \
    F(ferrox::Ref<ShowTutorialArrowCommand>, _showArrow, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<ShowTutorialBlinkCommand>, _showBlink, ferrox::kFieldPrivate)                    \
    F(ferrox::Ref<ShowTutorialTextboxCommand>, _showTextbox, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<HideTutorialTextboxCommand>, _hideTextbox, ferrox::kFieldPrivate)                \
    F(ferrox::Ref<System::Action<>>, _changeNickname, ferrox::kFieldPrivate)                       \
    F(ferrox::Ref<DigestFactory>, _allianceDigestFactory, ferrox::kFieldPrivate)                   \
    F(ferrox::Ref<DigestFactory>, _warfareDigestFactory, ferrox::kFieldPrivate)

class Tutorial final : public System::Object {
    FERROX_CLASS(Tutorial, System::Object)
public:
    VORN_TUTORIAL_FIELDS(FERROX_DECLARE_FIELD)
    Tutorial() = default;

    // Keeps everything and follows the exclusions' exclusion-added event. `exclusions` is the
    // tutorial rules' request source (an IExclusionInfo: the play rules), `playOrders` an
    // IPlayOrders.
    static ferrox::Ref<Tutorial> New(ferrox::Ref<Model::Rules::PlayRules> playInfo,
                                     ferrox::Ref<System::Object> exclusions,
                                     ferrox::Ref<System::Object> playOrders,
                                     ferrox::Ref<DigestFactory> allianceDigestFactory,
                                     ferrox::Ref<DigestFactory> warfareDigestFactory,
                                     ferrox::Ref<ShowTutorialDialogCommand> showDialog,
                                     ferrox::Ref<ShowTutorialArrowCommand> showArrow,
                                     ferrox::Ref<ShowTutorialBlinkCommand> showBlink,
                                     ferrox::Ref<ShowTutorialTextboxCommand> showTextbox,
                                     ferrox::Ref<HideTutorialTextboxCommand> hideTextbox,
                                     ferrox::Ref<System::Action<>> changeNickname);

    // Performs the request's action; requests of other kinds do nothing.
    void OnExclusionAdded(ferrox::Ref<Model::Tutorial::Exclusions::Exclusion> exclusion);
    // Follows the summary-synced event of the alliance digest and the war-state event of the
    // warfare digest, both as the factories give them now.
    void OnAllianceInfoRecieved();
    void OnAllianceSynced();
    void OnWarStateChanged();

private:
    Model::Tutorial::Exclusions::IExclusionInfo& Exclusions();
    ferrox::ObjectRef CurrentWarInfo();
};

void RegisterTutorialBridgeClasses(ferrox::Image& image);

} // namespace Vorn::Tarnwick::Game::Play
