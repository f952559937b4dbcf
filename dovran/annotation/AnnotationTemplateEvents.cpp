/*
 * Keeps one connector for the whole process and hands each subscription straight to it; a handler
 * offered while none is set is dropped, not stored for later.
 */
#include "dovran/annotation/AnnotationTemplateEvents.h"

#include <utility>

namespace Orlune {
namespace {

AnnotationTemplateEvents::Subscriber &registeredSubscriber()
{
    static AnnotationTemplateEvents::Subscriber subscriber;
    return subscriber;
}

} // namespace

void AnnotationTemplateEvents::setSubscriber(Subscriber subscriber) { registeredSubscriber() = std::move(subscriber); }

void AnnotationTemplateEvents::subscribe(QObject *receiver, std::function<void()> handler)
{
    if (registeredSubscriber())
        registeredSubscriber()(receiver, std::move(handler));
}

} // namespace Orlune
