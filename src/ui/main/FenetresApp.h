#pragma once

// The windows around the main window that the start-up, the quit, the menu
// commands and the enabling rules open, fill, close or read: the about
// window, the preferences window, the start-up password prompt, the details
// panel, the history window, the message-count windows, and the update check
// behind them. The program gives them to the main window with
// WinMain::SetFenetresApp(); each method has the behaviour the program keeps
// while that window is not given.

#include "core/AppState.h"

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
    // The panel's frame text "L,T,W,H"; empty when there is no panel (the
    // frame read from the preferences is then saved again).
    virtual QString WinDetails_Cadre() const { return QString(); }

    // The history window: shown (created on first use), closed (it stores its
    // frame), and the object it is (FenetrFront holds it while it is in front).
    virtual void WinLog_Show() {}
    virtual void WinLog_Close() {}
    virtual QObject *WinLog() const { return nullptr; }

    // The message-count window of the kind `globale`: App.AffCpteMess and
    // App.RefreshCpteMess, and the enabled state of its Retrieve button.
    // Without the window only the kind is recorded.
    virtual void AffCpteMess(bool globale, bool /*show*/, bool /*refresh*/)
    {
        if (AppState *app = AppSt())
            app->WinCptMessGlobal = globale;
    }
    virtual void RefreshCpteMess(qint16 /*ligneOuBounc*/, qint16 /*ligne*/, bool /*liste*/) {}
    virtual void PushButtRel_SetEnabled(bool /*globale*/, bool /*actif*/) {}

    // `WinMain.RepEnvEmail`: a reply to the message of the selected row, in
    // the program's compose window (`enApp`, shown modally: returns once it
    // has closed) or through the system's mail program by a mailto link;
    // `aTous` (Alt held) answers every recipient. The case of no single
    // selected row is handled there.
    virtual void RepEnvEmail(bool /*enApp*/, bool /*aTous*/) {}

    // The update check: one request for the version file. The answer comes
    // later; while AlertVerAjour is false only a newer version is reported.
    virtual void VerifMaJ() {}

    // --- the details panel, from its toggle, the preferences and the runs ----
    // Hidden by the "✓" toggle (it stays docked and keeps its contents).
    virtual void WinDetails_Hide() {}
    // The preferences read: "Ne pas supprimer message si ID ≠", the panel's
    // frame text "L,T,W,H" (its left and top are applied) and whether that
    // key was read; then the panel docks (at its default place when not).
    virtual void WinDetails_AppliquerPrefs(bool /*pasSupp*/, const QString & /*cadre*/, bool /*cadreLu*/) {}
    // The check box's state for the preferences; `sansPanneau` without one.
    virtual bool WinDetails_PasSupp(bool sansPanneau) const { return sansPanneau; }
    // Docking: the main window moved or was resized (true, false).
    virtual void WinDetails_RePosFenetr(bool /*suivreMain*/, bool /*posDefaut*/) {}
    // What the runs write: the account of the open session; the two message
    // numbers (the sign follows); the status; the spam count and its help
    // tag; the sign at the end of a run.
    virtual void WinDetails_AffDetCpte(const QString & /*compte*/) {}
    virtual void WinDetails_AffIDs(const QString & /*envoye*/, const QString & /*recu*/) {}
    virtual void WinDetails_AffFin(const QString & /*fin*/) {}
    virtual void WinDetails_AffNbSpam(const QString & /*nbSpam*/) {}
    virtual void WinDetails_AideNbSpam(const QString & /*aide*/) {}
    virtual void WinDetails_AffTest(bool /*egal*/) {}
    // The help-tag switch of the panel and of the history window (the
    // preferences window's OK after a change of the option).
    virtual void WinDetails_AffMasqHelpTag(const QString & /*name*/, const QString & /*tag*/) {}
    virtual void WinLog_AffMasqHelpTag(const QString & /*name*/, const QString & /*tag*/) {}

    // --- the history window ----------------------------------------------------
    // Open and not closing: new records may be appended.
    virtual bool WinLog_Ouverte() const { return false; }
    // One purge's new history records appended to the open window, which
    // then shows the history's end.
    virtual void WinLog_Ajouter(const QString & /*texte*/) {}
    // The main window's text size, while the window is open.
    virtual void WinLog_SetTextSize(int /*pixels*/) {}
};
