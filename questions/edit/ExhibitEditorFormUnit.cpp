/*
 * Runs the Exhibits dialog: a list of exhibits with buttons to add, rename, remove, reorder, save
 * and preview them. The list's model holds no data of its own; it calls back into the form, which
 * reads each cell from the ExhibitEditorState. Each action changes that state first and then tells
 * the model which rows were appended, changed or removed. updateActions then works out from the
 * selected row which buttons are enabled. CaptionListEditing handles selection, inline title
 * editing, the list's keys and moves. LoadExhibits must run before the dialog is shown so that OK
 * has a stream to write to; Cancel writes nothing.
 */
#include "ExhibitEditorFormUnit.h"

#include "CaptionListEditing.h"
#include "CaptionListModel.h"

#include <Exceptions.h>
#include <ExhibitFormUnit.h>
#include <FlatBorderReportView.h>
#include <HelpSystem.h>
#include <FileDialogs.h>
#include <LongTextEdit.h>
#include <MessageService.h>
#include <MultiplyExhibitFormUnit.h>
#include <OXAComponents.h>
#include <OXAMessageDialog.h>
#include <PictureBudget.h>
#include <SaveDialogPath.h>

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>

using namespace Qt::Literals::StringLiterals;

namespace {

// Answers the file dialogs with Qt's QFileDialog.
class DesktopExhibitFileDialogs : public IExhibitFileDialogs
{
public:
    QString OpenPicture(QWidget *owner) override
    {
        QFileDialog dialog(owner, u"Add Exhibit"_s, QString(),
                           u"All (*.gif *.jpg *.jpeg);;GIF Image File (*.gif);;JPEG Image File (*.jpg *.jpeg)"_s);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        // A cancelled dialog gives an empty list, and value(0) turns that into an empty path.
        return RunOpenDialog(dialog).value(0);
    }

