/*
 * Checks that a host holding a frame only as a QObject reaches its designer contract through a
 * cross cast, and that a cast to the other frame contract yields null. RecordingFrame implements
 * the contract with just enough state (visibility, answer flag, active page, loaded item) for the
 * test to observe what calls made through the contract did to the object.
 */
#include <DocumentItem.h>
#include <FrameInterface.h>

#include <QBuffer>
#include <QObject>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// An item type with no behaviour of its own, used only as something LoadItem can hold.
class OtherItem : public DocumentItem
{
};

// A frame as the hosts see it: an object whose contract is reached by a cross cast.
class RecordingFrame : public QObject, public IQuestionDesignerFrame
{
public:
    bool GetVisible() const override { return m_visible; }
    void SetVisible(bool value) override { m_visible = value; }
    // Pages above 2 are ignored, so the later SetActivePage(7) in the test leaves page 2 in place.
    void SetActivePage(quint8 page) override { if (page <= 2) m_page = page; }
    quint8 GetActivePage() const override { return m_page; }
    void SetShowAnswer(bool value) override { m_showAnswer = value; }
    bool GetShowAnswer() const override { return m_showAnswer; }
    // Resetting both forgets the loaded item and returns to page 0; the test checks both effects.
    void ResetView() override { ClearItem(); m_page = 0; }
    void ShowEditorPage() override { m_page = 0; }
    void FocusQuestionText() override { m_page = 0; }
    bool SearchText(const QString &, int) override { return false; }
    bool InsertText(const QString &) override { return true; }
    QString GetSelectedText() const override { return QString(); }
    void MoveCaretToEnd() override {}
    void LoadItem(DocumentItem *item) override { m_item = item; }
    void StoreItem(DocumentItem *) override {}
    void ClearItem() override { m_item = nullptr; }
    void RefreshPreview() override {}
    void CloseCalculator() override {}

    DocumentItem *item() const { return m_item; }

private:
    bool m_visible = false;
    bool m_showAnswer = false;
    quint8 m_page = 0;
    // Not owned: the frame only remembers the pointer that LoadItem was given.
    DocumentItem *m_item = nullptr;
};

} // namespace

TEST(FrameInterface, HostReachesTheContractOfAFrameObject)
{
    RecordingFrame frame;
    QObject *asObject = &frame;
    auto *contract = dynamic_cast<IQuestionDesignerFrame *>(asObject);
    ASSERT_NE(contract, nullptr);
    // RecordingFrame derives from IQuestionDesignerFrame alone, and the test expects the cast to
    // IQuestionFrame to give null.
    EXPECT_EQ(dynamic_cast<IQuestionFrame *>(asObject), nullptr);

    OtherItem item;
    contract->SetActivePage(2);
    contract->SetActivePage(7);
    contract->LoadItem(&item);
    EXPECT_EQ(contract->GetActivePage(), 2);
    EXPECT_EQ(frame.item(), &item);
    contract->ResetView();
    EXPECT_EQ(contract->GetActivePage(), 0);
    EXPECT_EQ(frame.item(), nullptr);
}
