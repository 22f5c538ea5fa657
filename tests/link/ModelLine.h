// A model of a line of drivers and of the program's side of it, for testing the line's step
// against the other side rather than against its own constants. The drivers answer in order:
// each line sent that has an answer gets one line from each axis it addresses (under "*" every
// axis present answers, in turn), no sooner than its own delay and never before the answer to
// the line before it. Questions are answered after a few milliseconds, writes are refused
// ("E-S") or done ("OK") with given chances and delays, any answer may come late, "VER" gets the
// axis's model text (which may change, or be "E-S"), "#33" its letter's code and "RRX" the last
// write the axis took; now and then a line comes that nothing asked. The program's side carries
// out the step's actions as the data module does; askers chain their next question from inside
// each answer, as the transfers do.
// Every answer and every write's end the step hands out is checked against what the driver did.
#pragma once

#include "link/LineStep.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace model {

using Ms = LineStep::Ms;
using Type = LineStep::Action::Type;

class Driver {
public:
    struct Settings {
        QByteArray axes = "XY";  // the axes present; the others answer nothing
        double refuseChance = 0; // a write is answered "E-S" with this chance...
        Ms refuseMs = 3;         // ...this long after it came
        double doneChance = 0;   // a write is answered "OK" with this chance...
        Ms doneMs = 3;           // ...this long after it came
        double lateChance = 0;   // any answer comes up to lateMs later with this chance
        Ms lateMs = 0;
        Ms questionMinMs = 2; // a question is answered this long after it came, at the least
        Ms questionMaxMs = 8;
        bool sameModel = false;    // every axis gives the same model text
        bool noModelQuery = false; // "VER" is answered "E-S", as a driver without it does
    };
    struct Reply {
        Ms at;
        QByteArray line;
        int answers; // the serial of the line it answers; -1: none (a stray, or garbled)
        char axis;
    };

    Driver(const Settings& settings, std::uint32_t seed) : settings_(settings), random_(seed) {}

    QByteArray ModelText(char axis) const {
        if (settings_.noModelQuery) return "E-S";
        if (const auto changed = changedModels_.find(axis); changed != changedModels_.end())
            return changed->second;
        return settings_.sameModel ? QByteArray("QWC50A_C3") : QByteArray("QWC-") + axis;
    }
    // A driver falls silent (its axis taken off the line) or answers again.
    void SetPresent(char axis, bool present) {
        if (!present)
            settings_.axes.replace(QByteArray(1, axis), QByteArray());
        else if (!settings_.axes.contains(axis))
            settings_.axes += axis;
    }
    // Another driver is put on the line in place of `axis`'s.
    void ChangeModel(char axis, const QByteArray& text) { changedModels_[axis] = text; }
    static QByteArray Value(char axis, int entry) {
        return QByteArray("V") + axis + QByteArray::number(entry);
    }
    static QByteArray Parameter(char axis, const QByteArray& number) {
        return QByteArray("P") + axis + number;
    }

    // A line from the program, with its CR, as the `serial`th line sent.
    void Take(QByteArray line, int serial, Ms at) {
        line.replace("\r", "");
        if (line.size() >= 2 && line[1] == ':') {
            designation_ = line[0];
            line.remove(0, 2);
        }
        const std::vector<char> axes = AnsweringAxes();
        addressed_[serial] = axes;
        sentCommands_[serial] = line;
        arrivedAt_[serial] = at;
        if (line.isEmpty()) return;
        for (const char axis : axes)
            Run(line, axis, serial, at);
    }
    // A line that answers nothing, among the answers on their way (at a random place of them).
    void Stray(Ms at, const QByteArray& line) {
        const auto place = std::uniform_int_distribution<std::size_t>(0, output_.size())(random_);
        const Ms when = place == 0 ? at : output_[place - 1].at;
        output_.insert(output_.begin() + std::ptrdiff_t(place), {when, line, -1, 0});
    }

    // What each axis answered to line `serial`, in order.
    const std::vector<std::pair<char, QByteArray>>& RepliesTo(int serial) const {
        static const std::vector<std::pair<char, QByteArray>> none;
        const auto found = replies_.find(serial);
        return found == replies_.end() ? none : found->second;
    }
    const std::vector<char>& AddressedBy(int serial) const {
        static const std::vector<char> none;
        const auto found = addressed_.find(serial);
        return found == addressed_.end() ? none : found->second;
    }
    // Whether the write sent as line `serial` was carried out by `axis`.
    bool Took(int serial, char axis) const { return taken_.contains({serial, axis}); }

