// The editor window's construction: menus, tool bars, panes, tabs and status bar, the wiring of
// every handler, and the window-level handlers. Documents, step numbers, find and replace,
// printing and the compile command live in the Edit*.cpp files beside it.
#include "UnitEdit.h"

#include "EditFind.h"
#include "UnitDownload.h"
#include "UnitUpload.h"
#include "link/ReplyRouting.h"
#include "shell/UnitHelp.h"
#include "shell/UnitMain.h"
#include "ui/Codec.h"
#include "ui/DpiScaling.h"
#include "ui/Guard.h"
#include "ui/Widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

// Starts null; nothing in this file sets it.
TfrmEdit* frmEdit = nullptr;

namespace {

// Width of each of the three status bar panels in designed pixels, multiplied by the DPI factor in
// BuildPanes.
constexpr int kPanelWidth = 80;
// The reply pane's height at start, which is also the least the splitter leaves it.
constexpr int kReplyPaneHeight = 42;
// Least width of the download, upload and compile buttons in designed pixels; at factor 2 each is
// at least 150 pixels wide, and a longer caption can widen it.
constexpr int kToolButtonWidth = 75;
// The speed buttons are as wide as their captions with this much room around them, so that
// all of them and the tool bar's buttons fit the window's designed width.
constexpr int kSpeedButtonPadding = 8;

// An empty shortcut leaves the item without a key, so an item whose caption carries "\tCtrl+V"
// only shows the key.
QAction* AddItem(QMenu* menu, const QString& caption, const QKeySequence& shortcut = {}) {
    QAction* item = menu->addAction(caption);
    item->setShortcut(shortcut);
    return item;
}

// Text-only tool button with the hint as its tooltip; both helpers below build on it.
QToolButton* TextButton(QWidget* parent, const QString& caption, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

// Only a minimum width is set, so the button can still grow to fit its caption.
QToolButton* ToolButton(QWidget* parent, const QString& caption, const QString& hint) {
    QToolButton* button = TextButton(parent, caption, hint);
    button->setMinimumWidth(ui::DpiFactor(*parent) * kToolButtonWidth);
    return button;
}

// Fixed to the caption's width plus padding: a caption 40 pixels wide at factor 1 gives a button
// 48 pixels wide. The tooltip repeats the caption.
QToolButton* SpeedButton(QWidget* parent, const QString& caption) {
    QToolButton* button = TextButton(parent, caption, caption);
    button->setFixedWidth(button->fontMetrics().horizontalAdvance(caption) +
                          ui::DpiFactor(*parent) * kSpeedButtonPadding);
    return button;
}

} // namespace

// memMain and memUploadData are children of memMain2, so they lie over the editor pane as its
// gutter and its collecting table (see LayOutGutter). Timer1 and Timer2 count in units of 100 and
// 10.
TfrmEdit::TfrmEdit(QWidget* owner)
    : ui::Form(owner), memMain2(new ui::EditorPane(this)), memMain(new ui::EditorPane(memMain2)),
      memUploadData(new ui::EditorPane(memMain2)), memSub(new QPlainTextEdit(this)),
      pgeEdit(new QTabBar(this)), Splitter1(new QSplitter(Qt::Vertical, this)),
      StatusBar1(new QStatusBar(this)), FindDialog(new TFindDialog(this)),
      ReplaceDialog(new TReplaceDialog(this)), Timer1(new ui::Timer(100, this)),
      Timer2(new ui::Timer(10, this)) {
    setWindowTitle("編集");
    auto* menus = new QMenuBar(this);
    // Menus come before the tool bar: BuildTools connects speed buttons to these actions and
    // attaches PopupMenu1 and PopupMenu2. Built the other way round, it would use null pointers.
    BuildMenus(menus);
    auto* speedBar = new QWidget(this);
    // Fixed height of 33 designed pixels at the screen's factor.
    speedBar->setFixedHeight(ui::DpiFactor(logicalDpiX()) * 33);
    BuildTools(speedBar);
    BuildPanes();

    // The splitter's first part is the tab bar stacked over the editor pane; the reply pane is its
    // second part.
    auto* editArea = new QWidget(Splitter1);
    auto* editLayout = new QVBoxLayout(editArea);
    editLayout->setContentsMargins(0, 0, 0, 0);
    editLayout->setSpacing(0);
    editLayout->addWidget(pgeEdit);
    editLayout->addWidget(memMain2);
    Splitter1->addWidget(editArea);
    Splitter1->addWidget(memSub);
    // The bar and the panes' heights at start at the factor, as the rest of the window.
    const int factor = ui::DpiFactor(*this);
    Splitter1->setHandleWidth(factor * 3);
    // No part can be dragged away entirely, and only the edit area (stretch 1) takes extra height
    // when the window grows.
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setSizes({factor * 253, factor * kReplyPaneHeight});

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menus);
    layout->addWidget(speedBar);
    // The splitter takes all spare height; the speed bar is fixed and the status bar keeps its
    // natural height.
    layout->addWidget(Splitter1, 1);
    layout->addWidget(StatusBar1);

