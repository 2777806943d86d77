// The about window, the details panel, the message-count windows, the
// history window and the update check behind the main window's seam.
#include "app/FenetresProgramme.h"

#include "core/AppState.h"
#include "prefs/PrefsModel.h"
#include "ui/about/WinInfos.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/history/WinLog.h"
#include "ui/main/WinMain.h"
#include "ui/panels/WinCpteMess.h"
#include "ui/panels/WinDetails.h"
#include "update/VerifMaJ.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

// Null while there is no main window, so the about window then opens without a parent.
QWidget *principale()
{
    return WinMain::Exists() ? WinMain::Instance() : nullptr;
}

// App.WinCptMessGlobal, or the kind kept here without an application object.
bool &kindCourant()
{
    // A static, so without an application object the kind written through the reference by one
    // call is still there for the next.
    static bool sansApp = false;
    AppState *app = AppSt();
    return app ? app->WinCptMessGlobal : sansApp;
}

} // namespace

// --- the about window ---------------------------------------------------------------

void FenetresProgramme::WinInfos_ShowModal()
{
    WinInfos::ShowModalDe(principale());
}

// --- the details panel ------------------------------------------------------------------

void FenetresProgramme::WinDetails_Preparer(const QString &fin, const QString &nbSpam, const QString &aideNbSpam,
                                            const QString &test)
{
    // Instance() is used, so preparing may create the panel on its first use; it is filled but not
    // shown here.
    WinDetails *d = WinDetails::Instance();
    d->AffFin(fin);
    d->AffNbSpam(nbSpam);
    d->AffMasqHelpTag(QStringLiteral("StaticTextNbSpam"), aideNbSpam);
    // The caption only: its colour stays as it is.
    d->StaticTextTest()->setText(test);
}

void FenetresProgramme::WinDetails_Show()
{
    WinDetails::Instance()->show();
}

void FenetresProgramme::WinDetails_Hide()
{
    // Exists() is checked first so that hiding never creates a panel that was never used.
    if (WinDetails::Exists())
        WinDetails::Instance()->hide();
}

QString FenetresProgramme::WinDetails_Cadre() const
{
    // With no panel, an empty text is returned rather than a panel being created just to be
    // measured.
    if (!WinDetails::Exists())
        return QString();
    const QRect g = WinDetails::Instance()->geometry();
    // Each coordinate is narrowed to qint16 to fill a Prefs::Cadre.
    return Prefs::TexteCadre(Prefs::Cadre{qint16(g.x()), qint16(g.y()), qint16(g.width()), qint16(g.height())});
}

void FenetresProgramme::WinDetails_AppliquerPrefs(bool pasSupp, const QString &cadre, bool cadreLu)
{
    WinDetails *d = WinDetails::Instance();
    d->CheckBoxPasSupp()->setChecked(pasSupp);
    // When no frame was read, the panel keeps its geometry here.
    if (cadreLu) {
        // Its size is its own.
        const Prefs::Cadre c = Prefs::ValCadre(cadre);
        d->setGeometry(c.L, c.T, d->width(), d->height());
    }
    // The default position is asked exactly when no frame was read: cadreLu false gives posDefaut
    // true.
    d->RePosFenetr(false, !cadreLu);
}

bool FenetresProgramme::WinDetails_PasSupp(bool sansPanneau) const
{
    // Without a panel the caller's sansPanneau is returned, so asking never creates one.
    return WinDetails::Exists() ? WinDetails::Instance()->CheckBoxPasSupp()->isChecked() : sansPanneau;
}

void FenetresProgramme::WinDetails_RePosFenetr(bool suivreMain, bool posDefaut)
{
    // A hidden panel follows all the same.
    if (WinDetails::Exists())
        WinDetails::Instance()->RePosFenetr(suivreMain, posDefaut);
}

void FenetresProgramme::WinDetails_AffDetCpte(const QString &compte)
{
    // These display calls go through Instance(), so each may create the panel if it does not exist
    // yet.
    WinDetails::Instance()->EditFieldCpte()->setText(compte);
}

