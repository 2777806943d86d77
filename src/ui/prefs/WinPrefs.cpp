/*
 * Builds and runs the modal preferences window: a fixed-size form whose account half is handed to
 * the edition object (m_edition) and whose option half is read from and written to the application
 * state. Each control is registered with the window's member table in two batches, then given
 * keyboard order; user edits reach m_edition through signal lambdas, and m_edition shows account
 * data back through the Montrer* methods once SetVue has attached the window. Event_Open fills the
 * controls from AppSt() and the environment, PushButtonOk_Action checks the shown account, commits
 * the options and releases the window, and TravailFermeture saves the preferences and moves the
 * preferences folder when the portable box changed. Account removals, resets, reorders and renames
 * reach the main window through the table's ComptesChanges hook, set in the constructor.
 */
#include "ui/prefs/WinPrefs.h"

#include "core/AppState.h"
#include "core/Fncts.h"
#include "core/Ouverture.h"
#include "platform/UiServices.h"
#include "prefs/PrefsFichier.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/prefs/EnvPrefs.h"
#include "ui/prefs/ReglesPrefs.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QSlider>

namespace {

// The window returned by Courante(): only the first one built while none is recorded claims it,
// and only that one clears it in its destructor.
WinPrefs *g_courante = nullptr;

// Passed both to FenetreModale and to setFixedSize, so the window keeps this exact size.
constexpr QSize TailleDessin(560, 632);
// The number of list columns offered by the sort-column pop-up, given to ReglesPrefs::LignesTriCol
// at each opening.
constexpr int NbColonnesListe = 13;

// Combinations of Verrou flags given with each control's rectangle when it is registered.
constexpr Verrous LT = Verrou::L | Verrou::T;
constexpr Verrous LTR = Verrou::L | Verrou::T | Verrou::R;
constexpr Verrous TR = Verrou::T | Verrou::R;
constexpr Verrous LB = Verrou::L | Verrou::B;
constexpr Verrous RB = Verrou::R | Verrou::B;

// The text sizes of the window's controls; 0 is the system's size.
constexpr int TailleNormale = 12;

// Every helper below builds its widget with the given text size before it is registered; the
// buttons that pass 10 use a smaller size than TailleNormale.
BevelButton *bevel(const QString &caption, int taille = TailleNormale)
{
    auto *b = new BevelButton(caption);
    Fenetres::SetTextSize(b, taille);
    return b;
}

// Whatever horizontal alignment is asked for, the label is also centred vertically; the default
// right alignment suits labels set to the left of their fields.
StaticText *etiquette(const QString &caption, int taille = TailleNormale, Qt::Alignment a = Qt::AlignRight)
{
    auto *l = new StaticText(caption);
    Fenetres::SetTextSize(l, taille);
    l->setAlignment(a | Qt::AlignVCenter);
    return l;
}

QCheckBox *boite(const QString &caption)
{
    auto *c = new QCheckBox(caption);
    Fenetres::SetTextSize(c, TailleNormale);
    return c;
}

// With masque the field echoes as a password; the palette is forced to black on white whatever the
// system theme.
TextField *saisie(const QString &texte, bool masque = false, Qt::Alignment a = Qt::AlignLeft)
{
    auto *f = new TextField(texte);
    Fenetres::SetTextSize(f, TailleNormale);
    f->setAlignment(a | Qt::AlignVCenter);
    if (masque)
        f->setEchoMode(QLineEdit::Password);
    QPalette p = f->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    f->setPalette(p);
    return f;
}

} // namespace

// --- the focus canvas -------------------------------------------------------------------------

CanvasFocus::CanvasFocus(QWidget *parent) : Canvas(parent)
{
    // StrongFocus lets the canvas take the keyboard focus both by tabbing and by clicking, so it
    // can receive the key presses handled below.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

// Translates the key into one character for the KeyDown hook: Up and Down become the characters 30
// and 31, any other key its first typed character, or a null QChar when it types nothing (a lone
// modifier, for example).
void CanvasFocus::keyPressEvent(QKeyEvent *e)
{
    QChar cle;
    switch (e->key()) {
    case Qt::Key_Up:
        cle = QChar(30);
        break;
    case Qt::Key_Down:
        cle = QChar(31);
        break;
    default:
        cle = e->text().isEmpty() ? QChar() : e->text().at(0);
    }
    // KeyDown may be unset; a key it does not claim, by returning false, goes on to the base
    // class.
    if (KeyDown && KeyDown(cle)) {
        e->accept();
        return;
    }
    Canvas::keyPressEvent(e);
}

// --- the window -------------------------------------------------------------------------------

WinPrefs *WinPrefs::Courante()
{
    return g_courante;
}

// The table hook forwards each old-to-new index map to the environment, so the message list
// follows its accounts; SetVue comes only after both control batches exist, because the view
// methods dereference the controls.
WinPrefs::WinPrefs(EnvPrefs &env, ServicesComptes &services, QWidget *parent)
    : FenetreModale(TailleDessin, parent), m_env(env), m_table(env.Comptes()), m_edition(m_table, services)
{
    setObjectName(QStringLiteral("WinPrefs"));
    m_table.ComptesChanges = [this](const QList<int> &carte) { m_env.ComptesRenumerotes(carte); };
    Layout();
    CreateControls();
    m_edition.SetVue(this);
    if (!g_courante)
        g_courante = this;
}

WinPrefs::~WinPrefs()
{
    // Detaches the view first, so m_edition holds no pointer to a window being destroyed.
    m_edition.SetVue(nullptr);
    if (g_courante == this)
        g_courante = nullptr;
}

void WinPrefs::Layout()
{
    setWindowTitle(Localisation::Prefs_Title());
    setFixedSize(TailleDessin);
}

// Keyboard order is set only after both batches, so every control is registered when it is
// computed.
void WinPrefs::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    Membres().OrdreClavier();
}

