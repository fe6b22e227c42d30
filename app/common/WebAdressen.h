#pragma once

#include <QString>

// Web and e-mail addresses from the data (customers, contacts, suppliers, staff) handed to the
// desktop. A stored text never decides what runs: only http and https pages are opened, and
// an e-mail address becomes the one recipient of a mailto address.
namespace mdlDezuzorurodu50 {

// The address a web text opens: the trimmed text, with "http://" in front when it names no
// scheme ("www.example.de"); "" when it names another scheme than http or https ("file:",
// "javascript:"), has no host ("/usr/bin/xterm") or is empty.
QString InternetAdresse(const QString &text);

// "mailto:" followed by the trimmed address, percent-encoded so that "?", "&" and the like
// stay part of the address; "" for an empty text.
QString EMailAdresse(const QString &address);

// Opens the web text with the desktop's browser; refused (not http or https, no host) with
// "Die Internet Adresse '<Text>' kann nicht geöffnet werden." (title "Systemmeldung...").
// The caller handles the empty text with its own message. True when it was handed on.
bool OpenInternetAdresse(const QString &text);

// Opens a new mail to the address with the desktop's mail program. True when handed on.
bool OpenEMailAdresse(const QString &address);

} // namespace mdlDezuzorurodu50
