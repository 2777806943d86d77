/*
 * Sets up the Qt application object and routes its menu commands and application events to the
 * main window. The constructor installs Qt's French translations, the font and the UI services,
 * and connects the activation and session-commit signals. StartUp then runs the open step, which
 * builds the encoding tables, creates the menu bar and its handlers, installs the real window set
 * unless one is already given, and creates the main window. Each _..._Action handler acts only
 * when its menu item is enabled and returns true either way. Most other methods forward to
 * WinMain, its window set (FenApp) or the ReglesApp rules.
 */
#include "app/App.h"

#include "app/FenetresProgramme.h"
#include "app/QtUiServices.h"
#include "core/AdressesWeb.h"
#include "core/Fncts.h"
#include "core/ReglesActivation.h"
#include "core/Ressources.h"
#include "core/Validateurs.h"
#include "platform/TickClock.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/WinMain.h"
#include "update/VerifMaJ.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QAction>
#include <QDesktopServices>
#include <QLibraryInfo>
#include <QLocale>
#include <QSessionManager>
#include <QTranslator>

namespace {
// It lives for the whole program; the constructor registers its address with platform::SetUi, and
// the destructor removes it.
QtUiServices g_uiServices;

// The program speaks French: what Qt writes itself (the text areas' context
// menus, standard buttons, the choosers, network and certificate errors)
// does too, from Qt's own French catalogues. A catalogue missing leaves
// Qt's English.
void installerTraductionsQt(QCoreApplication *app)
{
    const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char *module : {"qtbase", "qtmultimedia"}) {
        // The application is the translator's parent, so an installed translator lives as long as
        // the application; one that fails to load is deleted at once.
        auto *t = new QTranslator(app);
        // With the prefix "_" and the fr_FR locale, Qt looks for files such as qtbase_fr_FR.qm,
        // then qtbase_fr.qm, in the translations folder.
        if (t->load(QLocale(QLocale::French, QLocale::France), QString::fromLatin1(module), QStringLiteral("_"),
                    dossier))
            QCoreApplication::installTranslator(t);
        else
            delete t;
    }
}

// The item of the current menu bar is enabled; the handlers do nothing
// otherwise.
bool actif(QAction *item)
{
    // A null item counts as disabled, so a menu bar without that item leaves its handler inert.
    return item && item->isEnabled();
}
} // namespace

App::App(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("Sordane"));
    setApplicationVersion(QStringLiteral("3.1.8"));
    setOrganizationName(QStringLiteral("Sordane"));
    // The program ends only through its quit sequence: a hidden main window
    // and a closing dialog are no reason to end.
    setQuitOnLastWindowClosed(false);
    // Installed in the constructor, before any window exists, so Qt's own texts are French from
    // the start.
    installerTraductionsQt(this);
    Fenetres::InstallerPolice();
    // Anything that calls platform::Ui() depends on this registration.
    platform::SetUi(&g_uiServices);
    // A missing sound, picture or table file is told on stderr only: the
    // program plays or draws nothing in its place and goes on, with no box
    // (the first would come before any window).

    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState etat) {
        // Only the active state counts as activation; inactive, hidden or suspended states all go
        // to Event_Deactivate.
        if (etat == Qt::ApplicationActive)
            Event_Activate();
        else
            Event_Deactivate();
    });
#ifndef QT_NO_SESSIONMANAGER
    // Exists only when Qt is built with session management.
    connect(this, &QGuiApplication::commitDataRequest, this, &App::commitData);
#endif
}

App::~App()
{
    // Clears WinMain's window set only when it still points at the set this App created, so
    // WinMain is not left holding the object that m_fenetres is about to destroy.
    if (m_fenetres && &WinMain::FenApp() == m_fenetres.get())
        WinMain::SetFenetresApp(nullptr);
    platform::SetUi(nullptr);
}

App *TheApp()
{
    // Null when there is no application object or when it is not an App.
    return qobject_cast<App *>(QCoreApplication::instance());
}