// textEdited fires only on user typing, not on setText, so MontrerTexte never loops back into
// m_edition.
void WinPrefs::lierChamp(TextField *f, Champ c)
{
    connect(f, &QLineEdit::textEdited, this, [this, c](const QString &t) { m_edition.TexteSaisi(c, t); });
}

// The account half and part of the options; each control gets a caption, its name, its kind, a
// rectangle, its Verrou flags and a number.
void WinPrefs::_CreateControls0()
{
    MembresFenetre &m = Membres();

    m_StaticTextNomUser = m.Controle(etiquette(Localisation::StText_NomUser()), this,
                                     QStringLiteral("StaticTextNomUser"), GenreControle::Label, {20, 113, 121, 20},
                                     LT, 2);
    Fenetres::SetHelpTag(m_StaticTextNomUser, Localisation::StText_UserName_HT());
    m_StaticTextMotPass = m.Controle(etiquette(Localisation::StText_MotPass()), this,
                                     QStringLiteral("StaticTextMotPass"), GenreControle::Label, {20, 145, 121, 20},
                                     LT, 3);
    m_StaticTextServer = m.Controle(etiquette(Localisation::StText_ServerIn()), this,
                                    QStringLiteral("StaticTextServer"), GenreControle::Label, {20, 177, 121, 20}, LT,
                                    4);
    m_StaticTextPort = m.Controle(etiquette(Localisation::StText_Port()), this, QStringLiteral("StaticTextPort"),
                                  GenreControle::Label, {20, 209, 121, 20}, LT, 5);

    m_EditFieldUserNameIn = m.Controle(saisie(QString()), this, QStringLiteral("EditFieldUserNameIn"),
                                       GenreControle::TextField, {148, 112, 392, 22}, LTR, 7);
    lierChamp(m_EditFieldUserNameIn, Champ::UserNameIn);
    m_EditFieldUserPassIn = m.Controle(saisie(QString(), true), this, QStringLiteral("EditFieldUserPassIn"),
                                       GenreControle::TextField, {148, 144, 328, 22}, LTR, 8);
    lierChamp(m_EditFieldUserPassIn, Champ::UserPassIn);
    m_EditFieldPopServer = m.Controle(saisie(QString()), this, QStringLiteral("EditFieldPopServer"),
                                      GenreControle::TextField, {148, 176, 392, 22}, LTR, 11);
    lierChamp(m_EditFieldPopServer, Champ::PopServer);
    // The incoming port field starts at 110 and is right-aligned; SetMasqueChiffres(5) is applied
    // to it.
    m_EditFieldPortIn = m.Controle(saisie(QStringLiteral("110"), false, Qt::AlignRight), this,
                                   QStringLiteral("EditFieldPortIn"), GenreControle::TextField, {148, 208, 70, 22}, LT,
                                   12);
    m_EditFieldPortIn->SetMasqueChiffres(5);
    lierChamp(m_EditFieldPortIn, Champ::PortIn);
    m_CheckBoxSSLin = m.Controle(boite(Localisation::ChBoxSSL()), this, QStringLiteral("CheckBoxSSLin"),
                                 GenreControle::CheckBox, {435, 209, 60, 21}, TR, 13);
    // clicked fires only on user action, not on setChecked, so MontrerCoche does not re-notify
    // m_edition.
    connect(m_CheckBoxSSLin, &QCheckBox::clicked, this,
            [this](bool coche) { m_edition.CocheSaisie(Case::SSLin, coche); });
    // The SSL type field starts at 1 and disabled; in this code only ActiverSSLType, driven by
    // m_edition, enables it.
    m_EditFieldSSLTypeIn = m.Controle(saisie(QStringLiteral("1"), false, Qt::AlignRight), this,
                                      QStringLiteral("EditFieldSSLTypeIn"), GenreControle::TextField,
                                      {500, 208, 40, 22}, TR, 14);
    m_EditFieldSSLTypeIn->SetMasqueChiffres(1);
    m_EditFieldSSLTypeIn->setEnabled(false);
    lierChamp(m_EditFieldSSLTypeIn, Champ::SSLTypeIn);

    m_CheckBoxBounceDock = m.Controle(boite(Localisation::ChBoxBounceDock()), this,
                                      QStringLiteral("CheckBoxBounceDock"), GenreControle::CheckBox, {20, 452, 295, 20},
                                      LT, 23);
    Fenetres::SetHelpTag(m_CheckBoxBounceDock, Localisation::ChBoxBounceDock_HT());
    // Volume slider over 0..100; the 80 here is replaced by the stored volume in Event_Open.
    m_SliderVol = m.Controle(new QSlider(Qt::Horizontal), this, QStringLiteral("SliderVol"), GenreControle::Slider,
                             {400, 516, 140, 23}, TR, 29);
    m_SliderVol->setRange(0, 100);
    m_SliderVol->setValue(80);
    m_SliderVol->setSingleStep(1);
    m_SliderVol->setPageStep(20);
    m_SliderVol->setTracking(true);
    m_SliderVol->setTickPosition(QSlider::NoTicks);
    m_CheckBoxMobPref = m.Controle(boite(Localisation::ChBoxMobPref()), this, QStringLiteral("CheckBoxMobPref"),
                                   GenreControle::CheckBox, {20, 592, 224, 20}, LB, 31);
    Fenetres::SetHelpTag(m_CheckBoxMobPref, Localisation::ChBoxMobPref_HT());
    // Default button, so Return and Enter, which keyPressEvent lets through, press Ok; its text
    // size starts at the system's and is set to 12 in Event_Open.
    m_PushButtonOk = m.Controle(new QPushButton(Localisation::Btn_Ok()), this, QStringLiteral("PushButtonOk"),
                                GenreControle::PushButton, {460, 592, 80, 20}, RB, 39);
    Fenetres::SetTextSize(m_PushButtonOk, 0);
    m_PushButtonOk->setDefault(true);
    m_PushButtonOk->setAutoDefault(true);
    connect(m_PushButtonOk, &QPushButton::clicked, this, &WinPrefs::PushButtonOk_Action);

    m_StaticTextParamMessag = m.Controle(etiquette(Localisation::StText_ParamMessag(), 11, Qt::AlignLeft), this,
                                         QStringLiteral("StaticTextParamMessag"), GenreControle::Label,
                                         {20, 14, 520, 14}, LTR, 32);
    m_StaticTextCompte = m.Controle(etiquette(Localisation::StText_Compte(), 0), this,
                                    QStringLiteral("StaticTextCompte"), GenreControle::Label, {72, 40, 69, 20}, LT, 35);
    Fenetres::SetHelpTag(m_StaticTextCompte, Localisation::StText_Mcpte_HT());
    // Starts with the single default-account line; MontrerLignes replaces the rows. activated
    // fires only on a user choice, never on setCurrentIndex.
    m_PopupMenuCompte = m.Controle(NouveauPopupMenu({Localisation::Txt_Compte_par_defaut()}, 0), this,
                                   QStringLiteral("PopupMenuCompte"), GenreControle::PopupMenu, {148, 40, 340, 20},
                                   LTR, 36);
    Fenetres::SetTextSize(m_PopupMenuCompte, 0);
    connect(m_PopupMenuCompte, &QComboBox::activated, this, [this](int ligne) { m_edition.LigneChoisie(ligne); });
    m_CheckBoxInclude = m.Controle(boite(Localisation::ChBoxInclude()), this, QStringLiteral("CheckBoxInclude"),
                                   GenreControle::CheckBox, {148, 242, 242, 21}, LT, 15);
    connect(m_CheckBoxInclude, &QCheckBox::clicked, this,
            [this](bool coche) { m_edition.CocheSaisie(Case::Include, coche); });
    // The add and remove buttons, and below them rename and reorder, only forward to m_edition.
    m_BevButtAdd = m.Controle(bevel(QStringLiteral("+"), 10), this, QStringLiteral("BevButtAdd"),
                              GenreControle::BevelButton, {20, 41, 20, 19}, LT, 33);
    Fenetres::SetHelpTag(m_BevButtAdd, Localisation::BevBtn_Add_HT());
    connect(m_BevButtAdd, &QPushButton::clicked, this, &WinPrefs::BevButtAdd_Action);
    m_BevButtSupp = m.Controle(bevel(QStringLiteral("-"), 10), this, QStringLiteral("BevButtSupp"),
                               GenreControle::BevelButton, {46, 41, 20, 19}, LT, 34);
    Fenetres::SetHelpTag(m_BevButtSupp, Localisation::BevBtn_Supp_HT());
    connect(m_BevButtSupp, &QPushButton::clicked, this, &WinPrefs::BevButtSupp_Action);
    m_BevButtRenom = m.Controle(bevel(QStringLiteral("\\")), this, QStringLiteral("BevButtRenom"),
                                GenreControle::BevelButton, {494, 41, 20, 19}, TR, 37);
    Fenetres::SetHelpTag(m_BevButtRenom, Localisation::BevBtn_Renom_HT());
    connect(m_BevButtRenom, &QPushButton::clicked, this, &WinPrefs::BevButtRenom_Action);
    m_StaticTextVolume = m.Controle(etiquette(Localisation::StText_Volume()), this, QStringLiteral("StaticTextVolume"),
                                    GenreControle::Label, {310, 516, 80, 20}, TR, 28);
}

