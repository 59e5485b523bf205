#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A file opened for writing. Every call reports failure with `error` set to a
// message that names the file; nothing throws.
class WritableFile {
public:
    virtual ~WritableFile() = default;
    virtual bool Write(std::string_view bytes, std::string& error) = 0;
    // Hands buffered bytes to the operating system.
    virtual bool Flush(std::string& error) = 0;
    // Waits until the bytes are on the storage device (fsync).
    virtual bool Sync(std::string& error) = 0;
    virtual bool Close(std::string& error) = 0;
};

// The file operations that persistent data goes through. Save code takes one
// of these so tests can put a fault-injecting layer underneath.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual bool Exists(const std::string& path) = 0;
    // The whole file into `out`. Files above `maxBytes` are refused: a damaged
    // or hostile file must not make the reader allocate without bound.
    virtual bool ReadAll(const std::string& path, std::string& out, std::string& error,
                         size_t maxBytes = 64u << 20) = 0;
    // Creates or truncates.
    virtual std::unique_ptr<WritableFile> OpenForWrite(const std::string& path, std::string& error) = 0;
    // Replaces `to` atomically when it exists.
    virtual bool Rename(const std::string& from, const std::string& to, std::string& error) = 0;
    virtual bool Remove(const std::string& path, std::string& error) = 0;
    // Makes a rename inside `directory` durable (fsync of the folder).
    virtual bool SyncDirectory(const std::string& directory, std::string& error) = 0;
    virtual bool CreateDirectories(const std::string& directory, std::string& error) = 0;

    // The real file system; the one everything uses unless told otherwise.
    static FileSystem& Native();
};

// Writes `bytes` to `path` so that a crash at any moment leaves either the old
// or the new contents at `path`, never a mix or nothing: the bytes go to
// `tempPath` first, are flushed and synced, and the temporary file is renamed
// over `path`; then the folder is synced so the rename itself survives a power
// loss. The old file is never deleted first. On failure `path` is untouched
// (unless only the final folder sync failed) and the temporary file removed.
bool WriteFileAtomic(FileSystem& fs, const std::string& path, const std::string& tempPath,
                     std::string_view bytes, std::string& error);

}  // namespace engine
