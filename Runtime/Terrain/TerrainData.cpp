/*
 * Reads and writes a terrain's splats, details, trees and heightmap as one object, repairs bad
 * values while reading, and tells the terrain's users about changes. TerrainData owns the four
 * parts, and the tree database reaches back through its owner for the heightmap and for
 * NotifyUsers, which sends kOnTerrainChanged to the game objects in m_Users. After a read,
 * AwakeFromLoad refreshes the prototypes, notifies the users and wakes the heightmap and base map.
 * Tree edits follow one pattern: change the list, run ValidateTrees, then notify, so that users
 * meet valid prototype indices.
 */
#include "Terrain/TerrainData.h"

#include "Core/BaseObject/ClassRegistry.h"
#include "Core/BaseObject/EngineMessages.h"
#include "Core/BaseObject/GameObject.h"
#include "Core/BaseObject/MessageIdentifier.h"
#include "Core/BaseObject/ObjectFactory.h"
#include "Core/Log/LogMessage.h"
#include "Core/Math/FiniteValues.h"
#include "Physics/PhysicMaterial.h"
#include "Serialize/TransferMacros.h"
#include "Textures/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Compact float records of the stream: "Vector2f", "Vector3f" and the float "ColorRGBA".
struct Vector2Field {
    // Borrowed from the caller, not owned: reading through the wrapper writes straight into the
    // vector. The wrapper must not outlive the transfer call.
    Vector2f* v;
    static const char* GetTypeString() { return "Vector2f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(v->x, "x");
        transfer.Transfer(v->y, "y");
    }
};
// Same scheme as Vector2Field. The type string and field names describe the stored record, so they
// are part of the format and not free to rename.
struct Vector3Field {
    Vector3f* v;
    static const char* GetTypeString() { return "Vector3f"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(v->x, "x");
        transfer.Transfer(v->y, "y");
        transfer.Transfer(v->z, "z");
    }
};
// Four floats, one per channel. It shares the type string \"ColorRGBA\" with Color32Field although
// the content differs, so the wrapper chosen must match the member's form.
struct ColorField {
    ColorRGBAf* c;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class T> void Transfer(T& transfer) {
        transfer.Transfer(c->r, "r", kMetaHidden);
        transfer.Transfer(c->g, "g", kMetaHidden);
        transfer.Transfer(c->b, "b", kMetaHidden);
        transfer.Transfer(c->a, "a", kMetaHidden);
    }
};
// The 32-bit colour form, version 2: one word, r in the lowest byte.
struct Color32Field {
    uint32_t* rgba;
    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class T> void Transfer(T& transfer) {
        // Some transfer types have no SetVersion; the requires test drops the call for them at
        // compile time, so one template serves all.
        if constexpr (requires { transfer.SetVersion(2); })
            transfer.SetVersion(2);
        transfer.Transfer(*rgba, "rgba", kMetaHidden);
    }
};
// Joins two separate vectors into one stored record, since a detail patch keeps its center and
// extent as members of their own.
struct AABBField {
    Vector3f* center;
    Vector3f* extent;
    static const char* GetTypeString() { return "AABB"; }
    template <class T> void Transfer(T& transfer) {
        Vector3Field c{center};
        Vector3Field e{extent};
        transfer.Transfer(c, "m_Center");
        transfer.Transfer(e, "m_Extent");
    }
};

// Callers pass the vector itself; the wrapper lives on the stack for this one call and adds the
// compact layout flag.
template <class T> void TransferVector2(T& transfer, Vector2f& v, const char* name) {
    Vector2Field field{&v};
    transfer.Transfer(field, name, kMetaCompactNode);
}
template <class T> void TransferVector3(T& transfer, Vector3f& v, const char* name) {
    Vector3Field field{&v};
    transfer.Transfer(field, name, kMetaCompactNode);
}
template <class T> void TransferColor(T& transfer, ColorRGBAf& c, const char* name) {
    ColorField field{&c};
    transfer.Transfer(field, name, kMetaCompactNode);
}
// Unlike the float form, this one is written without the compact flag.
template <class T> void TransferColor32(T& transfer, uint32_t& c, const char* name) {
    Color32Field field{&c};
    transfer.Transfer(field, name);
}

