#pragma once

// The windows around the main window that the start-up, the quit, the menu
// commands and the enabling rules open, fill, close or read: the about
// window, the preferences window, the start-up password prompt, the details
// panel, the history window, the message-count windows, and the update check
// behind them. The program gives them to the main window with
// WinMain::SetFenetresApp(); each method has the behaviour the program keeps
// while that window is not given.

#include <QString>

class QObject;

class FenetresApp
{
public:
    virtual ~FenetresApp() = default;

    // The about window, modal; returns when it is closed.
    virtual void WinInfos_ShowModal() {}
    // The preferences window, modal; its close writes the preferences file.
    virtual void WinPrefs_ShowModal() {}
    // The start-up password prompt, modal. On return `AppPassW` holds a tab
    // followed by the password after the right password, a tab alone after
    // the third wrong one, or the password unchanged (no tab) after its Quit
    // button. Without a prompt the check is passed.
    virtual void WinPassword_ShowModal(QString &AppPassW) { AppPassW.prepend(QLatin1Char('\t')); }

    // The details panel: its run status, its spam count with the count's
    // help tag, and its identity sign; then showing it.
    virtual void WinDetails_Preparer(const QString & /*fin*/, const QString & /*nbSpam*/,
                                     const QString & /*aideNbSpam*/, const QString & /*test*/)
    {
    }
    virtual void WinDetails_Show() {}
    // Hidden, never closed: it keeps its contents and its place.
    virtual void WinDetails_Hide() {}
    // `WinDetails.RePosFenetr`: docked again beside the main window after it
    // moved or changed size (follow), or put back at its first place (reset).
    virtual void WinDetails_RePosFenetr(bool /*follow*/, bool /*reset*/) {}
    // The panel's frame text "L,T,W,H"; empty when there is no panel (the
    // frame read from the preferences is then saved again).
    virtual QString WinDetails_Cadre() const { return QString(); }

    // The history window: shown (created on first use), closed (it stores its
    // frame), and the object it is (FenetrFront holds it while it is in front).
    virtual void WinLog_Show() {}
    virtual void WinLog_Close() {}
    virtual QObject *WinLog() const { return nullptr; }
    // The main window's text size changed from `ancienne` to `nouvelle`
    // points while the history window is shown: its text takes the new size
    // and its scroll position the same ratio (`WinLog.EditFieldLog`).
    virtual void WinLog_TailleTexte(qint16 /*nouvelle*/, qint16 /*ancienne*/) {}

    // The message-count window of the kind `globale`: App.AffCpteMess and
    // App.RefreshCpteMess, and the enabled state of its Retrieve button.
    virtual void AffCpteMess(bool /*globale*/, bool /*show*/, bool /*refresh*/) {}
    virtual void RefreshCpteMess(qint16 /*ligneOuBounc*/, qint16 /*ligne*/, bool /*liste*/) {}
    virtual void PushButtRel_SetEnabled(bool /*globale*/, bool /*actif*/) {}

    // `WinMain.RepEnvEmail`: a reply to the message of the selected row, in
    // the program's compose window (`enApp`) or through the system's mail
    // program by a mailto link; `aTous` (Alt held) answers every recipient.
    // The case of no single selected row is handled there.
    virtual void RepEnvEmail(bool /*enApp*/, bool /*aTous*/) {}

    // The update check: one request for the version file. The answer comes
    // later; while AlertVerAjour is false only a newer version is reported.
    virtual void VerifMaJ() {}
};
