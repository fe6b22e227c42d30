/*
 * Shows the declared variables and fields as a tree with name, type and sample value, and reports
 * which one is to be inserted. The constructor fills the tree once from the declarations and does
 * not keep the pointer. Each leaf carries its full dotted name as user data, while roots and
 * groups carry none; both the double click and selectedName rely on that to tell them apart.
 */
#include "VariableTree.h"

#include "Declarations.h"

#include <QHeaderView>

namespace print {

namespace {

QString typeText(int type)
{
    switch (KindOfType(type)) {
    case ValueKind::Number:
        return QStringLiteral("Zahl");
    case ValueKind::Boolean:
        return QStringLiteral("Ja/Nein");
    case ValueKind::Barcode:
        return QStringLiteral("Barcode");
    case ValueKind::PicturePath:
        return QStringLiteral("Bild (Datei)");
    case ValueKind::PictureMemory:
        return QStringLiteral("Bild");
    case ValueKind::Text:
        break;
    }
    // Text shares this line with any value that has no case above.
    return QStringLiteral("Text");
}

void addNames(QTreeWidgetItem *root, const NameSpace &names)
{
    // Groups are keyed by their whole prefix with the closing dot, so "A.X.1" and "B.X.1" get
    // separate "X" groups. The hash lives for one call, which keeps the groups of variables and
    // fields apart.
    QHash<QString, QTreeWidgetItem *> groups;
    for (const QString &name : names.names()) {
        const DeclaredValue *value = names.find(name);
        QTreeWidgetItem *parent = root;
        const QStringList parts = name.split(QLatin1Char('.'));
        QString path;
        // The last part is left out because it becomes the leaf. "Firmendaten.Ort" makes the group
        // "Firmendaten." and the leaf "Ort"; a name without a dot hangs directly under the root.
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            path += parts.at(i) + QLatin1Char('.');
            // The reference points into the hash, so a group created below is stored there at once
            // and found again by the next name with that prefix.
            QTreeWidgetItem *&group = groups[path];
            if (!group) {
                group = new QTreeWidgetItem(parent, {parts.at(i)});
                group->setFlags(Qt::ItemIsEnabled);
            }
            parent = group;
        }
        auto *item = new QTreeWidgetItem(parent);
        item->setText(0, parts.last());
        item->setText(1, typeText(value->type));
        QString sample = KindOfType(value->type) == ValueKind::PictureMemory
                             ? (value->image.isNull() ? QString() : QStringLiteral("(Bild)"))
                             : value->text;
        // Line breaks become spaces to keep the row one line high; the tooltip keeps the text
        // unchanged.
        sample.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        item->setText(2, sample);
        item->setToolTip(2, value->text);
        item->setData(0, Qt::UserRole, name);
    }
}

} // namespace

VariableTree::VariableTree(const Declarations *declarations, QWidget *parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("trvVariablen"));
    setColumnCount(3);
    setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Typ"), QStringLiteral("Wert")});
    header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    fill(declarations);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        // Roots and groups give an empty name here and emit nothing. The signal carries the full
        // name without braces.
        const QString name = item->data(0, Qt::UserRole).toString();
        if (!name.isEmpty())
            emit insertRequested(name);
    });
}

QString VariableTree::selectedName() const
{
    const QTreeWidgetItem *item = currentItem();
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

void VariableTree::fill(const Declarations *declarations)
{
    clear();
    auto *variables = new QTreeWidgetItem(this, {QStringLiteral("Variablen")});
    auto *fields = new QTreeWidgetItem(this, {QStringLiteral("Felder")});
    variables->setFlags(Qt::ItemIsEnabled);
    fields->setFlags(Qt::ItemIsEnabled);
    // Null declarations leave the two roots in place, without children.
    if (declarations) {
        addNames(variables, declarations->variables);
        addNames(fields, declarations->fields);
    }
    expandAll();
}

} // namespace print
