/*
 * Lets the user edit a print template in a dialog with an object list, a preview canvas and a
 * property panel. All edits go to the working copy m_tpl; m_selected is an index into its objects,
 * or -1 for none. A change in the panel runs through propertyChanged into m_tpl, then changed
 * marks the template modified and starts a timer, after which renderPreview lays out a sample and
 * hands it to the canvas. The other way round, selectObject and showProperties load the widgets
 * from m_tpl, with m_updating set so that the signals they cause are not taken for user edits. The
 * edited template goes back into the request only on a successful save, whereas printer and copies
 * are written there as soon as the page dialog is accepted.
 */
#include "TemplateDesigner.h"

#include "DesignerCanvas.h"
#include "DialogParts.h"
#include "Expression.h"
#include "JobLayout.h"
#include "PageSetupDialog.h"
#include "PageStore.h"
#include "TableEditorDialog.h"
#include "VariableTree.h"

#include <DialogSeam.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace print {

namespace {

const QString MessageTitle = QStringLiteral("Systemmeldung...");
// 10485760 bytes. The picture's file bytes become part of the template itself, so this bounds how
// much one picture can add to it.
constexpr qint64 MaxEmbeddedPicture = 10 * 1024 * 1024;

// The German name that starts an object's entry in the list. Text is returned after the switch, so
// a value outside the enumeration also gets a name, and without a default label a compiler can
// still warn about an enumerator that was left out.
QString typeName(ObjectType type)
{
    switch (type) {
    case ObjectType::Picture:
        return QStringLiteral("Bild");
    case ObjectType::Barcode:
        return QStringLiteral("Barcode");
    case ObjectType::Line:
        return QStringLiteral("Linie");
    case ObjectType::Frame:
        return QStringLiteral("Rahmen");
    case ObjectType::Text:
        break;
    }
    return QStringLiteral("Text");
}

// The default minimum is negative because widths and heights use it as well as positions: a line
// ends at (x + width, y + height), so x = 50 with width = -20 runs left to 30.
QDoubleSpinBox *lengthBox(QWidget *parent, const char *name, double minimum = -2000)
{
    return Internal::MillimetreBox(parent, name, 0, minimum);
}

// Appends the button to the given row, so the order of the calls is the order on screen.
QPushButton *toolButton(QWidget *parent, QHBoxLayout *row, const char *name, const QString &text)
{
    QPushButton *b = Internal::NamedButton(parent, name, text);
    row->addWidget(b);
    return b;
}

} // namespace

