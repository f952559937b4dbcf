#include "dovran/annotation/AnnotationResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares the resource's registration function, which must be global.
static void registerAnnotationResources()
{
    Q_INIT_RESOURCE(annotation);
}

namespace Orlune {

void initAnnotationResources()
{
    registerAnnotationResources();
}

} // namespace Orlune
