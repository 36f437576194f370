#pragma once

class QPrinter;
class QTextDocument;

// The one page routine of printing, printing to a file and the print preview: document is
// laid out over the printer's printable area less the footer's height, pictures wider than
// the page are scaled to its width, page breaks of the document start new pages, and every
// page carries the footer at its foot. Copies the printer cannot make itself are painted
// here, collated as the printer says. Both documents are laid out anew (their page size
// changes). Answers the number of pages of one copy.
// throws EOXAException (the printer or file cannot be started)
int PrintPages(QTextDocument &document, QTextDocument *footer, QPrinter &printer);
