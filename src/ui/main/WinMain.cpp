/*
 * Builds the program's one main window. Instance() creates it on first call and gives the rest of
 * the program hooks to its quit timer, running state and socket window. g_fenetresApp and
 * g_moteurRuns hold replaceable collaborators, which FenApp() and Moteur() back with static
 * defaults. The constructor sets the frame, builds every control in three passes through
 * MembresFenetre (name, rectangle on the 800 by 660 design, Verrou flags, a number), binds the
 * message list and both word lists to m_liste's stores, and makes the window the list's view. The
 * destructor takes things down in reverse: engine, hooks, controls, then stores.
 */
#include "ui/main/WinMain.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ressources.h"
#include "platform/CoopThread.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/LabBlockUI.h"
#include "ui/main/BarreDefilement.h"
#include "ui/main/BevelButtonMenu.h"
#include "ui/main/FenetresApp.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/ModelesListes.h"
#include "ui/main/MoteurRuns.h"
#include "ui/main/MoteurRunsWinMain.h"
#include "ui/pop3/WinSocket.h"
#include "ui/main/ReglesWinMain.h"
#include "ui/main/VuesListes.h"
#include "update/VerifMaJ.h"
#include "util/Localisation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>

namespace {

// Set by the first Instance() call and cleared by that window's destructor; Exists() and
// Instance() both test it.
WinMain *g_winMain = nullptr;
// Set only through SetFenetresApp; while null, FenApp() hands out a static default instead.
FenetresApp *g_fenetresApp = nullptr;
// Given by SetMoteurRuns, or set in Instance() to the window's own MoteurRunsWinMain. While null,
// Moteur() returns a static default.
MoteurRuns *g_moteurRuns = nullptr;

// The design size. Each control's rectangle below is given within it, and Layout first sizes the
// window to it.
constexpr QSize TailleDessin(800, 660);

// Sets of Verrou flags, passed with each control's rectangle to MembresFenetre::Controle.
constexpr Verrous LT = Verrou::L | Verrou::T;
constexpr Verrous LTR = Verrou::L | Verrou::T | Verrou::R;
constexpr Verrous LTB = Verrou::L | Verrou::T | Verrou::B;
constexpr Verrous LTRB = Verrou::L | Verrou::T | Verrou::R | Verrou::B;
constexpr Verrous LB = Verrou::L | Verrou::B;
constexpr Verrous RB = Verrou::R | Verrou::B;
constexpr Verrous TR = Verrou::T | Verrou::R;
constexpr Verrous LRB = Verrou::L | Verrou::R | Verrou::B;

// Each helper below builds one control with its text size set, before MembresFenetre places and
// names it.
BevelButton *bouton(const QString &caption, int taille)
{
    auto *b = new BevelButton(caption);
    Fenetres::SetTextSize(b, taille);
    return b;
}

StaticText *libelle(const QString &caption, int taille, Qt::Alignment alignement)
{
    auto *l = new StaticText(caption);
    Fenetres::SetTextSize(l, taille);
    // Vertical centring is always added to whatever horizontal alignment the caller asks for.
    l->setAlignment(alignement | Qt::AlignVCenter);
    l->setWordWrap(false);
    return l;
}

QCheckBox *caseACocher(const QString &caption, bool coche, int taille)
{
    auto *c = new QCheckBox(caption);
    c->setChecked(coche);
    Fenetres::SetTextSize(c, taille);
    return c;
}

TextField *champ(const QString &texte, int taille)
{
    auto *f = new TextField(texte);
    Fenetres::SetTextSize(f, taille);
    f->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // White base and black text are forced, whatever the platform palette gives.
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
}

ListBox *listeMots(int taille)
{
    auto *l = new ListBox;
    Fenetres::SetTextSize(l, taille);
    // Several words can be selected at once; LierDico later copies that selection to the word
    // store.
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    l->setEditTriggers(QAbstractItemView::NoEditTriggers);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setDragEnabled(false);
    l->setDragDropMode(QAbstractItemView::NoDragDrop);
    // Uniform item sizes let the view size every row from a single one.
    l->setUniformItemSizes(true);
    return l;
}

} // namespace

WinMain *WinMain::Instance()
{
    if (!g_winMain) {
        g_winMain = new WinMain;
        // The menu bar sits on the main window; the content keeps its size.
        MenuBar1 *menus = MenuBar1::Instance();
        // Taken before the menu bar is set; the window then grows by the bar's height. Content of
        // 800 by 660 with a 22-pixel bar gives 800 by 682.
        const QSize contenu = g_winMain->m_membres->Taille();
        g_winMain->setMenuBar(menus);
        g_winMain->resize(contenu.width(), contenu.height() + menus->sizeHint().height());
        // The program's quit timer is this window's.
        Fenetres::SetArmerQuit([w = g_winMain] { w->m_TimerQuit->start(); });
        // A run counts as under way while either the retrieval flag or the deletion flag is set.
        Fenetres::SetRunEnCours([w = g_winMain] { return w->BtnReleverMessOn || w->BtnSupprMessOn; });
        WinSocket::SetFenetrePrincipale(g_winMain);
        // The real runs, unless others were given; their session exists
        // before the opening may ask for a session window.
        if (!g_moteurRuns) {
            // Without an AppState no real engine is made, and Moteur() keeps returning its static
            // default.
            if (AppState *app = AppSt()) {
                g_winMain->m_moteurReel = new MoteurRunsWinMain(*g_winMain, *app);
                g_moteurRuns = g_winMain->m_moteurReel;
            }
        }
        // Called last, once the hooks, the menu bar and the engine are all in place.
        g_winMain->Event_Open();
    }
    return g_winMain;
}

