#include "dovran/report/RetiredEntries.h"

#include "dovran/svc/model/graphicsItem/EntryItem.h"

#include <QElapsedTimer>
#include <QTimer>

namespace Orlune {

void RetiredEntries::keep(std::unique_ptr<EntryItem> entry) { m_kept.push_back(std::move(entry)); }

void RetiredEntries::release()
{
    for (auto &entry : m_kept)
        m_leaving.push_back(std::move(entry));
    m_kept.clear();
    if (!m_turnPosted)
        deleteTurn();
}

void RetiredEntries::deleteTurn()
{
    m_turnPosted = false;
    QElapsedTimer turn;
    turn.start();
    while (!m_leaving.empty() && turn.elapsed() < kTurnMs)
        m_leaving.pop_front();
    if (m_leaving.empty())
        return;
    m_turnPosted = true;
    QTimer::singleShot(0, this, [this] { deleteTurn(); });
}

} // namespace Orlune
