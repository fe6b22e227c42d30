#pragma once

#include "KassenBewegungDialog.h"

// "Kassenentnahme": description and amount of a cash withdrawal, handed back in
// gKassenBewegung; with gKassenBewegung.bEntnahmeBank the withdrawal to the bank, whose
// description is fixed.
class frmKassenEntnahme : public KassenBewegungDialog
{
    Q_OBJECT
public:
    explicit frmKassenEntnahme(QWidget *owner = nullptr);
};
