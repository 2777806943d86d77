#pragma once

#include <QString>

namespace platform {

// What logic code asks of the user interface without knowing any widget:
// beeps and the plain message box of internal errors. The application
// installs the real one; tests install a recorder that counts and answers
// without blocking.
class UiServices
{
public:
    virtual ~UiServices() = default;
    virtual void Beep() = 0;
    // The platform's plain message box: one text, one OK button, no answer.
    virtual void PlainMessage(const QString &text) = 0;
};

// The installed services; a silent default (logging only) before one is installed.
UiServices &Ui();
// Installs services (not owned); null puts the silent default back.
void SetUi(UiServices *services);

} // namespace platform
