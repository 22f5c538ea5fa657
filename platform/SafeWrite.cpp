/*
 * Replaces a file's whole contents in one step. The bytes go to a mkstemp file beside the target,
 * get the target's permissions, are flushed with fsync and are renamed over the target, and then
 * the folder is synced. Every failure after the temporary exists closes it and unlinks it, so the
 * old file stays as it was. In that case `error` names the step, the path and the strerror text of
 * the errno saved at the failure.
 */
#include "SafeWrite.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string Reason(const std::string& what, const std::filesystem::path& path, int error) {
    return what + " " + path.string() + ": " + std::strerror(error);
}

// Loops because write may take fewer bytes than asked. A write of zero bytes is reported as
// ENOSPC, so the caller's errno-based message still has a reason.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// The new name is on disk only once the folder itself is synced.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// An existing target keeps its permissions; a new file gets the usual 0666 less the umask.
mode_t ModeFor(const std::filesystem::path& path) {
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0) return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and restored at once; a mask of
    // 022 gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

bool WriteFileSafely(const std::filesystem::path& path, std::string_view bytes,
                     std::string& error) {
    // A folder, a FIFO or a device at the place is no file of ours to replace.
    struct stat existing {};
    // A target that does not exist (stat fails) is fine: the rename creates it.
    if (::stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        error = S_ISDIR(existing.st_mode)
                    ? Reason("cannot replace", path, EISDIR)
                    : "cannot replace " + path.string() + ": not a regular file";
        return false;
    }
    // The temporary goes in the target's own folder, so the rename stays within one file system
    // and replaces the target in a single step.
    std::string pattern = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error = Reason("cannot create a temporary file beside", path, errno);
        return false;
    }
    const std::filesystem::path temporary = pattern;
    // Saves errno before close and unlink can change it; each use closes and unlinks the temporary
    // exactly once.
    auto fail = [&](const std::string& what, const std::filesystem::path& named) {
        const int reason = errno;
        ::close(fd);
        ::unlink(temporary.c_str());
        error = Reason(what, named, reason);
        return false;
    };
    if (!WriteAll(fd, bytes)) return fail("cannot write", temporary);
    // mkstemp creates the file readable by its owner alone; the target's mode or the umask default
    // is applied before the bytes reach the disk.
    if (::fchmod(fd, ModeFor(path)) != 0) return fail("cannot set the permissions of", temporary);
    if (::fsync(fd) != 0) return fail("cannot flush", temporary);
    if (::close(fd) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        error = Reason("cannot close", temporary, reason);
        return false;
    }
    // The rename is the commit point: up to here the target is untouched, and a failed rename
    // leaves it so.
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int reason = errno;
        ::unlink(temporary.c_str());
        error = Reason("cannot replace", path, reason);
        return false;
    }
    SyncFolder(path.parent_path());
    return true;
}

} // namespace platform
