/*
 * Looks the article window up by its form name and casts it to the interface.
 */
#include "ArtikelFenster.h"

#include <Windows.h>

#include <QWidget>

ArtikelFenster::~ArtikelFenster() = default;

ArtikelFenster *ArtikelFenster::Find()
{
    return dynamic_cast<ArtikelFenster *>(platform::ui::FormByName(QStringLiteral("frmArtikel")));
}
