// The main window as the program's working store: its opening, the end of
// start-up, the values it holds for the preferences, the word lists, the
// history, and the enabling rules applied to its controls and menu items.
#include "ui/main/WinMain.h"

#include "classify/DicosFichiers.h"
#include "classify/TriMess.h"
#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ouverture.h"
#include "core/ReglesDemarrage.h"
#include "core/Ressources.h"
#include "core/Validateurs.h"
#include "platform/UiServices.h"
#include "prefs/AvisNonSauves.h"
#include "prefs/Historique.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/MoteurRuns.h"
#include "ui/main/VuesListes.h"
#include "ui/pop3/WinSocket.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLocale>
#include <QSignalBlocker>

#include <algorithm>
#include <tuple>

namespace {

bool g_lieuxDonnes = false;
QString g_dossierProgramme;
QString g_dossierSysteme;

// The request code of the end of start-up.
constexpr qint16 ThrNoFinWMopen = 18;

qint16 en16(int n)
{
    return qint16(std::clamp(n, -32768, 32767));
}

// The titles of the program's windows that exist now (shown or not).
QStringList titresFenetresProgramme()
{
    QStringList titres;
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return titres;
    const QWidgetList fenetres = QApplication::topLevelWidgets();
    for (QWidget *w : fenetres)
        if (MembresFenetre::De(w))
            titres << w->windowTitle();
    return titres;
}

} // namespace

// The account table as the message list reads and writes it.
class WinMain::ComptesListe : public ComptesMess
{
public:
    explicit ComptesListe(QList<FicheCpte> &comptes) : m_comptes(comptes) {}
    int NbComptes() const override { return int(m_comptes.size()); }
    QString UserEmail(int compte) const override { return m_comptes.at(compte).UserEmail; }
    int NbMessage(int compte) const override { return m_comptes.at(compte).NbMessage; }
    void SetNbMessage(int compte, int nb) override { m_comptes[compte].NbMessage = nb; }

private:
    QList<FicheCpte> &m_comptes;
};

void WinMain::SetLieuxPrefs(const QString &dossierProgramme, const QString &dossierSysteme)
{
    g_lieuxDonnes = true;
    g_dossierProgramme = dossierProgramme;
    g_dossierSysteme = dossierSysteme;
}

QString WinMain::LieuProgramme()
{
    return g_lieuxDonnes ? g_dossierProgramme : QCoreApplication::applicationDirPath();
}

QString WinMain::LieuSysteme()
{
    return g_lieuxDonnes ? g_dossierSysteme : ReglesApp::DossierSystemePrefs();
}

void WinMain::lierListe()
{
    m_comptesListe = new ComptesListe(Comptes);
    m_liste.SetComptes(m_comptesListe);
    m_liste.SetDateLongue([this](const QDateTime &d) { return Date_ft(d, true, true); });
}

void WinMain::lacherListe()
{
    // Deleted here, where its type is complete.
    m_liste.SetComptes(nullptr);
    delete m_comptesListe;
    m_comptesListe = nullptr;
}

QAction *WinMain::ItemMenu(const QString &nom) const
{
    const MenuBar1 *menus = Menus();
    return menus ? menus->findChild<QAction *>(nom) : nullptr;
}

int WinMain::hauteurMenus() const
{
    const QWidget *m = menuWidget();
    return m ? m->sizeHint().height() : 0;
}

// --- opening -------------------------------------------------------------------------

