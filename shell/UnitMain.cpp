/*
 * Builds the main window, with a toolbar whose buttons and menus open the owned windows above the
 * terminal area, and runs it from start to end. At construction, FormCreate creates the owned
 * windows, loads the stored settings into their controls, opens the port with those settings and
 * writes the first parameter guide. At destruction, FormDestroy closes the port, saves the
 * controls' state back to the settings file and deletes the owned windows. Each of these two ends
 * uses its own IniSettings object, and frmMain points at the live window in between.
 */
#include "UnitMain.h"

#include "UnitSetup.h"
#include "UnitVersion.h"
#include "analysis/FreqAnalyze.h"
#include "editor/UnitEdit.h"
#include "link/ReplyRouting.h"
#include "link/UnitGeneral.h"
#include "link/Waits.h"
#include "logging/UnitLogging_QWB.h"
#include "logging/UnitLogging_QWC.h"
#include "parameters/UnitPrm.h"
#include "parameters/UnitPrmLock.h"
#include "platform/Comm.h"
#include "platform/HelpViewer.h"
#include "platform/Settings.h"
#include "status/UnitAlarmList.h"
#include "status/UnitDataTable.h"
#include "status/UnitStat.h"
#include "status/UnitStat_QWC.h"
#include "ui/CarriedText.h"
#include "ui/Codec.h"
#include "ui/Dialogs.h"
#include "ui/DpiScaling.h"
#include "ui/Guard.h"
#include "ui/Wait.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QMenu>
#include <QVBoxLayout>
#include <cstdio>

// Points at the main window: the constructor sets it, and the destructor clears it only while it
// still names that instance.
TfrmMain* frmMain = nullptr;

namespace {

const QString kAnswerTooLong = "(ドライバの応答が長すぎて読めませんでした)";

// Guide text for the first parameter row. This list is used for series index 0; the next is used
// for indices 1 to 3 and always in the locked parameter window.
const QStringList kGuideOfFirstParameterGen1 = {
    "名称 : ｴﾝｺｰﾀﾞﾊﾟﾙｽ", "ｴﾝｺｰﾀﾞ1回転当たりのてい倍前ﾊﾟﾙｽ数を設定してください。",
    "単位は [Pulse/rev] です。"};
const QStringList kGuideOfFirstParameterGen2 = {
    "名称 : ｴﾝｺｰﾀﾞ基本分解能",
    "[回転型ﾓｰﾀの場合]",
    "ｴﾝｺｰﾀﾞ1回転当たりのてい倍前ﾊﾟﾙｽ数を設定してください。",
    "単位は [Pulse/rev] です。",
    "[ﾘﾆｱ型ﾓｰﾀの場合]",
    "ﾘﾆｱ型ﾓｰﾀの磁極設置範囲当たりのてい倍前ﾊﾟﾙｽ数を設定してください。",
    "単位は [Pulse/磁極間設置範囲] です。"};

// The default list positions (1-based) for the four channels of each logging window, used when the
// settings hold none.
constexpr std::array<int, 4> kLogDefaultsQWB{1, 3, 6, 11};
constexpr std::array<int, 4> kLogDefaultsQWC{1, 3, 6, 12};

// Adds a fixed-width, text-only button. With a menu, a press opens the menu at once instead of
// only emitting clicked.
QToolButton* AddToolButton(QToolBar* bar, const QString& caption, const QString& hint,
                           QMenu* menu = nullptr) {
    auto* button = new QToolButton(bar);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedWidth(75);
    if (menu) {
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
    }
    bar->addWidget(button);
    return button;
}

// A settings file that was not read is named on standard error, the one place a user who started
// the program from a terminal sees at its start. A file that could not be read is first renamed
// aside, so that the settings written at the end do not replace it; anything else at its place
// (a folder, a FIFO, a device) stays, and the write at the end says that it cannot replace it.
void TellUnreadSettings(platform::IniSettings& settings) {
    using State = platform::IniSettings::FileState;
    // A first start or a good read needs no message.
    if (settings.State() == State::Absent || settings.State() == State::Read) return;
    QString line = QString("%1: %2: not read, the defaults are used (%3)")
                       .arg(QCoreApplication::applicationName(), settings.FilePath(),
                            settings.NotReadReason());
    // Only an unreadable regular file is renamed; the rename frees its name for the save at the
    // end.
    if (settings.State() == State::Unreadable) {
        QString error;
        const QString aside = settings.KeepAside(error);
        line += aside.isEmpty() ? QString("; it could not be kept aside (%1)").arg(error)
                                : QString("; it is kept as %1").arg(aside);
    }
    // qUtf8Printable writes the line as UTF-8, whatever the locale.
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

} // namespace

TfrmMain::TfrmMain(QWidget* owner) : ui::Form(owner) {
    setWindowTitle("kasoｽﾀｼﾞｵ");
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    BuildToolBar();
    BuildTerminal();
    Timer1 = new ui::Timer(100, this);
    Timer3 = new ui::Timer(15, this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3Timer(); });
    resize(462, 173);
    // Set before FormCreate, so that code run during setup can already reach this window through
    // the global.
    frmMain = this;
    FormCreate();
}

