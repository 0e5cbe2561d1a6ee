// The tutorial's share of the engine: the exclusion lists of the player's state, the step run
// through the tutorial rules, and the common part of a step's set-up.
#include "Game/Rules/PlayRules/PlayRules.h"
#include "Game/Rules/State/Exclusions.h"

#include <utility>

namespace Vorn::Tarnwick::Game::Model::Rules {

namespace Ex = Tutorial::Exclusions;
using Tutorial::Enums::TutorialStep;

// ---- Tutorial rules: the common part of a step ----

void TutorialRules::SetStep(TutorialStep step) {
    ferrox::Ref<PlayRules> rules = playRules.Lock();
    if (!rules)
        ferrox::RaiseNullReference();
    rules->GetTutorialState()->currentStep = step;
    rules->RemoveAllExclusions();
    rules->AddExclusion(
        Ex::UI_ShowArrow::Create(Tutorial::Enums::UIElement::None, ferrox::NewString("")));
    rules->AddExclusion(
        Ex::UI_ShowBlink::Create(Tutorial::Enums::UIElement::None, ferrox::NewString("")));
    rules->AddExclusion(ferrox::New<Ex::UI_HideTextbox>());
    rules->RemoveAllExclusions();
    if (m_Steps) {
        // The steps' callbacks may set up other steps and replace the steps object's state.
        ferrox::Ref<TutorialRules> self(this);
        ferrox::ObjectRef steps = m_StepsObject;
        m_Steps->AddStepExclusions(*this, step);
    }
}

void TutorialRules::Setup() {
    if (!m_Steps)
        return;
    ferrox::Ref<TutorialRules> self(this);
    ferrox::ObjectRef steps = m_StepsObject;
    m_Steps->StartUp(*this);
}

void TutorialRules::SetSteps(ferrox::ObjectRef steps) {
    m_Steps = dynamic_cast<ITutorialSteps*>(steps.Get());
    m_StepsObject = m_Steps ? std::move(steps) : ferrox::ObjectRef();
    ferrox::Ref<PlayRules> rules = playRules.Lock();
    if (rules && rules->GetPlayState())
        Setup();
}

TutorialStep TutorialRules::GetStep() {
    ferrox::Ref<PlayRules> rules = playRules.Lock();
    if (!rules)
        ferrox::RaiseNullReference();
    return rules->GetTutorialStep();
}

// ---- State and step ----

ferrox::Ref<Tutorial::State::TutorialState> PlayRules::GetTutorialState() {
    return S().tutorialState;
}

TutorialStep PlayRules::GetTutorialStep() {
    return GetTutorialState()->currentStep;
}

void PlayRules::SetTutorialStep(TutorialStep step) {
    // The rules stay alive while a nested order re-enters them.
    ferrox::Ref<PlayRules> self(this);
    const TutorialStep previous = GetTutorialState()->currentStep;
    tutorialRules->SetStep(step);
    ThrowEvent();
    if (m_OnTutorialStepChanged && GetTutorialState()->currentStep != previous) {
        ferrox::Ref<PlayRulesTypes::TutorialStepHandler> handlers = m_OnTutorialStepChanged;
        handlers->Invoke(step);
    }
}

// ---- Exclusions ----

const Ex::ExclusionList& PlayRules::ExclusionsOfStep() {
    return GetTutorialState()->exclusions;
}

const Ex::ExclusionList& PlayRules::StickyExclusionsList() {
    return GetTutorialState()->stickyExclusions;
}

void PlayRules::AddExclusion(ferrox::Ref<Ex::Exclusion> exclusion) {
    // The exclusion and the subscribers of this raise stay alive while a subscriber runs a step
    // change that clears the list and replaces the subscribers.
    ferrox::Ref<PlayRules> self(this);
    GetTutorialState()->exclusions->Add(exclusion);
    ThrowEvent();
    ferrox::Ref<PlayRulesTypes::ExclusionHandler> handlers = m_OnExclusionAdded;
    if (handlers)
        handlers->Invoke(exclusion);
}

void PlayRules::RemoveAllExclusions() {
    GetTutorialState()->exclusions->Clear();
    ThrowEvent();
}

void PlayRules::RemoveExclusion(const ferrox::Ref<Ex::Exclusion>& exclusion) {
    const Ex::ExclusionList& list = GetTutorialState()->exclusions;
    for (std::int32_t i = 0; i < list->Count(); ++i)
        if (list->get_Item(i).Get() == exclusion.Get()) {
            list->RemoveAt(i);
            break;
        }
    ThrowEvent();
}

void PlayRules::RemoveAllStickyExclusions() {
    GetTutorialState()->stickyExclusions->Clear();
}

void PlayRules::AddStickyExclusion(ferrox::Ref<Ex::Exclusion> exclusion) {
    GetTutorialState()->stickyExclusions->Add(std::move(exclusion));
}

} // namespace Vorn::Tarnwick::Game::Model::Rules
