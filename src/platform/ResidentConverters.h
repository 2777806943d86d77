#pragma once

#include <QByteArrayView>

// The MIME parser converts encoded header words through the C library's
// converters, opening one and closing it again for every header. The C
// library then loads and unloads the converter's module each time, which
// costs more than the rest of the parse. Holding one converter open for each
// charset that the messages name keeps its module loaded for good.
//
// Looks for the charsets named in the top-level headers of `bytes` (encoded
// words and "charset=" parameters) and opens each new one once, for the life of the program; at
// most 64 names are kept, so hostile input cannot grow this without bound.
namespace platform {

void KeepConvertersLoaded(QByteArrayView bytes);

// How many charset names are held open (for tests).
int KeptConverterCount();

} // namespace platform
