/*
 * Gives the real-program side of the runs' interfaces. It stores an account's message count
 * bounded to its field, supplies the tick clock and a monotonic nanosecond clock, and shows
 * internal messages through platform::Ui(). Playing a sound does nothing here, and drawing a dock
 * badge reports an internal error.
 */
#include "runs/InterfacesRuns.h"

#include "platform/TickClock.h"
#include "platform/UiServices.h"

#include <algorithm>
#include <chrono>
#include <limits>

void ComptesFiches::SetNbMessage(int index, int nb)
{
    using Type = decltype(FicheCpte::NbMessage);
    // Counts below -1 become -1 when the field's type can hold it, and counts above the field's
    // largest value, or int's, become that value, so a narrower field never wraps.
    const int bas = std::max<int>(-1, int(std::numeric_limits<Type>::min()));
    const int haut = int(std::min<qint64>(std::numeric_limits<Type>::max(), std::numeric_limits<int>::max()));
    m_fiches[index].NbMessage = Type(std::clamp(nb, bas, haut));
}

qint64 HorlogeRuns::Ticks() const
{
    return platform::Ticks();
}

qint64 HorlogeRuns::Ns() const
{
    // steady_clock is monotonic, so durations measured with it ignore changes to the wall clock.
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void FenetresRuns::MessageInterne(const QString &texte)
{
    platform::Ui().PlainMessage(texte);
}

QCoro::Task<> FenetresRuns::JouerSon(const QString &)
{
    // Finishes at once without playing anything, so a run that awaits a sound goes straight on.
    co_return;
}

void FenetresRuns::DessBadgeIcDock(const QString &)
{
    MessageInterne(QStringLiteral("Error ! Please contact the authors.\nBadgeIcDock, you shouldn't access this Method "
                                  "because only for MacOS!"));
}
