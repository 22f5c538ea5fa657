#include "LineStep.h"

#include <algorithm>
#include <utility>

namespace {

constexpr char CR = '\r';
const QByteArray kModelQuery = "VER";
// The scan's probe: every driver answers it with its letter's character code.
const QByteArray kAxisProbe = "#33";
// The driver's refusal of a command, and its word that a long write is done: a write's answers.
const QByteArray kRefusal = "E-S";
const QByteArray kWriteDone = "OK";
// The command that starts the driver's continuous output.
const QByteArray kContinuousOutput = "==";

QByteArray DesignationLine(char axis) {
    return QByteArray(1, axis) + ":" + CR;
}

bool Readable(const QByteArray& line) {
    return !line.isEmpty() && line.size() <= LineStep::kLongestReply;
}

// A plain number, decimal or hexadecimal, with its sign: what a question may be answered.
bool LooksLikeValue(const QByteArray& text) {
    const QByteArray digits = text.startsWith('-') || text.startsWith('+') ? text.mid(1) : text;
    return !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](char ch) {
        return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F') || (ch >= 'a' && ch <= 'f');
    });
}

// A model text that no write's or question's answer can be taken for.
bool Distinctive(const QByteArray& model) {
    return Readable(model) && model != kRefusal && model != kWriteDone && !LooksLikeValue(model);
}

bool IsLetter(char axis) {
    return axis >= 'A' && axis <= 'Z';
}

// The axis whose probe "#33" answers `code` (its letter's character code), or 0.
char LetterOfCode(const QByteArray& code) {
    bool number = false;
    const int value = code.toInt(&number);
    return number && IsLetter(char(value)) ? char(value) : 0;
}

// The line without the designation it starts with ("*:#5" gives "#5").
QByteArray WithoutDesignation(const QByteArray& line) {
    if (LineStep::DesignationOf(line) == 0) return line;
    return line.mid(line.indexOf(':') + 1);
}

} // namespace

QByteArray LineStep::CommandOf(QByteArray line) {
    line.replace(' ', QByteArray());
    if (line.endsWith(CR)) line.chop(1);
    if (DesignationOf(line) != 0) line.remove(0, 2);
    return line;
}

char LineStep::DesignationOf(const QByteArray& line) {
    QByteArray bare = line;
    bare.replace(' ', QByteArray());
    if (bare.size() < 2 || bare[1] != ':') return 0;
    const char axis = bare[0];
    return axis == '*' || IsLetter(axis) ? axis : 0;
}

// Under "*", the axes the scan found, or else the one driver counted there.
QByteArray LineStep::AxesUnderAll() const {
    return !scannedAxes_.isEmpty() ? scannedAxes_ : starAxis_ ? QByteArray(1, starAxis_) : "";
}

char LineStep::QuestionAxis(char axis) const {
    const QByteArray axes = AxesUnderAll();
    return axis == '*' && !axes.isEmpty() ? axes[0] : axis;
}

std::optional<QByteArray> LineStep::ModelText(char axis) const {
    const auto known = modelTexts_.find(axis);
    if (known == modelTexts_.end()) return std::nullopt;
    return known->second;
}

void LineStep::SetScannedAxes(const QByteArray& letters) {
    scannedAxes_ = letters;
    starAxis_ = 0;
}

void LineStep::Emit(Action::Type type, int id, QByteArray line) {
    Action action{type, id, std::move(line)};
    action.tooLong = (type == Action::Type::Answer || type == Action::Type::WriteAnswer) &&
                     action.line.size() > kLongestReply;
    actions_.push_back(std::move(action));
}

void LineStep::EmitEnd(Action::Type type, int id, bool asked, bool doubt, bool lineLost) {
    Action action{type, id, {}};
    action.asked = asked;
    action.doubt = doubt;
    action.lineLost = lineLost;
    actions_.push_back(std::move(action));
}

void LineStep::SendLine(const QByteArray& line, int frame, int id) {
    Action send{Action::Type::Send, id, line};
    send.frame = frame;
    actions_.push_back(std::move(send));
    if (const char axis = DesignationOf(line)) designation_ = axis;
    lastSent_ = now_;
}

void LineStep::Designate(char axis, int frame) {
    if (designation_ != axis) SendLine(DesignationLine(axis), frame);
}

// ---- what is asked and written

void LineStep::Ask(Question question, Ms now) {
    now_ = now;
    if (const char own = DesignationOf(question.line)) question.axis = own;
    if (question.axis == 0) question.axis = '*';
    waiting_.push_back({false, question.id, question.line, question.axis, question});
}