// Works on a copy of the request's template, so closing without saving leaves request.tpl as it
// was. The widgets are filled before the signals are connected, and the first selection and
// preview come last because they need the list, panel and canvas to exist.
TemplateDesigner::TemplateDesigner(QWidget *parent, DesignerRequest &request)
    : QDialog(parent), m_request(request), m_tpl(request.tpl)
{
    setObjectName(QStringLiteral("frmDesigner"));
    setWindowTitle(request.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    auto *layout = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    QPushButton *save = toolButton(this, bar, "cmdSpeichern", QStringLiteral("&Speichern"));
    QPushButton *page = toolButton(this, bar, "cmdSeite", QStringLiteral("S&eite einrichten..."));
    QPushButton *table = toolButton(this, bar, "cmdTabelle", QStringLiteral("&Tabelle..."));
    // Decided once, from the kind the template has when the dialog opens; labels and cards have no
    // table to edit.
    table->setVisible(m_tpl.kind == TemplateKind::List);
    // The new objects in a row of their own, so that the designer fits a small screen.
    auto *objects = new QHBoxLayout;
    QPushButton *newText = toolButton(this, objects, "cmdNeuText", QStringLiteral("+ Text"));
    QPushButton *newPicture = toolButton(this, objects, "cmdNeuBild", QStringLiteral("+ Bild"));
    QPushButton *newBarcode = toolButton(this, objects, "cmdNeuBarcode", QStringLiteral("+ Barcode"));
    QPushButton *newLine = toolButton(this, objects, "cmdNeuLinie", QStringLiteral("+ Linie"));
    QPushButton *newFrame = toolButton(this, objects, "cmdNeuRahmen", QStringLiteral("+ Rahmen"));
    objects->addStretch();
    QPushButton *remove = toolButton(this, bar, "cmdLoeschen", QStringLiteral("&Löschen"));
    bar->addStretch();
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    m_zoom->addItems({QStringLiteral("50 %"), QStringLiteral("75 %"), QStringLiteral("100 %"),
                      QStringLiteral("150 %"), QStringLiteral("200 %")});
    // Entry 1 is "75 %". The signal is connected further down, so this does not reach the canvas,
    // which gets its 0.75 separately; both have to be changed together.
    m_zoom->setCurrentIndex(1);
    bar->addWidget(m_zoom);
    QPushButton *close = toolButton(this, bar, "cmdSchliessen", QStringLiteral("S&chließen"));
    layout->addLayout(bar);
    layout->addLayout(objects);

    auto *splitter = new QSplitter(this);
    auto *left = new QWidget(splitter);
    auto *leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(new QLabel(QStringLiteral("Objekte:"), left));
    m_list = new QListWidget(left);
    m_list->setObjectName(QStringLiteral("lstObjekte"));
    leftLayout->addWidget(m_list, 1);
    leftLayout->addWidget(new QLabel(QStringLiteral("Variablen und Felder (Doppelklick fügt ein):"), left));
    m_variables = new VariableTree(request.declarations, left);
    leftLayout->addWidget(m_variables, 2);
    QPushButton *insert = Internal::NamedButton(left, "cmdEinfuegen", QStringLiteral("&Einfügen"));
    leftLayout->addWidget(insert);

    m_scroll = new QScrollArea(splitter);
    m_scroll->setObjectName(QStringLiteral("scrSeite"));
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Created without a parent; setWidget hands ownership to the scroll area.
    m_canvas = new DesignerCanvas;
    m_scroll->setWidget(m_canvas);

    m_properties = buildProperties();
    // Giving the panel the splitter as parent is what adds it there. It must come after the left
    // side and the scroll area, since the stretch factors below go by position: 0 list, 1 canvas,
    // 2 properties.
    m_properties->setParent(splitter);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 3);
    splitter->setStretchFactor(2, 1);
    layout->addWidget(splitter, 1);

    m_renderTimer = new QTimer(this);
    // Starting a running timer begins its interval anew, so a burst of edits is rendered once:
    // changes at 0, 50 and 100 ms give a single preview at about 220 ms.
    m_renderTimer->setSingleShot(true);
    m_renderTimer->setInterval(120);

    connect(save, &QPushButton::clicked, this, &TemplateDesigner::cmdSpeichern_Click);
    connect(page, &QPushButton::clicked, this, &TemplateDesigner::cmdSeite_Click);
    connect(table, &QPushButton::clicked, this, &TemplateDesigner::cmdTabelle_Click);
    connect(newText, &QPushButton::clicked, this, [this] { addObject(ObjectType::Text); });
    connect(newPicture, &QPushButton::clicked, this, [this] { addObject(ObjectType::Picture); });
    connect(newBarcode, &QPushButton::clicked, this, [this] { addObject(ObjectType::Barcode); });
    connect(newLine, &QPushButton::clicked, this, [this] { addObject(ObjectType::Line); });
    connect(newFrame, &QPushButton::clicked, this, [this] { addObject(ObjectType::Frame); });
    connect(remove, &QPushButton::clicked, this, &TemplateDesigner::cmdLoeschen_Click);
    connect(close, &QPushButton::clicked, this, &TemplateDesigner::reject);
    connect(m_list, &QListWidget::currentRowChanged, this, &TemplateDesigner::selectObject);
    connect(m_canvas, &DesignerCanvas::objectClicked, this, &TemplateDesigner::selectObject);
    // A drag on the canvas changes the model directly, then reloads the panel so that its boxes
    // show the new position. The index is checked because the canvas got its template at the last
    // rendering, and an object may have been deleted since.
    connect(m_canvas, &DesignerCanvas::objectMoved, this, [this](int index, double x, double y) {
        if (index < 0 || index >= m_tpl.objects.size())
            return;
        m_tpl.objects[index].x = x;
        m_tpl.objects[index].y = y;
        showProperties();
        changed();
    });
    connect(m_variables, &VariableTree::insertRequested, this, &TemplateDesigner::insertPlaceholder);
    connect(insert, &QPushButton::clicked, this, [this] {
        const QString name = m_variables->selectedName();
        if (!name.isEmpty())
            insertPlaceholder(name);
    });
    connect(m_zoom, &QComboBox::currentIndexChanged, this, [this] {
        // Takes the number before the space: "150 %" gives "150" and so a factor of 1.5. New
        // entries need the same form.
        m_canvas->setZoom(m_zoom->currentText().section(QLatin1Char(' '), 0, 0).toDouble() / 100.0);
    });
    connect(m_renderTimer, &QTimer::timeout, this, &TemplateDesigner::renderPreview);

    m_canvas->setZoom(0.75);
    resize(1280, 860);
    refreshList();
    selectObject(-1);
    // Called directly instead of through changed, so the first preview is there at once and a
    // freshly opened template does not count as modified.
    renderPreview();
}

