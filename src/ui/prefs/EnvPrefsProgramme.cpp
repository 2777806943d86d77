/*
 * Implements EnvPrefs over the running program. Most methods forward to the main window's members,
 * or to the other windows reached through WinMain::FenApp(). The folder move goes to
 * Prefs::DeplDossPref along with the AppState. Comptes hands out m_main.Comptes by reference, so
 * the preferences window edits the main window's table in place. The class keeps no state of its
 * own beyond the two references it is given at construction.
 */
#include "ui/prefs/EnvPrefsProgramme.h"

#include "core/AppState.h"
#include "core/Ressources.h"
#include "prefs/DeplDossPref.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/WinMain.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

EnvPrefsProgramme::EnvPrefsProgramme(WinMain &main, AppState &app) : m_main(main), m_app(app) {}

QList<FicheCpte> &EnvPrefsProgramme::Comptes()
{
    return m_main.Comptes;
}

void EnvPrefsProgramme::ComptesRenumerotes(const QList<int> &ancienVersNouveau)
{
    m_main.ComptesRenumerotes(ancienVersNouveau);
}

QRect EnvPrefsProgramme::CadreMain() const
{
    return m_main.geometry();
}

int EnvPrefsProgramme::LargeurEcran() const
{
    const QScreen *ecran = QGuiApplication::primaryScreen();
    // With no primary screen the width reported is 0.
    return ecran ? ecran->geometry().width() : 0;
}

bool EnvPrefsProgramme::MainVisible() const
{
    return m_main.isVisible();
}

void EnvPrefsProgramme::MontrerMain()
{
    m_main.show();
}

qint16 EnvPrefsProgramme::LBmessSortCol() const
{
    return m_main.LBmessSortCol;
}

qint16 EnvPrefsProgramme::LBmessSortDir() const
{
    return m_main.LBmessSortDir;
}

qint16 EnvPrefsProgramme::VolSon() const
{
    return m_main.VolSon;
}

void EnvPrefsProgramme::SetOptionsMain(qint16 sortCol, qint16 sortDir, qint16 volSon)
{
    m_main.LBmessSortCol = sortCol;
    m_main.LBmessSortDir = sortDir;
    m_main.VolSon = volSon;
}

void EnvPrefsProgramme::VolumeSons(qint16 volSon)
{
    // The 0–100 volume is clamped and scaled to 0.0–1.0: 75 gives 0.75, 150 gives 1.0 and -5 gives
    // 0.0. Any of the three sounds that is null is skipped.
    const double volume = std::clamp<int>(volSon, 0, 100) / 100.0;
    for (platform::Sound *son : {Ressources::Bop(), Ressources::RadioBeep_t(), Ressources::Msg()})
        if (son)
            son->setVolume(volume);
}

void EnvPrefsProgramme::AffMasqHelpTags()
{
    m_main.AffMasqHelpTag(QString(), QString());
    WinMain::FenApp().WinDetails_AffMasqHelpTag(QString(), QString());
    // The history window's help tags are refreshed only while the main window's log toggle is
    // pressed in.
    if (m_main.BevButtAffLog()->Value())
        WinMain::FenApp().WinLog_AffMasqHelpTag(QString(), QString());
}

bool EnvPrefsProgramme::CpteMessAffiche() const
{
    return m_main.BevButtAffCpteMess()->Value();
}

void EnvPrefsProgramme::AffCpteMess(bool globale, bool show, bool refresh)
{
    // The global-or-account choice is stored in AppState as well as passed to the count window.
    m_app.WinCptMessGlobal = globale;
    WinMain::FenApp().AffCpteMess(globale, show, refresh);
}

QStringList EnvPrefsProgramme::TextesMemParamSauv() const
{
    return m_main.TextesMemParamSauv();
}

void EnvPrefsProgramme::PrefsSauver()
{
    m_main.PrefsSauver();
}

void EnvPrefsProgramme::InitBevButtRel()
{
    m_main.InitBevButtRel(true);
}

QString EnvPrefsProgramme::DossierProgramme() const
{
    return WinMain::LieuProgramme();
}

QString EnvPrefsProgramme::DossierSysteme() const
{
    return WinMain::LieuSysteme();
}

void EnvPrefsProgramme::DeplDossPref(const QString &srcParent, const QString &srcNom, const QString &dstParent,
                                     const QString &dstNom)
{
    Prefs::DeplDossPref(m_app, srcParent, srcNom, dstParent, dstNom);
}
