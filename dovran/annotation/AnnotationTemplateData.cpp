/*
 * Turns annotation records into cJSON trees and text, and back. Reading goes from text to a tree
 * to AnnotationTemplateData, which hands each category object to a Fields record; writing runs the
 * other way, each record passing its members through addMember with its own filter. The toJson
 * methods give out raw trees that the receiver must free or attach, while the text methods hold
 * theirs in a JsonTree, so early returns free them too.
 */
#include "dovran/annotation/AnnotationTemplateData.h"

#include <algorithm>
#include <cjson/cJSON.h>
#include <memory>

namespace Orlune {
namespace {

using JsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

JsonTree adopt(cJSON *item)
{
    return JsonTree(item, &cJSON_Delete);
}

std::string lowered(const char *text)
{
    std::string result(text);
    // Only ASCII capitals change: 'B' (66) becomes 'b' (98). The bytes of multi-byte UTF-8
    // characters stay as they are, and the locale plays no part.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return result;
}

// Adds an item under a member name unless the record leaves that member out; a left-out or
// unbuilt item is freed.
void addMember(cJSON *object, const SerializationIgnoreItemFeatures &filter, const char *name, cJSON *item)
{
    if (!item)
        return;
    if (filter.isIgnored(name)) {
        cJSON_Delete(item);
        return;
    }
    // From here on the parent owns the item and frees it along with itself.
    cJSON_AddItemToObject(object, name, item);
}

// cJSON_GetObjectItem matches names ignoring case and takes the first match.
const cJSON *member(const cJSON *object, const char *name)
{
    return cJSON_GetObjectItem(object, name);
}

// The elements of an array member; none when the member is missing or not an array.
const cJSON *arrayMember(const cJSON *object, const char *name)
{
    const cJSON *item = member(object, name);
    return cJSON_IsArray(item) ? item : nullptr;
}

// A null item or one that is no number reads as 0; a fraction is cut off, so 2.9 reads as 2.
int32_t integerOf(const cJSON *item)
{
    return cJSON_IsNumber(item) ? item->valueint : 0;
}

cJSON *stringArray(const std::vector<std::string> &values, const SerializationIgnoreItemFeatures &filter)
{
    cJSON *array = cJSON_CreateArray();
    if (!array)
        return nullptr;
    // Elements go in under the empty name, which no filter leaves out; cJSON prints array elements
    // without names.
    for (const std::string &value : values)
        addMember(array, filter, "", cJSON_CreateString(value.c_str()));
    return array;
}

cJSON *numberArray(const std::vector<int32_t> &values, const SerializationIgnoreItemFeatures &filter)
{
    cJSON *array = cJSON_CreateArray();
    if (!array)
        return nullptr;
    for (int32_t value : values)
        addMember(array, filter, "", cJSON_CreateNumber(value));
    return array;
}

// CheckUnset and unknown values print as "single", so an unset type comes back as CheckSingle
// after a save and a load.
const char *checkTypeText(int32_t checkType)
{
    switch (checkType) {
    case Fields::CheckMultiple: return "multiple";
    case Fields::CheckCustom: return "custom";
    default: return "single";
    }
}

const int kMetaTypeId = qRegisterMetaType<AnnotationTemplateData>("AnnotationTemplateData");

} // namespace

bool SerializationIgnoreItemFeatures::isIgnored(const char *name) const
{
    if (!name || !*name)
        return false;
    const bool listed = std::find(keys.begin(), keys.end(), name) != keys.end();
    // With keys holding just "Key", mode 0 prints all members but Key, and mode 1 prints Key
    // alone.
    switch (mode) {
    case 0: return listed;
    case 1: return !listed;
    default: return false;
    }
}

// Key, FiledType and CheckType keep their values when the member is missing or no string. Values
// and IndexesOfChecked are emptied first, so without an array in the JSON they end up empty.
void Fields::fromJson(const cJSON *object)
{
    if (!object)
        return;
    const cJSON *key = member(object, "Key");
    if (cJSON_IsString(key))
        Key = key->valuestring;
    const cJSON *filedType = member(object, "FiledType");
    if (cJSON_IsString(filedType))
        FiledType = lowered(filedType->valuestring) == "builtin" ? FiledBuiltin : FiledCustom;
    const cJSON *checkType = member(object, "CheckType");
    if (cJSON_IsString(checkType)) {
        const std::string text = lowered(checkType->valuestring);
        CheckType = text == "multiple" ? CheckMultiple : text == "custom" ? CheckCustom : CheckSingle;
    }
    Values.clear();
    const cJSON *value = nullptr;
    cJSON_ArrayForEach(value, arrayMember(object, "Values")) {
        if (cJSON_IsString(value))
            Values.emplace_back(value->valuestring);
    }
    IndexesOfChecked.clear();
    const cJSON *index = nullptr;
    // An entry that is no number is kept as 0, which matches no option because positions count
    // from 1.
    cJSON_ArrayForEach(index, arrayMember(object, "IndexesOfChecked"))
        IndexesOfChecked.push_back(integerOf(index));
}

cJSON *Fields::toJson() const
{
    cJSON *object = cJSON_CreateObject();
    if (!object)
        return nullptr;
    addMember(object, *this, "Key", cJSON_CreateString(Key.c_str()));
    // Only a built-in category is marked. For a custom one the member is left out, and a fresh
    // record reading it back stays at FiledUnset.
    if (FiledType == FiledBuiltin)
        addMember(object, *this, "FiledType", cJSON_CreateString("builtin"));
    addMember(object, *this, "CheckType", cJSON_CreateString(checkTypeText(CheckType)));
    addMember(object, *this, "Values", stringArray(Values, *this));
    addMember(object, *this, "IndexesOfChecked", numberArray(IndexesOfChecked, *this));
    return object;
}

void AnnotationTemplateData::fromJson(const cJSON *object)
{
    if (!object)
        return;
    const cJSON *version = member(object, "Version");
    if (version)
        Version = integerOf(version);
    Fields.clear();
    const cJSON *category = nullptr;
    cJSON_ArrayForEach(category, arrayMember(object, "Fields")) {
        // Inside this class the plain name Fields means the vector member, so the type needs its
        // namespace.
        Orlune::Fields field;
        // An element that is no object still adds a default record, so later categories keep their
        // positions.
        if (cJSON_IsObject(category))
            field.fromJson(category);
        Fields.push_back(std::move(field));
    }
}

cJSON *AnnotationTemplateData::toJson() const
{
    cJSON *object = cJSON_CreateObject();
    if (!object)
        return nullptr;
    addMember(object, *this, "Version", cJSON_CreateNumber(Version));
    cJSON *categories = cJSON_CreateArray();
    if (categories) {
        for (const Orlune::Fields &field : Fields)
            addMember(categories, *this, "", field.toJson());
    }
    addMember(object, *this, "Fields", categories);
    return object;
}

std::string AnnotationTemplateData::toJsonText() const
{
    const JsonTree tree = adopt(toJson());
    if (!tree)
        return {};
    char *printed = cJSON_Print(tree.get());
    if (!printed)
        return {};
    std::string text(printed);
    // The printed buffer comes from cJSON's allocator and must go back through cJSON_free.
    cJSON_free(printed);
    return text;
}

bool AnnotationTemplateData::fromJsonText(const std::string &text)
{
    if (text.empty())
        return false;
    const JsonTree root = adopt(cJSON_ParseWithOpts(text.c_str(), nullptr, false));
    if (!root)
        return false;
    // Valid JSON that is no object also answers true: the text "5" leaves Version alone and
    // empties Fields.
    fromJson(root.get());
    return true;
}

AnnotationTemplateData AnnotationTemplateData::fromVariant(const QVariant &value)
{
    Q_UNUSED(kMetaTypeId);
    // convert changes a variant in place, so it works on a copy.
    QVariant copy = value;
    if (copy.userType() != qMetaTypeId<AnnotationTemplateData>() && !copy.convert(qMetaTypeId<AnnotationTemplateData>()))
        return {};
    return copy.value<AnnotationTemplateData>();
}

} // namespace Orlune