void WinMain::Event_Open()
{
    AppState *app = AppSt();
    if (!app)
        return;

    Fncts::DecPosCtrl(this);
    app->DrapOkQuit = false;
    app->DateDuJour = Fncts::MemeDate(QDateTime::currentDateTime());
    app->FenetrFront = this;
    SonExt = {QStringLiteral(".aif"), QStringLiteral(".aiff"), QStringLiteral(".sfil"),
              QStringLiteral(".wav"), QStringLiteral(".mp3"), QStringLiteral(".aac")};
    MoisTexte = textcodec::MoisTexteDefaut();
    MoisNbreT = textcodec::MoisNbreTDefaut();
    OrdiGMTdec = textcodec::DecalageGMT(app->DateDuJour);
    CreerTabDecHor();

    // The separators of the system's short forms; a form made of digits
    // only gives none, and the usual ones are kept then.
    const QLocale locale = QLocale::system();
    ShortDateSep = ReglesApp::SeparateurCourt(locale.toString(app->DateDuJour.date(), QLocale::ShortFormat),
                                              ShortDateSep);
    ShortTimeSep = ReglesApp::SeparateurCourt(locale.toString(app->DateDuJour.time(), QLocale::ShortFormat),
                                              ShortTimeSep);
    if (ShortDateSep.isEmpty())
        ShortDateSep = QStringLiteral("/");
    if (ShortTimeSep.isEmpty())
        ShortTimeSep = QStringLiteral(":");

    // The dot and the blank button over it share one place.
    m_membres->SetLeft(m_CanvPtitRond, m_membres->BornesDe(m_BevButtTouchEsp).Left);
    DefLargeColListMessages = m_ListBoxMessages->ColumnWidths();

    app->ResetSocket = false;
    Etat.BtnReleverMessOn = false;
    Etat.BtnSupprMessOn = false;
    ResetListe(true);
    m_Infos->setText(Localisation::Txt_Deconnecte());
    ClicX = -1;
    ClicY = -1;
    app->HistMessSupp.clear();

    const QString programme = LieuProgramme();
    const QString systeme = LieuSysteme();
    const QString dossier = ReglesApp::OuvrirDossierPref(programme, systeme);
    if (dossier.isEmpty()) {
        // Nothing has been read, so nothing may be written: the quit runs
        // before start-up has finished, which saves nothing.
        app->DossierPref.clear();
        platform::Ui().Beep();
        platform::Ui().PlainMessage(ReglesApp::TexteErreurDossierPref.toString());
        AbandonDemarrage();
        return;
    }
    app->DossierPref = dossier;

    const bool premier = PrefsCharger();
    HistCharger();
    // The notice of a quit asked by the system whose saves failed, which
    // nobody could read then.
    if (const QString avis = Prefs::LireAvisNonSauves(Prefs::LieuxAvis(*app)); !avis.isEmpty())
        platform::Ui().PlainMessage(avis);

    app->DerServeurTicks = 0;
    Etat.Connecte = false;
    Etat.ConnectEnCours = false;
    Etat.DeconnectEnCours = false;
    Etat.ReceptEnCours = false;
    Fncts::ArretUrg = false;
    Etat.DrapRelAuto = false;

    const double volume = std::clamp<int>(VolSon, 0, 100) / 100.0;
    for (platform::Sound *son : {Ressources::Bop(), Ressources::RadioBeep_t(), Ressources::Msg()})
        if (son)
            son->setVolume(volume);

    // The rest of start-up runs from the event loop.
    ThrText = ReglesApp::ThrTextDemarrage(premier);
    m_TimerThr->setInterval(50);
    ThrNo = ThrNoFinWMopen;
    m_finOuverture = true;
    m_TimerThr->setSingleShot(true);
    m_TimerThr->start();
}

void WinMain::AbandonDemarrage()
{
    // The interface must be free for the close to go through, and the close
    // is the program's own, so it is never turned into hiding the window.
    Fncts::DrapMenu = true;
    DrapTimerFVM = true;
    Fenetres::Close(this);
}

// --- end of start-up ------------------------------------------------------------------

