/*
 * Keeps the fixed table of built-in assets as a list sorted by name and class, and answers lookups
 * on it. RegisterBuiltinResources has to run first: it settles each row's class number and
 * instance ID, and until then lookups find nothing. GetResource searches the sorted list and
 * resolves the object behind the entry's instance ID. GetBuiltinResource, the entry for scripts,
 * turns the script type into an engine class, goes through GetResource and then checks the class
 * of the wrapper it gets.
 */
#include "Player/BuiltinResourceManager.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/Object.h"
#include "Core/Log/LogMessage.h"
#include "Core/Seams/ScriptingBridge.h"
#include "Persistence/PersistentManager.h"

#include <algorithm>
#include <cstring>

namespace {

// The strings are literals, so an Entry can copy the pointers and stay valid for the whole run.
struct BuiltinRow {
    const char* className;
    int32_t classID; // the class's fixed number, used while the class is not registered
    // Together with the resource path this determines the instance ID, so it has to match the
    // object's identifier inside the resource file.
    int32_t localIdentifier;
    // Not unique on its own: "Arial.ttf" is a texture, a material and a font, which is why lookups
    // also need the class.
    const char* name;
    // Shaders: the name the shader's own text gives it (what lookups by shader name ask
    // for); null where it is not known.
    const char* shaderName = nullptr;
};

// Rows may stand in any order, since registration sorts them. A pair of class and name may appear
// only once: the search stops at the first match, so a second row could not be reached.
constexpr BuiltinRow kBuiltinResources[] = {
    {"Shader", 48, 17, "Internal-ErrorShader.shader", "Hidden/InternalErrorShader"},
    {"Shader", 48, 60, "Shadow-ScreenBlur.shader", "Hidden/Shadow-ScreenBlur"},
    {"Shader", 48, 61, "Camera-DepthTexture.shader", "Hidden/Camera-DepthTexture"},
    {"Shader", 48, 62, "Camera-DepthNormalTexture.shader", "Hidden/Camera-DepthNormalTexture"},
    {"Shader", 48, 63, "Internal-PrePassLighting.shader", "Hidden/Internal-PrePassLighting"},
    {"Shader", 48, 64, "Internal-PrePassCollectShadows.shader",
     "Hidden/Internal-PrePassCollectShadows"},
    {"Shader", 48, 65, "Internal-CombineDepthNormals.shader",
     "Hidden/Internal-CombineDepthNormals"},
    {"Shader", 48, 66, "Internal-BlitCopy.shader", "Hidden/BlitCopy"},
    {"Shader", 48, 67, "Shadow-ScreenBlurRotated.shader", "Hidden/Shadow-ScreenBlurRotated"},
    {"Shader", 48, 68, "Internal-Clear.shader", "Hidden/InternalClear"},
    {"Shader", 48, 102, "Internal-Flare.shader", "Hidden/Internal-Flare"},
    {"Shader", 48, 105, "Internal-Halo.shader", "Hidden/Internal-Halo"},
    {"Shader", 48, 9000, "Internal-GUITextureClip.shader"},
    {"Shader", 48, 9001, "Internal-GUITextureClipText.shader"},
    {"Shader", 48, 9002, "Internal-GUITexture.shader", "Hidden/Internal-GUITexture"},
    {"Shader", 48, 9003, "Internal-GUITextureBlit.shader"},
    {"Shader", 48, 10101, "Font.shader"},
    {"Shader", 48, 10753, "Sprites-Default.shader"},
    {"Shader", 48, 9101, "UI-TransparentColored.shader", "Unlit/Transparent Colored"},
    {"Shader", 48, 9102, "UI-TransparentColored-HardClip.shader",
     "Unlit/Transparent Colored (HardClip)"},
    {"Shader", 48, 9103, "UI-TransparentColored-SoftClip.shader",
     "Unlit/Transparent Colored (SoftClip)"},
    {"Shader", 48, 9104, "UI-Text.shader", "Unlit/Text"},
    {"Shader", 48, 9105, "UI-Text-HardClip.shader", "Unlit/Text (HardClip)"},
    {"Shader", 48, 9106, "UI-Text-SoftClip.shader", "Unlit/Text (SoftClip)"},
    {"Shader", 48, 9107, "UI-TransparentColored-TextureClip.shader",
     "Unlit/Transparent Colored (TextureClip)"},
    {"Shader", 48, 9108, "UI-Text-TextureClip.shader", "Unlit/Text (TextureClip)"},
    {"Shader", 48, 9109, "UI-Colored-Highlight.shader", "Pelt/UI/UI-Colored-Highlight"},
    {"Shader", 48, 9110, "UI-Colored-HighlightAnimated.shader",
     "Pelt/UI/UI-Colored-HighlightAnimated"},
    {"Shader", 48, 9111, "UI-Colored-Selflum.shader", "Pelt/UI/UI-Colored-Selflum"},
    {"Shader", 48, 9112, "UI-MaskTransition.shader", "Pelt/UI/UI-MaskTransition"},
    {"Shader", 48, 9113, "UI-Colored-DistortionTexture.shader",
     "Pelt/UI/UI-Colored-DistortionTexture"},
    {"Shader", 48, 9114, "UI-Colored-Text-DistortionTexture.shader",
     "Pelt/UI/UI-Colored-Text-DistortionTexture"},
    {"Shader", 48, 9130, "Brightness.shader", "Kelmira/Post Effect/Brightness"},
    {"Shader", 48, 9131, "Copy.shader", "Kelmira/Post Effect/Copy"},
    {"Shader", 48, 9132, "DebugOutput.shader", "Kelmira/Post Effect/Debug Output"},
    {"Shader", 48, 9133, "DepthOfFieldCopy.shader", "Kelmira/Post Effect/Depth Of Field Copy"},
    {"Shader", 48, 9134, "MotionBlurCaptureVelocityField.shader",
     "Kelmira/Post Effect/Motion Blur (Capture Velocity Field)"},
    {"Shader", 48, 9135, "MotionBlurDummy.shader", "Kelmira/Post Effect/Motion Blur (Dummy)"},
    {"Shader", 48, 9136, "MotionBlurDummySkinned.shader",
     "Kelmira/Post Effect/Motion Blur (Dummy Skinned)"},
    {"Shader", 48, 9137, "SeparableGaussianBlur.shader",
     "Kelmira/Post Effect/Separable Gaussian Blur"},
    {"Shader", 48, 9138, "SeparableGaussianBlurDirtyLensGlare.shader",
     "Kelmira/Post Effect/Separable Gaussian Blur (Dirty Lens Glare)"},
    {"Shader", 48, 9139, "BlurBackgroundPass.shader", "Tarnwick/UI/Blur Background Pass"},
    {"Shader", 48, 9140, "PostEffectCompose.shader", "Kelmira/Post Effect/Compose"},
    {"Shader", 48, 10770, "UI-Default.shader", "UI/Default"},
    {"Shader", 48, 10771, "UI-DefaultFont.shader", "UI/Default Font"},
    {"Texture2D", 28, 10001, "Soft.psd"},
    {"Texture2D", 28, 10103, "Arial.ttf"},
    {"Texture2D", 28, 10401, "EscToExit_back.png"},
    {"Texture2D", 28, 10402, "EscToExit_text.png"},
    {"Texture2D", 28, 10411, "WarningSign.psd"},
    {"Texture2D", 28, 9120, "GUI/Common/Textures/DistortionRampHome"},
    {"Texture2D", 28, 11001, "GameSkin/box.png"},
    {"Texture2D", 28, 11002, "GameSkin/button active.png"},
    {"Texture2D", 28, 11003, "GameSkin/button hover.png"},
    {"Texture2D", 28, 11004, "GameSkin/button on hover.png"},
    {"Texture2D", 28, 11005, "GameSkin/button on.png"},
    {"Texture2D", 28, 11006, "GameSkin/button.png"},
    {"Texture2D", 28, 11007, "GameSkin/horizontal scrollbar thumb.png"},
    {"Texture2D", 28, 11008, "GameSkin/horizontal scrollbar.png"},
    {"Texture2D", 28, 11009, "GameSkin/horizontalslider.png"},
    {"Texture2D", 28, 11010, "GameSkin/slider thumb active.png"},
    {"Texture2D", 28, 11011, "GameSkin/slider thumb.png"},
    {"Texture2D", 28, 11012, "GameSkin/slidert humb hover.png"},
    {"Texture2D", 28, 11013, "GameSkin/toggle active.png"},
    {"Texture2D", 28, 11014, "GameSkin/toggle hover.png"},
    {"Texture2D", 28, 11015, "GameSkin/toggle on hover.png"},
    {"Texture2D", 28, 11016, "GameSkin/toggle on.png"},
    {"Texture2D", 28, 11017, "GameSkin/toggle on active.png"},
    {"Texture2D", 28, 11018, "GameSkin/toggle.png"},
    {"Texture2D", 28, 11019, "GameSkin/vertical scrollbar thumb.png"},
    {"Texture2D", 28, 11020, "GameSkin/vertical scrollbar.png"},
    {"Texture2D", 28, 11021, "GameSkin/verticalslider.png"},
    {"Texture2D", 28, 11022, "GameSkin/window on.png"},
    {"Texture2D", 28, 11023, "GameSkin/window.png"},
    {"Texture2D", 28, 11024, "GameSkin/textfield.png"},
    {"Texture2D", 28, 11025, "GameSkin/textfield on.png"},
    {"Texture2D", 28, 11026, "GameSkin/textfield hover.png"},
    {"Material", 21, 10100, "Arial.ttf"},
    {"Material", 21, 10754, "Sprites-Default.mat"},
    {"Font", 128, 10102, "Arial.ttf"},
    {"Mesh", 43, 10200, "Sphere.fbx"},
    {"Mesh", 43, 10202, "Cube.fbx"},
    {"Mesh", 43, 10203, "Cylinder.fbx"},
    {"Mesh", 43, 10204, "Plane.fbx"},
    {"Mesh", 43, 10205, "Capsule.fbx"},
    {"Mesh", 43, 10206, "New-Cylinder.fbx"},
    {"Mesh", 43, 10207, "New-Sphere.fbx"},
    {"Mesh", 43, 10208, "New-Capsule.fbx"},
    {"Mesh", 43, 10209, "New-Plane.fbx"},
    {"Mesh", 43, 10210, "Quad.fbx"},
    {"Mesh", 43, 10211, "icosphere.fbx"},
    {"Mesh", 43, 10212, "icosahedron.fbx"},
    {"Mesh", 43, 10213, "pyramid.fbx"},
    {"FerroxBehaviour", 114, 11000, "GameSkin/GameSkin.guiskin"},
    {"FerroxScript", 115, 11998, "DeveloperConsole"},
    {"FerroxScript", 115, 11999, "UserAuthorizationDialog"},
    {"FerroxScript", 115, 12000, "Terrain"},
    {"FerroxScript", 115, 12001, "GUISkin"},
};
static_assert(sizeof(kBuiltinResources) / sizeof(kBuiltinResources[0]) == 98,
              "44 shaders, 32 textures, 2 materials, 1 font, 13 meshes, 1 behaviour, 4 scripts");

// Both the sort and the binary search use this order and must go on sharing it. Names compare by
// byte, so case counts and "Sphere.fbx" comes before "cube". Equal names fall back to the class:
// with the fixed numbers, "Arial.ttf" is ordered as 21, 28, 128. Neither name may be null.
bool EntryLess(const BuiltinResourceManager::Entry& a, const BuiltinResourceManager::Entry& b) {
    const int byName = std::strcmp(a.name, b.name);
    return byName != 0 ? byName < 0 : a.classID < b.classID;
}

} // namespace

