#include "platform/Sound.h"

#include <QFile>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

Sound::~Sound()
{
    delete m_effect;
}

std::unique_ptr<Sound> Sound::Load(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) -> std::unique_ptr<Sound> {
        if (error)
            *error = why;
        return nullptr;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(QStringLiteral("missing"));
    if (!info.isFile())
        return fail(QStringLiteral("not a regular file"));
    if (info.size() > MaxBytes)
        return fail(QStringLiteral("too large"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("unreadable"));
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return fail(QStringLiteral("not a WAV file"));
    return std::unique_ptr<Sound>(new Sound(info.absoluteFilePath()));
}

void Sound::setVolume(double volume)
{
    m_volume = qBound(0.0, volume, 1.0);
    if (m_effect)
        m_effect->setVolume(m_volume);
}

void Sound::Play()
{
    if (!m_effect) {
        m_effect = new QSoundEffect;
        m_effect->setSource(QUrl::fromLocalFile(m_path));
    }
    m_effect->setVolume(m_volume);
    m_effect->play();
}

} // namespace platform
