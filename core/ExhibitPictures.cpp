/*
 * Decodes an exhibit's picture by its stored format, GIF or JPEG; any other format gives a null
 * image.
 */
#include "QuestionLayouts.h"

#include <PictureDecoder.h>

QImage DecodeExhibit(const Exhibit &exhibit)
{
    switch (exhibit.Format) {
    case quint8(ExhibitFormat::Gif):
        return DecodeGif(exhibit.Picture);
    case quint8(ExhibitFormat::Jpeg):
        return DecodeJpeg(exhibit.Picture);
    default:
        return QImage();
    }
}