void WinPrefs::_CreateControls1()
{
    MembresFenetre &m = Membres();

    // Reorder button of the account row, forwarded to m_edition like add, remove and rename.
    m_BevButtReord = m.Controle(bevel(QStringLiteral("↑↓"), 10), this, QStringLiteral("BevButtReord"),
                                GenreControle::BevelButton, {520, 41, 20, 19}, TR, 38);
    Fenetres::SetHelpTag(m_BevButtReord, Localisation::BevBtn_Reord_HT());
    connect(m_BevButtReord, &QPushButton::clicked, this, &WinPrefs::BevButtReord_Action);
    m_CheckBoxPassCrypt = m.Controle(boite(Localisation::ChBoxPassCrypt()), this, QStringLiteral("CheckBoxPassCrypt"),
                                     GenreControle::CheckBox, {506, 145, 34, 20}, TR, 10);
    Fenetres::SetHelpTag(m_CheckBoxPassCrypt, Localisation::ChBoxPassCrypt_HT());
    connect(m_CheckBoxPassCrypt, &QCheckBox::clicked, this,
            [this](bool coche) { m_edition.CocheSaisie(Case::PassCrypt, coche); });
    m_EditFieldUserEmail = m.Controle(saisie(QString()), this, QStringLiteral("EditFieldUserEmail"),
                                      GenreControle::TextField, {148, 80, 392, 22}, LTR, 6);
    lierChamp(m_EditFieldUserEmail, Champ::UserEmail);
    m_StaticTextEmailAdr = m.Controle(etiquette(Localisation::StText_EmailAdr()), this,
                                      QStringLiteral("StaticTextEmailAdr"), GenreControle::Label, {20, 81, 121, 20}, LT,
                                      1);
    Fenetres::SetHelpTag(m_StaticTextEmailAdr, Localisation::StText_UserEmail_HT());

    m_CheckBoxMotsGras = m.Controle(boite(Localisation::ChBoxMotsGras()), this, QStringLiteral("CheckBoxMotsGras"),
                                    GenreControle::CheckBox, {20, 276, 365, 20}, LT, 16);
    m_CheckBoxMessCpteG = m.Controle(boite(Localisation::ChBoxMessCpteG()), this, QStringLiteral("CheckBoxMessCpteG"),
                                     GenreControle::CheckBox, {20, 420, 295, 20}, LT, 22);
    m_CheckBoxPasQuitQdClose = m.Controle(boite(Localisation::ChBoxPasQuitQdClose()), this,
                                          QStringLiteral("CheckBoxPasQuitQdClose"), GenreControle::CheckBox,
                                          {20, 308, 456, 20}, LT, 17);
    // toggled, unlike clicked, also fires on setChecked when the state actually changes;
    // Event_Open still calls the action itself for the case where it does not.
    connect(m_CheckBoxPasQuitQdClose, &QCheckBox::toggled, this, &WinPrefs::CheckBoxPasQuitQdClose_Action);
    m_CheckBoxAutoActivWin = m.Controle(boite(Localisation::ChBoxAutoActivWin()), this,
                                        QStringLiteral("CheckBoxAutoActivWin"), GenreControle::CheckBox,
                                        {40, 332, 345, 20}, LT, 18);
    connect(m_CheckBoxAutoActivWin, &QCheckBox::toggled, this, &WinPrefs::CheckBoxAutoActivWin_Action);
    m_CheckBoxAutoHideWin = m.Controle(boite(Localisation::ChBoxAutoHideWin()), this,
                                       QStringLiteral("CheckBoxAutoHideWin"), GenreControle::CheckBox,
                                       {40, 356, 345, 20}, LT, 19);
    m_CheckBoxQueSiNouvMess = m.Controle(boite(Localisation::ChBoxQueSiNouvMess()), this,
                                         QStringLiteral("CheckBoxQueSiNouvMess"), GenreControle::CheckBox,
                                         {320, 452, 220, 20}, TR, 24);
    Fenetres::SetHelpTag(m_CheckBoxQueSiNouvMess, Localisation::ChBoxQueSiNouvMess_HT());
    m_CheckBoxAutoUpdt = m.Controle(boite(Localisation::ChBoxAutoUpdt()), this, QStringLiteral("CheckBoxAutoUpdt"),
                                    GenreControle::CheckBox, {20, 548, 286, 20}, LT, 30);
    m_StaticTextTriCol = m.Controle(etiquette(Localisation::StTextTriCol(), 0), this,
                                    QStringLiteral("StaticTextTriCol"), GenreControle::Label, {20, 483, 295, 20}, LTR,
                                    25);
    m_PopupMenuTriCol = m.Controle(NouveauPopupMenu({QStringLiteral("Col1"), QStringLiteral("Col2")}, 1), this,
                                   QStringLiteral("PopupMenuTriCol"), GenreControle::PopupMenu, {320, 483, 195, 20},
                                   TR, 26);
    Fenetres::SetTextSize(m_PopupMenuTriCol, 0);
    m_CheckBoxAffHlpTg = m.Controle(boite(Localisation::ChBoxAffHlpTg()), this, QStringLiteral("CheckBoxAffHlpTg"),
                                    GenreControle::CheckBox, {20, 516, 286, 20}, LT, 27);
    // Previews the help-tag setting at once; the setting itself is committed only by Ok.
    connect(m_CheckBoxAffHlpTg, &QCheckBox::clicked, this, &WinPrefs::CheckBoxAffHlpTg_Action);
    m_BevButtIntKey = m.Controle(bevel(QStringLiteral("§")), this, QStringLiteral("BevButtIntKey"),
                                 GenreControle::BevelButton, {482, 145, 20, 19}, TR, 9);
    Fenetres::SetHelpTag(m_BevButtIntKey, Localisation::BevBtn_IntKey_HT());
    connect(m_BevButtIntKey, &QPushButton::clicked, this, &WinPrefs::BevButtIntKey_Action);
    m_StTextAppPassW = m.Controle(etiquette(Localisation::StText_AppPassW()), this, QStringLiteral("StTextAppPassW"),
                                  GenreControle::Label, {20, 388, 293, 20}, LTR, 20);
    Fenetres::SetHelpTag(m_StTextAppPassW, Localisation::StText_AppPassW_HT());
    m_EditFieldAppPassW = m.Controle(saisie(QString(), true), this, QStringLiteral("EditFieldAppPassW"),
                                     GenreControle::TextField, {320, 387, 220, 22}, TR, 21);
    lierChamp(m_EditFieldAppPassW, Champ::AppPassW);

    // The focus canvas at the window's top right; its keys go to m_edition through
    // CanvFocus_KeyDown.
    m_CanvFocus = m.Controle(new CanvasFocus, this, QStringLiteral("CanvFocus"), GenreControle::Canvas,
                             {530, 0, 30, 20}, TR, 0);
    m_CanvFocus->KeyDown = [this](QChar key) { return CanvFocus_KeyDown(key); };
    // The caption is a placeholder: Event_Open sets it from the stored sort direction.
    m_BevButtLBsortDir = m.Controle(bevel(ReglesPrefs::CaptionSensTri(1)), this, QStringLiteral("BevButtLBsortDir"),
                                    GenreControle::BevelButton, {520, 484, 20, 19}, TR, 40);
    Fenetres::SetHelpTag(m_BevButtLBsortDir, Localisation::BevBtn_LBsortDir_HT());
    connect(m_BevButtLBsortDir, &QPushButton::clicked, this, &WinPrefs::BevButtLBsortDir_Action);
    // Single-shot 10 ms timer started last in Event_Open, so the canvas takes the focus only once
    // the event loop runs again after the opening.
    m_TimerFocus = new QTimer(this);
    m_TimerFocus->setSingleShot(true);
    m_TimerFocus->setInterval(10);
    m.Membre(m_TimerFocus, QStringLiteral("TimerFocus"));
    connect(m_TimerFocus, &QTimer::timeout, this, &WinPrefs::TimerFocus_Action);
    m_BevButtWsmtp = m.Controle(bevel(Localisation::BevBtn_Smtp()), this, QStringLiteral("BevButtWsmtp"),
                                GenreControle::BevelButton, {422, 243, 118, 19}, TR, 41);
    connect(m_BevButtWsmtp, &QPushButton::clicked, this, &WinPrefs::BevButtWsmtp_Action);
    m_CheckBoxBadgeIcon = m.Controle(boite(Localisation::ChBoxBadgeIcon()), this, QStringLiteral("CheckBoxBadgeIcon"),
                                     GenreControle::CheckBox, {320, 420, 220, 20}, LTR, 42);

    // The first blocking label, index 0 in m_LabBlockUI: red, hidden, and beeping on any click;
    // LabBlockUI_Open appends the second.
    auto *lab = m.Controle(etiquette(QStringLiteral("UI"), 0, Qt::AlignHCenter), this, QStringLiteral("LabBlockUI"),
                           GenreControle::Label, {0, 0, 16, 16}, LT, 43, 0);
    QPalette p = lab->palette();
    p.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0x00));
    lab->setPalette(p);
    lab->setVisible(false);
    lab->MouseDown = [this](int x, int y) { return LabBlockUI_MouseDown(x, y); };
    m_LabBlockUI.append(lab);
}

