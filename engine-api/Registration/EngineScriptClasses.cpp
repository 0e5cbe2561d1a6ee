/*
 * Fills one script image by calling the registration function of each engine area in turn. The
 * image is the only thing passed along, and each call adds its own group of classes to it. The
 * sequence is part of the behaviour: a class has to follow its parent, so the calls are not sorted
 * like the includes above.
 */
#include "engine-api/Registration/EngineScriptClasses.h"

#include "engine-api/Animation/Animation.h"
#include "engine-api/Application/ApplicationRegistration.h"
#include "engine-api/Attributes/AttributesRegistration.h"
#include "engine-api/Audio/AudioRegistration.h"
#include "engine-api/Behaviours/BehavioursRegistration.h"
#include "engine-api/Camera/CameraRegistration.h"
#include "engine-api/Display/DisplayRegistration.h"
#include "engine-api/Drawing/DrawingRegistration.h"
#include "engine-api/Events/OndraEvent.h"
#include "engine-api/IMGUI/IMGUIRegistration.h"
#include "engine-api/Input/InputRegistration.h"
#include "engine-api/Math/EngineMathsClasses.h"
#include "engine-api/Meshes/MeshesRegistration.h"
#include "engine-api/Notifications/Notifications.h"
#include "engine-api/Objects/ObjectsRegistration.h"
#include "engine-api/Particles/ParticleSystem.h"
#include "engine-api/Physics/Physics.h"
#include "engine-api/Prefs/PrefsRegistration.h"
#include "engine-api/Resources/ResourcesRegistration.h"
#include "engine-api/Shaders/ShadersRegistration.h"
#include "engine-api/SocialPlatforms/GameCenterPlatform.h"
#include "engine-api/Terrain/Terrain.h"
#include "engine-api/Text/TextRegistration.h"
#include "engine-api/Textures/TexturesRegistration.h"
#include "engine-api/UI/UIRegistration.h"
#include "engine-api/Utilities/UtilitiesRegistration.h"
#include "engine-api/Values/ValueTypes.h"
#include "engine-api/Web/WWW.h"

namespace OndraEngine {

void RegisterEngineScriptClasses(ferrox::Image& image) {
    // Value types and maths classes go in ahead of the object, behaviour and other class groups.
    RegisterEngineValueTypes(image);
    RegisterEngineMathsClasses(image);
    RegisterObjectClasses(image);
    RegisterBehaviourClasses(image);
    RegisterApplicationClasses(image);
    RegisterResourceClasses(image);
    RegisterUtilityClasses(image);
    RegisterAttributeClasses(image);
    // The two classes behind this call derive from System::Object and System::Exception, so the
    // parent rule does not tie them to an engine group registered earlier.
    RegisterPreferenceClasses(image);
    Events::RegisterEventClasses(image);
    RegisterDisplayClasses(image);
    RegisterTextureClasses(image);
    RegisterShaderClasses(image);
    RegisterMeshClasses(image);
    RegisterCameraClasses(image);
    RegisterDrawingClasses(image);
    RegisterInputClasses(image);
    RegisterIMGUIClasses(image);
    RegisterTextClasses(image);
    RegisterUIClasses(image);
    RegisterNotificationClasses(image);
    RegisterWebClasses(image);
    RegisterAnimationClasses(image);
    // The social platform group is registered before the Game Center group, whose namespace is
    // nested inside it; keep the pair in this order.
    SocialPlatforms::RegisterSocialPlatformClasses(image);
    SocialPlatforms::GameCenter::RegisterGameCenterClasses(image);
    RegisterPhysicsClasses(image);
    RegisterParticleClasses(image);
    RegisterAudioClasses(image);
    // A new group belongs after the groups that hold its parent classes, and needs its include
    // above as well.
    RegisterTerrainClasses(image);
}

} // namespace OndraEngine
