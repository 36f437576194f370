#include "ExamFile.h"

// The entry points of the find, replace and print commands. The find and replace dialogs and
// the printing come with their own modules; until then the commands do nothing.

void TExamFile::FindCommand()
{
}

void TExamFile::FindNextCommand()
{
}

void TExamFile::ReplaceCommand()
{
}

void TExamFile::PageSetupCommand()
{
}

void TExamFile::PrintPreviewCommand()
{
}

void TExamFile::PrintCommand()
{
}
