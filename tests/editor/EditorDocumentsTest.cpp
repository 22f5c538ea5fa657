// The editor's documents: tabs and slots, new, open, save, save as, close and the window's close,
// with the files on disk.
#include "EditorTestFixture.h"

#include "editor/EditFind.h"
#include "shell/UnitMain.h"
#include "ui/Codec.h"
#include "ui/Wait.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

namespace {

using ui::MsgResult;

TEST_F(EditorTest, FirstDocumentSavesUnderItsBareNameAsShiftJisWithCrLf) {
    // A fresh editor has one document in slot 0, so only bit 0 of UsedSlots is set and tab 1 is
    // hidden.
    EXPECT_EQ(frmEdit->TabCaption(0), "新規ﾌｧｲﾙ");
    EXPECT_EQ(frmEdit->DocFileName[0], "新規ﾌｧｲﾙ");
    EXPECT_FALSE(frmEdit->pgeEdit->isTabVisible(1));
    EXPECT_EQ(frmEdit->UsedSlots, 1);

    // A typed "\r" acts as Enter. The save below writes CR LF between the rows and another one
    // after the last row.
    TypeText("A=(1) 'ｶﾅ漢字\rB");
    EXPECT_EQ(frmEdit->DocModified[0], 1);
    EXPECT_EQ(frmEdit->PanelText(1), "変更あり");
    EXPECT_TRUE(frmEdit->HasUnsavedDocuments());

    frmEdit->FileSaveItem->trigger();
    // Unlike later new documents, the first one is written under its caption as a bare name,
    // relative to the working folder.
    EXPECT_EQ(ReadFile("新規ﾌｧｲﾙ"), ui::cp932::Encode("A=(1) 'ｶﾅ漢字\r\nB\r\n"));
    EXPECT_EQ(frmEdit->DocModified[0], 0);
    EXPECT_EQ(frmEdit->PanelText(1), "");
    EXPECT_FALSE(frmEdit->HasUnsavedDocuments());
}

// A second new document has the same caption as the first, yet saving it is refused with a message
// instead of writing a file.
TEST_F(EditorTest, LaterNewDocumentRefusesToSaveWithoutAName) {
    frmEdit->FileNewItem->trigger();
    EXPECT_EQ(frmEdit->CurrentDoc, 1);
    EXPECT_EQ(frmEdit->TabCaption(1), "新規ﾌｧｲﾙ");
    // An unmodified new document shows a single blank in panel 1, not the empty text that a saved
    // document shows.
    EXPECT_EQ(frmEdit->PanelText(1), " ");
    TypeText("X");
    frmEdit->FileSaveItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(LastMessage().text, "ファイル名を変更して保存してください。");
    EXPECT_EQ(LastMessage().icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(frmEdit->DocModified[1], 1); // never reported as saved
    // The refused save leaves the folder with no files at all.
    EXPECT_EQ(QDir(workDir.path()).entryList(QDir::Files), QStringList());
}

// Slot 0 is reused only while untouched. The next open takes the lowest free slot, so UsedSlots
// becomes 0b11 = 3.
TEST_F(EditorTest, OpenReusesTheUntouchedFirstTabThenTakesNewSlots) {
    WriteFile("A.MB", "EV\r\n()SVON\r\n");
    WriteFile("B.dat", "1\n2"); // LF and no final line end are read alike
    Open("A.MB");
    EXPECT_EQ(frmEdit->CurrentDoc, 0);
    EXPECT_EQ(frmEdit->TabCaption(0), "A.MB");
    EXPECT_EQ(frmEdit->DocFileName[0], Path("A.MB"));
    EXPECT_EQ(PaneText(), "EV\n()SVON");
    // The gutter holds one five-character entry for each pane row.
    EXPECT_EQ(GutterRows(), QStringList({"     ", "    1"}));

    Open("B.dat");
    EXPECT_EQ(frmEdit->CurrentDoc, 1);
    EXPECT_EQ(frmEdit->pgeEdit->currentIndex(), 1);
    EXPECT_EQ(frmEdit->UsedSlots, 3);
    EXPECT_EQ(PaneText(), "1\n2");
    EXPECT_EQ(frmEdit->DocText[0], "EV\n()SVON");
    EXPECT_EQ(frmEdit->PanelText(1), " ");

    // Reopening a file that is already open is refused, and no slot is taken.
    Open("A.MB");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(LastMessage().text, "このﾌｧｲﾙは既に開かれています。");
    EXPECT_EQ(LastMessage().icon, ui::MsgIcon::None);
    EXPECT_EQ(frmEdit->UsedSlots, 3);

    // Saving writes CR LF after every line, the last one too.
    TypeText("0");
    // The cursor sits at the start of the opened text, so "0" lands before "1".
    frmEdit->FileSaveItem->trigger();
    EXPECT_EQ(ReadFile("B.dat"), "01\r\n2\r\n");
}

// A missing file, and what is no regular file (a FIFO without a writer, a folder, a device),
// which is not opened and so holds nothing up.
TEST_F(EditorTest, UnreadableFileTakesNoSlot) {
    // A FIFO with no writer would block a plain read. Finishing this loop shows that it is
    // rejected without being opened.
    ASSERT_EQ(::mkfifo(Path("fifo.MB").toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(Path("folder.MB")));
    for (const QString& path :
         {Path("missing.MB"), Path("fifo.MB"), Path("folder.MB"), QString("/dev/zero")}) {
        // The message list is cleared for each path, so every path must produce exactly one
        // message.
        messages.clear();
        // The fixture's file dialog returns chosenFile.
        chosenFile = path;
        frmEdit->FileOpenItem->trigger();
        ASSERT_EQ(messages.size(), 1u) << path.toStdString();
        EXPECT_EQ(LastMessage().text, "ファイルが見つかりませんでした。\n指定したファイル名が正し"
                                      "いかどうか確認してください。");
        EXPECT_EQ(LastMessage().icon, ui::MsgIcon::Exclamation);
        EXPECT_EQ(frmEdit->UsedSlots, 1);
        EXPECT_EQ(frmEdit->TabCaption(0), "新規ﾌｧｲﾙ");
        EXPECT_EQ(frmEdit->DocFileName[0], "新規ﾌｧｲﾙ");
    }
}

TEST_F(EditorTest, EndOfFileMarkIsDroppedWithoutLosingText) {
    // The end-of-file mark follows a final CR LF here. In the second file it follows the last
    // character directly, and no text is lost in either case.
    WriteFile("dos.MB", "A\r\nB\r\n\x1A");
    Open("dos.MB");
    EXPECT_EQ(PaneText(), "A\nB");
    WriteFile("tight.MB", "A\r\nB\x1A");
    Open("tight.MB");
    EXPECT_EQ(PaneText(), "A\nB");
}

TEST_F(EditorTest, OpenAndSaveWithoutEditsWritesTheBytesThatWereRead) {
    // A byte-order mark, undefined bytes, codes that repeat a character, a lone lead byte, the
    // user-defined area and control characters.
    const QByteArray first("\xEF\xBB\xBF()A\x80\xED\x40\x87\x90\xFA\x5C\x81\xE0\r\n"
                           "\t\x81 \xFF\xFD\xFE\xA0\xF0\x40\x85\x40\r\n");
    // The explicit length of 12 keeps every byte after the leading NUL, which a length taken from
    // the C string would cut off.
    const QByteArray last("\x00\x01\x0C\x1B\x7F\x1A\x1A\x81\x5C\x5C\r\n", 12);
    // An empty row sits between the two parts.
    const QByteArray bytes = first + "\r\n" + last;
    WriteFile("K.MB", bytes);
    Open("K.MB");
    // Opening marks nothing as modified, so the save at 129 rewrites the same content.
    EXPECT_EQ(frmEdit->DocModified[0], 0);
    EXPECT_FALSE(frmEdit->HasUnsavedDocuments());
    frmEdit->FileSaveItem->trigger();
    EXPECT_TRUE(messages.empty());
    // Hex strings are compared so that a failure shows the differing bytes.
    EXPECT_EQ(ReadFile("K.MB").toHex(' ').toStdString(), bytes.toHex(' ').toStdString());

    // An edit keeps the codes of the characters it kept.
    frmEdit->memMain2->SetRowCol(0, 3); // after the byte-order mark's three bytes
    TypeText("X");
    frmEdit->FileSaveItem->trigger();
    // The expected bytes are the original ones with "X" inserted after the first three bytes.
    EXPECT_EQ(ReadFile("K.MB").toHex(' ').toStdString(),
              (first.left(3) + "X" + first.mid(3) + "\r\n" + last).toHex(' ').toStdString());

    // Line ends become CR LF and a final end-of-file mark goes, as documented.
    WriteFile("L.MB", "\x87\x90\n\x80\x1A");
    // Saving an unedited file still normalises it: an LF becomes CR LF and the trailing mark is
    // dropped.
    Open("L.MB");
    frmEdit->FileSaveItem->trigger();
    EXPECT_EQ(ReadFile("L.MB").toHex(' ').toStdString(),
              QByteArray("\x87\x90\r\n\x80\r\n").toHex(' ').toStdString());
}

// The editor writes the characters its pane shows, or nothing. A row that holds a character
// without a CP932 code (an emoji typed, a no-break space that a replace put in) refuses the save
// before the file is touched, naming the document, the row and the character; nothing is ever
// written as "?" or as a blank. Pasted or dropped, such a character is refused as it would
// enter the pane, which keeps what it had.
TEST_F(EditorTest, ACharacterWithoutACodeIsNeverWrittenChanged) {
    // Builds the expected refusal text. An empty place gives the paste and drop form, while a
    // place gives the save form, which names the document and row.
    const auto refusal = [](const QString& place, const QString& named) {
        return (place.isEmpty() ? "保存できない文字「" + named + "」が含まれています。"
                                : place + " に保存できない文字「" + named + "」があります。") +
               "\n入力内容を確認してください。";
    };
    WriteFile("P.MB", "AB\r\nC\r\n");
    Open("P.MB");
    frmEdit->memMain2->setFocus();
    frmEdit->memMain2->SetRowCol(0, 1);
    TypeText("x");
    // No key code exists for the emoji, so it is sent as key text alone.
    QTest::sendKeyEvent(QTest::Click, frmEdit->memMain2, Qt::Key_unknown, QString::fromUtf8("😀"),
                        Qt::NoModifier);
    ASSERT_EQ(PaneText(), QString::fromUtf8("Ax😀B\nC"));
    frmEdit->FileSaveItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, refusal("P.MB の 1行目", QString::fromUtf8("😀")));
    EXPECT_EQ(messages[0].caption, "入力エラー");
    EXPECT_EQ(ReadFile("P.MB"), "AB\r\nC\r\n");
    EXPECT_EQ(frmEdit->DocModified[0], 1);
    chosenFile = Path("Q.MB");
    messages.clear();
    fileDialogRuns = 0;
    frmEdit->FileSaveAsItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(fileDialogRuns, 0); // refused before a file is chosen
    EXPECT_FALSE(FileExists("Q.MB"));
    // A single Backspace removes the whole emoji, both UTF-16 code units.
    Press(Qt::Key_Backspace);
    ASSERT_EQ(PaneText(), "AxB\nC");

    // Each pair holds the pasted text and how the refusal names the character: invisible ones as
    // "U+" codes, the emoji as itself.
    const std::pair<QString, QString> pastes[] = {
        {QString("e") + QChar(0x0301), "U+0301"},
        {QString("1") + QChar(0x00A0) + "2", "U+00A0"},
        {QString::fromUtf8("X😀"), QString::fromUtf8("😀")},
    };
    // Each text is tried twice, once by Ctrl+V and once by a drop, and after each attempt the pane
    // must be unchanged.
    for (const auto& [pasted, named] : pastes) {
        SCOPED_TRACE(named.toStdString());
        messages.clear();
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keyClick(frmEdit->memMain2, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, refusal({}, named));
        EXPECT_EQ(PaneText(), "AxB\nC");

        messages.clear();
        QMimeData dropped;
        dropped.setText(pasted);
        // The drop point is the caret's centre, so any accepted text would land at the caret.
        const QPoint at = frmEdit->memMain2->cursorRect().center();
        // A drag-enter event is sent before the drop, in the order a real drag delivers them.
        QDragEnterEvent enter(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frmEdit->memMain2->viewport(), &enter);
        QDropEvent drop(at, Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frmEdit->memMain2->viewport(), &drop);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, refusal({}, named));
        EXPECT_EQ(PaneText(), "AxB\nC");
    }
    messages.clear();
    frmEdit->FileSaveItem->trigger();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(ReadFile("P.MB"), "AxB\r\nC\r\n");

    // A replace puts what its box holds into the pane; a no-break space stays itself there.
    frmEdit->FindReplace->trigger();
    frmEdit->ReplaceDialog->edtFind->setText("C");
    frmEdit->ReplaceDialog->edtReplace->setText(QString("C") + QChar(0x00A0) + "D");
    // Replace All places the no-break space in row 2, reaching the pane without a paste.
    frmEdit->ReplaceDialog->btnReplaceAll->click();
    frmEdit->ReplaceDialog->hide();
    ASSERT_EQ(PaneText(), QString("AxB\nC") + QChar(0x00A0) + "D");
    messages.clear();
    frmEdit->FileSaveItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, refusal("P.MB の 2行目", "U+00A0"));
    // The refused save leaves the file as it was last saved.
    EXPECT_EQ(ReadFile("P.MB"), "AxB\r\nC\r\n");
}

