/*
 * Builds and runs the case-study pane of a testlet. The constructor lays out a title strip and two
 * tab controls over the same rectangle, and LoadTestlet fills them from a testlet. The tab
 * controls' change signals then put the current sheet or exhibit page in place. The case-study
 * strip always counts the pages plus one, the last tab being "All", whose text is built on first
 * showing and again after the pages change. Exhibit pictures are held in a shared budget that each
 * exhibit view is handed, and Clear swaps in a fresh budget for the next testlet.
 */
#include "CaseStudyViewFrameUnit.h"

#include <BuiltInStyles.h>
#include <CasePageUnit.h>
#include <Exceptions.h>
#include <OXAComponents.h>
#include <OXAExams.h>
#include <OXAStream.h>
#include <PictureBudget.h>
#include <QuestionLayouts.h>
#include <RVDocument.h>
#include <RVFCodec.h>
#include <RichTextPagedView.h>
#include <RichTextView.h>
#include <StoredPictureView.h>
#include <SystemColors.h>
#include <TabPageControl.h>
#include <TabStrip.h>

#include <QBuffer>
#include <QLabel>
#include <QSignalBlocker>
#include <QPainter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextFrameFormat>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The title's background: the window colour inside a one-pixel line in the button-shadow colour.
class TitleShape : public QFrame
{
public:
    using QFrame::QFrame;

protected:
    // The inner scope ends the fill painter before the border is drawn over the filled rectangle.
    void paintEvent(QPaintEvent *) override
    {
        {
            QPainter painter(this);
            painter.fillRect(rect(), SystemColors::Window(this));
        }
        PaintFlatBorder(*this);
    }
};

// Only GIF and JPEG format bytes give a coding; any other value gives none, and LoadTestlet then
// gives that exhibit no tab.
std::optional<PictureCoding> codingOf(const Exhibit &exhibit)
{
    if (exhibit.Format == quint8(ExhibitFormat::Gif))
        return PictureCoding::Gif;
    if (exhibit.Format == quint8(ExhibitFormat::Jpeg))
        return PictureCoding::Jpeg;
    return std::nullopt;
}

// The exhibits of the block one after another; a damaged or short block ends the list at the
// first exhibit that cannot be read, the earlier ones are still shown.
QList<Exhibit> readExhibits(const QByteArray &bytes, qint32 count)
{
    QList<Exhibit> exhibits;
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    try {
        // The loop stops at count or at the end of the data, whichever comes first, so a count of
        // 3 over bytes holding two exhibits returns those two. A zero or negative count returns an
        // empty list. An exception part way through drops only the exhibit being read.
        for (qint32 i = 0; i < count && !stream.atEnd(); ++i) {
            Exhibit exhibit;
            exhibit.Title = ReadString(stream);
            exhibit.Format = ReadByte(stream);
            ReadBlock(stream, exhibit.Picture);
            exhibits.append(exhibit);
        }
    } catch (const Exception &) {
        // Nothing more can be read from here on.
    }
    return exhibits;
}

} // namespace

// Widgets get fixed first positions here; the Arrange call at the end sets their real geometry
// from the frame's size. The strip starts with one tab, "All", and the exhibit tabs start hidden,
// matching m_exhibitsShown of 0.
TCaseStudyViewFrame::TCaseStudyViewFrame(TRVStyle &styles, QWidget *parent)
    : QFrame(parent)
    , m_styles(styles)
    , m_pages(styles, true)
    , m_exhibitPictures(std::make_shared<PictureBudget>())
{
    setObjectName(u"CaseStudyPane"_s);
    setFrameShape(QFrame::Box);
    setLineWidth(1);
    QFont paneFont(u"Arial"_s);
    paneFont.setPixelSize(13);
    setFont(paneFont);

    shpBackground = new TitleShape(this);
    shpBackground->setObjectName(u"shpBackground"_s);
    shpBackground->setFrameShape(QFrame::Box);
    shpBackground->setGeometry(4, 4, 100, 23);
    lblCaseStudyTitle = new QLabel(u"Case Study Title"_s, shpBackground);
    lblCaseStudyTitle->setObjectName(u"lblCaseStudyTitle"_s);
    lblCaseStudyTitle->setGeometry(6, 3, 90, 17);
    QFont titleFont = lblCaseStudyTitle->font();
    titleFont.setBold(true);
    lblCaseStudyTitle->setFont(titleFont);

    pcCaseStudy = new TabPageControl(this);
    pcCaseStudy->setObjectName(u"pcCaseStudy"_s);
    // "All" is the last tab.
    pcCaseStudy->Strip()->setCaptions([this](int index) { return index < PageCount() ? m_pages.Title(index) : u"All"_s; });
    tshAll = new QWidget(pcCaseStudy->PageArea());
    tshAll->setObjectName(u"tshAll"_s);
    auto *allLayout = new QVBoxLayout(tshAll);
    allLayout->setContentsMargins(0, 0, 0, 0);
    rvAll = new RichTextView(styles, tshAll);
    rvAll->setObjectName(u"rvAll"_s);
    rvAll->setReadOnly(true);
    rvAll->setTextInteractionFlags(Qt::NoTextInteraction);
    rvAll->setFrameShape(QFrame::NoFrame);
    ApplyAllViewMargins(*rvAll);
    allLayout->addWidget(rvAll);
    // A second view of "All" made on the same sheet; BuildAllView fills it together with rvAll.
    m_pagedAll = MakePagedAllView(*tshAll, styles);
    pcCaseStudy->Strip()->setCount(1);
    pcCaseStudy->ShowPage(tshAll);
    connect(pcCaseStudy, &TabPageControl::currentChanged, this, [this](int index) { pcCaseStudyChange(index); });

    pcExhibits = new TabPageControl(this);
    pcExhibits->setObjectName(u"ExhibitTabs"_s);
    // Captions are read from m_exhibitTabs by index, so the strip's count must never exceed that
    // vector's size; Clear sets the count to 0 before emptying the vector for this reason.
    pcExhibits->Strip()->setCaptions([this](int index) { return m_exhibitTabs.at(std::size_t(index)).title; });
    connect(pcExhibits, &TabPageControl::currentChanged, this, [this] { showCurrentExhibit(); });
    pcExhibits->hide();
    Arrange();
}

