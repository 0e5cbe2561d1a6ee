#pragma once
// The disk-cache readers of caching downloads: the content files of the stream are written
// into a fresh temporary folder of the bundle cache while the data arrives (holding its
// "__lock"), and when the stream is finished the folder gets its "__info" and is moved to
// the cached folder of the URL and version, replacing an older copy only once the new one
// is in place. CompressedFileStreamDiskCache decodes "OndraWeb" data,
// UncompressedFileStreamDiskCache takes "OndraRaw" data as it is.
//
// The directory comes from outside: a name that is not one plain file name (empty after
// normalising, holding '/', "__info" or "__lock"), a name listed twice, entries out of
// content order, overlapping or ending past the content fail the reader on its first chunk,
// so the stream goes on in memory, uncached.

#include "Core/Files/File.h"
#include "WebStreams/FileStream.h"

#include <cstdint>
#include <string>
#include <vector>

// The writing side shared by both readers; runs on the stream's decompression thread.
class DiskCacheWriter {
public:
    DiskCacheWriter(const std::string& url, int32_t version);
    // Removes the temporary folder when the download did not complete.
    ~DiskCacheWriter();
    DiskCacheWriter(const DiskCacheWriter&) = delete;
    DiskCacheWriter& operator=(const DiskCacheWriter&) = delete;

    // First content bytes: space for the whole content, then the listed entries' check.
    bool Reserve(uint64_t size, FileStream& reader);
    bool CheckEntries(const std::vector<FileStreamEntry>& entries, uint64_t contentSize,
                      FileStream& reader);
    // Writes the part of the piece at content `offset` that each entry covers.
    void WritePiece(const std::vector<FileStreamEntry>& entries, uint64_t offset,
                    const uint8_t* data, size_t length, FileStream& reader);
    void Finish(const std::vector<FileStreamEntry>& entries, FileStream& reader);
    void Abort(FileStream& reader);

    const std::string& GetTempFolder() const { return m_TempFolder; }
    int64_t GetBytesWritten() const { return m_BytesWritten; }

private:
    void CloseDataFile();
    void ReleaseLock();

    File m_DataFile;
    int m_LockDescriptor = -1;
    std::string m_CurrentFile;
    std::string m_TempFolder;
    std::string m_URL;
    int32_t m_Version = 0;
    int64_t m_BytesWritten = 0;
};

class CompressedFileStreamDiskCache : public CompressedFileStream {
public:
    CompressedFileStreamDiskCache(const std::string& url, int32_t version);
    ~CompressedFileStreamDiskCache() override;
    void AddEntry(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Abort() override;
    int GetKind() const override { return kCompressedFileStreamDiskCache; }
    void ConsumeDecompressed(size_t length) override;
    const DiskCacheWriter& GetWriter() const { return m_Writer; }

private:
    DiskCacheWriter m_Writer;
};

class UncompressedFileStreamDiskCache : public UncompressedFileStream {
public:
    UncompressedFileStreamDiskCache(const std::string& url, int32_t version);
    ~UncompressedFileStreamDiskCache() override;
    void AddEntry(const std::string& name, uint32_t start, uint32_t end) override;
    void Finish() override;
    void Abort() override;
    void Feed(const uint8_t* data, size_t length) override;
    int GetKind() const override { return kUncompressedFileStreamDiskCache; }
    const DiskCacheWriter& GetWriter() const { return m_Writer; }

private:
    DiskCacheWriter m_Writer;
    bool m_DirectoryRead = false;
};