void App::Event_Open()
{
    Fncts::DefAppEncod = QByteArrayLiteral("UTF-8");
    DefMailEncod = QByteArrayLiteral("UTF-16");
    CreerTabEncod();
    CreerTabCodes();
}

// The menu bar and its handlers, then the window set, are in place before WinMain::Instance
// creates the main window.
void App::StartUp()
{
    Event_Open();
    MenuBar1::Instance();
    _ApplicationAddMenuHandlers();
    // The real windows, unless a test gave its own.
    if (!WinMain::FenetresAppDonnees()) {
        // m_fenetres owns the set; WinMain gets only the raw pointer, which the destructor clears.
        m_fenetres = std::make_unique<FenetresProgramme>();
        WinMain::SetFenetresApp(m_fenetres.get());
    }
    WinMain::Instance();
}

// --- the menu bar -------------------------------------------------------------------

void App::_ApplicationAddMenuHandlers()
{
    MenuBar1 *m = MenuBar1::Instance();
    // Each handler is keyed by the item's name and captures this.
    m->SetHandler(QStringLiteral("AideAide"), [this] { return _AideAide_Action(); });
    m->SetHandler(QStringLiteral("AppleAPropos"), [this] { return _AppleAPropos_Action(); });
    m->SetHandler(QStringLiteral("AppleVMaJ"), [this] { return _AppleVMaJ_Action(); });
    m->SetHandler(QStringLiteral("ApplePrefs"), [this] { return _ApplePrefs_Action(); });
    m->SetHandler(QStringLiteral("FichierStop"), [this] { return _FichierStop_Action(); });
    m->SetHandler(QStringLiteral("Fich_Purger"), [this] { return _Fich_Purger_Action(); });
    m->SetHandler(QStringLiteral("Fich_Relever"), [this] { return _Fich_Relever_Action(); });
    m->SetHandler(QStringLiteral("WinProgMenu"), [this] { return _WinProgMenu_Action(); });
    m->SetHandler(QStringLiteral("FichierFermer"), [this] { return _FichierFermer_Action(); });
    m->SetHandler(QStringLiteral("WinLogMenu"), [this] { return _WinLogMenu_Action(); });
    // The quit item asks the application to quit, as the system would.
    m->SetHandler(QStringLiteral("FichierQuitter"), [] {
        // The quit item skips the enabled check that the other handlers make.
        Fenetres::QuitterApplication();
        return true;
    });
    // Until the main window exists, this refresh does nothing.
    m->SetEnablingEvent([this] { Event_EnableMenuItems(); });
}

void App::Event_EnableMenuItems()
{
    if (WinMain::Exists())
        WinMain::Instance()->AppliquerMenuItems();
}

bool App::_Fich_Relever_Action()
{
    if (actif(MenuBar1::Fich_Relever()))
        WinMain::Instance()->BevBtnRelAct(0, false);
    return true;
}

bool App::_Fich_Purger_Action()
{
    if (actif(MenuBar1::Fich_Purger()))
        WinMain::Instance()->BevBtnPurgAct(false);
    return true;
}

bool App::_FichierStop_Action()
{
    if (actif(MenuBar1::FichierStop()))
        WinMain::Instance()->TraitArretUrg();
    return true;
}

bool App::_FichierFermer_Action()
{
    if (!actif(MenuBar1::FichierFermer()))
        return true;
    // When the front window is missing or not a QWidget, the user gets a beep and a message in
    // English, and nothing is closed.
    auto *fenetre = qobject_cast<QWidget *>(FenetrFront);
    if (!fenetre) {
        platform::Ui().Beep();
        platform::Ui().PlainMessage(
            QStringLiteral("Error ! Please contact the authors.\nFicherFermer, Close which window?"));
        return true;
    }
    Fenetres::Close(fenetre);
    return true;
}