// A byte array followed by padding to 4 bytes.
template <class T>
void TransferBytesAligned(T& transfer, std::vector<uint8_t>& bytes, const char* name) {
    transfer.Transfer(bytes, name);
    transfer.Align();
}

} // namespace

// The order of the calls is the order of the stream. Moving, adding or dropping one changes the
// layout, and data already stored would be read into the wrong fields; this holds for each
// Transfer below.
template <class TransferFunction> void SplatPrototype::Transfer(TransferFunction& transfer) {
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    TransferVector2(transfer, tileSize, "tileSize");
    TransferVector2(transfer, tileOffset, "tileOffset");
}

template <class TransferFunction> void SplatDatabase::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
}

template <class TransferFunction> void TreePrototype::Transfer(TransferFunction& transfer) {
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}

// The colours go through the 32-bit form, one word each. The index is taken as stored and is not
// checked until ValidateTrees runs.
template <class TransferFunction> void TreeInstance::Transfer(TransferFunction& transfer) {
    TransferVector3(transfer, position, "position");
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    TransferColor32(transfer, color, "color");
    TransferColor32(transfer, lightmapColor, "lightmapColor");
    transfer.Transfer(index, "index");
}

// The version is set before the first field. The two colours are floats here, unlike those of a
// tree instance.
template <class TransferFunction> void DetailPrototype::Transfer(TransferFunction& transfer) {
    if constexpr (requires { transfer.SetVersion(2); })
        transfer.SetVersion(2);
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    TransferColor(transfer, healthyColor, "healthyColor");
    TransferColor(transfer, dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
}

// Both byte arrays can have any length, so each is padded to 4 bytes; otherwise what follows would
// start at an odd place.
template <class TransferFunction> void DetailPatch::Transfer(TransferFunction& transfer) {
    AABBField bounds{&center, &extent};
    transfer.Transfer(bounds, "bounds");
    TransferBytesAligned(transfer, layerIndices, "layerIndices");
    TransferBytesAligned(transfer, numberOfObjects, "numberOfObjects");
}

template <class TransferFunction> void DetailDatabase::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    // The stored name has no m_ prefix, unlike the member and its neighbours. It must stay that
    // way for data that is matched by name.
    TransferColor(transfer, m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    // Trees are stored inside the detail record, although they live in the tree database. The
    // pointer is set by TerrainData's constructor and has to be valid before any transfer.
    transfer.Transfer(treeDatabase->m_TreeInstances, "m_TreeInstances");
    transfer.Transfer(treeDatabase->m_TreePrototypes, "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}

template <class TransferFunction> void Heightmap::Transfer(TransferFunction& transfer) {
    transfer.Transfer(m_Heights, "m_Heights");
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    TransferVector3(transfer, m_Scale, "m_Scale");
}

// The parts get the address of this object before it is fully built, so their constructors may
// store the pointer but not use it. The detail database also gets the tree database, whose lists
// it transfers.
TerrainData::TerrainData(MemLabelId label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_SplatDatabase(this), m_TreeDatabase(this),
      m_DetailDatabase(this, &m_TreeDatabase), m_Heightmap(this) {}

TerrainData::~TerrainData() {
    // Users drop what they built from these data before any of it goes.
    NotifyUsers(kTerrainWillBeDestroyed);
    m_Users.clear();
}

void TerrainData::RegisterClass() {
    // The base class needs its record before a derived class can name it as parent, and it may not
    // have been registered yet.
    if (FindClassRecord(ClassID_NamedObject) == nullptr)
        NamedObject::RegisterClass();
    ::RegisterClass(kClassID, ClassID_NamedObject, "TerrainData", sizeof(TerrainData),
                    &ProduceObject<TerrainData>, false);
}

// Everything after the three parts runs on reading alone, once they are complete, so writing
// stores the values as they are. The repairs must stay in this place: the awake that follows works
// from these values.
template <class TransferFunction> void TerrainData::Transfer(TransferFunction& transfer) {
    NamedObject::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kMetaHidden);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kMetaHidden);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kMetaHidden);
    if constexpr (TransferFunction::IsReading()) {
        // Texture sides from outside data: one of many thousands would make textures of
        // gigabytes on the next awake.
        for (int32_t* side :
             {&m_SplatDatabase.m_AlphamapResolution, &m_SplatDatabase.m_BaseMapResolution}) {
            // Both ends count: 0 and kMaxSplatTextureSide + 1 are replaced by 512, while 1 and
            // kMaxSplatTextureSide pass. Each side is judged by itself, so a bad base map size
            // leaves the alpha map size as it was.
            if (*side < 1 || *side > kMaxSplatTextureSide) {
                ONDRA_ERROR_FORMAT("Terrain data '%s' has a splat texture size of %d; 512 is used.",
                                   GetName(), *side);
                *side = 512;
            }
        }
        // Terrain data come in downloaded bundles: heights that do not fit the patch scheme
        // would send every patch read past its arrays, so they leave no heightmap.
        std::string why;
        // The check fills `why` with the reason for the log. It comes before the loops below,
        // which then run over the arrays of a map that was accepted or cleared.
        if (!m_Heightmap.IsConsistent(&why)) {
            ONDRA_ERROR_FORMAT("Terrain data '%s' has a damaged heightmap (%s); it is dropped.",
                               GetName(), why.c_str());
            m_Heightmap.Clear();
        }
        // Stored values that are not finite take the defaults: NaN passes every clamp of the
        // level of detail, the culling bounds and the heights read from the map.
        m_Heightmap.SetScale(FiniteOr(m_Heightmap.GetScale(), Vector3f(1.0f, 1.0f, 1.0f)));
        for (float& v : m_Heightmap.GetPrecomputedErrors())
            v = FiniteOr(v, 0.0f);
        for (float& v : m_Heightmap.GetMinMaxPatchHeights())
            v = FiniteOr(v, 0.0f);
        // A fresh prototype supplies the fallbacks, so they follow the type's own initial values
        // and need no second list here. Each field is tested alone: a NaN minWidth does not
        // disturb a good maxWidth.
        const DetailPrototype detailDefaults;
        for (DetailPrototype& d : m_DetailDatabase.m_DetailPrototypes) {
            d.minWidth = FiniteOr(d.minWidth, detailDefaults.minWidth);
            d.maxWidth = FiniteOr(d.maxWidth, detailDefaults.maxWidth);
            d.minHeight = FiniteOr(d.minHeight, detailDefaults.minHeight);
            d.maxHeight = FiniteOr(d.maxHeight, detailDefaults.maxHeight);
            d.noiseSpread = FiniteOr(d.noiseSpread, detailDefaults.noiseSpread);
            d.bendFactor = FiniteOr(d.bendFactor, detailDefaults.bendFactor);
            d.lightmapFactor = FiniteOr(d.lightmapFactor, detailDefaults.lightmapFactor);
        }
        // These settings take a fixed 0.5, and a tree prototype's bend factor takes 1. Tree
        // instances are not treated here; ValidateTrees repairs them.
        DetailDatabase& details = m_DetailDatabase;
        details.m_WavingGrassStrength = FiniteOr(details.m_WavingGrassStrength, 0.5f);
        details.m_WavingGrassAmount = FiniteOr(details.m_WavingGrassAmount, 0.5f);
        details.m_WavingGrassSpeed = FiniteOr(details.m_WavingGrassSpeed, 0.5f);
        for (TreePrototype& t : m_TreeDatabase.m_TreePrototypes)
            t.bendFactor = FiniteOr(t.bendFactor, 1.0f);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(TerrainData)

bool TerrainData::HasUser(const GameObject* user) const {
    // A null user is looked up as ID 0. AddUser and RemoveUser map null in the same way, so the
    // three agree.
    return m_Users.count(user != nullptr ? user->GetInstanceID() : 0) != 0;
}

void TerrainData::AddUser(const GameObject* user) {
    m_Users.insert(user != nullptr ? user->GetInstanceID() : 0);
}

void TerrainData::RemoveUser(const GameObject* user) {
    m_Users.erase(user != nullptr ? user->GetInstanceID() : 0);
}

void TerrainData::NotifyUsers(int flags) {
    // A user may leave the set while it hears the message: walk a copy.
    const std::vector<int32_t> users(m_Users.begin(), m_Users.end());
    // Users are held by ID and not by pointer, so a game object destroyed without leaving the set
    // resolves to null and is skipped. Each receiver gets message data of its own, so a handler
    // that changes it does not affect the next.
    for (int32_t id : users) {
        Object* object = ResolveInstanceID(id);
        if (object == nullptr || !object->IsDerivedFrom(ClassID_GameObject))
            continue;
        MessageData data = MessageData::FromInt(flags);
        static_cast<GameObject*>(object)->SendMessageToComponents(EngineMessages::kOnTerrainChanged,
                                                                  data);
    }
}

void TerrainData::AwakeFromLoad(AwakeFromLoadMode mode) {
    NamedObject::AwakeFromLoad(mode);
    // The order matters from here on: the splats wake and the detail prototypes are marked stale
    // before the users are told, since a user may ask for them while it handles the message.
    m_SplatDatabase.AwakeFromLoad(mode);
    m_DetailDatabase.prototypesDirty = true;
    const bool threaded = (mode & 2) != 0;
    // After a threaded read the detail prototypes are made before the users hear of the
    // change, so what they rebuild on the message already has its geometry.
    if (threaded)
        m_DetailDatabase.UpdatePrototypesIfDirty();
    // The tree prototypes' refresh tells the users that everything changed, and so does the
    // awake itself.
    m_TreeDatabase.RefreshPrototypes();
    NotifyUsers(kTerrainFlushEverythingImmediately);
    m_Heightmap.AwakeFromLoad();
    // On the threaded path AwakeFromLoadThreaded has already rebuilt the base map, so it just
    // needs waking. Otherwise it is rebuilt here, if it is dirty.
    if (threaded)
        m_SplatDatabase.AwakeBasemap();
    else
        m_SplatDatabase.RebuildBasemapIfDirty();
}

// Does the heavy part of a threaded load. It sends no message to the users itself; that waits for
// AwakeFromLoad, which finds the prototypes marked dirty and makes them.
void TerrainData::AwakeFromLoadThreaded() {
    m_SplatDatabase.RebuildBasemap(false);
    m_DetailDatabase.prototypesDirty = true;
    m_DetailDatabase.PackPreloadedAtlas();
}

void TerrainData::CheckConsistency() {
    NamedObject::CheckConsistency();
    m_TreeDatabase.ValidateTrees();
}

// Repairs the values of each tree and removes those whose prototype does not exist. With 3
// prototypes, indices 0 to 2 stay, while -1 and 3 go. A position of 1.2 becomes 1, and NaN becomes
// 0. It notifies nobody, so a caller that changes the list has to do so afterwards.
void TreeDatabase::ValidateTrees() {
    // A set, so that a thousand trees with the same bad index log one line and not a thousand.
    std::set<int> invalid;
    const int prototypes = int(m_TreePrototypes.size());
    auto end =
        std::remove_if(m_TreeInstances.begin(), m_TreeInstances.end(), [&](TreeInstance& tree) {
            // Values that are not finite take the defaults (the corner, the unit scale).
            for (int a = 0; a < 3; ++a)
                tree.position[a] = FiniteClamp(tree.position[a], 0.0f, 1.0f, 0.0f);
            tree.widthScale = FiniteOr(tree.widthScale, 1.0f);
            tree.heightScale = FiniteOr(tree.heightScale, 1.0f);
            if (tree.index >= 0 && tree.index < prototypes)
                return false;
            invalid.insert(tree.index);
            return true;
        });
    m_TreeInstances.erase(end, m_TreeInstances.end());
    for (int index : invalid)
        ONDRA_ERROR_FORMAT("Tree removed: invalid prototype index %d", index);
}

namespace {
// Gives the height as a fraction of the terrain's full height, the form in which tree positions
// are kept: 150 on a terrain 600 high gives 0.25. A terrain of no height gives 0 instead of
// dividing by zero.
float GroundHeight(const Heightmap& map, float x, float z) {
    const float height = map.GetSize().y;
    return height != 0.0f ? map.GetInterpolatedHeight(x, z) / height : 0.0f;
}
} // namespace

bool TreeDatabase::AddTree(const TreeInstance& tree) {
    // A tree that is not finite is refused.
    if (!IsFiniteValue(tree.position) || !std::isfinite(tree.widthScale) ||
        !std::isfinite(tree.heightScale))
        return false;
    // Checked before the tree is stored, so a refused tree changes nothing and sends no message.
    // ValidateTrees would remove it as well, but the caller would then be told it was added.
    if (tree.index < 0 || tree.index >= int(m_TreePrototypes.size())) {
        ONDRA_ERROR_FORMAT("Cannot add tree instance: invalid prototype index %d", tree.index);
        return false;
    }
    m_TreeInstances.push_back(tree);
    // Work goes on with the stored copy, and the caller's tree keeps its values. The reference is
    // good until ValidateTrees, which may move or erase elements. Whatever y the caller gave is
    // replaced by the ground's height.
    TreeInstance& added = m_TreeInstances.back();
    added.position.y = GroundHeight(owner->GetHeightmap(), added.position.x, added.position.z);
    ValidateTrees();
    owner->NotifyUsers(kTerrainTreeInstances);
    return true;
}

// Position and radius are in the same fractions of the terrain as the trees, not in world units,
// and height plays no part. A prototype of -1 matches any tree.
int TreeDatabase::RemoveTrees(float x, float z, float radius, int prototype) {
    const size_t before = m_TreeInstances.size();
    auto end = std::remove_if(m_TreeInstances.begin(), m_TreeInstances.end(),
                              [&](const TreeInstance& tree) {
                                  if (prototype != -1 && tree.index != prototype)
                                      return false;
                                  const float dz = tree.position.z - z;
                                  const float dx = tree.position.x - x;
                                  // A tree right on the circle counts as inside. With a radius of
                                  // 0.1, offsets of 0.03 and 0.04 give 0.0025 against 0.01, so the
                                  // tree goes. Comparing squares saves the root.
                                  return !(dz * dz + dx * dx > radius * radius);
                              });
    // Counted before the erase, which makes `end` invalid. The result covers the trees matched
    // here and not those that ValidateTrees may drop afterwards.
    const int removed = int(before - size_t(end - m_TreeInstances.begin()));
    // With no match the list is unchanged, so the users are spared a message and the rebuild it
    // may cause.
    if (removed == 0)
        return 0;
    m_TreeInstances.erase(end, m_TreeInstances.end());
    ValidateTrees();
    owner->NotifyUsers(kTerrainTreeInstances);
    return removed;
}

// Puts the trees back on the ground: x and z stay, and y is read anew from the heightmap. It has
// to be called after the heights have changed, as the trees store their y and do not follow by
// themselves. The message goes out even if no tree moved.
void TreeDatabase::RecalculateTreePositions() {
    for (TreeInstance& tree : m_TreeInstances)
        tree.position.y = GroundHeight(owner->GetHeightmap(), tree.position.x, tree.position.z);
    ValidateTrees();
    owner->NotifyUsers(kTerrainTreeInstances);
}
