#include "optiongroupfocus.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>

namespace toolkit {

OptionGroupFocus::OptionGroupFocus(QButtonGroup *group)
    : QObject(group)
    , m_group(group)
{
    for (QAbstractButton *button : group->buttons())
        button->installEventFilter(this);
}

bool OptionGroupFocus::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
    QAbstractButton *selected = m_group->checkedButton();
    if ((reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason) || !selected || selected == watched
        || !selected->isEnabled())
        return false;
    // The focus moves on at once; the option it passed must not see this focus-in late, or it
    // would take the group's tab stop back.
    selected->setFocus(reason);
    return true;
}

} // namespace toolkit
