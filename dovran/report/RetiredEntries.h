#pragma once

#include <QObject>

#include <deque>
#include <memory>

namespace Orlune {

class EntryItem;

// Navigator entries (with the pages they own) that left the navigator while an export still writes
// their pages. They are kept until the export ends, then deleted a few at a time: each turn stops
// after kTurnMs and the rest follows in later turns of the event loop, because deleting the
// hundreds of pages of a batch report in one stretch holds the GUI thread for half a second.
// What is left when this object is destroyed goes with it. GUI thread.
class RetiredEntries : public QObject
{
public:
    static constexpr int kTurnMs = 8;

    void keep(std::unique_ptr<EntryItem> entry);
    // Starts deleting every kept entry: the first turn runs now (a few entries are gone on return).
    void release();
    // Entries kept or not yet deleted.
    bool isEmpty() const { return m_kept.empty() && m_leaving.empty(); }

private:
    void deleteTurn();

    std::deque<std::unique_ptr<EntryItem>> m_kept;
    std::deque<std::unique_ptr<EntryItem>> m_leaving;
    bool m_turnPosted = false;
};

} // namespace Orlune
