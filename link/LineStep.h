// The line's step with the drivers on it: what goes out when, and which received line answers
// which line sent. A plain state machine with no window, timer or event loop: the data module
// tells it what is asked, written and received and the time, and carries out the actions it
// hands back, in their order.
//
// The rule. Every line that goes out stands in a frame: one write, or a run of questions to one
// axis, followed by a line whose answer is known (the axis's "VER", answered with its model
// text). Every line received before that known answer is the frame's, and is counted: a write
// has none (taken) or one (its answer), each question exactly one; any other count puts the
// frame in doubt (its write not known, its questions unanswered in doubt, its lines given to
// nobody). A frame whose known answer does not come within its limit puts the line out of step:
// every line out ends, and nothing more goes until the line has been quiet for a reply time and
// the axis's "VER" pair has answered again.
//
// Around it: an axis is asked "VER" twice, on a line with nothing out, before its first frame
// (and whenever someone asks it "VER": that question is the pair's second); the two answers,
// when they agree, are its model text. A driver that answers "VER" with a text an answer could be
// ("E-S") is settled by "VER" and the axis probe "#33" together, whose two answers a stray line
// and one question's answer cannot both stand for. The frames out address one axis at a time, and
// a frame goes behind others only while the line answers. Under "*" with several axes found by
// the scan, a question goes to the first of them and a write to each of them, each counted against
// its own axis's known answer; under "*" without a scan, the pair and two probes "#33" are
// counted at the line's quiet: one driver's answers teach its letter, and "*" stands for that
// axis from then on; several drivers answering cannot be counted. The scan's probes are told by
// their known answers wherever those come. A read-back whose answer is known (the line it reads
// back) is its own known line, and nothing goes behind it; any other first line has it asked once
// more, counted as a question with the known lines behind it.
#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

class LineStep {
public:
    using Ms = std::int64_t; // milliseconds on a monotonic clock

    // A driver answers each line within this time.
    static constexpr Ms kReplyTimeMs = 1000;
    // How long a frame's known answer may take once the frame before it has been answered.
    static constexpr Ms kFrameLimitMs = 4 * kReplyTimeMs;
    // The longest reply line the receive ring can cut out; a longer one cannot be read.
    static constexpr int kLongestReply = 48;
    // The most questions one frame carries: a stray line costs asking them all again.
    static constexpr std::size_t kLongestRun = 8;

    enum class Kind {
        Question, // answered by its axis with one line
        Scan,     // an axis probe of the scan: answered with `expected`, or not at all
    };

    struct Question {
        int id = 0;      // the asker's name for it, unique while it waits
        QByteArray line; // the command line with its CR; it may designate its own axis
        Kind kind = Kind::Question;
        Ms limitMs = 0; // how long its asker waits once it is out; 0: until its frame ends
        // The axis its asker addresses, when its line designates none ('*': all axes).
        char axis = '*';
        // Scan: the one answer that shows the axis. Question: the answer it has when all is well
        // (a read-back of what was written), which closes its frame without a known line.
        QByteArray expected;
    };

    struct Action {
        enum class Type {
            Send,         // put `line` on the wire (see `frame`)
            Answer,       // `line` answers question `id`; `tooLong`: it could not be read
            Unanswered,   // question `id` ends without an answer; `asked`: it had gone out
            WriteAnswer,  // `line` is the driver's answer to write `id` ("E-S", "OK")
            WriteTaken,   // write `id` was taken without an answer
            WriteUnknown, // write `id`: whether the driver took it is not known
            Unasked,      // `line` answers nothing sent (a stray line, continuous output)
            Discard,      // `line` belongs to a frame in doubt or to a line given up
        };
        Type type;
        int id = 0;
        QByteArray line;
        bool asked = false;    // Unanswered, WriteUnknown: it went out
        bool lineLost = false; // an end on a lost line, whose owner has told the user
        bool doubt = false;    // its frame held more or fewer answers than its lines
        bool tooLong = false;
        char axis = 0; // Answer, WriteAnswer: the axis that answered
        // Send: the frame or probe it carries (0: none); `id`: the question or write whose own
        // line it is (0: a designation or a known line).
        int frame = 0;
        bool operator==(const Action&) const = default;
    };