void WinMain::SetFenetresApp(FenetresApp *fenetres)
{
    g_fenetresApp = fenetres;
}

bool WinMain::FenetresAppDonnees()
{
    return g_fenetresApp != nullptr;
}

FenetresApp &WinMain::FenApp()
{
    // A function-local static, so callers always get a reference, even before any window set was
    // given.
    static FenetresApp sans;
    return g_fenetresApp ? *g_fenetresApp : sans;
}

void WinMain::SetMoteurRuns(MoteurRuns *moteur)
{
    g_moteurRuns = moteur;
}

MoteurRuns &WinMain::Moteur()
{
    static MoteurRuns sans;
    // The same fallback as FenApp(): a default engine for calls made before one exists.
    return g_moteurRuns ? *g_moteurRuns : sans;
}

MenuBar1 *WinMain::Menus() const
{
    // qobject_cast gives null when no menu widget is set, or when it is not a MenuBar1.
    return qobject_cast<MenuBar1 *>(menuWidget());
}

bool WinMain::Exists()
{
    return g_winMain != nullptr;
}

WinMain::WinMain(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WinMain"));
    auto *contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("Contenu"));
    setCentralWidget(contenu);
    // Every control and timer created below is placed and named through m_membres, working on the
    // 800 by 660 design.
    m_membres = new MembresFenetre(this, contenu, TailleDessin);

    // Layout sets the frame before the controls are built. ListBoxMessages_Open runs after them,
    // and the widths it leaves are kept as the list's default width text.
    Layout();
    CreateControls();
    ListBoxMessages_Open();
    DefLargeColListMessages = m_ListBoxMessages->ColumnWidths();

    // Set only once the controls exist, so a resize never reaches Event_Resized before them.
    m_membres->ApresRedimension = [this] { Event_Resized(); };
    // The list is bound before the window is made its view, so SetVue already finds the stores in
    // place.
    lierListe();
    // The window is the list's view: the text, the dot, the Purge button,
    // the counts and the count window follow what the list does.
    m_liste.SetVue(this);
    // The dot's pictures are read now, so that a missing one is reported
    // here rather than from inside a painting.
    Ressources::PtitPointRouge();
    Ressources::PtitPointGris();
    Ressources::PtitPointVert();
}

WinMain::~WinMain()
{
    // The runs go first, while the list, the table and the workers they use
    // still exist.
    if (m_moteurReel) {
        // Only the engine this window made is removed from the global; an engine given through
        // SetMoteurRuns stays.
        if (g_moteurRuns == m_moteurReel)
            g_moteurRuns = nullptr;
        delete m_moteurReel;
        m_moteurReel = nullptr;
    }
    // The global hooks are cleared only by the window Instance() made, so destroying another
    // WinMain leaves them alone.
    if (g_winMain == this) {
        g_winMain = nullptr;
        Fenetres::SetArmerQuit({});
        Fenetres::SetRunEnCours({});
        WinSocket::SetFenetrePrincipale(nullptr);
    }
    // The application's front-window pointer must not be left pointing at a window being
    // destroyed.
    if (AppState *app = AppSt(); app && app->FenetrFront == this)
        app->FenetrFront = nullptr;
    // The controls show the list's stores: they go before the stores do.
    m_liste.SetVue(nullptr);
    // Cleared before the controls go, so a resize during teardown does not call Event_Resized.
    m_membres->ApresRedimension = nullptr;
    // Deleting the central widget deletes every control on it, which happens before lacherListe
    // releases the list.
    delete centralWidget();
    lacherListe();
}

// --- construction ----------------------------------------------------------------

void WinMain::Layout()
{
    // The application's menu bar is installed by the application core.
    setWindowTitle(QStringLiteral("Sordane"));
    // A top-level window with a title, a system menu, and minimize, maximize and close buttons.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The content never goes below 500 by 300, however the user resizes.
    centralWidget()->setMinimumSize(500, 300);
    setMaximumSize(32000, 32000);
    // In the constructor no menu bar is set yet, so this is 0 and the window takes the design
    // size. Instance() resizes again once the bar is installed.
    const int menu = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    resize(TailleDessin.width(), TailleDessin.height() + menu);
}

void WinMain::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    // Called after all three passes, so the keyboard order covers every control.
    m_membres->OrdreClavier();
}

QTimer *WinMain::nouveauTimer(const QString &nom, int period)
{
    auto *t = new QTimer(this);
    // Single-shot, so each of these timers fires once per start() and must be started again to
    // fire again.
    t->setSingleShot(true);
    t->setInterval(period);
    // Registered under its name with m_membres, which returns the same timer.
    return m_membres->Membre(t, nom);
}

