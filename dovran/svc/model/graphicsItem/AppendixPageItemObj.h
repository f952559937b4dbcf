#pragma once

#include "dovran/svc/model/graphicsItem/ISubject.h"
#include "dovran/svc/model/graphicsItem/ReportPageItemObj.h"

namespace Orlune {

// The appendix page: sixteen lines, the title in the first.
class AppendixPageItemObj : public ReportPageItemObj, public ISubject<AppendixPageItemObj>
{
    Q_OBJECT
public:
    static constexpr int kLines = 16;

    explicit AppendixPageItemObj(QGraphicsItem *parent = nullptr);

    int type() const override { return AppendixPageItemObjType; }
    QString title() const override { return tr("TheAppendixOnPageClDleEvaGt"); }
    QPixmap entryPixmap() override;
};

} // namespace Orlune
