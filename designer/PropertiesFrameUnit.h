#pragma once

#include "DesignerSeams.h"

#include <EditRun.h>
#include <FrameInterface.h>
#include <PagedTextReplace.h>
#include <PropertiesFrameState.h>
#include <RVDocument.h>

#include <QFrame>
#include <QTextDocument>

#include <functional>
#include <optional>

class FlatBorderReportView;
class IFrameDocumentState;
class PagedTextUndo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class SectionListModel;
class RichTextEditor;
class RichTextPagedView;
class TExamCollection;
class TFlatPanel;
class TOXATabSet;
class TRVStyle;
class TSectionCollection;

// What the properties frame reads of the document besides its own controls.
class IPropertiesDocument
{
public:
    virtual ~IPropertiesDocument() = default;
    virtual TSectionCollection &SectionList() = 0;
    virtual TExamCollection &Exams() = 0;
    virtual qint32 GetTotalBlockTimeLimit() const = 0;
    virtual quint8 FileKind() const = 0;
};

// An integer edit with its up-down buttons; the up-down's position is the stored value.
class IntegerField : public QObject
{
    Q_OBJECT

public:
    IntegerField(qint32 minimum, qint32 maximum, qint32 position, QWidget *parent);

    QLineEdit *Edit() const { return m_edit; }
    QWidget *UpDown() const { return m_upDown; }
    qint32 Position() const { return m_state.Position(); }
    // The accessor's setter: the position is clamped, the edit shows the position kept.
    void SetPosition(qint32 value);
    // Text put into the edit by the program, which the change rule treats as typed.
    void SetText(const QString &text);
    void SetEnabled(bool enabled);
    // Enter or leaving the edit; false after the range warning.
    bool Commit(bool isLeaving);
    void Step(int delta);

Q_SIGNALS:
    void Changed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void textChanged(const QString &text);
    void showPosition(bool selectAll);

    IntegerFieldState m_state;
    QLineEdit *m_edit;
    QWidget *m_upDown;
    bool m_isSettingText = false;
};

// The content frame of the file node: the file's properties with its description on the first
// page, the sections on the second. Its controls hold the values the document reads and writes.
class TPropertiesFrame : public QFrame, public IQuestionDesignerFrame, public IPropertiesAccess
{
    Q_OBJECT

public:
    TPropertiesFrame(const IFrameDocumentState &state, IPropertiesDocument &document, TRVStyle &styles,
                     QWidget *parent);

    // ---- the accessors ---------------------------------------------------------------------
    QString GetExamNumber() const override;
    void SetExamNumber(const QString &value) override;
    QString GetExamTitle() const override;
    void SetExamTitle(const QString &value) override;
    QString GetFileVersion() const override;
    void SetFileVersion(const QString &value) override;
    qint32 GetPassingScore() const override;
    void SetPassingScore(qint32 value) override;
    qint32 GetTimeLimit() const override;
    void SetTimeLimit(qint32 value) override;
    bool GetShowDescription() const override;
    void SetShowDescription(bool value) override;
    void SetFileKind(quint8 kind) override;
    void takeBlockTimeTotal() override;
    QByteArray GetDescription() override;
    void SetDescription(const QByteArray &bytes) override;

    void SetModifiedNotifier(std::function<void()> notifier) { m_modified = std::move(notifier); }
    void SetDescriptionEnterHandler(std::function<void(QWidget *)> handler) { m_descriptionEnter = std::move(handler); }
    void SetDescriptionPopupMenu(QMenu *menu);
    // The "Questions" column of every row.
    void RefreshSectionCounts();

    // The rows the section collection makes.
    // A section is being appended: the list grows by its row; the list keeps no row object.
    void AddSectionRow();
    void ClearSectionRows();

