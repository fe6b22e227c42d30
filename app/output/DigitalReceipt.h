#pragma once

// Sends the filled receipt content (FillOposObject_KassenBeleg ran before) as a digital
// receipt (frmMDIMain.SendDigitalReceipt), with the account of the company record
// (DR_SoapUrl, DR_LoginEMail, DR_LoginPWD kept protected and revealed only for the request,
// DR_VertragNr, and the switches DR_SendLangText and DR_SendZusatz, a Null switch counting as
// on), through the client "DRComLib.Receipt".
//
// Refused before any request while no address of the service is set up: an empty address
// ("Es sind noch keine Zugangsdaten ...") and the installation's built-in placeholder ("Für den
// Digitalen Kassenbon ist noch keine Adresse des Dienstes eingerichtet."). A receipt the
// service did not take is shown with the client's reason. True only when it was delivered;
// an error is reported under "frmMDIMain.SendDigitalReceipt" and gives false.
bool SendDigitalReceipt();
