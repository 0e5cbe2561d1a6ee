/*
 * Holds the settings of the render-time modules and the arrays they fill. An update works on a
 * half-open range [first, end) through raw pointers, so the caller must have sized the arrays to
 * at least `end`. Modules start disabled, and the update methods do not test the flag: the caller
 * does.
 */
#pragma once
// The modules that act at render time on per-frame copies of the particles: colour over
// lifetime and by speed, size over lifetime and by speed. They never change the stored
// particles.

#include <cstdint>

#include "Core/Containers/DynamicArray.h"
#include "Particles/MinMaxCurve.h"
#include "Particles/ParticleModules.h"

class ParticleArrays;
class StreamedBinaryRead;
class StreamedBinaryWrite;
class TypeTreeBuilder;
class RemapPPtrTransfer;

// Per-frame colours, sizes and (with the texture-sheet module) frames of the particles
// being drawn.
struct ParticleRenderData {
    ParticleRenderData() : color(kMemParticles), size(kMemParticles), frame(kMemParticles) {}
    void SwapEntries(uint32_t a, uint32_t b);

    // Parallel arrays: entry i of each belongs to particle i, so reordering has to go through
    // SwapEntries.
    DynamicArray<uint32_t> color;
    DynamicArray<float> size;
    DynamicArray<float> frame; // empty unless a texture sheet animates the particles
    // The highest `end` filled so far. ParticleSystem::ComputeRenderData only raises it, and the
    // arrays may be longer.
    uint32_t particleCount = 0;
};

class ColorModule : public ParticleSystemModule {
public:
    // Added to the particle's seed with unsigned wrap-around. A different value would change the
    // random look of existing effects.
    static constexpr uint32_t kRandomConstant = 1494990940u;
    ColorModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "ColorModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void Update(const ParticleArrays& particles, uint32_t* colors, uint32_t first,
                uint32_t end) const;

    MinMaxGradient gradient;
};

class ColorBySpeedModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 1089181156u;
    ColorBySpeedModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "ColorBySpeedModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    // Has to follow a change of the range and precede Update, which divides by rangeY - rangeX.
    void CheckConsistency();
    void Update(const ParticleArrays& particles, uint32_t* colors, uint32_t first,
                uint32_t end) const;

    MinMaxGradient gradient;
    // The speeds that map to the start and end of the gradient; speeds outside take the nearest
    // end.
    float rangeX = 0.0f;
    float rangeY = 1.0f;
};

class SizeModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 2368504881u;
    SizeModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "SizeModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void Update(const ParticleArrays& particles, float* sizes, uint32_t first, uint32_t end);

    MinMaxCurve curve;
};

class SizeBySpeedModule : public ParticleSystemModule {
public:
    static constexpr uint32_t kRandomConstant = 4085612399u;
    SizeBySpeedModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "SizeBySpeedModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    // Run it after changing the range by hand; TransferRead already does.
    void Validate();
    void Update(const ParticleArrays& particles, float* sizes, uint32_t first, uint32_t end);

    MinMaxCurve curve;
    float rangeX = 0.0f;
    float rangeY = 1.0f;
};

// Texture sheet animation: a frame position in [0, 1) over the whole sheet or one row.
class UVModule : public ParticleSystemModule {
public:
    // Two offsets, so that the random pick of the frame curve and that of the row do not move
    // together.
    static constexpr uint32_t kFrameRandom = 326370691u;
    static constexpr uint32_t kRowRandom = 2941263940u;

    UVModule() : ParticleSystemModule(false) {}
    void TransferWrite(StreamedBinaryWrite& transfer);
    void TransferRead(StreamedBinaryRead& transfer);
    static const char* GetTypeString() { return "UVModule"; }
    void Transfer(TypeTreeBuilder& transfer);
    void Validate();
    void GetTiles(int& x, int& y) const {
        x = tilesX;
        y = tilesY;
    }
    // Overwrites `frames`, and relies on Validate having left at least one tile each way.
    void Update(const ParticleArrays& particles, float* frames, uint32_t first, uint32_t end);

    MinMaxCurve frameOverTime;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    int32_t animationType = 0; // 0 whole sheet, 1 single row
    // Used in single-row mode while randomRow is off; Validate keeps it within 0 and tilesY - 1.
    int32_t rowIndex = 0;
    // Repeats of the curve over one lifetime, made a whole number of at least 1 by Validate.
    float cycles = 1.0f;
    bool randomRow = true;
};