void FenetresProgramme::WinDetails_AffIDs(const QString &envoye, const QString &recu)
{
    WinDetails::Instance()->AffIDs(envoye, recu);
}

void FenetresProgramme::WinDetails_AffFin(const QString &fin)
{
    WinDetails::Instance()->AffFin(fin);
}

void FenetresProgramme::WinDetails_AffNbSpam(const QString &nbSpam)
{
    WinDetails::Instance()->AffNbSpam(nbSpam);
}

void FenetresProgramme::WinDetails_AideNbSpam(const QString &aide)
{
    WinDetails::Instance()->AffMasqHelpTag(QStringLiteral("StaticTextNbSpam"), aide);
}

void FenetresProgramme::WinDetails_AffTest(bool egal)
{
    WinDetails::Instance()->AffTest(egal);
}

void FenetresProgramme::WinDetails_AffMasqHelpTag(const QString &name, const QString &tag)
{
    if (WinDetails::Exists())
        WinDetails::Instance()->AffMasqHelpTag(name, tag);
}

// --- the history window -------------------------------------------------------------------

void FenetresProgramme::WinLog_Show()
{
    ::WinLog *w = ::WinLog::Instance();
    // showNormal brings back a minimised window; raise and activateWindow then put it in front
    // with focus.
    w->showNormal();
    w->raise();
    w->activateWindow();
}

void FenetresProgramme::WinLog_Close()
{
    // Ouverte() is null when no history window is open; only an open one is closed.
    if (::WinLog *w = ::WinLog::Ouverte())
        Fenetres::Close(w);
}

QObject *FenetresProgramme::WinLog() const
{
    // Null when no history window is open.
    return ::WinLog::Ouverte();
}

bool FenetresProgramme::WinLog_Ouverte() const
{
    const ::WinLog *w = ::WinLog::Ouverte();
    // Without a main window the button condition holds; otherwise its history button must be on.
    const bool bouton = !WinMain::Exists() || WinMain::Instance()->BevButtAffLog()->Value();
    // Open means a window exists, the button condition holds and its TampClose is not set.
    return w && bouton && !w->TampClose;
}

void FenetresProgramme::WinLog_Ajouter(const QString &texte)
{
    // Without an open history window the text goes nowhere.
    if (::WinLog *w = ::WinLog::Ouverte())
        w->Ajouter(texte);
}

void FenetresProgramme::WinLog_SetTextSize(int pixels)
{
    // As with the text, the size reaches only an open window.
    if (::WinLog *w = ::WinLog::Ouverte())
        w->SetTailleTexte(pixels);
}

void FenetresProgramme::WinLog_AffMasqHelpTag(const QString &name, const QString &tag)
{
    if (::WinLog *w = ::WinLog::Ouverte())
        w->AffMasqHelpTag(name, tag);
}

// --- the message-count windows ------------------------------------------------------------

void FenetresProgramme::AffCpteMess(bool globale, bool show, bool refresh)
{
    // kindCourant() hands Panneaux a writable reference to the current kind, with the holder
    // created in the constructor.
    Panneaux::AffCpteMess(*m_cpteMess, kindCourant(), globale, show, refresh);
}

void FenetresProgramme::RefreshCpteMess(qint16 ligneOuBounc, qint16 ligne, bool liste)
{
    Panneaux::RefreshCpteMess(*m_cpteMess, kindCourant(), ligneOuBounc, ligne, liste);
}

void FenetresProgramme::PushButtRel_SetEnabled(bool globale, bool actif)
{
    // Only an open count window of the kind asked, global or not, gets the change.
    if (WinCpteMess *w = WinCpteMess::Ouverte(globale))
        w->PushButtRel()->setEnabled(actif);
}

// --- the update check ------------------------------------------------------------------------

void FenetresProgramme::VerifMaJ()
{
    // Without a main window the update check does not run.
    if (WinMain::Exists())
        WinMain::Instance()->VerifMiseAJour()->Get();
}
