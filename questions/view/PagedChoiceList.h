#pragma once

#include "PartWindow.h"

#include <QTextCharFormat>

#include <deque>
#include <functional>

class ChoiceMarks;
class QTextBlock;
class QTextDocument;
class QTextTable;

// The choices of a question of very many choices, shown a part at a time in the question pane:
// the pane holds the tables of a window of consecutive choices (see PartWindow), an ellipsis
// paragraph standing above and below for the choices left out. Each choice is built by the
// frame as when every choice is shown, so a shown choice looks and answers as it would there;
// showing a part costs what its choices cost, wherever it is in the list. The marks of the
// choices that leave the text are forgotten (see ChoiceMarks).
class PagedChoiceList : public PartWindow
{
public:
    // Builds the choice of a display position at the cursor, which stands at the start of an
    // empty paragraph; answers the choice's table and leaves the cursor at the start of the
    // paragraph after it.
    using BuildChoice = std::function<QTextTable *(QTextCursor &cursor, int position)>;

    // A question of more choices than this shows them a part of so many choices at a time.
    static constexpr int PagedAbove = 1000;
    static constexpr int PartChoices = 100;
    // The parts a list builds, besides those it shows, before it asks to be built anew (see
    // isWorn).
    static constexpr int PartsBeforeRebuild = 50;
    // Lowers the limits for lists made from now on (0 restores a default), so that a test pages
    // a list of a few dozen choices. Tests only.
    static void setLimitsForTesting(int pagedAbove, int partChoices, int partsBeforeRebuild = 0);
    static bool isPaged(int count);

    // Shows the first part at the cursor, at the start of the empty last paragraph of the pane's
    // document; the cursor ends at the start of the paragraph after the list.
    PagedChoiceList(QTextCursor &cursor, int count, BuildChoice build, ChoiceMarks &marks,
                    const QTextCharFormat &ellipsisFormat);
    ~PagedChoiceList() override;

    int count() const { return m_count; }
    // The document keeps every format it was ever given, and each choice built gives it a few
    // of its own: after many parts have come and gone the pane is to be built anew, its window
    // kept, so that a list read through from end to end holds no more than one read in part.
    bool isWorn() const { return m_partsBuilt > shownPartCount() + m_partsBeforeRebuild; }
    // The part that holds a choice's display position.
    qsizetype partOf(int position) const { return position / m_partChoices; }
    qsizetype partCount() const override { return (m_count + m_partChoices - 1) / m_partChoices; }
    qsizetype firstPart() const override { return m_firstPart; }
    qsizetype endPart() const override { return m_endPart; }
    int windowStart() const override;
    QTextCursor partStartCursor(qsizetype index) const override;
    QTextCursor shownEndCursor() const override;
    void appendPart() override;
    void prependPart() override;
    void dropFirstPart() override;
    void dropLastPart() override;
    void showParts(qsizetype first, qsizetype end) override;

private:
    int partStart(qsizetype part) const { return int(part) * m_partChoices; }
    int partEnd(qsizetype part) const;
    // Builds the choices of part at the cursor, in order; answers their tables.
    std::deque<QTextTable *> buildPart(QTextCursor &cursor, qsizetype part);
    // Removes the shown choices from index up to end (of the shown ones) and their marks.
    void removeShown(std::size_t index, std::size_t end, int upTo);
    // The paragraph before the first shown choice and the one after the last: they hold the
    // ellipsis while choices are left out there.
    QTextBlock blockAbove() const;
    QTextBlock blockBelow() const;
    void setEllipsis(const QTextBlock &block, bool isShown);

    QTextDocument *m_document;
    int m_count;
    int m_partChoices;
    int m_partsBeforeRebuild;
    int m_partsBuilt = 0;
    BuildChoice m_build;
    ChoiceMarks &m_marks;
    QTextCharFormat m_ellipsisFormat;
    // The tables of the shown choices, in order.
    std::deque<QTextTable *> m_shown;
    qsizetype m_firstPart = 0;
    qsizetype m_endPart = 0;
};