void WinMain::_CreateControls0()
{
    MembresFenetre &m = *m_membres;
    QWidget *contenu = m.Contenu();

    // The tab panel holds two pages: page 0 with the message list and source text, page 1 with the
    // filters.
    m_TabPanelMessFiltr = m.Controle(new TabPanel, contenu, QStringLiteral("TabPanelMessFiltr"),
                                     GenreControle::TabPanel, {9, 4, 782, 620}, LTRB, 1);
    // The two tab titles are passed as one text, separated by CR LF.
    m_TabPanelMessFiltr->SetTabDefinition(Localisation::Panel_Messages() + QStringLiteral("\r\n")
                                          + Localisation::Panel_Filtres());
    {
        QFont f = m_TabPanelMessFiltr->TabBar()->font();
        // A fixed 12-pixel font for the tab bar, set apart from the controls' text sizes.
        f.setPixelSize(12);
        m_TabPanelMessFiltr->TabBar()->setFont(f);
    }
    QWidget *page1 = m_TabPanelMessFiltr->Page(0);
    QWidget *page2 = m_TabPanelMessFiltr->Page(1);

    // The separator spans from y 249 to 269, between the message list (ending at 255) and the
    // source text (starting at 266). Its five mouse hooks go to the StaticTextSep_ handlers.
    m_StaticTextSep = m.Controle(libelle(QStringLiteral("•"), 0, Qt::AlignHCenter), page1,
                                 QStringLiteral("StaticTextSep"), GenreControle::Label, {20, 249, 760, 20}, LTR, 2);
    {
        QPalette p = m_StaticTextSep->palette();
        p.setColor(QPalette::WindowText, QColor(0x77, 0x77, 0x77));
        m_StaticTextSep->setPalette(p);
    }
    m_StaticTextSep->MouseDown = [this](int x, int y) { return StaticTextSep_MouseDown(x, y); };
    m_StaticTextSep->MouseDrag = [this](int x, int y) { StaticTextSep_MouseDrag(x, y); };
    m_StaticTextSep->MouseEnter = [this] { StaticTextSep_MouseEnter(); };
    m_StaticTextSep->MouseExit = [this] { StaticTextSep_MouseExit(); };
    m_StaticTextSep->MouseUp = [this](int x, int y) { StaticTextSep_MouseUp(x, y); };

    m_BevButtRepOutApp = m.Controle(bouton(QStringLiteral("@"), 10), page1, QStringLiteral("BevButtRepOutApp"),
                                    GenreControle::BevelButton, {733, 598, 20, 19}, RB, 8);
    Fenetres::SetHelpTag(m_BevButtRepOutApp, Localisation::BevBtn_RepOutApp_HT());
    // The button's click goes straight to BevButtRepOutApp_Action; the other buttons below are
    // wired the same way.
    connect(m_BevButtRepOutApp, &QPushButton::clicked, this, &WinMain::BevButtRepOutApp_Action);

    m_PopupTailleTextEdField = m.Controle(NouveauPopupMenu(ReglesWinMain::LignesTailles(9, 19), 2), page1,
                                          QStringLiteral("PopupTailleTextEdField"), GenreControle::PopupMenu,
                                          {22, 596, 60, 20}, LB, 9);
    Fenetres::SetHelpTag(m_PopupTailleTextEdField, Localisation::PopupTtEdF_HT());
    Fenetres::SetTextSize(m_PopupTailleTextEdField, 0);
    // Each size choice reaches its handler as soon as the selected index changes.
    connect(m_PopupTailleTextEdField, &QComboBox::currentIndexChanged, this, &WinMain::PopupTailleTextEdField_Change);

    m_PopupTailleTextListes = m.Controle(NouveauPopupMenu(ReglesWinMain::LignesTailles(9, 16), 2), page1,
                                         QStringLiteral("PopupTailleTextListes"), GenreControle::PopupMenu,
                                         {88, 596, 60, 20}, LB, 10);
    Fenetres::SetHelpTag(m_PopupTailleTextListes, Localisation::PopupTtList_HT());
    Fenetres::SetTextSize(m_PopupTailleTextListes, 0);
    connect(m_PopupTailleTextListes, &QComboBox::currentIndexChanged, this, &WinMain::PopupTailleTextListes_Change);

    m_ListBoxMessages = m.Controle(new VueListeMessages, page1, QStringLiteral("ListBoxMessages"),
                                   GenreControle::Listbox, {22, 40, 756, 215}, LTR, 0);
    // SetLignes creates the model, so Modele() is null before it. The column titles can only be
    // set after this call.
    m_ListBoxMessages->SetLignes(m_liste.Lignes());
    // The titles come from one tab-separated text, split into one title per column.
    m_ListBoxMessages->Modele()->SetTitres(Localisation::Messages_Liste_TitreCol().split(QLatin1Char('\t')));
    Fenetres::SetTextSize(m_ListBoxMessages, 11);
    // The initial widths come from a fixed text in ReglesWinMain; whether it could be read is not
    // checked here.
    m_ListBoxMessages->SetColumnWidths(QString::fromLatin1(ReglesWinMain::LargeursListeMessages));
    // The store's sort compares rows through ListBoxMessages_CompareRows, which receives the sort
    // keys, both rows and the column.
    m_liste.Lignes().SetCompareRows([this](const TriMess::ClesTri &cles, int row1, int row2, int column) {
        return ListBoxMessages_CompareRows(cles, row1, row2, column);
    });
    m_ListBoxMessages->DoubleClick = [this] { ListBoxMessages_DoubleClick(); };
    m_ListBoxMessages->KeyDown = [this](QKeyEvent *key) { return ListBoxMessages_KeyDown(key); };
    m_ListBoxMessages->CellClick = [this](int row, int column, int x, int y) {
        return ListBoxMessages_CellClick(row, column, x, y);
    };

    m_TxtAreaSource = m.Controle(new TextArea, page1, QStringLiteral("TxtAreaSource"), GenreControle::TextArea,
                                 {22, 266, 756, 326}, LTRB, 1);
    m_TxtAreaSource->setReadOnly(true);
    // A message is shown as plain text, its found words coloured through a
    // cursor: nothing of it ever reaches a rich-text renderer.
    m_TxtAreaSource->setAcceptRichText(false);
    // No undo history for a read-only text that is replaced for each message shown.
    m_TxtAreaSource->document()->setUndoRedoEnabled(false);
    // Tab moves the focus on, rather than being typed into the text.
    m_TxtAreaSource->setTabChangesFocus(true);
    m_TxtAreaSource->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each message shown during a retrieval moves its range.
    m_TxtAreaSource->setVerticalScrollBar(new BarreDefilement(Qt::Vertical));
    m_TxtAreaSource->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_TxtAreaSource->setLineWrapMode(QTextEdit::WidgetWidth);
    {
        QPalette p = m_TxtAreaSource->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        m_TxtAreaSource->setPalette(p);
    }
    Fenetres::SetTextSize(m_TxtAreaSource, 11);
    // The context-menu and mouse hooks go to this window's TxtAreaSource_ handlers.
    m_TxtAreaSource->ConstructContextualMenu = [this](QMenu *menu, int x, int y) {
        return TxtAreaSource_ConstructContextualMenu(menu, x, y);
    };
    m_TxtAreaSource->ContextualMenuAction = [this](QAction *item) { return TxtAreaSource_ContextualMenuAction(item); };
    m_TxtAreaSource->MouseDown = [this](int x, int y) { return TxtAreaSource_MouseDown(x, y); };

    // "Filtres" page
    m_ListBoxMotsPasser = m.Controle(listeMots(11), page2, QStringLiteral("ListBoxMotsPasser"),
                                     GenreControle::Listbox, {255, 60, 212, 520}, LTB, 18);
    // Each word list shows its Dico store from m_liste, and keeps its selection in step with it.
    LierDico(m_ListBoxMotsPasser, m_liste.Passer());
    m_ListBoxMotsPasser->CellClick = [this](int row, int column, int x, int y) {
        return ListBoxMotsPasser_CellClick(row, column, x, y);
    };
    m_ListBoxMotsPasser->KeyDown = [this](QKeyEvent *key) { return ListBoxMotsPasser_KeyDown(key); };

    m_ListBoxMotsBloquer = m.Controle(listeMots(11), page2, QStringLiteral("ListBoxMotsBloquer"),
                                      GenreControle::Listbox, {29, 60, 212, 520}, LTB, 13);
    LierDico(m_ListBoxMotsBloquer, m_liste.Bloquer());
    m_ListBoxMotsBloquer->CellClick = [this](int row, int column, int x, int y) {
        return ListBoxMotsBloquer_CellClick(row, column, x, y);
    };
    m_ListBoxMotsBloquer->KeyDown = [this](QKeyEvent *key) { return ListBoxMotsBloquer_KeyDown(key); };

    m_StaticTextWordBlock = m.Controle(libelle(Localisation::StText_WordBlock(), 11, Qt::AlignLeft), page2,
                                       QStringLiteral("StaticTextWordBlock"), GenreControle::Label,
                                       {32, 39, 205, 18}, LT, 12);
    m_StaticTextWordPass = m.Controle(libelle(Localisation::StText_WordPass(), 11, Qt::AlignLeft), page2,
                                      QStringLiteral("StaticTextWordPass"), GenreControle::Label,
                                      {258, 39, 205, 18}, LT, 17);

    m_EditFieldBloquer = m.Controle(champ(QString(), 11), page2, QStringLiteral("EditFieldBloquer"),
                                    GenreControle::TextField, {29, 590, 154, 22}, LB, 0);
    // Focusing either entry field calls its handler.
    m_EditFieldBloquer->GotFocus = [this] { EditFieldBloquer_GotFocus(); };
    m_EditFieldPasser = m.Controle(champ(QString(), 11), page2, QStringLiteral("EditFieldPasser"),
                                   GenreControle::TextField, {255, 590, 154, 22}, LB, 1);
    m_EditFieldPasser->GotFocus = [this] { EditFieldPasser_GotFocus(); };

    m_BevButtBloquerMoins = m.Controle(bouton(QStringLiteral("-"), 10), page2, QStringLiteral("BevButtBloquerMoins"),
                                       GenreControle::BevelButton, {194, 590, 20, 19}, LB, 15);
    Fenetres::SetHelpTag(m_BevButtBloquerMoins, Localisation::BevButtPassBloqMoins_HT());
    connect(m_BevButtBloquerMoins, &QPushButton::clicked, this, &WinMain::BevButtBloquerMoins_Action);

    m_BevButtBloquerPlus = m.Controle(bouton(QStringLiteral("+"), 10), page2, QStringLiteral("BevButtBloquerPlus"),
                                      GenreControle::BevelButton, {220, 590, 20, 19}, LB, 16);
    Fenetres::SetHelpTag(m_BevButtBloquerPlus, Localisation::BevButtPassBloqPlus_HT());
    connect(m_BevButtBloquerPlus, &QPushButton::clicked, this, &WinMain::BevButtBloquerPlus_Action);

    m_BevButtPasserPlus = m.Controle(bouton(QStringLiteral("+"), 10), page2, QStringLiteral("BevButtPasserPlus"),
                                     GenreControle::BevelButton, {446, 590, 20, 19}, LB, 21);
    Fenetres::SetHelpTag(m_BevButtPasserPlus, Localisation::BevButtPassBloqPlus_HT());
    connect(m_BevButtPasserPlus, &QPushButton::clicked, this, &WinMain::BevButtPasserPlus_Action);

    m_BevButtPasserMoins = m.Controle(bouton(QStringLiteral("-"), 10), page2, QStringLiteral("BevButtPasserMoins"),
                                      GenreControle::BevelButton, {420, 590, 20, 19}, LB, 20);
    Fenetres::SetHelpTag(m_BevButtPasserMoins, Localisation::BevButtPassBloqMoins_HT());
    connect(m_BevButtPasserMoins, &QPushButton::clicked, this, &WinMain::BevButtPasserMoins_Action);

    m_StTextChargLes = m.Controle(libelle(Localisation::StText_ChargLes(), 0, Qt::AlignRight), page2,
                                  QStringLiteral("StTextChargLes"), GenreControle::Label, {580, 55, 132, 20}, TR, 12);
    m_StTextPremLignes = m.Controle(libelle(Localisation::StText_PremLignes(), 0, Qt::AlignRight), page2,
                                    QStringLiteral("StTextPremLignes"), GenreControle::Label, {580, 77, 190, 20}, TR,
                                    14);

    // The line-count field starts at 200.
    m_EditFieldNbLignCharg = m.Controle(champ(QStringLiteral("200"), 0), page2, QStringLiteral("EditFieldNbLignCharg"),
                                        GenreControle::TextField, {715, 54, 55, 22}, TR, 2);
    m_EditFieldNbLignCharg->SetMasqueChiffres(6);

    // Destination checking starts checked, and each toggle reaches its handler.
    m_CheckBoxVerifDest = m.Controle(caseACocher(Localisation::ChBoxVerifDest(), true, 12), page2,
                                     QStringLiteral("CheckBoxVerifDest"), GenreControle::CheckBox,
                                     {580, 109, 190, 20}, TR, 11);
    Fenetres::SetHelpTag(m_CheckBoxVerifDest, Localisation::ChBoxVerifDest_HT());
    connect(m_CheckBoxVerifDest, &QCheckBox::toggled, this, &WinMain::CheckBoxVerifDest_Action);

    m_BevButtBloquerInc = m.Controle(bouton(Localisation::Btn_Bloquer_Inc(), 12), page2,
                                     QStringLiteral("BevButtBloquerInc"), GenreControle::BevelButton,
                                     {580, 210, 190, 22}, TR, 2);
    Fenetres::SetHelpTag(m_BevButtBloquerInc, Localisation::Btn_Bloquer_Inc_HT());
    connect(m_BevButtBloquerInc, &QPushButton::clicked, this, &WinMain::BevButtBloquerInc_Action);

    m_BevButtTtPasser = m.Controle(bouton(Localisation::Btn_Tt_Laiss_Pass(), 12), page2,
                                   QStringLiteral("BevButtTtPasser"), GenreControle::BevelButton, {580, 240, 190, 22},
                                   TR, 3);
    Fenetres::SetHelpTag(m_BevButtTtPasser, Localisation::Btn_Tt_Laiss_Pass_HT());
    connect(m_BevButtTtPasser, &QPushButton::clicked, this, &WinMain::BevButtTtPasser_Action);

    m_BevButtTtBloquer = m.Controle(bouton(Localisation::Btn_Tt_Bloquer(), 12), page2,
                                    QStringLiteral("BevButtTtBloquer"), GenreControle::BevelButton,
                                    {580, 270, 190, 22}, TR, 4);
    Fenetres::SetHelpTag(m_BevButtTtBloquer, Localisation::Btn_Tt_Bloquer_HT());
    connect(m_BevButtTtBloquer, &QPushButton::clicked, this, &WinMain::BevButtTtBloquer_Action);

    m_BevButtVerifListe = m.Controle(bouton(Localisation::Btn_Verif_liste(), 12), page2,
                                     QStringLiteral("BevButtVerifListe"), GenreControle::BevelButton,
                                     {580, 180, 190, 22}, TR, 1);
    Fenetres::SetHelpTag(m_BevButtVerifListe, Localisation::Btn_Verif_liste_HT());
    connect(m_BevButtVerifListe, &QPushButton::clicked, this, &WinMain::BevButtVerifListe_Action);

    m_CheckBoxAutoRel = m.Controle(caseACocher(Localisation::ChBoxAutoRel(), false, 0), page2,
                                   QStringLiteral("CheckBoxAutoRel"), GenreControle::CheckBox, {580, 536, 190, 20}, RB,
                                   6);
    Fenetres::SetHelpTag(m_CheckBoxAutoRel, Localisation::ChBoxAutoRel_HT());
    // Auto-retrieval starts unchecked. Its delay field starts at 5 and reports every text change
    // to EdFieldAutoRelDelai_TextChange.
    connect(m_CheckBoxAutoRel, &QCheckBox::toggled, this, &WinMain::CheckBoxAutoRel_Action);

    m_EdFieldAutoRelDelai = m.Controle(champ(QStringLiteral("5"), 0), page2, QStringLiteral("EdFieldAutoRelDelai"),
                                       GenreControle::TextField, {681, 557, 41, 22}, RB, 3);
    m_EdFieldAutoRelDelai->SetMasqueChiffres(3);
    connect(m_EdFieldAutoRelDelai, &QLineEdit::textChanged, this, &WinMain::EdFieldAutoRelDelai_TextChange);

    m_StTextAutoRelB = m.Controle(libelle(Localisation::StText_Mn(), 0, Qt::AlignLeft), page2,
                                  QStringLiteral("StTextAutoRelB"), GenreControle::Label, {725, 558, 45, 20}, RB, 9);

    m_CheckBoxAutoPurg = m.Controle(caseACocher(Localisation::ChBoxAutoPurg(), false, 0), page2,
                                    QStringLiteral("CheckBoxAutoPurg"), GenreControle::CheckBox, {580, 580, 190, 20},
                                    RB, 10);
    Fenetres::SetHelpTag(m_CheckBoxAutoPurg, Localisation::ChBoxAutoPurg_HT());

    m_StTextAutoRelA = m.Controle(libelle(Localisation::StText_PeriodRelAuto(), 0, Qt::AlignRight), page2,
                                  QStringLiteral("StTextAutoRelA"), GenreControle::Label, {580, 558, 98, 20}, RB, 7);
}

