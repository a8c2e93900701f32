/*
 * Pushes the wait cursor onto Qt's override stack when built and pops it when destroyed.
 */
#include "busycursor.h"

#include <QApplication>
#include <QCursor>

namespace toolkit {

BusyCursor::BusyCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace toolkit
