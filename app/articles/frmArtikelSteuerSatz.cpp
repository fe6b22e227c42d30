// The VAT rate change: every article's sales rate and deposit rate move from a rate in use to a
// new one, the net sales prices recomputed on request so that the gross prices stay, and the
// company's standard rates follow. Both passes land in one transaction; the settings are
// written only after it committed.
#include "frmArtikel.h"

#include "common/ErrorReport.h"
#include "common/FieldRoutines.h"
#include "common/Globals.h"
#include "common/Protokolle.h"
#include "shell/frmMDIMain.h"
#include "startup/ProgramSettings.h"

#include <AdoConstants.h>
#include <CSystem.h>
#include <Connection.h>
#include <Currency.h>
#include <DataGrid.h>
#include <Error.h>
#include <GermanFormat.h>
#include <ProgressBar.h>
#include <Recordset.h>
#include <TransactionGuard.h>

#include <array>

namespace {

const QString Modul = QStringLiteral("Artikelverwaltung");

// Used for the price log alone: a Null price is logged as 0, others are rounded half away from
// zero. The article rows get the unrounded figures from keepGross.
Currency protocolAmount(const ado::Variant &value)
{
    return Currency::fromDouble(value.isNull() ? 0.0 : value.toDouble(), RoundingMode::HalfAwayFromZero);
}

// The net price that keeps the gross price when the rate changes; Null stays Null. Unrounded.
ado::Variant keepGross(const ado::Variant &net, double oldRate, double newRate)
{
    // A missing price goes back as it came, so the UPDATE writes the same value again instead of a
    // computed number.
    if (net.isNull() || net.isEmpty())
        return net;
    // Net times the old factor is the gross price, which is then divided by the new factor. Net
    // 100 going from 19 to 7 percent: gross 119, new net 119 / 1.07 = 111.2149...
    return net.toDouble() * (1 + oldRate / 100) / (1 + newRate / 100);
}

} // namespace