bool App::_AppleAPropos_Action()
{
    if (actif(MenuBar1::AppleAPropos()))
        WinMain::FenApp().WinInfos_ShowModal();
    return true;
}

bool App::_AppleVMaJ_Action()
{
    if (actif(MenuBar1::AppleVMaJ()))
        WinMain::FenApp().VerifMaJ();
    return true;
}

bool App::_ApplePrefs_Action()
{
    if (actif(MenuBar1::ApplePrefs()))
        WinMain::FenApp().WinPrefs_ShowModal();
    return true;
}

bool App::_WinProgMenu_Action()
{
    if (actif(MenuBar1::WinProgMenu())) {
        WinMain *w = WinMain::Instance();
        w->show();
        w->raise();
        w->activateWindow();
    }
    return true;
}

bool App::_WinLogMenu_Action()
{
    if (actif(MenuBar1::WinLogMenu()))
        WinMain::FenApp().WinLog_Show();
    return true;
}

bool App::_AideAide_Action()
{
    if (!actif(MenuBar1::AideAide()))
        return true;
    using namespace Localisation;
    // The template is split by FracTexte into pieces 1 to 4, with the program name, the About
    // item's text and the build type placed between them.
    const QString modele = Txt_AideNonDispo();
    const QString message = Fncts::FracTexte(modele, 1) + QStringLiteral("Sordane") + Fncts::FracTexte(modele, 2)
                            + Menu_AppleApropos() + Fncts::FracTexte(modele, 3) + Fncts::TypeCompil()
                            + Fncts::FracTexte(modele, 4);
    const qint16 r = Fncts::MyDialogBox(message, QString(), Btn_LireAbout(), Btn_Fermer(), Btn_FAQ(),
                                        Fncts::IconeNote, nullptr);
    // The action button opens the About window, the other button opens the FAQ page, and the close
    // button does nothing.
    if (r == Fncts::ReponseAction)
        WinMain::FenApp().WinInfos_ShowModal();
    else if (r == Fncts::ReponseAutre)
        QDesktopServices::openUrl(UrlFAQ());
    return true;
}

// --- enabling rules ---------------------------------------------------------------------

void App::EnableMenuBoutons()
{
    // Nothing happens without a main window; the menu bar is refreshed only if it already exists.
    if (!WinMain::Exists())
        return;
    if (MenuBar1::Exists())
        MenuBar1::Instance()->RefreshMenuItems();
    WinMain::Instance()->AppliquerBoutons();
}

void App::CheckWinMenu()
{
    if (WinMain::Exists())
        WinMain::Instance()->AppliquerWinMenu();
}

// --- activation and reopen ----------------------------------------------------------------

void App::Event_Activate()
{
    // AppIsFront and DerAppTicks are set even before the main window exists; Event_Reouverture
    // compares its own ticks against DerAppTicks.
    AppIsFront = true;
    if (!WinMain::Exists()) {
        DerAppTicks = platform::Ticks();
        return;
    }
    WinMain *w = WinMain::Instance();
    ReglesApp::EtatActivation e;
    e.initProg = initProg;
    e.MainVisible = w->isVisible();
    e.AutoActivWin = AutoActivWin;
    e.BevButtAffCpteMess = w->BevButtAffCpteMess()->Value();
    // The rules decide from this snapshot; stopping the alert refreshes the counts before the
    // window is shown.
    const ReglesApp::DecisionActivation d = ReglesApp::Event_Activate(e);
    if (d.ArreterAlerte)
        RefreshCpteMess(1, -1, false);
    if (d.MontrerMain)
        w->show();
    DerAppTicks = platform::Ticks();
}

void App::Event_Deactivate()
{
    AppIsFront = false;
}

