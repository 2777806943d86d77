/*
 * Implements the single history window. Instance builds it on first use, runs Event_Open and shows
 * it. Event_Open sets the frame, the slider and the encoding pop-up from AppState, then remplir
 * fills the text, retrying every millisecond while WlogEcrEnCours is set. Ajouter appends later
 * records. closeEvent goes through Fenetres::GarderFermeture; its step saves the frame and the
 * encoding row and raises the main window's toggle.
 */
#include "ui/history/WinLog.h"

#include "core/AppState.h"
#include "core/FileTypes.h"
#include "platform/UiServices.h"
#include "prefs/Historique.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/MembresFenetre.h"
#include "ui/history/ReglesWinLog.h"
#include "ui/main/MenuBar1.h"
#include "ui/main/ReglesWinMain.h"
#include "ui/main/WinMain.h"
#include "ui/panels/Fabrique.h"
#include "ui/panels/Flottantes.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>

namespace {

// A guarded pointer turns null once the window, deleted on close, is destroyed, so the next
// Instance call builds a new one.
QPointer<WinLog> g_instance;

// The design size handed to MembresFenetre with every control frame; Event_Open then sets the real
// geometry.
constexpr QSize Taille(770, 500);
constexpr Verrous LB = Verrou::L | Verrou::B;
constexpr Verrous RB = Verrou::R | Verrou::B;
constexpr Verrous TR = Verrou::T | Verrou::R;
constexpr Verrous LTRB = Verrou::L | Verrou::T | Verrou::R | Verrou::B;

// The main window's "✍" toggle.
void bouton(bool enfonce)
{
    if (WinMain::Exists())
        WinMain::Instance()->BevButtAffLog()->SetValue(enfonce);
}

// A chosen export file that exists but cannot be replaced: a folder, or a
// file whose folder refuses a new file in its place.
bool Irremplacable(const QString &fichier)
{
    const QFileInfo f(fichier);
    // A dangling symbolic link does not exist as a file but still counts as a chosen path that is
    // there.
    if (!f.exists() && !f.isSymLink())
        return false;
    // A folder, or a file whose parent folder is not writable, cannot be replaced.
    return f.isDir() || !QFileInfo(f.absolutePath()).isWritable();
}

} // namespace

WinLog *WinLog::Instance()
{
    if (!g_instance) {
        // The main window, when there is one, is the parent.
        g_instance = new WinLog(WinMain::Exists() ? WinMain::Instance() : nullptr);
        // Event_Open runs before show, so the frame and contents are set before the window
        // appears.
        g_instance->Event_Open();
        g_instance->show();
    }
    return g_instance;
}

WinLog *WinLog::Ouverte()
{
    return g_instance;
}

