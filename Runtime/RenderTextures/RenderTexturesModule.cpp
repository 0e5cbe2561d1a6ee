/*
 * Ties the render-texture code into the engine's module system through one static descriptor. Its
 * hooks register the class, install and remove the services, and reset the matrix stacks at both
 * ends of the module's life.
 */
#include "RenderTextures/RenderTexturesModule.h"

#include "Camera/CameraModule.h"
#include "Core/Modules/EngineModule.h"
#include "RenderTextures/MatrixStack.h"
#include "RenderTextures/RenderTexture.h"
#include "RenderTextures/RenderTextureServices.h"
#include "RenderTextures/ScreenManager.h"
#include "RenderTextures/TemporaryRenderTexturePool.h"
#include "Textures/TexturesModule.h"

namespace {

void InitRenderTextures() {
    ResetGLMatrixStacks();
}

// The player may already have destroyed the pool or the screen manager, so the pool is tested
// first and releasing a null manager does nothing.
void ShutdownRenderTextures() {
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool()) {
        // Empties the pool while it still exists, then removes it.
        pool->DestroyAll();
        TemporaryRenderTexturePool::Destroy();
    }
    ReleaseScreenManager();
    ResetGLMatrixStacks();
}

} // namespace

const EngineModule& RenderTexturesModule() {
    // Static like the descriptor, so the list lives as long as the module that refers to it.
    static const EngineModuleAccessor needs[] = {&TexturesModule, &CameraModule};
    static const EngineModule module{.name = "render textures",
                                     .needs = needs,
                                     .registerClasses = &RenderTexture::RegisterClass,
                                     .installServices = &InstallRenderTextureServices,
                                     .uninstallServices = &UninstallRenderTextureServices,
                                     .init = &InitRenderTextures,
                                     .shutdown = &ShutdownRenderTextures};
    return module;
}