// QList::value yields nullptr for an index outside the list, so LabBlockUI(5) returns nullptr
// rather than failing.
StaticText *WinPrefs::LabBlockUI(int index) const
{
    return m_LabBlockUI.value(index);
}

// Maps a Champ to its field; nullptr for a value outside the listed cases, which every caller here
// checks.
TextField *WinPrefs::champ(Champ c) const
{
    switch (c) {
    case Champ::UserEmail:
        return m_EditFieldUserEmail;
    case Champ::UserNameIn:
        return m_EditFieldUserNameIn;
    case Champ::UserPassIn:
        return m_EditFieldUserPassIn;
    case Champ::PopServer:
        return m_EditFieldPopServer;
    case Champ::PortIn:
        return m_EditFieldPortIn;
    case Champ::SSLTypeIn:
        return m_EditFieldSSLTypeIn;
    case Champ::AppPassW:
        return m_EditFieldAppPassW;
    }
    return nullptr;
}

QCheckBox *WinPrefs::caseCompte(Case c) const
{
    switch (c) {
    case Case::PassCrypt:
        return m_CheckBoxPassCrypt;
    case Case::SSLin:
        return m_CheckBoxSSLin;
    case Case::Include:
        return m_CheckBoxInclude;
    }
    return nullptr;
}

