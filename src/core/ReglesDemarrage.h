#pragma once

// The decisions of the end of start-up: whether this is a first start and
// what a first start shows, the start-up password's hand-over, and whether
// the daily update check runs.

#include <QDateTime>
#include <QList>
#include <QString>

namespace ReglesApp {

// A first start: the preferences gave no account, or their file could not be
// read. (An unreadable file is put aside by the preferences, never
// overwritten; the start then behaves as a first start.)
bool PremierDemarrage(bool aucunCompteLu, bool lectureEchouee);

// The first-start mark that the opening hands to the end of start-up, and
// back.
QString ThrTextDemarrage(bool premier);
bool EstPremierDemarrage(const QString &ThrText);

// The main window is shown at the end of start-up when the option says so,
// and always on a first start; the value is kept and saved.
bool WMvisibleDemarrage(bool WMvisible, bool premier);

// What a first start shows after the main window, in this order; nothing on
// any other start.
enum class EtapePremier {
    WinInfos,           // the about window, modal
    WinPrefs,           // the preferences window, modal; its close writes the preferences
    Bip,                // one beep
    AvertissementPurge, // the message dialog warning that Purger deletes the red rows
};
QList<EtapePremier> EtapesPremierDemarrage(bool premier);

// The start-up password. A leading tab in AppPassW marks a passed check.
inline constexpr QChar MarquePasse = QLatin1Char('\t');

// Before the prompt: without a password there is nothing to ask, and the
// check counts as passed (AppPassW becomes the mark alone). True when the
// prompt is to be shown.
bool AvantInviteMotDePasse(QString &AppPassW);

// After the prompt: a passed check (the mark first) leaves the password
// without its mark (empty after the third wrong password) and returns true;
// otherwise the prompt was left by its Quit button: false, and start-up ends
// without saving.
bool ApresInviteMotDePasse(QString &AppPassW);

// The day number of a date: its whole days on the local calendar, so two
// dates lie on different days when they fall on either side of a local
// midnight.
qint64 NumeroJour(const QDateTime &date);

struct DecisionMaJ {
    bool Lancer = false;       // start one quiet update check now
    bool AlertVerAjour = true; // the next evaluation reports every outcome
    friend bool operator==(const DecisionMaJ &, const DecisionMaJ &) = default;
};

// The daily update check runs when the option is on and the previous launch
// was on an earlier day; it is then quiet (only a newer version is
// reported). A previous launch dated later (the clock was set back) or not
// known starts none.
DecisionMaJ VerifMaJQuotidienne(bool AutoCheckUpdt, const QDateTime &DateDuJour, const QDateTime &DateDerLaunch);

} // namespace ReglesApp
