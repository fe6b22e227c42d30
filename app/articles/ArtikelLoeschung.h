#pragma once

#include "common/ListenFenster.h"

#include <QString>

#include <vector>

// What goes with an article when it is deleted: its supplier, print-queue, serial-number,
// goods-receipt and promotion rows (and its references on SQL Server); its protocol rows stay.
// The article window's delete runs it; finishing a stock-taking deletes the article row alone.
namespace ArtikelLoeschung {

std::vector<ListenFenster::CascadeStep> Cascade();

} // namespace ArtikelLoeschung
