#pragma once

// The program's addresses on the web, all in this one place and on one host.
// The host is a placeholder (a reserved name that resolves nowhere) until the
// program has a home: a page opened from the program then shows the browser's
// own "not found", and the update check reports that it could not be made.

#include <QStringView>

// The host, written once: every address below is built on it.
#define SORDANE_HOTE_WEB u"sordane.invalid"

namespace AdressesWeb {

// The program's web page.
inline constexpr QStringView Site = u"https://" SORDANE_HOTE_WEB u"/";
// The makers' e-mail address (the about window, the let-pass list's default).
inline constexpr QStringView EmailAuteurs = u"auteurs@" SORDANE_HOTE_WEB;
// The page the about window's logo opens.
inline constexpr QStringView PageAuteurs = u"https://" SORDANE_HOTE_WEB u"/auteurs.html";
// The questions and answers offered after an error at start.
inline constexpr QStringView PageFAQ = u"https://" SORDANE_HOTE_WEB u"/Sordane_FAQ.html";
// The page opened from the notice about a beta version's preferences file.
inline constexpr QStringView PageTrousseau = u"https://" SORDANE_HOTE_WEB u"/trousseau.html";
// The update check's version file; its folder sits beside the versions'
// history page "Sordane_AffV.html".
inline constexpr QStringView FichierVersion = u"https://" SORDANE_HOTE_WEB u"/prg/Sordane/Sordane_V.txt";

} // namespace AdressesWeb

#undef SORDANE_HOTE_WEB
