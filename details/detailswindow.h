#pragma once

#include "colour/colourforms.h"
#include "colour/longcolor.h"
#include "colour/palettefile.h"

#include <QDialog>

#include <array>

class QBoxLayout;
class QComboBox;
class QLabel;
class QPushButton;

namespace state {
class ColourModel;
class SlotStore;
} // namespace state

namespace toolkit {
class ColorLabel;
} // namespace toolkit

namespace details {

class ContrastTable;
class FormsPanel;

// "Colour details": a tool window beside the main window that follows the shown colour. It
// writes the colour in every form (a copy button makes a form the copy form), measures its
// contrast against white, black and each slot, offers the choice of the values a pick returns,
// and takes the slots out to palette files and in from them through the slot store. Escape
// closes it; its place is remembered.
class DetailsWindow : public QDialog {
    Q_OBJECT
public:
    DetailsWindow(state::ColourModel &model, state::SlotStore &slotStore, QWidget *parent);
    ~DetailsWindow() override;

    // Shows the window where it was last, or beside its parent the first time, and activates it.
    void showBeside();

    // Marks the copy form, chosen elsewhere.
    void showCopyForm(colour::Form form);

    // Which values a pick returns, as the main window keeps the choice: device or sRGB.
    void setSrgbPicked(bool srgb);

    // Writes the slots to a file in the format its suffix names, else in `format`.
    void exportTo(const QString &path, colour::PaletteFormat format);
    // Reads a palette file and asks before its colours replace the stored slots.
    void importFrom(const QString &path);

signals:
    // The user chose the values a pick returns.
    void srgbPickedChosen(bool srgb);
    // Something the user keeps went wrong (for FailureNotice): `what` failed because of `why`.
    void failed(const QString &what, const QString &why);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *createFormsGroup();
    QWidget *createContrastGroup();
    QWidget *createSlotButtons();
    void refresh();
    void copyInForm(colour::Form form);
    void chooseExportFile();
    void chooseImportFile();
    void tell(const QString &text);
    void rememberPlace();
    std::array<colour::LongColor, colour::SlotCount> slotColours() const;

    state::ColourModel &m_model;
    state::SlotStore &m_slots;
    bool m_placed = false;
    QBoxLayout *m_groups = nullptr;
    toolkit::ColorLabel *m_swatch = nullptr;
    FormsPanel *m_forms = nullptr;
    QComboBox *m_pickedValues = nullptr;
    ContrastTable *m_contrast = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_import = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace details
