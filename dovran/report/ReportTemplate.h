#pragma once

#include <QString>
#include <string>
#include <vector>

namespace Orlune {

class ReportPageItemObj;

// A report template: the layout of one content page kept in a file, as the package ".art"
// (ReportTemplateV2) or the older stream ".dat" (ReportTemplateV1). create picks the kind by the
// exact suffix. To fill a fresh content page: beginRead, readPage, endRead. Template files are
// outside input: their readers never trust a count, a size or a name in them. GUI thread only.
class ReportTemplate
{
public:
    virtual ~ReportTemplate();
    ReportTemplate(const ReportTemplate &) = delete;
    ReportTemplate &operator=(const ReportTemplate &) = delete;

    // The template of a file: "dat" -> stream template, "art" -> package template (case-sensitive),
    // anything else null. Loaded before it is returned, whether or not loading succeeded. The
    // caller owns it.
    static ReportTemplate *create(const QString &path);

    virtual bool load(const std::string &path) = 0;
    virtual bool beginRead() = 0;
    virtual bool endRead() = 0;
    virtual bool readPage(ReportPageItemObj *page) = 0;
    virtual bool save(ReportPageItemObj *page, const std::string &path) = 0;
    // The cover picture's bytes (the ".png" beside a stream template, the package's thumbnail).
    virtual bool readCover(std::vector<char> &bytes) = 0;
    virtual std::string name() const;
    virtual int version() const;
    virtual bool exists() const;
    // Renames the template in the user's template folder; names are base names without suffix and
    // must be safe file names (isSafeName), else false.
    virtual bool rename(const QString &oldName, const QString &newName);
    virtual bool remove();
    virtual bool openWriter() = 0;
    virtual bool closeWriter() = 0;

    // The path with every backslash turned into '/', and its file name up to the last '.'.
    static std::string normalisedPath(const std::string &path);
    static std::string baseName(const std::string &normalised);
    // A name that can be a file name of its own: not empty, no '/' or '\', not "." or "..", no "..",
    // no NUL or other control character.
    static bool isSafeName(const QString &name);

protected:
    ReportTemplate() = default;
    // Renames folder + oldName + suffix to folder + newName + suffix; logs failureText on failure.
    static bool renameInTemplateFolder(const QString &oldName, const QString &newName, const QString &suffix,
                                       const char *failureText);
    static QString templateFolder();

    std::string m_path;
    std::string m_name;
    int m_version = 11;
};

} // namespace Orlune
