#pragma once

#include "DocumentItem.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>

class ExplorerNode;
class IDocumentHost;
class ByteCursor;
class QIODevice;
class TExam;
class TQuestion;
class TQuestionSet;

// A question class as its kind byte picks it: a factory ("virtual constructor") and the
// class-level skip of its record.
struct TQuestionClass
{
    enum class Id { MultipleChoice, Image, Tree, DropAndConnect, FillInTheBlank };

    Id ClassId;
    const char *Name;
    // Caller owns the result. Sets the class defaults for the given kind byte.
    std::unique_ptr<TQuestion> (*Create)(quint8 questionType);
    // Moves past the record after its kind byte; returns the question's section id.
    // throws EReadError, EIncorrectFileFormat
    qint32 (*SkipInStream)(QIODevice &stream);
    // The same over an index walk's cursor.
    qint32 (*SkipInCursor)(ByteCursor &cursor);
};

// The class of a kind byte, by its low 7 bits (0x81 is a multiple-choice question).
// throws EUnknownQuestionType
const TQuestionClass &GetQuestionClass(quint8 questionType);

// Kind bytes (without the top bit) of the picture questions that several modules tell apart.
constexpr quint8 SelectAndPlaceType = 2;
constexpr quint8 PointAndShotType = 3;
constexpr quint8 HotAreaType = 9;

// Connector kinds of drop and connect, 0..4; anything else gives the empty string.
QString GetConnectorName(int connectorKind);
QString GetReverseConnectorName(int connectorKind);

// One question of any kind: its common fields and its inner streams, which stay as bytes
// here (their layouts per kind are parsed elsewhere). Owned by an exam or a question set.
class TQuestion : public DocumentItem
{
public:
    enum class Owner : quint8 { Exam = 0, QuestionSet = 1 };

    virtual ~TQuestion();
    TQuestion(const TQuestion &) = delete;
    TQuestion &operator=(const TQuestion &) = delete;

    virtual const TQuestionClass &QuestionClass() const = 0;

    // Writes the whole record, kind byte first. throws EWriteError
    virtual void WriteToStream(QIODevice &stream) const;
    // Reads the record after its kind byte. throws EReadError, EIncorrectFileFormat
    virtual void ReadFromStream(QIODevice &stream);
    // Moves past the common part of a record after its kind byte; returns the section id.
    // throws EReadError, EIncorrectFileFormat
    static qint32 SkipInStream(QIODevice &stream);

    quint8 QuestionType() const { return m_questionType; }
    // The kind without the top bit.
    quint8 QuestionKind() const { return m_questionType & 0x7F; }
    void SetQuestionType(quint8 value) { m_questionType = value; }
    qint32 SectionId() const { return m_sectionId; }
    void SetSectionId(qint32 value) { m_sectionId = value; }
    qint32 Complexity() const { return m_complexity; }
    void SetComplexity(qint32 value) { m_complexity = value; }
    quint8 ExhibitCount() const { return m_exhibitCount; }
    void SetExhibitCount(quint8 value) { m_exhibitCount = value; }

    const QByteArray &QuestionData() const { return m_questionData; }
    void SetQuestionData(const QByteArray &bytes) { m_questionData = bytes; }
    const QByteArray &AnswerData() const { return m_answerData; }
    void SetAnswerData(const QByteArray &bytes) { m_answerData = bytes; }
    const QByteArray &Exhibits() const { return m_exhibits; }
    void SetExhibits(const QByteArray &bytes) { m_exhibits = bytes; }

    ExplorerNode *Node() const { return m_node; }
    void SetNode(ExplorerNode *node) { m_node = node; }
    TExam *Exam() const { return m_exam; }
    TQuestionSet *QuestionSet() const { return m_questionSet; }
    qint32 Index() const { return m_index; }
    void SetIndex(qint32 value) { m_index = value; }
    Owner OwnerKind() const { return m_ownerKind; }
    // Called by the owner that adds or stores the question.
    void SetOwner(TExam *exam);
    void SetOwner(TQuestionSet *questionSet);

protected:
    explicit TQuestion(quint8 questionType);

private:
    quint8 m_questionType;
    qint32 m_sectionId = -1;
    qint32 m_complexity = 5;
    quint8 m_exhibitCount = 0;
    QByteArray m_questionData;
    QByteArray m_answerData;
    QByteArray m_exhibits;
    ExplorerNode *m_node = nullptr;
    TExam *m_exam = nullptr;
    TQuestionSet *m_questionSet = nullptr;
    qint32 m_index = 0;
    Owner m_ownerKind = Owner::Exam;
};

// Kinds 0 (single select) and 1 (multiple select).
class TMultipleChoiceQuestion : public TQuestion
{
public:
    explicit TMultipleChoiceQuestion(quint8 questionType);
    static const TQuestionClass &Class();
    const TQuestionClass &QuestionClass() const override { return Class(); }

    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    static qint32 SkipInStream(QIODevice &stream);

    qint32 NumberOfChoices() const { return m_numberOfChoices; }
    void SetNumberOfChoices(qint32 value) { m_numberOfChoices = value; }
    bool AllowShuffleChoices() const { return m_allowShuffleChoices; }
    void SetAllowShuffleChoices(bool value) { m_allowShuffleChoices = value; }
    bool CheckNumberOfSelected() const { return m_checkNumberOfSelected; }
    void SetCheckNumberOfSelected(bool value) { m_checkNumberOfSelected = value; }
    bool HasCaseStudy() const { return m_hasCaseStudy; }
    void SetHasCaseStudy(bool value) { m_hasCaseStudy = value; }
    const QString &CaseStudyTitle() const { return m_caseStudyTitle; }
    void SetCaseStudyTitle(const QString &value) { m_caseStudyTitle = value; }

private:
    qint32 m_numberOfChoices = 4;
    bool m_allowShuffleChoices = true;
    bool m_checkNumberOfSelected = false;
    bool m_hasCaseStudy = false;
    QString m_caseStudyTitle;
};

