/*
 * Builds and runs the details panel. It is a single top-level tool window held in a QPointer, so
 * Instance() builds a new one once the old one is deleted. The constructor lays every control out
 * through MembresFenetre with fixed rectangles and locked sides, sets their first values, and only
 * then wires the check box and the slider. It ends with Event_Open, which loads the slider from
 * AppState without echoing the value back. Callers drive the display methods (AffIDs, AffTest,
 * AffFin, AffNbSpam) during a run. Moves go through RePosFenetr, which asks Panneaux::RePosDetails
 * using the shared MemoireDock and raises m_placement around its own setGeometry.
 */
#include "ui/panels/WinDetails.h"

#include "core/AppState.h"
#include "platform/UiServices.h"
#include "ui/common/Controles.h"
#include "ui/common/FnctsFenetres.h"
#include "ui/common/MembresFenetre.h"
#include "ui/main/WinMain.h"
#include "ui/panels/Fabrique.h"
#include "ui/panels/Flottantes.h"
#include "ui/panels/ReglesPanneaux.h"
#include "util/Fncts.h"
#include "util/Localisation.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPointer>
#include <QSlider>

namespace {

// Guarded pointer: it reads null once the panel is deleted, so Exists() turns false and the next
// Instance() builds a new panel.
QPointer<WinDetails> g_instance;

// The fixed size, given both to setFixedSize and to MembresFenetre as the size the control
// rectangles below are laid out in.
constexpr QSize Taille(292, 134);
// The sides each control stays locked to: left and top for the captions on the left, top and right
// for the ID column, and all three for the full-width rows.
constexpr Verrous LT = Verrou::L | Verrou::T;
constexpr Verrous TR = Verrou::T | Verrou::R;
constexpr Verrous LTR = Verrou::L | Verrou::T | Verrou::R;

// Changes only the WindowText role of a copy of the widget's palette, so only the text colour
// changes; rgb is read as 0xRRGGBB, and QColor::fromRgb ignores any alpha bits.
void couleur(QWidget *w, unsigned rgb)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(QRgb(rgb)));
    w->setPalette(p);
}

} // namespace

WinDetails *WinDetails::Instance()
{
    // The main window becomes the parent only if it already exists; a parentless panel is never
    // docked, because RePosFenetr returns at once without a parent.
    if (!g_instance)
        g_instance = new WinDetails(WinMain::Exists() ? WinMain::Instance() : nullptr);
    return g_instance;
}

bool WinDetails::Exists()
{
    return !g_instance.isNull();
}

MemoireDock &WinDetails::Memoire()
{
    // Function-local static, built on the first call and kept for the whole run, so the docking
    // memory outlives any one panel.
    static MemoireDock memoire;
    return memoire;
}