TCaseStudyViewFrame::~TCaseStudyViewFrame()
{
    // The pages free their sheets while the page control still exists.
    pcCaseStudy->ShowPage(nullptr);
    m_pages.Clear();
}

// Both tab controls take the same rectangle below the title. For a 400 by 300 frame that is (4,
// 30, 392, 266). qMax holds every size at zero when the frame is smaller than its margins.
void TCaseStudyViewFrame::Arrange()
{
    const int width = this->width();
    const int height = this->height();
    shpBackground->setGeometry(4, 4, qMax(0, width - 8), 23);
    lblCaseStudyTitle->setGeometry(6, 3, qMax(0, width - 20), 17);
    const QRect tabs(4, 30, qMax(0, width - 8), qMax(0, height - 34));
    pcCaseStudy->setGeometry(tabs);
    pcExhibits->setGeometry(tabs);
}

void TCaseStudyViewFrame::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    PaintFlatBorder(*this);
}

void TCaseStudyViewFrame::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Arrange();
}

// A hidden frame is first stretched over its parent's contents rectangle, and Arrange runs before
// showing so the children match that new size.
void TCaseStudyViewFrame::SetVisible(bool value)
{
    if (isHidden() && parentWidget())
        setGeometry(parentWidget()->contentsRect());
    if (value)
        Arrange();
    setVisible(value);
}

QString TCaseStudyViewFrame::GetTitle() const
{
    return lblCaseStudyTitle->text();
}

// Order matters here. The "All" sheet is shown before the pages are freed, so no freed sheet stays
// in the page control. The exhibit strip drops to zero tabs under a blocker before its list is
// emptied, so no caption is asked for a tab that is gone.
void TCaseStudyViewFrame::Clear()
{
    lblCaseStudyTitle->clear();
    pcCaseStudy->ShowPage(tshAll);
    m_pages.Clear();
    m_testlet.reset();
    setTabCount();
    {
        const QSignalBlocker blocker(pcExhibits->Strip());
        pcExhibits->Strip()->setCount(0);
    }
    m_exhibitTabs.clear();
    // With no exhibit tabs any current index is out of range, so this removes the old exhibit page
    // and shows none.
    showCurrentExhibit();
    m_exhibitCount = 0;
    m_exhibitPictures = std::make_shared<PictureBudget>();
    rvAll->clearDocument();
    m_pagedAll->clearDocument();
    // "All" must be built again before it is next shown.
    m_isAllBuilt = false;
}

// The blocker holds back any currentChanged the count change emits, so no sheet is shown while
// tabs are being set up.
void TCaseStudyViewFrame::setTabCount()
{
    const QSignalBlocker blocker(pcCaseStudy->Strip());
    pcCaseStudy->Strip()->setCount(PageCount() + 1);
}

// An index outside the pages means "All": with 2 pages that is index 2, or -1 when nothing is
// current. Its text is built only when it is stale.
void TCaseStudyViewFrame::showCurrentSheet()
{
    const int index = pcCaseStudy->currentIndex();
    if (index < 0 || index >= PageCount()) {
        if (!m_isAllBuilt)
            BuildAllTab();
        pcCaseStudy->ShowPage(tshAll);
        return;
    }
    pcCaseStudy->ShowPage(m_pages.Page(index).MakeSheet(pcCaseStudy->PageArea()));
}