void WinMain::_CreateControls1()
{
    MembresFenetre &m = *m_membres;
    QWidget *contenu = m.Contenu();
    QWidget *page1 = m_TabPanelMessFiltr->Page(0);
    QWidget *page2 = m_TabPanelMessFiltr->Page(1);

    m_CheckBoxRelApPurge = m.Controle(caseACocher(Localisation::ChBoxRelApPurge(), false, 0), page2,
                                      QStringLiteral("CheckBoxRelApPurge"), GenreControle::CheckBox,
                                      {580, 422, 188, 20}, TR, 5);
    Fenetres::SetHelpTag(m_CheckBoxRelApPurge, Localisation::ChBoxRelApPurge_HT());

    // One help text is shared by the five key buttons on the messages page.
    const QString touchHT = Localisation::BevBtn_Touch_HT();
    m_BevButtTouchFd = m.Controle(bouton(QStringLiteral("→"), 10), page1, QStringLiteral("BevButtTouchFd"),
                                  GenreControle::BevelButton, {708, 598, 20, 19}, RB, 7);
    Fenetres::SetHelpTag(m_BevButtTouchFd, touchHT);
    connect(m_BevButtTouchFd, &QPushButton::clicked, this, &WinMain::BevButtTouchFd_Action);

    m_BevButtTouchFg = m.Controle(bouton(QStringLiteral("←"), 10), page1, QStringLiteral("BevButtTouchFg"),
                                  GenreControle::BevelButton, {683, 598, 20, 19}, RB, 6);
    Fenetres::SetHelpTag(m_BevButtTouchFg, touchHT);
    connect(m_BevButtTouchFg, &QPushButton::clicked, this, &WinMain::BevButtTouchFg_Action);

    m_BevButtTouchV = m.Controle(bouton(QStringLiteral("V"), 10), page1, QStringLiteral("BevButtTouchV"),
                                 GenreControle::BevelButton, {633, 598, 20, 19}, RB, 4);
    Fenetres::SetHelpTag(m_BevButtTouchV, touchHT);
    connect(m_BevButtTouchV, &QPushButton::clicked, this, &WinMain::BevButtTouchV_Action);

    m_BevButtTouchB = m.Controle(bouton(QStringLiteral("B"), 10), page1, QStringLiteral("BevButtTouchB"),
                                 GenreControle::BevelButton, {658, 598, 20, 19}, RB, 5);
    Fenetres::SetHelpTag(m_BevButtTouchB, touchHT);
    connect(m_BevButtTouchB, &QPushButton::clicked, this, &WinMain::BevButtTouchB_Action);

    m_CheckBoxLappApPurge = m.Controle(caseACocher(Localisation::ChBoxLappApPurge(), false, 0), page2,
                                       QStringLiteral("CheckBoxLappApPurge"), GenreControle::CheckBox,
                                       {580, 320, 190, 20}, TR, 22);

    m_BevButtSelLapp = m.Controle(bouton(Localisation::Btn_SellApp(), 12), page2, QStringLiteral("BevButtSelLapp"),
                                  GenreControle::BevelButton, {580, 344, 190, 22}, TR, 23);
    connect(m_BevButtSelLapp, &QPushButton::clicked, this, &WinMain::BevButtSelLapp_Action);

    m_EditFieldLapp = m.Controle(champ(Localisation::Txt_Attente(), 0), page2, QStringLiteral("EditFieldLapp"),
                                 GenreControle::TextField, {580, 372, 190, 22}, TR, 4);
    // Read-only and right-aligned, it starts with the waiting text, and its changes still reach
    // EditFieldLapp_TextChange.
    m_EditFieldLapp->setReadOnly(true);
    m_EditFieldLapp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(m_EditFieldLapp, &QLineEdit::textChanged, this, &WinMain::EditFieldLapp_TextChange);

    m_BevButtTouchEsp = m.Controle(bouton(QStringLiteral(" "), 10), page1, QStringLiteral("BevButtTouchEsp"),
                                   GenreControle::BevelButton, {12, 268, 10, 10}, LT, 12);
    // The blank button is drawn flat; its pointer leaving calls BevButtTouchEsp_MouseExit.
    m_BevButtTouchEsp->setFlat(true);
    Fenetres::SetHelpTag(m_BevButtTouchEsp, touchHT);
    connect(m_BevButtTouchEsp, &QPushButton::clicked, this, &WinMain::BevButtTouchEsp_Action);
    m_BevButtTouchEsp->MouseExit = [this] { BevButtTouchEsp_MouseExit(); };

    m_BevButtRepInApp = m.Controle(bouton(QStringLiteral("✎"), 12), page1, QStringLiteral("BevButtRepInApp"),
                                   GenreControle::BevelButton, {758, 598, 20, 19}, RB, 13);
    Fenetres::SetHelpTag(m_BevButtRepInApp, Localisation::BevBtn_RepInApp_HT());
    connect(m_BevButtRepInApp, &QPushButton::clicked, this, &WinMain::BevButtRepInApp_Action);

    m_StTextCtrlFiltInv = m.Controle(libelle(Localisation::StText_CtrlFiltInv(), 0, Qt::AlignHCenter), page2,
                                     QStringLiteral("StTextCtrlFiltInv"), GenreControle::Label, {120, 80, 560, 200},
                                     LTR, 24);
    m_StTextCtrlFiltInv->setWordWrap(true);
    m_StTextCtrlFiltInv->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Hidden at start, with word wrap and top alignment set for a long text.
    m_StTextCtrlFiltInv->hide();

    // bottom bar
    m_BevButtRelever = m.Controle(new BevelButtonMenu(Localisation::Btn_Relever()), contenu,
                                  QStringLiteral("BevButtRelever"), GenreControle::BevelButton, {636, 631, 90, 22}, RB,
                                  1);
    // The retrieval button sits on the window content, below both pages, like the rest of the
    // bottom bar.
    Fenetres::SetTextSize(m_BevButtRelever, 0);
    Fenetres::SetHelpTag(m_BevButtRelever, Localisation::Btn_Relever_HT());
    connect(m_BevButtRelever, &QPushButton::clicked, this, &WinMain::BevButtRelever_Action);

    m_BevButtPurger = m.Controle(bouton(Localisation::Btn_Purger(), 0), contenu, QStringLiteral("BevButtPurger"),
                                 GenreControle::BevelButton, {539, 631, 85, 22}, RB, 2);
    Fenetres::SetHelpTag(m_BevButtPurger, Localisation::Btn_Purger_HT());
    // Purge starts disabled.
    m_BevButtPurger->setEnabled(false);
    connect(m_BevButtPurger, &QPushButton::clicked, this, &WinMain::BevButtPurger_Action);

    // The update check: its HTTPS client (TLS 1.2 or later, verified, bounded
    // in time and size) and its timer, whose events it handles itself; it
    // connects only when asked for the version file.
    m_verifMaJ = new ::VerifMaJ(this);
    // The update check's socket and, later, its timer are registered by name like the other
    // members.
    m.Membre(m_verifMaJ->Socket(), QStringLiteral("SocketVerMaJ"));

    // 300000 ms is five minutes.
    m_TimerRelAuto = nouveauTimer(QStringLiteral("TimerRelAuto"), 300000);
    connect(m_TimerRelAuto, &QTimer::timeout, this, &WinMain::TimerRelAuto_Action);

    m_BevButtDetails = m.Controle(bouton(QStringLiteral("✓"), 12), contenu, QStringLiteral("BevButtDetails"),
                                  GenreControle::BevelButton, {17, 633, 20, 19}, LB, 8);
    Fenetres::SetHelpTag(m_BevButtDetails, Localisation::BevBtn_Details_HT());
    connect(m_BevButtDetails, &QPushButton::clicked, this, &WinMain::BevButtDetails_Action);

    m_BevButtAffCpteMess = m.Controle(bouton(QStringLiteral("0"), 12), contenu, QStringLiteral("BevButtAffCpteMess"),
                                      GenreControle::BevelButton, {42, 633, 20, 19}, LB, 9);
    Fenetres::SetHelpTag(m_BevButtAffCpteMess, Localisation::BevBtn_AffCpteMess_HT());
    connect(m_BevButtAffCpteMess, &QPushButton::clicked, this, &WinMain::BevButtAffCpteMess_Action);

    m_BevButtConnect = m.Controle(bouton(QStringLiteral("✆"), 14), contenu, QStringLiteral("BevButtConnect"),
                                  GenreControle::BevelButton, {763, 633, 20, 19}, RB, 10);
    Fenetres::SetHelpTag(m_BevButtConnect, Localisation::BevBtn_Connect_HT());
    connect(m_BevButtConnect, &QPushButton::clicked, this, &WinMain::BevButtConnect_Action);

    m_Infos = m.Controle(libelle(Localisation::Txt_Deconnecte(), 0, Qt::AlignLeft), contenu, QStringLiteral("Infos"),
                         GenreControle::Label, {72, 632, 430, 20}, LRB, 11);

    m_ProgWheelCpte = m.Controle(new ProgressWheel, contenu, QStringLiteral("ProgWheelCpte"),
                                 GenreControle::ProgressWheel, {511, 634, 16, 16}, RB, 12);
    // The progress wheel starts hidden.
    m_ProgWheelCpte->hide();

    m_BevButtAffLog = m.Controle(bouton(QStringLiteral("✍"), 18), contenu, QStringLiteral("BevButtAffLog"),
                                 GenreControle::BevelButton, {738, 633, 20, 19}, RB, 13);
    Fenetres::SetHelpTag(m_BevButtAffLog, Localisation::Btn_AffLog_HT());
    connect(m_BevButtAffLog, &QPushButton::clicked, this, &WinMain::BevButtAffLog_Action);

    // Both worker threads are registered by name and run bodies that call back into this window.
    m_ThreadRelMess = m.Membre(new platform::CoopThread(this), QStringLiteral("ThreadRelMess"));
    m_ThreadRelMess->setBody([this] { return ThreadRelMess_Run(); });
    m_ThreadSuppMess = m.Membre(new platform::CoopThread(this), QStringLiteral("ThreadSuppMess"));
    m_ThreadSuppMess->setBody([this] { return ThreadSuppMess_Run(); });

    // The two end-of-run timers wait 100 ms; the next two wait 1 ms. All are single-shot.
    m_TimerFinSuppMess = nouveauTimer(QStringLiteral("TimerFinSuppMess"), 100);
    connect(m_TimerFinSuppMess, &QTimer::timeout, this, &WinMain::TimerFinSuppMess_Action);
    m_TimerFinRelMess = nouveauTimer(QStringLiteral("TimerFinRelMess"), 100);
    connect(m_TimerFinRelMess, &QTimer::timeout, this, &WinMain::TimerFinRelMess_Action);
    m_TimerThr = nouveauTimer(QStringLiteral("TimerThr"), 1);
    connect(m_TimerThr, &QTimer::timeout, this, &WinMain::TimerThr_Action);
    m_TimerPtitRond = nouveauTimer(QStringLiteral("TimerPtitRond"), 1);
    connect(m_TimerPtitRond, &QTimer::timeout, this, &WinMain::TimerPtitRond_Action);

    // The dot lies on the window, over both pages; clicks go through it to
    // the blank button it will cover.
    m_CanvPtitRond = m.Controle(new Canvas, contenu, QStringLiteral("CanvPtitRond"), GenreControle::Canvas,
                                {0, 268, 10, 10}, LT, 14);
    m_CanvPtitRond->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_CanvPtitRond->Paint = [this](QPainter &g) { CanvPtitRond_Paint(g); };
    // The window filters the dot's events.
    m_CanvPtitRond->installEventFilter(this);
    // Changing tab repaints the dot, since it lies over both pages.
    connect(m_TabPanelMessFiltr, &TabPanel::Change, m_CanvPtitRond, qOverload<>(&QWidget::update));

    m.Membre(m_verifMaJ->Timer(), QStringLiteral("TimerVerMaJ"));
}