WinDetails::WinDetails(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("WinDetails"));
    // Floating above the program's windows, with no button of any kind.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("✓"));
    setFixedSize(Taille);
    // m_membres must exist before the first Controle call; each control is registered with its
    // rectangle, its locks and a running index from 0 to 11.
    m_membres = new MembresFenetre(this, this, Taille);
    MembresFenetre &m = *m_membres;
    using namespace Panneaux;
    using namespace Localisation;

    m_StaticTextIDenv = m.Controle(Libelle(StText_IDenv(), 9, Qt::AlignHCenter), this,
                                   QStringLiteral("StaticTextIDenv"), GenreControle::Label, {143, 67, 60, 18}, TR, 0);
    m_EditFieldCpte = m.Controle(ChampLecture(11, Qt::AlignLeft), this, QStringLiteral("EditFieldCpte"),
                                 GenreControle::TextField, {59, 16, 221, 22}, LTR, 1);
    m_StaticTextIDrecu = m.Controle(Libelle(StText_IDrecu(), 9, Qt::AlignHCenter), this,
                                    QStringLiteral("StaticTextIDrecu"), GenreControle::Label, {225, 67, 60, 18}, TR,
                                    2);
    m_EditFieldIDenv = m.Controle(ChampLecture(11, Qt::AlignRight), this, QStringLiteral("EditFieldIDenv"),
                                  GenreControle::TextField, {148, 45, 50, 22}, TR, 3);
    m_EditFieldIDrecu = m.Controle(ChampLecture(11, Qt::AlignRight), this, QStringLiteral("EditFieldIDrecu"),
                                   GenreControle::TextField, {230, 45, 50, 22}, TR, 4);
    m_StaticTextCpte = m.Controle(Libelle(StText_Cpte(), 11, Qt::AlignLeft), this, QStringLiteral("StaticTextCpte"),
                                  GenreControle::Label, {12, 17, 43, 20}, LT, 5);
    m_StaticTextTest = m.Controle(Libelle(Txt_Attente(), 16, Qt::AlignHCenter), this,
                                  QStringLiteral("StaticTextTest"), GenreControle::Label, {198, 46, 32, 17}, TR, 6);
    // Black until the first AffTest turns it green or red.
    couleur(m_StaticTextTest, 0x000000);
    m_CheckBoxPasSupp = m.Controle(new QCheckBox(ChBoxPasSupp()), this, QStringLiteral("CheckBoxPasSupp"),
                                   GenreControle::CheckBox, {12, 88, 268, 20}, LTR, 7);
    Fenetres::SetTextSize(m_CheckBoxPasSupp, 11);
    // Set before the toggled connection below, so this first check runs no handler.
    m_CheckBoxPasSupp->setChecked(true);
    m_StaticTextFin = m.Controle(Libelle(StText_Fin(), 11, Qt::AlignLeft), this, QStringLiteral("StaticTextFin"),
                                 GenreControle::Label, {12, 44, 112, 20}, LT, 8);
    m_StaticTextNbSpam = m.Controle(Libelle(Txt_spam(), 11, Qt::AlignLeft), this,
                                    QStringLiteral("StaticTextNbSpam"), GenreControle::Label, {12, 62, 90, 20}, LT, 9);
    m_SliderPause = m.Controle(new QSlider(Qt::Horizontal), this, QStringLiteral("SliderPause"),
                               GenreControle::Slider, {122, 109, 158, 23}, LTR, 10);
    // The range 0 to 138 fits the qint16 that SliderPause_ValueChanged stores in
    // AppState::ValSlidPause.
    m_SliderPause->setRange(0, 138);
    m_SliderPause->setSingleStep(1);
    m_SliderPause->setPageStep(20);
    m_SliderPause->setTickPosition(QSlider::NoTicks);
    // The value changes when the thumb is let go.
    m_SliderPause->setTracking(false);
    m_StaticTextPause = m.Controle(Libelle(StText_Pause(), 11, Qt::AlignLeft), this,
                                   QStringLiteral("StaticTextPause"), GenreControle::Label, {12, 109, 108, 16}, LT,
                                   11);
    // Called only after all twelve controls are registered.
    m.OrdreClavier();
    // The captions whole, in this system's font.
    for (auto [c, taille] : {std::pair<QWidget *, int>{m_StaticTextIDenv, 9}, {m_StaticTextIDrecu, 9},
                             {m_StaticTextCpte, 11}, {m_CheckBoxPasSupp, 11}, {m_StaticTextFin, 11},
                             {m_StaticTextNbSpam, 11}, {m_StaticTextPause, 11}}) {
        // Every entry in the list is a label except the check box, whose own text is used instead.
        const auto *l = qobject_cast<QLabel *>(c);
        Panneaux::TexteAjuste(c, l ? l->text() : m_CheckBoxPasSupp->text(), taille);
    }

    // Connected only after the first values are set, so building the panel starts neither handler.
    connect(m_CheckBoxPasSupp, &QCheckBox::toggled, this, &WinDetails::CheckBoxPasSupp_Action);
    connect(m_SliderPause, &QSlider::valueChanged, this, &WinDetails::SliderPause_ValueChanged);
    // Parented to the panel, so the key filter lives exactly as long as it does.
    new Panneaux::FiltreTouches(this);
    Event_Open();
}

WinDetails::~WinDetails() = default;

void WinDetails::Event_Open()
{
    // Restores the control positions before the slider's top is set back to 109 and the help tags
    // are reset.
    Fncts::DecPosCtrl(this);
    // The slider goes back to its place.
    m_membres->SetTop(m_SliderPause, 109);
    AffMasqHelpTag(QString(), QString());
    const AppState *app = AppSt();
    // Blocks valueChanged for the rest of the scope, so loading the stored value (0 without an
    // AppState) does not call SliderPause_ValueChanged and write it straight back.
    const QSignalBlocker b(m_SliderPause);
    m_SliderPause->setValue(app ? app->ValSlidPause : 0);
}

void WinDetails::AffIDs(const QString &envoye, const QString &recu)
{
    m_EditFieldIDenv->setText(envoye);
    m_EditFieldIDrecu->setText(recu);
    // Inchange leaves the sign already shown, e.g. while one of the two numbers is still empty.
    const Panneaux::Signe s = Panneaux::SigneIDs(envoye, recu);
    if (s != Panneaux::Signe::Inchange)
        AffTest(s == Panneaux::Signe::Egal);
    // The numbers of every answer are seen while a run goes on.
    repaint();
}

