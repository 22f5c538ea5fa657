// The four-channel windows' controls, creation, activation, set-up handlers and channel scales.
#include "FourChannelLogging.h"

#include "LogWindowParts.h"
#include "LoggingRules.h"
#include "link/Waits.h"
#include "shell/UnitMain.h"
#include "ui/CarriedText.h"
#include "ui/Dialogs.h"
#include "ui/Guard.h"
#include "ui/Widgets.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>

namespace {

using logging::MakeGroup;
using logging::MakeLabel;
using logging::Place;

// Pen colour of shpProgress, the line that BuildPlotControls starts at the plot's left edge.
const QColor kOlive(128, 128, 0);

// Items of Vertical_Scale: item index i reads ×(i+1), so index 0, chosen at creation along with
// ScaleMultiplier 0, is ×1.
const QStringList kMultipliers = {"×1", "×2", "×3", "×4", "×5", "×6", "×7", "×8", "×9"};

} // namespace

// Builds the controls first, because ConnectHandlers dereferences every pointer the Build methods
// set, and then sets the view and set-up defaults: TimeSpan 10000 matches lblTend's text, and
// ScaleExponent 4 matches trkY's starting position.
TFourChannelLogging::TFourChannelLogging(QWidget* owner, TRequestId readBackId,
                                         const QStringList& variables, const QStringList& periods)
    : TLoggingWindow(owner, readBackId) {
    setWindowTitle("Kaso2 ロギング");
    SetClientSize(800, 520);
    logging::MakeScreenBevel(this, 8, 8, 617, 377);
    BuildSetupControls(variables, periods);
    BuildPlotControls();
    BuildViewControls();
    ConnectHandlers();

    // Creation: the defaults of the view and of the set-up.
    TimeSpan = 10000;
    FirstSample = 0;
    OffsetPixels.fill(0);
    ScaleExponent.fill(4);
    OffsetSteps.fill(0);
    // Index 9 is the tenth entry of `periods`, so the caller's list needs at least ten entries for
    // a period to show at creation.
    cmbLogTime->SetItemIndex(9);
    Vertical_Scale->SetItemIndex(0);
    ScaleMultiplier.fill(0);
    // Hands Timer1's ticks to Timer1Timer, which rewrites the date and time labels of the stamp
    // group.
    ClockWhileShown(Timer1, [this] { Timer1Timer(); });
}

