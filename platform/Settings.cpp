/*
 * Keeps the program's settings as an INI file under the config home, while QSettings only ever
 * works on a copy in a private temporary folder. ReadFile reads the real file whole through
 * ReadRegularFile, checks that it is UTF-8 text and copies it there. A file that is missing, not
 * regular or not settings text leaves no copy, so every value reads as its default, and state_ and
 * reason_ record why. Flush syncs QSettings to the copy, reads the copy back and writes it over
 * the real file, or over the file a symlink names, through WriteFileSafely.
 */
#include "Settings.h"

#include "SafeRead.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace platform {
namespace {

// A settings file is a few hundred bytes; one far larger is no settings file.
constexpr std::uintmax_t kSettingsSizeLimit = 1 << 20;

QString ConfigHome() {
    // An empty XDG_CONFIG_HOME counts as unset.
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    if (!xdg.isEmpty()) return QString::fromLocal8Bit(xdg);
    return QDir::homePath() + "/.config";
}

// QSettings takes "/" as its group separator, so the section becomes the INI group and the name
// the key within it.
QString Key(const QString& section, const QString& name) {
    return section + '/' + name;
}

// Why `bytes` are no settings text, or an empty text when they are UTF-8 text without control
// characters but tabs and line ends.
QString NotSettingsText(const QByteArray& bytes) {
    // Tab, CR and LF are allowed; any other byte below 0x20, or DEL, marks the bytes as binary.
    // UTF-16 text, for example, fails here on its zero bytes.
    const bool controls = std::any_of(bytes.begin(), bytes.end(), [](char ch) {
        const auto byte = static_cast<unsigned char>(ch);
        return (byte < 0x20 && ch != '\t' && ch != '\r' && ch != '\n') || byte == 0x7F;
    });
    if (controls) return "it holds control characters: binary data, or text not in UTF-8";
    // The decoded text is thrown away; only the decoder's error flag is used.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)QString(decoder(bytes));
    if (decoder.hasError()) return "it is not UTF-8 text";
    return {};
}

QByteArray Encoded(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

IniSettings::IniSettings(const QString& key)
    : path_(FilePathForKey(key)), copyFolder_(std::make_unique<QTemporaryDir>()) {
    ReadFile();
}

IniSettings::~IniSettings() = default;

void IniSettings::ReadFile() {
    // The copy lives in copyFolder_, which QTemporaryDir removes along with its contents when this
    // object goes.
    const QString copy = copyFolder_->filePath("settings.ini");
    FileRead read = ReadRegularFile(Encoded(path_).toStdString(), kSettingsSizeLimit);
    // reason_ starts as the reader's error (empty on success); the Read case replaces it with the
    // text check's reason.
    reason_ = QString::fromLocal8Bit(read.error);
    switch (read.outcome) {
    case FileRead::Outcome::Missing:
        state_ = FileState::Absent;
        break;
    case FileRead::Outcome::NotRegular:
        state_ = FileState::NotRegular;
        break;
    case FileRead::Outcome::Read:
        reason_ = NotSettingsText(QByteArray::fromStdString(read.bytes));
        state_ = reason_.isEmpty() ? FileState::Read : FileState::Unreadable;
        break;
    // Reached by TooLarge and Failed.
    default:
        state_ = FileState::Unreadable;
        break;
    }
    if (state_ == FileState::Read) {
        QFile file(copy);
        if (file.open(QIODevice::WriteOnly))
            file.write(read.bytes.data(), static_cast<qint64>(read.bytes.size()));
    }
    // QSettings is opened on the copy even when none was written, which gives empty settings; the
    // first Flush then creates the copy.
    settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    // Text that passes the byte checks may still fail to parse as INI. In that case the values are
    // cleared, so none come from a half-parsed file.
    if (state_ == FileState::Read && settings_->status() == QSettings::FormatError) {
        state_ = FileState::Unreadable;
        reason_ = "it is not INI text";
        settings_->clear();
    }
}

QString IniSettings::FilePathForKey(const QString& key) {
    // "A\B\C" splits into A, B and C; A is dropped, which gives <config home>/B/C.ini. Doubled or
    // leading backslashes add no empty parts.
    QStringList parts = key.split('\\', Qt::SkipEmptyParts);
    if (!parts.isEmpty()) parts.removeFirst();
    return ConfigHome() + '/' + parts.join('/') + ".ini";
}

QString IniSettings::FilePath() const {
    return path_;
}

QString IniSettings::KeepAside(QString& error) {
    // Tries name.unread, then name.unread.2, .3 and so on until one is free. isSymLink also counts
    // a dangling link, which exists() reports as absent.
    QString aside = path_ + ".unread";
    for (int n = 2; QFileInfo(aside).exists() || QFileInfo(aside).isSymLink(); ++n)
        aside = QString("%1.unread.%2").arg(path_).arg(n);
    if (std::rename(Encoded(path_).constData(), Encoded(aside).constData()) == 0) return aside;
    error = QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

int IniSettings::ReadInteger(const QString& section, const QString& name, int defaultValue) const {
    bool ok = false;
    // The value is read as trimmed text, so " 12 " gives 12, while "12abc" or a missing value
    // gives the default.
    const int value = settings_->value(Key(section, name)).toString().trimmed().toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniSettings::ReadBool(const QString& section, const QString& name, bool defaultValue) const {
    // Accepts "true" or "false" in any case, or any whole number, with nonzero as true: "2" gives
    // true, and "yes" gives the default.
    const QString text = settings_->value(Key(section, name)).toString().trimmed().toLower();
    if (text == "true") return true;
    if (text == "false") return false;
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value != 0 : defaultValue;
}

QString IniSettings::ReadString(const QString& section, const QString& name,
                                const QString& defaultValue) const {
    return settings_->value(Key(section, name), defaultValue).toString();
}

void IniSettings::WriteInteger(const QString& section, const QString& name, int value) {
    settings_->setValue(Key(section, name), value);
}

void IniSettings::WriteBool(const QString& section, const QString& name, bool value) {
    // Stored as 1 or 0, which ReadBool reads back through its number case.
    settings_->setValue(Key(section, name), value ? 1 : 0);
}

void IniSettings::Flush() {
    const auto fail = [this](const QString& reason) {
        throw std::runtime_error(QString("設定ファイルを保存できませんでした。\n%1\n%2")
                                     .arg(path_, reason)
                                     .toStdString());
    };
    // The copy is synced and read back whole, and both are checked before the real file is
    // touched; the bytes written are exactly the ones QSettings produced.
    settings_->sync();
    const FileRead copy = ReadRegularFile(Encoded(settings_->fileName()).toStdString());
    if (settings_->status() != QSettings::NoError || !copy.Read())
        fail("cannot write a temporary copy of the settings");
    // A link to the file (a managed dotfile) keeps pointing at it: the file it names is written.
    const QFileInfo place(path_);
    // A link that resolves is followed to the file it names. A dangling link is not followed, so
    // the rename replaces the link itself.
    const QString target = place.isSymLink() && place.exists() ? place.canonicalFilePath() : path_;
    // The folders are created first, as needed on a first start under a fresh config home.
    QDir().mkpath(QFileInfo(target).absolutePath());
    std::string error;
    if (!WriteFileSafely(Encoded(target).toStdString(), copy.bytes, error))
        fail(QString::fromLocal8Bit(error));
}

} // namespace platform
