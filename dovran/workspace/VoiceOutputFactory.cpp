#include "dovran/workspace/VoiceOutputFactory.h"

#include <QCoreApplication>
#include <QPluginLoader>

namespace Orlune {

VoiceOutputFactory *voiceOutputFactory()
{
    static VoiceOutputFactory *factory = nullptr;
    static bool tried = false;
    if (tried)
        return factory;
    tried = true;
    // The loader is left alive on purpose: the plug-in stays loaded for the process's life.
    auto *loader = new QPluginLoader(QCoreApplication::applicationDirPath() +
                                     QStringLiteral("/plugins/voiceoutput/keldra_voice_output"));
    factory = qobject_cast<VoiceOutputFactory *>(loader->instance());
    if (!factory)
        qWarning("[FAIL] voice remarks cannot be played: %s", qPrintable(loader->errorString()));
    return factory;
}

} // namespace Orlune