    // Wiring comes after every menu item, button and pane above exists, because the handlers
    // connect to them.
    WireHandlers();
    WireDataTransfers();
    WireProgramTransfers();
    // Replies routed under ridEditReply, the id the program download sends its rows with, are
    // decoded from CP932 and appended to the reply pane.
    SetReplyReceiver(ridEditReply, this,
                     [this](QObject*) { AddReply(ui::cp932::Decode(mdlGeneral->LastReply())); });
    // The upload's sender is mdlGeneral, which is neither upload menu item, so each answer goes to
    // ReceiveProgramLine. That method takes the row and asks for the next one. OnEnd passes
    // whether the exchange ended as Done.
    programUpload_ = std::make_unique<Exchange>(this, ridProgramUpload);
    programUpload_->OnAnswer = [this](const QByteArray&) {
        btnPopupUpLoadProgramClick(mdlGeneral);
    };
    programUpload_->OnEnd = [this](Exchange::End end) {
        EndProgramUpload(end == Exchange::End::Done);
    };
    // The download tells of a missing read-back itself.
    programDownload_ = std::make_unique<Exchange>(this, ridNone);
    programDownload_->notAnswered = Exchange::Quiet();
    dataDownload_ = std::make_unique<Exchange>(this, ridNone);
    // Unlike the program upload, the data upload is cleaned up here only when it ends other than
    // Done.
    dataUpload_ = std::make_unique<Exchange>(this, ridDataUpload);
    dataUpload_->OnAnswer = [this](const QByteArray&) { ReceiveUpLoadData(mdlGeneral); };
    dataUpload_->Where = [this] { return UploadStopPlace(); };
    dataUpload_->OnEnd = [this](Exchange::End end) {
        if (end != Exchange::End::Done) EndDataUpload();
    };
    // The designed size is set before ScaleToDpi runs.
    resize(630, 349);
    ui::ScaleToDpi(*this);

    // The first document, which carries a bare file name of its own.
    for (int slot = 0; slot < kMaxDocuments; ++slot)
        ShowTab(slot, false);
    // Every tab was hidden just above, before the first document is set up.
    FileNew();
    DocFileName[0] = kNewFileCaption;
    // Panel 0 shows the caret as row:column, starting at row 1, column 1; ScrollUploadTable writes
    // the same format.
    SetPanelText(0, "   1:  1 ");
}

TfrmEdit::~TfrmEdit() = default;