// Rebuilds the list from nothing, so a second call replaces the entries and adds no duplicates.
// Pointers to entries handed out earlier become invalid.
void BuiltinResourceManager::RegisterBuiltinResources() {
    // Set before the loop, because the instance IDs below are derived from this path.
    m_ResourcePath = kResourcePath;
    m_Entries.clear();
    PersistentManager* persistent = GetPersistentManager();
    for (const BuiltinRow& row : kBuiltinResources) {
        Entry entry;
        entry.name = row.name;
        // A registered class gives its own number; -1 means the name is unknown, and then the
        // row's number is used, for example 48 for "Shader".
        const int registered = ClassNameToID(row.className);
        entry.classID = registered != -1 ? registered : row.classID;
        entry.localIdentifier = row.localIdentifier;
        entry.shaderName = row.shaderName;
        // Without a persistent manager the entry is still listed, but with instance ID 0.
        entry.instanceID =
            persistent != nullptr
                ? persistent->InstanceIDFromPathAndLocalID(m_ResourcePath, row.localIdentifier)
                : 0;
        m_Entries.push_back(entry);
    }
    // Has to come after the last insertion: GetResource's binary search is only valid on a list in
    // this order.
    std::sort(m_Entries.begin(), m_Entries.end(), EntryLess);
}

