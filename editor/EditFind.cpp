/*
 * Builds the find and replace dialogs and runs their searches in the editor's main pane. Each
 * dialog lays its controls on a grid, fixes itself at a 96-dpi design size scaled to the screen,
 * enables its action buttons only while the find box holds text, and runs whatever handler it
 * holds (OnFind, OnReplace) under a guard when a button is clicked. TfrmEdit's handlers read a
 * dialog's boxes and options and search memMain2. A replace with ReplaceAll set makes one pass
 * over the whole document; otherwise it replaces the selected match and marks the current document
 * modified.
 */
#include "EditFind.h"

#include "UnitEdit.h"
#include "ui/CarriedText.h"
#include "ui/Dialogs.h"
#include "ui/DpiScaling.h"
#include "ui/Guard.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>

namespace {

// The sizes the dialogs' contents take at 96 dpi.
constexpr QSize kFindDesignedSize(471, 138);
constexpr QSize kReplaceDesignedSize(365, 127);

// A dialog of fixed size laid out as at 96 dpi, at the screen's factor times that design
// whoever scales: a layout at the screen's resolution would place and size the controls by their
// measures there, which are not the design's times the factor.
void FixAtDesignedSize(QDialog& dialog, QSize designed) {
    // The design size is set before the two scaling steps, so the dialog and its controls are both
    // scaled from the 96-dpi measures.
    dialog.setFixedSize(designed);
    ui::KeepDesignedLayout(dialog);
    ui::ScaleToDpi(dialog);
    ui::ScaleControlsToDpi(dialog);
}

// The action buttons act only while there is a text to find.
void EnableWithText(QLineEdit* text, std::initializer_list<QPushButton*> buttons) {
    // The buttons start disabled because the box starts empty, and textChanged fires only once its
    // text changes.
    for (QPushButton* button : buttons)
        button->setEnabled(false);
    QObject::connect(text, &QLineEdit::textChanged, text,
                     [buttons = std::vector(buttons)](const QString& t) {
                         for (QPushButton* button : buttons)
                             button->setEnabled(!t.isEmpty());
                     });
}

// A label whose mnemonic takes the focus to its box; a label with none to go to would show the
// "&" itself.
QLabel* BoxLabel(const QString& caption, QLineEdit* box) {
    // The label gets the box's parent, which is the dialog here because each box is created with
    // the dialog as its parent.
    auto* label = new QLabel(caption, box->parentWidget());
    label->setBuddy(box);
    return label;
}

void Call(const std::function<void()>& handler) {
    if (handler) ui::RunGuarded(handler);
}

} // namespace