    std::deque<Reply>& Output() { return output_; }
    // What is on its way after a rate change arrives garbled.
    void Garble() {
        for (Reply& reply : output_) {
            reply.line = "\x81?" + QByteArray::number(reply.answers);
            reply.answers = -1;
        }
    }
    // A purge drops what has come in and was not read.
    void Drop(Ms until) {
        std::erase_if(output_, [until](const Reply& reply) { return reply.at <= until; });
    }

private:
    std::vector<char> AnsweringAxes() const {
        if (designation_ != '*') {
            if (settings_.axes.contains(designation_)) return {designation_};
            return {};
        }
        std::vector<char> axes;
        for (const char axis : QByteArray("XYZABCDEFGHIJKLMNOPQRSTUVW"))
            if (settings_.axes.contains(axis)) axes.push_back(axis);
        return axes;
    }
    void Run(const QByteArray& command, char axis, int serial, Ms at) {
        // "==" is a question like any other here (its continuous output is not modelled).
        if (command.contains('=') && command != "==") return RunWrite(command, axis, serial, at);
        QByteArray reply = "E-S";
        if (command == "VER")
            reply = ModelText(axis);
        else if (command == "#33")
            reply = QByteArray::number(int(axis));
        else if (command == "*DTPT")
            reply = Value(axis, selection_[axis]);
        else if (command == "RRX" && stored_.contains(axis))
            reply = stored_[axis];
        else if (command.startsWith('#'))
            reply = Parameter(axis, command.mid(1));
        Answer(reply, serial, axis, at + Delay(settings_.questionMinMs, settings_.questionMaxMs));
    }
    void RunWrite(const QByteArray& command, char axis, int serial, Ms at) {
        // A refused write is not carried out: a refused selection leaves the pointer.
        if (Chance(settings_.refuseChance))
            return Answer("E-S", serial, axis, at + settings_.refuseMs);
        taken_.insert({serial, axis});
        stored_[axis] = command;
        if (command.startsWith("#DTPT=")) selection_[axis] = command.mid(6).toInt();
        if (Chance(settings_.doneChance)) Answer("OK", serial, axis, at + settings_.doneMs);
    }
    bool Chance(double chance) {
        return chance > 0 && std::bernoulli_distribution(chance)(random_);
    }
    Ms Delay(Ms least, Ms most) { return std::uniform_int_distribution<Ms>(least, most)(random_); }
    // An answer may come late, but every answer comes within 3.5 s of its line (a frame's known
    // answer within the step's limit); "VER" and "#33", which a driver answers at once, are not
    // late themselves, only behind a late one.
    void Answer(const QByteArray& line, int serial, char axis, Ms at) {
        const bool known = sentCommands_[serial] == "VER" || sentCommands_[serial] == "#33";
        if (!known && Chance(settings_.lateChance))
            at = std::min(at + Delay(0, settings_.lateMs), arrivedAt_[serial] + 3500);
        replies_[serial].push_back({axis, line});
        Queue({at, line, serial, axis});
    }
    void Queue(Reply reply) {
        const Ms after = output_.empty() ? lastAnswerAt_ : output_.back().at;
        reply.at = std::max(reply.at, after + 1);
        lastAnswerAt_ = reply.at;
        output_.push_back(std::move(reply));
    }

    Settings settings_;
    std::mt19937 random_;
    char designation_ = '*';
    std::map<char, QByteArray> changedModels_;
    std::map<char, int> selection_;
    std::map<char, QByteArray> stored_; // the last write each axis took, which "RRX" reads back
    std::map<int, std::vector<char>> addressed_;
    std::map<int, QByteArray> sentCommands_;
    std::map<int, Ms> arrivedAt_;
    std::map<int, std::vector<std::pair<char, QByteArray>>> replies_;
    std::set<std::pair<int, char>> taken_;
    std::deque<Reply> output_;
    Ms lastAnswerAt_ = 0;
};

// The program's side of the line.
class Line {
public:
    using Done = std::function<void(bool answered, const QByteArray& answer)>;
    using Written = std::function<void(Type outcome, const QByteArray& answer)>;

    explicit Line(Driver& driver)
        : driver_(driver), trace_(qEnvironmentVariableIsSet("KASONT_TRACE_MODEL")) {}

    LineStep step;
    Ms now = 0;
    int answered = 0;
    int unanswered = 0;
    int doubts = 0;
    int wrong = 0;      // answers that were not their question's, or came from another axis
    int writeWrong = 0; // a write told refused that was taken, or taken when it was not
    int badEnds = 0;    // ends of a line that had ended, was withdrawn or never was
    std::vector<std::string> faults;

