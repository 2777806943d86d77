#include "platform/Sound.h"

#include "platform/SoundPlayer.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace platform {

namespace {

// The playing time of a RIFF/WAVE file from its "fmt " and "data" chunks; 0
// when the header does not tell it.
qint64 wavDurationMs(QFile &file)
{
    quint32 byteRate = 0;
    qint64 dataBytes = -1;
    file.seek(12);
    // Walk at most a few dozen chunks: a sane header has its two near the start.
    for (int guard = 0; guard < 64 && (byteRate == 0 || dataBytes < 0); ++guard) {
        const QByteArray head = file.read(8);
        if (head.size() < 8)
            break;
        const QByteArray id = head.left(4);
        const quint32 size = qFromLittleEndian<quint32>(head.constData() + 4);
        const qint64 body = file.pos();
        if (id == "fmt ") {
            const QByteArray fmt = file.read(qMin<quint32>(size, 16));
            if (fmt.size() >= 12)
                byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
        } else if (id == "data") {
            // A size past the end of the file (a stream written without
            // knowing its length) is bounded by what the file holds.
            dataBytes = qMin<qint64>(size, file.size() - body);
        }
        if (!file.seek(body + size + (size & 1)))
            break;
    }
    if (byteRate == 0 || dataBytes <= 0)
        return 0;
    return dataBytes * 1000 / byteRate;
}

} // namespace

Sound::~Sound() = default;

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
    const qint64 duration = wavDurationMs(file);
    return std::unique_ptr<Sound>(new Sound(info.absoluteFilePath(), duration));
}

void Sound::setVolume(double volume)
{
    m_volume = qBound(0.0, volume, 1.0);
}

void Sound::Play()
{
    SoundPlayer::instance().Play(*this);
}

bool Sound::isPlaying() const
{
    return SoundPlayer::instance().isPlaying(*this);
}

} // namespace platform