WinLog::WinLog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WinLog"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Localisation::WinLog_Title());
    setMinimumSize(ReglesWinLog::LargeurMin, ReglesWinLog::HauteurMin);
    resize(Taille);
    m_membres = new MembresFenetre(this, this, Taille);
    MembresFenetre &m = *m_membres;

    // A small canvas that takes focus on click; TimerFocus gives it focus after filling, so the
    // focus rests there rather than in the text.
    m_CanvFocus = m.Controle(new Canvas, this, QStringLiteral("CanvFocus"), GenreControle::Canvas, {754, 0, 16, 20},
                             TR, 0);
    m_CanvFocus->setFocusPolicy(Qt::ClickFocus);
    m_CanvFocus->setAttribute(Qt::WA_TranslucentBackground);

    m_EditFieldLog = m.Controle(new QPlainTextEdit, this, QStringLiteral("EditFieldLog"), GenreControle::TextArea,
                                {20, 14, 730, 439}, LTRB, 1);
    {
        QPlainTextEdit *t = m_EditFieldLog;
        t->setReadOnly(true);
        t->setTabChangesFocus(true);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        Panneaux::NoirSurBlanc(t);
        Fenetres::SetTextSize(t, 11);
    }

    m_BoutonFermer = m.Controle(Panneaux::Bouton(Localisation::Btn_Fermer(), 0), this, QStringLiteral("BoutonFermer"),
                                GenreControle::PushButton, {650, 465, 100, 20}, RB, 2);
    m_BoutonFermer->setDefault(true);
    m_BoutonEnreg = m.Controle(Panneaux::Bouton(Localisation::Btn_EnregSs(), 0), this, QStringLiteral("BoutonEnreg"),
                               GenreControle::PushButton, {488, 465, 150, 20}, RB, 3);
    m_BoutonEffacer = m.Controle(Panneaux::Bouton(Localisation::Menu_EditClear(), 0), this,
                                 QStringLiteral("BoutonEffacer"), GenreControle::PushButton, {376, 465, 100, 20}, RB,
                                 4);
    m_SliderHistMaxTaille = m.Controle(new QSlider(Qt::Horizontal), this, QStringLiteral("SliderHistMaxTaille"),
                                       GenreControle::Slider, {20, 465, 118, 23}, LB, 5);
    // Slider values 1 to 99 stand for limits of 100 to 9 900 through ReglesWinLog::Limite.
    m_SliderHistMaxTaille->setRange(1, 99);
    // InitLog is still false here, so this change stores no limit.
    m_SliderHistMaxTaille->setValue(1);
    m_SliderHistMaxTaille->setSingleStep(1);
    m_SliderHistMaxTaille->setPageStep(1);
    m_SliderHistMaxTaille->setTracking(true);
    m_SliderHistMaxTaille->setTickPosition(QSlider::NoTicks);
    // A single placeholder item that FairePopupEnc replaces with the full list.
    m_PopupEncodSrc = m.Controle(NouveauPopupMenu({QStringLiteral("MacRoman")}, 0), this,
                                 QStringLiteral("PopupEncodSrc"), GenreControle::PopupMenu, {164, 465, 200, 20}, RB, 6);
    m_TimerFocus = m.Membre(new QTimer(this), QStringLiteral("TimerFocus"));
    // Focus moves 10 ms after the text is filled.
    m_TimerFocus->setInterval(10);
    m_TimerFocus->setSingleShot(true);
    m_attente = new QTimer(this);
    // The retry delay of remplir while the deletion worker is still appending.
    m_attente->setInterval(1);
    m_attente->setSingleShot(true);
    m.OrdreClavier();

    connect(m_BoutonFermer, &QPushButton::clicked, this, &WinLog::BoutonFermer_Action);
    connect(m_BoutonEnreg, &QPushButton::clicked, this, &WinLog::BoutonEnreg_Action);
    connect(m_BoutonEffacer, &QPushButton::clicked, this, &WinLog::BoutonEffacer_Action);
    connect(m_SliderHistMaxTaille, &QSlider::valueChanged, this, &WinLog::SliderHistMaxTaille_ValueChanged);
    connect(m_TimerFocus, &QTimer::timeout, this, &WinLog::TimerFocus_Action);
    connect(m_attente, &QTimer::timeout, this, &WinLog::remplir);
}

WinLog::~WinLog()
{
    // FenetrFront is cleared so it never keeps pointing at a destroyed window.
    if (AppState *app = AppSt(); app && app->FenetrFront == this)
        app->FenetrFront = nullptr;
}

void WinLog::Event_Open()
{
    AppState *app = AppSt();
    Fncts::DecPosCtrl(this);
    for (QPushButton *b : {m_BoutonFermer, m_BoutonEnreg, m_BoutonEffacer})
        Fenetres::SetTextSize(b, 12);

    const QRect ecran = Panneaux::Ecran();
    // The default frame, used as it is when there is no AppState.
    CadreFen cadre{20, 60, ReglesWinLog::LargeurMin, ReglesWinLog::HauteurMin};
    if (app) {
        // The stored frame is checked and written back, so the stored values are the ones in use.
        cadre = ReglesWinLog::Cadre({app->WLogL, app->WLogT, app->WLogW, app->WLogH}, ecran.width(), ecran.height());
        app->WLogL = qint16(cadre.Left);
        app->WLogT = qint16(cadre.Top);
        app->WLogW = qint16(cadre.Width);
        app->WLogH = qint16(cadre.Height);
    }
    setGeometry(cadre.Left, cadre.Top, cadre.Width, cadre.Height);

    // The main window's text size applies only when its pop-up reads a positive number.
    if (WinMain::Exists())
        if (const int t = WinMain::Instance()->PopupTailleTextEdField()->currentText().toInt(); t > 0)
            Fenetres::SetTextSize(m_EditFieldLog, t);
    bouton(true);

    // Without AppState the limit is 200, shown as slider value 2.
    const qint32 limite = app ? app->HistMaxTaille : 200;
    m_SliderHistMaxTaille->setValue(ReglesWinLog::ValeurSlider(limite));
    AffMasqHelpTag(QStringLiteral("SliderHistMaxTaille"), ReglesWinLog::TexteLimite(limite));
    // InitLog is false at the first opening, so FairePopupEnc shows no error box.
    FairePopupEnc(InitLog);
    m_PopupEncodSrc->setCurrentIndex(app ? app->HistEncIndex : 0);
    AffMasqHelpTag(QString(), QString());

    // The deletion worker may be appending to the history: the whole of it
    // is shown once it has done (the toggle is already down, so its records
    // reach this window through the dispatcher meanwhile, then are replaced).
    remplir();
}