    // ---- the frame -------------------------------------------------------------------------
    bool GetVisible() const override { return isVisible(); }
    void SetVisible(bool value) override;
    void SetActivePage(quint8) override {}
    quint8 GetActivePage() const override;
    void SetShowAnswer(bool) override {}
    bool GetShowAnswer() const override;
    void ResetView() override;
    void ShowEditorPage() override;
    void FocusQuestionText() override {}
    bool SearchText(const QString &text, int flags) override;
    bool InsertText(const QString &text) override;
    QString GetSelectedText() const override;
    void BeginReplaceAll() override { m_replaceRun.start(); }
    void EndReplaceAll() override;
    void CloseReplaceEdit() override { closeReplaceRun(); }
    void MoveCaretToEnd() override;
    void LoadItem(DocumentItem *item) override;
    void StoreItem(DocumentItem *) override {}
    void ClearItem() override {}
    void RefreshPreview() override {}
    void CloseCalculator() override {}

    // ---- the sections page -----------------------------------------------------------------
    void AddSection();
    void RenameSection();
    void DeleteSection();
    // Ends the in-place edit of row with the typed name.
    void EndSectionEdit(int row, const QString &typed);

    TOXATabSet *PageStrip() const { return tsProperties; }
    FlatBorderReportView *SectionView() const { return lvSections; }
    RichTextEditor *DescriptionEditor() const { return rveDescription; }
    // Shows a description too long for the editor until the author starts to change it.
    RichTextPagedView *PagedDescription() const { return m_pagedDescription; }
    bool IsDescriptionPaged() const;
    IntegerField &PassingScoreField() const { return *m_passingScore; }
    IntegerField &TimeLimitField() const { return *m_timeLimit; }
    QLineEdit *TitleEdit() const { return txtExamTitle; }
    QWidget *CommentPanel() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *createPropertiesPage();
    QWidget *createSectionsPage();
    void showPage(int tab);
    void layoutPages();
    void notifyModified();
    void updateSectionButtons();
    QStringList sectionNames() const;
    // The description in the editor, which starts unmodified with its caret at the top.
    void loadDescriptionEditor(const QByteArray &bytes);
    // Moves a paged description into the editor, selecting from start to end; false when the
    // author, asked about a very long one, says no, or when there is not memory enough.
    bool editPagedDescription(qsizetype start, qsizetype end);
    bool searchPagedDescription(const QString &text, QTextDocument::FindFlags find);
    // Replace All's replacement of the selection of a paged description, made in a copy of it
    // (PagedTextReplace); false when the author would not have it changed.
    bool replaceInPagedDescription(const QString &text);
    // Shows bytes in the paged description, start to end selected, as the description from now on.
    void putDescription(const QByteArray &bytes, qsizetype start, qsizetype end);
    // Ends Replace All's edit in the description (the run goes on).
    void closeReplaceRun();

    const IFrameDocumentState &m_state;
    IPropertiesDocument &m_document;
    TRVStyle &m_styles;
    std::function<void()> m_modified;
    std::function<void(QWidget *)> m_descriptionEnter;
    quint8 m_fileKind = 0;
    bool m_isLoading = false;
    QByteArray m_descriptionBytes;
    // The description as the editor took it, to tell a change back to it from none; a long
    // description in the editor is told by the editor's modified mark instead.
    std::optional<RVDocument> m_loadedDescription;

    TOXATabSet *tsProperties;
    QWidget *pnlProperties;
    QWidget *pnlSections;
    QLabel *m_propertiesCaption;
    QLabel *stProperties;
    QLineEdit *txtExamTitle;
    QLineEdit *txtExamNumber;
    QLineEdit *txtFileVersion;
    IntegerField *m_passingScore;
    IntegerField *m_timeLimit;
    QLabel *lblTimeLimit;
    QCheckBox *chkShowDescription;
    QLabel *lblDescription;
    RichTextEditor *rveDescription;
    RichTextPagedView *m_pagedDescription;
    // The undo of the Replace All runs through the paged description; the view's child.
    PagedTextUndo *m_descriptionUndo;
    TFlatPanel *pnlComment;
    // Keeps nothing per row: a file may hold millions of sections.
    FlatBorderReportView *lvSections;
    SectionListModel *m_sectionModel;
    QPushButton *btnSectionAdd;
    QPushButton *btnSectionRename;
    QPushButton *btnSectionDelete;
    // Replace All's replacements in the description.
    EditRun m_replaceRun;
    // Replace All through a paged description: the copy it replaces in.
    PagedTextReplace m_pagedReplace;
};