// FormDestroy runs while the owned windows still exist, since SaveSettings reads their controls.
TfrmMain::~TfrmMain() {
    FormDestroy();
    if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::BuildToolBar() {
    ToolBar1 = new QToolBar(this);
    btnSetup = AddToolButton(ToolBar1, "  設定 ", "ﾎﾞｰﾚｰﾄなどの設定");
    PopupMenu1 = new QMenu(this);
    btnPopupPrm = PopupMenu1->addAction("ﾊﾟﾗﾒｰﾀ 一覧");
    btnPopupDataTable = PopupMenu1->addAction("ﾃﾞｰﾀﾃｰﾌﾞﾙ 一覧");
    btnPopupAlarmList = PopupMenu1->addAction("ｱﾗｰﾑ履歴 一覧");
    btnPrm = AddToolButton(ToolBar1, " ﾊﾟﾗﾒｰﾀ ", "ﾊﾟﾗﾒｰﾀの変更など", PopupMenu1);
    btnEdit = AddToolButton(ToolBar1, "  編集 ", "ﾃｷｽﾄの編集など");
    btnStat = AddToolButton(ToolBar1, " ｽﾃｰﾀｽ ", "現在の状態の表示");
    PopupMenu3 = new QMenu(this);
    btnPopupLogging = PopupMenu3->addAction("ﾃﾞｰﾀﾛｷﾞﾝｸﾞ");
    btnPopupFRA = PopupMenu3->addAction("周波数応答解析(FRA)");
    btnLogging = AddToolButton(ToolBar1, "  解析", "簡易オシロスコープなど", PopupMenu3);
    PopupMenu2 = new QMenu(this);
    btnPopupManual = PopupMenu2->addAction("KASO2 ﾍﾙﾌﾟ");
    btnPopupHelp = PopupMenu2->addAction("ﾊﾞｰｼﾞｮﾝ情報");
    btnHelp = AddToolButton(ToolBar1, " ﾍﾙﾌﾟ ", "ﾊﾞｰｼﾞｮﾝ情報などの表示", PopupMenu2);

    ui::Connect(btnSetup, &QToolButton::clicked, this, [this] { btnSetupClick(); });
    ui::Connect(btnPopupPrm, &QAction::triggered, this, [this] { btnPopupPrmClick(); });
    ui::Connect(btnStat, &QToolButton::clicked, this, [this] { btnStatClick(); });
    ui::Connect(btnPopupDataTable, &QAction::triggered, this, [this] { btnPopupDataTableClick(); });
    ui::Connect(btnPopupAlarmList, &QAction::triggered, this, [this] { btnPopupAlarmListClick(); });
    ui::Connect(btnPopupLogging, &QAction::triggered, this, [this] { btnPopupLoggingClick(); });
    ui::Connect(btnPopupFRA, &QAction::triggered, this, [this] { btnPopupFRAClick(); });
    ui::Connect(btnEdit, &QToolButton::clicked, this, [this] { btnEditClick(); });
    ui::Connect(btnPopupManual, &QAction::triggered, this, [this] { btnPopupManualClick(); });
    ui::Connect(btnPopupHelp, &QAction::triggered, this, [this] { btnPopupHelpClick(); });
}

void TfrmMain::BuildTerminal() {
    Label1 = new QLabel("送信", this);
    Label2 = new QLabel("受信", this);
    edtSend = new ui::Edit(this);
    edtSend->SetUpperCase(true);
    ui::SetPlace(edtSend, "送信欄");
    edtSend->setAttribute(Qt::WA_InputMethodEnabled, false);
    ui::CachePanelOf(edtSend); // repainted on every key and exchange
    lblReceive = new ui::TextLine(this);
    lblReceive->setMinimumWidth(360);
    Label3 = new QLabel("現在の指定軸", this);
    lblAxis = new QLabel("*", this);
    Label4 = new QLabel("現在のBaudRate : ", this);
    Label5 = new QLabel("*****", this);
    Label6 = new QLabel("[bps], N, 8, 1", this);
    Image1 = new QLabel(this);
    Image1->setFixedSize(60, 12);
    edtSend->OnKeyPress = [this](QChar& key) { edtSendKeyPress(key); };
    edtSend->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        edtSendKeyDown(key, shift);
    };
    // Replies tagged ridTerminal come here. The first callback shows the answer, and the second
    // reports a typed question that was not asked.
    SetReplyReceiver(
        ridTerminal, this,
        [this](QObject*) {
            // An answer longer than the ring can read is not shown cut: the label says so.
            ShowTerminalReply(mdlGeneral->LastReplyTooLong()
                                  ? kAnswerTooLong
                                  : ui::cp932::DecodeForDisplay(mdlGeneral->LastReply()));
            // Under "*" with several axes the answer names the axis that gave it.
            const char axis = mdlGeneral->LastReplyAxis();
            // Only a letter from A to Z is named; any other axis byte leaves the reply as it is.
            if (lblAxis->text() == "*" && mdlGeneral->SeveralAxesUnderAll() && axis >= 'A' &&
                axis <= 'Z')
                lblReceive->setText(lblReceive->text() + QString("  (%1軸)").arg(QChar(axis)));
        },
        [this](bool asked, bool) {
            if (!asked) TerminalLineNotAsked();
        });

    auto* grid = new QGridLayout;
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(edtSend, 0, 1, 1, 4);
    grid->addWidget(Label2, 1, 0);
    grid->addWidget(lblReceive, 1, 1, 1, 4);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(lblAxis, 2, 1);
    grid->addWidget(Label4, 2, 2);
    grid->addWidget(Label5, 2, 3);
    grid->addWidget(Label6, 2, 4);
    grid->setContentsMargins(8, 4, 8, 0);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    ToolBar1->setMovable(false); // no handle: the six buttons take the window's width
    ToolBar1->setContentsMargins(0, 0, 0, 0);
    ToolBar1->layout()->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addLayout(grid);
    layout->addWidget(Image1, 0, Qt::AlignRight);
}

