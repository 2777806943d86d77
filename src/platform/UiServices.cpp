#include "platform/UiServices.h"

#include "platform/TickClock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtDebug>

#include <algorithm>
#include <chrono>
#include <utility>

namespace platform {

namespace {

class LogOnly : public UiServices
{
public:
    void Beep() override {}
    void PlainMessage(const QString &text) override { qWarning().noquote() << text; }
    qint16 MessageDialog(const MessageDialogRequest &request) override
    {
        qWarning().noquote() << request.message << request.explanation;
        return DialogNoButton;
    }
    QString ChooseFile(const FileChooserRequest &) override { return QString(); }
};

LogOnly g_logOnly;
UiServices *g_ui = nullptr;

// A series of beeps (one Fncts::BeepNbT) still due.
struct Serie {
    quint64 id = 0;
    int restants = 0;  // beeps still to sound
    qint64 jusqua = 0; // the tick by which the last should sound
};
QList<Serie> g_series;
quint64 g_derniereSerie = 0;

// What waits for the series that were due when it began.
struct Attente {
    QPointer<QObject> context;
    std::function<void()> then;
    QList<quint64> series;
    qint64 borne = 0; // the tick past which the series are given up
};
QList<Attente> g_attentes;
// The tick the bound's timer is armed for; 0 when none is.
qint64 g_borneArmee = 0;

// How long past its deadline a beep is still waited for (its timer may come
// late on a busy machine; past this, it is taken as gone).
constexpr qint64 MargeBips = 30;

bool SerieDue(quint64 id)
{
    for (const Serie &s : std::as_const(g_series))
        if (s.id == id)
            return true;
    return false;
}

// Lets go of the waits whose series have all sounded or been given up, in
// the order they began. They are taken off the list first: what they call
// may wait for beeps again.
void Liberer()
{
    QList<Attente> pretes;
    for (auto it = g_attentes.begin(); it != g_attentes.end();) {
        if (std::none_of(it->series.cbegin(), it->series.cend(), SerieDue)) {
            pretes.append(std::move(*it));
            it = g_attentes.erase(it);
        } else {
            ++it;
        }
    }
    for (const Attente &a : std::as_const(pretes))
        if (a.context)
            a.then();
}

void VerifierBorne();

// The bound's timer for the nearest bound of the waits, unless one is armed
// for it already.
void ArmerBorne()
{
    auto *app = QCoreApplication::instance();
    if (!app || g_attentes.isEmpty())
        return;
    qint64 prochaine = g_attentes.first().borne;
    for (const Attente &a : std::as_const(g_attentes))
        prochaine = qMin(prochaine, a.borne);
    if (g_borneArmee != 0 && g_borneArmee <= prochaine)
        return;
    g_borneArmee = prochaine;
    const qint64 reste = qMax<qint64>(1, prochaine - Ticks());
    QTimer::singleShot(std::chrono::milliseconds((reste * 1000 + TicksPerSecond - 1) / TicksPerSecond), app,
                       VerifierBorne);
}

void VerifierBorne()
{
    g_borneArmee = 0;
    const qint64 maintenant = Ticks();
    // A beep that never came by a wait's bound: its series are given up,
    // for every wait, and their late beeps count for nothing.
    for (const Attente &a : std::as_const(g_attentes)) {
        if (a.borne > maintenant)
            continue;
        g_series.removeIf([&a](const Serie &s) { return a.series.contains(s.id); });
    }
    Liberer();
    ArmerBorne();
}

// Holds off the user's input while a box waits for its beeps, as an
// application-modal box does: the events that the window system delivers
// (spontaneous ones) and the shortcuts a key would trigger are dropped.
//
// A box asked for meanwhile (from a timer or a socket) runs its exec()
// inside this wait, which cannot end before that box closes: a modal window
// shown since the wait began takes its input as usual, with its child and
// transient windows and the popups shown over it. The QWindow decides: Qt
// hands it a window-system event before the widget in it, which then gets
// the event only while such a box shows (one a test sends straight to a
// widget passes then too, as under the box itself); a shortcut or an input
// method's text, sent straight to an object, goes where the keyboard focus
// is, so the focus window decides. Qt's modality holds off what such a box
// blocks, and this filter the rest.
class SansSaisie : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Show:
            Noter(watched);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            if (e->spontaneous() && !PourUneBoite(watched, e))
                return true;
            break;
        // A key's shortcut is looked for before the key is delivered, with
        // events the program itself never sends: dropped whatever their
        // origin (unless for a box shown meanwhile), so no menu command runs.
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::InputMethod:
            if (!PourUneBoite(watched, e))
                return true;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    // Notes a modal window as it shows, and a popup shown while one does.
    void Noter(QObject *o)
    {
        auto *w = qobject_cast<QWindow *>(o);
        if (w && (w->isModal() || (w->type() == Qt::Popup && !Montrees().isEmpty())))
            m_montrees.append(w);
    }