void WinLog::remplir()
{
    const AppState *app = AppSt();
    // Each retry comes back here through m_attente until the worker has done.
    if (app && app->WlogEcrEnCours) {
        m_attente->start();
        return;
    }
    // Each record shown up to a bound: a huge field would hold the window
    // for seconds. The history itself stays whole (export, file).
    const QString histoire = ReglesWinLog::TexteMontre(app ? QStringView(app->HistMessSupp) : QStringView());
    m_EditFieldLog->setPlainText(histoire);
    // The view ends at the end of the history.
    defilerA(histoire.size());
    // Only from now on does a slider move change the stored limit.
    InitLog = true;
    m_TimerFocus->start();
}

void WinLog::FairePopupEnc(bool TampDrap)
{
    if (TampDrap)
        platform::Ui().PlainMessage(
            QStringLiteral("Error ! Please contact the authors.\nFairePopupEnc\nTampDrap is True and it should be False !"));
    // The refill sends no index-change signals.
    const QSignalBlocker b(m_PopupEncodSrc);
    m_PopupEncodSrc->clear();
    m_PopupEncodSrc->addItems(ReglesWinLog::NomsEncodages());
    const AppState *app = AppSt();
    // With no AppState the count is compared with itself, so no box appears.
    const int liste = app ? int(app->EncodFich.size()) : m_PopupEncodSrc->count();
    if (const auto box = ReglesWinLog::ControleNombreEncodages(m_PopupEncodSrc->count(), liste))
        platform::Ui().PlainMessage(*box);
}

void WinLog::defilerA(qsizetype position)
{
    QPlainTextEdit *t = m_EditFieldLog;
    QTextCursor c = t->textCursor();
    // characterCount includes the final paragraph separator, so the last valid position is one
    // less; a larger request lands on the end.
    c.setPosition(int(std::clamp<qsizetype>(position, 0, t->document()->characterCount() - 1)));
    t->setTextCursor(c);
    // The line holding that character first, as far as the text goes.
    t->verticalScrollBar()->setValue(t->verticalScrollBar()->maximum());
    t->ensureCursorVisible();
}

void WinLog::Ajouter(const QString &texte)
{
    // Whole records, shown as in the whole history. The end of the history
    // is the end shown.
    QTextCursor c(m_EditFieldLog->document());
    c.movePosition(QTextCursor::End);
    c.insertText(ReglesWinLog::TexteMontre(texte));
    // Asking for the full count lands on the last position through the clamp in defilerA.
    defilerA(m_EditFieldLog->document()->characterCount());
    // The field is painted at once, without waiting for the event loop.
    m_EditFieldLog->repaint();
}

void WinLog::SetTailleTexte(int pixels)
{
    const int avant = Fenetres::TextSizeEffective(m_EditFieldLog);
    QScrollBar *barre = m_EditFieldLog->verticalScrollBar();
    // The position is read before the size changes, then rescaled from the old size to the new
    // one.
    const int position = barre->value();
    Fenetres::SetTextSize(m_EditFieldLog, pixels);
    barre->setValue(ReglesWinMain::PositionApresTaille(position, avant, pixels));
}

void WinLog::AffMasqHelpTag(const QString &name, const QString &tag)
{
    Fenetres::AffMasqHelpTag(this, QStringLiteral("WinLog"), name, tag);
}

void WinLog::BoutonFermer_Action()
{
    Fenetres::Close(this);
}

void WinLog::BoutonEnreg_Action()
{
    AppState *app = AppSt();
    if (!app)
        return;
    // The dialog starts from the last export file, with "Log Sordane.txt" as the proposed name.
    const QString fichier =
        Fncts::MyDialogSave(app->FichLog, Localisation::Txt_SelectDossSauv(), FileTypes::QueText().toText(),
                            QStringLiteral("Log Sordane.txt"), nullptr);
    if (fichier.isEmpty())
        return;
    // The file is replaced whole once the new one is written, never removed
    // first: one that cannot be replaced is left as it is.
    if (Irremplacable(fichier)) {
        platform::Ui().Beep();
        Fncts::MyDialogBox(Localisation::Txt_Rempl_Imposs(), QString(), Localisation::Btn_Annuler(), QString(),
                           QString(), Fncts::IconeAttention, nullptr, 0);
        return;
    }
    const int rang = m_PopupEncodSrc->currentIndex();
    // A row outside the encoding list shows an error box and writes nothing.
    if (rang < 0 || rang >= app->EncodFich.size()) {
        platform::Ui().PlainMessage(QStringLiteral("Error ! Please contact the authors.\nWinLog.BoutonEnreg\n"
                                                   "PopupEncodSrc.ListIndex = ")
                                    + QString::number(rang));
        return;
    }
    // The file is remembered for the next export unless the export was refused.
    if (Prefs::HistExporter(*app, fichier, app->EncodFich.at(rang)) != Prefs::IssueExport::Refuse)
        app->FichLog = fichier;
}

