#include "platform/UiServices.h"

#include <QtDebug>

namespace platform {

namespace {

class LogOnly : public UiServices
{
public:
    void Beep() override {}
    void PlainMessage(const QString &text) override { qWarning().noquote() << text; }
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

} // namespace platform
