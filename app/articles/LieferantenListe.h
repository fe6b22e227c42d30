#pragma once

// What a dialog that adds a supplier elsewhere asks of the supplier list window: the form named
// "frmLieferanten" implements it, and while it is loaded it requeries its suppliers
// (RS_Lieferant) and refreshes its grid (sevLieferanten).
class LieferantenListe
{
public:
    virtual ~LieferantenListe();

    // The loaded form named "frmLieferanten" when it implements this interface; else nullptr.
    static LieferantenListe *Find();

    virtual void RefreshLieferanten() = 0;
};
