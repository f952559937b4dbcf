#pragma once

#include <algorithm>
#include <list>

namespace Orlune {

template <class T>
class IObserver
{
public:
    virtual ~IObserver() = default;
    // The subject changed.
    virtual void update(T *subject) = 0;
    // The subject is being destroyed; it must not be used afterwards.
    virtual void subjectDestroyed(T *) {}
};

// A subject with observers (not owned). Its destructor tells every observer it is gone.
// GUI thread only.
template <class T>
class ISubject
{
public:
    virtual ~ISubject()
    {
        const std::list<IObserver<T> *> observers = m_observers;
        m_observers.clear();
        for (IObserver<T> *observer : observers)
            observer->subjectDestroyed(static_cast<T *>(this));
    }

    // A null observer is ignored.
    void attach(IObserver<T> *observer)
    {
        if (observer)
            m_observers.push_back(observer);
    }
    void detach(IObserver<T> *observer) { m_observers.remove(observer); }
    void notify()
    {
        const std::list<IObserver<T> *> observers = m_observers;
        for (IObserver<T> *observer : observers)
            observer->update(static_cast<T *>(this));
    }

private:
    std::list<IObserver<T> *> m_observers;
};

} // namespace Orlune
