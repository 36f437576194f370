/*
 * Searches the explorer tree depth first for the first node a predicate accepts, and opens a file
 * in a shown main window before that search, timing each step.
 */
#include "DesignerHarness.h"

#include "PictureHarness.h"

#include <ExamFile.h>
#include <ExplorerNode.h>
#include <MainFormUnit.h>

#include <cstdio>

ExplorerNode *findNode(ExplorerNode &node, const std::function<bool(const ExplorerNode &)> &wanted)
{
    if (wanted(node))
        return &node;
    // Each child's subtree is searched whole before the next child, so the first match in preorder
    // wins.
    for (int index = 0; index < node.childCount(); ++index) {
        if (ExplorerNode *found = findNode(*node.ChildNode(index), wanted))
            return found;
    }
    return nullptr;
}

ExplorerNode *openAndFind(TAppMainForm &window, StepTimer &timer, const QString &path, const char *what,
                          const std::function<bool(const ExplorerNode &)> &wanted)
{
    showHarnessWindow(window);
    timer.step("Started");
    TExamFile &file = window.ExamFile();
    file.OpenFileWithPrompt(path);
    // The tree is searched only when the file opened; otherwise the result is nullptr, reported
    // like a file without a match.
    ExplorerNode *node = file.IsOpen() ? findNode(*file.RootNode(), wanted) : nullptr;
    if (node == nullptr) {
        std::fprintf(stderr, "no %s\n", what);
        return nullptr;
    }
    timer.step("Opened");
    return node;
}