// --- what the account half shows -----------------------------------------------------------

void WinPrefs::MontrerTexte(Champ c, const QString &texte)
{
    // Skipping an equal text keeps the cursor and undo history of a field the user is typing in,
    // since setText resets both.
    TextField *f = champ(c);
    if (f && f->text() != texte)
        f->setText(texte);
}

void WinPrefs::MontrerCoche(Case c, bool coche)
{
    if (QCheckBox *b = caseCompte(c))
        b->setChecked(coche);
}

void WinPrefs::ActiverSSLType(bool actif)
{
    m_EditFieldSSLTypeIn->setEnabled(actif);
}

void WinPrefs::MontrerLignes(const QStringList &lignes)
{
    // Signals are blocked while the rows are rebuilt, and the index is left at -1 so nothing looks
    // chosen until MontrerSelection.
    const QSignalBlocker b(m_PopupMenuCompte);
    m_PopupMenuCompte->clear();
    m_PopupMenuCompte->addItems(lignes);
    m_PopupMenuCompte->setCurrentIndex(-1);
}

void WinPrefs::MontrerSelection(int ligne)
{
    const QSignalBlocker b(m_PopupMenuCompte);
    m_PopupMenuCompte->setCurrentIndex(ligne);
}

void WinPrefs::FocusCanvas()
{
    m_CanvFocus->setFocus(Qt::OtherFocusReason);
}

