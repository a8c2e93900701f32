#pragma once

#include "colour/colourforms.h"
#include "colour/longcolor.h"
#include "screenpick/desktopcopy.h"

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace details {
class DetailsWindow;
} // namespace details

namespace screenpick {
class ScreenPick;
} // namespace screenpick

namespace state {
class ColourModel;
class SlotStore;
} // namespace state

namespace toolkit {
class ColorField;
class ColorLabel;
class FailureNotice;
class PictureBox;
} // namespace toolkit

// The main window. It holds one colour at a time and shows it in every view; every way of
// choosing a colour ends in ShowColors. Its handlers are split over several source files by
// concern: layout and start-up, display refresh, value entry, memory slots, palettes,
// dialogs, screen pick.
class frmColorPicker : public QWidget {
    Q_OBJECT
public:
    // Window widths in twips: the palette panel is open exactly at PanelOpenWidth.
    static constexpr int PanelClosedWidth = 4700;
    static constexpr int PanelOpenWidth = 9200;

    explicit frmColorPicker(QWidget *parent = nullptr);
    ~frmColorPicker() override;

    // The start-up sequence: slots loaded, tables filled, "PC / MAC" chosen, the window
    // narrowed, shown, and white shown everywhere.
    void load();

    colour::LongColor currentColor() const;
    int colorStep() const;
    // The current and shown colour and the depth step, which every view follows.
    state::ColourModel &colourModel() { return *m_colour; }

    // The window's width in twips, counting a frame of 3 pixels a side.
    int Width() const { return m_widthTwips; }
    void setWidth(int twips);

    // How a screen pick copies the screen; replaceable so that a failing capture can be tried.
    // Unset, the pick copies it the desktop's way (see ScreenPick::setCopyMethod).
    using ScreenCapture = screenpick::CopyMethod;
    void setScreenCapture(ScreenCapture capture);

    void ShowColors(colour::LongColor iCol);
    void SetColors(int iType);
    void SelectAll(int Index);
    void GetSlots();
    void SaveSlots(int Index);
    void ShowWebPalette(colour::LongColor lMarkColor);
    void ShowCrossPlatformPalette(colour::LongColor lMarkColor);
    void ShowGradientPalette(colour::LongColor lMaxColor);
    void ShowGradient(colour::LongColor lMinCol, colour::LongColor lMaxCol);
    // Opens the pick windows over a copy of the screen, or asks the desktop portal for the copy
    // and opens them when it comes; false, with a message box saying why, when the screen
    // cannot be copied.
    bool PickFromScreen();
    // The pick from the screen, made on first use.
    screenpick::ScreenPick &screenPick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // layout.cpp
    void createControls();
    void createColorDisplay();
    void createSlots();
    void createEntryFrame();
    void createSliderFrame();
    void createButtons();
    void createPalettePanel();
    void arrangeTabOrder();
    void createHelpKey();
    void ArrangeSmall();
    void centreForDesignedSize();
    void FillColorTables();

    // display.cpp
    void showColour(colour::LongColor shown);
    void pcSmallMouseDown(int Index, int button, int shift);

    // valueentry.cpp
    void copyAndConvert(int Index);
    void scColorChange();
    void opModifyClick(int Index);

    // slots.cpp
    void lbSlotMouseDown(int Index, int button, int shift);
    static QString slotToolTip();
    void createSlotStore();
    void showSlots();
    void tellUnreadableSlots();

    // dialogs.cpp
    void btDialogClick();
    void showAbout();

    // palettepanel.cpp
    void btPaletteClick();
    void opPalClick(int Index);
    void pcMainMouseDown(int button, int shift, QPointF position);
    void pcMainMouseMove(QPointF position);
    void pcMainMouseUp();
    void cbWebClick();
    void pcVerticalMouseUp(int shift, QPointF position);
    void lbColorMouseDown(QPointF position);

    // screenpick.cpp
    void btPickClick();
    void endPick(colour::LongColor picked);
    void cancelPick();
    void closePick();

    // colourforms.cpp
    void createFormKeys();
    void showFieldMenu(int Index, QPoint at);
    void copyInCopyForm();
    void copyAs(colour::Form form);
    void pasteColour();
    void showDetails();

    bool isPanelOpen() const { return Width() == PanelOpenWidth; }
    bool isGradientChosen() const;

    // The palettes of the palette area, numbered as their options.
    enum Palette { GradientPalette, CrossPlatformPalette, WebPalette };

    state::ColourModel *m_colour = nullptr;
    // True while the views are set to the model's colours.
    bool m_followingModel = false;
    Palette m_paletteShown = CrossPlatformPalette;
    bool PaletteMouseDown = false;
    int m_widthTwips = 0;
    ScreenCapture m_screenCapture;
    std::unique_ptr<toolkit::FailureNotice> m_failures;
    // The pick pointer, made once for every control that shows it.
    QCursor m_pickCursor;
    state::SlotStore *m_slots = nullptr;
    screenpick::ScreenPick *m_screenPick = nullptr;
    details::DetailsWindow *m_details = nullptr;
    // What the views showed when the pick began, for Escape to bring back.
    colour::LongColor m_shownBeforePick = colour::NoColor;
    colour::LongColor m_currentBeforePick = colour::NoColor;

    QLabel *lbGetColor = nullptr;
    toolkit::PictureBox *lbColor = nullptr;
    std::array<toolkit::ColorLabel *, 4> pcSmall{};
    QLabel *Label1 = nullptr;
    std::array<toolkit::ColorLabel *, 11> lbSlot{};
    QGroupBox *Frame2 = nullptr;
    std::array<toolkit::ColorLabel *, 3> lbCol{};
    std::array<toolkit::ColorField *, 3> txCol{};
    std::array<QPushButton *, 3> btCopy{};
    QLabel *Label2 = nullptr;
    QComboBox *cbWeb = nullptr;
    QGroupBox *Frame1 = nullptr;
    std::array<toolkit::ColorLabel *, 3> lbRGB{};
    std::array<QScrollBar *, 3> scColor{};
    std::array<QRadioButton *, 3> opModify{};
    QButtonGroup *m_opModifyGroup = nullptr;
    QPushButton *btPick = nullptr;
    QPushButton *btDialog = nullptr;
    QPushButton *btPalette = nullptr;
    QPushButton *btExit = nullptr;
    toolkit::PictureBox *pcMain = nullptr;
    toolkit::PictureBox *pcVertical = nullptr;
    std::array<QRadioButton *, 3> opPal{};
    QButtonGroup *m_opPalGroup = nullptr;
};
