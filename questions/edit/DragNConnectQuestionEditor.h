#pragma once

#include <QByteArray>

class QTextTable;
class TOXAdit;
class TRVStyle;

// The question editor of the drop-and-connect edit frame: a "Question" and an
// "Explanation/Reference" table in one editor, each a header row and a content cell, loaded
// from and saved to the question's text blocks. Unedited cells save their original bytes.
class DragNConnectQuestionEditor
{
public:
    // The editor and the style table must outlive this object.
    DragNConnectQuestionEditor(TOXAdit &editor, TRVStyle &styles);
    DragNConnectQuestionEditor(const DragNConnectQuestionEditor &) = delete;
    DragNConnectQuestionEditor &operator=(const DragNConnectQuestionEditor &) = delete;

    // Builds both tables; answers false when the stream held no blocks (a new question).
    // throws EReadError
    bool Load(const QByteArray &questionText);
    // The question text blocks. throws EWriteError
    QByteArray Save() const;
    void Clear();

private:
    QTextTable *appendTable(const QString &caption, const QByteArray &block);

    TOXAdit &m_editor;
    TRVStyle &m_styles;
    QTextTable *m_question = nullptr;
    QTextTable *m_explanation = nullptr;
};
