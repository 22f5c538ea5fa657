// The one way the program reads a whole file: only a regular file is opened, and it is opened so
// that nothing put at its place meanwhile (a FIFO without a writer, a terminal) can hold the
// program up; a file larger than the reader's limit is not taken into memory. Plain C++, so the
// compilers read their inputs the same way.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

namespace platform {

struct FileRead {
    enum class Outcome {
        Read,       // `bytes` holds the whole file
        Missing,    // nothing is at the place
        NotRegular, // a folder, a FIFO, a device or a socket is: it is not opened
        TooLarge,   // the file holds more than the limit
        Failed,     // it could not be opened or read
    };
    Outcome outcome = Outcome::Failed;
    std::string bytes;
    // Why it was not read, in the system's words (empty when it was).
    std::string error;
    bool Read() const { return outcome == Outcome::Read; }
};

FileRead ReadRegularFile(const std::filesystem::path& path,
                         std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max() / 2);

} // namespace platform
