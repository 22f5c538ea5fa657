/*
 * Sets up each window test in its own surroundings. SetUp points the XDG config and runtime
 * folders at the test's temporary folders, starts a simulated driver whose pseudo-terminal is
 * named in the port variable, and installs a responder that records every message box.
 * StartProgram and StopProgram create and delete the application windows. StopProgram does nothing
 * unless a start came first, and TearDown calls it before it drops the responders and the driver.
 * Either Take method empties both the driver's received lines and the asked lines, so the two
 * always restart together.
 */
#include "AppTest.h"

#include "link/UnitGeneral.h"
#include "platform/Settings.h"
#include "shell/Application.h"
#include "ui/Form.h"
#include "ui/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <utility>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

// Whether some process holds a flock on the file at `path`, as /proc/locks lists it (device and
// inode). Asking with a lock of our own could make the program's start fail.
bool FileLocked(const QString& path) {
    struct stat st {};
    // A path that cannot be examined, such as a file not yet created, counts as not locked.
    if (::stat(path.toLocal8Bit().constData(), &st) != 0) return false;
    QFile locks("/proc/locks");
    // Without a readable /proc/locks nothing is ever found, so a wait on it runs until its
    // timeout.
    if (!locks.open(QIODevice::ReadOnly)) return false;
    // The key is built the way /proc/locks writes it: major and minor numbers as two hex digits
    // and the inode in decimal, so device 8:1 with inode 1234 gives "08:01:1234".
    const QByteArray id = QString::asprintf("%02x:%02x:%llu", major(st.st_dev), minor(st.st_dev),
                                            static_cast<unsigned long long>(st.st_ino))
                              .toLatin1();
    for (const QByteArray& line : locks.readAll().split('\n')) {
        // simplified() folds the runs of blanks, so the fields are indexed by their order. On a
        // waiter's line "->" sits at index 1, so that line fails the FLOCK test.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // "1: FLOCK ADVISORY WRITE pid dev:inode 0 EOF"; a waiter's line has "->" after the number.
        if (fields.size() >= 6 && fields[1] == "FLOCK" && fields[5] == id) return true;
    }
    return false;
}

} // namespace

