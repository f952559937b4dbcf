/*
 * Exports one sample report, a cover and two content pages, as PDF, HTML and plain text and looks
 * for its texts and pictures in the result. exportSample builds the same report each time and
 * varies just the file name, so the tests differ in how they read the file back: the PDF through
 * the Poppler command line tools, the other two as raw bytes. German, Greek and Chinese characters
 * in the texts make a wrong encoding show.
 */
#include "ReportSamples.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextCodec>
#include <gtest/gtest.h>

using Orlune::ReportWriter;
using namespace reporttest;

namespace {

const QString kCoverTitle = QStringLiteral("Prüfbericht 泄漏检测");

class OtherFormats : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The directory must exist before its path goes to the writer; filePath() does not create
        // it.
        QDir().mkpath(m_dir.filePath("cache"));
        m_cache = m_dir.filePath("cache") + "/";
    }
    QString exportSample(const QString &name)
    {
        // The writer learns the wanted format from nothing but this path, so the suffix matters.
        const QString path = m_dir.filePath(name);
        ReportWriter writer(path, m_cache);
        const ExportResult result = exportReport(writer, [](ReportWriter &w) {
            addCoverPage(w, kCoverTitle);
            addContentPage(w, QStringLiteral("Seite α"), rampPicture(640, 480), QSizeF(8, 6), QStringLiteral("Bild 1"));
            addContentPage(w, QStringLiteral("Seite β"), rampPicture(480, 640), QSizeF(6, 8), QStringLiteral("Bild 2"));
        });
        EXPECT_TRUE(result.built && result.finished) << qPrintable(name);
        // Setting the variable to an existing directory keeps a copy of each export for viewing.
        // QFile::copy does not overwrite, so an earlier copy of the same name stays as it is.
        if (!qEnvironmentVariableIsEmpty("KELDRA_KEEP_REPORT"))
            QFile::copy(path, qEnvironmentVariable("KELDRA_KEEP_REPORT") + "/" + name);
        return path;
    }
    QTemporaryDir m_dir;
    QString m_cache;
};

} // namespace

TEST_F(OtherFormats, PdfHasOneA4PagePerReportPageWithTextsAndDisplaySizedPictures)
{
    const QString pdf = exportSample("report.pdf");
    const Command info = run("pdfinfo", {pdf});
    ASSERT_EQ(info.exitCode, 0) << info.err.constData();
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression("Pages:\\s+3\\n"))) << info.out.constData();
    // A4 is 595.28 x 841.89 points; the pattern accepts the height cut to 841 or rounded to 842,
    // with or without decimals.
    EXPECT_TRUE(QString::fromUtf8(info.out).contains(QRegularExpression("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)")))
        << info.out.constData();
    const QString text = QString::fromUtf8(run("pdftotext", {"-layout", pdf, "-"}).out);
    for (const QString &expected : {kCoverTitle, QStringLiteral("Seite α"), QStringLiteral("Seite β"), QStringLiteral("Messwerte"),
                                    QStringLiteral("Ventil 3"), QStringLiteral("Bild 2")})
        EXPECT_TRUE(text.contains(expected)) << qPrintable(expected);
    const QString images = QString::fromUtf8(run("pdfimages", {"-list", pdf}).out);
    // Pictures are stored at their display size: 8 x 6 cm is 302 x 226 px, the 6.5 x 1.27 cm logo 245 x 47.
    EXPECT_TRUE(images.contains(QRegularExpression("\\s302\\s+226\\s"))) << qPrintable(images);
    // The second picture is upright, 6 x 8 cm, so the two pixel counts are swapped.
    EXPECT_TRUE(images.contains(QRegularExpression("\\s226\\s+302\\s"))) << qPrintable(images);
    EXPECT_TRUE(images.contains(QRegularExpression("\\s245\\s+47\\s"))) << qPrintable(images);
}

TEST_F(OtherFormats, HtmlAndTextAreUtf8WithTheTextsIntact)
{
    const QString html = exportSample("report.html");
    QFile htmlFile(html);
    ASSERT_TRUE(htmlFile.open(QIODevice::ReadOnly));
    const QByteArray htmlBytes = htmlFile.readAll();
    EXPECT_TRUE(htmlBytes.toLower().contains("charset=utf-8")) << "the declared encoding";
    // Searching the undecoded bytes also fails if the title were written as character entities.
    EXPECT_TRUE(htmlBytes.contains(kCoverTitle.toUtf8()));
    EXPECT_TRUE(htmlBytes.contains(QStringLiteral("Seite β").toUtf8()));

    const QString txt = exportSample("report.txt");
    QFile textFile(txt);
    ASSERT_TRUE(textFile.open(QIODevice::ReadOnly));
    const QByteArray textBytes = textFile.readAll();
    QTextCodec::ConverterState state;
    // The converter state counts invalid sequences, which QString::fromUtf8 would silently turn
    // into replacement characters.
    const QString decoded = QTextCodec::codecForName("UTF-8")->toUnicode(textBytes.constData(), textBytes.size(), &state);
    EXPECT_EQ(state.invalidChars, 0);
    EXPECT_TRUE(decoded.contains(kCoverTitle));
    EXPECT_TRUE(decoded.contains(QStringLiteral("Seite α")));
    EXPECT_TRUE(decoded.contains(QStringLiteral("Ventil 3")));
}
