#pragma once

#include "DocumentModel.h"
#include "PlainTreePainter.h"

#include <ExamDocument.h>
#include <OXARender.h>
#include <OXASections.h>

// What rendering asks of a file loaded by the tool: its style table, its sections and a tree
// painter of its own.
class LoadedFileRenderHost : public IRenderHost
{
public:
    explicit LoadedFileRenderHost(const LoadedExamFile &file)
        : m_file(file)
    {
    }

    const TRVStyle &StyleTable() const override { return m_file.styles; }
    QString GetSectionName(qint32 sectionId) const override
    {
        return m_file.document->Sections().GetSectionName(sectionId);
    }
    ITreePicturePainter *TreePainter() const override { return &m_painter; }

private:
    const LoadedExamFile &m_file;
    mutable PlainTreePainter m_painter;
};
