#pragma once

#include "platform/UiServices.h"

#include <QPointer>
#include <QString>

class QMessageBox;

// Beeps and plain message boxes with real widgets. A message box never runs
// a nested event loop: it opens and returns, and messages that arrive while
// one shows are added to it, so a burst of problems gives one box.
class QtUiServices : public platform::UiServices
{
public:
    void Beep() override;
    void PlainMessage(const QString &text) override;

private:
    QPointer<QMessageBox> m_box;
};
