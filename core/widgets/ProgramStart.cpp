/*
 * Gathers the start problems in a fixed order: the refused names, then each hive's store in the
 * order given, then the toolkit settings. Each problem is shown in its own error box.
 */
#include "ProgramStart.h"

#include "OXAMessageDialog.h"

QStringList StartProblems(const QStringList &refusedNames, const QList<RegistryHive> &hives)
{
    QStringList problems = refusedNames;
    for (const RegistryHive hive : hives) {
        if (const std::optional<QString> problem = RegistryKey::storeProblem(hive))
            problems.append(*problem);
    }
    if (const std::optional<QString> problem = ToolkitSettingsProblem())
        problems.append(*problem);
    return problems;
}

void ReportStartProblems(QWidget *owner, const QStringList &refusedNames, const QList<RegistryHive> &hives)
{
    const QStringList problems = StartProblems(refusedNames, hives);
    for (const QString &problem : problems)
        ErrorBox(owner, problem);
}
