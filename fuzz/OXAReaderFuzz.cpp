/*
 * Runs the reader's header steps as one try, so the first error refuses the file. It then loads
 * every question, testlet and block question of each exam and ends with the total question count.
 */
#include <OXAExams.h>
#include <OXAQuestions.h>
#include <OXAReader.h>

#include <BuiltInStyles.h>
#include <Exceptions.h>
#include <RVStyle.h>

#include <QBuffer>
#include <QByteArray>

#include <cstddef>
#include <cstdint>

// An exam file of any bytes through the Manager's reader: refused with one of our errors, or
// indexed so that every indexed question and testlet loads or is refused the same way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    const std::unique_ptr<TOXAReader> reader = TOXAReader::CreateFromStream(buffer);
    // The steps run in this fixed order on one stream.
    try {
        reader->ReadHeader();
        reader->readProperties();
        QByteArray raw;
        reader->ReadRawBlock(raw);
        TRVStyle styles = makeBuiltInStyleTable();
        reader->ReadStyles(styles);
        reader->ReadDescription();
        reader->readSections();
        reader->BuildIndex();
        reader->ReadTrailer();
    } catch (const Exception &) {
        return 0;
    }
    for (int exam = 0; exam < reader->ExamCount(); ++exam) {
        // Each exam has its own try, so an error stops only that exam's remaining loads; later
        // exams are still read.
        try {
            for (int question = 0; question < reader->QuestionCount(exam, -1); ++question)
                (void)reader->LoadQuestion(exam, question);
            for (int block = 0; block < reader->BlockCount(exam); ++block) {
                (void)reader->LoadTestlet(exam, block);
                // Called only to exercise the read; its result is discarded.
                reader->BlockTimeLimit(exam, block);
                for (int question = 0; question < reader->QuestionCount(exam, block); ++question)
                    (void)reader->LoadBlockQuestion(exam, block, question);
            }
        } catch (const Exception &) {
        }
    }
    // Reached whether or not any exam's loads threw.
    reader->TotalQuestionCount();
    return 0;
}
