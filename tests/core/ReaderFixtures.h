#pragma once

#include <ByteBuilder.h>
#include <OXAExams.h>
#include <OXAQuestions.h>

#include <QBuffer>

#include <memory>

// Builds whole exam files for the reader's tests: the records before the exams by hand, the
// exams through the model's own writers, and the trailer.
namespace ReaderFixtures {

struct FileOptions
{
    quint8 kind = 0;
    int major = 1;
    int minor = 1;
    bool password = false;
    QList<QPair<qint32, const char *>> sections;
    QByteArray description = "desc";
    QByteArray styles = QByteArray(8, '\0');   // no added styles
};

inline ByteBuilder header(const FileOptions &o)
{
    ByteBuilder b;
    b.bytes({0x85, 0xA8, o.major, o.minor}).byte(o.kind);
    b.string("070-210", true).string("Networks", true).int32(700).int32(90).string("2.5", true);
    b.float64(45000).float64(0.5).float64(45001).float64(0.25);
    b.boolean(true).boolean(o.password);
    if (o.password) {
        const QByteArray inner = ByteBuilder().string("pw", true).data();
        b.block(inner, true);
    }
    b.block("raw!");
    b.block(o.styles, true);
    b.block(o.description, true);
    b.int32(qint32(o.sections.size()));
    for (const auto &section : o.sections)
        b.int32(section.first).string(section.second, true);
    return b;
}

inline QByteArray withExams(const FileOptions &o, const TExamCollection &exams)
{
    QByteArray bytes = header(o).data();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    exams.WriteToStream(buffer);
    const qint32 trailer = qint32(buffer.pos());
    buffer.write(ByteBuilder().int32(trailer).data());
    buffer.close();
    return bytes;
}

inline std::unique_ptr<TQuestion> question(quint8 kind, qint32 section, qint32 complexity = 3)
{
    std::unique_ptr<TQuestion> q = GetQuestionClass(kind).Create(kind);
    q->SetSectionId(section);
    q->SetComplexity(complexity);
    q->SetQuestionData(QByteArray(40, char('a' + (kind & 0x7F))));
    q->SetAnswerData("AC");
    return q;
}

} // namespace ReaderFixtures
