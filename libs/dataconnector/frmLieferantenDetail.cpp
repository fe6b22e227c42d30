/*
 * Builds the form for one new supplier from two tables of box descriptions and inserts the entered
 * values into tbLieferanten. The column name ties the parts together: it names the box, is its key
 * in m_boxes and goes into the INSERT through m_order. A caller first hands over the entry object,
 * which supplies colours and database connection, then shows the dialog and reads the outcome from
 * gNewLieferant. Cosmetic and helper steps may fail silently, while a failed save is shown to the
 * user.
 */
#include "frmLieferantenDetail.h"

#include "ImportHost.h"

#include <Button.h>
#include <CColor.h>
#include <CaptionEdit.h>
#include <Connection.h>
#include <Controls.h>
#include <DialogSeam.h>
#include <FeldBreiten.h>
#include <Field.h>
#include <OleColor.h>
#include <Recordset.h>
#include <Twips.h>
#include <WizardPane.h>

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace FeldBreiten = VyxRegeln::FeldBreiten;

namespace VyxDataConnector {

// Shared by all instances of the dialog. The buttons set bOK and a successful INSERT sets the
// number, so the number may still be that of an earlier supplier when bOK is false.
NewLieferant gNewLieferant;

namespace ui = platform::ui;

namespace {

const QString Title = QStringLiteral("Systemmeldung...");
const QString Hinweis = QStringLiteral("Klicken Sie auf die Schaltfläche neben der Lieferant-Nr. um die nächste freie "
                                       "Nummer zu ermitteln.");

// Runs a step the dialog can do without and drops any std::exception it throws; other exception
// types still pass through. A return inside the step ends only that step, not the calling method.
template<class F>
void passOver(F &&step)
{
    try {
        step();
    } catch (const std::exception &) {
    }
}

// One input box. The column is used unchanged in the SQL text and, after "sev", as the object
// name. An empty caption hides the caption, and digits limits typing to 0 to 9.
struct BoxSpec
{
    const char *column;
    const char *caption;
    int maxLength;
    bool digits;
};

// The order here is the order on the form and in the INSERT. PLZ must stay before Ort, because Ort
// is placed in the row that PLZ creates. Each entry needs a column of the same name in
// tbLieferanten.
const BoxSpec LeftBoxes[] = {
    {"LieferantNr", "Lieferant-Nr.", 30, true}, {"KundenNr", "Ihre Kunden-Nr", 50, false},
    {"Firma", "Firma", 100, false},             {"Zusatz", "Zusatz", 100, false},
    {"AnsprechPartner", "Ansprech Partner", 100, false}, {"Strasse", "Strasse", 100, false},
    {"PLZ", "PLZ / Ort", 10, false},            {"Ort", "", 100, false},
    {"Land", "Land", 100, false},               {"FreiFeld1", "Freifeld 1", 50, false},
    {"FreiFeld2", "Freifeld 2", 50, false},     {"FreiFeld3", "Freifeld 3", 50, false},
};
// These eleven boxes go on the tab and follow the twelve left ones in m_order, so a save writes 23
// columns.
const BoxSpec TabBoxes[] = {
    {"Telefon1", "Telefon 1", FeldBreiten::Telefon, false}, {"Telefon2", "Telefon 2", FeldBreiten::Telefon, false}, {"Telefon3", "Telefon 3", FeldBreiten::Telefon, false},
    {"Telefax", "Telefax", FeldBreiten::Telefon, false},    {"EMail", "e-Mail", 255, false},      {"Internet", "Internet", 255, false},
    {"BankName", "Bank", 100, false},     {"BLZ", "BLZ", 8, true},              {"KontoNr", "Konto Nr", 10, true},
    {"IBAN", "IBAN", FeldBreiten::IBAN, false},          {"BIC", "BIC", 30, false},
};

} // namespace

frmLieferantenDetail::frmLieferantenDetail(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLieferantenDetail"));
    setWindowTitle(QStringLiteral("Lieferantenstammblatt"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(ui::FormFont());
    // A twip is 1/1440 inch, so at 96 dpi 15 twips make a pixel and the size comes to 784 by 480
    // pixels.
    resize(ui::TwipsToPixelsX(11760), ui::TwipsToPixelsY(7200));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_wizPane = new VyxWizardControls::WizardPane(this);
    m_wizPane->setObjectName(QStringLiteral("wizPane"));
    m_wizPane->setShowHeader(true);
    m_wizPane->setHeaderTitle(QStringLiteral("Lieferantendaten bearbeiten..."));
    m_wizPane->setHeaderDescription(QStringLiteral(
        "Geben Sie die Daten für diesen Lieferant ein. Klicken Sie auf den Button neben der Lieferant-Nr. um automatisch "
        "die nächste freie Lieferantennummer zu ermitteln."));
    outer->addWidget(m_wizPane);

    auto *body = new QVBoxLayout(m_wizPane);
    body->setContentsMargins(ui::TwipsToPixelsX(180), ui::TwipsToPixelsY(1080), ui::TwipsToPixelsX(120),
                             ui::TwipsToPixelsY(90));
    auto *columns = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    // Creates a box and also registers it in m_boxes and m_order. A box made any other way would
    // be visible but neither coloured nor saved.
    auto makeBox = [this](QWidget *parent, const BoxSpec &spec) {
        auto *edit = new ui::CaptionEdit(parent);
        const QString column = QString::fromLatin1(spec.column);
        edit->setObjectName(QStringLiteral("sev") + column);
        edit->setCaption(QString::fromUtf8(spec.caption));
        edit->setCaptionVisible(spec.caption[0] != '\0');
        edit->setMaxLength(spec.maxLength);
        if (spec.digits)
            edit->setAllowedChars(QStringLiteral("0123456789"));
        m_boxes.insert(column, edit);
        m_order << column;
        return edit;
    };
    QHBoxLayout *plzOrt = nullptr;
    for (const BoxSpec &spec : LeftBoxes) {
        ui::CaptionEdit *edit = makeBox(m_wizPane, spec);
        if (QLatin1String(spec.column) == QLatin1String("PLZ")) {
            plzOrt = new QHBoxLayout;
            // The large numbers are stretch factors, not pixels: 2625 to 4305 gives the postcode
            // about 38 percent of the row and the town the rest.
            plzOrt->addWidget(edit, 2625);
            left->addLayout(plzOrt);
        } else if (QLatin1String(spec.column) == QLatin1String("Ort")) {
            plzOrt->addWidget(edit, 4305);
        } else {
            left->addWidget(edit);
        }
    }
    ui::CaptionEdit *nummer = m_boxes.value(QStringLiteral("LieferantNr"));
    nummer->setShowButton(true);
    ui::CaptionEdit *land = m_boxes.value(QStringLiteral("Land"));
    // Editable, so a country no stored supplier has yet can still be typed.
    land->setListStyle(ui::CaptionEdit::ListEditable);
    land->setSorted(true);
    land->setShowButton(true);
    left->addStretch();
    // Again a ratio: 7035 to 4155 leaves the left column about 63 percent of the width.
    columns->addLayout(left, 7035);

    m_sevRegister = new QTabWidget(m_wizPane);
    m_sevRegister->setObjectName(QStringLiteral("sevRegister"));
    auto *comm = new QWidget;
    comm->setObjectName(QStringLiteral("Comm"));
    auto *tab = new QVBoxLayout(comm);
    for (const BoxSpec &spec : TabBoxes)
        tab->addWidget(makeBox(comm, spec));
    tab->addStretch();
    // A single & marks the shortcut letter, while && shows one ampersand.
    m_sevRegister->addTab(comm, QStringLiteral("&Kommunikation && Bankverbindung"));
    columns->addWidget(m_sevRegister, 4155);
    body->addLayout(columns);

    auto *line = new QFrame(m_wizPane);
    line->setObjectName(QStringLiteral("fraLine"));
    line->setFrameShape(QFrame::HLine);
    body->addWidget(line);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    m_cmdOK = new ui::Button(QStringLiteral("&Speichern"), m_wizPane);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdCancel = new ui::Button(QStringLiteral("A&bbrechen"), m_wizPane);
    m_cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdCancel);
    body->addLayout(buttons);

    connect(nummer, &ui::CaptionEdit::ButtonClick, this, [this](bool &handled) {
        handled = true;
        sevLieferantNr_ButtonClick();
    });
    connect(m_cmdOK, &QPushButton::clicked, this, &frmLieferantenDetail::cmdOK_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmLieferantenDetail::cmdCancel_Click);
    nummer->setFocus();
}

frmLieferantenDetail::~frmLieferantenDetail() = default;

// The object is stored first because both steps read it through m_import. With a null object the
// colours stay as they are and the country list is emptied.
void frmLieferantenDetail::setImportObject(ImportHost *object)
{
    m_import = object;
    SetColors();
    LoadLaender();
}

void frmLieferantenDetail::SetColors()
{
    std::shared_ptr<VyxUtils::CColor> c = m_import ? m_import->Color() : nullptr;
    if (!c)
        return;
    passOver([&] {
        m_wizPane->setHeaderBackColor(c->TitleBackColor());
        m_wizPane->setForeColor(c->ForeColor());
        m_wizPane->setBackColor(c->PanelBackColor());
    });
    // Each box is a step of its own, so one that cannot be coloured does not keep the others from
    // it.
    for (const QString &column : std::as_const(m_order))
        passOver([&] { c->SetSevEingabeColor(m_boxes.value(column), 3, true); });
    for (ui::Button *button : {m_cmdOK, m_cmdCancel}) {
        passOver([&] {
            QPalette palette = button->palette();
            palette.setColor(QPalette::Button, ui::ColorFromOle(c->PanelBackColor()));
            palette.setColor(QPalette::ButtonText, ui::ColorFromOle(c->ButtonForeColor()));
            button->setPalette(palette);
        });
    }
}

// Offers the countries of the suppliers already stored, each once through GROUP BY. The list is
// cleared before the query, so a missing connection or a failed query does not leave old entries
// behind.
void frmLieferantenDetail::LoadLaender()
{
    ui::CaptionEdit *land = m_boxes.value(QStringLiteral("Land"));
    land->ClearList();
    passOver([&] {
        std::shared_ptr<ado::Connection> connection = m_import ? m_import->ADOConnection() : nullptr;
        if (!connection)
            return;
        std::shared_ptr<ado::Recordset> rs = connection->Execute(
            QStringLiteral("SELECT Land FROM tbLieferanten WHERE (Land<>'') GROUP BY Land ORDER BY Land ASC;"));
        while (rs && !rs->Eof()) {
            land->AddItem(rs->Fields(0).Value().toString());
            rs->MoveNext();
        }
    });
}

// Suggests the highest stored number plus one: 70012 gives 70013, and gaps below are not filled.
// The number is not reserved, which is why SaveLieferant checks it again. If the query fails, the
// box keeps its text.
void frmLieferantenDetail::sevLieferantNr_ButtonClick()
{
    ui::CaptionEdit *nummer = m_boxes.value(QStringLiteral("LieferantNr"));
    passOver([&] {
        std::shared_ptr<ado::Connection> connection = m_import ? m_import->ADOConnection() : nullptr;
        if (!connection)
            return;
        std::shared_ptr<ado::Recordset> rs =
            connection->Execute(QStringLiteral("SELECT MAX(LieferantNr) + 1 AS NewNumber FROM tbLieferanten;"));
        // MAX over an empty table yields NULL, and NULL + 1 is NULL too, so the first supplier
        // gets number 1.
        const ado::Variant next = rs && !rs->Eof() ? rs->Fields(0).Value() : ado::Variant::null();
        nummer->setText(next.isNull() || next.isEmpty() ? QStringLiteral("1") : QString::number(next.toLongLong()));
    });
    nummer->SetFocus();
}

// Checks the number's form, then that it is unused, then the company name, and only then inserts.
// The first failed check ends the save with a message, and true means the row has been written.
bool frmLieferantenDetail::SaveLieferant()
{
    // Returns false itself, so a check can show its message, move the focus to the box at fault
    // and leave the method in one statement.
    auto refuse = [](ui::CaptionEdit *focus, const QString &text) {
        ui::MsgBox(text, ui::vbInformation | ui::vbOKOnly, Title);
        focus->SetFocus();
        return false;
    };
    ui::CaptionEdit *nummer = m_boxes.value(QStringLiteral("LieferantNr"));
    const QString digits = nummer->text().trimmed();
    bool isNumber = false;
    // The box takes up to 30 digits, more than 64 bits can hold. In that case isNumber becomes
    // false and the overflow message below appears.
    const qulonglong big = digits.toULongLong(&isNumber);
    // Counts the zeros: "000" has three in three characters and is treated like an empty box,
    // while "0042" passes and is stored as 42.
    const bool allZero = !digits.isEmpty() && digits.count(u'0') == digits.size();
    if (digits.isEmpty() || allZero)
        return refuse(nummer, QStringLiteral("Sie müssen eine Lieferant-Nr. vergeben.\r\n\r\n") + Hinweis);
    // The upper limit is the largest qint32, so 2147483647 is accepted and 2147483648 refused.
    // This makes the cast below lossless.
    if (!isNumber || big > 2147483647ULL)
        return refuse(nummer, QStringLiteral("Der Lieferant konnte nicht gespeichert werden.\r\n\r\nÜberlauf"));
    const qint32 number = qint32(big);
    std::shared_ptr<ado::Connection> connection = m_import ? m_import->ADOConnection() : nullptr;
    try {
        // Thrown rather than returned, so that a missing connection reaches the user through the
        // same message as a database error.
        if (!connection)
            throw std::runtime_error("Die Verbindung zur Datenbank ist nicht geöffnet.");
        std::shared_ptr<ado::Recordset> count = connection->Execute(
            QStringLiteral("SELECT COUNT(*) AS Anzahl FROM tbLieferanten WHERE LieferantNr=?;"), {number});
        if (count && !count->Eof() && count->Fields(0).Value().toLongLong() > 0)
            return refuse(nummer,
                          QStringLiteral("Diese Lieferant-Nr. ist bereits einem anderen Lieferanten zugeordnet.\r\n\r\n") +
                              Hinweis);
        ui::CaptionEdit *firma = m_boxes.value(QStringLiteral("Firma"));
        if (firma->text().trimmed().isEmpty())
            return refuse(firma, QStringLiteral("Sie müssen einen Firmennamen für diesen Lieferant vergeben."));

        QStringList columns;
        QStringList marks;
        ado::ParameterList values;
        // Columns, marks and values grow in step, because each ? is matched to its value by
        // position. Only column names from the fixed tables enter the SQL text; what the user
        // typed is passed as parameters. Empty boxes are written as empty text, which LoadLaender
        // filters out with Land<>''.
        for (const QString &column : std::as_const(m_order)) {
            columns << column;
            marks << QStringLiteral("?");
            if (column == u"LieferantNr")
                values.push_back(number);
            else
                values.push_back(m_boxes.value(column)->text().trimmed());
        }
        connection->Execute(QStringLiteral("INSERT INTO tbLieferanten (%1) VALUES (%2);")
                                .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            values);
        // Set after the INSERT, so a save that throws leaves the previous number in place.
        gNewLieferant.LieferantNr = number;
        return true;
    } catch (const std::exception &e) {
        ui::MsgBox(QStringLiteral("Der Lieferant konnte nicht gespeichert werden.\r\n\r\n") + QString::fromUtf8(e.what()),
                   ui::vbInformation | ui::vbOKOnly, Title);
        return false;
    }
}

// After a refused save the dialog stays open with its input. bOK is set before accept(), so it is
// already valid when the caller gets control back.
void frmLieferantenDetail::cmdOK_Click()
{
    if (SaveLieferant()) {
        gNewLieferant.bOK = true;
        accept();
    }
}

// Only bOK is reset, so a caller must test it before using LieferantNr.
void frmLieferantenDetail::cmdCancel_Click()
{
    gNewLieferant.bOK = false;
    reject();
}

} // namespace VyxDataConnector