    // The inputs. None of them sends anything but a bare designation: Advance does, once the data
    // module has carried out the actions they gave (so that a receiver's own lines go out before
    // the next frame, and a run of questions asked together shares one frame).
    void Ask(Question question, Ms now);
    // A line that wants no answer, to `axis` when the line designates none. A bare designation
    // goes at once; a write goes in its own frame.
    void Write(int id, const QByteArray& line, Ms now, char axis = '*');
    // A line whose answer, if any, comes at another rate (a rate command): it goes at once, its
    // end is not known, and the line is out of step behind it.
    void WriteAlone(int id, const QByteArray& line, Ms now);
    // The asker gives up: a question or write still waiting goes without a trace; one out keeps
    // its place in its frame, and its answer goes to nobody.
    void Withdraw(int id, Ms now);
    // One receive event: `lines` holds every line it completed, in order.
    void Received(const std::vector<QByteArray>& lines, Ms now);
    void Tick(Ms now);
    // Sends what the line lets go now.
    void Advance(Ms now);
    // A Send could not be carried out: the frames of it and of the sends after it in its batch
    // did not go, and what went of the line is not known.
    void SendFailed(const Action& send, Ms now);
    // What had come in and was not read, and what waited to go out, is gone.
    void Purged(Ms now);
    // Every line out or waiting ends; nothing goes out until PortOpened.
    void PortClosed(Ms now);
    // `sameLine`: the same device at the same rate as before the close. Otherwise what was learnt
    // of the axes is learnt again, and on another device nothing sent before is answered.
    void PortOpened(Ms now, bool sameLine = true, bool sameDevice = true);
    // Every line out or waiting ends; nothing more comes; everything is learnt again.
    void LineLost();
    // The axes that answered the last scan, in its order.
    void SetScannedAxes(const QByteArray& letters);
    // The axes "*" stands for: those of the scan, or the one driver counted under it.
    QByteArray AxesUnderAll() const;

    std::vector<Action> TakeActions() { return std::exchange(actions_, {}); }
    bool HasActions() const { return !actions_.empty(); }
    // When Tick must run next, if anything waits for the time; never a time already past once
    // Tick has run for it.
    std::optional<Ms> NextDeadline() const;

    bool Pending(int id) const; // waiting or out, and not given up
    // Nothing is out or waits for the line's quiet.
    bool Settled() const { return flight_.empty() && probes_.empty() && !quietNeeded_; }
    bool Absent(char axis) const { return absent_.contains(axis); }
    char Designation() const { return designation_; } // 0: not known
    std::optional<QByteArray> ModelText(char axis) const;
    // The axis a question to `axis` goes to: under "*", the first axis the scan found.
    char QuestionAxis(char axis) const;

    // A line's command (blanks, the final CR and a leading designation removed) and the axis a
    // line designates ('X' of "X:" or "X:VER", '*' of "*:", 0 when it designates none).
    static QByteArray CommandOf(QByteArray line);
    static char DesignationOf(const QByteArray& line);

private:
    // A line of a frame whose answers are counted.
    struct Counted {
        int id = 0; // its asker's; 0 once given up
        bool write = false;
        Ms limitAt = 0; // a question's asker stops waiting then; 0: never
    };
    struct Frame {
        enum class Kind {
            Counted,    // one write or a run of questions, and the known line behind them
            Learn,      // the "VER" pair that learns a model text
            Continuous, // the driver's continuous output ("=="): every line is unasked
        };
        Kind kind = Kind::Counted;
        int seq = 0;
        char axis = 0;
        std::vector<Counted> lines;
        // Learn: the "VER" question that is the pair's second, answered by it.
        std::optional<Counted> asker;
        std::set<int> waitedFor;       // Learn: what waited for it when it went out
        std::vector<QByteArray> known; // the answers that close it
        // A read-back's line, while its own expected answer may close it; any other first line
        // has it asked once more, counted as any other frame from then on.
        QByteArray readBack;
        std::vector<QByteArray> heard;
        Ms frontAt = 0;       // when it became the first frame out
        Ms firstHeardAt = 0;  // when its first line came
        int heardAtFront = 0; // the received lines counted when it did
    };
    struct Probe {
        int seq = 0;
        int id = 0; // 0 once withdrawn
        char axis = 0;
        QByteArray expected;
        Ms sentAt = 0;
    };
    // What waits to go out.
    struct Entry {
        bool write = false;
        int id = 0;
        QByteArray line; // as given
        char axis = 0;   // the axis it addresses ('*' or a letter)
        Question question;
    };
    // What became of the parts of one write (one part an axis, under "*").
    struct WriteTally {
        int parts = 0;
        bool asked = false;
        bool unknown = false;
        bool doubt = false;
        bool lineLost = false;
        std::optional<std::pair<QByteArray, char>> answer; // a refusal wins over "OK"
    };