TEST_F(EditorTest, SixteenDocumentsRefuseNewAndOpen) {
    // Starts at 1 because slot 0 already holds the first document.
    for (int i = 1; i < TfrmEdit::kMaxDocuments; ++i)
        frmEdit->FileNewItem->trigger();
    // Sixteen slots in use set all sixteen bits: 0xFFFF.
    EXPECT_EQ(frmEdit->UsedSlots, 0xFFFF);
    EXPECT_TRUE(messages.empty());
    frmEdit->FileNewItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(LastMessage().text, "これ以上ﾌｧｲﾙを開けません。");
    EXPECT_EQ(LastMessage().icon, ui::MsgIcon::Exclamation);
    Open("any.MB");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(LastMessage().text, "これ以上ﾌｧｲﾙを開けません。");
    EXPECT_EQ(LastMessage().icon, ui::MsgIcon::None);
    EXPECT_EQ(fileDialogRuns, 0);
}

TEST_F(EditorTest, TabChangesBringBackEachTextExactly) {
    TypeText("A\rB");
    frmEdit->FileNewItem->trigger();
    TypeText("X=(1)\r");
    PickTab(0);
    EXPECT_EQ(frmEdit->CurrentDoc, 0);
    EXPECT_EQ(PaneText(), "A\nB");
    PickTab(1);
    EXPECT_EQ(PaneText(), "X=(1)\n");
    EXPECT_EQ(GutterRows(), QStringList({"    1", "     "}));
    EXPECT_EQ(frmEdit->PanelText(1), "変更あり");

    // Undo stays with its own document.
    frmEdit->EditUndoItem->trigger();
    EXPECT_EQ(PaneText(), "X=(1)\n");
    PickTab(0);
    frmEdit->EditUndoItem->trigger();
    EXPECT_EQ(PaneText(), "A\nB");
}

