// Saving a whole file so that a failed save never destroys the file that was there, and reading a
// whole file so that nothing at its place holds the program up.
#pragma once

#include <QByteArray>
#include <QString>
#include <limits>

namespace ui {

// Writes `bytes` to a temporary file beside `path` and puts it in the place of `path` only when
// it is complete. Gives the reason of a failure, or an empty text on success.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

struct FileBytes {
    enum class Outcome {
        Read,
        NotOpened, // missing, not a regular file (a folder, a FIFO, a device), or unreadable
        TooLarge,
    };
    Outcome outcome = Outcome::NotOpened;
    QByteArray bytes;
    bool Read() const { return outcome == Outcome::Read; }
};

// The whole regular file at `path`, at most `limit` bytes. Nothing else is opened, and nothing is
// opened in a way that waits: each window shows its own "cannot open" message when it gets none.
FileBytes ReadWholeFile(const QString& path, qint64 limit = std::numeric_limits<qint64>::max());

} // namespace ui
