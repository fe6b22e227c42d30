// The register's hand-over to the receipt output's drawer routine.
#include "frmKasse.h"

#include "output/KassenLade.h"

// ---- Receipt output ---------------------------------------------------------------------------

void frmKasse::OpenKassenLade()
{
    ::OpenKassenLade();
}