TEST_F(EditorTest, CloseAsksAndKeepsWorkOnCancel) {
    WriteFile("P.MB", "OLD\r\n");
    Open("P.MB");
    frmEdit->FileNewItem->trigger();
    PickTab(0);
    TypeText("NEW ");
    // Answer sets the reply that the next question box receives.
    Answer(MsgResult::Cancel);
    frmEdit->FileCloseItem->trigger();
    EXPECT_EQ(LastMessage().text, "このﾌｧｲﾙは保存されていません。 保存しますか？");
    EXPECT_EQ(LastMessage().buttons, ui::MsgButtons::YesNoCancel);
    EXPECT_EQ(PaneText(), "NEW OLD");

    Answer(MsgResult::No);
    // With No, the document is closed unsaved and the file keeps its old bytes.
    frmEdit->FileCloseItem->trigger();
    EXPECT_EQ(ReadFile("P.MB"), "OLD\r\n");
    // Tab 0 stays as an empty new document; the highest occupied slot becomes current.
    EXPECT_TRUE(frmEdit->pgeEdit->isTabVisible(0));
    EXPECT_EQ(frmEdit->TabCaption(0), "新規ﾌｧｲﾙ");
    // The closed tab 0 keeps its caption, but its file name becomes empty. A fresh editor instead
    // has 新規ﾌｧｲﾙ here.
    EXPECT_EQ(frmEdit->DocFileName[0], "");
    EXPECT_EQ(frmEdit->CurrentDoc, 1);
    EXPECT_EQ(frmEdit->pgeEdit->currentIndex(), 1);
}