    int Ask(const QByteArray& line, char axis, Ms limitMs, Done done) {
        const int id = ++lastId_;
        asked_[id] = {std::move(done), {}, {}};
        step.Ask({id, line, LineStep::Kind::Question, limitMs, axis, {}}, now);
        return id;
    }
    // A read-back of what the program wrote last: `expected` is its answer when all is well.
    int ReadBack(char axis, const QByteArray& expected, Ms limitMs, Done done) {
        const int id = ++lastId_;
        asked_[id] = {std::move(done), {}, {}, true};
        step.Ask({id, "RRX\r", LineStep::Kind::Question, limitMs, axis, expected}, now);
        return id;
    }
    int Probe(char axis, Done done) {
        const int id = ++lastId_;
        const QByteArray code = QByteArray::number(int(axis));
        asked_[id] = {std::move(done), {}, code};
        step.Ask({id, QByteArray(1, axis) + ":#33\r", LineStep::Kind::Scan, 0, axis, code}, now);
        return id;
    }
    // A write; `done` hears what the step made of it.
    int Write(const QByteArray& line, char axis, Written done = {}) {
        const int id = ++lastId_;
        writes_[id] = {std::move(done), {}};
        step.Write(id, line, now, axis);
        return id;
    }
    void Withdraw(int id) {
        if (asked_.erase(id) || writes_.erase(id)) gone_.insert(id);
        step.Withdraw(id, now);
    }
    // Questions asked that have not ended.
    std::size_t Asking() const { return asked_.size(); }
    std::size_t Writing() const { return writes_.size(); }
    // The next send fails, as a port that raises; the sends after it in its batch are not made.
    void FailNextSend() { failNext_ = true; }
    bool Open() const { return open_; }
    void Close() {
        open_ = false;
        step.PortClosed(now);
    }
    void Open(bool sameLine) {
        open_ = true;
        step.PortOpened(now, sameLine, true);
    }
    void Purge() {
        driver_.Drop(now + 2);
        step.Purged(now);
    }

    // Carries out what the step says, then lets the next lines go, as the data module does.
    void Carry() {
        Take();
        for (step.Advance(now); step.HasActions(); step.Advance(now))
            Take();
    }

    // The next moment something happens: a line arrives, or the step's deadline.
    std::optional<Ms> NextEvent() const {
        std::optional<Ms> next = step.NextDeadline();
        if (!driver_.Output().empty()) {
            const Ms at = driver_.Output().front().at;
            next = next ? std::min(*next, at) : at;
        }
        return next;
    }
    // Runs that moment: the arrival of a line (lost while the port is closed), or the deadline.
    void RunEvent(Ms at) {
        now = std::max(now, at);
        auto& output = driver_.Output();
        if (!output.empty() && output.front().at <= now) {
            const Driver::Reply reply = output.front();
            output.pop_front();
            if (trace_)
                std::fprintf(stderr, "%lld recv '%s' (answers #%d)%s\n", (long long)now,
                             reply.line.constData(), reply.answers, open_ ? "" : " lost");
            if (open_) {
                received_.insert({reply.answers, reply.line});
                step.Received({reply.line}, now);
            }
            Carry();
            return;
        }
        step.Tick(now);
        Carry();
    }
    // Runs every event up to `until`.
    void RunUntil(Ms until) {
        for (auto next = NextEvent(); next && *next <= until; next = NextEvent())
            RunEvent(*next);
        now = std::max(now, until);
    }

private:
    struct Asked {
        Done done;
        std::vector<int> serials; // the lines that carried its command
        QByteArray probeAnswer;   // a probe's: the answers of one axis's probes are alike
        bool readBack = false;    // asked once more when a line other than its own came first
    };
    struct WrittenLine {
        Written done;
        std::vector<int> serials; // one per axis it went to
    };

