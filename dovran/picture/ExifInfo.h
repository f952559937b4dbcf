#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// EXIF metadata of a JPEG: the first image directory, the EXIF directory and the GPS directory.
// Plain record; strings hold the bytes as stored. Every offset and count read from the data is
// checked in 64-bit arithmetic against the data before it is used.
class ExifInfo
{
public:
    // Result codes of the parse operations.
    enum ParseResult {
        ParseOk = 0,
        ParseNotJpeg = 1,
        ParseNoExif = 2,
        ParseUnknownByteOrder = 3,
        ParseCorrupt = 4,
    };

    // Files above this size are not read.
    static constexpr std::int64_t maxFileSize = std::int64_t(1) << 30;

    struct GpsCoordinate
    {
        double degrees = 0;
        double minutes = 0;
        double seconds = 0;
        char direction = 0;
    };

    ExifInfo() = default;
    ~ExifInfo() = default;

    // Parses the JPEG file at path (UTF-8) into a fresh record and, on success, copies its
    // capture date-time into resultDate. False when the file cannot be read or does not parse.
    bool readFile(const std::string &path);

    // A whole JPEG in memory: answers a ParseResult.
    int parseFrom(const unsigned char *data, std::size_t length);

    // The bytes after an APP1 marker and its length field: answers a ParseResult.
    int parseFromExifSegment(const unsigned char *data, std::size_t length);

    std::string resultDate;
    std::uint8_t byteAlign = 0; // 1 "II" little-endian, 0 "MM" big-endian
    std::string imageDescription;
    std::string make;
    std::string model;
    std::uint16_t orientation = 0;
    std::uint16_t bitsPerSample = 0;
    std::string software;
    std::string dateTime;
    std::string dateTimeOriginal;
    std::string dateTimeDigitized;
    std::string subSecTimeOriginal;
    std::string copyright;
    double exposureTime = 0;
    double fNumber = 0;
    std::uint16_t exposureProgram = 0;
    std::uint16_t isoSpeedRatings = 0;
    double shutterSpeedValue = 0;
    double exposureBiasValue = 0;
    double subjectDistance = 0;
    double focalLength = 0;
    std::uint16_t focalLengthIn35mm = 0;
    std::uint8_t flashUsed = 0;
    std::uint16_t flashReturnedLight = 0;
    std::uint16_t flashMode = 0;
    std::uint16_t meteringMode = 0;
    std::uint32_t imageWidth = 0;
    std::uint32_t imageHeight = 0;

    struct Geolocation
    {
        double latitude = 0;
        double longitude = 0;
        double altitude = 0;
        std::uint8_t altitudeRef = 0;
        double dop = 0;
        GpsCoordinate latComponents;
        GpsCoordinate lonComponents;
    } geoLocation;

    struct LensInfo
    {
        double fStopMin = 0;
        double fStopMax = 0;
        double focalLengthMin = 0;
        double focalLengthMax = 0;
        double focalPlaneXResolution = 0;
        double focalPlaneYResolution = 0;
        std::uint16_t focalPlaneResolutionUnit = 0;
        std::string make;
        std::string model;
    } lensInfo;
};
