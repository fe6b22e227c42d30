#pragma once

// The article master of the list-window benchmarks: 200,000 articles, half of them in the group
// "Obst", the other half in 499 groups of about 200 ("Gruppe 000" ... "Gruppe 498"), with stock,
// prices and a book stock; the first group in the tree's order is a small one.

namespace benchsupport {

inline constexpr const char *BigArticleGroup = "Obst";

inline constexpr const char *TwoHundredThousandArticles =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200000) "
    "INSERT INTO tbArtikel (EAN, WarenGruppe, Bezeichnung, Zusatz1, Menge, Einheit, VEMenge, "
    "VEEinheit, SteuerSatz, VKPreis1, VKPreis2, VKPreis3, EKPreis, SollBestand, IstBestand) "
    "SELECT printf('4%012d', i), CASE WHEN i % 2 = 0 THEN 'Obst' "
    "ELSE printf('Gruppe %03d', i % 499) END, 'Artikel ' || ((i * 7919) % 200000), 'Zusatz ' || i, "
    "1, 'Stück', 1, 'Stk', CASE WHEN i % 3 = 0 THEN 7 ELSE 19 END, (i % 997) / 10.0, "
    "(i % 991) / 10.0, (i % 983) / 10.0, (i % 613) / 10.0, i % 40, i % 50 FROM n;";

} // namespace benchsupport