void LineStep::Write(int id, const QByteArray& line, Ms now, char axis) {
    now_ = now;
    if (CommandOf(line).isEmpty()) {
        // A bare designation or a blank line: nothing answers it, and it goes at once.
        SendLine(line, 0, id);
        Emit(Action::Type::WriteTaken, id);
        return;
    }
    const char own = DesignationOf(line);
    waiting_.push_back({true, id, line, own != 0 ? own : axis != 0 ? axis : '*', {}});
}

void LineStep::WriteAlone(int id, const QByteArray& line, Ms now) {
    now_ = now;
    SendLine(line, 0, id);
    EmitEnd(Action::Type::WriteUnknown, id, true);
    OutOfStep();
}

void LineStep::Withdraw(int id, Ms now) {
    now_ = now;
    std::erase_if(waiting_, [id](const Entry& entry) { return entry.id == id; });
    writes_.erase(id);
    for (Frame& frame : flight_) {
        for (Counted& line : frame.lines)
            if (line.id == id) line.id = 0;
        if (frame.asker && frame.asker->id == id) frame.asker->id = 0;
    }
    for (Probe& probe : probes_)
        if (probe.id == id) probe.id = 0;
}

bool LineStep::Pending(int id) const {
    const auto counted = [id](const Counted& line) { return line.id == id; };
    return std::any_of(waiting_.begin(), waiting_.end(),
                       [id](const Entry& entry) { return entry.id == id; }) ||
           std::any_of(flight_.begin(), flight_.end(),
                       [&](const Frame& frame) {
                           return std::any_of(frame.lines.begin(), frame.lines.end(), counted) ||
                                  (frame.asker && counted(*frame.asker));
                       }) ||
           std::any_of(probes_.begin(), probes_.end(),
                       [id](const Probe& probe) { return probe.id == id; });
}

// ---- sending

void LineStep::Advance(Ms now) {
    now_ = now;
    if (!portOpen_) return;
    if (quietNeeded_) {
        if (now < BackInStepAt()) return;
        quietNeeded_ = false;
    }
    if (!flight_.empty() && flight_.back().kind == Frame::Kind::Continuous)
        return SendDuringOutput();
    while (!waiting_.empty() && SendNext()) {
    }
}

// While the driver's output runs, a write's answer would be lost in it: writes go, not known;
// questions wait for the output's end.
void LineStep::SendDuringOutput() {
    std::deque<Entry> questions;
    while (!waiting_.empty()) {
        const Entry entry = waiting_.front();
        if (!entry.write) {
            questions.push_back(entry);
            waiting_.pop_front();
        } else if (!writes_.contains(entry.id)) {
            SplitWrite(entry);
        } else {
            waiting_.pop_front();
            writes_[entry.id].asked = true;
            Designate(entry.axis, 0);
            SendLine(WithoutDesignation(entry.line), 0, entry.id);
            EndWritePart(entry.id, Action::Type::WriteUnknown, {}, 0, false);
        }
    }
    waiting_ = std::move(questions);
}

// The first entry that waits goes, or nothing does: the lines go out in the order they were
// given. False when it has to wait.
bool LineStep::SendNext() {
    const Entry entry = waiting_.front();
    if (!entry.write && entry.question.kind == Kind::Scan) return SendScan(entry);
    if (!entry.write && CommandOf(entry.line) == kContinuousOutput) return SendContinuous(entry);
    return SendEntry(entry);
}

std::vector<char> LineStep::WriteAxes(char axis) const {
    const QByteArray axes = AxesUnderAll();
    if (axis != '*' || axes.isEmpty()) return {axis};
    return {axes.begin(), axes.end()};
}

char LineStep::TargetOf(const Entry& entry) const {
    return entry.write ? WriteAxes(entry.axis).front() : QuestionAxis(entry.axis);
}

// An axis is learnt before its first frame (under "*" without a scan, its one driver is counted
// first).
bool LineStep::NeedsLearning(char axis) const {
    return !ModelText(axis);
}

// The lines that close a frame to `axis` (learnt), behind its own, with their known answers: the
// axis's "VER" and its model text; where a question could get that text too ("E-S"), "VER" and
// the axis probe "#33" together, whose two answers a stray line and one question's answer
// cannot both stand for.
std::vector<std::pair<QByteArray, QByteArray>> LineStep::KnownLines(char axis) const {
    const QByteArray model = modelTexts_.at(axis);
    if (Distinctive(model)) return {{kModelQuery, model}};
    return {{kModelQuery, model}, {kAxisProbe, QByteArray::number(int(axis))}};
}

