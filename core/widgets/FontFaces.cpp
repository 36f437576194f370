#include "FontFaces.h"

#include <QApplication>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// DejaVu Sans Condensed sets the alphabet at 11 pixels within 2% of Tahoma's width and keeps its
// 13-pixel line; Liberation Sans and Liberation Mono are built on Arial's and Courier New's
// widths. MS Sans Serif is as wide as Tahoma at the sizes the forms use.
const std::array<std::pair<const char16_t *, QStringList>, 5> &substitutes()
{
    static const std::array<std::pair<const char16_t *, QStringList>, 5> table{{
        {u"Tahoma", {u"DejaVu Sans Condensed"_s, u"Liberation Sans"_s}},
        {u"MS Sans Serif", {u"DejaVu Sans Condensed"_s, u"Liberation Sans"_s}},
        {u"Arial", {u"Liberation Sans"_s}},
        {u"Courier New", {u"Liberation Mono"_s}},
        {u"Times New Roman", {u"Liberation Serif"_s}},
    }};
    return table;
}

} // namespace

QStringList SubstituteFaces(const QString &namedFace)
{
    for (const auto &[face, installed] : substitutes()) {
        if (namedFace.compare(QStringView(face), Qt::CaseInsensitive) == 0)
            return installed;
    }
    return {};
}

void InstallFontFaces()
{
    for (const auto &[face, installed] : substitutes())
        QFont::insertSubstitutions(QString::fromUtf16(face), installed);
    QApplication::setFont(FormFont());
}

QFont FormFont()
{
    QFont font(u"Tahoma"_s);
    font.setPixelSize(11);
    return font;
}