// The items are stored in members, which WireHandlers and the transfer wiring connect later.
void TfrmEdit::BuildMenus(QMenuBar* menus) {
    QMenu* file = menus->addMenu("ﾌｧｲﾙ(&F)");
    FileNewItem = AddItem(file, "新規作成(&N)");
    FileOpenItem = AddItem(file, "開く(&O)...");
    FileSaveItem = AddItem(file, "上書き保存(&S)", QKeySequence("Ctrl+S"));
    FileSaveAsItem = AddItem(file, "名前を付けて保存(&A)...");
    FileCloseItem = AddItem(file, "閉じる(&C)");
    file->addSeparator();
    FilePrintSetupItem = AddItem(file, "ﾌﾟﾘﾝﾀの設定(&R)...");
    FilePrintItem = AddItem(file, "印刷(&P)...");
    file->addSeparator();
    FileExitItem = AddItem(file, "終了(&X)");

    QMenu* edit = menus->addMenu("編集(&E)");
    EditUndoItem = AddItem(edit, "元に戻す(&U)", QKeySequence("Ctrl+Z"));
    edit->addSeparator();
    EditCutItem = AddItem(edit, "切り取り(&T)", QKeySequence("Ctrl+X"));
    EditCopyItem = AddItem(edit, "ｺﾋﾟｰ(&C)", QKeySequence("Ctrl+C"));
    EditPasteItem = AddItem(edit, "貼り付け(&P)", QKeySequence("Ctrl+V"));

    QMenu* find = menus->addMenu("検索(&S)");
    FindSearch = AddItem(find, "検索(&F)...", QKeySequence("Ctrl+F"));
    FindReplace = AddItem(find, "置換(&R)...", QKeySequence("Ctrl+R"));

    QMenu* format = menus->addMenu("書式(&O)");
    FontName = AddItem(format, "Font(&F)...");

    // Ctrl+V, Ctrl+X and Ctrl+Z belong to the edit items, which stand first; the transfer items
    // that carry them too only show them.
    QMenu* run = menus->addMenu("実行(&R)");
    RunSendItem = AddItem(run, "ﾌﾟﾛｸﾞﾗﾑのﾀﾞｳﾝﾛｰﾄﾞ(&D)...", QKeySequence("Ctrl+D"));
    RunDownloadItem = AddItem(run, "内部変数のﾀﾞｳﾝﾛｰﾄﾞ(&V)...\tCtrl+V");
    RunDownloadCamItem = AddItem(run, "ｶﾑﾃﾞｰﾀのﾀﾞｳﾝﾛｰﾄﾞ(&U)...", QKeySequence("Ctrl+U"));
    RunDownloadDataItem = AddItem(run, "補正ﾃﾞｰﾀのﾀﾞｳﾝﾛｰﾄﾞ(&W)...", QKeySequence("Ctrl+W"));
    RunUpLoadMailBox = AddItem(run, "ﾌﾟﾛｸﾞﾗﾑのｱｯﾌﾟﾛｰﾄﾞ(&A)", QKeySequence("Ctrl+A"));
    RunUploadItem = AddItem(run, "内部変数のｱｯﾌﾟﾛｰﾄﾞ(&P)...", QKeySequence("Ctrl+P"));
    RunUpLoadLogData = AddItem(run, "ﾛｷﾞﾝｸﾞﾃﾞｰﾀのｱｯﾌﾟﾛｰﾄﾞ...\tCtrl+X");
    RunUpLoadCam = AddItem(run, "ｶﾑﾃﾞｰﾀのｱｯﾌﾟﾛｰﾄﾞ(&Y)...", QKeySequence("Ctrl+Y"));
    RunUpLoadData = AddItem(run, "補正ﾃﾞｰﾀのｱｯﾌﾟﾛｰﾄﾞ...\tCtrl+Z");
    run->addSeparator();
    // F8 is not in the menu; it is added to the window so the key still works there. WireHandlers
    // connects it to the compile handler, the same one F9 runs.
    RunCompileKey = new QAction(this);
    RunCompileKey->setShortcut(QKeySequence(Qt::Key_F8));
    addAction(RunCompileKey);
    RunCompileItem = AddItem(run, "ｺﾝﾊﾟｲﾙ(&C)", QKeySequence(Qt::Key_F9));

    QMenu* help = menus->addMenu("ﾍﾙﾌﾟ(&H)");
    HelpContentsItem = AddItem(help, "目次(&C)");
    HelpSearchItem = AddItem(help, "ｷｰﾜｰﾄﾞで検索(&S)...");
    HelpHowToItem = AddItem(help, "ﾍﾙﾌﾟの使い方(&H)");
    // Only the version item of the help menu stays usable.
    for (QAction* item : {HelpContentsItem, HelpSearchItem, HelpHowToItem})
        item->setEnabled(false);
    help->addSeparator();
    HelpAboutItem = AddItem(help, "ﾊﾞｰｼﾞｮﾝ情報(&A)...");

    // These two popups open from the download and upload tool buttons. The program items in them
    // are wired together with RunSendItem and RunUpLoadMailBox.
    PopupMenu2 = new QMenu(this);
    btnPopupDownLoadProgram = PopupMenu2->addAction("ﾌﾟﾛｸﾞﾗﾑのﾀﾞｳﾝﾛｰﾄﾞ");
    btnPopupDownLoad = PopupMenu2->addAction("内部変数のﾀﾞｳﾝﾛｰﾄﾞ");
    btnPopupDownLoadCamData = PopupMenu2->addAction("ｶﾑﾃﾞｰﾀのﾀﾞｳﾝﾛｰﾄﾞ");
    btnPopupDownLoadCorrectData = PopupMenu2->addAction("補正ﾃﾞｰﾀのﾀﾞｳﾝﾛｰﾄﾞ");
    PopupMenu1 = new QMenu(this);
    btnPopupUpLoadProgram = PopupMenu1->addAction("ﾌﾟﾛｸﾞﾗﾑのｱｯﾌﾟﾛｰﾄﾞ");
    btnPopupUpLoad = PopupMenu1->addAction("内部変数のｱｯﾌﾟﾛｰﾄﾞ");
    btnPopupUpLoadLogData = PopupMenu1->addAction("ﾛｷﾞﾝｸﾞﾃﾞｰﾀのｱｯﾌﾟﾛｰﾄﾞ");
    btnPopupUpLoadCamData = PopupMenu1->addAction("ｶﾑﾃﾞｰﾀのｱｯﾌﾟﾛｰﾄﾞ");
    btnPopupUpLoadCorrectData = PopupMenu1->addAction("補正ﾃﾞｰﾀのｱｯﾌﾟﾛｰﾄﾞ");
}

