#pragma once

#include "KassenBewegungDialog.h"

// "Kasseneinlage": description and amount of a cash deposit, handed back in gKassenBewegung.
class frmKassenEinlage : public KassenBewegungDialog
{
    Q_OBJECT
public:
    explicit frmKassenEinlage(QWidget *owner = nullptr);
};