std::vector<QByteArray> LineStep::KnownAnswers(char axis) const {
    std::vector<QByteArray> answers;
    for (const auto& [line, answer] : KnownLines(axis))
        answers.push_back(answer);
    return answers;
}

// The frames out address one axis at a time, and only counted frames share the line. A frame
// goes behind others only while the line answers: once the first frame out has waited a reply
// time for its first line, its axis may have fallen silent, and a frame sent now could be
// answered in its place; a line that comes after that time may be one nothing asked.
bool LineStep::FlightAllows(char axis) const {
    if (!flight_.empty()) {
        const Frame& front = flight_.front();
        const Ms firstLineAt = front.heard.empty() ? now_ : front.firstHeardAt;
        if (firstLineAt >= front.frontAt + kReplyTimeMs) return false;
    }
    return std::all_of(flight_.begin(), flight_.end(), [axis](const Frame& frame) {
        return frame.kind == Frame::Kind::Counted && frame.readBack.isEmpty() && frame.axis == axis;
    });
}

bool LineStep::ProbeOut(char axis) const {
    return std::any_of(probes_.begin(), probes_.end(),
                       [axis](const Probe& probe) { return probe.axis == axis; });
}

// An axis that did not answer does not hold the line for the others.
bool LineStep::OthersWait(char absentAxis) const {
    return std::any_of(waiting_.begin(), waiting_.end(), [&](const Entry& entry) {
        const char axis = TargetOf(entry);
        return axis != absentAxis && !Absent(axis);
    });
}

// A write goes to each axis it addresses as a part of its own: under "*", to each axis the scan
// found, each in a frame of its own. Its parts take its place among the entries that wait.
void LineStep::SplitWrite(const Entry& entry) {
    const std::vector<char> axes = WriteAxes(entry.axis);
    writes_[entry.id].parts = int(axes.size());
    waiting_.pop_front();
    for (auto axis = axes.rbegin(); axis != axes.rend(); ++axis) {
        Entry part = entry;
        part.axis = *axis;
        waiting_.push_front(part);
    }
}

bool LineStep::SendEntry(const Entry& entry) {
    if (entry.write && !writes_.contains(entry.id)) {
        SplitWrite(entry);
        return true;
    }
    const char axis = TargetOf(entry);
    if (!FlightAllows(axis)) return false;
    // A "VER" asked of an axis learns its model text again, whoever asks it.
    const bool modelQuery = !entry.write && CommandOf(entry.line) == kModelQuery;
    if (modelQuery || NeedsLearning(axis)) {
        if (Absent(axis) && OthersWait(axis)) {
            waiting_.pop_front();
            EndEntry(entry);
            return true;
        }
        if (flight_.empty()) Learn(axis, entry);
        return false;
    }
    // A frame closed by the probe's answer waits for the scan's probe of that axis, which the same
    // code answers.
    if (KnownLines(axis).size() > 1 && ProbeOut(axis)) return false;
    return SendFrame(entry, axis);
}

bool LineStep::IsReadBack(const Entry& entry) {
    return !entry.write && entry.question.kind == Kind::Question &&
           !entry.question.expected.isEmpty();
}

// When the asker of `question`, sent now, stops waiting (0: when its frame ends).
LineStep::Ms LineStep::LimitAt(const Question& question) const {
    return question.limitMs > 0 ? now_ + question.limitMs : 0;
}

// A counted line goes as it stands when it designates its own axis; otherwise after the
// designation, without its own.
bool LineStep::SendFrame(const Entry& entry, char axis) {
    Frame frame;
    frame.seq = ++nextSeq_;
    frame.axis = axis;
    frame.known = KnownAnswers(axis);
    const auto sendCounted = [&](const QByteArray& line, int id) {
        if (DesignationOf(line) == axis) return SendLine(line, frame.seq, id);
        Designate(axis, frame.seq);
        SendLine(WithoutDesignation(line), frame.seq, id);
    };
    if (entry.write) {
        waiting_.pop_front();
        writes_[entry.id].asked = true;
        frame.lines.push_back({entry.id, true, 0});
        sendCounted(entry.line, entry.id);
        SendKnown(frame);
    } else if (IsReadBack(entry)) {
        // No known line behind it, and nothing goes behind it: its expected answer closes it.
        waiting_.pop_front();
        frame.readBack = WithoutDesignation(entry.line);
        frame.known = {entry.question.expected};
        frame.lines.push_back({entry.id, false, LimitAt(entry.question)});
        sendCounted(entry.line, entry.id);
    } else {
        // A run shares a frame only behind a model text no answer can stand for.
        const std::size_t longest = frame.known.size() == 1 ? kLongestRun : 1;
        while (!waiting_.empty() && frame.lines.size() < longest) {
            const Entry& next = waiting_.front();
            const QByteArray command = CommandOf(next.line);
            if (next.write || next.question.kind != Kind::Question || command == kModelQuery ||
                command == kContinuousOutput || QuestionAxis(next.axis) != axis)
                break;
            frame.lines.push_back({next.id, false, LimitAt(next.question)});
            sendCounted(next.line, next.id);
            waiting_.pop_front();
        }
        SendKnown(frame);
    }
    Push(std::move(frame));
    return true;
}