void WinMain::_CreateControls2()
{
    // 10 ms, started through the quit hook that Instance() installs.
    m_TimerQuit = nouveauTimer(QStringLiteral("TimerQuit"), 10);
    connect(m_TimerQuit, &QTimer::timeout, this, &WinMain::TimerQuit_Action);
    // The overlay label, last; its Open handler adds its second element.
    m_LabBlockUI = std::make_unique<EnsembleLabBlockUI>(centralWidget());
    // The overlay set is made last, on the central widget, so it comes after every other control;
    // the set itself is owned by m_LabBlockUI.
    m_LabBlockUI->LabBlockUI_Open();
}

::LabBlockUI *WinMain::LabBlockUI(int index) const
{
    // Null until _CreateControls2 has built the overlay set, or when the set has no element at
    // that index.
    return m_LabBlockUI ? m_LabBlockUI->Element(index) : nullptr;
}

::SocketVerMaJ *WinMain::SocketVerMaJ() const
{
    // Passes through to the update check created in _CreateControls1.
    return m_verifMaJ->Socket();
}

QTimer *WinMain::TimerVerMaJ() const
{
    return m_verifMaJ->Timer();
}

// --- window furniture --------------------------------------------------------------

void WinMain::AffMasqHelpTag(const QString &name, const QString &tag)
{
    // The window's object name goes along with the control's name and the text.
    Fenetres::AffMasqHelpTag(this, QStringLiteral("WinMain"), name, tag);
}