// Kinds 2 (select and place), 3 (point and shot) and 9 (hot area).
class TImageQuestion : public TQuestion
{
public:
    explicit TImageQuestion(quint8 questionType);
    static const TQuestionClass &Class();
    const TQuestionClass &QuestionClass() const override { return Class(); }

    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    static qint32 SkipInStream(QIODevice &stream);

    // 1 GIF, 2 JPEG, anything else: no picture.
    quint8 PictureFormat() const { return m_pictureFormat; }
    void SetPictureFormat(quint8 value) { m_pictureFormat = value; }
    quint8 DragType() const { return m_dragType; }
    void SetDragType(quint8 value) { m_dragType = value; }
    const QByteArray &QuestionText() const { return m_questionText; }
    void SetQuestionText(const QByteArray &bytes) { m_questionText = bytes; }
    // The background picture's file bytes, never re-encoded.
    const QByteArray &Picture() const { return m_picture; }
    void SetPicture(const QByteArray &bytes) { m_picture = bytes; }

private:
    quint8 m_pictureFormat = 0;
    quint8 m_dragType = 0;
    QByteArray m_questionText;
    QByteArray m_picture;
};

// Kinds 4 (create a tree) and 5 (build list and reorder).
class TTreeQuestion : public TQuestion
{
public:
    explicit TTreeQuestion(quint8 questionType);
    static const TQuestionClass &Class();
    const TQuestionClass &QuestionClass() const override { return Class(); }

    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    static qint32 SkipInStream(QIODevice &stream);

    const QString &ChoicesTitle() const { return m_choicesTitle; }
    void SetChoicesTitle(const QString &value) { m_choicesTitle = value; }
    const QString &StructureTitle() const { return m_structureTitle; }
    void SetStructureTitle(const QString &value) { m_structureTitle = value; }
    quint8 DragType() const { return m_dragType; }
    void SetDragType(quint8 value) { m_dragType = value; }
    const QByteArray &QuestionText() const { return m_questionText; }
    void SetQuestionText(const QByteArray &bytes) { m_questionText = bytes; }
    bool OrderIsImportant() const { return m_orderIsImportant; }
    void SetOrderIsImportant(bool value) { m_orderIsImportant = value; }
    bool ReorderOnly() const { return m_reorderOnly; }
    void SetReorderOnly(bool value) { m_reorderOnly = value; }

private:
    QString m_choicesTitle;
    QString m_structureTitle;
    quint8 m_dragType = 0;
    QByteArray m_questionText;
    bool m_orderIsImportant = true;
    bool m_reorderOnly = false;
};

// Kind 7.
class TDropAndConnectQuestion : public TQuestion
{
public:
    explicit TDropAndConnectQuestion(quint8 questionType);
    static const TQuestionClass &Class();
    const TQuestionClass &QuestionClass() const override { return Class(); }

    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    static qint32 SkipInStream(QIODevice &stream);

    const QString &ConnectorsTitle() const { return m_connectorsTitle; }
    void SetConnectorsTitle(const QString &value) { m_connectorsTitle = value; }
    qint32 ObjectWidth() const { return m_objectWidth; }
    void SetObjectWidth(qint32 value) { m_objectWidth = value; }
    qint32 ObjectHeight() const { return m_objectHeight; }
    void SetObjectHeight(qint32 value) { m_objectHeight = value; }
    const QByteArray &QuestionText() const { return m_questionText; }
    void SetQuestionText(const QByteArray &bytes) { m_questionText = bytes; }
    const QByteArray &Layout() const { return m_layout; }
    void SetLayout(const QByteArray &bytes) { m_layout = bytes; }

private:
    QString m_connectorsTitle;
    qint32 m_objectWidth = 90;
    qint32 m_objectHeight = 70;
    QByteArray m_questionText;
    QByteArray m_layout;
};

// Kind 8.
class TFillInTheBlankQuestion : public TQuestion
{
public:
    explicit TFillInTheBlankQuestion(quint8 questionType);
    static const TQuestionClass &Class();
    const TQuestionClass &QuestionClass() const override { return Class(); }

    void WriteToStream(QIODevice &stream) const override;
    void ReadFromStream(QIODevice &stream) override;
    static qint32 SkipInStream(QIODevice &stream);

    qint32 NumberOfAnswers() const { return m_numberOfAnswers; }
    void SetNumberOfAnswers(qint32 value) { m_numberOfAnswers = value; }
    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool value) { m_caseSensitive = value; }
    bool IgnoreMultipleSpaces() const { return m_ignoreMultipleSpaces; }
    void SetIgnoreMultipleSpaces(bool value) { m_ignoreMultipleSpaces = value; }
    bool TrimResponse() const { return m_trimResponse; }
    void SetTrimResponse(bool value) { m_trimResponse = value; }

private:
    qint32 m_numberOfAnswers = 1;
    bool m_caseSensitive = false;
    bool m_ignoreMultipleSpaces = true;
    bool m_trimResponse = true;
};
