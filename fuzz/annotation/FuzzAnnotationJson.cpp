// An annotation template file or a picture's annotation values, as the editor reads them: parse,
// and when that succeeds, print again and parse the print, which must give the same print.
#include "dovran/annotation/AnnotationTemplateData.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, size_t size)
{
    Orlune::AnnotationTemplateData record;
    if (!record.fromJsonText(std::string(reinterpret_cast<const char *>(data), size)))
        return 0;
    const std::string printed = record.toJsonText();
    Orlune::AnnotationTemplateData again;
    if (!again.fromJsonText(printed) || again.toJsonText() != printed)
        std::abort();
    return 0;
}
