#pragma once

#include <functional>

class QObject;

namespace Orlune {

// How a note dock hears that the annotation template manager has run, without depending on the
// main window that runs it: the main window registers itself here while it lives (as the report
// editor registers its factory) and the note dock subscribes when it is built. The handler runs in
// the receiver's context, and its connection goes with the receiver. GUI thread only.
class AnnotationTemplateEvents
{
public:
    // Connects a handler, in the receiver's context, to the main window's signalTemplateChanged.
    using Subscriber = std::function<void(QObject *receiver, std::function<void()> handler)>;

    // The main window's connector while it lives; an empty one once it is gone.
    static void setSubscriber(Subscriber subscriber);
    // Connects the handler through the registered connector; nothing while none is registered.
    static void subscribe(QObject *receiver, std::function<void()> handler);
};

} // namespace Orlune