TEST_F(EditorTest, TextTypedIntoClosedTabZeroSurvivesNewDocuments) {
    frmEdit->FileNewItem->trigger();
    PickTab(0);
    frmEdit->FileCloseItem->trigger();
    PickTab(0);
    TypeText("keep");
    frmEdit->FileNewItem->trigger();
    // Text typed into the closed tab 0 keeps the new document out of slot 0. It goes to slot 2
    // instead.
    EXPECT_EQ(frmEdit->CurrentDoc, 2);
    PickTab(0);
    EXPECT_EQ(PaneText(), "keep");
}

TEST_F(EditorTest, CloseWithYesSavesOrStaysWhenItCannot) {
    WriteFile("P.MB", "OLD\r\n");
    Open("P.MB");
    frmEdit->FileNewItem->trigger();
    TypeText("unnamed");
    frmEdit->FileCloseItem->trigger(); // Yes: no name, the close stops
    EXPECT_EQ(LastMessage().text, "ファイル名を変更して保存してください。");
    EXPECT_TRUE(frmEdit->pgeEdit->isTabVisible(1));
    EXPECT_EQ(PaneText(), "unnamed");

    PickTab(0);
    TypeText("NEW ");
    // With Yes, the named document is saved first and then closed, and slot 1 becomes current.
    frmEdit->FileCloseItem->trigger();
    EXPECT_EQ(ReadFile("P.MB"), "NEW OLD\r\n");
    EXPECT_EQ(frmEdit->CurrentDoc, 1);
    EXPECT_EQ(PaneText(), "unnamed");
    EXPECT_EQ(frmEdit->PanelText(1), "変更あり");
}

