#pragma once

// The preferences window's surroundings in the running program: the main
// window (its account table, place, options, help tags and Retrieve button),
// the windows behind its FenetresApp seam, the preferences file and folder.

#include "ui/prefs/EnvPrefs.h"

class AppState;
class WinMain;

class EnvPrefsProgramme : public EnvPrefs
{
public:
    EnvPrefsProgramme(WinMain &main, AppState &app);

    QList<FicheCpte> &Comptes() override;
    void ComptesRenumerotes(const QList<int> &ancienVersNouveau) override;
    QRect CadreMain() const override;
    int LargeurEcran() const override;
    bool MainVisible() const override;
    void MontrerMain() override;
    qint16 LBmessSortCol() const override;
    qint16 LBmessSortDir() const override;
    qint16 VolSon() const override;
    void SetOptionsMain(qint16 sortCol, qint16 sortDir, qint16 volSon) override;
    void VolumeSons(qint16 volSon) override;
    void AffMasqHelpTags() override;
    bool CpteMessAffiche() const override;
    void AffCpteMess(bool globale, bool show, bool refresh) override;
    QStringList TextesMemParamSauv() const override;
    void PrefsSauver() override;
    void InitBevButtRel() override;
    QString DossierProgramme() const override;
    QString DossierSysteme() const override;
    void DeplDossPref(const QString &srcParent, const QString &srcNom, const QString &dstParent,
                      const QString &dstNom) override;

private:
    WinMain &m_main;
    AppState &m_app;
};
