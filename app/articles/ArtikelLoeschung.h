#pragma once

#include "common/ListenFenster.h"

#include <QString>

#include <vector>

namespace ado { class Connection; }

// What goes with an article when it is deleted: its supplier, print-queue, serial-number,
// goods-receipt and promotion rows (and its references on SQL Server); its protocol rows stay.
// The article window's delete and the stock-taking's finish delete through it.
namespace ArtikelLoeschung {

std::vector<ListenFenster::CascadeStep> Cascade();

// The dependent rows, then the article row, inside the caller's transaction on connection.
// Throws platform::Error on the first failure.
void DeleteArtikel(ado::Connection &connection, const QString &EAN);

} // namespace ArtikelLoeschung
