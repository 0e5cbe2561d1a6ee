// A booted engine with the textures, shaders and procedural modules, a device that keeps every
// 2D upload's arguments and makes texture combiners, and a procedural material system without a
// worker thread (tests run the worker's steps themselves). Helpers make packages, textures and
// materials.
#pragma once

#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Procedural/ProceduralMaterial.h"
#include "Procedural/ProceduralMaterialSystem.h"
#include "Procedural/ProceduralModule.h"
#include "Procedural/ProceduralTexture.h"
#include "Procedural/SubstanceKit.h"
#include "Procedural/SubstanceLinker.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorldTest.h"
#include "Textures/Texture2D.h"
#include "Textures/TexturesModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// One recorded upload. The first bytes are copied, so a test can compare pixels after the caller's
// buffer is gone; 4 bytes are one RGBA32 pixel.
struct Upload2D {
    TextureID texture = 0;
    int dataSize = 0;
    int width = 0;
    int height = 0;
    int format = 0;
    int mipCount = 0;
    uint32_t uploadFlags = 0;
    int skip = 0;
    std::vector<uint8_t> firstBytes; // at most 4
};

class UploadKeepingDevice : public RecordingGfxDevice {
public:
    void UploadTexture2D(TextureID texture, int dimension, const uint8_t* data, int dataSize,
                         int width, int height, int format, int mipCount, uint32_t uploadFlags,
                         int skip, int usage, int colorSpace) override {
        // Filled by position, so the order must follow the fields of Upload2D. The dimension,
        // usage and colour space are not kept.
        Upload2D upload{texture, dataSize, width, height, format, mipCount, uploadFlags, skip, {}};
        // An upload without data leaves firstBytes empty, and one of 2 bytes keeps 2.
        if (data != nullptr)
            upload.firstBytes.assign(data, data + std::min(dataSize, 4));
        uploads.push_back(upload);
        RecordingGfxDevice::UploadTexture2D(texture, dimension, data, dataSize, width, height,
                                            format, mipCount, uploadFlags, skip, usage, colorSpace);
    }
    // Fixed-function passes need texture combiners: every description makes one.
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        // The handle only has to be non-null, so every one points at the same member. Nothing is
        // allocated, which is why deleting a handle just clears it.
        return TextureCombinersHandle{&combiners};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
    std::vector<Upload2D> uploads;
    int combiners = 0;
};

// Created by installServices and deleted by uninstallServices, so it is valid only while the world
// is up. Being inline, it is one variable shared by all test files that include this header.
inline UploadKeepingDevice* g_ProceduralDevice = nullptr;

class ProceduralTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &TexturesModule(), &ShadersModule(),
                           &ProceduralModule()};
        // Must cover every class the helpers create; MakePackage, for one, creates its object by
        // class ID.
        options.registerClasses = [] {
            ProceduralTexture::RegisterClass();
            ProceduralMaterial::RegisterClass();
            SubstanceArchive::RegisterClass();
        };
        options.installServices = [] {
            g_ProceduralDevice = new UploadKeepingDevice();
            // Both device slots get the same object, so an upload is recorded whichever slot it
            // goes through.
            SetGfxDevice(g_ProceduralDevice);
            SetRealGfxDevice(g_ProceduralDevice);
        };
        options.uninstallServices = [] {
            // Both slots are cleared before the delete, so neither is left pointing at a destroyed
            // device.
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_ProceduralDevice;
            g_ProceduralDevice = nullptr;
        };
        return options;
    }
    void SetUp() override {
        EngineWorldTest::SetUp();
        // False means no worker thread: queued work stays put until a test calls RunWorkerOnce,
        // which makes queue sizes predictable.
        system = CreateProceduralMaterialSystem(false);
    }
    void TearDown() override {
        // Newest first, so a material goes before the textures and package it was made from. Tests
        // may destroy objects themselves, so each ID is looked up again and skipped when nothing
        // is found. The system is destroyed afterwards because materials leave its queues as they
        // are destroyed.
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            if (Object* object = FindObjectByInstanceIDNoLock(*it))
                DestroySingleObject(object);
        DestroyProceduralMaterialSystem();
        EngineWorldTest::TearDown();
    }

    UploadKeepingDevice& Device() { return *g_ProceduralDevice; }

    // Registers an object for destruction in TearDown and passes it through, so creation calls can
    // be wrapped. Null is passed through unregistered, which lets a caller assert on the result
    // afterwards.
    template <class T> T* Keep(T* object) {
        if (object != nullptr)
            m_Objects.push_back(object->GetInstanceID());
        return object;
    }

    // Builds the assembly from output uids and input descriptions; {{10, 4}} describes one input
    // with uid 10 and kind 4. A material's inputs should use the same uids and kinds when a test
    // links it.
    SubstanceArchive* MakePackage(const std::vector<uint32_t>& outputs,
                                  const std::vector<SubstanceAssemblyInput>& inputs) {
        auto* package = static_cast<SubstanceArchive*>(CreateObjectFromClassID(
            SubstanceArchive::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        package->SetAssembly(BuildSubstanceAssembly(outputs, inputs));
        return Keep(package);
    }

    // A texture showing package output `uid`, in format choice `format` (1 gives RGBA32).
    ProceduralTexture* MakeTexture(uint32_t uid, int format = 1) {
        ProceduralTexture* texture =
            Keep(CreateProceduralTexture(kProceduralCreatedAwakeMode, kMemBaseObject));
        // The package output's uid sits in the upper 32 bits: uid 1 becomes 0x100000000. The
        // widening to 64 bits has to come first, since shifting a 32-bit value by 32 is undefined.
        texture->SetSubstanceTextureUID(uint64_t{uid} << 32);
        texture->SetFormatChoice(format);
        // Called after the choice is set, because the texture's format is worked out from it.
        texture->UpdateFormat();
        return texture;
    }

    // Flags, range and value keep their defaults, so an input is not clamped unless the test sets
    // kClamp. The index is the input's position in the package's list and matters once there are
    // several.
    static SubstanceInput Input(const std::string& name, uint32_t uid, int kind = 0,
                                uint32_t index = 0) {
        SubstanceInput input;
        input.name = name;
        input.internalType = kind;
        input.internalIdentifier = uid;
        input.internalIndex = index;
        return input;
    }

    // A resolved material over the package and textures, with the given flags.
    ProceduralMaterial* MakeMaterial(SubstanceArchive* package,
                                     const std::vector<ProceduralTexture*>& textures,
                                     std::vector<SubstanceInput> inputs = {}, uint32_t flags = 0,
                                     int loadingBehavior = 1, const std::string& prototype = "g") {
        ProceduralMaterial* material =
            Keep(CreateProceduralMaterial(kProceduralCreatedAwakeMode, kMemBaseObject));
        for (ProceduralTexture* texture : textures)
            material->GetTextureReferences().push_back(PPtr<ProceduralTexture>(texture));
        material->SetPackageReference(PPtr<SubstanceArchive>(package));
        material->GetInputs() = std::move(inputs);
        material->SetPrototypeName(prototype);
        material->SetLoadingBehavior(loadingBehavior);
        // Flags go in before resolving, because resolving may add kBroken; set afterwards, they
        // would wipe that mark out.
        material->SetFlags(flags);
        // Turns the references into the pointers that GetTextures returns, so everything above has
        // to be in place first. A null package is accepted and, depending on the loading
        // behaviour, leaves the material broken.
        material->ResolveReferences(0);
        return material;
    }

    // Takes a non-const object because writing can change it: a material clears flag 0x10000 as it
    // is written.
    template <class T> static std::vector<uint8_t> Write(T& object) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        object.TransferWrite(write);
        // Finishes the cached writer before the bytes are returned, so that the end of the object
        // is in them.
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Runs only the transfer, over the whole buffer, on an existing object. References are not
    // resolved here.
    template <class T> static void Read(T& object, const std::vector<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        object.TransferRead(read);
        read.GetCachedReader().End();
    }

    // Not owned here. A test that destroys or recreates the system has to update this pointer
    // itself.
    ProceduralMaterialSystem* system = nullptr;

private:
    // Instance IDs rather than pointers, so an object destroyed during the test leaves nothing
    // dangling.
    std::vector<int> m_Objects;
};
