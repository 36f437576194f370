/*
 * Builds the Node dialog by hand with fixed pixel geometry. It has a text memo and two combo rows,
 * for accepting choices and for shape; SetNodeFieldsVisible shows or hides the rows and changes
 * the height. Every memo change passes through txtTextChanged, which keeps the text within the
 * single-byte rule and the length limit, putting back the last accepted text when a change fails.
 * SetText records both the given text and how the memo shows it, so GetText can hand back the
 * original. Closing with OK goes through done and FormCloseQuery, which keeps the dialog open for
 * a blank text.
 */
#include "AddNodeFormUnit.h"

#include <AnsiPlainTextEdit.h>
#include <HelpSystem.h>
#include <OXAMessageDialog.h>
#include <StoredText.h>
#include <TreeNodeImages.h>

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int ClientWidth = 429;
constexpr int HeightWithNodeFields = 185;
constexpr int HeightWithoutNodeFields = 130;
// Help topics for the text memo: the first when the node rows are shown, the second when they are
// hidden.
constexpr int TextHelp = 542;
constexpr int TextHelpWithoutNodeFields = 543;

// Shape names in index order. TreeNodeImages' pictures are matched by position, and a missing
// picture gives an empty icon.
const char *const ShapeNames[] = {"Root", "Root", "Category", "Category", "Child", "Child", "Folder"};

} // namespace

TAddNodeForm::TAddNodeForm(QWidget *parent)
    : TUIStateForm(parent)
{
    setObjectName(u"AddNodeForm"_s);
    QFont dialogFont(u"Tahoma"_s);
    dialogFont.setPixelSize(11);
    setFont(dialogFont);
    createControls();
    // Also runs layoutControls, so the dialog has its size from the start.
    SetNodeFieldsVisible(true);
}

void TAddNodeForm::createControls()
{
    stText = new QLabel(u"&Text:"_s, this);
    txtText = new AnsiPlainTextEdit(this);
    txtText->setObjectName(u"txtText"_s);
    txtText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtText->setTabChangesFocus(true);
    // The filter turns Enter and Esc in the memo into accept and reject.
    txtText->installEventFilter(this);
    stText->setBuddy(txtText);
    txtText->SetAllowedLength(m_allowedLength);
    connect(txtText, &QPlainTextEdit::textChanged, this, &TAddNodeForm::txtTextChanged);

    stCanAcceptNode = new QLabel(u"&Allow accept choices:"_s, this);
    cbCanAcceptNode = new QComboBox(this);
    cbCanAcceptNode->setObjectName(u"cbCanAcceptNode"_s);
    // GetCanAccept and SetCanAccept rely on "True" being index 0.
    cbCanAcceptNode->addItems({u"True"_s, u"False"_s});
    stCanAcceptNode->setBuddy(cbCanAcceptNode);

    stImage = new QLabel(u"&Shape:"_s, this);
    cbNodeImage = new QComboBox(this);
    cbNodeImage->setObjectName(u"cbNodeImage"_s);
    const QList<QPixmap> pictures = TreeNodeImages();
    for (int i = 0; i < int(std::size(ShapeNames)); ++i)
        cbNodeImage->addItem(i < pictures.size() ? QIcon(pictures[i]) : QIcon(), QString::fromLatin1(ShapeNames[i]));
    stImage->setBuddy(cbNodeImage);

    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    HelpSystem::setHelpContext(cbCanAcceptNode, 541);
    HelpSystem::setHelpContext(cbNodeImage, 544);
    HelpSystem::setHelpContext(cmdOK, 400);
    HelpSystem::setHelpContext(cmdCancel, 401);
}

void TAddNodeForm::layoutControls()
{
    const int height = m_nodeFieldsVisible ? HeightWithNodeFields : HeightWithoutNodeFields;
    setFixedSize(ClientWidth, height);
    stText->setGeometry(8, 8, 200, 16);
    txtText->setGeometry(8, 26, ClientWidth - 16, 56);
    stCanAcceptNode->setGeometry(8, 94, 150, 21);
    cbCanAcceptNode->setGeometry(160, 92, ClientWidth - 168, 21);
    stImage->setGeometry(8, 121, 150, 21);
    cbNodeImage->setGeometry(160, 119, ClientWidth - 168, 21);
    // The buttons sit 33 px above the bottom, so they follow the height: at 152 with the rows
    // shown, at 97 with them hidden.
    const int buttonTop = height - 33;
    cmdCancel->setGeometry(ClientWidth - 8 - 75, buttonTop, 75, 25);
    // OK sits 6 px to the left of Cancel.
    cmdOK->setGeometry(ClientWidth - 8 - 75 - 6 - 75, buttonTop, 75, 25);
}

