/*
 * Starts the kaso-sim simulator and relays bytes between a pseudo-terminal the program opens and
 * the simulator's device, holding each character back for its time on a serial line.
 * SimulatorProcess spawns the simulator, reads the device path from its first output line and
 * terminates it on destruction. PacedRelay's thread runs Run: it reads arriving bytes into each
 * direction's pending buffer, writes those whose wire time and delay have passed, and sleeps in
 * ppoll until the next due character, new input or a byte on the stop pipe. Along the way it
 * counts the lines the program sends and records the spans the wire was busy.
 */
#include "PacedLine.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Passed to posix_spawn so the simulator gets this process's environment.
extern char** environ;

namespace bench {

namespace {

// The time base of all line timing; only differences between its values are used.
double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Raw mode keeps the terminal layer from translating or holding back bytes; a descriptor whose
// settings cannot be read is left as it is.
void MakeRaw(int fd) {
    termios settings{};
    if (tcgetattr(fd, &settings) != 0) return;
    cfmakeraw(&settings);
    tcsetattr(fd, TCSANOW, &settings);
}

// Must run while errno still holds the failed call's error.
[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

SimulatorProcess::SimulatorProcess(const std::vector<std::string>& arguments) {
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/kaso-sim";
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) Fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end, its error output goes to
    // /dev/null, and the read end is closed in the child.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const int spawned =
        posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's write end closed, the read below ends when the child exits without
    // printing a line.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        // posix_spawn returns its error instead of setting errno, and Fail reads errno.
        errno = spawned;
        Fail("cannot start " + program);
    }
    char c;
    // Blocks until the simulator prints its first line; the newline itself is not kept.
    while (read(out[0], &c, 1) == 1 && c != '\n')
        devicePath_ += c;
    close(out[0]);
    if (devicePath_.empty()) throw std::runtime_error("kaso-sim printed no device path");
}

SimulatorProcess::~SimulatorProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waiting reaps the terminated child.
    waitpid(pid_, &status, 0);
}

PacedRelay::PacedRelay(const std::string& driverDevice, int bitsPerSecond, double turnaroundSeconds)
    : characterSeconds_(bitsPerSecond == kUnpaced ? 0.0 : 10.0 / bitsPerSecond) {
    // Only characters going from the program to the driver wait this extra delay.
    toDriver_.delay = turnaroundSeconds;
    masterFd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (masterFd_ < 0 || grantpt(masterFd_) != 0 || unlockpt(masterFd_) != 0)
        Fail("pseudo-terminal");
    programDevice_ = ptsname(masterFd_);
    // Holding the slave open keeps reads on the master from failing while the program has its side
    // closed.
    heldSlaveFd_ = open(programDevice_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (heldSlaveFd_ < 0) Fail("open " + programDevice_);
    MakeRaw(heldSlaveFd_);
    driverFd_ = open(driverDevice.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (driverFd_ < 0) Fail("open " + driverDevice);
    MakeRaw(driverFd_);
    if (pipe2(stopPipe_, O_CLOEXEC) != 0) Fail("pipe");
    // Non-blocking, so Receive's read loop ends when the descriptor is drained and Deliver's write
    // takes only what fits.
    for (int fd : {masterFd_, driverFd_})
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    toDriver_.from = masterFd_;
    toDriver_.to = driverFd_;
    toProgram_.from = driverFd_;
    toProgram_.to = masterFd_;
    // The thread starts only after every descriptor it uses is set.
    thread_ = std::thread([this] { Run(); });
}

PacedRelay::~PacedRelay() {
    // Any byte on the stop pipe wakes Run's ppoll and ends the thread; it is joined before the
    // descriptors it polls are closed.
    const char stop = 0;
    if (write(stopPipe_[1], &stop, 1) != 1) std::perror("relay stop");
    thread_.join();
    for (int fd : {masterFd_, heldSlaveFd_, driverFd_, stopPipe_[0], stopPipe_[1]})
        if (fd >= 0) close(fd);
}

std::map<std::string, long> PacedRelay::TakeLineCounts() {
    // Swapping hands back the counts and leaves an empty map, so each call reports the lines since
    // the previous one.
    std::lock_guard lock(countsMutex_);
    std::map<std::string, long> counts;
    counts.swap(lineCounts_);
    return counts;
}

// Reads until the descriptor is drained (read returns 0 or fails). Bytes from the driver are
// dropped while muted_. Bytes from the program are also split into lines at CR, with LF ignored,
// and each line's text is counted; partialLine_ carries an unfinished line over to the next read.
void PacedRelay::Receive(Direction& direction, bool fromProgram) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(direction.from, buffer, sizeof buffer);
        if (got <= 0) return;
        if (!fromProgram && muted_) continue;
        direction.pending.append(buffer, size_t(got));
        if (!fromProgram) continue;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\r') {
                ++linesSent_;
                std::lock_guard lock(countsMutex_);
                ++lineCounts_[partialLine_];
                partialLine_.clear();
            } else if (buffer[i] != '\n') {
                partialLine_ += buffer[i];
            }
        }
    }
}

