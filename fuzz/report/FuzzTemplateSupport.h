#pragma once

#include <QByteArray>
#include <QString>

// Shared start of the template fuzzers: a widget application on the offscreen platform with a
// private settings store, and a scratch folder for the input file.
namespace templatefuzz {

void start(int *argc, char ***argv);
// Writes the input into the scratch folder under name and returns its path.
QString writeInput(const QString &name, const char *data, std::size_t size);

} // namespace templatefuzz