TemplateDesigner::~TemplateDesigner() = default;

// Builds the panel without a parent; the constructor puts it into the splitter. One set of widgets
// serves every object type, and showProperties enables those that apply to the selected one.
QWidget *TemplateDesigner::buildProperties()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlEigenschaften"));
    auto *outer = new QVBoxLayout(panel);
    auto *form = new QFormLayout;
    outer->addLayout(form);
    outer->addStretch(1);
    m_name = new QLineEdit(panel);
    m_name->setObjectName(QStringLiteral("txtName"));
    m_x = lengthBox(panel, "txtX");
    m_y = lengthBox(panel, "txtY");
    m_width = lengthBox(panel, "txtBreite");
    m_height = lengthBox(panel, "txtHoehe");
    m_text = new QPlainTextEdit(panel);
    m_text->setObjectName(QStringLiteral("txtText"));
    m_text->setPlaceholderText(QStringLiteral("Text mit Platzhaltern, z.B. {Firmendaten.Ort} oder "
                                              "{Betrag|#,##0.00 €}; Seite {#Seite} von {#Seiten}, {#Datum}, {#Zeit}, {#Anzahl}"));
    m_text->setMaximumHeight(110);
    m_align = new QComboBox(panel);
    m_align->setObjectName(QStringLiteral("cboAusrichtung"));
    // The positions are converted straight to and from Align, so the entries must keep the order
    // of the enumeration: left 0, centre 1, right 2.
    m_align->addItems({QStringLiteral("links"), QStringLiteral("zentriert"), QStringLiteral("rechts")});
    m_fontSize = new QDoubleSpinBox(panel);
    m_fontSize->setObjectName(QStringLiteral("spnGroesse"));
    m_fontSize->setRange(0, 96);
    m_fontSize->setDecimals(1);
    // Shown in place of the number at the minimum, 0, which in a FontSpec means that the size is
    // inherited.
    m_fontSize->setSpecialValueText(QStringLiteral("wie Vorlage"));
    m_bold = new QCheckBox(QStringLiteral("Fett"), panel);
    m_bold->setObjectName(QStringLiteral("chkFett"));
    m_italic = new QCheckBox(QStringLiteral("Kursiv"), panel);
    m_italic->setObjectName(QStringLiteral("chkKursiv"));
    m_underline = new QCheckBox(QStringLiteral("Unterstrichen"), panel);
    m_underline->setObjectName(QStringLiteral("chkUnterstrichen"));
    m_suppressEmpty = new QCheckBox(QStringLiteral("Unterdrücken, wenn leer"), panel);
    m_suppressEmpty->setObjectName(QStringLiteral("chkLeerUnterdruecken"));
    m_shrinkToFit = new QCheckBox(QStringLiteral("Verkleinern, wenn der Text nicht passt"), panel);
    m_shrinkToFit->setObjectName(QStringLiteral("chkVerkleinern"));
    m_condition = new QLineEdit(panel);
    m_condition->setObjectName(QStringLiteral("txtBedingung"));
    m_condition->setPlaceholderText(QStringLiteral("immer"));
    m_conditionState = new QLabel(panel);
    m_conditionState->setObjectName(QStringLiteral("lblBedingung"));
    m_pictureSource = new QComboBox(panel);
    m_pictureSource->setObjectName(QStringLiteral("cboBildquelle"));
    m_pictureSource->addItems({QStringLiteral("Eingebettete Datei"), QStringLiteral("Variable")});
    m_pictureVariable = new QComboBox(panel);
    m_pictureVariable->setObjectName(QStringLiteral("cboBildVariable"));
    // Editable, so that a name missing from the declarations can be typed in or kept; without
    // declarations the list simply stays empty.
    m_pictureVariable->setEditable(true);
    if (m_request.declarations) {
        // Offers names from both the variables and the fields, but only those whose type holds a
        // picture, either as a path or in memory.
        for (const NameSpace *names : {&m_request.declarations->variables, &m_request.declarations->fields}) {
            for (const QString &name : names->names()) {
                const ValueKind kind = KindOfType(names->find(name)->type);
                if (kind == ValueKind::PicturePath || kind == ValueKind::PictureMemory)
                    m_pictureVariable->addItem(name);
            }
        }
    }
    QPushButton *loadPicture = Internal::NamedButton(panel, "cmdBildLaden", QStringLiteral("Bild laden..."));
    m_symbology = new QComboBox(panel);
    m_symbology->setObjectName(QStringLiteral("cboSymbologie"));
    // As with the alignment, the position is the Symbology value, so the order must follow the
    // enumeration: Code128 0, Ean13 1, Ean8 2, Qr 3.
    m_symbology->addItems({QStringLiteral("Code 128"), QStringLiteral("EAN-13"), QStringLiteral("EAN-8"),
                           QStringLiteral("QR-Code")});
    m_showText = new QCheckBox(QStringLiteral("Klartext darunter"), panel);
    m_showText->setObjectName(QStringLiteral("chkKlartext"));
    m_lineWidth = lengthBox(panel, "txtLinienstaerke", 0.1);
    // Replaces the range set by lengthBox, since its upper limit is meant for positions and sizes;
    // a stroke is kept between 0.1 and 10 mm.
    m_lineWidth->setRange(0.1, 10);

    form->addRow(QStringLiteral("Name:"), m_name);
    form->addRow(QStringLiteral("Links (mm):"), m_x);
    form->addRow(QStringLiteral("Oben (mm):"), m_y);
    form->addRow(QStringLiteral("Breite (mm):"), m_width);
    form->addRow(QStringLiteral("Höhe (mm):"), m_height);
    form->addRow(QStringLiteral("Inhalt:"), m_text);
    form->addRow(QStringLiteral("Ausrichtung:"), m_align);
    form->addRow(QStringLiteral("Schriftgröße:"), m_fontSize);
    form->addRow(m_bold);
    form->addRow(m_italic);
    form->addRow(m_underline);
    form->addRow(m_suppressEmpty);
    form->addRow(m_shrinkToFit);
    form->addRow(QStringLiteral("Bedingung:"), m_condition);
    form->addRow(QString(), m_conditionState);
    form->addRow(QStringLiteral("Bildquelle:"), m_pictureSource);
    form->addRow(QStringLiteral("Bildvariable:"), m_pictureVariable);
    form->addRow(QString(), loadPicture);
    form->addRow(QStringLiteral("Barcodeart:"), m_symbology);
    form->addRow(m_showText);
    form->addRow(QStringLiteral("Linienstärke (mm):"), m_lineWidth);

    // The signals of the spin boxes, check boxes, combo boxes and the text field also fire when
    // code sets a value, which is why showProperties needs m_updating. The line edits use
    // textEdited, which fires only for the user's typing.
    for (QDoubleSpinBox *box : {m_x, m_y, m_width, m_height, m_fontSize, m_lineWidth})
        connect(box, &QDoubleSpinBox::valueChanged, this, &TemplateDesigner::propertyChanged);
    for (QCheckBox *box : {m_bold, m_italic, m_underline, m_suppressEmpty, m_shrinkToFit, m_showText})
        connect(box, &QCheckBox::toggled, this, &TemplateDesigner::propertyChanged);
    for (QComboBox *box : {m_align, m_pictureSource, m_symbology})
        connect(box, &QComboBox::currentIndexChanged, this, &TemplateDesigner::propertyChanged);
    connect(m_pictureVariable, &QComboBox::currentTextChanged, this, &TemplateDesigner::propertyChanged);
    connect(m_name, &QLineEdit::textEdited, this, &TemplateDesigner::propertyChanged);
    connect(m_condition, &QLineEdit::textEdited, this, &TemplateDesigner::propertyChanged);
    connect(m_text, &QPlainTextEdit::textChanged, this, &TemplateDesigner::propertyChanged);
    connect(loadPicture, &QPushButton::clicked, this, &TemplateDesigner::cmdBildLaden_Click);
    return panel;
}

