#pragma once

#include "dovran/report/writer/DocContentKinds.h"

#include <QGraphicsItem>

namespace Orlune {

// Type identifiers of the report designer's items, as type() answers them. Two pairs share a
// number on purpose (stored files and peers know them so): 65794 is the linked-picture cell and the
// table cell base, 65828 the appendix entry and the picture-information cell, 66080 the base and
// the cover page, 66081 the summary page and the line. Classes that share a number are told apart
// by isTypeOf along their own chain, never by the number alone.
enum ReportItemType : int {
    GraphicsItemType = QGraphicsItem::UserType + 192,          // 65728
    ItemWithNodesType = GraphicsItemType + 1,                  // 65729
    RectItemWithNodesType = GraphicsItemType + 2,              // 65730
    RectItemWithNodesInLayoutType = GraphicsItemType + 3,      // 65731
    NodeItemType = GraphicsItemType + 16,                      // 65744
    VerticalNodeItemType = GraphicsItemType + 18,              // 65746
    ReportCellItemType = GraphicsItemType + 64,                // 65792
    ReportCellItemWithLinkedPicType = GraphicsItemType + 66,   // 65794
    TableUnitItemType = ReportCellItemWithLinkedPicType,       // 65794
    RadiometricCellItemType = GraphicsItemType + 67,           // 65795
    PseudoColorCellItemType = GraphicsItemType + 68,           // 65796
    PictureUnitItemType = GraphicsItemType + 72,               // 65800
    LogoItemType = GraphicsItemType + 73,                      // 65801
    SummaryItemType = GraphicsItemType + 74,                   // 65802
    TextUnitItemType = GraphicsItemType + 79,                  // 65807
    TextAnnotationItemType = GraphicsItemType + 80,            // 65808
    CoverPageTableItemType = GraphicsItemType + 83,            // 65811
    PromptItemType = GraphicsItemType + 84,                    // 65812
    PictureUnitItemV2Type = GraphicsItemType + 89,             // 65817
    TextAnnotationItemV2Type = GraphicsItemType + 93,          // 65821
    EntryItemType = GraphicsItemType + 96,                     // 65824
    CoverEntryItemType = GraphicsItemType + 97,                // 65825
    SummaryPageEntryItemType = GraphicsItemType + 98,          // 65826
    ContentPageEntryItemType = GraphicsItemType + 99,          // 65827
    AppendixPageEntryItemType = GraphicsItemType + 100,        // 65828
    PictureInfoItemType = AppendixPageEntryItemType,           // 65828
    TextUnitItemV2Type = GraphicsItemType + 101,               // 65829
    CustomTableItemType = GraphicsItemType + 102,              // 65830
    LineBreakItemType = GraphicsItemType + 103,                // 65831
    RadiometricNameItemType = GraphicsItemType + 104,          // 65832
    ReportPageItemObjType = QGraphicsItem::UserType + 544,     // 66080
    CoverPageItemObjType = ReportPageItemObjType,              // 66080
    ReportLineItemObjType = ReportPageItemObjType + 1,         // 66081
    SummaryPageItemObjType = ReportLineItemObjType,            // 66081
    ContentPageItemObjType = ReportPageItemObjType + 2,        // 66082
    AppendixPageItemObjType = ReportPageItemObjType + 3,       // 66083
    EntryContainerType = ReportPageItemObjType + 33,           // 66113
};

// The own-item range: types strictly between these two are Orlune::GraphicsItems, on which the
// GraphicsItem virtuals may be called.
constexpr int kOwnItemTypeLow = 65727;
constexpr int kOwnItemTypeHigh = 66048;

constexpr bool isOwnItemType(int type) { return type > kOwnItemTypeLow && type < kOwnItemTypeHigh; }

// The document writer tells the cells' contents apart by these numbers without knowing the items.
static_assert(TableUnitItemType == ReportCellTypes::kTableUnit, "the writer's table kind");
static_assert(RadiometricCellItemType == ReportCellTypes::kRadiometricCell, "the writer's radiometric kind");
static_assert(PseudoColorCellItemType == ReportCellTypes::kPseudoColorCell, "the writer's colour bar kind");
static_assert(PictureUnitItemType == ReportCellTypes::kPictureCell, "the writer's picture kind");
static_assert(LogoItemType == ReportCellTypes::kLogoCell, "the writer's logo kind");
static_assert(TextUnitItemType == ReportCellTypes::kTextCell, "the writer's text kind");
static_assert(PictureUnitItemV2Type == ReportCellTypes::kPictureCellV2, "the writer's second picture kind");
static_assert(TextUnitItemV2Type == ReportCellTypes::kTextCellV2, "the writer's second text kind");
static_assert(CustomTableItemType == ReportCellTypes::kCustomTable, "the writer's custom table kind");

} // namespace Orlune
