#pragma once

#include "DocumentModel.h"
#include "PlainTreePainter.h"

#include <ExamDocument.h>
#include <OXARender.h>
#include <OXASections.h>

#include <memory>
#include <utility>

// What rendering asks of a file loaded by the tool: its style table, its sections, a tree
// painter of its own and the pool its pictures are held in (null: the screen's).
class LoadedFileRenderHost : public IRenderHost
{
public:
    explicit LoadedFileRenderHost(const LoadedExamFile &file, std::shared_ptr<PicturePool> pictures = nullptr)
        : m_file(file)
        , m_pictures(std::move(pictures))
    {
    }

    const TRVStyle &StyleTable() const override { return m_file.styles; }
    QString GetSectionName(qint32 sectionId) const override
    {
        return m_file.document->Sections().GetSectionName(sectionId);
    }
    ITreePicturePainter *TreePainter() const override { return &m_painter; }
    std::shared_ptr<PicturePool> Pictures() const override { return m_pictures; }

private:
    const LoadedExamFile &m_file;
    mutable PlainTreePainter m_painter;
    std::shared_ptr<PicturePool> m_pictures;
};