QString TAddNodeForm::GetText() const
{
    const QString shown = txtText->toPlainText();
    // Both branches are trimmed. A given text holding "\r\n" that the memo shows as one break
    // comes back with "\r\n" as long as the memo is untouched.
    return (shown == m_shownGivenText ? m_givenText : shown).trimmed();
}

void TAddNodeForm::SetText(const QString &text)
{
    // The limit is 250, or the given text's length when that is longer: a 300-character text sets
    // the limit to 300.
    m_allowedLength = std::max<qsizetype>(MaxTextLength, text.size());
    txtText->SetAllowedLength(m_allowedLength);
    // Set before setPlainText, because the textChanged that setPlainText fires falls back to this
    // value when the check fails.
    m_lastAcceptedText = text;
    txtText->setPlainText(text);
    txtText->moveCursor(QTextCursor::End);
    m_givenText = text;
    // Read back after showing, since the memo may store the text differently.
    m_shownGivenText = txtText->toPlainText();
}

bool TAddNodeForm::GetCanAccept() const
{
    return cbCanAcceptNode->currentIndex() == 0;
}

void TAddNodeForm::SetCanAccept(bool value)
{
    cbCanAcceptNode->setCurrentIndex(value ? 0 : 1);
}

int TAddNodeForm::GetShape() const
{
    return cbNodeImage->currentIndex();
}

void TAddNodeForm::SetShape(int shape)
{
    // An index out of range falls back to 0, "Root".
    cbNodeImage->setCurrentIndex(shape >= 0 && shape < cbNodeImage->count() ? shape : 0);
}

void TAddNodeForm::SetNodeFieldsVisible(bool value)
{
    m_nodeFieldsVisible = value;
    stCanAcceptNode->setVisible(value);
    cbCanAcceptNode->setVisible(value);
    stImage->setVisible(value);
    cbNodeImage->setVisible(value);
    HelpSystem::setHelpContext(txtText, value ? TextHelp : TextHelpWithoutNodeFields);
    layoutControls();
}

void TAddNodeForm::txtTextChanged()
{
    // The memo takes at most 250 characters (or the longer text it was given), all of them in the
    // stored code page, composed however they came: a person's changes are checked as they come
    // (AnsiPlainTextEdit), so Undo goes on from them; a change made by the program is put right
    // here.
    const QString text = txtText->toPlainText();
    const int caret = txtText->textCursor().position();
    // If the check gives nothing, or a text past the limit, the last accepted text is put back
    // with the caret where it was.
    const std::optional<QString> taken = TextForSingleByteField(text, FieldLines::Many);
    if (taken && taken->size() <= m_allowedLength) {
        m_lastAcceptedText = *taken;
        if (*taken != text)
            showText(*taken, text.left(caret).normalized(QString::NormalizationForm_C).size());
        return;
    }
    showText(m_lastAcceptedText, caret);
}

void TAddNodeForm::showText(const QString &text, qsizetype caret)
{
    // Blocks textChanged so that putting the text back does not re-enter txtTextChanged.
    const QSignalBlocker blocker(txtText);
    txtText->setPlainText(text);
    QTextCursor cursor = txtText->textCursor();
    // The caret is clamped to the new text's length.
    cursor.setPosition(int(std::min(caret, text.size())));
    txtText->setTextCursor(cursor);
}

bool TAddNodeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtText && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Returning true keeps the memo from inserting a line break.
            accept();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return TUIStateForm::eventFilter(watched, event);
}

bool TAddNodeForm::FormCloseQuery()
{
    if (!GetText().isEmpty())
        return true;
    // Clears any blanks left behind so the memo shows as empty.
    txtText->clear();
    WarningBox(this, u"You must enter text."_s);
    if (txtText->isVisible() && txtText->isEnabled())
        txtText->setFocus();
    return false;
}

void TAddNodeForm::done(int result)
{
    // Only OK is checked; Cancel and Esc close whatever the text.
    if (result == Accepted && !FormCloseQuery())
        return;
    TUIStateForm::done(result);
}