// Rebuilds the list from m_tpl and restores the row from m_selected, which must therefore be right
// before the call. Clearing the list changes its current row; without m_updating that would arrive
// in selectObject as -1 and lose the selection.
void TemplateDesigner::refreshList()
{
    m_updating = true;
    m_list->clear();
    for (const TemplateObject &o : std::as_const(m_tpl.objects)) {
        QString label = typeName(o.type);
        if (!o.name.isEmpty())
            label += QStringLiteral(": ") + o.name;
        else if (!o.text.isEmpty())
            label += QStringLiteral(": ") + o.text.left(30).replace(QLatin1Char('\n'), QLatin1Char(' '));
        m_list->addItem(label);
    }
    m_list->setCurrentRow(m_selected);
    m_updating = false;
}

// The one way to change the selection, whether it comes from the list, the canvas or code. An
// index outside the objects becomes -1, which clears the selection and disables the panel. Calls
// made while widgets are being loaded are ignored.
void TemplateDesigner::selectObject(int index)
{
    if (m_updating)
        return;
    m_selected = (index >= 0 && index < m_tpl.objects.size()) ? index : -1;
    m_updating = true;
    m_list->setCurrentRow(m_selected);
    // Reset before showProperties, which sets and clears the flag itself. It is a plain bool and
    // not a counter, so nested use would end the protection too early.
    m_updating = false;
    m_canvas->setSelected(m_selected);
    showProperties();
}