    std::deque<Entry> waiting_;
    std::deque<Frame> flight_;
    std::vector<Probe> probes_;
    std::map<int, WriteTally> writes_;
    std::map<char, QByteArray> modelTexts_;
    char starAxis_ = 0;            // the one driver counted under "*" without a scan
    std::map<char, int> failures_; // learning pairs in a row that disagreed
    std::set<char> absent_;        // axes that said nothing to a frame in its limit
    QByteArray scannedAxes_;
    char designation_ = '*'; // a driver starts with every axis designated
    bool portOpen_ = true;
    bool quietNeeded_ = false; // out of step: nothing goes until it is back in step
    Ms now_ = 0;
    Ms lastHeard_ = 0;
    Ms lastSent_ = 0;
    int heardCount_ = 0;
    int nextSeq_ = 0;
    std::vector<Action> actions_;

    void Emit(Action::Type type, int id, QByteArray line = {});
    void EmitEnd(Action::Type type, int id, bool asked, bool doubt = false, bool lineLost = false);
    void SendLine(const QByteArray& line, int frame, int id = 0);
    void Designate(char axis, int frame);

    // Sending.
    bool SendNext();
    void SendDuringOutput();
    bool SendEntry(const Entry& entry);
    void SplitWrite(const Entry& entry);
    bool SendFrame(const Entry& entry, char axis);
    static bool IsReadBack(const Entry& entry);
    Ms LimitAt(const Question& question) const;
    void SendKnown(const Frame& frame);
    bool SendScan(const Entry& entry);
    bool SendContinuous(const Entry& entry);
    void Learn(char axis, const Entry& entry);
    void Push(Frame frame);
    bool FlightAllows(char axis) const;
    bool ProbeOut(char axis) const;
    bool NeedsLearning(char axis) const;
    std::vector<std::pair<QByteArray, QByteArray>> KnownLines(char axis) const;
    std::vector<QByteArray> KnownAnswers(char axis) const;
    std::vector<char> WriteAxes(char axis) const;
    char TargetOf(const Entry& entry) const;
    bool OthersWait(char absentAxis) const;
    void EndEntry(const Entry& entry, bool lineLost = false);

    // Reading the answers.
    void Hear(const QByteArray& line);
    bool TakeProbeAnswer(const QByteArray& line);
    std::optional<std::vector<std::size_t>> KnownPlaces(const Frame& frame) const;
    void CloseFront();
    Frame TakeFront();
    void HearReadBack(Frame& front, const QByteArray& line);
    void CloseLearn();
    void GiveOut(Frame& frame, std::vector<QByteArray> lines);
    void EndWritePart(int id, Action::Type type, const QByteArray& line, char axis, bool doubt);
    void NextFront();

    // Time.
    Ms QuietAt() const { return std::max(lastHeard_, lastSent_) + kReplyTimeMs; }
    // Out of step, the line is back in step once it is quiet and every line sent has had the
    // time a frame's answers may take: nothing can come any more of what went before.
    Ms BackInStepAt() const { return std::max(QuietAt(), lastSent_ + kFrameLimitMs); }
    static std::optional<Ms> LimitOf(const Counted& question, const Frame& frame,
                                     std::size_t place);
    void ExpireQuestions();
    void ExpireProbes();
    bool ClosedByQuiet(const Frame& frame) const;
    std::optional<Ms> EndOf(const Frame& front) const;
    void EndByQuiet();
    void FrontTimedOut();
    void OutOfStep();

    // Ends.
    void EndFrame(Frame& frame, bool asked, bool lineLost);
    void EndFlight(bool lineLost);
    void EndWaiting(bool lineLost);
    void FailWaiting(const Frame& learn);
    void Forget();
};
