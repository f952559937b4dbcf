#pragma once

class QWidget;

namespace Orlune {

// The frame that the workspace's forms put their controls on: a grid layout of the owner (spacing
// 6, no margins) holding one child widget; both carry the given object names for the style sheets.
QWidget *addFormFrame(QWidget *owner, const char *layoutName, const char *frameName);

} // namespace Orlune