// The order of calls matters. The owned windows come before the settings, which fill their lists.
// The settings come before the port, since its number, rate and parity come from them. ApplySeries
// comes before the row counts and guides that depend on SeriesIndex.
void TfrmMain::FormCreate() {
    PortOpenFailed = false;
    CreateOwnedWindows();
    const StartSettings stored = LoadSettings();
    OpenPortAtStart(stored);
    SentState = false;
    mdlGeneral->TakeLine(ridTerminal);
    HistoryIndex = 0;
    ui::ScaleToDpi(*this);
    ui::ScaleControlsToDpi(*this);
    EncoderResolution = 1000;
    RatedCurrent = 16;
    MaxSpeed = 3000;
    DetectMode = 40;
    DriverMaxCurrent = 39;
    DetectMultiplier = 4;
    KencValue = 100;
    ApplySeries();
    // Series index 2 and up gets 111 rows in the parameter grid; indices 1 to 3 get 201 rows in
    // the locked grid.
    if (SeriesIndex() >= 2) frmPrm->grdPrm->SetRowCount(111);
    if (SeriesIndex() >= 1 && SeriesIndex() <= 3) frmPrmLock->grdPrm->SetRowCount(201);
    ShowFirstGuides(stored.guide);
    DriverTypeDigit = 0;
}