// The lines whose answers close the frame.
void LineStep::SendKnown(const Frame& frame) {
    for (const auto& [line, answer] : KnownLines(frame.axis))
        SendLine(line + CR, frame.seq);
}

void LineStep::Push(Frame frame) {
    if (flight_.empty()) {
        frame.frontAt = now_;
        frame.heardAtFront = heardCount_;
    }
    flight_.push_back(std::move(frame));
}

// The axis is asked "VER" twice on a line with nothing out: the two answers, when they agree,
// are its model text. A "VER" asked of it is the pair's second, and gets its answer. Under "*"
// without a scan, every driver on the line answers: the probe "#33" is asked twice as well, and
// the answers are counted at the line's quiet; one driver's two pairs teach its model text and
// its letter, and "*" stands for that axis from then on.
void LineStep::Learn(char axis, const Entry& entry) {
    Frame learn;
    learn.kind = Frame::Kind::Learn;
    learn.seq = ++nextSeq_;
    learn.axis = axis;
    for (const Entry& waiting : waiting_)
        learn.waitedFor.insert(waiting.id);
    Designate(axis, learn.seq);
    const bool asked = !entry.write && CommandOf(entry.line) == kModelQuery;
    const QByteArray query = kModelQuery + CR;
    SendLine(query, learn.seq);
    if (asked) {
        waiting_.pop_front();
        learn.asker = Counted{entry.id, false, LimitAt(entry.question)};
        SendLine(DesignationOf(entry.line) == axis ? entry.line : WithoutDesignation(entry.line),
                 learn.seq, entry.id);
    } else {
        SendLine(query, learn.seq);
    }
    if (axis == '*') {
        SendLine(kAxisProbe + CR, learn.seq);
        SendLine(kAxisProbe + CR, learn.seq);
    }
    Push(std::move(learn));
}

// A probe of the scan goes once no frame is out: its known answer tells it from any other line.
bool LineStep::SendScan(const Entry& entry) {
    if (!flight_.empty()) return false;
    waiting_.pop_front();
    const Probe probe{++nextSeq_, entry.id, entry.axis, entry.question.expected, now_};
    SendLine(entry.line, probe.seq, entry.id);
    probes_.push_back(probe);
    return true;
}

// The driver's continuous output goes alone, and nothing counts its lines: they are unasked, and
// its asker has no answer. It runs until the line has been quiet for a reply time.
bool LineStep::SendContinuous(const Entry& entry) {
    if (!flight_.empty()) return false;
    const char axis = TargetOf(entry);
    waiting_.pop_front();
    Frame output;
    output.kind = Frame::Kind::Continuous;
    output.seq = ++nextSeq_;
    output.axis = axis;
    if (DesignationOf(entry.line) != axis) Designate(axis, output.seq);
    SendLine(DesignationOf(entry.line) == axis ? entry.line : WithoutDesignation(entry.line),
             output.seq, entry.id);
    EmitEnd(Action::Type::Unanswered, entry.id, true);
    Push(std::move(output));
    return true;
}

// An entry that never went out ends.
void LineStep::EndEntry(const Entry& entry, bool lineLost) {
    if (!entry.write) return EmitEnd(Action::Type::Unanswered, entry.id, false, false, lineLost);
    if (writes_.contains(entry.id)) {
        writes_[entry.id].lineLost |= lineLost;
        return EndWritePart(entry.id, Action::Type::WriteUnknown, {}, 0, false);
    }
    EmitEnd(Action::Type::WriteUnknown, entry.id, false, false, lineLost);
}

// ---- reading the answers

