#pragma once

// The program's real windows behind the main window's seam FenetresApp: the
// application object installs one at start-up. Each window is created on its
// first use and lives until the program ends.

#include "ui/main/FenetresApp.h"

#include <memory>

class CpteMessProgramme;
class ServicesComptes;

class FenetresProgramme : public FenetresApp
{
public:
    FenetresProgramme();
    ~FenetresProgramme() override;

    // The account dialogs (FenetresProgrammeDialogs.cpp).
    void WinPassword_ShowModal(QString &AppPassW) override;
    // The preferences window (FenetresProgrammePrefs.cpp).
    void WinPrefs_ShowModal() override;
    // What its account editing uses for the account dialogs, the keychain
    // and the modifier keys; null gives the program's own (a test may give
    // its own).
    static void SetServicesComptes(ServicesComptes *services);
    // FenetresProgrammeReply.cpp
    void RepEnvEmail(bool enApp, bool aTous) override;
    // --- the about window, the details panel, the count windows, the history
    // window and the update check (FenetresProgrammePanels.cpp) ---------------
    void WinInfos_ShowModal() override;
    void WinDetails_Preparer(const QString &fin, const QString &nbSpam, const QString &aideNbSpam,
                             const QString &test) override;
    void WinDetails_Show() override;
    void WinDetails_Hide() override;
    QString WinDetails_Cadre() const override;
    void WinDetails_AppliquerPrefs(bool pasSupp, const QString &cadre, bool cadreLu) override;
    bool WinDetails_PasSupp(bool sansPanneau) const override;
    void WinDetails_RePosFenetr(bool suivreMain, bool posDefaut) override;
    void WinDetails_AffDetCpte(const QString &compte) override;
    void WinDetails_AffIDs(const QString &envoye, const QString &recu) override;
    void WinDetails_AffFin(const QString &fin) override;
    void WinDetails_AffNbSpam(const QString &nbSpam) override;
    void WinDetails_AideNbSpam(const QString &aide) override;
    void WinDetails_AffTest(bool egal) override;
    void WinDetails_AffMasqHelpTag(const QString &name, const QString &tag) override;
    void WinLog_Show() override;
    void WinLog_Close() override;
    QObject *WinLog() const override;
    bool WinLog_Ouverte() const override;
    void WinLog_Ajouter(const QString &texte) override;
    void WinLog_SetTextSize(int pixels) override;
    void WinLog_AffMasqHelpTag(const QString &name, const QString &tag) override;
    void AffCpteMess(bool globale, bool show, bool refresh) override;
    void RefreshCpteMess(qint16 ligneOuBounc, qint16 ligne, bool liste) override;
    void PushButtRel_SetEnabled(bool globale, bool actif) override;
    void VerifMaJ() override;

private:
    std::unique_ptr<CpteMessProgramme> m_cpteMess;
};
