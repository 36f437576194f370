/*
 * Fits the drop-and-connect edit frame and preview into the generic authoring frame. The base
 * calls buildEditor, writeBlocks and clearKindState, which go straight to the edit frame, and
 * buildKindItems binds the five kind items of the inspector to copies held in this frame. Edits
 * reach the base's modified state only through the edit frame's OnModified signal. Each inspector
 * change is applied to the edit frame, and then the preview is refreshed if it is shown.
 */
#include "DragNConnectFrameUnit.h"

#include "DragNConnectEditFrameUnit.h"
#include "QuestionTableEditor.h"

#include <CodePage.h>
#include <DragNConnectViewFrameUnit.h>
#include <OXAComponents.h>
#include <OXAQuestions.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QString collectionText(int count)
{
    // A count of zero or less gives "(empty)": 0 gives "(empty)", 3 gives "(collection)".
    return count < 1 ? u"(empty)"_s : u"(collection)"_s;
}

} // namespace

TDragNConnectFrame::TDragNConnectFrame(QWidget *parent)
    : QuestionAuthoringFrame(parent, {u"Question and Answer"_s, u"Preview"_s}, true)
    , m_editFrame(new TDragNConnectEditFrame(*oxaQuestion, this))
    , m_preview(new TDragNConnectViewFrame(this))
{
    setObjectName(u"DragNConnectFrame"_s);
    setBorderVariant(BorderVariant::ClientEdge);
    setEditorPage(m_editFrame);
    setPreview(m_preview);
    // A splitter moved on either page sets the pane height of both, and of the other frames.
    connect(m_editFrame, &TDragNConnectEditFrame::QuestionPaneHeightChanged, this, [this](int height) {
        m_preview->SetQuestionPaneHeight(height);
        Q_EMIT QuestionPaneHeightChanged(height);
    });
    connect(m_preview, &TDragNConnectViewFrame::QuestionPaneHeightChanged, this, [this](int height) {
        m_editFrame->SetQuestionPaneHeight(height);
        Q_EMIT QuestionPaneHeightChanged(height);
    });
    // Text edits reach the frame through the edit frame, like every canvas edit.
    disconnect(oxaQuestion, &QuestionTableEditor::CellChanged, this, nullptr);
    connect(m_editFrame, &TDragNConnectEditFrame::OnModified, this, [this] { markModified(); });
}

TDragNConnectFrame::~TDragNConnectFrame() = default;

TDropAndConnectQuestion *TDragNConnectFrame::question() const
{
    return static_cast<TDropAndConnectQuestion *>(Question());
}

bool TDragNConnectFrame::acceptsItem(const DocumentItem &item) const
{
    return dynamic_cast<const TDropAndConnectQuestion *>(&item) != nullptr;
}

void TDragNConnectFrame::buildEditor(TQuestion &question)
{
    // A question without data is loaded with default items and left modified; this is passed on so
    // the base stores those defaults.
    m_editFrame->LoadQuestion(static_cast<TDropAndConnectQuestion &>(question));
    if (m_editFrame->IsModified())
        setModified(true);
}

void TDragNConnectFrame::writeBlocks(TQuestion &question)
{
    // WriteQuestion writes whether or not the state is modified, because the base decides when
    // blocks are written.
    m_editFrame->WriteQuestion(static_cast<TDropAndConnectQuestion &>(question));
}

void TDragNConnectFrame::clearKindState()
{
    m_editFrame->ClearEditor();
}

QString TDragNConnectFrame::kindCategoryName() const
{
    return u"Object"_s;
}

void TDragNConnectFrame::SetQuestionPaneHeight(int height)
{
    m_editFrame->SetQuestionPaneHeight(height);
    m_preview->SetQuestionPaneHeight(height);
}

void TDragNConnectFrame::SetShowPropertiesWindow(std::function<void()> handler)
{
    m_editFrame->SetShowPropertiesWindow(std::move(handler));
}

bool TDragNConnectFrame::ValidateObjectSide(const QString &text)
{
    return confirm(AuthoringRules::CheckIntegerInRange(text, MinObjectSide, MaxObjectSide));
}

void TDragNConnectFrame::ApplyObjectHeight(int value)
{
    m_editFrame->SetObjectHeight(value);
    refreshPreviewIfShown();
}

void TDragNConnectFrame::ApplyObjectWidth(int value)
{
    m_editFrame->SetObjectWidth(value);
    refreshPreviewIfShown();
}

