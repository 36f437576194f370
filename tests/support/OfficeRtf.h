#pragma once

#include <QByteArray>

#include <utility>

// RTF in the shape an office suite writes it: a font, colour and list table up front (bullets
// as list 1, decimal numbers as list 2, each level's marker written again before every item as
// \listtext), a style sheet and document information the readers skip, and runs in groups of
// their own. Cut down to two list levels; the text is made to order.
inline QByteArray officeRtf(const QByteArray &body)
{
    return QByteArray(
               "{\\rtf1\\ansi\\deff3\\adeflang1025\n"
               "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f1\\froman\\fprq2\\fcharset2 Symbol;}"
               "{\\f2\\fswiss\\fprq2\\fcharset0 Arial;}{\\f3\\froman\\fprq2\\fcharset0 Liberation Serif{\\*\\falt Times New "
               "Roman};}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans{\\*\\falt Arial};}{\\f5\\fnil\\fprq0\\fcharset2 "
               "OpenSymbol{\\*\\falt Arial Unicode MS};}}\n"
               "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green255\\blue255;\\red0\\green255\\blue0;"
               "\\red255\\green0\\blue255;\\red255\\green0\\blue0;\\red255\\green255\\blue0;\\red255\\green255\\blue255;}\n"
               "{\\stylesheet{\\s0\\snext0\\rtlch\\af6\\afs24\\alang1081 \\ltrch\\lang1033\\langfe2052\\hich\\af3\\loch"
               "\\nowidctlpar\\hyphpar0\\ltrpar\\cf0\\f3\\fs24\\lang1033\\dbch\\af6\\langfe2052 Normal;}\n"
               "{\\*\\cs15\\snext15\\rtlch\\af5 \\ltrch\\hich\\af5\\loch\\f5\\dbch\\af5 Bullets;}\n"
               "{\\s18\\sbasedon0\\snext18\\loch\\sl276\\slmult1\\sb0\\sa140 Text Body;}\n"
               "}{\\*\\listtable{\\list\\listtemplateid1\n"
               "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext \\'01\\u8226 ?;}{\\levelnumbers;}"
               "\\f5\\rtlch\\af5 \\ltrch\\loch\\fi-283\\li709}\n"
               "{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext \\'01\\u8226 ?;}{\\levelnumbers;}"
               "\\f5\\rtlch\\af5 \\ltrch\\loch\\fi-283\\li1418}\\listid1}\n"
               "{\\list\\listtemplateid2\n"
               "{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext \\'02\\'00.;}{\\levelnumbers\\'01;}"
               "\\fi-283\\li709}\n"
               "{\\listlevel\\levelnfc0\\leveljc0\\levelstartat1\\levelfollow0{\\leveltext \\'02\\'01.;}{\\levelnumbers\\'01;}"
               "\\fi-283\\li1418}\\listid2}\n"
               "}{\\listoverridetable{\\listoverride\\listid1\\listoverridecount0\\ls1}{\\listoverride\\listid2"
               "\\listoverridecount0\\ls2}}{\\*\\generator LibreOffice/7.4.7.2$Linux_X86_64 LibreOffice_project/40$Build-2}"
               "{\\info{\\creatim\\yr0\\mo0\\dy0\\hr0\\min0}}{\\*\\userprops}\\deftab709\n"
               "\\hyphauto1\\viewscale100\n"
               "{\\*\\pgdsctbl\n"
               "{\\pgdsc0\\pgdscuse451\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134\\margtsxn1134\\margbsxn1134"
               "\\pgdscnxt0 Default Page Style;}}\n"
               "\\formshade{\\*\\pgdscno0}\\paperh16838\\paperw11906\\margl1134\\margr1134\\margt1134\\margb1134\\sectd"
               "\\sbknone\\pgndec\\sftnnar\\saftnnrlc\\sectunlocked1\\pgwsxn11906\\pghsxn16838\\marglsxn1134\\margrsxn1134"
               "\\margtsxn1134\\margbsxn1134\\ftnbj\\ftnstart1\\ftnrstcont\\ftnnar\\aenddoc\\aftnrstcont\\aftnstart1"
               "\\aftnnrlc\n"
               "{\\*\\ftnsep\\chftnsep}\\pgndec")
        + body + "}";
}

// A paragraph of plain text, as the suite writes one.
inline QByteArray officeParagraph(const QByteArray &runs)
{
    return "\\pard\\plain \\s18\\loch\\sl276\\slmult1\\sb0\\sa140\\ql\\ltrpar" + runs + "\n\\par ";
}

// The marker the suite renders for a bullet item (list 1) and the item's list properties at a
// level: each level further in by its indent.
inline QByteArray officeBulletMarker(int level)
{
    const QByteArray indent = QByteArray::number(709 * (level + 1));
    return "{\\listtext\\pard\\plain \\rtlch\\af5 \\ltrch\\hich\\af5\\loch\\f5\\dbch\\af5 \\u8226\\'95\\tab}\\ilvl"
        + QByteArray::number(level) + "\\ls1 \\li0\\ri0\\lin0\\rin0\\fi-283\\ql\\tx" + indent + "\\li" + indent + "\\ri0\\lin"
        + indent + "\\rin0\\fi-283";
}

// A bullet item (list 1), at a level inside the list, or a numbered one (list 2) with the marker
// the suite renders for it.
inline QByteArray officeBulletItem(const QByteArray &text, int level = 0)
{
    return "\\pard\\plain \\s18\\loch\\sl276\\slmult1\\sb0\\sa140" + officeBulletMarker(level)
        + "\\sb0\\sa0\\ltrpar{\\loch\n" + text + "}\n\\par ";
}

