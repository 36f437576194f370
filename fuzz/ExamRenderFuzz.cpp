#include <BuiltInStyles.h>
#include <ExamDocument.h>
#include <OXAExceptions.h>
#include <OXAPictures.h>
#include <OXARender.h>
#include <RVFCodec.h>
#include <RVPropertyList.h>
#include <RVStyle.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

// An exam file of any bytes printed whole, as the print preview and the command-line tool do:
// refused with one of our errors while reading or rendering, or rendered into a document.
// This reaches the question kinds' streams, their pictures and the case-study tabs as the
// printing reads them.
namespace {

class SmallTreePainter : public WholeTreePicturePainter
{
public:
    QImage PaintTree(const QList<TreePictureNode> &nodes, const TreePictureOptions &options) override
    {
        for (qsizetype i = 0; i < nodes.size(); ++i)
            if (nodes[i].parent >= i)
                __builtin_trap();   // a row's parent is always an earlier row
        const int width = std::clamp(options.width, 1, 64);
        const int height = int(std::clamp<qsizetype>(nodes.size(), 1, 64));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    QImage OrderButtonImage(int) override
    {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::gray);
        return image;
    }
};

class FuzzRenderHost : public IRenderHost
{
public:
    FuzzRenderHost(const TRVStyle &styles, const ExamDocument &document) : m_styles(styles), m_document(document) {}

    const TRVStyle &StyleTable() const override { return m_styles; }
    QString GetSectionName(qint32 sectionId) const override { return m_document.Sections().GetSectionName(sectionId); }
    ITreePicturePainter *TreePainter() const override { return &m_painter; }

private:
    const TRVStyle &m_styles;
    const ExamDocument &m_document;
    mutable SmallTreePainter m_painter;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> application = std::make_unique<QGuiApplication>(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer input(&bytes);
    input.open(QIODevice::ReadOnly);
    std::unique_ptr<ExamDocument> document;
    TRVStyle styles = makeBuiltInStyleTable();
    try {
        document = ExamDocument::Read(input);
        loadStylesRecord(styles, document->Styles());
    } catch (const Exception &) {
        return 0;
    }
    FuzzRenderHost host(styles, *document);
    QTextDocument printed;
    RenderView view(printed, host);
    try {
        RenderExamFile(view, *document, RenderFlag::All);
    } catch (const Exception &) {
    }
    return 0;
}