// --- opening ----------------------------------------------------------------------------------

bool WinPrefs::DossierPortable() const
{
    // False when there is no application state.
    const AppState *app = AppSt();
    return app && Prefs::EstDossierPortable(app->DossierPref, m_env.DossierProgramme());
}

// Fills the window in a set order: geometry, interface, sort pop-up, account half through
// m_edition, then the options from AppSt() and the environment, each guarded on app existing.
void WinPrefs::Event_Open()
{
    AppState *app = AppSt();
    MembresFenetre &m = Membres();

    // The nudge has moved the slider 2 pixels down; it ends 1 below its place.
    m.SetTop(m_SliderVol, m.BornesDe(m_SliderVol).Top - 1);
    // Ok returns to size 12 here, after being built at the system's size.
    Fenetres::SetTextSize(m_PushButtonOk, 12);
    m_CheckBoxBadgeIcon->setVisible(false);
    // The position comes from ReglesPrefs::Place, given the main window's frame, the screen width
    // and this window's width; the size is kept.
    const QPoint place = ReglesPrefs::Place(m_env.CadreMain(), m_env.LargeurEcran(), width());
    setGeometry(place.x(), place.y(), width(), height());

    PrendreInterface();
    // TampIndex() stays at -1 while the controls are filled and becomes 0 only once they are all
    // set.
    TampIndex() = -1;

    {
        // The sort-column rows are rebuilt at each opening with signals blocked and no row chosen;
        // the stored column is chosen further down.
        const QSignalBlocker b(m_PopupMenuTriCol);
        m_PopupMenuTriCol->clear();
        m_PopupMenuTriCol->addItems(ReglesPrefs::LignesTriCol(Localisation::Messages_Liste_TitreCol(), NbColonnesListe));
        m_PopupMenuTriCol->setCurrentIndex(-1);
    }
    m_edition.Ouvrir();

    if (app) {
        m_CheckBoxMotsGras->setChecked(app->MotsGras);
        m_CheckBoxPasQuitQdClose->setChecked(app->PasQuitQdClose);
        m_CheckBoxAutoActivWin->setChecked(app->AutoActivWin);
        m_CheckBoxAutoHideWin->setChecked(app->AutoHideWin);
        // The application password goes through m_edition rather than straight into its field,
        // unlike the options around it.
        m_edition.SetTexte(Champ::AppPassW, app->AppPassW);
        m_CheckBoxMessCpteG->setChecked(app->WinCptMessGlobal);
        m_CheckBoxBadgeIcon->setChecked(app->DrBadgeIcon);
        m_CheckBoxBounceDock->setChecked(app->BounceDock);
        m_CheckBoxQueSiNouvMess->setChecked(app->QueSiNouvMess);
    }
    // A stored column that names no row selects the list number's.
    const int col = m_env.LBmessSortCol();
    // If the pop-up holds 13 rows, a stored 13 or -1 selects row 1, while a stored 4 selects row
    // 4.
    m_PopupMenuTriCol->setCurrentIndex(col >= 0 && col < m_PopupMenuTriCol->count() ? col : 1);
    m_BevButtLBsortDir->setText(ReglesPrefs::CaptionSensTri(m_env.LBmessSortDir()));
    if (app)
        m_CheckBoxAffHlpTg->setChecked(app->AffHelpTag);
    m_SliderVol->setValue(m_env.VolSon());
    if (app)
        m_CheckBoxAutoUpdt->setChecked(app->AutoCheckUpdt);
    m_CheckBoxMobPref->setChecked(DossierPortable());
    // The activation boxes follow the keep-running box from the start.
    CheckBoxPasQuitQdClose_Action();

    if (app) {
        // Copies taken at the opening; TravailFermeture compares against TampUtilTroussAcces, not
        // against the current state.
        TampUtilTroussAcces = app->UtilTroussAcces;
        TampPortDsNomClef = app->PortDsNomClef;
    }
    // Refreshes the help tags with no named control or text.
    AffMasqHelpTag(QString(), QString());
    TampIndex() = 0;
    // Adds the second blocking label; a third call finds two and stops with the error message.
    LabBlockUI_Open();
    // The focus moves to the canvas once the timer fires.
    m_TimerFocus->start();
}

void WinPrefs::TimerFocus_Action()
{
    m_CanvFocus->setFocus(Qt::OtherFocusReason);
}