// Loads the selected object into the panel. Were m_updating not set, the first setter that changed
// a value would trigger propertyChanged, which reads all widgets and would write the previous
// object's remaining values into the new one.
void TemplateDesigner::showProperties()
{
    m_updating = true;
    const bool any = m_selected >= 0;
    m_properties->setEnabled(any);
    // With nothing selected the panel shows the defaults of an empty object and is disabled as a
    // whole.
    const TemplateObject o = any ? m_tpl.objects.at(m_selected) : TemplateObject{};
    const bool text = o.type == ObjectType::Text;
    const bool barcode = o.type == ObjectType::Barcode;
    const bool picture = o.type == ObjectType::Picture;
    const bool stroke = o.type == ObjectType::Line || o.type == ObjectType::Frame;
    m_name->setText(o.name);
    m_x->setValue(o.x);
    m_y->setValue(o.y);
    m_width->setValue(o.width);
    m_height->setValue(o.height);
    // Setting the text anew would move the cursor to the start and drop the undo history, so it is
    // left alone when it already matches.
    if (m_text->toPlainText() != o.text)
        m_text->setPlainText(o.text);
    // Fields that do not apply are disabled but still loaded, because propertyChanged reads most
    // of them back whatever the type; the object thus keeps its own values.
    m_text->setEnabled(text || barcode);
    m_align->setCurrentIndex(int(o.align));
    m_align->setEnabled(text);
    m_fontSize->setValue(o.font.size);
    m_bold->setChecked(o.font.bold);
    m_italic->setChecked(o.font.italic);
    m_underline->setChecked(o.font.underline);
    for (QWidget *w : {static_cast<QWidget *>(m_fontSize), static_cast<QWidget *>(m_bold),
                       static_cast<QWidget *>(m_italic), static_cast<QWidget *>(m_underline)})
        w->setEnabled(text || barcode);
    m_suppressEmpty->setChecked(o.suppressEmpty);
    m_suppressEmpty->setEnabled(text);
    m_shrinkToFit->setChecked(o.shrinkToFit);
    m_shrinkToFit->setEnabled(text);
    m_condition->setText(o.condition);
    m_conditionState->clear();
    m_pictureSource->setCurrentIndex(o.pictureSource == PictureSource::Embedded ? 0 : 1);
    m_pictureSource->setEnabled(picture);
    m_pictureVariable->setEditText(o.pictureVariable);
    m_pictureVariable->setEnabled(picture && o.pictureSource == PictureSource::Variable);
    m_symbology->setCurrentIndex(int(o.symbology));
    m_symbology->setEnabled(barcode);
    m_showText->setChecked(o.showText);
    m_showText->setEnabled(barcode);
    m_lineWidth->setValue(o.lineWidth);
    m_lineWidth->setEnabled(stroke);
    m_updating = false;
}

