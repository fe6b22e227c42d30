/*
 * Keeps a set of interface colours with two VAT rates and paints text boxes and grids from it.
 * setColor copies one row of the scheme table into the object, the single colour setters overwrite
 * parts of that copy, and both painting members read it through the getters at the moment they are
 * called. Each painting member first writes the settings of its control kit and only then looks at
 * the control. No setter here repaints a control, so a colour changed later needs another painting
 * call.
 */
#include "CColor.h"

#include <CaptionEdit.h>
#include <ComRegistry.h>
#include <DataGrid.h>

namespace VyxUtils {

using platform::ui::OleColor;

namespace {

// The rows of Schemes are filled by position, so moving a field here shifts the colours of all
// schemes. Blue is the high byte: 0xAB5F4C is red 0x4C, green 0x5F, blue 0xAB.
struct Scheme
{
    OleColor back;
    OleColor panelBack;
    OleColor titleBack;
    OleColor fore;
};

// setColor uses the ColorSchema number as the index, so the rows must stay in the order of the
// enum. A further scheme needs its row here and a new upper bound in setColor.
constexpr Scheme Schemes[] = {
    {0xD5BCB2, 0xFFF3EF, 0xAB5F4C, 0xFFFFFF}, // csBlue
    {0xA8D6C9, 0xECF6F6, 0x498878, 0xFFFFFF}, // csOlive
    {0xD2C6C2, 0xF5F1F0, 0x917777, 0xFFFFFF}, // csSilver
    {0x6171A6, 0xECF6F6, 0x000380, 0xE8E8E8}, // csRed
    {0xA79F85, 0xFFF3EF, 0x7F7D17, 0xF2F2F2}, // csSmaragd
    {0x589CBF, 0xECF6F6, 0x0A5370, 0xEFEFFF}, // csCappucino
};

constexpr OleColor White = 0xFFFFFF;

} // namespace

class CColor::Private
{
public:
    // The number as the caller gave it, possibly outside the table; it must not be used as an
    // index unchecked.
    qint32 schema = csBlue;
    // A copy of the row, so that the colour setters change this object and not the table.
    Scheme colors = Schemes[csBlue];
    OleColor buttonFore = 0;
    qint32 borderStyle = 0;
    double fullRate = 0;
    double halfRate = 0;
};

CColor::CColor()
    : d(std::make_unique<Private>())
{
}

CColor::~CColor() = default;

ColorSchema CColor::Color() const
{
    // ColorSchema has the fixed underlying type qint32, so a number that names no scheme passes
    // the cast unchanged.
    return static_cast<ColorSchema>(d->schema);
}

void CColor::setColor(qint32 schema)
{
    d->schema = schema;
    // The range is tested before the table is read: 5 loads the last row, while 6 and -1 load the
    // first.
    d->colors = schema >= csBlue && schema <= csCappucino ? Schemes[schema] : Schemes[csBlue];
    // A button text colour set earlier is lost here, so callers choose the scheme first and their
    // own colours afterwards.
    d->buttonFore = 0;
}

double CColor::HalfSteuerSatz() const { return d->halfRate; }
void CColor::setHalfSteuerSatz(double rate) { d->halfRate = rate; }
double CColor::FullSteuerSatz() const { return d->fullRate; }
void CColor::setFullSteuerSatz(double rate) { d->fullRate = rate; }
qint32 CColor::SevBorderStyle() const { return d->borderStyle; }
void CColor::setSevBorderStyle(qint32 style) { d->borderStyle = style; }

OleColor CColor::ButtonForeColor() const { return d->buttonFore; }
void CColor::setButtonForeColor(OleColor color) { d->buttonFore = color; }
OleColor CColor::ForeColor() const { return d->colors.fore; }
void CColor::setForeColor(OleColor color) { d->colors.fore = color; }
OleColor CColor::TitleBackColor() const { return d->colors.titleBack; }
void CColor::setTitleBackColor(OleColor color) { d->colors.titleBack = color; }
OleColor CColor::PanelBackColor() const { return d->colors.panelBack; }
void CColor::setPanelBackColor(OleColor color) { d->colors.panelBack = color; }
OleColor CColor::BackColor() const { return d->colors.back; }
void CColor::setBackColor(OleColor color) { d->colors.back = color; }

void CColor::SetSevEingabeColor(platform::ui::CaptionEdit *xEingabe, qint32 rsBorderStyle,
                                bool bCaptionGardient) const
{
    using platform::ui::CaptionEdit;
    using Slot = CaptionEdit::ColorSlot;

    // Taken by reference: the writes below change the kit's own settings, which is why a const
    // member can make them.
    CaptionEdit::KitSettings &kit = CaptionEdit::kitSettings();
    kit.colors[0] = TitleBackColor();
    kit.colors[1] = ForeColor();
    kit.colors[2] = BackColor();
    kit.numbers[0] = 0;
    kit.numbers[1] = 2;
    kit.vatFull = FullSteuerSatz();
    kit.vatHalf = HalfSteuerSatz();
    if (!xEingabe)
        return;

    // The box's setters never throw; the order is the one the kit has always been given.
    xEingabe->setColor(Slot::FieldBack, PanelBackColor());
    xEingabe->setColor(Slot::CaptionBack, PanelBackColor());
    xEingabe->setColor(Slot::ButtonBack, PanelBackColor());
    // Text on the panel background takes ButtonForeColor. In the table fore is white or close to
    // it and panelBack is very light, so ForeColor would hardly be readable there.
    xEingabe->setColor(Slot::Text, ButtonForeColor());
    xEingabe->setColor(Slot::CaptionText, ButtonForeColor());
    xEingabe->setColor(Slot::GradientStart, bCaptionGardient ? BackColor() : PanelBackColor());
    xEingabe->setColor(Slot::GradientEnd, PanelBackColor());
    xEingabe->setCaptionGradient(bCaptionGardient);
    xEingabe->setColor(Slot::FocusedBorder, TitleBackColor());
    xEingabe->setColor(Slot::Border, BackColor());
    xEingabe->setColor(Slot::FocusedCaption, TitleBackColor());
    xEingabe->setColor(Slot::ButtonHover, BackColor());
    xEingabe->setColor(Slot::ButtonText, ButtonForeColor());
    xEingabe->setColor(Slot::ListText, ButtonForeColor());
    xEingabe->setBorderStyle(rsBorderStyle);
}

void CColor::SetSevDataGridColor(platform::ui::DataGrid *xDataGrid) const
{
    using platform::ui::DataGrid;
    using Slot = platform::ui::Grid::ColorSlot;

    DataGrid::KitSettings &kit = DataGrid::kitSettings();
    kit.colors[0] = TitleBackColor();
    kit.colors[1] = ForeColor();
    kit.colors[2] = BackColor();
    kit.number = 0;
    kit.vatFull = FullSteuerSatz();
    kit.vatHalf = HalfSteuerSatz();
    if (!xDataGrid)
        return;

    // One restyle of the grid for all its colours.
    xDataGrid->setColors({
        {Slot::RowBack, PanelBackColor()},
        {Slot::RowText, ButtonForeColor()},
        {Slot::AlternateRowBack, PanelBackColor()},
        {Slot::EmptyAreaBack, PanelBackColor()},
        {Slot::HeaderBack, BackColor()},
        {Slot::GridLines, BackColor()},
        {Slot::Frame, BackColor()},
        {Slot::CaptionBack, TitleBackColor()},
        {Slot::CaptionText, ForeColor()},
        {Slot::SelectionBack, TitleBackColor()},
        {Slot::SelectionText, ForeColor()},
        {Slot::EditorBack, PanelBackColor()},
        {Slot::RowHeaderBack, PanelBackColor()},
        {Slot::CheckBoxBack, White},
        {Slot::HeaderBorder, BackColor()},
        {Slot::CurrentRowBack, PanelBackColor()},
        {Slot::ScrollBarBack, BackColor()},
        {Slot::ButtonBack, BackColor()},
        {Slot::ButtonText, ForeColor()},
        {Slot::HeaderText, ButtonForeColor()},
    });
    xDataGrid->setCaptionBold(true);
}

} // namespace VyxUtils

VYX_REGISTER_COM_CLASS("VyxUtils.CColor", VyxUtils::CColor)
