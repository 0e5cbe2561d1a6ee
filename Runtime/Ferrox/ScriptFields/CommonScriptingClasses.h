#pragma once
// The well-known script classes the serializer of script fields tests fields against, looked up
// by name once the script run time has started.
#include "Ferrox/ScriptingWrappers.h"

#include <vector>

struct CommonScriptingClasses {
    ScriptingClassPtr ferroxBehaviour = nullptr;
    ScriptingClassPtr scriptableObject = nullptr;
    ScriptingClassPtr vector2 = nullptr;
    ScriptingClassPtr vector3 = nullptr;
    ScriptingClassPtr vector4 = nullptr;
    ScriptingClassPtr rect = nullptr;
    ScriptingClassPtr rectOffset = nullptr;
    ScriptingClassPtr quaternion = nullptr;
    ScriptingClassPtr matrix4x4 = nullptr;
    ScriptingClassPtr bounds = nullptr;
    ScriptingClassPtr color = nullptr;
    ScriptingClassPtr color32 = nullptr;
    ScriptingClassPtr layerMask = nullptr;
    ScriptingClassPtr serializeField = nullptr;
    ScriptingClassPtr systemObject = nullptr;
    ScriptingClassPtr multicastDelegate = nullptr;
    ScriptingClassPtr engineObject = nullptr;
    ScriptingClassPtr serializePrivateVariables = nullptr; // may be absent
    ScriptingClassPtr serializationCallbackReceiver = nullptr;
    ScriptingMethodPtr onBeforeSerialize = nullptr;
    ScriptingMethodPtr onAfterDeserialize = nullptr;
    ScriptingClassPtr guiStyle = nullptr;
    ScriptingClassPtr animationCurve = nullptr;
    ScriptingClassPtr gradient = nullptr;
    // The script manager's assemblies: the images whose classes may be serialized by value.
    std::vector<const ferrox::Image*> assemblies;
};

// Looks the classes up in every image of the started run time ("OndraEngine" names for the
// engine's classes); every image but the core library counts as a script assembly.
CommonScriptingClasses LookUpCommonScriptingClasses();
// The table the serializer uses; looked up on first use.
const CommonScriptingClasses& GetCommonScriptingClasses();
// Index of an image among the script assemblies; -1 when absent.
int GetScriptingAssemblyIndex(const CommonScriptingClasses& common, const ferrox::Image* image);