void WinMain::FinWMopen()
{
    AppState *app = AppSt();
    if (!app)
        return;
    const bool premier = ReglesApp::EstPremierDemarrage(ThrText);

    m_TimerThr->setInterval(1);
    m_TimerThr->stop();

    InitBevButtRel(true);
    if (!DicosCharger()) {
        AbandonDemarrage();
        return;
    }

    AffMasqHelpTag(QString(), QString());
    m_EditFieldLapp->setText(app->MailAppPath);

    FenApp().WinDetails_Preparer(Localisation::Txt_Attente_Releve(),
                                 QString::number(m_liste.NbSpam) + Localisation::Txt_spam(),
                                 QStringLiteral("? : ") + QString::number(m_liste.NbInconnu) + QStringLiteral("\n• : ")
                                     + QString::number(m_liste.NbConnu),
                                 QStringLiteral("="));
    if (m_BevButtDetails->Value())
        FenApp().WinDetails_Show();

    app->WMvisible = ReglesApp::WMvisibleDemarrage(app->WMvisible, premier);
    if (app->WMvisible) {
        update();
        show();
    } else if (QAction *item = ItemMenu(QStringLiteral("WinProgMenu"))) {
        item->setChecked(false);
    }

    for (const ReglesApp::EtapePremier etape : ReglesApp::EtapesPremierDemarrage(premier)) {
        switch (etape) {
        case ReglesApp::EtapePremier::WinInfos:
            FenApp().WinInfos_ShowModal();
            break;
        case ReglesApp::EtapePremier::WinPrefs:
            FenApp().WinPrefs_ShowModal();
            break;
        case ReglesApp::EtapePremier::Bip:
            platform::Ui().Beep();
            break;
        case ReglesApp::EtapePremier::AvertissementPurge:
            AvertissementPurge();
            break;
        }
    }

    if (ReglesApp::AvantInviteMotDePasse(app->AppPassW))
        FenApp().WinPassword_ShowModal(app->AppPassW);
    if (!ReglesApp::ApresInviteMotDePasse(app->AppPassW)) {
        AbandonDemarrage();
        return;
    }

    ChgTimerRelAuto();
    bool releveLance = false;
    if (m_CheckBoxAutoRel->isChecked()) {
        m_TimerRelAuto->setSingleShot(false);
        if (!m_TimerRelAuto->isActive())
            m_TimerRelAuto->start();
        BevBtnRelAct(0, true);
        // The end of that retrieval frees the interface and sorts the list.
        releveLance = Etat.BtnReleverMessOn;
    }
    if (!releveLance) {
        Fncts::DrapMenu = true;
        app->EnableMenuBoutons();
        m_liste.Lignes().TrierSur(ColNo, 1);
    }

    m_EditFieldNbLignCharg->setFocus();
    app->initProg = true;
    app->CheckWinMenu();

    const ReglesApp::DecisionMaJ maj =
        ReglesApp::VerifMaJQuotidienne(app->AutoCheckUpdt, app->DateDuJour, app->DateDerLaunch);
    Fncts::AlertVerAjour = maj.AlertVerAjour;
    if (maj.Lancer)
        FenApp().VerifMaJ();
}

void WinMain::AvertissementPurge()
{
    const QString texte = Localisation::Txt_LireCeci();
    Fncts::MyDialogBox(Fncts::FracTexte(texte, 1) + Localisation::Btn_Purger_HT() + Fncts::FracTexte(texte, 2),
                       QString(), Localisation::Btn_Ok(), QString(), QString(), Fncts::IconeAttention, nullptr, 0);
}

// --- the working store ------------------------------------------------------------------

void WinMain::CreerTabDecHor()
{
    textcodec::CreerTabDecHor(Ressources::Z_Tab_Dec_Hor(), DecHor);
}

QDateTime WinMain::Date_fd(const QString &valeur) const
{
    return textcodec::Date_fd(valeur, MoisTexte, MoisNbreT, DecHor);
}

QString WinMain::Date_ft(const QDateTime &date, bool longue, bool heure) const
{
    return textcodec::Date_ft(date, longue, heure, ShortDateSep, ShortTimeSep);
}

void WinMain::ResetListe(bool razMem)
{
    m_liste.ResetListe(razMem);
}

bool WinMain::DicosCharger()
{
    const AppState *app = AppSt();
    return ::DicosCharger(m_liste.Bloquer(), m_liste.Passer(), app ? app->DossierPref : QString());
}

ReglesApp::BilanSauvegarde WinMain::DicosSauver()
{
    ReglesApp::BilanSauvegarde bilan;
    if (const AppState *app = AppSt())
        ::DicosSauver(m_liste.Bloquer(), m_liste.Passer(), app->DossierPref, &bilan);
    return bilan;
}

bool WinMain::PrefsCharger()
{
    AppState *app = AppSt();
    return !app || Prefs::PrefsCharger(*app, m_prefs, this);
}

ReglesApp::BilanSauvegarde WinMain::PrefsSauver()
{
    ReglesApp::BilanSauvegarde bilan;
    if (AppState *app = AppSt())
        Prefs::PrefsSauver(*app, m_prefs, this, &bilan);
    return bilan;
}

QString WinMain::FichierHist() const
{
    const AppState *app = AppSt();
    return app ? Prefs::CheminHist(*app) : QString();
}

void WinMain::HistCharger()
{
    AppState *app = AppSt();
    const QString fichier = FichierHist();
    if (app && !fichier.isEmpty())
        Prefs::HistCharger(*app, fichier, Prefs::EncodageFichiers());
}

ReglesApp::BilanSauvegarde WinMain::HistSauver()
{
    ReglesApp::BilanSauvegarde bilan;
    AppState *app = AppSt();
    const QString fichier = FichierHist();
    if (app && !fichier.isEmpty())
        Prefs::HistSauver(*app, fichier, Prefs::EncodageFichiers(), &bilan);
    return bilan;
}

void WinMain::InitBevButtRel(bool idle)
{
    Moteur().InitBevButtRel(idle);
}

