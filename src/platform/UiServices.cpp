#include "platform/UiServices.h"

#include <QtDebug>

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

} // namespace

UiServices &Ui()
{
    return g_ui ? *g_ui : g_logOnly;
}

void SetUi(UiServices *services)
{
    g_ui = services;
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
    plainMessages.append(text);
    events.append(QStringLiteral("plain"));
}

qint16 UiRecorder::MessageDialog(const MessageDialogRequest &request)
{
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
    choosers.append(request);
    events.append(QStringLiteral("chooser"));
    if (whileShowing)
        whileShowing();
    return chooserAnswers.isEmpty() ? QString() : chooserAnswers.takeFirst();
}

} // namespace platform