void TfrmMain::CreateOwnedWindows() {
    frmSetup = new TfrmSetup(this);
    frmLogging_QWB = new TfrmLogging_QWB(this);
    frmLogging_QWC = new TfrmLogging_QWC(this);
    frmPrm = new TfrmPrm(this);
    frmDataTable = new TfrmDataTable(this);
    frmAlarmList = new TfrmAlarmList(this);
    frmEdit = new TfrmEdit(this);
    frmPrmLock = new TfrmPrmLock(this);
}

TfrmMain::StartSettings TfrmMain::LoadSettings() {
    platform::IniSettings settings(platform::kSettingsKey);
    TellUnreadSettings(settings);
    // The combo indices are 0-based, while stored values are 1-based, hence the -1 here and the +1
    // in SaveSettings. A stored CommPort of 1 selects the first entry.
    frmSetup->cmbModelType->SetItemIndex(settings.ReadInteger("Model", "ModelType", 3) - 1);
    frmSetup->cmbPort->SetItemIndex(settings.ReadInteger("Comm", "CommPort", 1) - 1);
    const int baud = settings.ReadInteger("Comm", "Baudrate", 1200);
    // The rate goes through IndexOfBaud and back through BaudOfIndex, so the label and the
    // returned rate come from the list entry the index names, not from the stored number as it
    // stands.
    frmSetup->cmbBaudrate->SetItemIndex(IndexOfBaud(baud));
    Label5->setText(QString::number(BaudOfIndex(IndexOfBaud(baud))));
    const int parity = settings.ReadInteger("Comm", "Parity", 1);
    Label6->setText(FormatOfParity(parity - 1));
    frmSetup->cmbParity->SetItemIndex(parity - 1);
    frmSetup->cmbTransmit->SetItemIndex(settings.ReadInteger("Comm", "TransmitCheck", 1) - 1);
    for (int channel = 0; channel < 4; ++channel) {
        const int qwb = settings.ReadInteger("Logging", QString("Log%1Name_QWB").arg(channel + 1),
                                             kLogDefaultsQWB[static_cast<size_t>(channel)]);
        // LogChannel holds both windows' choices: slots 0 to 3 for the first window and 4 to 7 for
        // the second.
        LogChannel[static_cast<size_t>(channel)] = static_cast<short>(qwb);
        frmLogging_QWB->ChannelLists()[static_cast<size_t>(channel)]->SetItemIndex(qwb - 1);
    }
    for (int channel = 0; channel < 4; ++channel) {
        const int qwc = settings.ReadInteger("Logging", QString("Log%1Name_QWC").arg(channel + 1),
                                             kLogDefaultsQWC[static_cast<size_t>(channel)]);
        LogChannel[static_cast<size_t>(channel + 4)] = static_cast<short>(qwc);
        frmLogging_QWC->ChannelLists()[static_cast<size_t>(channel)]->SetItemIndex(qwc - 1);
    }
    StartSettings stored;
    // The port is kept as its stored 1-based number, while the parity is returned 0-based, like
    // the combo index.
    stored.port = settings.ReadInteger("Comm", "CommPort", 1);
    stored.baud = BaudOfIndex(IndexOfBaud(baud));
    stored.parity = parity - 1;
    stored.guide = settings.ReadBool("Prm", "Guide", true);
    return stored;
}