// Copies the whole panel into the selected object, whichever widget sent the signal. That relies
// on showProperties having loaded this same object before. A field added to the panel has to be
// handled in both methods.
void TemplateDesigner::propertyChanged()
{
    if (m_updating || m_selected < 0)
        return;
    TemplateObject &o = m_tpl.objects[m_selected];
    o.name = m_name->text();
    o.x = m_x->value();
    o.y = m_y->value();
    o.width = m_width->value();
    o.height = m_height->value();
    // The text field is disabled for the other types, and their stored text is left untouched.
    if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
        o.text = m_text->toPlainText();
    o.align = Align(m_align->currentIndex());
    o.font.size = m_fontSize->value();
    o.font.bold = m_bold->isChecked();
    o.font.italic = m_italic->isChecked();
    o.font.underline = m_underline->isChecked();
    o.suppressEmpty = m_suppressEmpty->isChecked();
    o.shrinkToFit = m_shrinkToFit->isChecked();
    o.condition = m_condition->text();
    QString error;
    // A condition that does not parse is stored all the same, so that typing is not interrupted;
    // the label shows the parser's message until the expression is complete.
    m_conditionState->setText(Condition::parse(o.condition, &error) ? QString()
                                                                    : QStringLiteral("Fehler: %1").arg(error));
    o.pictureSource = m_pictureSource->currentIndex() == 0 ? PictureSource::Embedded : PictureSource::Variable;
    // Repeated from showProperties, which is not called here: switching the source between file
    // and variable must enable or disable the variable's box at once.
    m_pictureVariable->setEnabled(o.type == ObjectType::Picture && o.pictureSource == PictureSource::Variable);
    o.pictureVariable = m_pictureVariable->currentText();
    o.symbology = Symbology(m_symbology->currentIndex());
    o.showText = m_showText->isChecked();
    o.lineWidth = m_lineWidth->value();
    m_updating = true;
    if (QListWidgetItem *item = m_list->item(m_selected)) {
        QString label = typeName(o.type);
        if (!o.name.isEmpty())
            label += QStringLiteral(": ") + o.name;
        item->setText(label);
    }
    m_updating = false;
    changed();
}