// Each channel c gets a display check box, a name label and an editable variable box, all offset
// 58 or 118 pixels per channel. It also gets a hidden line edit at the same place as the box, and
// the ternary chains store each box and check box in the matching numbered member.
void TFourChannelLogging::BuildSetupControls(const QStringList& variables,
                                             const QStringList& periods) {
    auto* mode = MakeGroup(this, " ロギングモード ", 8, 392, 110, 50);
    cmbLogMode = Place(new ui::ComboBox({"One Shot", "Rolling"}, mode), 8, 20, 94, 22);
    auto* period = MakeGroup(this, " データ取込周期 ", 124, 392, 120, 50);
    cmbLogTime = Place(new ui::ComboBox(periods, period), 8, 20, 76, 22);
    ui::SetPlace(cmbLogTime, "データ取込周期");
    MakeLabel(period, "[ms]", 88, 24);
    auto* display = MakeGroup(this, " 表示チャンネル ", 250, 392, 240, 50);
    auto* names = MakeGroup(this, " 各チャンネルの変数名 ", 8, 446, 482, 66);
    for (int c = 0; c < kChannels; ++c) {
        const QString ch = QString("CH%1").arg(c + 1);
        auto* box = new ui::CheckBox(ch, display);
        box->setGeometry(8 + 58 * c, 20, 54, 22);
        MakeLabel(names, ch + "の変数名", 8 + 118 * c, 18);
        auto* list = Place(new ui::ComboBox(variables, names), 8 + 118 * c, 36, 110, 22);
        list->setEditable(true);
        // NoInsert keeps a typed name out of the item list, so the item indices that the scale and
        // CustomItem checks use stay fixed.
        list->setInsertPolicy(QComboBox::NoInsert);
        ui::SetPlace(list, ch + "の変数名");
        // Routes the box's key presses through eventFilter, which handles Enter and the
        // upper-casing of letters.
        list->lineEdit()->installEventFilter(this);
        auto* dummy = Place(new QLineEdit(names), 8 + 118 * c, 36, 110, 22);
        dummy->hide();
        DummyEdits[static_cast<size_t>(c)] = dummy;
        (c == 0 ? CheckBox1 : c == 1 ? CheckBox2 : c == 2 ? CheckBox3 : CheckBox4) = box;
        (c == 0 ? cmbLogVal1 : c == 1 ? cmbLogVal2 : c == 2 ? cmbLogVal3 : cmbLogVal4) = list;
    }
    {
        // CH1 is ticked with its signals blocked. It is the one channel shown at creation,
        // matching BuildPlotControls, which hides the labels of channels 2 to 4.
        const QSignalBlocker blocker(CheckBox1);
        CheckBox1->setChecked(true);
    }
    cmbLogVal1->SetItemIndex(0);
    cmbLogVal2->SetItemIndex(2);
    cmbLogVal3->SetItemIndex(5);
    // The fourth channel's default depends on the list length: with 31 or more variables it takes
    // item 11, otherwise item 10.
    cmbLogVal4->SetItemIndex(variables.size() > 30 ? 11 : 10);

    auto* title = MakeGroup(this, " タイトル名(Title) ", 632, 300, 160, 50);
    edtTitle = Place(new QLineEdit("未定義", title), 8, 20, 144, 22);
    ui::RefuseEmptyPastes(edtTitle);
    auto* stamp = MakeGroup(this, " タイムスタンプ ", 632, 354, 160, 60);
    MakeLabel(stamp, "日付  : ", 8, 18);
    MakeLabel(stamp, "時刻  : ", 8, 38);
    lblDateNow = Place(new QLabel(stamp), 60, 18, 96, 16);
    lblTimeNow = Place(new QLabel(stamp), 60, 38, 96, 16);
    btnRun = Place(new QPushButton("RUN", this), 632, 420, 76, 40);
    btnPrint = Place(new QPushButton("印刷", this), 716, 420, 76, 40);
    btnLoggingClose = Place(new QPushButton("閉じる", this), 716, 470, 76, 40);
    btnLoggingClose->setToolTip("閉じる|");
    // Created here, so it already exists when the constructor passes it to ClockWhileShown.
    Timer1 = new ui::Timer(1000, this);
}

void TFourChannelLogging::BuildPlotControls() {
    shpCanvasLeft = new logging::LineShape(this, 66, 30, 0, 320);
    shpCanvasRight = new logging::LineShape(this, 566, 30, 0, 320);
    shpProgress = new logging::LineShape(this, 66, 30, 1, 320);
    shpProgress->SetPenColor(kOlive);
    MakeLabel(this, "0", 62, 354);                 // Label5
    MakeLabel(this, "時間 Time : [ms]", 270, 354); // Label3
    MakeLabel(this, "0", 54, 183);                 // Label7
    lblTend = Place(new QLabel("10000", this), 540, 354, 60, 16);
    MakeLabel(this, "Time", 500, 354); // Label22, above the time per division
    Label28 = Place(new QLabel("1000", this), 500, 366, 50, 16);
    MakeLabel(this, "ms/div", 552, 366);                 // Label23
    // Each channel's readout stack sits at its top: name at tops[i], value 18 pixels lower, unit
    // 36 lower. CH2's value, for example, is at y 124.
    const std::array<int, 4> tops = {32, 106, 180, 254}; // the last unit above the cursor button
    for (int c = 0; c < kChannels; ++c) {
        const auto i = static_cast<size_t>(c);
        const QString ch = QString("CH%1").arg(c + 1);
        // Every channel label takes the same spot, halfway down the plot.
        lblch[i] = Place(new QLabel(ch, this), 24, PlotTop + PlotHeight / 2 - 5, 30, 14);
        ui::SetTextColor(lblch[i], ChannelColor(c));
        lblYhigh[i] = Place(new QLabel(QString("Ch%1T").arg(c + 1), this), 30, 30, 30, 14);
        lblYlow[i] = Place(new QLabel(QString("Ch%1B").arg(c + 1), this), 30, 340, 30, 14);
        lblYhigh[i]->hide();
        lblYlow[i]->hide();
        NameLabels[i] = Place(new QLabel(ch, this), 572, tops[i], 50, 16);
        ui::SetTextColor(NameLabels[i], ChannelColor(c));
        ValueLabels[i] =
            Place(new QLabel(QString("Label%1").arg(24 + c), this), 572, tops[i] + 18, 50, 16);
        UnitLabels[i] = Place(new QLabel("count/div", this), 572, tops[i] + 36, 52, 16);
        // Only CH1's labels show at creation; FormActivate later matches them to the display
        // boxes.
        if (c > 0) {
            lblch[i]->hide();
            NameLabels[i]->hide();
            ValueLabels[i]->hide();
            UnitLabels[i]->hide();
        }
    }
}

