#pragma once

#include <QMetaType>
#include <QVariant>
#include <cstdint>
#include <string>
#include <vector>

struct cJSON;

namespace Orlune {

// A record read from and written to one JSON object.
struct IJSONStruct
{
    virtual ~IJSONStruct() = default;
    // Reads the record's members from a JSON object; a null object changes nothing.
    virtual void fromJson(const cJSON *object) = 0;
    // A new JSON tree of the record's members (the caller frees it with cJSON_Delete); null only
    // when cJSON cannot allocate.
    virtual cJSON *toJson() const = 0;
};

// Which members a record leaves out of its print. Mode 0 leaves out the names in `keys`; mode 1
// prints only those. Names are compared exactly.
struct SerializationIgnoreItemFeatures
{
    int32_t mode = 0;
    std::vector<std::string> keys;

    // False for a null or empty name (array elements are checked under the empty name, so a kept
    // array keeps all its elements) and for any mode other than 0 and 1.
    bool isIgnored(const char *name) const;
};

struct IJSONData : IJSONStruct, SerializationIgnoreItemFeatures
{
};

// One annotation category: its name, kind, options and the chosen options.
struct Fields : IJSONData
{
    enum FiledTypeValue : int32_t { FiledUnset = 0, FiledCustom = 1, FiledBuiltin = 2 };
    enum CheckTypeValue : int32_t { CheckUnset = 0, CheckSingle = 1, CheckMultiple = 2, CheckCustom = 3 };

    std::string Key;                      // UTF-8; "severity" for the built-in category
    int32_t FiledType = FiledUnset;
    int32_t CheckType = CheckUnset;
    std::vector<std::string> Values;      // option names in display order (UTF-8)
    std::vector<int32_t> IndexesOfChecked;// positions in Values counted from 1; not checked against it

    void fromJson(const cJSON *object) override;
    cJSON *toJson() const override;
};

// An annotation template, or one picture's annotation values: the same record and JSON form.
// Two records hold the same annotation when their toJsonText strings are equal.
struct AnnotationTemplateData : IJSONData
{
    int32_t Version = 0;
    std::vector<Orlune::Fields> Fields;

    void fromJson(const cJSON *object) override;
    cJSON *toJson() const override;

    // cJSON's formatted print (tabs, a line per member), UTF-8; empty when it cannot be made.
    std::string toJsonText() const;
    // Parses the first complete JSON value of the text (text after it is ignored) and reads it.
    // An empty or unparsable text answers false and leaves the record as it was.
    bool fromJsonText(const std::string &text);

    // The record a QVariant holds, converted when it holds another type; a default record when
    // that fails.
    static AnnotationTemplateData fromVariant(const QVariant &value);
};

} // namespace Orlune

Q_DECLARE_METATYPE(Orlune::AnnotationTemplateData)
