#pragma once

#include "dovran/report/batch/AudioReportInfo.h"
#include "platform/zorvik/CBaseDialogWithBottom.h"

#include <QList>

namespace Zorvik {
class CLineEdit;
}

namespace Orlune {

// Before a batch report is written: the person fills the values of the cover table (report name,
// company, web site, inspector, phone, e-mail), each under its label. Accepting keeps them in the
// cover table record, from which the report's cover takes them (CoverRowsRecord). Run modally by
// its caller. GUI thread.
class CoverTableDialog : public Zorvik::CBaseDialogWithBottom
{
    Q_OBJECT
public:
    // rows: the labels with the values to start from.
    CoverTableDialog(QWidget *parent, const TextPairs &rows);

    // The labels with the values as the fields hold them (trimmed).
    TextPairs rows() const;
    // One value field per row, in the rows' order.
    const QList<Zorvik::CLineEdit *> &valueFields() const { return m_fields; }

    // Stores the rows in the cover table record and closes the dialog as accepted.
    void accept() override;

private:
    TextPairs m_rows;
    QList<Zorvik::CLineEdit *> m_fields;
};

} // namespace Orlune