void TFourChannelLogging::BuildViewControls() {
    auto* horizontal = MakeGroup(this, " 時間軸幅(HORIZONTAL) ", 496, 392, 130, 60);
    // Range 1 to 10 at position 10. ComputeSpans scales the span by position/maximum, so the full
    // span shows at creation.
    trkT = Place(new logging::TrackBar(Qt::Horizontal, 1, 10, 10, horizontal), 8, 18, 114, 22);
    MakeLabel(horizontal, "最小", 8, 40);
    MakeLabel(horizontal, "最大", 96, 40);
    auto* offset = MakeGroup(this, " 時間軸ｵﾌｾｯﾄ量 [%] ", 496, 454, 130, 60);
    // Ten steps under the 0, 50 and 100 labels, so each step reads as 10 percent.
    trkTOffset = Place(new logging::TrackBar(Qt::Horizontal, 0, 10, 0, offset), 8, 18, 114, 22);
    MakeLabel(offset, "0", 8, 40);
    MakeLabel(offset, "50", 58, 40);
    MakeLabel(offset, "100", 104, 40);

    auto* vertical = MakeGroup(this, " 縦軸幅(VERTICAL) ", 632, 8, 160, 180);
    for (int c = 0; c < kChannels; ++c) {
        auto* selector =
            Place(new QRadioButton(QString("CH%1").arg(c + 1), vertical), 8, 20 + 22 * c, 56, 20);
        (c == 0   ? Ch1_Vertical
         : c == 1 ? Ch2_Vertical
         : c == 2 ? Ch3_Vertical
                  : Ch4_Vertical) = selector;
    }
    Ch1_Vertical->setChecked(true);
    // Range 1 to 7 at position 4, drawn inverted so that 1 sits at the top beside its label.
    trkY = Place(new logging::TrackBar(Qt::Vertical, 1, 7, 4, vertical), 80, 28, 24, 120);
    trkY->setInvertedAppearance(true);
    MakeLabel(vertical, "1", 108, 24);
    MakeLabel(vertical, "7", 108, 136);
    MakeLabel(vertical, "倍率", 8, 114);
    Vertical_Scale = Place(new ui::ComboBox(kMultipliers, vertical), 8, 132, 60, 22);

    auto* offsetGroup = MakeGroup(this, "ｵﾌｾｯﾄ", 632, 192, 160, 100);
    UpDownLogData = Place(new logging::UpDown(Qt::Vertical, offsetGroup), 8, 20, 20, 40);
    MakeLabel(offsetGroup, "値", 36, 24);
    Offset_Value = Place(new QLineEdit("0", offsetGroup), 56, 20, 60, 22);
    // Read-only, so the value changes only through the up-down buttons and the clear button.
    Offset_Value->setReadOnly(true);
    btnOffsetClear = Place(new QPushButton("ｸﾘｱ", offsetGroup), 56, 56, 60, 26);
}

// Only the period and variable changes are gated by AcceptsSetupChanges. The display, selector,
// button and view handlers always run.
void TFourChannelLogging::ConnectHandlers() {
    cmbLogTime->OnChange = [this] {
        if (AcceptsSetupChanges()) cmbLogTimeChange();
    };
    for (int c = 0; c < kChannels; ++c) {
        logging::ConnectVariableBox(ChannelLists()[static_cast<size_t>(c)], this, [this, c] {
            if (AcceptsSetupChanges()) cmbLogValChange(c);
        });
        DisplayBoxes()[static_cast<size_t>(c)]->OnClick = [this, c] { CheckBoxClick(c); };
        ui::Connect(ChannelSelectors()[static_cast<size_t>(c)], &QRadioButton::clicked, this,
                    [this, c] { ChVerticalClick(c); });
    }
    ui::Connect(btnRun, &QPushButton::clicked, this, [this] { btnRunClick(btnRun); });
    ui::Connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    ui::Connect(btnLoggingClose, &QPushButton::clicked, this, [this] { btnLoggingCloseClick(); });
    ui::Connect(btnOffsetClear, &QPushButton::clicked, this, [this] { btnOffsetClearClick(); });
    trkT->OnChange = [this] { trkTChange(); };
    trkTOffset->OnChange = [this] { trkTOffsetChange(); };
    trkY->OnChange = [this] { trkYChange(); };
    Vertical_Scale->OnChange = [this] { Vertical_ScaleChange(); };
    UpDownLogData->OnClick = [this](logging::UpDown::Button button) { UpDownLogDataClick(button); };
}