void LineStep::Received(const std::vector<QByteArray>& lines, Ms now) {
    now_ = now;
    for (const QByteArray& line : lines)
        Hear(line);
}

void LineStep::Hear(const QByteArray& line) {
    lastHeard_ = now_;
    ++heardCount_;
    if (TakeProbeAnswer(line)) return;
    if (flight_.empty()) return Emit(Action::Type::Unasked, 0, line);
    Frame& front = flight_.front();
    if (front.heard.empty()) front.firstHeardAt = now_;
    front.heard.push_back(line);
    switch (front.kind) {
    case Frame::Kind::Continuous:
        return Emit(Action::Type::Unasked, 0, line);
    case Frame::Kind::Learn:
        // Under "*" without a scan every driver on the line answers: the pair waits for the
        // line's quiet, to count them all.
        if (!ClosedByQuiet(front) && front.heard.size() == 2) CloseLearn();
        return;
    case Frame::Kind::Counted:
        if (!front.readBack.isEmpty()) return HearReadBack(front, line);
        if (KnownPlaces(front)) CloseFront();
        return;
    }
}

// The answers of one axis's probes are alike: the oldest probe still asked takes the line.
bool LineStep::TakeProbeAnswer(const QByteArray& line) {
    const auto slot = std::find_if(probes_.begin(), probes_.end(),
                                   [&](const Probe& probe) { return probe.expected == line; });
    if (slot == probes_.end()) return false;
    const auto asker = std::find_if(probes_.begin(), probes_.end(), [&](const Probe& probe) {
        return probe.expected == line && probe.id != 0;
    });
    if (asker != probes_.end()) {
        Emit(Action::Type::Answer, std::exchange(asker->id, 0), line);
        actions_.back().axis = asker->axis;
    }
    probes_.erase(slot);
    return true;
}

// The positions in `heard` of the frame's known answers, when they have all come: the last line
// is the last of them, the others came in order after the least count of lines its questions
// must have (a stray line may stand between them).
std::optional<std::vector<std::size_t>> LineStep::KnownPlaces(const Frame& frame) const {
    const std::vector<QByteArray>& heard = frame.heard;
    const std::vector<QByteArray>& known = frame.known;
    const std::size_t least = std::count_if(frame.lines.begin(), frame.lines.end(),
                                            [](const Counted& line) { return !line.write; });
    if (heard.size() < least + known.size() || heard.back() != known.back()) return std::nullopt;
    std::vector<std::size_t> places;
    for (std::size_t i = least; i + 1 < heard.size() && places.size() + 1 < known.size(); ++i)
        if (heard[i] == known[places.size()]) places.push_back(i);
    if (places.size() + 1 < known.size()) return std::nullopt;
    places.push_back(heard.size() - 1);
    return places;
}

// The read-back's first line: its expected answer closes the frame. Any other line is its
// answer, or a line nothing asked with its answer lost or still to come: it is asked once more,
// with the known lines behind it, and the frame counts the two read-backs' answers, the second
// the asker's.
void LineStep::HearReadBack(Frame& front, const QByteArray& line) {
    const QByteArray askAgain = std::exchange(front.readBack, {});
    if (line != front.known.front()) {
        front.lines.insert(front.lines.begin(), Counted{0, false, 0});
        front.known = KnownAnswers(front.axis);
        Designate(front.axis, front.seq);
        SendLine(askAgain, front.seq, front.lines.back().id);
        return SendKnown(front);
    }
    Frame frame = TakeFront();
    GiveOut(frame, {line});
}

// The first frame out has heard its known answers: its axis answers.
LineStep::Frame LineStep::TakeFront() {
    Frame frame = std::move(flight_.front());
    flight_.pop_front();
    NextFront();
    absent_.erase(frame.axis);
    return frame;
}

void LineStep::CloseFront() {
    Frame frame = TakeFront();
    const std::vector<std::size_t> known = *KnownPlaces(frame);
    std::vector<QByteArray> lines;
    for (std::size_t i = 0; i < frame.heard.size(); ++i)
        if (std::find(known.begin(), known.end(), i) == known.end())
            lines.push_back(frame.heard[i]);
    GiveOut(frame, std::move(lines));
}