inline QByteArray officeNumberedItem(int number, const QByteArray &text)
{
    return "\\pard\\plain \\s18\\loch\\sl276\\slmult1\\sb0\\sa140{\\listtext\\pard\\plain  " + QByteArray::number(number)
        + ".\\tab}\\ilvl0\\ls2 \\li0\\ri0\\lin0\\rin0\\fi-283\\ql\\tx709\\li709\\ri0\\lin709\\rin0\\fi-283\\sb0\\sa0"
          "\\ltrpar{\\loch\n"
        + text + "}\n\\par ";
}

// Text with red (colour 6) and a yellow shading (colour 7), a bullet list and a numbered one.
inline QByteArray officeColoursAndLists()
{
    return officeRtf(officeParagraph("{\\loch\nPlain }{\\loch\\b\\loch\nbold}{\\loch\n }{\\loch\\cf6\\loch\nred text}"
                                     "{\\loch\n }{\\loch\\chcbpat7\\loch\nmarked}")
                     + officeBulletItem("first item") + officeBulletItem("second item")
                     + officeNumberedItem(1, "step one") + officeNumberedItem(2, "step two")
                     + officeParagraph("{\\loch\nAfter the lists.}"));
}

// A row definition as the suite writes one before each row: borders and padding of each cell,
// cut down to its right edges.
inline QByteArray officeRowDefinition(const QByteArray &cellEdges)
{
    return "\\trowd\\trql\\ltrrow\\trpaddft3\\trpaddt0\\trpaddfl3\\trpaddl0" + cellEdges;
}

// The start of a paragraph in a table cell; nesting 2 for a table in a cell.
inline QByteArray officeCellParagraph(int nesting = 1)
{
    const QByteArray level = nesting > 1 ? "\\itap" + QByteArray::number(nesting) : QByteArray();
    return "\\pard\\plain \\s21\\loch\\nowidctlpar\\noline\\intbl" + level + "\\ql\\sb0\\sa283\\ltrpar";
}

// A bullet item (list 1) in a table cell, ended by a paragraph mark unless it ends the cell.
inline QByteArray officeCellBulletItem(const QByteArray &text)
{
    return "\\pard\\plain \\s21\\loch\\nowidctlpar\\noline\\intbl" + officeBulletMarker(0) + "\\ltrpar{\\loch\n" + text
        + "}";
}

// A table of two rows of two cells as the suite writes one: "Cell 11" and "Cell 12"; "Cell 21"
// followed in its cell by two bullet items; "Cell 22" followed in its cell by a table of its own
// ("Inner 1", "Inner 2", with the row the suite leaves for readers without nested tables) and
// "After inner".
inline QByteArray officeTable()
{
    const QByteArray row = officeRowDefinition("\\clvertalc\\cellx2045\\clvertalc\\cellx3798");
    return row + officeCellParagraph() + "{\\loch\nCell 11}\\cell" + officeCellParagraph()
        + "{\\loch\nCell 12}\\cell\\row\\pard" + row + officeCellParagraph() + "{\\loch\nCell 21}\n\\par "
        + officeCellBulletItem("cell item one") + "\n\\par " + officeCellBulletItem("cell item two") + "\\cell"
        + officeCellParagraph() + "{\\loch\nCell 22}\n\\par " + officeCellParagraph(2) + "{\\loch\nInner 1}\\nestcell"
        + officeCellParagraph(2) + "{\\loch\nInner 2}\\nestcell{\\*\\nesttableprops"
        + officeRowDefinition("\\clvertalc\\cellx796\\clvertalc\\cellx1592") + "\\nestrow}{\\nonesttables\\par}"
        + officeCellParagraph() + "{\\loch\nAfter inner}\\cell\\row\\pard";
}

// The paragraphs of officeTable() in order, and whether each is a bullet item.
inline const std::pair<const char *, bool> officeTableParagraphs[] = {
    {"Cell 11", false},      {"Cell 12", false}, {"Cell 21", false}, {"cell item one", true}, {"cell item two", true},
    {"Cell 22", false},      {"Inner 1", false}, {"Inner 2", false}, {"After inner", false}};

// A run the suite marks hidden.
inline QByteArray officeHiddenRun(const QByteArray &text)
{
    return "{\\loch\\v\\loch\n" + text + "}";
}

// Hidden text as the suite writes it: hidden words after "No " (the answer the author hid), a
// paragraph of hidden text alone (its paragraph mark shown), a hidden bullet item before a shown
// one, and hidden words in table cells, one of them hidden whole; then "After".
inline QByteArray officeHiddenText()
{
    const QByteArray row = officeRowDefinition("\\clvertalc\\cellx2045\\clvertalc\\cellx3798");
    return officeRtf(officeParagraph("{\\loch\nNo }" + officeHiddenRun("the answer is B"))
                     + officeParagraph(officeHiddenRun("A hidden paragraph"))
                     + officeBulletItem("\\v hidden item") + officeBulletItem("shown item")
                     + row + officeCellParagraph() + "{\\loch\nCell }" + officeHiddenRun("secret") + "\\cell"
                     + officeCellParagraph() + officeHiddenRun("all hidden") + "\\cell\\row\\pard"
                     + officeParagraph("{\\loch\nAfter}"));
}

// The paragraphs that officeHiddenText() shows.
inline const char *const officeHiddenTextShown[] = {"No ", "shown item", "Cell ", "After"};
