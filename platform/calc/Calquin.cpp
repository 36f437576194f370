#include "Calquin.h"

#include "SciCalcWindow.h"

#include <QWidget>

using namespace Qt::Literals::StringLiterals;

int LoadCalc(QWidget *parent, int x, int y, int options)
{
    Q_UNUSED(options);
    if (parent == nullptr)
        return 0;
    auto *calculator = new SciCalcWindow(parent);
    // Sized after show: the keys take their final size only once the window is polished.
    calculator->show();
    calculator->adjustSize();
    calculator->move(qMax(0, x - calculator->width()), qMax(0, y));
    calculator->raise();
    calculator->activateWindow();
    calculator->setFocus(Qt::OtherFocusReason);
    return 1;
}

QWidget *FindCalc(QWidget *parent)
{
    if (parent == nullptr)
        return nullptr;
    return parent->findChild<QWidget *>(u"SciCalc"_s, Qt::FindDirectChildrenOnly);
}