    void Take() {
        for (auto actions = step.TakeActions(); !actions.empty(); actions = step.TakeActions()) {
            failed_ = false;
            for (const LineStep::Action& action : actions)
                Carry(action);
        }
    }
    void Carry(const LineStep::Action& action) {
        if (trace_)
            std::fprintf(stderr, "%lld act %d id %d '%s'%s%s\n", (long long)now, int(action.type),
                         action.id, action.line.trimmed().constData(),
                         action.type == Type::Send ? (" #" + std::to_string(serial_ + 1)).c_str()
                                                   : "",
                         action.doubt ? " doubt" : "");
        switch (action.type) {
        case Type::Send:
            return Send(action);
        case Type::Answer:
        case Type::Unanswered:
            return End(action);
        case Type::WriteAnswer:
        case Type::WriteTaken:
        case Type::WriteUnknown:
            return EndWrite(action);
        default:
            return;
        }
    }
    void Send(const LineStep::Action& action) {
        if (failed_) return step.SendFailed(action, now);
        if (failNext_) {
            failNext_ = false;
            failed_ = true;
            return step.SendFailed(action, now);
        }
        const int serial = ++serial_;
        if (open_) driver_.Take(action.line, serial, now);
        if (action.id == 0 || LineStep::CommandOf(action.line).isEmpty()) return;
        if (const auto asked = asked_.find(action.id); asked != asked_.end())
            asked->second.serials.push_back(serial);
        if (const auto write = writes_.find(action.id); write != writes_.end())
            write->second.serials.push_back(serial);
    }
    void Fault(const std::string& what) {
        if (faults.size() < 5) faults.push_back("at " + std::to_string(now) + " ms: " + what);
    }
    // A write told taken was carried out by every axis it went to; one told answered got that
    // answer from the axis named; "OK" only where no axis refused it.
    void EndWrite(const LineStep::Action& action) {
        const auto found = writes_.find(action.id);
        if (found == writes_.end()) {
            ++badEnds;
            return Fault("write " + std::to_string(action.id) + " ended twice or unknown");
        }
        const WrittenLine write = found->second;
        writes_.erase(found);
        gone_.insert(action.id);
        bool right = true;
        if (action.type == Type::WriteTaken) {
            for (const int serial : write.serials)
                for (const char axis : driver_.AddressedBy(serial))
                    right = right && driver_.Took(serial, axis);
        } else if (action.type == Type::WriteAnswer) {
            right = std::any_of(write.serials.begin(), write.serials.end(), [&](int serial) {
                return Heard(serial, action.line) && RepliedBy(serial, action.axis, action.line);
            });
            if (action.line == "OK")
                for (const int serial : write.serials)
                    for (const char axis : driver_.AddressedBy(serial))
                        right = right && driver_.Took(serial, axis);
        }
        if (!right) {
            ++writeWrong;
            Fault("write on lines " + Serials(write.serials) + " told " +
                  (action.type == Type::WriteTaken ? std::string("taken")
                                                   : "answered " + action.line.toStdString()));
        }
        if (write.done) write.done(action.type, action.line);
    }
    void End(const LineStep::Action& action) {
        const auto found = asked_.find(action.id);
        if (found == asked_.end()) {
            ++badEnds;
            return Fault("question " + std::to_string(action.id) + " ended twice or unknown");
        }
        const Asked asked = found->second;
        asked_.erase(found);
        gone_.insert(action.id);
        const bool answeredNow = action.type == Type::Answer;
        if (answeredNow) {
            ++answered;
            Check(asked, action);
        } else {
            ++unanswered;
            if (action.doubt) ++doubts;
        }
        if (asked.done) asked.done(answeredNow, action.line);
    }
    // The answer is the one line the driver gave to the question's own command, from the axis
    // the step names.
    void Check(const Asked& asked, const LineStep::Action& action) {
        if (!asked.probeAnswer.isEmpty() && action.line == asked.probeAnswer) return;
        const int serial = asked.serials.empty() ? -1 : asked.serials.back();
        const auto& replies = driver_.RepliesTo(serial);
        // Under "*" without a scan the step cannot know which axis answered, only that one did.
        const bool axisRight =
            !replies.empty() && (action.axis == '*' || replies.front().first == action.axis);
        const std::size_t sent = asked.serials.size();
        const bool right = (sent == 1 || (asked.readBack && sent == 2)) && replies.size() == 1 &&
                           axisRight && replies.front().second == action.line &&
                           Heard(serial, action.line);
        if (right) return;
        ++wrong;
        Fault("answer " + action.line.toStdString() + " from " + std::string(1, action.axis) +
              " to line " + Serials(asked.serials) + ", which the driver answered " +
              std::to_string(replies.size()) + " time(s)" +
              (replies.empty() ? std::string() : " first " + replies.front().second.toStdString()));
    }
    bool Heard(int serial, const QByteArray& line) const {
        const auto [first, last] = received_.equal_range(serial);
        return std::any_of(first, last, [&](const auto& entry) { return entry.second == line; });
    }
    bool RepliedBy(int serial, char axis, const QByteArray& line) const {
        const auto& replies = driver_.RepliesTo(serial);
        return std::any_of(replies.begin(), replies.end(), [&](const auto& reply) {
            return (axis == '*' || reply.first == axis) && reply.second == line;
        });
    }
    static std::string Serials(const std::vector<int>& serials) {
        std::string text;
        for (const int serial : serials)
            text += (text.empty() ? "" : ",") + std::to_string(serial);
        return text.empty() ? "-" : text;
    }

    Driver& driver_;
    std::map<int, Asked> asked_;
    std::map<int, WrittenLine> writes_;
    std::set<int> gone_;
    bool failNext_ = false;
    bool failed_ = false;
    bool trace_;
    int lastId_ = 0;
    int serial_ = 0;
    bool open_ = true;
    // Every line received, by the serial of the line it answers (-1: none).
    std::multimap<int, QByteArray> received_;
};

} // namespace model
