#pragma once

namespace platform::ui { class CaptionEdit; }

// The VAT-rate field of the register's dialogs: with the setting DisabledSteuerSatzAtKasse a
// pick list of the rates the articles use ("SELECT SteuerSatz FROM tbArtikel GROUP BY
// SteuerSatz;", one entry per rate as text, in the order returned), otherwise free entry.
// A failing read leaves the list empty or partly filled.
namespace KasseSteuerSaetze {

void Einrichten(platform::ui::CaptionEdit *field);

} // namespace KasseSteuerSaetze