void WinDetails::AffFin(const QString &fin)
{
    // Same size, 11, as the caption was built with in the constructor.
    Panneaux::TexteAjuste(m_StaticTextFin, fin, 11);
}

void WinDetails::AffNbSpam(const QString &nbSpam)
{
    Panneaux::TexteAjuste(m_StaticTextNbSpam, nbSpam, 11);
}

void WinDetails::AffTest(bool egal)
{
    // The colour is set before the text, so the new sign never shows in the old colour.
    couleur(m_StaticTextTest, egal ? Panneaux::CouleurEgal : Panneaux::CouleurDifferent);
    m_StaticTextTest->setText(egal ? QStringLiteral("=") : QStringLiteral("≠"));
}

void WinDetails::AffMasqHelpTag(const QString &name, const QString &tag)
{
    // The shared help-tag routine is keyed by this window's name, the same string as its
    // objectName.
    Fenetres::AffMasqHelpTag(this, QStringLiteral("WinDetails"), name, tag);
}

void WinDetails::RePosFenetr(bool SuivreMain, bool PosDefaut)
{
    // Without a parent there is nothing to dock to, and the panel stays where it is.
    QWidget *principale = parentWidget();
    if (!principale)
        return;
    const QRect m = principale->geometry();
    const QRect s = geometry();
    const QRect ecran = Panneaux::Ecran();
    // RePosDetails updates Memoire() and says whether and where to move; only the position is
    // applied, and the size is kept.
    const PlaceDock p = Panneaux::RePosDetails(Memoire(), {m.x(), m.y(), m.width(), m.height()},
                                               {s.x(), s.y(), s.width(), s.height()}, ecran.width(),
                                               ecran.height(), SuivreMain, PosDefaut);
    if (p.Appliquer) {
        // True only while this setGeometry runs, so Event_Moved ignores a move reported during it
        // instead of docking again.
        m_placement = true;
        setGeometry(p.X, p.Y, s.width(), s.height());
        m_placement = false;
    }
}

void WinDetails::CheckBoxPasSupp_Action()
{
    const AppState *app = AppSt();
    // Nothing is asked before start-up has finished (initProg false), without an AppState, or when
    // the box becomes checked: only unchecking it after start-up asks.
    if (!app || !app->initProg || m_CheckBoxPasSupp->isChecked())
        return;
    platform::Ui().Beep();
    const qint16 r = Fncts::MyDialogBox(Localisation::Txt_LaissezCochee(), QString(), Localisation::Btn_Uncheck(),
                                        Localisation::Btn_Annuler(), QString(), Fncts::IconeAttention, nullptr);
    // Re-checking emits toggled again, and this handler then returns at once because the box is
    // checked; any other answer leaves it unchecked.
    if (r == Fncts::ReponseAnnuler)
        m_CheckBoxPasSupp->setChecked(true);
}

void WinDetails::SliderPause_ValueChanged()
{
    // Without an AppState the value is dropped; with tracking off, a drag reports its value only
    // when the thumb is released.
    if (AppState *app = AppSt())
        app->ValSlidPause = qint16(m_SliderPause->value());
}

void WinDetails::Event_Moved()
{
    const AppState *app = AppSt();
    // Ignores its own placement moves and any move made before start-up has finished.
    if (m_placement || !app || !app->initProg)
        return;
    // Alt held during the move is passed on as the request for the default position.
    RePosFenetr(false, Fncts::KbAsyncAltKey());
}

void WinDetails::Event_Activate()
{
    Panneaux::Event_Activate();
}

void WinDetails::closeEvent(QCloseEvent *e)
{
    // No close box: the window manager's close is refused with a beep; at
    // the quit the panel closes once the orderly quit has begun.
    Fenetres::GarderFermeture(this, e, GenreGarde::Details, false, [this] {
        // The check given to GarderFermeture compares the slider with AppState::ValSlidPause and
        // reports any difference in a message showing both values.
        const AppState *app = AppSt();
        if (app && m_SliderPause->value() != app->ValSlidPause)
            platform::Ui().PlainMessage(
                QStringLiteral("Error ! Please contact the authors, WinDetails.Close\nSliderPause.Value and "
                               "App.ValSlidPause should be equal.\n")
                + QString::number(m_SliderPause->value()) + QStringLiteral(" ≠ ")
                + QString::number(app->ValSlidPause));
    });
}

void WinDetails::moveEvent(QMoveEvent *e)
{
    // The base handler runs first, then the docking.
    QWidget::moveEvent(e);
    Event_Moved();
}

void WinDetails::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // Acts only on becoming active; losing activation sends the same event type and is ignored.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
}
