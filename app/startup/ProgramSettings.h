#pragma once

class QString;

// Config.ini of the company and GlobalConfig.ini of its database folder, read into the
// globals once per start. Missing keys get their defaults written back, so a company's
// Config.ini fills up with the keys in use. Numbers are read in German notation.
namespace mdlDezuzorurodu50 {

// Data folders, the stock-taking database (copied from its template when missing) and
// section DATABASE. Shows a message only when the stock-taking database cannot be provided.
void LoadDatabaseConfig();
// Sections FINANCE and PRESSE; hands the two VAT rates to gColor.
void LoadFinanceConfig();
// Section GLOBAL and the switches of CompanyData, TSE, AUTODRUCK; then GlobalConfig.ini.
void LoadGlobalConfig();
// Copies the company row's address into the empty keys of section CompanyData, once per
// company folder (key SetData).
void SetCompanyData();

// The Austrian VAT rate slots of the RKSV receipts.
struct RKSVSteuerSaetze
{
    double Null = 0;
    double Normal = 0;
    double Ermaessigt1 = 0;
    double Ermaessigt2 = 0;
    double Besonders = 0;
};
// Section RKSV, with the Austrian defaults written back (the first two also as the FINANCE
// rates); the fiscal set-up hands the result to the RKSV object.
RKSVSteuerSaetze LoadRKSVSteuerSaetze();
// The same of the Config.ini file, read only: a missing or unreadable rate is its default.
RKSVSteuerSaetze ReadRKSVSteuerSaetze(const QString &file);

} // namespace mdlDezuzorurodu50