TEST_F(EditorTest, FailedSaveAsKeepsNameAndModifiedMark) {
    WriteFile("P.MB", "OLD\r\n");
    Open("P.MB");
    TypeText("X");
    // The missing folder makes the write fail, which must leave the old name, caption and modified
    // mark in place.
    chosenFile = Path("no-such-folder/Q.MB");
    frmEdit->FileSaveAsItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(LastMessage().icon, ui::MsgIcon::Error);
    EXPECT_EQ(frmEdit->DocFileName[0], Path("P.MB"));
    EXPECT_EQ(frmEdit->TabCaption(0), "P.MB");
    EXPECT_EQ(frmEdit->DocModified[0], 1);

    chosenFile = Path("Q.MB");
    frmEdit->FileSaveAsItem->trigger();
    EXPECT_EQ(ReadFile("Q.MB"), "XOLD\r\n");
    // Save As writes only the new file and leaves the old one untouched.
    EXPECT_EQ(ReadFile("P.MB"), "OLD\r\n");
    EXPECT_EQ(frmEdit->TabCaption(0), "Q.MB");
    EXPECT_EQ(frmEdit->DocModified[0], 0);
}

TEST_F(EditorTest, FailedSaveLeavesTheDocumentModified) {
    WriteFile("P.MB", "OLD\r\n");
    Open("P.MB");
    TypeText("X");
    QDir(workDir.path()).remove("P.MB");
    // A folder with the file's name makes the save fail without touching any document state.
    QDir(workDir.path()).mkdir("P.MB"); // the name is now taken by a folder
    frmEdit->FileSaveItem->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(LastMessage().icon, ui::MsgIcon::Error);
    EXPECT_EQ(frmEdit->DocModified[0], 1);
    EXPECT_EQ(frmEdit->PanelText(1), "変更あり");
}