// Every change to m_tpl has to end here, otherwise the preview goes stale and closing does not ask
// about saving.
void TemplateDesigner::changed()
{
    m_modified = true;
    m_renderTimer->start();
}

// Lays out a sample of the current template into a fresh page store. The store is shared because
// the canvas receives it and needs it after this method has returned, while the layout itself
// lives only for this call.
void TemplateDesigner::renderPreview()
{
    // Used when the request has no declarations, since the layout is given an object and not a
    // pointer.
    static const Declarations none;
    auto pages = std::make_shared<PageStore>();
    JobLayout layout(m_tpl, m_request.declarations ? *m_request.declarations : none, *pages,
                     QDateTime::currentDateTime());
    layout.renderSample();
    m_canvas->setPage(pages, m_tpl);
    // Repeated after setPage: addObject selects the new object right away, but the canvas is not
    // handed a template containing it until this rendering.
    m_canvas->setSelected(m_selected);
}

// Appends an object with a starting size that suits its type and selects it. On a label it starts
// 2 mm from the label's corner, because positions there are relative to the label; otherwise it
// starts at the page margins, 15 mm by default.
void TemplateDesigner::addObject(ObjectType type)
{
    TemplateObject o;
    o.type = type;
    o.x = m_tpl.kind == TemplateKind::Label ? 2 : m_tpl.page.marginLeft;
    o.y = m_tpl.kind == TemplateKind::Label ? 2 : m_tpl.page.marginTop;
    switch (type) {
    case ObjectType::Text:
        o.text = QStringLiteral("Text");
        o.width = 60;
        o.height = 6;
        break;
    case ObjectType::Picture:
        o.width = 30;
        o.height = 20;
        break;
    case ObjectType::Barcode:
        o.width = 50;
        o.height = 15;
        break;
    case ObjectType::Line:
        o.width = 60;
        // No height makes the line horizontal, as it runs to (x + 60, y).
        o.height = 0;
        break;
    case ObjectType::Frame:
        o.width = 60;
        o.height = 30;
        break;
    }
    m_tpl.objects.append(o);
    // Set first because refreshList restores the row from it. The list is rebuilt with its signals
    // ignored, so selectObject must follow to update canvas and panel.
    m_selected = int(m_tpl.objects.size()) - 1;
    refreshList();
    selectObject(m_selected);
    changed();
}

void TemplateDesigner::cmdLoeschen_Click()
{
    if (m_selected < 0)
        return;
    m_tpl.objects.removeAt(m_selected);
    // Cleared before the list is rebuilt. Otherwise the following object would be selected: after
    // deleting index 1 of three, the former index 2 sits at 1.
    m_selected = -1;
    refreshList();
    selectObject(-1);
    changed();
}

// Embeds a picture file into the selected picture object. The object is changed only after all
// checks have passed, so cancelling or an unusable file leaves it as it was.
void TemplateDesigner::cmdBildLaden_Click()
{
    if (m_selected < 0 || m_tpl.objects.at(m_selected).type != ObjectType::Picture)
        return;
    platform::ui::FileDialogOptions options;
    options.title = QStringLiteral("Bild laden");
    options.filter = QStringLiteral("Bilder (*.png;*.jpg;*.jpeg;*.bmp;*.gif)|*.png;*.jpg;*.jpeg;*.bmp;*.gif");
    const std::optional<QString> path = platform::ui::GetOpenFileName(options);
    if (!path)
        return;
    QFile file(*path);
    // Opening is tested first, then the size before anything is read; a file of exactly the limit
    // is still accepted.
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxEmbeddedPicture) {
        platform::ui::MsgBox(QStringLiteral("Das Bild '%1' kann nicht geladen werden.").arg(*path),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, MessageTitle);
        return;
    }
    const QByteArray data = file.readAll();
    // Decoded only to find out whether it is a picture. The template stores the file's own bytes,
    // not the decoded image.
    if (QImage::fromData(data).isNull()) {
        platform::ui::MsgBox(QStringLiteral("Die Datei '%1' ist kein lesbares Bild.").arg(*path),
                             platform::ui::vbOKOnly | platform::ui::vbExclamation, MessageTitle);
        return;
    }
    TemplateObject &o = m_tpl.objects[m_selected];
    // Switching the source to a variable later does not clear pictureData, so the embedded picture
    // is there again when the user switches back.
    o.pictureSource = PictureSource::Embedded;
    o.pictureData = data;
    showProperties();
    changed();
}