void WinMain::BevBtnRelAct(qint16 menu, bool autom)
{
    Moteur().BevBtnRelAct(menu, autom);
}

void WinMain::BevBtnPurgAct(bool autom)
{
    Moteur().BevBtnPurgAct(autom);
}

void WinMain::TraitArretUrg()
{
    Moteur().TraitArretUrg();
}

void WinMain::ChgTimerRelAuto()
{
    Moteur().ChgTimerRelAuto();
}

// --- preferences -----------------------------------------------------------------------

void WinMain::AppliquerPrefs(const Prefs::PrefsModel &m)
{
    // The help-tag option has just been read: no other window may exist yet,
    // since each takes its help tags from that option when it opens.
    ReglesApp::CtrlOuvFenetres(titresFenetresProgramme());

    // The frame (already fitted to the screen) is the content's; the menu
    // bar comes on top of it.
    const Prefs::Cadre &c = m.FenetreWinMain;
    setGeometry(c.L, c.T, c.W, c.H + hauteurMenus());
    m_membres->Redimensionner(QSize(c.W, c.H));
    SeparFenetres(m.Separator);
    m_TabPanelMessFiltr->SetValue(m.TabPanelMessFiltr);

    {
        const QSignalBlocker b1(m_CheckBoxLappApPurge), b2(m_CheckBoxRelApPurge), b3(m_CheckBoxAutoRel),
            b4(m_CheckBoxAutoPurg), b5(m_EdFieldAutoRelDelai), b6(m_EditFieldNbLignCharg), b7(m_CheckBoxVerifDest);
        m_CheckBoxLappApPurge->setChecked(m.LaunchAppApresPurge);
        m_CheckBoxRelApPurge->setChecked(m.ReleverApresPurge);
        m_CheckBoxAutoRel->setChecked(m.ReleverAuto);
        m_CheckBoxAutoPurg->setChecked(m.PurgerAuto);
        m_EdFieldAutoRelDelai->setText(m.DelaiTempo);
        m_EditFieldNbLignCharg->setText(m.NbreLigneACharger);
        m_CheckBoxVerifDest->setChecked(m.VerifierDestinataires);
    }
    m_liste.VerifDest = m.VerifierDestinataires;

    m_ListBoxMessages->SetColumnWidths(m.LargColonnesListeMess);
    // A stored order that names no column or no direction gives the default.
    std::tie(LBmessSortCol, LBmessSortDir) = TriMess::TriParDefaut(m.LBmessSortCol, m.LBmessSortDir);
    if (m.TailleTexteListe >= 0 && m.TailleTexteListe < m_PopupTailleTextListes->count())
        m_PopupTailleTextListes->setCurrentIndex(m.TailleTexteListe);
    if (m.TailleTexteEdField >= 0 && m.TailleTexteEdField < m_PopupTailleTextEdField->count())
        m_PopupTailleTextEdField->setCurrentIndex(m.TailleTexteEdField);

    m_BevButtDetails->SetValue(m.AffDetails);
    m_BevButtConnect->SetValue(m.AffSocket);
    VolSon = m.VolSon;
    Comptes = m.Comptes;
    // Last, once the frame is in place: the panel docks to it.
    FenApp().WinDetails_AppliquerPrefs(m.PasSuppSiIDdiff, m.FenetreDetails, m.Lecture.FenetreDetailsLue);
    // Then the session window, created here hidden: at its saved place
    // (its own size kept), else docked below the main window's right edge;
    // either way pulled inside the screen and remembered, so that every new
    // session window after a socket reset stands where this one stood. Only
    // the program's main window has one (it is the session window's parent).
    if (!Exists() || Instance() != this)
        return;
    WinSocket *socket = WinSocket::Instance();
    if (m.Lecture.FenetreSocketLue) {
        const Prefs::Cadre s = Prefs::ValCadre(m.FenetreSocket);
        socket->setGeometry(s.L, s.T, socket->width(), socket->height());
    }
    socket->RePosFenetr(false, !m.Lecture.FenetreSocketLue);
}