// The lines a frame heard before its known answers, counted.
void LineStep::GiveOut(Frame& frame, std::vector<QByteArray> lines) {
    const auto unasked = [&] {
        for (QByteArray& line : lines)
            Emit(Action::Type::Unasked, 0, std::move(line));
    };
    if (frame.lines.empty()) return unasked();
    if (frame.lines.front().write) {
        const int id = frame.lines.front().id;
        if (lines.empty()) return EndWritePart(id, Action::Type::WriteTaken, {}, frame.axis, false);
        if (lines.size() == 1 && (lines[0] == kRefusal || lines[0] == kWriteDone))
            return EndWritePart(id, Action::Type::WriteAnswer, lines[0], frame.axis, false);
        EndWritePart(id, Action::Type::WriteUnknown, {}, frame.axis, true);
        return unasked();
    }
    if (lines.size() != frame.lines.size()) {
        for (const Counted& question : frame.lines)
            if (question.id != 0) EmitEnd(Action::Type::Unanswered, question.id, true, true);
        return unasked();
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (frame.lines[i].id == 0) continue;
        Emit(Action::Type::Answer, frame.lines[i].id, lines[i]);
        actions_.back().axis = frame.axis;
    }
}

// One axis's part of a write has ended; the write ends with its last part. A refusal of any axis
// is the write's answer, with that axis.
void LineStep::EndWritePart(int id, Action::Type type, const QByteArray& line, char axis,
                            bool doubt) {
    const auto found = writes_.find(id);
    if (found == writes_.end()) return; // withdrawn
    WriteTally& tally = found->second;
    if (type == Action::Type::WriteAnswer && (!tally.answer || tally.answer->first == kWriteDone))
        tally.answer = std::pair(line, axis);
    if (type == Action::Type::WriteUnknown) {
        tally.unknown = true;
        tally.doubt |= doubt;
    }
    if (--tally.parts > 0) return;
    const WriteTally done = std::move(tally);
    writes_.erase(found);
    const bool refused = done.answer && done.answer->first != kWriteDone;
    if (done.unknown && !refused)
        return EmitEnd(Action::Type::WriteUnknown, id, done.asked, done.doubt, done.lineLost);
    if (!done.answer) return Emit(Action::Type::WriteTaken, id);
    Emit(Action::Type::WriteAnswer, id, done.answer->first);
    actions_.back().axis = done.answer->second;
}

// The answers of a learning pair: its model text when they agree. Otherwise a stray line came
// between: the line goes out of step and the pair is asked again; what waits for an axis whose
// pair disagrees twice in a row ends unanswered. Under "*" without a scan, more answers than one
// driver gives mean several drivers: none of them can be counted.
void LineStep::CloseLearn() {
    const Frame learn = std::move(flight_.front());
    flight_.pop_front();
    NextFront();
    const std::vector<QByteArray>& heard = learn.heard;
    const QByteArray& first = heard[0];
    const bool counting = learn.axis == '*';
    const std::size_t expected = counting ? 4 : 2;
    const bool several = heard.size() > expected;
    const char letter =
        counting && heard.size() == 4 && heard[2] == heard[3] ? LetterOfCode(heard[2]) : 0;
    // One driver answered the pair alike: the asker has its answer, though it may teach nothing.
    const bool agree =
        heard.size() == expected && first == heard[1] && (!counting || heard[2] == heard[3]);
    const int asker = learn.asker ? learn.asker->id : 0;
    if (agree && asker != 0) {
        Emit(Action::Type::Answer, asker, first);
        actions_.back().axis = learn.axis;
    } else if (asker != 0) {
        EmitEnd(Action::Type::Unanswered, asker, true, true);
    }
    // Lines that taught nothing went to nobody.
    for (const QByteArray& line : learn.heard)
        Emit(agree ? Action::Type::Discard : Action::Type::Unasked, 0, line);
    if (agree && Readable(first) && (!counting || letter)) {
        const char axis = counting ? letter : learn.axis;
        if (counting) starAxis_ = letter;
        modelTexts_[axis] = first;
        absent_.erase(learn.axis);
        failures_.erase(learn.axis);
        return;
    }
    if (!agree) OutOfStep();
    if (!several && ++failures_[learn.axis] < 2) return;
    failures_.erase(learn.axis);
    FailWaiting(learn);
}

void LineStep::NextFront() {
    if (flight_.empty()) return;
    flight_.front().frontAt = now_;
    flight_.front().heardAtFront = heardCount_;
}

// ---- time

void LineStep::Tick(Ms now) {
    now_ = now;
    ExpireQuestions();
    ExpireProbes();
    if (!flight_.empty()) {
        Frame& front = flight_.front();
        if (const auto at = EndOf(front); at && now >= *at) {
            if (ClosedByQuiet(front))
                EndByQuiet();
            else
                FrontTimedOut();
        }
    }
    if (quietNeeded_ && now >= BackInStepAt()) quietNeeded_ = false;
}

