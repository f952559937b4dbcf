// Writes full-length seeds for dcaccam_calib_fuzz into the folder given: each committed header
// seed (a flags byte and the record's words 0..34) followed by filled tables and stored results,
// so that mutations start from records of the size a picture file carries and reach every part.
#include "engines/imaging/tlv_dcaccam.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kFlagsBytes = 1;

// Smooth beam power over the map with one peak, as a camera's window sums it.
float beamPower(int pixel, int band, float peakScale)
{
    const int row = pixel / TLV_DCACCAM_MAP_COLUMNS, column = pixel % TLV_DCACCAM_MAP_COLUMNS;
    const float d2 = float((row - 9) * (row - 9) + (column - 27) * (column - 27));
    return peakScale * std::exp(-d2 / 18.0f) * (1.0f + 0.05f * float(band)) + 1e-3f;
}

void fillTables(std::vector<unsigned char> &seed)
{
    TLV_DCACCAM_CALIB record;
    std::memcpy(&record, seed.data() + kFlagsBytes, sizeof record);
    const int pixels = TLV_DCACCAM_MAP_COLUMNS * TLV_DCACCAM_MAP_ROWS;
    for (int band = 0; band < 15; ++band)
        for (int pixel = 0; pixel < pixels; ++pixel) {
            record.table_a[band * pixels + pixel] = beamPower(pixel, band, 4.0f);
            record.table_b[band * pixels + pixel] = beamPower(pixel, band, 0.5f);
        }
    record.stored_found = 1;
    record.stored_row = 10;
    record.stored_column = 28;
    record.stored_max_db = 48.5f;
    record.stored_min_db = 28.5f;
    record.stored_centre_db = 41.0f;
    record.stored_spectrum[0] = 30.0f; // reference level dB
    record.stored_spectrum[1] = 3.0f;  // event frame
    record.stored_spectrum[2] = 1.0f;  // state code
    record.stored_spectrum[3] = 0.0f;  // hold switch
    for (int bin = 4; bin < 4096; ++bin)
        record.stored_spectrum[bin] = 20.0f + 10.0f * std::exp(-float((bin - 640) * (bin - 640)) / 2000.0f);
    for (int pixel = 0; pixel < pixels; ++pixel) {
        record.stored_power_map[pixel] = beamPower(pixel, 0, 1.0f);
        record.stored_byte_map[pixel] = static_cast<unsigned char>(255.0f * beamPower(pixel, 0, 1.0f) / 1.001f);
    }
    std::memcpy(seed.data() + kFlagsBytes, &record, sizeof record);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " <header seed folder> <corpus folder>\n";
        return 2;
    }
    const char *headers[] = {"136-single", "136-window-complete", "64-old-build-equal-range", "64-several"};
    for (const char *name : headers) {
        std::ifstream in(std::string(argv[1]) + "/" + name, std::ios::binary);
        std::vector<unsigned char> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (seed.empty()) {
            std::cerr << "missing header seed " << name << "\n";
            return 1;
        }
        seed.resize(kFlagsBytes + TLV_DCACCAM_CALIB_BYTES, 0);
        fillTables(seed);
        std::ofstream(std::string(argv[2]) + "/" + name + "-full", std::ios::binary)
            .write(reinterpret_cast<const char *>(seed.data()), std::streamsize(seed.size()));
    }
    return 0;
}