void AppTest::SetUp() {
    ui::ClearQuitRequest();
    // These are set before any settings path or lock path is computed, so every later path lands
    // in this test's temporary folders and the process variables reach a program started as its
    // own process.
    qputenv("XDG_CONFIG_HOME", configDir.path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    // driverConfig is read only here, so a fixture changes it before SetUp, for example in its
    // constructor.
    driver = std::make_unique<sim::SimulatedDriver>(driverConfig);
    qputenv("KASONT_COMM1", driver->slavePath().toLocal8Bit());
    qunsetenv("KASONT_DEVICE"); // a device named for every port would hide the driver's
    ui::SetMessageResponder([this](const ui::MessageRecord& record) {
        messages.push_back(record);
        // `answer` is read when each box comes, so a test can change it between two questions. A
        // box with only OK always gets OK.
        return record.buttons == ui::MsgButtons::Ok ? ui::MsgResult::Ok : answer;
    });
}

void AppTest::TearDown() {
    // The windows are deleted first, so their teardown still finds the responders and the driver
    // in place.
    StopProgram();
    ui::SetMessageResponder({});
    ui::SetModalResponder({});
    driver.reset();
    qunsetenv("KASONT_COMM1");
}

void AppTest::StartProgram() {
    CreateApplicationWindows();
    // mdlGeneral exists only once CreateApplicationWindows has run, so the tap is installed after
    // it.
    mdlGeneral->AskedLineTapForTests = [this](const QByteArray& line) { askedLines_.append(line); };
    started_ = true;
}

void AppTest::StopProgram() {
    if (!started_) return;
    // Cleared before the deletion, so a second StopProgram, as TearDown makes after a test's own,
    // deletes nothing twice.
    started_ = false;
    DeleteApplicationWindows();
}

void AppTest::StartOnSeries(int series, const QByteArray& model) {
    // The stored type counts from 1, so series 0 is written as 1. Both settings are written before
    // the start because the start reads them.
    WriteSetting("Model", "ModelType", series + 1);
    WriteSetting("Comm", "TransmitCheck", 2);
    StartProgram();
    // The driver's answer is set after the start, so only queries sent after this point see
    // `model`.
    if (!model.isEmpty()) driver->setModelText('X', model);
}

QString AppTest::SettingsPath() const {
    return platform::IniSettings::FilePathForKey(platform::kSettingsKey);
}

void AppTest::WriteSetting(const QString& section, const QString& name, const QVariant& value) {
    // Each call opens its own QSettings, and its destruction writes the change out, so the file
    // holds the value before the program reads it.
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    settings.setValue(section + '/' + name, value);
}

QVariant AppTest::StoredSetting(const QString& section, const QString& name) const {
    QSettings settings(SettingsPath(), QSettings::IniFormat);
    return settings.value(section + '/' + name);
}

void AppTest::StartProgramProcess(QProcess& process, const QString& binary) {
    // The system environment already carries SetUp's XDG folders and port variable, since qputenv
    // changed this process's own environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(env);
    process.start(binary);
}

bool AppTest::WaitForInstanceLock(int timeoutMs, QString lockPath) const {
    // Held, not merely there: the file stays behind when an instance ends.
    if (lockPath.isEmpty()) lockPath = runtimeDir.path() + "/KasoNT.lock";
    return WaitFor([&] { return FileLocked(lockPath); }, timeoutMs);
}

bool AppTest::WaitFor(const std::function<bool()>& cond, int timeoutMs) {
    return ui::ProcessMessagesUntil(cond, timeoutMs);
}

void AppTest::Pause(int ms) {
    // The condition never holds, so the event loop runs for the whole `ms`.
    WaitFor([] { return false; }, ms);
}

void AppTest::Type(QWidget* widget, const QString& text) {
    for (const QChar ch : text) {
        // A carriage return becomes an Enter press rather than a typed character.
        if (ch == '\r')
            QTest::keyClick(widget, Qt::Key_Return);
        else if (ch.unicode() < 0x80)
            QTest::keyClicks(widget, QString(ch));
        else // no key of the test keyboard types it: the key event carries the character
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

void AppTest::PressKey(QWidget* widget, int qtKey) {
    QTest::keyClick(widget, static_cast<Qt::Key>(qtKey));
}

void PasteOverFocusedBox(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    // The focus widget is read again for each press, in case the first press moved the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
}

bool AppTest::PasteIsRefused(const QString& pasted, const QString& named, const QString& place) {
    // Earlier messages are dropped so that only the paste's own message is counted.
    messages.clear();
    PasteOverFocusedBox(pasted);
    const QString refusal = place.isEmpty()
                                ? "送信できない文字「" + named + "」が含まれています。"
                                : place + " に送信できない文字「" + named + "」があります。";
    // Exactly one message must come, and its text must match in full, including the closing line.
    return messages.size() == 1 && messages[0].text == refusal + "\n入力内容を確認してください。";
}

std::shared_ptr<int> AppTest::KeysToNextModal(const QList<int>& keys) {
    // The result is shared with the timer's handler, so the caller reads it after the modal window
    // has returned.
    auto result = std::make_shared<int>(ui::mrNone);
    auto* watch = new QTimer;
    auto* deadline = new QElapsedTimer;
    deadline->start();
    QObject::connect(watch, &QTimer::timeout, [=] {
        auto* window = qobject_cast<ui::Form*>(QApplication::activeModalWidget());
        // The offscreen platform keeps a hidden window as its focus window, so the same window
        // shown again is never told that it is active: that is done here, as a window system
        // would.
        if (window && !window->isActiveWindow() &&
            QGuiApplication::focusWindow() == window->windowHandle())
            QApplication::setActiveWindow(window);
        QWidget* focus = QApplication::focusWidget();
        const bool up = window && window->isActiveWindow() && focus && focus->window() == window;
        // The timer keeps polling every 10 ms until a window is up or 5000 ms have passed since
        // the start.
        if (!up && !deadline->hasExpired(5000)) return;
        watch->stop();
        watch->deleteLater();
        delete deadline;
        if (!up) {
            // If no window came up in time, any open modal is cancelled, so the test does not hang
            // in it.
            if (window) window->SetModalResult(ui::mrCancel);
            return;
        }
        for (int key : keys)
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key));
        *result = window->ModalResultValue();
        // A window that the keys left open is cancelled, and the result keeps mrNone, so the
        // caller can tell this case apart.
        if (*result == ui::mrNone) window->SetModalResult(ui::mrCancel);
    });
    watch->start(10);
    return result;
}

QList<QByteArray> AppTest::TakeAskedLines() {
    // The driver's lines are dropped too, so a later TakeSentLines starts from the same point.
    driver->clearReceived();
    return std::exchange(askedLines_, {});
}

QList<QByteArray> AppTest::TakeSentLines() {
    QList<QByteArray> lines = driver->receivedLines();
    driver->clearReceived();
    askedLines_.clear();
    return lines;
}

QList<QByteArray> AppTest::WithoutModelQueries(QList<QByteArray> lines) {
    // Only lines that are exactly "VER" are removed. A line that only contains it stays.
    lines.removeAll("VER");
    return lines;
}

QByteArray AppTest::WithoutModelQueries(const QByteArray& bytes) {
    QByteArray kept;
    // The bytes are cut after each CR, and each piece keeps its CR. A trailing piece without a CR
    // is kept as it is, so "A\rVER\rB" gives "A\rB".
    for (qsizetype start = 0; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\r', start);
        const qsizetype next = end < 0 ? bytes.size() : end + 1;
        const QByteArray line = bytes.mid(start, next - start);
        if (line != "VER\r") kept += line;
        start = next;
    }
    return kept;
}

bool AppTest::HasMessage(const QString& text) const {
    for (const auto& m : messages)
        if (m.text == text) return true;
    return false;
}

void AppTest::WriteFile(const QString& name, const QByteArray& bytes) const {
    QFile file(Path(name));
    // ASSERT_TRUE returns from this function on failure, so nothing is written to a file that did
    // not open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