void WinMain::NoterPrefs(Prefs::PrefsModel &m) const
{
    const QSize contenu = m_membres->Taille();
    m.FenetreWinMain = Prefs::Cadre{en16(geometry().x()), en16(geometry().y()), en16(contenu.width()),
                                    en16(contenu.height())};
    m.Separator = en16(m_membres->BornesDe(m_StaticTextSep).Top);
    m.TabPanelMessFiltr = en16(m_TabPanelMessFiltr->Value());
    m.LaunchAppApresPurge = m_CheckBoxLappApPurge->isChecked();
    m.ReleverApresPurge = m_CheckBoxRelApPurge->isChecked();
    m.ReleverAuto = m_CheckBoxAutoRel->isChecked();
    m.PurgerAuto = m_CheckBoxAutoPurg->isChecked();
    m.DelaiTempo = m_EdFieldAutoRelDelai->text();
    m.NbreLigneACharger = m_EditFieldNbLignCharg->text();
    m.VerifierDestinataires = m_CheckBoxVerifDest->isChecked();
    m.LargColonnesListeMess = m_ListBoxMessages->ColumnWidths();
    m.LBmessSortCol = LBmessSortCol;
    m.LBmessSortDir = LBmessSortDir;
    m.TailleTexteListe = en16(m_PopupTailleTextListes->currentIndex());
    m.TailleTexteEdField = en16(m_PopupTailleTextEdField->currentIndex());
    m.AffDetails = m_BevButtDetails->Value();
    m.AffSocket = m_BevButtConnect->Value();
    m.VolSon = VolSon;
    m.Comptes = Comptes;
    m.PasSuppSiIDdiff = FenApp().WinDetails_PasSupp(m.PasSuppSiIDdiff);
}

void WinMain::AffCpteMess(bool globale, bool afficher)
{
    // Without the program's windows the toggle says whether the count window
    // is wanted, so that the next save keeps the choice; with them the window
    // pushes it in when it opens.
    if (!FenetresAppDonnees())
        m_BevButtAffCpteMess->SetValue(afficher);
    FenApp().AffCpteMess(globale, afficher, true);
}

// --- enabling rules applied --------------------------------------------------------------

ReglesApp::EtatInterface WinMain::EtatInterface() const
{
    const AppState *app = AppSt();
    ReglesApp::EtatInterface e;
    e.DrapMenu = Fncts::DrapMenu;
    e.BtnReleverMessOn = Etat.BtnReleverMessOn;
    e.BtnSupprMessOn = Etat.BtnSupprMessOn;
    e.NbSpam = en16(m_liste.NbSpam);
    e.NbTousMess = en16(m_liste.NbTousMess);
    e.PasQuitQdClose = app && app->PasQuitQdClose;
    e.MainVisible = isVisible();
    e.BevButtAffLog = m_BevButtAffLog->Value();
    e.BevButtAffCpteMess = m_BevButtAffCpteMess->Value();
    e.CheckBoxAutoRel = m_CheckBoxAutoRel->isChecked();
    return e;
}

void WinMain::AppliquerMenuItems()
{
    MenuBar1 *menus = Menus();
    if (!menus)
        return;
    const QList<ReglesApp::EtatActif> items = ReglesApp::Event_EnableMenuItems(EtatInterface());
    for (const ReglesApp::EtatActif &a : items)
        if (QAction *item = menus->findChild<QAction *>(a.Nom))
            item->setEnabled(a.Actif);
}

void WinMain::AppliquerBoutons()
{
    const ReglesApp::EtatBoutons b = ReglesApp::EnableMenuBoutons(EtatInterface());
    for (const ReglesApp::EtatActif &a : b.Controles)
        if (auto *w = qobject_cast<QWidget *>(m_membres->Objet(a.Nom)))
            w->setEnabled(a.Actif);
    if (b.PushButtRel) {
        const AppState *app = AppSt();
        FenApp().PushButtRel_SetEnabled(app && app->WinCptMessGlobal, *b.PushButtRel);
    }
}

void WinMain::AppliquerWinMenu()
{
    const AppState *app = AppSt();
    MenuBar1 *menus = Menus();
    if (!app || !menus)
        return;
    ReglesApp::EtatWinMenu e;
    e.initProg = app->initProg;
    const QObject *journal = FenApp().WinLog();
    if (app->FenetrFront == this)
        e.Front = ReglesApp::FenetreFront::Principale;
    else if (journal && app->FenetrFront == journal)
        e.Front = ReglesApp::FenetreFront::Journal;
    e.MainVisible = isVisible();
    e.BevButtAffLog = m_BevButtAffLog->Value();
    const std::optional<ReglesApp::MarquesWinMenu> marques = ReglesApp::CheckWinMenu(e);
    if (!marques)
        return;
    if (QAction *item = ItemMenu(QStringLiteral("WinProgMenu")))
        item->setChecked(marques->WinProgMenu);
    if (QAction *item = ItemMenu(QStringLiteral("WinLogMenu")))
        item->setChecked(marques->WinLogMenu);
}
