// A content page read from a hostile legacy template stream, then written again.
#include "FuzzPageReader.h"

#include "dovran/svc/model/graphicsItem/ContentPageItemObj.h"

#include <QDataStream>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    reportfuzz::startApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
    QDataStream stream(bytes);
    Orlune::ContentPageItemObj page;
    page.readStream(stream);
    QByteArray out;
    QDataStream written(&out, QIODevice::WriteOnly);
    page.writeStream(written);
    return 0;
}
