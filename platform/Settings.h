// Settings in the manner of the class library's registry wrapper: sections and value names under
// one key, kept as an INI file under $XDG_CONFIG_HOME (~/.config when unset).
#pragma once

#include <QString>
#include <memory>

class QSettings;
class QTemporaryDir;

namespace platform {

// The program's one settings key.
inline const QString kSettingsKey = "SoftWare\\Veltrane\\KasoNT\\2.3F Limited Edition";

// QSettings works on a private copy of the file: the file itself is only ever read whole as a
// regular file (so that nothing at its place holds the program up) and written whole in one
// step (so that a failed write keeps it and says why).
class IniSettings {
public:
    // `key` is the registry key path, e.g. "SoftWare\Veltrane\KasoNT\2.3F Limited Edition";
    // its first element names the registry root and is left out of the file's path.
    explicit IniSettings(const QString& key);
    ~IniSettings();

    static QString FilePathForKey(const QString& key);
    QString FilePath() const;

    // What the file at the key's place gave. When it was not read, the settings read as empty
    // (every value its default).
    enum class FileState {
        Absent,     // no file: the first start
        Read,       // its settings
        NotRegular, // a folder, a FIFO or a device: not opened
        Unreadable, // a file that could not be read, or holds no settings text (binary data,
                    // NULs, UTF-16)
    };
    FileState State() const { return state_; }
    // Why the file was not read, in the system's words.
    QString NotReadReason() const { return reason_; }
    // Renames a file that was not read aside, to its name followed by ".unread" (and a number
    // when that name is taken), so that the settings written later do not replace it. Gives the
    // new name, or an empty text with the system's reason in `error`.
    QString KeepAside(QString& error);

    // A missing value or one that is not a whole number gives the default.
    int ReadInteger(const QString& section, const QString& name, int defaultValue) const;
    bool ReadBool(const QString& section, const QString& name, bool defaultValue) const;
    QString ReadString(const QString& section, const QString& name,
                       const QString& defaultValue) const;

    void WriteInteger(const QString& section, const QString& name, int value);
    void WriteBool(const QString& section, const QString& name, bool value);

    // Writes the file; raises std::runtime_error naming the file and the system's reason when
    // it cannot be written (nothing but a regular file is replaced).
    void Flush();

private:
    void ReadFile();

    QString path_;
    std::unique_ptr<QTemporaryDir> copyFolder_;
    std::unique_ptr<QSettings> settings_;
    FileState state_ = FileState::Absent;
    QString reason_;
};

} // namespace platform
