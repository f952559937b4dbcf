/*
 * Draws the pie of leaks per level for the summary page. renderPie splits the level map into
 * parallel arrays of values, labels and colours for the chart library, takes the chart as PNG
 * bytes and decodes them into a QImage; generateLDSumPic turns that into a pixmap.
 * generateGradientColors makes colour numbers of the same red-green-blue form from two hex texts.
 */
#include "dovran/report/batch/LeakSummaryChart.h"

#include "platform/chartkit/PieChart.h"

#include <QColor>

#include <string>

namespace Orlune {
namespace {

// A radius of 80 around a centre at 150 leaves 70 pixels to each edge of the 300-pixel chart; the
// labels, set 10 off the pie, have to fit in that.
constexpr int kCentre = 150;
constexpr int kRadius = 80;
constexpr int kLabelDistance = 10;
constexpr int kSectorEdgeColor = 0xFFFFFF;
// The summary page prints the 300-pixel chart about 5 cm wide: 16-point labels come out about as
// large as the page's 10-point text.
constexpr double kLabelFontSize = 16;

} // namespace

std::vector<int> LeakSummaryChart::generateGradientColors(const QString &color1Hex, const QString &color2Hex,
                                                          int iNumber)
{
    const QColor a = QColor::fromRgb(QRgb(color1Hex.toInt(nullptr, 16)));
    const QColor b = QColor::fromRgb(QRgb(color2Hex.toInt(nullptr, 16)));
    std::vector<int> colors;
    // Steps from the first colour towards the second without reaching it: channel values 0 and 200
    // with iNumber 4 give 0, 50, 100 and 150. An iNumber of 0 or less gives an empty list.
    for (int i = 0; i < iNumber; ++i) {
        const auto channel = [&](int first, int second) {
            return (iNumber - i) * first / iNumber + i * second / iNumber;
        };
        colors.push_back(channel(a.red(), b.red()) << 16 | channel(a.green(), b.green()) << 8 |
                         channel(a.blue(), b.blue()));
    }
    return colors;
}

QImage LeakSummaryChart::renderPie(const PieValues &pieValueDict)
{
    std::vector<double> values;
    std::vector<std::string> labels;
    std::vector<int> colors;
    for (const auto &[level, slice] : pieValueDict) {
        labels.push_back(std::to_string(level));
        values.push_back(double(slice.first));
        colors.push_back(slice.second);
    }
    // Collected only once labels is complete: a growing vector moves its strings, which could
    // leave earlier c_str() pointers dangling.
    std::vector<const char *> labelTexts;
    for (const std::string &label : labels)
        labelTexts.push_back(label.c_str());

    PieChart chart(chartSize, chartSize, Chart::BackgroundColor, Chart::Transparent);
    chart.setBackground(Chart::Transparent, Chart::Transparent, 0);
    chart.setPieSize(kCentre, kCentre, kRadius);
    chart.setLabelPos(kLabelDistance, Chart::LineColor);
    chart.setLabelStyle("Arial", kLabelFontSize);
    chart.setData(DoubleArray(values.data(), int(values.size())),
                  StringArray(labelTexts.data(), int(labelTexts.size())));
    chart.setColors(Chart::DataColor, IntArray(colors.data(), int(colors.size())));
    chart.setSectorStyle(Chart::FlatShading, kSectorEdgeColor, 1);
    chart.layout();
    const MemBlock png = chart.makeChart(Chart::PNG);
    return QImage::fromData(reinterpret_cast<const uchar *>(png.data), png.len);
}

bool LeakSummaryChart::generateLDSumPic(QPixmap &outPixMap, const PieValues &pieValueDict)
{
    outPixMap = QPixmap::fromImage(renderPie(pieValueDict));
    return true;
}

} // namespace Orlune
