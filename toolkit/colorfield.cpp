/*
 * Restricts a line edit's typed characters to a fixed set while editing keys, control characters
 * and Ctrl shortcuts still reach QLineEdit, and selects the whole text when the user moves into
 * the field. keyPressEvent checks Enter or Return first, then asks isFiltered whether to swallow
 * the key.
 */
#include "colorfield.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace toolkit {

namespace {

// The first character that is typed text rather than a control code (U+007F is what X11
// gives the Delete key).
bool IsControlText(const QString &typed)
{
    // Only called on non-empty text: isFiltered returns before calling it when the typed text is
    // empty.
    const QChar first = typed.front();
    return first < QChar(0x20) || first == QChar(0x7F);
}

// Popup, window-activation and other focus reasons fall outside this set, so returning from a menu
// or another window keeps the selection the user left.
bool MovedHereByUser(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
        || reason == Qt::ShortcutFocusReason;
}

} // namespace

ColorField::ColorField(const QString &allowedCharacters, QWidget *parent)
    : QLineEdit(parent)
    , m_allowed(allowedCharacters)
{
}

void ColorField::selectAllText()
{
    setSelection(0, int(text().size()));
}

void ColorField::keyPressEvent(QKeyEvent *event)
{
    // The key still goes on to QLineEdit afterwards, so the field's own Return handling runs as
    // well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        emit entered();
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (isFiltered(event)) {
        // Accepting the swallowed key keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void ColorField::focusInEvent(QFocusEvent *event)
{
    // The base handler runs first, so the full selection made here is the one that stands.
    QLineEdit::focusInEvent(event);
    if (MovedHereByUser(event->reason()))
        selectAllText();
}

bool ColorField::isFiltered(const QKeyEvent *event) const
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Ctrl together with Alt is how AltGr arrives on some systems, so that combination goes on to
    // the character check.
    if (modifiers.testFlag(Qt::ControlModifier) && !modifiers.testFlag(Qt::AltModifier))
        return false;
    const QString typed = event->text();
    if (typed.isEmpty() || IsControlText(typed))
        return false;
    // One disallowed character filters the whole event; for example, typed "1g" with allowed
    // "0123456789" is swallowed entirely.
    for (const QChar c : typed)
        if (!m_allowed.contains(c))
            return true;
    return false;
}

} // namespace toolkit