void WinLog::BoutonEffacer_Action()
{
    platform::Ui().Beep();
    const qint16 r = Fncts::MyDialogBox(Localisation::Txt_Etes_vous_sur_supprimer_hist(), QString(),
                                        Localisation::Btn_Supp(), Localisation::Btn_Annuler(), QString(),
                                        Fncts::IconeNote, nullptr);
    // Only the action button goes on; any other answer leaves the history as it is.
    if (r != Fncts::ReponseAction)
        return;
    // Without AppState only the field is cleared.
    if (AppState *app = AppSt())
        app->HistMessSupp.clear();
    m_EditFieldLog->clear();
}

void WinLog::SliderHistMaxTaille_ValueChanged()
{
    // The initial setValue calls of the opening are ignored; afterwards slider value 37 stores a
    // limit of 3 700.
    if (!InitLog)
        return;
    AppState *app = AppSt();
    if (!app)
        return;
    app->HistMaxTaille = ReglesWinLog::Limite(m_SliderHistMaxTaille->value());
    AffMasqHelpTag(QStringLiteral("SliderHistMaxTaille"), ReglesWinLog::TexteLimite(app->HistMaxTaille));
}

void WinLog::TimerFocus_Action()
{
    m_CanvFocus->setFocus();
}

void WinLog::Event_Activate()
{
    AppState *app = AppSt();
    if (!app)
        return;
    app->FenetrFront = this;
    app->CheckWinMenu();
}

void WinLog::Event_Minimize()
{
    if (QAction *item = MenuBar1::Exists() ? MenuBar1::WinLogMenu() : nullptr)
        item->setChecked(false);
}

bool WinLog::Event_KeyDown(int key)
{
    if (key == Qt::Key_Escape && Panneaux::RunEnCours())
        WinMain::Instance()->TraitArretUrg();
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // Tab and Backtab go to the base handler so the focus can move.
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The default button.
        m_BoutonFermer->click();
        return true;
    default:
        // Every other key reaching the window is used up.
        return true;
    }
}

void WinLog::closeEvent(QCloseEvent *e)
{
    // The step saves the frame and clears FenetrFront and the instance. When the application is
    // quitting (DrapOkQuit) it stops there, skipping the limit check, the encoding row and the
    // toggle.
    Fenetres::GarderFermeture(this, e, GenreGarde::Journal, true, [this] {
        AppState *app = AppSt();
        if (!app)
            return;
        const QRect g = geometry();
        app->WLogL = qint16(g.x());
        app->WLogT = qint16(g.y());
        app->WLogW = qint16(g.width());
        app->WLogH = qint16(g.height());
        if (app->FenetrFront == this)
            app->FenetrFront = nullptr;
        g_instance.clear();
        if (app->DrapOkQuit)
            return;
        // Nothing more is appended to a closing window; the deletion
        // worker's records are in the history all the same.
        TampClose = true;
        m_attente->stop();
        // A limit that is no whole step shows the box: 250 read from the preferences sits with
        // slider value 2, and 2 × 100 = 200 is not 250.
        if (const auto box = ReglesWinLog::ControleLimite(app->HistMaxTaille, m_SliderHistMaxTaille->value()))
            platform::Ui().PlainMessage(*box);
        app->HistEncIndex = qint16(m_PopupEncodSrc->currentIndex());
        bouton(false);
    });
}

void WinLog::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Becoming active runs Event_Activate; being minimized runs Event_Minimize, which unticks the
    // window's menu item.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    else if (e->type() == QEvent::WindowStateChange && isMinimized())
        Event_Minimize();
}

void WinLog::keyPressEvent(QKeyEvent *e)
{
    // A key used up by Event_KeyDown stops here; any other key goes to QWidget.
    if (Event_KeyDown(e->key()))
        e->accept();
    else
        QWidget::keyPressEvent(e);
}