void WinPrefs::keyPressEvent(QKeyEvent *e)
{
    // Tab and Backtab move the focus, Return and Enter press the default Ok button; only these
    // reach the base class.
    switch (e->key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FenetreModale::keyPressEvent(e);
        return;
    default:
        // Every other key, Escape included, is consumed here: the window
        // closes only through Ok, so Escape must not reach the dialog's
        // reject(), whose close the guard would refuse with a beep.
        e->accept();
    }
}

void WinPrefs::LabBlockUI_Open()
{
    // The constructor appends one label and each opening one more, so a size above 1 means this
    // window has already been opened once.
    if (m_LabBlockUI.size() > 1) {
        platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nLabBlockUI, LabBlockUI(2) is not Nil"));
        return;
    }
    auto *lab = Membres().Controle(etiquette(QStringLiteral(" "), 0, Qt::AlignHCenter), this,
                                   QStringLiteral("LabBlockUI1"), GenreControle::Label, {0, 0, 16, 16},
                                   Verrou::L | Verrou::T, -1, 1);
    lab->setVisible(false);
    lab->MouseDown = [this](int x, int y) { return LabBlockUI_MouseDown(x, y); };
    m_LabBlockUI.append(lab);
}

// Any click on a blocking label beeps and is reported as handled.
bool WinPrefs::LabBlockUI_MouseDown(int, int)
{
    platform::Ui().Beep();
    return true;
}

void WinPrefs::AffMasqHelpTag(const QString &name, const QString &tag)
{
    Fenetres::AffMasqHelpTag(this, QStringLiteral("WinPrefs"), name, tag);
}

// --- the account half ------------------------------------------------------------------------

void WinPrefs::EditFieldUserNameIn_TextChange(TextField *f)
{
    // Only these four fields are forwarded, each under its own Champ; any other field, or nullptr,
    // forwards nothing.
    for (const Champ c : {Champ::UserNameIn, Champ::UserPassIn, Champ::PopServer, Champ::AppPassW})
        if (champ(c) == f)
            m_edition.EditFieldUserNameIn_TextChange(c);
}

// The handlers below only forward to m_edition, which keeps the account state.
void WinPrefs::EditFieldPortIn_TextChange()
{
    m_edition.EditFieldPortIn_TextChange();
}

void WinPrefs::CheckBoxSSLin_Action()
{
    m_edition.CheckBoxSSLin_Action();
}

void WinPrefs::EditFieldSSLTypeIn_TextChange()
{
    m_edition.EditFieldSSLTypeIn_TextChange();
}

void WinPrefs::EditFieldUserEmail_TextChange()
{
    m_edition.EditFieldUserEmail_TextChange();
}

void WinPrefs::PopupMenuCompte_Change()
{
    m_edition.PopupMenuCompte_Change();
}

bool WinPrefs::CanvFocus_KeyDown(QChar key)
{
    return m_edition.CanvFocus_KeyDown(key);
}

void WinPrefs::BevButtAdd_Action()
{
    m_edition.BevButtAdd_Action();
}

void WinPrefs::BevButtSupp_Action()
{
    m_edition.BevButtSupp_Action();
}

void WinPrefs::BevButtRenom_Action()
{
    m_edition.BevButtRenom_Action();
}

void WinPrefs::BevButtReord_Action()
{
    m_edition.BevButtReord_Action();
}

void WinPrefs::BevButtWsmtp_Action()
{
    // The dialog shows its help tags as the box is ticked now, before OK.
    m_edition.BevButtWsmtp_Action(m_CheckBoxAffHlpTg->isChecked());
}

// --- the options ------------------------------------------------------------------------------

void WinPrefs::CheckBoxPasQuitQdClose_Action()
{
    // The two activation boxes are usable only while the keep-running box is ticked; their ticks
    // are kept when they are disabled.
    const bool actif = m_CheckBoxPasQuitQdClose->isChecked();
    m_CheckBoxAutoActivWin->setEnabled(actif);
    m_CheckBoxAutoHideWin->setEnabled(actif);
}

void WinPrefs::CheckBoxAffHlpTg_Action()
{
    // Sets the application flag to the box only for the refresh, then restores it, so the preview
    // commits nothing; Ok commits the flag.
    AppState *app = AppSt();
    if (!app)
        return;
    const bool avant = app->AffHelpTag;
    app->AffHelpTag = m_CheckBoxAffHlpTg->isChecked();
    AffMasqHelpTag(QString(), QString());
    app->AffHelpTag = avant;
}

void WinPrefs::BevButtIntKey_Action()
{
    platform::Ui().Beep();
    Fncts::MyDialogBox(Localisation::Txt_ImposSsWin(), QString(), Localisation::Btn_Ok(), QString(), QString(),
                       Fncts::IconeNote);
}

void WinPrefs::BevButtLBsortDir_Action()
{
    // An unknown caption leaves the button as it is and shows the error message.
    const QString caption = m_BevButtLBsortDir->text();
    const QString inverse = ReglesPrefs::CaptionInverse(caption);
    if (inverse.isEmpty()) {
        platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nBevButtLBsortDir = ") + caption);
        return;
    }
    m_BevButtLBsortDir->setText(inverse);
}