void TfrmEdit::BuildTools(QWidget* bar) {
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(1);
    const std::pair<QString, QAction*> speedButtons[] = {
        {"新規作成", FileNewItem}, {"開く", FileOpenItem},     {"上書き保存", FileSaveItem},
        {"閉じる", FileCloseItem}, {"印刷", FilePrintItem},    {"切り取り", EditCutItem},
        {"ｺﾋﾟｰ", EditCopyItem},    {"貼り付け", EditPasteItem}};
    for (const auto& [caption, item] : speedButtons) {
        QToolButton* button = SpeedButton(bar, caption);
        // Each speed button triggers its menu action, so the button and the menu item run one
        // handler.
        connect(button, &QToolButton::clicked, item, &QAction::trigger);
        layout->addWidget(button);
    }
    layout->addSpacing(8);
    btnSendToKaso = ToolButton(bar, "ﾀﾞｳﾝﾛｰﾄﾞ", "ＫＡＳＯに送る");
    btnSendToKaso->setMenu(PopupMenu2);
    // InstantPopup opens the menu on any click; the button has no action of its own.
    btnSendToKaso->setPopupMode(QToolButton::InstantPopup);
    btnUpload = ToolButton(bar, "ｱｯﾌﾟﾛｰﾄﾞ", "ＫＡＳＯのデータをアップロード");
    btnUpload->setMenu(PopupMenu1);
    btnUpload->setPopupMode(QToolButton::InstantPopup);
    btnMailC = ToolButton(bar, "ｺﾝﾊﾟｲﾙ", "現在のﾌｧｲﾙをｺﾝﾊﾟｲﾙ");
    for (QToolButton* button : {btnSendToKaso, btnUpload, btnMailC})
        layout->addWidget(button);
    // The stretch keeps the buttons packed to the left.
    layout->addStretch();
}

// One tab per slot is made up front with no caption, so a document's slot is its tab index; the
// tabs of unused slots are hidden.
void TfrmEdit::BuildPanes() {
    for (int slot = 0; slot < kMaxDocuments; ++slot)
        pgeEdit->addTab(QString());
    // Tabs are sized to their captions instead of sharing the bar's width.
    pgeEdit->setExpanding(false);

    const int factor = ui::DpiFactor(*this);
    QFont font(ui::kMonospaceFont);
    font.setStyleHint(QFont::Monospace);
    font.setPointSize(9);
    font = ui::FontInPixels(font, factor);
    memMain2->setFont(font);
    memMain2->setUndoRedoEnabled(true);
    memMain2->SetRowNumbersShown(true);
    memMain2->SetRulerShown(true);
    memMain2->SetMarksShown(true);

    // The gutter is disabled and read-only. Its colours are set for all three palette groups, so
    // being disabled does not grey it differently from an active pane.
    memMain->setReadOnly(true);
    memMain->setEnabled(false);
    memMain->setFrameShape(QFrame::NoFrame);
    QPalette gutter = memMain->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        gutter.setColor(group, QPalette::Base, QColor(192, 192, 192));
        gutter.setColor(group, QPalette::Text, ui::WindowTextColor());
    }
    memMain->setPalette(gutter);

    // The collecting table stays hidden and disabled until a program upload shows it;
    // EndProgramUpload hides it again.
    memUploadData->setEnabled(false);
    memUploadData->hide();

    memSub->setReadOnly(true);
    memSub->setUndoRedoEnabled(false); // replies and status lines: nothing to undo
    memSub->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont replyFont(ui::kProportionalFont);
    replyFont.setPointSize(9);
    memSub->setFont(ui::FontInPixels(replyFont, factor));
    memSub->setMinimumHeight(factor * kReplyPaneHeight);

    for (int panel = 0; panel < 3; ++panel) {
        panels_[panel] = new QLabel(StatusBar1);
        panels_[panel]->setFixedWidth(factor * kPanelWidth);
        StatusBar1->addWidget(panels_[panel]);
    }
    // Panel 0 holds the caret position, aligned right; panel 2 starts with kInsertText.
    panels_[0]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetPanelText(2, kInsertText);
    ApplyPaneFont(font);
}

