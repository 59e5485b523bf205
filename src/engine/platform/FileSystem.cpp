/*
 * Carries out file operations with POSIX calls and builds the write-then-rename replacement of a
 * file on top of them. FileSystem::Native hands out one shared NativeFileSystem, whose
 * OpenForWrite returns a NativeFile that owns its descriptor until Close or destruction. Failures
 * come back as false or null with a message mostly made from errno, so that message has to be
 * built before another system call can change errno. WriteFileAtomic goes through the FileSystem
 * and WritableFile interfaces alone, so its order of steps holds for a substitute layer too.
 */
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

std::string Describe(const char* what, const std::string& path, int err) {
    return std::string(what) + " '" + path + "': " + std::strerror(err);
}

class NativeFile final : public WritableFile {
public:
    NativeFile(int fd, std::string path) : _fd(fd), _path(std::move(path)) {}
    // Closes a descriptor that is still open when the owner drops the file without Close. A
    // failure here goes unreported, so code that needs to know calls Close itself.
    ~NativeFile() override {
        if (_fd >= 0) ::close(_fd);
    }

    bool Write(std::string_view bytes, std::string& error) override {
        // write may take only part of the bytes: if 4 of 10 go out, the view shrinks to the last 6
        // and the loop goes on. EINTR means a signal came before anything was written, so the same
        // bytes are tried again.
        while (!bytes.empty()) {
            ssize_t n = ::write(_fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                error = Describe("cannot write", _path, errno);
                return false;
            }
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return true;
    }
    // Writes go straight to the descriptor, so there is nothing buffered here.
    bool Flush(std::string&) override { return true; }
    bool Sync(std::string& error) override {
        if (::fsync(_fd) != 0) {
            error = Describe("cannot sync", _path, errno);
            return false;
        }
        return true;
    }
    bool Close(std::string& error) override {
        int fd = _fd;
        // Forgotten before the close, so the destructor cannot close the same number again, even
        // after a failure, when another open may already have been given it.
        _fd = -1;
        if (::close(fd) != 0) {
            error = Describe("cannot close", _path, errno);
            return false;
        }
        return true;
    }

private:
    int _fd;
    std::string _path;
};

class NativeFileSystem final : public FileSystem {
public:
    bool Exists(const std::string& path) override {
        struct stat st {};
        // A folder or device at this path counts as absent. stat follows symbolic links, so a link
        // to a regular file counts as present.
        return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    }

    bool ReadAll(const std::string& path, std::string& out, std::string& error, size_t maxBytes) override {
        out.clear();
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = Describe("cannot open", path, errno);
            return false;
        }
        struct stat st {};
        // Refuses a large file before reading any of it. This is only an early answer: the file
        // can grow afterwards, so the loop below checks the limit again.
        if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) > maxBytes) {
            ::close(fd);
            error = "'" + path + "' is " + std::to_string(st.st_size) + " bytes, more than the " +
                    std::to_string(maxBytes) + " a data file may have";
            return false;
        }
        char buffer[16384];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR) continue;
                error = Describe("cannot read", path, errno);
                ::close(fd);
                return false;
            }
            if (n == 0) break;
            // Checked before the append, so `out` never exceeds maxBytes. With a limit of 20000, a
            // first read of 16384 is kept and a second of 4000 is refused, since 20384 is too
            // many; the first part then stays in `out`.
            if (out.size() + static_cast<size_t>(n) > maxBytes) {
                error = "'" + path + "' grew past " + std::to_string(maxBytes) + " bytes while being read";
                ::close(fd);
                return false;
            }
            out.append(buffer, static_cast<size_t>(n));
        }
        ::close(fd);
        return true;
    }

    std::unique_ptr<WritableFile> OpenForWrite(const std::string& path, std::string& error) override {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            error = Describe("cannot create", path, errno);
            return nullptr;
        }
        return std::make_unique<NativeFile>(fd, path);
    }

    bool Rename(const std::string& from, const std::string& to, std::string& error) override {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            error = "cannot rename '" + from + "' to '" + to + "': " + std::strerror(errno);
            return false;
        }
        return true;
    }

    bool Remove(const std::string& path, std::string& error) override {
        // A file that is already gone counts as deleted, so clean-up may ask for one that was
        // never made.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
            error = Describe("cannot delete", path, errno);
            return false;
        }
        return true;
    }

    bool SyncDirectory(const std::string& directory, std::string& error) override {
        // An empty name means the current folder, because the parent path of a bare name such as
        // "save.json" is empty.
        int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            error = Describe("cannot open folder", directory, errno);
            return false;
        }
        bool ok = ::fsync(fd) == 0;
        if (!ok) error = Describe("cannot sync folder", directory, errno);
        ::close(fd);
        return ok;
    }

    bool CreateDirectories(const std::string& directory, std::string& error) override {
        std::error_code ec;
        std::filesystem::create_directories(directory, ec);
        if (ec) {
            error = "cannot create folder '" + directory + "': " + ec.message();
            return false;
        }
        return true;
    }
};

}  // namespace

FileSystem& FileSystem::Native() {
    static NativeFileSystem fs;
    return fs;
}

bool WriteFileAtomic(FileSystem& fs, const std::string& path, const std::string& tempPath,
                     std::string_view bytes, std::string& error) {
    auto file = fs.OpenForWrite(tempPath, error);
    if (!file) return false;
    std::string ignored;
    // Sync has to succeed before the rename below; otherwise the new name could reach the disk
    // ahead of the bytes, and a power loss could leave an incomplete file at `path`. The chain
    // stops at the first failure, whose message stays in `error`.
    bool ok = file->Write(bytes, error) && file->Flush(error) && file->Sync(error);
    if (!ok) {
        // Clean-up reports into `ignored`, so its own failures do not overwrite the reason the
        // caller should see.
        file->Close(ignored);
        fs.Remove(tempPath, ignored);
        return false;
    }
    // Close can still report a write error, so it comes before the rename. tempPath must be on the
    // same file system as `path`, since rename does not move data between file systems.
    if (!file->Close(error) || !fs.Rename(tempPath, path, error)) {
        fs.Remove(tempPath, ignored);
        return false;
    }
    // From here on `path` already holds the new contents, so a false result no longer means that
    // the old ones are still there.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return fs.SyncDirectory(folder, error);
}

}  // namespace engine