TEST_F(EditorTest, WindowCloseSavesNamedDocumentsAndNamesTheOthers) {
    WriteFile("P.MB", "OLD\r\n");
    // Typing keeps slot 0, so P.MB opens in slot 1 and the unnamed document below takes slot 2.
    TypeText("first");
    Open("P.MB");
    TypeText("NEW ");
    frmEdit->FileNewItem->trigger();
    TypeText("unnamed");

    Answer(MsgResult::Cancel);
    // Cancel makes close() return false and keeps the window shown.
    EXPECT_FALSE(frmEdit->close());
    EXPECT_TRUE(frmEdit->isVisible());
    EXPECT_EQ(LastMessage().text, "保存されていないﾌｧｲﾙがあります。保存しますか？");

    // With Yes, every named document is saved and the unnamed one is reported as unsaved. The
    // window closes regardless.
    Answer(MsgResult::Yes);
    EXPECT_TRUE(frmEdit->close());
    EXPECT_FALSE(frmEdit->isVisible());
    EXPECT_EQ(ReadFile("新規ﾌｧｲﾙ"), "first\r\n");
    EXPECT_EQ(ReadFile("P.MB"), "NEW OLD\r\n");
    EXPECT_EQ(LastMessage().text, "新規ﾌｧｲﾙ(ファイル名)は保存されません。");
    EXPECT_EQ(frmEdit->DocModified[2], 1);
    EXPECT_EQ(PaneText(), "unnamed");
    EXPECT_TRUE(frmEdit->HasUnsavedDocuments());
}

TEST_F(EditorTest, QuittingWithUnsavedDocumentsAsksOnceAndSavesNothing) {
    const QString question = "編集画面にて保存されていないﾌｧｲﾙがあります。それでも終了しますか？";
    WriteFile("Q.MB", "()A\r\n");
    Open("Q.MB");
    TypeText("X");
    frmEdit->FileNewItem->trigger();
    TypeText("()B");
    // The main window is shown so that quitting goes through its close.
    frmMain->show();

    // Each message box here receives No.
    answer = MsgResult::No;
    EXPECT_FALSE(frmMain->close());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, question);
    EXPECT_FALSE(ui::QuitRequested());
    EXPECT_TRUE(frmEdit->Showing());
    EXPECT_TRUE(frmEdit->HasUnsavedDocuments());

    // Yes: the program's message loop ends, then its end deletes the windows.
    answer = MsgResult::Yes;
    // The close is queued so that it runs inside the event loop that exec() starts.
    QTimer::singleShot(0, frmMain, [] { frmMain->close(); });
    // If the loop never ends, this timer exits with code 1, so a hang fails the test instead of
    // blocking it.
    QTimer stuck; // ends a loop that did not end by itself
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    stuck.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(ui::QuitRequested());
    // The fixture's StopProgram is called once exec() has returned.
    StopProgram();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, question);
    EXPECT_EQ(ReadFile("Q.MB"), "()A\r\n");
    // Quitting with Yes saved nothing: the folder still holds only Q.MB, unchanged.
    EXPECT_EQ(QDir(workDir.path()).entryList(QDir::Files), QStringList({"Q.MB"}));
}

} // namespace
