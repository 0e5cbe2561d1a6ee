/*
 * Passes the tutorial rules' requests to the UI commands and the play orders, and answers waiting
 * alliance requests when a digest reports a change. Construction subscribes to the request source,
 * and from then on each added request is matched by its run-time type and handed on at once. The
 * digest events are followed only after OnAllianceInfoRecieved has been called. Digests come from
 * factories asked again at each use, so no digest is kept in a field. Sticky requests are likewise
 * looked up when an event arrives, not when it is subscribed to.
 */
#include "Game/Model/Play/Tutorial.h"

#include "Game/Model/Play/EngineDevice.h"
#include "Game/Operators/WarDigest/WarfareDigest.h"
#include "Game/Rules/AllianceRules/AllianceRules.h"
#include "ferrox/corlib/System/Exceptions.h"
#include "ferrox/runtime/ClassBuilder.h"
#include "ferrox/runtime/MethodThunk.h"

namespace Vorn::Tarnwick::Game::Play {

namespace Ex = ::Vorn::Tarnwick::Game::Model::Tutorial::Exclusions;

FERROX_DESCRIBE(Tutorial) {
    VORN_TUTORIAL_FIELDS(FERROX_RECORD_FIELD)
    FERROX_METHOD(builder, OnExclusionAdded);
    FERROX_METHOD(builder, OnAllianceInfoRecieved);
    FERROX_METHOD(builder, OnAllianceSynced);
    FERROX_METHOD(builder, OnWarStateChanged);
}

ferrox::Ref<Tutorial> Tutorial::New(ferrox::Ref<Model::Rules::PlayRules> playInfo,
                                    ferrox::Ref<System::Object> exclusions,
                                    ferrox::Ref<System::Object> playOrders,
                                    ferrox::Ref<DigestFactory> allianceDigestFactory,
                                    ferrox::Ref<DigestFactory> warfareDigestFactory,
                                    ferrox::Ref<ShowTutorialDialogCommand> showDialog,
                                    ferrox::Ref<ShowTutorialArrowCommand> showArrow,
                                    ferrox::Ref<ShowTutorialBlinkCommand> showBlink,
                                    ferrox::Ref<ShowTutorialTextboxCommand> showTextbox,
                                    ferrox::Ref<HideTutorialTextboxCommand> hideTextbox,
                                    ferrox::Ref<System::Action<>> changeNickname) {
    // The arguments are moved into the fields, so after these lines the parameters no longer hold
    // the references and the code must go through the tutorial.
    ferrox::Ref<Tutorial> tutorial = ferrox::New<Tutorial>();
    tutorial->_playInfo = std::move(playInfo);
    tutorial->_exclusions = std::move(exclusions);
    tutorial->_playOrders = std::move(playOrders);
    tutorial->_allianceDigestFactory = std::move(allianceDigestFactory);
    tutorial->_warfareDigestFactory = std::move(warfareDigestFactory);
    tutorial->_showDialog = std::move(showDialog);
    tutorial->_showArrow = std::move(showArrow);
    tutorial->_showBlink = std::move(showBlink);
    tutorial->_showTextbox = std::move(showTextbox);
    tutorial->_hideTextbox = std::move(hideTextbox);
    tutorial->_changeNickname = std::move(changeNickname);
    // Subscribing comes last because the handler uses the commands stored above; a request
    // arriving right after this line finds them in place. If the source lacks IExclusionInfo,
    // Exclusions() throws here and New returns no tutorial.
    tutorial->Exclusions().add_OnExclusionAdded(
        Ex::ExclusionHandler::Create<&Tutorial::OnExclusionAdded>(tutorial));
    return tutorial;
}

Model::Tutorial::Exclusions::IExclusionInfo& Tutorial::Exclusions() {
    // The source is held as a plain object, so the interface is found by a cast on each call. An
    // empty reference and an object of another kind both give null and end in the same exception.
    auto* exclusions = dynamic_cast<Ex::IExclusionInfo*>(_exclusions.Get());
    if (!exclusions)
        ferrox::corlib::ThrowInvalidOperation("The tutorial has no exclusion source.");
    return *exclusions;
}

// The first matching type wins and at most one action is performed. A null request fails every
// cast and falls through without effect, as does a kind that has no branch here.
void Tutorial::OnExclusionAdded(ferrox::Ref<Ex::Exclusion> exclusion) {
    Ex::Exclusion* request = exclusion.Get();
    if (auto* dialog = dynamic_cast<Ex::UI_ShowDialog*>(request)) {
        _showDialog->Invoke(dialog->label, dialog->text, dialog->agent, dialog->isBlock,
                            dialog->onClose);
    } else if (auto* arrow = dynamic_cast<Ex::UI_ShowArrow*>(request)) {
        _showArrow->Invoke(arrow->element, arrow->id);
    } else if (auto* blink = dynamic_cast<Ex::UI_ShowBlink*>(request)) {
        _showBlink->Invoke(blink->element, blink->id);
    } else if (auto* textbox = dynamic_cast<Ex::UI_ShowTextbox*>(request)) {
        // An anchor name that names no scene object (or no name) gives an empty anchor.
        ferrox::Ref<OndraEngine::GameObject> anchor;
        // The null test must precede GetLength. The text box is shown whether or not an anchor is
        // found, so a failed lookup does not suppress the text.
        if (textbox->anchorObjectName && textbox->anchorObjectName->GetLength() > 0)
            anchor = EngineDeviceSlot().Get().Find(textbox->anchorObjectName.Get());
        _showTextbox->Invoke(textbox->text, anchor);
    } else if (dynamic_cast<Ex::UI_HideTextbox*>(request)) {
        _hideTextbox->Invoke();
    } else if (dynamic_cast<Ex::UI_ShowChangeNickname*>(request)) {
        _changeNickname->Invoke();
    } else if (auto* next = dynamic_cast<Ex::Game_NextTutorialStep*>(request)) {
        // The orders are checked only when a step request arrives, so a tutorial built without
        // them still serves the UI requests and throws only here.
        auto* orders = dynamic_cast<IPlayOrders*>(_playOrders.Get());
        if (!orders)
            ferrox::corlib::ThrowInvalidOperation("The tutorial has no play orders.");
        orders->SetNextTutorialStep(next->nextStep);
    }
}

// Each call adds one handler to each digest the factories return, without looking for an earlier
// subscription. An absent digest, or one of another kind, is skipped and the other is still
// followed.
void Tutorial::OnAllianceInfoRecieved() {
    ferrox::Ref<System::Object> allianceDigest = _allianceDigestFactory->Invoke();
    if (auto* digest = dynamic_cast<Services::IAllianceDigest*>(allianceDigest.Get()))
        digest->add_OnSummarySynced(
            System::Action<>::Create<&Tutorial::OnAllianceSynced>(ferrox::Ref<Tutorial>(this)));
    ferrox::Ref<System::Object> warfareDigest = _warfareDigestFactory->Invoke();
    if (auto* digest = dynamic_cast<Operators::IWarfareDigest*>(warfareDigest.Get()))
        digest->add_OnWarStateChanged(
            System::Action<>::Create<&Tutorial::OnWarStateChanged>(ferrox::Ref<Tutorial>(this)));
}

void Tutorial::OnAllianceSynced() {
    // With no such request waiting the event passes unanswered. The lookup at event time lets a
    // request added after the subscription be answered too.
    if (ferrox::Ref<Ex::Sticky_OnAllianceSummarySynced> sticky =
            Exclusions().GetSticky<Ex::Sticky_OnAllianceSummarySynced>())
        sticky->onSynced->Invoke();
}

// Without alliance information (the player left the alliance) nothing is answered.
void Tutorial::OnWarStateChanged() {
    auto* digest = dynamic_cast<Services::IAllianceDigest*>(_allianceDigestFactory->Invoke().Get());
    ferrox::Ref<Services::AllianceInfo> info = digest ? digest->GetInfo() : nullptr;
    if (!info)
        return;
    // The war state comes from the alliance information, while the argument of the callback comes
    // from the warfare digest. A war-state event outside a war is therefore answered as an ended
    // war, even if none was seen to start.
    if (info->InWar()) {
        if (ferrox::Ref<Ex::Sticky_OnAllianceWarStarted> sticky =
                Exclusions().GetSticky<Ex::Sticky_OnAllianceWarStarted>())
            sticky->onStarted->Invoke(CurrentWarInfo());
    } else if (ferrox::Ref<Ex::Sticky_OnAllianceWarEnded> sticky =
                   Exclusions().GetSticky<Ex::Sticky_OnAllianceWarEnded>()) {
        sticky->onEnded->Invoke(CurrentWarInfo());
    }
}

// The requests' callbacks take the war information (the tutorial's bastion queries read it), not
// the digest that holds it: the digest's current information, or none.
ferrox::ObjectRef Tutorial::CurrentWarInfo() {
    ferrox::Ref<System::Object> warfareDigest = _warfareDigestFactory->Invoke();
    auto* digest = dynamic_cast<Operators::IWarfareDigest*>(warfareDigest.Get());
    // GetInfo gives an interface pointer, so a cast across to System::Object is needed to wrap it
    // in a reference. A missing digest or missing information gives an empty reference, which the
    // callbacks must accept.
    auto* info = digest ? dynamic_cast<System::Object*>(digest->GetInfo()) : nullptr;
    return ferrox::ObjectRef(info);
}

void RegisterTutorialBridgeClasses(ferrox::Image& image) {
    RegisterPlayOrdersInterface(image);
    ferrox::RegisterClass<Tutorial>(image, "Vorn.Tarnwick.Game.Play");
}

} // namespace Vorn::Tarnwick::Game::Play
