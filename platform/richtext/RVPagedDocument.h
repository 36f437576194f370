#pragma once

#include "RVDocument.h"
#include "RVFCodec.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

#include <memory>
#include <vector>

// A stored document too long to be shown whole, kept compactly so that a view shows it a page
// at a time: the plain text of all its items in one string, a record where the style changes
// and the items other than text (pictures, markers, breaks) as they are. Positions are those of
// the plain text. A page starts at a step: the start of a paragraph or, inside a long one, the
// first word start at or after a multiple of StepCharacters; a page is turned back into a document of the model for showing.
class RVPagedDocument
{
public:
    static constexpr qsizetype StepCharacters = 500;
    // How far past a multiple of StepCharacters a slice looks for the start of a word.
    static constexpr qsizetype WordSearchCharacters = 100;

    // Lowers the limits past which a document is long while it lives, so that a test shows on a
    // text of a few thousand items what a program does with tens of thousands. Tests only.
    class ScopedLimitsForTesting
    {
    public:
        ScopedLimitsForTesting(qsizetype items, qsizetype characters);
        ~ScopedLimitsForTesting();
        ScopedLimitsForTesting(const ScopedLimitsForTesting &) = delete;
        ScopedLimitsForTesting &operator=(const ScopedLimitsForTesting &) = delete;

    private:
        qsizetype m_oldItems;
        qsizetype m_oldCharacters;
    };

    // Reads what can be read of bytes: every item before the first fault.
    RVPagedDocument(const QByteArray &bytes, const RVStyleCounts &counts);
    // An empty document that stored documents are appended to, with room for about
    // expectedBytes of them.
    explicit RVPagedDocument(qsizetype expectedBytes);
    RVPagedDocument(const RVPagedDocument &) = delete;
    RVPagedDocument &operator=(const RVPagedDocument &) = delete;

    bool isComplete() const { return m_isComplete; }
    qsizetype itemCount() const { return m_itemCount; }
    // The document's characters as an editor holds them: paragraphs separated by U+2029, line
    // breaks inside a paragraph as U+2028, every item other than text as U+FFFC. Separators
    // inside a text item show as spaces; checkpoints are left out.
    const QString &plainText() const { return m_text; }

    // Appends what can be read of a stored document, its first item starting a new paragraph
    // as an editor's append does.
    void append(const QByteArray &bytes, const RVStyleCounts &counts);
    // Gives back the room that appending did not use.
    void squeeze();

    // Whether a document of this size is too long to be laid out whole in an editor.
    bool isLong() const;
    // The stored document read for showing a part at a time when it is long, else null; a
    // document too short in bytes to be long is not read at all.
    [[nodiscard]] static std::unique_ptr<RVPagedDocument> readIfLong(const QByteArray &bytes,
                                                                     const RVStyleCounts &counts);
    // The same for stored documents shown one after another, each starting a paragraph.
    [[nodiscard]] static std::unique_ptr<RVPagedDocument> readIfLong(const std::vector<QByteArray> &parts,
                                                                     const RVStyleCounts &counts);

    // The step at or before position, and the steps after and before a step.
    qsizetype stepAt(qsizetype position) const;
    qsizetype nextStep(qsizetype step) const;
    qsizetype previousStep(qsizetype step) const;

    // The document from the step start on, at most paragraphs paragraphs and characters
    // characters; its first item starts a paragraph.
    RVDocument page(qsizetype start, qsizetype paragraphs, qsizetype characters) const;

    // How far each list and level has counted in the paragraphs before position (the markers
    // that start them), as a view showing the text from there carries the numbering on.
    ListCounts listCountsBefore(qsizetype position) const;

    // Where text occurs, searching from position (backward: ending at or before it) as an
    // editor's find does with the same flags; -1 when it does not.
    qsizetype find(const QString &text, qsizetype position, QTextDocument::FindFlags flags) const;

private:
    // The text style, paragraph style, tag and Unicode bit of the text from position on.
    struct StyleChange
    {
        qsizetype position = 0;
        qint32 styleNo = 0;
        qint32 paraNo = 0;
        qint32 tag = 0;
        qint32 unicode = 0;
    };
    struct Object
    {
        qsizetype position = 0;
        RVItem item;
        // A line break that only the layout makes stands before it.
        bool isLayoutBreak = false;
    };

    struct Marker
    {
        qsizetype position = 0;
        // The count with this marker.
        ListCount count;
    };

    void add(RVItem &item);
    void addMarker(const RVItem &marker);
    // Where the slice-th slice of StepCharacters starts: at a word where one starts soon enough.
    qsizetype sliceStart(qsizetype slice) const;
    void appendText(const QString &text);
    const StyleChange &styleAt(qsizetype position) const;

    QString m_text;
    std::vector<StyleChange> m_changes;
    std::vector<Object> m_objects;
    // The markers that start paragraphs, by list and level, in order.
    QHash<std::pair<int, int>, std::vector<Marker>> m_markers;
    qsizetype m_itemCount = 0;
    bool m_isComplete = true;
    // The next item added starts a paragraph whatever its options say.
    bool m_startsParagraph = false;
};