// The new tab goes in before "All": with 2 pages, Append makes the count 3, so the tab is inserted
// at index 2 and "All" moves to 3; the new tab is then made current.
TCasePage &TCaseStudyViewFrame::AddPage(const QString &title)
{
    TCasePage &page = m_pages.Append(title);
    m_isAllBuilt = false;
    pcCaseStudy->Strip()->insertTabs(PageCount() - 1, 1);
    pcCaseStudy->setCurrentIndex(PageCount() - 1);
    return page;
}

// A null testlet leaves the pane cleared and empty.
void TCaseStudyViewFrame::LoadTestlet(std::unique_ptr<TTestlet> testlet)
{
    Clear();
    if (!testlet)
        return;
    m_testlet = std::move(testlet);
    lblCaseStudyTitle->setText(m_testlet->Title());
    // The tabs are read from the testlet; each makes its page when it is first shown.
    m_pages.Load(*m_testlet, true);
    setTabCount();
    m_exhibitCount = m_testlet->ExhibitCount();
    if (m_exhibitCount > 0 && !m_testlet->Exhibits().isEmpty()) {
        // A picture whose header cannot be read gets no tab; the others are decoded when
        // their tab is shown, within the frame's budget.
        for (const Exhibit &exhibit : readExhibits(m_testlet->Exhibits(), m_exhibitCount)) {
            const std::optional<PictureCoding> coding = codingOf(exhibit);
            if (!coding)
                continue;
            // Every exhibit of a known format is added to the budget, even one whose picture then
            // proves unreadable, so a tab keeps its own picture number, which can differ from its
            // tab position.
            const int picture = m_exhibitPictures->add(exhibit.Picture, *coding);
            if (m_exhibitPictures->isReadable(picture))
                m_exhibitTabs.push_back({picture, exhibit.Title});
        }
        // All tabs in one step: the strip lays out only those in view.
        pcExhibits->Strip()->setCount(int(m_exhibitTabs.size()));
    }
    {
        // The first tab is selected with signals blocked and then shown directly, so it is shown
        // once.
        const QSignalBlocker blocker(pcCaseStudy->Strip());
        pcCaseStudy->setCurrentIndex(0);
    }
    showCurrentSheet();
}

void TCaseStudyViewFrame::BuildAllTab()
{
    BuildAllView(*rvAll, *m_pagedAll, m_pages);
    m_isAllBuilt = true;
}

// Any nonzero value shows the exhibits, and the same value again does nothing. Arrange runs first
// so the control made visible has the frame's current size.
void TCaseStudyViewFrame::ShowExhibits(quint8 value)
{
    if (value == m_exhibitsShown)
        return;
    Arrange();
    pcCaseStudy->setVisible(value == 0);
    pcExhibits->setVisible(value != 0);
    m_exhibitsShown = value;
}

int TCaseStudyViewFrame::ExhibitTabCount() const
{
    return int(m_exhibitTabs.size());
}

// The entry is pushed before the strip grows, so the new tab's caption is already there at index
// count - 1.
void TCaseStudyViewFrame::AddExhibitTab(int picture, const QString &title)
{
    m_exhibitTabs.push_back({picture, title});
    pcExhibits->Strip()->insertTabs(ExhibitTabCount() - 1, 1);
}

// The old page is taken before ShowPage replaces it, and is then deleted through the event loop
// rather than at once.
void TCaseStudyViewFrame::showCurrentExhibit()
{
    QWidget *old = pcExhibits->CurrentPage();
    const int index = pcExhibits->currentIndex();
    if (index < 0 || index >= ExhibitTabCount()) {
        pcExhibits->ShowPage(nullptr);
    } else {
        auto *box = new TFlatScrollBox(pcExhibits->PageArea());
        box->setBackgroundRole(QPalette::Base);
        // The picture stands in the top left corner, sized to itself.
        auto *image = new StoredPictureView(m_exhibitPictures, m_exhibitTabs[std::size_t(index)].picture, box);
        // Fixing the view at its own size hint keeps the scroll box from resizing the picture.
        image->setFixedSize(image->sizeHint());
        box->setWidget(image);
        pcExhibits->ShowPage(box);
    }
    // The page of the tab left goes: only the current exhibit holds a page.
    if (old != nullptr)
        old->deleteLater();
}

// Focus goes to the page's text only for a real page, and only when that text is visible and not
// already focused; "All" gets none.
void TCaseStudyViewFrame::pcCaseStudyChange(int index)
{
    showCurrentSheet();
    if (index < 0 || index >= PageCount())
        return;
    QWidget *view = m_pages.Page(index).TextWidget();
    if (view->isVisible() && !view->hasFocus())
        view->setFocus(Qt::OtherFocusReason);
}