// Enter and the upper case of the variable boxes, as their key press handlers see them.
bool TFourChannelLogging::eventFilter(QObject* watched, QEvent* event) {
    // Anything but a key press goes to the form's usual filtering.
    if (event->type() != QEvent::KeyPress) return ui::Form::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    for (int c = 0; c < kChannels; ++c) {
        ui::ComboBox* list = ChannelLists()[static_cast<size_t>(c)];
        // Only the four variable boxes' line edits are handled here; a key for any other object
        // falls through to the base filter.
        if (watched != list->lineEdit()) continue;
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter) {
            // Enter is swallowed even when set-up changes are refused, so the combo box never acts
            // on it.
            if (!AcceptsSetupChanges()) return true;
            QChar typed('\r');
            // The handler gets '\r' as the typed character, run through RunGuarded.
            ui::RunGuarded([&] { cmbLogValKeyPress(c, typed); });
            return true;
        }
        const QString text = key->text();
        const bool shortcut =
            key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        // A lone lower-case letter typed without Ctrl, Alt or Meta is inserted in upper case ('a'
        // becomes "A") and consumed. Other keys take the usual path.
        if (!shortcut && text.size() == 1 && text[0].isLower()) {
            list->lineEdit()->insert(text.toUpper());
            return true;
        }
    }
    return ui::Form::eventFilter(watched, event);
}

QColor TFourChannelLogging::ChannelColor(int channel) {
    static const std::array<QColor, 4> colors = {QColor(255, 0, 0), QColor(0, 255, 0),
                                                 QColor(128, 0, 0), QColor(0, 0, 255)};
    // at() throws std::out_of_range for a channel outside 0 to 3; the colours are red, green, dark
    // red and blue.
    return colors.at(static_cast<size_t>(channel));
}

// Returns the first checked vertical selector, or channel 0 when none is checked.
int TFourChannelLogging::SelectedChannel() const {
    for (int c = 0; c < kChannels; ++c)
        if (ChannelSelectors()[static_cast<size_t>(c)]->isChecked()) return c;
    return 0;
}

logging::ScaleConstants TFourChannelLogging::Constants() const {
    logging::ScaleConstants c; // the main window's creation values until it exists
    // Without the main window the default-constructed constants are returned unchanged.
    if (!frmMain) return c;
    c.kencValue = frmMain->KencValue;
    c.pulseScale = frmMain->PulseScale;
    c.speedScale = frmMain->SpeedScale;
    c.encoderResolution = frmMain->EncoderResolution;
    c.linearMotorLength = frmMain->LinearMotorLength;
    c.ratedCurrent = frmMain->RatedCurrent;
    c.detectMultiplier = frmMain->DetectMultiplier;
    c.motorType = frmMain->MotorType;
    c.driverMaxCurrent = frmMain->DriverMaxCurrent;
    return c;
}

void TFourChannelLogging::SetChScale(int channel) {
    const auto c = static_cast<size_t>(channel);
    // An undisplayed channel is skipped, so its FullScale and readouts keep their last values.
    if (!DisplayBoxes()[c]->Checked()) return;
    const logging::ChannelScale scale =
        logging::FourChannelScale(Series(), ChannelLists()[c]->ItemIndex(), ScaleExponent[c],
                                  ScaleMultiplier[c], Constants());
    FullScale[c] = scale.fullScale;
    ShowReadout(ValueLabels[c], QString::number(scale.perDivision));
    ShowReadout(UnitLabels[c], scale.unit);
}

void TFourChannelLogging::FormActivate() {
    // Titles the window with the axis name that the main window shows.
    setWindowTitle(frmMain->lblAxis->text() + "軸のデータロギング");
    for (int c = 0; c < kChannels; ++c) {
        const auto i = static_cast<size_t>(c);
        const bool shown = DisplayBoxes()[i]->Checked();
        for (QLabel* label : {lblch[i], NameLabels[i], UnitLabels[i], ValueLabels[i]})
            label->setVisible(shown);
        // The top and bottom labels are only ever hidden here, never shown.
        if (!shown) {
            lblYhigh[i]->hide();
            lblYlow[i]->hide();
        }
    }
    // The flag is cleared before the call, so the period is picked once per request.
    if (SelectDriverPeriod) {
        SelectDriverPeriod = false;
        SelectActivationPeriod();
    }
    // Runs last, so the span reflects any period just chosen.
    ComputeSpans();
}

