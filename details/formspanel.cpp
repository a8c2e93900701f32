/*
 * Shows one colour in every form listed by colour::FormNames, as a grid of rows built once in the
 * constructor: a name label, a read-only field and a Copy button per form. Each row's widgets are
 * kept with its form in m_rows, which both setters walk. setColour rewrites every field from the
 * one colour, while setCopyForm marks only the matching row and clears the mark on all the others.
 * A Copy button copies nothing itself: it emits copyRequested with its row's form for the owner to
 * handle.
 */
#include "formspanel.h"

#include "toolkit/windowsettings.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace details {

FormsPanel::FormsPanel(QWidget *parent)
    : QWidget(parent)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const colour::FormName &entry : colour::FormNames) {
        const QString name = toolkit::FormName(entry.form);
        auto *label = new QLabel(name, this);
        label->setObjectName(QStringLiteral("formName_") + name);
        auto *text = new QLineEdit(this);
        text->setObjectName(QStringLiteral("formText_") + name);
        text->setReadOnly(true);
        text->setAccessibleName(tr("%1 form").arg(name));
        // Sizes the field to a long sample oklch text plus 12 pixels, so the column does not
        // shrink below it.
        text->setMinimumWidth(text->fontMetrics().horizontalAdvance(QStringLiteral("oklch(49.9999% 0.39999 359.9999)")) + 12);
        label->setBuddy(text);
        auto *copy = new QPushButton(tr("Copy"), this);
        copy->setObjectName(QStringLiteral("formCopy_") + name);
        copy->setAccessibleName(tr("Copy %1").arg(name));
        copy->setToolTip(tr("Copy in this form and make it the copy form (Ctrl+Shift+C)"));
        // Keeps Enter in the surrounding dialog from pressing a Copy button.
        copy->setAutoDefault(false);
        const colour::Form form = entry.form;
        connect(copy, &QPushButton::clicked, this, [this, form] { emit copyRequested(form); });
        grid->addWidget(label, row, 0);
        grid->addWidget(text, row, 1);
        grid->addWidget(copy, row, 2);
        m_rows.push_back({form, label, text, copy});
        ++row;
    }
}

void FormsPanel::setColour(colour::LongColor color)
{
    for (const Row &row : m_rows)
        row.text->setText(toolkit::FormText(row.form, color));
}

void FormsPanel::setCopyForm(colour::Form form)
{
    for (const Row &row : m_rows) {
        const bool chosen = row.form == form;
        const QString name = toolkit::FormName(row.form);
        row.name->setText(chosen ? tr("%1 (copy form)").arg(name) : name);
        QFont font = row.name->font();
        font.setBold(chosen);
        row.name->setFont(font);
        row.copy->setAccessibleDescription(chosen ? tr("The copy form") : QString());
    }
}

} // namespace details
