#pragma once

#include "colour/colourforms.h"
#include "colour/longcolor.h"

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace details {

// Every colour form, one row each: its name, the colour written in it (read-only, selectable)
// and a button that asks for it to be copied. The copy form's row says so.
class FormsPanel : public QWidget {
    Q_OBJECT
public:
    explicit FormsPanel(QWidget *parent = nullptr);

    void setColour(colour::LongColor color);
    void setCopyForm(colour::Form form);

signals:
    void copyRequested(colour::Form form);

private:
    struct Row {
        colour::Form form;
        QLabel *name;
        QLineEdit *text;
        QPushButton *copy;
    };
    std::vector<Row> m_rows;
};

} // namespace details
