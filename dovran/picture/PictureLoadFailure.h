#pragma once

namespace Orlune {

// Why a file did not load as a picture, from the first check it failed.
enum class PictureLoadFailure {
    None,
    NotRegularFile,     // a folder, named pipe, device or socket: never opened for reading
    CannotOpen,         // missing, or no permission
    NotAcousticPicture, // no "ACOUSTICDEVIMAGE" trailer
    TooLarge,           // above the 1 GiB that a camera never writes
    Damaged,            // no block directory, or the picture file library cannot split it
    CannotRead,         // a read error or a file that shrank while it was read
    CannotImage,        // its recording, calibration or imaging fails
    UnreadableName,     // its name is not valid text in the system's encoding: Qt cannot name it
};

// The failure in words for the log (English, not shown on screen).
const char *pictureLoadFailureText(PictureLoadFailure failure);

} // namespace Orlune
