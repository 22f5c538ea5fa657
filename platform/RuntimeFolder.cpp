#include "RuntimeFolder.h"

#include <QDir>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <limits.h>
#include <mutex>
#include <unistd.h>

namespace platform {

namespace {
constexpr char kRuntimeVariable[] = "XDG_RUNTIME_DIR";

// The folder of the instance alive, in a plain buffer: removing it at a fatal end must not
// allocate.
char folderToRemove[PATH_MAX] = {};
QtMessageHandler handlerBefore = nullptr;

void RemoveFolder() {
    if (folderToRemove[0] != '\0') ::rmdir(folderToRemove);
}

// Qt ends the process without unwinding after a fatal message (no display to connect to, say):
// the folder goes first.
void RemoveFolderAtFatalMessage(QtMsgType type, const QMessageLogContext& context,
                                const QString& message) {
    if (type == QtFatalMsg) RemoveFolder();
    if (handlerBefore) handlerBefore(type, context, message);
}

// Besides its owner's end, the ends that unwind nothing but that the process still sees: exit()
// (Qt's on an X connection that broke) and Qt's fatal messages.
void RemoveAtEveryEnd() {
    static std::once_flag registered;
    std::call_once(registered, [] {
        std::atexit(RemoveFolder);
        handlerBefore = qInstallMessageHandler(RemoveFolderAtFatalMessage);
    });
}

} // namespace

// mkdtemp makes the folder the user's alone (mode 0700), as a runtime folder must be.
PrivateRuntimeFolder::PrivateRuntimeFolder() {
    if (!qEnvironmentVariableIsEmpty(kRuntimeVariable)) return;
    QByteArray name = QFile::encodeName(QDir::tempPath() + "/kasont-runtime-XXXXXX");
    if (name.size() >= PATH_MAX || !::mkdtemp(name.data())) return;
    path_ = QFile::decodeName(name);
    qputenv(kRuntimeVariable, name);
    std::strcpy(folderToRemove, name.constData());
    RemoveAtEveryEnd();
}

PrivateRuntimeFolder::~PrivateRuntimeFolder() {
    if (path_.isEmpty()) return;
    qunsetenv(kRuntimeVariable);
    RemoveFolder();
    folderToRemove[0] = '\0';
}

} // namespace platform
