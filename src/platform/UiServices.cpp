#include "platform/UiServices.h"

#include "platform/TickClock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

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

// The beeps still due and what waits for them.
struct Attente {
    QPointer<QObject> context;
    std::function<void()> then;
};
int g_bipsDus = 0;
qint64 g_bipsJusqua = 0;
QList<Attente> g_attentes;
bool g_borneArmee = false;

// How long past its deadline a beep is still waited for (its timer may come
// late on a busy machine; past this, it is taken as gone).
constexpr qint64 MargeBips = 30;

void Liberer()
{
    const QList<Attente> attentes = std::exchange(g_attentes, {});
    for (const Attente &a : attentes)
        if (a.context)
            a.then();
}

void VerifierBorne();

void ArmerBorne()
{
    auto *app = QCoreApplication::instance();
    if (g_borneArmee || !app)
        return;
    g_borneArmee = true;
    const qint64 reste = qMax<qint64>(1, g_bipsJusqua + MargeBips - Ticks());
    QTimer::singleShot(std::chrono::milliseconds((reste * 1000 + TicksPerSecond - 1) / TicksPerSecond), app,
                       VerifierBorne);
}

void VerifierBorne()
{
    g_borneArmee = false;
    if (g_attentes.isEmpty())
        return;
    if (g_bipsDus > 0 && Ticks() < g_bipsJusqua + MargeBips) {
        ArmerBorne(); // the deadline moved on with a late beep
        return;
    }
    // A beep that never came: nothing waits for it any more.
    g_bipsDus = 0;
    Liberer();
}

} // namespace

UiServices &Ui()
{
    return g_ui ? *g_ui : g_logOnly;
}

void SetUi(UiServices *services)
{
    g_ui = services;
}

void NoteBeepsDue(int count, qint64 lastBy)
{
    if (count < 0)
        return;
    if (g_bipsDus == 0 && count == 0)
        return; // a late beep no one waits for any more
    g_bipsDus += count;
    g_bipsJusqua = g_bipsDus == count ? lastBy : qMax(g_bipsJusqua, lastBy);
}

void NoteBeepSounded()
{
    if (g_bipsDus == 0)
        return;
    if (--g_bipsDus == 0)
        Liberer();
}

qint64 BeepsDueUntil()
{
    return g_bipsDus > 0 ? g_bipsJusqua : 0;
}

void AfterBeepsDue(QObject *context, std::function<void()> then)
{
    if (g_bipsDus == 0 || !QCoreApplication::instance()) {
        // Nothing due, or no event loop to sound them: no wait.
        then();
        return;
    }
    g_attentes.append(Attente{context, std::move(then)});
    ArmerBorne();
}

void WaitForBeepsDue()
{
    if (BeepsDueUntil() == 0 || !QCoreApplication::instance())
        return;
    QEventLoop attente;
    AfterBeepsDue(&attente, [&attente] { attente.quit(); });
    attente.exec();
}

void StopWaitingForBeeps()
{
    Liberer();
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
    WaitForBeepsDue();
    plainMessages.append(text);
    events.append(QStringLiteral("plain"));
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
