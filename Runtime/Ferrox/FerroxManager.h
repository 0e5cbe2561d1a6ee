#pragma once
// The script manager (class 116, manager slot 5): opens the script assemblies named in the
// main data file, finds script classes by name, keeps the set of script assets and installs
// the engine log's pre-filter that adds script stack traces. Also the start of the script run
// time at process start.

#include "Ferrox/ScriptingManager.h"
#include "Serialize/TransferDeclare.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ferrox {
class Image;
struct ImageDefinition;
} // namespace ferrox

class FerroxScript;

class FerroxManager : public ScriptingManager {
public:
    static constexpr int kClassID = 116;
    static constexpr int kVersion = 2;
    static const char* GetClassStringStatic() { return "FerroxManager"; }

    FerroxManager(MemLabelId label, ObjectCreationMode mode);
    ~FerroxManager() override;
    int GetClassID() const override { return kClassID; }
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    DECLARE_OBJECT_SERIALIZE();
    static void RegisterClass();

    // The core library first, then every open assembly in order; the assembly name does not
    // narrow the search.
    ScriptingClassPtr FindClass(const char* assemblyName, const char* ns,
                                const char* className) const;
    // Only the first assembly (the engine's script-side library).
    ScriptingClassPtr GetEngineClassInNamespace(const char* className, const char* ns,
                                                bool quiet) const;
    ScriptingClassPtr GetEngineClass(const char* className, bool quiet) const {
        return GetEngineClassInNamespace(className, "OndraEngine", quiet);
    }
    int GetAssemblyIndex(const ferrox::Image* image) const;
    const ferrox::Image* GetAssemblyImage(int index) const { return m_AssemblyImages[index]; }
    int GetAssemblyCount() const { return static_cast<int>(m_AssemblyImages.size()); }

    FerroxScript* FindFerroxScriptByClassName(const char* className);
    FerroxScript* FindFerroxScriptForClass(ScriptingClassPtr klass);
    FerroxScript* FindFerroxScriptByFullName(const char* className, const char* ns,
                                             const char* assemblyName);

    std::vector<std::string> m_AssemblyNames;

private:
    template <class Match> FerroxScript* FindScript(Match match);
    std::vector<const ferrox::Image*> m_AssemblyImages;
};

// Starts the script run time: registers the internal calls and modules, creates the root
// domain "Ferrox Root Domain" over the compiled-in images and hands over the command line.
bool InitializeScriptingRuntime(std::span<const ferrox::ImageDefinition> images, int argc,
                                const char* const* argv);
// Sets the run time's data and configuration folders; returns 1.
int ScriptingRuntimeInit(const char* dataFolder, const char* configFolder);

FerroxManager& GetFerroxManager();
FerroxManager* GetFerroxManagerPtr();
FerroxManager* GetFerroxManagerOrNull();

ScriptingClassPtr FindScriptingClass(const char* assemblyName, const char* ns,
                                     const char* className);
ScriptingClassPtr GetEngineScriptingClass(const char* className, bool quiet);
ScriptingClassPtr GetEngineScriptingClassInNamespace(const char* className, const char* ns,
                                                     bool quiet);
void AddFerroxScriptToManager(FerroxScript* script);
