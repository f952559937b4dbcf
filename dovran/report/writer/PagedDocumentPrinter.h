#pragma once

#include <functional>

class QPagedPaintDevice;
class QTextDocument;

namespace Orlune {

// Prints a paginated text document (its page size set) one page at a time, as QTextDocument::print
// does for such a document, and asks after each page whether to go on: pageDone(printed pages,
// all pages) returning false stops the print there. False when the device cannot be painted on
// or the print was stopped. On the thread that owns the document's layout.
bool printPagedDocument(const QTextDocument &document, QPagedPaintDevice &device,
                        const std::function<bool(int printed, int pages)> &pageDone);

} // namespace Orlune