// Characters one after the other on the wire from `from` to `to`: one span with those just
// before them.
void PacedRelay::Carried(Direction& direction, double from, double to) {
    // Merging with the last span relies on each direction's calls coming in time order.
    if (to <= from) return;
    std::lock_guard lock(carryingMutex_);
    auto& spans = direction.carrying;
    if (!spans.empty() && from <= spans.back().second)
        spans.back().second = std::max(spans.back().second, to);
    else
        spans.emplace_back(from, to);
}

// Sums the busy time of both directions with overlaps counted once: spans (0,2) and (1,3) give 3
// seconds, not 4. Both directions' lists are emptied.
double PacedRelay::TakeCarryingSeconds() {
    std::vector<std::pair<double, double>> spans;
    {
        std::lock_guard lock(carryingMutex_);
        for (Direction* direction : {&toDriver_, &toProgram_}) {
            spans.insert(spans.end(), direction->carrying.begin(), direction->carrying.end());
            direction->carrying.clear();
        }
    }
    std::sort(spans.begin(), spans.end());
    double seconds = 0;
    double coveredUntil = 0;
    for (const auto& [from, to] : spans) {
        const double start = std::max(from, coveredUntil);
        if (to > start) seconds += to - start;
        coveredUntil = std::max(coveredUntil, to);
    }
    return seconds;
}

// Writes every waiting character whose time on the wire (and the direction's delay) has passed,
// one after the other from when the line was last free.
void PacedRelay::Deliver(Direction& direction, double now) {
    size_t due = 0;
    double freeAt = direction.lineFreeAt;
    // With lineFreeAt 1.000, 0.001 s a character, no delay and now 1.0025, two characters are due
    // and freeAt ends at 1.002. Unpaced, every pending character is due.
    while (due < direction.pending.size() && freeAt + characterSeconds_ + direction.delay <= now) {
        freeAt += characterSeconds_;
        ++due;
    }
    if (due == 0) return;
    const ssize_t written = write(direction.to, direction.pending.data(), due);
    // Only the bytes written are erased and recorded as carried; the rest stay pending.
    if (written > 0) {
        Carried(direction, direction.lineFreeAt,
                direction.lineFreeAt + characterSeconds_ * double(written));
        direction.pending.erase(0, size_t(written));
        direction.lineFreeAt = freeAt;
    }
}

void PacedRelay::Run() {
    // Named apart from the program's thread, so a profile can tell the two.
    pthread_setname_np(pthread_self(), "paced-relay");
    // A character is passed on when its time on the wire is over, not up to the kernel's default
    // timer slack (50 us) later: the relay's lateness would count as the program's.
    prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
    for (;;) {
        const double now = Now();
        for (Direction* direction : {&toDriver_, &toProgram_}) {
            // An idle line starts its next character now, not in the past.
            if (direction->pending.empty())
                direction->lineFreeAt = std::max(direction->lineFreeAt, now);
            Deliver(*direction, now);
        }
        // The stop pipe is watched so the destructor can end a wait that has no time-out.
        pollfd watched[] = {
            {masterFd_, POLLIN, 0}, {driverFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        double wakeAt = -1;
        for (const Direction* direction : {&toDriver_, &toProgram_}) {
            if (direction->pending.empty()) continue;
            // Unpaced, what is left waits for room at its end, not for a time.
            if (characterSeconds_ == 0 && direction->delay == 0) {
                // Waits for room on the descriptor the pending bytes go to.
                watched[direction->to == masterFd_ ? 0 : 1].events |= POLLOUT;
                continue;
            }
            // The time the next pending character becomes due; the earliest of both directions
            // sets the wake-up.
            const double at = direction->lineFreeAt + characterSeconds_ + direction->delay;
            wakeAt = wakeAt < 0 ? at : std::min(wakeAt, at);
        }
        timespec timeout{};
        timespec* wait = nullptr;
        // With no paced characters pending, ppoll waits without a time-out for input or the stop
        // byte.
        if (wakeAt >= 0) {
            const double seconds = std::max(0.0, wakeAt - Now());
            timeout.tv_sec = time_t(seconds);
            timeout.tv_nsec = long((seconds - double(timeout.tv_sec)) * 1e9);
            wait = &timeout;
        }
        // An interrupted wait just goes round the loop again.
        if (ppoll(watched, 3, wait, nullptr) < 0 && errno != EINTR) return;
        if (watched[2].revents) return;
        // Taken before Receive, so that bytes arriving on an idle line start their wire time at
        // their arrival rather than at the loop's earlier now.
        const double arrived = Now();
        for (Direction* direction : {&toDriver_, &toProgram_})
            if (direction->pending.empty())
                direction->lineFreeAt = std::max(direction->lineFreeAt, arrived);
        if (watched[0].revents & POLLIN) Receive(toDriver_, true);
        if (watched[1].revents & POLLIN) Receive(toProgram_, false);
    }
}

} // namespace bench
