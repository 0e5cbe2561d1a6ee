/*
 * Publishes the UI animation classes to the script image that the caller passes in. One entry
 * function registers the easing enum first, then the animation base and its helpers, and hands the
 * larger groups to functions kept beside their classes. The classes are spread over several script
 * namespaces: the library's own, the global one for the curve components, and another for the game
 * actions. Nothing is stored here; the image receives everything.
 */
#include "UI/Animation/UIAnimationRegistration.h"

#include "UI/Animation/Interpolators.h"
#include "UI/Animation/UIAnimation.h"
#include "UI/Animation/UIAnimationActions.h"
#include "UI/Animation/UIAnimationComposer.h"
#include "UI/Animation/UIAnimationCurves.h"
#include "UI/Animation/UIAnimationCurvesAllInOne.h"
#include "UI/Animation/UIAnimationParticles.h"
#include "UI/Animation/UIAnimationPlayers.h"
#include "UI/Animation/UIAnimationPostEffects.h"
#include "UI/Animation/UIAnimationPresets.h"
#include "UI/Animation/UIAnimationShaders.h"
#include "UI/Animation/UIAnimationTextPlayers.h"
#include "UI/Animation/UITextureDistortion.h"
#include "ferrox/corlib/System/EnumInfo.h"
#include "ferrox/runtime/ClassBuilder.h"

namespace Vorn::UIAnimation {

namespace {

// Registers the enum together with its named constants, then the class whose name prefixes it.
void RegisterEasing(ferrox::Image& image, const char* ns) {
    ferrox::Class& easing = ferrox::RegisterEnum<EasingType>(image, ns, "Interpolators/EasingType");
    // The numbers are written by hand and have to agree with the C++ EasingType. After Default at
    // -1 and Linear at 0 come ten families of four, each in the order In, Out, InOut, OutIn.
    // Counting families from zero, a family starts at 4 * index + 1: Cubic has index 3 and starts
    // at 13, so CubicOut is 14. Spring follows the last family at 41.
    ferrox::corlib::SetEnumConstants(&easing, {{"Default", -1},
                                               {"Linear", 0},
                                               {"BackIn", 1},
                                               {"BackOut", 2},
                                               {"BackInOut", 3},
                                               {"BackOutIn", 4},
                                               {"BounceIn", 5},
                                               {"BounceOut", 6},
                                               {"BounceInOut", 7},
                                               {"BounceOutIn", 8},
                                               {"CircularIn", 9},
                                               {"CircularOut", 10},
                                               {"CircularInOut", 11},
                                               {"CircularOutIn", 12},
                                               {"CubicIn", 13},
                                               {"CubicOut", 14},
                                               {"CubicInOut", 15},
                                               {"CubicOutIn", 16},
                                               {"ElasticIn", 17},
                                               {"ElasticOut", 18},
                                               {"ElasticInOut", 19},
                                               {"ElasticOutIn", 20},
                                               {"ExponentialIn", 21},
                                               {"ExponentialOut", 22},
                                               {"ExponentialInOut", 23},
                                               {"ExponentialOutIn", 24},
                                               {"QuadraticIn", 25},
                                               {"QuadraticOut", 26},
                                               {"QuadraticInOut", 27},
                                               {"QuadraticOutIn", 28},
                                               {"QuarticIn", 29},
                                               {"QuarticOut", 30},
                                               {"QuarticInOut", 31},
                                               {"QuarticOutIn", 32},
                                               {"QuinticIn", 33},
                                               {"QuinticOut", 34},
                                               {"QuinticInOut", 35},
                                               {"QuinticOutIn", 36},
                                               {"SinusoidalIn", 37},
                                               {"SinusoidalOut", 38},
                                               {"SinusoidalInOut", 39},
                                               {"SinusoidalOutIn", 40},
                                               {"Spring", 41}});
    // The part before the slash in the enum's name above is this class, registered in the same
    // namespace.
    ferrox::RegisterClass<Interpolators>(image, ns);
}

} // namespace

// Base classes come before the classes built on them: UIAnimation precedes the player groups, and
// UIAnimationCurvesBase precedes the other curve classes.
void RegisterUIAnimationClasses(ferrox::Image& image) {
    constexpr const char* ns = "Vorn.UIAnimation";
    RegisterEasing(image, ns);
    ferrox::RegisterClass<UIAnimation>(image, ns);
    // The third argument gives the script name where it differs from the C++ one. The slash form
    // marks a type nested in UIAnimationEvents, which is registered on the next line.
    ferrox::RegisterClass<UIAnimationEventData>(image, ns, "UIAnimationEvents/EventData");
    ferrox::RegisterClass<UIAnimationEvents>(image, ns);
    ferrox::RegisterClass<UIAnimationList>(image, ns);
    ferrox::RegisterClass<UIAnimationAutoPlay>(image, ns);
    ferrox::RegisterClass<UIAnimationUtil>(image, ns);
    // The group functions take the namespace as an argument, so their classes land beside the ones
    // registered here directly.
    RegisterPlayerClasses(image, ns);
    RegisterTextPlayerClasses(image, ns);
    RegisterComposerClasses(image, ns);
    ferrox::RegisterClass<UIAnimationPresets>(image, ns);
    RegisterPostEffectPlayerClasses(image, ns);
    RegisterParticlePlayerClasses(image, ns);
    RegisterShaderPlayerClasses(image, ns);

    // The empty string puts the curve classes in the global namespace, so a lookup under
    // Vorn.UIAnimation does not find them.
    ferrox::RegisterClass<UIAnimationCurvesBase>(image, "");
    ferrox::RegisterClass<UIAnimationCurvesPosition>(image, "");
    ferrox::RegisterClass<UIAnimationCurvesRotation>(image, "");
    ferrox::RegisterClass<UIAnimationCurvesScale>(image, "");
    ferrox::RegisterClass<UIAnimationCurvesWidgetSize>(image, "");
    // Nested in UIAnimationCurvesColor by its script name, and registered before it, as with the
    // event data above.
    ferrox::RegisterClass<UIAnimationCurvesWidgetColor>(image, "",
                                                        "UIAnimationCurvesColor/WidgetColor");
    ferrox::RegisterClass<UIAnimationCurvesColor>(image, "");
    ferrox::RegisterClass<UIAnimationCurvesBlendWithWhite>(image, "");
    ferrox::RegisterClass<UIAnimationCurvesGroup>(image, "");
    // These two take only the image and settle the namespace themselves.
    RegisterDistortionClasses(image);
    RegisterAllInOneCurvesClass(image);

    using namespace Vorn::UI::GameActions;
    // The actions over the animations go under a namespace constant of their own instead of the
    // library's.
    ferrox::RegisterClass<ActionCurves>(image, kAnimationActionsNamespace);
    ferrox::RegisterClass<ActionCurvesGroup>(image, kAnimationActionsNamespace);
    ferrox::RegisterClass<ActionUIAnimation>(image, kAnimationActionsNamespace);
    ferrox::RegisterClass<ActionUIAnimatinoAutoPlay>(image, kAnimationActionsNamespace);
}

} // namespace Vorn::UIAnimation
