#pragma once

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QStandardItemModel;

namespace Orlune {

// The vocabulary of the report editor's attribute panel: the eight document properties a cell can
// stand for ("System-Property1" to "System-Property8": client, address, date, inspector, e-mail, web
// address, telephone, mobile telephone) and the picture parameters by group, each as an item model.
// Role kIdRole carries the identifiers: a property item its key (its name item the key + "key"), a
// parameter's two items their name and value numbers. GUI thread only.
class CustomCellPropertyModel : public QObject
{
    Q_OBJECT
public:
    static constexpr int kIdRole = Qt::UserRole + 100;

    struct DocumentProperty
    {
        QString key;
        QString name;
        QString value;
    };

    explicit CustomCellPropertyModel(QObject *parent = nullptr);
    ~CustomCellPropertyModel() override;

    QStandardItemModel *documentPropertyModel() const { return m_documentPropertyModel; }
    QStandardItemModel *pictureParameterModel() const { return m_pictureParameterModel; }
    QList<DocumentProperty> documentProperties() const { return m_documentProperties; }
    // The value of the property with this key, in the list and in its model item; emits
    // signalUpdateDocumentProperty when it changed. An unknown key changes nothing.
    void setDocumentPropertyValue(const QString &key, const QString &value);

signals:
    void signalUpdateDocumentProperty();

private:
    void init();
    void buildDocumentPropertyModel();
    void buildPictureParameterModel();

    QMap<QString, QString> m_propertyNames;
    QList<DocumentProperty> m_documentProperties;
    QStandardItemModel *m_pictureParameterModel;
    QStandardItemModel *m_documentPropertyModel;
};

} // namespace Orlune