// With one device for every port, another choice of port opens the same device: the user is
// sent to the device instead.
QString TfrmMain::PortOpenFailureText() {
    // Empty unless every port maps to one device.
    const QString device = platform::TComm::DeviceOfEveryPort();
    if (device.isEmpty())
        return "Commポートがオープンできませんでした。\n設定画面でポートの選択を変更してください。";
    return QString("Commポートがオープンできませんでした。\nデバイス %1 を確認してください。")
        .arg(device);
}

void TfrmMain::OpenPortAtStart(const StartSettings& stored) {
    try {
        mdlGeneral->SetCommParams(static_cast<short>(stored.port),
                                  static_cast<unsigned>(stored.baud),
                                  static_cast<short>(stored.parity));
        // Cleared before opening, so that a throw from SetCommParams, OpenPort or PurgePort is
        // what sets it.
        PortOpenFailed = false;
        mdlGeneral->OpenPort();
        mdlGeneral->PurgePort();
    } catch (const platform::ECommError&) {
        ui::ShowWarning(PortOpenFailureText(), "警告");
        PortOpenFailed = true;
    }
}

void TfrmMain::ShowFirstGuides(bool guide) {
    if (guide) {
        frmPrm->PrmGuide_Checkbox->SetChecked(true);
        frmPrmLock->PrmGuide_Checkbox->SetChecked(true);
    } else {
        frmPrm->RichEdit1->hide();
        frmPrmLock->RichEdit1->hide();
    }
    // Row 1 is selected, and its guide is written: the first list for series 0, the second for
    // series 1 to 3, none otherwise. The locked window always gets the second list.
    frmPrm->RichEdit1->clear();
    frmPrm->grdPrm->SetRow(1);
    if (SeriesIndex() == 0)
        WriteGuide(frmPrm->RichEdit1, kGuideOfFirstParameterGen1);
    else if (SeriesIndex() >= 1 && SeriesIndex() <= 3)
        WriteGuide(frmPrm->RichEdit1, kGuideOfFirstParameterGen2);
    frmPrmLock->RichEdit1->clear();
    frmPrmLock->grdPrm->SetRow(1);
    WriteGuide(frmPrmLock->RichEdit1, kGuideOfFirstParameterGen2);
}

QString TfrmMain::AnswerTooLongMessage(const QByteArray& question) {
    // The question is shown trimmed of its line end, decoded as Latin-1.
    return QString("ドライバの応答が長すぎて読めませんでした。\n%1 から後は読んでいません。")
        .arg(QString::fromLatin1(question.trimmed()));
}

void TfrmMain::TellAnswerTooLong(const QByteArray& question) {
    ui::ShowWarning(AnswerTooLongMessage(question), "警告");
}

void TfrmMain::FormDestroy() {
    // The close has its own try block, so a failed close does not stop the settings from being
    // saved.
    try {
        mdlGeneral->ClosePort();
    } catch (const platform::ECommError&) {
        ui::ShowWarning("Commポートがクローズできませんでした。", "警告");
    }
    try {
        // Runs before DeleteOwnedWindows, since it reads their controls. If Flush throws, the
        // windows are not deleted here, and the message carries the error text that names the
        // file.
        SaveSettings();
        DeleteOwnedWindows();
    } catch (const std::exception& e) {
        ui::ShowWarning(QString("初期化オブジェクトの破棄に失敗しました。\n%1").arg(e.what()),
                        "警告");
    }
}

