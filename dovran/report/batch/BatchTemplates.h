#pragma once

#include <QString>
#include <QStringList>

#include <memory>

namespace Orlune {

class ContentPageItemObj;

// The four page templates that batch reports are made of: "cover", "pd" (one partial-discharge
// picture), "ldsum" (the leak summary) and "ld" (one gas-leak picture). They are built from the
// report model's own cells, each on the line where the page filling looks for it, so they cannot
// drift from the model; the build's make_batch_templates writes them as ".art" packages into the
// program's template folder. GUI thread (the cells are graphics items).
class BatchTemplates
{
public:
    static QStringList names();

    // A content page of the named template; null for another name.
    static std::unique_ptr<ContentPageItemObj> buildPage(const QString &name);
};

} // namespace Orlune
