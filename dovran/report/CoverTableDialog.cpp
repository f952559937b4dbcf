/*
 * Builds one labelled field per given row and, on acceptance, writes the edited rows to
 * CoverRowsRecord. The fields stand in the order of the rows, and rows() relies on this to put
 * each text back beside its label.
 */
#include "dovran/report/CoverTableDialog.h"

#include "dovran/report/batch/CoverRowsRecord.h"
#include "platform/zorvik/CLineEdit.h"

#include <QFormLayout>
#include <QLabel>

namespace Orlune {

namespace {
constexpr int kFieldWidth = 280;
constexpr int kMaxValueLength = 128;
} // namespace

CoverTableDialog::CoverTableDialog(QWidget *parent, const TextPairs &rows)
    : Zorvik::CBaseDialogWithBottom(parent), m_rows(rows)
{
    QWidget *form = GetSetUpUiWidget();
    form->setObjectName(QStringLiteral("CoverTableDialog"));
    SetTitle(tr("ReportCoverTable"));
    SetConfirmBtnText(tr("NextStep"));
    SetCancelBtnText(tr("CancelButton"));
    auto *layout = new QFormLayout(form);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setHorizontalSpacing(12);
    layout->setVerticalSpacing(8);
    layout->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (const TextPair &row : m_rows) {
        auto *field = new Zorvik::CLineEdit(form);
        field->setObjectName(QStringLiteral("coverValue%1").arg(m_fields.size()));
        field->setFixedWidth(kFieldWidth);
        field->setMinimumHeight(32);
        // Set before the text, so a longer starting value is cut to 128 characters.
        field->setMaxLength(kMaxValueLength);
        field->setText(row.second);
        layout->addRow(new QLabel(row.first, form), field);
        m_fields << field;
    }
    if (!m_fields.isEmpty())
        m_fields.first()->setFocus();
}

TextPairs CoverTableDialog::rows() const
{
    // Starts from a copy, so the labels stay as given and only the values change.
    TextPairs rows = m_rows;
    for (int i = 0; i < m_fields.size(); ++i)
        rows[i].second = m_fields[i]->text().trimmed();
    return rows;
}

void CoverTableDialog::accept()
{
    // Stored before closing, so the record is current when the caller's exec returns.
    CoverRowsRecord::store(rows());
    Zorvik::CBaseDialogWithBottom::accept();
}

} // namespace Orlune
