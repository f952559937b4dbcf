/*
 * Builds two item models at construction; afterwards this class changes only the values of the
 * document properties. The properties live twice, in a list and in their model, and
 * setDocumentPropertyValue keeps the two in step by row number. Both models use the same shape, a
 * row whose first child shows the name and whose second shows the value. Picture parameters lie
 * one level deeper, below their group.
 */
#include "dovran/report/CustomCellPropertyModel.h"

#include <QCoreApplication>
#include <QStandardItemModel>

namespace Orlune {

namespace {

// One picture parameter: an untranslated name and the numbers put under kIdRole of its name item
// and its value item.
struct Parameter
{
    const char *name;
    int nameNumber;
    int valueNumber;
};

struct ParameterGroup
{
    const char *name;
    std::initializer_list<Parameter> parameters;
};

QStandardItem *identifiedItem(const QString &text, const QVariant &id)
{
    auto *item = new QStandardItem(text);
    item->setData(id, CustomCellPropertyModel::kIdRole);
    return item;
}

} // namespace

CustomCellPropertyModel::CustomCellPropertyModel(QObject *parent)
    : QObject(parent)
    , m_pictureParameterModel(new QStandardItemModel(this))
    , m_documentPropertyModel(new QStandardItemModel(this))
{
    init();
}

CustomCellPropertyModel::~CustomCellPropertyModel() = default;

void CustomCellPropertyModel::init()
{
    // The keys differ in one digit, so the map's string order is also their numeric order; a key
    // ending in 10 would sort between 1 and 2.
    m_propertyNames = {
        {QStringLiteral("System-Property1"), QCoreApplication::translate("QObject", "clientName")},
        {QStringLiteral("System-Property2"), QCoreApplication::translate("QObject", "Address")},
        {QStringLiteral("System-Property3"), QCoreApplication::translate("QObject", "TheDateOf")},
        {QStringLiteral("System-Property4"), QCoreApplication::translate("QObject", "scrutineerName")},
        {QStringLiteral("System-Property5"), QCoreApplication::translate("QObject", "Email")},
        {QStringLiteral("System-Property6"), QCoreApplication::translate("QObject", "URLName")},
        {QStringLiteral("System-Property7"), QCoreApplication::translate("QObject", "phoneName")},
        {QStringLiteral("System-Property8"), QCoreApplication::translate("QObject", "mobilePhoneName")},
    };
    if (m_documentProperties.isEmpty()) {
        for (const QString &key : m_propertyNames.keys())
            m_documentProperties.append({key, m_propertyNames.value(key), QString()});
    }
    // Needs the list filled above; an empty list would give a model without rows.
    buildDocumentPropertyModel();
    buildPictureParameterModel();
}

void CustomCellPropertyModel::buildDocumentPropertyModel()
{
    for (const DocumentProperty &property : m_documentProperties) {
        auto *row = new QStandardItem(property.name);
        // Name first, value second: setDocumentPropertyValue finds the value as child 1. For
        // System-Property1 the name item gets the id System-Property1key.
        row->appendRow(identifiedItem(property.name, property.key + QStringLiteral("key")));
        row->appendRow(identifiedItem(property.value, property.key));
        m_documentPropertyModel->appendRow(row);
    }
}

void CustomCellPropertyModel::setDocumentPropertyValue(const QString &key, const QString &value)
{
    for (int row = 0; row < m_documentProperties.size(); ++row) {
        DocumentProperty &property = m_documentProperties[row];
        if (property.key != key)
            continue;
        // An equal value ends here, so no signal goes out without a change.
        if (property.value == value)
            return;
        property.value = value;
        // The list index doubles as the model row, because the model was built in one pass over
        // this list. List and item are both updated before the signal, so a listener reads the new
        // value from either.
        m_documentPropertyModel->item(row)->child(1)->setText(value);
        emit signalUpdateDocumentProperty();
        return;
    }
}

void CustomCellPropertyModel::buildPictureParameterModel()
{
    // The macros only mark the names for translation; tr below looks them up while the model is
    // built, so a later language change does not reach the items.
    static const ParameterGroup groups[] = {
        {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "TemperatureMeasuremedPYAyjtL"),
         {{QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "Emissivity"), 1, 2},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "Distance"), 3, 4},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "ReflectingTheTemperature"), 5, 6},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "TheEnvironmentTemperature"), 7, 8},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "Humidity"), 9, 10}}},
        {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "ExternalOpticalParaName"),
         {{QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "ExternalOpticalTransmittance"), 50, 51},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "ExternalOpticsWindowCorrection"), 52, 53}}},
        {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "geographicPositionName"),
         {{QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "GLJTQLFY"), 100, 101},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "Direction"), 102, 103}}},
        {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "ThermalInformationName"),
         {{QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "InstrumentModelgIjAkWrhgo"), 150, 151},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "InstrumentSerialNumbhFPKCCjK"), 152, 153},
          {QT_TRANSLATE_NOOP("Orlune::CustomCellPropertyModel", "MagnificationOfLensName"), 154, 155}}},
    };
    for (const ParameterGroup &group : groups) {
        auto *groupItem = new QStandardItem(tr(group.name));
        for (const Parameter &parameter : group.parameters) {
            const QString name = tr(parameter.name);
            auto *parameterItem = new QStandardItem(name);
            parameterItem->appendRow(identifiedItem(name, parameter.nameNumber));
            // The value starts empty; what identifies it is its number, such as 2 for the
            // emissivity whose name has 1.
            parameterItem->appendRow(identifiedItem(QString(), parameter.valueNumber));
            groupItem->appendRow(parameterItem);
        }
        m_pictureParameterModel->appendRow(groupItem);
    }
}

} // namespace Orlune
