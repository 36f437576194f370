#include "PlaceholderFrame.h"

#include "FrameCollection.h"

#include <OXAMain.h>
#include <OXAUtils.h>

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

QString itemText(DocumentItem *item)
{
    // Tried in the order question, question set, exam; a question is shown from 1, so Index 0
    // reads "Question 1 (type)". Any other item gives empty text.
    if (auto *question = dynamic_cast<TQuestion *>(item))
        return u"Question "_s + QString::number(question->Index() + 1) + u" ("_s
            + GetQuestionTypeName(question->QuestionType()) + u")"_s;
    if (auto *block = dynamic_cast<TQuestionSet *>(item))
        return block->Caption();
    if (auto *exam = dynamic_cast<TExam *>(item))
        return u"Exam "_s + exam->Letter();
    return QString();
}

} // namespace

PlaceholderFrame::PlaceholderFrame(const QString &caption, const IFrameDocumentState &document, QWidget *parent)
    : QWidget(parent)
    , m_document(document)
    , m_caption(new QLabel(caption, this))
    , m_itemLabel(new QLabel(this))
{
    setObjectName(u"PlaceholderFrame"_s);
    setAutoFillBackground(true);
    QFont font = m_caption->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    m_caption->setFont(font);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(m_caption);
    layout->addWidget(m_itemLabel);
    layout->addStretch(1);
}

void PlaceholderFrame::SetVisible(bool value)
{
    // On first showing, the frame fills its parent's contents rect; when it is already visible or
    // has no parent, its geometry stays.
    if (value && !isVisible() && parentWidget())
        setGeometry(parentWidget()->contentsRect());
    setVisible(value);
}

quint8 PlaceholderFrame::GetActivePage() const
{
    return m_document.DocumentActivePage();
}

bool PlaceholderFrame::GetShowAnswer() const
{
    return m_document.DocumentShowAnswer();
}

void PlaceholderFrame::LoadItem(DocumentItem *item)
{
    // The item is only stored for LoadedItem; nothing of it is written back.
    m_item = item;
    m_itemLabel->setText(itemText(item));
}

void PlaceholderFrame::ClearItem()
{
    m_item = nullptr;
    m_itemLabel->clear();
}