void frmArtikel::ChangeSteuerSatz()
{
    double alt = 0;
    double neu = 0;
    bool changeVKPreis = true;
    if (!ShowSteuerSaetze(alt, neu, changeVKPreis))
        return;
    try {
        {
            const platform::ui::Hourglass hourglass;
            // Takes the progress bar down on each way out of the block, a throw included. It is
            // declared before the transaction and so destroyed after it, yet before the outer
            // catch shows its message.
            struct Hide
            {
                frmArtikel *window;
                ~Hide() { window->HideProgress(); }
            } hide{this};
            // repaint() draws at once; a queued paint would wait, since the loops below process no
            // events.
            auto progress = [this](int value) {
                if (platform::ui::ProgressBar *bar = m_main.mainProgressBar()) {
                    bar->setValue(value);
                    bar->repaint();
                }
            };
            // No window events run while the transaction is open.
            ado::TransactionGuard transaction(*gConnection);

            // Sales rate pass.
            const auto rows = gConnection->Execute(
                QStringLiteral("SELECT EAN, EKPreis, VKPreis1, VKPreis2, VKPreis3 FROM tbArtikel WHERE SteuerSatz=?;"), {alt});
            // The rows are copied out before the first UPDATE, because the loop changes
            // SteuerSatz, the very column the SELECT filters on.
            std::vector<std::array<ado::Variant, 5>> artikel;
            for (; rows && !rows->Eof(); rows->MoveNext())
                artikel.push_back({rows->Fields(0).Value(), rows->Fields(1).Value(), rows->Fields(2).Value(),
                                   rows->Fields(3).Value(), rows->Fields(4).Value()});
            ShowProgress(int(artikel.size()));
            for (size_t i = 0; i < artikel.size(); ++i) {
                progress(int(i));
                // The names follow the column order of the SELECT; a column added or moved there
                // has to be matched here and in the array size.
                const auto &[ean, ek, vk1, vk2, vk3] = artikel[i];
                if (changeVKPreis) {
                    const ado::Variant neu1 = keepGross(vk1, alt, neu);
                    const ado::Variant neu2 = keepGross(vk2, alt, neu);
                    const ado::Variant neu3 = keepGross(vk3, alt, neu);
                    // The purchase price does not change, so the log gets ek as both old and new
                    // value. A false return from the log is turned into a throw, which skips
                    // commit() and with it the price changes.
                    gConnection->Execute(
                        QStringLiteral("UPDATE tbArtikel SET VKPreis1=?, VKPreis2=?, VKPreis3=?, SteuerSatz=? WHERE EAN=?;"),
                        {neu1, neu2, neu3, neu, ean});
                    // The recomputed net prices are a price change like any other.
                    if (!mdlDezuzorurodu50::AddPreisProtokoll(
                            Modul, mdlDezuzorurodu50::TextOf(ean), protocolAmount(ek), protocolAmount(ek),
                            protocolAmount(vk1), protocolAmount(neu1), protocolAmount(vk2), protocolAmount(neu2),
                            protocolAmount(vk3), protocolAmount(neu3), neu))
                        throw platform::Error(3146, QStringLiteral("frmArtikel"),
                                              QStringLiteral("Das Preisprotokoll konnte nicht geschrieben werden."));
                } else {
                    // The net prices stay, so the gross prices move with the rate: net 100 costs
                    // 119 at 19 percent and 121 at 21. With no net price changed, nothing is
                    // logged.
                    gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET SteuerSatz=? WHERE EAN=?;"), {neu, ean});
                }
            }

            // Deposit rate pass.
            const auto pfand = gConnection->Execute(
                QStringLiteral("SELECT EAN, PfandVKPreis FROM tbArtikel WHERE PfandSteuerSatz=?;"), {alt});
            // Collected first for the same reason as above, here for PfandSteuerSatz. An article
            // can turn up in both passes; they write different columns.
            std::vector<std::pair<ado::Variant, ado::Variant>> pfandArtikel;
            for (; pfand && !pfand->Eof(); pfand->MoveNext())
                pfandArtikel.emplace_back(pfand->Fields(0).Value(), pfand->Fields(1).Value());
            // Without deposit rows the bar is not set up anew with a length of 0.
            if (!pfandArtikel.empty())
                ShowProgress(int(pfandArtikel.size()));
            for (size_t i = 0; i < pfandArtikel.size(); ++i) {
                progress(int(i));
                const auto &[ean, preis] = pfandArtikel[i];
                gConnection->Execute(QStringLiteral("UPDATE tbArtikel SET PfandVKPreis=?, PfandSteuerSatz=? WHERE EAN=?;"),
                                     {changeVKPreis ? keepGross(preis, alt, neu) : preis, neu, ean});
            }
            // Config.ini is no part of the transaction and could not be rolled back, hence its
            // place after the commit. An error from here on still reaches the catch, but the
            // articles keep the new rate.
            transaction.commit();
        }

        // The standard rates, only once the articles carry the new rate.
        const QString ini = gFirmenPath + QStringLiteral("Config.ini");
        // Each standard rate is replaced only if it equals the old rate. With 7 and 19 as
        // standards and a change from 19 to 21, only FullSteuerSatz is written.
        if (gHalfSteuerSatz == alt)
            gSystem->WriteProfileString(QStringLiteral("FINANCE"), QStringLiteral("HalfSteuerSatz"), GermanFormat::CStr(neu), ini);
        if (gFullSteuerSatz == alt)
            gSystem->WriteProfileString(QStringLiteral("FINANCE"), QStringLiteral("FullSteuerSatz"), GermanFormat::CStr(neu), ini);
        mdlDezuzorurodu50::LoadFinanceConfig();
        // The updates went through gConnection past this recordset, so it has to read its rows
        // again before the grid shows them.
        m_rsArtikel->Requery();
        m_sevArtikel->Refresh();
    } catch (const platform::Error &e) {
        // A pending edit is dropped before the requery, which ADO refuses while a row is being
        // edited. A second error in here is swallowed so that the first one is still reported.
        try {
            if (m_rsArtikel->State() == ado::adStateOpen) {
                if (m_rsArtikel->EditMode() != ado::adEditNone)
                    m_rsArtikel->CancelUpdate();
                m_rsArtikel->Requery();
                m_sevArtikel->Refresh();
            }
        } catch (const platform::Error &) {
        }
        mdlDezuzorurodu50::ShowError(e, QStringLiteral("frmArtikel.ChangeSteuerSatz"));
    }
}
