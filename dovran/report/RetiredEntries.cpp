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
    // At least one per turn: a thread held up by a loaded machine still gets on.
    do {
        if (!m_leaving.empty())
            m_leaving.pop_front();
    } while (!m_leaving.empty() && turn.elapsed() < kTurnMs);
    if (m_leaving.empty())
        return;
    m_turnPosted = true;
    QTimer::singleShot(0, this, [this] { deleteTurn(); });
}

} // namespace Orlune
