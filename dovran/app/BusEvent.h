#pragma once

#include <QEvent>

namespace Orlune {

// Base of events that carry data over the application's event bus. The bus posts one event
// object to each subscriber and copies with clone(); a plain QEvent is copied as it is, and an
// event of any other class reaches only the first of several subscribers.
class BusEvent : public QEvent
{
public:
    using QEvent::QEvent;
    virtual BusEvent *clone() const = 0;
};

} // namespace Orlune