// The class has to equal the listed one: asking for a base class finds nothing, although the check
// on the loaded object accepts derived classes. With the fixed numbers, class 28 and "Arial.ttf"
// lead to local identifier 10103, and class 128 with the same name to 10102.
Object* BuiltinResourceManager::GetResource(int classID, const char* name) {
    if (name == nullptr)
        return nullptr;
    // Only the name and class are filled in, as EntryLess reads nothing else. The key borrows the
    // caller's string for the length of the search.
    Entry key;
    key.name = name;
    key.classID = classID;
    auto it = std::lower_bound(m_Entries.begin(), m_Entries.end(), key, EntryLess);
    // The search returns the first entry not below the key, which may be a neighbour or the end.
    // The end test must stay first, since the other two read the entry.
    if (it == m_Entries.end() || it->classID != classID || std::strcmp(it->name, name) != 0)
        return nullptr;
    // From here the pair is known to be listed, so a missing object or one of another class is an
    // error worth logging, unlike the silent null above.
    Object* object = ResolveInstanceID(it->instanceID);
    if (object != nullptr && object->IsDerivedFrom(classID))
        return object;
    ONDRA_ERROR(std::string("The resource ") + name +
                " could not be loaded from the resource file!");
    return nullptr;
}

// The result points into the list and is valid until the next RegisterBuiltinResources or Clear.
// The match is exact, and entries without a shader name, such as "Font.shader", cannot be found
// this way.
const BuiltinResourceManager::Entry*
BuiltinResourceManager::FindByShaderName(const std::string& shaderName) const {
    // A plain scan, because the list is ordered by resource name and not by shader name.
    for (const Entry& entry : m_Entries)
        if (entry.shaderName != nullptr && shaderName == entry.shaderName)
            return &entry;
    return nullptr;
}

