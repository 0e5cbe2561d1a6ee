/*
 * Saves linked program binaries as files and gives them back to the driver.
 * InitializeProgramBinaryCache has to succeed first, after the extension table is loaded, because
 * it sets the folder and driver identity that go into each path. One path from
 * ProgramBinaryCachePath serves both LoadProgramBinary and, after a build from source,
 * StoreProgramBinary. A failed load answers false and a failed store is silent, so neither stops
 * the program.
 */
#include "GfxDevice/GLES/GLESProgramBinaryCache.h"

#include "Core/Files/ApplicationFolders.h"
#include "Core/Files/FileUtilities.h"
#include "GfxDevice/GLES/GLESExtensionFunctions.h"
#include "GfxDevice/GraphicsCapabilities.h"

#include <openssl/evp.h>

#include <cstdint>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

std::string g_CacheFolder;
// The driver identity the file names are made with.
std::string g_DriverIdentity;

void AddToDigest(EVP_MD_CTX* context, const std::string& text) {
    // Each piece with its length, so that no two sets of pieces give the same bytes.
    const uint64_t length = text.size();
    // The pairs "ab", "c" and "a", "bc" join to the same text, but here the first begins with
    // length 2 and the second with length 1.
    EVP_DigestUpdate(context, &length, sizeof(length));
    EVP_DigestUpdate(context, text.data(), text.size());
}

} // namespace

bool InitializeProgramBinaryCache(const GraphicsCapabilities& caps) {
    const std::string& renderer = caps.rendererString;
    if (renderer.find("Immersion") != std::string::npos ||
        renderer.find("GC1000") != std::string::npos)
        return false;
    if (gGLESExt == nullptr || gGLESExt->glGetProgramBinaryOES == nullptr ||
        gGLESExt->glProgramBinaryOES == nullptr)
        return false;
    // Starting at 0 makes a query the driver rejects count as no formats.
    GLint formats = 0;
    gGL.glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS_OES, &formats);
    if (formats <= 0)
        return false;
    g_DriverIdentity = caps.rendererString + "\n" + caps.versionString;
    g_CacheFolder = GetTemporaryCachePath() + "/OndraShaderCache/";
    if (!IsDirectory(g_CacheFolder))
        CreateDirectoryRecursive(g_CacheFolder);
    return true;
}

const std::string& GetProgramBinaryCacheFolder() {
    return g_CacheFolder;
}

void SetProgramBinaryCacheFolder(const std::string& folder) {
    g_CacheFolder = folder;
    // ProgramBinaryCachePath joins folder and name without a separator, so the slash must be here.
    // An empty folder stays empty, as a lone slash would mean the root.
    if (!g_CacheFolder.empty() && g_CacheFolder.back() != '/')
        g_CacheFolder += '/';
}

std::string ProgramBinaryCachePath(const std::string& vertexText, const std::string& fragmentText,
                                   int variant) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    AddToDigest(context, vertexText);
    AddToDigest(context, fragmentText);
    AddToDigest(context, std::to_string(variant));
    AddToDigest(context, g_DriverIdentity);
    EVP_DigestFinal_ex(context, digest, &digestLength);
    EVP_MD_CTX_free(context);
    static const char kHex[] = "0123456789abcdef";
    std::string name;
    // High half first: byte 0xA7 becomes "a7", and the 32 bytes of a SHA-256 become 64 characters.
    for (unsigned int i = 0; i < digestLength; ++i) {
        name += kHex[digest[i] >> 4];
        name += kHex[digest[i] & 15];
    }
    return g_CacheFolder + name + ".bin";
}

bool LoadProgramBinary(unsigned program, const std::string& path,
                       const std::function<bool()>& prepareAttributes) {
    if (gGLESExt == nullptr || gGLESExt->glProgramBinaryOES == nullptr)
        return false;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return false;
    std::vector<uint8_t> data;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        // The lower bound covers the format header and also rejects the -1 of a failed ftell.
        if (size >= 4 && size <= kMaxProgramBinaryFileSize) {
            data.resize(size_t(size));
            std::rewind(file);
            if (std::fread(data.data(), 1, data.size(), file) != data.size())
                data.clear();
        }
    }
    std::fclose(file);
    // A failed seek, a size out of range and a short read all leave the vector empty and end here.
    if (data.size() < 4)
        return false;
    // Called only once the file has been read whole, so a missing or short file leaves the program
    // untouched.
    if (prepareAttributes && !prepareAttributes())
        return false;
    // Lowest byte first, as StoreProgramBinary writes it: 78 56 34 12 gives 0x12345678. The casts
    // keep a top byte above 127 from shifting into the sign of an int.
    const uint32_t format = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                            uint32_t(data[3]) << 24;
    gGLESExt->glProgramBinaryOES(program, format, data.data() + 4, GLint(data.size() - 4));
    GLint linked = GL_FALSE;
    gGL.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    // A binary the driver refuses sets an error flag; the refusal is the answer.
    DrainGLErrors();
    return linked == GL_TRUE;
}

void StoreProgramBinary(unsigned program, const std::string& path) {
    if (gGLESExt == nullptr || gGLESExt->glGetProgramBinaryOES == nullptr)
        return;
    GLint length = 0;
    gGL.glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    // Taking off the 4 header bytes keeps the whole file within the limit that loading accepts:
    // the largest binary is 67108860 bytes.
    if (length <= 0 || length > kMaxProgramBinaryFileSize - 4)
        return;
    std::vector<uint8_t> buffer(size_t(length) + 4);
    GLenum format = 0;
    GLsizei written = 0;
    gGLESExt->glGetProgramBinaryOES(program, length, &written, &format, buffer.data() + 4);
    if (written <= 0)
        return;
    buffer[0] = uint8_t(format);
    buffer[1] = uint8_t(format >> 8);
    buffer[2] = uint8_t(format >> 16);
    buffer[3] = uint8_t(format >> 24);
    // The process number keeps two processes that store the same program out of each other's
    // temporary file, and staying in the same folder lets the rename replace the target in one
    // step.
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    // The size comes from what the driver wrote, which may be less than the length it announced.
    if (!WriteBytesToFile(buffer.data(), size_t(written) + 4, temporary))
        return;
    if (!RenameFile(temporary, path))
        DeleteFileOrDirectory(temporary);
}
