/*
 * Builds the table of well-known classes by searching the loaded images by namespace and name, and
 * keeps one copy for the whole process. A name found in no image leaves a null entry instead of
 * failing. The shared table is built once, so its first use must come after the run time has
 * loaded its images; classes loaded later do not get in.
 */
#include "Ferrox/ScriptFields/CommonScriptingClasses.h"

#include "ferrox/runtime/Runtime.h"

namespace {

// The first image that has the class wins, so the order of the images decides between equal names.
ScriptingClassPtr Find(const char* ns, const char* name) {
    for (ferrox::Image* image : ferrox::Images())
        if (const ferrox::Class* cls = ferrox::ClassFromName(image, ns, name))
            return cls;
    return nullptr;
}

// Finds only a method without parameters declared on the class itself. A null class passes through
// as null, so a missing callback interface needs no test at the call.
ScriptingMethodPtr FindOwnMethod(ScriptingClassPtr cls, const char* name) {
    if (cls == nullptr)
        return nullptr;
    return ferrox::FindMethod(cls, name, 0, ferrox::kFindThisClassOnly);
}

} // namespace

CommonScriptingClasses LookUpCommonScriptingClasses() {
    CommonScriptingClasses c;
    const char* engine = "OndraEngine";
    c.ferroxBehaviour = Find(engine, "FerroxBehaviour");
    c.scriptableObject = Find(engine, "ScriptableObject");
    c.vector2 = Find(engine, "Vector2");
    c.vector3 = Find(engine, "Vector3");
    c.vector4 = Find(engine, "Vector4");
    c.rect = Find(engine, "Rect");
    c.rectOffset = Find(engine, "RectOffset");
    c.quaternion = Find(engine, "Quaternion");
    c.matrix4x4 = Find(engine, "Matrix4x4");
    c.bounds = Find(engine, "Bounds");
    c.color = Find(engine, "Color");
    c.color32 = Find(engine, "Color32");
    c.layerMask = Find(engine, "LayerMask");
    c.serializeField = Find(engine, "SerializeField");
    c.systemObject = Find("System", "Object");
    c.multicastDelegate = Find("System", "MulticastDelegate");
    c.engineObject = Find(engine, "Object");
    c.serializePrivateVariables = Find(engine, "SerializePrivateVariables");
    c.serializationCallbackReceiver = Find(engine, "ISerializationCallbackReceiver");
    c.onBeforeSerialize = FindOwnMethod(c.serializationCallbackReceiver, "OnBeforeSerialize");
    c.onAfterDeserialize = FindOwnMethod(c.serializationCallbackReceiver, "OnAfterDeserialize");
    c.guiStyle = Find(engine, "GUIStyle");
    c.animationCurve = Find(engine, "AnimationCurve");
    c.gradient = Find(engine, "Gradient");
    const ferrox::Image* corlib = ferrox::CorlibImage();
    // Keeps the order of the images, because the position in this list is the assembly index.
    for (ferrox::Image* image : ferrox::Images())
        if (image != corlib)
            c.assemblies.push_back(image);
    return c;
}

const CommonScriptingClasses& GetCommonScriptingClasses() {
    static const CommonScriptingClasses table = LookUpCommonScriptingClasses();
    return table;
}

// Compares images by address. With the images core library, A and B the list is A, B: B gives 1
// and the core library gives -1.
int GetScriptingAssemblyIndex(const CommonScriptingClasses& common, const ferrox::Image* image) {
    for (size_t i = 0; i < common.assemblies.size(); ++i)
        if (common.assemblies[i] == image)
            return static_cast<int>(i);
    return -1;
}
