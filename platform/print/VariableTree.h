#pragma once

#include <QTreeWidget>

namespace print {

struct Declarations;

// The declared variables and fields with type and current value, grouped by their dotted
// prefix ("Firmendaten" > "Ort"). A double click (or insertRequested) hands "{Name}" to the
// designer for insertion.
class VariableTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit VariableTree(const Declarations *declarations, QWidget *parent = nullptr);

    // The name of the selected variable or field; empty for a group.
    QString selectedName() const;

signals:
    void insertRequested(const QString &name);

private:
    void fill(const Declarations *declarations);
};

} // namespace print
