// The mission view's entry choreography: the header first, then the normal frame with its
// progress, requirements and description (or the special block), the featured agent, the
// requirement notice and last the bottom bar. Each curve is reset to its start pose and given
// a start delay from the panels shown; all start together in one group that nothing waits for.
// Panels that are hidden keep their curves untouched.
#include "UI/Screens/Pve/PveView.h"

#include "UI/Animation/UIAnimationActions.h"
#include "UI/Framework/GameActions/ActionGroups.h"

namespace Vorn::Tarnwick::UIIoC::Game::Pve {

namespace GA = ::Vorn::UI::GameActions;
using CurvesRef = ferrox::Ref<::UIAnimationCurvesBase>;

namespace {

// A panel reference the prefab left unset counts as hidden, so its block is skipped and adds
// nothing to the timeline.
bool Shown(const ferrox::Ref<OndraEngine::GameObject>& panel) {
    return panel && panel->get_activeSelf();
}

// The lists hold addresses of the view's own curve fields, so an unset curve is met here as an
// empty reference and skipped. Elements are collected before the time is set, so that the start
// pose reaches the elements the curve drives now.
void Reset(std::initializer_list<const CurvesRef*> curves) {
    for (const CurvesRef* c : curves)
        if (*c) {
            (*c)->CollectElements();
            (*c)->SetRelativeTime(0.0f);
        }
}

// Delays are absolute. The whole group starts at one moment, so each value counts from the start
// of the entry and not from the curve before it.
void SetDelay(std::initializer_list<const CurvesRef*> curves, float delay) {
    for (const CurvesRef* c : curves)
        if (*c)
            (*c)->Delay = delay;
}

// Each curve gets an action of its own, so the order of the Add calls does not shift anything in
// time; the delays alone do that.
void Add(GA::ActionAny& group, std::initializer_list<const CurvesRef*> curves) {
    for (const CurvesRef* c : curves)
        if (*c)
            group.Add(GA::ActionCurves::New(*c, 1));
}

// A template because the typing and shuffle texts passed in need share nothing here but the two
// delay fields. An unset text adds no action to the group.
template <class TText>
void Type(GA::ActionAny& group, const ferrox::Ref<TText>& text, float before, float after) {
    if (!text)
        return;
    text->delayBeforeStart = before;
    text->delayAfterStart = after;
    group.Add(GA::ActionUIAnimation::New(text));
}

} // namespace

// Walks down the screen with a running time: r is where the next block begins, b where the
// progress bars of the normal frame have got to. The panels must be shown or hidden before this
// call, because their state is read once here and decides both the curves and the times after
// them.
void PveView::BuildAnimationIn() {
    ferrox::Ref<GA::ActionAny> group = GA::ActionAny::New();
    GA::ActionAny& g = *group;
    if (CurveBottomButtons)
        CurveBottomButtons->CollectElements(); // its time is the outcome show's
    // The agent and bottom bar curves are reset here although their delays are known only at the
    // end. They are added whichever mission block is shown, so they need their start pose in each
    // case.
    Reset({&BarScaleCurve, &BarBrightnessCurve, &LineScaleCurve01, &LineScaleCurve02,
           &MissionNameAlphaCurve, &IntelLeftAlphaCurve, &AgentPositionCurve,
           &ButtonFrameScaleCurve, &ButtonFrameBrightnessCurve, &ButtonFrameLineScaleCurve,
           &RewardGroupAlphaCurve, &ActionButtonPositionCurve, &LeaveButtonPositionCurve});
    SetDelay({&BarScaleCurve, &BarBrightnessCurve, &LineScaleCurve01, &LineScaleCurve02}, 0.0f);
    SetDelay({&MissionNameAlphaCurve}, 0.1f);
    SetDelay({&IntelLeftAlphaCurve}, 0.2f);
    Add(g, {&BarScaleCurve, &BarBrightnessCurve, &LineScaleCurve01, &LineScaleCurve02,
            &MissionNameAlphaCurve, &IntelLeftAlphaCurve});
    // Matches the delay of the last header curve. With neither mission block shown, the agent and
    // the bottom bar start at 0.2.
    float r = 0.2f;

    if (Shown(NormalMissionGroup)) {
        Reset({&FrameScaleCurve, &FrameBrightnessCurve, &FrameLineScaleCurve,
               &ProgressFrameScaleCurve, &ProgressTextAlphaCurve, &RequirementsAlphaCurve,
               &RequirementsPositionCurve, &NoGearAlphaCurve, &RequirementsListAlphaCurve,
               &DescriptionLabelAlphaCurve, &DescriptionAlphaCurve, &DescriptionPositionCurve});
        SetDelay({&FrameScaleCurve, &FrameBrightnessCurve, &FrameLineScaleCurve}, 0.2f);
        SetDelay({&ProgressFrameScaleCurve}, 0.3f);
        // Holds the delay of the last progress bar so far. It stays 0.3 without bars, is 0.5 after
        // the normal bar, and the secret bar adds 0.2 to either.
        float b = 0.3f;
        if (Shown(NormalProgressGroup)) {
            Reset({&ProgressForegroundScaleCurve, &ProgressBackgroundScaleCurve});
            SetDelay({&ProgressBackgroundScaleCurve}, 0.4f);
            SetDelay({&ProgressForegroundScaleCurve}, 0.5f);
            Add(g, {&ProgressBackgroundScaleCurve, &ProgressForegroundScaleCurve});
            b = 0.5f;
        }
        if (Shown(SecretProgressGroup)) {
            Reset({&so_ProgressBarBackgroundScaleCurve, &so_ProgressBarForegroundScaleCurve});
            // Counted from b, so the secret bar follows the normal one when both are shown (0.6
            // and 0.7) and closes the gap when it is alone (0.4 and 0.5).
            SetDelay({&so_ProgressBarBackgroundScaleCurve}, b + 0.1f);
            SetDelay({&so_ProgressBarForegroundScaleCurve}, b + 0.2f);
            Add(g, {&so_ProgressBarBackgroundScaleCurve, &so_ProgressBarForegroundScaleCurve});
            b += 0.2f;
        }
        // With both bars b is 0.7, so the progress text and requirements start at 0.8, the lists
        // and description at 0.9 and the description label at 1.0.
        SetDelay({&ProgressTextAlphaCurve, &RequirementsAlphaCurve, &RequirementsPositionCurve},
                 b + 0.1f);
        SetDelay({&NoGearAlphaCurve, &RequirementsListAlphaCurve, &DescriptionAlphaCurve,
                  &DescriptionPositionCurve},
                 b + 0.2f);
        SetDelay({&DescriptionLabelAlphaCurve}, b + 0.3f);
        Add(g, {&FrameScaleCurve, &FrameBrightnessCurve, &FrameLineScaleCurve,
                &ProgressFrameScaleCurve, &ProgressTextAlphaCurve});
        // The typing waits as long as the text's alpha curve, so the letters start to appear
        // together with the fade and not behind it.
        Type(g, ProgressTypingText, b + 0.1f, 0.3f);
        Add(g, {&RequirementsAlphaCurve, &RequirementsPositionCurve, &RequirementsListAlphaCurve,
                &NoGearAlphaCurve, &DescriptionAlphaCurve, &DescriptionPositionCurve,
                &DescriptionLabelAlphaCurve});
        Type(g, DescriptionLabelTypingText, b + 0.3f, 0.2f);
        // The next block begins with the description label: at 0.6 without bars, 0.8 with one bar
        // and 1.0 with both.
        r = b + 0.3f;
    }

    if (Shown(SpecialMissionGroup)) {
        // A fixed copy of the block's start, since r is moved on at the end of the block. It is
        // 0.2 without the normal block, otherwise the time that block handed on.
        const float t = r;
        Reset({&sm_BarScaleCurve,
               &sm_BarBrightnessCurve,
               &sm_LineScaleCurve,
               &sm_ProgressFrameScaleCurve,
               &sm_ProgressForegroundScaleCurve,
               &sm_ProgressBackgroundScaleCurve,
               &sm_ProgressLabelAlphaCurve,
               &sm_ProgressAmountAlphaCurve,
               &sm_ShowPrizesFrameScaleCurve,
               &sm_ShowPrizesLabel01AlphaCurve,
               &sm_ShowPrizesLabel02AlphaCurve,
               &sm_ShowPrizesIcon01AlphaCurve,
               &sm_ShowPrizesIcon02AlphaCurve,
               &sm_ShowPrizesIcon03AlphaCurve,
               &sm_ShowPrizesFrameLineScaleCurve,
               &sm_CenterContentAlphaCurve,
               &sm_DescriptionBgScaleCurve,
               &sm_DescriptionLabelColorCurve,
               &sm_DescriptionFrameLineScaleCurve,
               &sm_DescriptionAlphaCurve,
               &sm_DescriptionPositionCurve});
        SetDelay({&sm_BarScaleCurve, &sm_BarBrightnessCurve, &sm_LineScaleCurve}, t);
        SetDelay({&sm_ProgressFrameScaleCurve}, t + 0.1f);
        SetDelay({&sm_ProgressForegroundScaleCurve}, t + 0.2f);
        SetDelay({&sm_ProgressBackgroundScaleCurve}, t + 0.3f);
        SetDelay({&sm_ProgressAmountAlphaCurve, &sm_ProgressLabelAlphaCurve,
                  &sm_ShowPrizesFrameScaleCurve, &sm_ShowPrizesFrameLineScaleCurve},
                 t + 0.4f);
        // The prizes come in one after the other. With t at 0.2 the labels start at 0.75 and 0.8
        // and the three icons together at 0.85.
        SetDelay({&sm_ShowPrizesLabel01AlphaCurve}, t + 0.55f);
        SetDelay({&sm_ShowPrizesLabel02AlphaCurve}, t + 0.6f);
        SetDelay({&sm_ShowPrizesIcon01AlphaCurve, &sm_ShowPrizesIcon02AlphaCurve,
                  &sm_ShowPrizesIcon03AlphaCurve},
                 t + 0.65f);
        // The description background overlaps the prizes: it starts at t + 0.5, before the first
        // prize label.
        SetDelay({&sm_CenterContentAlphaCurve, &sm_DescriptionBgScaleCurve}, t + 0.5f);
        SetDelay({&sm_DescriptionFrameLineScaleCurve, &sm_DescriptionAlphaCurve,
                  &sm_DescriptionPositionCurve, &sm_DescriptionLabelColorCurve},
                 t + 0.6f);
        Add(g, {&sm_BarScaleCurve, &sm_BarBrightnessCurve, &sm_LineScaleCurve,
                &sm_ProgressFrameScaleCurve, &sm_ProgressForegroundScaleCurve,
                &sm_ProgressBackgroundScaleCurve, &sm_ProgressLabelAlphaCurve});
        Type(g, sm_ProgressLabelShuffle, t + 0.4f, 0.2f);
        Add(g, {&sm_ProgressAmountAlphaCurve});
        Type(g, sm_ProgressAmountShuffle, t + 0.4f, 0.2f);
        Add(g, {&sm_ShowPrizesFrameScaleCurve, &sm_ShowPrizesLabel01AlphaCurve,
                &sm_ShowPrizesLabel02AlphaCurve, &sm_ShowPrizesIcon01AlphaCurve,
                &sm_ShowPrizesIcon02AlphaCurve, &sm_ShowPrizesIcon03AlphaCurve,
                &sm_ShowPrizesFrameLineScaleCurve, &sm_CenterContentAlphaCurve,
                &sm_DescriptionBgScaleCurve, &sm_DescriptionLabelColorCurve,
                &sm_DescriptionFrameLineScaleCurve, &sm_DescriptionAlphaCurve,
                &sm_DescriptionPositionCurve});
        Type(g, sm_DescriptionLabelTypingText, t + 0.6f, 0.2f);
        // The agent starts with the description text, slightly before the prize icons at t + 0.65.
        r = t + 0.6f;
    }

    SetDelay({&AgentPositionCurve}, r);
    Add(g, {&AgentPositionCurve});
    // The notice's curve is reset inside the check, unlike those of the agent, so a hidden notice
    // keeps its pose.
    if (Shown(RequiredGroup)) {
        Reset({&RequiredGroupAlphaCurve});
        SetDelay({&RequiredGroupAlphaCurve}, r + 0.25f);
        Add(g, {&RequiredGroupAlphaCurve});
    }
    if (Shown(AgentRoot)) {
        Reset({&NotificationFrameScaleCurve, &NotificationFrameAlphaCurve,
               &NotificationTextAlphaCurve});
        // Measured from the agent's start. With r at 0.8 the notification frame starts at 1.15 and
        // its text at 1.25.
        SetDelay({&NotificationFrameScaleCurve, &NotificationFrameAlphaCurve}, r + 0.35f);
        SetDelay({&NotificationTextAlphaCurve}, r + 0.45f);
        Add(g, {&NotificationFrameScaleCurve, &NotificationFrameAlphaCurve,
                &NotificationTextAlphaCurve});
        Type(g, NotificationTypingText, r + 0.45f, 0.2f);
    }
    // The bar shares its start with the agent, then the leave button follows by 0.1 and the action
    // button by 0.2.
    SetDelay({&ButtonFrameScaleCurve, &ButtonFrameBrightnessCurve, &ButtonFrameLineScaleCurve,
              &RewardGroupAlphaCurve},
             r);
    SetDelay({&LeaveButtonPositionCurve}, r + 0.1f);
    SetDelay({&ActionButtonPositionCurve}, r + 0.2f);
    Add(g, {&ButtonFrameScaleCurve, &ButtonFrameBrightnessCurve, &ButtonFrameLineScaleCurve,
            &RewardGroupAlphaCurve, &ActionButtonPositionCurve, &LeaveButtonPositionCurve});

    ferrox::Ref<GA::ActionSequence> sequence = GA::ActionSequence::New();
    sequence->Add(group);
    // Stored before Start, so the view already holds this run if anything reached from Start looks
    // at _animationIn.
    _animationIn = sequence;
    sequence->Start();
}

} // namespace Vorn::Tarnwick::UIIoC::Game::Pve
