#include "dovran/voiceremark/VoiceOutputFactory.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace Orlune {

VoiceOutputFactory *voiceOutputFactory()
{
    static VoiceOutputFactory *factory = nullptr;
    // The loader is never deleted, so that the plug-in stays loaded for the process's life; kept
    // here, it stays reachable to the end.
    static QPluginLoader *loader = nullptr;
    if (loader)
        return factory;
    loader = new QPluginLoader(QCoreApplication::applicationDirPath() +
                               QStringLiteral("/plugins/voiceoutput/keldra_voice_output"));
    factory = qobject_cast<VoiceOutputFactory *>(loader->instance());
    if (!factory)
        qWarning("[FAIL] voice remarks cannot be played: %s", qPrintable(loader->errorString()));
    return factory;
}

} // namespace Orlune
