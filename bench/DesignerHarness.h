#pragma once

#include <QString>

#include <functional>

class ExplorerNode;
class StepTimer;
class TAppMainForm;

// The first node of the explorer from node on, depth first, that wanted takes; nullptr when none.
ExplorerNode *findNode(ExplorerNode &node, const std::function<bool(const ExplorerNode &)> &wanted);

// Shows the Designer's main window at the harnesses' size (step "Started"), opens path in it
// and answers the first node of the explorer, depth first, that wanted takes (step "Opened");
// nullptr, said on stderr as "no " and what, when the file did not open or holds none.
ExplorerNode *openAndFind(TAppMainForm &window, StepTimer &timer, const QString &path, const char *what,
                          const std::function<bool(const ExplorerNode &)> &wanted);