void TfrmEdit::WireHandlers() {
    const std::pair<QAction*, void (TfrmEdit::*)()> commands[] = {
        {FileNewItem, &TfrmEdit::FileNew},         {FileOpenItem, &TfrmEdit::FileOpen},
        {FileSaveItem, &TfrmEdit::FileSave},       {FileSaveAsItem, &TfrmEdit::FileSaveAs},
        {FileCloseItem, &TfrmEdit::FileClose},     {FilePrintSetupItem, &TfrmEdit::FilePrintSetup},
        {FilePrintItem, &TfrmEdit::FilePrint},     {FileExitItem, &TfrmEdit::FileExit},
        {EditUndoItem, &TfrmEdit::EditUndo},       {EditCutItem, &TfrmEdit::EditCut},
        {EditCopyItem, &TfrmEdit::EditCopy},       {EditPasteItem, &TfrmEdit::EditPaste},
        {FindSearch, &TfrmEdit::FindSearchClick},  {FindReplace, &TfrmEdit::FindReplaceClick},
        {FontName, &TfrmEdit::FontNameClick},      {RunCompileItem, &TfrmEdit::btnMailCClick},
        {RunCompileKey, &TfrmEdit::btnMailCClick}, {HelpAboutItem, &TfrmEdit::HelpAbout}};
    // The init-capture copies the member pointer, because a C++17 lambda cannot capture a
    // structured binding directly.
    for (const auto& [item, handler] : commands)
        ui::Connect(item, &QAction::triggered, this,
                    [this, handler = handler] { (this->*handler)(); });
    ui::Connect(btnMailC, &QToolButton::clicked, this, [this] { btnMailCClick(); });
    // ShowTab and ActivateTab set tabsByCode_ around their changes, so only the user's tab clicks
    // reach pgeEditChange.
    ui::Connect(pgeEdit, &QTabBar::currentChanged, this, [this](int index) {
        if (!tabsByCode_) pgeEditChange(index);
    });
    // Moving the splitter resizes the editor pane, so the same update runs as after a window
    // resize.
    ui::Connect(Splitter1, &QSplitter::splitterMoved, this, [this] { memMain2Change(this); });

    memMain2->OnKeyDown = [this](const ui::EditorPane::Key& key) { memMain2KeyDown(key); };
    memMain2->OnKeyUp = [this](const ui::EditorPane::Key& key) { memMain2KeyUp(key); };
    memMain2->OnMouseDown = [this] { memMain2MouseDown(); };
    memMain2->OnTopRowChange = [this] { memMain2TopRowChange(); };
    memMain2->OnMouseWheel = [this](int delta) { return EditorWindowProc(delta); };
    // The pane takes its size when the window is laid out as it shows, after the window's own
    // resize: the scroll bars follow the room it has then.
    memMain2->OnResize = [this] { UpdateScrollBars(); };
    // The user's edit is marked before memMain2Change runs.
    memMain2->OnChange = [this] {
        MarkModifiedByUser();
        memMain2Change(memMain2);
    };

    FindDialog->OnFind = [this] { FindDialogFind(); };
    ReplaceDialog->OnFind = [this] { ReplaceDialogFind(); };
    ReplaceDialog->OnReplace = [this] { ReplaceDialogReplace(); };

    // Tag counts ticks; a wait resets it to 0 and runs until it reaches its count. Five ticks of
    // Timer2 are about 50 ms, and the 10-tick clear pause on Timer1 is about one second.
    connect(Timer1, &QTimer::timeout, this, [this] { ++Timer1->Tag; });
    connect(Timer2, &QTimer::timeout, this, [this] { ++Timer2->Tag; });
}

