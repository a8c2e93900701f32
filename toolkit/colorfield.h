#pragma once

#include <QLineEdit>
#include <QString>

namespace toolkit {

// A one-line text field for one form of a colour. Typing is limited to `allowedCharacters`;
// editing keys, control characters and Ctrl shortcuts pass, so Delete, Backspace and pasting
// work, and a key with Alt, AltGr or Meta that types a character is filtered like any other.
// The whole text is selected when the user moves to the field (Tab, Backtab, a click, an
// access key), not when the focus merely comes back to it. Enter or Return emits `entered`
// before the field handles the key.
class ColorField : public QLineEdit {
    Q_OBJECT
public:
    explicit ColorField(const QString &allowedCharacters, QWidget *parent = nullptr);

    void selectAllText();

signals:
    void entered();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    bool isFiltered(const QKeyEvent *event) const;

    QString m_allowed;
};

} // namespace toolkit