// Afterwards GetResource returns null without logging until the list is registered again.
void BuiltinResourceManager::Clear() {
    m_Entries.clear();
    m_ResourcePath.clear();
}

// Made on the first call and kept until the program ends; its list starts empty.
BuiltinResourceManager& GetBuiltinResourceManager() {
    static BuiltinResourceManager manager;
    return manager;
}

ScriptingObjectPtr GetBuiltinResource(ScriptingClassPtr scriptType, const std::string& name) {
    ScriptingBridge& scripting = ScriptingBridgeSlot().Get();
    // Only the empty name raises a script exception; the failures below return null.
    if (name.empty()) {
        scripting.RaiseArgumentException("Invalid path");
        return nullptr;
    }
    // A negative number means that the script type stands for no engine class, so there is nothing
    // to search for.
    const int classID = scripting.GetEngineClassIDForScriptClass(scriptType);
    if (classID < 0)
        return nullptr;
    Object* object = GetBuiltinResourceManager().GetResource(classID, name.c_str());
    if (object == nullptr)
        return nullptr;
    // The engine class alone does not settle the script type: a behaviour such as
    // "GameSkin/GameSkin.guiskin" has the class of behaviours in general. The wrapper's own class
    // therefore has to be the requested type or derive from it.
    ScriptingObjectPtr wrapper = scripting.InstanceIDToWrapper(object->GetInstanceID(), 0);
    if (wrapper == nullptr ||
        !scripting.IsSubclassOf(scripting.GetWrapperClass(wrapper), scriptType))
        return nullptr;
    return wrapper;
}
