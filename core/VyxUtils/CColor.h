#pragma once

#include "vyxutils_export.h"

#include <ComObject.h>
#include <OleColor.h>

#include <memory>

namespace platform::ui {
class CaptionEdit;
class DataGrid;
} // namespace platform::ui

namespace VyxUtils {

enum ColorSchema : qint32 {
    csBlue = 0,
    csOlive = 1,
    csSilver = 2,
    csRed = 3,
    csSmaragd = 4,
    csCappucino = 5,
};

// The colour scheme of the user interface ("VyxUtils.CColor"): five colours, the number of
// the scheme they came from, a border style for text boxes and the company's two VAT rates.
// Colours are OLE colours, 0x00BBGGRR (platform::ui::ColorFromOle turns them into QColor).
// The main program keeps one object for the run and hands it to its windows and libraries;
// whoever holds it sees the others' writes at once.
class VYXUTILS_EXPORT CColor : public platform::com::ComObject
{
public:
    // Starts with the csBlue colours, scheme 0, border style 0 and both rates 0.
    CColor();
    ~CColor() override;

    ColorSchema Color() const;
    // Stores the number and writes the scheme's four colours (csBlue's for a number outside
    // 0 to 5, while Color keeps the number given); ButtonForeColor becomes black.
    void setColor(qint32 schema);

    double HalfSteuerSatz() const;
    void setHalfSteuerSatz(double rate);
    double FullSteuerSatz() const;
    void setFullSteuerSatz(double rate);
    // Stored for the clients only; the colouring members take the border style as argument.
    qint32 SevBorderStyle() const;
    void setSevBorderStyle(qint32 style);

    // Colour writes store the value unchanged and leave Color as it is.
    platform::ui::OleColor ButtonForeColor() const;
    void setButtonForeColor(platform::ui::OleColor color);
    platform::ui::OleColor ForeColor() const;
    void setForeColor(platform::ui::OleColor color);
    platform::ui::OleColor TitleBackColor() const;
    void setTitleBackColor(platform::ui::OleColor color);
    platform::ui::OleColor PanelBackColor() const;
    void setPanelBackColor(platform::ui::OleColor color);
    platform::ui::OleColor BackColor() const;
    void setBackColor(platform::ui::OleColor color);

    // Paints a captioned text box in the scheme and hands the scheme's colours and the VAT
    // rates to the text-box kit. With bCaptionGardient the caption runs from the middle tone
    // to the lightest, otherwise it is flat in the lightest. Never fails: a null box leaves
    // only the kit's settings written.
    void SetSevEingabeColor(platform::ui::CaptionEdit *xEingabe, qint32 rsBorderStyle,
                            bool bCaptionGardient) const;
    // Paints a grid in the scheme (its caption font bold) and hands the colours and the VAT
    // rates to the grid kit. Never fails.
    void SetSevDataGridColor(platform::ui::DataGrid *xDataGrid) const;

private:
    class Private;
    std::unique_ptr<Private> d;
};

} // namespace VyxUtils