bool TDragNConnectFrame::AcceptsConnectorsTitle(const QString &text)
{
    // Only whether the text can be encoded is checked; no length is tested here.
    return CodePage::canEncodeAnsi(text);
}

void TDragNConnectFrame::ApplyConnectorsTitle(const QString &text)
{
    // The title goes to the loaded question, if any, and to the edit state, so both a later store
    // and the preview see it.
    if (question() != nullptr)
        question()->SetConnectorsTitle(text);
    m_editFrame->SetConnectorsTitle(text);
    refreshPreviewIfShown();
}

QString TDragNConnectFrame::EditObjects()
{
    // The edit frame runs the Objects dialog, and the returned text reflects the count afterwards.
    m_editFrame->mnuObjectsClick();
    refreshPreviewIfShown();
    return ObjectsText();
}

QString TDragNConnectFrame::EditConnectors()
{
    m_editFrame->mnuConnectorsClick();
    refreshPreviewIfShown();
    return ConnectorsText();
}

QString TDragNConnectFrame::ObjectsText() const
{
    return collectionText(m_editFrame->ObjectCount());
}

QString TDragNConnectFrame::ConnectorsText() const
{
    return collectionText(m_editFrame->ConnectorCount());
}

void TDragNConnectFrame::refreshItem(const QString &name)
{
    if (inspector() != nullptr)
        inspector()->Refresh(ItemNamed(name));
}

void TDragNConnectFrame::buildKindItems(InspectorItemId questionCategory, InspectorItemId kindCategory)
{
    // These copies are taken when the items are built. Afterwards the click handlers and the set
    // lambdas keep them current.
    m_objectsText = ObjectsText();
    m_connectorsText = ConnectorsText();
    m_connectorsTitle = m_editFrame->GetConnectorsTitle();
    m_objectHeight = m_editFrame->State().ObjectSize().height();
    m_objectWidth = m_editFrame->State().ObjectSize().width();

    ButtonBinding connectors;
    connectors.get = [this] { return m_connectorsText; };
    // The dialog may change the count, so the cached text is replaced and only that item is
    // refreshed.
    connectors.click = [this] {
        m_connectorsText = EditConnectors();
        refreshItem(u"Connectors"_s);
    };
    remember(inspector()->AddButton(questionCategory, u"Connectors"_s, connectors), u"Connectors"_s,
             u"A collection of connectors used for creating relationships between objects."_s);

    StringBinding title;
    title.get = [this] { return m_connectorsTitle; };
    title.set = [this](const QString &value) { m_connectorsTitle = value; };
    title.validate = [](const QString &typed) { return AcceptsConnectorsTitle(typed); };
    // The cached title is pushed to the question and the edit frame only on changed; set just
    // stores it.
    title.changed = [this] { ApplyConnectorsTitle(m_connectorsTitle); };
    remember(inspector()->AddString(questionCategory, u"Connectors Title"_s, title), u"Connectors Title"_s,
             u"Defines the caption of the window containing the list of connectors."_s);

    ButtonBinding objects;
    objects.get = [this] { return m_objectsText; };
    objects.click = [this] {
        m_objectsText = EditObjects();
        refreshItem(u"Objects"_s);
    };
    remember(inspector()->AddButton(questionCategory, u"Objects"_s, objects), u"Objects"_s,
             u"A collection of objects between which relationships should be established."_s);

    IntegerBinding height;
    height.minimum = MinObjectSide;
    height.maximum = MaxObjectSide;
    height.get = [this] { return m_objectHeight; };
    height.set = [this](const qint32 &value) { m_objectHeight = value; };
    height.validate = [this](const QString &typed) { return ValidateObjectSide(typed); };
    // Applying the height reaches the edit state, which marks the question modified, and then the
    // preview.
    height.changed = [this] { ApplyObjectHeight(m_objectHeight); };
    remember(inspector()->AddInteger(kindCategory, u"Height"_s, height), u"Height"_s,
             u"Defines an object height in pixels."_s);

    IntegerBinding width;
    width.minimum = MinObjectSide;
    width.maximum = MaxObjectSide;
    width.get = [this] { return m_objectWidth; };
    width.set = [this](const qint32 &value) { m_objectWidth = value; };
    width.validate = [this](const QString &typed) { return ValidateObjectSide(typed); };
    width.changed = [this] { ApplyObjectWidth(m_objectWidth); };
    remember(inspector()->AddInteger(kindCategory, u"Width"_s, width), u"Width"_s,
             u"Defines an object width in pixels."_s);
}
