#pragma once

#include "dovran/report/ReportTemplate.h"

#include <memory>

namespace Orlune {

class ReportTemplatePackage;

// The template package ".art" (ReportTemplatePackage): the page's XML, its thumbnail as cover and
// the pictures its cells keep.
class ReportTemplateV2 : public ReportTemplate
{
public:
    ReportTemplateV2();
    ~ReportTemplateV2() override;

    bool load(const std::string &path) override;
    bool beginRead() override;
    bool endRead() override;
    // The content entry's XML handed to the page; false before beginRead, without content entry or
    // when the page refuses it.
    bool readPage(ReportPageItemObj *page) override;
    // Writes a new package at path (through a temporary file that replaces it only when complete):
    // the cells' pictures, "content.xml", the thumbnail, the manifest.
    bool save(ReportPageItemObj *page, const std::string &path) override;
    bool readCover(std::vector<char> &bytes) override;
    bool exists() const override;
    bool rename(const QString &oldName, const QString &newName) override;
    bool remove() override;
    bool openWriter() override;
    bool closeWriter() override;

    ReportTemplatePackage *package() const { return m_package.get(); }

private:
    static bool hasArtSuffix(const std::string &path);

    std::unique_ptr<ReportTemplatePackage> m_package;
};

} // namespace Orlune
