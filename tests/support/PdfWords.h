#pragma once

#include <QByteArray>
#include <QStringList>

// The words of each page of a PDF with where they stand, in points rounded to hundredths, and
// "--- page" before each page: two printouts of the same pages give the same list, however
// their drawing was cut up.
QStringList placedWords(const QByteArray &pdf);