// A picture takes the bare name as its variable, while text and barcodes get it in braces at the
// cursor: "Betrag" becomes "{Betrag}". Lines and frames ignore it.
void TemplateDesigner::insertPlaceholder(const QString &name)
{
    if (m_selected < 0)
        return;
    TemplateObject &o = m_tpl.objects[m_selected];
    if (o.type == ObjectType::Picture) {
        o.pictureSource = PictureSource::Variable;
        o.pictureVariable = name;
        showProperties();
        changed();
        return;
    }
    // Only the widget is changed here; its textChanged signal brings the new text into the object
    // through propertyChanged, which also calls changed.
    if (o.type == ObjectType::Text || o.type == ObjectType::Barcode)
        m_text->insertPlainText(QStringLiteral("{%1}").arg(name));
}

// The dialog returns a whole template that replaces m_tpl. The selection is not reset, so it
// relies on the objects keeping their order.
void TemplateDesigner::cmdSeite_Click()
{
    PageSetupDialog dialog(this, m_tpl, m_request.printers, m_request.printer, m_request.copies);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_tpl = dialog.result();
    // Printer and copies are not part of the template: they are passed on at once and stay even if
    // the template is never saved. With no printer chosen, a changed number of copies is not taken
    // over either.
    if (!dialog.printer().isEmpty()
        && (dialog.printer() != m_request.printer || dialog.copies() != m_request.copies)) {
        m_request.printer = dialog.printer();
        m_request.copies = dialog.copies();
        if (m_request.rememberPrinter)
            m_request.rememberPrinter(m_request.printer, m_request.copies);
    }
    changed();
}

void TemplateDesigner::cmdTabelle_Click()
{
    TableEditorDialog dialog(this, m_tpl.table, m_request.declarations);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_tpl.table = dialog.result();
    changed();
}

// Returns whether the template was saved, which reject needs to know before it closes. On failure
// m_modified stays set; on success request.tpl becomes the saved state. A request without a save
// function counts as a failure.
bool TemplateDesigner::cmdSpeichern_Click()
{
    QString error;
    if (!m_request.save || !m_request.save(m_tpl, &error)) {
        platform::ui::MsgBox(error, platform::ui::vbOKOnly | platform::ui::vbCritical, MessageTitle);
        return false;
    }
    m_modified = false;
    m_request.isNew = false;
    m_request.tpl = m_tpl;
    return true;
}

// Qt also calls this for Escape and the window's close button, so every way out asks about unsaved
// changes. Cancel and a failed save keep the dialog open, No discards the working copy. The dialog
// ends as rejected even after a save, so its result code does not tell whether one took place.
void TemplateDesigner::reject()
{
    if (m_modified) {
        const int answer = platform::ui::MsgBox(
            QStringLiteral("Die Vorlage wurde geändert. Sollen die Änderungen gespeichert werden?"),
            platform::ui::vbYesNoCancel | platform::ui::vbQuestion, MessageTitle);
        if (answer == platform::ui::vbCancel)
            return;
        if (answer == platform::ui::vbYes && !cmdSpeichern_Click())
            return;
    }
    QDialog::reject();
}

} // namespace print
