#pragma once

#include <QObject>

class QButtonGroup;

namespace toolkit {

// Makes Tab and Backtab enter an exclusive group of options at its selected option, as other
// desktop toolkits do; Qt enters it at whichever option comes first in the tab chain. Watches
// the group's buttons only; the group's parent owns it.
class OptionGroupFocus : public QObject {
    Q_OBJECT
public:
    explicit OptionGroupFocus(QButtonGroup *group);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QButtonGroup *m_group;
};

} // namespace toolkit