// The same font goes to the gutter, the editor and the collecting table, so their rows line up.
void TfrmEdit::ApplyPaneFont(const QFont& font) {
    for (ui::EditorPane* pane : {memMain, memMain2, memUploadData})
        pane->setFont(ui::FontInPixels(font, ui::DpiFactor(*this)));
    const int width = memMain2->CharWidth();
    // Tab stops fall every 8 character widths.
    for (ui::EditorPane* pane : {memMain2, memUploadData})
        pane->setTabStopDistance(8 * width);
    // The designed margins, at the screen's factor like the font.
    const int factor = ui::DpiFactor(*this);
    // With a character width of 7 at factor 1, the gutter is 5*7+8 = 43 pixels and the text begins
    // at 47.
    gutterWidth_ = 5 * width + 8 * factor;
    memMain2->SetLeftMargin(gutterWidth_ + 4 * factor);
    LayOutGutter();
}

void TfrmEdit::LayOutGutter() {
    // The gutter stands in the pane's left margin, row for row beside the text; the collecting
    // table covers the text area right of it.
    const QRect margin = memMain2->LeftMarginRect();
    memMain->setGeometry(margin.left(), margin.top(), gutterWidth_, margin.height());
    const int tableLeft = margin.left() + gutterWidth_;
    const int tableRight = memMain2->width() - memMain2->frameWidth();
    // The table's width is clamped at 0 when the pane is narrower than the gutter.
    memUploadData->setGeometry(tableLeft, margin.top(), std::max(0, tableRight - tableLeft),
                               margin.height());
    // The gutter scrolls with the editor, so its row numbers stay beside their rows.
    memMain->SetTopRow(memMain2->TopRow());
}

// The document on screen counts by the pane's own flag, the others by a DocModified entry of 1.
// StartProgramUpload moves the pane's flag into that entry before it opens the upload document.
bool TfrmEdit::HasUnsavedDocuments() const {
    return memMain2->Modified() ||
           std::any_of(DocModified.begin(), DocModified.end(), [](int m) { return m == 1; });
}

QString TfrmEdit::PanelText(int panel) const {
    return panels_.at(panel)->text();
}

void TfrmEdit::SetPanelText(int panel, const QString& text) {
    panels_.at(panel)->setText(text);
}

QString TfrmEdit::TabCaption(int slot) const {
    return pgeEdit->tabText(slot);
}

void TfrmEdit::SetTabCaption(int slot, const QString& caption) {
    pgeEdit->setTabText(slot, caption);
}

void TfrmEdit::ShowTab(int slot, bool visible) {
    tabsByCode_ = true;
    pgeEdit->setTabVisible(slot, visible);
    tabsByCode_ = false;
}

// activeTab_ is recorded here because the guard keeps pgeEditChange from running for this change.
void TfrmEdit::ActivateTab(int slot) {
    tabsByCode_ = true;
    pgeEdit->setCurrentIndex(slot);
    tabsByCode_ = false;
    activeTab_ = slot;
}

// The base class handles the event first, then the pane's layout is updated.
void TfrmEdit::resizeEvent(QResizeEvent* event) {
    ui::Form::resizeEvent(event);
    ui::RunGuarded([this] { memMain2Change(this); });
}

void TfrmEdit::FormActivate() {
    // The title names the axis that the main window's axis label shows.
    setWindowTitle(frmMain->lblAxis->text() + "軸の編集");
}

void TfrmEdit::FileExit() {
    close();
}

void TfrmEdit::FormClose() {
    // Either dialog may not exist, hence the null checks.
    if (frmUpload) frmUpload->close();
    // The download dialog goes with the editor, and a download with it: no text of a document
    // that is no longer open goes out.
    EndDataDownloadOf(downloadSlot_);
    if (frmDownload) frmDownload->close();
}

void TfrmEdit::AddReply(const QString& line) {
    // Each reply becomes its own line in the reply pane, marked as coming from the driver.
    memSub->appendPlainText("[KASO返信] " + line);
}

// The dialog has no parent and is deleted once its modal run returns; the global is then set back
// to null.
void TfrmEdit::HelpAbout() {
    frmHelpabout = new TfrmHelpabout(nullptr);
    frmHelpabout->ShowModal();
    delete frmHelpabout;
    frmHelpabout = nullptr;
}