// The driver's continuous output, and a learning pair under "*" without a scan, end by the
// line's quiet, not by a count: the output once the line is back in step, the pair once the line
// has been quiet for a reply time (every driver's answer has come then).
bool LineStep::ClosedByQuiet(const Frame& frame) const {
    return frame.kind == Frame::Kind::Continuous ||
           (frame.kind == Frame::Kind::Learn && frame.axis == '*');
}

// When the first frame out ends if nothing ends it before: its limit, or the line's quiet (a
// learning pair once both its answers have come, at its limit at the latest).
std::optional<LineStep::Ms> LineStep::EndOf(const Frame& front) const {
    const Ms limit = front.frontAt + kFrameLimitMs;
    // A refusal of the output's command may come late: the output ends once the line is back
    // in step.
    if (front.kind == Frame::Kind::Continuous) return BackInStepAt();
    if (!ClosedByQuiet(front) || front.heard.size() < 2) return limit;
    return std::min(QuietAt(), limit);
}

void LineStep::EndByQuiet() {
    if (flight_.front().kind == Frame::Kind::Learn) {
        if (flight_.front().heard.size() >= 2) return CloseLearn();
        return FrontTimedOut();
    }
    flight_.pop_front();
    NextFront();
}

// A question's asker stops waiting at its limit, unless a line has come in its place that its
// frame's known answer is still to tell; the question keeps its place in its frame.
std::optional<LineStep::Ms> LineStep::LimitOf(const Counted& question, const Frame& frame,
                                              std::size_t place) {
    if (question.write || question.id == 0 || question.limitAt == 0) return std::nullopt;
    if (frame.heard.size() > place) return std::nullopt;
    return question.limitAt;
}

void LineStep::ExpireQuestions() {
    const auto expire = [this](Counted& question, const Frame& frame, std::size_t place) {
        if (const auto at = LimitOf(question, frame, place); at && now_ >= *at)
            EmitEnd(Action::Type::Unanswered, std::exchange(question.id, 0), true);
    };
    for (Frame& frame : flight_) {
        for (std::size_t i = 0; i < frame.lines.size(); ++i)
            expire(frame.lines[i], frame, i);
        if (frame.asker) expire(*frame.asker, frame, 1);
    }
}

// A driver answers its probe within a reply time; a later answer is a stray line.
void LineStep::ExpireProbes() {
    std::erase_if(probes_, [this](const Probe& probe) {
        if (now_ < probe.sentAt + kReplyTimeMs) return false;
        if (probe.id != 0) EmitEnd(Action::Type::Unanswered, probe.id, true);
        return true;
    });
}

// The first frame's known answers did not come in its limit. When nothing at all came meanwhile,
// its axis is absent; otherwise it answers, but not as the step knew it. Either way its model
// text is learnt again before anything more goes to it.
void LineStep::FrontTimedOut() {
    const Frame& front = flight_.front();
    const char axis = front.axis;
    // A learning pair without both its answers had no answer of the axis: a line that came is
    // a stray one.
    const bool learning = front.kind == Frame::Kind::Learn;
    const bool silent = learning || heardCount_ == front.heardAtFront;
    const Frame learn = front;
    EndFlight(false);
    modelTexts_.erase(axis);
    if (silent) absent_.insert(axis);
    // What waits for an axis that did not answer its "VER" pair ends; after any other frame the
    // pair is asked first.
    if (learning) FailWaiting(learn);
    OutOfStep();
}

void LineStep::OutOfStep() {
    quietNeeded_ = true;
}

std::optional<LineStep::Ms> LineStep::NextDeadline() const {
    std::optional<Ms> next;
    const auto consider = [&next](Ms at) { next = next ? std::min(*next, at) : at; };
    const auto limit = [&](const Counted& question, const Frame& frame, std::size_t place) {
        if (const auto at = LimitOf(question, frame, place)) consider(*at);
    };
    for (const Frame& frame : flight_) {
        for (std::size_t i = 0; i < frame.lines.size(); ++i)
            limit(frame.lines[i], frame, i);
        if (frame.asker) limit(*frame.asker, frame, 1);
    }
    for (const Probe& probe : probes_)
        consider(probe.sentAt + kReplyTimeMs);
    if (!flight_.empty()) {
        consider(*EndOf(flight_.front()));
    }
    if (quietNeeded_) consider(BackInStepAt());
    return next;
}

