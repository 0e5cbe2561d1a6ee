/*
 * Fills a table of OpenGL ES entry points by name and answers questions about it. gGL has to be
 * loaded before LookupGLFunction and DrainGLErrors can do anything; until then they give null and
 * GL_NO_ERROR. Loading and the completeness checks expand the same function lists with different
 * macros, so they cover the same names.
 */
#include "GfxDevice/GLES/GLESDispatch.h"

#include "GfxDevice/GLES/GLESDrawProfile.h"

GLESDispatch gGL;

int LoadGLESDispatch(GLESDispatch& table, GLESProcLoader loader) {
    int missing = 0;
    // Resetting first drops entries and profile wrappers of an earlier load.
    table = GLESDispatch();
    table.loader = loader;
    if (loader == nullptr)
        return -1;
#define GLES_FUNCTION(name, type)                                                                  \
    table.name = reinterpret_cast<type>(loader(#name));                                            \
    if (table.name == nullptr)                                                                     \
        ++missing;
#include "GfxDevice/GLES/GLESFunctionList.inc"
#undef GLES_FUNCTION
#define GLES3_FUNCTION(name, type) table.name = reinterpret_cast<type>(loader(#name));
#include "GfxDevice/GLES/GLESFunctionList3.inc"
#undef GLES3_FUNCTION
    // Comes last, because the profile copies the filled table before replacing entries.
    InstallGLESDrawProfile(table);
    return missing;
}

void* LookupGLFunction(const char* name) {
    if (gGL.loader == nullptr || name == nullptr)
        return nullptr;
    return gGL.loader(name);
}

bool IsGLESDispatchComplete(const GLESDispatch& table) {
    bool complete = true;
#define GLES_FUNCTION(name, type) complete = complete && table.name != nullptr;
#include "GfxDevice/GLES/GLESFunctionList.inc"
#undef GLES_FUNCTION
    return complete;
}

GLenum DrainGLErrors() {
    if (gGL.glGetError == nullptr)
        return GL_NO_ERROR;
    // Only the first error is kept; later reads just clear flags.
    GLenum first = GL_NO_ERROR;
    // The flags are one per kind; a handful of reads clears them all.
    for (int i = 0; i < 16; ++i) {
        const GLenum error = gGL.glGetError();
        if (error == GL_NO_ERROR)
            break;
        if (first == GL_NO_ERROR)
            first = error;
    }
    return first;
}

bool IsGLES3DispatchComplete(const GLESDispatch& table) {
    bool complete = true;
#define GLES3_FUNCTION(name, type) complete = complete && table.name != nullptr;
#include "GfxDevice/GLES/GLESFunctionList3.inc"
#undef GLES3_FUNCTION
    return complete;
}
