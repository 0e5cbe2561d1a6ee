#pragma once
// One Metal program stage compiled from shading-language text into a library and a
// function, with its fog variants (linear, exp, exp2) patched into the text and compiled on
// first use; and the writes of parameter values into the device's per-draw constant block.

#include "GfxDevice/GpuProgram.h"
#include "platform/Metal/MetalStandIn.h"

#include <string>
#include <utility>

class GfxDeviceMetal;

class GpuProgramMetal : public GpuProgram {
public:
    GpuProgramMetal(int stage, std::string sourceText);
    ~GpuProgramMetal() override;

    void ApplyGpuProgram(const GpuProgramParameters& params, const uint8_t* buffer) override;

    int Stage() const { return m_Stage; }
    const std::string& SourceText() const { return m_Source; }
    const std::string& Label() const { return m_Label; }
    void SetLabel(std::string label) { m_Label = std::move(label); }
    uint32_t FailedFogVariants() const { return m_FailedFogVariants; }

    // Compiles `source` (without the kind line) and makes function `index` named `entry`.
    bool MakeFunction(int index, const std::string& source, const std::string& entry);
    const MetalFunctionRef& Function(int index) const { return m_Functions[index]; }
    friend MetalFunctionRef MetalFunctionForFog(GpuProgramMetal& program, int fogMode);

private:
    MetalFunctionRef m_Functions[4];
    int m_Stage;
    std::string m_Source;
    std::string m_Label;
    uint32_t m_FailedFogVariants = 0;
};

// A translated program from text beginning "metal_vs\n" (vertex) or anything else
// (fragment); compiled from the 10th character. A failed compile leaves it not supported.
GpuProgramMetal* CreateGpuProgramMetal(const char* text);
// Programs from source without the kind line (the fixed-function generator) or from a
// compiled library; none when compiling or the entry point fails.
GpuProgramMetal* CreateGpuProgramMetalFromSource(int stage, const std::string& source,
                                                 const std::string& entry);
GpuProgramMetal* CreateGpuProgramMetalFromLibrary(int stage, const MetalLibraryRef& library,
                                                  const std::string& entry);
MetalLibraryRef MetalCompileLibrary(const std::string& source);
// The function a pipeline uses for a fog mode (0 none, 1 linear, 2 exp, 3 exp2): the fog
// variant, made on first use; the unfogged function when the variant cannot be made.
MetalFunctionRef MetalFunctionForFog(GpuProgramMetal& program, int fogMode);
// The fog patches of a translated text (with its kind line); false when a marker is missing.
bool MetalPatchVertexFog(std::string& text, int fogMode);
bool MetalPatchFragmentFog(std::string& text);

// Value writes into a constant region: type 0 float, 1 int, 2 bool, 3 half, 4 short.
// Returns the bytes written.
int MetalWritePropertyVector(uint8_t* region, int type, const float* value, int count);
int MetalWritePropertyMatrix(uint8_t* region, bool half, const float* matrix);
// Writes the parameters' values from the device's built-in vectors and matrices
// (fixed-function programs).
void MetalWriteBuiltinValues(uint8_t* region, const GpuProgramParameters& params,
                             const BuiltinShaderParamValues& values);

// Registers the program maker for "metal_vs"/"metal_fs" texts (false removes it).
void RegisterMetalProgramMaker(bool install);
