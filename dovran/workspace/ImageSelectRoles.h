#pragma once

#include <Qt>

namespace Orlune {

// Item data of a batch selection card. The tick is a plain bool under Qt::CheckStateRole.
namespace ImageSelectRoles {
enum Role {
    Ticked = Qt::CheckStateRole,
    PictureId = Qt::UserRole + 1,   // QString
    FilePath = Qt::UserRole + 2,    // QString, absolute
    Name = Qt::UserRole + 3,        // QString, the file's complete base name
    CaptureTime = Qt::UserRole + 4, // qint64, seconds since 1970
    DetectMode = Qt::UserRole + 5,  // int, 0 partial discharge, 1 gas leak
};
} // namespace ImageSelectRoles

} // namespace Orlune
