#pragma once

#include <QWidget>

namespace Zorvik {
class CFixedContentLineEdit;
}

namespace Orlune {

class ElideLabelBasedLabel;

// One row of the leak warning level page: the level number, its lower bound and its upper bound
// as an edit. Bounds are held in sccm (64-bit) and shown in the "leakingUnit" setting's unit with
// that unit's decimals; the last row is open-ended and shows " > " and its lower bound instead of
// an edit. The row follows TServer::signalLeakingUnitChanged on its own. GUI thread only.
class LevelWidgetItem : public QWidget
{
    Q_OBJECT
public:
    LevelWidgetItem();
    ~LevelWidgetItem() override;

    // The leak-rate unit's decimals, sccm-to-shown factor, typed-to-sccm factor and largest value
    // accepted while typing; an unknown unit takes the L/min row.
    struct Unit
    {
        int decimals;
        double fromSccm;
        double toSccm;
        double top;
    };
    static Unit unit(int leakingUnit);

    void setData(qint64 level, qint64 min, qint64 max);
    void setLevel(qint64 level);
    void setMin(qint64 min);
    void setMax(qint64 max);
    void makeLast();
    // A red frame for a row whose upper bound is not above its lower bound.
    void setValidState(bool valid);

    qint64 level() const { return m_level; }
    qint64 min() const { return m_min; }
    qint64 max() const { return m_max; }
    bool isLast() const { return m_last; }

signals:
    // The user typed a new upper bound.
    void signalMaxValueChanged(unsigned int iLevel);

private:
    void installValidator();
    void showLevel();
    void showMin();
    void onTextEdited(const QString &text);
    void onLeakingUnitChanged(int current);

    qint64 m_level = 0;
    qint64 m_min = 0;
    qint64 m_max = 0;
    bool m_last = false;
    ElideLabelBasedLabel *m_levelLabel;
    ElideLabelBasedLabel *m_displayLabel;
    Zorvik::CFixedContentLineEdit *m_inputEdit;
};

} // namespace Orlune