    // Those still showing.
    QList<QWindow *> Montrees() const
    {
        QList<QWindow *> l;
        for (const QPointer<QWindow> &w : m_montrees)
            if (w && w->isVisible())
                l.append(w);
        return l;
    }

    // The window is one of those or theirs (a child, or transient to one).
    bool Dedans(const QWindow *w) const
    {
        if (!w)
            return false;
        const QList<QWindow *> montrees = Montrees();
        return std::any_of(montrees.cbegin(), montrees.cend(), [w](const QWindow *m) {
            return m == w || m->isAncestorOf(w, QWindow::IncludeTransients);
        });
    }

    // The event goes to a box shown since the wait began (see above).
    bool PourUneBoite(QObject *cible, const QEvent *e) const
    {
        if (auto *w = qobject_cast<QWindow *>(cible))
            return Dedans(w);
        if (e->spontaneous())
            return !Montrees().isEmpty();
        return Dedans(QGuiApplication::focusWindow());
    }

    QList<QPointer<QWindow>> m_montrees;
};

} // namespace

UiServices &Ui()
{
    return g_ui ? *g_ui : g_logOnly;
}

void SetUi(UiServices *services)
{
    g_ui = services;
}

quint64 NoteBeepsDue(int count, qint64 lastBy)
{
    if (count <= 0)
        return 0;
    g_series.append(Serie{++g_derniereSerie, count, lastBy});
    return g_derniereSerie;
}

void NoteBeepsLate(quint64 series, qint64 lastBy)
{
    for (Serie &s : g_series)
        if (s.id == series)
            s.jusqua = qMax(s.jusqua, lastBy);
}

void NoteBeepSounded(quint64 series)
{
    for (auto it = g_series.begin(); it != g_series.end(); ++it) {
        if (it->id != series)
            continue;
        if (--it->restants <= 0) {
            g_series.erase(it);
            Liberer();
        }
        return;
    }
}

qint64 BeepsDueUntil()
{
    qint64 jusqua = 0;
    for (const Serie &s : std::as_const(g_series))
        jusqua = qMax(jusqua, s.jusqua);
    return jusqua;
}

void AfterBeepsDue(QObject *context, std::function<void()> then)
{
    if (g_series.isEmpty() || !QCoreApplication::instance()) {
        // Nothing due, or no event loop to sound them: no wait.
        then();
        return;
    }
    Attente a{context, std::move(then), {}, BeepsDueUntil() + MargeBips};
    for (const Serie &s : std::as_const(g_series))
        a.series.append(s.id);
    g_attentes.append(std::move(a));
    ArmerBorne();
}

void WaitForBeepsDue()
{
    auto *app = QCoreApplication::instance();
    if (BeepsDueUntil() == 0 || !app)
        return;
    // The caller is stopped halfway, inside whatever asked for the box:
    // nothing the user does may run in there, in any window.
    SansSaisie sansSaisie;
    app->installEventFilter(&sansSaisie);
    QEventLoop attente;
    AfterBeepsDue(&attente, [&attente] { attente.quit(); });
    attente.exec();
    app->removeEventFilter(&sansSaisie);
}

void StopWaitingForBeeps()
{
    const QList<Attente> attentes = std::exchange(g_attentes, {});
    for (const Attente &a : attentes)
        if (a.context)
            a.then();
}

UiRecorder::UiRecorder() : m_previous(g_ui)
{
    SetUi(this);
}

UiRecorder::~UiRecorder()
{
    if (g_ui == this)
        SetUi(m_previous);
}

void UiRecorder::Beep()
{
    ++beeps;
    events.append(QStringLiteral("beep"));
}

void UiRecorder::PlainMessage(const QString &text)
{
    AfterBeepsDue(&m_context, [this, text] {
        plainMessages.append(text);
        events.append(QStringLiteral("plain"));
    });
}

qint16 UiRecorder::MessageDialog(const MessageDialogRequest &request)
{
    WaitForBeepsDue();
    dialogs.append(request);
    events.append(QStringLiteral("dialog"));
    if (whileShowing)
        whileShowing();
    return dialogAnswers.isEmpty() ? defaultAnswer : dialogAnswers.takeFirst();
}

void UiRecorder::WaitForMessagesRead()
{
    ++messageWaits;
}

QString UiRecorder::ChooseFile(const FileChooserRequest &request)
{
    WaitForBeepsDue();
    choosers.append(request);
    events.append(QStringLiteral("chooser"));
    if (whileShowing)
        whileShowing();
    return chooserAnswers.isEmpty() ? QString() : chooserAnswers.takeFirst();
}

} // namespace platform