TFindDialog::TFindDialog(QWidget* parent)
    : QDialog(parent), edtFind(new QLineEdit(this)), rbUp(new QRadioButton("上へ(&U)", this)),
      rbDown(new QRadioButton("下へ(&D)", this)),
      chkMatchCase(new QCheckBox("大文字と小文字を区別する(&C)", this)),
      chkWholeWord(new QCheckBox("単語単位で探す(&W)", this)),
      btnFindNext(new QPushButton("次を検索(&F)", this)),
      btnCancel(new QPushButton("キャンセル", this)) {
    setWindowTitle("検索");
    // Down is checked from the start, so Options reports a forward search until the user picks Up.
    rbDown->setChecked(true);
    auto* direction = new QGroupBox("検索する方向", this);
    auto* directionLayout = new QHBoxLayout(direction);
    directionLayout->addWidget(rbUp);
    directionLayout->addWidget(rbDown);
    auto* layout = new QGridLayout(this);
    layout->addWidget(BoxLabel("検索する文字列(&N):", edtFind), 0, 0);
    layout->addWidget(edtFind, 0, 1);
    layout->addWidget(btnFindNext, 0, 2);
    layout->addWidget(chkWholeWord, 1, 0, 1, 2);
    layout->addWidget(btnCancel, 1, 2);
    layout->addWidget(chkMatchCase, 2, 0);
    layout->addWidget(direction, 2, 1);
    FixAtDesignedSize(*this, kFindDesignedSize);
    EnableWithText(edtFind, {btnFindNext});
    ui::RefuseEmptyPastes(edtFind);
    // As the default button, Find Next is what Enter presses while the focus is in a box.
    btnFindNext->setDefault(true);
    connect(btnFindNext, &QPushButton::clicked, this, [this] { Call(OnFind); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

ui::EditorPane::SearchOptions TFindDialog::Options() const {
    return {rbDown->isChecked(), chkMatchCase->isChecked(), chkWholeWord->isChecked()};
}

TReplaceDialog::TReplaceDialog(QWidget* parent)
    : QDialog(parent), edtFind(new QLineEdit(this)), edtReplace(new QLineEdit(this)),
      chkMatchCase(new QCheckBox("大文字と小文字を区別する(&C)", this)),
      chkWholeWord(new QCheckBox("単語単位で探す(&W)", this)),
      btnFindNext(new QPushButton("次を検索(&F)", this)),
      btnReplace(new QPushButton("置換して次に(&R)", this)),
      btnReplaceAll(new QPushButton("すべて置換(&A)", this)),
      btnCancel(new QPushButton("キャンセル", this)) {
    setWindowTitle("置換");
    auto* layout = new QGridLayout(this);
    layout->addWidget(BoxLabel("検索する文字列(&N):", edtFind), 0, 0);
    layout->addWidget(edtFind, 0, 1);
    layout->addWidget(btnFindNext, 0, 2);
    layout->addWidget(BoxLabel("置換後の文字列(&P):", edtReplace), 1, 0);
    layout->addWidget(edtReplace, 1, 1);
    layout->addWidget(btnReplace, 1, 2);
    layout->addWidget(chkWholeWord, 2, 0, 1, 2);
    layout->addWidget(btnReplaceAll, 2, 2);
    layout->addWidget(chkMatchCase, 3, 0, 1, 2);
    layout->addWidget(btnCancel, 3, 2);
    FixAtDesignedSize(*this, kReplaceDesignedSize);
    EnableWithText(edtFind, {btnFindNext, btnReplace, btnReplaceAll});
    for (QLineEdit* box : {edtFind, edtReplace})
        ui::RefuseEmptyPastes(box);
    btnFindNext->setDefault(true);
    connect(btnFindNext, &QPushButton::clicked, this, [this] { Call(OnFind); });
    connect(btnReplace, &QPushButton::clicked, this, [this] {
        // Cleared explicitly so that a single replace never acts as a replace-all.
        ReplaceAll = false;
        Call(OnReplace);
    });
    connect(btnReplaceAll, &QPushButton::clicked, this, [this] {
        ReplaceAll = true;
        Call(OnReplace);
        // Reset after the call, so ReplaceAll is true only while that one OnReplace runs.
        ReplaceAll = false;
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::close);
}

ui::EditorPane::SearchOptions TReplaceDialog::Options() const {
    // This dialog has no direction choice, so its searches always go forward.
    return {true, chkMatchCase->isChecked(), chkWholeWord->isChecked()};
}

void TfrmEdit::FindSearchClick() {
    FindDialog->show();
    FindDialog->raise();
}

void TfrmEdit::FindReplaceClick() {
    ReplaceDialog->show();
    ReplaceDialog->raise();
}

void TfrmEdit::ShowNotFound() {
    ui::ShowMessage("検索文字列は見つかりませんでした。", "情報", ui::MsgIcon::Information);
}

void TfrmEdit::FindDialogFind() {
    // When Search returns false, the user gets the not-found box, and the focus stays where it
    // was.
    if (!memMain2->Search(FindDialog->edtFind->text(), FindDialog->Options())) {
        ShowNotFound();
        return;
    }
    memMain2->setFocus();
    UpdateCaretPanel();
}

void TfrmEdit::ReplaceDialogFind() {
    if (!memMain2->Search(ReplaceDialog->edtFind->text(), ReplaceDialog->Options())) {
        ShowNotFound();
        return;
    }
    memMain2->setFocus();
    UpdateCaretPanel();
}

void TfrmEdit::ReplaceDialogReplace() {
    const QString findText = ReplaceDialog->edtFind->text();
    const QString replaceText = ReplaceDialog->edtReplace->text();
    // The buttons are disabled while the find box is empty, so this only guards a direct call.
    if (findText.isEmpty()) return;
    if (ReplaceDialog->ReplaceAll) {
        ReplaceAll(findText, replaceText);
        return;
    }
    // A match that a previous find has selected is replaced first.
    if (!memMain2->Search(findText, ReplaceDialog->Options(), true)) {
        ShowNotFound();
        return;
    }
    memMain2->setFocus();
    // This replaces the selection that the Search just above made, which is the matched text.
    memMain2->SetSelText(replaceText);
    // The panel and the modified flag are set by hand because the replace does not go through the
    // path that marks an edit.
    SetPanelText(1, kModifiedText);
    DocModified[CurrentDoc] = 1;
    UpdateCaretPanel();
}

void TfrmEdit::ReplaceAll(const QString& findText, const QString& replaceText) {
    // One pass in text order, going on after each inserted text, so a replacement that contains
    // the text found is not found again.
    QTextDocument* document = memMain2->document();
    QTextCursor edit(document);
    // The edit block makes the whole pass a single undo step.
    edit.beginEditBlock();
    // Matches are found case-sensitively and from the start of the document, whatever the caret's
    // place.
    QTextCursor found = document->find(findText, 0, QTextDocument::FindCaseSensitively);
    bool replaced = false;
    while (!found.isNull()) {
        edit.setPosition(found.selectionStart());
        edit.setPosition(found.selectionEnd(), QTextCursor::KeepAnchor);
        edit.insertText(replaceText);
        replaced = true;
        // Searching resumes after the inserted text. For example, with "a" replaced by "aa" in
        // "ab", the match at 0–1 becomes "aa" and the next search starts at 2, so the result is
        // "aab".
        found = document->find(findText, edit.position(), QTextDocument::FindCaseSensitively);
    }
    edit.endEditBlock();
    // With no match, the focus, the caret and the modified flag are left as they were, and no
    // not-found box is shown.
    if (replaced) {
        memMain2->setFocus();
        memMain2->setTextCursor(edit);
        SetPanelText(1, kModifiedText);
        DocModified[CurrentDoc] = 1;
    }
    UpdateCaretPanel();
}
