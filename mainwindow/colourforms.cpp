// The colour in the forms designers paste: the copy form (Ctrl+Shift+C, "Copy as" in the
// fields' menus), reading a colour from the clipboard (Ctrl+Shift+V), and the colour details
// window (Ctrl+I).

#include "frmcolorpicker.h"

#include "colour/colourforms.h"
#include "details/detailswindow.h"
#include "screenpick/pickcolourspace.h"
#include "state/colourmodel.h"
#include "toolkit/colorfield.h"
#include "toolkit/failurenotice.h"
#include "toolkit/log.h"
#include "toolkit/windowsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

// Binds the three window keys and gives each text field a menu of its own; call it once, since
// every call adds another action for each key.
void frmColorPicker::createFormKeys()
{
    // Each action is parented to the window and added to it, so it lives as long as the window and
    // its key works without being in any menu.
    const auto add = [this](const QKeySequence &key, const QString &objectName, void (frmColorPicker::*handler)()) {
        auto *action = new QAction(this);
        action->setObjectName(objectName);
        action->setShortcut(key);
        // With this context the key fires while the window or any of its child widgets has focus,
        // not only the window itself.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, handler);
        addAction(action);
    };
    add(QKeySequence(Qt::CTRL | Qt::Key_I), QStringLiteral("acDetails"), &frmColorPicker::showDetails);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), QStringLiteral("acCopyInCopyForm"), &frmColorPicker::copyInCopyForm);
    add(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), QStringLiteral("acPasteColour"), &frmColorPicker::pasteColour);
    for (int i = 0; i < int(txCol.size()); ++i) {
        txCol[i]->setContextMenuPolicy(Qt::CustomContextMenu);
        // The field's index is captured by value, so each field's menu request reaches
        // showFieldMenu with the right field.
        connect(txCol[i], &QWidget::customContextMenuRequested, this, [this, i](QPoint at) { showFieldMenu(i, at); });
    }
}

// The field's own entries, then "Copy as" with every form of the shown colour and the details.
void frmColorPicker::showFieldMenu(int Index, QPoint at)
{
    // The field's standard menu is a new menu that nobody else owns; because popup does not block,
    // it deletes itself on close instead of at the end of this method.
    QMenu *menu = txCol[Index]->createStandardContextMenu();
    menu->setObjectName(QStringLiteral("fieldMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    QMenu *asMenu = menu->addMenu(tr("Copy &as"));
    asMenu->setObjectName(QStringLiteral("copyAsMenu"));
    // The group is exclusive by default, so only the entry for the remembered copy form shows as
    // checked; it is parented to the submenu and goes with it.
    auto *group = new QActionGroup(asMenu);
    const colour::Form chosen = toolkit::CopyForm();
    // The colour is read once, so every entry previews the same shown colour.
    const colour::LongColor shown = m_colour->shown();
    for (const colour::FormName &entry : colour::FormNames) {
        // The text after the tab stands in the menu's right-hand column.
        QAction *action = asMenu->addAction(toolkit::FormName(entry.form) + QLatin1Char('\t') + toolkit::FormText(entry.form, shown));
        action->setObjectName(QStringLiteral("copyAs_") + toolkit::FormName(entry.form));
        action->setCheckable(true);
        action->setChecked(entry.form == chosen);
        group->addAction(action);
        // The form is copied out of the table entry so the lambda keeps its own value.
        const colour::Form form = entry.form;
        connect(action, &QAction::triggered, this, [this, form] { copyAs(form); });
    }
    QAction *detailsEntry = menu->addAction(tr("Colour &details…"), this, &frmColorPicker::showDetails);
    detailsEntry->setObjectName(QStringLiteral("acFieldDetails"));
    detailsEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // The click point is relative to the field, so it is mapped to screen coordinates before the
    // menu pops up.
    menu->popup(txCol[Index]->mapToGlobal(at));
}

void frmColorPicker::copyInCopyForm()
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(toolkit::FormText(toolkit::CopyForm(), m_colour->shown()));
}

void frmColorPicker::copyAs(colour::Form form)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(toolkit::FormText(form, m_colour->shown()));
    // The copy has already happened, so a form that cannot be stored is only reported; the copy
    // form is then the one Ctrl+Shift+C and the next menu use.
    if (const auto stored = toolkit::SetCopyForm(form); !stored)
        m_failures->report(tr("The copy form could not be remembered for the next run."), stored.error());
    // The details window exists only after its first showing, so it is told of the new form only
    // then.
    if (m_details)
        m_details->showCopyForm(form);
}

// A colour read from the clipboard's text is shown as a colour picked from the screen is; text
// that is no colour changes nothing, and says why at each try.
void frmColorPicker::pasteColour()
{
    const QString text = QGuiApplication::clipboard()->text();
    const auto reading = colour::ReadColour(text.toStdString());
    if (!reading) {
        m_failures->report(tr("The clipboard holds no colour, so nothing changed."),
                           QString::fromStdString(reading.error()), toolkit::FailureNotice::Repeat::EachTime);
        return;
    }
    // Each note the reading produced goes to the log at info level; none of them blocks the
    // colour.
    for (const std::string &note : colour::ReadingNotes(*reading))
        qCInfo(lcPicker, "%s", note.c_str());
    ShowColors(reading->color);
}

void frmColorPicker::showDetails()
{
    // The details window is made on first use and then kept, so its two connections are made only
    // once.
    if (!m_details) {
        m_details = new details::DetailsWindow(*m_colour, *m_slots, this);
        connect(m_details, &details::DetailsWindow::failed, this,
                [this](const QString &what, const QString &why) { m_failures->report(what, why); });
        connect(m_details, &details::DetailsWindow::srgbPickedChosen, this, [this](bool srgb) {
            const auto stored = screenpick::SetPickedValues(srgb ? screenpick::PickedValues::Srgb : screenpick::PickedValues::AsOnScreen);
            if (!stored)
                m_failures->report(tr("The choice of picked values could not be remembered for the next run."), stored.error());
        });
    }
    // The picked-values choice is read again on every showing, since it is stored outside the
    // window and can change between showings.
    m_details->setSrgbPicked(screenpick::CurrentPickedValues() == screenpick::PickedValues::Srgb);
    m_details->showBeside();
}
