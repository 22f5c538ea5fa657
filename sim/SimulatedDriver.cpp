// The simulated line: framing of command lines, designations, the choice of the answering axis,
// faults and the paced output of replies.
#include "SimulatedDriver.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace sim {

namespace {

// Addressed axes are collected in this order, so with all axes designated the present ones answer
// X, Y, Z first and then A to W.
constexpr char AnswerOrder[] = "XYZABCDEFGHIJKLMNOPQRSTUVW";
constexpr int AxisCount = 26;
// Under the OverLong fault a reply is padded with '0' to this length, or cut to it when longer:
// "65" becomes "65" and 58 zeros.
constexpr int OverLongLength = 60;
constexpr int DefaultCutGapMs = 30;
// The replies held back by a late one follow it this far apart, so that each arrives as a line
// of its own.
constexpr int HeldBackGapMs = 30;

// Lowercase letters and characters outside Latin-1 also throw, since toLatin1 yields 0 for the
// latter.
int axisIndex(QChar letter) {
    const char c = letter.toLatin1();
    if (c < 'A' || c > 'Z') throw std::invalid_argument("axis letter outside A..Z");
    return c - 'A';
}

// Called on the line with its blanks already removed, so "A : #33" designates A as well.
bool isDesignation(const QByteArray& command) {
    return command.size() >= 2 && command[1] == ':' &&
           (command[0] == '*' || (command[0] >= 'A' && command[0] <= 'Z'));
}

} // namespace

// All 26 axes are built whether present or not, so an axis switched on later by setAxes already
// has its state.
SimulatedDriver::SimulatedDriver(const DriverConfig& config, QObject* parent)
    : QObject(parent), present_(AxisCount, false) {
    const QByteArray model =
        config.modelText.isEmpty() ? defaultModelText(config.series) : config.modelText;
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        axes_.push_back(std::make_unique<DriverAxis>(letter, model));
    setAxes(config.axes);

    outputTimer_.setSingleShot(true);
    outputTimer_.setTimerType(Qt::PreciseTimer); // a late reply is never early
    connect(&outputTimer_, &QTimer::timeout, this, &SimulatedDriver::writeNextPiece);
    connect(&terminal_, &PseudoTerminal::received, this, &SimulatedDriver::receive);
}

QByteArray SimulatedDriver::defaultModelText(Series series) {
    switch (series) {
    case Series::QWA:
        return "QWA-D56";
    case Series::QWB:
        return "QWB20";
    case Series::QWC:
        return "QWC50A_C3";
    case Series::QWD:
        return "QWD50A";
    }
    return {};
}

void SimulatedDriver::hangUp() {
    outputTimer_.stop();
    output_.clear();
    partialLine_.clear();
    terminal_.close();
}

void SimulatedDriver::clearReceived() {
    receivedLines_.clear();
    receivedBytes_.clear();
}

speed_t SimulatedDriver::inputSpeed() const {
    const termios settings = terminal_.lineSettings();
    return cfgetispeed(&settings);
}

tcflag_t SimulatedDriver::controlFlags() const {
    return terminal_.lineSettings().c_cflag;
}

// The flags are built in a local vector first, so a bad letter throws and leaves present_ as it
// was; an empty string leaves no axis present.
void SimulatedDriver::setAxes(const QString& letters) {
    std::vector<bool> present(AxisCount, false);
    for (QChar letter : letters)
        present[axisIndex(letter)] = true;
    present_ = present;
}

bool SimulatedDriver::isPresent(QChar letter) const {
    return present_[axisIndex(letter)];
}

DriverAxis& SimulatedDriver::axis(QChar letter) {
    return *axes_[axisIndex(letter)];
}

const DriverAxis& SimulatedDriver::axis(QChar letter) const {
    return *axes_[axisIndex(letter)];
}

void SimulatedDriver::setFault(Fault fault, int delayMs) {
    fault_ = fault;
    // Only CutLines maps a zero or negative delay to 30 ms; Late with 0 answers at once.
    faultDelayMs_ = (fault == Fault::CutLines && delayMs <= 0) ? DefaultCutGapMs : delayMs;
}

void SimulatedDriver::refuse(const QByteArray& command, int delayMs) {
    if (delayMs < 0)
        refused_.erase(command);
    else
        refused_[command] = delayMs;
}

// An exact entry wins; otherwise the first wildcard in key order whose prefix the command starts
// with, e.g. "#*" matching "#12=5".
std::map<QByteArray, int>::const_iterator
SimulatedDriver::RefusalOf(const QByteArray& command) const {
    if (const auto exact = refused_.find(command); exact != refused_.end()) return exact;
    return std::find_if(refused_.begin(), refused_.end(), [&](const auto& refusal) {
        const QByteArray& key = refusal.first;
        return key.endsWith('*') && command.startsWith(key.chopped(1));
    });
}

void SimulatedDriver::answerLateOnce(const QByteArray& command, int delayMs) {
    lateOnce_[command] = delayMs;
}

void SimulatedDriver::setProgramFaults(const ProgramStore::Faults& faults) {
    for (const auto& axis : axes_)
        axis->program().faults = faults;
}