void WinPrefs::PushButtonOk_Action()
{
    AppState *app = AppSt();
    // The account shown is checked first; a false answer from DiagSiModif keeps the window open
    // and commits nothing, and so does a missing application state.
    m_edition.VerifTampIndex();
    // The account the fields show is the one to check, whatever the pop-up says.
    if (!m_edition.DiagSiModif(m_edition.CompteMontre()))
        return;
    if (!app)
        return;

    // Read before PasQuitQdClose is overwritten below: true only when keep-running was on, is now
    // unticked and the main window is hidden.
    const bool remontrer = app->PasQuitQdClose && !m_CheckBoxPasQuitQdClose->isChecked() && !m_env.MainVisible();
    const QString passe = m_EditFieldAppPassW->text();
    // A changed password sets every change flag of both lists, one per account; the comparison
    // ignores case, so "Abc" after "abc" sets none.
    if (app->AppPassW.compare(passe, Qt::CaseInsensitive) != 0) {
        m_table.UserPassInChgt.fill(true);
        m_table.UserPassOutChgt.fill(true);
    }

    app->MotsGras = m_CheckBoxMotsGras->isChecked();
    app->PasQuitQdClose = m_CheckBoxPasQuitQdClose->isChecked();
    app->AutoActivWin = m_CheckBoxAutoActivWin->isChecked();
    app->AutoHideWin = m_CheckBoxAutoHideWin->isChecked();
    app->AppPassW = passe;
    app->DrBadgeIcon = m_CheckBoxBadgeIcon->isChecked();
    app->BounceDock = m_CheckBoxBounceDock->isChecked();
    app->QueSiNouvMess = m_CheckBoxQueSiNouvMess->isChecked();
    // With no row chosen the index is -1, stored as column 0.
    const qint16 sortCol = qint16(std::max(0, m_PopupMenuTriCol->currentIndex()));
    const qint16 sortDir = ReglesPrefs::SensTri(m_BevButtLBsortDir->text());

    // The tags are refreshed across windows only when the setting really changes.
    if (m_CheckBoxAffHlpTg->isChecked() != app->AffHelpTag) {
        app->AffHelpTag = m_CheckBoxAffHlpTg->isChecked();
        m_env.AffMasqHelpTags();
    }
    const qint16 volume = qint16(m_SliderVol->value());
    // The sort options and the volume go to the main window, then the volume is applied to the
    // sounds; the main window is shown again last if needed.
    m_env.SetOptionsMain(sortCol, sortDir, volume);
    app->AutoCheckUpdt = m_CheckBoxAutoUpdt->isChecked();
    m_env.VolumeSons(volume);
    if (remontrer)
        m_env.MontrerMain();

    // Reached only after every option above is committed.
    Lacher();
}

// --- closing ----------------------------------------------------------------------------------

void WinPrefs::TravailFermeture()
{
    // With no application state nothing is shown or saved.
    AppState *app = AppSt();
    if (!app)
        return;

    // DrapMenu is held true only for the AffCpteMess call and reset right after it.
    Fncts::DrapMenu = true;
    m_env.AffCpteMess(m_CheckBoxMessCpteG->isChecked(), m_env.CpteMessAffiche(), true);
    Fncts::DrapMenu = false;

    const bool mobile = m_CheckBoxMobPref->isChecked();
    bool erase = false;
    bool save = false;
    const QString programme = m_env.DossierProgramme();
    const QString systeme = m_env.DossierSysteme();
    const QString portable = ReglesApp::NomDossierPortable.toString();
    const QString nomSysteme = ReglesApp::NomDossierSysteme.toString();
    // VersPortable moves the folder from the system place to the programme's and asks to erase by
    // the current keychain option; VersSysteme moves it back and asks to save by the option as it
    // was at the opening.
    switch (ReglesPrefs::DeplacementDossier(mobile, DossierPortable())) {
    case ReglesPrefs::Deplacement::VersPortable:
        DeplDossPref(systeme, nomSysteme, programme, portable);
        erase = app->UtilTroussAcces;
        break;
    case ReglesPrefs::Deplacement::VersSysteme:
        DeplDossPref(programme, portable, systeme, nomSysteme);
        save = TampUtilTroussAcces;
        break;
    case ReglesPrefs::Deplacement::Aucun:
        break;
    }
    // Also called when the folder stays in the system place and the keychain option was on at the
    // opening.
    if (erase || save || (!mobile && TampUtilTroussAcces))
        EffSauvUserPass(erase, save);

    // MemParamSauv is assigned before PrefsSauver, so the save writes the new value.
    app->MemParamSauv = m_env.TextesMemParamSauv();
    m_env.PrefsSauver();
    m_env.InitBevButtRel();
}

void WinPrefs::DeplDossPref(const QString &srcParent, const QString &srcName, const QString &dstParent,
                            const QString &dstName)
{
    // No place to go to: the folder stays where it is.
    if (srcParent.isEmpty() || dstParent.isEmpty()) {
        platform::Ui().Beep();
        return;
    }
    // Both parents are known here; the move itself is done by the environment.
    m_env.DeplDossPref(srcParent, srcName, dstParent, dstName);
}

void WinPrefs::EffSauvUserPass(bool, bool)
{
    // This platform has no keychain: the passwords stay in the preferences
    // file whatever the keychain option says (Prefs::ModeTrousseau), so
    // there is nothing to move into one or out of it, and nothing to tell.
}