namespace {

// The period text as the class library converts it: a failure is its conversion error.
double PeriodValue(const QString& text, bool fraction) {
    // A fractional period parses as a double; otherwise DecimalReply must give an integer, and a
    // failure raises the matching conversion error.
    if (fraction) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok) logging::RaiseNotANumber(text);
        return value;
    }
    const std::optional<int> value = logging::DecimalReply(text.toLatin1());
    if (!value) logging::RaiseNotAnInteger(text);
    return *value;
}

} // namespace

void TFourChannelLogging::ComputeSpans() {
    const QString text = cmbLogTime->currentText();
    const int position = trkT->Position();
    const int maximum = trkT->Max();
    // With no period text the span comes from a 10000 ms base with period 10. At position 3 of 10
    // it is 3 * 10000 / 10 = 3000.
    if (text.isEmpty()) {
        TimeSpan = position * 10000 / maximum;
        SamplePeriod = 10;
    } else if (FractionalPeriod()) {
        const double p = PeriodValue(text, true);
        SamplePeriod = p;
        // For example, period 0.5 at position 3 of 10 gives 0.5 * 1000 * 3 / 10 = 150.
        TimeSpan = p * 1000 * position / maximum;
    } else {
        const auto p = static_cast<long long>(PeriodValue(text, false));
        SamplePeriod = static_cast<double>(p);
        // Integer arithmetic truncates: period 7 at position 3 of 10 gives 21000 / 10 = 2100, and
        // a remainder would be dropped.
        TimeSpan = static_cast<double>(p * position * 1000 / maximum);
    }
    lblTend->setText(logging::ShortestDecimal(TimeSpan));
    // The end label and the per-division label are both refreshed from the new span.
    Label28->setText(DivisionText());
}

void TFourChannelLogging::cmbLogTimeChange() {
    const QString text = cmbLogTime->currentText();
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    // The seconds series demands a whole number, while the others accept any number. Either way
    // the value must lie in 1 to 32767, so "0" and "32768" both warn.
    const bool integral = Series() == logging::FourChannelSeries::Second;
    const std::optional<int> whole = logging::DecimalReply(text.toLatin1());
    const bool valid = !text.isEmpty() && (integral ? whole && *whole > 0 && *whole <= 32767
                                                    : ok && value > 0 && value <= 32767);
    if (!valid) {
        ui::ShowWarning("ﾃﾞｰﾀ取込周期の設定が不正です。\n1～32767の範囲で設定してください。",
                        "警告");
        // An invalid period warns and returns, so no command is sent and the spans are not
        // recomputed.
        return;
    }
    SendPeriodChange(PeriodChangeCommand());
    ComputeSpans();
}

void TFourChannelLogging::cmbLogValChange(int channel) {
    ui::ComboBox* list = ChannelLists()[static_cast<size_t>(channel)];
    // Items at or past CustomItem() send nothing and leave the scale as it is.
    if (list->ItemIndex() >= CustomItem()) return;
    const QString ch = QString("CH%1").arg(channel + 1);
    QString name = LineField(list);
    if (name.isEmpty()) {
        ui::ShowWarning(ch + "のﾛｷﾞﾝｸﾞ変数名の設定が不正です。\n", "警告");
        return;
    }
    if (!CheckLineText(name, ui::PlaceOf(list))) return;
    // A refused name resets the box to item 0 and sends that item's text instead.
    if (RefusedName(name)) {
        ui::ShowWarning("このﾄﾞﾗｲﾊﾞでこのﾛｷﾞﾝｸﾞ変数名は設定できません。\n", "警告");
        list->SetItemIndex(0);
        name = list->currentText();
    }
    // Channel index 0 with the name X sends "LOG1N=X\r"; the scale is recomputed only after the
    // wait returns.
    SendAndWait(QString("LOG%1N=%2\r").arg(channel + 1).arg(name));
    SetChScale(channel);
}

// Each tick of Timer1 rewrites the date and time stamp labels.
void TFourChannelLogging::Timer1Timer() {
    logging::ShowTimeStamp(lblDateNow, lblTimeNow);
}