// Bytes after the last CR stay in partialLine_ for the next call. A bare CR records and emits an
// empty line, which answer then ignores.
void SimulatedDriver::receive(const QByteArray& bytes) {
    receivedBytes_ += bytes;
    for (char c : bytes) {
        if (c == '\n') continue;
        if (c != '\r') {
            partialLine_ += c;
            continue;
        }
        const QByteArray line = partialLine_;
        partialLine_.clear();
        receivedLines_.append(line);
        emit lineReceived(line);
        answer(line);
    }
}

void SimulatedDriver::answer(const QByteArray& line) {
    QByteArray command = line;
    command.replace(' ', QByteArray());
    QByteArray raw = line; // blanks kept, for program rows
    if (isDesignation(command)) {
        designation_ = command[0];
        command.remove(0, 2);
        // The colon is searched in raw because blanks before it shift its position there.
        raw.remove(0, raw.indexOf(':') + 1);
    }
    // A line that only designates ends here: it answers nothing and the designation stays.
    if (command.isEmpty()) return;
    if (const auto refused = RefusalOf(command); refused != refused_.end()) {
        int lateMs = refused->second;
        // One "E-S" per addressed axis; std::exchange gives the lateness to the first only, and
        // queue holds the others behind it. With no axis addressed nothing is sent.
        for (std::size_t axis = 0; axis < addressedAxes().size(); ++axis)
            sendReply("E-S", std::exchange(lateMs, 0));
        return;
    }

    // Every axis addressed runs the command and answers it, one after the other.
    int lateMs = 0;
    // The late entry is consumed even if no axis answers, and only the first reply sent carries
    // the lateness.
    if (const auto late = lateOnce_.find(command); late != lateOnce_.end()) {
        lateMs = late->second;
        lateOnce_.erase(late);
    }
    for (DriverAxis* addressed : addressedAxes()) {
        std::optional<QByteArray> reply = addressed->run(command, raw);
        // The write answer stands in only for commands containing '=' that the axis left
        // unanswered.
        if (!reply && !writeAnswer_.isEmpty() && command.contains('=')) reply = writeAnswer_;
        if (!reply) continue;
        sendReply(*reply, lateMs);
        lateMs = 0;
    }
}

std::vector<DriverAxis*> SimulatedDriver::addressedAxes() {
    std::vector<DriverAxis*> addressed;
    for (const char letter : QByteArray(AnswerOrder)) {
        const bool designated = designation_ == '*' || designation_ == letter;
        if (designated && isPresent(QChar(letter))) addressed.push_back(&axis(QChar(letter)));
    }
    return addressed;
}

void SimulatedDriver::sendReply(QByteArray reply, int lateMs) {
    switch (fault_) {
    case Fault::Silent:
        return;
    case Fault::NotSupported:
        reply = "E-S";
        break;
    case Fault::Garbage:
        reply = garbage();
        break;
    case Fault::OverLong:
        reply = reply.leftJustified(OverLongLength, '0', true);
        break;
    default:
        break;
    }
    reply += '\r';
    // CutLines ignores lateMs: "65\r" goes out as "6" at once and "5\r" the fault delay later.
    if (fault_ == Fault::CutLines && reply.size() >= 2) {
        const qsizetype half = reply.size() / 2;
        queue(reply.left(half), 0);
        queue(reply.mid(half), faultDelayMs_);
        return;
    }
    // Only replies with a positive lateness are marked held back here; queue extends the mark to
    // the ones that follow.
    if (lateMs > 0) return queue(reply, lateMs, true);
    queue(reply, fault_ == Fault::Late ? faultDelayMs_ : 0);
}

QByteArray SimulatedDriver::garbage() {
    // Length is 8 to 39 bytes. CR is skipped so the garbage stays one line, and the first byte is
    // forced above 0x7F.
    const int length = 8 + random_.bounded(32);
    QByteArray bytes;
    while (bytes.size() < length) {
        const char c = char(random_.bounded(256));
        if (c != '\r') bytes += c;
    }
    bytes[0] = char(0x80 | random_.bounded(0x80)); // at least one byte above 0x7F
    return bytes;
}

void SimulatedDriver::queue(const QByteArray& bytes, int delayMs, bool heldBack) {
    // A piece queued behind a held-back one is held back too and waits at least 30 ms after it, so
    // the two never merge into one read.
    if (!output_.empty() && output_.back().heldBack) {
        heldBack = true;
        delayMs = std::max(delayMs, HeldBackGapMs);
    }
    output_.push_back({bytes, delayMs, heldBack});
    // Each delay counts from the previous piece, so the timer is started only for the first piece
    // in an empty queue; writeNextPiece chains the rest.
    if (output_.size() == 1) // else the timer already runs for an earlier piece
        outputTimer_.start(delayMs);
}

void SimulatedDriver::writeNextPiece() {
    if (output_.empty()) return;
    terminal_.write(output_.front().bytes);
    output_.pop_front();
    // The next piece's delay is started only after the current piece was written and removed.
    if (!output_.empty()) outputTimer_.start(output_.front().delayMs);
}

} // namespace sim
