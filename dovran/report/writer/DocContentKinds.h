#pragma once

namespace Orlune {

// The kinds of report cell that the content generators tell apart, as a cell answers them through
// DocContentSource::itemType and isTypeOf. They are the numbers the report model's items answer
// (stored templates know them), written here so that the writer needs no report item; the model
// checks at compile time that its item types are these.
namespace ReportCellTypes {
constexpr int kTableUnit = 65794;
constexpr int kRadiometricCell = 65795;
constexpr int kPseudoColorCell = 65796;
constexpr int kPictureCell = 65800;
constexpr int kLogoCell = 65801;
constexpr int kTextCell = 65807;
constexpr int kPictureCellV2 = 65817;
constexpr int kTextCellV2 = 65829;
constexpr int kCustomTable = 65830;
} // namespace ReportCellTypes

} // namespace Orlune
