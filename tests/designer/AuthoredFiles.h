#pragma once

#include "DesignerFixture.h"

#include <AuthoringFakes.h>

#include <gtest/gtest.h>

#include <memory>

class ExamDocument;

// The document empties the inspector before each node loads; here that empties the recording
// inspector the program's frames fill.
class ClearingInspector : public FakeDesignerInspector
{
public:
    explicit ClearingInspector(FakeInspector &binding)
        : m_binding(binding)
    {
    }
    bool HasItems() const override { return m_binding.items.size() > 1; }
    void ClearItems() override { m_binding.clear(); }

private:
    FakeInspector &m_binding;
};

// Authoring end to end: the document controller over the program's own frames in a shown
// window, the frames filling a recording inspector.
class ThroughDesignerTest : public ::testing::Test
{
protected:
    // framesFillFirstQuestion: a new file's first question gets the content its frame gives it,
    // as in the program; otherwise the fake host's placeholder data.
    explicit ThroughDesignerTest(bool framesFillFirstQuestion = true);
    ~ThroughDesignerTest() override;

    template<typename Frame>
    Frame &frame(FrameSlot slot)
    {
        return *static_cast<Frame *>(fixture.frames().FrameWidget(slot));
    }

    FakeInspector inspector;
    ClearingInspector designerInspector{inspector};
    DesignerFixture fixture{false, &inspector};
    TExamFile &file = fixture.file();
};

// Two multiple-choice questions as the import wizard reads them from text: the first single
// select with three choices answered "B", the second answered "C, A".
extern const char importedQuestionsText[];

// The exam file at path as the Manager reads it; a file that does not open is reported and
// its read throws.
std::unique_ptr<ExamDocument> readBack(const QString &path);
// Saves the fixture's open file under name in its folder, closes it and reads it back; none
// when the save failed (reported with the messages shown).
std::unique_ptr<ExamDocument> saveAndReadBack(DesignerFixture &fixture, const QString &name);
