/*
 * Takes test tiles along the route from asset to crowd: LoadScene stores the tile bytes in a
 * NavMesh, names that asset in the settings and wakes them, which builds the mesh and loads it
 * into the manager. Mesh and SlotOf go through the settings, so they need LoadScene first, while
 * game objects may be added before or after it. Write and Read pass an object through the binary
 * stream without waking it.
 */
#pragma once
// A world with the navigation module and a scene whose navigation settings name a NavMesh
// asset built from test tiles.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "../NavRuntime/tests/NavTestMeshes.h"
#include "Core/BaseObject/GameManager.h"
#include "NavMesh/NavMesh.h"
#include "NavMesh/NavMeshManager.h"
#include "NavMesh/NavMeshModule.h"
#include "NavMesh/NavMeshSettings.h"
#include "NavMesh/NavRuntime/NavMeshTile.h"
#include "Scene/AddComponent.h"
#include "Scene/Transform.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Testing/EngineWorldTest.h"

class NavSceneWorld : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions o;
        o.modules = {&NavMeshModule()};
        return o;
    }

    // Two 10 x 10 tiles side by side along x, 2 x 2 cells each; tile (0, 0) holds one baked
    // link from (2.5, 0, 2.5) to (7.5, 0, 7.5) with area 2.
    static std::vector<navtest::TileSpec> TwoTiles() {
        navtest::TileSpec a;
        // With cells 5 units wide, the link runs from the centre of one cell to the centre of the
        // cell diagonally opposite.
        a.offMesh.push_back({{2.5f, 0, 2.5f}, {7.5f, 0, 7.5f}});
        navtest::TileSpec b;
        b.x = 1;
        return {a, b};
    }

    void LoadScene(const std::vector<navtest::TileSpec>& tiles) {
        m_Asset = static_cast<NavMesh*>(
            CreateObjectFromClassID(NavMesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        std::vector<std::vector<uint8_t>> data;
        for (const navtest::TileSpec& t : tiles)
            data.push_back(navtest::buildTile(t));
        m_Asset->GetMeshData() = navtest::buildTileSet(navtest::SetSpec{}, data);
        m_Settings = static_cast<NavMeshSettings*>(CreateObjectFromClassID(
            NavMeshSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(kNavMeshSettings, m_Settings);
        // The settings refer to the asset by instance ID, so the asset has to exist before this
        // point.
        m_Settings->SetNavMeshAsset(m_Asset->GetInstanceID());
        // Waking builds the mesh and hands it to the manager. The tile data, the context entry and
        // the asset reference must all be in place by now.
        m_Settings->AwakeFromLoad(kDefaultAwakeFromLoad);
    }

    // Usable only while the settings hold a mesh: after LoadScene, and not once the asset
    // reference has been cleared and the settings woken again.
    dtNavMesh& Mesh() { return *m_Settings->GetNavMesh(); }
    NavMeshManager& Manager() { return *GetNavMeshManager(); }
    // Goes through the tile's ID and decodes the slot index from it. The tile has to exist at
    // these coordinates.
    int SlotOf(int tx, int ty) {
        return static_cast<int>(
            Mesh().decodeTileIndex(Mesh().encodeTileId(Mesh().lookupTile(tx, ty, 0))));
    }

    static Transform* TransformOf(GameObject* go) {
        return static_cast<Transform*>(go->GetTransformComponent());
    }
    // The position is set before the object is returned, so a component added to it afterwards
    // starts at its final place.
    static GameObject* At(const char* name, float x, float y, float z) {
        GameObject* go = CreateGameObject(name, "Transform", nullptr);
        TransformOf(go)->SetPosition(Vector3f(x, y, z));
        return go;
    }
    // The cast is not checked: T has to be the class that className names.
    template <class T> static T* Add(GameObject* go, const char* className) {
        return static_cast<T*>(AddComponentByName(*go, className, nullptr));
    }

    template <class T> static std::vector<uint8_t> Write(T& object) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        object.TransferWrite(write);
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Fills the object's fields and stops there. A test that needs limits applied or the object
    // woken calls CheckConsistency or AwakeFromLoad itself.
    template <class T> static void Read(T& object, const std::vector<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        object.TransferRead(read);
        read.GetCachedReader().End();
    }
    // Puts the value together from its lowest byte up, whatever the host's byte order: 04 03 02 01
    // gives 0x01020304. The vector must hold at least at + 4 bytes.
    static uint32_t U32At(const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    }

    // Both pointers stay null until LoadScene sets them.
    NavMesh* m_Asset = nullptr;
    NavMeshSettings* m_Settings = nullptr;
};
