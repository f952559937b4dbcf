#include "dovran/picture/PictureResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares its function in the enclosing namespace, so it must run outside ours.
static void registerPictureResources() { Q_INIT_RESOURCE(picture_images); }

namespace Orlune {

void ensurePictureResources()
{
    static const bool registered = (registerPictureResources(), true);
    (void)registered;
}

} // namespace Orlune
