#pragma once

#include "dovran/report/ReportTemplate.h"

#include <QByteArray>

namespace Orlune {

// The older template file ".dat": one Qt data stream (big-endian) that the content page reads
// itself from, starting with a 32-bit version word (10: version 10, anything else 11). Its cover is
// the PNG file beside it ("a/b.dat" -> "a/b.png"). Nothing writes this kind.
class ReportTemplateV1 : public ReportTemplate
{
public:
    ReportTemplateV1() = default;
    ~ReportTemplateV1() override;

    // Files above this size are read as empty (a template page is a few kilobytes).
    static constexpr qint64 kMaxFileBytes = 32 * 1024 * 1024;

    bool load(const std::string &path) override;
    bool beginRead() override;
    bool endRead() override;
    bool readPage(ReportPageItemObj *page) override;
    bool save(ReportPageItemObj *page, const std::string &path) override;
    bool readCover(std::vector<char> &bytes) override;
    bool exists() const override;
    bool rename(const QString &oldName, const QString &newName) override;
    bool remove() override;
    bool openWriter() override { return false; }
    bool closeWriter() override { return false; }

    std::string coverPath() const { return m_coverPath; }

private:
    enum State { Idle = 1, Loaded = 2 };

    std::string m_coverPath;
    State m_state = Idle;
    QByteArray m_bytes;
};

} // namespace Orlune