// ---- ends

void LineStep::EndFrame(Frame& frame, bool asked, bool lineLost) {
    for (const Counted& line : frame.lines) {
        if (line.id == 0) continue;
        if (!line.write) {
            EmitEnd(Action::Type::Unanswered, line.id, asked, false, lineLost);
        } else if (writes_.contains(line.id)) {
            writes_[line.id].lineLost |= lineLost;
            EndWritePart(line.id, Action::Type::WriteUnknown, {}, 0, false);
        }
    }
    if (frame.asker && frame.asker->id != 0)
        EmitEnd(Action::Type::Unanswered, frame.asker->id, asked, false, lineLost);
}

// Every frame and probe out ends, each line of it told once.
void LineStep::EndFlight(bool lineLost) {
    std::deque<Frame> ended = std::exchange(flight_, {});
    for (Frame& frame : ended)
        EndFrame(frame, true, lineLost);
    for (const Probe& probe : std::exchange(probes_, {}))
        if (probe.id != 0) EmitEnd(Action::Type::Unanswered, probe.id, true, false, lineLost);
}

void LineStep::EndWaiting(bool lineLost) {
    for (const Entry& entry : std::exchange(waiting_, {}))
        EndEntry(entry, lineLost);
}

// The axis did not answer its "VER" pair: what waited for it when the pair went out ends; what
// was asked since is asked of it again.
void LineStep::FailWaiting(const Frame& learn) {
    std::deque<Entry> kept;
    std::vector<Entry> failed;
    for (Entry& entry : waiting_) {
        if (TargetOf(entry) == learn.axis && entry.question.kind != Kind::Scan &&
            learn.waitedFor.contains(entry.id))
            failed.push_back(std::move(entry));
        else
            kept.push_back(std::move(entry));
    }
    waiting_ = std::move(kept);
    for (const Entry& entry : failed)
        EndEntry(entry);
}

// The frame the send carried, and every line of it, did not go; what went of the batch is not
// known, so the line goes out of step and designates afresh.
void LineStep::SendFailed(const Action& send, Ms now) {
    now_ = now;
    designation_ = 0;
    OutOfStep();
    const auto frame = std::find_if(flight_.begin(), flight_.end(),
                                    [&](const Frame& f) { return f.seq == send.frame; });
    if (frame != flight_.end()) {
        const bool front = frame == flight_.begin();
        Frame failed = std::move(*frame);
        flight_.erase(frame);
        if (front) NextFront();
        EndFrame(failed, false, false);
    }
    const auto probe = std::find_if(probes_.begin(), probes_.end(),
                                    [&](const Probe& p) { return p.seq == send.frame; });
    if (probe != probes_.end()) {
        if (probe->id != 0) EmitEnd(Action::Type::Unanswered, probe->id, false);
        probes_.erase(probe);
    }
}

// What had come in and what was still to go is gone, and with it perhaps the answers of every
// line out: they end, and the line is out of step.
void LineStep::Purged(Ms now) {
    now_ = now;
    if (flight_.empty() && probes_.empty()) return;
    EndFlight(false);
    OutOfStep();
}

// A closed port takes nothing more: every line out or waiting ends now, once. What was still to
// be answered may come after the port reopens: the line waits for its quiet then.
void LineStep::PortClosed(Ms now) {
    now_ = now;
    portOpen_ = false;
    if (!flight_.empty() || !probes_.empty()) OutOfStep();
    EndFlight(false);
    EndWaiting(false);
}

void LineStep::PortOpened(Ms now, bool sameLine, bool sameDevice) {
    now_ = now;
    portOpen_ = true;
    if (!sameDevice) {
        // Another device: nothing sent before is answered on it.
        designation_ = 0;
        quietNeeded_ = false;
    }
    if (sameLine) return;
    if (sameDevice) {
        // At another rate the first lines may be the garbled rest of what went before: the line
        // waits for a reply time's quiet from its opening.
        lastHeard_ = now;
        OutOfStep();
    }
    modelTexts_.clear();
    starAxis_ = 0;
    absent_.clear();
    failures_.clear();
}

// Nothing more comes on a lost line: every line out or waiting ends, and the line starts afresh
// with whatever device is opened next.
void LineStep::LineLost() {
    EndFlight(true);
    EndWaiting(true);
    Forget();
}

void LineStep::Forget() {
    modelTexts_.clear();
    starAxis_ = 0;
    absent_.clear();
    failures_.clear();
    quietNeeded_ = false;
    designation_ = 0;
}
