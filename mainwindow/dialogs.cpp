// The colour dialog and the About message.

#include "frmcolorpicker.h"

#include "pickerconfig.h"
#include "state/colourmodel.h"

#include "toolkit/colorlabel.h"
#include "toolkit/qtcolor.h"
#include "toolkit/picturebox.h"

#include <QColorDialog>
#include <QMessageBox>

// Opens the colour dialog on the shown colour; OK makes the chosen colour current.
void frmColorPicker::btDialogClick()
{
    QColorDialog dialog(toolkit::ToQColor(lbColor->backColor()), this);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_colour->setCurrent(toolkit::FromQColor(dialog.selectedColor()));
    ShowColors(m_colour->current());
}

void frmColorPicker::showAbout()
{
    const QStringList lines = {
        tr("Zorbel Color Picker"),
        tr("Version %1").arg(QLatin1String(PICKER_VERSION)),
        tr("Picks, converts and keeps colors for skin designers."),
        tr("E-mail: %1").arg(QLatin1String(PICKER_AUTHOR_EMAIL)),
    };
    QMessageBox::information(this, tr("About Zorbel Color Picker"), lines.join(QStringLiteral("\r\n")));
}
