/*
 * Boots an engine world with the object model and shaders modules on a headless device, and gives
 * tests the means to make shaders from text and to pass objects through their binary form. Booting
 * installs one device and one source of built-in shaders, both held in globals, and shutting down
 * takes them out again before deleting them. The error shader's text is registered during booting,
 * so the default shader can be made as soon as a test asks for it.
 */
#pragma once
// A booted engine with the shaders module on a headless device that makes texture
// combiners, and built-in shaders made from texts.

#include "Core/BaseObject/ObjectModelModule.h"
#include "GfxDevice/GfxDeviceAccess.h"
#include "GfxDevice/NullGfxDevice.h"
#include "Serialize/MemoryCacheReaders.h"
#include "Serialize/MemoryCacheWriters.h"
#include "Serialize/StreamedBinaryRead.h"
#include "Serialize/StreamedBinaryWrite.h"
#include "Shaders/Material.h"
#include "Shaders/Shader.h"
#include "Shaders/ShadersModule.h"
#include "Testing/EngineWorldTest.h"

#include <map>
#include <string>
#include <vector>

namespace shader_test {

struct CombinerDevice : RecordingGfxDevice {
    int made = 0;
    TextureCombinersHandle CreateTextureCombiners(int, const TextureStageDesc*,
                                                  const PropertySheet*, bool, bool) override {
        // The handle only has to be non-null to count as a successful creation, so it borrows the
        // address of a member. Nothing is allocated, and deleting therefore just clears the
        // handle.
        return TextureCombinersHandle{&made};
    }
    void DeleteTextureCombiners(TextureCombinersHandle& handle) override {
        handle.object = nullptr;
    }
};

// A single magenta pass without a LightMode tag, so a shader on the error form has no shadow
// caster. Fallback Off keeps the text from naming any other shader.
inline const char* kErrorShaderText =
    "Shader \"Hidden/InternalErrorShader\" { SubShader { Pass { Color (1, 0, 1, 1) } } "
    "Fallback Off }";

// Built-in shaders made on request from the texts registered by file name.
struct TextBuiltins : BuiltinShaderSource {
    std::map<std::string, std::string> texts;
    std::map<std::string, Shader*> made;
    // The first request builds the shader and later ones return the same object, so pointers to it
    // can be compared. A file name without a registered text gives null. The map holds plain
    // pointers and does not delete the shaders.
    Shader* GetBuiltinShader(const char* fileName) override {
        auto found = made.find(fileName);
        if (found != made.end())
            return found->second;
        auto text = texts.find(fileName);
        if (text == texts.end())
            return nullptr;
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        shader->SetScript(text->second);
        made[fileName] = shader;
        return shader;
    }
    // Shader name -> file name, as the player's built-in table lists them.
    std::map<std::string, std::string> files;
    // Goes from the shader name to the file name and then through GetBuiltinShader, so both ways
    // share one object. The fixture registers no names here, so a test must add an entry before a
    // lookup by name can succeed.
    Shader* FindBuiltinShaderByName(const std::string& shaderName) override {
        auto file = files.find(shaderName);
        return file != files.end() ? GetBuiltinShader(file->second.c_str()) : nullptr;
    }
};

// The install and uninstall steps are lambdas without captures, so they share the two objects
// through these globals. They are valid only between those two steps.
inline CombinerDevice* g_Device = nullptr;
inline TextBuiltins* g_Builtins = nullptr;

class ShaderWorldTest : public EngineWorldTest {
protected:
    EngineWorldOptions WorldOptions() override {
        EngineWorldOptions options;
        options.modules = {&ObjectModelModule(), &ShadersModule()};
        options.installServices = [] {
            g_Device = new CombinerDevice();
            SetGfxDevice(g_Device);
            // The same device stands behind both accessors, so it does not matter which of them
            // the code under test uses.
            SetRealGfxDevice(g_Device);
            g_Builtins = new TextBuiltins();
            g_Builtins->texts["Internal-ErrorShader.shader"] = kErrorShaderText;
            BuiltinShaderSourceSlot().Install(g_Builtins);
        };
        options.uninstallServices = [] {
            // The slot is emptied and the device accessors are cleared before each delete, so none
            // of them points at a freed object.
            BuiltinShaderSourceSlot().Reset();
            delete g_Builtins;
            g_Builtins = nullptr;
            SetGfxDevice(nullptr);
            SetRealGfxDevice(nullptr);
            delete g_Device;
            g_Device = nullptr;
        };
        return options;
    }
    // Returns the shader whether or not the text builds, so a test has to check IsSupported
    // itself.
    Shader* MakeShader(const std::string& text) {
        auto* shader = CreateObjectOfClass<Shader>(Shader::kClassID);
        shader->SetScript(text);
        return shader;
    }
    template <class T> std::vector<uint8_t> Write(T& object) {
        std::vector<uint8_t> bytes;
        MemoryCacheWriter sink(bytes);
        StreamedBinaryWrite write(0);
        write.GetCachedWriter().InitWrite(sink);
        object.TransferWrite(write);
        // Writing must be completed before the vector is used, since tests compare its exact size.
        write.GetCachedWriter().CompleteWriting();
        return bytes;
    }
    // Fills an object that the caller has already created, from the whole of the vector. It does
    // not call AwakeFromLoad, so a test that needs the awakened state has to do that afterwards.
    template <class T> void Read(T& object, const std::vector<uint8_t>& bytes) {
        MemoryCacheReader source(bytes);
        StreamedBinaryRead read(0);
        read.GetCachedReader().InitRead(source, 0, bytes.size());
        object.TransferRead(read);
        read.GetCachedReader().End();
    }
};

inline int PropertyID(const char* name) {
    FastPropertyName property;
    property.Init(name);
    return property.index;
}

} // namespace shader_test
