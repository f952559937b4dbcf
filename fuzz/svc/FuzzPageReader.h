#pragma once

#include <QByteArray>

// What the page-reader fuzz targets share: an offscreen application, the test cells registered for
// the template kinds, and a sample page in both template forms for the seeds.
namespace reportfuzz {

// Starts the offscreen application once; call from LLVMFuzzerInitialize or main.
void startApplication(int *argc, char ***argv);
QByteArray samplePageXml();
QByteArray samplePageStream();

} // namespace reportfuzz
