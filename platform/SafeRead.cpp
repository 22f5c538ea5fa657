/*
 * Reads a whole regular file into memory under a size limit and reports each way it can fail as an
 * outcome with the system's reason. The path is checked with stat, then opened without blocking
 * and checked again through the descriptor, so the bytes always come from the object actually
 * opened. The small helpers turn errno or a file mode into a FileRead, and Descriptor closes the
 * descriptor on every return.
 */
#include "SafeRead.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

FileRead Failure(FileRead::Outcome outcome, int error) {
    FileRead read;
    read.outcome = outcome;
    read.error = std::strerror(error);
    return read;
}

// errno is saved before any other call can overwrite it; only ENOENT maps to Missing, and every
// other error maps to Failed.
FileRead FailureOfErrno() {
    const int error = errno;
    return Failure(error == ENOENT ? FileRead::Outcome::Missing : FileRead::Outcome::Failed, error);
}

// A folder gets the system's EISDIR text; a FIFO, device or socket gets a fixed text, since no
// errno names it.
FileRead NotRegular(mode_t mode) {
    if (S_ISDIR(mode)) return Failure(FileRead::Outcome::NotRegular, EISDIR);
    FileRead read;
    read.outcome = FileRead::Outcome::NotRegular;
    read.error = "not a regular file";
    return read;
}

// Owns one descriptor and closes it once; a negative one from a failed open is never closed.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

} // namespace

FileRead ReadRegularFile(const std::filesystem::path& path, std::uintmax_t limit) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return FailureOfErrno();
    if (!S_ISREG(status.st_mode)) return NotRegular(status.st_mode);
    // Should the place hold a FIFO or a device by now, opening it does not wait for its other
    // end, and it is refused below.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return FailureOfErrno();
    // The second check, on the opened descriptor, catches a regular file that was swapped for
    // something else between stat and open.
    if (::fstat(fd.get(), &status) != 0) return FailureOfErrno();
    if (!S_ISREG(status.st_mode)) return NotRegular(status.st_mode);
    // The size is checked before any byte is read: under a 1 MiB limit, a 2 MiB file is refused at
    // once.
    if (static_cast<std::uintmax_t>(status.st_size) > limit)
        return Failure(FileRead::Outcome::TooLarge, EFBIG);

    FileRead read;
    // The size is only a hint for the buffer; reading goes on until read gives 0.
    read.bytes.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 1 << 16> block;
    for (;;) {
        const ssize_t n = ::read(fd.get(), block.data(), block.size());
        // A read that a signal interrupts is retried rather than reported.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FailureOfErrno();
        if (n == 0) break;
        read.bytes.append(block.data(), static_cast<std::size_t>(n));
        // A file that grows while it is read is held to the same limit.
        if (read.bytes.size() > limit) return Failure(FileRead::Outcome::TooLarge, EFBIG);
    }
    read.outcome = FileRead::Outcome::Read;
    return read;
}

} // namespace platform