    QString SavePicture(QWidget *owner, const QString &fileName, const QString &filter,
                        const QString &defaultExtension) override
    {
        QFileDialog dialog(owner, QString(), fileName, filter);
        dialog.setDefaultSuffix(defaultExtension);
        dialog.setOption(QFileDialog::ReadOnly, false);
        return RunSaveDialog(dialog);
    }
};

// The button copies the action's text once and triggers the action on click. Its enabled state is
// kept in step by updateActions, not by the action. autoDefault is off so that Enter reaches OK,
// the default button.
QPushButton *actionButton(QWidget *parent, QAction *action, const QString &name, QRect geometry)
{
    auto *button = new QPushButton(action->text(), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

QLabel *label(QWidget *parent, const QString &text, const QString &name, QRect geometry)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setGeometry(geometry);
    result->setWordWrap(true);
    result->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return result;
}

// A stream that fails to load is reported, and the dialog is never shown. The stream is written by
// the OK handler while the dialog is still open; the count changes only on acceptance.
bool runExhibitEditor(QWidget *owner, QByteArray &stream, qint32 &count, IExhibitFileDialogs &fileDialogs)
{
    TExhibitEditorForm dialog(owner, fileDialogs);
    try {
        dialog.LoadExhibits(stream, count);
    } catch (const Exception &error) {
        ErrorBox(owner, error.Message());
        return false;
    }
    if (messageService().execDialog(dialog) != QDialog::Accepted)
        return false;
    count = dialog.ExhibitCount();
    return true;
}

} // namespace

// One instance serves every dialog for the life of the program.
IExhibitFileDialogs &desktopExhibitFileDialogs()
{
    static DesktopExhibitFileDialogs dialogs;
    return dialogs;
}

TExhibitEditorForm::TExhibitEditorForm(QWidget *parent, IExhibitFileDialogs &fileDialogs)
    : TUIStateForm(parent)
    , m_fileDialogs(fileDialogs)
{
    setObjectName(u"ExhibitEditorForm"_s);
    setWindowTitle(u"Exhibits"_s);
    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(11);
    setFont(tahoma);
    setFixedSize(478, 361);
    // The controls must exist before signals are connected and actions refreshed. With no row
    // selected yet, updateActions leaves rename, remove, save and move disabled.
    createControls();
    connectSignals();
    updateActions();
}

TExhibitEditorForm::~TExhibitEditorForm()
{
    m_editing->CancelEdit();
}

void TExhibitEditorForm::createControls()
{
    lblExhibit1 = label(this,
                        u"An exhibit provides additional information needed to answer the question that refers "
                        "to it. Exhibit button appears in any item that has an exhibit."_s,
                        u"lblExhibit1"_s, QRect(8, 8, 462, 28));
    lblExhibit2 = label(this, u"Exhibits in order of showing:"_s, u"lblExhibit2"_s, QRect(8, 44, 300, 14));

    m_model = new CaptionListModel({u"Title"_s, u"Resolution"_s, u"Type"_s, u"Size"_s}, this);
    // The model reads the row count and each cell from m_state when asked, so every change to
    // m_state is followed by a model notification in the action that made it.
    m_model->SetSource([this] { return m_state.Count(); }, [this](int row, int column) { return cellText(row, column); });
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    m_model->SetIcon([fileIcon](int) { return fileIcon; });
    lvExhibit = CaptionListEditing::CreateList(this, u"lvExhibit"_s, QRect(8, 60, 430, 190), m_model, 411);
    lvExhibit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The title column takes whatever width the fixed resolution, type and size columns leave, so
    // the columns fit without a horizontal scroll bar.
    lvExhibit->header()->setStretchLastSection(false);
    lvExhibit->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    lvExhibit->setColumnWidth(1, 100);
    lvExhibit->setColumnWidth(2, 50);
    lvExhibit->setColumnWidth(3, 60);

    acAdd = new QAction(u"&Add..."_s, this);
    acAdd->setObjectName(u"acAdd"_s);
    acRename = new QAction(u"&Rename"_s, this);
    acRename->setObjectName(u"acRename"_s);
    acRemove = new QAction(u"Re&move"_s, this);
    acRemove->setObjectName(u"acRemove"_s);
    acSaveAs = new QAction(u"Save &As..."_s, this);
    acSaveAs->setObjectName(u"acSaveAs"_s);
    acMoveUp = new QAction(this);
    acMoveUp->setObjectName(u"acMoveUp"_s);
    acMoveDown = new QAction(this);
    acMoveDown->setObjectName(u"acMoveDown"_s);
    auto *acF1 = new QAction(this);
    acF1->setObjectName(u"acF1"_s);
    acF1->setShortcut(Qt::Key_F1);
    addAction(acF1);
    // F1 is an action of the form itself, so it opens the help page wherever the focus is inside
    // the dialog.
    connect(acF1, &QAction::triggered, this, [this] { HelpSystem::showHelpPage(this, u"html/overview.html"_s); });

    cmdMoveUp = CreateMoveButton(this, acMoveUp, u"cmdMoveUp"_s, true, 409, QRect(444, 60, 26, 26));
    cmdMoveDown = CreateMoveButton(this, acMoveDown, u"cmdMoveDown"_s, false, 410, QRect(444, 90, 26, 26));

    cmdSaveAs = actionButton(this, acSaveAs, u"cmdSaveAs"_s, QRect(8, 258, 75, 23));
    cmdAdd = actionButton(this, acAdd, u"cmdAdd"_s, QRect(201, 258, 75, 23));
    cmdRename = actionButton(this, acRename, u"cmdRename"_s, QRect(282, 258, 75, 23));
    cmdRemove = actionButton(this, acRemove, u"cmdRemove"_s, QRect(363, 258, 75, 23));

    lblExhibit4 = label(this,
                        u"Preview button allows you to look at the exhibit window that will be available "
                        "during the exam."_s,
                        u"lblExhibit4"_s, QRect(8, 292, 380, 28));
    cmdTestExhibit = new QPushButton(u"&Preview"_s, this);
    cmdTestExhibit->setObjectName(u"cmdTestExhibit"_s);
    cmdTestExhibit->setGeometry(395, 294, 75, 23);
    cmdTestExhibit->setAutoDefault(false);
    // Preview stays off until LoadExhibits or Add brings in at least one exhibit.
    cmdTestExhibit->setEnabled(false);

    cmdOK = new QPushButton(u"OK"_s, this);
    cmdOK->setObjectName(u"cmdOK"_s);
    cmdOK->setGeometry(314, 330, 75, 23);
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(u"Cancel"_s, this);
    cmdCancel->setObjectName(u"cmdCancel"_s);
    cmdCancel->setGeometry(395, 330, 75, 23);
    cmdCancel->setAutoDefault(false);

    // Created after the list, model and OK button it is given; connectSignals needs it to exist.
    m_editing = new CaptionListEditing(*lvExhibit, *m_model, *cmdOK, *this);

    // Gives each button its numeric help context for the help system.
    const std::pair<QWidget *, int> helpContexts[] = {{cmdSaveAs, 412}, {cmdAdd, 406}, {cmdRename, 407},
                                                      {cmdRemove, 408}, {cmdTestExhibit, 405}, {cmdOK, 400},
                                                      {cmdCancel, 401}};
    for (const auto &[widget, context] : helpContexts)
        HelpSystem::setHelpContext(widget, context);
}

void TExhibitEditorForm::connectSignals()
{
    connect(acAdd, &QAction::triggered, this, [this] { acAddExecute(); });
    connect(acRename, &QAction::triggered, this, [this] { acRenameExecute(); });
    connect(acRemove, &QAction::triggered, this, [this] { acRemoveExecute(); });
    connect(acSaveAs, &QAction::triggered, this, [this] { acSaveAsExecute(); });
    connect(acMoveUp, &QAction::triggered, this, [this] { acMoveUpExecute(); });
    connect(acMoveDown, &QAction::triggered, this, [this] { acMoveDownExecute(); });
    connect(cmdTestExhibit, &QPushButton::clicked, this, [this] { cmdTestExhibitClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // A title the file cannot store keeps the dialog open, the exhibit named.
        try {
            cmdOKClick();
        } catch (const Exception &error) {
            ErrorBox(this, error.Message());
            return;
        }
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Both current-row and selection changes refresh the buttons, since either can change the row
    // SelectedRow reports.
    connect(m_editing, &CaptionListEditing::CurrentChanged, this, [this] { updateActions(); });
    connect(m_editing, &CaptionListEditing::SelectionChanged, this, [this] { updateActions(); });
    // The list's own rename and remove keys go through the same handlers as the buttons, with the
    // same checks.
    m_editing->SetKeyHandlers([this] { acRenameExecute(); }, [this] { acRemoveExecute(); });
    m_editing->SetEditedHandler([this](int row, const QString &text) { lvExhibitEdited(row, text); });
}

void TExhibitEditorForm::LoadExhibits(QByteArray &stream, qint32 count)
{
    // The stream and count are remembered even for an empty list, so OK still writes a block,
    // possibly with no exhibits, and sets the count.
    m_stream = &stream;
    m_count = count;
    if (count <= 0)
        return;
    // If this throws, preview stays disabled and no row is selected; runExhibitEditor then never
    // shows the dialog.
    m_state.Load(stream, count);
    cmdTestExhibit->setEnabled(true);
    m_model->Reset();
    // The count written back on OK is the number actually read, replacing the count the caller
    // passed.
    m_count = m_state.Count();
    selectRow(0);
}

void TExhibitEditorForm::AddExhibit(const ExhibitRecord &record)
{
    // The record enters the state before RowAppended, so the model's row count already includes
    // it.
    m_state.Append(record);
    m_model->RowAppended();
    const int row = m_state.Count() - 1;
    selectRow(row);
    m_count = m_state.Count();
}

QString TExhibitEditorForm::cellText(int row, int column) const
{
    // Rows outside the state give empty text; column 3 and beyond show the size.
    if (row < 0 || row >= m_state.Count())
        return QString();
    switch (column) {
    case 0: return m_state.Record(row).Title;
    case 1: return m_state.ResolutionText(row);
    case 2: return m_state.TypeText(row);
    default: return m_state.SizeText(row);
    }
}

void TExhibitEditorForm::selectRow(int row)
{
    // Actions are refreshed here as well as on the editing signals, so the buttons match the row
    // even when no signal fires.
    m_editing->SelectRow(row);
    updateActions();
}

int TExhibitEditorForm::SelectedRow() const
{
    return m_editing->SelectedRow();
}

bool TExhibitEditorForm::IsEditing() const
{
    return m_editing->IsEditing();
}

void TExhibitEditorForm::acAddExecute()
{
    // With 20 exhibits, Add warns before any file dialog opens.
    if (m_state.IsFull()) {
        WarningBox(this, u"A maximum of %1 exhibits is permitted."_s.arg(ExhibitEditorState::MaxExhibits));
        return;
    }
    const QString path = m_fileDialogs.OpenPicture(this);
    // An empty path means the author cancelled; a path to a file that no longer exists is dropped
    // without a message.
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    try {
        // A read or decode failure is shown, and nothing is added.
        const ExhibitRecord record = ExhibitEditorState::ReadPictureFile(path);
        AddExhibit(record);
        // Nothing of the file's name could title the exhibit: the author types its title.
        if (record.Title.isEmpty())
            m_editing->StartEdit(m_state.Count() - 1);
    } catch (const Exception &error) {
        ErrorBox(this, error.Message());
    }
    // Checked after the try, so a failed read does not turn preview off.
    if (m_model->rowCount() > 0)
        cmdTestExhibit->setEnabled(true);
}

void TExhibitEditorForm::acRenameExecute()
{
    const int row = SelectedRow();
    // With no selection, or with an edit already open, nothing happens.
    if (row < 0 || m_editing->IsEditing())
        return;
    m_editing->StartEdit(row);
}

void TExhibitEditorForm::lvExhibitEdited(int row, const QString &text)
{
    if (row < 0 || row >= m_state.Count())
        return;
    // A blank title is refused with a warning, and the old title stays.
    if (!m_state.Rename(row, text))
        WarningBox(this, u"You must type the title."_s);
    // The row is redrawn either way, so it shows the title the state now holds.
    m_model->RowsChanged(row, row);
}

void TExhibitEditorForm::acRemoveExecute()
{
    const int row = SelectedRow();
    if (row < 0 || m_editing->IsEditing())
        return;
    if (WarningYesNoBoxEx(this, u"Confirm Exhibit Remove"_s, u"Are you sure you want to remove this exhibit?"_s)
        != IDYES)
        return;
    // Picks the row that takes the selection: the next one, or the previous one when the removed
    // row is last. With three rows, removing row 0 or row 2 selects row 1; removing the only row
    // leaves nothing selected.
    const int count = m_model->rowCount();
    int neighbour = -1;
    if (row == 0)
        neighbour = count >= 2 ? 1 : -1;
    else
        neighbour = row + 1 < count ? row + 1 : row - 1;
    selectRow(neighbour);
    // The state drops the record from inside RemoveRow, so the model's removal and the state's
    // happen together.
    m_model->RemoveRow(row, [this, row] { m_state.Remove(row); });
    m_count = m_state.Count();
    // With the last exhibit gone, there is nothing to preview.
    if (m_model->rowCount() == 0)
        cmdTestExhibit->setEnabled(false);
    updateActions();
}

void TExhibitEditorForm::move(int step)
{
    // MoveSelectedRow swaps the records through the callback and answers the row the exhibit moved
    // to, or a negative value when nothing moved.
    const int row = m_editing->MoveSelectedRow(step, m_state.Count(), [this](int from, int to) { m_state.Swap(from, to); });
    if (row >= 0)
        selectRow(row);
}

void TExhibitEditorForm::acMoveUpExecute()
{
    move(-1);
}

void TExhibitEditorForm::acMoveDownExecute()
{
    move(1);
}

void TExhibitEditorForm::acSaveAsExecute()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    const ExhibitRecord &record = m_state.Record(row);
    QString filter;
    QString extension;
    // Only format 0 (GIF filter) and format 1 (JPEG filter) can be saved; any other format byte
    // ends Save As before a dialog opens.
    if (record.Format == 0) {
        filter = u"GIF Image File (*.gif)"_s;
        extension = u"gif"_s;
    } else if (record.Format == 1) {
        filter = u"JPEG Image File (*.jpg)"_s;
        extension = u"jpg"_s;
    } else {
        return;
    }
    // The title is proposed as the file name; the desktop dialog appends the extension when the
    // author types none.
    const QString path = m_fileDialogs.SavePicture(this, record.Title, filter, extension);
    if (path.isEmpty())
        return;
    try {
        // A write failure is shown, and the exhibit itself is unchanged.
        m_state.SaveBytes(row, path);
    } catch (const Exception &error) {
        ErrorBox(this, error.Message());
    }
}

void TExhibitEditorForm::cmdTestExhibitClick()
{
    QStringList titles;
    // Only exhibits whose header gave a size are listed, so titles[i] names picture i of the
    // budget.
    const std::shared_ptr<PictureBudget> pictures = m_state.StoredPictures(titles);
    if (titles.isEmpty())
        return;
    // A single exhibit opens the one-picture form with its decoded bitmap; a picture that does not
    // decode opens nothing.
    if (titles.size() == 1) {
        const QImage picture = pictures->bitmap(0);
        if (picture.isNull())
            return;
        TExhibitForm dialog(this);
        dialog.SetPicture(picture);
        messageService().execDialog(dialog);
        return;
    }
    // Each tab decodes its picture when it is shown, within the screen's picture pool.
    TMultiplyExhibitForm dialog(this);
    // All tabs share the one budget through the shared pointer.
    for (int index = 0; index < titles.size(); ++index)
        dialog.AddExhibit(pictures, index, titles[index]);
    dialog.FitToPictures();
    messageService().execDialog(dialog);
}

void TExhibitEditorForm::cmdOKClick()
{
    // Without LoadExhibits there is no stream, and OK writes nothing.
    if (m_stream == nullptr)
        return;
    // If WriteTo throws, the OK handler shows the error and keeps the dialog open.
    m_state.WriteTo(*m_stream, m_count);
}

void TExhibitEditorForm::updateActions()
{
    const int row = SelectedRow();
    const bool selected = row >= 0;
    acRename->setEnabled(selected);
    acRemove->setEnabled(selected);
    acSaveAs->setEnabled(selected);
    // With three rows and row 2 selected, up is enabled and down is not, since 2 + 1 < 3 fails.
    acMoveUp->setEnabled(selected && row > 0);
    acMoveDown->setEnabled(selected && row + 1 < m_model->rowCount());
    // The buttons copy the actions' enabled state because actionButton does not link them.
    cmdRename->setEnabled(acRename->isEnabled());
    cmdRemove->setEnabled(acRemove->isEnabled());
    cmdSaveAs->setEnabled(acSaveAs->isEnabled());
    cmdMoveUp->setEnabled(acMoveUp->isEnabled());
    cmdMoveDown->setEnabled(acMoveDown->isEnabled());
}

void TExhibitEditorForm::showEvent(QShowEvent *event)
{
    TUIStateForm::showEvent(event);
    // Focus goes to the list only when it has rows.
    if (m_model->rowCount() > 0)
        lvExhibit->setFocus(Qt::OtherFocusReason);
}

bool EditExhibits(QWidget *owner, QByteArray &stream, qint32 &count, IExhibitFileDialogs &fileDialogs)
{
    const bool isAccepted = runExhibitEditor(owner, stream, count, fileDialogs);
    // The dialog held a copy of every exhibit, a small piece of heap each, freed as it went:
    // scattered among what stays, the heap keeps that room unless it is given back.
    giveBackFreedMemory();
    return isAccepted;
}