void App::Event_Reouverture()
{
    if (!WinMain::Exists())
        return;
    WinMain *w = WinMain::Instance();
    ReglesApp::EtatReouverture e;
    e.initProg = initProg;
    e.Ticks = platform::Ticks();
    e.DerAppTicks = DerAppTicks;
    e.MainVisible = w->isVisible();
    e.PasQuitQdClose = PasQuitQdClose;
    e.AutoHideWin = AutoHideWin;
    e.AutoActivWin = AutoActivWin;
    e.BevButtAffLog = w->BevButtAffLog()->Value();
    // Any other visible top-level window counts, except popups, tooltips and the desktop; the
    // first one found ends the search.
    for (QWidget *autre : QApplication::topLevelWidgets()) {
        if (autre != w && autre->isVisible() && autre->windowType() != Qt::Popup
            && autre->windowType() != Qt::ToolTip && autre->windowType() != Qt::Desktop) {
            e.AutreFenetreVisible = true;
            break;
        }
    }
    // On Masquer the main window is hidden and, when the log button is on, the log window is
    // closed; otherwise the window menu is updated. On Montrer the window is shown.
    switch (ReglesApp::Reouverture(e)) {
    case ReglesApp::IssueReouverture::Rien:
        break;
    case ReglesApp::IssueReouverture::Masquer:
        w->hide();
        WMvisible = false;
        if (w->BevButtAffLog()->Value())
            WinMain::FenApp().WinLog_Close();
        else
            CheckWinMenu();
        break;
    case ReglesApp::IssueReouverture::Montrer:
        w->show();
        Fncts::AppliAuPplan();
        break;
    }
}

// --- a quit asked by the system -----------------------------------------------------------

void App::commitData(QSessionManager &)
{
    // The session goes on ending; the program's own quit runs on the event
    // loop, and what a busy interface refuses has been saved meanwhile.
    DemandeQuitSysteme();
}

// --- preferences and history ---------------------------------------------------------------

bool App::PrefsCharger()
{
    // These four go through WinMain::Instance, so they work on the main window's own preferences
    // and history.
    return WinMain::Instance()->PrefsCharger();
}

void App::PrefsSauver()
{
    WinMain::Instance()->PrefsSauver();
}

void App::HistCharger()
{
    WinMain::Instance()->HistCharger();
}

void App::HistSauver()
{
    WinMain::Instance()->HistSauver();
}

// --- the count windows ---------------------------------------------------------------------

// The windows record the kind (App.WinCptMessGlobal) once an open window of
// the other kind has had its close request, and check the alert values.
void App::AffCpteMess(bool globale, bool show, bool refresh)
{
    WinMain::FenApp().AffCpteMess(globale, show, refresh);
}

void App::RefreshCpteMess(qint16 ligneOuBounc, qint16 ligne, bool liste)
{
    WinMain::FenApp().RefreshCpteMess(ligneOuBounc, ligne, liste);
}

// --- account settings and small helpers ----------------------------------------------------

qint16 App::VrifSSLtype(qint16 type)
{
    return ReglesApp::VrifSSLtype(type);
}

qint16 App::VrifSMTPmode(qint16 mode)
{
    return ReglesApp::VrifSMTPmode(mode);
}

quint16 App::VrifPort(qint64 port, quint16 defaultPort)
{
    return ReglesApp::VrifPort(port, defaultPort);
}

QString App::FaireMailAppPath(const QString &path) const
{
    // The stored MailAppPath is passed alongside the given path.
    return ReglesApp::FaireMailAppPath(path, MailAppPath);
}

qint16 App::SelLignListe(const QList<int> &lignesSel, qint16 nNbre, qint16 lastRow)
{
    return ReglesApp::SelLignListe(lignesSel, nNbre, lastRow);
}

void App::CtrlOuvFenetres()
{
    ReglesApp::CtrlOuvFenetres();
}

QUrl App::UrlVersion()
{
    // Built each time from the string form of the AdressesWeb constant.
    return QUrl(AdressesWeb::FichierVersion.toString());
}

QUrl App::UrlFAQ()
{
    return QUrl(AdressesWeb::PageFAQ.toString());
}