void TfrmMain::SaveSettings() {
    platform::IniSettings settings(platform::kSettingsKey);
    settings.WriteInteger("Model", "ModelType", frmSetup->cmbModelType->ItemIndex() + 1);
    settings.WriteInteger("Comm", "CommPort", frmSetup->cmbPort->ItemIndex() + 1);
    // The rate is stored as the list entry's text, a number in bps, not as its index, matching the
    // rate that LoadSettings reads.
    settings.WriteInteger("Comm", "Baudrate", frmSetup->cmbBaudrate->currentText().toInt());
    settings.WriteInteger("Comm", "Parity", frmSetup->cmbParity->ItemIndex() + 1);
    settings.WriteInteger("Comm", "TransmitCheck", frmSetup->cmbTransmit->ItemIndex() + 1);
    // Both logging windows are saved the same way; pointer comparison picks the series suffix of
    // each key.
    for (TFourChannelLogging* window : {static_cast<TFourChannelLogging*>(frmLogging_QWB),
                                        static_cast<TFourChannelLogging*>(frmLogging_QWC)}) {
        const QString series = window == frmLogging_QWB ? "QWB" : "QWC";
        for (int channel = 0; channel < 4; ++channel)
            settings.WriteInteger(
                "Logging", QString("Log%1Name_%2").arg(channel + 1).arg(series),
                window->ChannelLists()[static_cast<size_t>(channel)]->ItemIndex() + 1);
        // The scale exponents are stored 1-based like the other list values.
        for (int channel = 0; channel < 4; ++channel)
            settings.WriteInteger("Logging", QString("Log%1Scal_%2").arg(channel + 1).arg(series),
                                  window->ScaleExponent[static_cast<size_t>(channel)] + 1);
    }
    // The guide is saved as on when either window's box is checked.
    settings.WriteBool("Prm", "Guide",
                       frmPrm->PrmGuide_Checkbox->Checked() ||
                           frmPrmLock->PrmGuide_Checkbox->Checked());
    // May throw std::runtime_error, which FormDestroy catches and shows.
    settings.Flush();
}

// Each pointer is set to null after its delete, so later checks such as the one on frmEdit in
// FormCloseQuery see no window.
void TfrmMain::DeleteOwnedWindows() {
    delete frmSetup;
    frmSetup = nullptr;
    delete frmLogging_QWB;
    frmLogging_QWB = nullptr;
    delete frmLogging_QWC;
    frmLogging_QWC = nullptr;
    delete frmPrm;
    frmPrm = nullptr;
    delete frmDataTable;
    frmDataTable = nullptr;
    delete frmAlarmList;
    frmAlarmList = nullptr;
    delete frmEdit;
    frmEdit = nullptr;
    delete frmPrmLock;
    frmPrmLock = nullptr;
}

// Returning false keeps the window open; each question is asked only in its own case.
bool TfrmMain::FormCloseQuery() {
    // A measurement drives the servo: the program ends only when the user lets the run stop.
    const bool measuring = frmFRA && frmFRA->Measuring();
    if (measuring &&
        !ui::AskYesNo("周波数応答解析画面にて解析中です。解析を停止して終了しますか？", "確認"))
        return false;
    // Unsaved documents are asked about only while the edit window is showing.
    if (frmEdit && frmEdit->Showing() && frmEdit->HasUnsavedDocuments() &&
        !ui::AskYesNo("編集画面にて保存されていないﾌｧｲﾙがあります。それでも終了しますか？", "警告"))
        return false;
    // The stop button's request; as the program ends, the run sends its stop commands on the
    // way out.
    if (measuring) frmFRA->RunFlag = 0;
    return true;
}

void TfrmMain::FormClose() {
    ui::RequestQuit();
}

void TfrmMain::FormActivate() {
    edtSend->setFocus();
}

void TfrmMain::btnEditClick() {
    StopStatusMonitor();
    frmEdit->Show();
}

void TfrmMain::btnPopupManualClick() {
    const QString path = QCoreApplication::applicationDirPath() + "/KASO2_HELP.HLP";
    if (!platform::OpenHelpFile(path))
        ui::ShowWarning(QString("ﾍﾙﾌﾟﾌｧｲﾙを開けませんでした。\n%1").arg(path), "警告");
}

void TfrmMain::btnPopupHelpClick() {
    // A fresh version window is made for each click, shown modally and deleted after it closes, so
    // frmVersion is non-null only while the window is up.
    frmVersion = new TfrmVersion(nullptr);
    frmVersion->ShowModal();
    delete frmVersion;
    frmVersion = nullptr;
}
