#include "SafeFile.h"

#include "platform/SafeRead.h"
#include "platform/SafeWrite.h"

#include <QFile>

namespace ui {

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    std::string error;
    if (platform::WriteFileSafely(
            QFile::encodeName(path).toStdString(),
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), error))
        return {};
    return QString::fromLocal8Bit(error);
}

FileBytes ReadWholeFile(const QString& path, qint64 limit) {
    const platform::FileRead read = platform::ReadRegularFile(QFile::encodeName(path).toStdString(),
                                                              static_cast<std::uintmax_t>(limit));
    FileBytes file;
    switch (read.outcome) {
    case platform::FileRead::Outcome::Read:
        file.outcome = FileBytes::Outcome::Read;
        file.bytes = QByteArray::fromStdString(read.bytes);
        break;
    case platform::FileRead::Outcome::TooLarge:
        file.outcome = FileBytes::Outcome::TooLarge;
        break;
    default:
        file.outcome = FileBytes::Outcome::NotOpened;
        break;
    }
    return file;
}

} // namespace ui
