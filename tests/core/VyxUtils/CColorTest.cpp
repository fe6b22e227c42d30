/*
 * Checks that CColor turns a scheme number into a set of colours and hands these, with the two VAT
 * rates, to the controls. Setting the scheme rewrites the derived colours, so single colours have
 * to be set after it. The paint methods copy the current values into the control passed and into
 * the kit settings, which are static to the control class and outlast a single control. Nothing is
 * pushed when a colour changes; it takes the next paint call.
 */
#include <CColor.h>

#include <CaptionEdit.h>
#include <DataGrid.h>

#include <gtest/gtest.h>

using namespace VyxUtils;
using platform::ui::CaptionEdit;
using platform::ui::DataGrid;
using platform::ui::OleColor;
namespace Grid = platform::ui::Grid;

// The colours are those of scheme 0 in the table of the next test. OLE colours hold blue in the
// high byte, so 0xD5BCB2 is blue D5, green BC, red B2.
TEST(CColorTest, NewObjectCarriesBlueAndZeroRates)
{
    const CColor color;
    EXPECT_EQ(color.Color(), csBlue);
    EXPECT_EQ(color.BackColor(), 0xD5BCB2u);
    EXPECT_EQ(color.PanelBackColor(), 0xFFF3EFu);
    EXPECT_EQ(color.TitleBackColor(), 0xAB5F4Cu);
    EXPECT_EQ(color.ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(color.ButtonForeColor(), 0u);
    EXPECT_EQ(color.SevBorderStyle(), 0);
    EXPECT_EQ(color.FullSteuerSatz(), 0.0);
    EXPECT_EQ(color.HalfSteuerSatz(), 0.0);
}

TEST(CColorTest, SchemeNumberWritesItsColours)
{
    struct Case { qint32 schema; OleColor back, panel, title, fore; };
    // 7 and -1 name no scheme of their own: they get the colours of scheme 0, yet Color() gives
    // back the number as it was set.
    const Case cases[] = {
        {0, 0xD5BCB2, 0xFFF3EF, 0xAB5F4C, 0xFFFFFF},
        {1, 0xA8D6C9, 0xECF6F6, 0x498878, 0xFFFFFF},
        {2, 0xD2C6C2, 0xF5F1F0, 0x917777, 0xFFFFFF},
        {3, 0x6171A6, 0xECF6F6, 0x000380, 0xE8E8E8},
        {4, 0xA79F85, 0xFFF3EF, 0x7F7D17, 0xF2F2F2},
        {5, 0x589CBF, 0xECF6F6, 0x0A5370, 0xEFEFFF},
        {7, 0xD5BCB2, 0xFFF3EF, 0xAB5F4C, 0xFFFFFF},
        {-1, 0xD5BCB2, 0xFFF3EF, 0xAB5F4C, 0xFFFFFF},
    };
    for (const Case &c : cases) {
        CColor color;
        color.setColor(4); // start from another scheme
        // A button colour set by hand does not survive a scheme change; the loop expects 0 again
        // after the next setColor.
        color.setButtonForeColor(0xFF);
        color.setColor(c.schema);
        EXPECT_EQ(color.Color(), c.schema);
        EXPECT_EQ(color.BackColor(), c.back) << c.schema;
        EXPECT_EQ(color.PanelBackColor(), c.panel) << c.schema;
        EXPECT_EQ(color.TitleBackColor(), c.title) << c.schema;
        EXPECT_EQ(color.ForeColor(), c.fore) << c.schema;
        EXPECT_EQ(color.ButtonForeColor(), 0u) << c.schema;
    }

    CColor color;
    color.setColor(2);
    // Replaces one colour of the scheme and leaves the scheme number alone, so Color() alone does
    // not tell which colours are in force.
    color.setBackColor(0x123456);
    EXPECT_EQ(color.Color(), csSilver);
    EXPECT_EQ(color.BackColor(), 0x123456u);
}

TEST(CColorTest, PaintsTheTextBoxAndItsKit)
{
    CColor color;
    color.setColor(csRed);
    // Has to follow setColor, which would put the button colour back to 0.
    color.setButtonForeColor(0x0000FF);
    color.setFullSteuerSatz(19);
    color.setHalfSteuerSatz(7);
    color.setSevBorderStyle(3);
    CaptionEdit box;
    using Slot = CaptionEdit::ColorSlot;

    // Without the gradient, both gradient ends get the panel colour and the caption is flat; with
    // it, as in the second call, the start becomes BackColor.
    color.SetSevEingabeColor(&box, 1, false);
    EXPECT_EQ(box.color(Slot::GradientStart), color.PanelBackColor());
    EXPECT_EQ(box.color(Slot::GradientEnd), color.PanelBackColor());
    EXPECT_FALSE(box.captionGradient());
    EXPECT_EQ(box.borderStyle(), 1); // the argument, not SevBorderStyle
    EXPECT_EQ(box.color(Slot::FieldBack), color.PanelBackColor());
    EXPECT_EQ(box.color(Slot::Text), 0x0000FFu);
    EXPECT_EQ(box.color(Slot::FocusedBorder), color.TitleBackColor());
    EXPECT_EQ(box.color(Slot::Border), color.BackColor());

    color.SetSevEingabeColor(&box, 3, true);
    EXPECT_EQ(box.color(Slot::GradientStart), color.BackColor());
    EXPECT_TRUE(box.captionGradient());
    // Read through the class, not through box: the values belong to every CaptionEdit.
    const CaptionEdit::KitSettings &kit = CaptionEdit::kitSettings();
    EXPECT_EQ(kit.colors[0], color.TitleBackColor());
    EXPECT_EQ(kit.colors[2], color.BackColor());
    EXPECT_EQ(kit.vatFull, 19.0);
    EXPECT_EQ(kit.vatHalf, 7.0);

    // A later scheme change reaches the next call; a missing box is no error.
    color.setColor(csOlive);
    color.SetSevEingabeColor(nullptr, 3, true);
    // The call had no box to paint but still wrote the kit: 0x498878 is the title colour of scheme
    // 1.
    EXPECT_EQ(CaptionEdit::kitSettings().colors[0], 0x498878u);
}

TEST(CColorTest, PaintsTheGridAndItsKit)
{
    CColor color;
    color.setColor(csSmaragd);
    // Rates other than the 19 and 7 of the text box test, so values left over from there could not
    // pass here.
    color.setFullSteuerSatz(20);
    color.setHalfSteuerSatz(10);
    DataGrid grid;
    color.SetSevDataGridColor(&grid);
    EXPECT_TRUE(grid.captionBold());
    EXPECT_EQ(grid.color(Grid::ColorSlot::RowBack), color.PanelBackColor());
    EXPECT_EQ(grid.color(Grid::ColorSlot::CaptionBack), color.TitleBackColor());
    EXPECT_EQ(grid.color(Grid::ColorSlot::SelectionText), color.ForeColor());
    // Expected as a fixed white, while the other slots are compared with the colour object's own
    // values.
    EXPECT_EQ(grid.color(Grid::ColorSlot::CheckBoxBack), 0xFFFFFFu);
    EXPECT_EQ(grid.color(Grid::ColorSlot::HeaderText), color.ButtonForeColor());
    EXPECT_EQ(DataGrid::kitSettings().vatFull, 20.0);
    EXPECT_EQ(DataGrid::kitSettings().vatHalf, 10.0);
    // Without a grid the call must simply return; no expectation follows, since getting past it is
    // the check.
    color.SetSevDataGridColor(nullptr);
}
